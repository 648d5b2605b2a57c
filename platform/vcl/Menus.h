// Popup menus whose items carry the screens' keyboard shortcuts.
#pragma once

#include <string>
#include <vector>

#include "Keys.h"
#include "rtl/Classes.h"

namespace vcl {

class TMenuItem : public rtl::TComponent {
  RTL_CLASS(TMenuItem, rtl::TComponent)
 public:
  explicit TMenuItem(rtl::TComponent* AOwner);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  bool IsLine() const { return caption_ == "-"; }
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut s) { shortCut_ = s; }
  bool Enabled() const { return enabled_; }
  // As a control's: a locked item stays off whoever enables it.
  void SetEnabled(bool e) {
    if (!(e && enabledLocked_)) enabled_ = e;
  }
  bool EnabledLocked() const { return enabledLocked_; }
  void SetEnabledLocked(bool l) { enabledLocked_ = l; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool Checked() const { return checked_; }
  void SetChecked(bool c) { checked_ = c; }
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string h) { hint_ = std::move(h); }

  // Sub-items in order; an item added here leaves any parent it had.
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(i); }
  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  TMenuItem* Parent() const { return parent_; }
  // The enabled-or-not item of this shortcut among the visible items, depth first.
  TMenuItem* FindShortCut(TShortCut sc);

  // Runs OnClick.
  virtual void Click();
  rtl::TNotifyEvent OnClick;

 private:
  std::string caption_;
  std::string hint_;
  TShortCut shortCut_ = scNone;
  bool enabled_ = true;
  bool enabledLocked_ = false;
  bool visible_ = true;
  bool checked_ = false;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
};

class TPopupMenu : public rtl::TComponent {
  RTL_CLASS(TPopupMenu, rtl::TComponent)
 public:
  explicit TPopupMenu(rtl::TComponent* AOwner);
  ~TPopupMenu() override;
  TMenuItem* Items() { return &root_; }
  // Adds a new item owned by this menu's owner, as the form designer does.
  TMenuItem* AddItem(const std::string& name, const std::string& caption,
                     TShortCut shortCut = scNone, rtl::TNotifyEvent onClick = {});
  // An enabled item with this shortcut runs its click and consumes the key; a disabled one
  // consumes nothing.
  bool IsShortCut(TShortCut sc);
  void Popup(int x, int y);
  rtl::TObject* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(rtl::TObject* c) { popupComponent_ = c; }
  rtl::TNotifyEvent OnPopup;

 private:
  TMenuItem root_;
  rtl::TObject* popupComponent_ = nullptr;
};

}  // namespace vcl
