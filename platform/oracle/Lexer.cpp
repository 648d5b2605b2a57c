#include "Lexer.h"

#include <cctype>

#include "Ora.h"

namespace ora::detail {

bool Token::is(Tok t, std::string_view s) const {
  if (type != t || text.size() != s.size()) return false;
  if (t != Tok::Word) return text == s;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(s[i]))
      return false;
  return true;
}

static bool identStart(unsigned char c) {
  return std::isalpha(c) || c == '_' || c >= 0x80;
}
static bool identChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

Tokens lex(std::string_view s) {
  Tokens out;
  size_t i = 0, n = s.size();
  auto push = [&](Tok t, size_t from) {
    out.push_back({t, std::string(s.substr(from, i - from))});
  };
  while (i < n) {
    size_t from = i;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) {
      while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      push(Tok::Space, from);
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') ++i;
      push(Tok::Space, from);
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      if (e == std::string_view::npos) throw TranslateError("an unterminated comment");
      i = e + 2;
      push(Tok::Space, from);
    } else if (c == '\'') {
      ++i;
      for (;;) {
        if (i >= n) throw TranslateError("an unterminated text literal");
        if (s[i] == '\'') {
          if (i + 1 < n && s[i + 1] == '\'') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      push(Tok::String, from);
    } else if (c == '"') {
      size_t e = s.find('"', i + 1);
      if (e == std::string_view::npos) throw TranslateError("an unterminated quoted name");
      i = e + 1;
      push(Tok::Quoted, from);
    } else if (std::isdigit(c) ||
               (c == '.' && i + 1 < n && std::isdigit((unsigned char)s[i + 1]))) {
      while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      }
      if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
          i = j;
          while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        }
      }
      push(Tok::Number, from);
    } else if (identStart(c)) {
      while (i < n && identChar(static_cast<unsigned char>(s[i]))) ++i;
      push(Tok::Word, from);
    } else if (c == ':' && i + 1 < n && (identChar((unsigned char)s[i + 1]))) {
      ++i;
      while (i < n && identChar(static_cast<unsigned char>(s[i]))) ++i;
      push(Tok::Param, from);
    } else if (c == ':' && i + 1 < n && s[i + 1] == '"') {
      size_t e = s.find('"', i + 2);
      if (e == std::string_view::npos) throw TranslateError("an unterminated quoted parameter");
      i = e + 1;
      push(Tok::Param, from);
    } else {
      ++i;
      Tok t = Tok::Op;
      switch (c) {
        case '(':
          t = Tok::LParen;
          break;
        case ')':
          t = Tok::RParen;
          break;
        case ',':
          t = Tok::Comma;
          break;
        case ';':
          t = Tok::Semicolon;
          break;
        case '.':
          t = Tok::Dot;
          break;
        default: {
          static const char* twos[] = {"||", "<=", ">=", "<>", "!=", ":=", "=>", "^="};
          for (const char* two : twos)
            if (i < n && c == two[0] && s[i] == two[1]) {
              ++i;
              break;
            }
        }
      }
      push(t, from);
    }
  }
  return out;
}

std::string join(const Tokens& t) {
  std::string r;
  size_t len = 0;
  for (const auto& x : t) len += x.text.size();
  r.reserve(len);
  for (const auto& x : t) r += x.text;
  return r;
}

}  // namespace ora::detail
