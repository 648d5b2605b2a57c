// The DDL steps: CREATE TABLE and CREATE INDEX in Oracle's form, rewritten so SQLite keeps what
// Oracle promises (a NULL key fails, sizes and precisions are enforced, types stay declared).
#include <algorithm>

#include "Catalog.h"
#include "Database.h"
#include "RewriteSteps.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

// Where the back end keeps a table of `schema` (for SQLite see Database.cpp).
std::string tableTarget(StepContext& c, const std::string& schema, const std::string& name) {
  if (c.env.isTempTable(schema, name)) return c.dialect().sessionTableQualifier() + "." + name;
  if (schema.empty() || schema == "MAIN") return name;
  return c.dialect().objectName(schema, name);
}

std::string columnList(const Tokens& t, size_t open) {
  std::string r;
  for (size_t i = open + 1; i < t.size() && t[i].type != Tok::RParen; ++i)
    if (t[i].type == Tok::Word || t[i].type == Tok::Quoted)
      r += (r.empty() ? "" : ",") + identName(t[i]);
  return r;
}

// A REFERENCES clause at i: names the parent as the back end stores it; returns false for a
// reference the back end does not enforce (see Dialect::referencedTable).
bool rewriteReferences(const Dialect& d, Tokens& t, size_t i, const std::string& ownSchema,
                       std::string& out) {
  size_t n = nextSolid(t, i);
  std::string schema, name;
  size_t e = qualifiedName(t, n, schema, name);
  std::string parent = d.referencedTable(ownSchema, schema, name);
  if (parent.empty()) return false;
  out += "REFERENCES " + parent;
  for (size_t k = e; k < t.size(); ++k) out += t[k].text;
  return true;
}

}  // namespace

namespace {

// An object is created only in a schema of the database: another name is a user that does not
// exist (SQLite would take it for an attached database, or the engine's own file).
void refuseUnknownSchema(StepContext& c, const std::string& schema) {
  if (!schema.empty() && !c.env.isSchema(schema))
    throw OraError(1918, "user '" + schema + "' does not exist");
}

}  // namespace

void createTable(StepContext& c) {
  auto& t = c.t;
  size_t i = trimFront(t, 0, t.size());
  if (!t[i].word("CREATE")) return;
  size_t k = nextSolid(t, i);
  if (t[k].word("GLOBAL") || t[k].word("TEMPORARY"))
    throw TranslateError("CREATE GLOBAL TEMPORARY TABLE (session tables are registered)");
  if (!t[k].word("TABLE")) return;
  size_t nameAt = nextSolid(t, k);
  std::string schema, table;
  size_t afterName = qualifiedName(t, nameAt, schema, table);
  refuseUnknownSchema(c, schema);
  if (schema.empty()) schema = c.env.defaultSchema();
  size_t open = nextSolid(t, afterName - 1);
  if (open >= t.size() || t[open].type != Tok::LParen)
    throw TranslateError("CREATE TABLE without a column list");
  size_t close = matchParen(t, open);
  if (close >= t.size()) throw TranslateError("CREATE TABLE with unbalanced parentheses");
  auto elems = splitTopLevel(t, open + 1, close, Tok::Comma);

  // Table-level primary keys first: their columns must refuse NULL.
  std::vector<std::string> pkColumns;
  for (auto [a, b] : elems) {
    for (size_t x = a; x < b; ++x)
      if (t[x].word("PRIMARY")) {
        size_t p = x;
        while (p < b && t[p].type != Tok::LParen) ++p;
        if (p < b &&
            (t[trimFront(t, a, b)].word("CONSTRAINT") || t[trimFront(t, a, b)].word("PRIMARY")))
          for (size_t q = p + 1; q < b && t[q].type != Tok::RParen; ++q)
            if (t[q].type == Tok::Word || t[q].type == Tok::Quoted)
              pkColumns.push_back(identName(t[q]));
      }
  }

  std::vector<std::string> outElems, checks;
  std::string qualified = schema + "." + table;
  for (auto [a0, b0] : elems) {
    size_t a = trimFront(t, a0, b0), b = trimBack(t, a, b0);
    if (a >= b) continue;
    Tokens e(t.begin() + static_cast<long>(a), t.begin() + static_cast<long>(b));
    const Token& head = e[0];
    bool tableConstraint = head.word("CONSTRAINT") || head.word("PRIMARY") || head.word("UNIQUE") ||
                           head.word("FOREIGN") || head.word("CHECK");
    if (tableConstraint) {
      std::string name;
      size_t body = 0;
      if (head.word("CONSTRAINT")) {
        name = identName(e[nextSolid(e, 0)]);
        body = nextSolid(e, nextSolid(e, 0));
      }
      if (e[body].word("PRIMARY") || e[body].word("UNIQUE")) {
        size_t p = body;
        while (p < e.size() && e[p].type != Tok::LParen) ++p;
        c.out.constraints.push_back({schema, table, columnList(e, p), name.empty() ? table : name});
      }
      std::string out = join(e, 0, e.size());
      for (size_t x = 0; x < e.size(); ++x)
        if (e[x].word("REFERENCES")) {
          out = join(e, 0, x);
          if (!rewriteReferences(c.dialect(), e, x, schema, out)) {
            out.clear();
          } else if (e[body].word("FOREIGN")) {
            size_t p = body;
            while (p < e.size() && e[p].type != Tok::LParen) ++p;
            c.out.constraints.push_back(
                {schema, table, foreignKeyColumns(columnList(e, p)), name.empty() ? table : name});
          }
          break;
        }
      if (!out.empty()) outElems.push_back(out);
      continue;
    }
    // A column: name, type, then its constraints.
    std::string col = e[0].text, colName = identName(e[0]);
    size_t ty = nextSolid(e, 0);
    std::string typeName;
    size_t x = ty;
    while (x < e.size() && e[x].type == Tok::Word &&
           !(e[x].word("DEFAULT") || e[x].word("NOT") || e[x].word("NULL") ||
             e[x].word("PRIMARY") || e[x].word("UNIQUE") || e[x].word("CONSTRAINT") ||
             e[x].word("REFERENCES") || e[x].word("CHECK"))) {
      typeName += (typeName.empty() ? "" : " ") + e[x].text;
      x = nextSolid(e, x);
    }
    std::string args;
    if (x < e.size() && e[x].type == Tok::LParen) {
      size_t pc = matchParen(e, x);
      for (size_t q = x + 1; q < pc; ++q)
        if (e[q].type == Tok::Number || e[q].type == Tok::Comma ||
            (e[q].type == Tok::Op && e[q].text == "-"))
          args += e[q].text;
      x = nextSolid(e, pc);
      if (!args.empty() && args[0] == ',') args = "38" + args;  // NUMBER(*,s)
    }
    if (typeName.empty()) throw TranslateError("a column without a type in CREATE TABLE");
    if (typeName == "INTEGER" || typeName == "INT" || typeName == "SMALLINT") {
      typeName = "NUMBER";
      args = "38";  // never SQLite's INTEGER PRIMARY KEY, which would number a NULL key
    }
    std::string decl = typeName + (args.empty() ? "" : "(" + args + ")");
    std::string declared = c.dialect().columnType(decl, c.env.isTempTable(schema, table));
    std::string rest;
    bool notNull = false,
         pk = std::find(pkColumns.begin(), pkColumns.end(), colName) != pkColumns.end();
    std::string pendingName;
    for (size_t q = x; q < e.size(); ++q) {
      if (e[q].word("NOT") && nextSolid(e, q) < e.size() && e[nextSolid(e, q)].word("NULL"))
        notNull = true;
      if (e[q].word("CONSTRAINT")) pendingName = identName(e[nextSolid(e, q)]);
      if (e[q].word("PRIMARY") || e[q].word("UNIQUE")) {
        pk |= e[q].word("PRIMARY");
        c.out.constraints.push_back(
            {schema, table, colName, pendingName.empty() ? table : pendingName});
      }
      if (e[q].word("DEFAULT")) {
        // SQLite wants a default expression in parentheses.
        size_t s = nextSolid(e, q), end = s;
        int depth = 0;
        for (; end < e.size(); ++end) {
          if (e[end].type == Tok::LParen) ++depth;
          if (e[end].type == Tok::RParen) --depth;
          if (depth == 0 && e[end].type == Tok::Word &&
              (e[end].word("NOT") || e[end].word("NULL") || e[end].word("CONSTRAINT") ||
               e[end].word("PRIMARY") || e[end].word("UNIQUE") || e[end].word("CHECK") ||
               e[end].word("REFERENCES")) &&
              end > s)
            break;
        }
        size_t last = trimBack(e, s, end);
        rest += " DEFAULT (" + join(e, s, last) + ")";
        q = last - 1;
        continue;
      }
      if (e[q].word("REFERENCES")) {
        std::string ref;
        if (rewriteReferences(c.dialect(), e, q, schema, ref)) {
          rest += ref;
          c.out.constraints.push_back({schema, table, foreignKeyColumns(colName),
                                       pendingName.empty() ? table : pendingName});
        } else if (!pendingName.empty() && rest.size() >= 11) {
          rest.erase(rest.rfind("CONSTRAINT"));
        }
        break;
      }
      rest += e[q].text;
    }
    if (pk && !notNull) rest += " NOT NULL";
    // The type ends where its constraints begin: "NUMBER PRIMARY KEY", and a back end's type
    // may have no parentheses where Oracle's had them.
    if (!rest.empty() && rest[0] != ' ') rest.insert(0, " ");
    outElems.push_back(col + " " + declared + rest);

    ColumnDesc d;
    parseDeclType(decl, d);
    for (auto& check : c.dialect().typeChecks(col, qualified + "." + colName, d))
      checks.push_back(std::move(check));
  }
  std::string sql = "CREATE TABLE " + tableTarget(c, schema, table) + " (";
  for (size_t n = 0; n < outElems.size(); ++n) sql += (n ? ", " : "") + outElems[n];
  for (const auto& ch : checks) sql += ", " + ch;
  sql += ")";
  c.t = lex(sql);
}

void createIndex(StepContext& c) {
  auto& t = c.t;
  size_t i = trimFront(t, 0, t.size());
  if (!t[i].word("CREATE")) return;
  size_t k = nextSolid(t, i);
  bool unique = t[k].word("UNIQUE");
  if (unique) k = nextSolid(t, k);
  if (!t[k].word("INDEX")) return;
  std::string ischema, iname, tschema, tname;
  size_t e = qualifiedName(t, nextSolid(t, k), ischema, iname);
  refuseUnknownSchema(c, ischema);
  size_t on = nextSolid(t, e - 1);
  if (!t[on].word("ON")) throw TranslateError("CREATE INDEX without ON");
  e = qualifiedName(t, nextSolid(t, on), tschema, tname);
  size_t open = nextSolid(t, e - 1);
  if (open >= t.size() || t[open].type != Tok::LParen)
    throw TranslateError("CREATE INDEX without columns");
  size_t close = matchParen(t, open);
  std::string schema = !tschema.empty()   ? tschema
                       : !ischema.empty() ? ischema
                                          : c.env.defaultSchema();
  std::string sql =
      std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
      (c.env.isTempTable(schema, tname)     ? c.dialect().sessionTableQualifier() + "." + iname
       : schema.empty() || schema == "MAIN" ? iname
                                            : c.dialect().indexName(schema, iname)) +
      " ON " + (c.env.isTempTable(schema, tname) ? tname : tableTarget(c, schema, tname)) + " " +
      join(t, open, close + 1);
  c.t = lex(sql);
}

}  // namespace ora::detail
