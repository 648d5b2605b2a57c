// Panels, bevels, images and radio groups.
#pragma once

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
  void ApplyGeometry() override;

 private:
  void ShowPicture();
  TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool proportional_ = false;
};

// One item button of a radio group (the group owns it and is its parent).
class TGroupButton : public TRadioButton {
  RTL_CLASS(TGroupButton, TRadioButton)
 public:
  explicit TGroupButton(rtl::TComponent* AOwner) : TRadioButton(AOwner) {}
  void Click() override;
  void CheckQuietly(bool c) { SetCheckedQuietly(c); }
};

// Setting ItemIndex from code runs OnClick, as on the platform; SetItemIndexQuietly is for a
// data-aware group loading a record.
class TCustomRadioGroup : public TCustomGroupBox {
  RTL_CLASS(TCustomRadioGroup, TCustomGroupBox)
 public:
  explicit TCustomRadioGroup(rtl::TComponent* AOwner);
  rtl::TStringList& Items() { return items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);
  int Columns() const { return columns_; }
  void SetColumns(int c);
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  TGroupButton* Buttons(int i) const { return buttons_.at(i); }
  bool ReadOnly() const override { return readOnly_; }
  void SetReadOnly(bool r) override { readOnly_ = r; }
  std::string DisplayText() const override;
  void SetBounds(int l, int t, int w, int h) override;
  bool CanFocus() const override;

 protected:
  void SetItemIndexQuietly(int i);
  void ApplyEnabled() override;

 private:
  friend class TGroupButton;
  void ButtonClicked(TGroupButton* b);
  void Rebuild();
  void Arrange();
  rtl::TStringList items_;
  std::vector<TGroupButton*> buttons_;
  int itemIndex_ = -1;
  int columns_ = 1;
  bool readOnly_ = false;
  bool updating_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
  RTL_CLASS(TRadioGroup, TCustomRadioGroup)
 public:
  using TCustomRadioGroup::TCustomRadioGroup;
};

}  // namespace vcl
