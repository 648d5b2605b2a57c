// Variants and date-times as the platform had them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rtl {

// Days since 30/12/1899; the time of day is the fraction.
using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day);  // EConvertError on an invalid date
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime d, int& year, int& month, int& day);
void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec);
TDateTime Now();                     // the local clock
TDateTime Date();                    // today, no time
std::string DateToStr(TDateTime d);  // FormatSettings().ShortDateFormat
std::string TimeToStr(TDateTime d);
std::string DateTimeToStr(TDateTime d);     // the time is left out when it is midnight
TDateTime StrToDate(const std::string& s);  // EConvertError "'x' is not a valid date"
TDateTime StrToDateTime(const std::string& s);
// Delphi's FormatDateTime patterns: dd, mm, yyyy, hh, nn, ss, "/" and ":" from the settings.
std::string FormatDateTime(const std::string& format, TDateTime d);

class Variant {
 public:
  enum class Type { Empty, Null, Boolean, Integer, Float, DateTime, String, Bytes };

  Variant() = default;  // Empty (Unassigned)
  Variant(bool v);
  Variant(int v);
  Variant(std::int64_t v);
  Variant(double v);
  Variant(const char* v);
  Variant(std::string v);
  static Variant Null();
  static Variant FromDateTime(TDateTime d);
  static Variant FromBytes(std::vector<unsigned char> b);

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsEmpty() const { return type_ == Type::Empty; }
  bool IsNullOrEmpty() const { return IsNull() || IsEmpty(); }

  // Conversions as VarToStr, VarAsType. Null gives "" in ToString; the others raise
  // EConvertError ("Could not convert variant of type (Null) into type (Double)").
  std::string ToString() const;  // numbers and dates by the format settings
  double ToDouble() const;       // text by the format settings
  std::int64_t ToInt() const;
  bool ToBool() const;
  TDateTime ToDateTime() const;
  const std::vector<unsigned char>& ToBytes() const;

  // Equal type and value; numbers compare by value across Integer and Float.
  bool operator==(const Variant& o) const;

 private:
  Type type_ = Type::Empty;
  std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<unsigned char>>
      v_;
};

std::string VarToStr(const Variant& v);
bool VarIsNull(const Variant& v);

}  // namespace rtl
