// Forms: modal and modeless windows with the platform's focus, key and close rules.
#pragma once

#include <functional>
#include <string>

#include "Controls.h"

namespace vcl {

enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TBorderIcons = unsigned;
inline constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

using TCloseEvent = std::function<void(rtl::TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(rtl::TObject* Sender, bool& CanClose)>;

class TForm : public TWinControl {
  RTL_CLASS(TForm, TWinControl)
 public:
  explicit TForm(rtl::TComponent* AOwner);
  ~TForm() override;

  // Runs OnCreate once the most derived constructor is done (NewForm and CreateForm call it).
  void AfterConstruction();
  // Runs OnDestroy; a derived form whose OnDestroy needs its own members calls this first in
  // its destructor, otherwise ~TForm calls it.
  void BeforeDestruction();

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle b);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons b);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  // The window's outer size includes the frame; the client size is what the controls share.
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int w);
  void SetClientHeight(int h);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool k) { keyPreview_ = k; }

  void Show();
  void Hide();
  void SetVisible(bool v) override;
  int ShowModal();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }
  // Modal: ends the loop with mrCancel. Modeless: CloseQuery, then OnClose decides. Either way
  // the focused control hands its typed text over first.
  void Close();
  // True when OnCloseQuery lets the form close.
  bool CloseQuery();
  // Frees the form once the pending messages are handled.
  void Release();
  void BringToFront();
  bool Active() const;

  TWinControl* ActiveControl() const { return activeControl_; }
  // Setting nullptr runs the focused control's OnExit at once; an exception there
  // propagates and the focus stays.
  void SetActiveControl(TWinControl* c);
  // The Tab step from the focused control.
  void SelectNext(bool forward = true);
  using TWinControl::SelectNext;

  // The full dispatch of one key, as a real key is handled: popup-menu shortcuts of the
  // target and its parents, dialog keys (Tab, default and cancel buttons), key preview, the
  // target's handlers. Returns true when the target's own widget should still get the key.
  bool DispatchKeyDown(TWinControl* target, Word& key, TShiftState shift);
  bool DispatchKeyPress(TWinControl* target, char16_t& ch);
  // One key from the user (Qt or a script): key down, then the character, inside the
  // barrier. Returns true when the target's widget should still get the key.
  // A key without a code of its own (key 0) is its character alone: no key-down step runs.
  bool ProcessKey(TWinControl* target, Word key, TShiftState shift, char16_t ch);
  // Characters typed as they are, without keys (a sign, an accented or composed letter): each
  // goes through the key-press steps; gives back those the target's widget should still get.
  QString ProcessText(TWinControl* target, const QString& text);

  // Called by the modal loop when ModalResult is set: CloseQuery and OnClose; false keeps it.
  bool CloseModal();

  rtl::TNotifyEvent OnCreate;
  rtl::TNotifyEvent OnShow;
  rtl::TNotifyEvent OnHide;
  rtl::TNotifyEvent OnActivate;
  rtl::TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  rtl::TNotifyEvent OnDestroy;

  // The control the focus move should go through (user focus moves run in the barrier).
  bool FocusControl(TWinControl* c);
  // A control leaving the form (freed or moved) stops being the focused control.
  void ControlRemoved(TControl* c);
  bool Dispatching() const { return !destroying_; }
  // The form became the active one: OnActivate.
  void Activated();

 protected:
  void CreateWidget() override;
  void ChildWidgetsMade() override;
  bool QtEvent(QObject* watched, QEvent* e) override;
  void ApplyGeometry() override;
  void ApplyCaption() override;
  void ApplyVisible() override {}

 private:
  void ApplyWindowFlags();
  void PlaceOnScreen();
  void DoShow();
  void DoClose(TCloseAction& action);
  void PostFocusedChange();
  bool ClickDialogButton(Word key);
  bool DispatchAccelerator(Word key);
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition position_ = poDesigned;
  bool keyPreview_ = false;
  bool modal_ = false;
  bool created_ = false;
  bool destroyed_ = false;
  bool destroying_ = false;
  bool placed_ = false;
  int modalResult_ = mrNone;
  TWinControl* activeControl_ = nullptr;
  TWinControl* exiting_ = nullptr;  // the control whose exit step runs now
  bool focusKept_ = false;          // ... and which took the focus back in it
};

// Creates a form and runs its OnCreate, as the platform's constructor did.
template <class T, class... A>
T* NewForm(rtl::TComponent* owner, A&&... args) {
  T* f = new T(owner, std::forward<A>(args)...);
  try {
    f->AfterConstruction();
  } catch (...) {
    delete f;  // a form whose OnCreate failed is not kept, as the platform's constructor did
    throw;
  }
  return f;
}

}  // namespace vcl
