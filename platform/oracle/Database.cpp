#include "Database.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "Ora.h"
#include "Security.h"
#include "Sequences.h"
#include "Unicode.h"

namespace ora {

namespace detail {

std::string mainFile(const std::string& dir) {
  return dir + "/ora_system.db";
}
std::string sequenceFile(const std::string& dir) {
  return dir + "/ora_sequences.db";
}
std::string schemaFile(const std::string& dir, const std::string& schema) {
  return dir + "/" + schema + ".db";
}

}  // namespace detail

namespace {

const char* kMainSchema =
    "CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1));"
    "INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL);"
    "CREATE TABLE IF NOT EXISTS ORA_USERS (NAME TEXT PRIMARY KEY NOT NULL, PASSWORD_HASH TEXT NOT "
    "NULL);"
    "CREATE TABLE IF NOT EXISTS ORA_ROLES (NAME TEXT PRIMARY KEY NOT NULL, PASSWORD_HASH TEXT);"
    "CREATE TABLE IF NOT EXISTS ORA_ROLE_GRANTS (GRANTEE TEXT NOT NULL, ROLE TEXT NOT NULL, "
    "  PRIMARY KEY (GRANTEE, ROLE));"
    "CREATE TABLE IF NOT EXISTS ORA_CONSTRAINTS (SCHEMA_NAME TEXT NOT NULL, TABLE_NAME TEXT NOT "
    "NULL, "
    "  COLUMNS TEXT NOT NULL, NAME TEXT NOT NULL, PRIMARY KEY (SCHEMA_NAME, TABLE_NAME, COLUMNS));";

struct Db {
  sqlite3* db = nullptr;
  ~Db() { sqlite3_close(db); }
};

void openFile(Db& d, const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    throw OraError(1115, "the database file cannot be created: " + path);
  sqlite3_busy_timeout(d.db, 10000);
}

void run(Db& d, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(d.db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "unknown error";
    sqlite3_free(err);
    throw OraError(1115, "the database cannot be prepared: " + m);
  }
}

}  // namespace

void Database::create(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw OraError(1115, "the database directory cannot be created: " + dir);
  {
    Db m;
    openFile(m, detail::mainFile(dir));
    run(m, "PRAGMA journal_mode=DELETE");
    run(m, kMainSchema);
  }
  detail::Sequences::createFile(detail::sequenceFile(dir));
  for (const auto& s : Registry::instance().schemas()) {
    Db f;
    openFile(f, detail::schemaFile(dir, s.name));
    run(f, "PRAGMA journal_mode=DELETE");
  }
}

bool Database::exists(const std::string& dir) {
  return std::filesystem::exists(detail::mainFile(dir));
}

void Database::createUser(const std::string& dir, const std::string& user,
                          const std::string& password) {
  if (!exists(dir)) throw OraError(1034, "ORACLE not available");
  Db m;
  openFile(m, detail::mainFile(dir));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(m.db, "INSERT OR REPLACE INTO ORA_USERS VALUES (?1, ?2)", -1, &st, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  std::string name = detail::utf8Upper(user), hash = detail::hashPassword(password);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
  if (!st || sqlite3_step(st) != SQLITE_DONE) throw OraError(1920, "the user cannot be created");
}

}  // namespace ora
