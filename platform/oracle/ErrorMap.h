// SQLite's errors in Oracle's words: the code a caller tests and an English text that names the
// object, never the statement or a bound value.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Ora.h"

namespace ora::detail {

// The longest LIKE pattern, in bytes: SQLite's own ceiling, above the 32,767 bytes of Oracle's
// longest VARCHAR2, so a pattern Oracle takes fits. Set on every connection; a longer one fails
// with ORA-01704 naming the limit.
constexpr int kMaxLikePattern = 50000;

struct ErrorContext {
  std::string schema, table;  // the table the statement writes, when it writes one
  bool deleting = false;
  std::string file;  // the database file, named in the texts of damage and I/O errors
  // The foreign key a DELETE ran into, by name; empty when it could not be told.
  std::string blockingKey;
  // The constraint name recorded for a table's columns ("A,B"); empty when none was recorded.
  std::function<std::string(const std::string& table, const std::string& columns)> constraintName;
};

OraError mapSqliteError(int extendedCode, std::string_view message, const ErrorContext& ctx);

}  // namespace ora::detail
