#include "DllInscE32.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

// Each state's routine as the state publishes it (SINTEGRA's "Conferência de Inscrições
// Estaduais" and the states' later changes). A routine gets the registration with "/", "-" and
// blanks taken out and checks its length, prefix, characters and check digits.
namespace {

using Rule = bool (*)(std::string_view);

bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Dig(std::string_view s, std::size_t i) {
  return s[i] - '0';
}

// The sum of the first n digits times weights that run from the right 2, 3, ... up to top and
// start again at 2; with top above n + 1 the weights simply fall from n + 1 to 2.
int Sum(std::string_view s, std::size_t n, int top) {
  int sum = 0;
  int weight = 2;
  for (std::size_t i = n; i-- > 0;) {
    sum += Dig(s, i) * weight;
    weight = weight == top ? 2 : weight + 1;
  }
  return sum;
}

// Weights falling from n + 1 to 2 over the first n digits, the usual scheme.
int SumDown(std::string_view s, std::size_t n) {
  return Sum(s, n, static_cast<int>(n) + 1);
}

// The sum of the first digits times the weights given, left to right.
int SumWeights(std::string_view s, std::initializer_list<int> weights) {
  int sum = 0;
  std::size_t i = 0;
  for (int w : weights) sum += Dig(s, i++) * w;
  return sum;
}

// 11 minus the remainder by 11, 0 when that is 10 or 11 (remainder 0 or 1).
int Mod11(int sum) {
  const int r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

// 11 minus the remainder by 11, 10 and 11 becoming 0 and 1.
int Mod11Minus10(int sum) {
  const int d = 11 - sum % 11;
  return d >= 10 ? d - 10 : d;
}

// Alagoas and Rio Grande do Norte: the sum times 10, by 11, 10 becoming 0.
int Times10Mod11(int sum) {
  const int d = sum * 10 % 11;
  return d == 10 ? 0 : d;
}

bool Is(std::string_view s, std::size_t len, std::initializer_list<const char*> prefixes = {}) {
  if (s.size() != len || !AllDigits(s)) return false;
  if (prefixes.size() == 0) return true;
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const char* p) { return s.starts_with(p); });
}

// Nine digits, the last one by Mod11 over weights 9 to 2: the rule of most states.
bool Simple9(std::string_view s, std::initializer_list<const char*> prefixes = {}) {
  return Is(s, 9, prefixes) && Dig(s, 8) == Mod11(SumDown(s, 8));
}

// Thirteen digits, two check digits by Mod11 over weights cycling 2 to 9 (Acre, Distrito
// Federal).
bool Two13(std::string_view s, const char* prefix) {
  return Is(s, 13, {prefix}) && Dig(s, 11) == Mod11(Sum(s, 11, 9)) &&
         Dig(s, 12) == Mod11(Sum(s, 12, 9));
}

bool AC(std::string_view s) {
  return Two13(s, "01");
}

bool AL(std::string_view s) {
  return Is(s, 9, {"24"}) && Dig(s, 8) == Times10Mod11(SumDown(s, 8));
}

// Amapá: a constant p added to the sum and a digit d for a result of 11, by the range of the
// number without its check digit.
bool AP(std::string_view s) {
  if (!Is(s, 9, {"03"})) return false;
  const long number = std::stol(std::string(s.substr(0, 8)));
  int p = 0, d = 0;
  if (number <= 3017000) {
    p = 5;
  } else if (number <= 3019022) {
    p = 9;
    d = 1;
  }
  int dv = 11 - (p + SumDown(s, 8)) % 11;
  if (dv == 10) dv = 0;
  if (dv == 11) dv = d;
  return Dig(s, 8) == dv;
}

bool AM(std::string_view s) {
  if (!Is(s, 9)) return false;
  const int sum = SumDown(s, 8);
  return Dig(s, 8) == (sum < 11 ? 11 - sum : Mod11(sum));
}

// Bahia: 8 or 9 digits; the first digit (8) or the second (9) picks modulus 10 (0-5, 8) or 11
// (6, 7, 9). The second check digit comes first, from the digits before both; the first then
// also weighs the second.
bool BA(std::string_view s) {
  if (!(Is(s, 8) || Is(s, 9))) return false;
  const std::size_t k = s.size() - 2;
  const bool mod10 = std::strchr("0123458", s[s.size() == 8 ? 0 : 1]) != nullptr;
  auto dv = [&](int sum) { return mod10 ? (10 - sum % 10) % 10 : Mod11(sum); };
  const int d2 = dv(SumDown(s, k));
  std::string withD2(s.substr(0, k));
  withD2 += static_cast<char>('0' + d2);
  const int d1 = dv(SumDown(withD2, k + 1));
  return Dig(s, k) == d1 && Dig(s, k + 1) == d2;
}

bool CE(std::string_view s) {
  return Simple9(s);
}

bool DF(std::string_view s) {
  return Two13(s, "07");
}

bool ES(std::string_view s) {
  return Simple9(s);
}

// Goiás: prefixes 10, 11, 15 and the series 20 to 29 (2023). A remainder of 1 gives 1 for the
// numbers 10103105 to 10119997 and 0 elsewhere; 11094402 takes 0 or 1.
bool GO(std::string_view s) {
  if (!Is(s, 9, {"10", "11", "15", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}))
    return false;
  const long number = std::stol(std::string(s.substr(0, 8)));
  if (number == 11094402) return Dig(s, 8) == 0 || Dig(s, 8) == 1;
  const int r = SumDown(s, 8) % 11;
  int dv = 11 - r;
  if (r == 0) dv = 0;
  if (r == 1) dv = number >= 10103105 && number <= 10119997 ? 1 : 0;
  return Dig(s, 8) == dv;
}

bool MA(std::string_view s) {
  return Simple9(s, {"12"});
}

bool MT(std::string_view s) {
  return Is(s, 11) && Dig(s, 10) == Mod11(Sum(s, 10, 9));
}

bool MS(std::string_view s) {
  return Simple9(s, {"28", "50"});
}

// Minas Gerais: 13 digits. The first check digit: a 0 put after the 3-digit municipality, the
// 12 digits weighed 1, 2, 1, 2, ..., the digits of the products added, and the distance to the
// next multiple of ten. The second: Mod11 with weights 3, 2, 11 to 2 over the 12 digits before it.
bool MG(std::string_view s) {
  if (!Is(s, 13)) return false;
  std::string padded = std::string(s.substr(0, 3)) + "0" + std::string(s.substr(3, 8));
  int sum = 0;
  for (std::size_t i = 0; i < padded.size(); ++i) {
    const int product = Dig(padded, i) * (i % 2 == 0 ? 1 : 2);
    sum += product / 10 + product % 10;
  }
  const int d1 = (10 - sum % 10) % 10;
  const int d2 = Mod11(SumWeights(s, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
  return Dig(s, 11) == d1 && Dig(s, 12) == d2;
}

bool PA(std::string_view s) {
  return Simple9(s, {"15"});
}

bool PB(std::string_view s) {
  return Simple9(s);
}

bool PR(std::string_view s) {
  return Is(s, 10) && Dig(s, 8) == Mod11(Sum(s, 8, 7)) && Dig(s, 9) == Mod11(Sum(s, 9, 7));
}

// Pernambuco: 9 digits (two check digits, weights 8 to 2 and 9 to 2) or the older 14 digits.
bool PE(std::string_view s) {
  if (Is(s, 9)) return Dig(s, 7) == Mod11(SumDown(s, 7)) && Dig(s, 8) == Mod11(SumDown(s, 8));
  return Is(s, 14) &&
         Dig(s, 13) == Mod11Minus10(SumWeights(s, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool PI(std::string_view s) {
  return Simple9(s);
}

bool RJ(std::string_view s) {
  return Is(s, 8) && Dig(s, 7) == Mod11(Sum(s, 7, 7));
}

bool RN(std::string_view s) {
  if (Is(s, 9, {"20"})) return Dig(s, 8) == Times10Mod11(SumDown(s, 8));
  return Is(s, 10, {"20"}) && Dig(s, 9) == Times10Mod11(SumDown(s, 9));
}

bool RS(std::string_view s) {
  return Is(s, 10) && Dig(s, 9) == Mod11(Sum(s, 9, 9));
}

// Rondônia: 14 digits since 2000; before, 9 digits whose 3-digit municipality code stays out of
// the sum (weights 6 to 2 over the five digits after it).
bool RO(std::string_view s) {
  if (Is(s, 9)) return Dig(s, 8) == Mod11Minus10(SumDown(s.substr(3), 5));
  return Is(s, 14) && Dig(s, 13) == Mod11Minus10(Sum(s, 13, 9));
}

bool RR(std::string_view s) {
  return Is(s, 9, {"24"}) && Dig(s, 8) == SumWeights(s, {1, 2, 3, 4, 5, 6, 7, 8}) % 9;
}

bool SC(std::string_view s) {
  return Simple9(s);
}

// São Paulo: 12 digits with check digits at the 9th and 12th places, each the last digit of the
// remainder by 11; a rural producer's "P" and 12 digits with the 9th one only.
bool SP(std::string_view s) {
  const bool rural = s.starts_with('P');
  if (rural) s.remove_prefix(1);
  if (!Is(s, 12)) return false;
  if (Dig(s, 8) != SumWeights(s, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10) return false;
  return rural || Dig(s, 11) == SumWeights(s, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10;
}

bool SE(std::string_view s) {
  return Simple9(s);
}

// Tocantins: 9 digits, or the older 11 whose 3rd and 4th (the kind of company: 01, 02, 03, 99)
// stay out of the sum.
bool TO(std::string_view s) {
  if (Is(s, 9)) return Simple9(s);
  if (!Is(s, 11)) return false;
  const std::string_view kind = s.substr(2, 2);
  if (kind != "01" && kind != "02" && kind != "03" && kind != "99") return false;
  const std::string rest = std::string(s.substr(0, 2)) + std::string(s.substr(4));
  return Simple9(rest);
}

struct State {
  const char* uf;
  Rule rule;
};

constexpr State kStates[] = {
    {"AC", AC}, {"AL", AL}, {"AP", AP}, {"AM", AM}, {"BA", BA}, {"CE", CE}, {"DF", DF},
    {"ES", ES}, {"GO", GO}, {"MA", MA}, {"MT", MT}, {"MS", MS}, {"MG", MG}, {"PA", PA},
    {"PB", PB}, {"PR", PR}, {"PE", PE}, {"PI", PI}, {"RJ", RJ}, {"RN", RN}, {"RS", RS},
    {"RO", RO}, {"RR", RR}, {"SC", SC}, {"SP", SP}, {"SE", SE}, {"TO", TO},
};

}  // namespace

int ConsisteInscricaoEstadual(const char* ie, const char* uf) {
  if (!ie || !uf) return 1;
  const State* state = std::find_if(std::begin(kStates), std::end(kStates),
                                    [&](const State& s) { return std::strcmp(s.uf, uf) == 0; });
  if (state == std::end(kStates)) return 1;
  std::string kept;
  for (const char* p = ie; *p; ++p)
    if (*p != '/' && *p != '-' && *p != ' ') kept += *p;
  return state->rule(kept) ? 0 : 1;
}
