// The rewrite steps of Oracle's function syntax that is no plain call (CAST ... AS, TRIM ...
// FROM, EXTRACT ... FROM, LISTAGG ... WITHIN GROUP) and of the functions whose meaning depends
// on an argument being a date (TRUNC, ROUND, DECODE). Each step takes its construct from the
// last one to the first, so one nested in another is rewritten before the one around it.
#include <charconv>

#include "RewriteSteps.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

Token stringToken(std::string_view s) {
  return {Tok::String, quoteString(s)};
}

Tokens slice(const Tokens& t, size_t from, size_t to) {
  return Tokens(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(to));
}

// fn( ... ) around the tokens.
Tokens wrapped(const char* fn, Tokens inner) {
  Tokens out{wordToken(fn), opToken(Tok::LParen, "(")};
  out.insert(out.end(), inner.begin(), inner.end());
  out.push_back(opToken(Tok::RParen, ")"));
  return out;
}

// [from, to) as text: a date through the session's date format.
Tokens asTextOperand(StepContext& c, size_t from, size_t to) {
  Tokens inner = slice(c.t, from, to);
  if (c.exprKind(from, to).kind == Kind::Date)
    return wrapped(c.dialect().helper("ORA_DATE_TO_CHAR", "a date taken as text"), inner);
  return inner;
}

// Calls `each(name, open, close)` for every `name (` not after a dot, from the last to the first.
template <class Each>
void eachCall(StepContext& c, const char* name, Each&& each) {
  for (size_t i = c.t.size(); i-- > 0;) {
    if (!c.t[i].word(name) || (i > 0 && c.t[i - 1].type == Tok::Dot)) continue;
    size_t open = nextSolid(c.t, i);
    if (open >= c.t.size() || c.t[open].type != Tok::LParen) continue;
    size_t close = matchParen(c.t, open);
    if (close >= c.t.size()) continue;
    each(i, open, close);
  }
}

// The index of the word at the top level of (from, to), or `to`.
size_t topLevelWord(const Tokens& t, size_t from, size_t to, const char* word) {
  int depth = 0;
  for (size_t i = from; i < to; ++i) {
    if (t[i].type == Tok::LParen) ++depth;
    if (t[i].type == Tok::RParen) --depth;
    if (depth == 0 && t[i].word(word)) return i;
  }
  return to;
}

bool isTextValue(StepContext& c, size_t a, size_t b) {
  if (b == a + 1 && (c.t[a].type == Tok::Param || c.t[a].type == Tok::String)) return true;
  Kind k = c.exprKind(a, b).kind;
  return k == Kind::Varchar || k == Kind::Char;
}

}  // namespace

// CAST(x AS DATE) converts a text by the session's date format, CAST(x AS CHAR(n)) pads to n,
// CAST(x AS VARCHAR2(n)) gives a date its text, CAST(x AS NUMBER) takes a text by the NLS
// decimal separator; SQLite's own CAST would give a text's leading digits or a date's day
// number. Other types are SQLite's.
void castTypes(StepContext& c) {
  eachCall(c, "CAST", [&](size_t at, size_t open, size_t close) {
    Tokens& t = c.t;
    size_t as = topLevelWord(t, open + 1, close, "AS");
    if (as == close) throw OraError(905, "missing keyword AS in CAST");
    size_t a = trimFront(t, open + 1, as), b = trimBack(t, a, as);
    size_t type = nextSolid(t, as);
    if (a >= b || type >= close) throw OraError(936, "missing expression in CAST");
    std::string name = utf8Upper(t[type].text);
    // The sizes as written, each a number with its sign or "*".
    std::vector<std::string> sizes;
    size_t sizeOpen = nextSolid(t, type);
    if (sizeOpen < close && t[sizeOpen].type == Tok::LParen) {
      size_t sizeClose = matchParen(t, sizeOpen);
      std::string item;
      for (size_t k = sizeOpen + 1; k <= sizeClose; ++k) {
        if (k == sizeClose || t[k].type == Tok::Comma) {
          sizes.push_back(item);
          item.clear();
        } else if (t[k].type != Tok::Space) {
          item += t[k].text;
        }
      }
    }
    Tokens with;
    Kind from = c.exprKind(a, b).kind;
    if (name == "DATE") {
      if (from == Kind::Number)
        throw OraError(932, "inconsistent datatypes: expected DATE got NUMBER");
      with = wrapped(c.dialect().helper("ORA_TODATE", "CAST"), slice(t, a, b));
    } else if (name == "CHAR" || name == "NCHAR" || name == "VARCHAR2" || name == "VARCHAR" ||
               name == "NVARCHAR2") {
      bool fixed = name == "CHAR" || name == "NCHAR";
      if (sizes.empty() && !fixed) throw OraError(906, "missing left parenthesis");
      with = asTextOperand(c, a, b);
      with.push_back(opToken(Tok::Comma, ","));
      with.push_back({Tok::Number, sizes.empty() ? "1" : sizes[0]});
      with.push_back(opToken(Tok::Comma, ","));
      with.push_back({Tok::Number, fixed ? "1" : "0"});
      with = wrapped(c.dialect().helper("ORA_CAST_CHAR", "CAST"), with);
    } else if (name == "NUMBER" || name == "INTEGER" || name == "INT") {
      with = wrapped(c.dialect().helper("ORA_TONUMBER", "CAST"), slice(t, a, b));
      if (name != "NUMBER" || !sizes.empty()) {
        // NUMBER(p) is NUMBER(p,0); "*" and INTEGER take Oracle's 38 digits.
        auto size = [](const std::string& s, int absent, int low, int high) {
          if (s.empty() || s == "*") return absent;
          int v = 0;
          auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
          if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high)
            throw OraError(low < 0 ? 1728 : 1727,
                           low < 0 ? "numeric scale specifier is out of range (-84 to 127)"
                                   : "numeric precision specifier is out of range (1 to 38)");
          return v;
        };
        const int precision = size(sizes.empty() ? "" : sizes[0], 38, 1, 38);
        const int scale = size(sizes.size() > 1 ? sizes[1] : "", 0, -84, 127);
        for (int v : {precision, scale}) {
          with.push_back(opToken(Tok::Comma, ","));
          with.push_back({Tok::Number, std::to_string(v)});
        }
        with = wrapped(c.dialect().helper("ORA_NUMBER_CAST", "CAST"), with);
      }
    } else {
      return;
    }
    replaceTokens(t, at, close + 1, std::move(with));
  });
}

// TRIM([LEADING | TRAILING | BOTH] [c] FROM s) becomes ORA_TRIM(s, c, 'L' | 'T' | 'B').
void trimFrom(StepContext& c) {
  eachCall(c, "TRIM", [&](size_t at, size_t open, size_t close) {
    Tokens& t = c.t;
    size_t from = topLevelWord(t, open + 1, close, "FROM");
    if (from == close) return;  // TRIM(s)
    size_t a = trimFront(t, open + 1, from);
    const char* mode = "B";
    if (a < from && (t[a].word("LEADING") || t[a].word("TRAILING") || t[a].word("BOTH"))) {
      mode = t[a].word("LEADING") ? "L" : t[a].word("TRAILING") ? "T" : "B";
      a = trimFront(t, a + 1, from);
    }
    size_t b = trimBack(t, a, from);
    size_t s = trimFront(t, from + 1, close), e = trimBack(t, s, close);
    if (s >= e) throw OraError(936, "missing expression in TRIM");
    Tokens with = asTextOperand(c, s, e);
    with.push_back(opToken(Tok::Comma, ","));
    if (a < b) {
      Tokens set = asTextOperand(c, a, b);
      with.insert(with.end(), set.begin(), set.end());
    } else {
      with.push_back(stringToken(" "));
    }
    with.push_back(opToken(Tok::Comma, ","));
    with.push_back(stringToken(mode));
    replaceTokens(t, at, close + 1,
                  wrapped(c.dialect().helper("ORA_TRIM", "TRIM ... FROM"), std::move(with)));
  });
}

// EXTRACT(YEAR | MONTH | DAY FROM d) becomes ORA_EXTRACT('YEAR', d); a DATE has no other field.
void extractFrom(StepContext& c) {
  eachCall(c, "EXTRACT", [&](size_t at, size_t open, size_t close) {
    Tokens& t = c.t;
    size_t field = nextSolid(t, open);
    size_t from = field < close ? nextSolid(t, field) : close;
    if (from >= close || !t[from].word("FROM"))
      throw OraError(905, "missing keyword FROM in EXTRACT");
    std::string name = utf8Upper(t[field].text);
    if (name == "HOUR" || name == "MINUTE" || name == "SECOND" || name.rfind("TIMEZONE_", 0) == 0)
      throw OraError(30076, "invalid extract field for extract source");
    if (name != "YEAR" && name != "MONTH" && name != "DAY")
      throw OraError(907, "missing right parenthesis after EXTRACT(" + name);
    size_t s = trimFront(t, from + 1, close), e = trimBack(t, s, close);
    if (s >= e) throw OraError(936, "missing expression in EXTRACT");
    Tokens with{stringToken(name), opToken(Tok::Comma, ",")};
    Tokens source = slice(t, s, e);
    with.insert(with.end(), source.begin(), source.end());
    replaceTokens(t, at, close + 1,
                  wrapped(c.dialect().helper("ORA_EXTRACT", "EXTRACT"), std::move(with)));
  });
}

// LISTAGG(x [, delimiter]) [WITHIN GROUP (ORDER BY k [ASC | DESC] [NULLS FIRST | LAST], ...)]
// becomes ORA_LISTAGG(x, delimiter, 'order', k, ...), an aggregate that sorts its group.
void listagg(StepContext& c) {
  eachCall(c, "LISTAGG", [&](size_t at, size_t open, size_t close) {
    Tokens& t = c.t;
    auto args = splitTopLevel(t, open + 1, close, Tok::Comma);
    size_t a = trimFront(t, args[0].first, args[0].second);
    if (a < t.size() && t[a].word("DISTINCT")) throw TranslateError("LISTAGG(DISTINCT ...)");
    if (a < t.size() && t[a].word("ALL")) a = nextSolid(t, a);
    size_t b = trimBack(t, a, args[0].second);
    if (a >= b || args.size() > 2) throw OraError(909, "invalid number of arguments in LISTAGG");
    for (size_t k = open + 1; k < close; ++k)
      if (t[k].word("OVERFLOW")) throw TranslateError("LISTAGG ... ON OVERFLOW");
    Tokens with = asTextOperand(c, a, b);
    with.push_back(opToken(Tok::Comma, ","));
    if (args.size() == 2) {
      size_t d = trimFront(t, args[1].first, args[1].second);
      Tokens delimiter = slice(t, d, trimBack(t, d, args[1].second));
      with.insert(with.end(), delimiter.begin(), delimiter.end());
    } else {
      with.push_back(wordToken("NULL"));
    }
    size_t end = close + 1;
    std::string order;
    Tokens keys;
    size_t within = nextSolid(t, close);
    if (within < t.size() && t[within].word("WITHIN")) {
      size_t group = nextSolid(t, within), gOpen = nextSolid(t, group);
      size_t orderAt = nextSolid(t, gOpen), by = nextSolid(t, orderAt);
      if (gOpen >= t.size() || !t[group].word("GROUP") || t[gOpen].type != Tok::LParen ||
          !t[orderAt].word("ORDER") || by >= t.size() || !t[by].word("BY"))
        throw OraError(30491, "missing ORDER BY clause");
      size_t gClose = matchParen(t, gOpen);
      if (gClose >= t.size()) throw OraError(907, "missing right parenthesis");
      for (auto [x, y] : splitTopLevel(t, by + 1, gClose, Tok::Comma)) {
        size_t ks = trimFront(t, x, y), ke = trimBack(t, ks, y);
        bool desc = false, nullsFirst = false, nullsGiven = false;
        for (;;) {  // the item's trailing ASC, DESC, NULLS FIRST, NULLS LAST
          size_t last = ke - 1, prev = prevSolid(t, last);
          if (ke > ks && (t[last].word("ASC") || t[last].word("DESC"))) {
            desc = t[last].word("DESC");
            ke = trimBack(t, ks, last);
          } else if (ke > ks && (t[last].word("FIRST") || t[last].word("LAST")) &&
                     prev != size_t(-1) && prev >= ks && t[prev].word("NULLS")) {
            nullsGiven = true;
            nullsFirst = t[last].word("FIRST");
            ke = trimBack(t, ks, prev);
          } else {
            break;
          }
        }
        if (ks >= ke) throw OraError(936, "missing expression in ORDER BY");
        if (!nullsGiven) nullsFirst = desc;  // Oracle's NULLs sort high
        order += desc ? 'D' : 'A';
        order += nullsFirst ? 'F' : 'L';
        keys.push_back(opToken(Tok::Comma, ","));
        Tokens key = slice(t, ks, ke);
        keys.insert(keys.end(), key.begin(), key.end());
      }
      end = gClose + 1;
      within = nextSolid(t, gClose);
    }
    if (within < t.size() && t[within].word("OVER")) throw TranslateError("LISTAGG ... OVER");
    with.push_back(opToken(Tok::Comma, ","));
    with.push_back(stringToken(order));
    with.insert(with.end(), keys.begin(), keys.end());
    replaceTokens(t, at, end,
                  wrapped(c.dialect().helper("ORA_LISTAGG", "LISTAGG"), std::move(with)));
  });
}

// TRUNC and ROUND of a date take a date format (the day without one); DECODE of a date
// converts the texts it meets by the session's date format, as a comparison does.
void dateArguments(StepContext& c) {
  TokenEdits edits;
  auto& t = c.t;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].type != Tok::Word || (i > 0 && t[i - 1].type == Tok::Dot)) continue;
    bool trunc = t[i].word("TRUNC"), round = t[i].word("ROUND"), decode = t[i].word("DECODE");
    if (!trunc && !round && !decode) continue;
    size_t open = nextSolid(t, i);
    if (open >= t.size() || t[open].type != Tok::LParen) continue;
    size_t close = matchParen(t, open);
    if (close >= t.size()) continue;
    auto args = splitTopLevel(t, open + 1, close, Tok::Comma);
    auto span = [&](size_t n) {
      size_t a = trimFront(t, args[n].first, args[n].second);
      return std::pair{a, trimBack(t, a, args[n].second)};
    };
    auto [a0, b0] = span(0);
    if (a0 >= b0) continue;
    if (!decode) {
      if (c.exprKind(a0, b0).kind == Kind::Date)
        edits.replace(i, i + 1,
                      {wordToken(c.dialect().helper(trunc ? "ORA_TRUNC_DATE" : "ORA_ROUND_DATE",
                                                    "TRUNC or ROUND of a date"))});
      continue;
    }
    if (args.size() < 3) continue;
    // The searches are every second argument from the second; a last odd one is the default.
    std::vector<size_t> searches;
    for (size_t n = 1; n + 1 < args.size(); n += 2) searches.push_back(n);
    bool exprDate = c.exprKind(a0, b0).kind == Kind::Date;
    auto [a1, b1] = span(1);
    if (exprDate) {
      for (size_t n : searches) {
        auto [a, b] = span(n);
        if (a < b && isTextValue(c, a, b))
          edits.wrap(a, b, c.dialect().helper("ORA_TODATE", "TRUNC, ROUND or DECODE of a date"));
      }
    } else if (a1 < b1 && c.exprKind(a1, b1).kind == Kind::Date && isTextValue(c, a0, b0)) {
      edits.wrap(a0, b0, c.dialect().helper("ORA_TODATE", "TRUNC, ROUND or DECODE of a date"));
    }
  }
  edits.apply(t);
}

}  // namespace ora::detail
