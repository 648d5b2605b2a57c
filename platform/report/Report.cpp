#include "Report.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <unordered_map>

#include "ReportOutput.h"
#include "db/DataSet.h"
#include "db/Fields.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"

namespace report {

namespace {

std::function<rtl::TDateTime()>& ClockFunction() {
  static std::function<rtl::TDateTime()> clock;
  return clock;
}

constexpr double kA4Width = 210, kA4Height = 297;

bool SameFont(const vcl::TFont& a, const vcl::TFont& b) {
  return a.Name() == b.Name() && a.Size() == b.Size() && a.Style() == b.Style() &&
         a.Color() == b.Color();
}

// One layout run: the pages being filled and the band being printed.
class Layout final : public TLayoutContext {
 public:
  Layout(TReport& report, TLaidOut& out) : report_(report), out_(out) {
    // Text is measured as a 96-dpi page lays it out, whatever the screen.
    measure_ = QImage(1, 1, QImage::Format_RGB32);
    measure_.setDotsPerMeterX(3780);
    measure_.setDotsPerMeterY(3780);
  }

  void Run();

  int Row() const override { return row_; }
  int Page() const override { return static_cast<int>(out_.Pages.size()); }

  void Text(const TPrintable& p, int x, int y, int w, int h, const std::string& text) override {
    TPlacedItem& i = Add(p, TPlacedItem::Text, x, y, w, h);
    i.align = p.Alignment;
    // A text wider than its box starts at the box's left edge: right-aligned or centred it
    // would begin outside the box (past the page's margin) and lose its first letters.
    if (i.align != bde::taLeftJustify &&
        Metrics(p.Font).horizontalAdvance(QString::fromStdString(text)) > w)
      i.align = bde::taLeftJustify;
    i.font = FontIndex(p.Font);
    i.color = p.Font.Color();
    i.text = text;
  }

  void Lines(const TPrintable& p, int y, std::vector<std::string> lines, int lineHeight) override {
    for (auto& l : lines) {
      Text(p, p.Left, y, p.Width, lineHeight, "");
      band_.back().text = std::move(l);
      y += lineHeight;
    }
  }

  void Image(const TPrintable& p, int y, const vcl::TPicture& picture) override {
    TPlacedItem& i = Add(p, TPlacedItem::Image, p.Left, y, p.Width, p.Height);
    out_.Images.push_back(picture);
    i.image = static_cast<int>(out_.Images.size()) - 1;
  }

  void Line(const TPrintable& p, int y) override {
    // A line without a width of its own spans the band.
    TPlacedItem& i =
        Add(p, TPlacedItem::Line, p.Left, y, p.Width > 0 ? p.Width : p.Band()->Width(), 0);
    i.color = p.Font.Color();
  }

  std::string FieldText(bde::TDataSet* ds, const std::string& name) override {
    if (!ds || !ds->Active()) return {};
    auto key = std::make_pair(ds, name);
    auto it = fields_.find(key);
    if (it == fields_.end()) it = fields_.emplace(key, ds->FindField(name)).first;
    bde::TField* f = it->second;
    // A password never reaches paper, whatever column or overload asks for it.
    if (!f || f->Secret()) return {};
    if (row_ < 0 || ds != report_.DataSet) return f->DisplayText();
    return f->DisplayTextOf(ds->RowValue(row_, f->Index()));
  }

  std::vector<std::string> Wrap(const vcl::TFont& font, const std::string& text,
                                int width) override;

  int LineHeight(const vcl::TFont& font) override {
    return static_cast<int>(std::ceil(Metrics(font).height()));
  }

 private:
  struct FieldKey {
    std::size_t operator()(const std::pair<bde::TDataSet*, std::string>& k) const {
      return std::hash<std::string>()(k.second) ^ std::hash<const void*>()(k.first);
    }
  };

  TPlacedItem& Add(const TPrintable& p, TPlacedItem::Kind kind, int x, int y, int w, int h) {
    TPlacedItem& i = band_.emplace_back();
    i.kind = kind;
    i.source = SourceIndex(&p, p.Band()->Name(), p.Name());
    if (p.AlignToBand) {
      const int room = p.Band()->Width() - w;
      x = p.Alignment == bde::taRightJustify ? room : p.Alignment == bde::taCenter ? room / 2 : 0;
    }
    i.x = x;
    i.y = y;
    i.w = w;
    i.h = h;
    return i;
  }

  int SourceIndex(const void* key, const std::string& band, const std::string& name) {
    auto it = sources_.find(key);
    if (it != sources_.end()) return it->second;
    std::string shown = name;
    if (shown.empty()) {
      // Printables made at run time have no name: their class and place in the band tell them.
      const auto* p = static_cast<const TPrintable*>(key);
      const auto& all = p->Band()->Printables();
      const auto at = std::find(all.begin(), all.end(), p) - all.begin();
      shown = std::string(p->ClassName()) + "#" + std::to_string(at + 1);
    }
    out_.Sources.emplace_back(band, shown);
    const int index = static_cast<int>(out_.Sources.size()) - 1;
    sources_.emplace(key, index);
    return index;
  }

  short FontIndex(const vcl::TFont& f) {
    for (std::size_t i = 0; i < out_.Fonts.size(); ++i)
      if (SameFont(out_.Fonts[i], f)) return static_cast<short>(i);
    out_.Fonts.emplace_back().Assign(f);
    return static_cast<short>(out_.Fonts.size() - 1);
  }

  const QFontMetricsF& Metrics(const vcl::TFont& f) {
    for (auto& [font, metrics] : metrics_)
      if (SameFont(font, f)) return metrics;
    vcl::TFont copy;
    copy.Assign(f);
    return metrics_.emplace_back(std::move(copy), QFontMetricsF(ReportQFont(f), &measure_)).second;
  }

  // Fills band_ with the band's items (y from the band's top) and gives its printed height.
  bool Collect(TReportBand& band, int& height);
  void StartPage();
  void FinishPage(bool last);
  // Puts the band's items on the page at y; returns the height used.
  void Emit(int y);
  void Print(TReportBand* band);  // a header or footer band, where the page has room
  void PrintDetail(TReportBand& band);
  void FillBand(TReportBand& band, int height);

  TReport& report_;
  TLaidOut& out_;
  QImage measure_;
  std::vector<std::pair<vcl::TFont, QFontMetricsF>> metrics_;
  std::unordered_map<std::pair<bde::TDataSet*, std::string>, bde::TField*, FieldKey> fields_;
  std::unordered_map<const void*, int> sources_;
  std::vector<TPlacedItem> band_;
  int row_ = -1;
  int y_ = 0;
  int bottom_ = 0;  // where the page footer starts
  int detailTop_ = 0;
  TReportBand *header_ = nullptr, *columns_ = nullptr, *detail_ = nullptr, *footer_ = nullptr;
};

std::vector<std::string> Layout::Wrap(const vcl::TFont& font, const std::string& text, int width) {
  const QFontMetricsF& m = Metrics(font);
  std::vector<std::string> lines;
  for (QString paragraph : QString::fromStdString(text).split('\n')) {
    if (paragraph.endsWith('\r')) paragraph.chop(1);
    QString line;
    for (QString word : paragraph.split(' ', Qt::SkipEmptyParts)) {
      for (;;) {
        const QString candidate = line.isEmpty() ? word : line + ' ' + word;
        if (m.horizontalAdvance(candidate) <= width) {
          line = candidate;
          break;
        }
        if (!line.isEmpty()) {
          lines.push_back(line.toStdString());
          line.clear();
          continue;
        }
        // A word wider than the memo breaks at its width.
        qsizetype fit = 1, most = word.size();
        while (fit < most) {
          const qsizetype mid = (fit + most + 1) / 2;
          if (m.horizontalAdvance(word.left(mid)) <= width)
            fit = mid;
          else
            most = mid - 1;
        }
        if (fit == word.size()) {
          line = word;
          break;
        }
        lines.push_back(word.left(fit).toStdString());
        word = word.mid(fit);
      }
    }
    lines.push_back(line.toStdString());
  }
  return lines;
}

bool Layout::Collect(TReportBand& band, int& height) {
  band_.clear();
  if (!band.Enabled) return false;
  bool print = true;
  if (band.BeforePrint) band.BeforePrint(&band, print);
  if (!print) return false;
  for (TPrintable* p : band.Printables())
    if (p->Enabled) p->Place(*this, p->Top);
  height = band.Height;
  for (const TPlacedItem& i : band_) height = std::max(height, i.y + i.h);
  FillBand(band, height);
  return true;
}

void Layout::FillBand(TReportBand& band, int height) {
  // The background and the top line go under the printables.
  std::vector<TPlacedItem> under;
  if (band.Color != vcl::clWhite) {
    TPlacedItem& f = under.emplace_back();
    f.kind = TPlacedItem::Fill;
    f.source = SourceIndex(&band.Color, band.Name(), "(fill)");
    f.color = band.Color;
    f.w = band.Width();
    f.h = height;
  }
  if (band.FrameTop) {
    TPlacedItem& f = under.emplace_back();
    f.kind = TPlacedItem::Line;
    f.source = SourceIndex(&band.FrameTop, band.Name(), "(frame)");
    f.w = band.Width();
  }
  band_.insert(band_.begin(), under.begin(), under.end());
}

void Layout::Emit(int y) {
  auto& page = out_.Pages.back().Items;
  for (TPlacedItem& i : band_) {
    i.y += y;
    page.push_back(std::move(i));
  }
  band_.clear();
}

void Layout::Print(TReportBand* band) {
  int h = 0;
  if (band && Collect(*band, h)) {
    Emit(y_);
    y_ += h;
  }
}

void Layout::StartPage() {
  out_.Pages.emplace_back();
  y_ = 0;
  if (out_.Pages.size() > 1 || report_.FirstPageHeader) Print(header_);
  Print(columns_);
  detailTop_ = y_;
}

void Layout::FinishPage(bool last) {
  if (!footer_ || (last && !report_.LastPageFooter)) return;
  int h = 0;
  if (Collect(*footer_, h)) Emit(out_.Height - h);
}

void Layout::PrintDetail(TReportBand& band) {
  int h = 0;
  if (!Collect(band, h)) return;
  // A band that does not fit goes whole to the next page, unless the page holds nothing else.
  if (y_ + h > bottom_ && y_ > detailTop_) {
    std::vector<TPlacedItem> held = std::move(band_);
    FinishPage(false);
    StartPage();
    band_ = std::move(held);
  }
  // A band taller than the page continues on the next ones: what does not fit moves on.
  while (y_ + h > bottom_) {
    const int room = bottom_ - y_;
    if (room <= 0) break;  // the headers fill the page: nothing can be placed under them
    std::vector<TPlacedItem> now, later;
    int cut = room;  // the band continues after the last item that fits whole
    for (const TPlacedItem& i : band_)
      if (i.kind == TPlacedItem::Text && i.y < room && i.y + i.h > room) cut = std::min(cut, i.y);
    if (cut <= 0) cut = room;  // an item taller than a page is cut: nothing else can give
    for (TPlacedItem& i : band_) {
      if (i.kind == TPlacedItem::Fill) {
        TPlacedItem part = i;
        part.h = std::min(i.h, cut);
        now.push_back(part);
        i.h -= cut;
        if (i.h > 0) later.push_back(std::move(i));
        continue;
      }
      if (i.y < cut || (i.y == 0 && i.h == 0)) {
        now.push_back(std::move(i));
      } else {
        i.y -= cut;
        later.push_back(std::move(i));
      }
    }
    for (TPlacedItem& i : later)
      if (i.kind == TPlacedItem::Fill) i.y = 0;
    band_ = std::move(now);
    Emit(y_);
    FinishPage(false);
    StartPage();
    band_ = std::move(later);
    h -= cut;
  }
  Emit(y_);
  y_ += h;
}

void Layout::Run() {
  for (TReportBand* b : report_.Bands()) {
    TReportBand*& slot = b->BandType() == rbPageHeader     ? header_
                         : b->BandType() == rbColumnHeader ? columns_
                         : b->BandType() == rbDetail       ? detail_
                                                           : footer_;
    if (!slot) slot = b;
  }
  bde::TDataSet* ds = report_.DataSet;
  const int rows = ds && ds->Active() ? ds->RecordCount() : 0;
  if (rows == 0 && !report_.PrintIfEmpty) return;
  // The footer's height is known beforehand: the details stop above it.
  bottom_ = out_.Height - (footer_ && footer_->Enabled ? footer_->Height : 0);
  StartPage();
  if (detail_) {
    for (row_ = 0; row_ < rows; ++row_) PrintDetail(*detail_);
  }
  row_ = -1;
  FinishPage(true);
}

}  // namespace

rtl::TDateTime PrintClock() {
  return ClockFunction() ? ClockFunction()() : rtl::Now();
}

void SetPrintClock(std::function<rtl::TDateTime()> clock) {
  ClockFunction() = std::move(clock);
}

int MmToPixels(double mm) {
  return static_cast<int>(std::floor(mm * 96.0 / 25.4 + 1e-9));
}

TPrintable::TPrintable(TReportBand* band) : rtl::TComponent(band), band_(band) {
  band_->printables_.push_back(this);
  if (band_->Report()) Font.Assign(band_->Report()->Font);
}

TPrintable::~TPrintable() {
  auto& all = band_->printables_;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void TReportLabel::Place(TLayoutContext& c, int y) const {
  c.Text(*this, Left, y, Width, Height, Caption);
}

void TReportDBText::Place(TLayoutContext& c, int y) const {
  c.Text(*this, Left, y, Width, Height, c.FieldText(DataSet, DataField));
}

void TReportDBMemo::Place(TLayoutContext& c, int y) const {
  const std::string text = c.FieldText(DataSet, DataField);
  c.Lines(*this, y, c.Wrap(Font, text, Width), c.LineHeight(Font));
}

void TReportImage::Place(TLayoutContext& c, int y) const {
  if (!Picture.Empty()) c.Image(*this, y, Picture);
}

void TReportLine::Place(TLayoutContext& c, int y) const {
  c.Line(*this, y);
}

void TReportSysData::Place(TLayoutContext& c, int y) const {
  std::string value;
  switch (Data) {
    case sdDateTime:
      value = rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", PrintClock());
      break;
    case sdDate:
      value = rtl::FormatDateTime("dd/mm/yyyy", PrintClock());
      break;
    case sdPageNumber:
      value = std::to_string(c.Page());
      break;
  }
  c.Text(*this, Left, y, Width, Height, Text + value);
}

TReportBand::TReportBand(rtl::TComponent* AOwner, TReport* report, TBandType type)
    : rtl::TComponent(AOwner), report_(report), type_(type) {
  if (report_) report_->bands_.push_back(this);
}

TReportBand::~TReportBand() {
  // The printables go first, while the band they leave still exists.
  DestroyComponents();
  if (report_) {
    auto& all = report_->bands_;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }
}

int TReportBand::Width() const {
  return report_ ? report_->PageWidth() : 0;
}

TReport::TReport(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  Font.SetName("Arial");
  Font.SetSize(10);
  Font.SetColor(vcl::clBlack);
}

TReport::~TReport() {
  DestroyComponents();
  for (TReportBand* b : bands_) b->report_ = nullptr;
}

int TReport::PageWidth() const {
  const double paper = Orientation == poPortrait ? kA4Width : kA4Height;
  return MmToPixels(paper - LeftMargin - RightMargin);
}

int TReport::PageHeight() const {
  const double paper = Orientation == poPortrait ? kA4Height : kA4Width;
  return MmToPixels(paper - TopMargin - BottomMargin);
}

const TLaidOut& TReport::Prepare() {
  auto out = std::make_unique<TLaidOut>();
  out->Orientation = Orientation;
  out->Title = ReportTitle;
  const bool portrait = Orientation == poPortrait;
  out->PaperWidth = MmToPixels(portrait ? kA4Width : kA4Height);
  out->PaperHeight = MmToPixels(portrait ? kA4Height : kA4Width);
  out->Left = MmToPixels(LeftMargin);
  out->Top = MmToPixels(TopMargin);
  out->Width = PageWidth();
  out->Height = PageHeight();
  bool print = true;
  if (BeforePrint) BeforePrint(this, print);
  if (print) Layout(*this, *out).Run();
  laidOut_ = std::move(out);
  return *laidOut_;
}

std::string TReport::Dump() {
  return TReportDocument(Prepare()).Dump();
}

void TReport::Preview() {
  const TLaidOut& l = Prepare();
  const TReportDocument doc(l);
  vcl::Application().Interaction().Preview(PreviewCaption, doc);
}

void TReport::Print() {
  const TLaidOut& l = Prepare();
  const TReportDocument doc(l);
  vcl::Application().Interaction().Print(doc);
}

void TReport::SavePdf(const std::string& path) {
  const TLaidOut& l = Prepare();
  TReportDocument(l).SavePdf(path);
}

}  // namespace report
