// Panels, bevels, images and radio groups.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "StdCtrls.h"

namespace vcl {

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
  RTL_CLASS(TPanel, TWinControl)
 public:
  explicit TPanel(rtl::TComponent* AOwner);
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel b);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel b);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);

 protected:
  void CreateWidget() override;
  void ApplyCaption() override;

 private:
  void Repaint();
  TPanelBevel bevelOuter_ = bvRaised;
  TPanelBevel bevelInner_ = bvNone;
  TAlignment alignment_ = taCenter;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
  RTL_CLASS(TBevel, TGraphicControl)
 public:
  explicit TBevel(rtl::TComponent* AOwner);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape s);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle s);

 protected:
  void CreateWidget() override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

class TImage : public TGraphicControl {
  RTL_CLASS(TImage, TGraphicControl)
 public:
  explicit TImage(rtl::TComponent* AOwner);
  TPicture& Picture() { return picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool s);
  bool Center() const { return center_; }
  void SetCenter(bool c);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool p);

 protected:
  void CreateWidget() override;
  void ApplyGeometry() override;

 private:
  void ShowPicture();
  TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool proportional_ = false;
};

class TRadioItems;

// One item button of a radio group (the group owns it and is its parent).
class TGroupButton : public TRadioButton {
  RTL_CLASS(TGroupButton, TRadioButton)
 public:
  TGroupButton(rtl::TComponent* AOwner, TRadioItems& items) : TRadioButton(AOwner), items_(items) {}
  void Click() override;
  void CheckQuietly(bool c) { SetCheckedQuietly(c); }

 private:
  TRadioItems& items_;
};

// The items of a radio group with one button each, the buttons being the group's own children
// (a routine that walks a container's children walks into them), in columns top to bottom. A
// group of either family holds one: `area` is the group's client area for the buttons, and
// `choose` its SetItemIndex, which a button's click calls unless the group is read-only.
class TRadioItems {
 public:
  TRadioItems(TWinControl& group, std::function<QRect()> area, std::function<void(int)> choose);
  TRadioItems(const TRadioItems&) = delete;
  TRadioItems& operator=(const TRadioItems&) = delete;
  rtl::TStringList& Items() { return items_; }
  const rtl::TStringList& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  // Chooses item `i` (out of range: none) without a click; false when it was chosen already.
  bool Choose(int i);
  void ChooseQuietly(int i);
  int Columns() const { return columns_; }
  void SetColumns(int c);
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  TGroupButton* Buttons(int i) const { return buttons_.at(i); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r) { readOnly_ = r; }
  std::string DisplayText() const;
  void Arrange();
  void SetEnabled(bool e);

 private:
  friend class TGroupButton;
  void ButtonClicked(TGroupButton* b);
  void Rebuild();
  TWinControl& group_;
  std::function<QRect()> area_;
  std::function<void(int)> choose_;
  rtl::TStringList items_;
  std::vector<TGroupButton*> buttons_;
  int itemIndex_ = -1;
  int columns_ = 1;
  bool readOnly_ = false;
  bool updating_ = false;
};

// Setting ItemIndex from code runs OnClick, as on the platform; SetItemIndexQuietly is for a
// data-aware group loading a record.
class TCustomRadioGroup : public TCustomGroupBox {
  RTL_CLASS(TCustomRadioGroup, TCustomGroupBox)
 public:
  explicit TCustomRadioGroup(rtl::TComponent* AOwner);
  rtl::TStringList& Items() { return items_.Items(); }
  const rtl::TStringList& Items() const { return items_.Items(); }
  int ItemIndex() const { return items_.ItemIndex(); }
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
  void ApplyEnabled() override;

 private:
  TRadioItems items_;
};

class TRadioGroup : public TCustomRadioGroup {
  RTL_CLASS(TRadioGroup, TCustomRadioGroup)
 public:
  using TCustomRadioGroup::TCustomRadioGroup;
};

}  // namespace vcl
