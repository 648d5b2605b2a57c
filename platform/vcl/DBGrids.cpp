/*
 * Shows a dataset's rows in a Qt table view that reads cells only when it paints them. Link passes
 * the dataset's notifications to LayoutChanged, DataChanged, Scrolled and CommitEdit; Model
 * answers the view by calling the grid's CellText, CellChecked, CellColors and CellError; Header
 * paints band captions; CellPainter adds cell buttons; View sends keys to GridKey and draws a
 * footer row. All of them share the grid's state. shown_ lists the visible columns in view order,
 * and selected_ is an index into columns_. editing_ and editText_ hold typed text that has not yet
 * reached the field. order_ and viewOf_ map view rows to records and are rebuilt lazily once
 * orderDirty_ is set. Typed text is committed or dropped before the grid moves or its layout is
 * rebuilt.
 */
#include "DBGrids.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "Application.h"
#include "Scoped.h"
#include "db/DataSet.h"
#include "rtl/SysUtils.h"

namespace vcl {

namespace {

// Any alignment other than centre or right falls to left; vertical centring is always added.
Qt::Alignment QtAlign(bde::TAlignment a) {
  const Qt::Alignment h = a == bde::taCenter         ? Qt::AlignHCenter
                          : a == bde::taRightJustify ? Qt::AlignRight
                                                     : Qt::AlignLeft;
  return h | Qt::AlignVCenter;
}

// Where a cell's button sits: a square at its right end.
QRect ButtonArea(const QRect& cell) {
  // The side is the cell height less 2, kept within 8..18: an 18-px row gives 16, a 30-px row 18,
  // a 6-px row 8. The square ends at the cell's right edge and is centred vertically.
  const int side = std::clamp(cell.height() - 2, 8, 18);
  return QRect(cell.right() - side, cell.top() + (cell.height() - side) / 2, side, side);
}

// Drops the last character of UTF-8 text.
void PopChar(std::string& s) {
  // UTF-8 continuation bytes have 10 in their top two bits. They are popped until a lead or ASCII
  // byte has been popped too, so a two-byte letter loses both bytes. An empty string is left as it
  // is.
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

// ---- the link ----

class TCustomDBGrid::Link : public bde::TDataLink {
 public:
  explicit Link(TCustomDBGrid& grid) : grid_(grid) {}

 protected:
  // Activation and field changes rebuild the columns, a changed dataset re-reads every row, and
  // moves, record edits and edit-state changes only repaint the marks and the current row.
  // UpdateData hands the cell's typed text to the field when the dataset gathers its controls'
  // pending data.
  void ActiveChanged() override { grid_.LayoutChanged(); }
  void LayoutChanged() override { grid_.LayoutChanged(); }
  void DataSetChanged() override { grid_.DataChanged(); }
  void DataSetScrolled(int) override { grid_.Scrolled(); }
  void RecordChanged(bde::TField*) override { grid_.Scrolled(); }
  void EditingChanged() override { grid_.Scrolled(); }
  void UpdateData() override { grid_.CommitEdit(); }

 private:
  TCustomDBGrid& grid_;
};

// ---- the model: reads the rows only when the view paints them ----

class TCustomDBGrid::Model : public QAbstractTableModel {
 public:
  explicit Model(TCustomDBGrid& grid) : grid_(grid) {}
  // A flat table: only the root has rows. Its count comes from RowCount, which includes a row
  // being inserted.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : grid_.RowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(grid_.shown_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // The view's column is mapped through shown_ to an index into columns_; a position outside
    // shown_ answers nothing for every role.
    const int column = grid_.ColumnAt(index.column());
    if (column < 0) return {};
    const bool check = grid_.IsCheckColumn(column);
    // A check column answers only through the check state and leaves its display text empty, so Qt
    // draws just the box.
    if (check && role == Qt::CheckStateRole)
      return grid_.CellChecked(index.row(), column) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole) {
      if (check) return {};  // the box says it
      return QString::fromStdString(grid_.CellText(index.row(), column));
    }
    // Alignment travels as a plain int: a QFlags metatype would be registered from inside the
    // plug-in and outlive it in Qt's registry once the plug-in is unloaded.
    if (role == Qt::TextAlignmentRole)
      return static_cast<int>(QtAlign(grid_.columns_.Items(column)->Alignment()));
    // Both roles ask CellColors; when it returns false the view keeps its own palette for that
    // cell.
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
      TColor back = clWindow, fore = clBlack;
      if (!grid_.CellColors(index.row(), column, back, fore)) return {};
      return QBrush(ColorToQColor(role == Qt::BackgroundRole ? back : fore));
    }
    // A cell with an error shows a critical icon and gives the message as its tooltip; an empty
    // message shows neither.
    if (role == Qt::DecorationRole || role == Qt::ToolTipRole) {
      const std::string error = grid_.CellError(index.row(), column);
      if (error.empty()) return {};
      if (role == Qt::ToolTipRole) return QString::fromStdString(error);
      return grid_.Widget()->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    }
    return {};
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Vertical) {
      // Only the current row carries a mark: "I" while a cell is typed into or the dataset is in
      // edit state, ">" otherwise.
      if (role != Qt::DisplayRole || section != grid_.CurrentRow()) return {};
      return grid_.EditorMode() || grid_.link_->Editing() ? QString("I") : QString(">");
    }
    const int column = grid_.ColumnAt(section);
    if (column < 0) return {};
    const TColumnTitle& title = grid_.columns_.Items(column)->Title();
    if (role == Qt::DisplayRole) return QString::fromStdString(title.Caption());
    if (role == Qt::TextAlignmentRole) return static_cast<int>(QtAlign(title.Alignment()));
    return {};
  }
  // An empty reset makes the view ask again for the row and column counts, the headers and every
  // visible cell.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  void RowChanged(int row) {
    // Repaints one row across all columns, plus its mark. Rows outside the table are ignored, such
    // as the -1 CurrentRow gives when there are no rows.
    if (row < 0 || row >= rowCount({})) return;
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount({}) - 1)));
    emit headerDataChanged(Qt::Vertical, row, row);
  }

 private:
  TCustomDBGrid& grid_;
};

// ---- the column titles, under the band captions when the view has bands ----

class TCustomDBGrid::Header : public QHeaderView {
 public:
  // The grid is held by pointer so Detach can clear it; Banded then answers false.
  explicit Header(TCustomDBGrid& grid) : QHeaderView(Qt::Horizontal), grid_(&grid) {}
  // The grid is going: the header may still be asked for its size while the widget goes.
  void Detach() { grid_ = nullptr; }

 protected:
  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    // With bands the header doubles its height: band captions take the upper half and the column
    // titles the lower.
    if (Banded()) s.setHeight(s.height() * 2);
    return s;
  }
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (!Banded()) {
      QHeaderView::paintSection(painter, rect, logicalIndex);
      return;
    }
    // Qt paints the title into the lower half only; paintEvent fills the upper half.
    QRect lower = rect;
    lower.setTop(rect.top() + rect.height() / 2);
    QHeaderView::paintSection(painter, lower, logicalIndex);
  }
  void paintEvent(QPaintEvent* e) override {
    QHeaderView::paintEvent(e);
    if (!Banded()) return;
    // One box per run of neighbouring columns in the same band, across their titles.
    QPainter painter(viewport());
    const int half = height() / 2;
    int v = 0;
    // v runs over visual positions, so moved sections are grouped as they appear on screen. Bands
    // 0,0,1 give one box over the first two titles and one over the third. Columns with band -1
    // form runs that get an empty box.
    while (v < count()) {
      const int band = grid_->ColumnBand(grid_->ColumnAt(logicalIndex(v)));
      int last = v;
      while (last + 1 < count() &&
             grid_->ColumnBand(grid_->ColumnAt(logicalIndex(last + 1))) == band)
        ++last;
      const int left = sectionViewportPosition(logicalIndex(v));
      const int right =
          sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
      QStyleOptionHeader opt;
      initStyleOption(&opt);
      opt.rect = QRect(left, 0, right - left, half);
      opt.section = v;
      opt.text = band >= 0 ? QString::fromStdString(grid_->BandCaption(band)) : QString();
      opt.textAlignment = Qt::AlignCenter;
      opt.position = QStyleOptionHeader::Middle;
      style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
      v = last + 1;
    }
  }

 private:
  bool Banded() const {
    // The first shown column decides for the whole header: if it has no band, no band row is drawn
    // at all.
    return grid_ && !grid_->shown_.empty() && grid_->ColumnBand(grid_->shown_.front()) >= 0;
  }
  TCustomDBGrid* grid_;
};

// ---- the cells: Qt's painting, and a button edit's button over its right end ----

class TCustomDBGrid::CellPainter : public QStyledItemDelegate {
 public:
  CellPainter(TCustomDBGrid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Qt paints the cell as usual first. The button is drawn over it only when CellButton reports
    // one for the column, with an icon 4 px smaller than the square.
    QStyledItemDelegate::paint(painter, option, index);
    TButtonRole role{};
    if (!grid_.CellButton(grid_.ColumnAt(index.column()), role)) return;
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    QStyleOptionButton b;
    b.rect = ButtonArea(option.rect);
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    b.palette = option.palette;
    b.icon = ButtonIcon(role);
    const int side = b.rect.height() - 4;
    b.iconSize = QSize(side, side);
    style->drawControl(QStyle::CE_PushButton, &b, painter, view);
  }

 private:
  TCustomDBGrid& grid_;
};

// ---- the view: keys after our dispatch, clicks on cells and titles ----

class TCustomDBGrid::View : public QTableView {
 public:
  explicit View(TCustomDBGrid& grid) : grid_(grid), footer_(new Footer(*this)) {
    // Input-method events are enabled so letters composed from dead keys reach inputMethodEvent;
    // the table has no editor widget to take them.
    setAttribute(Qt::WA_InputMethodEnabled);
    footer_->hide();
    // The footer follows horizontal scrolling and column resizes by repainting, which reads its
    // texts again.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, [this] { FooterChanged(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, [this] { FooterChanged(); });
  }
  // The footer row follows the grid's wish to show one; its texts are read again when painted.
  void FooterChanged() {
    const bool shown = grid_.HasFooter();
    // Showing or hiding the footer reruns the layout so the viewport gives up or takes back the
    // footer's row.
    if (shown != footer_->isVisible()) {
      footer_->setVisible(shown);
      updateGeometries();
    }
    footer_->update();
  }
  const std::vector<std::string>& FooterPainted() const { return footer_->painted; }

 protected:
  // A press on a cell's button picks as its click key does; the cell becomes the current one.
  void mousePressEvent(QMouseEvent* e) override {
    const QModelIndex at = indexAt(e->position().toPoint());
    // Only a left press inside a cell's button square goes to PressCellButton. The last argument
    // says whether the press has already asked for the focus: true only for a real user event
    // while the application's interaction follows Qt's focus. Any other press, or a column without
    // a button, gets Qt's normal handling, which leads to the clicked signal.
    if (e->button() == Qt::LeftButton && at.isValid() &&
        ButtonArea(visualRect(at)).contains(e->position().toPoint()) &&
        grid_.PressCellButton(at.row(), grid_.ColumnAt(at.column()),
                              e->spontaneous() && ApplicationExists() &&
                                  Application().Interaction().FollowsQtFocus())) {
      e->accept();
      return;
    }
    QTableView::mousePressEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const Word key = KeyFromQt(e->key());
    const TShiftState shift = ShiftFromQt(e->modifiers());
    bool taken = false;
    // QTableView's own key handling never runs: GridKey moves, edits and types. A key it does not
    // take is ignored so that it travels to the parent widgets.
    Barrier(&grid_, [&] { taken = grid_.GridKey(key, shift, e->text()); });
    if (!taken) e->ignore();
  }
  // A letter composed from a dead key comes as the input method's commit: typed into the cell.
  void inputMethodEvent(QInputMethodEvent* e) override {
    if (!e->commitString().isEmpty())
      Barrier(&grid_, [&] { grid_.GridKey(0, 0, e->commitString()); });
    e->accept();
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    // Always on, so the input method sends its commits although no editor widget has the focus.
    if (query == Qt::ImEnabled) return true;
    return QTableView::inputMethodQuery(query);
  }
  // The table lays out its headers and viewport; the footer takes a row under the viewport.
  void updateGeometries() override {
    QTableView::updateGeometries();
    if (!footer_ || !footer_->isVisible()) return;
    const QMargins m = viewportMargins();
    // The footer is one row high plus 2 px (20 px with the 18-px rows set in CreateWidget). It is
    // taken as a bottom viewport margin, and the other margins stay as Qt laid them out.
    const int h = verticalHeader()->defaultSectionSize() + 2;
    setViewportMargins(m.left(), m.top(), m.right(), h);
    const QRect vg = viewport()->geometry();
    // The row header is fitted to the shrunken viewport, and the footer starts at the row header's
    // left edge so it spans it and the viewport.
    if (verticalHeader()->isVisible())
      verticalHeader()->setGeometry(vg.left() - m.left(), vg.top(), m.left(), vg.height());
    footer_->setGeometry(vg.left() - m.left(), vg.bottom() + 1, vg.width() + m.left(), h);
    footer_->raise();
  }

 private:
  // Paints the footer texts under their columns, as far as the columns scroll.
  class Footer : public QWidget {
   public:
    explicit Footer(View& view) : QWidget(&view), view_(view) { setObjectName("footer"); }
    // What was drawn in each view column on the last paint, "" where nothing was; FooterPainted
    // reads it.
    std::vector<std::string> painted;  // by view column, as last painted

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      p.fillRect(rect(), ColorToQColor(clBtnFace));
      p.setPen(palette().color(QPalette::Mid));
      p.drawLine(0, 0, width(), 0);
      p.setPen(palette().color(QPalette::WindowText));
      const TCustomDBGrid& grid = view_.grid_;
      // Section positions are relative to the viewport, so the row header's width (the left
      // margin) is added to place each text under its column.
      const int left = view_.viewportMargins().left();
      painted.assign(grid.shown_.size(), std::string());
      for (std::size_t v = 0; v < grid.shown_.size(); ++v) {
        const int column = grid.shown_[v];
        std::string text;
        try {
          text = grid.FooterCell(column);
        } catch (const std::exception&) {
          continue;  // a footer that cannot be computed stays empty rather than fail the paint
        }
        if (text.empty()) continue;
        const int section = static_cast<int>(v);
        const QRect cell(left + view_.horizontalHeader()->sectionViewportPosition(section), 1,
                         view_.horizontalHeader()->sectionSize(section), height() - 1);
        // The text keeps 3 px clear of each column edge.
        const QRect inner = cell.adjusted(3, 0, -3, 0);
        const QString shown = QString::fromStdString(text);
        // A text wider than its column starts at the column's left edge, so its beginning
        // stays readable whatever the column's alignment.
        const int align = fontMetrics().horizontalAdvance(shown) > inner.width()
                              ? static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter)
                              : static_cast<int>(QtAlign(grid.columns_.Items(column)->Alignment()));
        p.drawText(inner, align, shown);
        painted[v] = std::move(text);
      }
    }

   private:
    View& view_;
  };

  TCustomDBGrid& grid_;
  Footer* footer_;
};

// ---- columns ----

std::string TColumnTitle::Caption() const {
  // The title is the caption set here if any, then the field's DisplayLabel, then the bare field
  // name when the dataset is closed or has no such field.
  if (!caption_.empty()) return caption_;
  if (bde::TField* f = column_.Field()) return f->DisplayLabel();
  return column_.FieldName();
}

void TColumnTitle::SetCaption(std::string c) {
  caption_ = std::move(c);
  // Resetting the model makes the header read the new caption; this happens only once the grid has
  // a model.
  if (column_.Grid()->model_) column_.Grid()->model_->Reset();
}

void TColumnTitle::SetAlignment(bde::TAlignment a) {
  alignment_ = a;
  if (column_.Grid()->model_) column_.Grid()->model_->Reset();
}

TColumn::TColumn(TCustomDBGrid& grid) : grid_(grid), title_(*this) {}

// A linear search through the grid's columns; -1 when this column is not among them.
int TColumn::Index() const {
  for (int i = 0; i < grid_.columns_.Count(); ++i)
    if (grid_.columns_.Items(i) == this) return i;
  return -1;
}

void TColumn::SetFieldName(std::string n) {
  // A new field changes what the cells show, so the rows are read again; the column set itself
  // stays.
  fieldName_ = std::move(n);
  grid_.DataChanged();
}

bde::TField* TColumn::Field() const {
  bde::TDataSet* ds = grid_.DataSet();
  // The field is looked up by name on every call, so a reopened dataset is found again. It is null
  // while the dataset is closed, when the name is empty or when no field has that name.
  return ds && ds->Active() && !fieldName_.empty() ? ds->FindField(fieldName_) : nullptr;
}

void TColumn::SetWidth(int w) {
  // Negative widths become 0; SyncView gives the width to the view.
  width_ = std::max(0, w);
  grid_.SyncView();
}

void TColumn::SetVisible(bool v) {
  visible_ = v;
  // Visibility changes shown_, so the whole layout is rebuilt.
  grid_.LayoutChanged();
}

bde::TAlignment TColumn::Alignment() const {
  // An alignment set here wins, even one equal to the default. Otherwise the field's is used, and
  // left when there is no field.
  if (alignmentSet_) return alignment_;
  const bde::TField* f = Field();
  return f ? f->Alignment() : bde::taLeftJustify;
}

void TColumn::SetAlignment(bde::TAlignment a) {
  alignment_ = a;
  alignmentSet_ = true;
  if (grid_.model_) grid_.model_->Reset();
}

TColumn* TDBGridColumns::Add() {
  // The first Add drops the automatic columns. From then on the grid shows only the columns added,
  // until Clear.
  if (default_) {
    items_.clear();
    default_ = false;
  }
  items_.push_back(std::make_unique<TColumn>(grid_));
  grid_.LayoutChanged();
  return items_.back().get();
}

void TDBGridColumns::Clear() {
  // Clear returns the grid to automatic columns; LayoutChanged rebuilds them from the dataset's
  // fields.
  items_.clear();
  default_ = true;
  grid_.LayoutChanged();
}

// One column per visible field, in field order, each with its field's name. A closed dataset or no
// dataset leaves no columns.
void TDBGridColumns::RebuildDefault() {
  items_.clear();
  bde::TDataSet* ds = grid_.DataSet();
  if (!ds || !ds->Active()) return;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    bde::TField* f = ds->Fields(i);
    if (!f->Visible()) continue;
    auto c = std::make_unique<TColumn>(grid_);
    c->fieldName_ = f->FieldName();
    // Wide enough for the field's display width in average characters, within reason, and
    // never narrower than its title or a date.
    c->width_ = std::max(std::clamp(f->DisplayWidth() * 7 + 4, 40, 300),
                         grid_.ReadableWidth(f->DisplayLabel()));
    items_.push_back(std::move(c));
  }
}

// ---- the grid ----

TCustomDBGrid::TCustomDBGrid(rtl::TComponent* AOwner)
    : TWinControl(AOwner),
      link_(std::make_unique<Link>(*this)),
      model_(std::make_unique<Model>(*this)),
      columns_(*this) {
  SetTabStop(true);
  SetColor(clWindow);
  // Any change to the title font marks it as set; only then does the header stop using the view's
  // default font.
  titleFont_.OnChange = [this] {
    titleFontSet_ = true;
    ApplyTitleFont();
  };
  // LayoutChanged runs before any data source is set, so it starts with no columns. The view calls
  // it makes return early until CreateWidget has made the widget.
  SetBounds(0, 0, 320, 120);
  LayoutChanged();
}

void TCustomDBGrid::CreateWidget() {
  auto* view = new View(*this);
  view->setHorizontalHeader(new Header(*this));
  view->setModel(model_.get());
  // Qt never opens cell editors: typing goes into editText_ through GridKey, and the model paints
  // it.
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab is left to the form's focus movement instead of moving between cells.
  view->setTabKeyNavigation(false);
  // 18-px rows, the same figure GridKey uses to compute a page.
  view->verticalHeader()->setDefaultSectionSize(18);
  view->verticalHeader()->setFixedWidth(14);
  view->horizontalHeader()->setHighlightSections(false);
  view->setItemDelegate(new CellPainter(*this, view));
  SetWidget(view);
  ApplyTitleFont();
  SyncView();
  FooterChanged();
  // A title click is reported with the column's index in columns_, not its view position.
  QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, view,
                   [this](int section) {
                     const int c = ColumnAt(section);
                     if (c >= 0) ClickTitle(c);
                   });
  QObject::connect(view, &QTableView::clicked, view, [this](const QModelIndex& i) {
    // Clicks are skipped while SyncView sets the current index. A click on a check cell toggles it
    // only after the cell has been selected.
    if (syncing_) return;
    const int column = ColumnAt(i.column());
    if (SelectCell(i.row(), column) && IsCheckColumn(column)) ToggleCheck();
  });
  QObject::connect(view, &QTableView::doubleClicked, view,
                   [this](const QModelIndex&) { Barrier(this, [this] { DblClick(); }); });
}

TCustomDBGrid::~TCustomDBGrid() {
  // The view goes with the widget; it must not ask a model that is gone.
  if (auto* view = static_cast<QTableView*>(MadeWidget())) {
    static_cast<Header*>(view->horizontalHeader())->Detach();
    view->setModel(nullptr);
  }
}

bde::TDataSource* TCustomDBGrid::DataSource() const {
  return link_->DataSource();
}

void TCustomDBGrid::SetDataSource(bde::TDataSource* s) {
  link_->SetDataSource(s);
  LayoutChanged();
}

bde::TDataSet* TCustomDBGrid::DataSet() const {
  // Null while the link is inactive; every row and cell function treats that as an empty grid.
  return link_->Active() ? link_->DataSet() : nullptr;
}

void TCustomDBGrid::SetOptions(TDBGridOptions o) {
  options_ = o;
  SyncView();
}

void TCustomDBGrid::ApplyTitleFont() {
  auto* view = static_cast<QTableView*>(MadeWidget());
  // Nothing happens before the widget exists or before the title font has been set. CreateWidget
  // applies it later.
  if (!view || !titleFontSet_) return;
  view->horizontalHeader()->setFont(titleFont_.ToQFont());
  QPalette pal = view->horizontalHeader()->palette();
  pal.setColor(QPalette::ButtonText, ColorToQColor(titleFont_.Color()));
  view->horizontalHeader()->setPalette(pal);
}

int TCustomDBGrid::ReadableWidth(const std::string& title) const {
  // The title is measured in the title font once set and in the cell font otherwise; the date is
  // always measured in the cell font.
  const QFontMetrics titles((titleFontSet_ ? titleFont_ : Font()).ToQFont());
  const QFontMetrics cells(Font().ToQFont());
  // The title between the header's margins; a date with the cell's.
  int w = std::max(titles.horizontalAdvance(QString::fromStdString(title)) + 14,
                   cells.horizontalAdvance(QStringLiteral("00/00/0000")) + 10);
  // Within the grid, less its row marks and a scroll bar.
  const int room = Width() - 34;
  if (room >= 40) w = std::min(w, room);
  return w;
}

QRect TCustomDBGrid::CellButtonRect(int row, int column) const {
  auto* view = static_cast<QTableView*>(Widget());
  TButtonRole role{};
  const int at = VisibleIndex(column);
  // An empty rectangle means no button to press: no widget, a hidden column, a row outside the
  // table, or a column without a button.
  if (!view || at < 0 || row < 0 || row >= RowCount() || !CellButton(column, role)) return {};
  return ButtonArea(view->visualRect(model_->index(row, at)));
}

bool TCustomDBGrid::PressCellButton(int row, int column, bool focusAsked) {
  TButtonRole role{};
  // False only when the column has no button, so the view handles the press normally. Otherwise
  // the press is used up even when the focus stays elsewhere.
  if (column < 0 || !CellButton(column, role)) return false;
  // As a click on the cell: the focus comes to the grid first, unless the control left keeps it.
  // A person's press has asked for it already (the exit of the control left ran then): it is
  // not asked twice.
  if (!Focused() && CanFocus()) {
    if (!focusAsked) Barrier(this, [this] { SetFocus(); });
    if (!Focused()) return true;
  }
  if (SelectCell(row, column)) Barrier(this, [&] { CellButtonClick(column); });
  return true;
}

void TCustomDBGrid::SetReadOnly(bool r) {
  readOnly_ = r;
  // Only the typed text is dropped; a dataset already in edit state stays in it.
  if (r) CancelEdit();
}

bde::TField* TCustomDBGrid::SelectedField() const {
  // Null for a column index out of range or a column whose field cannot be found.
  return selected_ >= 0 && selected_ < columns_.Count() ? columns_.Items(selected_)->Field()
                                                        : nullptr;
}

void TCustomDBGrid::SetSelectedIndex(int i) {
  if (columns_.Count() == 0) return;
  // 5 with three columns becomes 2. With no columns nothing changes.
  i = std::clamp(i, 0, columns_.Count() - 1);
  if (i == selected_) return;
  // If the field refuses the text, the exception leaves selected_ on the old column.
  CommitEdit();  // the typed text belongs to the column being left
  selected_ = i;
  SyncView();
}

bool TCustomDBGrid::CanEditCell() const {
  if (readOnly_ || !(options_ & dgEditing) || !DataSet()) return false;
  if (selected_ < 0 || selected_ >= columns_.Count()) return false;
  const TColumn* c = columns_.Items(selected_);
  bde::TField* f = c->Field();
  // Editing needs the grid writable, the dgEditing option, an active dataset, a valid selected
  // column that is not read-only, and a field that can be modified.
  return !c->ReadOnly() && f && f->CanModify();
}

void TCustomDBGrid::CommitEdit() {
  if (!editing_) return;
  bde::TField* f = SelectedField();
  // Without a field, or when the dataset cannot go into edit state, the typed text is dropped
  // instead of stored.
  if (!f) {
    CancelEdit();
    return;
  }
  if (!link_->Edit()) {
    CancelEdit();
    return;
  }
  // The cell is validated before the field gets the text; either step raising keeps editing_ and
  // the text as they were.
  ValidateCell(selected_, editText_);
  f->SetText(editText_);  // a refusal raises here and the typed text stays in the cell
  editing_ = false;
  editText_.clear();
  model_->RowChanged(CurrentRow());
}

void TCustomDBGrid::CancelEdit() {
  // Only the typed text goes; the dataset's edit state and the field's value are left as they are.
  if (!editing_) return;
  editing_ = false;
  editText_.clear();
  model_->RowChanged(CurrentRow());
}

int TCustomDBGrid::RowCount() const {
  bde::TDataSet* ds = DataSet();
  if (!ds) return 0;
  // A row being inserted is counted on top of the records: 5 records while inserting give 6 rows.
  return ds->RecordCount() + (ds->State() == bde::dsInsert ? 1 : 0);
}

int TCustomDBGrid::CurrentRow() const {
  bde::TDataSet* ds = DataSet();
  if (!ds || RowCount() == 0) return -1;
  if (ds->State() == bde::dsInsert) return InsertRow();
  EnsureOrder();
  // RecNo is 1-based; with a sort active the record's view row comes from viewOf_. RecNo 3 gives
  // record 2, shown at row viewOf_[2].
  const int at = ds->RecNo() - 1;
  return viewOf_.empty() ? at : viewOf_[static_cast<std::size_t>(at)];
}

void TCustomDBGrid::EnsureOrder() const {
  bde::TDataSet* ds = DataSet();
  // The flag is cleared before the rebuild, so a sort that fails is not tried again until
  // DataChanged or LayoutChanged marks the order dirty.
  if (!orderDirty_) return;
  orderDirty_ = false;
  order_.clear();
  viewOf_.clear();
  if (!ds) return;
  const std::size_t n = static_cast<std::size_t>(ds->RecordCount());
  std::vector<int> order;
  try {
    // order_ lists the record shown at each view row. A RowOrder that returns false or gives a
    // different count leaves both maps empty, meaning dataset order.
    if (!RowOrder(order) || order.size() != n) return;
  } catch (const std::exception&) {
    return;  // a sort that cannot read its rows shows them as the dataset has them
  }
  viewOf_.assign(n, 0);
  // viewOf_ is the inverse: order {2,0,1} gives viewOf_ {1,2,0}.
  for (std::size_t v = 0; v < n; ++v)
    viewOf_[static_cast<std::size_t>(order[v])] = static_cast<int>(v);
  order_ = std::move(order);
}

int TCustomDBGrid::InsertRow() const {
  bde::TDataSet* ds = DataSet();
  if (!ds || ds->State() != bde::dsInsert) return -1;
  // Where the dataset puts it: before the row it was inserted at, or after the last.
  EnsureOrder();
  const int at = ds->RecNo() - 1;
  // Past the last record (an append) the new row is the last one. Unsorted, it is shown at the
  // record's position; sorted, at the view row of the record it was inserted before.
  if (at >= ds->RecordCount() || viewOf_.empty()) return at;
  return viewOf_[static_cast<std::size_t>(at)];
}

int TCustomDBGrid::RecordOfRow(int row) const {
  bde::TDataSet* ds = DataSet();
  if (!ds || row < 0 || row >= RowCount()) return -1;
  const int inserted = InsertRow();
  // The inserted row has no record behind it, and the rows below it are shifted up by one. With
  // the insert at row 2, row 4 reads record order_[3].
  if (row == inserted) return -1;
  if (inserted >= 0 && row > inserted) --row;
  EnsureOrder();
  return order_.empty() ? row : order_[static_cast<std::size_t>(row)];
}

std::string TCustomDBGrid::RowText(int row, int column, bool display) const {
  bde::TDataSet* ds = DataSet();
  if (!ds || column < 0 || column >= columns_.Count() || row < 0 || row >= RowCount()) return {};
  bde::TField* f = columns_.Items(column)->Field();
  if (!f) return {};
  try {
    // The current row is read through the field itself, so unposted changes show. The selected
    // cell shows the typed text while the user types.
    if (row == CurrentRow()) {
      if (editing_ && column == selected_) return editText_;
      return display ? f->DisplayText() : f->Text();  // the row being edited, live
    }
    const int record = RecordOfRow(row);
    if (record < 0) return {};
    const ora::Value& v = ds->RowValue(record, f->Index());
    // Other rows are read from the stored values, as display text or edit text depending on
    // display.
    return display ? f->DisplayTextOf(v) : f->TextOf(v);
  } catch (const std::exception&) {
    return {};  // a field's OnGetText failed: an empty cell rather than a failed paint
  }
}

std::string TCustomDBGrid::CellText(int row, int column) const {
  return RowText(row, column, true);
}

bool TCustomDBGrid::IsCheckColumn(int column) const {
  std::string on, off;
  // CheckValues decides whether a column is a check column and fills its on and off texts.
  return column >= 0 && column < columns_.Count() && CheckValues(column, on, off);
}

bool TCustomDBGrid::CellChecked(int row, int column) const {
  std::string on, off;
  if (column < 0 || column >= columns_.Count() || !CheckValues(column, on, off)) return false;
  // Checked only when the field's edit text equals the on text exactly; any other value shows
  // unchecked.
  return RowText(row, column, false) == on;
}

bool TCustomDBGrid::ToggleCheck() {
  std::string on, off;
  if (!CheckValues(selected_, on, off) || !CanEditCell()) return false;
  return Barrier(this, [&] {
    if (!link_->Edit()) return;
    bde::TField* f = SelectedField();
    // Anything but the on text becomes on, so a field holding neither value is switched on.
    f->SetText(f->Text() == on ? off : on);
    model_->RowChanged(CurrentRow());
  });
}

std::string TCustomDBGrid::ColumnBandCaption(int column) const {
  // An empty caption for a column out of range or one without a band.
  const int band = column >= 0 && column < columns_.Count() ? ColumnBand(column) : -1;
  return band >= 0 ? BandCaption(band) : std::string();
}

void TCustomDBGrid::OrderChanged() {
  // A new sort rebuilds the whole layout, which also marks the row order dirty and re-reads every
  // row.
  LayoutChanged();
}

std::vector<TColumn*> TCustomDBGrid::VisibleColumns() const {
  std::vector<TColumn*> out;
  for (int i : shown_) out.push_back(columns_.Items(i));
  return out;
}

int TCustomDBGrid::ColumnOfField(const std::string& fieldName) const {
  // The match ignores case, and the first column with that field wins.
  for (int i = 0; i < columns_.Count(); ++i)
    if (rtl::SameText(columns_.Items(i)->FieldName(), fieldName)) return i;
  return -1;
}

std::string TCustomDBGrid::DisplayText() const {
  // The selected cell of the current row; with no rows CurrentRow is -1 and the text is empty.
  return CellText(CurrentRow(), selected_);
}

void TCustomDBGrid::ClickTitle(int column) {
  if (column < 0 || column >= columns_.Count()) return;
  Barrier(this, [&] {
    if (OnTitleClick) OnTitleClick(columns_.Items(column));
  });
}

bool TCustomDBGrid::SelectCell(int row, int column) {
  bool ok = true;
  // The column is chosen first, so typed text is stored in the column being left on the row it was
  // typed in, and then the row moves.
  ok = Barrier(this, [&] {
    if (column >= 0) SetSelectedIndex(column);
    if (DataSet() && row >= 0 && row < RowCount() && row != CurrentRow()) GoToRow(row);
  });
  // Runs even when the move failed, so the view shows where the dataset really is.
  SyncView();
  return ok;
}

void TCustomDBGrid::GoToRow(int row) {
  bde::TDataSet* ds = DataSet();
  // Committing can post or refuse before the move; a refusal raises and the move does not happen.
  CommitEdit();
  const int record = RecordOfRow(row);
  if (record < 0) return;  // the row being inserted is the current one
  // By the row's id: posting the row being left may shift the positions.
  ds->GotoBookmark(ds->RowBookmark(record));
}

void TCustomDBGrid::MoveRows(int distance, bool toEnd) {
  bde::TDataSet* ds = DataSet();
  if (!ds) return;
  EnsureOrder();
  if (!order_.empty()) {
    // The view's order, not the dataset's.
    const int last = RowCount() - 1;
    // With a sort, moves go in view order and stop at the ends: from row 3, a page of 10 over 8
    // rows lands on 7. toEnd uses the sign of distance to choose the first or last row.
    const int to = toEnd ? (distance < 0 ? 0 : last) : std::clamp(CurrentRow() + distance, 0, last);
    if (to != CurrentRow()) GoToRow(to);
    return;
  }
  // Unsorted, the dataset moves itself; the typed text is committed first, as GoToRow does on the
  // sorted path.
  CommitEdit();
  if (toEnd)
    distance < 0 ? ds->First() : ds->Last();
  else
    ds->MoveBy(distance);
}

bool TCustomDBGrid::WantsKey(Word key, TShiftState shift) const {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_F2:
    case VK_RETURN:
      return true;
    case VK_ESCAPE:
      // Escape is claimed only when there is typed text or a dataset edit to cancel; otherwise it
      // is left to the form.
      return editing_ || link_->Editing();
    default:
      return TWinControl::WantsKey(key, shift);
  }
}

void TCustomDBGrid::StartCellEdit(std::string text) {
  // Nothing starts unless the cell can be edited and the dataset has gone into edit state; the
  // given text replaces the field's in the cell.
  if (!CanEditCell() || !link_->Edit()) return;
  editing_ = true;
  editText_ = std::move(text);
  model_->RowChanged(CurrentRow());
}

bool TCustomDBGrid::GridKey(Word key, TShiftState shift, const QString& text) {
  // A key without a code of its own (a sign, an accented letter) only types its character.
  if (key != 0 && PreviewKey(key, shift)) return true;
  // A page is the rows that fit at 18 px, less one, and never under 1: a 120-px grid moves 5 rows.
  const int page = std::max(1, Height() / 18 - 1);
  switch (key) {
    case VK_UP:
      MoveRows(-1, false);
      return true;
    case VK_DOWN:
      MoveRows(1, false);
      return true;
    case VK_PRIOR:
      MoveRows(-page, false);
      return true;
    case VK_NEXT:
      MoveRows(page, false);
      return true;
    case VK_HOME:
    case VK_END:
      // Ctrl moves to the first or last row. Without Ctrl the first or last visible column is
      // selected, except while typing.
      if (shift & ssCtrl) {
        MoveRows(key == VK_HOME ? -1 : 1, true);
      } else if (!editing_ && !shown_.empty()) {
        SetSelectedIndex(key == VK_HOME ? shown_.front() : shown_.back());
      }
      return true;
    case VK_LEFT:
    case VK_RIGHT: {
      // While the user types, left and right are taken but move nothing.
      if (editing_) return true;
      // The next column on screen, which bands may have moved.
      const int at = VisibleIndex(selected_) + (key == VK_LEFT ? -1 : 1);
      if (at >= 0 && at < static_cast<int>(shown_.size()))
        SetSelectedIndex(shown_[static_cast<std::size_t>(at)]);
      return true;
    }
    case VK_RETURN:
      // Return stores the typed text in the field; the record is not posted here.
      CommitEdit();
      return true;
    case VK_ESCAPE:
      // The first Escape drops the typed text; the next cancels the dataset's edit state.
      if (editing_) {
        CancelEdit();
      } else if (bde::TDataSet* ds = DataSet(); ds && link_->Editing()) {
        ds->Cancel();
      }
      return true;
    case VK_F2:
      if (!editing_ && CanEditCell()) {
        bde::TField* f = SelectedField();
        // F2 starts editing from the field's current text, where a typed character would replace
        // it.
        editText_ = f->Text();
        editing_ = true;
        model_->RowChanged(CurrentRow());
      }
      return true;
    case VK_SPACE:
      // Space toggles a check cell; in any other column it falls through and is typed.
      if (!editing_ && IsCheckColumn(selected_)) {
        ToggleCheck();
        return true;
      }
      break;
    case VK_BACK:
      if (editing_) {
        // Removes a whole character of the UTF-8 text; outside typing, Backspace is taken and does
        // nothing.
        PopChar(editText_);
        model_->RowChanged(CurrentRow());
      }
      return true;
    default:
      break;
  }
  if (IsTypedText(text, shift)) {
    // Text typed into a cell that cannot be edited, or into a check column, is taken and ignored.
    if (!CanEditCell() || IsCheckColumn(selected_)) return true;
    if (!editing_) {
      if (!link_->Edit()) return true;
      editing_ = true;
      // The first character typed replaces the field's text instead of adding to it.
      editText_.clear();
    }
    editText_ += text.toStdString();
    model_->RowChanged(CurrentRow());
    return true;
  }
  // Keyless input is always reported as taken; other keys not handled here are left to the view's
  // parents.
  return key == 0;
}

bool TCustomDBGrid::QtEvent(QObject* watched, QEvent* e) {
  return TWinControl::QtEvent(watched, e);
}

void TCustomDBGrid::DoExit() {
  // Typed text reaches the field before the base exit runs the control's OnExit.
  CommitEdit();
  TWinControl::DoExit();
}

int TCustomDBGrid::VisibleIndex(int column) const {
  // The column's position on screen, or -1 when it is hidden or out of range.
  const auto it = std::find(shown_.begin(), shown_.end(), column);
  return it == shown_.end() ? -1 : static_cast<int>(it - shown_.begin());
}

int TCustomDBGrid::ColumnAt(int viewColumn) const {
  // The inverse of VisibleIndex: the index in columns_ for a view position, -1 outside shown_.
  return viewColumn >= 0 && viewColumn < static_cast<int>(shown_.size())
             ? shown_[static_cast<std::size_t>(viewColumn)]
             : -1;
}

void TCustomDBGrid::LayoutChanged() {
  // Typed text is dropped, not stored, because the column it belonged to may no longer exist.
  editing_ = false;
  editText_.clear();
  if (columns_.Default()) columns_.RebuildDefault();
  shown_.clear();
  for (int i = 0; i < columns_.Count(); ++i)
    if (columns_.Items(i)->Visible()) shown_.push_back(i);
  // shown_ starts in columns_ order; ArrangeColumns may reorder it, and every view position is
  // read through it.
  ArrangeColumns(shown_);
  // selected_ is only clamped into range; with no columns it becomes 0.
  selected_ = columns_.Count() == 0 ? 0 : std::clamp(selected_, 0, columns_.Count() - 1);
  orderDirty_ = true;
  if (auto* view = static_cast<QTableView*>(MadeWidget()))
    view->horizontalHeader()->updateGeometry();
  model_->Reset();
  SyncView();
  FooterChanged();
}

void TCustomDBGrid::DataChanged() {
  // The rows changed but the columns did not: the sort is redone on its next use and every cell is
  // read again.
  orderDirty_ = true;
  model_->Reset();
  SyncView();
  FooterChanged();
}

void TCustomDBGrid::FooterChanged() {
  if (auto* view = static_cast<View*>(MadeWidget())) view->FooterChanged();
}

std::vector<std::string> TCustomDBGrid::FooterPainted() const {
  auto* view = static_cast<View*>(Widget());
  // A copy of the texts last painted; empty before the widget exists.
  return view ? view->FooterPainted() : std::vector<std::string>();
}

void TCustomDBGrid::Scrolled() {
  // A post or a move leaves the other rows as they were; only the marks and the current row
  // need painting again.
  if (auto* view = static_cast<QTableView*>(MadeWidget())) view->viewport()->update();
  // The marks of all rows are asked for again so the ">" or "I" moves with the current row; the
  // row order is not recomputed.
  model_->headerDataChanged(Qt::Vertical, 0, std::max(0, RowCount() - 1));
  SyncView();
  FooterChanged();
}

void TCustomDBGrid::SyncView() {
  auto* view = static_cast<QTableView*>(MadeWidget());
  if (!view || !model_) return;
  // syncing_ stays set while the current index is moved, so the clicked handler in CreateWidget
  // ignores what happens meanwhile.
  detail::ScopedFlag s(syncing_);
  view->horizontalHeader()->setVisible((options_ & dgTitles) != 0);
  view->verticalHeader()->setVisible((options_ & dgIndicator) != 0);
  view->setShowGrid((options_ & (dgColLines | dgRowLines)) != 0);
  view->setSelectionBehavior((options_ & dgRowSelect) ? QAbstractItemView::SelectRows
                                                      : QAbstractItemView::SelectItems);
  // Widths are given by view position, through shown_.
  for (std::size_t v = 0; v < shown_.size(); ++v)
    view->setColumnWidth(static_cast<int>(v), columns_.Items(shown_[v])->Width());
  // The view's current cell follows the dataset's position and the selected column; with no
  // current row or a hidden selected column it is cleared.
  const int row = CurrentRow();
  const int col = VisibleIndex(selected_);
  if (row >= 0 && col >= 0)
    view->setCurrentIndex(model_->index(row, col));
  else
    view->setCurrentIndex({});
}

}  // namespace vcl
