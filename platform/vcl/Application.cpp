/*
 * Keeps the plug-in's single application object, registered globally by its constructor and
 * cleared at the end of its destructor, along with the process-wide screen object. Work queued
 * with Post and forms passed to ReleaseForm are handled by Drain. Drain runs from ProcessMessages
 * and from a hook on the dispatcher's aboutToBlock signal, whenever the event loop is about to
 * wait. The same idle pass closes the innermost modal form once it has a modal result. Exceptions
 * go to OnException or a message box and never escape HandleException, and TScreen keeps the forms
 * in activation order and manages the override cursor.
 */
#include "Application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QThread>
#include <algorithm>

#include "Dialogs.h"

namespace vcl {

namespace {
TApplication* gApplication = nullptr;
}

TApplication& Application() {
  // ApplicationExists is the non-throwing test for the same state.
  if (!gApplication) throw rtl::Exception("The plug-in has no application object yet.");
  return *gApplication;
}

bool ApplicationExists() {
  return gApplication != nullptr;
}

TApplication::TApplication() : rtl::TComponent(nullptr) {
  if (!qApp) throw rtl::Exception("The screen layer needs the host's QApplication.");
  // Only one instance may exist at a time. The destructor clears the global, after which a new one
  // may be made.
  if (gApplication) throw rtl::Exception("This plug-in already has an application object.");
  gApplication = this;
  interaction_ = NewQtInteraction();
  // The forms name Windows faces; the installed DejaVu Sans stands in for them.
  for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial", "Verdana",
                           "Segoe UI", "Courier New"})
    QFont::insertSubstitution(QString::fromLatin1(face), QStringLiteral("DejaVu Sans"));
  // Idle runs each time this thread's event loop is about to wait. Without a dispatcher there is
  // no idle hook, and only ProcessMessages drains.
  if (auto* d = QAbstractEventDispatcher::instance())
    idleHook_ = QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [this] { Idle(); });
}

TApplication::~TApplication() {
  // The hook is disconnected first so that no idle pass runs while the object is torn down.
  QObject::disconnect(idleHook_);
  Screen().SetCursor(crDefault);
  // Forms are freed while Application() still finds us: their handlers may ask for it.
  DestroyComponents();
  // Forms still queued for release are only unlinked here, not deleted, so their free
  // notifications no longer point at this object.
  for (TForm* f : released_) f->RemoveFreeNotification(this);
  released_.clear();
  gApplication = nullptr;
}

void TApplication::HandleException(rtl::TObject* sender, const std::exception& e) {
  // EAbort is the silent exception, and nothing is shown for it.
  if (dynamic_cast<const rtl::EAbort*>(&e)) return;
  auto* ours = dynamic_cast<const rtl::Exception*>(&e);
  // A foreign exception is copied into an rtl::Exception carrying its what() text, because the
  // handler takes that type.
  rtl::Exception copy(ours ? ours->Message() : std::string(e.what()));
  // The handler gets the exception itself so that it can read its class and codes.
  rtl::Exception& ex = ours ? const_cast<rtl::Exception&>(*ours) : copy;
  try {
    if (OnException)
      OnException(sender, ex);
    else
      ShowException(ex);
  } catch (const rtl::EAbort&) {
  } catch (const std::exception& inner) {
    // The handler itself failed: its error is shown plainly, never lost.
    try {
      ShowException(rtl::Exception(inner.what()));
    } catch (...) {
    }
  } catch (...) {
  }
}

void TApplication::ShowException(const rtl::Exception& e) {
  ShowMessageBox(mtError, title_, e.Message(), mbOK);
}

void TApplication::ProcessMessages() {
  // Drain runs after the pending events, so steps posted by those events also run before this
  // returns.
  QCoreApplication::processEvents();
  Drain();
}

void TApplication::Idle() {
  Drain();
  if (modal_.empty()) return;
  TModalFrame* frame = modal_.back();
  // Only the innermost modal frame is considered. Closing guards against re-entry while CloseModal
  // runs, and a frame with no modal result yet is left open.
  if (frame->Done || frame->Closing || frame->Form->ModalResult() == mrNone) return;
  // A frame with a recorded loop level is closed only from that loop, so an idle pass in a nested
  // loop does not end an outer modal form.
  if (frame->LoopLevel >= 0 && QThread::currentThread()->loopLevel() != frame->LoopLevel) return;
  bool closed = false;
  {
    frame->Closing = true;
    closed = frame->Form->CloseModal();
    frame->Closing = false;
  }
  // When CloseModal refuses, the frame stays open and a later idle pass may try again while its
  // modal result is set.
  if (closed) {
    frame->Done = true;
    TForm* f = frame->Form;
    Barrier(f, [f] { f->Hide(); });  // closed now, though its loop returns a moment later
    if (frame->Quit) frame->Quit();
  }
}

void TApplication::Post(std::function<void()> step) {
  posted_.push_back(std::move(step));
}

void TApplication::ReleaseForm(TForm* f) {
  // Releasing a form twice is ignored. The free notification lets Notification drop the form if it
  // is freed some other way first.
  if (std::find(released_.begin(), released_.end(), f) != released_.end()) return;
  released_.push_back(f);
  f->FreeNotification(this);
}

void TApplication::Drain() {
  // The flag stops re-entry when a step itself calls ProcessMessages or an idle pass fires inside
  // it.
  if (draining_) return;
  draining_ = true;
  while (!posted_.empty() || !released_.empty()) {
    // Every posted step runs before any released form is deleted, and the loop rechecks both
    // queues, so steps posted by a step also run first. With posted [s1] and released [F], s1
    // runs, then anything s1 posted, then F is deleted.
    if (posted_.empty()) {
      TForm* f = released_.front();
      // The form leaves the list and drops its notification before delete, so Notification does
      // not edit the list while the form is being freed.
      released_.erase(released_.begin());
      f->RemoveFreeNotification(this);
      delete f;
      continue;
    }
    auto step = std::move(posted_.front());
    posted_.pop_front();
    Barrier(this, step);
  }
  draining_ = false;
}

void TApplication::Notification(rtl::TComponent* c, rtl::TOperation op) {
  rtl::TComponent::Notification(c, op);
  // Any component being removed is dropped from the release list, so Drain never deletes a form
  // that was already freed.
  if (op == rtl::TOperation::opRemove)
    released_.erase(std::remove(released_.begin(), released_.end(), c), released_.end());
}

std::unique_ptr<TInteraction> TApplication::SetInteraction(std::unique_ptr<TInteraction> i) {
  std::swap(i, interaction_);
  // Passing null restores the Qt-based default, and the previous interaction goes back to the
  // caller.
  if (!interaction_) interaction_ = NewQtInteraction();
  return i;
}

void TApplication::PopModal(TModalFrame* f) {
  modal_.erase(std::remove(modal_.begin(), modal_.end(), f), modal_.end());
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  TMsgDlgButtons buttons = mbOK;
  // The low four bits choose the buttons and the next four the icon; unlisted values fall back to
  // OK and mtCustom. For example, MB_YESNO with MB_ICONQUESTION gives mbYesNo and mtConfirmation.
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      buttons = mbOKCancel;
      break;
    case MB_YESNOCANCEL:
      buttons = mbYesNoCancel;
      break;
    case MB_YESNO:
      buttons = mbYesNo;
      break;
    default:
      break;
  }
  TMsgDlgType kind = mtCustom;
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      kind = mtError;
      break;
    case MB_ICONQUESTION:
      kind = mtConfirmation;
      break;
    case MB_ICONWARNING:
      kind = mtWarning;
      break;
    case MB_ICONINFORMATION:
      kind = mtInformation;
      break;
    default:
      break;
  }
  return ShowMessageBox(kind, caption, text, buttons);
}

// ---- TScreen ----

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

void TScreen::SetCursor(TCursor c) {
  if (c == cursor_) return;
  // The requested shape is recorded even without a GUI application, in which case no Qt cursor is
  // touched.
  cursor_ = c;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (c == crDefault) {
    if (overridden_) QGuiApplication::restoreOverrideCursor();
    overridden_ = false;
    return;
  }
  // Hourglass and SQL-wait show the wait cursor, and every other non-default shape shows the
  // arrow.
  const QCursor shape(c == crHourGlass || c == crSQLWait ? Qt::WaitCursor : Qt::ArrowCursor);
  // The override stack is kept one deep: an existing override is changed rather than pushed again,
  // so one restore undoes it.
  if (overridden_)
    QGuiApplication::changeOverrideCursor(shape);
  else
    QGuiApplication::setOverrideCursor(shape);
  overridden_ = true;
}

TForm* TScreen::ActiveForm() const {
  // Otherwise the method falls back to the most recently activated form that is still visible,
  // searching from the end of the list.
  if (active_ && active_->Visible()) return active_;
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if ((*it)->Visible()) return *it;
  return nullptr;
}

void TScreen::AddForm(TForm* f) {
  // New forms go to the front, the lowest rank, until Activate moves them to the end.
  forms_.insert(forms_.begin(), f);
}

void TScreen::RemoveForm(TForm* f) {
  if (active_ == f) active_ = nullptr;
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
}

void TScreen::Activate(TForm* f) {
  if (f) {
    // Activating moves the form to the end of the list, the most recent place, and Activated is
    // called only when the active form actually changes.
    if (f == active_) return;
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    forms_.push_back(f);
    active_ = f;
    f->Activated();
    return;
  }
  // A form went away: the one shown before it is active again.
  TForm* next = nullptr;
  // Passing null picks the last visible form, and nothing happens when that form is already
  // active.
  for (auto it = forms_.rbegin(); it != forms_.rend() && !next; ++it)
    if ((*it)->Visible()) next = *it;
  if (next == active_) return;
  active_ = next;
  if (next) Barrier(next, [next] { next->Activated(); });
}

}  // namespace vcl
