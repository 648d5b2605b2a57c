// Every helper over a token list that the rewrite steps share: moving between solid tokens,
// matching parentheses, literals and names, dotted names, operands, top-level splits, edits.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Lexer.h"

namespace ora::detail {

// The index of the next token after i that is not space; t.size() when none.
size_t nextSolid(const Tokens& t, size_t i);
size_t prevSolid(const Tokens& t, size_t i);  // size_t(-1) when none
// The matching RParen of the LParen at i; t.size() when unbalanced.
size_t matchParen(const Tokens& t, size_t i);
// The text of the tokens [from, to).
std::string join(const Tokens& t, size_t from, size_t to);
// The body of a string literal token, quotes removed and '' undoubled.
std::string unquoteString(const std::string& lit);
std::string quoteString(std::string_view s);
// The name a Word or Quoted token stands for: a Word upper-cased, a Quoted without its quotes.
std::string identName(const Token& t);

bool isName(const Token& k);  // a Word or a Quoted name
// A dotted name starting at i: a.b.c (no blanks around the dots). Returns one past its end.
size_t chainEnd(const Tokens& t, size_t i, std::vector<std::string>* parts = nullptr);
bool startsChain(const Tokens& t, size_t i);  // a name not preceded by a dot
std::string joinParts(const std::vector<std::string>& parts, size_t n);
// [schema.]name at i: fills the parts; returns one past it.
size_t qualifiedName(const Tokens& t, size_t i, std::string& schema, std::string& name);
void replaceTokens(Tokens& t, size_t from, size_t to, Tokens with);

// Edits of one token list collected over a pass and made in one go at its end, so a step that
// edits many places costs one copy of the list, never one per place. Positions are those of the
// list as it was: wrappings fn( ... ) may nest; replaced ranges do not overlap each other, and a
// wrapping starts and ends outside any replaced range or around it whole.
class TokenEdits {
 public:
  void wrap(size_t from, size_t to, const char* fn) {
    if (from < to) wraps_.push_back({from, to, fn});
  }
  void replace(size_t from, size_t to, Tokens with) {
    replaced_.push_back({from, to, std::move(with)});
  }
  bool empty() const { return wraps_.empty() && replaced_.empty(); }
  void apply(Tokens& t);

 private:
  struct Wrap {
    size_t from, to;
    const char* fn;
  };
  struct Replace {
    size_t from, to;
    Tokens with;
  };
  std::vector<Wrap> wraps_;
  std::vector<Replace> replaced_;
};
// Puts fn( ... ) around the tokens [from, to).
void wrap(Tokens& t, size_t from, size_t to, const char* fn);
Token wordToken(std::string s);
Token opToken(Tok k, const char* s);
// The start of the operand that ends just before `end`: a literal, a parameter, a dotted name,
// a call, a parenthesized expression or CASE ... END.
size_t atomStart(const Tokens& t, size_t end);
// One past the end of the operand that starts at the first solid token at or after `from`.
size_t atomEnd(const Tokens& t, size_t from, size_t* start = nullptr);
// The operand of a comparison or LIKE that ends just before `end`, and the one that starts at
// the first solid token at or after `from`: operands joined by arithmetic or ||, which bind
// tighter.
size_t operandStart(const Tokens& t, size_t end);
size_t operandEnd(const Tokens& t, size_t from);
std::vector<std::pair<size_t, size_t>> splitTopLevel(const Tokens& t, size_t from, size_t to,
                                                     Tok sep);
size_t trimFront(const Tokens& t, size_t from, size_t to);
// Whether nothing but the ';' or '/' that ends a statement follows token i.
bool onlyEndAfter(const Tokens& t, size_t i);
size_t trimBack(const Tokens& t, size_t from, size_t to);  // one past the last solid token
bool isReservedWord(const std::string& upper);
bool isComparison(const Token& k);  // = <> != ^= < > <= >=
bool isArithmetic(const Token& k);  // + - * /
bool isConcat(const Token& k);      // ||
// Whether the token can end an operand (so an operator after it is binary).
bool endsOperand(const Token& k);

}  // namespace ora::detail
