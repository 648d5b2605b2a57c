// Oracle's date functions beyond the conversions: TRUNC and ROUND of a date, MONTHS_BETWEEN,
// NEXT_DAY and EXTRACT.
#include <cmath>
#include <string>

#include "DateFormat.h"
#include "Nls.h"
#include "SqlArgs.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

// A TRUNC or ROUND format and its unit, kept with the statement while the format stays.
struct KeptUnit {
  std::string fmt;
  int unit;
};

int unitArg(sqlite3_context* c, sqlite3_value* v) {
  std::string_view fmt = textOf(v);
  auto* kept = static_cast<KeptUnit*>(sqlite3_get_auxdata(c, 1));
  if (kept && kept->fmt == fmt) return kept->unit;
  int unit = dateUnit(fmt);
  sqlite3_set_auxdata(c, 1, new KeptUnit{std::string(fmt), unit},
                      [](void* p) { delete static_cast<KeptUnit*>(p); });
  return unit;
}

// TRUNC(date [, fmt]) and ROUND(date [, fmt]) where the statement says the first argument is a
// date: to the day when no format is given.
template <bool Round>
void dateUnitFn(sqlite3_context* c, int argc, Args a) {
  if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
  BODY({
    double d = toDate(c, a[0]);
    if (argc == 1) return sqlite3_result_double(c, checkedDate(std::floor(Round ? d + 0.5 : d)));
    int unit = unitArg(c, a[1]);
    sqlite3_result_double(c, Round ? roundDate(d, unit) : truncDate(d, unit));
  });
}

int lastDayOf(int y, int m) {
  double next = m == 12 ? daysFromCivil(y + 1, 1, 1) : daysFromCivil(y, m + 1, 1);
  int ny, nm, nd, hh, mi, ss;
  civilFromDays(next - 1, ny, nm, nd, hh, mi, ss);
  return nd;
}

// Whole months when both days are the same day of the month or both the last of theirs;
// otherwise the rest counts in months of 31 days, the time of day included.
ORA_FN(fnMonthsBetween) {
  (void)argc;
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  BODY({
    double d1 = toDate(c, a[0]), d2 = toDate(c, a[1]);
    int y1, m1, dd1, y2, m2, dd2, hh, mi, ss;
    civilFromDays(d1, y1, m1, dd1, hh, mi, ss);
    double t1 = d1 - std::floor(d1);
    civilFromDays(d2, y2, m2, dd2, hh, mi, ss);
    double t2 = d2 - std::floor(d2);
    double months = (y1 - y2) * 12.0 + (m1 - m2);
    bool whole = dd1 == dd2 || (dd1 == lastDayOf(y1, m1) && dd2 == lastDayOf(y2, m2));
    if (!whole) months += ((dd1 - dd2) + (t1 - t2)) / 31.0;
    resultNumber(c, months);
  });
}

// The first day after the date that is the named day of the week, at the same time of day.
ORA_FN(fnNextDay) {
  (void)argc;
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  BODY({
    double d = toDate(c, a[0]);
    auto wd = weekdayNamed(textOf(a[1]), *sessionOf(c).nls().language);
    if (!wd) throw OraError(1846, "not a valid day of the week");
    int ahead = (*wd - weekday(d) + 7) % 7;
    sqlite3_result_double(c, checkedDate(d + (ahead == 0 ? 7 : ahead)));
  });
}

// ORA_EXTRACT('YEAR' | 'MONTH' | 'DAY', date): what EXTRACT(field FROM date) becomes.
ORA_FN(fnExtract) {
  (void)argc;
  if (isNull(a[1])) return sqlite3_result_null(c);
  BODY({
    int y, m, d, hh, mi, ss;
    civilFromDays(toDate(c, a[1]), y, m, d, hh, mi, ss);
    std::string_view field = textOf(a[0]);
    if (field == "YEAR") return sqlite3_result_int64(c, y > 0 ? y : y - 1);
    if (field == "MONTH") return sqlite3_result_int64(c, m);
    if (field == "DAY") return sqlite3_result_int64(c, d);
    throw OraError(30076, "invalid extract field for extract source");
  });
}

const Builtin kDateFunctions[] = {
    {"ORA_TRUNC_DATE", 1, 2, dateUnitFn<false>, true},
    {"ORA_ROUND_DATE", 1, 2, dateUnitFn<true>, true},
    {"MONTHS_BETWEEN", 2, 2, fnMonthsBetween, true},
    {"NEXT_DAY", 2, 2, fnNextDay, true},
    {"ORA_EXTRACT", 2, 2, fnExtract, true},
};

}  // namespace

void registerDateFunctions(Session& s) {
  registerTable(s, kDateFunctions);
}

}  // namespace ora::detail
