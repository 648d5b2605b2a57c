// The engine's roles on a database server. The server cannot put a role behind a password per
// session (a member may always SET ROLE without one), so the role is the engine's: its salted
// hash lives in "ORA$", a function that runs as the administrator checks a password against it
// and records the server session as having the role, and every table of the role's schemas
// lets a statement reach its rows only in a session so recorded (row-level security; any other
// gets ORA-00942, as on the embedded back end). The logins are not members of any server role:
// a client that skips the check reaches no row.
#pragma once

#include <string>

#include "Ora.h"

namespace ora::pg {

class PgConnection;

// Creates (or replaces) the roles' tables and functions in "ORA$", in the administrator's open
// transaction.
ORA_API void installSecurity(PgConnection& admin);

// CREATE/ALTER USER: a server login with its password as a SCRAM verifier. ORA-01920 when the
// name is taken, ORA-01918 when ALTER finds no such login.
ORA_API void createLogin(PgConnection& admin, const std::string& name, const std::string& password,
                         bool alter);
// CREATE/ALTER ROLE: the engine's role with the hash of its password; with an empty one (NOT
// IDENTIFIED, or an empty text bound), as on the embedded back end, a hash that no password
// opens.
ORA_API void createRole(PgConnection& admin, const std::string& name, const std::string& password,
                        bool alter);
// GRANT role TO grantee: ORA-01919 for an unknown role, ORA-01917 for an unknown grantee.
ORA_API void grantRole(PgConnection& admin, const std::string& role, const std::string& grantee);

// SET ROLE role IDENTIFIED BY password in this session: ORA-01924 when the login was not
// granted the role, ORA-01979 for a wrong password; a refusal changes nothing.
ORA_API void setRole(PgConnection& db, const std::string& role, const std::string& password);
// SET ROLE NONE.
ORA_API void clearRoles(PgConnection& db);

// Puts every table of each registered schema that has a role behind the role's check, and gives
// the role's grantees the use of the schema's tables and sequences. Run after the tables exist.
ORA_API void protectSchemas(PgConnection& admin);

}  // namespace ora::pg
