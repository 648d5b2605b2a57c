#include "MaskUtils.h"

#include "SysUtils.h"
#include "Utf8.h"

namespace rtl {
namespace {

std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) out.push_back(utf8::Next(s, i));
  return out;
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0x80 && c < utf8::kRawByte && utf8::ToUpper(c) != utf8::ToLower(c));
}

}  // namespace

TEditMask::TEditMask(std::string_view editMask) {
  // The two trailing fields are found from the end; "\;" inside the mask is a literal ";".
  std::vector<std::size_t> seps;
  for (std::size_t i = 0; i < editMask.size(); ++i) {
    if (editMask[i] == '\\')
      ++i;
    else if (editMask[i] == ';')
      seps.push_back(i);
  }
  std::string_view mask = editMask;
  if (seps.size() >= 2) {
    const std::size_t a = seps[seps.size() - 2];
    const std::size_t b = seps.back();
    const std::string_view save = editMask.substr(a + 1, b - a - 1);
    saveLiterals_ = save.empty() || save[0] != '0';
    const std::string_view blank = editMask.substr(b + 1);
    if (!blank.empty()) {
      std::size_t k = 0;
      blank_ = utf8::Next(blank, k);
    }
    mask = editMask.substr(0, a);
  } else if (seps.size() == 1) {
    const std::string_view save = editMask.substr(seps[0] + 1);
    saveLiterals_ = save.empty() || save[0] != '0';
    mask = editMask.substr(0, seps[0]);
  }

  const TFormatSettings& fs = FormatSettings();
  Case fold = Case::Keep;
  std::size_t i = 0;
  while (i < mask.size()) {
    const char32_t c = utf8::Next(mask, i);
    const auto add = [&](Kind k, bool required) { positions_.push_back({k, required, fold, 0}); };
    const auto literal = [&](char32_t l) { positions_.push_back({Kind::Literal, false, fold, l}); };
    switch (c) {
      case '0':
        add(Kind::Digit, true);
        break;
      case '9':
        add(Kind::Digit, false);
        break;
      case '#':
        add(Kind::DigitOrSign, false);
        break;
      case 'L':
        add(Kind::Letter, true);
        break;
      case 'l':
        add(Kind::Letter, false);
        break;
      case 'A':
        add(Kind::AlphaNum, true);
        break;
      case 'a':
        add(Kind::AlphaNum, false);
        break;
      case 'C':
        add(Kind::Any, true);
        break;
      case 'c':
        add(Kind::Any, false);
        break;
      case '!':
        break;
      case '<':
        if (i < mask.size() && mask[i] == '>') {
          ++i;
          fold = Case::Keep;
        } else {
          fold = Case::Lower;
        }
        break;
      case '>':
        fold = Case::Upper;
        break;
      case '/':
        literal(static_cast<unsigned char>(fs.DateSeparator));
        break;
      case ':':
        literal(static_cast<unsigned char>(fs.TimeSeparator));
        break;
      case '\\':
        if (i < mask.size()) literal(utf8::Next(mask, i));
        break;
      default:
        literal(c);
        break;
    }
  }
}

TEditMask::Filled TEditMask::Fill(std::string_view value) const {
  const std::vector<char32_t> v = CodePoints(value);
  Filled f;
  f.chars.assign(positions_.size(), 0);
  std::size_t j = 0;
  for (std::size_t p = 0; p < positions_.size(); ++p) {
    const Position& pos = positions_[p];
    if (pos.kind == Kind::Literal) {
      // A value with its literals has them in place; one without gets them.
      if (j < v.size() && v[j] == pos.literal) ++j;
      f.chars[p] = pos.literal;
      continue;
    }
    char32_t c = j < v.size() ? v[j++] : 0;
    if (c == blank_ || c == ' ') c = 0;
    if (c != 0) {
      bool fits = false;
      switch (pos.kind) {
        case Kind::Digit:
          fits = IsDigit(c);
          break;
        case Kind::DigitOrSign:
          fits = IsDigit(c) || c == '+' || c == '-';
          break;
        case Kind::Letter:
          fits = IsLetter(c);
          break;
        case Kind::AlphaNum:
          fits = IsLetter(c) || IsDigit(c);
          break;
        case Kind::Any:
          fits = c < utf8::kRawByte;
          break;
        case Kind::Literal:
          break;
      }
      if (!fits) {
        c = 0;
        f.complete = false;
      } else if (pos.fold == Case::Upper) {
        c = utf8::ToUpper(c);
      } else if (pos.fold == Case::Lower) {
        c = utf8::ToLower(c);
      }
    }
    if (c == 0 && pos.required) f.complete = false;
    f.chars[p] = c;
  }
  if (j < v.size()) f.complete = false;
  return f;
}

std::string TEditMask::Format(std::string_view value) const {
  const Filled f = Fill(value);
  std::string out;
  for (char32_t c : f.chars) utf8::Append(out, c == 0 ? blank_ : c);
  return out;
}

bool TEditMask::IsComplete(std::string_view value) const {
  return Fill(value).complete;
}

std::string TEditMask::Value(std::string_view value) const {
  const Filled f = Fill(value);
  std::string out;
  bool typed = false;
  for (std::size_t p = 0; p < positions_.size(); ++p) {
    const bool literal = positions_[p].kind == Kind::Literal;
    if (literal && !saveLiterals_) continue;
    if (!literal && f.chars[p] != 0) typed = true;
    utf8::Append(out, f.chars[p] == 0 ? U' ' : f.chars[p]);
  }
  if (!typed) return {};
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string FormatMaskText(std::string_view editMask, std::string_view value) {
  return TEditMask(editMask).Format(value);
}

bool MaskTextIsComplete(std::string_view editMask, std::string_view value) {
  return TEditMask(editMask).IsComplete(value);
}

}  // namespace rtl
