// The session's national settings: how text becomes a number or a date and back. Dates are days
// since 30/12/1899 with the time of day as the fraction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ora {
struct SessionState;
}

namespace ora::detail {

struct Language;

struct Nls {
  char decimal = '.';  // NLS_NUMERIC_CHARACTERS[0]
  char group = ',';    // NLS_NUMERIC_CHARACTERS[1]
  std::string dateFormat = "DD/MM/YYYY";
  const Language* language = nullptr;  // NLS_LANGUAGE's month and day names; never null
};

// The settings a session's state holds (defaults for what it does not hold).
Nls nlsOf(const SessionState& state);

// A number in the session's form ("12,5" with decimal ','); a '.' is also taken as the decimal
// point when it is not the group separator. nullopt when the text is not a number.
std::optional<double> parseNumber(std::string_view text, const Nls& nls);
// The same number in C form ("12.5" for "12,5"), as a server's numeric reads it exactly.
std::optional<std::string> numberText(std::string_view text, const Nls& nls);
// A text meeting a DATE: by NLS_DATE_FORMAT or, when longer than a date alone, with its time in
// the usual form ("DD/MM/YYYY HH24:MI:SS"); OraError 18xx as parseDate (DateFormat.h) throws.
double nlsDate(std::string_view text, const Nls& nls, double clockOffset);
std::string formatNumber(double v, const Nls& nls);
// TO_CHAR(number, fmt) for the usual masks: 9, 0, D, G, ',', '.', FM.
std::string formatNumberMask(double v, std::string_view fmt, const Nls& nls);

double daysFromCivil(int y, int m, int d);
// A date as days, checked to lie within Oracle's years -4712 to 9999 (ORA-01841 otherwise), so
// that no calendar arithmetic ever sees a day count it cannot hold.
double checkedDate(double days);
void civilFromDays(double days, int& y, int& m, int& d, int& hh, int& mi, int& ss);
// The local wall clock as days, in whole seconds, plus an offset in seconds.
double localNow(double offsetSeconds);

}  // namespace ora::detail
