/*
 * Shows a dataset's rows as repeated panels: the real controls sit on one TPanel placed over the
 * current row, and a Surface widget paints every other row's panel from field texts read in place.
 * The Link turns each dataset notification into Sync, which moves top_ just enough to keep the
 * current row in view and then moves or hides the live panel. A click on the surface goes through
 * SelectPanel, which maps the panel to a record and moves the dataset by bookmark inside Barrier.
 * RecordOfPosition allows for a row being inserted, which ShownCount counts but which has no
 * stored record yet.
 */
#include "DBCtrlGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "db/DataSet.h"

namespace vcl {

namespace {

// Only a TDBFieldBinding counts as data-aware here; labels and other plain controls give nullptr.
const bde::TField* FieldOf(const TControl* c) {
  const auto* b = dynamic_cast<const TDBFieldBinding*>(c);
  return b ? b->Field() : nullptr;
}

}  // namespace

class TDBCtrlGrid::Link : public bde::TDataLink {
 public:
  explicit Link(TDBCtrlGrid& grid) : grid_(grid) {}

 protected:
  // Activation, new data, a scroll and a change of edit state all resync; Sync only recomputes
  // positions and asks for a repaint.
  void ActiveChanged() override { grid_.Sync(); }
  void DataSetChanged() override { grid_.Sync(); }
  void DataSetScrolled(int) override { grid_.Sync(); }
  void EditingChanged() override { grid_.Sync(); }

 private:
  TDBCtrlGrid& grid_;
};

// Paints the panels of the rows that are not current; the live panel covers its own.
class TDBCtrlGrid::Surface : public QWidget {
 public:
  explicit Surface(TDBCtrlGrid& grid) : grid_(grid) {}

 protected:
  // Child positions are relative to the panel, so each is offset by its panel's top; field
  // controls get a framed white box, labels plain text.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ColorToQColor(grid_.Color()));
    const int h = grid_.PanelHeight();
    const int current = grid_.PanelIndex();
    for (int panel = 0; panel < grid_.VisiblePanels(); ++panel) {
      const int top = panel * h;
      p.setPen(ColorToQColor(clSilver));
      p.drawLine(0, top + h - 1, width(), top + h - 1);
      if (panel == current) continue;
      for (int i = 0; i < grid_.panel_->ControlCount(); ++i) {
        const TControl* c = grid_.panel_->Controls(i);
        if (!c->Visible()) continue;
        const QRect r(c->Left(), top + c->Top(), c->Width(), c->Height());
        if (FieldOf(c)) {
          p.fillRect(r, ColorToQColor(clWindow));
          p.setPen(ColorToQColor(clGray));
          p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        p.setPen(ColorToQColor(clWindowText));
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(grid_.PanelText(panel, c)));
      }
    }
  }
  // With 24-pixel panels a click at y = 50 picks panel 2; the max guards the division, and
  // SelectPanel ignores panels past the last row.
  void mousePressEvent(QMouseEvent* e) override {
    const int h = std::max(1, grid_.PanelHeight());
    grid_.SelectPanel(static_cast<int>(e->position().y()) / h);
  }

 private:
  TDBCtrlGrid& grid_;
};

// panel_ must exist before SetBounds, because the override calls Sync; 200 by 192 gives eight
// panels of 24 pixels.
TDBCtrlGrid::TDBCtrlGrid(rtl::TComponent* AOwner)
    : TWinControl(AOwner), link_(std::make_unique<Link>(*this)) {
  SetColor(clBtnFace);
  panel_ = new TPanel(this);
  panel_->SetBevelOuter(bvNone);
  panel_->SetParent(this);
  SetBounds(0, 0, 200, 8 * 24);
  Sync();
}

TDBCtrlGrid::~TDBCtrlGrid() = default;

void TDBCtrlGrid::CreateWidget() {
  SetWidget(new Surface(*this));
}

bde::TDataSource* TDBCtrlGrid::DataSource() const {
  return link_->DataSource();
}

void TDBCtrlGrid::SetDataSource(bde::TDataSource* s) {
  link_->SetDataSource(s);
  Sync();
}

// At least one row, so PanelHeight never divides by zero.
void TDBCtrlGrid::SetRowCount(int n) {
  rowCount_ = std::max(1, n);
  Sync();
}

// Height 192 with 8 rows gives 24; a grid shorter than RowCount still gets 1-pixel panels.
int TDBCtrlGrid::PanelHeight() const {
  return std::max(1, Height() / rowCount_);
}

int TDBCtrlGrid::ShownCount() const {
  bde::TDataSet* ds = link_->Active() ? link_->DataSet() : nullptr;
  if (!ds) return 0;
  return ds->RecordCount() + (ds->State() == bde::dsInsert ? 1 : 0);
}

// Needs an open dataset. Inserting at RecNo 3 gives inserted = 2: position 2 maps to -1, 3 to
// record 2, 1 stays 1.
int TDBCtrlGrid::RecordOfPosition(int position) const {
  bde::TDataSet* ds = link_->DataSet();
  if (ds->State() != bde::dsInsert) return position;
  const int inserted = ds->RecNo() - 1;
  return position == inserted ? -1 : position > inserted ? position - 1 : position;
}

// RecNo is 1-based, so row 10 with top_ 3 is panel 6; -1 when the current row is off the window.
int TDBCtrlGrid::PanelIndex() const {
  if (ShownCount() == 0) return -1;
  const int at = link_->DataSet()->RecNo() - 1 - top_;
  return at >= 0 && at < rowCount_ ? at : -1;
}

// 20 rows with top_ 15 and 8 rows shown leaves 5 panels.
int TDBCtrlGrid::VisiblePanels() const {
  return std::clamp(ShownCount() - top_, 0, rowCount_);
}

std::string TDBCtrlGrid::PanelText(int panel, const TControl* control) const {
  if (panel < 0 || panel >= VisiblePanels() || !control) return {};
  // The live control may hold typed text not yet in the field, so it is read rather than the
  // stored row.
  if (panel == PanelIndex()) return control->DisplayText();
  const bde::TField* f = FieldOf(control);
  if (!f) return control->DisplayText();  // a label: the same on every panel
  const int record = RecordOfPosition(top_ + panel);
  if (record < 0) return {};
  try {
    return f->DisplayTextOf(link_->DataSet()->RowValue(record, f->Index()));
  } catch (const std::exception&) {
    return {};  // a field's OnGetText failed: an empty text rather than a failed paint
  }
}

bool TDBCtrlGrid::SelectPanel(int panel) {
  // Clicking the current panel succeeds with nothing to do; an empty or out-of-range panel is
  // refused.
  if (panel < 0 || panel >= VisiblePanels() || panel == PanelIndex()) return panel == PanelIndex();
  // Barrier reports failure when the move is refused (a post of the row being left raised), and
  // the grid stays as it was.
  return Barrier(this, [&] {
    bde::TDataSet* ds = link_->DataSet();
    const int record = RecordOfPosition(top_ + panel);
    if (record >= 0) ds->GotoBookmark(ds->RowBookmark(record));  // by id: a post may shift rows
  });
}

// A new height changes PanelHeight, so the live panel must be placed again.
void TDBCtrlGrid::SetBounds(int l, int t, int w, int h) {
  TWinControl::SetBounds(l, t, w, h);
  Sync();
}

void TDBCtrlGrid::Sync() {
  // Notifications can arrive before the panel exists.
  if (!panel_) return;
  const int n = ShownCount();
  if (n == 0) {
    top_ = 0;
  } else {
    // Scroll just enough to keep the current row in view, and never past the last rows.
    const int current = link_->DataSet()->RecNo() - 1;
    // With 8 rows and top_ 0, current row 10 gives top_ 3; the clamp also pulls top_ back when
    // rows are deleted (5 rows give top_ 0).
    if (current < top_) top_ = current;
    if (current >= top_ + rowCount_) top_ = current - rowCount_ + 1;
    top_ = std::clamp(top_, 0, std::max(0, n - rowCount_));
  }
  const int panel = PanelIndex();
  // Hidden while no current row is in view, for example on an empty dataset.
  panel_->SetVisible(panel >= 0);
  if (panel >= 0) panel_->SetBounds(0, panel * PanelHeight(), Width(), PanelHeight());
  // Repaints only a widget already made; Sync never makes one.
  if (QWidget* w = MadeWidget()) w->update();
}

}  // namespace vcl
