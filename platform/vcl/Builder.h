// Forms written as data: a typed control builder, a table of controls built by one function,
// and one-line binding of events to a form's handlers.
//
//   Panel1 = Make<TPanel>(this, this, "Panel1").Align(alTop).Height(58);
//   BuildControls(*this, DS_Empresa, {
//       {Label_Cidade, "Label_Cidade", "Panel1", {8, 6, 120, 16}, "Cidade"},
//       {DBEdit_Cidade, "DBEdit_Cidade", "Panel1", {8, 24, 160, 21}, "", "CIDADE"},
//   });
//   Bind(B_Novo->OnClick, this, &TF_Empresa::B_NovoClick);
//
// A mistake in a table (an unknown parent, a field on a control that shows none) is a
// programming error: building raises with the control's name, so the first test that creates
// the form shows it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Forms.h"

namespace bde {
class TDataSource;
}

namespace vcl {

// Splits "a|b|c", the way a table writes a list of items or values.
std::vector<std::string> SplitItems(std::string_view items);

// Raises the builder's error for the control `name`.
[[noreturn]] void BuildError(std::string_view name, const std::string& what);

// Chained setters over one control just made; converts to the control's pointer.
template <class T>
class Maker {
 public:
  explicit Maker(T* c) : c_(c) {}
  operator T*() const { return c_; }
  T* operator->() const { return c_; }
  T* Get() const { return c_; }

  Maker Bounds(int left, int top, int width, int height) const {
    c_->SetBounds(left, top, width, height);
    return *this;
  }
  Maker Width(int w) const {
    c_->SetWidth(w);
    return *this;
  }
  Maker Height(int h) const {
    c_->SetHeight(h);
    return *this;
  }
  Maker Align(TAlign a) const {
    c_->SetAlign(a);
    return *this;
  }
  Maker Caption(const std::string& caption) const {
    c_->SetCaption(caption);  // the class's own where it has one (a cx radio group's)
    return *this;
  }
  // The hint, shown.
  Maker Hint(const std::string& hint) const {
    c_->SetHint(hint);
    c_->SetShowHint(true);
    return *this;
  }
  Maker Color(TColor color) const {
    c_->SetColor(color);
    return *this;
  }
  Maker Enabled(bool e) const {
    c_->SetEnabled(e);
    return *this;
  }
  Maker Visible(bool v) const {
    c_->SetVisible(v);
    return *this;
  }
  Maker ReadOnly(bool r) const {
    c_->SetReadOnly(r);
    return *this;
  }
  Maker Popup(TPopupMenu* menu) const {
    c_->SetPopupMenu(menu);
    return *this;
  }
  Maker TabOrder(int order) const requires std::is_base_of_v<TWinControl, T> {
    c_->SetTabOrder(order);
    return *this;
  }
  Maker TabStop(bool t) const requires std::is_base_of_v<TWinControl, T> {
    c_->SetTabStop(t);
    return *this;
  }
  // A data-aware control's data source and field.
  Maker Field(bde::TDataSource* source, const std::string& field) const {
    if constexpr (requires(T * c, const std::string& f) { c->DataBinding().SetDataField(f); }) {
      c_->DataBinding().SetDataSource(source);
      c_->DataBinding().SetDataField(field);
    } else if constexpr (requires(T * c, const std::string& f) { c->SetDataField(f); }) {
      c_->SetDataSource(source);
      c_->SetDataField(field);
    } else {
      BuildError(c_->Name(), "shows no field, so it cannot show \"" + field + "\"");
    }
    return *this;
  }
  // A grid's or a navigator's data source.
  Maker Source(bde::TDataSource* source) const requires requires(T* c, bde::TDataSource* s) {
    c->SetDataSource(s);
  }
  {
    c_->SetDataSource(source);
    return *this;
  }
  // A lookup box's list: the rows of `list`, keyed by `keyField`, showing `listField`.
  Maker Lookup(bde::TDataSource* list, const std::string& keyField,
               const std::string& listField) const requires requires(T* c, bde::TDataSource* s) {
    c->SetListSource(s);
  }
  {
    c_->SetListSource(list);
    c_->SetKeyField(keyField);
    c_->SetListField(listField);
    return *this;
  }
  // A combo box's or radio group's items, "a|b|c".
  Maker Items(std::string_view items) const {
    if constexpr (requires(T * c) { c->Items().Add(std::string()); }) {
      for (std::string& item : SplitItems(items)) c_->Items().Add(std::move(item));
    } else {
      BuildError(c_->Name(), "has no items for \"" + std::string(items) + "\"");
    }
    return *this;
  }
  // What a data-aware control stores: a check box's "checked|unchecked", a radio group's value
  // for each item, "a|b|c".
  Maker Values(std::string_view values) const {
    const std::vector<std::string> v = SplitItems(values);
    if constexpr (requires(T * c) { c->SetValueChecked(std::string()); }) {
      if (v.size() != 2)
        BuildError(c_->Name(), "needs \"checked|unchecked\", not \"" + std::string(values) + "\"");
      c_->SetValueChecked(v[0]);
      c_->SetValueUnchecked(v[1]);
    } else if constexpr (requires(T * c) { c->Values().Add(std::string()); }) {
      for (const std::string& s : v) c_->Values().Add(s);
    } else {
      BuildError(c_->Name(), "stores no values for \"" + std::string(values) + "\"");
    }
    return *this;
  }
  Maker FontStyle(TFontStyles style) const {
    c_->Font().SetStyle(style);  // the control's own font from now on
    return *this;
  }
  Maker FontColor(TColor color) const {
    c_->Font().SetColor(color);
    return *this;
  }
  // Any other property through its setter: `.Set(&TPanel::SetBevelOuter, bvNone)`.
  template <class C, class P, class V>
  Maker Set(void (C::*setter)(P), V&& value) const {
    static_assert(std::is_base_of_v<C, T>, "the setter belongs to another class");
    (c_->*setter)(std::forward<V>(value));
    return *this;
  }
  // Anything else, on the control itself.
  template <class F>
  Maker With(F&& setup) const {
    std::forward<F>(setup)(*c_);
    return *this;
  }

 private:
  T* c_;
};

// A control of class T owned by `owner` (a form frees it), named, inside `parent` (none when
// nullptr), with its setters to chain.
template <class T>
Maker<T> Make(rtl::TComponent* owner, TWinControl* parent, const std::string& name) {
  auto* c = new T(owner);
  c->SetName(name);
  if (parent) c->SetParent(parent);
  return Maker<T>(c);
}
// A component that sits in no control (a menu, a query, a data source), owned by `owner`.
template <class T>
T* Make(rtl::TComponent* owner, const std::string& name) {
  auto* c = new T(owner);
  c->SetName(name);
  return c;
}

// Where a table's control goes: its bounds, or its alignment with the one size that counts
// (the height at the top or bottom, the width at the left or right, none for the client).
struct Place {
  constexpr Place() = default;
  constexpr Place(int l, int t, int w, int h)
      : left(l), top(t), width(w), height(h), bounds(true) {}
  int left = 0, top = 0, width = 0, height = 0;
  bool bounds = false;  // false: the class's own bounds stay
  TAlign align = alNone;
  int size = 0;
};
constexpr Place Aligned(TAlign align, int size = 0) {
  Place p;
  p.align = align;
  p.size = size;
  return p;
}

struct ControlRow;
class TableBuild;
using RowBuilder = TControl* (*)(const ControlRow&, TableBuild&);

// The class of a row's control and the member, if any, that receives it.
class ControlKind {
 public:
  // The member's own class; the member gets the control.
  template <class T>
  // Implicit, so that a row starts with its member.
  ControlKind(T*& member) : build_(&BuildRow<T>), member_(&member) {}
  template <class T>
  static ControlKind Of() {
    return ControlKind(&BuildRow<T>);
  }
  TControl* Build(const ControlRow& row, TableBuild& table) const { return build_(row, table); }
  void* Member() const { return member_; }

 private:
  explicit ControlKind(RowBuilder b) : build_(b) {}
  template <class T>
  static TControl* BuildRow(const ControlRow& row, TableBuild& table);
  RowBuilder build_;
  void* member_ = nullptr;
};

// A control of class T with no member to receive it.
template <class T>
ControlKind Kind() {
  return ControlKind::Of<T>();
}

// One control of a table. The parent is a control made earlier in the table or already on the
// form ("" is the form); the field is on the table's data source; items and values are "a|b|c"
// (see Maker::Items and Maker::Values); a tab order is applied once the whole table stands.
struct ControlRow {
  ControlKind kind;
  std::string_view name;
  std::string_view parent;
  Place place = {};
  std::string_view caption = {};
  std::string_view field = {};
  std::string_view items = {};
  std::string_view values = {};
  int tabOrder = -1;
};

// Builds the rows in order on `form`, which owns every control.
void BuildControls(TForm& form, bde::TDataSource* source, std::initializer_list<ControlRow> rows);
inline void BuildControls(TForm& form, std::initializer_list<ControlRow> rows) {
  BuildControls(form, nullptr, rows);
}

// The state of one BuildControls call, for the rows.
class TableBuild {
 public:
  TableBuild(TForm& form, bde::TDataSource* source) : form_(form), source_(source) {}
  TForm& Form() const { return form_; }
  bde::TDataSource* Source() const { return source_; }
  TWinControl* Parent(const ControlRow& row) const;
  void Built(const ControlRow& row, TControl* c);
  void ApplyTabOrders();

 private:
  TForm& form_;
  bde::TDataSource* source_;
  std::unordered_map<std::string_view, TWinControl*> windows_;  // this table's, by name
  std::vector<std::pair<int, TWinControl*>> tabOrders_;
};

template <class T>
TControl* ControlKind::BuildRow(const ControlRow& row, TableBuild& table) {
  Maker<T> m = Make<T>(&table.Form(), table.Parent(row), std::string(row.name));
  const Place& p = row.place;
  if (p.bounds) m.Bounds(p.left, p.top, p.width, p.height);
  if (p.align == alTop || p.align == alBottom) m.Height(p.size);
  if (p.align == alLeft || p.align == alRight) m.Width(p.size);
  if (p.align != alNone) m.Align(p.align);
  if (!row.caption.empty()) m.Caption(std::string(row.caption));
  if (!row.field.empty()) {
    if (!table.Source())
      BuildError(row.name,
                 "shows \"" + std::string(row.field) + "\" of a table without a data source");
    m.Field(table.Source(), std::string(row.field));
  }
  if (!row.items.empty()) m.Items(row.items);
  if (!row.values.empty()) m.Values(row.values);
  if (row.tabOrder >= 0 && !std::is_base_of_v<TWinControl, T>)
    BuildError(row.name, "takes no focus, so it has no tab order");
  if (void* member = row.kind.Member()) *static_cast<T**>(member) = m.Get();
  return m.Get();
}

// Binds a form's handler to an event: `Bind(B_Novo->OnClick, this, &TF_Empresa::B_NovoClick)`.
// A virtual handler is called as the form's own override.
template <class Form, class Base, class R, class... A>
void Bind(std::function<R(A...)>& event, Form* form,
          std::type_identity_t<R> (Base::*handler)(std::type_identity_t<A>...));

// A form's handler as an event's value, for an event given when it is made (a menu item's).
template <class Form, class Base, class R, class... A>
std::function<R(A...)> Handler(Form* form, R (Base::*handler)(A...)) {
  static_assert(std::is_base_of_v<Base, Form>, "the handler belongs to another form");
  return [form, handler](A... args) -> R {
    return (static_cast<Base*>(form)->*handler)(std::forward<A>(args)...);
  };
}

template <class Form, class Base, class R, class... A>
void Bind(std::function<R(A...)>& event, Form* form,
          std::type_identity_t<R> (Base::*handler)(std::type_identity_t<A>...)) {
  event = Handler(form, handler);
}

}  // namespace vcl
