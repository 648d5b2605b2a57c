/*
 * Implements the Variant value type: a type tag beside a std::variant payload, with conversions
 * that either produce a value or throw EConvertError naming both types. DateTime shares the double
 * alternative with Float, and Empty and Null both hold monostate, so each conversion switches on
 * the tag rather than the payload. Where a conversion has no answer, it falls through to
 * CannotConvert.
 */
#include "Variant.h"

#include <cmath>
#include <limits>

#include "DateUtils.h"
#include "SysUtils.h"

namespace rtl {
namespace {

// Names used only in conversion error messages; Integer, Float, DateTime and Bytes read as Int64,
// Double, Date and Array Byte. "Unknown" is reached only by a value outside the enumerators.
const char* TypeName(Variant::Type t) {
  switch (t) {
    case Variant::Type::Empty:
      return "Empty";
    case Variant::Type::Null:
      return "Null";
    case Variant::Type::Boolean:
      return "Boolean";
    case Variant::Type::Integer:
      return "Int64";
    case Variant::Type::Float:
      return "Double";
    case Variant::Type::DateTime:
      return "Date";
    case Variant::Type::String:
      return "String";
    case Variant::Type::Bytes:
      return "Array Byte";
  }
  return "Unknown";
}

[[noreturn]] void CannotConvert(Variant::Type from, const char* to) {
  throw EConvertError(std::string("Could not convert variant of type (") + TypeName(from) +
                      ") into type (" + to + ")");
}

// Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3. It reports false for NaN,
// infinities and values outside the int64 range: -2^63 itself converts, while 9.3e18, above 2^63,
// fails.
bool DoubleToInt(double d, std::int64_t& out) {
  const double r = std::round(d);  // half away from zero
  // 2^63 is the first double past the range.
  if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
  out = static_cast<std::int64_t>(r);
  return true;
}

}  // namespace

Variant::Variant(bool v) : type_(Type::Boolean), v_(v) {}
Variant::Variant(int v) : type_(Type::Integer), v_(static_cast<std::int64_t>(v)) {}
Variant::Variant(std::int64_t v) : type_(Type::Integer), v_(v) {}
Variant::Variant(double v) : type_(Type::Float), v_(v) {}
// A null pointer becomes an empty String, not Null.
Variant::Variant(const char* v) : type_(Type::String), v_(std::string(v == nullptr ? "" : v)) {}
Variant::Variant(std::string v) : type_(Type::String), v_(std::move(v)) {}

Variant Variant::Null() {
  Variant v;
  v.type_ = Type::Null;
  return v;
}

// Built through the double constructor and then retagged, so the payload stays a double that the
// Float paths of the conversions read directly.
Variant Variant::FromDateTime(TDateTime d) {
  Variant v(d);
  v.type_ = Type::DateTime;
  return v;
}

Variant Variant::FromBytes(std::vector<unsigned char> b) {
  Variant v;
  v.type_ = Type::Bytes;
  v.v_ = std::move(b);
  return v;
}

std::string Variant::ToString() const {
  switch (type_) {
    case Type::Empty:
    case Type::Null:
      return {};
    case Type::Boolean:
      return std::get<bool>(v_) ? "True" : "False";
    case Type::Integer:
      return IntToStr(std::get<std::int64_t>(v_));
    case Type::Float:
      return FloatToStr(std::get<double>(v_));
    case Type::DateTime:
      return DateTimeToStr(std::get<double>(v_));
    case Type::String:
      return std::get<std::string>(v_);
    case Type::Bytes: {
      // A blob read as text is its bytes, as a blob field's AsString gave them.
      const auto& b = std::get<std::vector<unsigned char>>(v_);
      return std::string(b.begin(), b.end());
    }
  }
  return {};
}

double Variant::ToDouble() const {
  switch (type_) {
    case Type::Empty:
      return 0;
    case Type::Boolean:
      return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
      return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Float:
    case Type::DateTime:
      return std::get<double>(v_);
    // Text that does not parse breaks out to the EConvertError below rather than giving 0.
    case Type::String: {
      double d = 0;
      if (TryStrToFloat(std::get<std::string>(v_), d)) return d;
      break;
    }
    case Type::Null:
    case Type::Bytes:
      break;
  }
  CannotConvert(type_, "Double");
}

std::int64_t Variant::ToInt() const {
  std::int64_t i = 0;
  switch (type_) {
    case Type::Empty:
      return 0;
    case Type::Boolean:
      return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
      return std::get<std::int64_t>(v_);
    case Type::Float:
    case Type::DateTime:
      if (DoubleToInt(std::get<double>(v_), i)) return i;
      break;
    // Integer text is tried first, then a float rounded as above: "2.5" fails TryStrToInt, parses
    // as 2.5 and gives 3.
    case Type::String: {
      const auto& s = std::get<std::string>(v_);
      double d = 0;
      if (TryStrToInt(s, i)) return i;
      if (TryStrToFloat(s, d) && DoubleToInt(d, i)) return i;
      break;
    }
    case Type::Null:
    case Type::Bytes:
      break;
  }
  CannotConvert(type_, "Int64");
}

bool Variant::ToBool() const {
  switch (type_) {
    case Type::Empty:
      return false;
    case Type::Boolean:
      return std::get<bool>(v_);
    case Type::Integer:
      return std::get<std::int64_t>(v_) != 0;
    case Type::Float:
      return std::get<double>(v_) != 0;
    // A trimmed True or False in any letter case is tried first, then any number, so "0.0" gives
    // false and "2" gives true; text that is neither raises.
    case Type::String: {
      const auto& s = std::get<std::string>(v_);
      if (SameText(Trim(s), "True")) return true;
      if (SameText(Trim(s), "False")) return false;
      double d = 0;
      if (TryStrToFloat(s, d)) return d != 0;
      break;
    }
    case Type::Null:
    // A date, unlike Integer and Float, has no Boolean reading.
    case Type::DateTime:
    case Type::Bytes:
      break;
  }
  CannotConvert(type_, "Boolean");
}

TDateTime Variant::ToDateTime() const {
  switch (type_) {
    case Type::Empty:
      return 0;
    // An integer is taken as a whole day count with no time part; Boolean, Null and Bytes have no
    // date reading.
    case Type::Integer:
      return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Float:
    case Type::DateTime:
      return std::get<double>(v_);
    case Type::String: {
      TDateTime d = 0;
      if (TryStrToDateTime(std::get<std::string>(v_), d)) return d;
      break;
    }
    case Type::Null:
    case Type::Boolean:
    case Type::Bytes:
      break;
  }
  CannotConvert(type_, "Date");
}

const std::vector<unsigned char>& Variant::ToBytes() const {
  // Static, so the reference returned for Empty outlives the call; every type but Bytes and Empty
  // raises, String included.
  static const std::vector<unsigned char> kNone;
  if (type_ == Type::Bytes) return std::get<std::vector<unsigned char>>(v_);
  if (type_ == Type::Empty) return kNone;
  CannotConvert(type_, "Array Byte");
}

bool Variant::operator==(const Variant& o) const {
  // Only a mixed Integer and Float pair compares through doubles, so 1 equals 1.0. Every other
  // pair needs the same tag and an equal payload, which keeps a DateTime unequal to a Float of the
  // same number and Empty unequal to Null.
  const auto numeric = [](Type t) { return t == Type::Integer || t == Type::Float; };
  if (numeric(type_) && numeric(o.type_) && type_ != o.type_) return ToDouble() == o.ToDouble();
  return type_ == o.type_ && v_ == o.v_;
}

std::string VarToStr(const Variant& v) {
  return v.ToString();
}
bool VarIsNull(const Variant& v) {
  return v.IsNull();
}

}  // namespace rtl
