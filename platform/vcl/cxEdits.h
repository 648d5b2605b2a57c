// The DevExpress-shaped editors. Each text editor is a windowed control around one inner editor,
// which fills it, and Properties.ReadOnly and Style.Color reach that inner editor; a radio group
// has no inner editor but one button per item, each a child of its own.
//
// When their handlers run: OnChange when the user (or code) changes the value, OnClick when a
// radio group's item is chosen; loading or scrolling a record runs neither, so a screen's
// handlers that clear and switch other fields never fire just because a record was shown.
#pragma once

#include <string>

#include "Controls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "db/DataSource.h"
#include "rtl/Classes.h"
#include "rtl/Variant.h"

namespace vcl {

class TcxCustomEdit;

class TcxEditProperties {
 public:
  bool ReadOnly() const;
  void SetReadOnly(bool r);

 private:
  friend class TcxCustomEdit;
  explicit TcxEditProperties(TcxCustomEdit& edit) : edit_(edit) {}
  TcxCustomEdit& edit_;
};

class TcxEditStyle {
 public:
  TColor Color() const;
  void SetColor(TColor c);

 private:
  friend class TcxCustomEdit;
  explicit TcxEditStyle(TcxCustomEdit& edit) : edit_(edit) {}
  TcxCustomEdit& edit_;
};

// DataBinding of the data-aware editors.
class TcxDBEditDataBinding {
 public:
  bde::TDataSource* DataSource() const;
  void SetDataSource(bde::TDataSource* s);
  const std::string& DataField() const;
  void SetDataField(std::string f);
  bde::TField* Field() const;

 private:
  friend class TcxCustomDBTextEdit;
  friend class TcxDBRadioGroup;
  explicit TcxDBEditDataBinding(TcxCustomEdit& edit) : edit_(edit) {}
  TcxCustomEdit& edit_;
};

class TcxCustomEdit : public TWinControl {
  RTL_CLASS(TcxCustomEdit, TWinControl)
 public:
  explicit TcxCustomEdit(rtl::TComponent* AOwner);
  ~TcxCustomEdit() override;
  // The inner editor; none in a radio group.
  TWinControl* InnerControl() const { return inner_; }
  TcxEditProperties& Properties() { return properties_; }
  TcxEditStyle& Style() { return style_; }
  bool ReadOnly() const override;
  void SetReadOnly(bool r) override;
  std::string DisplayText() const override;
  rtl::TNotifyEvent OnChange;

  // The editor is focused as a whole: the focus is in its inner editor, which hands its text
  // to the field on exit before the editor's OnExit runs, and whose keys are the editor's.
  QWidget* FocusWidget() const override;
  bool WantsKey(Word key, TShiftState shift) const override;
  void KeyPress(char16_t& key) override;
  void DoEnter() override;
  void DoExit() override;
  void PostPending() override;

 protected:
  bool OwnsFocusOf(const TWinControl* child) const override { return child && child == inner_; }
  void CreateWidget() override;
  void SetInner(TWinControl* inner);  // once, from the constructor
  // The inner editor's value changed; `loading` when a record was shown.
  void InnerChanged(bool loading);

 private:
  friend class TcxDBEditDataBinding;
  TWinControl* inner_ = nullptr;
  TcxEditProperties properties_;
  TcxEditStyle style_;
};

// The text editors share their inner edit's text.
class TcxCustomTextEdit : public TcxCustomEdit {
  RTL_CLASS(TcxCustomTextEdit, TcxCustomEdit)
 public:
  using TcxCustomEdit::TcxCustomEdit;
  std::string Text() const;
  void SetText(const std::string& t);
};

// A date editor for "dd/mm/yyyy"; 0 is the empty date.
class TcxDateEdit : public TcxCustomTextEdit {
  RTL_CLASS(TcxDateEdit, TcxCustomTextEdit)
 public:
  explicit TcxDateEdit(rtl::TComponent* AOwner);
  rtl::TDateTime Date() const;  // raises when the text is not a date
  void SetDate(rtl::TDateTime d);
};

class TcxCustomDBTextEdit : public TcxCustomTextEdit {
  RTL_CLASS(TcxCustomDBTextEdit, TcxCustomTextEdit)
 public:
  explicit TcxCustomDBTextEdit(rtl::TComponent* AOwner);
  TcxDBEditDataBinding& DataBinding() { return binding_; }

 private:
  TcxDBEditDataBinding binding_;
};

class TcxDBDateEdit : public TcxCustomDBTextEdit {
  RTL_CLASS(TcxDBDateEdit, TcxCustomDBTextEdit)
 public:
  explicit TcxDBDateEdit(rtl::TComponent* AOwner);
  rtl::TDateTime Date() const;
  void SetDate(rtl::TDateTime d);
};

// A number editor; the value goes to the field as typed, by the format settings.
class TcxDBCalcEdit : public TcxCustomDBTextEdit {
  RTL_CLASS(TcxDBCalcEdit, TcxCustomDBTextEdit)
 public:
  explicit TcxDBCalcEdit(rtl::TComponent* AOwner);
  double Value() const;  // 0 when empty; raises when the text is not a number
};

class TcxDBMaskEdit : public TcxCustomDBTextEdit {
  RTL_CLASS(TcxDBMaskEdit, TcxCustomDBTextEdit)
 public:
  explicit TcxDBMaskEdit(rtl::TComponent* AOwner);
  // Properties.EditMask.
  std::string EditMask() const;
  void SetEditMask(std::string m);
};

// The memo editors, whose Enter is a new line (the screens ask for this class).
class TcxCustomMemo : public TcxCustomDBTextEdit {
  RTL_CLASS(TcxCustomMemo, TcxCustomDBTextEdit)
 public:
  using TcxCustomDBTextEdit::TcxCustomDBTextEdit;
};

class TcxDBMemo : public TcxCustomMemo {
  RTL_CLASS(TcxDBMemo, TcxCustomMemo)
 public:
  explicit TcxDBMemo(rtl::TComponent* AOwner);
};

// Properties.Items: one button per item, a child of the group; ItemIndex -1 when none is
// chosen; Properties.Columns lays the buttons in columns. The caption heads the group's frame.
class TcxCustomRadioGroup : public TcxCustomEdit {
  RTL_CLASS(TcxCustomRadioGroup, TcxCustomEdit)
 public:
  explicit TcxCustomRadioGroup(rtl::TComponent* AOwner);
  rtl::TStringList& Items() { return items_.Items(); }
  const rtl::TStringList& Items() const { return items_.Items(); }
  int ItemIndex() const { return items_.ItemIndex(); }
  // Runs OnClick, as a choice from code did on the platform.
  void SetItemIndex(int i);
  int Columns() const { return items_.Columns(); }
  void SetColumns(int c) { items_.SetColumns(c); }
  int ButtonCount() const { return items_.ButtonCount(); }
  TGroupButton* Buttons(int i) const { return items_.Buttons(i); }
  bool ReadOnly() const override { return items_.ReadOnly(); }
  void SetReadOnly(bool r) override { items_.SetReadOnly(r); }
  std::string DisplayText() const override { return items_.DisplayText(); }
  void SetBounds(int l, int t, int w, int h) override;
  bool CanFocus() const override { return false; }  // its buttons take the focus

 protected:
  void SetItemIndexQuietly(int i) { items_.ChooseQuietly(i); }
  void CreateWidget() override;
  QRect AlignRect() const override;
  void ApplyCaption() override;
  void ApplyEnabled() override;

 private:
  TRadioItems items_;
};

class TcxRadioGroup : public TcxCustomRadioGroup {
  RTL_CLASS(TcxRadioGroup, TcxCustomRadioGroup)
 public:
  using TcxCustomRadioGroup::TcxCustomRadioGroup;
};

// On a field: Values holds the field's text for each item; without values the captions are
// stored. A choice from code is the user's: it edits the row and runs OnClick.
class TcxDBRadioGroup : public detail::DBRadioGroup<TcxCustomRadioGroup> {
  RTL_CLASS(TcxDBRadioGroup, TcxCustomRadioGroup)
 public:
  explicit TcxDBRadioGroup(rtl::TComponent* AOwner);
  TcxDBEditDataBinding& DataBinding() { return binding_; }

 private:
  TcxDBEditDataBinding binding_;
};

}  // namespace vcl
