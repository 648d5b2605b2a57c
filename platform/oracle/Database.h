// Where a database directory keeps its files, and how a file is checked before a session uses it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

struct sqlite3;

namespace ora::detail {

std::string databaseFile(const std::string& dir);  // every schema, DUAL, users, roles
std::string sequenceFile(const std::string& dir);  // sequences, used in autocommit

// The name under which a schema's table or index is stored: "SCHEMA.NAME".
std::string storedName(std::string_view schema, std::string_view name);
// The same as one quoted SQLite name, ready for a statement.
std::string quotedStoredName(std::string_view schema, std::string_view name);
// The Oracle schema and name of a stored name; the schema is empty for the engine's own tables.
std::pair<std::string, std::string> splitStoredName(std::string_view stored);

// Opens an existing file of the database in `dir` and checks that it is one of ours and of this
// layout: throws an OraError naming the file and what is wrong with it.
void openChecked(sqlite3** db, const std::string& path, int applicationId);

constexpr int kDatabaseId = 0x4F524144;   // "ORAD"
constexpr int kSequencesId = 0x4F524153;  // "ORAS"

// A damaged, missing or unwritable file, in words that name it.
[[noreturn]] void fileError(int sqliteCode, const std::string& path,
                            std::string_view sqliteMessage);

}  // namespace ora::detail
