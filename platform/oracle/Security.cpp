#include "Security.h"

#include <sodium.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>

#include "Session.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

void ensureSodium() {
  static const int ok = sodium_init();
  if (ok < 0) throw OraError(28000, "the password library cannot start");
}

// The work of a new hash: Argon2id at 7 MiB and five passes, one of the settings of equal
// defence that OWASP gives as the least for a stored password (19 MiB and two passes is
// another), and the cheapest of them on a desktop, whose start checks two (the login and the
// role). Test programs may ask for libsodium's least work (Database::setPasswordHashWork).
constexpr unsigned long long kOpsLimit = 5;
constexpr size_t kMemLimit = size_t{7} << 20;
std::atomic<bool> leastWork{false};

unsigned long long opsLimit() {
  return leastWork ? crypto_pwhash_OPSLIMIT_MIN : kOpsLimit;
}
size_t memLimit() {
  return leastWork ? crypto_pwhash_MEMLIMIT_MIN : kMemLimit;
}

constexpr const char kArgon2id[] = "$argon2id$";
constexpr unsigned kArgon2Version = 19;  // 1.3, the one libsodium writes
constexpr const char kLegacy[] = "gh1$";

std::string hex(const unsigned char* p, size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), p, n);
  out.pop_back();
  return out;
}

// The older kind: "gh1$<salt>$<hash>", BLAKE2b keyed with a random salt. Only checked, so that
// such a login still opens once and is upgraded.
bool checkLegacy(const std::string& pw, const std::string& stored) {
  if (stored.size() != 4 + 32 + 1 + 64) return false;
  unsigned char salt[16];
  size_t len = 0;
  if (sodium_hex2bin(salt, sizeof salt, stored.data() + 4, 32, nullptr, &len, nullptr) != 0 ||
      len != 16)
    return false;
  unsigned char h[32];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(pw.data()), pw.size(),
                     salt, sizeof salt);
  std::string again = "gh1$" + hex(salt, sizeof salt) + "$" + hex(h, sizeof h);
  return sodium_memcmp(again.data(), stored.data(), stored.size()) == 0;
}

int deny(Session& s, int code, const char* text) {
  if (!s.pending) s.pending = std::make_exception_ptr(OraError(code, text));
  return SQLITE_DENY;
}

// SQLite asks before it compiles each access. Statements of the engine's own pass; a session's
// statement never reaches the catalogue, nor a schema whose role it has not enabled. A refusal
// says what Oracle says: the object does not exist for this session, or it may not change the
// schema.
int authorize(void* user, int action, const char* a1, const char* a2, const char* db,
              const char* /*trigger or view*/) {
  Session& s = *static_cast<Session*>(user);
  if (s.internal > 0) return SQLITE_OK;
  const char* table = nullptr;
  bool changesSchema = false;
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
      return deny(s, 1031, "insufficient privileges");
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      table = a1;
      // SQLite writes its own schema table when a statement creates or drops an object.
      changesSchema = action != SQLITE_READ && sqlite3_strnicmp(a1 ? a1 : "", "sqlite_", 7) == 0;
      break;
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_ANALYZE:
      table = a1;
      break;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
      table = a1;
      changesSchema = true;
      break;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
      table = a2;
      changesSchema = true;
      break;
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
      table = a2;
      break;
    case SQLITE_ALTER_TABLE:
      db = a1;
      table = a2;
      changesSchema = true;
      break;
    default:
      return SQLITE_OK;
  }
  if (!table) return SQLITE_OK;
  // DUAL is the engine's: one row that every session reads and no statement changes. An UPDATE
  // that sets DUMMY to itself runs (the harmless statement of a cached update); a session
  // trigger refuses any other.
  // Nor is its guard trigger (a session's own, in temp) dropped or another one added to it.
  const bool trigger = action == SQLITE_CREATE_TRIGGER || action == SQLITE_CREATE_TEMP_TRIGGER ||
                       action == SQLITE_DROP_TRIGGER || action == SQLITE_DROP_TEMP_TRIGGER;
  if (trigger && Catalog::isDual("", table)) return deny(s, 1031, "insufficient privileges");
  if (action != SQLITE_READ && action != SQLITE_UPDATE && Catalog::isDual(db ? db : "", table))
    return action == SQLITE_DROP_TABLE ? deny(s, 942, "table or view does not exist")
                                       : deny(s, 1031, "insufficient privileges");
  // The database is the one SQLite resolved, or for a read without columns (COUNT(*)) as the
  // statement wrote it, possibly not at all.
  const std::string_view where = db ? db : "";
  if (Catalog::isEngineTable(where, table)) return deny(s, 942, "table or view does not exist");
  if (s.mayReach(s.catalog->schemaOf(where, table))) return SQLITE_OK;
  return changesSchema ? deny(s, 1031, "insufficient privileges")
                       : deny(s, 942, "table or view does not exist");
}

}  // namespace

std::string hashPassword(const std::string& password) {
  ensureSodium();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), opsLimit(), memLimit()) != 0)
    throw OraError(4030, "out of process memory when hashing a password");
  return out;
}

bool checkPassword(const std::string& password, const std::string& stored) {
  ensureSodium();
  if (stored.rfind(kArgon2id, 0) == 0)
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
  if (stored.rfind(kLegacy, 0) == 0) return checkLegacy(password, stored);
  return false;
}

bool needsRehash(const std::string& stored) {
  if (stored.rfind(kArgon2id, 0) != 0) return true;
  // "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$...": redone only when a new hash takes at
  // least its memory and its passes and more of one, so no hash ever loses strength.
  unsigned version = 0, kib = 0, passes = 0, lanes = 0;
  if (std::sscanf(stored.c_str(), "$argon2id$v=%u$m=%u,t=%u,p=%u$", &version, &kib, &passes,
                  &lanes) != 4)
    return false;  // not one checkPassword would have let through
  if (version < kArgon2Version) return true;
  const size_t mem = size_t{kib} * 1024;
  return mem <= memLimit() && passes <= opsLimit() && (mem < memLimit() || passes < opsLimit());
}

void upgradeHash(sqlite3* db, CatalogTable table, const std::string& name,
                 const std::string& stored, const std::string& password) {
  if (!needsRehash(stored)) return;
  const char* sql = table == CatalogTable::Users
                        ? "UPDATE main.ORA_USERS SET PASSWORD_HASH = ?1 WHERE NAME = ?2 AND "
                          "PASSWORD_HASH = ?3"
                        : "UPDATE main.ORA_ROLES SET PASSWORD_HASH = ?1 WHERE NAME = ?2 AND "
                          "PASSWORD_HASH = ?3";
  std::string fresh = hashPassword(password);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return;
  StmtPtr st(raw);
  const std::string* v[] = {&fresh, &name, &stored};
  for (int i = 0; i < 3; ++i) sqlite3_bind_text(raw, i + 1, v[i]->c_str(), -1, SQLITE_TRANSIENT);
  // A database that cannot be written now keeps the old hash, which still opens.
  sqlite3_step(raw);
}

std::string logIn(Session& s, const std::string& user, const std::string& password) {
  sqlite3* db = s.db.get();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT PASSWORD_HASH FROM main.ORA_USERS WHERE NAME = ?1", -1,
                              &raw, nullptr);
  StmtPtr st(raw);
  if (rc != SQLITE_OK) s.fail(rc, nullptr);  // a damaged file is named
  std::string name = utf8Upper(user), stored;
  sqlite3_bind_text(raw, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  rc = sqlite3_step(raw);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) s.fail(rc, nullptr);
  if (rc == SQLITE_ROW)
    if (const unsigned char* h = sqlite3_column_text(raw, 0))
      stored = reinterpret_cast<const char*>(h);
  st.reset();
  if (stored.empty() || !checkPassword(password, stored))
    throw OraError(1017, "invalid username/password; logon denied");
  upgradeHash(db, CatalogTable::Users, name, stored, password);
  return name;
}

void setLeastHashWork(bool least) {
  leastWork = least;
}

void armAuthorizer(Session& s) {
  sqlite3_set_authorizer(s.db.get(), authorize, &s);
}

}  // namespace ora::detail
