// Edit masks as the platform wrote them: "00000\-000;1;_" is the mask, then whether literals are
// saved with the value ("0" no, anything else yes, the default), then the blank character.
//   0 digit, required      9 digit, optional      # digit or sign, optional
//   L letter, required     l letter, optional
//   A letter or digit, required   a letter or digit, optional
//   C any character, required     c any character, optional
//   > upper case from here   < lower case from here   <> neither
//   \x the character x itself   / and : the date and time separators   ! ignored
// Any other character is a literal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class TEditMask {
 public:
  explicit TEditMask(std::string_view editMask);

  bool SaveLiterals() const { return saveLiterals_; }
  char32_t Blank() const { return blank_; }

  // The text as the edit shows it: literals in place and the blank character in every empty
  // position. The value may come with its literals or without them.
  std::string Format(std::string_view value) const;
  // True when every required position holds a fitting character and nothing is left over.
  bool IsComplete(std::string_view value) const;
  // What a field stores: the typed characters (empty positions as spaces, trailing ones
  // dropped), with the literals when they are saved; "" when nothing was typed.
  std::string Value(std::string_view value) const;

 private:
  enum class Kind { Literal, Digit, DigitOrSign, Letter, AlphaNum, Any };
  enum class Case { Keep, Upper, Lower };
  struct Position {
    Kind kind;
    bool required;
    Case fold;
    char32_t literal;
  };
  struct Filled {
    std::vector<char32_t> chars;  // one per position; 0 where empty
    bool complete = true;
  };
  Filled Fill(std::string_view value) const;

  std::vector<Position> positions_;
  bool saveLiterals_ = true;
  char32_t blank_ = '_';
};

std::string FormatMaskText(std::string_view editMask, std::string_view value);
bool MaskTextIsComplete(std::string_view editMask, std::string_view value);

}  // namespace rtl
