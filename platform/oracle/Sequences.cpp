#include "Sequences.h"

#include <sqlite3.h>

#include "Ora.h"

namespace ora::detail {

namespace {

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS SEQUENCES (NAME TEXT PRIMARY KEY NOT NULL, "
    "LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL, STARTED INTEGER NOT NULL)";

[[noreturn]] void fail(sqlite3* db) {
  throw OraError(8004, std::string("sequence file cannot be used: ") + sqlite3_errmsg(db));
}

}  // namespace

void Sequences::createFile(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, sqlite3_close);
  if (rc != SQLITE_OK || sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
    fail(db);
}

Sequences::~Sequences() {
  sqlite3_finalize(next_);
  sqlite3_close(db_);
}

void Sequences::open(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK)
    fail(db_);
  sqlite3_busy_timeout(db_, 10000);
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_);
  const char* sql =
      "UPDATE SEQUENCES SET LAST_VALUE = LAST_VALUE + STARTED * INCREMENT_BY, STARTED = 1 "
      "WHERE NAME = ?1 RETURNING LAST_VALUE";
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &next_, nullptr) != SQLITE_OK)
    fail(db_);
}

long long Sequences::next(const std::string& name) {
  sqlite3_reset(next_);
  sqlite3_bind_text(next_, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  int rc = sqlite3_step(next_);
  if (rc == SQLITE_ROW) {
    long long v = sqlite3_column_int64(next_, 0);
    while (sqlite3_step(next_) == SQLITE_ROW) {
    }
    sqlite3_reset(next_);
    return v;
  }
  sqlite3_reset(next_);
  if (rc == SQLITE_DONE) throw OraError(2289, "sequence does not exist");
  fail(db_);
}

void Sequences::create(const std::string& name, long long start, long long increment) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "INSERT INTO SEQUENCES VALUES (?1, ?2, ?3, 0)", -1, &st, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 2, start);
  sqlite3_bind_int64(st, 3, increment == 0 ? 1 : increment);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_CONSTRAINT) throw OraError(955, "name is already used by an existing object");
  if (rc != SQLITE_DONE) fail(db_);
}

void Sequences::drop(const std::string& name) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "DELETE FROM SEQUENCES WHERE NAME = ?1", -1, &st, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) fail(db_);
  if (sqlite3_changes(db_) == 0) throw OraError(2289, "sequence does not exist");
}

}  // namespace ora::detail
