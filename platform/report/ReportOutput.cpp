#include "ReportOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <sstream>
#include <vector>

#include "rtl/SysUtils.h"

namespace report {

namespace {

const char* AlignmentName(bde::TAlignment a) {
  return a == bde::taRightJustify ? "right" : a == bde::taCenter ? "center" : "left";
}

Qt::Alignment QtAlignment(bde::TAlignment a) {
  const Qt::Alignment h = a == bde::taRightJustify ? Qt::AlignRight
                          : a == bde::taCenter     ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
  return h | Qt::AlignTop;
}

// A4 in the document's orientation, no margins of the device's own: the layout has them.
void SetUpPage(QPagedPaintDevice& device, bool landscape) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                   landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0)));
  // Every device draws at the layout's 96 dpi, so fonts and pixels agree.
  if (auto* pdf = dynamic_cast<QPdfWriter*>(&device)) pdf->setResolution(96);
  if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setResolution(96);
}

}  // namespace

QFont ReportQFont(const vcl::TFont& font) {
  const std::string& name = font.Name();
  QFont f(name == "Arial" ? QStringLiteral("Liberation Sans") : QStringLiteral("DejaVu Sans"));
  f.setPointSize(font.Size());
  f.setBold(font.Style() & vcl::fsBold);
  f.setItalic(font.Style() & vcl::fsItalic);
  f.setUnderline(font.Style() & vcl::fsUnderline);
  f.setStrikeOut(font.Style() & vcl::fsStrikeOut);
  // The same glyph positions on every device: no hinting to a screen's pixels.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void TReportDocument::PaintPage(QPainter& painter, int page) const {
  const TLaidOutPage& p = pages_.Pages.at(static_cast<std::size_t>(page));
  std::vector<QFont> fonts;
  fonts.reserve(pages_.Fonts.size());
  for (const vcl::TFont& f : pages_.Fonts) fonts.push_back(ReportQFont(f));
  painter.save();
  painter.translate(pages_.Left, pages_.Top);
  int font = -1;
  vcl::TColor pen = -1;
  for (const TPlacedItem& i : p.Items) {
    switch (i.kind) {
      case TPlacedItem::Fill:
        painter.fillRect(QRect(i.x, i.y, i.w, i.h), vcl::ColorToQColor(i.color));
        break;
      case TPlacedItem::Line:
        painter.setPen(QPen(vcl::ColorToQColor(i.color), 1));
        pen = -1;
        painter.drawLine(QLineF(i.x, i.y + 0.5, i.x + i.w, i.y + 0.5));
        break;
      case TPlacedItem::Image:
        painter.drawPixmap(QRect(i.x, i.y, i.w, i.h),
                           pages_.Images.at(static_cast<std::size_t>(i.image)).Pixmap());
        break;
      case TPlacedItem::Text:
        if (i.text.empty()) break;
        if (i.font != font) {
          font = i.font;
          painter.setFont(fonts.at(static_cast<std::size_t>(font)));
        }
        if (i.color != pen) {
          pen = i.color;
          painter.setPen(vcl::ColorToQColor(pen));
        }
        // A text wider than its box is clipped to it.
        painter.drawText(QRect(i.x, i.y, i.w, i.h), QtAlignment(i.align) | Qt::TextSingleLine,
                         QString::fromStdString(i.text));
        break;
    }
  }
  painter.restore();
}

void TReportDocument::Render(QPagedPaintDevice& device) const {
  SetUpPage(device, Landscape());
  QPainter painter;
  if (!painter.begin(&device)) throw rtl::Exception("A impressão não pôde ser iniciada.");
  for (int page = 0; page < PageCount(); ++page) {
    if (page > 0) device.newPage();
    PaintPage(painter, page);
  }
  painter.end();
}

void TReportDocument::SavePdf(const std::string& path) const {
  const QString name = QString::fromStdString(path);
  const std::string failed = "O arquivo \"" + path + "\" não pôde ser gravado.";
  if (PageCount() == 0) throw rtl::Exception("O relatório não tem páginas para gravar.");
  // Written beside the target and renamed over it at the end: never half a file.
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) throw rtl::Exception(failed);
  {
    QPdfWriter pdf(&file);
    pdf.setTitle(QString::fromStdString(Title()));
    pdf.setCreator(QStringLiteral("Vorna ERP"));
    Render(pdf);
  }
  if (file.error() != QFileDevice::NoError || !file.commit()) throw rtl::Exception(failed);
}

std::string TReportDocument::Dump() const {
  const TLaidOut& l = pages_;
  std::ostringstream s;
  int n = 0;
  for (const TLaidOutPage& page : l.Pages) {
    s << "page " << ++n << "/" << l.Pages.size() << " "
      << (l.Orientation == poPortrait ? "portrait " : "landscape ") << l.Width << "x" << l.Height
      << "\n";
    for (const TPlacedItem& i : page.Items) {
      const auto& [band, name] = l.Sources[static_cast<std::size_t>(i.source)];
      s << "  " << band << " " << name << " " << i.x << " " << i.y << " " << i.w << " " << i.h;
      switch (i.kind) {
        case TPlacedItem::Text:
          s << " " << AlignmentName(i.align) << " " << i.text;
          break;
        case TPlacedItem::Image:
          s << " image";
          break;
        case TPlacedItem::Line:
          s << " line";
          break;
        case TPlacedItem::Fill:
          s << " fill";
          break;
      }
      s << "\n";
    }
  }
  return s.str();
}

}  // namespace report
