#include "pg/ServerFunctions.h"

#include "pg/PgConnection.h"
#include "pg/ServerRoutines.h"

namespace ora::pg {

void installServerFunctions(PgConnection& admin) {
  admin.exec("CREATE SCHEMA IF NOT EXISTS \"ORA$\"");
  installRoutineSupport(admin);
}

}  // namespace ora::pg
