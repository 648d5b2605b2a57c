// The inside of a Connection: everything a statement, an SQL function or a block needs to reach
// while it runs. SQL functions get a Session* as their user data.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Backend.h"
#include "Catalog.h"
#include "Dialect.h"
#include "Nls.h"
#include "Ora.h"
#include "RecentTexts.h"
#include "Sequences.h"
#include "Translator.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ora::detail {

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const;
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

struct DbDeleter {
  void operator()(sqlite3* db) const;
};
using DbPtr = std::unique_ptr<sqlite3, DbDeleter>;

// A translation and, once a statement of it was prepared, the description of its result
// columns: the session caches both together, so a repeated prepare rebuilds neither.
struct CachedTranslation {
  std::shared_ptr<const Translation> tr;
  std::shared_ptr<const std::vector<ColumnDesc>> columns;  // null until first described
};

// A query stepped part-way holds its session's read snapshot of the database. A write cannot
// start from a snapshot that another session's commit has made stale, so before such a write
// detach() reads the query's remaining rows into memory and ends the snapshot; the query goes on
// from memory.
class OpenQuery {
 public:
  virtual void detach() = 0;

 protected:
  ~OpenQuery() = default;
};

class Session final : public TranslateEnv {
 public:
  Session();
  ~Session() override;

  // TranslateEnv
  const TableInfo* table(std::string_view schema, std::string_view table) override;
  bool isSchema(std::string_view upperName) const override;
  bool isTempTable(std::string_view schema, std::string_view table) const override;
  std::string functionName(const FunctionDef& f) override;
  std::string defaultSchema() const override;
  const Dialect& dialect() const override { return sqliteDialect(); }

  // Kept for the 2,000 texts used last; one that carries a password is never kept.
  std::shared_ptr<CachedTranslation> translation(std::string_view oracleSql);
  // A prepared statement of `sql`, idle from the cache or new; give it back with release().
  StmtPtr acquire(const std::string& sql);
  void release(const std::string& sql, StmtPtr st);
  // After DDL: what was learned of the schema may be stale.
  void schemaChanged();

  // Throws the error of the last failed SQLite call: a pending error of a C++ function first.
  // `failed` is the statement that failed, reset with its bindings, when it may be run again to
  // tell which foreign key a DELETE ran into.
  [[noreturn]] void fail(int rc, const Translation* tr, sqlite3_stmt* failed = nullptr);
  void exec(const char* sql);  // internal statements without parameters
  // Steps a statement that writes; a stale snapshot of open queries is given up and the step
  // run again when the session is in autocommit.
  int stepWrite(sqlite3_stmt* st);
  void execWrite(const char* sql);  // BEGIN IMMEDIATE and the like, likewise
  // Runs the statement that commits (COMMIT, or the RELEASE of the savepoint that began the
  // transaction). A commit that fails (a full disk, an I/O error) rolls the transaction back and
  // throws, saying so: nothing of it stays pending to be lost by a later statement.
  void commitWith(const std::string& sql);
  // The transaction begun by startTransaction ends (committed, rolled back, or by DDL).
  void endTransaction() { userTransaction = transactionLost = false; }
  void detachQueries();
  Nls nls() const;
  // The name recorded for a constraint of schema.table on `columns`; empty when none was.
  std::string recordedConstraint(const std::string& schema, const std::string& table,
                                 const std::string& columns);

  // A role's schemas are reached only while the role is enabled, or from the administrative
  // session (the one that created the database), which also alone changes accounts and roles.
  bool mayReach(std::string_view schema) const;
  // The schema of a qualified object name ("VORNA.PKG_VORNA.SET_EMPRESA").
  bool mayReachObject(std::string_view qualifiedName) const;
  // While one lives, statements are the engine's own (its catalogue, PRAGMA table_info): the
  // authorizer lets them through.
  struct Internal {
    explicit Internal(Session& s) : s_(s) { ++s_.internal; }
    ~Internal() { --s_.internal; }
    Internal(const Internal&) = delete;
    Internal& operator=(const Internal&) = delete;

   private:
    Session& s_;
  };

  DbPtr db;
  Connection* self = nullptr;
  std::string dir, user, bdeSession;
  std::uint64_t id = 0;
  double clockOffset = 0;
  SessionState state;
  std::unique_ptr<Catalog> catalog;
  Sequences sequences;
  std::unordered_map<std::string, long long> currval;
  std::exception_ptr pending;  // an error raised inside an SQL function
  std::string lastTranslation;
  std::vector<std::string> schemas;
  std::vector<std::string> enabledRoles;
  std::unordered_map<std::string, std::string> schemaRoles;  // schema -> the role that opens it
  bool admin = false;
  int internal = 0;
  int blockDepth = 0;
  // A transaction begun by startTransaction; lost when SQLite rolled it back after a failed
  // write. A lost one goes on as a new transaction that can only be rolled back, so that what
  // the session writes next is never committed by itself as if the transaction still held.
  bool userTransaction = false, transactionLost = false;
  std::vector<OpenQuery*> openQueries;

 private:
  std::string blockingForeignKey(sqlite3_stmt* failed, const std::string& schema,
                                 const std::string& parent);
  std::string orphanedKey(const std::string& schema, const std::string& parent);

  RecentTexts<std::shared_ptr<CachedTranslation>> translations_{kKeptTexts};
  std::unordered_map<std::string, std::vector<StmtPtr>> idle_;
  size_t idleCount_ = 0;
  std::unordered_set<std::string> functions_;  // registered functions made callable
};

}  // namespace ora::detail

namespace ora::detail {

// Binds values by position (map: statement parameter i takes values[map[i]]); '' binds as NULL.
void bindValues(Session& s, sqlite3_stmt* st, const std::vector<Value>& values,
                const std::vector<int>* map);
void runBlock(Session& s, const Translation& tr, const std::vector<Value>& binds);
// SET ROLE, CREATE USER / ROLE, GRANT, CREATE / DROP SEQUENCE.
void runAdministrative(Session& s, const Translation& tr, const std::vector<Value>& binds);

}  // namespace ora::detail

namespace ora::detail {

// The embedded back end of a Connection: a Session over the database folder.
struct SqliteConnection final : SessionBackend {
  Session s;

  void attach(Connection& self) override { s.self = &self; }
  const std::string& directory() const override { return s.dir; }
  const std::string& user() const override { return s.user; }
  const std::string& bdeSession() const override { return s.bdeSession; }
  std::uint64_t id() const override { return s.id; }
  std::unique_ptr<StatementBackend> prepare(std::string_view oracleSql,
                                            std::shared_ptr<Connection> self) override;
  bool inTransaction() const override;
  void startTransaction() override;
  void commit() override;
  void rollback() override;
  void setClockOffset(double seconds) override { s.clockOffset = seconds; }
  double clockOffset() const override { return s.clockOffset; }
  SessionState& state() override { return s.state; }
  char decimalSeparator() const override { return s.nls().decimal; }
  const std::string& lastTranslation() const override { return s.lastTranslation; }
  std::vector<std::pair<std::string, std::string>> translationSteps(
      std::string_view oracleSql) override;
};

// A prepared statement: its translation, its SQLite statement from the session's cache, its
// bound values and the description of its columns.
struct SqliteStatement final : StatementBackend, OpenQuery {
  std::shared_ptr<Connection> conn;  // the session outlives its statements
  Session* s = nullptr;
  std::shared_ptr<CachedTranslation> cached;
  std::shared_ptr<const Translation> tr;
  StmtPtr st;
  std::vector<Value> binds;
  std::shared_ptr<const std::vector<ColumnDesc>> columns;
  bool rowPending = false, onRow = false;
  std::int64_t rows = 0;
  // A detached query: its rows from the current one on, and the error that ended the reading.
  bool detached = false;
  std::vector<std::vector<Value>> rest;
  size_t restPos = 0;
  std::exception_ptr restError;

  ~SqliteStatement() override;
  bool runsSql() const {
    auto k = tr->kind;
    return k == StmtKind::Query || k == StmtKind::Dml || k == StmtKind::Ddl;
  }
  void describe();
  void recordConstraints();
  void open() { s->openQueries.push_back(this); }
  void close();  // the query no longer holds a snapshot; its rows in memory go too
  void detach() override;

  const std::string& sql() const override { return tr->oracle; }
  const std::vector<std::string>& params() const override { return tr->params; }
  void bind(size_t i, Value v) override { binds[i] = std::move(v); }
  void clearBindings() override {
    for (auto& b : binds) b = Value();
  }
  bool isQuery() const override { return tr->kind == StmtKind::Query; }
  void execute() override;
  bool next() override;
  int columnCount() const override { return columns ? static_cast<int>(columns->size()) : 0; }
  const ColumnDesc& column(size_t i) const override { return (*columns)[i]; }
  ValueView view(int i) const override;
  std::int64_t rowsAffected() const override { return rows; }
  void reset() override;
};

}  // namespace ora::detail
