#include "cxGrid.h"

#include <QFontMetrics>
#include <algorithm>

#include "Dialogs.h"
#include "Forms.h"
#include "db/DataSet.h"
#include "rtl/SysUtils.h"

namespace vcl {

// ---- columns ----

int TcxGridDBColumn::Index() const {
  for (int i = 0; i < view_.ColumnCount(); ++i)
    if (view_.Columns(i) == this) return i;
  return -1;
}

void TcxGridDBColumn::SetCaption(std::string c) {
  caption_ = std::move(c);
  view_.Changed();
}

void TcxGridDBColumn::SetFieldName(std::string f) {
  fieldName_ = std::move(f);
  view_.Changed();
}

void TcxGridDBColumn::SetWidth(int w) {
  width_ = std::max(w, minWidth_);
  widthSet_ = true;
  view_.Changed();
}

void TcxGridDBColumn::SetMinWidth(int w) {
  minWidth_ = std::max(0, w);
  width_ = std::max(width_, minWidth_);
  view_.Changed();
}

void TcxGridDBColumn::SetVisible(bool v) {
  visible_ = v;
  view_.Changed();
}

void TcxGridDBColumn::SetHeaderAlignmentHorz(bde::TAlignment a) {
  headerAlignment_ = a;
  view_.Changed();
}

void TcxGridDBColumn::SetSortOrder(TcxDataSortOrder o) {
  SortOrder = o;
  view_.Changed();
}

void TcxGridDBColumn::SetEditing(bool e) {
  editing_ = e;
  view_.Changed();
}

// ---- the table view ----

TcxGridDBTableView::TcxGridDBTableView(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TcxGridDBTableView::~TcxGridDBTableView() {
  if (grid_) grid_->ViewGone(this);
}

void TcxGridDBTableView::SetDataSource(bde::TDataSource* s) {
  source_ = s;
  Changed();
}

TcxGridDBColumn* TcxGridDBTableView::CreateColumn() {
  columns_.push_back(std::make_unique<TcxGridDBColumn>(*this));
  Changed();
  return columns_.back().get();
}

TcxGridDBColumn* TcxGridDBTableView::GetColumnByFieldName(const std::string& name) const {
  for (const auto& c : columns_)
    if (rtl::SameText(c->FieldName(), name)) return c.get();
  return nullptr;
}

void TcxGridDBTableView::Changed() {
  if (grid_ && grid_->ActiveView() == this) grid_->ViewChanged();
}

TcxGridDBTableSummaryItem& TcxGridDBTableView::AddFooterSummary(TcxGridDBColumn* column,
                                                                TcxSummaryKind kind,
                                                                std::string format) {
  footer_.push_back({column, kind, std::move(format)});
  if (grid_ && grid_->ActiveView() == this) grid_->FooterChanged();
  return footer_.back();
}

std::string TcxGridDBTableView::FooterText(int item) const {
  const TcxGridDBTableSummaryItem& s = footer_.at(static_cast<std::size_t>(item));
  bde::TDataSet* ds = grid_ ? grid_->DataSet() : nullptr;
  if (!ds || s.Kind == skNone) return {};
  double value = 0;
  if (s.Kind == skCount) {
    value = RecordCount();
  } else {
    bde::TField* f = s.Column ? ds->FindField(s.Column->FieldName()) : nullptr;
    if (!f) return {};
    int n = 0;
    double sum = 0, lo = 0, hi = 0;
    // Every stored row as posted; a row being inserted counts once it is posted.
    for (int r = 0; r < ds->RecordCount(); ++r) {
      const rtl::Variant cell = f->VariantOf(ds->RowValue(r, f->Index()));
      if (cell.IsNull()) continue;
      const double v = cell.ToDouble();
      lo = n == 0 ? v : std::min(lo, v);
      hi = n == 0 ? v : std::max(hi, v);
      sum += v;
      ++n;
    }
    value = s.Kind == skSum ? sum : s.Kind == skMin ? lo : s.Kind == skMax ? hi : n ? sum / n : 0;
  }
  return rtl::FormatFloat(s.Format.empty() ? std::string("0") : s.Format, value);
}

void TcxGridDBTableView::ApplyBestFit() {
  if (!grid_) return;
  const QFontMetrics fm(grid_->Font().ToQFont());
  const int rows = RecordCount();
  for (int c = 0; c < ColumnCount(); ++c) {
    TcxGridDBColumn* col = Columns(c);
    if (!col->Visible()) continue;
    int w = fm.horizontalAdvance(QString::fromStdString(col->Caption()));
    for (int r = 0; r < rows; ++r)
      w = std::max(w, fm.horizontalAdvance(QString::fromStdString(Values(r, c))));
    col->width_ = std::max(w + 12, col->MinWidth());
  }
  Changed();
}

int TcxGridDBTableView::FocusedRowIndex() const {
  return grid_ ? grid_->CurrentRow() : -1;
}

void TcxGridDBTableView::SetFocusedRowIndex(int row) {
  if (grid_) grid_->SelectCell(row, -1);
}

TcxGridDBColumn* TcxGridDBTableView::FocusedColumn() const {
  if (!grid_ || grid_->SelectedIndex() >= ColumnCount()) return nullptr;
  return Columns(grid_->SelectedIndex());
}

void TcxGridDBTableView::SetFocusedColumn(TcxGridDBColumn* c) {
  if (grid_ && c) grid_->SetSelectedIndex(c->Index());
}

int TcxGridDBTableView::RecordCount() const {
  return grid_ ? grid_->RowCount() : 0;
}

std::string TcxGridDBTableView::Values(int record, int column) const {
  return grid_ ? grid_->CellText(record, column) : std::string();
}

// ---- the banded view ----

TcxGridBand& TcxGridDBBandedTableView::AddBand(std::string caption) {
  bands_.push_back({std::move(caption), 0});
  Changed();
  return bands_.back();
}

std::vector<std::string> TcxGridDBBandedTableView::BandColumns(int band) const {
  std::vector<std::string> out;
  for (int i = 0; i < ColumnCount(); ++i)
    if (Columns(i)->BandIndex == band && Columns(i)->Visible())
      out.push_back(Columns(i)->Caption());
  return out;
}

// ---- levels and the grid ----

void TcxGridLevel::SetGridView(TcxGridDBTableView* v) {
  if (view_ && view_->grid_ == &grid_) view_->grid_ = nullptr;
  view_ = v;
  if (v) v->grid_ = &grid_;
  grid_.ViewChanged();
}

TcxGrid::TcxGrid(rtl::TComponent* AOwner) : TCustomDBGrid(AOwner) {
  SetOptions(dgEditing | dgTitles | dgColLines | dgRowLines);
}

TcxGrid::~TcxGrid() {
  for (auto& l : levels_)
    if (l->GridView() && l->GridView()->grid_ == this) l->GridView()->grid_ = nullptr;
}

TcxGridLevel* TcxGrid::AddLevel() {
  levels_.push_back(std::make_unique<TcxGridLevel>(*this));
  return levels_.back().get();
}

TcxGridDBTableView* TcxGrid::ActiveView() const {
  return levels_.empty() ? nullptr : levels_.front()->GridView();
}

void TcxGrid::ViewGone(TcxGridDBTableView* v) {
  for (auto& l : levels_)
    if (l->GridView() == v) l->view_ = nullptr;
  ViewChanged();
}

void TcxGrid::ViewChanged() {
  TcxGridDBTableView* v = ActiveView();
  errorText_.clear();
  errorRow_ = errorColumn_ = -1;
  Columns().Clear();
  if (!v) {
    SetDataSource(nullptr);
    return;
  }
  SetDataSource(v->DataSource());
  SetReadOnly(!v->OptionsData.Editing);
  SetOptions(v->OptionsSelection.CellSelect ? Options() & ~dgRowSelect : Options() | dgRowSelect);
  for (int i = 0; i < v->ColumnCount(); ++i) {
    const TcxGridDBColumn* src = v->Columns(i);
    TColumn* c = Columns().Add();
    c->SetFieldName(src->FieldName());
    c->Title().SetCaption(src->Caption().empty() ? src->FieldName() : src->Caption());
    c->Title().SetAlignment(src->HeaderAlignmentHorz());
    c->SetWidth(src->WidthSet() ? src->Width()
                                : std::max(src->Width(), ReadableWidth(c->Title().Caption())));
    c->SetVisible(src->Visible());
    c->SetReadOnly(!src->Editing() || (src->Properties() && src->Properties()->ReadOnly));
  }
  FitColumns();
}

void TcxGrid::SetBounds(int l, int t, int w, int h) {
  TCustomDBGrid::SetBounds(l, t, w, h);
  FitColumns();
}

void TcxGrid::FitColumns() {
  TcxGridDBTableView* v = ActiveView();
  if (!v || !v->OptionsView.ColumnAutoWidth || Columns().Count() != v->ColumnCount()) return;
  int fixed = 0, flexible = 0, last = -1;
  for (int i = 0; i < v->ColumnCount(); ++i) {
    const TcxGridDBColumn* c = v->Columns(i);
    if (!c->Visible()) continue;
    if (c->AutoWidthSizable) {
      flexible += c->Width();
      last = i;
    } else {
      fixed += Columns().Items(i)->Width();  // as wide as the grid made it
    }
  }
  if (last < 0 || flexible <= 0) return;
  const int room = std::max(0, Width() - 4 - fixed);  // inside the frame
  int given = 0;
  for (int i = 0; i < v->ColumnCount(); ++i) {
    const TcxGridDBColumn* c = v->Columns(i);
    if (!c->Visible() || !c->AutoWidthSizable) continue;
    const int w = i == last ? room - given : room * c->Width() / flexible;
    given += w;
    Columns().Items(i)->SetWidth(std::max(w, c->MinWidth()));
  }
}

bool TcxGrid::PreviewKey(Word& key, TShiftState shift) {
  TcxGridDBTableView* v = ActiveView();
  if (!v) return false;
  TcxGridDBColumn* column = v->FocusedColumn();
  if (v->OnEditKeyDown) {
    v->OnEditKeyDown(v, column, key, shift);
    if (key == 0) return true;
  }
  bde::TDataSet* ds = DataSet();
  // Ins and Ctrl+Del as the view's options allow; a menu with those shortcuts got them first.
  if (ds && key == VK_INSERT && shift == 0) {
    if (v->OptionsData.Inserting && !ReadOnly()) ds->Insert();
    return true;
  }
  if (ds && key == VK_DELETE && shift == ssCtrl) {
    if (v->OptionsData.Deleting && !ReadOnly() && !ds->IsEmpty() &&
        (!v->OptionsData.DeletingConfirmation ||
         MessageDlg("Excluir o registro?", mtConfirmation, mbYesNo) == mrYes))
      ds->Delete();
    return true;
  }
  auto* button = column ? dynamic_cast<TcxButtonEditProperties*>(column->Properties()) : nullptr;
  if (!button) return false;
  const TShortCut sc = ShortCut(key, shift);
  // A cell that cannot be edited neither picks nor clears.
  const bool editable = !ReadOnly() && column->Editing() && !button->ReadOnly;
  if (!editable && (sc == button->ClickKey || sc == button->ClearKey)) return true;
  if (sc == button->ClickKey) {
    if (button->OnButtonClick) button->OnButtonClick(this, 0);
    return true;
  }
  if (sc == button->ClearKey) {
    StartCellEdit(std::string());
    CommitEdit();
    return true;
  }
  return false;
}

void TcxGrid::ValidateCell(int column, std::string& text) {
  TcxGridDBTableView* v = ActiveView();
  auto* button = v && column < v->ColumnCount()
                     ? dynamic_cast<TcxButtonEditProperties*>(v->Columns(column)->Properties())
                     : nullptr;
  errorText_.clear();
  errorRow_ = errorColumn_ = -1;
  if (!button || !button->OnValidate) return;
  rtl::Variant display(text);
  std::string errorText = "Valor inválido.";
  bool error = false;
  button->OnValidate(this, display, errorText, error);
  if (!error) {
    text = display.ToString();
    return;
  }
  if (button->ValidationOptions & evoShowErrorIcon) {
    errorText_ = errorText;
    errorRow_ = CurrentRow();
    errorColumn_ = column;
  }
  if (button->ValidationOptions & evoRaiseException) throw rtl::Exception(errorText);
}

bool TcxGrid::CellColors(int row, int column, TColor& background, TColor& text) const {
  TcxGridDBTableView* v = ActiveView();
  if (!v || !v->OnCustomDrawCell || column >= v->ColumnCount()) return false;
  TcxViewInfo info;
  info.RecordIndex = row;
  info.Selected = row == CurrentRow();
  info.Column = v->Columns(column);
  info.Text = CellText(row, column);
  bool done = false;
  try {
    v->OnCustomDrawCell(v, info, done);
  } catch (const std::exception&) {
    return false;  // a painting handler that fails leaves the cell as it is
  }
  background = info.Color;
  text = info.FontColor;
  return true;
}

namespace {

// Oracle's order for one column: numbers by value, text by its bytes, NULL above everything.
int CompareValues(const ora::Value& a, const ora::Value& b) {
  using T = ora::Value::Type;
  const T ta = a.type(), tb = b.type();
  if (ta == T::Null || tb == T::Null) return (ta == T::Null) - (tb == T::Null);
  const bool na = ta == T::Integer || ta == T::Real, nb = tb == T::Integer || tb == T::Real;
  if (na && nb) {
    if (ta == T::Integer && tb == T::Integer)
      return a.asInteger() < b.asInteger() ? -1 : a.asInteger() > b.asInteger() ? 1 : 0;
    return a.asReal() < b.asReal() ? -1 : a.asReal() > b.asReal() ? 1 : 0;
  }
  if (na != nb) return na ? -1 : 1;
  if (ta == T::Text && tb == T::Text) {
    const int c = a.asText().compare(b.asText());
    return (c > 0) - (c < 0);
  }
  return 0;  // binary data has no order
}

}  // namespace

bool TcxGrid::RowOrder(std::vector<int>& order) const {
  TcxGridDBTableView* v = ActiveView();
  bde::TDataSet* ds = DataSet();
  if (!v || !ds) return false;
  struct Key {
    int field;
    bool descending;
  };
  std::vector<Key> keys;
  for (int i = 0; i < v->ColumnCount(); ++i) {
    const TcxGridDBColumn* c = v->Columns(i);
    if (c->SortOrder == soNone) continue;
    if (bde::TField* f = ds->FindField(c->FieldName()))
      keys.push_back({f->Index(), c->SortOrder == soDescending});
  }
  if (keys.empty()) return false;
  order.resize(static_cast<std::size_t>(ds->RecordCount()));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (const Key& k : keys) {
      const int c = CompareValues(ds->RowValue(a, k.field), ds->RowValue(b, k.field));
      if (c != 0) return k.descending ? c > 0 : c < 0;
    }
    return false;
  });
  return true;
}

void TcxGrid::ArrangeColumns(std::vector<int>& shown) const {
  // A banded view shows its columns band by band, in their order within each band.
  const auto* v = dynamic_cast<const TcxGridDBBandedTableView*>(ActiveView());
  if (!v || v->BandCount() == 0) return;
  std::stable_sort(shown.begin(), shown.end(),
                   [this](int a, int b) { return ColumnBand(a) < ColumnBand(b); });
}

int TcxGrid::ColumnBand(int column) const {
  const auto* v = dynamic_cast<const TcxGridDBBandedTableView*>(ActiveView());
  if (!v || v->BandCount() == 0 || column < 0 || column >= v->ColumnCount()) return -1;
  return std::clamp(v->Columns(column)->BandIndex, 0, v->BandCount() - 1);
}

std::string TcxGrid::BandCaption(int band) const {
  const auto* v = dynamic_cast<const TcxGridDBBandedTableView*>(ActiveView());
  return v && band >= 0 && band < v->BandCount() ? v->Bands(band).Caption : std::string();
}

bool TcxGrid::CheckValues(int column, std::string& checked, std::string& unchecked) const {
  TcxGridDBTableView* v = ActiveView();
  if (!v || column < 0 || column >= v->ColumnCount()) return false;
  const auto* box = dynamic_cast<const TcxCheckBoxProperties*>(v->Columns(column)->Properties());
  if (!box) return false;
  checked = box->ValueChecked;
  unchecked = box->ValueUnchecked;
  return true;
}

TcxButtonEditProperties* TcxGrid::EditableButton(int column) const {
  TcxGridDBTableView* v = ActiveView();
  if (!v || column < 0 || column >= v->ColumnCount()) return nullptr;
  TcxGridDBColumn* c = v->Columns(column);
  auto* button = dynamic_cast<TcxButtonEditProperties*>(c->Properties());
  return button && !ReadOnly() && c->Editing() && !button->ReadOnly ? button : nullptr;
}

bool TcxGrid::CellButton(int column, TButtonRole& role) const {
  if (!EditableButton(column)) return false;
  role = TButtonRole::Pick;
  return true;
}

void TcxGrid::CellButtonClick(int column) {
  // What the click key does: the default button's click.
  if (TcxButtonEditProperties* button = EditableButton(column); button && button->OnButtonClick)
    button->OnButtonClick(this, 0);
}

bool TcxGrid::HasFooter() const {
  const TcxGridDBTableView* v = ActiveView();
  return v && v->OptionsView.Footer;
}

std::string TcxGrid::FooterCell(int column) const {
  // The grid's columns are the view's, in the same order.
  const TcxGridDBTableView* v = ActiveView();
  if (!v || !v->OptionsView.Footer || column < 0 || column >= v->ColumnCount()) return {};
  for (int i = 0; i < v->FooterSummaryCount(); ++i)
    if (v->FooterSummary(i).Column == v->Columns(column)) return v->FooterText(i);
  return {};
}

std::string TcxGrid::CellError(int row, int column) const {
  return row == errorRow_ && column == errorColumn_ ? errorText_ : std::string();
}

void TcxGrid::DoExit() {
  TcxGridDBTableView* v = ActiveView();
  bde::TDataSet* ds = DataSet();
  if (v && ds && v->OptionsData.CancelOnExit && ds->State() == bde::dsInsert && !EditorMode() &&
      !ds->Modified())
    ds->Cancel();
  TCustomDBGrid::DoExit();
}

void TcxGrid::DblClick() {
  TCustomDBGrid::DblClick();
  if (TcxGridDBTableView* v = ActiveView(); v && v->OnDblClick) v->OnDblClick(v);
}

}  // namespace vcl
