// Small scanners over a token list, shared by the rewrite steps: dotted names, operands,
// top-level splits.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Lexer.h"

namespace ora::detail {

bool isName(const Token& k);  // a Word or a Quoted name
// A dotted name starting at i: a.b.c (no blanks around the dots). Returns one past its end.
size_t chainEnd(const Tokens& t, size_t i, std::vector<std::string>* parts = nullptr);
bool startsChain(const Tokens& t, size_t i);  // a name not preceded by a dot
std::string joinParts(const std::vector<std::string>& parts, size_t n);
void replaceTokens(Tokens& t, size_t from, size_t to, Tokens with);
Token wordToken(std::string s);
Token opToken(Tok k, const char* s);
// The start of the operand that ends just before `end`: a literal, a parameter, a dotted name,
// a call, a parenthesized expression or CASE ... END.
size_t atomStart(const Tokens& t, size_t end);
// One past the end of the operand that starts at the first solid token at or after `from`.
size_t atomEnd(const Tokens& t, size_t from, size_t* start = nullptr);
std::vector<std::pair<size_t, size_t>> splitTopLevel(const Tokens& t, size_t from, size_t to,
                                                     Tok sep);
size_t trimFront(const Tokens& t, size_t from, size_t to);
size_t trimBack(const Tokens& t, size_t from, size_t to);  // one past the last solid token
bool isReservedWord(const std::string& upper);

}  // namespace ora::detail
