/*
 * Turns a unit's static table into registry entries in four passes, run in order by
 * Registration::Run. Declare makes one type record per name (two for a contract: its type class
 * and its element class). Resolve links elements, parents and members. Interfaces builds the
 * method records. Register hands it all to the registries. The checks that reject a table run in
 * the first three passes, before anything reaches a registry. byName_ and order_ point at records
 * held by unique_ptr in infos_, so moving infos_ out in Register leaves those pointers aimed at
 * the same records.
 */
#include "SoapTable.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "InvokeRegistry.h"
#include "SoapNamespaces.h"
#include "rtl/SysUtils.h"

namespace soap {
namespace {

using soapreg::TInterfaceInfo;
using soapreg::TScalar;
using soapreg::TTypeInfo;
using soapreg::TTypeKind;

// One type of the unit as the table declares it, with where it streams.
struct Declared {
  // The record, held in infos_; byName_ and order_ both refer to the same one.
  TTypeInfo* Info;
  // Points into the caller's table, which must outlive the Registration.
  const TypeRow* Row;
  bool IsElement;  // the element class of a contract
};

// Only blanks are trimmed, and an all-blank view gives an empty one. Example: "  ab " finds b = 2
// and last = 3, so the result is substr(2, 2) = "ab".
std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The parts of `s` between `sep`, trimmed, empty ones left out.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  while (!s.empty()) {
    // Example: Split("a, ,b", ',') yields "a" and "b"; the middle part trims to empty and is
    // dropped. With no separator left, substr takes the rest and the loop stops.
    const auto at = s.find(sep);
    const std::string_view part = Trim(s.substr(0, at));
    if (!part.empty()) out.push_back(part);
    if (at == std::string_view::npos) break;
    s.remove_prefix(at + 1);
  }
  return out;
}

// Example: "Item" gives ArrayItemName="Item"; callers add the brackets or join it with other
// texts.
std::string ArrayItemText(const std::string& item) {
  return "ArrayItemName=\"" + item + "\"";
}

// Built and run once per table by RegisterTable; it keeps references to the table and the
// namespace settings, so both must outlive it.
class Registration {
 public:
  Registration(const UnitTable& t, const TNamespaces& ns) : t_(t), ns_(ns) {}

  // Resolve looks up names that Declare collected, Interfaces needs resolved types and header
  // flags, and Register reads what all three built.
  void Run() {
    Declare();
    Resolve();
    Interfaces();
    Register();
  }

 private:
  // Every rejection goes through here, so each message names the unit.
  [[noreturn]] void Fail(const std::string& what) const {
    throw rtl::Exception("The SOAP unit " + std::string(t_.Unit) +
                         " cannot be registered: " + what);
  }

  // Rejects a null or empty name and any name already declared in this table or held by a builtin.
  // The record is pushed first and taken from back(), so byName_ and order_ store its stable
  // address.
  TTypeInfo& New(const char* name, TTypeKind kind, const TypeRow& row, bool element) {
    if (name == nullptr || *name == '\0') Fail("a type has no name");
    if (byName_.count(name) != 0 || soapreg::FindBuiltin(name) != nullptr)
      Fail("the type " + std::string(name) + " is declared twice");
    infos_.Types.push_back(std::make_unique<TTypeInfo>(t_.Unit, name, kind));
    TTypeInfo& info = *infos_.Types.back();
    byName_[name] = {&info, &row, element};
    order_.push_back({&info, &row, element});
    return info;
  }

  // Builtins are looked up first; usedBy only feeds the error text.
  const TTypeInfo& Type(const std::string& name, const std::string& usedBy) const {
    if (const TTypeInfo* b = soapreg::FindBuiltin(name)) return *b;
    const auto it = byName_.find(name);
    if (it == byName_.end()) Fail("the type " + name + " named by " + usedBy + " is not declared");
    return *it->second.Info;
  }

  // For types of this unit only: at() throws std::out_of_range for any other name.
  const Declared& Decl(const TTypeInfo& t) const { return byName_.at(t.Name); }

  void Declare() {
    // Doubled because a contract row declares two types.
    byName_.reserve(t_.Types.size() * 2);
    order_.reserve(t_.Types.size() * 2);
    for (const TypeRow& r : t_.Types) {
      switch (r.Kind) {
        case TypeKind::Contract: {
          New(r.Name, TTypeKind::Class, r, false);
          // The element class shares the contract's row; IsElement tells Resolve to link it to its
          // type class instead of reading the row's members.
          New(r.Element, TTypeKind::Class, r, true);
          break;
        }
        case TypeKind::Class:
          New(r.Name, TTypeKind::Class, r, false);
          break;
        case TypeKind::Array:
          New(r.Name, TTypeKind::Array, r, false);
          break;
        case TypeKind::StringType:
          New(r.Name, TTypeKind::StringType, r, false);
          break;
        case TypeKind::Enumeration: {
          TTypeInfo& e = New(r.Name, TTypeKind::Enumeration, r, false);
          // Example: "A B  C" gives A, B and C; a missing EnumDef or Values leaves the list empty.
          if (r.Enum != nullptr && r.Enum->Values != nullptr)
            for (std::string_view v : Split(r.Enum->Values, ' ')) e.Values.emplace_back(v);
          break;
        }
      }
    }
  }

  // A row with a type becomes a property; a row with only an item name goes to itemOnly_. payload
  // is the owning row's Payload, used where the member's type is kPayload.
  void AddMember(TTypeInfo& cls, const MemberRow& m, const char* payload) {
    const std::string where = cls.Name + "." + m.Name;
    if (m.Type == nullptr) {  // only the item name of a member the table leaves out
      if (m.ItemName == nullptr) Fail(where + " has neither a type nor an item name");
      if (!itemOnly_[&cls].emplace(m.Name, m.ItemName).second)
        Fail("the member " + where + " is declared twice");
      return;
    }
    for (const soapreg::TPropInfo& p : cls.Props)
      if (p.Name == m.Name) Fail("the member " + where + " is declared twice");
    std::string typeName = m.Type;
    int flags = m.Flags;
    // Compared by content, since typeName is a std::string. Example: an array payload gives
    // kOptNil (5) and an Integer payload gives kOpt (1); the row's own Flags are dropped.
    if (typeName == kPayload) {
      if (payload == nullptr) Fail(where + " stands for a payload its row does not name");
      typeName = payload;
      const TTypeInfo& t = Type(typeName, where);
      const bool reference = t.Kind == TTypeKind::Class || t.Kind == TTypeKind::Array ||
                             t.Scalar == TScalar::String || t.Kind == TTypeKind::StringType;
      // The payload is nillable when it is a reference type.
      flags = reference ? kOptNil : kOpt;
    }
    cls.Props.push_back({m.Name, &Type(typeName, where), flags});
    // Kept by property name; ItemNames prefers it over the array type's own item name.
    if (m.ItemName != nullptr) itemNames_[&cls].emplace(m.Name, m.ItemName);
  }

  void Resolve() {
    // Types may be used before their rows, since Declare has already seen every name.
    for (const Declared& d : order_) {
      const TypeRow& r = *d.Row;
      TTypeInfo& info = *d.Info;
      if (r.Kind == TypeKind::Array) {
        if (r.Element == nullptr) Fail("the array " + info.Name + " names no element type");
        info.Element = &Type(r.Element, info.Name);
        continue;
      }
      if (info.Kind != TTypeKind::Class) continue;
      if (d.IsElement) {
        // The element class takes its type class as parent and copies a header flag that may not
        // be final yet; the pass below sets it again.
        info.Parent = byName_.at(r.Name).Info;
        info.Header = info.Parent->Header;
        continue;
      }
      // A base of TSOAPHeader marks the class as a header root instead of giving it a parent.
      if (r.Base != nullptr && std::string(r.Base) == "TSOAPHeader") {
        info.Header = true;
      } else if (r.Base != nullptr) {
        const TTypeInfo& base = Type(r.Base, info.Name);
        if (base.Kind != TTypeKind::Class) Fail(info.Name + " derives from " + base.Name);
        info.Parent = &base;
      }
      // Shared members go first, so the unit's own member rows, added below, follow them in Props.
      for (const MemberRow& m : r.Members) AddMember(info, m, r.Payload);
    }
    // A base must be complete before its heirs are checked, so the header flag is set again.
    for (const Declared& d : order_)
      if (d.Info->Parent != nullptr) d.Info->Header = RootIsHeader(*d.Info);
    // These rows may name a type class but not an element class; the owner row's Payload applies
    // to them too.
    for (const MemberRow& m : t_.Members) {
      if (m.Owner == nullptr) Fail("a member row of " + std::string(m.Name) + " names no class");
      const auto it = byName_.find(m.Owner);
      if (it == byName_.end() || it->second.Info->Kind != TTypeKind::Class || it->second.IsElement)
        Fail("the class " + std::string(m.Owner) + " of the member " + m.Name + " is not declared");
      AddMember(*it->second.Info, m, it->second.Row->Payload);
    }
  }

  // Only the root's flag counts, so any class derived from a header class is a header too.
  static bool RootIsHeader(const TTypeInfo& t) {
    const TTypeInfo* root = &t;
    while (root->Parent != nullptr) root = root->Parent;
    return root->Header;
  }

  void Interfaces() {
    std::map<std::string, TInterfaceInfo*> byName;
    for (const InterfaceRow& i : t_.Interfaces) {
      if (byName.count(i.Name) != 0)
        Fail("the interface " + std::string(i.Name) + " is declared twice");
      infos_.Interfaces.push_back(std::make_unique<TInterfaceInfo>(t_.Unit, i.Name));
      byName[i.Name] = infos_.Interfaces.back().get();
      // Leading operations come before the unit's own rows in Methods.
      for (const OperationRow& o : i.Leading) Operation(*infos_.Interfaces.back(), o);
      if (i.HeaderClass != nullptr) {
        const TTypeInfo& h = Type(i.HeaderClass, i.Name);
        // The header flag is final here, since Resolve has run.
        if (!h.Header) Fail(h.Name + " of " + i.Name + " is no SOAP header class");
      }
    }
    for (const OperationRow& o : t_.Operations) {
      // Operations can only name interfaces of this table.
      const auto it = byName.find(o.Interface);
      if (it == byName.end())
        Fail("the interface " + std::string(o.Interface) + " of " + o.Name + " is not declared");
      Operation(*it->second, o);
    }
  }

  void Operation(TInterfaceInfo& iface, const OperationRow& o) {
    const std::string where = iface.Name + "." + o.Name;
    for (const soapreg::TMethodDecl& m : iface.Methods)
      if (m.Name == o.Name) Fail("the operation " + where + " is declared twice");
    soapreg::TMethodDecl m;
    m.Name = o.Name;
    // A null Result leaves a procedure with no result type.
    if (o.Result != nullptr) m.Result = &Type(o.Result, where);
    if (o.Params != nullptr) Params(m, o.Params, where);
    iface.Methods.push_back(std::move(m));
  }

  void Params(soapreg::TMethodDecl& m, std::string_view text, const std::string& where) {
    // An empty text gives no parameters.
    for (std::string_view item : Split(text, ',')) {
      std::vector<std::string_view> w = Split(item, ' ');
      soapreg::TParamDecl p;
      // Example: "const id Integer nillable" gives mode Const and nillable, name id and type
      // Integer. Without a mode word, Mode keeps TParamDecl's default.
      if (!w.empty() && (w[0] == "const" || w[0] == "var" || w[0] == "out")) {
        p.Mode = w[0] == "const" ? soapreg::TParamMode::Const
                 : w[0] == "var" ? soapreg::TParamMode::Var
                                 : soapreg::TParamMode::Out;
        w.erase(w.begin());
      }
      bool nillable = false;
      if (w.size() == 3 && w[2] == "nillable") {
        nillable = true;
        w.pop_back();
      }
      if (w.size() != 2)
        Fail("the parameter \"" + std::string(item) + "\" of " + where + " is not \"name Type\"");
      for (const soapreg::TParamDecl& q : m.Params)
        if (q.Name == w[0])
          Fail("the parameter " + where + "." + std::string(w[0]) + " is declared twice");
      p.Name = w[0];
      p.Type = &Type(std::string(w[1]), where + "." + p.Name);
      // TParamDecl has no nillable field, so the full path is recorded for DataContractInfos.
      if (nillable) nillable_.insert(where + "." + p.Name);
      m.Params.push_back(std::move(p));
    }
  }

  // A namespace's URI and role, worked out once per table.
  const std::pair<std::string, std::string>& Resolved(const Ns& ns) {
    // Keyed by role and the Arg pointer, so equal texts at different addresses resolve separately.
    // The returned reference stays valid because std::map nodes do not move.
    const auto key = std::pair(ns.Role, ns.Arg);
    auto it = uris_.find(key);
    if (it == uris_.end())
      it = uris_.emplace(key, std::pair(ns_.Uri(ns), TNamespaces::Role(ns))).first;
    return it->second;
  }
  std::string NsOf(const TTypeInfo& t) { return Resolved(Decl(t).Row->Namespace).first; }

  // The namespace text of a registered type: its namespace and, for an array of wrapped items,
  // the item element's name.
  std::string NamespaceText(const TTypeInfo& t) {
    std::string text = "Namespace=\"" + NsOf(t) + "\"";
    if (t.Kind == TTypeKind::Array && Decl(t).Row->ItemName != nullptr)
      text += "," + ArrayItemText(Decl(t).Row->ItemName);
    return "[" + text + "]";
  }

  static bool IsStream(const TTypeInfo& t) {
    // An array of Byte streams as a byte stream.
    return t.Kind == TTypeKind::Array && t.Element != nullptr && t.Element->Scalar == TScalar::Byte;
  }

  // Enumerations and byte streams get their namespace text with no flags, and classes and arrays
  // get the text with kNil. Strings, wide strings and parameters marked nillable get kNil alone;
  // other scalars get nothing. The result part is named after the operation, e.g. GetXResult.
  void DataContractInfos(const TInterfaceInfo& iface) {
    auto& reg = soapreg::InvRegistry();
    for (const soapreg::TMethodDecl& m : iface.Methods) {
      const std::string result = m.Name + "Result";
      reg.RegisterMethodInfo(iface, m.Name, "", "[ReturnName=\"" + result + "\"]", kOptNil);
      for (const soapreg::TParamDecl& p : m.Params) {
        const TTypeInfo& t = *p.Type;
        if (t.Kind == TTypeKind::Enumeration || IsStream(t)) {
          reg.RegisterParamInfo(iface, m.Name, p.Name, "", NamespaceText(t), 0);
        } else if (t.Kind == TTypeKind::Class || t.Kind == TTypeKind::Array) {
          reg.RegisterParamInfo(iface, m.Name, p.Name, "", NamespaceText(t), kNil);
        } else if (t.Scalar == TScalar::String || t.Scalar == TScalar::WideString ||
                   nillable_.count(iface.Name + "." + m.Name + "." + p.Name) != 0) {
          reg.RegisterParamInfo(iface, m.Name, p.Name, "", "", kNil);
        }
      }
      if (m.Result != nullptr) {
        // Scalar results get an empty text; any other result gets its row's namespace text.
        const bool registered = m.Result->Kind != TTypeKind::Scalar;
        reg.RegisterParamInfo(iface, m.Name, result, "", registered ? NamespaceText(*m.Result) : "",
                              kNil);
      }
    }
  }

  // Every part is unqualified and the result part is named return; only an array result with an
  // ItemName gets a text.
  void UnqualifiedInfos(const TInterfaceInfo& iface) {
    auto& reg = soapreg::InvRegistry();
    for (const soapreg::TMethodDecl& m : iface.Methods) {
      reg.RegisterMethodInfo(iface, m.Name, "", "[ReturnName=\"return\"]",
                             soapreg::kOptional | soapreg::kUnqualified);
      for (const soapreg::TParamDecl& p : m.Params)
        reg.RegisterParamInfo(iface, m.Name, p.Name, "", "", soapreg::kUnqualified);
      if (m.Result == nullptr) continue;
      std::string text;
      if (m.Result->Kind == TTypeKind::Array && Decl(*m.Result).Row->ItemName != nullptr)
        text = "[" + ArrayItemText(Decl(*m.Result).Row->ItemName) + "]";
      reg.RegisterParamInfo(iface, m.Name, "return", "", text, soapreg::kUnqualified);
    }
  }

  // The item-name texts of a class's array properties, in declaration order.
  std::vector<std::pair<std::string, std::string>> ItemNames(const TTypeInfo& cls) const {
    // For each property, the member's own item name wins; otherwise an array type of this unit
    // gives its row's ItemName. Item-only names follow, in name order.
    std::vector<std::pair<std::string, std::string>> out;
    const auto own = itemNames_.find(&cls);
    for (const soapreg::TPropInfo& p : cls.Props) {
      if (own != itemNames_.end()) {
        const auto it = own->second.find(p.Name);
        if (it != own->second.end()) {
          out.emplace_back(p.Name, it->second);
          continue;
        }
      }
      if (p.Type->Kind == TTypeKind::Array && p.Type->Unit == t_.Unit &&
          Decl(*p.Type).Row->ItemName != nullptr)
        out.emplace_back(p.Name, Decl(*p.Type).Row->ItemName);
    }
    if (const auto only = itemOnly_.find(&cls); only != itemOnly_.end())
      for (const auto& [prop, item] : only->second) out.emplace_back(prop, item);
    return out;
  }

  void Register() {
    // What the unit declares goes to the registries first: they keep it from here on.
    std::vector<const TInterfaceInfo*> ifaces;
    // Collected before infos_ is moved away. ifaces[k] matches t_.Interfaces[k] because Interfaces
    // pushed one record per row in order.
    for (const auto& i : infos_.Interfaces) ifaces.push_back(i.get());
    infos_.Unit = t_.Unit;
    soapreg::AdoptInfos(std::move(infos_));

    auto& inv = soapreg::InvRegistry();
    // Each step covers every interface before the next one starts.
    for (std::size_t k = 0; k < ifaces.size(); ++k) {
      const InterfaceRow& r = t_.Interfaces[k];
      inv.RegisterInterface(*ifaces[k], ns_.Uri(r.Namespace), r.Encoding,
                            TNamespaces::Role(r.Namespace));
    }
    for (std::size_t k = 0; k < ifaces.size(); ++k) {
      const InterfaceRow& r = t_.Interfaces[k];
      // Example: urn:ATMWebSvr and "#%operationName%" give "urn:ATMWebSvr#%operationName%"; a
      // nullptr Action gives an empty action.
      inv.RegisterDefaultSOAPAction(*ifaces[k],
                                    r.Action == nullptr ? "" : ns_.Uri(r.Namespace) + r.Action);
    }
    for (std::size_t k = 0; k < ifaces.size(); ++k)
      if (t_.Interfaces[k].Document)
        inv.RegisterInvokeOptions(*ifaces[k], soapreg::TInvokeOption::ioDocument);
    for (std::size_t k = 0; k < ifaces.size(); ++k) {
      const InterfaceRow& r = t_.Interfaces[k];
      if (r.HeaderClass == nullptr) continue;
      const TTypeInfo& h = Type(r.HeaderClass, r.Name);
      // Registered under its row's XML name, not required, for all methods.
      inv.RegisterHeaderClass(*ifaces[k], h, Decl(h).Row->Xml, ns_.Uri(r.Namespace), false,
                              soapreg::THeaderMethodType::hmtAll);
    }
    for (std::size_t k = 0; k < ifaces.size(); ++k) {
      switch (t_.Interfaces[k].Infos) {
        case InfoRule::None:
          break;
        case InfoRule::DataContract:
          DataContractInfos(*ifaces[k]);
          break;
        case InfoRule::Unqualified:
          UnqualifiedInfos(*ifaces[k]);
          break;
      }
    }

    auto& types = soapreg::RemClassRegistry();
    // Types go last, in declaration order, each contract's element class right after its type
    // class.
    for (const Declared& d : order_) {
      const TTypeInfo& info = *d.Info;
      const TypeRow& r = *d.Row;
      const auto& [uri, role] = Resolved(r.Namespace);
      // A numbered name streams under the plain XML name.
      const std::string ext = info.Name == r.Xml ? std::string() : std::string(r.Xml);
      // Only classes get item names for their array properties; every other kind goes through
      // RegisterXSInfo.
      if (info.Kind == TTypeKind::Class) {
        types.RegisterXSClass(info, uri, info.Name, ext, false,
                              soapreg::TObjectMultiReference::ocDefault, role);
        for (const auto& [prop, item] : ItemNames(info))
          types.RegisterExternalPropName(info, prop, "[" + ArrayItemText(item) + "]");
      } else {
        types.RegisterXSInfo(info, uri, info.Name, ext, role);
      }
    }
  }

  // The table's strings back the string_view keys of byName_.
  const UnitTable& t_;
  const TNamespaces& ns_;
  soapreg::TUnitInfos infos_;
  // Keyed by the table's own names.
  std::unordered_map<std::string_view, Declared> byName_;
  // Cache for Resolved.
  std::map<std::pair<NsRole, const char*>, std::pair<std::string, std::string>> uris_;
  std::vector<Declared> order_;
  std::set<std::string> nillable_;  // "Interface.operation.parameter"
  // Per class, property name to item name; itemOnly_ holds the names from rows without a type.
  std::map<const TTypeInfo*, std::map<std::string, std::string>> itemNames_, itemOnly_;
};

}  // namespace

void RegisterTable(const UnitTable& table) {
  // The settings are read once for all the units of a load.
  static std::unique_ptr<TNamespaces> ns;
  static std::uint64_t generation = 0;
  // Rebuilt whenever Generation() returns a new value; units of the same generation share one
  // TNamespaces.
  if (!ns || generation != soapreg::Generation()) {
    ns = std::make_unique<TNamespaces>(PluginSettings());
    generation = soapreg::Generation();
  }
  Registration(table, *ns).Run();
}

}  // namespace soap
