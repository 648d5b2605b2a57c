#include "SqlFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <vector>

#include "Nls.h"
#include "Session.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

using Args = sqlite3_value**;

Session& sessionOf(sqlite3_context* c) {
  return *static_cast<Session*>(sqlite3_user_data(c));
}

bool isNull(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_NULL;
}
bool isNumeric(sqlite3_value* v) {
  int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

std::string_view textOf(sqlite3_value* v) {
  const unsigned char* p = sqlite3_value_text(v);
  return p ? std::string_view(reinterpret_cast<const char*>(p),
                              static_cast<size_t>(sqlite3_value_bytes(v)))
           : std::string_view();
}

// The text form Oracle gives a value in a text context: numbers by the session's NLS.
std::string asText(sqlite3_context* c, sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_FLOAT)
    return formatNumber(sqlite3_value_double(v), sessionOf(c).nls());
  return std::string(textOf(v));
}

// Oracle keeps no empty text: '' comes back as NULL.
void resultText(sqlite3_context* c, const std::string& s) {
  if (s.empty())
    sqlite3_result_null(c);
  else
    sqlite3_result_text(c, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* c, double v) {
  if (v == std::floor(v) && std::fabs(v) < 9e15)
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(v));
  else
    sqlite3_result_double(c, v);
}

void resultValue(sqlite3_context* c, const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      sqlite3_result_null(c);
      break;
    case Value::Type::Integer:
      sqlite3_result_int64(c, v.asInteger());
      break;
    case Value::Type::Real:
      sqlite3_result_double(c, v.asReal());
      break;
    case Value::Type::Text:
      resultText(c, v.asText());
      break;
    case Value::Type::Blob:
      sqlite3_result_blob64(c, v.asBlob().data(), v.asBlob().size(), SQLITE_TRANSIENT);
      break;
  }
}

double toNumber(sqlite3_context* c, sqlite3_value* v) {
  if (isNumeric(v)) return sqlite3_value_double(v);
  auto n = parseNumber(textOf(v), sessionOf(c).nls());
  if (!n) throw OraError(1722, "invalid number");
  return *n;
}

double toDate(sqlite3_context* c, sqlite3_value* v, std::string_view fmt = {}) {
  if (isNumeric(v)) return sqlite3_value_double(v);
  std::string_view t = textOf(v);
  if (!fmt.empty()) return parseDate(t, fmt);
  Nls nls = sessionOf(c).nls();
  try {
    return parseDate(t, nls.dateFormat);
  } catch (const OraError&) {
    if (t.size() <= 10) throw;
    return parseDate(t, "DD/MM/YYYY HH24:MI:SS");  // a date with its time in the usual form
  }
}

bool maskIsDate(std::string_view fmt) {
  std::string f = utf8Upper(fmt);
  for (const char* e : {"DD", "MM", "YY", "HH", "MI", "SS", "MON", "RR"})
    if (f.find(e) != std::string::npos) return true;
  return false;
}

// Runs a function body; an error becomes the statement's error with its ORA code kept.
template <class F>
void guarded(sqlite3_context* c, F&& f) {
  try {
    f();
  } catch (const OraError& e) {
    sessionOf(c).pending = std::current_exception();
    sqlite3_result_error(c, e.what(), -1);
  } catch (const std::exception&) {
    sessionOf(c).pending =
        std::make_exception_ptr(OraError(6502, "PL/SQL: numeric or value error"));
    sqlite3_result_error(c, "ORA-06502: PL/SQL: numeric or value error", -1);
  }
}

#define ORA_FN(name) void name(sqlite3_context* c, int argc, Args a)
#define BODY(...) guarded(c, [&] { __VA_ARGS__ });

ORA_FN(fnSysdate) {
  (void)argc, (void)a;
  sqlite3_result_double(c, localNow(sessionOf(c).clockOffset));
}
ORA_FN(fnUser) {
  (void)argc, (void)a;
  resultText(c, sessionOf(c).user);
}
ORA_FN(fnNextval) {
  (void)argc;
  BODY({
    std::string name(textOf(a[0]));
    long long v = sessionOf(c).sequences.next(name);
    sessionOf(c).currval[name] = v;
    sqlite3_result_int64(c, v);
  });
}
ORA_FN(fnCurrval) {
  (void)argc;
  BODY({
    std::string name(textOf(a[0]));
    auto& cv = sessionOf(c).currval;
    auto it = cv.find(name);
    if (it == cv.end())
      throw OraError(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
    sqlite3_result_int64(c, it->second);
  });
}
ORA_FN(fnToNumberConv) {
  (void)argc;
  if (sqlite3_value_type(a[0]) != SQLITE_TEXT) return sqlite3_result_value(c, a[0]);
  BODY(resultNumber(c, toNumber(c, a[0]));)
}
ORA_FN(fnToDateConv) {
  (void)argc;
  if (sqlite3_value_type(a[0]) != SQLITE_TEXT) return sqlite3_result_value(c, a[0]);
  BODY(sqlite3_result_double(c, toDate(c, a[0]));)
}
ORA_FN(fnConcat) {
  BODY({
    std::string r;
    for (int i = 0; i < argc; ++i)
      if (!isNull(a[i])) r += asText(c, a[i]);
    resultText(c, r);
  });
}
ORA_FN(fnDateToChar) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    std::string fmt =
        argc > 1 && !isNull(a[1]) ? std::string(textOf(a[1])) : sessionOf(c).nls().dateFormat;
    resultText(c, formatDate(toDate(c, a[0]), fmt));
  });
}
ORA_FN(fnNvl) {
  (void)argc;
  sqlite3_result_value(c, isNull(a[0]) ? a[1] : a[0]);
}
ORA_FN(fnNvl2) {
  (void)argc;
  sqlite3_result_value(c, isNull(a[0]) ? a[2] : a[1]);
}
bool decodeMatch(sqlite3_context* c, sqlite3_value* x, sqlite3_value* y) {
  if (isNull(x) || isNull(y)) return isNull(x) && isNull(y);  // DECODE matches NULL with NULL
  if (isNumeric(x) || isNumeric(y)) {
    auto nx = isNumeric(x) ? std::optional<double>(sqlite3_value_double(x))
                           : parseNumber(textOf(x), sessionOf(c).nls());
    auto ny = isNumeric(y) ? std::optional<double>(sqlite3_value_double(y))
                           : parseNumber(textOf(y), sessionOf(c).nls());
    return nx && ny && *nx == *ny;
  }
  return textOf(x) == textOf(y);
}
ORA_FN(fnDecode) {
  if (argc < 3) return sqlite3_result_error(c, "ORA-00938: not enough arguments for function", -1);
  int i = 1;
  for (; i + 1 < argc; i += 2)
    if (decodeMatch(c, a[0], a[i])) return sqlite3_result_value(c, a[i + 1]);
  if (i < argc) return sqlite3_result_value(c, a[i]);
  sqlite3_result_null(c);
}
ORA_FN(fnSubstr) {
  if (isNull(a[0]) || isNull(a[1]) || (argc > 2 && isNull(a[2]))) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    long long len = static_cast<long long>(utf8Length(s));
    long long pos = static_cast<long long>(toNumber(c, a[1]));
    if (pos == 0) pos = 1;
    if (pos < 0) pos = len + pos + 1;
    if (pos < 1 || pos > len) return sqlite3_result_null(c);
    long long n = argc > 2 ? static_cast<long long>(toNumber(c, a[2])) : len;
    if (n < 1) return sqlite3_result_null(c);
    size_t from = utf8Offset(s, static_cast<size_t>(pos - 1));
    size_t to = from + utf8Offset(std::string_view(s).substr(from), static_cast<size_t>(n));
    resultText(c, s.substr(from, to - from));
  });
}
ORA_FN(fnInstr) {
  for (int i = 0; i < argc; ++i)
    if (isNull(a[i])) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]), sub = asText(c, a[1]);
    long long pos = argc > 2 ? static_cast<long long>(toNumber(c, a[2])) : 1;
    long long occ = argc > 3 ? static_cast<long long>(toNumber(c, a[3])) : 1;
    if (pos == 0 || occ < 1) return sqlite3_result_int64(c, 0);
    // Work in characters: decode the positions of every match once.
    std::vector<long long> hits;
    for (size_t at = s.find(sub); at != std::string::npos; at = s.find(sub, at + 1))
      hits.push_back(static_cast<long long>(utf8Length(std::string_view(s).substr(0, at))) + 1);
    long long len = static_cast<long long>(utf8Length(s));
    long long found = 0;
    if (pos > 0) {
      for (long long h : hits)
        if (h >= pos && --occ == 0) {
          found = h;
          break;
        }
    } else {
      long long last = len + pos + 1;
      for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (*it <= last && --occ == 0) {
          found = *it;
          break;
        }
    }
    sqlite3_result_int64(c, found);
  });
}
ORA_FN(fnUpper) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY(resultText(c, utf8Upper(asText(c, a[0])));)
}
ORA_FN(fnLower) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY(resultText(c, utf8Lower(asText(c, a[0])));)
}
double truncDigits(double v, int n) {
  double f = std::pow(10.0, n);
  return std::trunc(v * f) / f;
}
ORA_FN(fnTrunc) {
  if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
  BODY({
    if (argc > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT &&
        !parseNumber(textOf(a[1]), sessionOf(c).nls())) {
      double d = toDate(c, a[0]);
      std::string f = utf8Upper(textOf(a[1]));
      int y, m, dd, hh, mi, ss;
      civilFromDays(d, y, m, dd, hh, mi, ss);
      if (f == "MM" || f == "MON" || f == "MONTH")
        return sqlite3_result_double(c, daysFromCivil(y, m, 1));
      if (f == "YYYY" || f == "YY" || f == "YEAR" || f == "Y" || f == "RRRR")
        return sqlite3_result_double(c, daysFromCivil(y, 1, 1));
      if (f == "HH" || f == "HH24") return sqlite3_result_double(c, std::floor(d) + hh / 24.0);
      if (f == "MI") return sqlite3_result_double(c, std::floor(d) + (hh * 60 + mi) / 1440.0);
      return sqlite3_result_double(c, std::floor(d));
    }
    double v = toNumber(c, a[0]);
    int n = argc > 1 ? static_cast<int>(toNumber(c, a[1])) : 0;
    resultNumber(c, truncDigits(v, n));
  });
}
ORA_FN(fnRound) {
  if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
  BODY({
    double v = toNumber(c, a[0]);
    int n = argc > 1 ? static_cast<int>(toNumber(c, a[1])) : 0;
    double f = std::pow(10.0, n);
    // Half away from zero, with a nudge so 2.675 rounds as written rather than as stored.
    double r = std::round(v * f * (1 + 1e-15)) / f;
    resultNumber(c, r);
  });
}
ORA_FN(fnMod) {
  (void)argc;
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  BODY({
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER) {
      sqlite3_int64 x = sqlite3_value_int64(a[0]), y = sqlite3_value_int64(a[1]);
      return sqlite3_result_int64(c, y == 0 ? x : x % y);
    }
    double x = toNumber(c, a[0]), y = toNumber(c, a[1]);
    resultNumber(c, y == 0 ? x : x - y * std::trunc(x / y));
  });
}
ORA_FN(fnToChar) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT && argc == 1)
      return resultText(c, std::string(textOf(a[0])));
    Nls nls = sessionOf(c).nls();
    if (argc > 1 && !isNull(a[1])) {
      std::string_view fmt = textOf(a[1]);
      if (maskIsDate(fmt)) return resultText(c, formatDate(toDate(c, a[0]), fmt));
      return resultText(c, formatNumberMask(toNumber(c, a[0]), fmt, nls));
    }
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER)
      return resultText(c, std::to_string(sqlite3_value_int64(a[0])));
    resultText(c, formatNumber(toNumber(c, a[0]), nls));
  });
}
ORA_FN(fnToNumber) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    if (isNumeric(a[0])) return sqlite3_result_value(c, a[0]);
    std::string t(textOf(a[0]));
    Nls nls = sessionOf(c).nls();
    if (argc > 1 && !isNull(a[1]) && utf8Upper(textOf(a[1])).find('G') != std::string::npos)
      std::erase(t, nls.group);
    auto n = parseNumber(t, nls);
    if (!n) throw OraError(1722, "invalid number");
    resultNumber(c, *n);
  });
}
ORA_FN(fnToDate) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    std::string_view fmt = argc > 1 && !isNull(a[1]) ? textOf(a[1]) : std::string_view();
    sqlite3_result_double(c, toDate(c, a[0], fmt));
  });
}
template <bool Left>
void pad(sqlite3_context* c, int argc, Args a) {
  for (int i = 0; i < argc; ++i)
    if (isNull(a[i])) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    long long n = static_cast<long long>(toNumber(c, a[1]));
    std::string p = argc > 2 ? asText(c, a[2]) : std::string(" ");
    if (n < 1 || p.empty()) return sqlite3_result_null(c);
    size_t len = utf8Length(s), want = static_cast<size_t>(n);
    if (len >= want) return resultText(c, s.substr(0, utf8Offset(s, want)));
    std::string fill;
    size_t plen = utf8Length(p), need = want - len;
    while (need >= plen) fill += p, need -= plen;
    fill += p.substr(0, utf8Offset(p, need));
    resultText(c, Left ? fill + s : s + fill);
  });
}
ORA_FN(fnReplace) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    if (isNull(a[1])) return resultText(c, s);
    std::string from = asText(c, a[1]), to = argc > 2 && !isNull(a[2]) ? asText(c, a[2]) : "";
    std::string r;
    size_t at = 0;
    for (size_t f = s.find(from); f != std::string::npos; f = s.find(from, at)) {
      r.append(s, at, f - at);
      r += to;
      at = f + from.size();
    }
    r.append(s, at);
    resultText(c, r);
  });
}
template <bool Greatest>
void extreme(sqlite3_context* c, int argc, Args a) {
  int best = 0;
  for (int i = 0; i < argc; ++i) {
    if (isNull(a[i])) return sqlite3_result_null(c);
    if (i == 0) continue;
    bool num = isNumeric(a[best]) && isNumeric(a[i]);
    int cmp = num ? (sqlite3_value_double(a[i]) < sqlite3_value_double(a[best])   ? -1
                     : sqlite3_value_double(a[i]) > sqlite3_value_double(a[best]) ? 1
                                                                                  : 0)
                  : textOf(a[i]).compare(textOf(a[best]));
    if (Greatest ? cmp > 0 : cmp < 0) best = i;
  }
  sqlite3_result_value(c, a[best]);
}
ORA_FN(fnAddMonths) {
  (void)argc;
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  BODY({
    double d = toDate(c, a[0]);
    int y, m, dd, hh, mi, ss;
    civilFromDays(d, y, m, dd, hh, mi, ss);
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto last = [&](int yy, int mm) {
      return mm == 2 && ((yy % 4 == 0 && yy % 100 != 0) || yy % 400 == 0) ? 29 : mdays[mm - 1];
    };
    bool wasLast = dd == last(y, m);
    int total = y * 12 + (m - 1) + static_cast<int>(toNumber(c, a[1]));
    int ny = total / 12, nm = total % 12 + 1;
    int nd = wasLast ? last(ny, nm) : std::min(dd, last(ny, nm));
    sqlite3_result_double(c, daysFromCivil(ny, nm, nd) + (d - std::floor(d)));
  });
}
ORA_FN(fnLastDay) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    double d = toDate(c, a[0]);
    int y, m, dd, hh, mi, ss;
    civilFromDays(d, y, m, dd, hh, mi, ss);
    double next = m == 12 ? daysFromCivil(y + 1, 1, 1) : daysFromCivil(y, m + 1, 1);
    sqlite3_result_double(c, next - 1 + (d - std::floor(d)));
  });
}
ORA_FN(fnChr) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  char ch = static_cast<char>(sqlite3_value_int(a[0]));
  resultText(c, std::string(1, ch));
}

struct Builtin {
  const char* name;
  int minArgs, maxArgs;
  void (*fn)(sqlite3_context*, int, Args);
  bool deterministic;
};

const Builtin kBuiltins[] = {
    {"ORA_SYSDATE", 0, 0, fnSysdate, false},
    {"ORA_USER", 0, 0, fnUser, false},
    {"ORA_NEXTVAL", 1, 1, fnNextval, false},
    {"ORA_CURRVAL", 1, 1, fnCurrval, false},
    {"ORA_TONUMBER", 1, 1, fnToNumberConv, true},
    {"ORA_TODATE", 1, 1, fnToDateConv, true},
    {"ORA_CONCAT", 1, -1, fnConcat, true},
    {"ORA_DATE_TO_CHAR", 1, 2, fnDateToChar, true},
    {"NVL", 2, 2, fnNvl, true},
    {"NVL2", 3, 3, fnNvl2, true},
    {"DECODE", 3, -1, fnDecode, true},
    {"SUBSTR", 2, 3, fnSubstr, true},
    {"INSTR", 2, 4, fnInstr, true},
    {"UPPER", 1, 1, fnUpper, true},
    {"LOWER", 1, 1, fnLower, true},
    {"TRUNC", 1, 2, fnTrunc, true},
    {"ROUND", 1, 2, fnRound, true},
    {"MOD", 2, 2, fnMod, true},
    {"TO_CHAR", 1, 2, fnToChar, true},
    {"TO_NUMBER", 1, 2, fnToNumber, true},
    {"TO_DATE", 1, 2, fnToDate, true},
    {"LPAD", 2, 3, pad<true>, true},
    {"RPAD", 2, 3, pad<false>, true},
    {"REPLACE", 2, 3, fnReplace, true},
    {"GREATEST", 1, -1, extreme<true>, true},
    {"LEAST", 1, -1, extreme<false>, true},
    {"ADD_MONTHS", 2, 2, fnAddMonths, true},
    {"LAST_DAY", 1, 1, fnLastDay, true},
    {"CHR", 1, 1, fnChr, true},
};

struct Registered {
  Session* session;
  const FunctionDef* def;
};

void callRegistered(sqlite3_context* c, int argc, Args a) {
  auto* r = static_cast<Registered*>(sqlite3_user_data(c));
  try {
    if (argc < r->def->minArgs || argc > r->def->maxArgs)
      throw OraError(6553, "wrong number or types of arguments in call to '" + r->def->name + "'");
    std::vector<Value> args;
    args.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) args.push_back(fromSqlite(a[i]));
    resultValue(c, r->def->fn(*r->session->self, args));
  } catch (const OraError& e) {
    r->session->pending = std::current_exception();
    sqlite3_result_error(c, e.what(), -1);
  } catch (const std::exception&) {
    r->session->pending = std::make_exception_ptr(
        OraError(6502, "PL/SQL: numeric or value error in " + r->def->name));
    sqlite3_result_error(c, "ORA-06502: PL/SQL: numeric or value error", -1);
  }
}

}  // namespace

Value fromSqlite(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return Value::integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return Value::real(sqlite3_value_double(v));
    case SQLITE_TEXT:
      return Value::text(std::string(textOf(v)));
    case SQLITE_BLOB: {
      auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
      return Value::blob(Bytes(p, p + sqlite3_value_bytes(v)));
    }
    default:
      return {};
  }
}

void registerBuiltins(Session& s) {
  for (const auto& b : kBuiltins) {
    int flags = SQLITE_UTF8 | (b.deterministic ? SQLITE_DETERMINISTIC : 0);
    if (b.maxArgs < 0) {
      sqlite3_create_function_v2(s.db.get(), b.name, -1, flags, &s, b.fn, nullptr, nullptr,
                                 nullptr);
      continue;
    }
    for (int n = b.minArgs; n <= b.maxArgs; ++n)
      sqlite3_create_function_v2(s.db.get(), b.name, n, flags, &s, b.fn, nullptr, nullptr, nullptr);
  }
}

void registerFunction(Session& s, const FunctionDef& f, const std::string& sqlName) {
  auto* r = new Registered{&s, &f};
  int rc = sqlite3_create_function_v2(s.db.get(), sqlName.c_str(), -1, SQLITE_UTF8, r,
                                      callRegistered, nullptr, nullptr,
                                      [](void* p) { delete static_cast<Registered*>(p); });
  if (rc != SQLITE_OK) throw OraError(6553, "function " + f.name + " cannot be made callable");
}

}  // namespace ora::detail
