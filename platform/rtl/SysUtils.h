// Exceptions, format settings and the string and number routines of the run-time library.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rtl {

// The platform's exception root. Message() is what a user sees.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  void SetMessage(std::string m) { message_ = std::move(m); }
  // Our own class identity, independent of C++ RTTI across libraries.
  virtual const char* ClassName() const { return "Exception"; }

 private:
  std::string message_;
};

// The silent abort: handlers swallow it without showing anything.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  explicit EAbort(std::string m) : Exception(std::move(m)) {}
  const char* ClassName() const override { return "EAbort"; }
};
[[noreturn]] void Abort();

class EConvertError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EConvertError"; }
};

// Errors of the data layer; a database error keeps the engine's code (ORA-nnnnn) as well.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EDatabaseError"; }
};

class EDBEngineError : public EDatabaseError {
 public:
  EDBEngineError(std::string message, int oraCode, std::string detail = {})
      : EDatabaseError(std::move(message)), code_(oraCode), detail_(std::move(detail)) {}
  int OraCode() const { return code_; }
  // The engine's technical detail (the statement as translated, with its parameters as
  // placeholders), for the developer's text; never shown to a user.
  const std::string& Detail() const { return detail_; }
  const char* ClassName() const override { return "EDBEngineError"; }

 private:
  int code_;
  std::string detail_;
};

// Per-plug-in format settings (each plug-in links its own copy of this library).
struct TFormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
  std::string ShortTimeFormat = "hh:nn";
  // A two-digit year falls within this many years before the current year, or after it.
  int TwoDigitYearCenturyWindow = 50;
  std::array<std::string, 12> ShortMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                 "jul", "ago", "set", "out", "nov", "dez"};
  std::array<std::string, 12> LongMonthNames = {"janeiro",  "fevereiro", "março",    "abril",
                                                "maio",     "junho",     "julho",    "agosto",
                                                "setembro", "outubro",   "novembro", "dezembro"};
  // Sunday first, as DayOfWeek counts.
  std::array<std::string, 7> ShortDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  std::array<std::string, 7> LongDayNames = {"domingo",      "segunda-feira", "terça-feira",
                                             "quarta-feira", "quinta-feira",  "sexta-feira",
                                             "sábado"};
};
TFormatSettings& FormatSettings();

// Strings are UTF-8 throughout.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string UpperCase(std::string_view s);  // over Unicode: "ação" gives "AÇÃO"
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);  // without regard to case, over Unicode
// Three-way comparison without regard to case, code point by code point: <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
int Pos(std::string_view sub, std::string_view s);  // 1-based; 0 when absent
std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// The running program's executable (the host's, also when called from a plug-in) and its
// folder; "" when the system does not say.
std::string ExecutableFileName();
std::string ExecutableDirectory();

std::string IntToStr(std::int64_t v);
std::int64_t StrToInt(std::string_view s);  // EConvertError "'x' is not a valid integer value"
std::int64_t StrToIntDef(std::string_view s, std::int64_t def);
double StrToFloat(std::string_view s);  // with FormatSettings().DecimalSeparator
double StrToFloatDef(std::string_view s, double def);
bool TryStrToInt(std::string_view s, std::int64_t& v);
bool TryStrToFloat(std::string_view s, double& v);
// The shortest text that reads back, with the decimal separator of the settings; the exponent
// form ("1E20", "1,5E-7") beyond 15 integer digits and below 0,0001.
std::string FloatToStr(double v);
// Delphi's FormatFloat: "###,###,##0.00", "##0.00", "#,0.0000", "###0.000", "Total:,0", ...
std::string FormatFloat(std::string_view format, double v);

}  // namespace rtl
