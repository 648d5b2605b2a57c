#include "StepContext.h"

#include <cstdlib>

#include "Catalog.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::detail {

const TableInfo* StepContext::table(const std::string& schema, const std::string& name) {
  auto [it, added] = known.try_emplace(schema + "." + name, nullptr);
  if (added) it->second = env.table(schema, name);
  return it->second;
}

std::optional<ColumnDesc> StepContext::column(const std::string& qualifier,
                                              const std::string& name) {
  auto lookup = [&](const std::string& schema, const std::string& table) -> const ColumnDesc* {
    if (table.empty()) return nullptr;
    const TableInfo* ti = this->table(schema, table);
    return ti ? ti->find(name) : nullptr;
  };
  if (!qualifier.empty()) {
    size_t dot = qualifier.find('.');
    if (dot != std::string::npos) {
      auto* c = lookup(qualifier.substr(0, dot), qualifier.substr(dot + 1));
      return c ? std::optional<ColumnDesc>(*c) : std::nullopt;
    }
    for (const auto& r : tables)
      if (r.alias == qualifier || (r.alias.empty() && r.table == qualifier)) {
        if (r.table.empty()) return hinted(name);  // an inline view's column
        auto* c = lookup(r.schema, r.table);
        return c ? std::optional<ColumnDesc>(*c) : std::nullopt;
      }
    auto* c = lookup("", qualifier);
    return c ? std::optional<ColumnDesc>(*c) : std::nullopt;
  }
  std::optional<ColumnDesc> found;
  for (const auto& r : tables) {
    const ColumnDesc* c = lookup(r.schema, r.table);
    if (!c) continue;
    if (found && (found->kind != c->kind)) return std::nullopt;  // ambiguous: leave it to SQLite
    if (!found) found = *c;
  }
  return found ? found : hinted(name);
}

std::optional<ColumnDesc> StepContext::hinted(const std::string& name) const {
  auto it = out.hints.find(name);
  if (it == out.hints.end()) return std::nullopt;
  return it->second;
}

// CAST's result: the type written after its AS, between `from` and `to` (its parentheses).
ColumnDesc StepContext::castKind(size_t from, size_t to) {
  ColumnDesc d;
  int depth = 0;
  for (size_t i = from; i < to; ++i) {
    if (t[i].type == Tok::LParen) ++depth;
    if (t[i].type == Tok::RParen) --depth;
    if (depth != 0 || !t[i].word("AS")) continue;
    size_t type = nextSolid(t, i);
    if (type >= to) break;
    if (t[type].word("DATE")) d.kind = Kind::Date;
    if (t[type].word("NUMBER") || t[type].word("INTEGER")) d.kind = Kind::Number;
    if (t[type].word("VARCHAR2") || t[type].word("VARCHAR")) d.kind = Kind::Varchar;
    if (t[type].word("CHAR")) d.kind = Kind::Char;
  }
  return d;
}

ColumnDesc StepContext::exprKind(size_t from, size_t to) {
  ColumnDesc d;
  from = trimFront(t, from, to);
  to = trimBack(t, from, to);
  if (from >= to) return d;
  // Outer parentheses.
  if (t[from].type == Tok::LParen && matchParen(t, from) == to - 1)
    return exprKind(from + 1, to - 1);
  // Top-level operators decide first: || gives text, arithmetic a number or a date.
  int depth = 0;
  std::vector<size_t> arith;
  for (size_t i = from; i < to; ++i) {
    if (t[i].type == Tok::LParen) ++depth;
    if (t[i].type == Tok::RParen) --depth;
    if (depth != 0) continue;
    if (t[i].type == Tok::Op && t[i].text == "||") {
      d.kind = Kind::Varchar;
      return d;
    }
    if (t[i].word("CASE")) break;
    if (t[i].type == Tok::Op && i > from &&
        (t[i].text == "+" || t[i].text == "-" || t[i].text == "*" || t[i].text == "/"))
      arith.push_back(i);
  }
  if (!arith.empty()) {
    size_t o = arith.front();
    ColumnDesc left = exprKind(from, o);
    d.kind = Kind::Number;
    if (left.kind == Kind::Date && (t[o].text == "+" || t[o].text == "-")) {
      ColumnDesc right = exprKind(o + 1, arith.size() > 1 ? arith[1] : to);
      if (!(t[o].text == "-" && right.kind == Kind::Date)) d.kind = Kind::Date;
    }
    return d;
  }
  const Token& k = t[from];
  if (k.type == Tok::String) {
    d.kind = Kind::Varchar;
    d.size = static_cast<int>(utf8Length(unquoteString(k.text)));
    return d;
  }
  if (k.type == Tok::Number) {
    d.kind = Kind::Number;
    return d;
  }
  if (k.word("SYSDATE") || k.word("SYSTIMESTAMP") || k.word("CURRENT_DATE") ||
      k.word("ORA_SYSDATE")) {
    d.kind = Kind::Date;
    return d;
  }
  if (k.word("CASE")) {
    for (size_t i = from; i < to; ++i)
      if (t[i].word("THEN")) {
        size_t e = i + 1;
        while (e < to && !t[e].word("WHEN") && !t[e].word("ELSE") && !t[e].word("END"))
          e = atomEnd(t, e) < to ? atomEnd(t, e) : to;
        return exprKind(i + 1, e);
      }
    return d;
  }
  if (!isName(k)) return d;
  std::vector<std::string> parts;
  size_t e = chainEnd(t, from, &parts);
  std::string full = joinParts(parts, parts.size());
  if (parts.back() == "NEXTVAL" || parts.back() == "CURRVAL") {
    d.kind = Kind::Number;
    return d;
  }
  if (parts.back() == "ROWID" && e == to) {
    d.kind = Kind::RowId;
    return d;
  }
  if (const FunctionDef* f = Registry::instance().function(full)) {
    d.kind = f->result;
    return d;
  }
  if (e < to && t[e].type == Tok::LParen && parts.size() == 1) {
    size_t close = matchParen(t, e);
    auto args = splitTopLevel(t, e + 1, std::min(close, to), Tok::Comma);
    auto arg = [&](size_t i) {
      return i < args.size() ? exprKind(args[i].first, args[i].second) : ColumnDesc{};
    };
    auto literal = [&](size_t i) -> int {
      if (i >= args.size()) return 0;
      size_t a = trimFront(t, args[i].first, args[i].second);
      return a < t.size() && t[a].type == Tok::Number ? std::atoi(t[a].text.c_str()) : 0;
    };
    const std::string& fn = parts[0];
    if (fn == "TO_DATE" || fn == "ORA_TODATE" || fn == "ORA_SYSDATE" || fn == "ADD_MONTHS" ||
        fn == "LAST_DAY" || fn == "NEXT_DAY" || fn == "ORA_TRUNC_DATE" || fn == "ORA_ROUND_DATE" ||
        fn == "ORA_DATE_ADD") {
      d.kind = Kind::Date;
    } else if (fn == "CAST") {
      d = castKind(e + 1, std::min(close, to));
    } else if (fn == "TRUNC" || fn == "ROUND") {
      d.kind = arg(0).kind == Kind::Date ? Kind::Date : Kind::Number;
    } else if (fn == "SUBSTR") {
      d.kind = Kind::Varchar;
      d.size = literal(2);
    } else if (fn == "LPAD" || fn == "RPAD") {
      d.kind = Kind::Varchar;
      d.size = literal(1);
    } else if (fn == "UPPER" || fn == "LOWER" || fn == "TRIM" || fn == "LTRIM" || fn == "RTRIM" ||
               fn == "INITCAP") {
      d = arg(0);
      if (d.kind != Kind::Char) d.kind = Kind::Varchar;
      d.schema.clear(), d.table.clear(), d.column.clear(), d.precision = 0, d.scale = -1;
    } else if (fn == "ORA_CAST_CHAR") {
      d.kind = literal(2) ? Kind::Char : Kind::Varchar;
      d.size = literal(1);
    } else if (fn == "TO_CHAR" || fn == "ORA_CONCAT" || fn == "ORA_DATE_TO_CHAR" ||
               fn == "REPLACE" || fn == "TRANSLATE" || fn == "CHR" || fn == "CONCAT" ||
               fn == "SUBSTRB" || fn == "ORA_TRIM" || fn == "REGEXP_REPLACE" ||
               fn == "REGEXP_SUBSTR" || fn == "LISTAGG" || fn == "ORA_LISTAGG") {
      d.kind = Kind::Varchar;
    } else if (fn == "TO_NUMBER" || fn == "ORA_TONUMBER" || fn == "ORA_NEXTVAL" ||
               fn == "ORA_CURRVAL" || fn == "COUNT" || fn == "SUM" || fn == "AVG" ||
               fn == "LENGTH" || fn == "INSTR" || fn == "ABS" || fn == "MOD" || fn == "SIGN" ||
               fn == "FLOOR" || fn == "CEIL" || fn == "POWER" || fn == "SQRT" ||
               fn == "MONTHS_BETWEEN" || fn == "ORA_DATE_DIFF" || fn == "REMAINDER" ||
               fn == "BITAND" || fn == "ASCII" || fn == "LENGTHB" || fn == "INSTRB" ||
               fn == "EXTRACT" || fn == "ORA_EXTRACT" || fn == "REGEXP_INSTR" ||
               fn == "REGEXP_COUNT" || fn == "NANVL") {
      d.kind = Kind::Number;
    } else if (fn == "NVL" || fn == "COALESCE" || fn == "MIN" || fn == "MAX" || fn == "GREATEST" ||
               fn == "LEAST") {
      d = arg(0);
      if (d.kind == Kind::Unknown) d = arg(1);
    } else if (fn == "NVL2") {
      d = arg(1);
    } else if (fn == "DECODE") {
      d = arg(2);
    }
    if (fn != "MIN" && fn != "MAX") d.schema.clear(), d.table.clear(), d.column.clear();
    return d;
  }
  if (e != to) return d;
  if (auto c = column(joinParts(parts, parts.size() - 1), parts.back())) return *c;
  return d;
}

}  // namespace ora::detail
