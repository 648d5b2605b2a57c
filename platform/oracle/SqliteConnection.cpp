// The embedded back end's session: the SQLite connection with the schemas attached, its caches and
// its state.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "Database.h"
#include "ErrorMap.h"
#include "NumberScale.h"
#include "Security.h"
#include "Session.h"
#include "SqlFunctions.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora {

namespace detail {

void StmtDeleter::operator()(sqlite3_stmt* s) const {
  sqlite3_finalize(s);
}
void DbDeleter::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

Session::Session() : catalog(nullptr) {}
Session::~Session() {
  idle_.clear();  // statements before the connection they belong to
}

const TableInfo* Session::table(std::string_view schema, std::string_view table) {
  // The lookup runs under an Internal guard on the session, as do the engine's own queries in
  // recordedConstraint, blockingForeignKey and recordConstraints.
  Internal own(*this);
  return catalog->table(schema, table);
}

// Access is open to an admin, to an unqualified name, and to a schema with no recorded role or an
// empty one. Any other schema needs one of the enabled roles to equal its role exactly.
bool Session::mayReach(std::string_view schema) const {
  if (admin || schema.empty()) return true;
  auto it = schemaRoles.find(std::string(schema));
  if (it == schemaRoles.end() || it->second.empty()) return true;
  for (const auto& r : enabledRoles)
    if (r == it->second) return true;
  return false;
}

bool Session::mayReachObject(std::string_view qualifiedName) const {
  // A name without a dot is always reachable. Otherwise only the text before the first dot is
  // checked, so "HR.EMP.X" checks schema "HR".
  size_t dot = qualifiedName.find('.');
  return dot == std::string_view::npos || mayReach(qualifiedName.substr(0, dot));
}

bool Session::isSchema(std::string_view name) const {
  for (const auto& s : schemas)
    if (s == name) return true;
  return false;
}

bool Session::isTempTable(std::string_view schema, std::string_view table) const {
  return catalog->isTempTable(schema, table);
}

// A name such as "PKG.FN" becomes "ORA$PKG$FN". It is registered on the connection only the first
// time functions_ takes it, so each name is registered once per session.
std::string Session::functionName(const FunctionDef& f) {
  std::string name = "ORA$" + f.name;
  for (char& c : name)
    if (c == '.') c = '$';
  if (functions_.insert(name).second) registerFunction(*this, f, name);
  return name;
}

std::string Session::defaultSchema() const {
  // The user's name is the default schema only when a schema of exactly that name exists;
  // otherwise the default is empty.
  return isSchema(user) ? user : std::string();
}

std::shared_ptr<CachedTranslation> Session::translation(std::string_view sql) {
  // A hit returns the shared cached entry. A miss translates the text and stores the entry under a
  // copy of the text, unless the translation holds a secret.
  if (auto* kept = translations_.find(sql)) return *kept;
  auto entry = std::make_shared<CachedTranslation>();
  entry->tr = translate(sql, *this, false);
  if (!entry->tr->secret.empty()) return entry;  // a password never stays in a cache
  translations_.put(std::string(sql), entry);
  return entry;
}

namespace {

// The last word or sign of a text, to say where it ended too early.
std::string lastWord(std::string_view sql) {
  // Trailing blanks are skipped. If the last character is a letter, digit or '_', the word is
  // extended back over such characters; otherwise it is that one sign. The result is cut to 30
  // characters, so "SELECT * FROM  " gives "FROM", "WHERE (A = (" gives "(", and blank text gives
  // "nothing".
  size_t e = sql.find_last_not_of(" \t\r\n");
  if (e == std::string_view::npos) return "nothing";
  size_t b = e;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  while (b > 0 && word(sql[e]) && word(sql[b - 1])) --b;
  return std::string(sql.substr(b, std::min<size_t>(e - b + 1, 30)));
}

}  // namespace

StmtPtr Session::acquire(const std::string& sql) {
  // A statement kept idle for the same text is reused and leaves the count of idle statements. An
  // entry whose list has been emptied falls through to a fresh prepare.
  if (auto it = idle_.find(sql); it != idle_.end() && !it->second.empty()) {
    StmtPtr st = std::move(it->second.back());
    it->second.pop_back();
    --idleCount_;
    return st;
  }
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  // Cleared first so that an error left in pending can only come from this prepare; fail then
  // rethrows it instead of SQLite's code.
  pending = nullptr;
  // SQLITE_PREPARE_PERSISTENT marks the statement as long-lived, as it is once kept in the idle
  // cache.
  int rc = sqlite3_prepare_v3(db.get(), sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &raw, &tail);
  StmtPtr st(raw);
  if (rc != SQLITE_OK) {
    if (pending) fail(rc, nullptr);  // refused by the authorizer: its own error
    // ORA-00921 is reworded to name where the text stopped, as in "unexpected end of SQL command
    // after FROM".
    OraError e = mapSqliteError(sqlite3_extended_errcode(db.get()), sqlite3_errmsg(db.get()), {});
    if (e.code() == 921)
      e = OraError(921, std::string("unexpected end of SQL command after ") + lastWord(sql));
    // What SQLite refuses to prepare is a statement it cannot read, never an engine fault.
    if (e.code() == 600 && (sqlite3_extended_errcode(db.get()) & 0xFF) == SQLITE_ERROR)
      e = OraError(900, "invalid SQL statement");
    e.setDetail(sql);
    throw e;
  }
  // SQLite reports success with no statement when the text holds only blanks or comments.
  if (!st) throw OraError(900, "invalid SQL statement");
  // SQLite stops after one statement; whatever it left would silently never run.
  if (tail && std::string_view(tail, static_cast<size_t>(sql.data() + sql.size() - tail))
                      .find_first_not_of(" \t\r\n") != std::string_view::npos)
    throw OraError(911, "invalid character: text after the end of the statement");
  return st;
}

// Resetting ends the statement's run and its read, and clearing the bindings makes the next user
// start from NULLs. Both happen even when the statement is then dropped. The limit of 256 counts
// idle statements of all texts together, not per text.
void Session::release(const std::string& sql, StmtPtr st) {
  if (!st) return;
  sqlite3_reset(st.get());
  sqlite3_clear_bindings(st.get());
  if (idleCount_ >= 256) return;  // the cache stays bounded; this one is finalized
  idle_[sql].push_back(std::move(st));
  ++idleCount_;
}

// Both caches are dropped together after a DDL, so no translation made against the old catalog is
// reused.
void Session::schemaChanged() {
  catalog->clear();
  translations_.clear();
}

namespace {

// Embedded double quotes are doubled, so a"b becomes "a""b".
std::string quotedName(const std::string& name) {
  std::string q = "\"";
  for (char ch : name) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return q + "\"";
}

// A NULL column gives the empty string.
std::string columnText(sqlite3_stmt* st, int i) {
  const unsigned char* p = sqlite3_column_text(st, i);
  return p ? reinterpret_cast<const char*>(p) : "";
}

}  // namespace

// The match on schema, table and column list is exact. The result is the name of the first
// matching row, or empty when there is none or the prepare fails.
std::string Session::recordedConstraint(const std::string& schema, const std::string& table,
                                        const std::string& columns) {
  Internal own(*this);
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db.get(),
                     "SELECT NAME FROM main.ORA_CONSTRAINTS WHERE SCHEMA_NAME = ?1 AND "
                     "TABLE_NAME = ?2 AND COLUMNS = ?3",
                     -1, &raw, nullptr);
  StmtPtr st(raw);
  if (!st) return {};
  sqlite3_bind_text(raw, 1, schema.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(raw, 2, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(raw, 3, columns.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(raw) == SQLITE_ROW ? columnText(raw, 0) : std::string();
}

// SQLite says only that some foreign key failed. The DELETE runs again with the checks deferred,
// inside a savepoint that is then rolled back, so nothing of it stays; the child rows it would
// leave without a parent name the key. Only a DELETE is run twice: it takes no sequence value.
std::string Session::blockingForeignKey(sqlite3_stmt* failed, const std::string& schema,
                                        const std::string& parent) {
  Internal own(*this);  // the engine's probe: a savepoint, a pragma, the keys of the schema
  sqlite3* h = db.get();
  // Without the savepoint the DELETE is not run again, and the error is mapped without naming a
  // key.
  if (sqlite3_exec(h, "SAVEPOINT ORA_FK_PROBE", nullptr, nullptr, nullptr) != SQLITE_OK) return {};
  // With deferred checks the repeated DELETE runs to its end inside the savepoint, and the rows it
  // removed stay removed while orphanedKey looks for children without a parent.
  sqlite3_exec(h, "PRAGMA defer_foreign_keys = ON", nullptr, nullptr, nullptr);
  // Any rows the statement yields are stepped over; only the final code counts.
  int rc = sqlite3_step(failed);
  while (rc == SQLITE_ROW) rc = sqlite3_step(failed);
  sqlite3_reset(failed);
  // The search runs only when the DELETE completed, while its effect is still visible.
  std::string name = rc == SQLITE_DONE ? orphanedKey(schema, parent) : std::string();
  // The deletion is undone first, then deferral is turned off, then the savepoint is released;
  // releasing it ends the transaction if the savepoint began one.
  sqlite3_exec(h, "ROLLBACK TO ORA_FK_PROBE", nullptr, nullptr, nullptr);
  sqlite3_exec(h, "PRAGMA defer_foreign_keys = OFF", nullptr, nullptr, nullptr);
  sqlite3_exec(h, "RELEASE ORA_FK_PROBE", nullptr, nullptr, nullptr);
  // An error that a callback left during the repeated run is dropped, so a later fail does not
  // rethrow it.
  pending = nullptr;
  return name;
}

// The first foreign key onto schema.parent that has child rows without a parent.
std::string Session::orphanedKey(const std::string& schema, const std::string& parent) {
  // Tables of the main schema are stored under their own names; any other schema's table is stored
  // under the name storedName gives.
  const bool own = schema.empty() || schema == "MAIN";
  const std::string stored = own ? parent : storedName(schema, parent);
  sqlite3_stmt* raw = nullptr;
  // This lists every table's foreign keys whose parent is the stored name, matched whatever its
  // case. Ordering by table, key id and SEQ puts the columns of each key together and in key
  // order.
  sqlite3_prepare_v2(db.get(),
                     "SELECT M.NAME, F.ID, F.\"from\" FROM main.sqlite_schema M, "
                     "pragma_foreign_key_list(M.NAME) F WHERE M.TYPE = 'table' AND F.\"table\" = "
                     "?1 COLLATE NOCASE ORDER BY M.NAME, F.ID, F.SEQ",
                     -1, &raw, nullptr);
  StmtPtr keys(raw);
  if (!keys) return {};
  sqlite3_bind_text(raw, 1, stored.c_str(), -1, SQLITE_TRANSIENT);
  struct Key {
    std::string child;  // as stored
    int id;
    std::string columns;
  };
  std::vector<Key> found;
  while (sqlite3_step(raw) == SQLITE_ROW) {
    std::string child = columnText(raw, 0);
    int id = sqlite3_column_int(raw, 1);
    std::string col = utf8Upper(columnText(raw, 2));
    // Consecutive rows of the same child and key id are one key, so its columns join as "A,B",
    // upper-cased.
    if (!found.empty() && found.back().child == child && found.back().id == id)
      found.back().columns += "," + col;
    else
      found.push_back({child, id, col});
  }
  std::string checked;
  for (const Key& k : found) {
    // Keys come sorted by child table, so foreign_key_check runs once per child even when a child
    // has several keys onto the parent.
    if (k.child == checked) continue;
    checked = k.child;
    sqlite3_stmt* rawCheck = nullptr;
    std::string check = "PRAGMA main.foreign_key_check(" + quotedName(k.child) + ")";
    sqlite3_prepare_v2(db.get(), check.c_str(), -1, &rawCheck, nullptr);
    StmtPtr violations(rawCheck);
    while (violations && sqlite3_step(rawCheck) == SQLITE_ROW) {
      if (utf8Upper(columnText(rawCheck, 2)) != utf8Upper(stored)) continue;
      int fk = sqlite3_column_int(rawCheck, 3);
      for (const Key& key : found)
        if (key.child == k.child && key.id == fk) {
          // The recorded name is looked up under the child's own schema, or under the parent's
          // schema when the stored child name carries none. When nothing is recorded, the
          // upper-cased child table name stands in.
          auto [childSchema, child] = splitStoredName(key.child);
          child = utf8Upper(child);
          std::string name = recordedConstraint(childSchema.empty() ? schema : childSchema, child,
                                                foreignKeyColumns(key.columns));
          return name.empty() ? child : name;
        }
    }
  }
  return {};
}

void Session::fail(int rc, const Translation* tr, sqlite3_stmt* failed) {
  (void)rc;
  // An error a callback left in pending outranks SQLite's result code. An OraError gets the
  // translated text as detail; any other exception leaves as it is.
  if (pending) {
    std::exception_ptr p = std::exchange(pending, nullptr);
    try {
      std::rethrow_exception(p);
    } catch (OraError& e) {
      if (tr) e.setDetail(tr->sql);
      throw;
    }
  }
  const int ext = sqlite3_extended_errcode(db.get());
  const std::string message = sqlite3_errmsg(db.get());
  ErrorContext ctx;
  ctx.file = databaseFile(dir);
  if (tr) {
    ctx.schema = tr->targetSchema;
    ctx.table = tr->targetTable;
    const std::string& o = tr->sql;
    size_t f = o.find_first_not_of(" \t\r\n");
    // Only translated text that starts with an upper-case DELETE after blanks counts.
    ctx.deleting = f != std::string::npos && o.compare(f, 6, "DELETE") == 0;
    // The probe runs only for a foreign-key failure of a DELETE with a known target table and the
    // failed statement at hand.
    if (ext == SQLITE_CONSTRAINT_FOREIGNKEY && ctx.deleting && failed && !ctx.table.empty())
      ctx.blockingKey = blockingForeignKey(failed, ctx.schema, ctx.table);
  }
  // The lambda holds ctx by reference, so it is valid only while mapSqliteError runs here.
  ctx.constraintName = [this, &ctx](const std::string& table, const std::string& cols) {
    return recordedConstraint(ctx.schema, table, cols);
  };
  OraError e = mapSqliteError(ext, message, ctx);
  if (tr) e.setDetail(tr->sql);
  // SQLite back in autocommit inside a user's transaction means that transaction is gone. The flag
  // is set once, so commit later raises ORA-02091. BEGIN opens a transaction again, so
  // inTransaction stays true until commit or rollback ends it.
  if (userTransaction && !transactionLost && sqlite3_get_autocommit(db.get())) {
    // SQLite gave up the whole transaction (a write to the log failed before the commit).
    transactionLost = true;
    sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
    // The first 11 characters of what() are dropped before the text is reused under the same code.
    std::string text = std::string(e.what()).substr(11);
    OraError lost(e.code(), text + "; the transaction was rolled back");
    lost.setDetail(e.detail());
    throw lost;
  }
  throw e;
}

void Session::exec(const char* sql) {
  char* err = nullptr;
  // SQLite's own message is freed unread; fail reads the connection's error instead.
  int rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) fail(rc, nullptr);
}

int Session::stepWrite(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  // Outside an explicit transaction, an open query's read snapshot can keep a write from starting.
  // detachQueries reads their remaining rows into memory and resets them, and the write is tried
  // once more.
  if (rc == SQLITE_BUSY_SNAPSHOT && !openQueries.empty() && sqlite3_get_autocommit(db.get())) {
    sqlite3_reset(st);
    detachQueries();
    rc = sqlite3_step(st);
  }
  return rc;
}

void Session::execWrite(const char* sql) {
  int rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
  // A transaction already begun on the stale snapshot is rolled back before the queries are
  // detached and the text runs once more.
  if (rc == SQLITE_BUSY_SNAPSHOT && !openQueries.empty()) {
    if (!sqlite3_get_autocommit(db.get()))
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    detachQueries();
    rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) fail(rc, nullptr);
}

void Session::commitWith(const std::string& sql) {
  // Cleared so that only an error raised during this commit is rethrown by fail.
  pending = nullptr;
  int rc = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return;
  // The transaction's end is recorded before the error is raised. A transaction SQLite still holds
  // open is rolled back, and the error is thrown again with the rollback stated.
  endTransaction();
  try {
    fail(rc, nullptr);
  } catch (const OraError& e) {
    if (!sqlite3_get_autocommit(db.get()))
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    OraError failed(e.code(), std::string(e.what()).substr(11) +
                                  "; the commit failed and the transaction was rolled back");
    throw failed;
  }
}

void Session::detachQueries() {
  // Swapping empties openQueries before any detach runs, so a later close of a detached statement
  // finds nothing to erase.
  std::vector<OpenQuery*> open;
  open.swap(openQueries);
  for (OpenQuery* q : open) q->detach();
}

Nls Session::nls() const {
  return nlsOf(state);
}

void bindValues(Session& s, sqlite3_stmt* st, const std::vector<Value>& values,
                const std::vector<int>* map) {
  // Parameter i+1 takes values[(*map)[i]], or values[i] without a map, so the map needs an entry
  // for every parameter. An index past the values binds NULL, and empty text binds NULL as
  // Oracle's empty string is NULL.
  int n = sqlite3_bind_parameter_count(st);
  for (int i = 0; i < n; ++i) {
    size_t from =
        map ? static_cast<size_t>((*map)[static_cast<size_t>(i)]) : static_cast<size_t>(i);
    const Value& v = from < values.size() ? values[from] : Value();
    int rc = SQLITE_OK;
    switch (v.type()) {
      case Value::Type::Null:
        rc = sqlite3_bind_null(st, i + 1);
        break;
      case Value::Type::Integer:
        rc = sqlite3_bind_int64(st, i + 1, v.asInteger());
        break;
      case Value::Type::Real:
        rc = sqlite3_bind_double(st, i + 1, v.asReal());
        break;
      case Value::Type::Text:
        rc = v.asText().empty()
                 ? sqlite3_bind_null(st, i + 1)
                 : sqlite3_bind_text64(st, i + 1, v.asText().data(), v.asText().size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      case Value::Type::Blob:
        rc = sqlite3_bind_blob64(st, i + 1, v.asBlob().data(), v.asBlob().size(), SQLITE_TRANSIENT);
        break;
    }
    // A failed bind is reported through fail with no translation attached.
    if (rc != SQLITE_OK) s.fail(rc, nullptr);
  }
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------

std::shared_ptr<Connection> Connection::openSession(const std::string& dir,
                                                    const ConnectOptions& opts, bool admin) {
  if (!Database::exists(dir))
    throw OraError(1034, "ORACLE not available: there is no database in " + dir);
  // The backend is owned by impl before anything can throw, so a failure below destroys the
  // half-built session.
  auto backend = std::make_unique<detail::SqliteConnection>();
  detail::Session& s = backend->s;
  auto impl = std::make_unique<Impl>();
  impl->backend = std::move(backend);
  s.dir = dir;
  sqlite3* raw = nullptr;
  struct Owner {  // the handle belongs to the session even when the checks fail
    detail::Session& s;
    sqlite3*& raw;
    // Taking the handle in the destructor means even a handle from a failed openChecked is closed
    // through DbDeleter.
    ~Owner() { s.db.reset(raw); }
  };
  {
    Owner owner{s, raw};
    detail::openChecked(&raw, detail::databaseFile(dir), detail::kDatabaseId);
  }
  // A double-quoted name is always a name: one that names nothing is an error, never a text.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // Limits the length of LIKE patterns to the engine's maximum.
  sqlite3_limit(raw, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, detail::kMaxLikePattern);
  s.catalog = std::make_unique<detail::Catalog>(raw);
  // Foreign keys are enforced, LIKE compares case, and temporary tables live in memory.
  s.exec("PRAGMA foreign_keys = ON; PRAGMA case_sensitive_like = ON; PRAGMA temp_store = MEMORY");
  for (const auto& schema : Registry::instance().schemas()) s.schemas.push_back(schema.name);
  s.catalog->setSchemas(s.schemas);
  if (admin) {
    s.user = "SYS";
    s.admin = true;
  } else {
    s.user = detail::logIn(s, opts.user, opts.password);
  }
  for (const auto& schema : Registry::instance().schemas())
    s.schemaRoles[schema.name] = schema.role;
  s.bdeSession = opts.bdeSession;
  s.id = detail::nextSessionId();
  std::vector<std::pair<std::string, std::string>> temps;
  for (const auto& t : Registry::instance().tempTables()) temps.emplace_back(t.schema, t.table);
  s.catalog->setTempTables(std::move(temps));
  detail::registerBuiltins(s);
  detail::registerNumberFit(s);
  s.sequences.open(detail::sequenceFile(dir));
  // The Connection exists and is attached before the temporary tables' DDL is translated and run.
  auto conn = std::shared_ptr<Connection>(new Connection(std::move(impl)));
  conn->impl_->backend->attach(*conn);
  for (const auto& t : Registry::instance().tempTables()) {
    auto tr = detail::translate(detail::qualifiedTempDdl(t), s, false);
    s.exec(tr->sql.c_str());
  }
  // DUAL keeps its row as it is (see the authorizer).
  s.exec(
      "CREATE TEMP TRIGGER ORA_DUAL_KEPT BEFORE UPDATE ON main.DUAL WHEN NEW.DUMMY IS NOT "
      "OLD.DUMMY BEGIN SELECT RAISE(ABORT, 'ORA-01031'); END");
  // Drops whatever the catalog and translation caches took in during setup.
  s.schemaChanged();
  // Armed last, so none of the setup statements above run under the authorizer.
  detail::armAuthorizer(s);
  return conn;
}

namespace detail {

std::unique_ptr<StatementBackend> SqliteConnection::prepare(std::string_view oracleSql,
                                                            std::shared_ptr<Connection> self) {
  auto m = std::make_unique<SqliteStatement>();
  m->conn = std::move(self);
  m->s = &s;
  // The translation may come from the session's cache. A SQLite statement is taken from the idle
  // cache or prepared only when the translation runs SQL; each parameter of the translation gets a
  // bind slot.
  m->cached = s.translation(oracleSql);
  m->tr = m->cached->tr;
  s.lastTranslation = m->tr->sql;
  m->binds.resize(m->tr->params.size());
  if (m->runsSql()) {
    m->st = s.acquire(m->tr->sql);
    m->describe();
  }
  return m;
}

bool SqliteConnection::inTransaction() const {
  // SQLite outside autocommit means a transaction is open.
  return sqlite3_get_autocommit(s.db.get()) == 0;
}

void SqliteConnection::startTransaction() {
  if (inTransaction())
    throw OraError(1453, "SET TRANSACTION must be first statement of transaction");
  // BEGIN IMMEDIATE takes the write lock at once; execWrite retries it after detaching open
  // queries.
  s.execWrite("BEGIN IMMEDIATE");
  s.userTransaction = true;
}

void SqliteConnection::commit() {
  if (s.transactionLost) {
    rollback();
    throw OraError(2091, "transaction rolled back: a write of it failed earlier");
  }
  s.endTransaction();
  // endTransaction runs before COMMIT; COMMIT is issued only while SQLite still holds a
  // transaction.
  if (inTransaction()) s.commitWith("COMMIT");
}

void SqliteConnection::rollback() {
  s.endTransaction();
  if (inTransaction()) s.exec("ROLLBACK");
}

std::vector<std::pair<std::string, std::string>> SqliteConnection::translationSteps(
    std::string_view sql) {
  // Translated with the trace on. Nothing is shown for a statement carrying a secret or a secret
  // parameter; otherwise the block's sub-statements add their steps after the statement's own.
  auto tr = translate(sql, s, true);
  if (!tr->secret.empty() || tr->secretParam >= 0) return {};
  auto steps = tr->trace;
  for (const auto& item : tr->block)
    if (item.sub)
      for (const auto& st : item.sub->trace) steps.push_back(st);
  return steps;
}

}  // namespace detail

}  // namespace ora
