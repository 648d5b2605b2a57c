#include "Menus.h"

#include <algorithm>

#include "Application.h"

namespace vcl {

TMenuItem::TMenuItem(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  if (parent_) parent_->Remove(this);
  // Sub-items owned elsewhere only lose their parent here.
  for (TMenuItem* i : items_) i->parent_ = nullptr;
}

void TMenuItem::Add(TMenuItem* item) {
  if (item->parent_) item->parent_->Remove(item);
  item->parent_ = this;
  items_.push_back(item);
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut sc) {
  for (TMenuItem* i : items_) {
    if (!i->visible_) continue;
    if (i->shortCut_ == sc && !i->IsLine()) return i;
    if (TMenuItem* sub = i->FindShortCut(sc)) return sub;
  }
  return nullptr;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(rtl::TComponent* AOwner) : rtl::TComponent(AOwner), root_(nullptr) {}

TPopupMenu::~TPopupMenu() = default;

TMenuItem* TPopupMenu::AddItem(const std::string& name, const std::string& caption,
                               TShortCut shortCut, rtl::TNotifyEvent onClick) {
  auto* item = new TMenuItem(Owner() ? Owner() : this);
  if (!name.empty()) item->SetName(name);
  item->SetCaption(caption);
  item->SetShortCut(shortCut);
  item->OnClick = std::move(onClick);
  root_.Add(item);
  return item;
}

bool TPopupMenu::IsShortCut(TShortCut sc) {
  if (sc == scNone) return false;
  TMenuItem* item = root_.FindShortCut(sc);
  if (!item || !item->Enabled()) return false;
  item->Click();
  return true;
}

void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup(this);
  Application().Interaction().Popup(*this, x, y);
}

}  // namespace vcl
