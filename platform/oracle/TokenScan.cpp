#include "TokenScan.h"

#include <algorithm>
#include <array>

#include "Unicode.h"

namespace ora::detail {

size_t nextSolid(const Tokens& t, size_t i) {
  for (++i; i < t.size(); ++i)
    if (t[i].type != Tok::Space) return i;
  return t.size();
}

size_t prevSolid(const Tokens& t, size_t i) {
  while (i-- > 0)
    if (t[i].type != Tok::Space) return i;
  return size_t(-1);
}

size_t matchParen(const Tokens& t, size_t i) {
  int depth = 0;
  for (; i < t.size(); ++i) {
    if (t[i].type == Tok::LParen) ++depth;
    if (t[i].type == Tok::RParen && --depth == 0) return i;
  }
  return t.size();
}

std::string join(const Tokens& t, size_t from, size_t to) {
  std::string r;
  for (size_t i = from; i < to && i < t.size(); ++i) r += t[i].text;
  return r;
}

std::string unquoteString(const std::string& lit) {
  std::string r;
  r.reserve(lit.size());
  for (size_t i = 1; i + 1 < lit.size(); ++i) {
    r += lit[i];
    if (lit[i] == '\'') ++i;
  }
  return r;
}

std::string quoteString(std::string_view s) {
  std::string r = "'";
  for (char c : s) {
    r += c;
    if (c == '\'') r += '\'';
  }
  return r + "'";
}

std::string identName(const Token& t) {
  if (t.type == Tok::Quoted) return t.text.substr(1, t.text.size() - 2);
  return utf8Upper(t.text);
}

bool isName(const Token& k) {
  return k.type == Tok::Word || k.type == Tok::Quoted;
}

// A dotted name starting at i: a.b.c (no blanks around the dots). Returns one past its end.
size_t chainEnd(const Tokens& t, size_t i, std::vector<std::string>* parts) {
  if (parts) parts->clear();
  if (i >= t.size() || !isName(t[i])) return i;
  if (parts) parts->push_back(identName(t[i]));
  size_t e = i + 1;
  while (e + 1 < t.size() && t[e].type == Tok::Dot && isName(t[e + 1])) {
    if (parts) parts->push_back(identName(t[e + 1]));
    e += 2;
  }
  return e;
}

bool startsChain(const Tokens& t, size_t i) {
  return isName(t[i]) && (i == 0 || t[i - 1].type != Tok::Dot);
}

size_t qualifiedName(const Tokens& t, size_t i, std::string& schema, std::string& name) {
  schema.clear();
  name = identName(t[i]);
  if (i + 2 < t.size() && t[i + 1].type == Tok::Dot) {
    schema = name;
    name = identName(t[i + 2]);
    return i + 3;
  }
  return i + 1;
}

void wrap(Tokens& t, size_t from, size_t to, const char* fn) {
  t.insert(t.begin() + static_cast<long>(to), opToken(Tok::RParen, ")"));
  t.insert(t.begin() + static_cast<long>(from), opToken(Tok::LParen, "("));
  t.insert(t.begin() + static_cast<long>(from), wordToken(fn));
}

void replaceTokens(Tokens& t, size_t from, size_t to, Tokens with) {
  t.erase(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(to));
  t.insert(t.begin() + static_cast<long>(from), std::make_move_iterator(with.begin()),
           std::make_move_iterator(with.end()));
}

void TokenEdits::apply(Tokens& t) {
  if (empty()) return;
  // Outer wrappings open first and close last.
  std::stable_sort(wraps_.begin(), wraps_.end(), [](const Wrap& a, const Wrap& b) {
    return a.from != b.from ? a.from < b.from : a.to > b.to;
  });
  std::stable_sort(replaced_.begin(), replaced_.end(),
                   [](const Replace& a, const Replace& b) { return a.from < b.from; });
  std::vector<unsigned> closes(t.size() + 1, 0);
  for (const Wrap& w : wraps_) ++closes[std::min(w.to, t.size()) - 1];
  Tokens out;
  out.reserve(t.size() + 3 * wraps_.size() + 4 * replaced_.size());
  size_t w = 0, r = 0;
  for (size_t i = 0; i < t.size();) {
    for (; w < wraps_.size() && wraps_[w].from <= i; ++w)
      out.insert(out.end(), {wordToken(wraps_[w].fn), opToken(Tok::LParen, "(")});
    size_t next = i + 1;
    while (r < replaced_.size() && replaced_[r].from < i) ++r;  // overlapping: not made
    if (r < replaced_.size() && replaced_[r].from == i) {
      next = std::max(replaced_[r].to, i + 1);
      out.insert(out.end(), std::make_move_iterator(replaced_[r].with.begin()),
                 std::make_move_iterator(replaced_[r].with.end()));
      ++r;
    } else {
      out.push_back(std::move(t[i]));
    }
    for (size_t k = i; k < next && k < t.size(); ++k)
      for (unsigned n = 0; n < closes[k]; ++n) out.push_back(opToken(Tok::RParen, ")"));
    i = next;
  }
  t = std::move(out);
  wraps_.clear();
  replaced_.clear();
}

Token wordToken(std::string s) {
  return {Tok::Word, std::move(s)};
}
Token opToken(Tok k, const char* s) {
  return {k, s};
}

// The start of the operand that ends just before `end` (exclusive): a literal, a parameter, a
// dotted name, a call, a parenthesized expression or CASE ... END.
size_t atomStart(const Tokens& t, size_t end) {
  size_t p = prevSolid(t, end);
  if (p == size_t(-1)) return end;
  if (t[p].type == Tok::RParen) {
    int depth = 0;
    size_t i = p;
    for (;; --i) {
      if (t[i].type == Tok::RParen) ++depth;
      if (t[i].type == Tok::LParen && --depth == 0) break;
      if (i == 0) return p;
    }
    if (i > 0 && isName(t[i - 1])) {
      size_t s = i - 1;
      while (s >= 2 && t[s - 1].type == Tok::Dot && isName(t[s - 2])) s -= 2;
      return s;
    }
    return i;
  }
  if (t[p].word("END")) {
    int depth = 0;
    for (size_t i = p;; --i) {
      if (t[i].word("END")) ++depth;
      if (t[i].word("CASE") && --depth == 0) return i;
      if (i == 0) return p;
    }
  }
  if (isName(t[p])) {
    size_t s = p;
    while (s >= 2 && t[s - 1].type == Tok::Dot && isName(t[s - 2])) s -= 2;
    return s;
  }
  return p;
}

// One past the end of the operand that starts at the first solid token at or after `from`.
size_t atomEnd(const Tokens& t, size_t from, size_t* start) {
  size_t i = from < t.size() && t[from].type != Tok::Space ? from : nextSolid(t, from);
  if (start) *start = i;
  // Signs before the operand belong to it.
  while (i < t.size() && t[i].type == Tok::Op && (t[i].text == "-" || t[i].text == "+"))
    i = nextSolid(t, i);
  if (i >= t.size()) return i;
  if (t[i].type == Tok::LParen) return std::min(matchParen(t, i) + 1, t.size());
  if (t[i].word("CASE")) {
    int depth = 0;
    for (size_t k = i; k < t.size(); ++k) {
      if (t[k].word("CASE")) ++depth;
      if (t[k].word("END") && --depth == 0) return k + 1;
    }
    return t.size();
  }
  if (isName(t[i])) {
    size_t e = chainEnd(t, i);
    if (e < t.size() && t[e].type == Tok::LParen) return std::min(matchParen(t, e) + 1, t.size());
    return e;
  }
  return i + 1;
}

std::string joinParts(const std::vector<std::string>& parts, size_t n) {
  std::string r;
  for (size_t i = 0; i < n; ++i) r += (i ? "." : "") + parts[i];
  return r;
}

bool isReservedWord(const std::string& u) {
  static const std::array<const char*, 40> words = {
      "WHERE", "GROUP",   "ORDER", "HAVING",  "UNION",  "MINUS",     "INTERSECT", "INNER",
      "LEFT",  "RIGHT",   "FULL",  "CROSS",   "JOIN",   "ON",        "SET",       "VALUES",
      "START", "CONNECT", "FOR",   "FROM",    "SELECT", "AND",       "OR",        "NOT",
      "AS",    "USING",   "OUTER", "NATURAL", "WITH",   "RETURNING", "INTO",      "LIMIT",
      "BY",    "IS",      "NULL",  "LIKE",    "IN",     "BETWEEN",   "EXISTS",    "CASE"};
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return u == w; });
}

bool isComparison(const Token& k) {
  if (k.type != Tok::Op) return false;
  static const std::array<const char*, 8> ops = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
  return std::any_of(ops.begin(), ops.end(), [&](const char* o) { return k.text == o; });
}

bool isArithmetic(const Token& k) {
  return k.type == Tok::Op && (k.text == "+" || k.text == "-" || k.text == "*" || k.text == "/");
}

bool isConcat(const Token& k) {
  return k.type == Tok::Op && k.text == "||";
}

bool endsOperand(const Token& k) {
  if (k.type == Tok::Word) return !isReservedWord(k.text) || k.text == "NULL";
  return k.type == Tok::Quoted || k.type == Tok::String || k.type == Tok::Number ||
         k.type == Tok::Param || k.type == Tok::RParen;
}

size_t operandStart(const Tokens& t, size_t end) {
  size_t start = atomStart(t, end);
  for (;;) {
    size_t p = prevSolid(t, start);
    if (p == size_t(-1) || !(isArithmetic(t[p]) || isConcat(t[p]))) break;
    size_t q = prevSolid(t, p);
    if (q == size_t(-1) || !endsOperand(t[q])) break;
    start = atomStart(t, p);
  }
  return start;
}

size_t operandEnd(const Tokens& t, size_t from) {
  size_t e = atomEnd(t, from);
  if (e == 0) return e;
  for (size_t n = nextSolid(t, e - 1); n < t.size() && (isArithmetic(t[n]) || isConcat(t[n]));
       n = nextSolid(t, e - 1))
    e = atomEnd(t, n + 1);
  return e;
}

std::vector<std::pair<size_t, size_t>> splitTopLevel(const Tokens& t, size_t from, size_t to,
                                                     Tok sep) {
  std::vector<std::pair<size_t, size_t>> parts;
  int depth = 0;
  size_t start = from;
  for (size_t i = from; i < to; ++i) {
    if (t[i].type == Tok::LParen) ++depth;
    if (t[i].type == Tok::RParen) --depth;
    if (depth == 0 && t[i].type == sep) {
      parts.emplace_back(start, i);
      start = i + 1;
    }
  }
  parts.emplace_back(start, to);
  return parts;
}

bool onlyEndAfter(const Tokens& t, size_t i) {
  for (size_t n = nextSolid(t, i); n < t.size(); n = nextSolid(t, n))
    if (t[n].type != Tok::Semicolon && !(t[n].type == Tok::Op && t[n].text == "/")) return false;
  return true;
}

size_t trimFront(const Tokens& t, size_t from, size_t to) {
  while (from < to && t[from].type == Tok::Space) ++from;
  return from;
}

size_t trimBack(const Tokens& t, size_t from, size_t to) {
  while (to > from && t[to - 1].type == Tok::Space) --to;
  return to;
}

}  // namespace ora::detail
