// Oracle's functions as SQLite functions on one connection: the built-ins whose semantics
// differ (SUBSTR, INSTR, UPPER, TRUNC, ...), the engine's own helpers (ORA_SYSDATE, ORA_NEXTVAL,
// ORA_CONCAT, ORA_TONUMBER, ...) and the registered C++ functions of the packages.
#pragma once

#include <string>

#include "Ora.h"

struct sqlite3;
struct sqlite3_value;

namespace ora::detail {

class Session;

void registerBuiltins(Session& s);
// Makes a registered function callable under `sqlName` on the session's connection.
void registerFunction(Session& s, const FunctionDef& f, const std::string& sqlName);
Value fromSqlite(sqlite3_value* v);

}  // namespace ora::detail
