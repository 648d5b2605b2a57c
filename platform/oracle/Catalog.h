// What the engine knows of the tables: each column's Oracle-style declared type, read from
// SQLite's own schema on first use. The rewrite uses it to convert text compared with a NUMBER or
// DATE column; statements use it for their column descriptions.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Ora.h"

struct sqlite3;

namespace ora::detail {

// Reads "VARCHAR2(40)", "NUMBER(12,2)", "DATE", ... into kind, size, precision and scale.
void parseDeclType(std::string_view decl, ColumnDesc& d);

// The DDL a session table is created from in each session, with its schema put before the table
// name ("CREATE TABLE T1.SESSAO (...)"), for the rewrite to place where the back end keeps it.
std::string qualifiedTempDdl(const TempTableDef& t);

struct TableInfo {
  std::string schema, table;  // upper case; schema is the Oracle schema even for a session table
  std::vector<ColumnDesc> columns;  // name in `column`, kind and sizes filled
  const ColumnDesc* find(std::string_view upperName) const;
};

class Catalog {
 public:
  explicit Catalog(sqlite3* db) : db_(db) {}
  void setTempTables(std::vector<std::pair<std::string, std::string>> schemaTable);
  void setSchemas(std::vector<std::string> schemas) { schemas_ = std::move(schemas); }
  // schema empty: the first of the session tables, the engine's own tables and the schemas (in
  // their order) that has the table. The result's schema is empty for an engine table.
  const TableInfo* table(std::string_view schema, std::string_view table);
  bool isTempTable(std::string_view schema, std::string_view table) const;
  // The Oracle schema of a session table, when `table` is one.
  std::string tempSchemaOf(std::string_view table) const;
  // The Oracle schema that owns the table `table` (as SQLite stores it) of the SQLite database
  // `sqliteDb` ("main", "temp"; empty when not known); empty for the engine's own tables.
  std::string schemaOf(std::string_view sqliteDb, std::string_view table) const;
  // The engine's catalogue (users, roles, grants, constraint names), which no statement names.
  static bool isEngineTable(std::string_view sqliteDb, std::string_view table);
  static bool isDual(std::string_view sqliteDb, std::string_view table);
  void clear() { tables_.clear(); }

 private:
  const TableInfo* load(const std::string& sqliteDb, const std::string& schema,
                        const std::string& stored, const std::string& table);
  sqlite3* db_;
  std::vector<std::pair<std::string, std::string>> temps_;
  std::vector<std::string> schemas_;
  std::map<std::string, std::unique_ptr<TableInfo>, std::less<>> tables_;  // "DB.STORED"
};

}  // namespace ora::detail
