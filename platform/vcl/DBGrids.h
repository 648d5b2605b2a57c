// TCustomDBGrid: the rows of a data source's dataset in a table, one column per field.
//
// The grid never keeps its own cursor: the dataset's current row is the grid's current row, so
// moving to another row goes through the dataset (which posts the row being left; a failed post
// keeps the grid where it was). Cells are edited in place by typing: the text shows in the cell
// and goes to the field when the cell is left (another column, another row, Enter, the post).
// A painted cell reads its row's value in place (TDataSet::RowValue), so a paint costs the rows
// on screen and never moves the cursor. A view may show the rows in its own order (a sort):
// row numbers here are the view's, the dataset keeps its order.
#pragma once

#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ButtonIcons.h"
#include "Controls.h"
#include "db/DataSource.h"
#include "db/Fields.h"

namespace vcl {

class TCustomDBGrid;
class TColumn;

class TColumnTitle {
 public:
  // Without a caption of its own: the field's label (the field name before the open).
  std::string Caption() const;
  void SetCaption(std::string c);
  bde::TAlignment Alignment() const { return alignment_; }
  void SetAlignment(bde::TAlignment a);

 private:
  friend class TColumn;
  friend class TDBGridColumns;
  explicit TColumnTitle(TColumn& column) : column_(column) {}
  TColumn& column_;
  std::string caption_;
  bde::TAlignment alignment_ = bde::taLeftJustify;
};

class TColumn {
 public:
  explicit TColumn(TCustomDBGrid& grid);
  TCustomDBGrid* Grid() const { return &grid_; }
  int Index() const;
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(std::string n);
  // The field of that name in the grid's open dataset; nullptr otherwise.
  bde::TField* Field() const;
  TColumnTitle& Title() { return title_; }
  const TColumnTitle& Title() const { return title_; }
  int Width() const { return width_; }
  void SetWidth(int w);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // Until set, the field's (numbers right-justified), as the platform's grid had it.
  bde::TAlignment Alignment() const;
  void SetAlignment(bde::TAlignment a);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r) { readOnly_ = r; }

 private:
  friend class TDBGridColumns;
  TCustomDBGrid& grid_;
  TColumnTitle title_;
  std::string fieldName_;
  int width_ = 64;
  bool visible_ = true;
  bool readOnly_ = false;
  bool alignmentSet_ = false;
  bde::TAlignment alignment_ = bde::taLeftJustify;
};

// Columns given at design time, or (while none is given) one per visible field, rebuilt at
// every open.
class TDBGridColumns {
 public:
  explicit TDBGridColumns(TCustomDBGrid& grid) : grid_(grid) {}
  int Count() const { return static_cast<int>(items_.size()); }
  TColumn* Items(int i) const { return items_.at(static_cast<std::size_t>(i)).get(); }
  TColumn* operator[](int i) const { return Items(i); }
  TColumn* Add();
  void Clear();
  // True while the columns follow the dataset's fields.
  bool Default() const { return default_; }

 private:
  friend class TCustomDBGrid;
  void RebuildDefault();
  TCustomDBGrid& grid_;
  std::vector<std::unique_ptr<TColumn>> items_;
  bool default_ = true;
};

enum TDBGridOption : unsigned {
  dgEditing = 1,
  dgTitles = 2,
  dgIndicator = 4,
  dgColLines = 8,
  dgRowLines = 16,
  dgRowSelect = 32,
  dgAlwaysShowSelection = 64,
};
using TDBGridOptions = unsigned;

// The grid engine: TDBGrid, and the DevExpress-shaped grid (a different class, as screens tell
// them apart) build on it.
class TCustomDBGrid : public TWinControl {
  RTL_CLASS(TCustomDBGrid, TWinControl)
 public:
  explicit TCustomDBGrid(rtl::TComponent* AOwner);
  ~TCustomDBGrid() override;

  bde::TDataSource* DataSource() const;
  void SetDataSource(bde::TDataSource* s);
  bde::TDataSet* DataSet() const;
  TDBGridColumns& Columns() { return columns_; }
  TDBGridOptions Options() const { return options_; }
  void SetOptions(TDBGridOptions o);
  bool ReadOnly() const override { return readOnly_; }
  void SetReadOnly(bool r) override;
  // The font of the column titles; until set, the grid's own.
  TFont& TitleFont() { return titleFont_; }
  // The narrowest a column of the grid's own choosing may be: its title in the title font, and
  // a date or a short code in the grid's font, as far as the grid's width allows.
  int ReadableWidth(const std::string& title) const;

  // The selected column (an index into Columns); moving it hands a typed cell to its field.
  int SelectedIndex() const { return selected_; }
  void SetSelectedIndex(int i);
  bde::TField* SelectedField() const;
  // A cell being typed into.
  bool EditorMode() const { return editing_; }
  // Hands the typed text to the field; raises (and keeps the text) when the field refuses.
  void CommitEdit();
  void CancelEdit();

  std::function<void(TColumn* Column)> OnTitleClick;

  // What a person reads: every row of the dataset, the text of a cell by column index.
  int RowCount() const;
  int CurrentRow() const;  // 0-based; -1 without rows
  std::string CellText(int row, int column) const;
  // The columns the view shows, left to right.
  std::vector<TColumn*> VisibleColumns() const;
  // The dataset position (for RowValue) of a row of the view; -1 for a row being inserted.
  int RecordOfRow(int row) const;
  // Check-box cells: whether a column shows one, and whether a cell's is ticked.
  bool IsCheckColumn(int column) const;
  bool CellChecked(int row, int column) const;
  // The user ticks or clears the focused cell's check box (a click or Space): the field gets
  // the other of the column's two values. False when that was refused or there is none.
  bool ToggleCheck();
  // The caption of the band a column sits under; "" when the view has no bands.
  std::string ColumnBandCaption(int column) const;
  // What the footer row painted last under each visible column, left to right ("" under a
  // column without a footer); empty while no footer has been painted.
  std::vector<std::string> FooterPainted() const;
  // The mark beside a cell (an error icon): its text, "" when none.
  std::string CellMark(int row, int column) const { return CellError(row, column); }
  // The first column bound to that field, -1 when none.
  int ColumnOfField(const std::string& fieldName) const;
  // The button drawn at the right of a cell (a button edit's), in the view's coordinates;
  // empty when the cell shows none.
  QRect CellButtonRect(int row, int column) const;
  // The user's actions.
  void ClickTitle(int column);
  bool SelectCell(int row, int column);  // false when the row could not be left

  bool WantsKey(Word key, TShiftState shift) const override;
  void DoExit() override;
  void PostPending() override { CommitEdit(); }
  std::string DisplayText() const override;

 protected:
  void CreateWidget() override;
  bool QtEvent(QObject* watched, QEvent* e) override;
  // Sees a key before the grid acts on it; true when it took the key.
  virtual bool PreviewKey(Word& /*key*/, TShiftState /*shift*/) { return false; }
  // The typed text of a cell about to go to the field; raise to refuse it (the text stays).
  virtual void ValidateCell(int /*column*/, std::string& /*text*/) {}
  // Colours of a cell, for views that paint their own; false leaves the defaults.
  virtual bool CellColors(int /*row*/, int /*column*/, TColor& /*background*/,
                          TColor& /*text*/) const {
    return false;
  }
  // Whether a column's cells show a button at their right, and its picture.
  virtual bool CellButton(int /*column*/, TButtonRole& /*role*/) const { return false; }
  // The button of the focused cell was clicked.
  virtual void CellButtonClick(int /*column*/) {}
  // A mark beside a cell's text (an error icon): its tooltip, or "" for none.
  virtual std::string CellError(int /*row*/, int /*column*/) const { return {}; }
  // The rows' dataset positions in the view's order; false keeps the dataset's order.
  virtual bool RowOrder(std::vector<int>& /*order*/) const { return false; }
  // Reorders the shown columns (Columns indexes, left to right), as bands group them.
  virtual void ArrangeColumns(std::vector<int>& /*shown*/) const {}
  // The band of a column (-1: none) and its caption.
  virtual int ColumnBand(int /*column*/) const { return -1; }
  virtual std::string BandCaption(int /*band*/) const { return {}; }
  // A check-box column: its field's two values as text.
  virtual bool CheckValues(int /*column*/, std::string& /*checked*/,
                           std::string& /*unchecked*/) const {
    return false;
  }
  // A footer row under the columns, and its text under a column ("" for none).
  virtual bool HasFooter() const { return false; }
  virtual std::string FooterCell(int /*column*/) const { return {}; }
  // The footer's texts changed (its rows or its summaries).
  void FooterChanged();
  void StartCellEdit(std::string text);
  void RefreshView() { DataChanged(); }
  // The view's sort or bands changed.
  void OrderChanged();

 private:
  class Link;
  class Model;
  class View;
  class Header;
  class CellPainter;
  friend class TColumn;
  friend class TColumnTitle;
  friend class TDBGridColumns;
  // A key the grid acts on after the form and the handlers saw it; true when it took it.
  bool GridKey(Word key, TShiftState shift, const QString& text);
  bool CanEditCell() const;
  void MoveRows(int distance, bool toEnd);
  void GoToRow(int row);  // posts the row left; a refusal raises
  void EnsureOrder() const;
  int InsertRow() const;  // the view row of a row being inserted, -1 when none
  std::string RowText(int row, int column, bool display) const;
  void LayoutChanged();
  void ApplyTitleFont();
  // A press on the button of that cell; focusAsked when the press came from Qt's own input,
  // which gave (or failed to give) the grid the focus before.
  bool PressCellButton(int row, int column, bool focusAsked = false);
  void DataChanged();
  void Scrolled();
  void SyncView();
  int VisibleIndex(int column) const;  // the view's column of a column, -1 when hidden
  int ColumnAt(int viewColumn) const;

  std::unique_ptr<Link> link_;
  std::unique_ptr<Model> model_;
  TDBGridColumns columns_;
  TFont titleFont_;
  bool titleFontSet_ = false;
  std::vector<int> shown_;  // Columns index of each column of the view
  TDBGridOptions options_ = dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines;
  bool readOnly_ = false;
  int selected_ = 0;
  bool editing_ = false;
  std::string editText_;
  bool syncing_ = false;
  // The view's order of the dataset's rows and its inverse, rebuilt after the rows changed;
  // empty while the view keeps the dataset's order.
  mutable std::vector<int> order_, viewOf_;
  mutable bool orderDirty_ = true;
};

class TDBGrid : public TCustomDBGrid {
  RTL_CLASS(TDBGrid, TCustomDBGrid)
 public:
  using TCustomDBGrid::TCustomDBGrid;
};

}  // namespace vcl
