#include "StatementGuard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Ora.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

bool isOp(const Token& k, std::string_view s) {
  return k.type == Tok::Op && k.text == s;
}

// The operators of Oracle SQL and PL/SQL as the lexer gives them; any other character outside a
// literal or a name is one SQLite might read (?, $, @, [, `, |, &, %, ...).
bool oracleOperator(const std::string& s) {
  static const std::array<const char*, 15> ops = {
      "+", "-", "*", "/", "=", "<", ">", "<=", ">=", "<>", "!=", "^=", "||", ":=", "=>"};
  return std::any_of(ops.begin(), ops.end(), [&](const char* o) { return s == o; });
}

std::string shown(const std::string& s) {
  bool printable = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  return printable ? " '" + s + "'" : std::string();
}

// Parentheses balance, and nesting (parentheses, CASE and sub-queries) stays within the limit.
// Levels are weighed by what each costs SQLite's parser: a sub-query two, a parenthesis right
// inside another (nothing but a parenthesis between them) an eighth.
void checkNesting(const Tokens& t) {
  constexpr int kEighths = 8;
  struct Open {
    char kind;  // '(' or 'C' for CASE
    int eighths;
  };
  std::vector<Open> open;
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const Token& k = t[i];
    if (k.type == Tok::LParen || k.word("CASE")) {
      const bool paren = k.type == Tok::LParen;
      size_t n = nextSolid(t, i), p = prevSolid(t, i);
      bool query = paren && n < t.size() && (t[n].word("SELECT") || t[n].word("WITH"));
      bool inner = paren && !query && p != size_t(-1) && t[p].type == Tok::LParen;
      open.push_back({paren ? '(' : 'C', query ? 2 * kEighths : inner ? 1 : kEighths});
      depth += open.back().eighths;
      if (depth > kMaxNesting * kEighths)
        throw OraError(900, "invalid SQL statement: nested deeper than " +
                                std::to_string(kMaxNesting) +
                                " levels of parentheses, sub-queries or CASE (a sub-query counts "
                                "as two, a parenthesis right inside another as an eighth)");
    } else if (k.word("END")) {
      if (!open.empty() && open.back().kind == 'C') depth -= open.back().eighths, open.pop_back();
    } else if (k.type == Tok::RParen) {
      while (!open.empty() && open.back().kind == 'C')
        depth -= open.back().eighths, open.pop_back();
      if (open.empty()) throw OraError(933, "SQL command not properly ended at ')'");
      depth -= open.back().eighths;
      open.pop_back();
    }
  }
  if (std::any_of(open.begin(), open.end(), [](const Open& o) { return o.kind == '('; }))
    throw OraError(907, "missing right parenthesis");
}

// Where the statement ends: a plain statement at its first ';', a block at the END that closes
// its BEGIN. Only ';' and '/' (as a script ends a block) may follow.
void checkNothingAfterEnd(const Tokens& t, bool block) {
  size_t end = t.size();
  if (!block) {
    for (size_t i = 0; i < t.size() && end == t.size(); ++i)
      if (t[i].type == Tok::Semicolon) end = i;
  } else {
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].type != Tok::Word) continue;
      size_t p = prevSolid(t, i);
      bool afterEnd = p != size_t(-1) && t[p].word("END");
      if (t[i].word("BEGIN") || (t[i].word("CASE") && !afterEnd)) {
        ++depth;
      } else if (t[i].word("END")) {
        size_t n = nextSolid(t, i);
        if (n < t.size() && (t[n].word("IF") || t[n].word("LOOP"))) continue;
        if (--depth == 0) {
          end = i;
          break;
        }
      }
    }
  }
  for (size_t i = end; i < t.size(); ++i) {
    const Token& k = t[i];
    if (k.type == Tok::Space || k.type == Tok::Semicolon || isOp(k, "/")) continue;
    if (i == end) continue;  // the END itself
    throw OraError(911,
                   "invalid character: text after the end of the statement (one statement "
                   "at a time)");
  }
}

// Single tokens and pairs SQLite reads in a way Oracle does not.
void checkLexemes(const Tokens& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    const Token& k = t[i];
    const Token* next = i + 1 < t.size() ? &t[i + 1] : nullptr;
    if (k.type == Tok::Op) {
      if (!oracleOperator(k.text)) throw OraError(911, "invalid character" + shown(k.text));
      if (next && next->type == Tok::Op && next->text != "+" && next->text != "-")
        throw OraError(936, "missing expression after '" + k.text + "'");
    } else if (k.type == Tok::Number) {
      if (std::isinf(std::strtod(k.text.c_str(), nullptr)))
        throw OraError(1426, "numeric overflow in the literal " + k.text.substr(0, 20));
      if (next && next->type == Tok::Word && k.text == "0" &&
          (next->text[0] == 'x' || next->text[0] == 'X'))
        throw OraError(911, "invalid character: a hexadecimal number");
    } else if (k.type == Tok::Word && next && next->type == Tok::String &&
               (k.text == "x" || k.text == "X")) {
      throw OraError(911, "invalid character: a hexadecimal literal");
    }
  }
}

bool isWordAt(const Tokens& t, size_t i, std::string_view upper) {
  return i < t.size() && t[i].word(upper);
}

bool isSqliteName(const Token& k) {
  if (k.type != Tok::Word && k.type != Tok::Quoted) return false;
  const std::string name = identName(k);
  return name.size() > 7 && utf8Upper(name.substr(0, 7)) == "SQLITE_";
}

// SQLite's own clauses and operators, which would otherwise pass through the translation.
void checkSqliteForms(const Tokens& t) {
  size_t head = trimFront(t, 0, t.size());
  if (head < t.size() && isWordAt(t, nextSolid(t, head), "OR")) {
    if (t[head].word("INSERT")) throw OraError(925, "missing INTO keyword");
    if (t[head].word("UPDATE")) throw OraError(903, "invalid table name");
  }
  for (size_t i = 0; i < t.size(); ++i) {
    const Token& k = t[i];
    if (k.type != Tok::Word && k.type != Tok::Quoted) continue;
    size_t n = nextSolid(t, i);
    if (k.word("LIMIT") || k.word("ISNULL") || k.word("NOTNULL") || k.word("AUTOINCREMENT") ||
        (k.word("INDEXED") && isWordAt(t, n, "BY")) ||
        (k.word("NOT") && isWordAt(t, n, "INDEXED")) ||
        (k.word("ON") && isWordAt(t, n, "CONFLICT")))
      throw OraError(933, "SQL command not properly ended at " + utf8Upper(k.text));
    if (k.word("RETURNING")) throw TranslateError("RETURNING");
    // SQLite's own tables and functions (sqlite_schema, sqlite_version(), ...) are the
    // engine's storage, not objects of the database: unknown names, as Oracle has none such.
    if (isSqliteName(k)) {
      if (n < t.size() && t[n].type == Tok::LParen)
        throw OraError(904, "\"" + utf8Upper(identName(k)) + "\": invalid identifier");
      throw OraError(942, "table or view does not exist");
    }
    if (k.word("GLOB") || k.word("REGEXP") || k.word("MATCH")) {
      // An operator between two operands; as a column alias it is followed by nothing more.
      size_t p = prevSolid(t, i);
      bool operand = n < t.size() && t[n].type != Tok::Comma && t[n].type != Tok::RParen &&
                     t[n].type != Tok::Semicolon && !isReservedWord(utf8Upper(t[n].text));
      if (p != size_t(-1) && operand)
        throw OraError(920, "invalid relational operator " + utf8Upper(k.text));
    }
  }
}

}  // namespace

void checkStatementText(std::string_view sql) {
  if (sql.find('\0') != std::string_view::npos)
    throw OraError(911, "invalid character: the statement holds a NUL byte");
  if (!utf8Valid(sql)) throw OraError(911, "invalid character: the statement is not UTF-8 text");
}

void checkBoundText(std::string_view value) {
  if (!utf8Valid(value)) throw OraError(29275, "partial multibyte character");
}

void checkTokens(const Tokens& t, bool block) {
  checkNesting(t);
  checkNothingAfterEnd(t, block);
  checkLexemes(t);
  checkSqliteForms(t);
}

}  // namespace ora::detail
