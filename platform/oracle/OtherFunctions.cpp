// Oracle's number and condition functions SQLite has not (REMAINDER, BITAND, NANVL, LNNVL),
// SYS_GUID, and the aggregate that LISTAGG ... WITHIN GROUP (ORDER BY ...) becomes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SqlArgs.h"
#include "SqlFunctions.h"

namespace ora::detail {

namespace {

// n2 - n1 * N, N the integer nearest n2 / n1 (the even one of two as near).
ORA_FN(fnRemainder) {
  (void)argc;
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  BODY({
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER &&
        sqlite3_value_int64(a[1]) != INT64_MIN) {
      sqlite3_int64 x = sqlite3_value_int64(a[0]), y = sqlite3_value_int64(a[1]);
      if (y == 0) throw OraError(1476, "divisor is equal to zero");
      if (y == -1 || y == 1) return sqlite3_result_int64(c, 0);  // the smallest x % -1 would trap
      // x % y lies within (-|y|, |y|): brought to the nearer side, a tie to the even quotient.
      sqlite3_int64 r = x % y, half = y > 0 ? y : -y, ar = r > 0 ? r : -r;
      if (ar > half - ar || (ar == half - ar && (x / y) % 2 != 0)) r += (r > 0) == (y > 0) ? -y : y;
      return sqlite3_result_int64(c, r);
    }
    double x = toNumber(c, a[0]), y = toNumber(c, a[1]);
    if (y == 0) throw OraError(1476, "divisor is equal to zero");
    resultNumber(c, x - y * std::nearbyint(x / y));
  });
}

ORA_FN(fnBitand) {
  (void)argc;
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  BODY(sqlite3_result_int64(c, wholeArg(c, a[0]) & wholeArg(c, a[1]));)
}

// NaN cannot be stored here (SQLite keeps it as NULL); the test stays for what a function gives.
ORA_FN(fnNanvl) {
  (void)argc;
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  BODY({
    if (sqlite3_value_type(a[0]) == SQLITE_FLOAT && std::isnan(sqlite3_value_double(a[0])))
      return sqlite3_result_value(c, a[1]);
    resultNumber(c, toNumber(c, a[0]));
  });
}

// LNNVL(condition): true when the condition is false or unknown.
ORA_FN(fnLnnvl) {
  (void)argc;
  sqlite3_result_int(c, isNull(a[0]) || sqlite3_value_double(a[0]) == 0);
}

// A RAW(16) of random bytes, as Oracle's identifiers of that form are.
ORA_FN(fnSysGuid) {
  (void)argc, (void)a;
  unsigned char guid[16];
  sqlite3_randomness(sizeof guid, guid);
  sqlite3_result_blob(c, guid, sizeof guid, SQLITE_TRANSIENT);
}

// ORA_LISTAGG(value, delimiter, order, key...): the values of a group that are not NULL, joined
// by the delimiter in the order of the keys. `order` holds two letters a key: A or D for the
// direction, F or L for where NULLs go.
struct ListAgg {
  struct Row {
    std::vector<Value> keys;
    std::string text;
  };
  std::vector<Row> rows;
  std::string delimiter, order;
  size_t bytes = 0;
};

int compareKeys(const Value& x, const Value& y) {
  bool xn = x.type() == Value::Type::Integer || x.type() == Value::Type::Real;
  bool yn = y.type() == Value::Type::Integer || y.type() == Value::Type::Real;
  if (xn && yn) return x.asReal() < y.asReal() ? -1 : x.asReal() > y.asReal() ? 1 : 0;
  if (xn != yn) return xn ? -1 : 1;  // numbers before texts, as SQLite sorts them
  if (x.type() == Value::Type::Text && y.type() == Value::Type::Text)
    return x.asText().compare(y.asText());
  return 0;
}

ListAgg*& listOf(sqlite3_context* c) {
  return *static_cast<ListAgg**>(sqlite3_aggregate_context(c, sizeof(ListAgg*)));
}

void listaggStep(sqlite3_context* c, int argc, Args a) {
  guarded(c, [&] {
    ListAgg*& agg = listOf(c);
    if (!agg) {
      agg = new ListAgg;
      if (!isNull(a[1])) agg->delimiter = asText(c, a[1]);
      agg->order = std::string(textOf(a[2]));
    }
    if (isNull(a[0])) return;
    ListAgg::Row row{{}, asText(c, a[0])};
    for (int i = 3; i < argc; ++i) row.keys.push_back(fromSqlite(a[i]));
    agg->bytes += row.text.size() + (agg->rows.empty() ? 0 : agg->delimiter.size());
    if (agg->bytes > kMaxText) tooLong("LISTAGG");
    agg->rows.push_back(std::move(row));
  });
}

void listaggFinal(sqlite3_context* c) {
  auto** slot = static_cast<ListAgg**>(sqlite3_aggregate_context(c, 0));
  std::unique_ptr<ListAgg> agg(slot ? *slot : nullptr);
  if (!agg) return sqlite3_result_null(c);
  const std::string& order = agg->order;
  std::stable_sort(agg->rows.begin(), agg->rows.end(),
                   [&](const ListAgg::Row& x, const ListAgg::Row& y) {
                     for (size_t k = 0; k < x.keys.size(); ++k) {
                       bool desc = 2 * k < order.size() && order[2 * k] == 'D';
                       bool nullsFirst = 2 * k + 1 < order.size() && order[2 * k + 1] == 'F';
                       const Value &p = x.keys[k], &q = y.keys[k];
                       if (p.isNull() != q.isNull()) return p.isNull() == nullsFirst;
                       int cmp = compareKeys(p, q);
                       if (cmp != 0) return desc ? cmp > 0 : cmp < 0;
                     }
                     return false;
                   });
  std::string out;
  for (size_t i = 0; i < agg->rows.size(); ++i) {
    if (i) out += agg->delimiter;
    out += agg->rows[i].text;
  }
  resultText(c, out);
}

const Builtin kOtherFunctions[] = {
    {"REMAINDER", 2, 2, fnRemainder, true}, {"BITAND", 2, 2, fnBitand, true},
    {"NANVL", 2, 2, fnNanvl, true},         {"LNNVL", 1, 1, fnLnnvl, true},
    {"SYS_GUID", 0, 0, fnSysGuid, false},
};

}  // namespace

void registerOtherFunctions(Session& s) {
  registerTable(s, kOtherFunctions);
  checkRegistered(sqlite3_create_function_v2(s.db.get(), "ORA_LISTAGG", -1, SQLITE_UTF8, &s,
                                             nullptr, listaggStep, listaggFinal, nullptr),
                  "ORA_LISTAGG");
}

}  // namespace ora::detail
