// What the SOAP registries know of a type or an interface: the stand-in of the run-time type
// information a binding's declarations carry. A binding unit builds these from its table; the
// registries own them from registration on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace soapreg {

enum class TTypeKind : std::uint8_t { Scalar, Class, Array, Enumeration, StringType };

// The value types of the class library a member or parameter may have.
enum class TScalar : std::uint8_t {
  None,  // not a scalar
  String,
  WideString,
  Integer,
  Int64,
  SmallInt,
  Byte,
  Boolean,
  Double,
  Variant,
  DateTime,    // TXSDateTime, an object keeping its XML text
  Decimal,     // TXSDecimal, likewise
  XmlDocument  // a shared reference to an XML document
};

// Index flags of a property, as bits.
enum : int {
  kOptional = 1,
  kUnbounded = 2,
  kNillable = 4,
  kUnqualified = 8,
  kElementRef = 128,
};

class TTypeInfo;

struct TPropInfo {
  std::string Name;
  const TTypeInfo* Type = nullptr;
  int Flags = 0;
  bool Optional() const { return (Flags & kOptional) != 0; }
};

class TTypeInfo {
 public:
  TTypeInfo(std::string unit, std::string name, TTypeKind kind, TScalar scalar = TScalar::None)
      : Unit(std::move(unit)), Name(std::move(name)), Kind(kind), Scalar(scalar) {}

  std::string Unit;  // empty for the class library's own types
  std::string Name;
  TTypeKind Kind;
  TScalar Scalar;
  const TTypeInfo* Parent = nullptr;   // a class's parent class; none under the root
  bool Header = false;                 // a class derived from TSOAPHeader, not TRemotable
  std::vector<TPropInfo> Props;        // what a class itself declares, in order
  const TTypeInfo* Element = nullptr;  // an array's element type
  std::vector<std::string> Values;     // an enumeration's identifiers, ordinal order

  bool InheritsFrom(const TTypeInfo& other) const;
  // Every property of a class, the root's first.
  std::vector<const TPropInfo*> AllProps() const;
  // Whether values of this type are objects an owner frees (classes, TXSDateTime, TXSDecimal).
  bool IsObject() const;
};

// The class library's own types, by their Pascal names ("string", "Integer", "TXSDateTime").
const TTypeInfo& Builtin(TScalar s);
// nullptr when `name` names none of them.
const TTypeInfo* FindBuiltin(std::string_view name);

enum class TParamMode : std::uint8_t { Value, Const, Var, Out };

struct TParamDecl {
  std::string Name;
  const TTypeInfo* Type = nullptr;
  TParamMode Mode = TParamMode::Value;
};

struct TMethodDecl {
  std::string Name;
  std::vector<TParamDecl> Params;
  const TTypeInfo* Result = nullptr;  // none for a procedure
};

class TInterfaceInfo {
 public:
  TInterfaceInfo(std::string unit, std::string name)
      : Unit(std::move(unit)), Name(std::move(name)) {}
  std::string Unit;
  std::string Name;
  std::vector<TMethodDecl> Methods;  // in declaration order
};

using TGUID = std::array<std::uint8_t, 16>;
// A name-based (SHA-1, version 5) identifier of an interface, from its unit and its name.
TGUID InterfaceGUID(std::string_view unit, std::string_view name);
std::string GUIDToString(const TGUID& g);  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}

}  // namespace soapreg
