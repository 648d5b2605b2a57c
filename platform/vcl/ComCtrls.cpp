#include "ComCtrls.h"

#include <QIcon>
#include <QPainter>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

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
  TToolButtonStyle style = tbsButton;

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (style != tbsSeparator && style != tbsDivider) {
      QToolButton::paintEvent(e);
      return;
    }
    if (style == tbsDivider) {
      QPainter p(this);
      const int x = width() / 2;
      p.setPen(QColor(160, 160, 160));
      p.drawLine(x - 1, 2, x - 1, height() - 3);
      p.setPen(QColor(255, 255, 255));
      p.drawLine(x, 2, x, height() - 3);
    }
  }
};

}  // namespace

// ---- TToolButton ----

TToolButton::TToolButton(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(true);
  auto* b = new ToolButtonWidget;
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRaise(true);
  SetWidget(b);
  SetBounds(0, 0, 23, 22);
  glyph_.OnChange = [this] { ApplyLook(); };
  QObject::connect(b, &QToolButton::clicked, b, [this] {
    if (!IsSeparator()) Barrier(this, [this] { Click(); });
  });
}

void TToolButton::SetStyle(TToolButtonStyle s) {
  style_ = s;
  if (IsSeparator()) SetWidth(8);
  ApplyLook();
  if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->Realign();
}

void TToolButton::ApplyCaption() {
  ApplyLook();
}

void TToolButton::ApplyLook() {
  auto* b = static_cast<ToolButtonWidget*>(Widget());
  if (!b) return;
  b->style = style_;
  b->setCheckable(style_ == tbsCheck);
  b->setText(IsSeparator() ? QString() : Q(Caption()));
  b->setIcon(glyph_.Empty() ? QIcon() : QIcon(glyph_.Pixmap()));
  b->setToolButtonStyle(glyph_.Empty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
  b->update();
}

// ---- TToolBar ----

TToolBar::TToolBar(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetWidget(new QWidget);
  SetBounds(0, 0, 150, 29);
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
  if (auto* t = dynamic_cast<TToolButton*>(c)) return !t->IsSeparator();
  return dynamic_cast<TSpeedButton*>(c) != nullptr;
}

void TToolBar::Place(TControl* c, int& x) {
  if (!c->Visible()) return;
  const bool button = IsButton(c);
  const bool separator = !button && dynamic_cast<TToolButton*>(c) != nullptr;
  const int w = button ? buttonWidth_ : c->Width();
  const int h = button || separator ? buttonHeight_ : c->Height();
  const int y = std::max(0, (ClientHeight() - h) / 2);
  c->SetBounds(x, y, w, h);
  x += w;
}

void TToolBar::Realign() {
  TWinControl::Realign();
  int x = Indent;
  for (int i = 0; i < ControlCount(); ++i) Place(Controls(i), x);
}

void TToolBar::ControlInserted(TControl* c) {
  // Only the newcomer moves: it goes after the last visible control.
  int x = Indent;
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
  SetWidget(new QWidget);
}

TPageControl* TTabSheet::PageControl() const {
  return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetPageControl(TPageControl* p) {
  SetParent(p);
}

void TTabSheet::SetTabVisible(bool v) {
  tabVisible_ = v;
  if (TPageControl* p = PageControl()) p->SyncTabs();
}

int TTabSheet::PageIndex() const {
  TPageControl* p = PageControl();
  if (!p) return -1;
  auto it = std::find(p->pages_.begin(), p->pages_.end(), this);
  return static_cast<int>(it - p->pages_.begin());
}

void TTabSheet::ShowingChanged() {
  TForm* f = ParentForm();
  const bool now = f && f->Visible() && Showing();
  if (now && !inView_) {
    inView_ = true;
    Barrier(this, [this] {
      if (OnShow) OnShow(this);
    });
  } else if (!now) {
    inView_ = false;
  }
  TWinControl::ShowingChanged();
}

void TTabSheet::ApplyCaption() {
  if (TPageControl* p = PageControl()) p->SyncTabs();
}

// ---- TPageControl ----

TPageControl::TPageControl(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  auto* tabs = new QTabWidget;
  SetWidget(tabs);
  SetBounds(0, 0, 289, 193);
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int i) {
    if (updating_ || i < 0 || i >= PageCount()) return;
    if (!UserSelect(pages_[i])) SyncTabs();  // refused: the old tab again
  });
}

void TPageControl::ControlInserted(TControl* c) {
  auto* sheet = dynamic_cast<TTabSheet*>(c);
  if (!sheet) return;
  pages_.push_back(sheet);
  if (!active_ && sheet->TabVisible()) active_ = sheet;
  SyncTabs();
  SizeSheets();
}

void TPageControl::ControlRemoving(TControl* c) {
  auto it = std::find(pages_.begin(), pages_.end(), c);
  if (it == pages_.end()) return;
  pages_.erase(it);
  if (auto* tabs = static_cast<QTabWidget*>(Widget()); tabs && c->Widget()) {
    detail::ScopedFlag u(updating_);
    tabs->removeTab(tabs->indexOf(c->Widget()));
  }
  if (active_ == c) active_ = pages_.empty() ? nullptr : pages_.front();
  SyncTabs();
}

void TPageControl::SyncTabs() {
  auto* tabs = static_cast<QTabWidget*>(Widget());
  if (!tabs) return;
  detail::ScopedFlag u(updating_);
  for (int i = 0; i < PageCount(); ++i) {
    TTabSheet* s = pages_[i];
    const int at = tabs->indexOf(s->Widget());
    if (at != i) {
      if (at >= 0) tabs->removeTab(at);
      tabs->insertTab(i, s->Widget(), QString());
    }
    tabs->setTabText(i, Q(s->Caption()));
    tabs->setTabVisible(i, s->TabVisible());
    s->SetVisible(s == active_);
  }
  if (active_) tabs->setCurrentWidget(active_->Widget());
}

void TPageControl::SizeSheets() {
  auto* tabs = static_cast<QTabWidget*>(Widget());
  const int tabHeight = tabs ? tabs->tabBar()->sizeHint().height() : 24;
  for (TTabSheet* s : pages_)
    s->SetBounds(0, 0, std::max(0, Width() - 8), std::max(0, Height() - tabHeight - 8));
}

void TPageControl::SetBounds(int l, int t, int w, int h) {
  TWinControl::SetBounds(l, t, w, h);
  SizeSheets();
}

void TPageControl::SetActivePage(TTabSheet* p) {
  if (p && p->PageControl() != this) return;
  active_ = p;
  SyncTabs();
}

int TPageControl::ActivePageIndex() const {
  return active_ ? active_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int i) {
  SetActivePage(i >= 0 && i < PageCount() ? pages_[i] : nullptr);
}

bool TPageControl::UserSelect(TTabSheet* p) {
  if (p == active_) return true;
  bool allow = true;
  if (OnChanging && !Barrier(this, [&] { OnChanging(this, allow); })) return false;
  if (!allow) return false;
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
  SetWidget(new QProgressBar);
  SetBounds(0, 0, 150, 16);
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
  position_ = std::clamp(p, min_, std::max(min_, max_));
  Apply();
}

void TProgressBar::Apply() {
  if (auto* b = static_cast<QProgressBar*>(Widget())) {
    b->setRange(min_, max_);
    b->setValue(position_);
    b->setTextVisible(false);
  }
}

}  // namespace vcl
