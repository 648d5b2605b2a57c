#include "Forms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>

#include "Application.h"
#include "Menus.h"
#include "Scoped.h"

namespace vcl {

namespace detail {
bool& InheritingFont() {
  static bool flag = false;
  return flag;
}
bool& SettingFocus() {
  static bool flag = false;
  return flag;
}
bool& DeliveringKey() {
  static bool flag = false;
  return flag;
}
bool& MakingWidgets() {
  static bool flag = false;
  return flag;
}
}  // namespace detail

namespace {

// The frame Windows drew round a bordered window, so Width and ClientWidth differ as they did.
int FrameWidth(TFormBorderStyle b) {
  return b == bsNone ? 0 : 16;
}
int FrameHeight(TFormBorderStyle b) {
  return b == bsNone ? 0 : 39;
}

}  // namespace

TForm::TForm(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  visible_ = false;
  colorSet_ = true;
  font_.SetName("MS Sans Serif");
  Screen().AddForm(this);
  SetBounds(0, 0, 400, 300);
}

void TForm::CreateWidget() {
  SetWidget(new QWidget(nullptr, Qt::Window));
  ApplyWindowFlags();
  if (modal_) MadeWidget()->setWindowModality(Qt::ApplicationModal);
}

void TForm::ChildWidgetsMade() {
  // Qt's focus follows ours, which may have moved before the widgets were made.
  if (!activeControl_) return;
  detail::ScopedFlag guard(detail::SettingFocus());
  if (QWidget* w = activeControl_->FocusWidget()) w->setFocus(Qt::OtherFocusReason);
}

TForm::~TForm() {
  BeforeDestruction();
  destroying_ = true;
  activeControl_ = nullptr;
  Screen().RemoveForm(this);
}

void TForm::AfterConstruction() {
  if (created_) return;
  created_ = true;
  if (OnCreate) OnCreate(this);
}

void TForm::BeforeDestruction() {
  if (destroyed_) return;
  destroyed_ = true;
  // A destructor must not throw: a failing OnDestroy is reported like any handler's error.
  if (OnDestroy) Barrier(this, [this] { OnDestroy(this); });
}

void TForm::SetBorderStyle(TFormBorderStyle b) {
  const int cw = ClientWidth(), ch = ClientHeight();
  borderStyle_ = b;
  ApplyWindowFlags();
  SetBounds(Left(), Top(), cw + FrameWidth(b), ch + FrameHeight(b));
}

void TForm::SetBorderIcons(TBorderIcons b) {
  borderIcons_ = b;
  ApplyWindowFlags();
}

int TForm::ClientWidth() const {
  return std::max(0, Width() - FrameWidth(borderStyle_));
}
int TForm::ClientHeight() const {
  return std::max(0, Height() - FrameHeight(borderStyle_));
}
void TForm::SetClientWidth(int w) {
  SetBounds(Left(), Top(), w + FrameWidth(borderStyle_), Height());
}
void TForm::SetClientHeight(int h) {
  SetBounds(Left(), Top(), Width(), h + FrameHeight(borderStyle_));
}

void TForm::ApplyWindowFlags() {
  QWidget* w = MadeWidget();
  if (!w) return;
  Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
  if (borderStyle_ == bsNone) {
    f |= Qt::FramelessWindowHint;
  } else {
    f |= Qt::WindowTitleHint;
    if (borderIcons_ & biSystemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((borderIcons_ & biMinimize) && borderStyle_ != bsDialog) f |= Qt::WindowMinimizeButtonHint;
    if ((borderIcons_ & biMaximize) && (borderStyle_ == bsSizeable))
      f |= Qt::WindowMaximizeButtonHint;
  }
  const bool wasVisible = w->isVisible();
  w->setWindowFlags(f);
  ApplyGeometry();
  if (wasVisible) w->show();
}

void TForm::ApplyGeometry() {
  QWidget* w = MadeWidget();
  if (!w) return;
  const bool fixed = borderStyle_ == bsSingle || borderStyle_ == bsDialog ||
                     borderStyle_ == bsNone || borderStyle_ == bsToolWindow;
  if (fixed) {
    w->setFixedSize(ClientWidth(), ClientHeight());
  } else {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->resize(ClientWidth(), ClientHeight());
  }
  if (placed_) w->move(Left(), Top());
}

void TForm::ApplyCaption() {
  if (QWidget* w = MadeWidget()) w->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::PlaceOnScreen() {
  if (placed_) return;
  placed_ = true;
  if (position_ == poScreenCenter || position_ == poDesktopCenter ||
      position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      const QRect g = s->availableGeometry();
      left_ = g.left() + std::max(0, (g.width() - Width()) / 2);
      top_ = g.top() + std::max(0, (g.height() - Height()) / 2);
    }
  }
  ApplyGeometry();
}

void TForm::SetVisible(bool v) {
  if (v)
    Show();
  else
    Hide();
}

void TForm::Show() {
  if (visible_) {
    BringToFront();
    return;
  }
  visible_ = true;
  QWidget* w = Widget();  // a form's widgets are made when it is first shown
  PlaceOnScreen();
  if (w) w->show();
  DoShow();
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
  ShowingChanged();
  Screen().Activate(this);
  if (!activeControl_) {
    // The first field in tab order takes the focus, as when the window got it.
    if (TWinControl* first = FindNextControl(nullptr, true, true)) FocusControl(first);
  }
}

void TForm::Activated() {
  if (OnActivate) OnActivate(this);
}

void TForm::Hide() {
  if (!visible_) return;
  visible_ = false;
  if (QWidget* w = MadeWidget()) w->hide();
  ShowingChanged();
  if (OnHide) OnHide(this);
  Screen().Activate(nullptr);
}

bool TForm::Active() const {
  return Screen().ActiveForm() == this;
}

void TForm::BringToFront() {
  if (QWidget* w = MadeWidget()) {
    w->raise();
    w->activateWindow();
  }
  Screen().Activate(this);
}

int TForm::ShowModal() {
  if (modal_ || visible_) throw rtl::Exception("The window \"" + Name() + "\" is already open.");
  TApplication& app = Application();
  modal_ = true;
  modalResult_ = mrNone;
  TModalFrame frame;
  frame.Form = this;
  // Whatever ends the loop, the form leaves the modal state and hides.
  struct Leave {
    TForm* f;
    TModalFrame* frame;
    ~Leave() {
      Application().PopModal(frame);
      f->modal_ = false;
      if (QWidget* w = f->MadeWidget()) w->setWindowModality(Qt::NonModal);
      Barrier(f, [this] { f->Hide(); });  // a destructor lets nothing escape
    }
  } leave{this, &frame};
  if (QWidget* w = MadeWidget()) w->setWindowModality(Qt::ApplicationModal);
  app.PushModal(&frame);
  Show();
  app.Idle();
  if (!frame.Done) app.Interaction().RunModal(frame);
  return modalResult_;
}

bool TForm::CloseModal() {
  TCloseAction action = caNone;
  const bool ok = Barrier(this, [&] {
    PostFocusedChange();
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
  });
  if (!ok || action == caNone) {
    modalResult_ = mrNone;
    return false;
  }
  if (action == caFree) Release();
  return true;
}

void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  PostFocusedChange();
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      if (QWidget* w = MadeWidget()) w->showMinimized();
      break;
    case caFree:
      Release();
      break;
    case caNone:
      break;
  }
}

void TForm::PostFocusedChange() {
  // The closing handlers (an unsaved-changes question) see what is typed in the focused control
  // as if it had been left, while it keeps the focus should the form stay open.
  if (activeControl_) activeControl_->PostPending();
}

bool TForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

void TForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TForm::Release() {
  Application().ReleaseForm(this);
}

void TForm::SetActiveControl(TWinControl* c) {
  // The one place a focus reaching a part of a control (Qt's, a script's, the code's) becomes
  // that control's.
  if (c) c = c->FocusOwner();
  if (c == activeControl_) {
    // The control being left takes the focus back in its own exit step: the move stops there.
    if (c && c == exiting_) focusKept_ = true;
    return;
  }
  if (c && (c->ParentForm() != this || !c->CanFocus()))
    throw rtl::Exception("The field \"" + c->Name() + "\" cannot take the focus now.");
  if (TWinControl* old = activeControl_) {
    // A control whose exit step moves the focus on is not left a second time.
    const bool alreadyLeaving = old == exiting_;
    struct Restore {
      TForm& f;
      TWinControl* exiting;
      bool kept;
      ~Restore() {
        f.exiting_ = exiting;
        f.focusKept_ = kept;
      }
    } restore{*this, exiting_, focusKept_};
    exiting_ = old;
    focusKept_ = false;
    if (!alreadyLeaving) old->DoExit();
    if (activeControl_ != old) return;  // the exit step moved the focus itself
    if (focusKept_) {
      detail::ScopedFlag guard(detail::SettingFocus());
      if (MadeWidget())
        if (QWidget* w = old->FocusWidget()) w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  activeControl_ = c;
  if (MadeWidget()) {
    detail::ScopedFlag guard(detail::SettingFocus());
    QWidget* w = c ? c->FocusWidget() : MadeWidget();
    if (w) w->setFocus(Qt::OtherFocusReason);
  }
  if (c) c->DoEnter();
}

bool TForm::FocusControl(TWinControl* c) {
  const bool ok = Barrier(c, [&] { SetActiveControl(c); });
  if (!ok) {
    // The move was refused: Qt's focus goes back where ours is.
    if (!MadeWidget()) return ok;
    detail::ScopedFlag guard(detail::SettingFocus());
    QWidget* w = activeControl_ ? activeControl_->FocusWidget() : MadeWidget();
    if (w) w->setFocus(Qt::OtherFocusReason);
  }
  return ok;
}

void TForm::ControlRemoved(TControl* c) {
  auto* w = dynamic_cast<TWinControl*>(c);
  if (w && activeControl_ && w->FocusOwner() == activeControl_) c = activeControl_;
  for (TControl* a = activeControl_; a; a = a->Parent())
    if (a == c) {
      activeControl_ = nullptr;
      return;
    }
}

void TForm::SelectNext(bool forward) {
  TWinControl::SelectNext(activeControl_, forward, true);
}

bool TForm::ClickDialogButton(Word key) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  for (TWinControl* c : list)
    if (c->Showing() && c->EnabledChain() && c->DialogKey(key, 0)) return true;
  return false;
}

bool TForm::DispatchAccelerator(Word key) {
  if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
  // Every control of the form, graphic ones included, in the order they sit in it.
  std::vector<TControl*> pending(controls_.rbegin(), controls_.rend());
  while (!pending.empty()) {
    TControl* c = pending.back();
    pending.pop_back();
    if (!c->Visible() || !c->Enabled()) continue;
    if (c->DialogChar(key)) return true;
    if (auto* w = dynamic_cast<TWinControl*>(c))
      pending.insert(pending.end(), w->controls_.rbegin(), w->controls_.rend());
  }
  return false;
}

bool TForm::DispatchKeyDown(TWinControl* target, Word& key, TShiftState shift) {
  const TShortCut sc = ShortCut(key, shift);
  for (TControl* c = target; c; c = c->Parent())
    if (c->PopupMenu() && c->PopupMenu()->IsShortCut(sc)) return true;
  if (!target->WantsKey(key, shift) && !(shift & (ssCtrl | ssAlt))) {
    if (key == VK_TAB) {
      SelectNext(!(shift & ssShift));
      return true;
    }
    if ((key == VK_RETURN || key == VK_ESCAPE) && ClickDialogButton(key)) return true;
  }
  if (key == VK_F4 && shift == ssAlt) {
    Close();
    return true;
  }
  if (keyPreview_ && target != this && OnKeyDown) {
    OnKeyDown(this, key, shift);
    if (key == 0) return false;
  }
  if (target->OnKeyDown) target->OnKeyDown(target, key, shift);
  return false;
}

bool TForm::DispatchKeyPress(TWinControl* target, char16_t& ch) {
  if (keyPreview_ && target != this && OnKeyPress) {
    OnKeyPress(this, ch);
    if (ch == 0) return false;
  }
  if (target->OnKeyPress) target->OnKeyPress(target, ch);
  if (ch != 0) target->KeyPress(ch);
  return ch != 0;
}

bool TForm::ProcessKey(TWinControl* target, Word key, TShiftState shift, char16_t ch) {
  target = target->FocusOwner();  // a key in an editor's inner edit is the editor's
  bool deliver = false;
  Barrier(target, [&] {
    Word k = key;
    if (key != 0 && DispatchKeyDown(target, k, shift)) return;
    const bool keyEaten = key != 0 && k == 0;
    if (!keyEaten && shift == ssAlt && DispatchAccelerator(key)) return;
    if (ch != 0) {
      char16_t c = ch;
      deliver = DispatchKeyPress(target, c);
      return;
    }
    deliver = !keyEaten;
  });
  return deliver;
}

QString TForm::ProcessText(TWinControl* target, const QString& text) {
  QString kept;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size()) {
      // Beyond what a key-press character holds: it goes to the widget as typed.
      kept += c;
      kept += text.at(++i);
      continue;
    }
    if (ProcessKey(target, 0, 0, c.unicode())) kept += c;
  }
  return kept;
}

bool TForm::QtEvent(QObject* watched, QEvent* e) {
  if (destroying_) return false;
  if (watched == MadeWidget()) {
    if (e->type() == QEvent::Close) {
      // The window's close box closes the form the platform's way; Qt closes nothing itself.
      e->ignore();
      Barrier(this, [this] { Close(); });
      return true;
    }
    if (e->type() == QEvent::Resize) {
      auto* re = static_cast<QResizeEvent*>(e);
      const int w = re->size().width() + FrameWidth(borderStyle_);
      const int h = re->size().height() + FrameHeight(borderStyle_);
      if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        Realign();
      }
      return false;
    }
  }
  return TWinControl::QtEvent(watched, e);
}

}  // namespace vcl
