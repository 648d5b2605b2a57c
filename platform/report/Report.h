// The band-report engine: a report over a dataset, laid out on A4 pages in pixels at 96 dpi,
// then previewed, printed or written to PDF through the application's interaction service.
//
// A report holds bands (page header, column header, detail, page footer) and each band its
// printables. Laying out reads every row of the dataset in its current order, in place
// (TDataSet::RowValue): printing never moves the screen's current row, changes its state or
// runs its events. The result is a list of pages of placed items, which the dump, the painter
// and the tests read alike. QuickRpt.h and ppReport.h give the engine the two faces the
// listings and the inconsistency report are written against.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/DB.h"
#include "rtl/Classes.h"
#include "rtl/Variant.h"
#include "vcl/Graphics.h"

namespace bde {
class TDataSet;
class TField;
}  // namespace bde

namespace report {

class TReport;
class TReportBand;
struct TLaidOut;

enum TBandType { rbPageHeader, rbColumnHeader, rbDetail, rbPageFooter };
enum TPageOrientation { poPortrait, poLandscape };
enum TSysDataKind { sdDateTime, sdDate, sdPageNumber };

// The printing clock; tests set their own (nullptr puts the local clock back).
rtl::TDateTime PrintClock();
void SetPrintClock(std::function<rtl::TDateTime()> clock);

// Millimetres to the engine's pixels (96 dpi), whole pixels as the band area counts them.
int MmToPixels(double mm);

// One thing printed on a band, at a position in pixels from the band's top-left corner.
class TPrintable : public rtl::TComponent {
  RTL_CLASS(TPrintable, rtl::TComponent)
 public:
  // Owned by the band and placed on it.
  explicit TPrintable(TReportBand* band);
  ~TPrintable() override;

  TReportBand* Band() const { return band_; }
  int Left = 0, Top = 0, Width = 65, Height = 17;
  bool Enabled = true;
  bde::TAlignment Alignment = bde::taLeftJustify;
  bool AutoSize = false;
  bool Transparent = true;
  // Placed by its alignment against the band's edges (the right edge follows the page's
  // orientation), whatever Left says.
  bool AlignToBand = false;
  int Tag = 0;
  // Starts as the report's font when the band belongs to a report.
  vcl::TFont Font;
  // Called before each printing of the band, on every printable (a face's own data).
  virtual void Place(class TLayoutContext& context, int y) const = 0;

 private:
  TReportBand* band_;
};

// A fixed caption.
class TReportLabel : public TPrintable {
  RTL_CLASS(TReportLabel, TPrintable)
 public:
  using TPrintable::TPrintable;
  std::string Caption;
  void Place(TLayoutContext& context, int y) const override;
};

// The display text of a field of the row being printed; a Null prints empty, a secret field
// never prints.
class TReportDBText : public TPrintable {
  RTL_CLASS(TReportDBText, TPrintable)
 public:
  using TPrintable::TPrintable;
  bde::TDataSet* DataSet = nullptr;
  std::string DataField;
  void Place(TLayoutContext& context, int y) const override;
};

// A field's whole text wrapped on words within the printable's width (a word longer than the
// width breaks at it, a line break in the text breaks the line); the band stretches to hold it.
class TReportDBMemo : public TReportDBText {
  RTL_CLASS(TReportDBMemo, TReportDBText)
 public:
  using TReportDBText::TReportDBText;
  void Place(TLayoutContext& context, int y) const override;
};

// A picture, stretched into the printable's box when Stretch is on; an empty one prints nothing.
class TReportImage : public TPrintable {
  RTL_CLASS(TReportImage, TPrintable)
 public:
  using TPrintable::TPrintable;
  vcl::TPicture Picture;
  bool Stretch = false;
  void Place(TLayoutContext& context, int y) const override;
};

// A horizontal line across the printable's width (none: the band's), at its top.
class TReportLine : public TPrintable {
  RTL_CLASS(TReportLine, TPrintable)
 public:
  using TPrintable::TPrintable;
  int PenWidth = 1;
  void Place(TLayoutContext& context, int y) const override;
};

// The printing date and time ("dd/mm/yyyy hh:nn:ss"), the date, or the page number, after an
// optional text of its own.
class TReportSysData : public TPrintable {
  RTL_CLASS(TReportSysData, TPrintable)
 public:
  using TPrintable::TPrintable;
  TSysDataKind Data = sdDateTime;
  std::string Text;
  void Place(TLayoutContext& context, int y) const override;
};

// A band: its printables in creation order, its height (a detail band grows with its memos),
// its colour and an optional line along its top.
class TReportBand : public rtl::TComponent {
  RTL_CLASS(TReportBand, rtl::TComponent)
 public:
  // Owned by the report (or the form that holds it) and printed in the report.
  TReportBand(rtl::TComponent* AOwner, TReport* report, TBandType type);
  ~TReportBand() override;

  TReport* Report() const { return report_; }
  TBandType BandType() const { return type_; }
  int Height = 20;
  vcl::TColor Color = vcl::clWhite;
  bool FrameTop = false;
  bool Enabled = true;
  // The band's width: the report's band area.
  int Width() const;
  const std::vector<TPrintable*>& Printables() const { return printables_; }
  // Called before each printing of the band; clearing PrintBand leaves it out this time.
  std::function<void(TReportBand* Sender, bool& PrintBand)> BeforePrint;

 private:
  friend class TPrintable;
  friend class TReport;
  TReport* report_;
  TBandType type_;
  std::vector<TPrintable*> printables_;
};

class TReport : public rtl::TComponent {
  RTL_CLASS(TReport, rtl::TComponent)
 public:
  explicit TReport(rtl::TComponent* AOwner);
  ~TReport() override;

  bde::TDataSet* DataSet = nullptr;
  // Page set-up: A4, margins in millimetres.
  TPageOrientation Orientation = poPortrait;
  double TopMargin = 10, BottomMargin = 10, LeftMargin = 10, RightMargin = 10;
  vcl::TFont Font;  // the font new printables start with
  bool PrintIfEmpty = true;
  bool FirstPageHeader = true;
  bool LastPageFooter = true;
  // The print job's name; the preview's window caption.
  std::string ReportTitle;
  std::string PreviewCaption = "Visualização";
  // Called once before each layout; clearing PrintReport prints nothing.
  std::function<void(TReport* Sender, bool& PrintReport)> BeforePrint;

  // The band area in pixels for the current orientation.
  int PageWidth() const;
  int PageHeight() const;
  const std::vector<TReportBand*>& Bands() const { return bands_; }

  // Lays the report out now (running its events); the pages stay until the next layout.
  const TLaidOut& Prepare();
  // The laid-out pages as text: page, band, printable, x, y, width, height, alignment, text.
  std::string Dump();
  // The preview window; straight to the default printer; a PDF file (written whole or not at
  // all). Each lays the report out afresh.
  void Preview();
  void Print();
  void SavePdf(const std::string& path);

 private:
  friend class TReportBand;
  std::vector<TReportBand*> bands_;
  std::unique_ptr<TLaidOut> laidOut_;
};

// Where a printable's placing writes its items, with what the band is being printed for.
class TLayoutContext {
 public:
  virtual ~TLayoutContext() = default;
  virtual int Row() const = 0;   // the dataset row being printed, -1 outside the detail
  virtual int Page() const = 0;  // 1-based
  // A text in a box, clipped to it, with the printable's font and alignment.
  virtual void Text(const TPrintable& p, int x, int y, int w, int h, const std::string& text) = 0;
  // The lines of a memo from `y`, each `lineHeight` high (the band grows to hold them).
  virtual void Lines(const TPrintable& p, int y, std::vector<std::string> lines,
                     int lineHeight) = 0;
  virtual void Image(const TPrintable& p, int y, const vcl::TPicture& picture) = 0;
  virtual void Line(const TPrintable& p, int y) = 0;
  // The field a data printable reads, and its text in the row being printed.
  virtual std::string FieldText(bde::TDataSet* ds, const std::string& field) = 0;
  // Splits a text into lines that fit `width` in that font.
  virtual std::vector<std::string> Wrap(const vcl::TFont& font, const std::string& text,
                                        int width) = 0;
  virtual int LineHeight(const vcl::TFont& font) = 0;
};

// What a layout produced: pages of placed items, in pixels from the band area's top-left
// corner, in the order they are painted.
struct TPlacedItem {
  enum Kind : unsigned char { Text, Image, Line, Fill };
  Kind kind = Text;
  bde::TAlignment align = bde::taLeftJustify;
  short font = 0;  // TLaidOut::Fonts
  int source = 0;  // TLaidOut::Sources: the band and printable it came from
  int image = -1;  // TLaidOut::Images
  vcl::TColor color = vcl::clBlack;
  int x = 0, y = 0, w = 0, h = 0;
  std::string text;
};

struct TLaidOutPage {
  std::vector<TPlacedItem> Items;
};

struct TLaidOut {
  TPageOrientation Orientation = poPortrait;
  std::string Title;
  int PaperWidth = 0, PaperHeight = 0;  // the whole sheet, pixels
  int Left = 0, Top = 0;                // where the band area starts on it
  int Width = 0, Height = 0;            // the band area
  std::vector<vcl::TFont> Fonts;
  std::vector<vcl::TPicture> Images;
  std::vector<std::pair<std::string, std::string>> Sources;  // band name, printable name
  std::vector<TLaidOutPage> Pages;
};

}  // namespace report
