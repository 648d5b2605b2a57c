// The form of a binding unit's table: plain data, one row per interface, operation, type and
// property, in declaration order; and the one routine that registers a table. A unit's source
// is its table and an initialization that hands it to RegisterTable.
#pragma once

#include <cstdint>
#include <span>

namespace soap {

// A namespace by its role; what the role stands for is configuration (SoapNamespaces.h).
enum class NsRole : std::uint8_t {
  Literal,          // Arg is the URI itself
  DotNetDefault,    // the .NET default placeholder namespace
  DataContract,     // the data-contract serializer's base followed by the CLR namespace Arg
  Arrays,           // the serializer's arrays namespace
  Message,          // the serializer's message namespace (byte streams)
  TripMonitoring,   // the trip-monitoring service's own address
  TraceReader,      // the meat-traceability reader's namespace
  FreightPayment,   // the freight-payment service's namespace
  CustomerSegment,  // a data-contract namespace below Arg, ending in a client's name
};
struct Ns {
  NsRole Role;
  const char* Arg = "";
};
constexpr Ns Literal(const char* uri) {
  return {NsRole::Literal, uri};
}
constexpr Ns DataContract(const char* clr) {
  return {NsRole::DataContract, clr};
}
inline constexpr Ns kDotNet{NsRole::DotNetDefault};

// How an interface's method and parameter information is derived from its operations.
enum class InfoRule : std::uint8_t {
  None,          // nothing registered
  DataContract,  // result part "<operation>Result", nillable structures, namespace texts
  Unqualified,   // result part "return", every part unqualified
};

struct OperationRow;

struct InterfaceRow {
  const char* Name;
  Ns Namespace;
  const char* Encoding;  // "" registers none
  // What follows the namespace in the SOAP action pattern; nullptr for an empty action.
  const char* Action;
  bool Document;  // ioDocument; else the registry's rpc default
  InfoRule Infos = InfoRule::None;
  const char* HeaderClass = nullptr;  // registered under its XML name, not required, hmtAll
  // Operations several interfaces begin with, before the unit's own rows (Interface ignored).
  std::span<const OperationRow> Leading = {};
};

// Params: "name Type" items separated by commas, a passing mode before the name ("const",
// "var", "out") and "nillable" after the type where the service says so. Result: a type, or
// nullptr for a procedure.
struct OperationRow {
  const char* Interface;
  const char* Name;
  const char* Params;
  const char* Result;
};

// An enumeration as the service publishes it; each unit declares its own copy under a name of
// its own. Values: identifiers separated by blanks, nullptr when the bindings leave them out.
struct EnumDef {
  const char* Xml;
  Ns Namespace;
  const char* Values;
};

// A member: Owner names the class (nullptr in a shared member list), Type a type of the unit or
// of the class library; ItemName overrides the item name of the array type. A row with no Type
// registers only the item name of an array property whose members the table leaves out.
struct MemberRow {
  const char* Owner;
  const char* Name;
  const char* Type;
  int Flags;
  const char* ItemName = nullptr;
};

// Index flags of members: optional (1), unbounded (2), nillable (4), unqualified (8), element
// reference (128).
inline constexpr int kReq = 0, kOpt = 1, kUnb = 2, kNil = 4, kOptNil = 5, kUnq = 8, kRef = 128;

// The payload of an envelope or the items of a page, in a shared member list.
inline constexpr const char* kPayload = "%payload%";

enum class TypeKind : std::uint8_t { Contract, Class, Array, Enumeration, StringType };

struct TypeRow {
  TypeKind Kind;
  const char* Name;     // the type class, the array, the enumeration
  const char* Element;  // contract: its element class; array: the element type
  const char* Xml;
  Ns Namespace;
  const char* Base = nullptr;  // a class's parent contract; "TSOAPHeader" for a header class
  std::span<const MemberRow> Members = {};  // shared members, before the unit's own rows
  const char* Payload = nullptr;            // what kPayload stands for in Members
  const char* ItemName = nullptr;           // an array's item element name
  const EnumDef* Enum = nullptr;
};

// A data contract: its type class, its element class and its XML name, all named in the row.
constexpr TypeRow Contract(const char* type, const char* element, const char* xml, Ns ns,
                           const char* base = nullptr) {
  return {TypeKind::Contract, type, element, xml, ns, base};
}
// A contract whose members come from a shared list; kPayload stands for `payload`.
constexpr TypeRow Shared(const char* type, const char* element, const char* xml, Ns ns,
                         std::span<const MemberRow> members, const char* payload = nullptr) {
  return {TypeKind::Contract, type, element, xml, ns, nullptr, members, payload};
}
// A class with no element class of its own.
constexpr TypeRow Class(const char* name, const char* xml, Ns ns, const char* base = nullptr) {
  return {TypeKind::Class, name, nullptr, xml, ns, base};
}
constexpr TypeRow Array(const char* name, const char* xml, Ns ns, const char* element,
                        const char* itemName) {
  return {TypeKind::Array, name, element, xml, ns, nullptr, {}, nullptr, itemName};
}
constexpr TypeRow Enumeration(const char* name, const EnumDef& def) {
  return {TypeKind::Enumeration,
          name,
          nullptr,
          def.Xml,
          def.Namespace,
          nullptr,
          {},
          nullptr,
          nullptr,
          &def};
}
constexpr TypeRow StringType(const char* name, Ns ns) {
  return {TypeKind::StringType, name, nullptr, name, ns};
}

struct UnitTable {
  const char* Unit;
  std::span<const InterfaceRow> Interfaces;
  std::span<const OperationRow> Operations;
  std::span<const TypeRow> Types;
  std::span<const MemberRow> Members;
};

// Registers the table with the plug-in's registries, in the order of the scheme: interfaces,
// SOAP actions, invoke options, header classes, method and parameter information, then each
// type in declaration order with the item names of its array properties. The whole table is
// checked first: an unresolved type, or a type, operation or interface named twice, throws an
// Exception naming the unit and the name, and nothing of the unit is registered.
void RegisterTable(const UnitTable& table);

}  // namespace soap
