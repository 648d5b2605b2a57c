/*
 * Maps tool bars, tool buttons, page controls with their tab sheets, and progress bars onto Qt
 * widgets. Each control keeps its own state and pushes it to its widget through an apply step
 * (ApplyLook, SyncTabs, SizeSheets, Apply) that does nothing until the widget exists. A tool bar
 * places its children left to right itself instead of using a Qt layout. A page control keeps
 * pages_ and active_ as the source of truth and mirrors them into a QTabWidget. The updating_ flag
 * stops Qt's currentChanged from looping back into UserSelect while code rearranges the tabs. For
 * several rows of tabs, the page control hands its width to PageTabBar, which lays out, paints and
 * hit-tests the tabs itself.
 */
#include "ComCtrls.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "Forms.h"
#include "Scoped.h"

namespace vcl {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// A tool button that draws itself as a gap or a divider line when it is a separator.
class ToolButtonWidget : public QToolButton {
 public:
  // Copied from the control by ApplyLook. It selects whether paintEvent draws a normal button, an
  // etched divider, or nothing at all: a tbsSeparator falls through both branches and leaves a
  // blank gap.
  TToolButtonStyle style = tbsButton;

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (style != tbsSeparator && style != tbsDivider) {
      // A glyph gives the TextUnderIcon look, and that look is painted by PaintGlyphAbove instead
      // of Qt's own painting.
      if (toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
        PaintGlyphAbove(*this);
      else
        QToolButton::paintEvent(e);
      return;
    }
    if (style == tbsDivider) {
      QPainter p(this);
      // Two one-pixel lines side by side, grey just left of the centre and white on it, give an
      // etched line from 2 pixels below the top to 3 above the bottom. With the separator width of
      // 8, they fall at x = 3 and x = 4.
      const int x = width() / 2;
      p.setPen(QColor(160, 160, 160));
      p.drawLine(x - 1, 2, x - 1, height() - 3);
      p.setPen(QColor(255, 255, 255));
      p.drawLine(x, 2, x, height() - 3);
    }
  }
};

// The tabs of a page control. On several rows it lays, draws and hit-tests the tabs itself:
// Qt's own bar keeps one row.
class PageTabBar : public QTabBar {
 public:
  // Full captions are kept, so the tabSizeHint widths that Rows packs are the whole text's.
  PageTabBar() { setElideMode(Qt::ElideNone); }
  void SetMultiLine(bool m) {
    multiLine_ = m;
    // A single row scrolls, while several rows show every tab, so scroll buttons are only needed
    // in single-row mode.
    setUsesScrollButtons(!m);
    Changed();
  }
  // The width the rows fill: the page control's.
  void SetRowWidth(int w) {
    // SizeSheets calls this on every resize of the page control, so an unchanged width skips the
    // relayout.
    if (w == rowWidth_) return;
    rowWidth_ = w;
    Changed();
  }
  // The rectangle of tab `i` in the bar; empty when it is hidden.
  QRect Rect(int i) const {
    if (!multiLine_) return isTabVisible(i) ? tabRect(i) : QRect();
    // The layout is recomputed on each call; nothing is cached between calls.
    const std::vector<QRect> r = Layout();
    return i >= 0 && i < static_cast<int>(r.size()) ? r[i] : QRect();
  }
  QSize sizeHint() const override {
    if (!multiLine_) return QTabBar::sizeHint();
    int bottom = 0;
    // The hint's height reaches the bottom of the lowest row, and its width is always rowWidth_.
    for (const QRect& r : Layout()) bottom = std::max(bottom, r.bottom() + 1);
    return {rowWidth_, bottom};
  }
  QSize minimumSizeHint() const override {
    // In multi-row mode the minimum equals the hint, so Qt cannot squeeze the rows.
    return multiLine_ ? sizeHint() : QTabBar::minimumSizeHint();
  }

 protected:
  // Qt calls this when tabs are added, removed or resized, so the rows and the size hint follow.
  void tabLayoutChange() override { Changed(); }
  void paintEvent(QPaintEvent* e) override {
    if (!multiLine_) {
      QTabBar::paintEvent(e);
      return;
    }
    const std::vector<QRect> rects = Layout();
    QStylePainter p(this);
    // The current tab last, so that it overlaps its neighbours as on one row.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < count(); ++i) {
        // Pass 0 draws every visible tab except the current one, and pass 1 draws only the current
        // tab. An empty rect marks a hidden tab.
        if (rects[i].isEmpty() || (i == currentIndex()) != (pass == 1)) continue;
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        opt.rect = rects[i];
        opt.state &= ~QStyle::State_MouseOver;  // Qt's hover follows its own single row
        // A neighbour counts only if it exists, is visible, and shares this tab's top; all tabs of
        // a row have top = row index × row height.
        const auto sameRow = [&](int k) {
          return k >= 0 && k < count() && !rects[k].isEmpty() && rects[k].top() == rects[i].top();
        };
        // PreviousVisible can return -1 and NextVisible can return count(). sameRow rejects both,
        // which makes the tab first or last on its row.
        const int prev = PreviousVisible(i), next = NextVisible(i);
        const bool first = !sameRow(prev), last = !sameRow(next);
        opt.position = first && last ? QStyleOptionTab::OnlyOneTab
                       : first       ? QStyleOptionTab::Beginning
                       : last        ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;
        // Qt's selected-neighbour hint is set only when the current tab sits next to this one on
        // the same row.
        opt.selectedPosition = !first && prev == currentIndex()
                                   ? QStyleOptionTab::PreviousIsSelected
                               : !last && next == currentIndex() ? QStyleOptionTab::NextIsSelected
                                                                 : QStyleOptionTab::NotAdjacent;
        p.drawControl(QStyle::CE_TabBarTab, opt);
      }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!multiLine_) {
      QTabBar::mousePressEvent(e);
      return;
    }
    // Other buttons return without selecting and without accepting the event.
    if (e->button() != Qt::LeftButton) return;
    const std::vector<QRect> rects = Layout();
    for (int i = 0; i < count(); ++i)
      if (rects[i].contains(e->position().toPoint()) && isTabEnabled(i)) {
        setCurrentIndex(i);
        break;
      }
    // A press that misses every tab is accepted as well.
    e->accept();
  }

 private:
  void Changed() {
    // updateGeometry makes the tab widget ask for sizeHint again, since the rows may have changed
    // the bar's height.
    updateGeometry();
    update();
  }
  int PreviousVisible(int i) const {
    // Returns -1 when no visible tab lies before `i`.
    while (--i >= 0 && !isTabVisible(i)) {
    }
    return i;
  }
  int NextVisible(int i) const {
    // Returns count() when no visible tab lies after `i`.
    while (++i < count() && !isTabVisible(i)) {
    }
    return i;
  }
  // The visible tabs in rows no wider than `limit`, filled left to right.
  std::vector<std::vector<int>> Rows(int limit) const {
    // This starts with one empty row, so no visible tabs still gives one row. A tab wider than the
    // limit takes a row to itself because of the empty-row check. Example: widths 50, 60, 40 with
    // limit 100 give rows {0} and {1, 2}, since 50+60 > 100 while 60+40 = 100 fits.
    std::vector<std::vector<int>> rows(1);
    int x = 0;
    for (int i = 0; i < count(); ++i) {
      if (!isTabVisible(i)) continue;
      const int w = tabSizeHint(i).width();
      if (x + w > limit && !rows.back().empty()) {
        rows.emplace_back();
        x = 0;
      }
      rows.back().push_back(i);
      x += w;
    }
    return rows;
  }
  // As few rows as the width allows, as even as they can be, each stretched to the full width;
  // the row holding the current tab goes last, next to the pages, the others keep their order.
  std::vector<QRect> Layout() const {
    // A width of at least 1 keeps the search range below non-empty.
    const int width = std::max(1, rowWidth_);
    std::vector<std::vector<int>> rows = Rows(width);
    // The narrowest limit that needs no more rows than the full width does.
    int low = 1, high = width;
    while (low < high) {
      const int mid = (low + high) / 2;
      if (Rows(mid).size() <= rows.size())
        high = mid;
      else
        low = mid + 1;
    }
    rows = Rows(high);
    const auto current = std::find_if(rows.begin(), rows.end(), [&](const std::vector<int>& r) {
      return std::find(r.begin(), r.end(), currentIndex()) != r.end();
    });
    // The row holding the current tab moves to the bottom, next to the pages, and the other rows
    // keep their order. If no row holds it (for example, the current tab is hidden), nothing
    // moves.
    if (current != rows.end()) std::rotate(current, current + 1, rows.end());
    // Every row gets the height of the tallest visible tab.
    int height = 0;
    for (int i = 0; i < count(); ++i)
      if (isTabVisible(i)) height = std::max(height, tabSizeHint(i).height());
    // The result is indexed by tab index, and hidden tabs keep an empty QRect, which Rect and
    // paintEvent treat as not shown.
    std::vector<QRect> out(static_cast<std::size_t>(count()));
    // A single row keeps its natural widths, as Qt's own bar does; only several rows are stretched
    // to the full width.
    const bool stretch = rows.size() > 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      int used = 0;
      for (int i : rows[r]) used += tabSizeHint(i).width();
      const int n = static_cast<int>(rows[r].size());
      // Spare width is shared out: each tab gets spare / n, and the first spare % n tabs get one
      // pixel more. Example: a spare of 7 over 3 tabs adds 3, 2, 2.
      const int spare = stretch && n > 0 ? std::max(0, width - used) : 0;
      int left = 0;
      for (int k = 0; k < n; ++k) {
        const int i = rows[r][k];
        const int w = tabSizeHint(i).width() + spare / n + (k < spare % n ? 1 : 0);
        out[i] = QRect(left, static_cast<int>(r) * height, w, height);
        left += w;
      }
    }
    return out;
  }
  bool multiLine_ = false;
  int rowWidth_ = 0;
};

// A tab widget on our tab bar (Qt sets a tab widget's bar only from a subclass).
class PageTabs : public QTabWidget {
 public:
  // setTabBar hands the bar to the tab widget. The pointer is kept for SetMultiLine, SetRowWidth,
  // Rect and the size hint.
  PageTabs() : bar(new PageTabBar) { setTabBar(bar); }
  PageTabBar* bar;
};

}  // namespace

// ---- TToolButton ----

TToolButton::TToolButton(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 23, 22);
  // Any change to the glyph re-applies the look.
  glyph_.OnChange = [this] { ApplyLook(); };
}

void TToolButton::CreateWidget() {
  auto* b = new ToolButtonWidget;
  // A tool button never takes the focus, so clicking it leaves the focus where it was.
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRaise(true);
  SetWidget(b);  // the caption step applies the look
  QObject::connect(b, &QToolButton::clicked, b, [this] {
    // Separators never click, and Barrier catches whatever OnClick throws.
    if (!IsSeparator()) Barrier(this, [this] { Click(); });
  });
}

void TToolButton::SetStyle(TToolButtonStyle s) {
  style_ = s;
  // A separator gets a fixed width of 8, which Place keeps. The parent bar is realigned so that
  // the controls after it shift.
  if (IsSeparator()) SetWidth(8);
  ApplyLook();
  if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->Realign();
}

void TToolButton::ApplyCaption() {
  ApplyLook();
}

void TToolButton::ApplyLook() {
  // The cast holds because CreateWidget always makes a ToolButtonWidget. Before that, MadeWidget
  // is null and the look is applied later through the caption step.
  auto* b = static_cast<ToolButtonWidget*>(MadeWidget());
  if (!b) return;
  b->style = style_;
  b->setCheckable(style_ == tbsCheck);
  b->setText(IsSeparator() ? QString() : Q(Caption()));
  b->setIcon(glyph_.Empty() ? QIcon() : QIcon(glyph_.Pixmap()));
  // The glyph decides the Qt style, and with it whether paintEvent hands painting to
  // PaintGlyphAbove.
  b->setToolButtonStyle(glyph_.Empty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
  b->update();
}

// ---- TToolBar ----

TToolBar::TToolBar(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 29);
}

void TToolBar::CreateWidget() {
  // A plain container: Place sets every child's position, and no Qt layout is used.
  SetWidget(new QWidget);
}

void TToolBar::SetButtonWidth(int w) {
  buttonWidth_ = w;
  Realign();
}

void TToolBar::SetButtonHeight(int h) {
  buttonHeight_ = h;
  Realign();
}

bool TToolBar::IsButton(TControl* c) const {
  // A tool button in separator or divider style is not a button here, while a speed button always
  // is.
  if (auto* t = dynamic_cast<TToolButton*>(c)) return !t->IsSeparator();
  return dynamic_cast<TSpeedButton*>(c) != nullptr;
}

void TToolBar::Place(TControl* c, int& x) {
  // A hidden control takes no room and keeps its old bounds, and x stays where it was.
  if (!c->Visible()) return;
  const bool button = IsButton(c);
  // Separators take the bar's button height but keep their own width.
  const bool separator = !button && dynamic_cast<TToolButton*>(c) != nullptr;
  const int w = button ? buttonWidth_ : c->Width();
  const int h = button || separator ? buttonHeight_ : c->Height();
  // Centres vertically and never goes above the top. Example: client height 29 with a 22-pixel
  // button gives y = 3.
  const int y = std::max(0, (ClientHeight() - h) / 2);
  c->SetBounds(x, y, w, h);
  x += w;
}

void TToolBar::Realign() {
  TWinControl::Realign();
  // The base alignment runs first, then every visible child is placed from Indent onwards,
  // overriding the bounds that alignment gave it.
  int x = Indent;
  for (int i = 0; i < ControlCount(); ++i) Place(Controls(i), x);
}

void TToolBar::ControlInserted(TControl* c) {
  // Only the newcomer moves: it goes after the last visible control.
  int x = Indent;
  // The newcomer is already last in the list, because SetParent inserts it before calling
  // ControlInserted, so the search starts one before it.
  for (int i = ControlCount() - 2; i >= 0; --i)
    if (Controls(i)->Visible()) {
      x = Controls(i)->Left() + Controls(i)->Width();
      break;
    }
  Place(c, x);
}

// ---- TTabSheet ----

TTabSheet::TTabSheet(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetParentColor(true);
  CreateWidgetNow();  // a page of its page control's widget, which is made at once
}

void TTabSheet::CreateWidget() {
  SetWidget(new QWidget);
}

TPageControl* TTabSheet::PageControl() const {
  // Null when the sheet's parent is not a page control.
  return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetPageControl(TPageControl* p) {
  SetParent(p);
}

void TTabSheet::SetTabVisible(bool v) {
  // The flag is stored even without a page control; SyncTabs applies it whenever it next runs.
  tabVisible_ = v;
  if (TPageControl* p = PageControl()) p->SyncTabs();
}

int TTabSheet::PageIndex() const {
  TPageControl* p = PageControl();
  if (!p) return -1;
  // The index is the position in pages_, which is the order the sheets were inserted.
  auto it = std::find(p->pages_.begin(), p->pages_.end(), this);
  return static_cast<int>(it - p->pages_.begin());
}

void TTabSheet::ShowingChanged() {
  TForm* f = ParentForm();
  // A sheet is in view when its form is visible and the whole chain up to it is visible. OnShow
  // fires only on the change into view; inView_ stops repeats while it stays shown.
  const bool now = f && f->Visible() && Showing();
  if (now && !inView_) {
    inView_ = true;
    Barrier(this, [this] {
      if (OnShow) OnShow(this);
    });
  } else if (!now) {
    inView_ = false;
  }
  // The base call passes the change on to the child win-controls, so sheets nested on this one
  // update too.
  TWinControl::ShowingChanged();
}

void TTabSheet::ApplyCaption() {
  // While the tree's widgets are being made, the tabs are not synced from here.
  if (TPageControl* p = PageControl(); p && !detail::MakingWidgets()) p->SyncTabs();
}

// ---- TPageControl ----

TPageControl::TPageControl(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  // The page control joins the tab order.
  SetTabStop(true);
  // The pages' size comes from the tab bar's height as Qt measures it: the page control has its
  // widget from the start, so that the sizes read before the form is shown are the real ones.
  CreateWidgetNow();
  // Because the widget exists already, the SetBounds override sizes the sheets from the bar's real
  // height.
  SetBounds(0, 0, 289, 193);
}

void TPageControl::CreateWidget() {
  auto* tabs = new PageTabs;
  SetWidget(tabs);
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int i) {
    // updating_ is set while code changes Qt's tabs, so only a user's change reaches UserSelect.
    // An index of -1 arrives when the last tab goes.
    if (updating_ || i < 0 || i >= PageCount()) return;
    if (!UserSelect(pages_[i])) SyncTabs();  // refused: the old tab again
  });
}

void TPageControl::ControlInserted(TControl* c) {
  auto* sheet = dynamic_cast<TTabSheet*>(c);
  if (!sheet) return;
  // pages_ keeps insertion order, and SyncTabs makes that the tab order.
  pages_.push_back(sheet);
  // The first sheet with a visible tab becomes active; SyncTabs hides the sheets added after it.
  if (!active_ && sheet->TabVisible()) active_ = sheet;
  SyncTabs();
  SizeSheets();
}

void TPageControl::ControlRemoving(TControl* c) {
  auto it = std::find(pages_.begin(), pages_.end(), c);
  if (it == pages_.end()) return;
  pages_.erase(it);
  // A Qt tab exists only when both widgets do. updating_ keeps removeTab's currentChanged from
  // selecting a page.
  if (auto* tabs = static_cast<QTabWidget*>(MadeWidget()); tabs && c->MadeWidget()) {
    detail::ScopedFlag u(updating_);
    tabs->removeTab(tabs->indexOf(c->MadeWidget()));
  }
  // The first remaining page takes over, even when its tab is hidden.
  if (active_ == c) active_ = pages_.empty() ? nullptr : pages_.front();
  SyncTabs();
}

void TPageControl::SyncTabs() {
  auto* tabs = static_cast<QTabWidget*>(MadeWidget());
  if (!tabs) return;
  detail::ScopedFlag u(updating_);
  for (int i = 0; i < PageCount(); ++i) {
    TTabSheet* s = pages_[i];
    // indexOf gives -1 for a sheet not yet a tab. Any sheet out of place is removed and
    // re-inserted at i, so Qt's tab order ends up equal to pages_.
    const int at = tabs->indexOf(s->MadeWidget());
    if (at != i) {
      if (at >= 0) tabs->removeTab(at);
      tabs->insertTab(i, s->MadeWidget(), QString());
    }
    tabs->setTabText(i, Q(s->Caption()));
    tabs->setTabVisible(i, s->TabVisible());
    // TTabSheet's ApplyVisible does nothing, so this sets only the control's flag, which feeds
    // ShowingChanged and OnShow; the tab widget itself shows the current page.
    s->SetVisible(s == active_);
  }
  // With no active page, Qt's own current tab is left as it is.
  if (active_) tabs->setCurrentWidget(active_->MadeWidget());
  if (multiLine_) SizeSheets();  // the rows follow the tabs shown and the current one
}

void TPageControl::SetMultiLine(bool m) {
  multiLine_ = m;
  // The bar exists only once the widget is made; the stored flag covers a later bar.
  if (auto* tabs = static_cast<PageTabs*>(MadeWidget())) tabs->bar->SetMultiLine(m);
  SizeSheets();
}

QRect TPageControl::TabRect(int i) const {
  auto* tabs = static_cast<PageTabs*>(MadeWidget());
  if (!tabs || i < 0 || i >= PageCount()) return {};
  // The sheet's Qt index is looked up instead of assuming it equals `i`.
  const int at = tabs->indexOf(pages_[i]->MadeWidget());
  const QRect r = at >= 0 ? tabs->bar->Rect(at) : QRect();
  // Bar coordinates are shifted by the bar's position into the page control's.
  return r.isEmpty() ? r : r.translated(tabs->bar->pos());
}

void TPageControl::SizeSheets() {
  auto* tabs = static_cast<PageTabs*>(MadeWidget());
  // Tab rows are 4 pixels narrower than the control.
  if (tabs) tabs->bar->SetRowWidth(std::max(0, Width() - 4));
  // Without a widget, a tab height of 24 is assumed. Example: 289×193 with a 24-pixel bar gives
  // sheets of 281×161.
  const int tabHeight = tabs ? tabs->bar->sizeHint().height() : 24;
  for (TTabSheet* s : pages_)
    s->SetBounds(0, 0, std::max(0, Width() - 8), std::max(0, Height() - tabHeight - 8));
}

void TPageControl::SetBounds(int l, int t, int w, int h) {
  // The base SetBounds realigns the children on a size change; the sheets are then resized to
  // match.
  TWinControl::SetBounds(l, t, w, h);
  SizeSheets();
}

void TPageControl::SetActivePage(TTabSheet* p) {
  // A sheet belonging to another page control is ignored. Null is accepted and leaves no active
  // page, so every sheet is hidden.
  if (p && p->PageControl() != this) return;
  active_ = p;
  SyncTabs();
}

int TPageControl::ActivePageIndex() const {
  return active_ ? active_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int i) {
  // An index out of range clears the active page.
  SetActivePage(i >= 0 && i < PageCount() ? pages_[i] : nullptr);
}

bool TPageControl::UserSelect(TTabSheet* p) {
  // Clicking the current tab again runs no events.
  if (p == active_) return true;
  bool allow = true;
  // OnChanging can refuse by clearing `allow`. An exception or an abort inside it (Barrier returns
  // false) refuses as well, and the caller then restores the old tab.
  if (OnChanging && !Barrier(this, [&] { OnChanging(this, allow); })) return false;
  if (!allow) return false;
  // SetActivePage runs SyncTabs under updating_, so its currentChanged does not come back here;
  // OnChange runs only after the switch.
  SetActivePage(p);
  Barrier(this, [this] {
    if (OnChange) OnChange(this);
  });
  return true;
}

std::string TPageControl::DisplayText() const {
  return active_ ? StripAccelerators(active_->Caption()) : std::string();
}

// ---- TProgressBar ----

TProgressBar::TProgressBar(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 16);
}

void TProgressBar::CreateWidget() {
  SetWidget(new QProgressBar);
  // The range and position stored before the widget existed are pushed to it.
  Apply();
}

void TProgressBar::SetMin(int m) {
  min_ = m;
  Apply();
}
void TProgressBar::SetMax(int m) {
  max_ = m;
  Apply();
}
void TProgressBar::SetPosition(int p) {
  // std::clamp needs its upper bound at least its lower one, so a max below min clamps to min.
  // Example: min 10, max 5, p 0 gives 10. SetMin and SetMax leave position_ as it is.
  position_ = std::clamp(p, min_, std::max(min_, max_));
  Apply();
}

void TProgressBar::Apply() {
  if (auto* b = static_cast<QProgressBar*>(MadeWidget())) {
    b->setRange(min_, max_);
    b->setValue(position_);
    // The bar shows no percentage text.
    b->setTextVisible(false);
  }
}

}  // namespace vcl
