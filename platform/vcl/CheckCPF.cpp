#include "CheckCPF.h"

#include <algorithm>
#include <string_view>

namespace vcl {
namespace {

// The characters that count: the mask's literals and blanks dropped.
std::string Kept(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c != '.' && c != '/' && c != '-' && c != ' ') kept += c;
  return kept;
}

bool Empty(const std::string& kept) {
  return std::all_of(kept.begin(), kept.end(), [](char c) { return c == '_'; });
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Modulus 11 over the first n characters, each worth its code minus 48, weighed from the right
// 2, 3, ... up to top and again from 2; 0 for a remainder of 0 or 1.
int CheckDigit(std::string_view s, std::size_t n, int top) {
  int sum = 0;
  int weight = 2;
  for (std::size_t i = n; i-- > 0;) {
    sum += (s[i] - '0') * weight;
    weight = weight == top ? 2 : weight + 1;
  }
  const int r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

bool AllEqual(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [&](char c) { return c == s.front(); });
}

// The last two characters are the check digits of the `body` characters before them.
bool CheckDigitsMatch(std::string_view s, std::size_t body, int top) {
  return s[body] - '0' == CheckDigit(s, body, top) &&
         s[body + 1] - '0' == CheckDigit(s, body + 1, top);
}

bool CPFValido(const std::string& text) {
  const std::string s = Kept(text);
  if (Empty(s)) return true;
  if (s.size() != 11 || !std::all_of(s.begin(), s.end(), IsDigit) || AllEqual(s)) return false;
  return CheckDigitsMatch(s, 9, 11);
}

bool CNPJValido(const std::string& text) {
  const std::string s = Kept(text);
  if (Empty(s)) return true;
  if (s.size() != 14 || AllEqual(s)) return false;
  const auto base = std::string_view(s).substr(0, 12);
  if (!std::all_of(base.begin(), base.end(),
                   [](char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); }))
    return false;
  if (!IsDigit(s[12]) || !IsDigit(s[13])) return false;
  return CheckDigitsMatch(s, 12, 9);
}

}  // namespace

void TCheckCPF::SetCPF(const std::string& cpf) {
  if (cpf == cpf_) return;
  cpf_ = cpf;
  valid_ = CPFValido(cpf);
}

void TCheckCGC::SetCGC(const std::string& cgc) {
  if (cgc == cgc_) return;
  cgc_ = cgc;
  valid_ = CNPJValido(cgc);
}

}  // namespace vcl
