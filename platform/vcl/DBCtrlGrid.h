// TDBCtrlGrid: a panel of data-aware controls repeated once per row, RowCount rows at a time.
//
// The controls placed on Panel() are the real ones and always show the dataset's current row;
// they sit on that row's panel. The other panels show the same controls' field texts for their
// rows, read in place (TDataSet::RowValue), so showing them never moves the cursor. The window
// scrolls with the dataset so that the current row stays in view; choosing another panel moves
// the dataset there, which posts the row being left (a refused post keeps the grid where it was).
#pragma once

#include <memory>
#include <string>

#include "Controls.h"
#include "db/DataSource.h"

namespace vcl {

class TPanel;

class TDBCtrlGrid : public TWinControl {
  RTL_CLASS(TDBCtrlGrid, TWinControl)
 public:
  explicit TDBCtrlGrid(rtl::TComponent* AOwner);
  ~TDBCtrlGrid() override;

  bde::TDataSource* DataSource() const;
  void SetDataSource(bde::TDataSource* s);
  // The parent of the repeated controls.
  TPanel* Panel() const { return panel_; }
  // Panels shown at a time (8 unless set); each is Height / RowCount tall.
  int RowCount() const { return rowCount_; }
  void SetRowCount(int n);
  int PanelHeight() const;
  // The dataset position shown on the first panel, and the panel of the current row (-1 when
  // there is none).
  int TopRow() const { return top_; }
  int PanelIndex() const;
  // Panels holding a row now (at most RowCount).
  int VisiblePanels() const;
  // What a panel shows for one of the controls on Panel(): its field's text for that row.
  std::string PanelText(int panel, const TControl* control) const;
  // The user's click on a panel: that row becomes the current one. False when refused.
  bool SelectPanel(int panel);

  void SetBounds(int l, int t, int w, int h) override;

 protected:
  void CreateWidget() override;

 private:
  class Link;
  class Surface;
  int ShownCount() const;                    // rows, the one being inserted included
  int RecordOfPosition(int position) const;  // -1 for a row being inserted
  void Sync();

  std::unique_ptr<Link> link_;
  TPanel* panel_ = nullptr;
  int rowCount_ = 8;
  int top_ = 0;
};

}  // namespace vcl
