#include "ErrorMap.h"

#include <sqlite3.h>

#include <cstdio>

#include "Database.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

bool startsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

// "T.C" (or "S.T.C" for a stored name) -> ("S"."T"."C") in Oracle's quoting.
std::string quotedColumn(const std::string& schema, std::string_view tableDotColumn) {
  size_t dot = tableDotColumn.rfind('.');
  std::string table(tableDotColumn.substr(0, dot));
  std::string col(dot == std::string_view::npos ? "" : tableDotColumn.substr(dot + 1));
  table = splitStoredName(table).second;
  return "(\"" + schema + "\".\"" + utf8Upper(table) + "\".\"" + utf8Upper(col) + "\")";
}

// "S.T.C" -> "S"."T"."C".
std::string quotedPath(std::string_view dotted) {
  std::string q = "\"" + std::string(dotted) + "\"";
  for (size_t p = q.find('.'); p != std::string::npos; p = q.find('.', p + 3))
    q.replace(p, 1, "\".\"");
  return q;
}

// SQLite's own words for a file's trouble, after the file's name.
std::string inFile(const ErrorContext& ctx, std::string_view msg) {
  if (ctx.file.empty()) return {};
  return " (" + ctx.file + ": " + std::string(msg) + ")";
}

// SQLite's messages (a part of each) and the Oracle error each one is.
struct MessageMap {
  const char* part;
  int code;
  const char* text;
};

constexpr const char* kTooComplex =
    "invalid SQL statement: too complex (nested too deeply or too many terms)";

const MessageMap kMessages[] = {
    {"unrecognized token", 911, "invalid character"},
    {"misuse of aggregate", 934, "group function is not allowed here"},
    {"aggregate functions are not allowed", 934, "group function is not allowed here"},
    {"misuse of window function", 30483, "window functions are not allowed here"},
    {"sub-select returns", 913, "too many values"},
    {"do not have the same number of result columns", 1789,
     "query block has incorrect number of result columns"},
    {"is not a function", 933, "SQL command not properly ended"},
    {"GROUP BY term", 979, "not a GROUP BY expression"},
    {"HAVING clause on a non-aggregate query", 979, "not a GROUP BY expression"},
    {"ORDER BY term", 1785, "ORDER BY item must be the number of a SELECT-list expression"},
    {"ORDER BY clause should come after", 933, "SQL command not properly ended near ORDER BY"},
    {"row value misused", 920, "invalid relational operator"},
    {"Expression tree is too large", 900, kTooComplex},
    {"parser stack overflow", 900, kTooComplex},
    {"too many terms in compound SELECT", 900, kTooComplex},
    {"too many FROM clause terms", 900, kTooComplex},
    {"tables in a join", 900, kTooComplex},
    {"too many arguments on function", 939, "too many arguments for function"},
    {"too many columns", 1792, "too many columns"},
    {"no tables specified", 923, "FROM keyword not found where expected"},
    {"duplicate column name", 957, "duplicate column name"},
    {"no such index", 1418, "specified index does not exist"},
    {"already another table", 955, "name is already used by an existing object"},
    {"DISTINCT aggregates must have exactly one argument", 909, "invalid number of arguments"},
    {"integer overflow", 1426, "numeric overflow"},
    {"may not be modified", 1031, "insufficient privileges"},
    {"may not be dropped", 1031, "insufficient privileges"},
    {"may not be altered", 1031, "insufficient privileges"},
    {"because it is a view", 1732, "data manipulation operation not legal on this view"},
    {"unknown database", 942, "table or view does not exist"},
    {"interrupted", 1013, "user requested cancel of current operation"},
    {"ESCAPE expression must be a single character", 1425,
     "escape character must be character string of length 1"},
};

}  // namespace

OraError mapSqliteError(int ext, std::string_view msg, const ErrorContext& ctx) {
  int primary = ext & 0xFF;
  std::string schema = ctx.schema.empty() ? std::string("MAIN") : ctx.schema;
  if (primary == SQLITE_CONSTRAINT) {
    std::string_view rest =
        msg.substr(msg.find(':') == std::string_view::npos ? msg.size() : msg.find(':') + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    switch (ext) {
      case SQLITE_CONSTRAINT_UNIQUE:
      case SQLITE_CONSTRAINT_PRIMARYKEY: {
        // "T.A, T.B": the table and the columns of the broken key.
        std::string table, cols;
        std::string_view r = rest;
        while (!r.empty()) {
          size_t comma = r.find(", ");
          std::string_view item = r.substr(0, comma);
          size_t dot = item.rfind('.');
          table = utf8Upper(splitStoredName(item.substr(0, dot)).second);
          cols += (cols.empty() ? "" : ",") + utf8Upper(item.substr(dot + 1));
          r = comma == std::string_view::npos ? std::string_view() : r.substr(comma + 2);
        }
        std::string name = ctx.constraintName ? ctx.constraintName(table, cols) : "";
        return OraError(
            1, "unique constraint (" + schema + "." + (name.empty() ? table : name) + ") violated");
      }
      case SQLITE_CONSTRAINT_NOTNULL:
        return OraError(1400, "cannot insert NULL into " + quotedColumn(schema, rest));
      case SQLITE_CONSTRAINT_FOREIGNKEY:
        if (ctx.deleting)
          return OraError(2292, "integrity constraint (" + schema + "." +
                                    (ctx.blockingKey.empty() ? ctx.table : ctx.blockingKey) +
                                    ") violated - child record found");
        return OraError(2291, "integrity constraint (" + schema + "." + ctx.table +
                                  ") violated - parent key not found");
      case SQLITE_CONSTRAINT_CHECK: {
        // The engine's own checks carry the Oracle code and the column in their names.
        if (startsWith(rest, "ORA12899$")) {
          std::string_view id = rest.substr(9);
          size_t last = id.rfind('$');
          std::string max(id.substr(last + 1));
          return OraError(12899, "value too large for column " + quotedPath(id.substr(0, last)) +
                                     " (maximum: " + max + ")");
        }
        // Oracle's text names no column; the column is added, as ORA-12899 names it.
        if (startsWith(rest, "ORA01438$"))
          return OraError(1438, "value larger than specified precision allowed for this column " +
                                    quotedPath(rest.substr(9)));
        if (startsWith(rest, "ORA01722$")) return OraError(1722, "invalid number");
        if (startsWith(rest, "ORA01858$"))
          return OraError(1858, "a non-numeric character was found where a numeric was expected");
        return OraError(2290, "check constraint (" + schema + "." + utf8Upper(rest) + ") violated");
      }
      case SQLITE_CONSTRAINT_TRIGGER:
        if (msg == "ORA-01031") return OraError(1031, "insufficient privileges");  // DUAL
        return OraError(1, "constraint violated");
      default:
        return OraError(1, "constraint violated");
    }
  }
  // A snapshot that another session's commit made stale cannot start writing.
  if (ext == SQLITE_BUSY_SNAPSHOT)
    return OraError(8177, "can't serialize access for this transaction");
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return OraError(54,
                    "resource busy and acquire with NOWAIT specified or timeout expired: another "
                    "session kept its transaction open longer than the wait of 10 seconds");
  if (primary == SQLITE_READONLY)
    return OraError(16000, "database open for read-only access" + inFile(ctx, msg));
  if (primary == SQLITE_FULL)
    return OraError(1653, "unable to extend table: the disk is full" + inFile(ctx, msg));
  if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)
    return OraError(1115, "IO error reading block from file" + inFile(ctx, msg));
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
    return OraError(1578, "ORACLE data block corrupted" + inFile(ctx, msg));
  if (primary == SQLITE_RANGE) return OraError(1006, "bind variable does not exist");
  if (primary == SQLITE_NOMEM) return OraError(4030, "out of process memory");
  if (primary == SQLITE_MISMATCH) return OraError(932, "inconsistent datatypes");
  if (primary == SQLITE_TOOBIG) return OraError(1489, "result of string concatenation is too long");
  if (startsWith(msg, "no such table: ")) return OraError(942, "table or view does not exist");
  if (startsWith(msg, "no such column: ")) {
    std::string name(msg.substr(16));
    std::string q = "\"";
    for (char c : name) q += c == '.' ? std::string("\".\"") : std::string(1, c);
    return OraError(904, q + "\": invalid identifier");
  }
  if (size_t at = msg.find(" has no column named "); at != std::string_view::npos)
    return OraError(904, "\"" + utf8Upper(msg.substr(at + 21)) + "\": invalid identifier");
  if (startsWith(msg, "no such function: "))
    return OraError(904, "\"" + std::string(msg.substr(18)) + "\": invalid identifier");
  if (startsWith(msg, "wrong number of arguments to function "))
    return OraError(909, "invalid number of arguments");
  if (msg.find("ambiguous column name") != std::string_view::npos)
    return OraError(918, "column ambiguously defined");
  if (msg.find("already exists") != std::string_view::npos)
    return OraError(955, "name is already used by an existing object");
  if (msg.find("incomplete input") != std::string_view::npos)
    return OraError(921, "unexpected end of SQL command");
  if (msg.find("syntax error") != std::string_view::npos) {
    // 'near "X": syntax error': X is a word or a sign of the statement itself.
    std::string near;
    if (startsWith(msg, "near \"")) {
      std::string_view x = msg.substr(6, msg.find("\": syntax error") - 6);
      near = x.empty() || x.front() == '\'' ? std::string(" near a text literal")
                                            : " near " + utf8Upper(x.substr(0, 30));
    }
    return OraError(933, "SQL command not properly ended" + near);
  }
  if (msg.find("values for") != std::string_view::npos &&
      msg.find("columns") != std::string_view::npos) {
    // "N values for M columns", or "table T has M columns but N values were supplied".
    long values = 0, columns = 0;
    if (std::sscanf(std::string(msg).c_str(), "%ld values for %ld columns", &values, &columns) != 2)
      values = columns + 1;
    return values > columns ? OraError(913, "too many values") : OraError(947, "not enough values");
  }
  if (msg.find("columns but") != std::string_view::npos &&
      msg.find("values were supplied") != std::string_view::npos) {
    long columns = 0, values = 0;
    size_t has = msg.find(" has ");
    if (has != std::string_view::npos)
      std::sscanf(std::string(msg.substr(has)).c_str(), " has %ld columns but %ld values", &columns,
                  &values);
    return values > columns ? OraError(913, "too many values") : OraError(947, "not enough values");
  }
  if (msg.find("LIKE or GLOB pattern too complex") != std::string_view::npos)
    return OraError(1704, "string literal too long: a LIKE pattern holds at most " +
                              std::to_string(kMaxLikePattern) + " bytes");
  for (const auto& m : kMessages)
    if (msg.find(m.part) != std::string_view::npos) return OraError(m.code, m.text);
  return OraError(600, "internal error in the database engine (code " + std::to_string(ext) + ")");
}

}  // namespace ora::detail
