#include "Catalog.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>

#include "Unicode.h"

namespace ora::detail {

void parseDeclType(std::string_view decl, ColumnDesc& d) {
  std::string t = utf8Upper(decl);
  size_t p = t.find('(');
  std::string base = t.substr(0, p);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  int a = 0, b = -1;
  if (p != std::string::npos) {
    a = std::atoi(t.c_str() + p + 1);
    size_t c = t.find(',', p);
    if (c != std::string::npos) b = std::atoi(t.c_str() + c + 1);
  }
  d.size = 0;
  d.precision = 0;
  d.scale = -1;
  if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "TEXT") {
    d.kind = Kind::Varchar;
    d.size = a;
  } else if (base == "CHAR" || base == "NCHAR") {
    d.kind = Kind::Char;
    d.size = a > 0 ? a : 1;
  } else if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "FLOAT" ||
             base == "INTEGER" || base == "INT" || base == "REAL") {
    d.kind = Kind::Number;
    d.precision = a;
    d.scale = b < 0 && a > 0 ? 0 : b;
    if (base == "INTEGER" || base == "INT") d.precision = 38, d.scale = 0;
  } else if (base == "DATE" || base == "TIMESTAMP") {
    d.kind = Kind::Date;
  } else if (base == "BLOB" || base == "RAW" || base == "LONG RAW") {
    d.kind = Kind::Blob;
  } else if (base == "CLOB" || base == "LONG" || base == "NCLOB") {
    d.kind = Kind::Clob;
  } else {
    d.kind = Kind::Unknown;
  }
}

const ColumnDesc* TableInfo::find(std::string_view upperName) const {
  for (const auto& c : columns)
    if (c.column == upperName) return &c;
  return nullptr;
}

void Catalog::setTempTables(std::vector<std::pair<std::string, std::string>> schemaTable) {
  temps_ = std::move(schemaTable);
}

bool Catalog::isTempTable(std::string_view schema, std::string_view table) const {
  for (const auto& [s, t] : temps_)
    if (s == schema && t == table) return true;
  return false;
}

std::string Catalog::tempSchemaOf(std::string_view table) const {
  for (const auto& [s, t] : temps_)
    if (t == table) return s;
  return {};
}

const TableInfo* Catalog::table(std::string_view schemaIn, std::string_view tableIn) {
  std::string schema = utf8Upper(schemaIn), table = utf8Upper(tableIn);
  if (schema == "TEMP") schema = tempSchemaOf(table);
  if (!schema.empty()) {
    if (isTempTable(schema, table)) return load("temp", schema, table);
    return load(schema, schema, table);
  }
  std::string ts = tempSchemaOf(table);
  if (!ts.empty()) return load("temp", ts, table);
  if (auto* t = load("main", "", table)) return t;
  // Then the attached schemas in attach order, as SQLite resolves an unqualified name.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA database_list", -1, &st, nullptr) != SQLITE_OK)
    return nullptr;
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  std::vector<std::string> dbs;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (name != "main" && name != "temp") dbs.push_back(name);
  }
  for (const auto& d : dbs)
    if (auto* t = load(d, d, table)) return t;
  return nullptr;
}

const TableInfo* Catalog::load(const std::string& sqliteDb, const std::string& schema,
                               const std::string& table) {
  std::string key = sqliteDb + "." + table;
  if (auto it = tables_.find(key); it != tables_.end()) return it->second.get();
  std::string sql = "PRAGMA \"" + sqliteDb + "\".table_info(\"" + table + "\")";
  sqlite3_stmt* st = nullptr;
  auto info = std::make_unique<TableInfo>();
  info->schema = schema;
  info->table = table;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      ColumnDesc c;
      c.column = utf8Upper(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
      c.name = c.column;
      const unsigned char* decl = sqlite3_column_text(st, 2);
      parseDeclType(decl ? reinterpret_cast<const char*>(decl) : "", c);
      c.schema = schema;
      c.table = table;
      info->columns.push_back(std::move(c));
    }
  }
  sqlite3_finalize(st);
  if (info->columns.empty()) return nullptr;  // absent tables are looked up again next time
  return tables_.emplace(key, std::move(info)).first->second.get();
}

}  // namespace ora::detail
