#include "ServerPackages.h"

#include "pg/PgConnection.h"

namespace erpdb {

void InstallServerPackages(ora::pg::PgConnection&) {}

}  // namespace erpdb
