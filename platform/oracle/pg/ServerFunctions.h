// The engine's own SQL functions on a database server: created once per database, in the schema
// "ORA$", by the administrator (erp-sql --init, the tests' fixtures).
#pragma once

#include "Ora.h"

namespace ora::pg {

class PgConnection;

// Creates (or replaces) the functions in the administrator's open transaction.
ORA_API void installServerFunctions(PgConnection& admin);

}  // namespace ora::pg
