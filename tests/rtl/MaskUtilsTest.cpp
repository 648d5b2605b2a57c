#include <gtest/gtest.h>

#include "rtl/MaskUtils.h"

namespace {

constexpr const char* kCep = "00000\\-000;1;_";
constexpr const char* kCnpj = "00.000.000\\/0000\\-00;0;_";

TEST(EditMask, FormatsAPostcodeWithOrWithoutItsLiterals) {
  const struct {
    const char* value;
    const char* shown;
    bool complete;
  } cases[] = {{"79002-350", "79002-350", true}, {"79002350", "79002-350", true},
               {"7900", "7900_-___", false},     {"", "_____-___", false},
               {"7900a350", "7900_-350", false}, {"79002-3501", "79002-350", false},
               {"79002 350", "79002-_35", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::FormatMaskText(kCep, c.value), c.shown) << c.value;
    EXPECT_EQ(rtl::MaskTextIsComplete(kCep, c.value), c.complete) << c.value;
  }
}

TEST(EditMask, StoresLiteralsOnlyWhenTheMaskSaysSo) {
  const rtl::TEditMask cep(kCep);
  EXPECT_TRUE(cep.SaveLiterals());
  EXPECT_EQ(cep.Blank(), U'_');
  EXPECT_EQ(cep.Value("79002350"), "79002-350");
  EXPECT_EQ(cep.Value("_____-___"), "");
  const rtl::TEditMask cnpj(kCnpj);
  EXPECT_FALSE(cnpj.SaveLiterals());
  EXPECT_EQ(cnpj.Format("11222333000181"), "11.222.333/0001-81");
  EXPECT_EQ(cnpj.Value("11.222.333/0001-81"), "11222333000181");
  EXPECT_TRUE(cnpj.IsComplete("11.222.333/0001-81"));
}

TEST(EditMask, PlaceholderKindsAndCase) {
  const struct {
    const char* mask;
    const char* value;
    const char* shown;
    bool complete;
  } cases[] = {{"LL-99;1;_", "ms-1", "ms-1_", true}, {">LL<l;1;_", "msX", "MSx", true},
               {"AAA;1;*", "a1", "a1*", false},      {"l0;1;_", "ç5", "ç5", true},
               {"CC;1;_", "#!", "#!", true},         {"#9;1;_", "-5", "-5", true},
               {"00/00;1;_", "1231", "12/31", true}, {"\\(00\\);1;_", "(12)", "(12)", true},
               {"000", "12", "12_", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::FormatMaskText(c.mask, c.value), c.shown) << c.mask;
    EXPECT_EQ(rtl::MaskTextIsComplete(c.mask, c.value), c.complete) << c.mask;
  }
}

}  // namespace
