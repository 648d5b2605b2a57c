// The server's errors in Oracle's words: the ORA code a caller tests and a text that names the
// constraint, table or column, never the statement, a bound value or a connection secret.
// OraError::detail() holds the SQLSTATE for the developer's trace; the server's own message
// stays out of both, since it may quote a value.
#pragma once

#include <string>
#include <string_view>

#include "Ora.h"

struct pg_result;

namespace ora::pg {

// What the server says of one error (PQresultErrorField), in its own words.
struct PgDiagnostics {
  std::string sqlstate;  // "23505"
  std::string severity;  // not translated: "ERROR", "FATAL", "PANIC"
  std::string message;   // primary message, in the server's language
  std::string detail;    // may quote values
  std::string schema, table, column, constraint;
};

// The kind of statement that failed, read from its first word: a foreign key's two sides are
// told apart by it where the server's message is in another language.
enum class Operation { Other, Insert, Update, Delete };
ORA_API Operation operationOf(std::string_view sql);

PgDiagnostics diagnosticsOf(const pg_result* failed);

// The Oracle error for a server error; the server's message goes to its detail. ORA-00600 with the
// SQLSTATE for what has no mapping.
ORA_API OraError oraErrorOf(const PgDiagnostics& d, Operation op = Operation::Other);

// The SQLSTATE with which the engine's server functions raise an error in Oracle's form: its
// message is "ORA-nnnnn: text", written by the function itself (see ServerRoutines.h).
inline constexpr const char* kRaisedSqlstate = "ORA00";

// The Oracle error a server function gave in its words ("ORA-20001: text"); ORA-00600 for a
// text of another form.
OraError raisedError(std::string_view message);

// Whether the error ended the session: the server leaves it after a FATAL or PANIC error, and
// classes 08 and 57P0x say the connection is gone or going.
bool endsSession(const PgDiagnostics& d);

// ORA-03113: the session was lost. Every later call of the connection gives it again.
OraError lostConnection();

// Errors while logging on. `sqlstate` is empty when no server answered.
OraError connectError(std::string_view sqlstate, const std::string& host, const std::string& port,
                      bool timedOut);

}  // namespace ora::pg
