// The Oracle-dialect engine over SQLite: the process-wide database engine that the host and
// every plug-in share. A Connection is the "handle" a BDE database component adopts.
//
// Everything here is exported from libvornadb.so; sqlite3.h stays out of this header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#define ORA_API __attribute__((visibility("default")))

namespace ora {

// ---------------------------------------------------------------------------------------------
// Values

using Bytes = std::vector<unsigned char>;

// A value as the engine stores and returns it. Dates are kept as days since 30/12/1899 with the
// time of day as the fraction (the platform's TDateTime), in a Real; the column's declared kind
// says it is a date.
class ORA_API Value {
 public:
  enum class Type { Null, Integer, Real, Text, Blob };

  Value() = default;
  static Value integer(std::int64_t v);
  static Value real(double v);
  static Value text(std::string v);  // UTF-8
  static Value blob(Bytes v);

  Type type() const;
  bool isNull() const { return type() == Type::Null; }
  std::int64_t asInteger() const;     // Integer, or Real truncated; throws OraError otherwise
  double asReal() const;              // Integer or Real; throws OraError otherwise
  const std::string& asText() const;  // Text only; throws OraError otherwise
  const Bytes& asBlob() const;        // Blob only; throws OraError otherwise

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, std::int64_t, double, std::string, Bytes> v_;
};

// A value read in place, without a copy of its text or bytes: valid while what it was read from
// (a statement's current row, a Value) stays as it is.
struct ORA_API ValueView {
  Value::Type type = Value::Type::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;  // Text and Blob

  static ValueView of(const Value& v);
  bool isNull() const { return type == Value::Type::Null; }
  Value toValue() const;
};

// ---------------------------------------------------------------------------------------------
// Errors

// An error in Oracle's form: code 1722 prints as "ORA-01722: invalid number". The text names
// what failed; it never carries the statement or a bound value.
class ORA_API OraError : public std::runtime_error {
 public:
  OraError(int code, const std::string& text);  // what() == "ORA-%05d: " + text
  int code() const { return code_; }
  // For the developer's trace only: the statement after translation, never shown to a user.
  const std::string& detail() const { return detail_; }
  void setDetail(std::string d) { detail_ = std::move(d); }

 private:
  int code_;
  std::string detail_;
};

// The dialect rewrite could not handle a construct: says which one. Nothing has run.
class ORA_API TranslateError : public OraError {
 public:
  explicit TranslateError(const std::string& construct);  // code 900 ("invalid SQL statement")
};

// ---------------------------------------------------------------------------------------------
// Column description

// The declared kind of a result column, from the schema's Oracle-style types.
enum class Kind { Unknown, Varchar, Char, Number, Date, Blob, Clob, RowId };

struct ColumnDesc {
  std::string name;  // as Oracle names it: unquoted names and expressions upper case
  Kind kind = Kind::Unknown;
  int size = 0;       // VARCHAR2(n)/CHAR(n): n; 0 when not known
  int precision = 0;  // NUMBER(p,s): p; 0 when not given
  int scale = -1;     // NUMBER(p,s): s; -1 when not given
  // Origin, when the column is a plain table column (upper case); empty otherwise.
  std::string schema, table, column;
};

// ---------------------------------------------------------------------------------------------
// Statements

class Connection;

// One prepared Oracle statement (a SELECT, a DML statement, an anonymous block, COMMIT,
// ROLLBACK, SET ROLE, ...). Parameters are `:name` or `:1` in the text; a name used twice is one
// parameter. Binding is by position in order of first appearance.
class ORA_API Statement {
 public:
  virtual ~Statement();

  const std::string& sql() const;  // the Oracle text as given
  int paramCount() const;
  const std::string& paramName(int i) const;    // without the colon, as written
  int paramIndex(std::string_view name) const;  // case-insensitive; -1 when absent
  // An empty text binds as Null (Oracle stores '' as NULL).
  void bind(int i, const Value& v);
  void clearBindings();

  bool isQuery() const;  // returns rows
  // Runs the statement from the start with the current bindings. For a query it positions
  // before the first row; call next(). Otherwise it runs to completion.
  void execute();
  bool next();  // a query's next row; false at the end
  int columnCount() const;
  const ColumnDesc& column(int i) const;
  Value value(int i) const;           // of the current row
  ValueView view(int i) const;        // the same in place, valid until next() or reset()
  std::int64_t rowsAffected() const;  // DML: rows the last execute touched
  void reset();                       // ends a running query (releases its read lock)

 private:
  friend class Connection;
  struct Impl;
  explicit Statement(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------------------------
// Sessions

struct ConnectOptions {
  std::string user;      // the login; checked against the database's users
  std::string password;  // never logged, never part of an error text
  // The BDE session the connection belongs to ("Default" unless a host opens another).
  std::string bdeSession = "Default";
};

// Per-session state that packages keep (PKG_VORNA's company and rights, NLS settings, enabled
// roles). Packages read and write it by name; it dies with the connection.
struct SessionState;

namespace detail {
struct BackendAccess;
}

// One database session: a SQLite connection to the database file that holds every schema, or a
// session on a database server.
// Each statement commits by itself unless a transaction was started.
class ORA_API Connection : public std::enable_shared_from_this<Connection> {
 public:
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens a session on the database directory `dir` (see Database::create), or, when `dir`
  // starts with postgresql://, on that database server (a libpq URI without a password: the
  // password is opts.password; opts.user, when given, is the login).
  static std::shared_ptr<Connection> open(const std::string& dir, const ConnectOptions& opts);

  const std::string& directory() const;
  const std::string& user() const;
  const std::string& bdeSession() const;
  std::uint64_t id() const;  // unique within the process

  // The translation of a text is cached; a prepared statement of the same text is reused when
  // it is not in use.
  std::unique_ptr<Statement> prepare(std::string_view oracleSql);
  // Runs one statement with positional values; returns rows affected.
  std::int64_t execute(std::string_view oracleSql, std::span<const Value> params = {});
  // Runs a query and returns the first column of the first row, or Null without rows.
  Value scalar(std::string_view oracleSql, std::span<const Value> params = {});

  bool inTransaction() const;
  void startTransaction();  // ORA error when one is active
  void commit();
  void rollback();

  // Seconds added to the local clock to give the server's SYSDATE (tests and the host use it).
  void setClockOffset(double seconds);
  double clockOffset() const;

  SessionState& state();
  char decimalSeparator() const;  // the session's NLS decimal separator

  // The text of the last statement translated, for the developer's trace.
  const std::string& lastTranslation() const;
  // For debugging the dialect: the SQL after each rewrite step (step name, text), without
  // running anything. Statements that carry a password give no steps.
  std::vector<std::pair<std::string, std::string>> translationSteps(std::string_view oracleSql);

 private:
  friend class Statement;
  friend class Database;
  friend struct detail::BackendAccess;
  struct Impl;
  explicit Connection(std::unique_ptr<Impl> impl);
  static std::shared_ptr<Connection> openSession(const std::string& dir, const ConnectOptions& opts,
                                                 bool admin);
  std::unique_ptr<Impl> impl_;
};

// Named per-session values, e.g. "PKG_VORNA.EMPRESA", "NLS_NUMERIC_CHARACTERS".
struct ORA_API SessionState {
  Value get(const std::string& name) const;  // Null when never set
  void set(const std::string& name, Value v);
  void erase(const std::string& name);
  std::vector<std::pair<std::string, Value>> items;
};

// The names of the session values the engine itself converts by.
namespace session {
inline constexpr const char* kNlsNumericCharacters =
    "NLS_NUMERIC_CHARACTERS";                                     // ",." decimal, group
inline constexpr const char* kNlsDateFormat = "NLS_DATE_FORMAT";  // "DD/MM/YYYY"
inline constexpr const char* kNlsLanguage = "NLS_LANGUAGE";
}  // namespace session

// ---------------------------------------------------------------------------------------------
// Database objects written in C++: package procedures and functions, registered process-wide
// before the first connection opens. Names are upper case and fully qualified
// ("VORNA.PKG_VORNA.SET_EMPRESA"; a stand-alone procedure "VORNA.SET_NLS_PARAMETERS").

using ProcedureFn = std::function<void(Connection&, std::span<const Value> args)>;
using FunctionFn = std::function<Value(Connection&, std::span<const Value> args)>;

struct FunctionDef {
  std::string name;
  int minArgs = 0, maxArgs = 0;
  Kind result = Kind::Unknown;  // the kind a result column of this function gets
  FunctionFn fn;
};

struct ProcedureDef {
  std::string name;
  int minArgs = 0, maxArgs = 0;
  ProcedureFn fn;
};

// The schemas of the database, in the order an unqualified table name is looked for in them.
struct SchemaDef {
  std::string name;  // "VORNA", "VORNA_FIS", ...
  // The role a session must have enabled to reach the schema's objects; empty: any session.
  std::string role;
};

// A global temporary table: rows are private to the session (created empty in each session from
// the DDL given, with the table name unqualified).
struct TempTableDef {
  std::string schema, table;  // "VORNA", "VORNA_SESSION"
  std::string ddl;            // "CREATE TABLE VORNA_SESSION (NAME VARCHAR2(100), ...)"
};

// How a procedure or function written in C++ takes argument i, as PL/SQL would.
namespace plsql {
// A number: Null (or a missing argument) stays Null, a whole number becomes an Integer, a text
// converts by the session's NLS decimal separator (ORA-06502 when it is no number).
ORA_API Value numberArg(Connection& c, std::span<const Value> args, std::size_t i);
// A text: Null (or a missing argument) gives "", a number its text by the session's NLS.
ORA_API std::string textArg(Connection& c, std::span<const Value> args, std::size_t i);
}  // namespace plsql

class ORA_API Registry {
 public:
  static Registry& instance();
  void addSchema(SchemaDef s);
  void addFunction(FunctionDef f);
  void addProcedure(ProcedureDef p);
  void addTempTable(TempTableDef t);
  const std::vector<SchemaDef>& schemas() const;
  const FunctionDef* function(std::string_view qualifiedName) const;
  const ProcedureDef* procedure(std::string_view qualifiedName) const;
  const std::vector<TempTableDef>& tempTables() const;

 private:
  Registry();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Creating a database directory: one SQLite file for every schema and the engine's own tables
// (DUAL, users and roles), and one for the sequences (see Database.cpp for the layout).
class ORA_API Database {
 public:
  // Refuses (ORA-01100) a directory that already holds a database file of any kind. Returns
  // the administrative session: the only one that creates, alters and grants users and roles,
  // and that reaches every schema without a role. No login opens another; it ends with the
  // object. The folder and its files are made readable by their owner alone, whatever the umask.
  static std::shared_ptr<Connection> create(const std::string& dir);
  // Whether `dir` holds any database file, whole or not: nothing may be created over it.
  static bool exists(const std::string& dir);
  // The file that holds the schemas.
  static std::string file(const std::string& dir);
  // Adds a login to the database in `dir` or sets its password: the administrator's step before
  // anyone can open a session. Only a salted hash of the password is stored.
  static void createUser(const std::string& dir, const std::string& user,
                         const std::string& password);
  // The work each new password hash of the process takes. Full, the default, is what a stored
  // login keeps; Least is for test programs, which create hundreds of databases. Either way a
  // stored hash is only ever redone with more work than it has, never with less.
  enum class HashWork { Full, Least };
  static void setPasswordHashWork(HashWork work);
};

}  // namespace ora
