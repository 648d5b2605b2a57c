#include "Preview.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Dialogs.h"
#include "rtl/SysUtils.h"

namespace vcl {

namespace {

// A4 in pixels at 96 dpi.
constexpr int kShortSide = 793, kLongSide = 1122;

// One page at the zoom; only the page in view is painted.
class PageView : public QWidget {
 public:
  PageView(const TPrintDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {}
  int page = 0;
  double zoom = 1;
  QSize PaperSize() const {
    return doc_.Landscape() ? QSize(kLongSide, kShortSide) : QSize(kShortSide, kLongSide);
  }
  void Resize() { resize((QSizeF(PaperSize()) * zoom).toSize()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (page >= doc_.PageCount()) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(zoom, zoom);
    doc_.PaintPage(p, page);
  }

 private:
  const TPrintDocument& doc_;
};

class PreviewDialog : public QDialog {
 public:
  PreviewDialog(const std::string& caption, const TPrintDocument& doc) : doc_(doc) {
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    auto button = [&](const char* text, auto action) {
      auto* b = new QToolButton(this);
      b->setText(QString::fromUtf8(text));
      connect(b, &QToolButton::clicked, this, action);
      bar->addWidget(b);
      return b;
    };
    button("|<", [this] { Go(0); });
    button("<", [this] { Go(view_->page - 1); });
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    button(">", [this] { Go(view_->page + 1); });
    button(">|", [this] { Go(doc_.PageCount() - 1); });
    button("-", [this] { Zoom(view_->zoom / 1.25); });
    button("+", [this] { Zoom(view_->zoom * 1.25); });
    button("Ajustar", [this] {
      fit_ = true;
      Fit();
    });
    auto* print = button("Imprimir", [this] { PrintPages(); });
    auto* save = button("Salvar", [this] { SavePages(); });
    button("Fechar", [this] { accept(); });
    bar->addStretch();
    // An empty report has nothing to print or save.
    print->setEnabled(doc_.PageCount() > 0);
    save->setEnabled(doc_.PageCount() > 0);
    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignCenter);
    area_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(doc_, area_);
    area_->setWidget(view_);
    layout->addWidget(area_);
    Go(0);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    if (fit_) Fit();
  }

 private:
  void Go(int page) {
    view_->page = std::clamp(page, 0, std::max(0, doc_.PageCount() - 1));
    pageLabel_->setText(
        doc_.PageCount() == 0
            ? QStringLiteral("Nenhuma página")
            : QStringLiteral("Página %1 de %2").arg(view_->page + 1).arg(doc_.PageCount()));
    view_->update();
  }
  void Zoom(double z) {
    fit_ = false;
    view_->zoom = std::clamp(z, 0.1, 8.0);
    view_->Resize();
  }
  void Fit() {
    const QSize room = area_->viewport()->size() - QSize(8, 8);
    const QSize paper = view_->PaperSize();
    view_->zoom = std::max(0.1, std::min(double(room.width()) / paper.width(),
                                         double(room.height()) / paper.height()));
    view_->Resize();
  }
  void PrintPages() {
    try {
      QPrinter printer;
      QPrintDialog dialog(&printer, this);
      if (dialog.exec() != QDialog::Accepted) return;
      doc_.Render(printer);
    } catch (const std::exception& e) {
      MessageDlg(e.what(), mtError, mbOK);
    }
  }
  void SavePages() {
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar"),
                                                QString::fromStdString(doc_.Title()) + ".pdf",
                                                QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty()) return;
    if (!file.endsWith(".pdf", Qt::CaseInsensitive)) file += ".pdf";
    try {
      doc_.SavePdf(file.toStdString());
    } catch (const std::exception& e) {
      MessageDlg(e.what(), mtError, mbOK);
    }
  }

  const TPrintDocument& doc_;
  QScrollArea* area_ = nullptr;
  PageView* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  bool fit_ = true;
};

}  // namespace

void ShowPrintPreview(const std::string& caption, const TPrintDocument& doc) {
  PreviewDialog dialog(caption, doc);
  dialog.setWindowState(Qt::WindowMaximized);
  dialog.exec();
}

void PrintToDefaultPrinter(const TPrintDocument& doc) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) throw rtl::Exception(kNenhumaImpressora);
  QPrinter printer(info);
  printer.setDocName(QString::fromStdString(doc.Title()));
  doc.Render(printer);
}

}  // namespace vcl
