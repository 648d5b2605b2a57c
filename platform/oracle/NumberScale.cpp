#include "NumberScale.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "Catalog.h"
#include "RewriteSteps.h"
#include "Session.h"
#include "SqlArgs.h"
#include "TokenScan.h"

namespace ora::detail {

std::optional<int> writeScale(const ColumnDesc& d) {
  if (d.kind != Kind::Number) return std::nullopt;
  // NUMBER(p) and NUMBER(p,s) always have a scale; NUMBER(*,s) has one without a precision.
  if (d.precision > 0 || d.scale >= 0) return d.scale;
  return std::nullopt;
}

double roundToScale(double v, int scale) {
  if (!std::isfinite(v) || v == 0) return v;
  char buf[64];
  auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  if (ec != std::errc()) return v;
  // "d[.ddd]e±XX": the digits, the first of them standing for 10^exp.
  std::string digits;
  const char* p = buf;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  int exp = 0;
  if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exp);  // not NUL-terminated
  const int keep = exp + scale + 1;  // digits at or above 10^-scale
  if (keep >= static_cast<int>(digits.size())) return v;
  if (keep < 0) return 0.0;
  const bool up = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i)
      digits[static_cast<size_t>(i)] = '0';
    if (i < 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[static_cast<size_t>(i)];
  }
  if (digits.empty()) return 0.0;
  const std::string s = digits + "e" + std::to_string(exp - keep + 1);
  const double r = std::strtod(s.c_str(), nullptr);
  return v < 0 ? -r : r;
}

namespace {

// A whole number of at most 18 digits rounded at 10^-scale (scale < 0); nullopt on overflow.
std::optional<sqlite3_int64> roundInteger(sqlite3_int64 v, int scale) {
  if (scale < -18) return 0;  // |v| < 10^19 / 2
  sqlite3_int64 m = 1;
  for (int i = 0; i < -scale; ++i) m *= 10;
  sqlite3_int64 q = v / m, r = v % m;
  if (r >= (m + 1) / 2 || r <= -(m + 1) / 2) q += v < 0 ? -1 : 1;
  sqlite3_int64 out = 0;
  if (__builtin_mul_overflow(q, m, &out)) return std::nullopt;
  return out;
}

void resultFitted(sqlite3_context* c, double v) {
  if (!std::isfinite(v)) throw OraError(1426, "numeric overflow");
  if (v == 0) return sqlite3_result_int64(c, 0);  // never a negative zero
  if (v == std::floor(v) && std::fabs(v) < 9e15)
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(v));
  else
    sqlite3_result_double(c, v);
}

// ORA_NUMBER_FIT(value, scale): the value as its NUMBER column keeps it. Text converts by the
// session's NLS first, as Oracle converts text written into a number column.
void fnNumberFit(sqlite3_context* c, int argc, sqlite3_value** a) {
  (void)argc;
  const int type = sqlite3_value_type(a[0]);
  if (type == SQLITE_NULL || type == SQLITE_BLOB) return sqlite3_result_value(c, a[0]);
  const int scale = sqlite3_value_int(a[1]);
  if (type == SQLITE_INTEGER && scale >= 0) return sqlite3_result_value(c, a[0]);
  auto& s = *static_cast<Session*>(sqlite3_user_data(c));
  try {
    if (type == SQLITE_INTEGER) {
      if (auto r = roundInteger(sqlite3_value_int64(a[0]), scale))
        return sqlite3_result_int64(c, *r);
      return resultFitted(c, roundToScale(sqlite3_value_double(a[0]), scale));
    }
    double v = 0;
    if (type == SQLITE_TEXT) {
      const unsigned char* p = sqlite3_value_text(a[0]);
      auto n = parseNumber(std::string_view(reinterpret_cast<const char*>(p),
                                            static_cast<size_t>(sqlite3_value_bytes(a[0]))),
                           s.nls());
      if (!n) throw OraError(1722, "invalid number");
      v = *n;
    } else {
      v = sqlite3_value_double(a[0]);
    }
    resultFitted(c, roundToScale(v, scale));
  } catch (const OraError& e) {
    s.pending = std::current_exception();
    sqlite3_result_error(c, e.what(), -1);
  }
}

// ORA_NUMBER_CAST(number, precision, scale): CAST(x AS NUMBER(p,s)) of a number (ORA_TONUMBER
// has converted a text): rounded to s places, then refused with ORA-01438 when more than p - s
// integer digits are left, as Oracle's CAST does.
void fnNumberCast(sqlite3_context* c, int argc, sqlite3_value** a) {
  (void)argc;
  const int type = sqlite3_value_type(a[0]);
  if (type == SQLITE_NULL) return sqlite3_result_null(c);
  const int precision = sqlite3_value_int(a[1]), scale = sqlite3_value_int(a[2]);
  auto& s = *static_cast<Session*>(sqlite3_user_data(c));
  try {
    double v = 0;
    if (type == SQLITE_INTEGER && scale >= 0) {
      v = static_cast<double>(sqlite3_value_int64(a[0]));
    } else if (type == SQLITE_INTEGER) {
      auto r = roundInteger(sqlite3_value_int64(a[0]), scale);
      v = r ? static_cast<double>(*r) : roundToScale(sqlite3_value_double(a[0]), scale);
    } else {
      v = roundToScale(sqlite3_value_double(a[0]), scale);
    }
    if (std::fabs(v) >= std::pow(10.0, precision - scale))
      throw OraError(1438, "value larger than specified precision allowed for this column");
    if (type == SQLITE_INTEGER && scale >= 0) return sqlite3_result_value(c, a[0]);
    resultFitted(c, v);
  } catch (const OraError& e) {
    s.pending = std::current_exception();
    sqlite3_result_error(c, e.what(), -1);
  }
}

// The positions a statement writes into its table, [from, to) of the tokens, each with the
// column it writes.
using Writes = std::vector<std::pair<std::pair<size_t, size_t>, const ColumnDesc*>>;

// The end of a select-list item's expression: before its alias, when it has one.
size_t withoutAlias(const Tokens& t, size_t a, size_t b) {
  size_t last = b - 1, prev = prevSolid(t, last);
  if (prev == size_t(-1) || prev < a || !isName(t[last])) return b;
  if (t[prev].word("AS")) return prev;
  bool hasCase = false;
  for (size_t i = a; i < b; ++i) hasCase |= t[i].word("CASE");
  if (hasCase && t[last].word("END")) return b;
  if (t[prev].type == Tok::RParen || isName(t[prev]) || t[prev].type == Tok::Number ||
      t[prev].type == Tok::String || t[prev].type == Tok::Param)
    return prev + 1;
  return b;
}

// INSERT INTO t [alias] [(cols)] VALUES (...) | SELECT ...: each value with its column.
void insertWrites(const Tokens& t, size_t first, const TableInfo& ti, Writes& out) {
  size_t nameAt = nextSolid(t, nextSolid(t, first));
  if (nameAt >= t.size()) return;
  size_t after = nextSolid(t, chainEnd(t, nameAt) - 1);
  if (after < t.size() && isName(t[after]) && !t[after].word("VALUES") &&
      !t[after].word("SELECT") && !t[after].word("WITH"))
    after = nextSolid(t, after);  // the table's alias
  std::vector<const ColumnDesc*> cols;
  if (after < t.size() && t[after].type == Tok::LParen) {
    size_t close = matchParen(t, after);
    if (close >= t.size()) return;
    for (auto [a, b] : splitTopLevel(t, after + 1, close, Tok::Comma)) {
      size_t x = trimFront(t, a, b);
      cols.push_back(x < b ? ti.find(identName(t[x])) : nullptr);
    }
    after = nextSolid(t, close);
  } else {
    for (const auto& col : ti.columns) cols.push_back(&col);
  }
  if (after >= t.size()) return;
  std::vector<std::pair<size_t, size_t>> items;
  if (t[after].word("VALUES")) {
    size_t open = nextSolid(t, after);
    if (open >= t.size() || t[open].type != Tok::LParen) return;
    size_t close = matchParen(t, open);
    if (close >= t.size()) return;
    items = splitTopLevel(t, open + 1, close, Tok::Comma);
  } else if (t[after].word("SELECT")) {
    // One select list (not a compound query) whose items stand for the columns in order.
    size_t begin = nextSolid(t, after);
    if (begin < t.size() &&
        (t[begin].word("DISTINCT") || t[begin].word("UNIQUE") || t[begin].word("ALL")))
      begin = nextSolid(t, begin);
    size_t end = t.size();
    int depth = 0;
    for (size_t i = begin; i < t.size(); ++i) {
      if (t[i].type == Tok::LParen) ++depth;
      if (t[i].type == Tok::RParen) --depth;
      if (depth != 0) continue;
      if (t[i].word("UNION") || t[i].word("EXCEPT") || t[i].word("INTERSECT")) return;
      if (t[i].word("FROM") && end == t.size()) end = i;
    }
    for (auto [a0, b0] : splitTopLevel(t, begin, end, Tok::Comma)) {
      size_t a = trimFront(t, a0, b0), b = trimBack(t, a, b0);
      if (a >= b || (t[b - 1].type == Tok::Op && t[b - 1].text == "*")) return;
      items.emplace_back(a, withoutAlias(t, a, b));
    }
  }
  for (size_t n = 0; n < std::min(items.size(), cols.size()); ++n)
    if (cols[n]) out.push_back({items[n], cols[n]});
}

// UPDATE t [alias] SET col = expr, ...: each expression with its column.
void updateWrites(const Tokens& t, size_t first, const TableInfo& ti, Writes& out) {
  size_t set = first;
  while (set < t.size() && !t[set].word("SET")) ++set;
  if (set >= t.size()) return;
  size_t end = set;
  for (int depth = 0; end < t.size(); ++end) {
    if (t[end].type == Tok::LParen) ++depth;
    if (t[end].type == Tok::RParen) --depth;
    if (depth == 0 && (t[end].word("WHERE") || t[end].word("RETURNING"))) break;
  }
  for (auto [a0, b0] : splitTopLevel(t, set + 1, end, Tok::Comma)) {
    size_t a = trimFront(t, a0, b0);
    if (a >= b0 || !isName(t[a])) continue;  // SET (a, b) = (SELECT ...) keeps its values
    std::vector<std::string> parts;
    size_t eq = nextSolid(t, chainEnd(t, a, &parts) - 1);
    if (eq >= b0 || !(t[eq].type == Tok::Op && t[eq].text == "=")) continue;
    if (const ColumnDesc* d = ti.find(parts.back()))
      out.push_back({{nextSolid(t, eq), trimBack(t, eq + 1, b0)}, d});
  }
}

}  // namespace

void numberScale(StepContext& c) {
  auto& t = c.t;
  size_t first = trimFront(t, 0, t.size());
  if (first >= t.size() || c.out.targetTable.empty() || c.dialect().roundsToScale()) return;
  const bool insert = t[first].word("INSERT");
  if (!insert && !t[first].word("UPDATE")) return;
  const TableInfo* ti = c.table(c.out.targetSchema, c.out.targetTable);
  if (!ti || std::none_of(ti->columns.begin(), ti->columns.end(),
                          [](const ColumnDesc& d) { return writeScale(d).has_value(); }))
    return;
  Writes writes;
  if (insert)
    insertWrites(t, first, *ti, writes);
  else
    updateWrites(t, first, *ti, writes);
  // Each written value of a column with a scale, unless it cannot need rounding.
  std::vector<std::tuple<size_t, size_t, int>> fits;
  for (const auto& [range, d] : writes) {
    size_t a = trimFront(t, range.first, range.second), b = trimBack(t, a, range.second);
    auto scale = writeScale(*d);
    if (!scale || a >= b) continue;
    if (b == a + 1 &&
        (t[a].word("NULL") || (t[a].type == Tok::Number && *scale >= 0 &&
                               t[a].text.find_first_not_of("0123456789") == std::string::npos)))
      continue;
    fits.emplace_back(a, b, *scale);
  }
  if (fits.empty()) return;
  std::sort(fits.begin(), fits.end());
  Tokens out;
  out.reserve(t.size() + fits.size() * 6);
  size_t next = 0;
  for (const auto& [a, b, scale] : fits) {
    if (a < next) continue;  // overlapping ranges cannot come from one statement
    out.insert(out.end(), std::make_move_iterator(t.begin() + static_cast<long>(next)),
               std::make_move_iterator(t.begin() + static_cast<long>(a)));
    out.insert(out.end(), {wordToken("ORA_NUMBER_FIT"), opToken(Tok::LParen, "(")});
    out.insert(out.end(), std::make_move_iterator(t.begin() + static_cast<long>(a)),
               std::make_move_iterator(t.begin() + static_cast<long>(b)));
    out.push_back(opToken(Tok::Comma, ","));
    if (scale < 0) out.push_back(opToken(Tok::Op, "-"));
    out.push_back(Token{Tok::Number, std::to_string(std::abs(scale))});
    out.push_back(opToken(Tok::RParen, ")"));
    next = b;
  }
  out.insert(out.end(), std::make_move_iterator(t.begin() + static_cast<long>(next)),
             std::make_move_iterator(t.end()));
  t = std::move(out);
}

void registerNumberFit(Session& s) {
  checkRegistered(sqlite3_create_function_v2(s.db.get(), "ORA_NUMBER_FIT", 2,
                                             SQLITE_UTF8 | SQLITE_DETERMINISTIC, &s, fnNumberFit,
                                             nullptr, nullptr, nullptr),
                  "ORA_NUMBER_FIT");
  checkRegistered(sqlite3_create_function_v2(s.db.get(), "ORA_NUMBER_CAST", 3,
                                             SQLITE_UTF8 | SQLITE_DETERMINISTIC, &s, fnNumberCast,
                                             nullptr, nullptr, nullptr),
                  "ORA_NUMBER_CAST");
}

}  // namespace ora::detail
