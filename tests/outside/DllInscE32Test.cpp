// The state-registration checker through its one entry, as the company register calls it.
#include "DllInscE32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Valida(const std::string& ie, const char* uf) {
  return ConsisteInscricaoEstadual(ie.c_str(), uf) == 0;
}

struct Exemplo {
  const char* uf;
  const char* ie;
  std::size_t dv;  // the place of a check digit
  const char* fonte;
};

// Valid numbers: each state's example on SINTEGRA's "Conferência de Inscrições Estaduais" page
// ("SINTEGRA"), or one computed here by the state's rule (the sum and the digit in the comment).
const Exemplo kValidos[] = {
    {"AC", "0100482300112", 11, "SINTEGRA 01.004.823/001-12"},
    {"AL", "240000048", 8, "SINTEGRA 24000004-8"},
    {"AP", "030123459", 8, "SINTEGRA 03.012.345-9 (first range, p=5)"},
    // second range, p=9 d=1: 9 + 79 = 88, remainder 0, 11 becomes d = 1
    {"AP", "030180131", 8, "computed"},
    // first range: 5 + 72 = 77, remainder 0, 11 becomes d = 0
    {"AP", "030123440", 8, "computed"},
    // third range, p=0 d=0: 31 + 2 = 33, remainder 0, 11 becomes 0
    {"AP", "031000010", 8, "computed"},
    {"AP", "031000002", 8, "computed: 31, remainder 9, 11 - 9 = 2"},
    {"AM", "999999990", 8, "SINTEGRA 99.999.999-0"},
    {"AM", "000000019", 8, "computed: sum 2 under 11, 11 - 2 = 9"},
    {"BA", "12345663", 6, "SINTEGRA 123456-63 (modulus 10)"},
    {"BA", "61234557", 7, "SINTEGRA 612345-57 (modulus 11)"},
    // 8 digits, first digit 8, modulus 10: D2 = 56 -> 10 - 6 = 4; D1 = 72 -> 10 - 2 = 8
    {"BA", "80000084", 6, "computed"},
    {"BA", "100000306", 7, "SINTEGRA 1000003-06 (9 digits, modulus 10)"},
    // 9 digits, second digit 6, modulus 11: D2 = 50 -> 11 - 6 = 5; D1 = 67 -> remainder 1 -> 0
    {"BA", "160000005", 8, "computed"},
    {"CE", "060000015", 8, "SINTEGRA 06000001-5"},
    {"DF", "0730000100109", 12, "SINTEGRA 07300001.001-09"},
    {"ES", "999999990", 8, "SINTEGRA 99999999-0"},
    {"GO", "109876547", 8, "SINTEGRA 10.987.654-7"},
    {"GO", "201234564", 8, "computed, 2023 series: 95, remainder 7, 11 - 7 = 4"},
    {"GO", "290227836", 8, "computed, 2023 series: 170, remainder 5, 11 - 5 = 6"},
    {"GO", "101031051", 8, "computed: 45, remainder 1, inside 10103105-10119997: 1"},
    {"GO", "101200030", 8, "computed: 34, remainder 1, outside that range: 0"},
    {"MA", "120000385", 8, "SINTEGRA 12000038-5"},
    {"MT", "00130000019", 10, "SINTEGRA 0013000001-9"},
    {"MT", "12345678900", 10, "computed: 231 with weights 3, 2, 9 to 2, remainder 0: 0"},
    {"MS", "283456710", 8, "computed: 199, remainder 1, 0"},
    {"MS", "501234560", 8, "computed, series 50: 122, remainder 1, 0"},
    {"MG", "0623079040081", 12, "SINTEGRA 062.307.904/0081"},
    {"PA", "159999995", 8, "SINTEGRA 15-999999-5"},
    {"PB", "060000015", 8, "SINTEGRA 06000001-5"},
    {"PR", "1234567850", 9, "SINTEGRA 123.45678-50"},
    {"PE", "032141840", 8, "SINTEGRA 0321418-40 (eFisco, 9 digits)"},
    {"PE", "18100100000049", 13, "SINTEGRA 18.1.001.0000004-9 (14 digits)"},
    {"PE", "00000000000141", 13, "computed: 11, remainder 0, 11 becomes 1"},
    {"PI", "012345679", 8, "SINTEGRA 01234567-9"},
    {"RJ", "99999993", 7, "SINTEGRA 99.999.99-3"},
    {"RN", "200400401", 8, "SINTEGRA 20.040.040-1 (9 digits)"},
    {"RN", "2000400400", 9, "SINTEGRA 20.0.040.040-0 (10 digits)"},
    {"RS", "2243658792", 9, "SINTEGRA 224/3658792"},
    {"RO", "101625213", 8, "SINTEGRA 101.62521-3 (9 digits, until 2000)"},
    {"RO", "00000000625213", 13, "SINTEGRA 0000000062521-3 (14 digits)"},
    {"RO", "00000000000141", 13, "computed: 11, remainder 0, 11 becomes 1"},
    {"RO", "00000000000060", 13, "computed: 12, remainder 1, 10 becomes 0"},
    {"RR", "240066281", 8, "SINTEGRA 24006628-1"},
    {"SC", "251040852", 8, "SINTEGRA 251.040.852"},
    {"SP", "110042490114", 11, "SINTEGRA 110.042.490.114"},
    // remainders 10 at both places (164 and 120): the last digit, 0
    {"SP", "110042490000", 11, "computed"},
    {"SP", "P011004243002", 9, "SINTEGRA P-01100424.3/002 (rural producer)"},
    {"SE", "271234563", 8, "SINTEGRA 27123456-3"},
    {"TO", "290227836", 8, "computed, 9 digits: 170, remainder 5, 11 - 5 = 6"},
    {"TO", "29010227836", 10, "SINTEGRA 29.01.022783-6 (11 digits)"},
    {"TO", "29990227836", 10, "computed: kind 99, same digits as 29.01.022783-6"},
};

TEST(ConsisteInscricaoEstadual, PublishedAndComputedExamplesAreValid) {
  for (const Exemplo& e : kValidos) EXPECT_TRUE(Valida(e.ie, e.uf)) << e.uf << " " << e.ie;
}

// From each valid number: a check digit changed, the last digit dropped, a digit added.
TEST(ConsisteInscricaoEstadual, NumbersMadeFromValidOnesAreInvalid) {
  for (const Exemplo& e : kValidos) {
    std::string trocado = e.ie;
    trocado[e.dv] = static_cast<char>('0' + (trocado[e.dv] - '0' + 1) % 10);
    EXPECT_FALSE(Valida(trocado, e.uf)) << e.uf << " check digit changed: " << trocado;
    const std::string curto(e.ie, std::string(e.ie).size() - 1);
    EXPECT_FALSE(Valida(curto, e.uf)) << e.uf << " digit dropped: " << curto;
    EXPECT_FALSE(Valida(std::string(e.ie) + "1", e.uf)) << e.uf << " digit added: " << e.ie;
  }
}

TEST(ConsisteInscricaoEstadual, StateRulesAndVariants) {
  struct Caso {
    const char* uf;
    const char* ie;
    bool valido;
  } casos[] = {
      // Right check digits under another state's prefix: AC and DF, MA, PA and MS, AL and RN
      // share a routine; so do GO and MA on 120000385.
      {"DF", "0100482300112", false},
      {"AC", "0730000100109", false},
      {"MA", "159999995", false},
      {"PA", "120000385", false},
      {"MS", "159999995", false},
      {"RN", "240000048", false},
      {"AL", "200400401", false},
      {"GO", "120000385", false},
      // RR with 25: 156 % 9 = 3, right but for the prefix; AP with 04: 82 -> 11 - 5 = 6.
      {"RR", "250066283", false},
      {"AP", "040123456", false},
      // AP: the third range's digit on a second-range number.
      {"AP", "030180130", false},
      // AM: a sum of 0 gives 11, no digit.
      {"AM", "000000000", false},
      // GO: 11094402 takes 0 or 1, nothing else; the remainder-1 rule on each side of its range.
      {"GO", "110944020", true},
      {"GO", "110944021", true},
      {"GO", "110944022", false},
      {"GO", "101031050", false},
      {"GO", "101200031", false},
      // GO: 12 to 19 are not prefixes; 30 is past the 2023 series.
      {"GO", "309876547", false},
      // BA: the deciding digit is the second of 9: with 6, modulus 11; 160000030 would pass
      // modulus 10.
      {"BA", "160000005", true},
      {"BA", "160000030", false},
      // TO: the kind of company must be 01, 02, 03 or 99.
      {"TO", "29040227836", false},
      {"TO", "29020227836", true},
      // SP: "P" only leading, upper case, for SP; the rural form has no second check digit
      // but its own length.
      {"SP", "p011004243002", false},
      {"SP", "0P11004243002", false},
      {"SP", "P110042490114", true},
      {"SP", "P01100424300", false},
      {"MG", "P0623079040081", false},
      // Separators.
      {"SP", "110042490/114-", true},
      {"SP", " 110 042 490 114 ", true},
      {"SP", "110.042.490.114", false},
      {"SP", "11004249011A", false},
      {"SP", "11004249011?", false},
      {"PE", "0321418-40", true},
      {"PR", "123.45678-50", false},
      {"SP", "", false},
      {"SP", "   ", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(Valida(c.ie, c.uf), c.valido) << c.uf << " " << c.ie;
}

TEST(ConsisteInscricaoEstadual, UnknownStatesAndNullArgumentsAreInvalid) {
  for (const char* uf : {"", "XX", "sp", "Sp", "S", "SPX", "EX"})
    EXPECT_EQ(ConsisteInscricaoEstadual("110042490114", uf), 1) << uf;
  EXPECT_EQ(ConsisteInscricaoEstadual(nullptr, "SP"), 1);
  EXPECT_EQ(ConsisteInscricaoEstadual("110042490114", nullptr), 1);
}

// The registrations of the demo companies and of their tax substitutes.
TEST(ConsisteInscricaoEstadual, DemoCompaniesAreValid) {
  const std::pair<const char*, const char*> demo[] = {
      {"MS", "283456710"},    {"MT", "00134567897"}, {"GO", "107654326"}, {"SP", "110273845128"},
      {"SP", "115847325118"}, {"GO", "104938277"},   {"MS", "287193640"},
  };
  for (const auto& [uf, ie] : demo) EXPECT_TRUE(Valida(ie, uf)) << uf << " " << ie;
}

}  // namespace
