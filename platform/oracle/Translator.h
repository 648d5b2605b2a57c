// The Oracle-to-SQLite rewrite: one text in, one Translation out, built by a chain of small named
// steps (see translate()). Nothing here touches a database; what the steps need to know about
// the database comes through TranslateEnv.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Lexer.h"
#include "Ora.h"

namespace ora::detail {

struct TableInfo;
class Dialect;

class TranslateEnv {
 public:
  virtual ~TranslateEnv() = default;
  virtual const TableInfo* table(std::string_view schema, std::string_view table) = 0;
  virtual bool isSchema(std::string_view upperName) const = 0;
  virtual bool isTempTable(std::string_view schema, std::string_view table) const = 0;
  // The SQLite name under which a registered function is callable on this connection.
  virtual std::string functionName(const FunctionDef& f) = 0;
  virtual std::string defaultSchema() const = 0;
  // How the back end that runs the statement writes what differs (Dialect.h).
  virtual const Dialect& dialect() const = 0;
};

enum class StmtKind {
  Query,
  Dml,
  Ddl,
  Block,
  Commit,
  Rollback,
  SetRole,
  CreateSequence,
  CreateUser,
  CreateRole,
  Grant,
  Nothing,  // accepted and without effect (e.g. GRANT of object privileges)
};

struct Translation;

// How a value bound at one place is converted before the back end reads it, where the client
// converts it (Dialect::clientConversion): a text by the session's NLS, as Oracle converts
// text meeting a number or a date.
enum class BoundConversion : unsigned char { None, Number, Date };

// One statement of an anonymous block.
struct BlockItem {
  enum class Type { Call, Sql, Commit, Rollback, Null } type = Type::Null;
  const ProcedureDef* proc = nullptr;
  std::shared_ptr<const Translation> sub;  // Sql: the statement; Call: "SELECT args" or null
  std::vector<int> paramMap;               // sub's parameter i is the block's paramMap[i]
  int args = 0;                            // Call: the arguments given
};

// A constraint name kept for error texts (SQLite's own messages name only the columns).
struct ConstraintName {
  std::string schema, table, columns, name;  // columns: "A,B" upper case
};

// The columns under which a foreign key's name is kept: its child columns as
// "FOREIGN KEY (A,B)", apart from a unique key on the same columns.
inline std::string foreignKeyColumns(const std::string& columns) {
  return "FOREIGN KEY (" + columns + ")";
}

struct Translation {
  StmtKind kind = StmtKind::Dml;
  std::string oracle;  // the text as given
  std::string sql;     // the SQLite text; for statements with secrets a neutral description
  std::vector<std::string> params;  // Oracle parameter names in order of first appearance
  // Where the back end takes a parameter per place (Dialect::parameterPerPlace): the index in
  // `params` of each place's value, in the order of the places.
  std::vector<size_t> places;
  // Per place, where any place's value is converted by the client: how (BoundConversion).
  std::vector<BoundConversion> conversions;
  std::unordered_map<std::string, ColumnDesc> hints;  // select-list expressions by output name
  std::string targetSchema, targetTable;              // the table a DML statement writes
  std::vector<BlockItem> block;
  std::vector<ConstraintName> constraints;  // CREATE TABLE
  // SET ROLE / CREATE USER / CREATE ROLE / GRANT / CREATE SEQUENCE operands.
  std::vector<std::string> names;
  std::string secret;    // a password given in the text; never shown, never cached
  int secretParam = -1;  // or the parameter that holds it
  long long seqStart = 1, seqIncrement = 1;
  std::vector<std::pair<std::string, std::string>> trace;  // step name, SQL after it
};

// Throws TranslateError naming the construct it cannot handle, or OraError for a name that
// cannot be resolved (ORA-00904, ORA-06550).
std::shared_ptr<Translation> translate(std::string_view oracleSql, TranslateEnv& env,
                                       bool keepTrace);

// The heading Oracle gives an unaliased select-list expression: upper case, without blanks.
std::string oracleHeading(const Tokens& t, size_t from, size_t to);

}  // namespace ora::detail
