// The CPF and CNPJ check components, as the company screen reads them: a text in, Valid out.
#include "CheckCPF.h"

#include <gtest/gtest.h>

namespace {

bool CPF(const std::string& text) {
  vcl::TCheckCPF check(nullptr);
  check.SetCPF(text);
  return check.Valid();
}

bool CNPJ(const std::string& text) {
  vcl::TCheckCGC check(nullptr);
  check.SetCGC(text);
  return check.Valid();
}

TEST(TCheckCPF, Rules) {
  const struct {
    const char* cpf;
    bool valido;
  } casos[] = {
      // 295 % 11 = 9 -> 2; 347 % 11 = 6 -> 5
      {"529.982.247-25", true},
      {"52998224725", true},
      {" 529 982 247 25 ", true},
      // remainders 0 (11 % 11) -> 0 and 5 -> 6
      {"000.000.014-06", true},
      {"529.982.247-26", false},
      {"529.982.247-35", false},
      {"529.982.247-2A", false},
      {"5299822472", false},
      {"529982247250", false},
      // all digits equal pass the arithmetic but are no CPF
      {"111.111.111-11", false},
      {"000.000.000-00", false},
      // nothing typed yet; a mask filled half way
      {"", true},
      {"___.___.___-__", true},
      {"   .   .   -  ", true},
      {"529.982.247-__", false},
      {"529,982,247-25", false},
  };
  for (const auto& c : casos) EXPECT_EQ(CPF(c.cpf), c.valido) << c.cpf;
}

TEST(TCheckCGC, NumericAndAlphanumericRules) {
  const struct {
    const char* cnpj;
    bool valido;
  } casos[] = {
      // 102 % 11 = 3 -> 8; 120 % 11 = 10 -> 1
      {"11.222.333/0001-81", true},
      {"11222333000181", true},
      // letters worth their code minus 48 (A = 17): 459 % 11 = 8 -> 3; 424 % 11 = 6 -> 5
      {"12.ABC.345/01DE-35", true},
      {"12ABC34501DE35", true},
      {"11.222.333/0001-82", false},
      {"11.222.333/0001-91", false},
      {"12.ABC.345/01DE-36", false},
      {"12.ABC.345/01DE-3A", false},
      {"12.ABC.345/01DE-A5", false},
      // lower case: its digits would match with "a" worth 49 (1067 % 11 = 0 -> 0; 930 -> 5)
      {"12.abc.345/01de-05", false},
      {"12.abc.345/01de-35", false},
      {"12.ABÇ.345/01DE-35", false},
      {"1122233300018", false},
      {"112223330001810", false},
      {"00.000.000/0000-00", false},
      {"11.111.111/1111-11", false},
      {"", true},
      {"__.___.___/____-__", true},
      {"11.222.333/0001-__", false},
  };
  for (const auto& c : casos) EXPECT_EQ(CNPJ(c.cnpj), c.valido) << c.cnpj;
}

// A component keeps its last text: a new one recomputes Valid, both ways.
TEST(TCheckCGC, EachNewTextRecomputes) {
  vcl::TCheckCGC check(nullptr);
  EXPECT_TRUE(check.Valid());
  check.SetCGC("11.222.333/0001-82");
  EXPECT_FALSE(check.Valid());
  check.SetCGC("11.222.333/0001-81");
  EXPECT_TRUE(check.Valid());
  EXPECT_EQ(check.CGC(), "11.222.333/0001-81");
}

}  // namespace
