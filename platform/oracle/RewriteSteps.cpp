#include "RewriteSteps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>

#include "Catalog.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

// Names that look like columns but are rewritten into calls.
bool isPseudoColumn(const Token& k) {
  return k.word("SYSDATE") || k.word("SYSTIMESTAMP") || k.word("CURRENT_DATE") || k.word("USER") ||
         k.word("NEXTVAL") || k.word("CURRVAL");
}

// What a date compared or stored after arithmetic needs (ORA_TODATE checks its range).
constexpr const char* kDateSum = "date arithmetic compared or stored";

const char* converterFor(StepContext& c, Kind k) {
  return c.dialect().valueConversion(k);
}

// The conversion `fn` of a value tested for equality with `d`, or the back end's own for it.
const char* equalityConverter(StepContext& c, const ColumnDesc& d, const char* fn) {
  const char* own = c.dialect().equalityConversion(d);
  return own ? own : fn;
}

bool isValueToken(const Token& k) {
  return k.type == Tok::Param || k.type == Tok::String;
}

// A DECODE or CASE whose kind nothing tells (its results are bound values and NULLs): as Oracle
// types it, a text, converted where it meets a number or date column. The server would
// otherwise refuse to store it, having no type for the bound values.
bool isUntypedChoice(StepContext& c, size_t a, size_t b) {
  return a < b && (c.t[a].word("CASE") || c.t[a].word("DECODE")) &&
         c.exprKind(a, b).kind == Kind::Unknown;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void stripComments(StepContext& c) {
  for (auto& k : c.t)
    if (k.type == Tok::Space && (k.text.rfind("--", 0) == 0 || k.text.rfind("/*", 0) == 0))
      k.text = " ";
  // A trailing ';' or '/' (as typed in a script) ends the statement.
  while (!c.t.empty() && (c.t.back().type == Tok::Space || c.t.back().type == Tok::Semicolon ||
                          (c.t.back().type == Tok::Op && c.t.back().text == "/")))
    c.t.pop_back();
}

// Constructs SQLite has no form for: said at once, before anything runs.
void refuseUnsupported(StepContext& c) {
  const Tokens& t = c.t;
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    if (t[i].word("CONNECT") && nextSolid(t, i) < t.size() && t[nextSolid(t, i)].word("BY"))
      throw TranslateError("CONNECT BY");
  }
  for (const auto& k : t)
    if (k.word("ROWNUM")) throw TranslateError("ROWNUM");
}

// Oracle's MINUS is SQLite's EXCEPT; FOR UPDATE has no meaning under SQLite's file locks, so the
// clause goes, but only in its own forms: [OF columns] [NOWAIT | WAIT n | SKIP LOCKED].
void setOperatorsAndLocks(StepContext& c) {
  auto& t = c.t;
  for (auto& k : t)
    if (k.word("MINUS")) k.text = "EXCEPT";
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i].word("FOR") || !(nextSolid(t, i) < t.size() && t[nextSolid(t, i)].word("UPDATE")))
      continue;
    size_t n = nextSolid(t, nextSolid(t, i));
    if (n < t.size() && t[n].word("OF")) {
      do {
        size_t name = nextSolid(t, n);
        if (name >= t.size() || !isName(t[name]))
          throw OraError(904, "invalid identifier after FOR UPDATE OF");
        n = nextSolid(t, chainEnd(t, name) - 1);
      } while (n < t.size() && t[n].type == Tok::Comma);
    }
    if (n < t.size() && t[n].word("NOWAIT")) {
      n = nextSolid(t, n);
    } else if (n < t.size() && t[n].word("WAIT")) {
      size_t v = nextSolid(t, n);
      if (v >= t.size() || t[v].type != Tok::Number)
        throw OraError(30005, "missing or invalid WAIT interval");
      n = nextSolid(t, v);
    } else if (n < t.size() && t[n].word("SKIP")) {
      n = nextSolid(t, n);
      if (n >= t.size() || !t[n].word("LOCKED"))
        throw OraError(933, "SQL command not properly ended");
      n = nextSolid(t, n);
    }
    if (n < t.size() && !onlyEndAfter(t, n - 1))
      throw OraError(933, "SQL command not properly ended after FOR UPDATE");
    if (!c.dialect().keepsRowLocks()) {
      t.erase(t.begin() + static_cast<long>(i), t.end());
      break;
    }
    // Kept as FOR UPDATE [NOWAIT | SKIP LOCKED]: OF names columns in Oracle and tables
    // elsewhere, so the rows of every table of the query are locked.
    size_t mode = nextSolid(t, nextSolid(t, i));
    Tokens lock{wordToken("FOR"), opToken(Tok::Space, " "), wordToken("UPDATE")};
    for (size_t k = mode; k < t.size(); ++k)
      if (t[k].word("NOWAIT") || t[k].word("SKIP") || t[k].word("LOCKED"))
        lock.insert(lock.end(), {opToken(Tok::Space, " "), t[k]});
      else if (t[k].word("WAIT"))
        throw TranslateError("FOR UPDATE WAIT");
    t.erase(t.begin() + static_cast<long>(i), t.end());
    t.insert(t.end(), lock.begin(), lock.end());
    break;
  }
}

void foldNames(StepContext& c) {
  for (auto& k : c.t)
    if (k.type == Tok::Word) k.text = utf8Upper(k.text);
}

void numberParams(StepContext& c) {
  auto& params = c.out.params;
  // A quoted name is the parameter of that very text, an unquoted one of that name in upper
  // case: looked up by both, the first parameter of each kept.
  std::unordered_map<std::string, size_t> asWritten, folded;
  for (auto& k : c.t) {
    if (k.type != Tok::Param) continue;
    std::string name = k.text.substr(1);
    bool quoted = !name.empty() && name.front() == '"';
    if (quoted) name = name.substr(1, name.size() - 2);
    std::string up = utf8Upper(name);
    auto& index = quoted ? asWritten : folded;
    auto it = index.find(quoted ? name : up);
    size_t i = it != index.end() ? it->second : params.size();
    if (i == params.size()) {
      params.push_back(name);
      asWritten.try_emplace(name, i);
      folded.try_emplace(up, i);
    }
    if (c.dialect().parameterPerPlace()) c.out.places.push_back(i);
    k.text = c.dialect().parameter(i + 1, c.out.places.size());
  }
}

void collectTables(StepContext& c) {
  auto& t = c.t;
  // Reads `[schema.]table [AS] [alias]` at i; returns the index after it.
  auto readRef = [&](size_t i) -> size_t {
    i = i < t.size() && t[i].type != Tok::Space ? i : nextSolid(t, i);
    if (i >= t.size()) return i;
    TableRef r;
    size_t e;
    if (t[i].type == Tok::LParen) {
      e = std::min(matchParen(t, i) + 1, t.size());
    } else if (isName(t[i])) {
      std::vector<std::string> parts;
      e = chainEnd(t, i, &parts);
      if (parts.size() == 2) r.schema = parts[0];
      r.table = parts.back();
    } else {
      return i + 1;
    }
    size_t a = nextSolid(t, e - 1);
    if (a < t.size() && t[a].word("AS")) a = nextSolid(t, a);
    if (a < t.size() && isName(t[a]) && !isReservedWord(utf8Upper(t[a].text)) &&
        !(a + 1 < t.size() && t[a + 1].type == Tok::LParen)) {
      r.alias = identName(t[a]);
      e = a + 1;
    }
    if (!r.table.empty() || !r.alias.empty()) c.tables.push_back(std::move(r));
    return e;
  };
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].type != Tok::Word) continue;
    const std::string u = utf8Upper(t[i].text);
    if (u == "FROM") {
      size_t j = readRef(i + 1);
      while (true) {
        size_t n = nextSolid(t, j - 1);
        if (n < t.size() && t[n].type == Tok::Comma)
          j = readRef(n + 1);
        else
          break;
      }
    } else if (u == "JOIN" || (u == "INTO" && i > 0) || u == "UPDATE" ||
               (u == "DELETE" &&
                !(nextSolid(t, i) < t.size() && t[nextSolid(t, i)].word("FROM")))) {
      readRef(i + 1);
    }
  }
  // The written table of a DML statement, for error texts.
  size_t first = trimFront(t, 0, t.size());
  if (first < t.size() && (t[first].word("INSERT") || t[first].word("UPDATE") ||
                           t[first].word("DELETE") || t[first].word("MERGE"))) {
    for (const auto& r : c.tables)
      if (!r.table.empty()) {
        c.out.targetSchema = r.schema.empty() ? c.env.defaultSchema() : r.schema;
        c.out.targetTable = r.table;
        break;
      }
  }
}

void deleteWithoutFrom(StepContext& c) {
  size_t d = trimFront(c.t, 0, c.t.size());
  if (d >= c.t.size() || !c.t[d].word("DELETE")) return;
  size_t n = nextSolid(c.t, d);
  if (n < c.t.size() && !c.t[n].word("FROM"))
    c.t.insert(c.t.begin() + static_cast<long>(d + 1),
               {opToken(Tok::Space, " "), wordToken("FROM")});
}

std::string oracleHeading(const Tokens& t, size_t from, size_t to) {
  std::string h;
  for (size_t i = from; i < to; ++i)
    if (t[i].type != Tok::Space)
      h += t[i].type == Tok::Quoted ? identName(t[i]) : utf8Upper(t[i].text);
  return h;
}

// Every select list's unaliased expressions get their Oracle heading as alias. The headings come
// from the statement as written (an inner select list's own aliases are no part of an outer
// heading), and the aliases go in with one pass at the end.
void nameSelectColumns(StepContext& c) {
  auto& t = c.t;
  std::vector<std::pair<size_t, std::string>> aliases;  // before token index, the quoted alias
  for (size_t s = 0; s < t.size(); ++s) {
    if (!t[s].word("SELECT")) continue;
    size_t begin = nextSolid(t, s);
    if (begin < t.size() &&
        (t[begin].word("DISTINCT") || t[begin].word("UNIQUE") || t[begin].word("ALL")))
      begin = nextSolid(t, begin);
    size_t end = begin;
    int depth = 0;
    for (; end < t.size(); ++end) {
      if (t[end].type == Tok::LParen) ++depth;
      if (t[end].type == Tok::RParen && --depth < 0) break;
      if (depth == 0 && (t[end].word("FROM") || t[end].word("INTO") || t[end].word("UNION") ||
                         t[end].word("MINUS") || t[end].word("INTERSECT")))
        break;
      // A query in a select list stands in parentheses; without them each SELECT's list would
      // run over the next one's.
      if (depth == 0 && t[end].word("SELECT")) throw OraError(936, "missing expression");
    }
    auto items = splitTopLevel(t, begin, end, Tok::Comma);
    for (size_t n = items.size(); n-- > 0;) {
      size_t a = trimFront(t, items[n].first, items[n].second);
      size_t b = trimBack(t, a, items[n].second);
      if (a >= b) continue;
      if (t[b - 1].type == Tok::Op && t[b - 1].text == "*") continue;  // * and alias.*
      size_t last = b - 1, prev = prevSolid(t, last);
      bool hasCase = false;
      for (size_t i = a; i < b; ++i) hasCase |= t[i].word("CASE");
      bool aliased = prev != size_t(-1) && prev >= a && isName(t[last]) &&
                     !(hasCase && t[last].word("END")) &&
                     (t[prev].word("AS") || t[prev].type == Tok::RParen || isName(t[prev]) ||
                      t[prev].type == Tok::Number || t[prev].type == Tok::String ||
                      t[prev].type == Tok::Param);
      std::string name;
      size_t exprEnd = b;
      if (aliased) {
        name = identName(t[last]);
        exprEnd = t[prev].word("AS") ? prev : prev + 1;
      }
      ColumnDesc kind = c.exprKind(a, exprEnd);
      bool plainColumn = isName(t[a]) && chainEnd(t, a) == exprEnd &&
                         !Registry::instance().function(oracleHeading(t, a, exprEnd)) &&
                         !isPseudoColumn(t[b - 1]);
      if (!aliased) {
        if (plainColumn) {
          std::vector<std::string> parts;
          chainEnd(t, a, &parts);
          name = parts.back();
        } else {
          name = oracleHeading(t, a, b);
          std::string q = "\"";
          for (char ch : name) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
          aliases.emplace_back(b, q + "\"");
        }
      }
      // Kept for the column descriptions of expressions and for comparisons against an
      // inline view's columns; a plain column's own declared type wins in the description.
      if (kind.kind != Kind::Unknown) {
        kind.name = name;
        c.out.hints.try_emplace(name, kind);
      }
    }
  }
  if (aliases.empty()) return;
  std::stable_sort(aliases.begin(), aliases.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  Tokens out;
  out.reserve(t.size() + aliases.size() * 4);
  size_t next = 0;
  for (size_t i = 0; i <= t.size(); ++i) {
    for (; next < aliases.size() && aliases[next].first == i; ++next)
      out.insert(out.end(), {opToken(Tok::Space, " "), wordToken("AS"), opToken(Tok::Space, " "),
                             Token{Tok::Quoted, std::move(aliases[next].second)}});
    if (i < t.size()) out.push_back(std::move(t[i]));
  }
  t = std::move(out);
}

namespace {

// The number of minDigits to maxDigits digits at p, moving p past them; -1 when fewer.
int digitsAt(std::string_view s, size_t& p, size_t minDigits, size_t maxDigits) {
  int v = 0;
  size_t n = 0;
  for (; n < maxDigits && p < s.size() && s[p] >= '0' && s[p] <= '9'; ++n, ++p)
    v = v * 10 + (s[p] - '0');
  return n < minDigits ? -1 : v;
}

// The text of an ANSI literal, 'YYYY-MM-DD' (or 'YYYY-MM-DD HH24:MI:SS' for a TIMESTAMP), in
// the canonical form TO_DATE reads by that mask; throws Oracle's error for any other text.
std::string ansiDateText(std::string_view s, bool timestamp) {
  const OraError noMatch(1861, "literal does not match format string");
  size_t p = 0;
  int y = digitsAt(s, p, 1, 4);
  if (y < 0 || p >= s.size() || s[p++] != '-') throw noMatch;
  int m = digitsAt(s, p, 1, 2);
  if (m < 0 || p >= s.size() || s[p++] != '-') throw noMatch;
  int d = digitsAt(s, p, 1, 2);
  if (d < 0) throw noMatch;
  int hh = 0, mi = 0, ss = 0;
  if (timestamp) {
    if (p >= s.size() || s[p++] != ' ') throw noMatch;
    hh = digitsAt(s, p, 1, 2);
    if (hh < 0 || p >= s.size() || s[p++] != ':') throw noMatch;
    mi = digitsAt(s, p, 1, 2);
    if (mi < 0 || p >= s.size() || s[p++] != ':') throw noMatch;
    ss = digitsAt(s, p, 1, 2);
    if (ss < 0) throw noMatch;
    if (p < s.size() && s[p] == '.') {  // fractional seconds: the engine's dates keep none
      size_t f = ++p;
      while (p < s.size() && s[p] == '0') ++p;
      if (p < s.size() && s[p] >= '1' && s[p] <= '9')
        throw TranslateError("fractional seconds in a TIMESTAMP literal");
      if (p == f) throw noMatch;
    }
  }
  if (p != s.size()) throw noMatch;
  if (y == 0) throw OraError(1841, "(full) year must be between -4713 and +9999, and not be 0");
  if (m < 1 || m > 12) throw OraError(1843, "not a valid month");
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d < 1 || d > kDays[m - 1] - (m == 2 && !leap ? 1 : 0))
    throw OraError(1847, "day of month must be between 1 and last day of month");
  if (hh > 23) throw OraError(1850, "hour must be between 0 and 23");
  if (mi > 59) throw OraError(1851, "minutes must be between 0 and 59");
  if (ss > 59) throw OraError(1852, "seconds must be between 0 and 59");
  char buf[64];  // room for any int, as the compiler reckons it
  if (timestamp)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mi, ss);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

}  // namespace

// DATE '2010-01-01' and TIMESTAMP '2010-01-01 10:00:00': Oracle's ANSI literals, read in that
// one form whatever the session's NLS_DATE_FORMAT, become TO_DATE by the same mask. A bad
// literal fails the statement before it runs, as in Oracle.
void dateLiterals(StepContext& c) {
  auto& t = c.t;
  TokenEdits edits;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!(t[i].word("DATE") || t[i].word("TIMESTAMP")) || (i > 0 && t[i - 1].type == Tok::Dot))
      continue;
    size_t lit = nextSolid(t, i);
    if (lit >= t.size() || t[lit].type != Tok::String) continue;
    const bool timestamp = t[i].word("TIMESTAMP");
    std::string text = ansiDateText(unquoteString(t[lit].text), timestamp);
    edits.replace(i, lit + 1,
                  {wordToken("TO_DATE"),
                   opToken(Tok::LParen, "("),
                   {Tok::String, quoteString(text)},
                   opToken(Tok::Comma, ","),
                   {Tok::String, timestamp ? "'YYYY-MM-DD HH24:MI:SS'" : "'YYYY-MM-DD'"},
                   opToken(Tok::RParen, ")")});
    i = lit;
  }
  edits.apply(t);
}

void emptyTextToNull(StepContext& c) {
  for (auto& k : c.t)
    if (k.type == Tok::String && k.text == "''") k = wordToken("NULL");
}

static void insertValueConversions(StepContext& c, TokenEdits& edits);

// Date arithmetic ("SYSDATE + :dias") can leave the range of dates; ORA_TODATE checks its result
// where it is compared or stored, as Oracle refuses such a date (ORA-01841).
static bool isDateArithmetic(StepContext& c, size_t a, size_t b) {
  const Tokens& t = c.t;
  if (b <= a + 1 || c.exprKind(a, b).kind != Kind::Date) return false;
  int depth = 0;
  for (size_t i = a; i < b; ++i) {
    if (t[i].type == Tok::LParen)
      ++depth;
    else if (t[i].type == Tok::RParen)
      --depth;
    else if (depth == 0 && isArithmetic(t[i]))
      return true;
  }
  return false;
}

// Text meeting a number or a date converts by the session's NLS, as Oracle does: where a
// comparison (=, <>, <, IN, BETWEEN, an UPDATE's SET) or an INSERT's VALUES puts a bound value, a
// text literal or a text expression against an operand whose kind is known to be a number or a
// date (a column, aliases resolved through the statement's FROM tables, a literal, a call, an
// arithmetic expression), the text side is wrapped in ORA_TONUMBER or ORA_TODATE. Those pass
// numbers through, convert text or raise ORA-01722 / ORA-018xx; on a value they are constant
// per statement, so an index on the column still serves. A text column meeting a number is left
// as it is (its rows compare as SQLite's column affinity has them); one meeting a date converts
// row by row, or no row would ever match.
void nlsConversions(StepContext& c) {
  auto& t = c.t;
  TokenEdits edits;  // made at the end, in one pass
  // The side of a comparison that converts by `fn`, when it is text: fn wraps [a, b).
  auto textSide = [&](size_t a, size_t b, const char* fn) {
    if (b == a + 1 && isValueToken(t[a])) return true;
    if (isUntypedChoice(c, a, b)) return true;
    Kind k = c.exprKind(a, b).kind;
    bool text = k == Kind::Varchar || k == Kind::Char;
    if (isName(t[a]) && chainEnd(t, a) == b) return text && fn == converterFor(c, Kind::Date);
    return text;
  };
  // Only the list's own items convert: a sub-query's values meet its own columns, not the
  // operand before IN.
  auto wrapList = [&](size_t open, const char* fn) {
    size_t close = matchParen(t, open);
    size_t first = nextSolid(t, open);
    if (close >= t.size() || first >= close || t[first].word("SELECT")) return;
    auto items = splitTopLevel(t, open + 1, close, Tok::Comma);
    for (size_t n = items.size(); n-- > 0;) {
      size_t a = trimFront(t, items[n].first, items[n].second);
      size_t b = trimBack(t, a, items[n].second);
      if (b == a + 1 && isValueToken(t[a])) edits.wrap(a, b, fn);
    }
  };
  for (size_t i = 0; i < t.size(); ++i) {
    const Token& k = t[i];
    if (isComparison(k)) {
      size_t la = operandStart(t, i), lb = trimBack(t, la, i);
      size_t ra = nextSolid(t, i), rb = trimBack(t, ra, operandEnd(t, i + 1));
      if (la >= lb || ra >= rb || rb > t.size()) continue;
      const bool equality = k.type == Tok::Op && k.text == "=";
      const ColumnDesc left = c.exprKind(la, lb);
      if (const char* fn = converterFor(c, left.kind); fn && textSide(ra, rb, fn)) {
        edits.wrap(ra, rb, equality ? equalityConverter(c, left, fn) : fn);
      } else if (const ColumnDesc right = c.exprKind(ra, rb);
                 const char* fn2 = converterFor(c, right.kind)) {
        if (textSide(la, lb, fn2))
          edits.wrap(la, lb, equality ? equalityConverter(c, right, fn2) : fn2);
      }
      if (isDateArithmetic(c, la, lb))
        edits.wrap(la, lb, c.dialect().helper("ORA_TODATE", kDateSum));
      if (isDateArithmetic(c, ra, rb))
        edits.wrap(ra, rb, c.dialect().helper("ORA_TODATE", kDateSum));
    } else if (k.word("IN") || k.word("BETWEEN")) {
      size_t end = i, p = prevSolid(t, i);
      if (p != size_t(-1) && t[p].word("NOT")) end = p;
      size_t la = operandStart(t, end), lb = trimBack(t, la, end);
      if (la >= lb) continue;
      const ColumnDesc left = c.exprKind(la, lb);
      const char* fn = converterFor(c, left.kind);
      if (!fn) continue;
      size_t r = nextSolid(t, i);
      if (k.word("IN") && r < t.size() && t[r].type == Tok::LParen) {
        wrapList(r, equalityConverter(c, left, fn));
      } else if (k.word("BETWEEN") && r < t.size()) {
        size_t loEnd = trimBack(t, r, operandEnd(t, r));
        size_t andAt = nextSolid(t, loEnd - 1), hi = nextSolid(t, andAt);
        if (andAt >= t.size() || !t[andAt].word("AND") || hi >= t.size()) continue;
        size_t hiEnd = trimBack(t, hi, operandEnd(t, hi));
        if (textSide(hi, hiEnd, fn)) edits.wrap(hi, hiEnd, fn);
        if (textSide(r, loEnd, fn)) edits.wrap(r, loEnd, fn);
      }
    }
  }
  insertValueConversions(c, edits);
  edits.apply(t);
}

// INSERT INTO t [(cols)] VALUES (...): text into NUMBER and DATE columns converts alike.
static void insertValueConversions(StepContext& c, TokenEdits& edits) {
  const Tokens& t = c.t;
  size_t first = trimFront(t, 0, t.size());
  if (first >= t.size() || !t[first].word("INSERT") || c.out.targetTable.empty()) return;
  const TableInfo* ti = c.table(c.out.targetSchema, c.out.targetTable);
  if (!ti) return;
  size_t into = nextSolid(t, first);
  size_t nameAt = nextSolid(t, into);
  size_t after = nextSolid(t, chainEnd(t, nameAt) - 1);
  std::vector<const ColumnDesc*> cols;
  if (after < t.size() && t[after].type == Tok::LParen) {
    size_t close = matchParen(t, after);
    for (auto [a, b] : splitTopLevel(t, after + 1, close, Tok::Comma)) {
      size_t x = trimFront(t, a, b);
      cols.push_back(x < b ? ti->find(identName(t[x])) : nullptr);
    }
    after = nextSolid(t, close);
  } else {
    for (const auto& col : ti->columns) cols.push_back(&col);
  }
  if (after >= t.size() || !t[after].word("VALUES")) return;
  size_t open = nextSolid(t, after);
  if (open >= t.size() || t[open].type != Tok::LParen) return;
  auto vals = splitTopLevel(t, open + 1, matchParen(t, open), Tok::Comma);
  for (size_t n = std::min(vals.size(), cols.size()); n-- > 0;) {
    size_t a = trimFront(t, vals[n].first, vals[n].second);
    size_t b = trimBack(t, a, vals[n].second);
    if (!cols[n]) continue;
    if ((b == a + 1 && isValueToken(t[a])) || isUntypedChoice(c, a, b)) {
      if (const char* fn = converterFor(c, cols[n]->kind)) edits.wrap(a, b, fn);
    } else if (cols[n]->kind == Kind::Date && isDateArithmetic(c, a, b)) {
      edits.wrap(a, b, c.dialect().helper("ORA_TODATE", kDateSum));
    }
  }
}

void typedFunctions(StepContext& c) {
  // TO_CHAR of a date without a mask needs the date form, which the value alone cannot tell.
  auto& t = c.t;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!t[i].word("TO_CHAR") || t[i + 1].type != Tok::LParen) continue;
    if (i > 0 && t[i - 1].type == Tok::Dot) continue;
    auto args = splitTopLevel(t, i + 2, matchParen(t, i + 1), Tok::Comma);
    if (c.exprKind(args[0].first, args[0].second).kind == Kind::Date)
      t[i].text = c.dialect().helper("ORA_DATE_TO_CHAR", "TO_CHAR of a date");
  }
}

// A date or a number meeting a text function or LIKE is the text the session's NLS gives it, as
// in Oracle: a date by NLS_DATE_FORMAT (SQLite would see its day number), a number by its NLS
// decimal separator. || does the same in its own step.
void valuesAsText(StepContext& c) {
  auto& t = c.t;
  TokenEdits edits;  // made at the end, in one pass
  // The arguments of each text function that are taken as text (-1: all of them).
  struct TextFunction {
    const char* name;
    int args[3];
  };
  static const TextFunction kFunctions[] = {
      {"UPPER", {0, -2, -2}},         {"LOWER", {0, -2, -2}},
      {"INITCAP", {0, -2, -2}},       {"TRIM", {0, -2, -2}},
      {"LTRIM", {0, 1, -2}},          {"RTRIM", {0, 1, -2}},
      {"LENGTH", {0, -2, -2}},        {"SUBSTR", {0, -2, -2}},
      {"INSTR", {0, 1, -2}},          {"LPAD", {0, 2, -2}},
      {"RPAD", {0, 2, -2}},           {"REPLACE", {0, 1, 2}},
      {"TRANSLATE", {0, 1, 2}},       {"CONCAT", {-1, -2, -2}},
      {"ASCII", {0, -2, -2}},         {"LENGTHB", {0, -2, -2}},
      {"SUBSTRB", {0, -2, -2}},       {"INSTRB", {0, 1, -2}},
      {"REGEXP_LIKE", {0, -2, -2}},   {"REGEXP_REPLACE", {0, -2, -2}},
      {"REGEXP_SUBSTR", {0, -2, -2}}, {"REGEXP_INSTR", {0, -2, -2}},
      {"REGEXP_COUNT", {0, -2, -2}},
  };
  // Wraps [a, b) when it is a date or a number; returns the tokens added.
  auto asText = [&](size_t a, size_t b) -> size_t {
    a = trimFront(t, a, b);
    b = trimBack(t, a, b);
    if (a >= b) return 0;
    Kind k = c.exprKind(a, b).kind;
    if (k != Kind::Date && k != Kind::Number) return 0;
    edits.wrap(a, b,
               k == Kind::Date ? c.dialect().helper("ORA_DATE_TO_CHAR", "a date taken as text")
                               : c.dialect().helper("TO_CHAR", "a number taken as text"));
    return 3;
  };
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].word("LIKE")) {
      size_t end = i, p = prevSolid(t, i);
      if (p != size_t(-1) && t[p].word("NOT")) end = p;
      size_t r = nextSolid(t, i);
      if (r < t.size()) asText(r, operandEnd(t, r));
      asText(operandStart(t, end), end);
      continue;
    }
    if (t[i].type != Tok::Word || (i > 0 && t[i - 1].type == Tok::Dot)) continue;
    size_t open = nextSolid(t, i);
    if (open >= t.size() || t[open].type != Tok::LParen) continue;
    const TextFunction* f = nullptr;
    for (const auto& fn : kFunctions)
      if (t[i].word(fn.name)) f = &fn;
    if (!f) continue;
    size_t close = matchParen(t, open);
    if (close >= t.size()) continue;
    bool keywords = false;  // TRIM(LEADING x FROM y) is left as written
    for (size_t k = open + 1; k < close; ++k)
      keywords |=
          t[k].word("FROM") || t[k].word("LEADING") || t[k].word("TRAILING") || t[k].word("BOTH");
    if (keywords) continue;
    auto args = splitTopLevel(t, open + 1, close, Tok::Comma);
    for (size_t n = args.size(); n-- > 0;) {
      bool text = false;
      for (int a : f->args) text |= a == -1 || a == static_cast<int>(n);
      if (text) asText(args[n].first, args[n].second);
    }
  }
  edits.apply(t);
}

void sequences(StepContext& c) {
  auto& t = c.t;
  TokenEdits edits;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!startsChain(t, i)) continue;
    std::vector<std::string> parts;
    size_t e = chainEnd(t, i, &parts);
    if (parts.size() < 2 || parts.size() > 3) continue;
    const std::string& last = parts.back();
    if (last != "NEXTVAL" && last != "CURRVAL") continue;
    std::string seq = joinParts(parts, parts.size() - 1);
    edits.replace(i, e, c.dialect().sequenceValue(seq, last == "NEXTVAL", c.env.defaultSchema()));
    i = e - 1;
  }
  edits.apply(t);
}

void pseudoColumns(StepContext& c) {
  auto& t = c.t;
  TokenEdits edits;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].type != Tok::Word || (i > 0 && t[i - 1].type == Tok::Dot)) continue;
    if (i + 1 < t.size() && (t[i + 1].type == Tok::Dot || t[i + 1].type == Tok::LParen)) continue;
    if (t[i].text == "SYSDATE" || t[i].text == "CURRENT_DATE" || t[i].text == "SYSTIMESTAMP")
      edits.replace(i, i + 1, c.dialect().sysdate());
    else if (t[i].text == "USER" && c.out.kind != StmtKind::Ddl)
      edits.replace(i, i + 1, c.dialect().user());
  }
  edits.apply(t);
}

void packageCalls(StepContext& c) {
  auto& t = c.t;
  TokenEdits edits;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!startsChain(t, i)) continue;
    std::vector<std::string> parts;
    size_t e = chainEnd(t, i, &parts);
    if (parts.size() < 2) continue;
    bool call = e < t.size() && t[e].type == Tok::LParen;
    std::string full = joinParts(parts, parts.size());
    const FunctionDef* f = Registry::instance().function(full);
    if (!f) {
      // A call through a dotted name that names no function cannot be a column either.
      if (call && (parts.size() == 3 || c.env.isSchema(parts[0]))) {
        std::string quoted;
        for (size_t k = 0; k < parts.size(); ++k) quoted += (k ? ".\"" : "\"") + parts[k] + "\"";
        throw OraError(904, quoted + ": invalid identifier");
      }
      i = e - 1;
      continue;
    }
    Tokens with{wordToken(c.env.functionName(*f))};
    if (!call) with.insert(with.end(), {opToken(Tok::LParen, "("), opToken(Tok::RParen, ")")});
    edits.replace(i, e, std::move(with));
    i = e - 1;
  }
  edits.apply(t);
}

void sessionTables(StepContext& c) {
  auto& t = c.t;
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    if (!startsChain(t, i) || t[i + 1].type != Tok::Dot || !isName(t[i + 2])) continue;
    if (c.env.isTempTable(identName(t[i]), identName(t[i + 2])))
      t[i] = wordToken(c.dialect().sessionTableQualifier());
  }
}

namespace {

// Where the left operand of the operator at `op` starts when it binds as + and - do: over the
// arithmetic before it, from the left.
size_t leftOperandStart(const Tokens& t, size_t op) {
  size_t start = atomStart(t, op);
  for (;;) {
    size_t p = prevSolid(t, start);
    if (p == size_t(-1) || !isArithmetic(t[p])) break;
    size_t q = prevSolid(t, p);
    if (q == size_t(-1) || !endsOperand(t[q])) break;
    start = atomStart(t, p);
  }
  return start;
}

// Where the right operand of such an operator at `op` ends: it takes in only what binds
// tighter (* and /). Its first token goes to `start`.
size_t rightOperandEnd(const Tokens& t, size_t op, size_t* start) {
  size_t end = atomEnd(t, op + 1, start);
  for (size_t n = nextSolid(t, end - 1);
       n < t.size() && t[n].type == Tok::Op && (t[n].text == "*" || t[n].text == "/");
       n = nextSolid(t, end - 1))
    end = atomEnd(t, n + 1);
  return end;
}

}  // namespace

void concatenation(StepContext& c) {
  auto& t = c.t;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!(t[i].type == Tok::Op && t[i].text == "||")) continue;
    // Oracle gives || the precedence of binary + and -: the left operand takes in the
    // arithmetic before it, each right operand only what binds tighter (* and /).
    size_t start = leftOperandStart(t, i);
    std::vector<std::pair<size_t, size_t>> operands{{start, trimBack(t, start, i)}};
    size_t pos = i;
    while (pos < t.size() && t[pos].type == Tok::Op && t[pos].text == "||") {
      size_t s;
      size_t e = rightOperandEnd(t, pos, &s);
      operands.emplace_back(s, e);
      pos = nextSolid(t, e - 1);
    }
    std::vector<Tokens> texts;
    texts.reserve(operands.size());
    for (auto [a, b] : operands) {
      Tokens& op = texts.emplace_back();
      const Kind kind = c.exprKind(a, b).kind;
      bool date = kind == Kind::Date;
      // A number joins as the session's NLS writes it, which the engine's own || knows.
      const char* asText = date ? c.dialect().helper("ORA_DATE_TO_CHAR", "a date in ||")
                           : kind == Kind::Number ? c.dialect().numberInConcatenation()
                                                  : nullptr;
      if (asText) op.insert(op.end(), {wordToken(asText), opToken(Tok::LParen, "(")});
      op.insert(op.end(), t.begin() + static_cast<long>(a), t.begin() + static_cast<long>(b));
      if (asText) op.push_back(opToken(Tok::RParen, ")"));
    }
    size_t end = operands.back().second;
    replaceTokens(t, start, end, c.dialect().concatenation(std::move(texts)));
    i = start + 1;  // operands may hold further || inside parentheses
  }
}

// Oracle numbers divide exactly; SQLite divides two integers as integers (7/2 gives 3, and
// SYSDATE - 1/24 would subtract nothing). Multiplying the dividend by 1.0 first keeps the
// order of evaluation, since * and / bind alike and from the left. The divisor goes through
// ORA_DIVISOR, which refuses zero (SQLite would give NULL). Built in one pass: each divisor's
// start and end are marked first.
void exactDivision(StepContext& c) {
  auto& t = c.t;
  std::vector<unsigned> opens(t.size(), 0), closes(t.size(), 0);
  size_t divisions = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!(t[i].type == Tok::Op && t[i].text == "/")) continue;
    ++divisions;
    size_t s;
    size_t e = atomEnd(t, i + 1, &s);
    if (s < e && e <= t.size()) ++opens[s], ++closes[e - 1];
  }
  if (divisions == 0) return;
  const char* check = c.dialect().divisorCheck();
  Tokens out;
  out.reserve(t.size() + divisions * 6);
  for (size_t i = 0; i < t.size(); ++i) {
    for (unsigned n = 0; check && n < opens[i]; ++n)
      out.insert(out.end(), {wordToken(check), opToken(Tok::LParen, "(")});
    if (t[i].type == Tok::Op && t[i].text == "/")
      out.insert(out.end(),
                 {opToken(Tok::Op, "*"), Token{Tok::Number, "1.0"}, opToken(Tok::Op, "/")});
    else
      out.push_back(std::move(t[i]));
    for (unsigned n = 0; check && n < closes[i]; ++n) out.push_back(opToken(Tok::RParen, ")"));
  }
  t = std::move(out);
}

// date + n, date - n, n + date and date - date where the back end's own + and - do not take a
// date (a server's timestamps): each becomes the dialect's function, from the left, so that
// `d + 1 - d2` is the difference of a sum. An operand runs over what binds tighter (* and /).
void dateArithmetic(StepContext& c) {
  const char* add = c.dialect().dateArithmetic(false);
  if (!add) return;
  const char* diff = c.dialect().dateArithmetic(true);
  auto& t = c.t;
  auto isAddition = [&](size_t i) {
    if (!(t[i].type == Tok::Op && (t[i].text == "+" || t[i].text == "-"))) return false;
    size_t p = prevSolid(t, i);
    return p != size_t(-1) && endsOperand(t[p]);
  };
  for (size_t i = 0; i < t.size(); ++i) {
    if (!isAddition(i)) continue;
    size_t start = leftOperandStart(t, i);
    size_t rs;
    size_t end = rightOperandEnd(t, i, &rs);
    if (start >= i || rs >= end || end > t.size()) continue;
    const bool minus = t[i].text == "-";
    const bool leftDate = c.exprKind(start, i).kind == Kind::Date;
    const bool rightDate = c.exprKind(rs, end).kind == Kind::Date;
    if (!leftDate && !(rightDate && !minus)) continue;
    Tokens left(t.begin() + static_cast<long>(start),
                t.begin() + static_cast<long>(trimBack(t, start, i)));
    Tokens right(t.begin() + static_cast<long>(rs), t.begin() + static_cast<long>(end));
    Tokens with;
    auto group = [](Tokens& out, const Tokens& in) {
      out.push_back(opToken(Tok::LParen, "("));
      out.insert(out.end(), in.begin(), in.end());
      out.push_back(opToken(Tok::RParen, ")"));
    };
    if (leftDate && rightDate) {
      if (!minus) throw OraError(975, "date + date not allowed");
      with = {wordToken(diff), opToken(Tok::LParen, "(")};
      with.insert(with.end(), left.begin(), left.end());
      with.push_back(opToken(Tok::Comma, ","));
      with.insert(with.end(), right.begin(), right.end());
    } else {
      with = {wordToken(add), opToken(Tok::LParen, "(")};
      with.insert(with.end(), leftDate ? left.begin() : right.begin(),
                  leftDate ? left.end() : right.end());
      with.push_back(opToken(Tok::Comma, ","));
      if (minus) with.push_back(opToken(Tok::Op, "-"));
      group(with, leftDate ? right : left);
    }
    with.push_back(opToken(Tok::RParen, ")"));
    replaceTokens(t, start, end, std::move(with));
    i = start;  // the call is the left operand of what follows
  }
}

// Oracle sorts NULL above every value: last ascending, first descending. SQLite does the
// opposite, so each ORDER BY item without its own NULLS FIRST/LAST gets Oracle's.
void nullOrdering(StepContext& c) {
  auto& t = c.t;
  TokenEdits edits;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i].word("ORDER")) continue;
    size_t by = nextSolid(t, i);
    if (by >= t.size() || !t[by].word("BY")) continue;
    // The clause runs to the closing parenthesis of its level, a set operator, LIMIT or the end.
    size_t end = by + 1;
    for (int depth = 0; end < t.size(); ++end) {
      const Token& k = t[end];
      if (k.type == Tok::LParen) ++depth;
      if (k.type == Tok::RParen && depth-- == 0) break;
      if (depth == 0 &&
          (k.type == Tok::Semicolon || k.word("LIMIT") || k.word("OFFSET") || k.word("UNION") ||
           k.word("EXCEPT") || k.word("INTERSECT") || k.word("FETCH")))
        break;
    }
    auto items = splitTopLevel(t, by + 1, end, Tok::Comma);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      size_t last = trimBack(t, it->first, it->second);
      if (last == it->first) continue;
      const Token& k = t[last - 1];
      if (k.word("FIRST") || k.word("LAST")) continue;
      bool desc = k.word("DESC");
      edits.replace(last - 1, last,
                    {k, Token{Tok::Space, " "}, wordToken("NULLS"), Token{Tok::Space, " "},
                     wordToken(desc ? "FIRST" : "LAST")});
    }
    i = by;
  }
  edits.apply(t);
}

}  // namespace ora::detail

namespace ora::detail {

// Each call of a function by name, as the back end has it (SQLite: every Oracle function the
// engine registers; the server: what it maps, the rest refused). Inner calls come after their
// outer one, so a rewritten call is scanned on inside.
void backEndFunctions(StepContext& c) {
  auto& t = c.t;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].type != Tok::Word || (i > 0 && t[i - 1].type == Tok::Dot)) continue;
    if (i + 1 < t.size() && t[i + 1].type == Tok::Dot) {
      i = chainEnd(t, i) - 1;  // a package's function: the package calls step's
      continue;
    }
    size_t open = nextSolid(t, i);
    if (open >= t.size() || t[open].type != Tok::LParen || isReservedWord(t[i].text)) continue;
    size_t p = prevSolid(t, i);
    if (p != size_t(-1) && (t[p].word("INTO") || t[p].word("TABLE") || t[p].word("ON") ||
                            t[p].word("REFERENCES") || t[p].word("KEY") || t[p].word("INDEX")))
      continue;  // a table's column list
    i = c.dialect().functionCall(t, i, open);
  }
}

void storedNames(StepContext& c) {
  c.dialect().storedNames(c.t);
}

void clientConversions(StepContext& c) {
  auto& t = c.t;
  for (size_t i = 0; i + 3 < t.size(); ++i) {
    if (t[i].type != Tok::Word || t[i + 1].type != Tok::LParen || t[i + 2].type != Tok::Param ||
        t[i + 3].type != Tok::RParen)
      continue;
    size_t place = 0;
    const BoundConversion how = c.dialect().clientConversion(t, i, place);
    if (how == BoundConversion::None) continue;
    auto& conv = c.out.conversions;
    if (conv.size() < c.out.places.size()) conv.resize(c.out.places.size(), BoundConversion::None);
    if (place < conv.size()) conv[place] = how;
  }
}

}  // namespace ora::detail
