#include "pg/PgErrors.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>

#include "Unicode.h"

namespace ora::pg {

namespace {

bool startsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

std::string field(const pg_result* r, int code) {
  const char* v = PQresultErrorField(r, code);
  return v ? v : "";
}

// Oracle names objects in upper case; the server keeps unquoted names in lower case.
std::string upper(const std::string& name) {
  return detail::utf8Upper(name);
}

// "(S.N)" as Oracle names a constraint.
std::string constraintOf(const PgDiagnostics& d) {
  std::string name = d.constraint.empty() ? d.table : d.constraint;
  return "(" + upper(d.schema) + "." + upper(name) + ")";
}

// ("S"."T"."C") as Oracle names a column.
std::string columnOf(const PgDiagnostics& d) {
  return "(\"" + upper(d.schema) + "\".\"" + upper(d.table) + "\".\"" + upper(d.column) + "\")";
}

// " "S"."T"."C"" when the server named the column; it does not for every error.
std::string columnSuffix(const PgDiagnostics& d) {
  if (d.table.empty() || d.column.empty()) return {};
  return " \"" + upper(d.schema) + "\".\"" + upper(d.table) + "\".\"" + upper(d.column) + "\"";
}

// The length a text outgrew: the type in "value too long for type character varying(3)" is
// named in every language, and it is the last parenthesised number of the message.
std::string maximumOf(const std::string& message) {
  size_t close = message.rfind(')');
  size_t open = close == std::string::npos ? close : message.rfind('(', close);
  if (open == std::string::npos || close == open + 1) return {};
  std::string n = message.substr(open + 1, close - open - 1);
  if (!std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isdigit(c); })) return {};
  return " (maximum: " + n + ")";
}

// The name the server quotes in 'column "x" does not exist': a name of the statement, never a
// value. Empty when the message quotes none.
std::string quotedName(const std::string& message) {
  size_t a = message.find('"');
  size_t b = a == std::string::npos ? a : message.find('"', a + 1);
  if (b == std::string::npos || b == a + 1) return {};
  return message.substr(a + 1, b - a - 1);
}

// 'function f(integer) does not exist': the function's name, before its argument types.
std::string functionName(const std::string& message) {
  if (!startsWith(message, "function ")) return {};
  size_t paren = message.find('(', 9);
  if (paren == std::string::npos) return {};
  std::string name = message.substr(9, paren - 9);
  if (name.find(' ') != std::string::npos) return {};
  return name;
}

OraError invalidIdentifier(const std::string& name) {
  if (name.empty()) return OraError(904, "invalid identifier");
  return OraError(904, "\"" + upper(name) + "\": invalid identifier");
}

// Which side of a foreign key a 23503 came from: the parent's (a row deleted, or its key
// changed, while child rows point at it) or the child's (a row whose parent is missing). The
// server names the child table in its fields on both sides; its message tells them apart:
// "insert or update on table C violates foreign key constraint K" on the child's side, "update
// or delete on table P violates foreign key constraint K on table C" on the parent's. When the
// server speaks another language, a DELETE is the parent's side and an INSERT the child's; for
// an UPDATE the message decides again: only the parent's names the table C after K.
bool parentSide(const PgDiagnostics& d, Operation op) {
  if (startsWith(d.message, "update or delete on table ")) return true;
  if (startsWith(d.message, "insert or update on table ")) return false;
  if (op == Operation::Delete) return true;
  if (op == Operation::Insert || d.constraint.empty() || d.table.empty()) return false;
  size_t k = d.message.rfind(d.constraint);
  return k != std::string::npos &&
         d.message.find(d.table, k + d.constraint.size()) != std::string::npos;
}

// An error of the engine's own server functions (ServerFunctions.cpp): SQLSTATE VR000 with
// "ORA-nnnnn: text" as its message, a text of those functions that quotes no value.
OraError engineError(const std::string& message) {
  int code = 0;
  bool wellFormed =
      message.size() > 11 && startsWith(message, "ORA-") && message[9] == ':' && message[10] == ' ';
  for (size_t i = 4; wellFormed && i < 9; ++i) {
    wellFormed = std::isdigit(static_cast<unsigned char>(message[i])) != 0;
    code = code * 10 + (message[i] - '0');
  }
  if (!wellFormed || code == 0)
    return OraError(600, "internal error in the database server (SQLSTATE VR000)");
  return OraError(code, message.substr(11));
}

struct Simple {
  const char* sqlstate;
  int code;
  const char* text;
};

// Errors whose Oracle text names nothing of the statement.
constexpr Simple kSimple[] = {
    {"22012", 1476, "divisor is equal to zero"},
    {"22P02", 1722, "invalid number"},
    {"22007", 1861, "literal does not match format string"},
    {"22008", 1841, "(full) year must be between -4713 and +9999, and not be 0"},
    {"22021", 29275, "partial multibyte character"},
    {"21000", 1427, "single-row subquery returns more than one row"},
    {"55P03", 54, "resource busy and acquire with NOWAIT specified or timeout expired"},
    {"40001", 8177, "can't serialize access for this transaction"},
    {"40P01", 60, "deadlock detected while waiting for resource"},
    {"57014", 1013, "user requested cancel of current operation"},
    {"42P01", 942, "table or view does not exist"},
    {"42501", 1031, "insufficient privileges"},
    {"42601", 933, "SQL command not properly ended"},
    {"42P07", 955, "name is already used by an existing object"},
    {"42710", 955, "name is already used by an existing object"},
    {"42702", 918, "column ambiguously defined"},
    {"42803", 979, "not a GROUP BY expression"},
    {"28P01", 1017, "invalid username/password; logon denied"},
    {"28000", 1017, "invalid username/password; logon denied"},
    {"3D000", 12514,
     "TNS:listener does not currently know of service requested in connect descriptor"},
    {"53300", 18, "maximum number of sessions exceeded"},
    {"57P03", 1033, "ORACLE initialization or shutdown in progress"},
};

OraError mapped(const PgDiagnostics& d, Operation op) {
  const std::string& s = d.sqlstate;
  if (endsSession(d)) return lostConnection();
  // The engine's own functions wrote this message: it is Oracle's text already.
  if (s == kRaisedSqlstate) return raisedError(d.message);
  if (s == "23505") return OraError(1, "unique constraint " + constraintOf(d) + " violated");
  if (s == "23503") {
    bool parent = parentSide(d, op);
    return OraError(parent ? 2292 : 2291,
                    "integrity constraint " + constraintOf(d) + " violated - " +
                        (parent ? "child record found" : "parent key not found"));
  }
  if (s == "23502") return OraError(1400, "cannot insert NULL into " + columnOf(d));
  // A whole number past its column's digits breaks its type's check (ServerFunctions.cpp).
  if (s == "23514" && d.constraint == "number_precision" && d.schema == "ORA$")
    return OraError(
        1438, "value larger than specified precision allowed for this column" + columnSuffix(d));
  if (s == "23514") return OraError(2290, "check constraint " + constraintOf(d) + " violated");
  if (s == "22001")
    return OraError(12899, "value too large for column" + columnSuffix(d) + maximumOf(d.message));
  if (s == "22003")
    return OraError(
        1438, "value larger than specified precision allowed for this column" + columnSuffix(d));
  if (s == "VR000") return engineError(d.message);
  if (s == "42703") return invalidIdentifier(quotedName(d.message));
  if (s == "42883") return invalidIdentifier(functionName(d.message));
  for (const Simple& m : kSimple)
    if (s == m.sqlstate) return OraError(m.code, m.text);
  // The server's message may quote a value: only the code goes into the text.
  bool wellFormed = s.size() == 5 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
                      return std::isdigit(c) || std::isupper(c);
                    });
  return OraError(600, "internal error in the database server (SQLSTATE " +
                           (wellFormed ? s : std::string("unknown")) + ")");
}

}  // namespace

OraError raisedError(std::string_view message) {
  bool wellFormed = message.size() >= 11 && startsWith(message, "ORA-") &&
                    std::all_of(message.begin() + 4, message.begin() + 9,
                                [](unsigned char c) { return std::isdigit(c); }) &&
                    message.substr(9, 2) == ": ";
  if (!wellFormed)
    return OraError(600, "internal error in the database server (a function's error)");
  int code = 0;
  for (size_t i = 4; i < 9; ++i) code = code * 10 + (message[i] - '0');
  return OraError(code, std::string(message.substr(11)));
}

Operation operationOf(std::string_view sql) {
  size_t i = 0;
  while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')) ++i;
  size_t j = i;
  while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
  std::string word(sql.substr(i, j - i));
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (word == "INSERT") return Operation::Insert;
  if (word == "UPDATE") return Operation::Update;
  if (word == "DELETE") return Operation::Delete;
  return Operation::Other;
}

PgDiagnostics diagnosticsOf(const pg_result* failed) {
  PgDiagnostics d;
  d.sqlstate = field(failed, PG_DIAG_SQLSTATE);
  d.severity = field(failed, PG_DIAG_SEVERITY_NONLOCALIZED);
  d.message = field(failed, PG_DIAG_MESSAGE_PRIMARY);
  d.detail = field(failed, PG_DIAG_MESSAGE_DETAIL);
  d.schema = field(failed, PG_DIAG_SCHEMA_NAME);
  d.table = field(failed, PG_DIAG_TABLE_NAME);
  d.column = field(failed, PG_DIAG_COLUMN_NAME);
  d.constraint = field(failed, PG_DIAG_CONSTRAINT_NAME);
  // libpq's own errors (a connection that broke) carry no fields but a message.
  if (d.message.empty()) d.message = PQresultErrorMessage(failed);
  return d;
}

OraError oraErrorOf(const PgDiagnostics& d, Operation op) {
  OraError e = mapped(d, op);
  // The server's message and detail stay out: they may quote a value ("Key (ID)=(1)").
  e.setDetail("SQLSTATE " + (d.sqlstate.empty() ? std::string("none") : d.sqlstate));
  return e;
}

bool endsSession(const PgDiagnostics& d) {
  return d.severity == "FATAL" || d.severity == "PANIC" || startsWith(d.sqlstate, "08") ||
         d.sqlstate == "57P01" || d.sqlstate == "57P02";
}

OraError lostConnection() {
  return OraError(3113, "end-of-file on communication channel");
}

OraError connectError(std::string_view sqlstate, const std::string& host, const std::string& port,
                      bool timedOut) {
  std::string where = " (host " + host + ", port " + port + ")";
  if (timedOut) return OraError(12170, "TNS:Connect timeout occurred" + where);
  if (sqlstate.empty()) return OraError(12541, "TNS:no listener" + where);
  PgDiagnostics d;
  d.sqlstate = sqlstate;
  return mapped(d, Operation::Other);
}

}  // namespace ora::pg
