#include "SqlFunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DateFormat.h"
#include "Nls.h"
#include "Session.h"
#include "SqlArgs.h"
#include "Unicode.h"

namespace ora::detail {

std::string_view textOf(sqlite3_value* v) {
  const unsigned char* p = sqlite3_value_text(v);
  return p ? std::string_view(reinterpret_cast<const char*>(p),
                              static_cast<size_t>(sqlite3_value_bytes(v)))
           : std::string_view();
}

std::string asText(sqlite3_context* c, sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_FLOAT)
    return formatNumber(sqlite3_value_double(v), sessionOf(c).nls());
  return std::string(textOf(v));
}

void resultText(sqlite3_context* c, const std::string& s) {
  if (s.empty())
    sqlite3_result_null(c);
  else
    sqlite3_result_text(c, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* c, double v) {
  if (!std::isfinite(v)) throw OraError(1426, "numeric overflow");
  if (v == std::floor(v) && std::fabs(v) < 9e15)
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(v));
  else
    sqlite3_result_double(c, v);
}

double toNumber(sqlite3_context* c, sqlite3_value* v) {
  if (isNumeric(v)) return sqlite3_value_double(v);
  auto n = parseNumber(textOf(v), sessionOf(c).nls());
  if (!n) throw OraError(1722, "invalid number");
  if (!std::isfinite(*n)) throw OraError(1426, "numeric overflow");
  return *n;
}

long long wholeArg(sqlite3_context* c, sqlite3_value* v) {
  constexpr double kBig = 9.0e15;
  double d = toNumber(c, v);
  if (std::isnan(d)) throw OraError(1428, "argument is out of range");
  return static_cast<long long>(std::trunc(std::clamp(d, -kBig, kBig)));
}

double toDate(sqlite3_context* c, sqlite3_value* v, std::string_view fmt) {
  if (isNumeric(v)) return checkedDate(sqlite3_value_double(v));
  std::string_view t = textOf(v);
  Session& s = sessionOf(c);
  Nls nls = s.nls();
  if (!fmt.empty()) return parseDate(t, fmt, *nls.language, s.clockOffset);
  return nlsDate(t, nls, s.clockOffset);
}

bool substrSpan(sqlite3_context* c, int argc, Args a, long long len, long long& start,
                long long& count) {
  long long pos = wholeArg(c, a[1]);
  if (pos == 0) pos = 1;
  if (pos < 0) pos = len + pos + 1;
  if (pos < 1 || pos > len) return false;
  count = argc > 2 ? wholeArg(c, a[2]) : len;
  start = pos - 1;
  return count >= 1;
}

void tooLong(const char* fn) {
  throw OraError(1489, std::string("result of string concatenation is too long in ") + fn);
}

size_t maxLength(sqlite3_context* c) {
  return static_cast<size_t>(sqlite3_limit(sqlite3_context_db_handle(c), SQLITE_LIMIT_LENGTH, -1));
}

// A session without one of its functions would fail later with a misleading "no such function".
void checkRegistered(int rc, const char* name) {
  if (rc != SQLITE_OK)
    throw OraError(6553, std::string("function ") + name + " cannot be made callable");
}

void registerTable(Session& s, std::span<const Builtin> table) {
  for (const auto& b : table) {
    int flags = SQLITE_UTF8 | (b.deterministic ? SQLITE_DETERMINISTIC : 0);
    if (b.maxArgs < 0) {
      checkRegistered(sqlite3_create_function_v2(s.db.get(), b.name, -1, flags, &s, b.fn, nullptr,
                                                 nullptr, nullptr),
                      b.name);
      continue;
    }
    for (int n = b.minArgs; n <= b.maxArgs; ++n)
      checkRegistered(sqlite3_create_function_v2(s.db.get(), b.name, n, flags, &s, b.fn, nullptr,
                                                 nullptr, nullptr),
                      b.name);
  }
}

namespace {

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

// Whether TO_CHAR's mask is a date's: a number's mask has digits (9, 0) or is a number's
// whole element (RN, TM, EEEE, X...); any other mask is a date's.
bool maskIsDate(std::string_view fmt) {
  std::string f = utf8Upper(fmt);
  if (f.find_first_of("90") != std::string::npos) return false;
  for (const char* e : {"RN", "TM", "EEEE", "XX"})
    if (f.find(e) != std::string::npos) return false;
  return true;
}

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
    if (!sessionOf(c).mayReachObject(name)) throw OraError(2289, "sequence does not exist");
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
  int type = sqlite3_value_type(a[0]);
  if (type == SQLITE_NULL || type == SQLITE_BLOB) return sqlite3_result_value(c, a[0]);
  BODY(sqlite3_result_double(c, toDate(c, a[0]));)
}
ORA_FN(fnConcat) {
  BODY({
    size_t size = 0;
    for (int i = 0; i < argc; ++i)
      size += isNull(a[i]) ? 0 : static_cast<size_t>(sqlite3_value_bytes(a[i]));
    if (size > maxLength(c)) tooLong("||");
    std::string r;
    r.reserve(size);
    for (int i = 0; i < argc; ++i)
      if (!isNull(a[i])) r += asText(c, a[i]);
    resultText(c, r);
  });
}
ORA_FN(fnDateToChar) {
  if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
  BODY({
    Nls nls = sessionOf(c).nls();
    std::string_view fmt = argc > 1 ? textOf(a[1]) : nls.dateFormat;
    resultText(c, formatDate(toDate(c, a[0]), fmt, *nls.language));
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
  if (argc < 3)
    return guarded(c, [] { throw OraError(938, "not enough arguments for function DECODE"); });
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
    long long start, n;
    if (!substrSpan(c, argc, a, static_cast<long long>(utf8Length(s)), start, n))
      return sqlite3_result_null(c);
    size_t from = utf8Offset(s, static_cast<size_t>(start));
    size_t to = from + utf8Offset(std::string_view(s).substr(from), static_cast<size_t>(n));
    resultText(c, s.substr(from, to - from));
  });
}
ORA_FN(fnInstr) {
  for (int i = 0; i < argc; ++i)
    if (isNull(a[i])) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]), sub = asText(c, a[1]);
    long long pos = argc > 2 ? wholeArg(c, a[2]) : 1;
    long long occ = argc > 3 ? wholeArg(c, a[3]) : 1;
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
// Rounds v at n decimal digits with `op` (trunc or a rounding). Past the digits a double holds
// the value stays as it is; far left of them it becomes 0.
template <class Op>
double atDigits(double v, long long n, Op op) {
  if (n > 330) return v;
  if (n < -330) return 0;
  double f = std::pow(10.0, static_cast<double>(n));
  if (!std::isfinite(v * f) || f == 0) return v;
  return op(v * f) / f;
}
// TRUNC(x, fmt) and ROUND(x, fmt) with a format that is no number take x as a date.
bool dateFormatArg(sqlite3_context* c, int argc, Args a) {
  return argc > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT &&
         !parseNumber(textOf(a[1]), sessionOf(c).nls());
}
ORA_FN(fnTrunc) {
  if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
  BODY({
    if (dateFormatArg(c, argc, a))
      return sqlite3_result_double(c, truncDate(toDate(c, a[0]), textOf(a[1])));
    double v = toNumber(c, a[0]);
    long long n = argc > 1 ? wholeArg(c, a[1]) : 0;
    resultNumber(c, atDigits(v, n, [](double x) { return std::trunc(x); }));
  });
}
ORA_FN(fnRound) {
  if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
  BODY({
    if (dateFormatArg(c, argc, a))
      return sqlite3_result_double(c, roundDate(toDate(c, a[0]), textOf(a[1])));
    double v = toNumber(c, a[0]);
    long long n = argc > 1 ? wholeArg(c, a[1]) : 0;
    // Half away from zero, with a nudge so 2.675 rounds as written rather than as stored.
    resultNumber(c, atDigits(v, n, [](double x) { return std::round(x * (1 + 1e-15)); }));
  });
}
ORA_FN(fnMod) {
  (void)argc;
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  BODY({
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER) {
      sqlite3_int64 x = sqlite3_value_int64(a[0]), y = sqlite3_value_int64(a[1]);
      // y == -1: the remainder is 0, and the smallest x % -1 would trap.
      return sqlite3_result_int64(c, y == 0 ? x : y == -1 ? 0 : x % y);
    }
    double x = toNumber(c, a[0]), y = toNumber(c, a[1]);
    resultNumber(c, y == 0 ? x : x - y * std::trunc(x / y));
  });
}
ORA_FN(fnToChar) {
  if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(c);
  BODY({
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT && argc == 1)
      return resultText(c, std::string(textOf(a[0])));
    Nls nls = sessionOf(c).nls();
    if (argc > 1) {
      std::string_view fmt = textOf(a[1]);
      if (maskIsDate(fmt)) return resultText(c, formatDate(toDate(c, a[0]), fmt, *nls.language));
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
    long long n = wholeArg(c, a[1]);
    std::string p = argc > 2 ? asText(c, a[2]) : std::string(" ");
    if (n < 1 || p.empty()) return sqlite3_result_null(c);
    size_t len = utf8Length(s), want = static_cast<size_t>(n);
    if (len >= want) return resultText(c, s.substr(0, utf8Offset(s, want)));
    if (want > kMaxText) tooLong(Left ? "LPAD" : "RPAD");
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
    if (from.empty()) return resultText(c, s);
    if (to.size() > from.size()) {
      size_t hits = 0;
      for (size_t f = s.find(from); f != std::string::npos; f = s.find(from, f + from.size()))
        ++hits;
      if (hits && (to.size() - from.size()) > (maxLength(c) - s.size()) / hits) tooLong("REPLACE");
    }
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
  if (argc < 1) return guarded(c, [] { throw OraError(938, "not enough arguments for function"); });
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
    auto last = [&](long long yy, int mm) {
      return mm == 2 && ((yy % 4 == 0 && yy % 100 != 0) || yy % 400 == 0) ? 29 : mdays[mm - 1];
    };
    bool wasLast = dd == last(y, m);
    long long months = wholeArg(c, a[1]);
    if (months > 240000 || months < -240000) checkedDate(HUGE_VAL);  // far past year 9999
    long long total = static_cast<long long>(y) * 12 + (m - 1) + months;
    long long ny = total >= 0 ? total / 12 : -((-total + 11) / 12);
    int nm = static_cast<int>(total - ny * 12) + 1;
    if (ny < -4713 || ny > 9999) checkedDate(HUGE_VAL);
    int nd = wasLast ? last(ny, nm) : std::min(dd, last(ny, nm));
    sqlite3_result_double(
        c, checkedDate(daysFromCivil(static_cast<int>(ny), nm, nd) + (d - std::floor(d))));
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
// CHR(n): below 256 the character U+00nn (ASCII, then Latin-1); above, n's bytes as the UTF-8
// encoding of one character, as in a Unicode database. Anything else is no character.
ORA_FN(fnChr) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    long long n = wholeArg(c, a[0]);
    if (n < 0 || n > 0xFFFFFFFFLL) throw OraError(1428, "argument is out of range in CHR");
    std::string r;
    if (n < 0x80) {
      r = std::string(1, static_cast<char>(n));
    } else if (n < 0x100) {
      r = {static_cast<char>(0xC0 | (n >> 6)), static_cast<char>(0x80 | (n & 0x3F))};
    } else {
      for (int shift = 24; shift >= 0; shift -= 8)
        if ((n >> shift) != 0 || !r.empty()) r += static_cast<char>((n >> shift) & 0xFF);
      if (!utf8Valid(r)) throw OraError(29275, "partial multibyte character in CHR");
    }
    sqlite3_result_text(c, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
  });
}

// The divisor of an Oracle division: zero is an error there, where SQLite would give NULL.
ORA_FN(fnDivisor) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    if (isNumeric(a[0]) ? sqlite3_value_double(a[0]) == 0 : toNumber(c, a[0]) == 0)
      throw OraError(1476, "divisor is equal to zero");
    if (isNumeric(a[0])) return sqlite3_result_value(c, a[0]);
    sqlite3_result_double(c, toNumber(c, a[0]));
  });
}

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
    {"ORA_DIVISOR", 1, 1, fnDivisor, true},
};

struct Registered {
  Session* session;
  const FunctionDef* def;
};

void callRegistered(sqlite3_context* c, int argc, Args a) {
  auto* r = static_cast<Registered*>(sqlite3_user_data(c));
  try {
    if (!r->session->mayReachObject(r->def->name))
      throw OraError(904, "\"" + r->def->name + "\": invalid identifier");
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
  registerTable(s, kBuiltins);
  registerDateFunctions(s);
  registerTextFunctions(s);
  registerRegexpFunctions(s);
  registerOtherFunctions(s);
}

void registerFunction(Session& s, const FunctionDef& f, const std::string& sqlName) {
  auto* r = new Registered{&s, &f};
  int rc = sqlite3_create_function_v2(s.db.get(), sqlName.c_str(), -1, SQLITE_UTF8, r,
                                      callRegistered, nullptr, nullptr,
                                      [](void* p) { delete static_cast<Registered*>(p); });
  if (rc != SQLITE_OK) throw OraError(6553, "function " + f.name + " cannot be made callable");
}

}  // namespace ora::detail
