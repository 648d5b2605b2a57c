// SQLite's errors in Oracle's words: the code a caller tests and an English text that names the
// object, never the statement or a bound value.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Ora.h"

namespace ora::detail {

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
