// Controls with our own parent, child and tab lists; each owns one Qt widget.
//
// A control keeps every property itself and makes its widget late: a form's widgets are made
// together when the form is first shown or something first needs a real one (a paint, the
// interaction service, a look at Qt's state), so a form that is made and never shown costs no
// widgets. What was set before is applied then, the same as a change applied at once.
//
// Our lists, not Qt's, decide the tab order, the focus and where keys go; Qt's widgets only
// show the state and feed their events back. A data-aware control builds on the same base: it
// owns its field link next to its widget, overrides DoExit to hand its text to the field before
// OnExit runs, and loads a record through the quiet setters (SetCheckedQuietly, ...), so that
// loading or scrolling never runs the screen's click handlers.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Graphics.h"
#include "Keys.h"
#include "rtl/Classes.h"

class QEvent;

namespace vcl {

class TWinControl;
class TForm;
class TPopupMenu;
enum TCursor : int;  // Application.h

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// A window's border; an edit or memo takes bsNone or bsSingle of it, as on the platform.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TKeyEvent = std::function<void(rtl::TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(rtl::TObject* Sender, char16_t& Key)>;

// Runs `step` as a handler of a user action: an exception goes to Application's
// HandleException (EAbort nowhere) and the result says whether the step succeeded, so the
// caller can refuse what followed (a focus move, a close, a row change).
bool Barrier(rtl::TObject* sender, const std::function<void()>& step);

// True when a key's text is characters a person types into an edit: printable, and without
// Ctrl or Alt, which make a shortcut of it.
bool IsTypedText(const QString& text, TShiftState shift);

// A caption with '&' accelerators as plain text ("&&" is one '&').
std::string StripAccelerators(const std::string& caption);
// True when `key` (a letter or digit key) is the caption's accelerator.
bool IsAccel(Word key, const std::string& caption);

class TControl : public rtl::TComponent {
  RTL_CLASS(TControl, rtl::TComponent)
 public:
  explicit TControl(rtl::TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* p);
  virtual bool Windowed() const { return false; }
  TForm* ParentForm() const;  // the form this control sits on (the form itself for a form)
  // The control's Qt widget; asking makes the widgets of the whole form it sits on.
  QWidget* Widget() const;
  // True once the widgets of the form this control sits on are made.
  bool WidgetsMade() const;
  // The widget when it is made, else nullptr: the Apply steps write to it and never make it.
  QWidget* MadeWidget() const { return widget_.data(); }

  bool Enabled() const { return enabled_; }
  // While a lock holds the control (a detail screen's read-only lock), enabling it does nothing:
  // no switch of a screen turns on a command the lock turned off.
  void SetEnabled(bool e);
  bool EnabledLocked() const { return enabledLocked_; }
  void SetEnabledLocked(bool l) { enabledLocked_ = l; }
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  // True when this control and every parent up to the form are visible and enabled.
  bool Showing() const;
  bool EnabledChain() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c);
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string h);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool s);

  TColor Color() const { return color_; }
  void SetColor(TColor c);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool p);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool p);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int l, int t, int w, int h);
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }

  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* m);
  // The mouse pointer over the control (crDefault: the widget's own).
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);

  // Read-only state where a control has one; others report false and ignore the setting.
  virtual bool ReadOnly() const { return false; }
  virtual void SetReadOnly(bool) {}
  // The text a person reads on the control: an edit's text, else its caption.
  virtual std::string DisplayText() const { return StripAccelerators(caption_); }

  // Enter and Esc for a default or cancel button; true when the control took the key.
  virtual bool DialogKey(Word, TShiftState) { return false; }
  // Alt and the letter after a caption's '&': true when the control acted on it.
  virtual bool DialogChar(Word) { return false; }

  // Runs OnClick (a button: also when disabled, as code calling Click expects).
  virtual void Click();
  virtual void DblClick();
  rtl::TNotifyEvent OnClick;
  rtl::TNotifyEvent OnDblClick;

  // Applied once the widget exists and on every later change.
  void ApplyAll();

 protected:
  // Makes the control's widget: SetWidget with a new one, its connections, and what only this
  // class applies. Runs once, when the form's widgets are made; a control without a widget of
  // its own makes none.
  virtual void CreateWidget() {}
  // A control whose geometry comes from Qt's measure (a page control's tab height) makes its
  // own widget at once, from its constructor; the rest of the form stays unmade.
  void CreateWidgetNow();
  // Called on a parent once its children's widgets are made with the form's.
  virtual void ChildWidgetsMade() {}
  // Takes ownership of `w`, puts it in the parent's widget and mirrors the control's state.
  void SetWidget(QWidget* w);
  // An inner widget (a combo box's line edit) whose events count as the control's.
  void HookChild(QWidget* w);
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

  virtual void ApplyCaption();
  void ApplyCursor();
  virtual void ApplyColor();
  virtual void ApplyFont();
  virtual void ApplyEnabled();
  virtual void ApplyVisible();
  virtual void ApplyGeometry();
  virtual void ApplyHint();
  // A Qt event on the widget; true consumes it.
  virtual bool QtEvent(QObject* watched, QEvent* e);
  // The widget a child control's widget lives in.
  virtual QWidget* ContainerWidget() const { return widget_.data(); }
  void ParentFontChanged();
  void ParentColorChanged();
  bool colorSet_ = false;  // the colour was set here rather than taken from the parent

 private:
  friend class WidgetHook;
  friend class TWinControl;
  friend class TForm;
  // Makes the widgets of this control and those inside it, parents first.
  void MakeWidgets();
  TWinControl* parent_ = nullptr;
  QPointer<QWidget> widget_;
  bool made_ = false;      // CreateWidget ran
  bool treeMade_ = false;  // on the top control: the widgets of everything inside are made
  std::unique_ptr<QObject> hook_;
  bool enabled_ = true;
  bool enabledLocked_ = false;
  bool visible_ = true;
  std::string caption_;
  std::string hint_;
  bool showHint_ = false;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  TFont font_;
  bool parentFont_ = true;
  TAlign align_ = alNone;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TPopupMenu* popupMenu_ = nullptr;
  TCursor cursor_ = TCursor(0);
};

class TWinControl : public TControl {
  RTL_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(rtl::TComponent* AOwner);
  // Frees the child controls, as a window frees the windows in it.
  ~TWinControl() override;

  bool Windowed() const override { return true; }
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(i); }

  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool t) { tabStop_ = t; }
  int TabOrder() const;
  void SetTabOrder(int order);

  // Windowed, showing and enabled up to the form.
  virtual bool CanFocus() const;
  // The control that has the focus while this one's widget has it: a DevExpress editor for
  // its inner editor, else this control. Focus, exit and keys belong to that control, however
  // the person reached the widget.
  TWinControl* FocusOwner() const;
  // The widget Qt gives the keyboard focus to.
  virtual QWidget* FocusWidget() const { return Widget(); }
  // Moves the focus here: the focused control's OnExit runs first and an exception there
  // propagates with the focus left where it was.
  void SetFocus();
  bool Focused() const;

  // Every windowed control inside, depth first in tab order (the way Tab walks them).
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // The next control after `current` in tab order that can take the focus (TabStop when
  // `checkTabStop`), wrapping round; nullptr when none.
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;
  // Focuses that control the way a Tab key does.
  void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

  // Keys the control keeps for itself instead of the form (a memo keeps Enter).
  virtual bool WantsKey(Word key, TShiftState shift) const;
  // A character typed here, after OnKeyPress: 0 refuses it.
  virtual void KeyPress(char16_t& key) { (void)key; }

  // Places the aligned children inside the client area.
  virtual void Realign();
  // Something above or here was shown or hidden: the controls inside look again whether a
  // person sees them (a tab sheet runs its OnShow when it comes into view).
  virtual void ShowingChanged();
  void SetBounds(int l, int t, int w, int h) override;

  // The focused control's steps; DoExit also hands a data-aware control's text to its field.
  virtual void DoEnter();
  virtual void DoExit();
  // Hands what was typed here and not yet handed over (a data-aware control's text, to its
  // field) while the focus stays; raises, with the text kept, when it is refused.
  virtual void PostPending() {}
  rtl::TNotifyEvent OnEnter;
  rtl::TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  // The client rectangle aligned children share (a group box leaves room for its title).
  virtual QRect AlignRect() const;
  // A child control arrived (its widget already inside ours) or is about to leave.
  virtual void ControlInserted(TControl*) {}
  virtual void ControlRemoving(TControl*) {}
  bool Aligning() const { return aligning_; }
  // True when `child` is a part of this control rather than a control of its own (an editor's
  // inner edit): its focus is this control's.
  virtual bool OwnsFocusOf(const TWinControl* child) const {
    (void)child;
    return false;
  }
  bool QtEvent(QObject* watched, QEvent* e) override;

 private:
  friend class TControl;
  friend class TForm;
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  bool tabStop_ = false;
  bool aligning_ = false;
};

// The non-windowed controls (labels, speed buttons, bevels, images): they never take the focus.
class TGraphicControl : public TControl {
  RTL_CLASS(TGraphicControl, TControl)
 public:
  using TControl::TControl;
};

}  // namespace vcl
