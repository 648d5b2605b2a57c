// Who may reach what: password hashes for users and roles (salted, slow to attack, never the
// clear text), and the session's authorizer that keeps the engine's catalogue out of every
// statement and opens a role's schemas only while the role is enabled.
#pragma once

#include <string>

struct sqlite3;

namespace ora::detail {

class Session;

// Argon2id at 7 MiB and five passes, or at libsodium's least work after setLeastHashWork(true)
// (test programs, which create hundreds of databases; such a hash is upgraded at the next good
// login in a program that hashes in full).
std::string hashPassword(const std::string& password);
// Also takes the older salted BLAKE2b hashes ("gh1$salt$hash").
bool checkPassword(const std::string& password, const std::string& stored);
// The hash is of an older kind, or a new one would take at least its memory and passes and more
// of one: a stored hash is never redone with less work in memory or passes.
bool needsRehash(const std::string& stored);
void setLeastHashWork(bool least);

enum class CatalogTable { Users, Roles };
// After a good password: stores a fresh hash in place of an older kind.
void upgradeHash(sqlite3* db, CatalogTable table, const std::string& name,
                 const std::string& stored, const std::string& password);
// Checks a login against the users; its name in upper case, or ORA-01017.
std::string logIn(Session& s, const std::string& user, const std::string& password);

// Installs the authorizer on the session's connection; again after the enabled roles change, so
// that every prepared statement is checked anew before it next runs.
void armAuthorizer(Session& s);

}  // namespace ora::detail
