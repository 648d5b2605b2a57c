// The ERP's packages on a database server, with the contracts the embedded back end's C++
// packages keep: created once per database by the administrator (erp-sql --init, the tests).
#pragma once

#include "ErpApi.h"

namespace ora::pg {
class PgConnection;
}

namespace erpdb {

// Creates (or replaces) the packages' functions in the administrator's open transaction; the
// ERP's schemas and the engine's server functions (ora::pg::installServerFunctions) must exist,
// their tables need not yet.
ERPDB_API void InstallServerPackages(ora::pg::PgConnection& admin);

}  // namespace erpdb
