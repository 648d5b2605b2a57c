// Splits Oracle SQL into tokens; the rewrite steps work on tokens, never on raw text, so a
// keyword inside a string literal or a quoted name is never touched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ora::detail {

enum class Tok {
  Word,    // unquoted identifier or keyword
  Quoted,  // "quoted identifier" (text holds the quotes)
  String,  // 'literal' (text holds the quotes)
  Number,  // 12, 1.5, 1e3
  Param,   // :name or :1 (text holds the colon); after numbering: ?N
  Op,      // operators and punctuation other than the ones below
  LParen,
  RParen,
  Comma,
  Semicolon,
  Dot,
  Space,  // white space and comments
};

struct Token {
  Tok type;
  std::string text;
  bool is(Tok t, std::string_view s) const;  // type and text (Word: case-insensitive)
  bool word(std::string_view upper) const { return is(Tok::Word, upper); }
};

using Tokens = std::vector<Token>;

// Throws TranslateError on an unterminated literal or quoted name.
Tokens lex(std::string_view sql);
std::string join(const Tokens& t);

}  // namespace ora::detail
