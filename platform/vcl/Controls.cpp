/*
 * Holds the base of the control tree. TControl stores every property and mirrors it into a Qt
 * widget through virtual Apply steps; the widget is made lazily, for the whole tree at once, on
 * the first Widget() call. A WidgetHook sends the widget's Qt events to QtEvent, which acts only
 * while the form is dispatching and runs handlers inside Barrier. Font and colour inheritance
 * flows down the tree through ParentFontChanged and ParentColorChanged. TWinControl adds child
 * lists, tab order, focus movement and side alignment, and forwards key and text input to the
 * form.
 */
#include "Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>

#include "Application.h"
#include "Menus.h"
#include "Scoped.h"

namespace vcl {

// Mirrors a widget's events into its control; owned by the control, so a freed control is
// never called (Qt forgets a destroyed filter and its connections).
class WidgetHook : public QObject {
 public:
  explicit WidgetHook(TControl* c) : control_(c) {}
  // Returning true swallows the event, so the control's verdict decides whether Qt goes on with
  // it.
  bool eventFilter(QObject* watched, QEvent* e) override { return control_->QtEvent(watched, e); }

 private:
  TControl* control_;
};

// Returns true only when the step finished. EAbort is a quiet cancel. Any other std::exception
// goes to the application's handler, or to stderr when no application exists. Every failure
// returns false, so callers can treat a failed handler as a refusal.
bool Barrier(rtl::TObject* sender, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const rtl::EAbort&) {
    return false;
  } catch (const std::exception& e) {
    if (ApplicationExists())
      Application().HandleException(sender, e);
    else
      std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    // An exception that is not a std::exception prints nothing when no application exists.
    const rtl::Exception unknown("An unexpected error stopped the operation.");
    if (ApplicationExists()) Application().HandleException(sender, unknown);
  }
  return false;
}

bool IsTypedText(const QString& text, TShiftState shift) {
  // Ctrl or Alt combinations are shortcuts, not typing. Control characters below 32 and DEL reject
  // the whole text.
  if (text.isEmpty() || (shift & (ssCtrl | ssAlt))) return false;
  for (QChar c : text)
    if (c.unicode() < 32 || c.unicode() == 127) return false;
  return true;
}

// "&&" becomes "&" and a single "&" is dropped, a trailing one included. Example: "&Save && Close"
// gives "Save & Close".
std::string StripAccelerators(const std::string& caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
    }
  }
  return out;
}

// Only the first single '&' decides. Its letter is folded to upper case to compare with the key
// code. Example: "E&xit" matches 'X', and "&&A" has no accelerator.
bool IsAccel(Word key, const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = caption[i + 1];
    return (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) == key;
  }
  return false;
}

// ---- TControl ----

TControl::TControl(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  // A font change made by code stops inheriting. During inheritance InheritingFont is set, so an
  // inherited assignment keeps parentFont_.
  font_.OnChange = [this] {
    if (detail::InheritingFont()) return;
    parentFont_ = false;
    ApplyFont();
  };
}

TControl::~TControl() {
  // The menu must not notify this control after it is freed.
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  // Leaving the parent first takes the control out of its parent's lists and its form's focus.
  SetParent(nullptr);
  // The hook goes before the widget, so events sent while the widget dies are not filtered into
  // this control.
  hook_.reset();
  if (widget_) {
    // The derived parts are gone: no signal of the dying widget may reach them.
    widget_->blockSignals(true);
    delete widget_.data();
  }
}

void TControl::SetWidget(QWidget* w) {
  widget_ = w;
  hook_ = std::make_unique<WidgetHook>(this);
  w->installEventFilter(hook_.get());
  // Closing never deletes the widget; the destructor deletes it.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  // The widget joins its parent's container only when the parent already has a widget; otherwise
  // MakeWidgets parents it later.
  if (parent_ && parent_->widget_) w->setParent(parent_->ContainerWidget());
  ApplyAll();
}

void TControl::CreateWidgetNow() {
  // Setting made_ keeps MakeWidgets from creating a second widget.
  made_ = true;
  CreateWidget();
}

QWidget* TControl::Widget() const {
  TControl* top = const_cast<TControl*>(this);
  while (top->parent_) top = top->parent_;
  // The whole tree's widgets are made once, from its top control, the first time any control in it
  // asks for its widget.
  if (!top->treeMade_) {
    top->treeMade_ = true;
    detail::ScopedFlag making(detail::MakingWidgets());
    top->MakeWidgets();
  }
  return widget_.data();
}

bool TControl::WidgetsMade() const {
  const TControl* top = this;
  while (top->parent_) top = top->parent_;
  return top->treeMade_;
}

void TControl::MakeWidgets() {
  // Three cases: not made yet, so create it; made early but still parentless, so move it into the
  // parent now that the parent has a widget; otherwise leave it.
  if (!made_) {
    made_ = true;
    CreateWidget();
  } else if (widget_ && !widget_->parentWidget() && parent_ && parent_->widget_) {
    // Made early (its own measure needed it) while its parent had no widget yet.
    widget_->setParent(parent_->ContainerWidget());
    ApplyGeometry();
    ApplyVisible();
  }
  // Children are made after their parent, so the parent's container exists for them;
  // ChildWidgetsMade runs once all of them are made.
  if (auto* w = dynamic_cast<TWinControl*>(this)) {
    for (TControl* c : w->controls_) c->MakeWidgets();
    w->ChildWidgetsMade();
  }
}

void TControl::HookChild(QWidget* w) {
  // Events of an inner widget reach QtEvent through the same hook.
  w->installEventFilter(hook_.get());
}

void TControl::ApplyAll() {
  if (!widget_) return;
  ApplyFont();
  ApplyColor();
  ApplyCaption();
  ApplyHint();
  ApplyEnabled();
  ApplyGeometry();
  ApplyVisible();
  ApplyCursor();
}

void TControl::SetCursor(TCursor c) {
  cursor_ = c;
  ApplyCursor();
}

void TControl::ApplyCursor() {
  if (!widget_) return;
  // crHourGlass and crSQLWait share the wait cursor, and any unlisted cursor shows the arrow.
  switch (cursor_) {
    case crDefault:
      widget_->unsetCursor();
      break;
    case crIBeam:
      widget_->setCursor(Qt::IBeamCursor);
      break;
    case crNo:
      widget_->setCursor(Qt::ForbiddenCursor);
      break;
    case crHourGlass:
    case crSQLWait:
      widget_->setCursor(Qt::WaitCursor);
      break;
    default:
      widget_->setCursor(Qt::ArrowCursor);
  }
}

void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = p;
  if (!p) {
    // A form keeps its widget as a window; any other control is hidden and taken out of its old
    // parent's widget.
    if (widget_ && !dynamic_cast<TForm*>(this)) {
      widget_->hide();
      widget_->setParent(nullptr);
    }
    return;
  }
  p->InsertControl(this);
  if (widget_) {
    // Into the new parent's widget; while that is not made, out of the old one's.
    QWidget* into = p->widget_ ? p->ContainerWidget() : nullptr;
    if (!into) widget_->hide();
    if (widget_->parentWidget() != into) widget_->setParent(into);
  }
  // What is inherited is taken first and applied once, with the rest, by ApplyAll (which also
  // hands the font on to the children that inherit it).
  if (parentFont_) {
    detail::ScopedFlag inherit(detail::InheritingFont());
    font_.Assign(p->font_);
  }
  if (parentColor_) color_ = p->color_;
  // Without a widget ApplyAll returns at once, so the inherited font and colour are passed to the
  // children here.
  if (!widget_) {
    // Nothing to apply here; the children still inherit.
    if (parentFont_) ApplyFont();
    if (parentColor_) ParentColorChanged();
  }
  ApplyAll();
  // ApplyColor does not reach the children, so with a widget those that inherit colour are updated
  // here.
  if (parentColor_ && widget_)
    if (auto* w = dynamic_cast<TWinControl*>(this))
      for (int i = 0; i < w->ControlCount(); ++i)
        if (w->Controls(i)->parentColor_) w->Controls(i)->ParentColorChanged();
  // ControlInserted runs after InsertControl and after the properties are applied, so the newcomer
  // is already last in controls_.
  p->ControlInserted(this);
  if (align_ != alNone) p->Realign();
  // On a form whose widgets are made, a newcomer gets its own at once.
  if (p->WidgetsMade()) {
    detail::ScopedFlag making(detail::MakingWidgets());
    MakeWidgets();
  }
}

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}

void TControl::SetEnabled(bool e) {
  // enabledLocked_ blocks enabling but never disabling.
  if (enabled_ == e || (e && enabledLocked_)) return;
  enabled_ = e;
  ApplyEnabled();
  if (!e) {
    // A disabled control cannot keep the focus; its exit does not run, as the platform did.
    if (TForm* f = ParentForm(); f && f != this) f->ControlRemoved(this);
  }
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  ApplyVisible();
  if (!v) {
    if (TForm* f = ParentForm(); f && f != this) f->ControlRemoved(this);
  }
  if (parent_ && align_ != alNone) parent_->Realign();
  // A form's own visibility does not run ShowingChanged from here.
  if (auto* w = dynamic_cast<TWinControl*>(this); w && !dynamic_cast<TForm*>(this))
    w->ShowingChanged();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_) {
    // Reaching a form counts as showing, whatever the form's own flag. A chain with no form shows
    // when every control in it is visible.
    if (dynamic_cast<const TForm*>(c)) return true;
    if (!c->visible_) return false;
  }
  return true;
}

bool TControl::EnabledChain() const {
  for (const TControl* c = this; c; c = c->parent_) {
    // The form's own enabled flag decides, and the walk stops there.
    if (dynamic_cast<const TForm*>(c)) return c->enabled_;
    if (!c->enabled_) return false;
  }
  return true;
}

void TControl::SetCaption(std::string c) {
  caption_ = std::move(c);
  ApplyCaption();
}

void TControl::SetHint(std::string h) {
  hint_ = std::move(h);
  ApplyHint();
}

// ApplyHint reads showHint_ up the parent chain, so the whole subtree is re-applied, depth first,
// without recursion.
void TControl::SetShowHint(bool s) {
  showHint_ = s;
  // Children without a ShowHint of their own follow their parents'.
  std::vector<TControl*> pending{this};
  while (!pending.empty()) {
    TControl* c = pending.back();
    pending.pop_back();
    c->ApplyHint();
    if (auto* w = dynamic_cast<TWinControl*>(c))
      pending.insert(pending.end(), w->controls_.begin(), w->controls_.end());
  }
}

void TControl::SetColor(TColor c) {
  color_ = c;
  // An explicit colour stops inheriting, and colorSet_ makes ApplyColor paint it even if
  // ParentColor is set again later.
  parentColor_ = false;
  colorSet_ = true;
  ApplyColor();
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < w->ControlCount(); ++i)
      if (w->Controls(i)->parentColor_) w->Controls(i)->ParentColorChanged();
}

void TControl::SetParentColor(bool p) {
  parentColor_ = p;
  // Turning inheritance off keeps the current colour.
  if (p) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (parent_) color_ = parent_->color_;
  ApplyColor();
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < w->ControlCount(); ++i)
      if (w->Controls(i)->parentColor_) w->Controls(i)->ParentColorChanged();
}

void TControl::SetParentFont(bool p) {
  parentFont_ = p;
  if (p) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (parent_) {
    detail::ScopedFlag inherit(detail::InheritingFont());
    font_.Assign(parent_->font_);
  }
  ApplyFont();
}

void TControl::SetAlign(TAlign a) {
  align_ = a;
  if (parent_) parent_->Realign();
}

void TControl::SetBounds(int l, int t, int w, int h) {
  // The size change is checked before storing, and negative sizes become 0. A move alone never
  // realigns the parent, and the parent's aligning_ flag stops Realign from being re-entered
  // through its own SetBounds calls.
  const bool sized = w != width_ || h != height_;
  left_ = l;
  top_ = t;
  width_ = std::max(0, w);
  height_ = std::max(0, h);
  ApplyGeometry();
  if (sized && parent_ && align_ != alNone && !parent_->aligning_) parent_->Realign();
}

void TControl::SetPopupMenu(TPopupMenu* m) {
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = m;
  if (m) m->FreeNotification(this);
}

void TControl::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  // A freed popup menu is forgotten.
  if (Operation == rtl::TOperation::opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::ApplyCaption() {}

void TControl::ApplyColor() {
  if (!widget_) return;
  // A control that inherits colour and never had one set paints no background, so its parent's
  // shows through.
  if (parentColor_ && !colorSet_) {
    widget_->setAutoFillBackground(false);
    return;
  }
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Window, ColorToQColor(color_));
  widget_->setPalette(pal);
  widget_->setAutoFillBackground(true);
}

void TControl::ApplyFont() {
  if (widget_) {
    widget_->setFont(font_.ToQFont());
    QPalette pal = widget_->palette();
    // The font's colour while enabled; a disabled control keeps the style's grey.
    const QColor text = ColorToQColor(font_.Color());
    // The disabled group is left alone, so greyed text keeps the style's colour.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
      for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(g, r, text);
    widget_->setPalette(pal);
  }
  if (detail::MakingWidgets()) return;  // the children took the font already
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < w->ControlCount(); ++i)
      if (w->Controls(i)->parentFont_) w->Controls(i)->ParentFontChanged();
}

void TControl::ApplyEnabled() {
  if (widget_) widget_->setEnabled(enabled_);
}

void TControl::ApplyVisible() {
  // A widget not yet inside its parent's would show as a window of its own.
  if (widget_ && parent_ && widget_->parentWidget()) widget_->setVisible(visible_);
}

void TControl::ApplyGeometry() {
  if (widget_) widget_->setGeometry(left_, top_, width_, height_);
}

void TControl::ApplyHint() {
  if (!widget_) return;
  bool show = false;
  // The hint shows when this control or any ancestor has showHint_ set.
  for (const TControl* c = this; c && !show; c = c->parent_) show = c->showHint_;
  widget_->setToolTip(show ? QString::fromStdString(hint_) : QString());
}

bool TControl::QtEvent(QObject*, QEvent* e) {
  TForm* f = ParentForm();
  // Outside the form's dispatching, every event goes on to Qt untouched.
  if (!f || !f->Dispatching()) return false;
  switch (e->type()) {
    case QEvent::MouseButtonDblClick:
      // A double click is swallowed only when a handler exists.
      if (!OnDblClick) return false;
      Barrier(this, [this] { DblClick(); });
      return true;
    case QEvent::MouseButtonRelease: {
      // Buttons and lists click through their own signals; the rest (labels, panels,
      // images, edits) click when the left button comes up over them.
      QWidget* w = widget_.data();
      if (!OnClick || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton ||
          qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
          qobject_cast<QListWidget*>(w))
        return false;
      Barrier(this, [this] { Click(); });
      // After the click handler, the release still goes on to Qt.
      return false;
    }
    case QEvent::ContextMenu:
      if (popupMenu_) {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        TPopupMenu* menu = popupMenu_;
        // The menu is told which control it was opened on before it pops up, and the event is
        // swallowed.
        menu->SetPopupComponent(this);
        Barrier(this, [&] { menu->Popup(ce->globalPos().x(), ce->globalPos().y()); });
        return true;
      }
      return false;
    default:
      return false;
  }
}

// ---- TWinControl ----

TWinControl::TWinControl(rtl::TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Freeing the children makes widgets like a tab widget signal; the derived parts that would
  // hear it are gone already.
  if (QWidget* w = MadeWidget()) w->blockSignals(true);
  while (!controls_.empty()) delete controls_.back();
}

void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
  // Only win-controls join the tab order, appended at its end.
  if (auto* w = dynamic_cast<TWinControl*>(c)) tabList_.push_back(w);
}

void TWinControl::RemoveControl(TControl* c) {
  // The form drops the control from its focus first. ControlRemoving runs while the control is
  // still in both lists.
  if (TForm* f = ParentForm()) f->ControlRemoved(c);
  ControlRemoving(c);
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), c), tabList_.end());
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The order is clamped into range. Example: order 99 among 3 other controls puts this one at
  // index 3, the end.
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

bool TWinControl::CanFocus() const {
  return ParentForm() != nullptr && Showing() && EnabledChain();
}

void TWinControl::SetFocus() {
  TForm* f = ParentForm();
  if (!f || !CanFocus())
    throw rtl::Exception("The field \"" + Name() + "\" cannot take the focus now.");
  // Focusing the form itself clears its active control.
  if (f == this) {
    f->SetActiveControl(nullptr);
    return;
  }
  f->SetActiveControl(this);
}

TWinControl* TWinControl::FocusOwner() const {
  auto* c = const_cast<TWinControl*>(this);
  while (c->Parent() && c->Parent()->OwnsFocusOf(c)) c = c->Parent();
  return c;
}

bool TWinControl::Focused() const {
  TForm* f = ParentForm();
  return f && f->ActiveControl() && f->ActiveControl() == FocusOwner();
}

// Depth-first: each control is followed by its own tab list.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : tabList_) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward,
                                          bool checkTabStop) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  const int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  if (current) current = current->FocusOwner();
  auto it = std::find(list.begin(), list.end(), current);
  // When current is null or not in the list, the start is set so that the first step lands on the
  // first control (forward) or the last (backward).
  int i = it == list.end() ? (forward ? n - 1 : 0) : static_cast<int>(it - list.begin());
  for (int step = 0; step < n; ++step) {
    i = forward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[i];
    // Wrapping back to the current control means nothing else can take the focus.
    if (c == current) break;
    if (c->FocusOwner() == current) continue;  // a part of the control being left
    if (c->CanFocus() && (!checkTabStop || c->TabStop())) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) next->SetFocus();
}

bool TWinControl::WantsKey(Word, TShiftState) const {
  return false;
}

QRect TWinControl::AlignRect() const {
  return QRect(0, 0, ClientWidth(), ClientHeight());
}

void TWinControl::Realign() {
  // The guard stops re-entry, and child SetBounds calls skip their parent's Realign while it is
  // set.
  if (aligning_) return;
  detail::ScopedFlag guard(aligning_);
  QRect r = AlignRect();
  auto place = [&](TAlign which) {
    for (TControl* c : controls_) {
      if (c->align_ != which || !c->visible_) continue;
      switch (which) {
        case alTop:
          c->SetBounds(r.left(), r.top(), r.width(), c->height_);
          r.setTop(r.top() + c->height_);
          break;
        case alBottom:
          // r.bottom() is inclusive (height - 1), hence the + 1. Example: height 100 with a
          // 20-pixel child gives top 80.
          c->SetBounds(r.left(), r.bottom() + 1 - c->height_, r.width(), c->height_);
          r.setBottom(r.bottom() - c->height_);
          break;
        case alLeft:
          c->SetBounds(r.left(), r.top(), c->width_, r.height());
          r.setLeft(r.left() + c->width_);
          break;
        case alRight:
          c->SetBounds(r.right() + 1 - c->width_, r.top(), c->width_, r.height());
          r.setRight(r.right() - c->width_);
          break;
        case alClient:
          c->SetBounds(r.left(), r.top(), r.width(), r.height());
          break;
        case alNone:
          break;
      }
    }
  };
  // All top controls are placed first, then bottom, left, right and client; each takes its strip
  // from what remains. Example: 200×100 with a 20-pixel alTop child and an alClient one gives the
  // client (0, 20, 200, 80). alClient does not shrink the rect, so several alClient controls
  // overlap.
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) place(a);
}

void TWinControl::SetBounds(int l, int t, int w, int h) {
  // A move alone does not realign the children.
  const bool sized = w != Width() || h != Height();
  TControl::SetBounds(l, t, w, h);
  if (sized) Realign();
}

void TWinControl::ShowingChanged() {
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->ShowingChanged();
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

bool TWinControl::QtEvent(QObject* watched, QEvent* e) {
  TForm* f = ParentForm();
  if (!f || !f->Dispatching()) return false;
  switch (e->type()) {
    case QEvent::KeyPress: {
      // While DeliveringKey is set, the key press goes on to Qt untouched.
      if (detail::DeliveringKey()) return false;
      auto* ke = static_cast<QKeyEvent*>(e);
      const Word key = KeyFromQt(ke->key());
      TShiftState shift = ShiftFromQt(ke->modifiers());
      // Qt reports Shift+Tab as its own key, so Shift is added back.
      if (ke->key() == Qt::Key_Backtab) shift |= ssShift;
      const QString text = ke->text();
      if (key == 0) {
        // A sign or an accented letter has no key code of its own: only its character is typed.
        if (!IsTypedText(text, shift)) return false;
        // The event is swallowed when ProcessText changed the text; unchanged text goes on to Qt.
        return f->ProcessText(this, text) != text;
      }
      char16_t ch = text.size() == 1 ? text.at(0).unicode() : 0;
      // Return always carries character 13, whatever text Qt gives.
      if (key == VK_RETURN) ch = 13;
      // ProcessKey returns true to let the key through to Qt.
      return !f->ProcessKey(this, key, shift, ch);
    }
    case QEvent::InputMethod: {
      // A letter composed from a dead key arrives as the input method's commit, which the
      // key-press handlers see as if it had been typed.
      auto* ie = static_cast<QInputMethodEvent*>(e);
      if (detail::DeliveringKey() || ie->commitString().isEmpty()) return false;
      const QString kept = f->ProcessText(this, ie->commitString());
      // The commit is replaced by whatever text the handlers kept, and the event still goes on to
      // Qt.
      if (kept != ie->commitString())
        ie->setCommitString(kept, ie->replacementStart(), ie->replacementLength());
      return false;
    }
    case QEvent::FocusIn:
      // Qt's focus is followed into the form only when code is not setting the focus, the
      // interaction service follows Qt's focus, and the control is neither the form nor already
      // focused.
      if (!detail::SettingFocus() && ApplicationExists() &&
          Application().Interaction().FollowsQtFocus() && f != this && !Focused())
        f->FocusControl(this);
      return false;
    default:
      return TControl::QtEvent(watched, e);
  }
}

}  // namespace vcl
