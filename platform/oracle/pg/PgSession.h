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

}  // namespace ora::pg
