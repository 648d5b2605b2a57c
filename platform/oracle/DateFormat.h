// Oracle's datetime format model for DATE values: the masks of TO_CHAR and TO_DATE, the formats
// of TRUNC and ROUND, and the month and day names of the session's NLS_LANGUAGE. Dates are days
// since 30/12/1899 with the time of day as the fraction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ora::detail {

// The month and day names of one NLS_LANGUAGE, in upper case as Oracle keeps them; a mask's
// letter case shapes them on output.
struct Language {
  const char* name;
  const char* months[12];
  const char* monthsShort[12];
  const char* days[7];  // Sunday first
  const char* daysShort[7];
};

// The language Oracle calls `nlsLanguage` ("AMERICAN", "BRAZILIAN PORTUGUESE"); AMERICAN, the
// default, for any other.
const Language& languageNamed(std::string_view nlsLanguage);

// TO_CHAR(date, fmt). Throws OraError 1821 for an element Oracle's model has not for a DATE.
std::string formatDate(double days, std::string_view fmt, const Language& lang);
// TO_DATE(text, fmt). A year or month the mask does not give is the current one
// (`clockOffset` seconds added to the local clock, as SYSDATE). Throws OraError 18xx as Oracle
// does when the text does not match.
double parseDate(std::string_view text, std::string_view fmt, const Language& lang,
                 double clockOffset = 0);

// TRUNC(date, fmt) and ROUND(date, fmt): ORA-01821 for a format that is none, ORA-01898 for more
// than one element, ORA-01899 for an element that is no unit of a date.
double truncDate(double days, std::string_view fmt);
double roundDate(double days, std::string_view fmt);
// The same with the format read once: dateUnit(fmt) checks it and names its unit, for a
// statement that takes every row to the same unit.
int dateUnit(std::string_view fmt);
double truncDate(double days, int unit);
double roundDate(double days, int unit);

// The day of the week of a date, 0 for Sunday.
int weekday(double days);
// The day of the week (0 for Sunday) that a full or abbreviated day name of `lang` names.
std::optional<int> weekdayNamed(std::string_view name, const Language& lang);

}  // namespace ora::detail
