// The DevExpress-shaped editors. Each is a windowed control around one inner editor (the radio
// groups around one button per item), which fills it; Properties.ReadOnly and Style.Color reach
// the inner editor.
//
// When their handlers run: OnChange when the user (or code) changes the value, OnClick when a
// radio group's item is chosen; loading or scrolling a record runs neither, so a screen's
// handlers that clear and switch other fields never fire just because a record was shown.
#pragma once

#include <string>

#include "Controls.h"
#include "db/DataSource.h"
#include "rtl/Classes.h"
#include "rtl/Variant.h"

namespace vcl {

class TcxCustomEdit;
class TDBEdit;
class TDBRadioGroup;
class TRadioGroup;
class TMaskEdit;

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
  TWinControl* InnerControl() const { return inner_; }
  TcxEditProperties& Properties() { return properties_; }
  TcxEditStyle& Style() { return style_; }
  bool ReadOnly() const override;
  void SetReadOnly(bool r) override;
  std::string DisplayText() const override;
  rtl::TNotifyEvent OnChange;

 protected:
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

class TcxDBMemo : public TcxCustomDBTextEdit {
  RTL_CLASS(TcxDBMemo, TcxCustomDBTextEdit)
 public:
  explicit TcxDBMemo(rtl::TComponent* AOwner);
};

// Properties.Items: one button per item; ItemIndex -1 when none is chosen.
class TcxRadioGroup : public TcxCustomEdit {
  RTL_CLASS(TcxRadioGroup, TcxCustomEdit)
 public:
  explicit TcxRadioGroup(rtl::TComponent* AOwner);
  rtl::TStringList& Items();
  int ItemIndex() const;
  void SetItemIndex(int i);  // runs OnClick, as a choice from code did on the platform
  int ButtonCount() const;
  TWinControl* Buttons(int i) const;
  void SetCaption(const std::string& c);
};

// Values holds the field's text for each item; without values the captions are stored.
class TcxDBRadioGroup : public TcxCustomEdit {
  RTL_CLASS(TcxDBRadioGroup, TcxCustomEdit)
 public:
  explicit TcxDBRadioGroup(rtl::TComponent* AOwner);
  TcxDBEditDataBinding& DataBinding() { return binding_; }
  rtl::TStringList& Items();
  rtl::TStringList& Values();
  int ItemIndex() const;
  void SetItemIndex(int i);  // the user's choice from code: edits the row, runs OnClick
  int ButtonCount() const;
  TWinControl* Buttons(int i) const;
  void SetCaption(const std::string& c);

 private:
  TcxDBEditDataBinding binding_;
};

}  // namespace vcl
