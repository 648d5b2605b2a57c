// The engine's package procedures and functions on a database server: where each lives, how it
// is written and how the engine calls it, for whoever writes them in the server's language
// (erpdb/ServerPackages.cpp, the tests' packages).
//
// - A package function or procedure "S.PKG.NAME" is the server function "S"."PKG$NAME"; a
//   stand-alone one "S.NAME" is "S"."NAME" (routineName).
// - A function takes and gives the server's types (a number as NUMERIC) and is called inside the
//   statement, as the embedded back end calls its C++ function.
// - A procedure is a function of TEXT arguments, one per argument of the call, giving TEXT[].
//   The engine hands each argument over as text, a number with a '.' for its decimal point;
//   "ORA$"."PLSQL_NUMBER" reads a number from it as PL/SQL would, by the session's NLS numeric
//   characters (the '.' taken as well). It gives NULL when it ran, or
//   {'ORA-nnnnn: text', name, value, ...} when it failed after setting package state that its
//   failure must not undo (Oracle's package variables outlive a rollback; the server's settings
//   do not): the engine undoes the statement, sets those settings again and raises the error.
// - Package state lives in the server session's settings "vorna.<package>.<name>" (lower
//   case), set with set_config(name, value, false); an empty value is no value.
// - An error is raised with "ORA$"."RAISE"(code, text), and reaches the caller as that
//   OraError.
#pragma once

#include <string>
#include <string_view>

#include "Ora.h"

namespace ora::pg {

class PgConnection;

// The quoted server name of a registered function or procedure ("VORNA.PKG_VORNA.SET_EMPRESA").
ORA_API std::string routineName(std::string_view qualifiedName);

// Creates (or replaces), in schema "ORA$", what procedures and functions written for the server
// use: RAISE, PLSQL_NUMBER, PLSQL_ARG and KEEP_STATE. In the administrator's open transaction.
void installRoutineSupport(PgConnection& admin);

}  // namespace ora::pg
