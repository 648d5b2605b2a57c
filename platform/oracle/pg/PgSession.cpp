#include "pg/PgSession.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "Catalog.h"
#include "Nls.h"
#include "RecentTexts.h"
#include "StatementGuard.h"
#include "TokenScan.h"
#include "Translator.h"
#include "Unicode.h"
#include "pg/PgConnection.h"
#include "pg/PgDialect.h"
#include "pg/PgErrors.h"
#include "pg/PgValue.h"
#include "pg/ServerRoutines.h"
#include "pg/ServerSecurity.h"

namespace ora::pg {

namespace {

using detail::Tok;
using detail::Tokens;

[[noreturn]] void notYet(const std::string& what) {
  throw OraError(3001,
                 "unimplemented feature: " + what + " is not available on the database server yet");
}

struct Cached {
  std::shared_ptr<const detail::Translation> tr;
  std::shared_ptr<const std::vector<ColumnDesc>> columns;  // once described
};

class ServerSession final : public detail::SessionBackend, public detail::TranslateEnv {
 public:
  ServerSession(const std::string& uri, const ConnectOptions& opts, bool administrator)
      : db_(uri, opts.password),
        bdeSession_(opts.bdeSession),
        id_(detail::nextSessionId()),
        administrator_(administrator) {
    user_ = detail::utf8Upper(db_.run("SELECT current_user").value(0, 0).asText());
    for (const auto& s : Registry::instance().schemas()) schemas_.push_back(s.name);
    // Oracle's one-row DUAL, private to the session, ahead of every schema in the search path.
    // An UPDATE that keeps its row as it is (the screens' harmless modify) touches that row, as
    // in Oracle; one that would change it is refused, as on the embedded back end.
    db_.exec(
        "CREATE TEMP VIEW \"DUAL\" AS SELECT CAST('X' AS VARCHAR(1)) AS \"DUMMY\"; "
        "CREATE FUNCTION pg_temp.\"DUAL_KEPT\"() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
        "IF NEW.\"DUMMY\" IS DISTINCT FROM OLD.\"DUMMY\" THEN RAISE EXCEPTION USING ERRCODE = "
        "'VR000', MESSAGE = 'ORA-01031: insufficient privileges'; END IF; RETURN NEW; END$$; "
        "CREATE TRIGGER \"DUAL_KEPT\" INSTEAD OF UPDATE ON pg_temp.\"DUAL\" FOR EACH ROW "
        "EXECUTE FUNCTION pg_temp.\"DUAL_KEPT\"()");
    // The session tables, empty and private to this session, as the embedded back end makes them.
    for (const auto& t : Registry::instance().tempTables())
      db_.exec(detail::translate(detail::qualifiedTempDdl(t), *this, false)->sql);
  }

  pg::PgConnection& db() { return db_; }
  // The administrator's session makes logins and roles, and its DDL stays in its transaction.
  bool administrator() const { return administrator_; }
  // Kept for the 2,000 texts used last; one that carries a password is never kept.
  std::shared_ptr<Cached> translation(std::string_view sql) {
    if (auto* kept = cache_.find(sql)) return *kept;
    auto c = std::make_shared<Cached>();
    c->tr = detail::translate(sql, *this, false);
    if (!c->tr->secret.empty()) return c;
    cache_.put(std::string(sql), c);
    return c;
  }
  // After DDL: what was learned of the tables may be stale.
  void schemaChanged() {
    tables_.clear();
    cache_.clear();
    origins_.clear();
  }
  std::vector<ColumnDesc> describe(const PgResult& r, const detail::Translation& tr);
  // The client's copy of the NLS settings, read again from the server session's after package
  // procedures ran (the conversions made here follow the same settings as the server's).
  void readNls();
  std::string lastTranslationText;

  // SessionBackend
  void attach(Connection&) override {}
  const std::string& directory() const override { return db_.uri(); }
  const std::string& user() const override { return user_; }
  const std::string& bdeSession() const override { return bdeSession_; }
  std::uint64_t id() const override { return id_; }
  std::unique_ptr<detail::StatementBackend> prepare(std::string_view sql,
                                                    std::shared_ptr<Connection> self) override;
  bool inTransaction() const override { return db_.inTransaction(); }
  void startTransaction() override {
    if (inTransaction())
      throw OraError(1453, "SET TRANSACTION must be first statement of transaction");
    db_.begin();
  }
  void commit() override {
    try {
      // A lost session's commit says so (ORA-03113): its transaction is gone.
      if (db_.inTransaction() || !db_.isAlive()) db_.commit();
    } catch (...) {
      nlsSent_.reset();
      throw;
    }
  }
  void rollback() override {
    nlsSent_.reset();  // what the transaction set is undone with it
    if (db_.inTransaction()) db_.rollback();
  }
  // The session's NLS settings as the server's functions read them (vorna.nls_*), sent when
  // they changed since they were last sent.
  void syncNls();
  // The server's clock is the one SYSDATE reads; only an offset from it is not there yet.
  void setClockOffset(double seconds) override {
    if (seconds != 0) notYet("a clock offset");
  }
  double clockOffset() const override { return 0; }
  SessionState& state() override { return state_; }
  char decimalSeparator() const override { return detail::nlsOf(state_).decimal; }
  const std::string& lastTranslation() const override { return lastTranslationText; }
  std::vector<std::pair<std::string, std::string>> translationSteps(std::string_view sql) override {
    auto tr = detail::translate(sql, *this, true);
    if (!tr->secret.empty() || tr->secretParam >= 0) return {};
    auto steps = tr->trace;
    for (const auto& item : tr->block)  // a block's statements, as the embedded back end's
      if (item.sub) steps.insert(steps.end(), item.sub->trace.begin(), item.sub->trace.end());
    return steps;
  }

  // TranslateEnv
  const detail::TableInfo* table(std::string_view schema, std::string_view table) override;
  bool isSchema(std::string_view name) const override {
    return std::find(schemas_.begin(), schemas_.end(), name) != schemas_.end();
  }
  bool isTempTable(std::string_view schema, std::string_view table) const override {
    for (const auto& t : Registry::instance().tempTables())
      if (t.table == table && (schema.empty() || t.schema == schema)) return true;
    return false;
  }
  std::string functionName(const FunctionDef& f) override { return routineName(f.name); }
  std::string defaultSchema() const override { return isSchema(user_) ? user_ : std::string(); }
  const detail::Dialect& dialect() const override { return serverDialect(); }

 private:
  const detail::TableInfo* load(const std::string& schema, const std::string& table);
  // The Oracle schema a session table of that name is registered in; empty for another table.
  std::string tempSchemaOf(const std::string& table) const {
    for (const auto& t : Registry::instance().tempTables())
      if (t.table == table) return t.schema;
    return {};
  }
  void learnColumns(unsigned table);
  static unsigned long long originKey(unsigned table, int col) {
    return (static_cast<unsigned long long>(table) << 16) ^ static_cast<unsigned>(col);
  }

  pg::PgConnection db_;
  std::string user_, bdeSession_;
  std::uint64_t id_;
  bool administrator_;
  SessionState state_;
  // The NLS values last sent (date format, numeric characters, language); the server's
  // defaults hold until something is set.
  std::optional<std::array<std::string, 3>> nlsSent_ = std::array<std::string, 3>{};
  std::vector<std::string> schemas_;
  detail::RecentTexts<std::shared_ptr<Cached>> cache_{detail::kKeptTexts};
  std::unordered_map<std::string, std::unique_ptr<detail::TableInfo>> tables_;  // "S.T"
  std::unordered_map<unsigned long long, ColumnDesc> origins_;  // (table OID, column)
};

void ServerSession::syncNls() {
  static constexpr const char* kNames[] = {session::kNlsDateFormat, session::kNlsNumericCharacters,
                                           session::kNlsLanguage};
  std::array<std::string, 3> now;
  for (size_t i = 0; i < now.size(); ++i) {
    Value v = state_.get(kNames[i]);
    if (v.type() == Value::Type::Text) now[i] = v.asText();
  }
  if (nlsSent_ && *nlsSent_ == now) return;
  const Value params[] = {Value::text(now[0]), Value::text(now[1]), Value::text(now[2])};
  db_.run(
      "SELECT set_config('vorna.nls_date_format', coalesce($1, ''), false), "
      "set_config('vorna.nls_numeric_characters', coalesce($2, ''), false), "
      "set_config('vorna.nls_language', coalesce($3, ''), false)",
      params);
  nlsSent_ = now;
}

const detail::TableInfo* ServerSession::load(const std::string& schema, const std::string& table) {
  std::string key = schema + "." + table;
  if (auto it = tables_.find(key); it != tables_.end()) return it->second.get();
  // A session table lives in the session's own schema, whatever schema the statement names.
  const bool temp = isTempTable(schema, table);
  const Value params[] = {Value::text(temp ? std::string() : schema), Value::text(table)};
  PgResult r = db_.run(
      "SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a JOIN pg_class "
      "c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE (n.nspname = "
      "$1 OR ($1 = '' AND n.oid = pg_my_temp_schema())) AND c.relname = $2 AND a.attnum > 0 AND "
      "NOT a.attisdropped ORDER BY a.attnum",
      params);
  std::unique_ptr<detail::TableInfo> info;
  if (r.rowCount() > 0) {
    info = std::make_unique<detail::TableInfo>();
    info->schema = schema;
    info->table = table;
    for (int i = 0; i < r.rowCount(); ++i) {
      ColumnDesc d;
      detail::parseDeclType(oracleDecl(r.value(i, 1).asText()), d);
      d.column = r.value(i, 0).asText();
      d.schema = schema;
      d.table = table;
      info->columns.push_back(std::move(d));
    }
  }
  return tables_.emplace(key, std::move(info)).first->second.get();
}

const detail::TableInfo* ServerSession::table(std::string_view schema, std::string_view table) {
  if (!schema.empty()) return load(std::string(schema), std::string(table));
  // Unqualified, a session table comes first, as on the embedded back end.
  if (std::string ts = tempSchemaOf(std::string(table)); !ts.empty())
    return load(ts, std::string(table));
  for (const auto& s : schemas_)
    if (const detail::TableInfo* t = load(s, std::string(table))) return t;
  return nullptr;
}

// Every column of a table the server names by its OID, in one round trip, so that a first
// query of a wide table does not ask once per column.
void ServerSession::learnColumns(unsigned table) {
  const Value params[] = {Value::integer(table)};
  PgResult o = db_.run(
      "SELECT a.attnum, n.nspname, c.relname, a.attname, format_type(a.atttypid, a.atttypmod) "
      "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = "
      "c.relnamespace WHERE a.attrelid = $1 AND a.attnum > 0 AND NOT a.attisdropped",
      params);
  for (int i = 0; i < o.rowCount(); ++i) {
    ColumnDesc origin;
    detail::parseDeclType(oracleDecl(o.value(i, 4).asText()), origin);
    std::string schema = o.value(i, 1).asText();
    origin.table = o.value(i, 2).asText();
    // A session table names the schema it is registered in; the session's other objects (DUAL)
    // none, as the embedded back end describes them.
    origin.schema = schema.rfind("pg_temp", 0) == 0 ? tempSchemaOf(origin.table) : schema;
    origin.column = o.value(i, 3).asText();
    origins_.emplace(originKey(table, static_cast<int>(o.value(i, 0).asInteger())),
                     std::move(origin));
  }
}

// The rewrite's description of an expression by its heading. The server keeps a name to 63
// bytes: a heading it cut short is the one hint that starts with it.
const ColumnDesc* hintOf(const detail::Translation& tr, const std::string& name) {
  if (auto h = tr.hints.find(name); h != tr.hints.end()) return &h->second;
  constexpr size_t kNameLimit = 63;
  if (name.size() != kNameLimit) return nullptr;
  const ColumnDesc* found = nullptr;
  for (const auto& [heading, d] : tr.hints)
    if (heading.size() > kNameLimit && heading.compare(0, kNameLimit, name) == 0) {
      if (found) return nullptr;
      found = &d;
    }
  return found;
}

// Plain table columns get their table's description from the catalogue, an expression the
// rewrite's hint: as the embedded back end describes them.
std::vector<ColumnDesc> ServerSession::describe(const PgResult& r, const detail::Translation& tr) {
  std::vector<ColumnDesc> built(static_cast<size_t>(r.columnCount()));
  for (int i = 0; i < r.columnCount(); ++i) {
    ColumnDesc& d = built[static_cast<size_t>(i)];
    d.name = r.columnName(i);
    const unsigned table = r.columnTable(i);
    const int col = r.columnTableColumn(i);
    if (table != 0 && col > 0) {
      const unsigned long long key = originKey(table, col);
      auto it = origins_.find(key);
      if (it == origins_.end()) {
        learnColumns(table);
        it = origins_.find(key);
        if (it == origins_.end()) it = origins_.emplace(key, ColumnDesc()).first;
      }
      std::string name = std::move(d.name);
      d = it->second;
      d.name = std::move(name);
    } else if (auto h = hintOf(tr, d.name); h) {
      d = *h;
    }
  }
  return built;
}

void ServerSession::readNls() {
  PgResult r = db_.run(
      "SELECT current_setting('vorna.nls_numeric_characters', true), "
      "current_setting('vorna.nls_date_format', true), current_setting('vorna.nls_language', "
      "true)");
  const char* names[] = {session::kNlsNumericCharacters, session::kNlsDateFormat,
                         session::kNlsLanguage};
  for (int i = 0; i < 3; ++i) {
    Value v = r.value(0, i);
    if (v.isNull() || v.asText().empty())
      state_.erase(names[i]);
    else
      state_.set(names[i], std::move(v));
  }
}

class ServerStatement final : public detail::StatementBackend {
 public:
  ServerStatement(std::shared_ptr<Connection> conn, ServerSession& s,
                  std::shared_ptr<Cached> cached)
      : conn_(std::move(conn)), s_(s), cached_(std::move(cached)), tr_(cached_->tr) {
    binds_.resize(tr_->params.size());
    using K = detail::StmtKind;
    switch (tr_->kind) {
      case K::Query:
      case K::Dml:
      case K::Ddl:
      case K::Commit:
      case K::Rollback:
      case K::Nothing:
        break;
      case K::CreateSequence:
        if (tr_->names.size() < 2) notYet("this sequence statement");
        break;
      case K::SetRole:
      case K::CreateUser:
      case K::CreateRole:
      case K::Grant:
        break;
      case K::Block:
        for (const auto& item : tr_->block)
          calls_.push_back(item.type == detail::BlockItem::Type::Call ? callSql(item)
                                                                      : std::string());
        break;
    }
    // What the statement runs stays prepared on the server for as long as it lives.
    if (tr_->kind == K::Query || tr_->kind == K::Dml) held_.emplace_back(s_.db(), tr_->sql);
    for (size_t n = 0; n < tr_->block.size(); ++n) {
      const detail::BlockItem& item = tr_->block[n];
      if (item.type == detail::BlockItem::Type::Sql) held_.emplace_back(s_.db(), item.sub->sql);
      if (item.type == detail::BlockItem::Type::Call) held_.emplace_back(s_.db(), calls_[n]);
    }
  }

  const std::string& sql() const override { return tr_->oracle; }
  const std::vector<std::string>& params() const override { return tr_->params; }
  void bind(size_t i, Value v) override { binds_[i] = std::move(v); }
  void clearBindings() override {
    for (auto& b : binds_) b = Value();
  }
  bool isQuery() const override { return tr_->kind == detail::StmtKind::Query; }

  // As on the embedded back end, an error's detail names the statement as translated (its
  // values are parameters), never a value: the server's own words may quote one.
  void execute() override {
    try {
      run();
    } catch (OraError& e) {
      const std::string detail = e.detail() + (e.detail().empty() ? "" : ": ") + tr_->sql;
      if (std::optional<OraError> named = withColumn(e)) {
        named->setDetail(detail);
        throw *named;
      }
      e.setDetail(detail);
      throw;
    }
  }

  void run() {
    reset();
    rows_ = 0;
    s_.lastTranslationText = tr_->sql;
    s_.syncNls();
    using K = detail::StmtKind;
    switch (tr_->kind) {
      case K::Query:
        result_.emplace(s_.db().run(tr_->sql, placed()));
        describe();
        return;
      case K::Dml:
        result_.emplace(s_.db().run(tr_->sql, placed()));
        rows_ = result_->rowsAffected();
        result_.reset();
        return;
      case K::Ddl:
        // DDL commits what came before, as in Oracle; the administrator's stays in the one
        // transaction that makes a database whole or not at all.
        if (!s_.administrator()) conn_->commit();
        s_.db().run(tr_->sql);  // one statement only, as the embedded back end takes it
        s_.schemaChanged();
        return;
      case K::CreateSequence:
        if (!s_.administrator()) conn_->commit();
        s_.db().run(sequenceSql());
        return;
      case K::SetRole:
        if (tr_->names.empty())
          clearRoles(s_.db());
        else
          setRole(s_.db(), tr_->names[0], password());
        return;
      case K::CreateUser:
      case K::CreateRole:
      case K::Grant:
        administer();
        return;
      case K::Commit:
        conn_->commit();
        return;
      case K::Rollback:
        conn_->rollback();
        return;
      case K::Block:
        runBlock();
        return;
      default:
        return;
    }
  }

  bool next() override {
    if (!result_) return false;
    if (++row_ >= result_->rowCount()) {
      result_.reset();
      onRow_ = false;
      return false;
    }
    onRow_ = true;
    // The row is read in place: its texts stay in the server's result until the next row.
    result_->viewRow(row_, current_, blobs_);
    return true;
  }

  int columnCount() const override { return columns_ ? static_cast<int>(columns_->size()) : 0; }
  const ColumnDesc& column(size_t i) const override { return (*columns_)[i]; }
  ValueView view(int i) const override {
    if (!onRow_) throw OraError(1002, "fetch out of sequence");
    if (i < 0 || static_cast<size_t>(i) >= current_.size())
      throw OraError(1007, "variable not in select list");
    return current_[static_cast<size_t>(i)];
  }
  std::int64_t rowsAffected() const override { return rows_; }
  void reset() override {
    result_.reset();
    row_ = -1;
    onRow_ = false;
  }

 private:
  void describe() {
    if (!cached_->columns) {
      cached_->columns =
          std::make_shared<const std::vector<ColumnDesc>>(s_.describe(*result_, *tr_));
    }
    columns_ = cached_->columns;
  }
  // The server names no column when a written value outgrows its column (ORA-12899, ORA-01438):
  // the error again with the column that a bound value of `SET column = :value` or of an
  // INSERT's VALUES cannot be held in, as the embedded back end names it; nullopt when the
  // error names its column already or no bound value is the one.
  std::optional<OraError> withColumn(const OraError& e) const {
    if ((e.code() != 12899 && e.code() != 1438) ||
        std::string_view(e.what()).find('"') != std::string_view::npos)
      return std::nullopt;
    const detail::TableInfo* table = s_.table(tr_->targetSchema, tr_->targetTable);
    if (!table) return std::nullopt;
    const detail::Nls nls = detail::nlsOf(s_.state());
    for (const auto& [column, param] : writtenParams()) {
      const ColumnDesc* d = table->find(column);
      if (!d || param >= binds_.size()) continue;
      const Value& v = binds_[param];
      const std::string path =
          "\"" + table->schema + "\".\"" + table->table + "\".\"" + d->column + "\"";
      if (e.code() == 12899 && d->size > 0 && v.type() == Value::Type::Text &&
          detail::utf8Length(v.asText()) > static_cast<size_t>(d->size))
        return OraError(12899, "value too large for column " + path +
                                   " (maximum: " + std::to_string(d->size) + ")");
      if (e.code() == 1438 && d->kind == Kind::Number && d->precision > 0 && outgrows(v, *d, nls))
        return OraError(1438,
                        "value larger than specified precision allowed for this column " + path);
    }
    return std::nullopt;
  }
  // Whether a number has more digits before the point than NUMBER(p,s) keeps, as rounded to s.
  static bool outgrows(const Value& v, const ColumnDesc& d, const detail::Nls& nls) {
    std::optional<double> x;
    if (v.type() == Value::Type::Integer || v.type() == Value::Type::Real) x = v.asReal();
    if (v.type() == Value::Type::Text) x = detail::parseNumber(v.asText(), nls);
    if (!x) return false;
    const int scale = d.scale < 0 ? 0 : d.scale;
    return std::fabs(std::round(*x * std::pow(10.0, scale))) >= std::pow(10.0, d.precision);
  }
  // The statement's columns written from a bound value alone, with that parameter's index:
  // `SET column = :value` of an UPDATE, the columns and VALUES of an INSERT.
  std::vector<std::pair<std::string, size_t>> writtenParams() const {
    const Tokens t = detail::lex(tr_->oracle);
    auto paramOf = [&](size_t a, size_t b) -> std::optional<size_t> {
      a = detail::trimFront(t, a, b);
      if (a + 1 != detail::trimBack(t, a, b) || t[a].type != Tok::Param) return std::nullopt;
      std::string name = t[a].text.substr(1);
      if (!name.empty() && name.front() == '"') name = name.substr(1, name.size() - 2);
      for (size_t i = 0; i < tr_->params.size(); ++i)
        if (detail::utf8Upper(tr_->params[i]) == detail::utf8Upper(name)) return i;
      return std::nullopt;
    };
    auto columnOf = [&](size_t a, size_t b) -> std::string {
      a = detail::trimFront(t, a, b);
      b = detail::trimBack(t, a, b);
      if (a >= b || (t[b - 1].type != Tok::Word && t[b - 1].type != Tok::Quoted)) return {};
      return t[b - 1].type == Tok::Word ? detail::utf8Upper(t[b - 1].text)
                                        : detail::identName(t[b - 1]);
    };
    std::vector<std::pair<std::string, size_t>> out;
    const size_t first = detail::nextSolid(t, size_t(-1));
    if (first >= t.size()) return out;
    if (t[first].word("UPDATE")) {
      size_t set = first;
      while (set < t.size() && !t[set].word("SET")) ++set;
      size_t end = set;
      while (end < t.size() && !t[end].word("WHERE")) ++end;
      if (set >= t.size()) return out;
      for (auto [a, b] : detail::splitTopLevel(t, set + 1, end, Tok::Comma)) {
        size_t eq = a;
        while (eq < b && !(t[eq].type == Tok::Op && t[eq].text == "=")) ++eq;
        if (eq >= b) continue;
        if (auto p = paramOf(eq + 1, b)) out.emplace_back(columnOf(a, eq), *p);
      }
    } else if (t[first].word("INSERT")) {
      size_t open = first;
      while (open < t.size() && t[open].type != Tok::LParen) ++open;
      size_t values = open;
      while (values < t.size() && !t[values].word("VALUES")) ++values;
      size_t vopen = detail::nextSolid(t, values);
      if (open >= values || vopen >= t.size() || t[vopen].type != Tok::LParen) return out;
      auto cols = detail::splitTopLevel(t, open + 1, detail::matchParen(t, open), Tok::Comma);
      auto vals = detail::splitTopLevel(t, vopen + 1, detail::matchParen(t, vopen), Tok::Comma);
      for (size_t n = 0; n < cols.size() && n < vals.size(); ++n)
        if (auto p = paramOf(vals[n].first, vals[n].second))
          out.emplace_back(columnOf(cols[n].first, cols[n].second), *p);
    }
    return out;
  }

  // The bound values in the order of their places in the statement, converted where the
  // statement has the client convert them.
  const std::vector<Value>& placed() {
    placed_.resize(tr_->places.size());
    for (size_t i = 0; i < tr_->places.size(); ++i) placed_[i] = binds_[tr_->places[i]];
    converted(*tr_, placed_);
    return placed_;
  }
  void converted(const detail::Translation& tr, std::vector<Value>& values) const {
    std::optional<detail::Nls> nls;
    for (size_t i = 0; i < tr.conversions.size() && i < values.size(); ++i) {
      if (tr.conversions[i] == detail::BoundConversion::None || values[i].isNull()) continue;
      if (!nls) nls = detail::nlsOf(s_.state());
      values[i] = convertedBound(values[i], tr.conversions[i], *nls);
    }
  }
  // The password of SET ROLE, CREATE USER or CREATE ROLE, written in the text or bound.
  std::string password() const {
    if (tr_->secretParam < 0) return tr_->secret;
    const Value& v = binds_.at(static_cast<size_t>(tr_->secretParam));
    return v.type() == Value::Type::Text ? v.asText() : std::string();
  }
  // Logins, roles and grants: the administrator's alone, as on the embedded back end.
  void administer() const {
    if (!s_.administrator()) throw OraError(1031, "insufficient privileges");
    const bool alter = tr_->names.size() > 1 && tr_->names[1] == "ALTER";
    switch (tr_->kind) {
      case detail::StmtKind::CreateUser:
        createLogin(s_.db(), tr_->names[0], password(), alter);
        return;
      case detail::StmtKind::CreateRole:
        createRole(s_.db(), tr_->names[0], password(), alter);
        return;
      default: {
        // Roles, then an empty name, then the grantees.
        const auto& n = tr_->names;
        size_t sep = 0;
        while (sep < n.size() && !n[sep].empty()) ++sep;
        for (size_t r = 0; r < sep; ++r)
          for (size_t g = sep + 1; g < n.size(); ++g) grantRole(s_.db(), n[r], n[g]);
      }
    }
  }

  // The statement that calls a procedure's server function (ServerRoutines.h): the call's own
  // SELECT of its arguments gives each to the function as text. The inner query runs the call
  // once; the outer one reads its outcome, the error's text and the state kept with it.
  static std::string callSql(const detail::BlockItem& item) {
    std::string call = routineName(item.proc->name) + "(", from;
    if (item.sub) {
      std::string names;
      for (int i = 1; i <= item.args; ++i) {
        const std::string col = "\"" + std::to_string(i) + "\"";
        call +=
            (i > 1 ? ", " : "") + std::string("\"ORA$\".\"PLSQL_ARG\"(\"ORA$ARGS\".") + col + ")";
        names += (i > 1 ? ", " : "") + col;
      }
      from = " FROM (" + item.sub->sql + ") AS \"ORA$ARGS\"(" + names + ")";
    }
    return "SELECT \"ORA$CALL\".r[1], \"ORA$CALL\".r FROM (SELECT " + call + ") AS r" + from +
           " OFFSET 0) AS \"ORA$CALL\"";
  }

  // A statement's values of the block's parameters, one per place in the statement.
  std::vector<Value> bindsOf(const detail::BlockItem& item) const {
    std::vector<Value> v;
    if (!item.sub) return v;
    v.reserve(item.sub->places.size());
    for (size_t p : item.sub->places) v.push_back(binds_[static_cast<size_t>(item.paramMap[p])]);
    converted(*item.sub, v);
    return v;
  }

  // The block is one statement: it runs whole or not at all, in a transaction of its own or
  // under a savepoint of the caller's. A COMMIT or ROLLBACK inside ends the transaction it runs
  // in and goes on in a new one; a failed commit raises.
  void runBlock() {
    using T = detail::BlockItem::Type;
    PgConnection& db = s_.db();
    bool own = !db.inTransaction();
    db.exec(own ? "BEGIN" : "SAVEPOINT \"ORA$BLOCK\"");
    bool called = false, nlsStale = false;
    std::string kept;  // the package state a failed procedure keeps (ServerRoutines.h)
    try {
      PgConnection::OneStatement whole(db);  // the block's savepoint covers its statements
      for (size_t n = 0; n < tr_->block.size(); ++n) {
        const detail::BlockItem& item = tr_->block[n];
        switch (item.type) {
          case T::Null:
            break;
          case T::Commit:
          case T::Rollback:
            if (item.type == T::Commit)
              conn_->commit();
            else
              conn_->rollback();
            db.begin();
            own = true;
            break;
          case T::Sql:
            // A procedure before it may have changed the NLS its values convert by.
            if (nlsStale && !item.sub->conversions.empty()) {
              s_.readNls();
              nlsStale = false;
            }
            db.run(item.sub->sql, bindsOf(item));
            break;
          case T::Call: {
            called = nlsStale = true;
            PgResult r = db.run(calls_[n], bindsOf(item));
            if (!r.isNull(0, 0)) {
              kept = r.value(0, 1).asText();
              throw raisedError(r.value(0, 0).asText());
            }
            break;
          }
        }
      }
      if (own)
        conn_->commit();
      else
        db.exec("RELEASE SAVEPOINT \"ORA$BLOCK\"");
    } catch (...) {
      try {
        if (!own)
          db.exec("ROLLBACK TO SAVEPOINT \"ORA$BLOCK\"; RELEASE SAVEPOINT \"ORA$BLOCK\"");
        else if (db.inTransaction())
          db.rollback();
        if (!kept.empty()) {
          const Value state[] = {Value::text(kept)};
          db.run("SELECT \"ORA$\".\"KEEP_STATE\"($1::text[])", state);
        }
        if (called) s_.readNls();
      } catch (const OraError&) {
        // The session is lost: the block's own error says more.
      }
      throw;
    }
    if (called) s_.readNls();
  }

  // CREATE / DROP SEQUENCE on a real sequence of the server.
  std::string sequenceSql() const {
    const std::string& seq = tr_->names[0];
    size_t dot = seq.find('.');
    std::string schema = dot == std::string::npos ? s_.defaultSchema() : seq.substr(0, dot);
    std::string name = dot == std::string::npos ? seq : seq.substr(dot + 1);
    std::string target = serverDialect().objectName(schema, name);
    if (tr_->names[1] == "DROP") return "DROP SEQUENCE " + target;
    return "CREATE SEQUENCE " + target + " INCREMENT BY " + std::to_string(tr_->seqIncrement) +
           " START WITH " + std::to_string(tr_->seqStart) +
           (tr_->seqIncrement < 0 ? " MAXVALUE " + std::to_string(tr_->seqStart) : "");
  }

  std::shared_ptr<Connection> conn_;  // the session outlives its statements
  ServerSession& s_;
  std::shared_ptr<Cached> cached_;
  std::shared_ptr<const detail::Translation> tr_;
  std::vector<Value> binds_, placed_;
  std::vector<std::string> calls_;  // a block's: the call of each procedure, by item
  std::optional<PgResult> result_;
  std::shared_ptr<const std::vector<ColumnDesc>> columns_;
  std::vector<ValueView> current_;  // the row, in place in result_
  std::vector<Bytes> blobs_;        // its bytea cells, decoded
  int row_ = -1;
  bool onRow_ = false;
  std::int64_t rows_ = 0;
  std::vector<PgConnection::Held> held_;
};

std::unique_ptr<detail::StatementBackend> ServerSession::prepare(std::string_view sql,
                                                                 std::shared_ptr<Connection> self) {
  auto cached = translation(sql);
  lastTranslationText = cached->tr->sql;
  return std::make_unique<ServerStatement>(std::move(self), *this, std::move(cached));
}

// The login joins the address as its user parameter, written as a URI's query wants it.
std::string withUser(const std::string& uri, const std::string& user) {
  if (user.empty()) return uri;
  std::string encoded;
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char ch : user) {
    if (std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.') {
      encoded += static_cast<char>(ch);
    } else {
      encoded += '%';
      encoded += hex[ch >> 4];
      encoded += hex[ch & 15];
    }
  }
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "user=" + encoded;
}

}  // namespace

bool isServerAddress(const std::string& target) {
  return target.rfind("postgresql://", 0) == 0;
}

std::unique_ptr<detail::SessionBackend> openServerSession(const std::string& uri,
                                                          const ConnectOptions& opts) {
  return std::make_unique<ServerSession>(withUser(uri, opts.user), opts, false);
}

std::shared_ptr<Connection> openServerAdministrator(const std::string& uri,
                                                    const std::string& password) {
  return detail::BackendAccess::wrap(
      std::make_unique<ServerSession>(uri, ConnectOptions{"", password}, true));
}

PgConnection& serverConnection(Connection& c) {
  auto* s = dynamic_cast<ServerSession*>(&detail::BackendAccess::of(c));
  if (!s) throw std::logic_error("the connection is not on a database server");
  return s->db();
}

}  // namespace ora::pg
