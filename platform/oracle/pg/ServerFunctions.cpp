#include "pg/ServerFunctions.h"

#include "pg/PgConnection.h"

namespace ora::pg {

void installServerFunctions(PgConnection& admin) {
  admin.exec("CREATE SCHEMA IF NOT EXISTS \"ORA$\"");
}

}  // namespace ora::pg
