/*
 * Tests rtl date serials, where the whole part counts days from 30/12/1899 and the fraction is the
 * time of day. It covers encoding and decoding, validation, and text output and input with
 * dd/mm/yyyy and Portuguese names. It also checks the current date and time and day-of-week
 * numbering.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

namespace {

using rtl::TDateTime;

// Spans the whole supported range from 1/1/1 to 31/12/9999; for example, 2000-01-01 is 36526 days
// after the epoch.
TEST(DateTime, EncodesDaysSinceTheEpoch) {
  const struct {
    int y, m, d;
    double serial;
  } cases[] = {{1899, 12, 30, 0},  {1899, 12, 31, 1},      {1900, 1, 1, 2},
               {1899, 12, 29, -1}, {2000, 1, 1, 36526},    {2024, 2, 29, 45351},
               {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(c.serial, y, m, d);
    // Packing the date as yyyymmdd (2024-02-29 becomes 20240229) reports a mismatch as one
    // readable number.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.serial;
  }
}

// Serial -36522 is 1800-01-01 (1900-01-01 is 2, minus the 36524 days of the 1800s), and 146097
// days is one 400-year Gregorian cycle. ASSERT stops at the first bad day instead of flooding the
// output.
TEST(DateTime, RoundTripsEveryDayOfFiveCenturies) {
  int y = 0, m = 0, d = 0;
  for (int serial = -36522; serial < 146097; ++serial) {
    rtl::DecodeDate(serial, y, m, d);
    ASSERT_EQ(rtl::EncodeDate(y, m, d), serial);
  }
}

// 2023 is not a leap year, 1900 is a century not divisible by 400, April has 30 days, and years 0
// and 10000 fall outside 1..9999. 2000 is a leap year because it is divisible by 400.
TEST(DateTime, RejectsInvalidDatesAndTimes) {
  const int bad[][3] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
                        {2024, 0, 10}, {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& b : bad) EXPECT_THROW(rtl::EncodeDate(b[0], b[1], b[2]), rtl::EConvertError);
  EXPECT_NO_THROW(rtl::EncodeDate(2000, 2, 29));
  EXPECT_THROW(rtl::EncodeTime(24, 0, 0, 0), rtl::EConvertError);
  EXPECT_THROW(rtl::EncodeTime(10, 60, 0, 0), rtl::EConvertError);
  EXPECT_THROW(rtl::EncodeTime(10, 0, 0, 1000), rtl::EConvertError);
}

TEST(DateTime, LeapYears) {
  EXPECT_TRUE(rtl::IsLeapYear(2024));
  EXPECT_TRUE(rtl::IsLeapYear(2000));
  EXPECT_FALSE(rtl::IsLeapYear(1900));
  EXPECT_FALSE(rtl::IsLeapYear(2023));
  EXPECT_EQ(rtl::DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(rtl::DaysInAMonth(2100, 2), 28);
}

// The time is the fraction of 24 hours: 12:00 is exactly 0.5.
TEST(DateTime, TheTimeIsTheFraction) {
  EXPECT_EQ(rtl::EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(rtl::EncodeTime(6, 0, 0, 0), 0.25);
  const TDateTime t = rtl::EncodeDate(2024, 3, 15) + rtl::EncodeTime(23, 59, 59, 999);
  int h = 0, n = 0, s = 0, ms = 0;
  rtl::DecodeTime(t, h, n, s, ms);
  EXPECT_EQ((std::array{h, n, s, ms}), (std::array{23, 59, 59, 999}));
  // Before the epoch the fraction counts forward from the day: -1.25 is 29/12/1899 06:00.
  EXPECT_EQ(rtl::DateTimeToStr(-1.25), "29/12/1899 06:00:00");
  EXPECT_EQ(rtl::EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  // A time a hair below midnight is midnight of the next day, in the date as well.
  EXPECT_EQ(rtl::DateTimeToStr(45351.9999999999), "01/03/2024");
}

// d is 2024-02-29 13:05:07.042, a Thursday, so the long names come from the Portuguese settings.
// Text in single or double quotes is copied literally, "ddddd" is the short date and "c" is date
// plus time.
TEST(DateTime, TextFollowsTheFormatSettings) {
  const TDateTime d = rtl::EncodeDateTime(2024, 2, 29, 13, 5, 7, 42);
  EXPECT_EQ(rtl::DateToStr(d), "29/02/2024");
  EXPECT_EQ(rtl::TimeToStr(d), "13:05:07");
  EXPECT_EQ(rtl::DateTimeToStr(d), "29/02/2024 13:05:07");
  EXPECT_EQ(rtl::DateTimeToStr(std::trunc(d)), "29/02/2024");  // midnight: no time
  const struct {
    const char* format;
    const char* text;
  } cases[] = {{"dd/mm/yyyy hh:nn:ss.zzz", "29/02/2024 13:05:07.042"},
               {"d/m/yy", "29/2/24"},
               {"hh:mm", "13:05"},  // m after h is minutes
               {"yyyy-mm-dd", "2024-02-29"},
               {"dddd, d 'de' mmmm", "quinta-feira, 29 de fevereiro"},
               {"ddd mmm", "qui fev"},
               {"ddddd", "29/02/2024"},
               {"c", "29/02/2024 13:05:07"},
               {"\"dia\" dd", "dia 29"}};
  for (const auto& c : cases) EXPECT_EQ(rtl::FormatDateTime(c.format, d), c.text) << c.format;
}

// Surrounding spaces are trimmed, the day and month may be one digit, seconds are optional, and
// ".5" after the seconds means 500 ms.
TEST(DateTime, ReadsDatesTheUserTypes) {
  EXPECT_EQ(rtl::StrToDate("29/02/2024"), rtl::EncodeDate(2024, 2, 29));
  EXPECT_EQ(rtl::StrToDate(" 1/3/2024 "), rtl::EncodeDate(2024, 3, 1));
  EXPECT_EQ(rtl::StrToDateTime("29/02/2024 13:05:07"),
            rtl::EncodeDateTime(2024, 2, 29, 13, 5, 7, 0));
  EXPECT_EQ(rtl::StrToDateTime("29/02/2024 13:05"), rtl::EncodeDateTime(2024, 2, 29, 13, 5, 0, 0));
  EXPECT_EQ(rtl::StrToTime("13:05:07.5"), rtl::EncodeTime(13, 5, 7, 500));
  // Two-digit years fall within fifty years of the current one.
  int y = 0, m = 0, d = 0;
  rtl::DecodeDate(rtl::Date(), y, m, d);
  int ry = 0;
  // to_string may give one digit here, for example "5" in 2005, which must still parse as a year.
  rtl::DecodeDate(rtl::StrToDate("01/01/" + std::to_string(y % 100)), ry, m, d);
  EXPECT_EQ(ry, y);
  // In 2025 this reads "76", which is more than fifty years ahead, so it becomes 1976, matching y
  // + 51 - 100.
  rtl::DecodeDate(rtl::StrToDate("01/01/" + std::to_string((y + 51) % 100)), ry, m, d);
  EXPECT_EQ(ry, y + 51 - 100);

  // Rejected inputs: impossible days, year-first order, month 13, trailing characters, dots as
  // separators and hour 25.
  for (const char* bad : {"", "31/02/2024", "29/02/2023", "2024-02-29", "12/13/2024", "1/1/2024x",
                          "29.02.2024", "29/02/2024 25:00"})
    EXPECT_THROW(rtl::StrToDateTime(bad), rtl::EConvertError) << bad;
  try {
    rtl::StrToDate("31/02/2024");
    FAIL();
  } catch (const rtl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'31/02/2024' is not a valid date");
  }
}

// DateToStr drops the time, so the round trip yields the truncated day; -700.75 gives -700 because
// before the epoch the fraction counts forward from that day.
TEST(DateTime, RoundTripsThroughText) {
  for (double serial : {0.0, 1.0, 36526.5, 45351.572998, -700.75}) {
    const double whole = std::trunc(serial);
    EXPECT_EQ(rtl::StrToDate(rtl::DateToStr(serial)), whole) << serial;
  }
  // Whole seconds only, because DateTimeToStr prints no milliseconds.
  const TDateTime t = rtl::EncodeDateTime(2031, 12, 31, 23, 59, 58, 0);
  EXPECT_EQ(rtl::StrToDateTime(rtl::DateTimeToStr(t)), t);
}

// The small slack above one day allows for the date rolling over between the two calls; the 2020
// bound checks that the clock reading is plausible.
TEST(DateTime, NowIsTodayWithItsTime) {
  const TDateTime today = rtl::Date();
  const TDateTime now = rtl::Now();
  EXPECT_EQ(today, std::trunc(today));
  EXPECT_GE(now, today);
  EXPECT_LT(now, today + 1.0001);
  EXPECT_GT(today, rtl::EncodeDate(2020, 1, 1));
}

// Numbering runs from 1 for Sunday to 7 for Saturday; -6 is six days before Saturday 30/12/1899,
// so Sunday 24/12/1899.
TEST(DateTime, DayOfWeekCountsFromSunday) {
  EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2024, 2, 29)), 5);  // Thursday
  EXPECT_EQ(rtl::DayOfWeek(0), 7);                             // 30/12/1899, Saturday
  EXPECT_EQ(rtl::DayOfWeek(-6), 1);                            // Sunday
}

}  // namespace
