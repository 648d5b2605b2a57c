// The company listing on 5,000 companies (bench_empresa's fixture) laid out from the list
// screen's grid and written to PDF, against a minimal QPainter/QPdfWriter program drawing the
// same texts at the same positions, in the same fonts and with the same page breaks, its texts
// read beforehand. Both write a file in the same folder; several runs each, min and median.
// "--smoke" runs on 200 companies for CTest and judges nothing.
#include <unistd.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "EmpresaFixture.h"
#include "ErpDatabase.h"
#include "U_Empresa.h"
#include "U_Listagem.h"
#include "db/Database.h"
#include "db/Query.h"
#include "report/ReportOutput.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

constexpr int kRuns = 7;
constexpr double kGoal = 1.5;

struct Stats {
  double min = 0, median = 0;
};

Stats Measure(int runs, const std::function<double()>& run) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) t.push_back(run());
  std::sort(t.begin(), t.end());
  return {t.front(), t[t.size() / 2]};
}

// What the minimal program draws: the laid-out pages copied out beforehand, fonts made once.
struct Plain {
  struct Item {
    report::TPlacedItem::Kind kind;
    int font;
    QRect rect;
    int flags;
    QColor color;
    QString text;
  };
  std::vector<std::vector<Item>> pages;
  std::vector<QFont> fonts;
  QPixmap logo;
  bool landscape = false;
  int left = 0, top = 0;
};

Plain CopyOut(const report::TLaidOut& l) {
  Plain p;
  p.landscape = l.Orientation == report::poLandscape;
  p.left = l.Left;
  p.top = l.Top;
  for (const vcl::TFont& f : l.Fonts) p.fonts.push_back(report::ReportQFont(f));
  if (!l.Images.empty()) p.logo = l.Images.front().Pixmap();
  for (const auto& page : l.Pages) {
    auto& out = p.pages.emplace_back();
    for (const auto& i : page.Items) {
      const int h = i.align == bde::taRightJustify ? Qt::AlignRight
                    : i.align == bde::taCenter     ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
      out.push_back({i.kind, i.font, QRect(i.x, i.y, i.w, i.h),
                     h | Qt::AlignTop | Qt::TextSingleLine, vcl::ColorToQColor(i.color),
                     QString::fromStdString(i.text)});
    }
  }
  return p;
}

double PlainMs(const Plain& p, const std::string& path) {
  const Clock::time_point t0 = Clock::now();
  {
    QPdfWriter pdf(QString::fromStdString(path));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                  p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    pdf.setResolution(96);
    QPainter painter(&pdf);
    painter.translate(p.left, p.top);
    int font = -1;
    QRgb pen = 0;
    bool penSet = false;
    for (std::size_t n = 0; n < p.pages.size(); ++n) {
      if (n) pdf.newPage();
      for (const auto& i : p.pages[n]) {
        switch (i.kind) {
          case report::TPlacedItem::Fill:
            painter.fillRect(i.rect, i.color);
            break;
          case report::TPlacedItem::Line:
            painter.setPen(QPen(i.color, 1));
            penSet = false;
            painter.drawLine(QLineF(i.rect.x(), i.rect.y() + 0.5, i.rect.x() + i.rect.width(),
                                    i.rect.y() + 0.5));
            break;
          case report::TPlacedItem::Image:
            painter.drawPixmap(i.rect, p.logo);
            break;
          case report::TPlacedItem::Text:
            if (i.text.isEmpty()) break;
            if (i.font != font) {
              font = i.font;
              painter.setFont(p.fonts[static_cast<std::size_t>(font)]);
            }
            if (!penSet || i.color.rgb() != pen) {
              pen = i.color.rgb();
              penSet = true;
              painter.setPen(i.color);
            }
            painter.drawText(i.rect, i.flags, i.text);
            break;
        }
      }
    }
  }
  return Ms(t0, Clock::now());
}

int Run(const std::string& dir, int companies, bool smoke) {
  const erpdb::Credentials cr{"BENCH_APP", "bench-login", "bench-role"};
  erpdb::Create(dir, {cr, true});
  auto conn = erpdb::Connect(dir, cr.user, cr.password);
  erpdb::StartSession(*conn, cr.rolePassword);
  conn->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;");
  bench::AddCompanies(*conn, companies);

  bde::TDatabase database(nullptr);
  database.SetDatabaseName("Data_Base");
  database.SetHandle(conn);
  vcl::TApplication app;
  app.SetTitle("Vorna");
  bool boxes = false;
  vcl::Script script(app, [&](const std::string& m) {
    std::fprintf(stderr, "bench_report: unexpected on the screen: %s\n", m.c_str());
    boxes = true;
  });
  auto* tela = app.CreateForm<company::TF_Empresa>(&company::F_Empresa);
  tela->Show();
  if (tela->Q_Empresa->RecordCount() != companies)
    throw std::runtime_error("the list does not show every company");

  const std::string ours = dir + "/ours.pdf", plain = dir + "/plain.pdf";
  int pages = 0;
  auto oursMs = [&] {
    const Clock::time_point t0 = Clock::now();
    frame::TF_Listagem r(&app);
    frame::F_Listagem = &r;
    r.CriaRelatorio(tela->DBGrid1);
    r.QRLabel1->Caption = "Listagem " + tela->Caption();
    const report::TLaidOut& l = r.Prepare();
    report::TReportDocument(l).SavePdf(ours);
    frame::F_Listagem = nullptr;
    pages = static_cast<int>(l.Pages.size());
    return Ms(t0, Clock::now());
  };
  // The same pages, laid out once beforehand for the plain program's texts and places.
  Plain texts;
  {
    frame::TF_Listagem r(&app);
    frame::F_Listagem = &r;
    r.CriaRelatorio(tela->DBGrid1);
    r.QRLabel1->Caption = "Listagem " + tela->Caption();
    texts = CopyOut(r.Prepare());
    frame::F_Listagem = nullptr;
  }
  const int runs = smoke ? 1 : kRuns;
  oursMs();  // fonts and the PDF engine warmed for both sides
  PlainMs(texts, plain);
  const Stats o = Measure(runs, oursMs);
  const Stats p = Measure(runs, [&] { return PlainMs(texts, plain); });
  if (boxes) return 1;
  if (static_cast<int>(texts.pages.size()) != pages)
    throw std::runtime_error("the two sides printed a different number of pages");

  const double ratio = o.median / p.median;
  std::printf(
      "company listing of %d companies, %d pages, %d runs each after an untimed first, the "
      "thread's CPU time:\n",
      companies, pages, runs);
  std::printf("  ours (layout + PDF)    min %8.1f ms  median %8.1f ms\n", o.min, o.median);
  std::printf("  plain QPainter to PDF  min %8.1f ms  median %8.1f ms\n", p.min, p.median);
  std::printf("  ratio of medians %.2f (min %.2f), goal within %.1f: %s\n", ratio, o.min / p.min,
              kGoal,
              smoke            ? "not judged (smoke)"
              : ratio <= kGoal ? "met"
                               : "MISSED");
  return !smoke && ratio > kGoal ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  return bench::InTempDir(
      "bench_report", [&](const std::string& dir) { return Run(dir, smoke ? 200 : 5000, smoke); });
}
