#include <gtest/gtest.h>

#include <limits>

#include "rtl/SysUtils.h"

namespace {

TEST(StrToFloat, ReadsTheDecimalSeparatorOfTheSettings) {
  const struct {
    const char* text;
    double value;
  } good[] = {
      {"1,5", 1.5},    {"-1,5", -1.5}, {"+2", 2}, {"  3,25  ", 3.25},        {",5", 0.5}, {"7,", 7},
      {"1,5E3", 1500}, {"2e-2", 0.02}, {"0", 0},  {"1234567,89", 1234567.89}};
  for (const auto& c : good) EXPECT_EQ(rtl::StrToFloat(c.text), c.value) << c.text;
}

TEST(StrToFloat, RefusesWhatItWouldMisread) {
  // "." is the thousands separator here, never the decimal one: "1.5" must not become 1.5 or 15.
  for (const char* bad :
       {"1.5", "1.234,56", "", " ", "-", ",", "1,5,2", "1e", "abc", "1 5", "0x10", "1e999"})
    EXPECT_THROW(rtl::StrToFloat(bad), rtl::EConvertError) << bad;
  EXPECT_EQ(rtl::StrToFloatDef("1.5", -1), -1);
  try {
    rtl::StrToFloat("1.5");
    FAIL();
  } catch (const rtl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1.5' is not a valid floating point value");
  }
}

TEST(StrToInt, ReadsWholeNumbers) {
  EXPECT_EQ(rtl::StrToInt("42"), 42);
  EXPECT_EQ(rtl::StrToInt(" -17 "), -17);
  EXPECT_EQ(rtl::StrToInt("$FF"), 255);
  EXPECT_EQ(rtl::StrToInt("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(rtl::StrToInt("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  for (const char* bad : {"", "1,5", "12a", "9223372036854775808", "--1", "+"})
    EXPECT_THROW(rtl::StrToInt(bad), rtl::EConvertError) << bad;
  EXPECT_EQ(rtl::StrToIntDef("x", 7), 7);
  EXPECT_EQ(rtl::IntToStr(-12), "-12");
}

TEST(CaseFolding, CoversAccentedWords) {
  const struct {
    const char* lower;
    const char* upper;
  } cases[] = {{"ação", "AÇÃO"},
               {"são paulo", "SÃO PAULO"},
               {"pão de açúcar", "PÃO DE AÇÚCAR"},
               {"êxito à vista", "ÊXITO À VISTA"},
               {"coração ônibus", "CORAÇÃO ÔNIBUS"},
               {"ñandú ÿ", "ÑANDÚ Ÿ"},
               {"łódź", "ŁÓDŹ"},
               {"123-x", "123-X"}};
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::UpperCase(c.lower), c.upper);
    EXPECT_EQ(rtl::LowerCase(c.upper), c.lower);
    EXPECT_TRUE(rtl::SameText(c.lower, c.upper));
  }
  EXPECT_FALSE(rtl::SameText("ação", "acao"));
  EXPECT_FALSE(rtl::SameText("abc", "abcd"));
  EXPECT_LT(rtl::CompareText("Abacate", "banana"), 0);
  EXPECT_GT(rtl::CompareText("b", "A"), 0);
  // Bytes that are not UTF-8 pass through unchanged.
  EXPECT_EQ(rtl::UpperCase("a\xE7\xE3o"), "A\xE7\xE3O");
}

TEST(Strings, TrimPosAndReplace) {
  EXPECT_EQ(rtl::Trim("  \t a b \r\n"), "a b");
  EXPECT_EQ(rtl::TrimLeft("  a "), "a ");
  EXPECT_EQ(rtl::TrimRight("  a "), "  a");
  EXPECT_EQ(rtl::Trim(" ação "), "ação");
  EXPECT_EQ(rtl::Pos("lo", "hello"), 4);
  EXPECT_EQ(rtl::Pos("x", "hello"), 0);
  EXPECT_EQ(rtl::Pos("", "hello"), 0);
  EXPECT_EQ(rtl::StringReplaceAll("a-b-c", "-", "--"), "a--b--c");
  EXPECT_EQ(rtl::StringReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(rtl::StringReplaceAll("abc", "", "x"), "abc");
}

TEST(Exceptions, AbortIsSilentAndClassesKnowTheirNames) {
  try {
    rtl::Abort();
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.ClassName(), "EAbort");
    EXPECT_NE(dynamic_cast<const rtl::EAbort*>(&e), nullptr);
  }
  const rtl::EDBEngineError e("ORA-00001: unique constraint violated", 1);
  EXPECT_EQ(e.OraCode(), 1);
  EXPECT_STREQ(e.ClassName(), "EDBEngineError");
}

}  // namespace

namespace {

TEST(Executable, NamesTheRunningProgram) {
  const std::string exe = rtl::ExecutableFileName();
  EXPECT_NE(exe.find("rtl_tests"), std::string::npos) << exe;
  EXPECT_EQ(rtl::ExecutableDirectory() + "/rtl_tests", exe);
}

}  // namespace
