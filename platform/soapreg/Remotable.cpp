/*
 * Gives a generic object built from a class's type information one slot per property, in
 * root-first order, each slot holding a tagged value and a _Specified flag. Setters look a
 * property up by name, check the value against the property's declared type, store it and mark it
 * specified. The object, array and document setters hand the previous value back to the caller.
 * Getters return a zero, empty or null default when the slot is unset or holds another kind of
 * value, but throw for an unknown name. An atomic count and an optional hook follow construction
 * and destruction, and the destructor frees owned objects class by class from the most derived
 * one.
 */
#include "Remotable.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "rtl/SysUtils.h"

namespace soapreg {
namespace {

// Both constructors raise this only once they succeed, and the destructor lowers it at its very
// end, so a constructor that throws leaves no counted object.
std::atomic<std::size_t> live{0};
TRemotable::TDestroyHook destroyHook = nullptr;

// A string-kind type counts as text whatever its scalar tag, as do the String and WideString
// scalars.
bool IsText(const TTypeInfo& t) {
  return t.Scalar == TScalar::String || t.Scalar == TScalar::WideString ||
         t.Kind == TTypeKind::StringType;
}

// Byte is included, so SetInteger accepts Byte properties, while SetArray moves Byte elements out
// to the Bytes vector.
bool IsWhole(const TTypeInfo& t) {
  return t.Scalar == TScalar::Integer || t.Scalar == TScalar::Int64 ||
         t.Scalar == TScalar::SmallInt || t.Scalar == TScalar::Byte;
}

// Int64 and every other scalar fall through to true. For example, SetInteger on a SmallInt
// property with 40000 throws, while -32768 is stored.
bool InRange(TScalar s, std::int64_t v) {
  switch (s) {
    case TScalar::Byte:
      return v >= 0 && v <= 255;
    case TScalar::SmallInt:
      return v >= -32768 && v <= 32767;
    case TScalar::Integer:
      return v >= std::numeric_limits<std::int32_t>::min() &&
             v <= std::numeric_limits<std::int32_t>::max();
    default:
      return true;
  }
}

// Every rejection goes through here with a message of the form "Class.Prop: reason". Being
// noreturn, it lets the const Find end without a return statement.
[[noreturn]] void Wrong(const TTypeInfo& cls, std::string_view prop, const std::string& why) {
  throw rtl::Exception(cls.Name + "." + std::string(prop) + ": " + why);
}

}  // namespace

TRemotable::TRemotable(const TTypeInfo& cls) : class_(&cls) {
  // The type is checked before any slot is built or the count is raised.
  if (cls.Kind != TTypeKind::Class) throw rtl::Exception(cls.Name + " is not a remotable class");
  // This builds one slot per property across the whole inheritance chain, root class first. The
  // destructor relies on that order to find each class's own slots at the tail.
  for (const TPropInfo* p : cls.AllProps()) slots_.push_back({p, {}, false});
  ++live;
}

// The bool only selects this overload. The builtin value types get no slots, so any property
// setter or getter on them throws through Find.
TRemotable::TRemotable(const TTypeInfo& builtin, bool) : class_(&builtin) {
  ++live;
}

TRemotable::~TRemotable() {
  // The hook sees the object before any value it owns is freed, so a test can record that a parent
  // goes before its children.
  if (destroyHook != nullptr) destroyHook(*this);
  // Class by class from the most derived: its arrays of objects, element by element, then its
  // object fields, in declaration order; then what the parent declares.
  std::size_t end = slots_.size();
  for (const TTypeInfo* t = class_; t != nullptr && end > 0; t = t->Parent) {
    // A class's own slots are the last Props.size() of those still unvisited. For a class with 3
    // properties over a parent with 2, the first pass covers slots 2 to 4 and the second slots 0
    // to 1. std::min keeps begin from wrapping below zero.
    const std::size_t begin = end - std::min(end, t->Props.size());
    for (std::size_t i = begin; i < end; ++i) {
      auto* items = std::get_if<TRemotableArray>(&slots_[i].V);
      if (items == nullptr) continue;
      for (auto& slot : items->Objects) {
        // Moving the element out first leaves its array slot nil while that object's destructor
        // and hook run.
        std::unique_ptr<TRemotable> held = std::move(slot);
        held.reset();
      }
      items->Objects.clear();
    }
    for (std::size_t i = begin; i < end; ++i) {
      auto* obj = std::get_if<std::unique_ptr<TRemotable>>(&slots_[i].V);
      if (obj == nullptr) continue;
      // As with array elements, the property already reads as nil while the nested object is
      // destroyed.
      std::unique_ptr<TRemotable> held = std::move(*obj);
      held.reset();
    }
    end = begin;
  }
  --live;
}

std::size_t TRemotable::LiveCount() {
  return live;
}

void TRemotable::SetDestroyHook(TDestroyHook hook) {
  destroyHook = hook;
}

TRemotable::Slot& TRemotable::Find(std::string_view prop) {
  // The non-const lookup reuses the const search and casts the result back, since the object
  // itself is not const here.
  return const_cast<Slot&>(static_cast<const TRemotable*>(this)->Find(prop));
}

const TRemotable::Slot& TRemotable::Find(std::string_view prop) const {
  // The search is linear and by exact name. If a parent and a child declare the same name, the
  // parent's slot comes first and is the one found.
  for (const Slot& s : slots_)
    if (s.Prop->Name == prop) return s;
  Wrong(*class_, prop, "the class has no such property");
}

void TRemotable::Stored(Slot& s) {
  // Only optional properties track presence. A required property's flag stays false even after a
  // set, and IsStored treats it as stored anyway.
  if (s.Prop->Optional()) s.Specified = true;
}

void TRemotable::SetString(std::string_view prop, std::string value) {
  Slot& s = Find(prop);
  if (!IsText(*s.Prop->Type)) Wrong(*class_, prop, "not a text property");
  s.V = std::move(value);
  Stored(s);
}

void TRemotable::SetInteger(std::string_view prop, std::int64_t value) {
  Slot& s = Find(prop);
  if (!IsWhole(*s.Prop->Type)) Wrong(*class_, prop, "not a whole-number property");
  if (!InRange(s.Prop->Type->Scalar, value))
    Wrong(*class_, prop, std::to_string(value) + " is out of the range of " + s.Prop->Type->Name);
  s.V = value;
  Stored(s);
}

void TRemotable::SetDouble(std::string_view prop, double value) {
  Slot& s = Find(prop);
  if (s.Prop->Type->Scalar != TScalar::Double) Wrong(*class_, prop, "not a Double property");
  s.V = value;
  Stored(s);
}

void TRemotable::SetBoolean(std::string_view prop, bool value) {
  Slot& s = Find(prop);
  if (s.Prop->Type->Scalar != TScalar::Boolean) Wrong(*class_, prop, "not a Boolean property");
  s.V = value;
  Stored(s);
}

void TRemotable::SetEnum(std::string_view prop, std::string_view identifier) {
  Slot& s = Find(prop);
  const TTypeInfo& t = *s.Prop->Type;
  if (t.Kind != TTypeKind::Enumeration) Wrong(*class_, prop, "not an enumeration property");
  // The stored value is the identifier's position: with Values {"low","mid","high"}, "high" stores
  // 2. Matching is exact and case-sensitive.
  const auto it = std::find(t.Values.begin(), t.Values.end(), identifier);
  if (it == t.Values.end())
    Wrong(*class_, prop, t.Name + " has no value " + std::string(identifier));
  s.V = static_cast<std::int64_t>(it - t.Values.begin());
  Stored(s);
}

void TRemotable::SetVariant(std::string_view prop, rtl::Variant value) {
  Slot& s = Find(prop);
  if (s.Prop->Type->Scalar != TScalar::Variant) Wrong(*class_, prop, "not a Variant property");
  s.V = std::move(value);
  Stored(s);
}

std::unique_ptr<TRemotable> TRemotable::SetObject(std::string_view prop,
                                                  std::unique_ptr<TRemotable> obj) {
  Slot& s = Find(prop);
  const TTypeInfo& t = *s.Prop->Type;
  if (!t.IsObject()) Wrong(*class_, prop, "not an object property");
  // A null obj skips the check and clears the property. InheritsFrom compares type-info addresses,
  // so the object's class must be the property's type object itself or descend from it.
  if (obj && !obj->ClassType().InheritsFrom(t))
    Wrong(*class_, prop, "holds a " + t.Name + ", not a " + obj->ClassType().Name);
  std::unique_ptr<TRemotable> old;
  // Only an object already in the slot is handed back, and an unset slot returns null. The caller
  // then owns the old object, and it is freed when the result is dropped.
  if (auto* held = std::get_if<std::unique_ptr<TRemotable>>(&s.V)) old = std::move(*held);
  s.V = std::move(obj);
  Stored(s);
  return old;
}

TRemotableArray TRemotable::SetArray(std::string_view prop, TRemotableArray items) {
  Slot& s = Find(prop);
  const TTypeInfo& t = *s.Prop->Type;
  if (t.Kind != TTypeKind::Array || t.Element == nullptr)
    Wrong(*class_, prop, "not an array property");
  const TTypeInfo& e = *t.Element;
  // Objects go with classes and the two builtin object types, Bytes with Byte, Strings with text,
  // and Integers with the other whole numbers and enumerations. An empty array passes every test.
  const bool objects = e.IsObject(), bytes = e.Scalar == TScalar::Byte;
  const bool texts = IsText(e), wholes = (IsWhole(e) && !bytes) || e.Kind == TTypeKind::Enumeration;
  if ((!objects && !items.Objects.empty()) || (!texts && !items.Strings.empty()) ||
      (!wholes && !items.Integers.empty()) || (!bytes && !items.Bytes.empty()))
    Wrong(*class_, prop, "holds items of " + e.Name);
  // Nil entries are allowed. Every other object must be of the element type or a descendant of it.
  for (const auto& o : items.Objects)
    if (o && !o->ClassType().InheritsFrom(e))
      Wrong(*class_, prop, "holds items of " + e.Name + ", not " + o->ClassType().Name);
  TRemotableArray old;
  // The previous array goes back to the caller together with ownership of its objects. An unset
  // slot returns an empty array.
  if (auto* held = std::get_if<TRemotableArray>(&s.V)) old = std::move(*held);
  s.V = std::move(items);
  Stored(s);
  return old;
}

IXMLDocument TRemotable::SetDocument(std::string_view prop, IXMLDocument doc) {
  Slot& s = Find(prop);
  if (s.Prop->Type->Scalar != TScalar::XmlDocument) Wrong(*class_, prop, "not a document property");
  IXMLDocument old;
  // The previous shared reference is returned, or null if none was set, and the caller's copy
  // keeps that document alive.
  if (auto* held = std::get_if<IXMLDocument>(&s.V)) old = std::move(*held);
  s.V = std::move(doc);
  Stored(s);
  return old;
}

std::string TRemotable::GetString(std::string_view prop) const {
  // A slot that is unset or holds another kind yields the empty string rather than an error; only
  // an unknown name throws. The other getters follow the same rule.
  const auto* v = std::get_if<std::string>(&Find(prop).V);
  return v ? *v : std::string();
}

std::int64_t TRemotable::GetInteger(std::string_view prop) const {
  const auto* v = std::get_if<std::int64_t>(&Find(prop).V);
  return v ? *v : 0;
}

double TRemotable::GetDouble(std::string_view prop) const {
  const auto* v = std::get_if<double>(&Find(prop).V);
  return v ? *v : 0.0;
}

bool TRemotable::GetBoolean(std::string_view prop) const {
  const auto* v = std::get_if<bool>(&Find(prop).V);
  return v ? *v : false;
}

std::string TRemotable::GetEnum(std::string_view prop) const {
  const Slot& s = Find(prop);
  const auto* v = std::get_if<std::int64_t>(&s.V);
  const std::vector<std::string>& values = s.Prop->Type->Values;
  // An unset property reads as ordinal 0, so it yields the first identifier. An ordinal past the
  // end of the list gives the empty string.
  const std::size_t ordinal = v ? static_cast<std::size_t>(*v) : 0;
  return ordinal < values.size() ? values[ordinal] : std::string();
}

const rtl::Variant& TRemotable::GetVariant(std::string_view prop) const {
  // The defaults are function-local statics, so a reference can be returned even when nothing is
  // stored.
  static const rtl::Variant empty;
  const auto* v = std::get_if<rtl::Variant>(&Find(prop).V);
  return v ? *v : empty;
}

TRemotable* TRemotable::GetObject(std::string_view prop) const {
  const auto* v = std::get_if<std::unique_ptr<TRemotable>>(&Find(prop).V);
  // The pointer is borrowed. The property still owns the object, and the pointer stays valid only
  // until the property is set again or this object is destroyed.
  return v ? v->get() : nullptr;
}

const TRemotableArray& TRemotable::GetArray(std::string_view prop) const {
  static const TRemotableArray empty;
  const auto* v = std::get_if<TRemotableArray>(&Find(prop).V);
  return v ? *v : empty;
}

const IXMLDocument& TRemotable::GetDocument(std::string_view prop) const {
  static const IXMLDocument none;
  const auto* v = std::get_if<IXMLDocument>(&Find(prop).V);
  return v ? *v : none;
}

bool TRemotable::IsStored(std::string_view prop) const {
  const Slot& s = Find(prop);
  // Required properties always count as stored; optional ones count only after a setter has run on
  // them.
  return !s.Prop->Optional() || s.Specified;
}

bool TRemotable::Specified(std::string_view prop) const {
  // This is the raw flag, which stays false for every required property because Stored never sets
  // it for them.
  return Find(prop).Specified;
}

// Both value classes pass their builtin scalar entry to the slot-less constructor. ClassType()
// then names TXSDateTime or TXSDecimal, and SetObject accepts them for properties typed with that
// same builtin entry.
TXSDateTime::TXSDateTime(std::string text)
    : TRemotable(Builtin(TScalar::DateTime), true), Text(std::move(text)) {}

TXSDecimal::TXSDecimal(std::string text)
    : TRemotable(Builtin(TScalar::Decimal), true), Text(std::move(text)) {}

}  // namespace soapreg
