#include "pg/PgConnection.h"

#include <errno.h>
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "RecentTexts.h"
#include "pg/PgErrors.h"
#include "pg/PgValue.h"

namespace ora::pg {

namespace {

struct Finish {
  void operator()(PGconn* c) const noexcept { PQfinish(c); }
};

struct FreeOptions {
  void operator()(PQconninfoOption* o) const noexcept { PQconninfoFree(o); }
};
using Options = std::unique_ptr<PQconninfoOption, FreeOptions>;

// The session's settings that the conversion of values relies on (see PgValue.h).
constexpr const char* kSessionSettings =
    "SET DateStyle = 'ISO, YMD'; SET TimeZone = 'UTC'; SET bytea_output = 'hex'; "
    "SET extra_float_digits = 1";

std::string optionValue(const PQconninfoOption* o, std::string_view key) {
  for (; o && o->keyword; ++o)
    if (key == o->keyword) return o->val ? o->val : "";
  return {};
}

Options parsedAddress(const std::string& uri) {
  char* err = nullptr;
  Options opts(PQconninfoParse(uri.c_str(), &err));
  // libpq's own words may quote the address: they are not passed on.
  PQfreemem(err);
  return opts;
}

// The address must parse and must not carry a password: it is kept, and may be shown.
void checkAddress(const std::string& uri) {
  Options opts = parsedAddress(uri);
  if (!opts) throw OraError(12154, "TNS:could not resolve the connect identifier specified");
  if (!optionValue(opts.get(), "password").empty())
    throw OraError(12154,
                   "TNS:could not resolve the connect identifier specified: the address carries "
                   "a password, which is given apart from it");
}

// With verbose errors libpq writes a refusal as "... failed: FATAL:  28P01: password ...".
std::string sqlstateIn(std::string_view message) {
  for (size_t at = message.find(":  "); at != std::string_view::npos;
       at = message.find(":  ", at + 1)) {
    std::string_view code = message.substr(at + 3, 6);
    if (code.size() == 6 && code[5] == ':' &&
        code.substr(0, 5).find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
            std::string_view::npos)
      return std::string(code.substr(0, 5));
  }
  return {};
}

// The server's notices (and an unsolicited error before it closes a session) would go to
// stderr by default; what matters of them reaches the caller as errors.
void ignoreNotice(void*, const PGresult*) {}

bool carriesPassword(std::string_view sql) {
  std::string upper(sql);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("PASSWORD") != std::string::npos;
}

// The savepoint each statement runs under inside a transaction, and the session's prepared
// statements that set and release it.
constexpr const char* kSavepoint = "vorna_savepoint";
constexpr const char* kRelease = "vorna_release";

bool succeeded(const PGresult* r) {
  ExecStatusType st = PQresultStatus(r);
  return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
}

struct FreeMem {
  void operator()(char* p) const noexcept { PQfreemem(p); }
};
using LibpqText = std::unique_ptr<char, FreeMem>;

}  // namespace

bool addressCarriesPassword(const std::string& uri) {
  Options opts = parsedAddress(uri);
  return opts && !optionValue(opts.get(), "password").empty();
}

// ---------------------------------------------------------------------------------------------

void PgResult::Clear::operator()(pg_result* r) const noexcept {
  PQclear(r);
}

namespace {

void checkColumn(const PGresult* r, int col) {
  if (col < 0 || col >= PQnfields(r)) throw OraError(1007, "variable not in select list");
}

void checkCell(const PGresult* r, int row, int col) {
  checkColumn(r, col);
  if (row < 0 || row >= PQntuples(r)) throw OraError(1002, "fetch out of sequence");
}

}  // namespace

int PgResult::columnCount() const {
  return PQnfields(r_.get());
}

int PgResult::rowCount() const {
  return PQntuples(r_.get());
}

std::string PgResult::columnName(int col) const {
  checkColumn(r_.get(), col);
  return PQfname(r_.get(), col);
}

unsigned PgResult::columnType(int col) const {
  checkColumn(r_.get(), col);
  return PQftype(r_.get(), col);
}

unsigned PgResult::columnTable(int col) const {
  checkColumn(r_.get(), col);
  return PQftable(r_.get(), col);
}

int PgResult::columnTableColumn(int col) const {
  checkColumn(r_.get(), col);
  return PQftablecol(r_.get(), col);
}

bool PgResult::isNull(int row, int col) const {
  checkCell(r_.get(), row, col);
  return PQgetisnull(r_.get(), row, col) != 0;
}

Value PgResult::value(int row, int col) const {
  if (isNull(row, col)) return {};
  return valueOf(PQftype(r_.get(), col),
                 std::string_view(PQgetvalue(r_.get(), row, col), PQgetlength(r_.get(), row, col)));
}

void PgResult::viewRow(int row, std::vector<ValueView>& cells, std::vector<Bytes>& blobs) const {
  PGresult* r = r_.get();
  const int n = PQnfields(r);
  if (row < 0 || row >= PQntuples(r)) throw OraError(1002, "fetch out of sequence");
  if (types_.empty())
    for (int col = 0; col < n; ++col) types_.push_back(PQftype(r, col));
  cells.resize(static_cast<size_t>(n));
  blobs.resize(static_cast<size_t>(n));
  for (int col = 0; col < n; ++col) {
    const auto c = static_cast<size_t>(col);
    cells[c] =
        PQgetisnull(r, row, col)
            ? ValueView()
            : viewOf(types_[c], std::string_view(PQgetvalue(r, row, col), PQgetlength(r, row, col)),
                     blobs[c]);
  }
}

std::int64_t PgResult::rowsAffected() const {
  const char* n = PQcmdTuples(r_.get());
  return n && *n ? std::stoll(n) : 0;
}

std::string PgResult::status() const {
  return PQcmdStatus(r_.get());
}

// ---------------------------------------------------------------------------------------------

struct PgConnection::Impl {
  std::unique_ptr<PGconn, Finish> conn;
  std::string uri;
  bool lost = false;
  // Prepared statements by their text: the server's name for each and what its parameters are.
  struct Prepared {
    std::string name;
    int params = 0;
    std::vector<ParamKind> kinds;
  };
  // The database's whole-number types ("ORA$".number1 to number18), sorted.
  std::vector<unsigned> whole;
  detail::RecentTexts<Prepared> prepared{detail::kKeptTexts};
  std::unordered_map<std::string, int> held;  // by text: how many Helds keep it
  unsigned long long named = 0;               // prepared statements named so far
  bool guardPrepared = false;                 // kSavepoint and kRelease
  // Nothing ran yet in the transaction begin() began: its first statement needs no savepoint,
  // since a failure can begin the transaction anew.
  bool fresh = false;
  int parts = 0;  // OneStatement scopes open: no savepoint per statement

  void connect(const std::string& password);
  void checkAlive() const {
    if (lost) throw lostConnection();
  }
  PgResult checked(PGresult* raw, std::string_view sql);
  void learnWholeTypes();
  const Prepared& prepare(const std::string& sql);
  PgResult run(const std::string& sql, std::span<const Value> params);
  // The prepared statement `name` of `sql`, described; it makes room for itself first.
  PgResult parse(const std::string& name, const std::string& sql);
  PgResult execute(const Prepared& p, const std::vector<const char*>& values,
                   const std::string& sql);
  // Queues `calls` calls, each giving one result; false when one could not be sent.
  using Send = std::function<bool(PGconn*)>;
  // Sends, in one round trip, the engine's own statements `first` and the calls `send` queues,
  // under the statement's savepoint when the session is in a transaction (as run() says), and
  // gives the results of the calls. A failure rolls back to the savepoint and throws.
  std::vector<PgResult> pipelined(const std::vector<std::string>& first, int calls,
                                  const Send& send, const std::string& sql);
  // The prepared statements beyond the texts kept, least recently used first and never a held
  // one: what DEALLOCATEs them. Each goes from the cache at once.
  std::vector<std::string> overflow();
};

void PgConnection::Impl::connect(const std::string& password) {
  // Keywords before dbname are defaults the address may override; those after it win.
  const char* keys[] = {"connect_timeout", "application_name", "dbname",
                        "password",        "client_encoding",  nullptr};
  const char* values[] = {"10", "vorna", uri.c_str(), password.c_str(), "UTF8", nullptr};
  conn.reset(PQconnectStartParams(keys, values, 1));
  if (!conn) throw std::bad_alloc();
  PGconn* c = conn.get();
  // A refusal's message then carries the SQLSTATE, whatever language the server speaks.
  PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
  PQsetNoticeReceiver(c, ignoreNotice, nullptr);

  Options opts(PQconninfo(c));
  int timeout = std::atoi(optionValue(opts.get(), "connect_timeout").c_str());
  // libpq leaves the wait to whoever polls a connection it starts: the whole attempt, every
  // address of the host included, ends at one deadline.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
  bool timedOut = false;
  PostgresPollingStatusType st = PGRES_POLLING_WRITING;
  while (PQstatus(c) != CONNECTION_BAD && st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
    pollfd p{PQsocket(c), static_cast<short>(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    int wait = -1;
    if (timeout > 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        timedOut = true;
        break;
      }
      wait = static_cast<int>(left.count());
    }
    int n = ::poll(&p, 1, wait);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (n == 0) continue;  // the deadline is checked above
    st = PQconnectPoll(c);
  }
  if (st != PGRES_POLLING_OK || PQstatus(c) != CONNECTION_OK) {
    std::string message = PQerrorMessage(c);
    OraError e = connectError(timedOut ? "" : sqlstateIn(message), PQhost(c) ? PQhost(c) : "",
                              PQport(c) ? PQport(c) : "", timedOut);
    // libpq's words name the address and the login, never the password.
    e.setDetail(message);
    conn.reset();
    throw e;
  }
  PQsetErrorVerbosity(c, PQERRORS_DEFAULT);
  checked(PQexec(c, kSessionSettings), "");
}

PgResult PgConnection::Impl::checked(PGresult* raw, std::string_view sql) {
  PgResult res(raw);
  ExecStatusType st = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY) return res;
  if (!raw || PQstatus(conn.get()) != CONNECTION_OK) {
    lost = true;
    OraError e = lostConnection();
    e.setDetail(PQerrorMessage(conn.get()));
    throw e;
  }
  if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH) {
    // The session would wait for data it will never get: it is given up.
    lost = true;
    throw OraError(600, "internal error in the database server (COPY is not supported)");
  }
  PgDiagnostics d = diagnosticsOf(raw);
  // The server may quote the statement's words, a password among them: the trace keeps only
  // the code.
  if (carriesPassword(sql)) {
    d.message.clear();
    d.detail.clear();
  }
  if (endsSession(d)) lost = true;
  throw oraErrorOf(d, operationOf(sql));
}

// The database's whole-number types (ServerFunctions.cpp), none while it has none.
void PgConnection::Impl::learnWholeTypes() {
  PgResult r = checked(PQexec(conn.get(),
                              "SELECT coalesce((SELECT string_agg(t.oid::text, ' ' ORDER BY t.oid) "
                              "FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace WHERE "
                              "n.nspname = 'ORA$' AND t.typname ~ '^number[0-9]+$'), '')"),
                       "");
  whole.clear();
  for (const char* p = PQgetvalue(r.r_.get(), 0, 0); *p;) {
    char* end = nullptr;
    whole.push_back(static_cast<unsigned>(std::strtoul(p, &end, 10)));
    if (end == p) break;
    p = end;
  }
}

const PgConnection::Impl::Prepared& PgConnection::Impl::prepare(const std::string& sql) {
  if (const Prepared* kept = prepared.find(sql)) return *kept;
  std::string name = "vorna_" + std::to_string(++named);
  // The parameter count, so that a wrong number of values is refused here in Oracle's words.
  PgResult described = parse(name, sql);
  Prepared p{name, PQnparams(described.r_.get()), {}};
  for (int i = 0; i < p.params; ++i) {
    const unsigned type = PQparamtype(described.r_.get(), i);
    // A type of the database's own: the whole-number types may have been made since the last
    // look.
    constexpr unsigned kFirstNormalOid = 16384;
    auto isWhole = [&] { return std::binary_search(whole.begin(), whole.end(), type); };
    if (type >= kFirstNormalOid && !isWhole()) learnWholeTypes();
    p.kinds.push_back(type == oid::kTimestamp || type == oid::kTimestampTz ? ParamKind::Timestamp
                      : type == oid::kInt8 || type == oid::kInt4 || type == oid::kInt2 || isWhole()
                          ? ParamKind::Integer
                          : ParamKind::Plain);
  }
  return prepared.add(sql, std::move(p));
}

std::vector<std::string> PgConnection::Impl::overflow() {
  std::vector<std::string> gone;
  for (size_t looked = 0, n = prepared.size(); prepared.full() && looked < n; ++looked) {
    if (held.count(prepared.oldest().first)) {
      prepared.keepOldest();
      continue;
    }
    gone.push_back("DEALLOCATE " + prepared.oldest().second.name);
    prepared.dropOldest();
  }
  return gone;
}

PgResult PgConnection::Impl::parse(const std::string& name, const std::string& sql) {
  auto results = pipelined(
      overflow(), 2,
      [&](PGconn* to) {
        return PQsendPrepare(to, name.c_str(), sql.c_str(), 0, nullptr) &&
               PQsendDescribePrepared(to, name.c_str());
      },
      sql);
  return std::move(results[1]);
}

PgResult PgConnection::Impl::execute(const Prepared& p, const std::vector<const char*>& values,
                                     const std::string& sql) {
  PGconn* c = conn.get();
  if (fresh || parts > 0 || PQtransactionStatus(c) != PQTRANS_INTRANS)
    return checked(PQexecPrepared(c, p.name.c_str(), p.params, values.data(), nullptr, nullptr, 0),
                   sql);
  auto results = pipelined(
      {}, 1,
      [&](PGconn* to) {
        return PQsendQueryPrepared(to, p.name.c_str(), p.params, values.data(), nullptr, nullptr,
                                   0);
      },
      sql);
  return std::move(results[0]);
}

std::vector<PgResult> PgConnection::Impl::pipelined(const std::vector<std::string>& first,
                                                    int calls, const Send& send,
                                                    const std::string& sql) {
  PGconn* c = conn.get();
  const bool guard = !fresh && parts == 0 && PQtransactionStatus(c) == PQTRANS_INTRANS;
  const bool preparing = guard && !guardPrepared;
  auto lose = [&]() -> OraError {
    lost = true;
    OraError e = lostConnection();
    e.setDetail(PQerrorMessage(c));
    return e;
  };
  if (!PQenterPipelineMode(c)) throw lose();
  bool sent = true;
  if (preparing)
    sent = PQsendPrepare(c, kSavepoint, "SAVEPOINT \"ORA$STMT\"", 0, nullptr) &&
           PQsendPrepare(c, kRelease, "RELEASE SAVEPOINT \"ORA$STMT\"", 0, nullptr);
  if (guard) sent = sent && PQsendQueryPrepared(c, kSavepoint, 0, nullptr, nullptr, nullptr, 0);
  for (const std::string& s : first)
    sent = sent && PQsendQueryParams(c, s.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  sent = sent && send(c);
  if (guard) sent = sent && PQsendQueryPrepared(c, kRelease, 0, nullptr, nullptr, nullptr, 0);
  // Nothing but a broken connection keeps a call from being queued.
  if (!sent || !PQpipelineSync(c)) throw lose();

  // Each call's result comes followed by a null one; the pipeline ends at its sync.
  std::vector<PgResult> results;
  bool synced = false;
  for (int nulls = 0; !synced && nulls < 2 && PQstatus(c) == CONNECTION_OK;) {
    PGresult* r = PQgetResult(c);
    if (!r) {
      ++nulls;
      continue;
    }
    nulls = 0;
    if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
      PQclear(r);
      synced = true;
    } else {
      results.push_back(PgResult(r));
    }
  }
  if (!synced || !PQexitPipelineMode(c)) throw lose();

  const size_t lead = (preparing ? 2 : 0) + (guard ? 1 : 0) + first.size();
  if (results.size() != lead + static_cast<size_t>(calls) + (guard ? 1 : 0)) throw lose();
  if (preparing && succeeded(results[0].r_.get()) && succeeded(results[1].r_.get()))
    guardPrepared = true;
  for (PgResult& r : results) {
    if (succeeded(r.r_.get())) continue;
    // What came before the statement stays; the transaction goes on.
    if (guard && PQstatus(c) == CONNECTION_OK && PQtransactionStatus(c) == PQTRANS_INERROR)
      PQclear(PQexec(c, "ROLLBACK TO SAVEPOINT \"ORA$STMT\"; RELEASE SAVEPOINT \"ORA$STMT\""));
    checked(r.r_.release(), sql);
  }
  std::vector<PgResult> out;
  for (size_t i = lead; i < lead + static_cast<size_t>(calls); ++i)
    out.push_back(std::move(results[i]));
  return out;
}

// ---------------------------------------------------------------------------------------------

PgConnection::PgConnection(const std::string& uri, const std::string& password)
    : impl_(std::make_unique<Impl>()) {
  checkAddress(uri);
  impl_->uri = uri;
  impl_->connect(password);
}

PgConnection::~PgConnection() = default;

PgResult PgConnection::run(std::string_view sqlView, std::span<const Value> params) {
  impl_->checkAlive();
  std::string sql(sqlView);
  try {
    PgResult r = impl_->run(sql, params);
    impl_->fresh = false;
    return r;
  } catch (const OraError&) {
    // A first statement that failed leaves its transaction as it began: empty.
    PGconn* c = impl_->conn.get();
    if (impl_->fresh && !impl_->lost && PQtransactionStatus(c) == PQTRANS_INERROR)
      PQclear(PQexec(c, "ROLLBACK; BEGIN"));
    else
      impl_->fresh = false;
    throw;
  }
}

PgResult PgConnection::Impl::run(const std::string& sql, std::span<const Value> params) {
  const Prepared& p = prepare(sql);
  if (static_cast<int>(params.size()) < p.params) throw OraError(1008, "not all variables bound");
  if (static_cast<int>(params.size()) > p.params)
    throw OraError(1006, "bind variable does not exist");
  std::vector<std::optional<std::string>> texts;
  texts.reserve(params.size());
  std::vector<const char*> values;
  values.reserve(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    texts.push_back(paramText(params[i], p.kinds[i]));
    values.push_back(texts.back() ? texts.back()->c_str() : nullptr);
  }
  return execute(p, values, sql);
}

PgResult PgConnection::exec(std::string_view sqlView) {
  impl_->checkAlive();
  impl_->fresh = false;
  std::string sql(sqlView);
  return impl_->checked(PQexec(impl_->conn.get(), sql.c_str()), sql);
}

PgConnection::Held::Held(PgConnection& db, std::string sql) : db_(&db), sql_(std::move(sql)) {
  ++db_->impl_->held[sql_];
}

PgConnection::Held::Held(Held&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), sql_(std::move(other.sql_)) {}

PgConnection::Held::~Held() {
  if (!db_) return;
  auto it = db_->impl_->held.find(sql_);
  if (it != db_->impl_->held.end() && --it->second == 0) db_->impl_->held.erase(it);
}

PgConnection::OneStatement::OneStatement(PgConnection& db) : db_(db) {
  ++db_.impl_->parts;
}

PgConnection::OneStatement::~OneStatement() {
  --db_.impl_->parts;
}

void PgConnection::begin() {
  exec("BEGIN");
  impl_->fresh = true;
}

void PgConnection::commit() {
  // The server answers COMMIT of a failed transaction by rolling it back, without an error.
  if (exec("COMMIT").status() == "ROLLBACK") throw OraError(2091, "transaction rolled back");
}

void PgConnection::rollback() {
  exec("ROLLBACK");
}

bool PgConnection::inTransaction() const {
  if (impl_->lost) return false;
  PGTransactionStatusType t = PQtransactionStatus(impl_->conn.get());
  return t == PQTRANS_INTRANS || t == PQTRANS_INERROR || t == PQTRANS_ACTIVE;
}

bool PgConnection::isAlive() {
  if (impl_->lost) return false;
  PGconn* c = impl_->conn.get();
  // A session the server ended has its socket closed by the other end; libpq reads that only
  // after whatever the server said first, so the socket is asked as well.
  pollfd p{PQsocket(c), POLLIN | POLLRDHUP, 0};
  bool closed = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
  if (closed || !PQconsumeInput(c) || PQstatus(c) != CONNECTION_OK) impl_->lost = true;
  return !impl_->lost;
}

int PgConnection::backendPid() const {
  return PQbackendPID(impl_->conn.get());
}

std::string PgConnection::quotedIdentifier(std::string_view name) const {
  LibpqText q(PQescapeIdentifier(impl_->conn.get(), name.data(), name.size()));
  if (!q) throw OraError(911, "invalid character in a name");
  return q.get();
}

std::string PgConnection::quotedLiteral(std::string_view text) const {
  LibpqText q(PQescapeLiteral(impl_->conn.get(), text.data(), text.size()));
  if (!q) throw OraError(911, "invalid character in a text");
  return q.get();
}

std::string PgConnection::passwordVerifier(const std::string& login,
                                           const std::string& password) const {
  impl_->checkAlive();
  LibpqText v(
      PQencryptPasswordConn(impl_->conn.get(), password.c_str(), login.c_str(), "scram-sha-256"));
  if (!v) throw OraError(28000, "the login's password could not be prepared for the server");
  std::string out = v.get();
  return out;
}

const std::string& PgConnection::uri() const {
  return impl_->uri;
}

}  // namespace ora::pg
