/*
 * Tests rtl::FormatFloat masks under the default settings, with a comma as decimal separator and a
 * dot for thousands, as a parameterized suite. It also covers switching the separators, falling
 * back to the general form, and FloatToStr's shortest text that reads back to the same double. The
 * tests that change separators restore the shared settings afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "rtl/SysUtils.h"

namespace {

struct FormatCase {
  const char* mask;
  double value;
  const char* expected;
};

// gtest finds this by argument-dependent lookup and uses it to show a failing parameter as its
// mask and value instead of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.mask << " " << c.value;
}

class FormatFloatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatTest, WritesTheMaskWithBrazilianSeparators) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(rtl::FormatFloat(c.mask, c.value), c.expected) << c.mask << " " << c.value;
}

// 999.995 carries into a new group, giving 1.000,00. Rounding is half away from zero on the
// decimal text, and a value that rounds to zero loses its minus. In "Total:,0" the minus goes
// before the literal prefix. The second section formats negatives by absolute value, the third
// catches values that round to zero, and an empty second section falls back to the first with a
// minus.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatFloatTest,
    testing::Values(
        // "###,###,##0.00": money with grouping.
        FormatCase{"###,###,##0.00", 0, "0,00"}, FormatCase{"###,###,##0.00", 5, "5,00"},
        FormatCase{"###,###,##0.00", 1234567.891, "1.234.567,89"},
        FormatCase{"###,###,##0.00", -1234.5, "-1.234,50"},
        FormatCase{"###,###,##0.00", 999.995, "1.000,00"},
        FormatCase{"###,###,##0.00", 2.675, "2,68"},    // as typed, not as the binary value lies
        FormatCase{"###,###,##0.00", -2.675, "-2,68"},  // half away from zero
        FormatCase{"###,###,##0.00", 123456789012.34, "123.456.789.012,34"},
        FormatCase{"###,###,##0.00", -0.001, "0,00"},  // never "-0,00"
        // "##0.00": no grouping, more digits than placeholders all shown.
        FormatCase{"##0.00", 0, "0,00"}, FormatCase{"##0.00", 12.345, "12,35"},
        FormatCase{"##0.00", 1234567.5, "1234567,50"}, FormatCase{"##0.00", -7.125, "-7,13"},
        FormatCase{"##0.00", 0.004, "0,00"},
        // "#,0.0000": a comma anywhere switches grouping on.
        FormatCase{"#,0.0000", 0, "0,0000"}, FormatCase{"#,0.0000", 0.5, "0,5000"},
        FormatCase{"#,0.0000", 12345.67891, "12.345,6789"},
        FormatCase{"#,0.0000", -1.00005, "-1,0001"},
        // "###0.000".
        FormatCase{"###0.000", 0, "0,000"}, FormatCase{"###0.000", 1.0005, "1,001"},
        FormatCase{"###0.000", 12345.5, "12345,500"}, FormatCase{"###0.000", -0.25, "-0,250"},
        // "Total:,0": literal text before the digits, rounding to a whole number.
        FormatCase{"Total:,0", 0, "Total:0"}, FormatCase{"Total:,0", 1234567.5, "Total:1.234.568"},
        FormatCase{"Total:,0", -2.5, "-Total:3"}, FormatCase{"Total:,0", 0.4, "Total:0"},
        // Optional digits, quoted literals, forced leading zeros.
        FormatCase{"0.##", 5, "5"}, FormatCase{"0.##", 5.1, "5,1"}, FormatCase{"#.##", 0, ""},
        FormatCase{"000", 7, "007"}, FormatCase{"\"R$ \"#,##0.00", 1500, "R$ 1.500,00"},
        FormatCase{"0'%'", 12, "12%"}, FormatCase{"00-00", 1234, "12-34"},
        FormatCase{".00", 0.5, ",50"},
        // Sections: positive; negative; zero.
        FormatCase{"0.00;(0.00)", -3.5, "(3,50)"}, FormatCase{"0.00;(0.00)", 3.5, "3,50"},
        FormatCase{"0.00;(0.00);zero", 0, "zero"}, FormatCase{"0.00;(0.00);zero", -0.001, "zero"},
        FormatCase{"0.00;;zero", -2, "-2,00"}, FormatCase{"0.00;(0.00)", -0.001, "0,00"}));

// FormatSettings returns the shared global, so it is saved and restored; EXPECT failures do not
// return early, so the restore always runs.
TEST(FormatFloat, FollowsTheSeparatorsOfTheSettings) {
  rtl::TFormatSettings& fs = rtl::FormatSettings();
  const rtl::TFormatSettings saved = fs;
  fs.DecimalSeparator = '.';
  fs.ThousandSeparator = ',';
  EXPECT_EQ(rtl::FormatFloat("###,###,##0.00", 1234.5), "1,234.50");
  EXPECT_EQ(rtl::FloatToStr(1.5), "1.5");
  fs = saved;
}

// A value too large for the mask, NaN, infinity or an empty mask all give the general form, still
// using the decimal comma.
TEST(FormatFloat, VeryLargeAndNonFiniteNumbersUseTheGeneralForm) {
  EXPECT_EQ(rtl::FormatFloat("#,##0.00", 1e25), "1E25");
  EXPECT_EQ(rtl::FormatFloat("0.00", std::nan("")), "NAN");
  EXPECT_EQ(rtl::FormatFloat("0.00", -INFINITY), "-INF");
  EXPECT_EQ(rtl::FormatFloat("", 2.5), "2,5");
}

// Negative zero prints as "0"; exponent form starts at 1E15 while 100 stays plain. 0.1 + 0.2 needs
// 17 significant digits because it is not the double nearest 0.3.
TEST(FloatToStr, WritesTheShortestTextThatReadsBack) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{0, "0"},
               {-0.0, "0"},
               {0.1, "0,1"},
               {-2.5, "-2,5"},
               {100, "100"},
               {1e15, "1E15"},
               {1e20, "1E20"},
               {0.0001, "0,0001"},
               {1.5e-7, "1,5E-7"},
               {123456.25, "123456,25"},
               {0.1 + 0.2, "0,30000000000000004"}};
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::FloatToStr(c.v), c.text) << c.v;
    // The text must read back exactly with the same comma separator, not merely close.
    EXPECT_EQ(rtl::StrToFloat(rtl::FloatToStr(c.v)), c.v) << c.v;
  }
}

}  // namespace
