// The layout of a database directory.
//
// Every schema lives in one SQLite file, ora_database.db, in write-ahead-log mode: a table or
// index of schema S is stored as "S.NAME" (one quoted SQLite name), and the engine's own tables
// (DUAL, logins, roles, constraint names) under their plain names. The rewrite maps Oracle's
// qualified and unqualified names onto the stored names, and maps them back for column
// descriptions and error texts. One file is what makes both promises at once: a commit that
// touches several schemas is one SQLite transaction of one file, so it is atomic even when the
// process dies half-way (SQLite's write-ahead log is atomic per file only, so attached files per
// schema would lose that), and the write-ahead log lets a reader keep its snapshot while other
// sessions commit. Writers still take turns: one waits up to the busy time-out for another's
// transaction, then fails with ORA-00054.
//
// Sequences live in ora_sequences.db with their own connection in autocommit, so a NEXTVAL is
// never undone by a rollback.
//
// Each file carries an application id and a layout version; a session refuses a file that is
// missing, empty, damaged, foreign or of an older layout (one file per schema) with a message
// naming the file. A directory that holds any database file counts as a database, so nothing is
// ever created over one.
#include "Database.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "ErrorMap.h"
#include "Ora.h"
#include "Security.h"
#include "Sequences.h"
#include "Unicode.h"

namespace fs = std::filesystem;

namespace ora {

namespace detail {

namespace {

constexpr int kLayoutVersion = 2;  // 1 was one attached file per schema (ora_system.db)

bool isDatabaseFileName(const std::string& name) {
  for (const char* end : {".db", ".db-wal", ".db-shm", ".db-journal"}) {
    std::string_view e(end);
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
      return true;
  }
  return false;
}

}  // namespace

std::string databaseFile(const std::string& dir) {
  return dir + "/ora_database.db";
}
std::string sequenceFile(const std::string& dir) {
  return dir + "/ora_sequences.db";
}

std::string storedName(std::string_view schema, std::string_view name) {
  return std::string(schema) + "." + std::string(name);
}

std::string quotedStoredName(std::string_view schema, std::string_view name) {
  std::string q = "\"";
  for (char c : storedName(schema, name)) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::pair<std::string, std::string> splitStoredName(std::string_view stored) {
  size_t dot = stored.find('.');
  if (dot == std::string_view::npos) return {std::string(), std::string(stored)};
  return {std::string(stored.substr(0, dot)), std::string(stored.substr(dot + 1))};
}

void fileError(int code, const std::string& path, std::string_view message) {
  ErrorContext ctx;
  ctx.file = path;
  throw mapSqliteError(code, message, ctx);
}

namespace {

// A file in a folder that cannot be written (read-only media, a folder of someone else's) is
// opened for reading: in write-ahead-log mode SQLite could not even read it otherwise, as it
// would have to create the log's index beside it. Without a log left over the file is read as
// it stands, without locks; a log left over is read through its index, which must exist then.
// The first write says that the database is open for reading only.
int openReadable(sqlite3** db, const std::string& path) {
  const std::string dir = fs::path(path).parent_path().string();
  if (::access(dir.empty() ? "." : dir.c_str(), W_OK) == 0)
    return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::string uri = "file:";
  for (char c : path) {
    if (c == '?' || c == '#' || c == '%') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  // A log or its index beside the file means a session may be writing it (an empty log stays
  // while its writer is open): then it is read with locks, never as an unchanging file.
  std::error_code ec;
  const bool inUse = fs::exists(path + "-wal", ec) || fs::exists(path + "-shm", ec);
  uri += inUse ? "?mode=ro" : "?mode=ro&immutable=1";
  return sqlite3_open_v2(uri.c_str(), db,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
}

}  // namespace

void openChecked(sqlite3** db, const std::string& path, int applicationId) {
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    if (fs::exists(fs::path(path).parent_path() / "ora_system.db", ec))
      throw OraError(1034, "ORACLE not available: " + fs::path(path).parent_path().string() +
                               " holds a database of an older layout (one file per schema); "
                               "move the folder away and create the database again");
    throw OraError(1034, "ORACLE not available: the database file " + path + " is missing");
  }
  if (fs::file_size(path, ec) == 0 && !ec)
    throw OraError(1578, "ORACLE data block corrupted: the file " + path +
                             " is empty (0 bytes); restore it from a copy");
  int rc = openReadable(db, path);
  if (rc != SQLITE_OK) fileError(rc, path, *db ? sqlite3_errmsg(*db) : "cannot open");
  sqlite3_extended_result_codes(*db, 1);
  sqlite3_busy_timeout(*db, 10000);
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(*db, "PRAGMA application_id", -1, &st, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) fileError(rc, path, sqlite3_errmsg(*db));
  int id = sqlite3_column_int(st, 0);
  guard.reset();
  if (id != applicationId)
    throw OraError(
        1578, "ORACLE data block corrupted: the file " + path + " is not a file of this database");
  rc = sqlite3_prepare_v2(*db, "PRAGMA user_version", -1, &st, nullptr);
  guard.reset(st);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) fileError(rc, path, sqlite3_errmsg(*db));
  if (sqlite3_column_int(st, 0) != kLayoutVersion)
    throw OraError(1034, "ORACLE not available: the file " + path +
                             " is of another version of the database; create the database again");
}

}  // namespace detail

namespace {

const char* kMainSchema =
    "CREATE TABLE DUAL (DUMMY VARCHAR2(1));"
    "INSERT INTO DUAL VALUES ('X');"
    "CREATE TABLE ORA_USERS (NAME TEXT PRIMARY KEY NOT NULL, PASSWORD_HASH TEXT NOT NULL);"
    "CREATE TABLE ORA_ROLES (NAME TEXT PRIMARY KEY NOT NULL, PASSWORD_HASH TEXT);"
    "CREATE TABLE ORA_ROLE_GRANTS (GRANTEE TEXT NOT NULL, ROLE TEXT NOT NULL, "
    "  PRIMARY KEY (GRANTEE, ROLE));"
    "CREATE TABLE ORA_CONSTRAINTS (SCHEMA_NAME TEXT NOT NULL, TABLE_NAME TEXT NOT NULL, "
    "  COLUMNS TEXT NOT NULL, NAME TEXT NOT NULL, PRIMARY KEY (SCHEMA_NAME, TABLE_NAME, COLUMNS));";

struct Db {
  sqlite3* db = nullptr;
  ~Db() { sqlite3_close(db); }
};

void run(Db& d, const std::string& path, const std::string& sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(d.db, sql.c_str(), nullptr, nullptr, &err);
  std::string m = err ? err : sqlite3_errmsg(d.db);
  sqlite3_free(err);
  if (rc != SQLITE_OK) detail::fileError(rc, path, m);
}

// A new file in write-ahead-log mode, marked as ours, with `schema` in it.
void createFile(const std::string& path, int applicationId, const std::string& schema) {
  Db d;
  int rc =
      sqlite3_open_v2(path.c_str(), &d.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
  if (rc != SQLITE_OK) detail::fileError(rc, path, d.db ? sqlite3_errmsg(d.db) : "cannot create");
  sqlite3_extended_result_codes(d.db, 1);
  run(d, path, "PRAGMA journal_mode=WAL");
  run(d, path,
      "BEGIN; PRAGMA application_id=" + std::to_string(applicationId) + "; PRAGMA user_version=" +
          std::to_string(detail::kLayoutVersion) + ";" + schema + "; COMMIT");
}

// The folder and its files hold the password hashes and the company data: for their owner only,
// whatever the umask. SQLite gives a journal or log file the mode of its database file.
void makePrivate(const std::string& dir) {
  std::error_code ec;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec) throw OraError(1115, "the database directory cannot be made private: " + dir);
  for (const auto& f : fs::directory_iterator(dir, ec)) {
    if (!f.is_regular_file(ec)) continue;
    fs::permissions(f.path(), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, ec);
    if (ec) throw OraError(1115, "the database file cannot be made private: " + f.path().string());
  }
  if (ec) throw OraError(1115, "the database directory cannot be read: " + dir);
}

}  // namespace

std::shared_ptr<Connection> Database::create(const std::string& dir) {
  if (exists(dir)) throw OraError(1100, "database mounted: " + dir + " already holds a database");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw OraError(1115, "the database directory cannot be created: " + dir);
  makePrivate(dir);  // before the first file is made
  createFile(detail::databaseFile(dir), detail::kDatabaseId, kMainSchema);
  createFile(detail::sequenceFile(dir), detail::kSequencesId, detail::Sequences::kSchema);
  makePrivate(dir);
  return Connection::openSession(dir, {}, true);
}

bool Database::exists(const std::string& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && detail::isDatabaseFileName(e.path().filename().string()))
      return true;
  return false;
}

std::string Database::file(const std::string& dir) {
  return detail::databaseFile(dir);
}

void Database::createUser(const std::string& dir, const std::string& user,
                          const std::string& password) {
  if (!exists(dir)) throw OraError(1034, "ORACLE not available");
  Db m;
  const std::string path = detail::databaseFile(dir);
  detail::openChecked(&m.db, path, detail::kDatabaseId);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(m.db, "INSERT OR REPLACE INTO ORA_USERS VALUES (?1, ?2)", -1, &st, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  std::string name = detail::utf8Upper(user), hash = detail::hashPassword(password);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
  int rc = st ? sqlite3_step(st) : sqlite3_errcode(m.db);
  if (rc == SQLITE_DONE) return;
  if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT)
    throw OraError(1920, "the user cannot be created");
  detail::fileError(rc, path, sqlite3_errmsg(m.db));
}

void Database::setPasswordHashWork(HashWork work) {
  detail::setLeastHashWork(work == HashWork::Least);
}

}  // namespace ora
