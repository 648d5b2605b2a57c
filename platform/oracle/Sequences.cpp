#include "Sequences.h"

#include <sqlite3.h>

#include "Database.h"
#include "Ora.h"

namespace ora::detail {

const char* const Sequences::kSchema =
    "CREATE TABLE SEQUENCES (NAME TEXT PRIMARY KEY NOT NULL, "
    "LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL, STARTED INTEGER NOT NULL)";

Sequences::~Sequences() {
  sqlite3_finalize(next_);
  sqlite3_close(db_);
}

void Sequences::open(const std::string& path) {
  path_ = path;
  openChecked(&db_, path, kSequencesId);
  // A step past the 64-bit range would turn the value into a rounded real and repeat it: such a
  // step updates nothing, and next() reports the sequence exhausted.
  const char* sql =
      "UPDATE SEQUENCES SET LAST_VALUE = LAST_VALUE + STARTED * INCREMENT_BY, STARTED = 1 "
      "WHERE NAME = ?1 AND (STARTED = 0 OR "
      "(INCREMENT_BY > 0 AND LAST_VALUE <= 9223372036854775807 - INCREMENT_BY) OR "
      "(INCREMENT_BY < 0 AND LAST_VALUE >= (-9223372036854775807 - 1) - INCREMENT_BY)) "
      "RETURNING LAST_VALUE";
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &next_, nullptr) != SQLITE_OK)
    fail();
}

void Sequences::fail() const {
  fileError(sqlite3_extended_errcode(db_), path_, sqlite3_errmsg(db_));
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
  if (rc != SQLITE_DONE) fail();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "SELECT 1 FROM SEQUENCES WHERE NAME = ?1", -1, &st, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  if (st && sqlite3_step(st) == SQLITE_ROW)
    throw OraError(8004,
                   "sequence " + name + ".NEXTVAL exceeds MAXVALUE and cannot be instantiated");
  throw OraError(2289, "sequence does not exist");
}

void Sequences::create(const std::string& name, long long start, long long increment) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "INSERT INTO SEQUENCES VALUES (?1, ?2, ?3, 0)", -1, &st, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 2, start);
  sqlite3_bind_int64(st, 3, increment == 0 ? 1 : increment);
  int rc = sqlite3_step(st);
  if ((rc & 0xFF) == SQLITE_CONSTRAINT)
    throw OraError(955, "name is already used by an existing object");
  if (rc != SQLITE_DONE) fail();
}

void Sequences::drop(const std::string& name) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "DELETE FROM SEQUENCES WHERE NAME = ?1", -1, &st, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) fail();
  if (sqlite3_changes(db_) == 0) throw OraError(2289, "sequence does not exist");
}

}  // namespace ora::detail
