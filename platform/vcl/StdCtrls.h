// Labels, edits, memos, buttons, check boxes, radio buttons and group boxes.
#pragma once

#include <string>

#include "Controls.h"
#include "rtl/Classes.h"

class QLineEdit;
class QPlainTextEdit;

namespace vcl {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// What an edit makes of the letters typed into it.
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TLabel : public TGraphicControl {
  RTL_CLASS(TLabel, TGraphicControl)
 public:
  explicit TLabel(rtl::TComponent* AOwner);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w);
  bool Transparent() const { return ParentColor(); }
  void SetTransparent(bool t) { SetParentColor(t); }
  // The field the label's accelerator focuses.
  TWinControl* FocusControl = nullptr;
  bool DialogChar(Word key) override;

 protected:
  void CreateWidget() override;
  void ApplyCaption() override;
  void ApplyFont() override;

 private:
  void FitSize();
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  bool wordWrap_ = false;
};

// The one-line edits; a memo derives from it as the platform's did.
class TCustomEdit : public TWinControl {
  RTL_CLASS(TCustomEdit, TWinControl)
 public:
  explicit TCustomEdit(rtl::TComponent* AOwner);

  virtual std::string Text() const { return text_; }
  // Runs OnChange; an exception there reaches the caller.
  virtual void SetText(const std::string& t);
  std::string DisplayText() const override { return Text(); }
  bool ReadOnly() const override { return readOnly_; }
  void SetReadOnly(bool r) override;
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int m);
  // Typed and pasted letters take this case; a text set from code stays as it is.
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase c) { charCase_ = c; }
  void SelectAll();
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle b);
  // Entering a one-line edit selects its text, so typing replaces it.
  bool AutoSelect = true;
  void DoEnter() override;
  rtl::TNotifyEvent OnChange;
  virtual void Change();

 protected:
  void CreateWidget() override;
  // The editor's own state onto a widget just made.
  virtual void ApplyEditor();
  void ApplyColor() override;
  virtual void ApplyText();
  virtual void ApplyReadOnly();
  QLineEdit* LineEdit() const;
  // The user changed the text in the widget.
  void UserChanged(const std::string& now);
  std::string text_;
  bool updating_ = false;

 private:
  bool readOnly_ = false;
  int maxLength_ = 0;
  TBorderStyle borderStyle_ = bsSingle;
  TEditCharCase charCase_ = ecNormal;
};

class TEdit : public TCustomEdit {
  RTL_CLASS(TEdit, TCustomEdit)
 public:
  explicit TEdit(rtl::TComponent* AOwner) : TCustomEdit(AOwner) {}
  char16_t PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char16_t c);
  // A password shows its characters as PasswordChar.
  std::string DisplayText() const override;

 protected:
  void ApplyEditor() override;

 private:
  char16_t passwordChar_ = 0;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemo : public TCustomEdit {
  RTL_CLASS(TCustomMemo, TCustomEdit)
 public:
  explicit TCustomMemo(rtl::TComponent* AOwner);
  // The lines, kept in step with what the user types.
  rtl::TStringList& Lines() { return lines_; }
  // The lines joined with CR LF, without a break after the last.
  std::string Text() const override;
  void SetText(const std::string& t) override;
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool w) { wantReturns_ = w; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool w) { wantTabs_ = w; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w);
  void SetScrollBars(TScrollStyle s);
  bool WantsKey(Word key, TShiftState shift) const override;

 protected:
  void CreateWidget() override;
  void ApplyText() override;
  void ApplyReadOnly() override;
  QPlainTextEdit* Editor() const;

 private:
  rtl::TStringList lines_;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
  bool scrollBarsSet_ = false;
};

class TMemo : public TCustomMemo {
  RTL_CLASS(TMemo, TCustomMemo)
 public:
  using TCustomMemo::TCustomMemo;
};

class TButton : public TWinControl {
  RTL_CLASS(TButton, TWinControl)
 public:
  explicit TButton(rtl::TComponent* AOwner);
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }
  bool Default() const { return default_; }
  void SetDefault(bool d);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool c) { cancel_ = c; }
  // Hands ModalResult to the form, then OnClick.
  void Click() override;
  bool DialogKey(Word key, TShiftState shift) override;
  bool DialogChar(Word key) override;

 protected:
  void CreateWidget() override;
  void ApplyCaption() override;

 private:
  int modalResult_ = 0;
  bool default_ = false;
  bool cancel_ = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// Setting Checked from code runs OnClick, as on the platform; a data-aware box that loads a
// record uses SetCheckedQuietly so that loading never runs the screen's click handlers.
class TCheckBox : public TWinControl {
  RTL_CLASS(TCheckBox, TWinControl)
 public:
  explicit TCheckBox(rtl::TComponent* AOwner);
  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool c) { SetState(c ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState s);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool a);
  bool ReadOnly() const override { return readOnly_; }
  void SetReadOnly(bool r) override { readOnly_ = r; }
  // The user's toggle: what a click or the space bar does.
  void Toggle();
  bool DialogChar(Word key) override;

 protected:
  void CreateWidget() override;
  void SetCheckedQuietly(TCheckBoxState s);
  void ApplyCaption() override;

 private:
  void ApplyState();
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  bool readOnly_ = false;
};

// Checking a radio button from code unchecks its siblings and runs OnClick, as on the platform.
class TRadioButton : public TWinControl {
  RTL_CLASS(TRadioButton, TWinControl)
 public:
  explicit TRadioButton(rtl::TComponent* AOwner);
  bool Checked() const { return checked_; }
  void SetChecked(bool c);

 protected:
  void CreateWidget() override;
  void SetCheckedQuietly(bool c);
  void ApplyCaption() override;

 private:
  void ApplyChecked();
  bool checked_ = false;
};

class TCustomGroupBox : public TWinControl {
  RTL_CLASS(TCustomGroupBox, TWinControl)
 public:
  explicit TCustomGroupBox(rtl::TComponent* AOwner);

 protected:
  void CreateWidget() override;
  QRect AlignRect() const override;
  void ApplyCaption() override;
};

class TGroupBox : public TCustomGroupBox {
  RTL_CLASS(TGroupBox, TCustomGroupBox)
 public:
  using TCustomGroupBox::TCustomGroupBox;
};

}  // namespace vcl
