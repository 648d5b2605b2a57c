/*
 * Keeps the plug-in's SOAP catalogues in one heap object reached through a function-local pointer:
 * Initialization creates it and bumps a generation counter, Finalization destroys it, and every
 * accessor throws while it is absent. Each registration that succeeds appends a journal record
 * holding pointers to the entry it changed, plus operation and part indices. The manifest text is
 * rebuilt from those pointers when asked, so it shows each entry's current state. Entries live
 * behind unique_ptr, so pointers in lookup maps and journal records stay valid as the owning
 * vectors grow; bad or repeated input is refused with an rtl::Exception prefixed by the unit name.
 */
#include "InvokeRegistry.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace soapreg {
namespace {

// Everything one load creates, destroyed together when the pointer from Current() is reset; infos
// holds the adopted declarations.
struct Registries {
  TInvokableClassRegistry invokable;
  TRemotableTypeRegistry types;
  std::vector<TUnitInfos> infos;
  std::vector<TRegistration> journal;
};

// A function-local static, so the pointer is initialized on first use; it is null before
// Initialization and after Finalization.
std::unique_ptr<Registries>& Current() {
  static std::unique_ptr<Registries> r;
  return r;
}

Registries& Live() {
  if (!Current())
    throw rtl::Exception("The SOAP registries do not exist outside the plug-in's load");
  return *Current();
}

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// The returned reference points into the journal vector and is valid only until the next append,
// so callers fill it at once. The unit string is kept by address and must outlive the journal.
TRegistration& Journal(int step, TRegistration::TCall call, const std::string& unit) {
  TRegistration& r = Live().journal.emplace_back();
  r.Step = step;
  r.Call = call;
  r.UnitName = &unit;
  return r;
}

TRegistration& Journal(int step, TRegistration::TCall call, const TInterfaceEntry& e) {
  TRegistration& r = Journal(step, call, e.Info->Unit);
  r.Interface = &e;
  return r;
}

// The position of op in e's operation vector by pointer difference; op must point into that same
// vector.
std::uint32_t IndexOf(const TInterfaceEntry& e, const TOperationEntry* op) {
  return static_cast<std::uint32_t>(op - e.Operations.data());
}

[[noreturn]] void Refuse(const std::string& unit, const std::string& what) {
  throw rtl::Exception(unit + ": " + what);
}

}  // namespace

// A linear search by declared name; RegisterInterface refuses repeated names, so at most one entry
// matches.
const TOperationEntry* TInterfaceEntry::Find(std::string_view op) const {
  for (const TOperationEntry& o : Operations)
    if (o.Decl->Name == op) return &o;
  return nullptr;
}

// Returns the text between the first and the last double quote, so [ArrayItemName="Table1"] gives
// Table1. Text with fewer than two quotes comes back whole, and an unregistered property gives an
// empty string.
std::string TTypeEntry::ItemName(std::string_view prop) const {
  const auto it = ItemNames.find(prop);
  if (it == ItemNames.end()) return {};
  // [ArrayItemName="x"]
  const std::string& t = it->second;
  const auto open = t.find('"'), close = t.rfind('"');
  return open != std::string::npos && close > open ? t.substr(open + 1, close - open - 1) : t;
}

// The invokable registry.

TInterfaceEntry& TInvokableClassRegistry::Entry(const TInterfaceInfo& info) {
  // The name must map to an entry built from this very info object; a different info with the same
  // name is refused as unregistered.
  const auto it = byName_.find(info.Name);
  if (it == byName_.end() || it->second->Info != &info)
    Refuse(info.Unit, "the interface " + info.Name + " is not registered");
  return *it->second;
}

void TInvokableClassRegistry::RegisterInterface(const TInterfaceInfo& info, std::string_view ns,
                                                std::string_view encoding,
                                                std::string_view nsRole) {
  const TGUID guid = InterfaceGUID(info.Unit, info.Name);
  if (byName_.count(info.Name) != 0 || FindInterface(guid) != nullptr)
    Refuse(info.Unit, "the interface " + info.Name + " is registered twice");
  auto e = std::make_unique<TInterfaceEntry>();
  e->Info = &info;
  e->GUID = guid;
  e->Namespace = ns;
  e->NamespaceRole = nsRole;
  e->Encoding = encoding;
  // Operations follow info.Methods in order and point at its elements, so that vector must not
  // change afterwards; a repeated method name, such as an overload, is refused.
  for (const TMethodDecl& m : info.Methods) {
    if (std::any_of(e->Operations.begin(), e->Operations.end(),
                    [&](const TOperationEntry& o) { return o.Decl->Name == m.Name; }))
      Refuse(info.Unit, "the operation " + info.Name + "." + m.Name + " is declared twice");
    e->Operations.push_back({&m, {}, {}, {}});
  }
  // The entry is indexed and journaled before it is moved into entries_; moving the unique_ptr
  // keeps the object's address, so both pointers stay good.
  byName_[info.Name] = e.get();
  Journal(1, TRegistration::TCall::Interface, *e);
  entries_.push_back(std::move(e));
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const TInterfaceInfo& info,
                                                        std::string_view pattern) {
  TInterfaceEntry& e = Entry(info);
  e.ActionPattern = pattern;
  // Every %operationName% in the pattern becomes the operation's name, so
  // "urn:Svc#%operationName%" gives "urn:Svc#Get" for Get. A later call overwrites both the
  // pattern and the actions.
  for (TOperationEntry& o : e.Operations)
    o.Action = rtl::StringReplaceAll(std::string(pattern), "%operationName%", o.Decl->Name);
  Journal(2, TRegistration::TCall::SOAPAction, e);
}

void TInvokableClassRegistry::RegisterInvokeOptions(const TInterfaceInfo& info,
                                                    TInvokeOption option) {
  TInterfaceEntry& e = Entry(info);
  // Any option but ioDocument clears the flag, so a second call can switch back to rpc.
  e.Document = option == TInvokeOption::ioDocument;
  Journal(3, TRegistration::TCall::InvokeOptions, e);
}

void TInvokableClassRegistry::RegisterHeaderClass(const TInterfaceInfo& info, const TTypeInfo& cls,
                                                  std::string_view name, std::string_view ns,
                                                  bool required, THeaderMethodType methods) {
  TInterfaceEntry& e = Entry(info);
  if (!cls.Header) Refuse(info.Unit, cls.Name + " is no SOAP header class");
  e.Headers.push_back({&cls, std::string(name), std::string(ns), required, methods});
  // The header is journaled by index, not by address, because a later push_back may move the
  // Headers vector.
  Journal(4, TRegistration::TCall::HeaderClass, e).Index =
      static_cast<std::uint32_t>(e.Headers.size() - 1);
}

void TInvokableClassRegistry::RegisterMethodInfo(const TInterfaceInfo& info,
                                                 std::string_view method, std::string_view extName,
                                                 std::string_view text, int flags) {
  TInterfaceEntry& e = Entry(info);
  // Find is const; the cast only restores write access to an operation of e, which is non-const
  // here.
  auto* op = const_cast<TOperationEntry*>(e.Find(method));
  if (op == nullptr) Refuse(info.Unit, info.Name + " has no operation " + std::string(method));
  // A repeated call replaces the earlier information; since Text reads it only when asked, every
  // journal line for this operation shows the latest.
  op->MethodInfo = TMethodInfo{std::string(extName), std::string(text), flags};
  Journal(5, TRegistration::TCall::MethodInfo, e).Operation = IndexOf(e, op);
}

void TInvokableClassRegistry::RegisterParamInfo(const TInterfaceInfo& info, std::string_view method,
                                                std::string_view param, std::string_view extName,
                                                std::string_view text, int flags) {
  TInterfaceEntry& e = Entry(info);
  auto* op = const_cast<TOperationEntry*>(e.Find(method));
  if (op == nullptr) Refuse(info.Unit, info.Name + " has no operation " + std::string(method));
  // Parameter names must be unique per operation; the index journaled below survives growth of
  // ParamInfos.
  for (const TParamInfo& p : op->ParamInfos)
    if (p.Name == param)
      Refuse(info.Unit, "the parameter " + std::string(method) + "." + std::string(param) +
                            " is registered twice");
  op->ParamInfos.push_back({std::string(param), std::string(extName), std::string(text), flags});
  TRegistration& r = Journal(5, TRegistration::TCall::ParamInfo, e);
  r.Operation = IndexOf(e, op);
  r.Index = static_cast<std::uint32_t>(op->ParamInfos.size() - 1);
}

const TInterfaceEntry* TInvokableClassRegistry::FindInterface(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// A linear scan in registration order; the name overload uses the map instead.
const TInterfaceEntry* TInvokableClassRegistry::FindInterface(const TGUID& guid) const {
  for (const auto& e : entries_)
    if (e->GUID == guid) return e.get();
  return nullptr;
}

std::vector<const TInterfaceEntry*> TInvokableClassRegistry::Interfaces() const {
  std::vector<const TInterfaceEntry*> out;
  for (const auto& e : entries_) out.push_back(e.get());
  return out;
}

// The remotable type registry.

TTypeEntry& TRemotableTypeRegistry::Add(const TTypeInfo& info, std::string_view ns,
                                        std::string_view name, std::string_view extName,
                                        std::string_view nsRole) {
  // The registered name must be the type's own; only the external name may differ.
  if (name != info.Name)
    Refuse(info.Unit, "the type " + info.Name + " is registered as " + std::string(name));
  // The keys stored below view info's own Unit and Name strings, so info must outlive the
  // registry.
  auto& unit = byName_[info.Unit];
  if (unit.count(info.Name) != 0 || byInfo_.count(&info) != 0)
    Refuse(info.Unit, "the type " + info.Name + " is registered twice");
  auto e = std::make_unique<TTypeEntry>();
  e->Info = &info;
  e->Namespace = Intern(ns);
  e->NamespaceRole = Intern(nsRole);
  // An empty external name falls back to the type's own name.
  e->XmlName = extName.empty() ? name : extName;
  TTypeEntry& ref = *e;
  unit[info.Name] = e.get();
  byInfo_[&info] = e.get();
  entries_.push_back(std::move(e));
  return ref;
}

// A node-based set: its strings never move on rehash, so returned views stay valid until the
// registry is destroyed, and equal namespaces share one copy.
std::string_view TRemotableTypeRegistry::Intern(std::string_view s) {
  auto it = strings_.find(std::string(s));
  if (it == strings_.end()) it = strings_.emplace(s).first;
  return *it;
}

void TRemotableTypeRegistry::RegisterXSClass(const TTypeInfo& cls, std::string_view ns,
                                             std::string_view name, std::string_view extName,
                                             bool isScalar, TObjectMultiReference,
                                             std::string_view nsRole) {
  if (cls.Kind != TTypeKind::Class) Refuse(cls.Unit, cls.Name + " is not a class");
  if (isScalar) Refuse(cls.Unit, cls.Name + " cannot be registered as a scalar");
  // In C++17 the right side of the assignment runs first, so an Add that refuses leaves no journal
  // record.
  Journal(6, TRegistration::TCall::XSClass, cls.Unit).Type = &Add(cls, ns, name, extName, nsRole);
}

void TRemotableTypeRegistry::RegisterXSInfo(const TTypeInfo& info, std::string_view ns,
                                            std::string_view name, std::string_view extName,
                                            std::string_view nsRole) {
  if (info.Kind == TTypeKind::Class || info.Kind == TTypeKind::Scalar)
    Refuse(info.Unit, info.Name + " is not an array, enumeration or string type");
  Journal(6, TRegistration::TCall::XSInfo, info.Unit).Type = &Add(info, ns, name, extName, nsRole);
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TTypeInfo& cls, std::string_view prop,
                                                      std::string_view text) {
  // Any registered type is accepted, not only classes, since the lookup is by type information
  // alone.
  const auto it = byInfo_.find(&cls);
  if (it == byInfo_.end()) Refuse(cls.Unit, "the class " + cls.Name + " is not registered");
  const auto [at, added] = it->second->ItemNames.emplace(std::string(prop), std::string(text));
  if (!added)
    Refuse(cls.Unit,
           "the item name of " + cls.Name + "." + std::string(prop) + " is registered twice");
  TRegistration& r = Journal(6, TRegistration::TCall::ExternalPropName, cls.Unit);
  r.Type = it->second;
  // Map nodes do not move, so this pointer to the new pair stays valid as more names are added.
  r.Prop = &*at;
}

// A two-level lookup, unit first; a missing unit or name gives null.
const TTypeEntry* TRemotableTypeRegistry::Find(std::string_view unit, std::string_view name) const {
  const auto u = byName_.find(unit);
  if (u == byName_.end()) return nullptr;
  const auto it = u->second.find(name);
  return it == u->second.end() ? nullptr : it->second;
}

const TTypeEntry* TRemotableTypeRegistry::Find(const TTypeInfo& info) const {
  const auto it = byInfo_.find(&info);
  return it == byInfo_.end() ? nullptr : it->second;
}

std::vector<const TTypeEntry*> TRemotableTypeRegistry::FindByXmlName(std::string_view ns,
                                                                     std::string_view xml,
                                                                     std::string_view unit) const {
  std::vector<const TTypeEntry*> out;
  // A linear scan; an empty unit matches every unit, and namespaces are compared by content.
  for (const auto& e : entries_)
    if (e->XmlName == xml && e->Namespace == ns && (unit.empty() || e->Info->Unit == unit))
      out.push_back(e.get());
  return out;
}

std::vector<const TTypeEntry*> TRemotableTypeRegistry::FindByXmlName(std::string_view xml) const {
  std::vector<const TTypeEntry*> out;
  for (const auto& e : entries_)
    if (e->XmlName == xml) out.push_back(e.get());
  return out;
}

std::vector<const TTypeEntry*> TRemotableTypeRegistry::Types() const {
  std::vector<const TTypeEntry*> out;
  for (const auto& e : entries_) out.push_back(e.get());
  return out;
}

// The registries' life.

TInvokableClassRegistry& InvRegistry() {
  return Live().invokable;
}

TRemotableTypeRegistry& RemClassRegistry() {
  return Live().types;
}

bool RegistriesExist() {
  return Current() != nullptr;
}

namespace {
std::uint64_t generation = 0;
}

// Zero until the first Initialization; Finalization leaves it unchanged, so it only grows.
std::uint64_t Generation() {
  return generation;
}

void AdoptInfos(TUnitInfos infos) {
  Registries& r = Live();
  // Units are matched by name; the declarations are moved in and live until the registries are
  // destroyed.
  for (const TUnitInfos& u : r.infos)
    if (u.Unit == infos.Unit) Refuse(infos.Unit, "the unit registers twice");
  r.infos.push_back(std::move(infos));
}

const std::vector<TRegistration>& Registrations() {
  return Live().journal;
}

std::string TRegistration::Text() const {
  using C = TCall;
  // Type records carry no interface, so the name comes from whichever pointer the call set.
  const std::string& name = Interface ? Interface->Info->Name : Type->Info->Name;
  switch (Call) {
    case C::Interface:
      return "RegisterInterface(" + name + ", " + Quoted(Interface->Namespace) + ", " +
             Quoted(Interface->Encoding) + ")";
    case C::SOAPAction:
      return "RegisterDefaultSOAPAction(" + name + ", " + Quoted(Interface->ActionPattern) + ")";
    case C::InvokeOptions:
      return "RegisterInvokeOptions(" + name + ", " +
             (Interface->Document ? "ioDocument" : "ioDefault") + ")";
    case C::HeaderClass: {
      const THeaderEntry& h = Interface->Headers[Index];
      // The header method type has the single value hmtAll, so it is written literally.
      return "RegisterHeaderClass(" + name + ", " + h.Class->Name + ", " + Quoted(h.Name) + ", " +
             Quoted(h.Namespace) + ", " + (h.Required ? "True" : "False") + ", hmtAll)";
    }
    case C::MethodInfo: {
      const TOperationEntry& o = Interface->Operations[Operation];
      return "RegisterMethodInfo(" + name + ", " + Quoted(o.Decl->Name) + ", " +
             Quoted(o.MethodInfo->ExternalName) + ", " + Quoted(o.MethodInfo->Text) + ", " +
             std::to_string(o.MethodInfo->Flags) + ")";
    }
    case C::ParamInfo: {
      const TOperationEntry& o = Interface->Operations[Operation];
      const TParamInfo& p = o.ParamInfos[Index];
      return "RegisterParamInfo(" + name + ", " + Quoted(o.Decl->Name) + ", " + Quoted(p.Name) +
             ", " + Quoted(p.ExternalName) + ", " + Quoted(p.Text) + ", " +
             std::to_string(p.Flags) + ")";
    }
    case C::XSClass:
      // The external name argument is printed empty when it equals the own name, while
      // RegisterXSInfo drops it instead: TFoo under Foo gives RegisterXSInfo(TypeInfo(TFoo), "ns",
      // "TFoo", "Foo").
      return "RegisterXSClass(" + name + ", " + Quoted(Type->Namespace) + ", " + Quoted(name) +
             ", " + Quoted(Type->XmlName == name ? "" : Type->XmlName) + ", False, ocDefault)";
    case C::XSInfo:
      return "RegisterXSInfo(TypeInfo(" + name + "), " + Quoted(Type->Namespace) + ", " +
             Quoted(name) + (Type->XmlName == name ? "" : ", " + Quoted(Type->XmlName)) + ")";
    case C::ExternalPropName:
      return "RegisterExternalPropName(" + name + ", " + Quoted(Prop->first) + ", " +
             Quoted(Prop->second) + ")";
  }
  return {};
}

std::string Manifest() {
  std::string out;
  // Each line is the unit, a colon and the call, as in "Svc: RegisterInvokeOptions(IFoo,
  // ioDocument)".
  for (const TRegistration& r : Live().journal) out += r.Unit() + ": " + r.Text() + "\n";
  return out;
}

// An empty unit counts all units. Operations without method information still count as operations,
// item names count for every kind, and Scalar types count in no category.
TCounts Counts(std::string_view unit) {
  TCounts c;
  const Registries& r = Live();
  for (const TInterfaceEntry* i : r.invokable.Interfaces()) {
    if (!unit.empty() && i->Info->Unit != unit) continue;
    ++c.Interfaces;
    c.Headers += static_cast<int>(i->Headers.size());
    for (const TOperationEntry& o : i->Operations) {
      ++c.Operations;
      if (o.MethodInfo) ++c.MethodInfos;
      c.ParamInfos += static_cast<int>(o.ParamInfos.size());
    }
  }
  for (const TTypeEntry* t : r.types.Types()) {
    if (!unit.empty() && t->Info->Unit != unit) continue;
    c.ItemNames += static_cast<int>(t->ItemNames.size());
    switch (t->Info->Kind) {
      case TTypeKind::Class:
        ++c.Classes;
        break;
      case TTypeKind::Array:
        ++c.Arrays;
        break;
      case TTypeKind::Enumeration:
        ++c.Enumerations;
        break;
      case TTypeKind::StringType:
        ++c.StringTypes;
        break;
      case TTypeKind::Scalar:
        break;
    }
  }
  return c;
}

void Initialization() {
  // Assigning replaces and destroys any registries still present; the generation rises on every
  // creation.
  Current() = std::make_unique<Registries>();
  ++generation;
}

void Finalization() {
  // Destroys all entries, adopted declarations and the journal at once; accessor calls then throw
  // until the next Initialization.
  Current().reset();
}

}  // namespace soapreg
