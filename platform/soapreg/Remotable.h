// Remotable objects: one generic object made from a registered class, holding a value and a
// presence flag (_Specified) per property. Each object has one holder: a nested object, a
// TXSDateTime or TXSDecimal is owned by the property that holds it, an array owns its elements,
// and a setter hands back what the property held before. Destroying an object frees, class by
// class from the most derived one, first the elements of its arrays of objects, then its object
// fields, each in declaration order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TypeInfo.h"
#include "rtl/Variant.h"

namespace soapreg {

class TRemotable;

// A shared XML document (the schema of a returned data set); freed with its last holder.
class TXMLDocument {
 public:
  explicit TXMLDocument(std::string xml = {}) : XML(std::move(xml)) {}
  std::string XML;
};
using IXMLDocument = std::shared_ptr<TXMLDocument>;

// The value of an array property: objects (nil slots allowed), strings, integers or bytes.
struct TRemotableArray {
  std::vector<std::unique_ptr<TRemotable>> Objects;
  std::vector<std::string> Strings;
  std::vector<std::int64_t> Integers;
  std::vector<std::uint8_t> Bytes;
  bool Empty() const {
    return Objects.empty() && Strings.empty() && Integers.empty() && Bytes.empty();
  }
};

class TRemotable {
 public:
  // An object of a class; refuses a type that is not a class.
  explicit TRemotable(const TTypeInfo& cls);
  virtual ~TRemotable();
  TRemotable(const TRemotable&) = delete;
  TRemotable& operator=(const TRemotable&) = delete;

  const TTypeInfo& ClassType() const { return *class_; }
  // Objects alive in this plug-in (remotable objects, TXSDateTime and TXSDecimal).
  static std::size_t LiveCount();
  // Called as each object's destruction begins; for tests that follow the order.
  using TDestroyHook = void (*)(const TRemotable&);
  static void SetDestroyHook(TDestroyHook hook);

  // The setters store and set the property's _Specified flag; each refuses a value of the
  // wrong type and a property the class does not have.
  void SetString(std::string_view prop, std::string value);
  void SetInteger(std::string_view prop, std::int64_t value);  // also Byte, SmallInt, Int64
  void SetDouble(std::string_view prop, double value);
  void SetBoolean(std::string_view prop, bool value);
  void SetEnum(std::string_view prop, std::string_view identifier);
  void SetVariant(std::string_view prop, rtl::Variant value);
  std::unique_ptr<TRemotable> SetObject(std::string_view prop, std::unique_ptr<TRemotable> obj);
  TRemotableArray SetArray(std::string_view prop, TRemotableArray items);
  IXMLDocument SetDocument(std::string_view prop, IXMLDocument doc);

  std::string GetString(std::string_view prop) const;
  std::int64_t GetInteger(std::string_view prop) const;
  double GetDouble(std::string_view prop) const;
  bool GetBoolean(std::string_view prop) const;
  std::string GetEnum(std::string_view prop) const;  // "" for an enumeration of no values
  const rtl::Variant& GetVariant(std::string_view prop) const;
  TRemotable* GetObject(std::string_view prop) const;
  const TRemotableArray& GetArray(std::string_view prop) const;
  const IXMLDocument& GetDocument(std::string_view prop) const;

  // The stored test: an optional property is streamed only once its setter ran; a required one
  // always.
  bool IsStored(std::string_view prop) const;
  bool Specified(std::string_view prop) const;

 protected:
  // TXSDateTime and TXSDecimal: the class library's own value classes.
  explicit TRemotable(const TTypeInfo& builtin, bool);

 private:
  using Value = std::variant<std::monostate, std::string, std::int64_t, double, bool, rtl::Variant,
                             std::unique_ptr<TRemotable>, TRemotableArray, IXMLDocument>;
  struct Slot {
    const TPropInfo* Prop;
    Value V;
    bool Specified = false;
  };
  Slot& Find(std::string_view prop);
  const Slot& Find(std::string_view prop) const;
  void Stored(Slot& s);

  const TTypeInfo* class_;
  std::vector<Slot> slots_;  // AllProps() order
};

// A date-time kept as its XML text.
class TXSDateTime : public TRemotable {
 public:
  explicit TXSDateTime(std::string text = {});
  std::string XSToNative() const { return Text; }
  std::string Text;
};

// A decimal kept as its XML text, so no digit is lost.
class TXSDecimal : public TRemotable {
 public:
  explicit TXSDecimal(std::string text = {});
  std::string DecimalString() const { return Text; }
  std::string Text;
};

}  // namespace soapreg
