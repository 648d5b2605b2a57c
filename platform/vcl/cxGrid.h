// The DevExpress-shaped grid: a TcxGrid shows the view of its first level; a view
// (TcxGridDBTableView, or the banded one) holds the columns, options, footer and events.
//
// The grid is not a TDBGrid (screens tell the two apart by class), but it runs on the same
// engine: the dataset's current row is the focused row, a cell's typed text goes to the field
// when the cell is left, after the column's OnValidate accepted it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DBGrids.h"
#include "rtl/Variant.h"

namespace vcl {

class TcxGrid;
class TcxGridDBTableView;

enum TcxEditValidationOption : unsigned { evoRaiseException = 1, evoShowErrorIcon = 2 };

class TcxCustomEditProperties {
 public:
  virtual ~TcxCustomEditProperties() = default;
  bool ReadOnly = false;
};

// A check box in each cell: ticked when the field's text is ValueChecked; a click or Space
// writes the other value to the field.
class TcxCheckBoxProperties : public TcxCustomEditProperties {
 public:
  std::string ValueChecked = "True";
  std::string ValueUnchecked = "False";
};

// DisplayValue may be changed; set Error (and ErrorText) to refuse the value.
using TcxEditValidateEvent = std::function<void(rtl::TObject* Sender, rtl::Variant& DisplayValue,
                                                std::string& ErrorText, bool& Error)>;

class TcxButtonEditProperties : public TcxCustomEditProperties {
 public:
  TShortCut ClickKey = VK_F3;      // runs the default button
  TShortCut ClearKey = VK_DELETE;  // empties the value
  std::function<void(rtl::TObject* Sender, int AButtonIndex)> OnButtonClick;
  TcxEditValidateEvent OnValidate;
  unsigned ValidationOptions = evoRaiseException | evoShowErrorIcon;
};

enum TcxDataSortOrder { soNone, soAscending, soDescending };

class TcxGridDBColumn {
 public:
  explicit TcxGridDBColumn(TcxGridDBTableView& view) : view_(view) {}
  int Index() const;
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c);
  // DataBinding.FieldName: may change at run time.
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(std::string f);
  int Width() const { return width_; }
  bool WidthSet() const { return widthSet_; }
  void SetWidth(int w);
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int w);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bde::TAlignment HeaderAlignmentHorz() const { return headerAlignment_; }
  void SetHeaderAlignmentHorz(bde::TAlignment a);
  // The view shows its rows sorted by the columns with a sort order, the first column first:
  // stable, NULLs after every value as the database orders them (before them descending).
  // The dataset's own order is left alone. Set from code through SetSortOrder (or call the
  // view's Changed afterwards).
  TcxDataSortOrder SortOrder = soNone;
  void SetSortOrder(TcxDataSortOrder o);
  // Options.Editing and Options.AutoWidthSizable.
  bool Editing() const { return editing_; }
  void SetEditing(bool e);
  bool AutoWidthSizable = true;
  // The band of a banded view the column sits in (Position.BandIndex).
  int BandIndex = 0;
  // The editor's properties (PropertiesClass): nullptr for a plain text editor.
  template <class P>
  P& SetProperties() {
    properties_ = std::make_unique<P>();
    return static_cast<P&>(*properties_);
  }
  TcxCustomEditProperties* Properties() const { return properties_.get(); }

 private:
  friend class TcxGridDBTableView;
  TcxGridDBTableView& view_;
  std::string caption_, fieldName_;
  int width_ = 64, minWidth_ = 10;
  bool widthSet_ = false;  // false: the grid makes it as wide as its title or a date
  bool visible_ = true, editing_ = true;
  bde::TAlignment headerAlignment_ = bde::taLeftJustify;
  std::unique_ptr<TcxCustomEditProperties> properties_;
};

enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

struct TcxGridDBTableSummaryItem {
  TcxGridDBColumn* Column = nullptr;
  TcxSummaryKind Kind = skCount;
  std::string Format;  // a FormatFloat pattern: "Total:,0"
};

struct TcxViewInfo {
  int RecordIndex = -1;
  TcxGridDBColumn* Column = nullptr;
  std::string Text;
  bool Selected = false;    // the row is the grid's current one
  TColor Color = clWindow;  // what the handler sets
  TColor FontColor = clWindowText;
};

struct TcxGridBand {
  std::string Caption;
  int Width = 0;
};

class TcxGridDBTableView : public rtl::TComponent {
  RTL_CLASS(TcxGridDBTableView, rtl::TComponent)
 public:
  explicit TcxGridDBTableView(rtl::TComponent* AOwner);
  ~TcxGridDBTableView() override;
  // DataController.DataSource.
  bde::TDataSource* DataSource() const { return source_; }
  void SetDataSource(bde::TDataSource* s);

  TcxGridDBColumn* CreateColumn();
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  TcxGridDBColumn* Columns(int i) const { return columns_.at(static_cast<std::size_t>(i)).get(); }
  TcxGridDBColumn* GetColumnByFieldName(const std::string& name) const;

  struct {
    bool Editing = true, Inserting = true, Deleting = true, DeletingConfirmation = true,
         CancelOnExit = true;
  } OptionsData;
  struct {
    bool GroupByBox = true, ColumnAutoWidth = false, Footer = false;
  } OptionsView;
  // CellSelect off: the whole focused row is selected, not one cell of it.
  struct {
    bool CellSelect = true;
  } OptionsSelection;
  // Options changed from code: the grid follows them.
  void Changed();

  // DataController.Summary.FooterSummaryItems.
  TcxGridDBTableSummaryItem& AddFooterSummary(TcxGridDBColumn* column, TcxSummaryKind kind,
                                              std::string format);
  int FooterSummaryCount() const { return static_cast<int>(footer_.size()); }
  const TcxGridDBTableSummaryItem& FooterSummary(int item) const {
    return footer_.at(static_cast<std::size_t>(item));
  }
  // The footer text of an item over every row the view shows.
  std::string FooterText(int item) const;
  // Widths fitted to the longest text of each column (header included), within MinWidth.
  void ApplyBestFit();

  std::function<void(TcxGridDBTableView* Sender, TcxViewInfo& AViewInfo, bool& ADone)>
      OnCustomDrawCell;
  rtl::TNotifyEvent OnDblClick;
  // Set Key to 0 to consume it.
  std::function<void(TcxGridDBTableView* Sender, TcxGridDBColumn* AItem, Word& Key,
                     TShiftState Shift)>
      OnEditKeyDown;

  // Controller: the focused row (the dataset's current row) and column.
  int FocusedRowIndex() const;
  void SetFocusedRowIndex(int row);
  TcxGridDBColumn* FocusedColumn() const;
  void SetFocusedColumn(TcxGridDBColumn* c);
  // ViewData: the rows the view shows, and a cell's display text.
  int RecordCount() const;
  std::string Values(int record, int column) const;

  TcxGrid* Grid() const { return grid_; }

 private:
  friend class TcxGrid;
  friend class TcxGridLevel;
  TcxGrid* grid_ = nullptr;
  bde::TDataSource* source_ = nullptr;
  std::vector<std::unique_ptr<TcxGridDBColumn>> columns_;
  std::vector<TcxGridDBTableSummaryItem> footer_;
};

class TcxGridDBBandedTableView : public TcxGridDBTableView {
  RTL_CLASS(TcxGridDBBandedTableView, TcxGridDBTableView)
 public:
  using TcxGridDBTableView::TcxGridDBTableView;
  TcxGridBand& AddBand(std::string caption);
  int BandCount() const { return static_cast<int>(bands_.size()); }
  TcxGridBand& Bands(int i) { return bands_.at(static_cast<std::size_t>(i)); }
  const TcxGridBand& Bands(int i) const { return bands_.at(static_cast<std::size_t>(i)); }
  // The captions of a band's visible columns, left to right.
  std::vector<std::string> BandColumns(int band) const;

 private:
  std::vector<TcxGridBand> bands_;
};

class TcxGridLevel {
 public:
  explicit TcxGridLevel(TcxGrid& grid) : grid_(grid) {}
  TcxGridDBTableView* GridView() const { return view_; }
  void SetGridView(TcxGridDBTableView* v);

 private:
  friend class TcxGrid;
  TcxGrid& grid_;
  TcxGridDBTableView* view_ = nullptr;
};

class TcxGrid : public TCustomDBGrid {
  RTL_CLASS(TcxGrid, TCustomDBGrid)
 public:
  explicit TcxGrid(rtl::TComponent* AOwner);
  ~TcxGrid() override;
  TcxGridLevel* AddLevel();
  int LevelCount() const { return static_cast<int>(levels_.size()); }
  TcxGridLevel* Levels(int i) const { return levels_.at(static_cast<std::size_t>(i)).get(); }
  // The view shown: the first level's.
  TcxGridDBTableView* ActiveView() const;
  // The error of the cell that failed its validation ("" when none).
  const std::string& CellErrorText() const { return errorText_; }
  void DblClick() override;
  // With OptionsData.CancelOnExit, an inserted row nothing was typed into is dropped here.
  void DoExit() override;
  // With OptionsView.ColumnAutoWidth the columns fill the grid's width: those that may be
  // widened share what the others leave, in proportion to their widths.
  void SetBounds(int l, int t, int w, int h) override;

 protected:
  bool PreviewKey(Word& key, TShiftState shift) override;
  void ValidateCell(int column, std::string& text) override;
  bool CellColors(int row, int column, TColor& background, TColor& text) const override;
  std::string CellError(int row, int column) const override;
  bool RowOrder(std::vector<int>& order) const override;
  void ArrangeColumns(std::vector<int>& shown) const override;
  int ColumnBand(int column) const override;
  std::string BandCaption(int band) const override;
  bool CheckValues(int column, std::string& checked, std::string& unchecked) const override;
  bool CellButton(int column, TButtonRole& role) const override;
  void CellButtonClick(int column) override;
  bool HasFooter() const override;
  std::string FooterCell(int column) const override;

 private:
  friend class TcxGridDBTableView;
  friend class TcxGridLevel;
  void ViewChanged();  // rebuilds the engine's columns from the active view
  void FitColumns();
  // The button edit of a column whose cells may be edited; nullptr otherwise.
  TcxButtonEditProperties* EditableButton(int column) const;
  void ViewGone(TcxGridDBTableView* v);
  std::vector<std::unique_ptr<TcxGridLevel>> levels_;
  std::string errorText_;
  int errorRow_ = -1, errorColumn_ = -1;
};

}  // namespace vcl
