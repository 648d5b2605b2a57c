// Data-aware controls: each holds a TFieldDataLink to one field of a data source's current row.
//
// When the click handlers run: loading or scrolling a record never runs OnClick or OnChange of a
// check box, radio group or combo box (they load through the quiet setters); a user's click, a
// script's click and a change made from code (SetChecked, SetItemIndex) do, after the dataset
// went into edit state, as the screens' handlers expect to clear and switch fields there.
// An edit shows the field's text on every load; its OnChange runs then too, as it did on the
// platform, but only typing marks the link modified.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ExtCtrls.h"
#include "Mask.h"
#include "Scoped.h"
#include "StdCtrls.h"
#include "StdLists.h"
#include "db/DataSource.h"
#include "db/Fields.h"

namespace vcl {

// The data source and field a control shows, shared by the controls below.
class TDBFieldBinding {
 public:
  bde::TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(bde::TDataSource* s) { link_.SetDataSource(s); }
  const std::string& DataField() const { return link_.FieldName(); }
  void SetDataField(std::string name) { link_.SetFieldName(std::move(name)); }
  bde::TField* Field() const { return link_.Field(); }
  bde::TFieldDataLink& DataLink() { return link_; }
  // True while the control is showing the field: a change then is nothing the user did.
  bool Loading() const { return loading_; }

 protected:
  TDBFieldBinding() = default;
  ~TDBFieldBinding() = default;
  // Puts the dataset into edit state for a change the user is making; false when it cannot.
  // The row shown again on the way must not overwrite that change, so loads wait meanwhile.
  bool StartEdit();
  bde::TFieldDataLink link_;
  bool loading_ = false;
  bool entering_ = false;  // inside StartEdit
};

// What every data-aware control does with its field, written once over the control `Base`:
// the guarded load, the change that starts an edit or is refused, the exit that hands pending
// text to the field, ReadOnly through the link. A control supplies ShowField (the field onto
// the control, through its quiet setters) and StoreField (the control's value into the field).
namespace detail {
// A control that takes the focus hands its pending change over when it is left.
template <class Base>
class PostOnExit : public Base {
 public:
  using Base::Base;
  void DoExit() override {
    PostPending();
    Base::DoExit();
  }

 protected:
  virtual void PostPending() = 0;
};
template <class Base>
using DBControlBase =
    std::conditional_t<std::is_base_of_v<TWinControl, Base>, PostOnExit<Base>, Base>;
}  // namespace detail

template <class Base>
class TDBControl : public detail::DBControlBase<Base>, public TDBFieldBinding {
 public:
  explicit TDBControl(rtl::TComponent* AOwner) : detail::DBControlBase<Base>(AOwner) {
    link_.OnDataChange = [this](rtl::TObject*) { LoadField(); };
    link_.OnUpdateData = [this](rtl::TObject*) { StoreField(); };
  }
  bool ReadOnly() const override { return link_.ReadOnly(); }
  void SetReadOnly(bool r) override {
    link_.SetReadOnly(r);
    Base::SetReadOnly(r);  // the control's own look, where it has one
  }

 protected:
  virtual void ShowField() = 0;
  virtual void StoreField() = 0;
  void LoadField() {
    if (entering_) return;
    detail::ScopedFlag loading(loading_);
    ShowField();
  }
  // The pending change reaches the field (before OnExit runs, when the control is left); an
  // error keeps the focus in the control. Over a windowed control it is the control's own
  // PostPending, which the form's closing calls too.
  void PostPending() {
    if (link_.IsModified()) link_.UpdateRecord();
  }
  // The user typed or picked: true to go on to OnChange. The dataset goes into edit first;
  // `keep` then puts back what the user did where the edit's reload touched it. False when the
  // field cannot change: the control shows the field again.
  template <class Keep>
  bool AcceptChange(Keep&& keep) {
    if (loading_ || !Field()) return true;
    if (!StartEdit()) {
      link_.Reset();
      return false;
    }
    keep();
    link_.Modified();
    return true;
  }
  bool AcceptChange() {
    return AcceptChange([] {});
  }
  // The user chose a state (a click): as AcceptChange, and the choice reaches the field at
  // once, so the click handler reads the field already switched.
  template <class Keep>
  bool AcceptChoice(Keep&& keep) {
    if (loading_ || !Field()) return true;
    if (!StartEdit()) {
      LoadField();  // no click happened
      return false;
    }
    keep();
    link_.Modified();
    link_.UpdateRecord();
    return true;
  }
};

class TDBEdit : public TDBControl<TCustomMaskEdit> {
  RTL_CLASS(TDBEdit, TCustomMaskEdit)
 public:
  explicit TDBEdit(rtl::TComponent* AOwner);
  char16_t PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char16_t c);
  // A password shows its characters as PasswordChar.
  std::string DisplayText() const override;
  // Validates the mask and hands the text to the field; an error keeps the focus here, and
  // OnExit runs only after the field has the text.
  void DoExit() override;
  // On a number field only digits, a sign and the decimal comma are typed.
  void KeyPress(char16_t& key) override;
  void Change() override;
  bool WantsKey(Word key, TShiftState shift) const override;
  // The mask is checked before the field gets the text.
  void PostPending() override;

 protected:
  void ApplyEditor() override;
  bool QtEvent(QObject* watched, QEvent* e) override;
  void ShowField() override;
  void StoreField() override;

 private:
  char16_t passwordChar_ = 0;
  std::string fieldMask_;  // the mask taken from the field, so a mask set here is kept
};

class TDBMemo : public TDBControl<TCustomMemo> {
  RTL_CLASS(TDBMemo, TCustomMemo)
 public:
  explicit TDBMemo(rtl::TComponent* AOwner);
  void Change() override;

 protected:
  void ShowField() override;
  void StoreField() override;
};

class TDBCheckBox : public TDBControl<TCheckBox> {
  RTL_CLASS(TDBCheckBox, TCheckBox)
 public:
  explicit TDBCheckBox(rtl::TComponent* AOwner);
  // Texts of the field for each state; several accepted values are separated by ';' (the first
  // is the one written).
  const std::string& ValueChecked() const { return valueChecked_; }
  void SetValueChecked(std::string v);
  const std::string& ValueUnchecked() const { return valueUnchecked_; }
  void SetValueUnchecked(std::string v);
  // A change of state (user or code): the dataset goes into edit state first; refused when it
  // cannot, with the box left as it was.
  void Click() override;

 protected:
  void ShowField() override;
  void StoreField() override;

 private:
  std::string valueChecked_ = "True";
  std::string valueUnchecked_ = "False";
};

class TDBComboBox : public TDBControl<TComboBox> {
  RTL_CLASS(TDBComboBox, TComboBox)
 public:
  explicit TDBComboBox(rtl::TComponent* AOwner);
  void Change() override;

 protected:
  void ShowField() override;
  void StoreField() override;
};

namespace detail {
// A radio group on a field, over a group of either family (the plain one here, the DevExpress
// one in cxEdits.h). Values holds the field's text for each item; without values the item
// captions are stored.
template <class Group>
class DBRadioGroup : public TDBControl<Group> {
 public:
  explicit DBRadioGroup(rtl::TComponent* AOwner) : TDBControl<Group>(AOwner) {
    values_.OnChange = [this](rtl::TObject*) { this->LoadField(); };
  }
  rtl::TStringList& Values() { return values_; }
  // The field's text the group stands for ("" with no item chosen).
  std::string Value() const { return ItemValue(this->ItemIndex()); }
  // A choice (user or code): the dataset goes into edit state first and the choice reaches the
  // field before OnClick; refused, the group shows the field again.
  void Click() override {
    const int wanted = this->ItemIndex();
    if (this->AcceptChoice([&] { this->SetItemIndexQuietly(wanted); })) Group::Click();
  }

 protected:
  void ShowField() override {
    bde::TField* f = this->Field();
    const std::string t = f ? f->Text() : std::string();
    int index = -1;
    for (int i = 0; i < this->ButtonCount() && index < 0 && f; ++i)
      if (ItemValue(i) == t) index = i;
    this->SetItemIndexQuietly(index);
  }
  void StoreField() override {
    if (bde::TField* f = this->Field()) f->SetText(Value());
  }

 private:
  std::string ItemValue(int i) const {
    if (i < 0) return {};
    if (i < values_.Count()) return values_.Strings(i);
    return i < this->Items().Count() ? StripAccelerators(this->Items().Strings(i)) : std::string();
  }
  rtl::TStringList values_;
};
}  // namespace detail

class TDBRadioGroup : public detail::DBRadioGroup<TCustomRadioGroup> {
  RTL_CLASS(TDBRadioGroup, TCustomRadioGroup)
 public:
  using DBRadioGroup::DBRadioGroup;
};

// A picture in a blob field. Changing the picture from code stores it in the field at once.
class TDBImage : public TDBControl<TImage> {
  RTL_CLASS(TDBImage, TImage)
 public:
  explicit TDBImage(rtl::TComponent* AOwner);

 protected:
  void ShowField() override;
  void StoreField() override {}  // the picture reached the field as it changed

 private:
  void PictureChanged();
};

// Shows ListField of the row of ListSource whose KeyField equals this control's field, and
// writes the chosen row's key into the field.
class TDBLookupComboBox : public TDBControl<TComboBox> {
  RTL_CLASS(TDBLookupComboBox, TComboBox)
 public:
  explicit TDBLookupComboBox(rtl::TComponent* AOwner);
  ~TDBLookupComboBox() override;
  bde::TDataSource* ListSource() const;
  void SetListSource(bde::TDataSource* s);
  const std::string& KeyField() const { return keyField_; }
  void SetKeyField(std::string f);
  const std::string& ListField() const { return listField_; }
  void SetListField(std::string f);
  // The key of the chosen row ("" when none).
  std::string KeyValue() const;
  void Change() override;

 protected:
  void ShowField() override;
  void StoreField() override;

 private:
  class ListLink;
  void LoadList();
  std::unique_ptr<ListLink> listLink_;
  std::string keyField_, listField_;
  std::vector<std::string> keys_;  // one per item, in list order
};

// RxLib's data-aware date edit: a masked edit for "dd/mm/yyyy" over a date field.
class TDBDateEdit : public TDBEdit {
  RTL_CLASS(TDBDateEdit, TDBEdit)
 public:
  explicit TDBDateEdit(rtl::TComponent* AOwner);
  // 0 when empty; raises when the text is not a date.
  rtl::TDateTime Date() const;
  void SetDate(rtl::TDateTime d);
};

enum TNavigateBtn {
  nbFirst,
  nbPrior,
  nbNext,
  nbLast,
  nbInsert,
  nbDelete,
  nbEdit,
  nbPost,
  nbCancel,
  nbRefresh
};
using TButtonSet = unsigned;
inline constexpr TButtonSet NavButton(TNavigateBtn b) {
  return 1u << b;
}
inline constexpr TButtonSet nbAllButtons = (1u << (nbRefresh + 1)) - 1;

class TSpeedButton;

// A row of buttons over a data source; only VisibleButtons are shown, side by side.
class TDBNavigator : public TWinControl {
  RTL_CLASS(TDBNavigator, TWinControl)
 public:
  explicit TDBNavigator(rtl::TComponent* AOwner);
  ~TDBNavigator() override;
  bde::TDataSource* DataSource() const;
  void SetDataSource(bde::TDataSource* s);
  TButtonSet VisibleButtons() const { return visible_; }
  void SetVisibleButtons(TButtonSet b);
  // Deleting asks first ("Excluir o registro?") when on.
  bool ConfirmDelete = true;
  TSpeedButton* Button(TNavigateBtn b) const { return buttons_[b]; }
  // What pressing a button does; BeforeAction may raise EAbort to stop it.
  void BtnClick(TNavigateBtn b);
  std::function<void(rtl::TObject* Sender, TNavigateBtn Button)> BeforeAction;
  std::function<void(rtl::TObject* Sender, TNavigateBtn Button)> OnNavClick;
  void SetBounds(int l, int t, int w, int h) override;

 protected:
  void CreateWidget() override;

 private:
  class Link;
  void UpdateButtons();
  void Arrange();
  std::unique_ptr<Link> link_;
  TSpeedButton* buttons_[nbRefresh + 1] = {};
  TButtonSet visible_ = nbAllButtons;
};

}  // namespace vcl
