// Where a database directory keeps its files.
#pragma once

#include <string>

namespace ora::detail {

std::string mainFile(const std::string& dir);      // DUAL, users, roles, constraint names
std::string sequenceFile(const std::string& dir);  // sequences, used in autocommit
std::string schemaFile(const std::string& dir, const std::string& schema);

}  // namespace ora::detail
