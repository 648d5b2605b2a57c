#include "Catalog.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>

#include "Database.h"
#include "Lexer.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::detail {

std::string qualifiedTempDdl(const TempTableDef& t) {
  Tokens tk = lex(t.ddl);
  for (size_t i = 0; i < tk.size(); ++i)
    if (tk[i].word("TABLE")) {
      size_t n = nextSolid(tk, i);
      size_t e = n + 1;
      if (e + 1 < tk.size() && tk[e].type == Tok::Dot) e += 2;  // already qualified
      Tokens out(tk.begin(), tk.begin() + static_cast<long>(n));
      out.push_back({Tok::Word, t.schema + "." + t.table});
      out.insert(out.end(), tk.begin() + static_cast<long>(e), tk.end());
      return join(out);
    }
  throw TranslateError("the session table definition of " + t.schema + "." + t.table);
}

void parseDeclType(std::string_view decl, ColumnDesc& d) {
  std::string t = utf8Upper(decl);
  size_t p = t.find('(');
  std::string base = t.substr(0, p);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  int a = 0, b = 0;
  bool hasScale = false;  // a scale may be negative: NUMBER(5,-2) keeps hundreds
  if (p != std::string::npos) {
    a = std::atoi(t.c_str() + p + 1);
    size_t c = t.find(',', p);
    if (c != std::string::npos) b = std::atoi(t.c_str() + c + 1), hasScale = true;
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
    d.scale = hasScale ? b : a > 0 ? 0 : -1;
    if (base == "INTEGER" || base == "INT") d.precision = 38, d.scale = 0;
    // FLOAT(b) counts binary digits and keeps its fraction: no decimal precision or scale.
    if (base == "FLOAT" || base == "REAL") d.precision = 0, d.scale = -1;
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

std::string Catalog::schemaOf(std::string_view sqliteDb, std::string_view table) const {
  auto [schema, name] = splitStoredName(table);
  if (!schema.empty()) return utf8Upper(schema);
  // Without a database the name is as the statement wrote it: a session table comes first.
  if (sqliteDb.empty() || utf8Upper(sqliteDb) == "TEMP") return tempSchemaOf(utf8Upper(table));
  return {};
}

bool Catalog::isEngineTable(std::string_view sqliteDb, std::string_view table) {
  if (table.find('.') != std::string_view::npos) return false;
  return (sqliteDb.empty() || utf8Upper(sqliteDb) == "MAIN") &&
         utf8Upper(table.substr(0, 4)) == "ORA_";
}

bool Catalog::isDual(std::string_view sqliteDb, std::string_view table) {
  return (sqliteDb.empty() || utf8Upper(sqliteDb) == "MAIN") && utf8Upper(table) == "DUAL";
}

const TableInfo* Catalog::table(std::string_view schemaIn, std::string_view tableIn) {
  std::string schema = utf8Upper(schemaIn), table = utf8Upper(tableIn);
  if (schema == "TEMP") schema = tempSchemaOf(table);
  if (!schema.empty()) {
    if (isTempTable(schema, table)) return load("temp", schema, table, table);
    if (schema == "MAIN") return load("main", "", table, table);
    return load("main", schema, storedName(schema, table), table);
  }
  // Unqualified: a session table, then the engine's own tables, then the schemas in order.
  std::string ts = tempSchemaOf(table);
  if (!ts.empty()) return load("temp", ts, table, table);
  if (table.find('.') != std::string::npos) return nullptr;  // a stored name is not an Oracle one
  if (auto* t = load("main", "", table, table)) return t;
  for (const auto& s : schemas_)
    if (auto* t = load("main", s, storedName(s, table), table)) return t;
  return nullptr;
}

const TableInfo* Catalog::load(const std::string& sqliteDb, const std::string& schema,
                               const std::string& stored, const std::string& table) {
  std::string key = sqliteDb + "." + stored;
  if (auto it = tables_.find(key); it != tables_.end()) return it->second.get();
  std::string sql = "PRAGMA \"" + sqliteDb + "\".table_info(\"" + stored + "\")";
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
