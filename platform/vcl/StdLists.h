// Combo boxes and list boxes over a string list of items.
#pragma once

#include <string>

#include "Controls.h"
#include "rtl/Classes.h"

namespace vcl {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

// OnChange runs when the user picks or types, never when code sets ItemIndex or Text.
class TComboBox : public TWinControl {
  RTL_CLASS(TComboBox, TWinControl)
 public:
  explicit TComboBox(rtl::TComponent* AOwner);
  rtl::TStringList& Items() { return items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);
  std::string Text() const { return text_; }
  void SetText(const std::string& t);
  std::string DisplayText() const override { return text_; }
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle s);
  bool Sorted() const { return items_.Sorted(); }
  void SetSorted(bool s) { items_.SetSorted(s); }
  int DropDownCount = 8;
  rtl::TNotifyEvent OnChange;
  // The user picked or typed: runs OnChange (a data-aware box marks its field first).
  virtual void Change() {
    if (OnChange) OnChange(this);
  }
  // What the user's choice of item `i` does (a click in the list, a script's choice).
  void UserSelect(int i);

 protected:
  void CreateWidget() override;

 private:
  void Rebuild();
  rtl::TStringList items_;
  int itemIndex_ = -1;
  std::string text_;
  TComboBoxStyle style_ = csDropDown;
  bool updating_ = false;
};

class TListBox : public TWinControl {
  RTL_CLASS(TListBox, TWinControl)
 public:
  explicit TListBox(rtl::TComponent* AOwner);
  rtl::TStringList& Items() { return items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);
  bool Sorted() const { return items_.Sorted(); }
  void SetSorted(bool s) { items_.SetSorted(s); }
  std::string DisplayText() const override;
  void UserSelect(int i);

 protected:
  void CreateWidget() override;
  void ApplyColor() override;

 private:
  void Rebuild();
  rtl::TStringList items_;
  int itemIndex_ = -1;
  bool updating_ = false;
};

}  // namespace vcl
