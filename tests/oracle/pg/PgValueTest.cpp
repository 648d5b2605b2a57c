// What the server's values become as the engine's values, read from real results, and bound
// values that come back as they went.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PgFixture.h"
#include "ValueText.h"
#include "pg/PgValue.h"

namespace pgtest {
namespace {

using ora::Value;

Value R(double v) {
  return Value::real(v);
}
Value B(std::initializer_list<unsigned char> b) {
  return Value::blob(ora::Bytes(b));
}

// Days and the time of day as TDateTime counts them, from 30/12/1899.
double D(double days, int h = 0, int m = 0, double s = 0) {
  // Adds the time of day as a fraction of 86400 seconds, so D(45351, 18) is 45351 + 64800 / 86400
  // = 45351.75.
  return days + ((h * 60 + m) * 60 + s) / 86400.0;
}

// name becomes the test's name, and expression is placed after SELECT.
struct ValueCase {
  const char* name;
  const char* expression;
  Value expected;
};

// Lets gtest print a failing case by its name alone.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

// Reals compare to the last few bits: the fraction of a day is the one rounding.
void expectSame(const Value& got, const Value& expected) {
  // The type is checked first, so asReal is only reached on a real. The ASSERT leaves this helper
  // alone, not the whole test.
  ASSERT_EQ(got.type(), expected.type()) << vorna::test::ValueText(got);
  // Finite reals compare within a few units in the last place. Infinities and every other type
  // must match exactly.
  if (got.type() == Value::Type::Real && std::isfinite(expected.asReal()))
    EXPECT_DOUBLE_EQ(got.asReal(), expected.asReal());
  else
    EXPECT_EQ(got, expected) << vorna::test::ValueText(got);
}

// Whole numerics within int64 become integers, including those written with a zero fraction, and
// larger ones become reals. Booleans become 1 and 0. Dates and timestamps become days since
// 1899-12-30, so 2024-02-29 is 45351. A timestamptz is read in UTC, so 12:00 at -03 is 15:00.
// Types with no mapping come back as the server's text, and a NULL of any type becomes the empty
// Value.
const ValueCase kValues[] = {
    {"int2", "(-32768)::int2", I(-32768)},
    {"int4", "2147483647::int4", I(2147483647)},
    {"int8_largest", "9223372036854775807::int8", I(std::numeric_limits<std::int64_t>::max())},
    {"int8_smallest", "(-9223372036854775807 - 1)::int8",
     I(std::numeric_limits<std::int64_t>::min())},
    {"numeric_fraction", "12.50::numeric(6,2)", R(12.5)},
    {"numeric_negative_fraction", "-0.001::numeric(5,3)", R(-0.001)},
    {"numeric_whole_with_zero_fraction", "-12.00::numeric(6,2)", I(-12)},
    {"numeric_whole_in_int64", "123456789012345678::numeric", I(123456789012345678)},
    {"numeric_whole_past_int64", "100000000000000000000::numeric", R(1e20)},
    {"float8", "-1.5::float8", R(-1.5)},
    {"float4_reads_as_written", "0.1::float4", R(0.1)},
    {"float8_infinity", "'-Infinity'::float8", R(-HUGE_VAL)},
    {"text", "'ação'::text", T("ação")},
    {"varchar", "'ab'::varchar(5)", T("ab")},
    {"char_keeps_padding", "'ab'::char(4)", T("ab  ")},
    {"bytea", "'\\x00ff10'::bytea", B({0x00, 0xff, 0x10})},
    {"bytea_empty", "''::bytea", B({})},
    {"bool_true", "true", I(1)},
    {"bool_false", "false", I(0)},
    {"date_epoch", "DATE '1899-12-30'", R(0)},
    {"date", "DATE '2024-02-29'", R(45351)},
    {"date_before_1900", "DATE '1800-03-01'", R(-36463)},
    {"date_leap_day_1600", "DATE '1600-02-29'", R(-109512)},
    {"date_bc", "DATE '0044-03-15 BC'", R(-709591)},
    {"timestamp", "TIMESTAMP '2024-02-29 18:00:00'", R(D(45351, 18))},
    {"timestamp_day_before_epoch", "TIMESTAMP '1899-12-29 06:00:00'", R(-0.75)},
    {"timestamp_fraction_of_second", "TIMESTAMP '2000-01-01 00:00:00.5'", R(D(36526, 0, 0, 0.5))},
    {"timestamp_before_1900_microseconds", "TIMESTAMP '1500-06-15 12:34:56.789012'",
     R(D(-145930, 12, 34, 56.789012))},
    {"timestamp_bc", "TIMESTAMP '0044-03-15 06:00:00 BC'", R(D(-709591, 6))},
    {"timestamptz_in_utc", "TIMESTAMPTZ '2024-01-01 12:00:00-03'", R(D(45292, 15))},
    {"timestamp_infinity_as_text", "'infinity'::timestamp", T("infinity")},
    {"time_as_text", "'12:30'::time", T("12:30:00")},
    {"interval_as_text", "INTERVAL '1 day'", T("1 day")},
    {"array_as_text", "ARRAY[1, 2]", T("{1,2}")},
    {"null_int4", "NULL::int4", Value()},
    {"null_int8", "NULL::int8", Value()},
    {"null_numeric", "NULL::numeric", Value()},
    {"null_float8", "NULL::float8", Value()},
    {"null_text", "NULL::text", Value()},
    {"null_varchar", "NULL::varchar", Value()},
    {"null_bytea", "NULL::bytea", Value()},
    {"null_bool", "NULL::bool", Value()},
    {"null_date", "NULL::date", Value()},
    {"null_timestamp", "NULL::timestamp", Value()},
    {"null_timestamptz", "NULL::timestamptz", Value()},
};

// Joins the per-test schema of PgTest with a row of kValues as its parameter.
class PgValueCase : public PgTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PgValueCase, BecomesTheEngineValue) {
  const ValueCase& c = GetParam();
  auto r = db->run(std::string("SELECT ") + c.expression + " AS v");
  ASSERT_EQ(r.rowCount(), 1);
  ASSERT_EQ(r.columnCount(), 1);
  EXPECT_EQ(r.columnName(0), "v");
  // Nullness is checked on the result itself as well as through the converted value.
  EXPECT_EQ(r.isNull(0, 0), c.expected.isNull());
  expectSame(r.value(0, 0), c.expected);
}

// Each test is named by its case's name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Server, PgValueCase, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

class PgValueTest : public PgTest {};

// What the engine binds reaches the server whole: reals by their shortest exact form, the
// extreme integers, bytes that are no text, a text beyond ASCII, NULL.
TEST_F(PgValueTest, BoundValuesComeBackAsTheyWent) {
  struct Case {
    const char* cast;
    Value v;
  } cases[] = {
      {"float8", R(0.1)},
      {"float8", R(-1.0e300)},
      {"float8", R(5e-324)},
      {"int8", I(std::numeric_limits<std::int64_t>::min())},
      {"numeric", I(std::numeric_limits<std::int64_t>::max())},
      {"bytea", B({0x00, 0x5c, 0x27, 0xff})},
      {"text", T("aspas ' e \\ barra, ação")},
      {"text", Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cast) + " " + vorna::test::ValueText(c.v));
    std::vector<Value> params = {c.v};
    // The cast gives the server a type for $1; the extreme int64 values are sent both as int8 and
    // as numeric.
    auto r = db->run(std::string("SELECT $1::") + c.cast, params);
    expectSame(r.value(0, 0), c.v);
  }
}

TEST_F(PgValueTest, ResultsNameTheirColumnsAndTypes) {
  auto r = db->run("SELECT 1::int4 AS a, 'x'::text AS b, DATE '2024-01-01' AS c");
  ASSERT_EQ(r.columnCount(), 3);
  EXPECT_EQ(r.columnName(1), "b");
  // Column types are reported as the server's type oids.
  EXPECT_EQ(r.columnType(0), ora::pg::oid::kInt4);
  EXPECT_EQ(r.columnType(1), ora::pg::oid::kText);
  EXPECT_EQ(r.columnType(2), ora::pg::oid::kDate);
  // A column past the third and a row past the only one both throw OraError.
  EXPECT_THROW(r.value(0, 3), ora::OraError);
  EXPECT_THROW(r.value(1, 0), ora::OraError);
}

}  // namespace
}  // namespace pgtest
