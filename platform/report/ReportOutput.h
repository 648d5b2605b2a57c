// The laid-out pages on paper: painted on any 96-dpi device, written to PDF (vector text,
// embedded fonts) or sent to a printer.
#pragma once

#include <QFont>
#include <string>

#include "Report.h"
#include "vcl/Interaction.h"

namespace report {

// The face a report font prints with: Arial is Liberation Sans (the same metrics), Tahoma and
// the other Windows faces DejaVu Sans.
QFont ReportQFont(const vcl::TFont& font);

class TReportDocument final : public vcl::TPrintDocument {
 public:
  explicit TReportDocument(const TLaidOut& pages) : pages_(pages) {}
  std::string Title() const override { return pages_.Title; }
  int PageCount() const override { return static_cast<int>(pages_.Pages.size()); }
  bool Landscape() const override { return pages_.Orientation == poLandscape; }
  void PaintPage(QPainter& painter, int page) const override;
  void Render(QPagedPaintDevice& device) const override;
  void SavePdf(const std::string& path) const override;
  std::string Dump() const override;

 private:
  const TLaidOut& pages_;
};

}  // namespace report
