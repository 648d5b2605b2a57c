#include "Classes.h"

#include <algorithm>

namespace rtl {

TObject::~TObject() = default;

namespace {

bool IsValidIdent(std::string_view s) {
  const auto alpha = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (s.empty() || !alpha(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(),
                     [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

void AddOnce(std::vector<TComponent*>& v, TComponent* c) {
  if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

void EraseOne(std::vector<TComponent*>& v, TComponent* c) {
  const auto it = std::find(v.begin(), v.end(), c);
  if (it != v.end()) v.erase(it);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // Nothing may leave a destructor: a watcher that throws is not told again.
  while (!freeNotifies_.empty()) {
    TComponent* c = freeNotifies_.back();
    freeNotifies_.pop_back();
    EraseOne(c->freeNotifies_, this);
    try {
      c->Notification(this, TOperation::opRemove);
    } catch (...) {
    }
  }
  DestroyComponents();
  if (owner_ != nullptr) {
    try {
      owner_->RemoveComponent(this);
    } catch (...) {
    }
  }
}

void TComponent::SetName(std::string name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError("'" + name + "' is not a valid component name");
  if (owner_ != nullptr) {
    if (!name.empty()) {
      TComponent* other = owner_->FindComponent(name);
      if (other != nullptr && other != this)
        throw EComponentError("A component named " + name + " already exists");
    }
    if (!name_.empty()) owner_->byName_.erase(LowerCase(name_));
    if (!name.empty()) owner_->byName_[LowerCase(name)] = this;
  }
  name_ = std::move(name);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  const auto it = byName_.find(LowerCase(name));
  return it == byName_.end() ? nullptr : it->second;
}

void TComponent::InsertComponent(TComponent* c) {
  if (c == nullptr || c->owner_ == this) return;
  for (const TComponent* o = this; o != nullptr; o = o->owner_)
    if (o == c) throw EComponentError("A component cannot own itself or its owners");
  if (!c->name_.empty() && FindComponent(c->name_) != nullptr)
    throw EComponentError("A component named " + c->name_ + " already exists");
  if (c->owner_ != nullptr) c->owner_->RemoveComponent(c);
  components_.push_back(c);
  c->owner_ = this;
  if (!c->name_.empty()) byName_[LowerCase(c->name_)] = c;
  Notification(c, TOperation::opInsert);
}

void TComponent::Unlink(TComponent* c) {
  EraseOne(components_, c);
  if (!c->name_.empty()) byName_.erase(LowerCase(c->name_));
  c->owner_ = nullptr;
}

void TComponent::RemoveComponent(TComponent* c) {
  if (c == nullptr || c->owner_ != this) return;
  Unlink(c);
  if (!destroying_) Notification(c, TOperation::opRemove);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    Unlink(c);
    delete c;
  }
}

void TComponent::FreeNotification(TComponent* c) {
  if (c == nullptr || c == this) return;
  // Both ways: whichever goes first tells the other.
  AddOnce(freeNotifies_, c);
  AddOnce(c->freeNotifies_, this);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
  if (c == nullptr) return;
  EraseOne(freeNotifies_, c);
  EraseOne(c->freeNotifies_, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation != TOperation::opRemove || AComponent == nullptr) return;
  RemoveFreeNotification(AComponent);
  // A component told here may free others: recheck the bound on every step.
  for (std::size_t i = components_.size(); i-- > 0;)
    if (i < components_.size()) components_[i]->Notification(AComponent, Operation);
}

// ---------------------------------------------------------------------------------------------
// TStringList

namespace {

bool NeedsQuotes(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',';
  });
}

}  // namespace

void TStringList::CheckIndex(int i, bool allowEnd) const {
  if (i < 0 || i > Count() || (i == Count() && !allowEnd))
    throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
}

const std::string& TStringList::Strings(int i) const {
  CheckIndex(i);
  return items_[static_cast<std::size_t>(i)].text;
}

void TStringList::SetStrings(int i, std::string s) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(i);
  items_[static_cast<std::size_t>(i)].text = std::move(s);
  Changed();
}

TObject* TStringList::Objects(int i) const {
  CheckIndex(i);
  return items_[static_cast<std::size_t>(i)].object;
}

void TStringList::SetObjects(int i, TObject* o) {
  CheckIndex(i);
  items_[static_cast<std::size_t>(i)].object = o;
  Changed();
}

int TStringList::Find(std::string_view s, bool& found) const {
  const auto it = std::lower_bound(
      items_.begin(), items_.end(), s,
      [](const Item& a, std::string_view b) { return CompareText(a.text, b) < 0; });
  found = it != items_.end() && CompareText(it->text, s) == 0;
  return static_cast<int>(it - items_.begin());
}

int TStringList::Add(std::string s) {
  return AddObject(std::move(s), nullptr);
}

int TStringList::AddObject(std::string s, TObject* o) {
  int at = Count();
  if (sorted_) {
    bool found = false;
    at = Find(s, found);
    if (found) {
      if (duplicates_ == TDuplicates::dupIgnore) return at;
      if (duplicates_ == TDuplicates::dupError)
        throw EStringListError("String list does not allow duplicates");
      // Accepted duplicates go after their equals, in the order they came.
      while (at < Count() && CompareText(items_[static_cast<std::size_t>(at)].text, s) == 0) ++at;
    }
  }
  items_.insert(items_.begin() + at, Item{std::move(s), o});
  Changed();
  return at;
}

void TStringList::Insert(int i, std::string s) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(i, true);
  items_.insert(items_.begin() + i, Item{std::move(s), nullptr});
  Changed();
}

void TStringList::Delete(int i) {
  CheckIndex(i);
  items_.erase(items_.begin() + i);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

int TStringList::IndexOf(std::string_view s) const {
  if (sorted_) {
    bool found = false;
    const int i = Find(s, found);
    return found ? i : -1;
  }
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (SameText(items_[i].text, s)) return static_cast<int>(i);
  return -1;
}

void TStringList::Assign(const TStringList& other) {
  if (&other == this) return;
  const std::vector<Item> copy = other.items_;
  BeginUpdate();
  try {
    Clear();
    for (const Item& it : copy) AddObject(it.text, it.object);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStringList::Names(int i) const {
  const std::string& s = Strings(i);
  const auto p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::ValueFromIndex(int i) const {
  const std::string& s = Strings(i);
  const auto p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

int TStringList::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::string_view s = items_[i].text;
    const auto p = s.find('=');
    if (p != std::string_view::npos && SameText(s.substr(0, p), name)) return static_cast<int>(i);
  }
  return -1;
}

std::string TStringList::Values(std::string_view name) const {
  const int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValues(std::string_view name, std::string value) {
  const int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string item = std::string(name) + "=" + value;
  if (i < 0) {
    Add(std::move(item));
  } else if (sorted_) {
    // A sorted list takes no replacement in place; the item moves to its new position.
    BeginUpdate();
    try {
      Delete(i);
      Add(std::move(item));
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  } else {
    SetStrings(i, std::move(item));
  }
}

std::string TStringList::Text() const {
  std::string out;
  for (const Item& it : items_) {
    out += it.text;
    out += "\r\n";
  }
  return out;
}

void TStringList::SetText(std::string_view text) {
  BeginUpdate();
  try {
    Clear();
    std::size_t i = 0;
    while (i < text.size()) {
      const auto e = text.find_first_of("\r\n", i);
      const auto end = e == std::string_view::npos ? text.size() : e;
      Add(std::string(text.substr(i, end - i)));
      i = end;
      if (i < text.size() && text[i] == '\r') ++i;
      if (i < text.size() && text[i] == '\n') ++i;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStringList::CommaText() const {
  if (items_.size() == 1 && items_[0].text.empty()) return "\"\"";
  std::string out;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& s = items_[i].text;
    if (NeedsQuotes(s)) {
      out += '"';
      out += StringReplaceAll(s, "\"", "\"\"");
      out += '"';
    } else {
      out += s;
    }
  }
  return out;
}

void TStringList::SetCommaText(std::string_view text) {
  // Items are separated by commas or blanks; a quoted item keeps blanks and commas, and a
  // doubled quote inside it is one quote.
  const auto blank = [&](std::size_t i) {
    return i < text.size() && static_cast<unsigned char>(text[i]) <= ' ';
  };
  BeginUpdate();
  try {
    Clear();
    std::size_t i = 0;
    while (blank(i)) ++i;
    while (i < text.size()) {
      std::string s;
      if (text[i] == '"') {
        for (++i; i < text.size(); ++i) {
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              s += '"';
              ++i;
            } else {
              ++i;
              break;
            }
          } else {
            s += text[i];
          }
        }
      } else {
        const std::size_t start = i;
        while (i < text.size() && !blank(i) && text[i] != ',') ++i;
        s.assign(text.substr(start, i - start));
      }
      Add(std::move(s));
      while (blank(i)) ++i;
      if (i < text.size() && text[i] == ',') {
        if (i + 1 == text.size()) Add(std::string());
        do {
          ++i;
        } while (blank(i));
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStringList::SetSorted(bool s) {
  if (s == sorted_) return;
  sorted_ = s;
  if (sorted_) Sort();
}

void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return CompareText(a.text, b.text) < 0; });
  Changed();
}

void TStringList::EndUpdate() {
  if (updateCount_ == 0 || --updateCount_ > 0 || !changedInUpdate_) return;
  changedInUpdate_ = false;
  Changed();
}

void TStringList::Changed() {
  if (updateCount_ > 0) {
    changedInUpdate_ = true;
    return;
  }
  if (OnChange) OnChange(this);
}

}  // namespace rtl
