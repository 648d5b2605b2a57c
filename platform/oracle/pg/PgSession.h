// The server back end of a Connection: a session on a PostgreSQL server (PgConnection), the
// statements the rewrite gives in the server's dialect, and what the server's catalogue says of
// its tables. libpq-fe.h stays out of this header.
#pragma once

#include <memory>
#include <string>

#include "Backend.h"

namespace ora::pg {

// Whether `target` of Connection::open names a server rather than a database folder.
bool isServerAddress(const std::string& target);
// Logs on as opts.user (the address's own user when it gives none) with opts.password.
std::unique_ptr<detail::SessionBackend> openServerSession(const std::string& uri,
                                                          const ConnectOptions& opts);

class PgConnection;

// The administrator's session on a server database (its URI's login, with `password`): the
// only one that creates logins and roles and grants them, and one whose DDL runs in the
// caller's transaction instead of committing what came before, so that a database is made
// whole or not at all.
ORA_API std::shared_ptr<Connection> openServerAdministrator(const std::string& uri,
                                                            const std::string& password);
// The server session under a Connection of the server back end, for steps of the engine's own
// that run beside its statements in the same transaction.
ORA_API PgConnection& serverConnection(Connection& c);

}  // namespace ora::pg
