// Objects, components and string lists as the platform's class library had them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "SysUtils.h"

namespace rtl {

// A component name that is not an identifier or is taken among its owner's components.
class EComponentError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EComponentError"; }
};

// An index outside a string list, a change a sorted list does not allow, a refused duplicate.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EStringListError"; }
};

// Class identity of our own: rules that act on "exactly this class" or "this class or derived"
// use ClassName() and InheritsFrom(), which do not depend on C++ RTTI across libraries.
// Each class declares RTL_CLASS(TName, TParent) in its body.
class TObject {
 public:
  virtual ~TObject();
  static const char* StaticClassName() { return "TObject"; }
  virtual const char* ClassName() const { return "TObject"; }
  // True when this object's class is `className` or derives from it (exact spelling).
  virtual bool InheritsFrom(std::string_view className) const { return className == "TObject"; }
};

#define RTL_CLASS(Name, Parent)                                   \
 public:                                                          \
  static const char* StaticClassName() {                          \
    return #Name;                                                 \
  }                                                               \
  const char* ClassName() const override {                        \
    return #Name;                                                 \
  }                                                               \
  bool InheritsFrom(std::string_view className) const override {  \
    return className == #Name || Parent::InheritsFrom(className); \
  }                                                               \
                                                                  \
 private:

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
  RTL_CLASS(TPersistent, TObject)
};

enum class TOperation { opInsert, opRemove };

// A component is owned by its Owner, which frees it; freeing a component removes it from its
// owner and tells every component that asked for a free notification. Owned components are
// created with new: the owner deletes them.
class TComponent : public TPersistent {
  RTL_CLASS(TComponent, TPersistent)
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  long Tag() const { return tag_; }
  void SetTag(long t) { tag_ = t; }

  // Owned components in creation order.
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(i); }
  TComponent* FindComponent(std::string_view name) const;  // without regard to case

  void InsertComponent(TComponent* c);  // takes ownership
  void RemoveComponent(TComponent* c);  // gives it up; nobody frees it then
  void DestroyComponents();             // frees owned components, last created first

  void FreeNotification(TComponent* c);
  void RemoveFreeNotification(TComponent* c);

  // True while the destructor runs (csDestroying).
  bool Destroying() const { return destroying_; }

 protected:
  // Told when an owned component is inserted (opInsert) and when a component that this one
  // watches goes away (opRemove). The base passes removals on to the owned components, so a
  // component may keep pointers to its siblings; overrides call it.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

 private:
  void Unlink(TComponent* c);
  // Owned components by name in lower case, so that naming a form's controls stays linear.
  std::unordered_map<std::string, TComponent*> byName_;
  TComponent* owner_ = nullptr;
  std::string name_;
  long tag_ = 0;
  bool destroying_ = false;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
};

// Delphi's TStringList: items with an optional non-owning object each.
class TStringList : public TPersistent {
  RTL_CLASS(TStringList, TPersistent)
 public:
  enum class TDuplicates { dupIgnore, dupAccept, dupError };

  TStringList() = default;
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Strings(int i) const;
  void SetStrings(int i, std::string s);
  TObject* Objects(int i) const;
  void SetObjects(int i, TObject* o);

  int Add(std::string s);
  int AddObject(std::string s, TObject* o);
  void Insert(int i, std::string s);
  void Delete(int i);
  void Clear();
  int IndexOf(std::string_view s) const;  // without regard to case, as the platform compared
  void Assign(const TStringList& other);

  // name=value items; names compare without regard to case.
  std::string Names(int i) const;
  std::string ValueFromIndex(int i) const;
  std::string Values(std::string_view name) const;
  void SetValues(std::string_view name, std::string value);  // "" removes the item
  int IndexOfName(std::string_view name) const;

  // Items joined with CR LF, each followed by it; setting splits on CR LF, LF or CR.
  std::string Text() const;
  void SetText(std::string_view text);
  std::string CommaText() const;
  void SetCommaText(std::string_view text);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool s);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }

  // Changes between BeginUpdate and the matching EndUpdate call OnChange once, at the end.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();

  TNotifyEvent OnChange;

 private:
  struct Item {
    std::string text;
    TObject* object = nullptr;
  };
  void Changed();
  void Sort();
  void CheckIndex(int i, bool allowEnd = false) const;
  // Position of the first item not less than s (sorted lists), and whether it equals s.
  int Find(std::string_view s, bool& found) const;
  std::vector<Item> items_;
  int updateCount_ = 0;
  bool changedInUpdate_ = false;
  bool sorted_ = false;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
};

}  // namespace rtl
