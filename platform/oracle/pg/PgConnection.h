// One session on a PostgreSQL server, the engine's server back end, through libpq. Errors come
// as OraError in Oracle's form (see PgErrors.h). libpq-fe.h stays out of this header.
//
// Exported so that the back end's own tests drive it directly.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Ora.h"

struct pg_conn;
struct pg_result;

namespace ora::pg {

// The rows or the outcome of one statement; owns the server's result.
class ORA_API PgResult {
 public:
  PgResult(PgResult&&) noexcept = default;
  PgResult& operator=(PgResult&&) noexcept = default;
  ~PgResult() = default;

  int columnCount() const;
  int rowCount() const;
  std::string columnName(int col) const;
  unsigned columnType(int col) const;  // the server's type OID
  // The table a column of a plain table column comes from (its OID, 0 for an expression) and
  // the column's number in it.
  unsigned columnTable(int col) const;
  int columnTableColumn(int col) const;
  bool isNull(int row, int col) const;
  // The cell as the engine keeps values (see PgValue.h for each type).
  Value value(int row, int col) const;
  // A whole row in place, valid while the result lives: one cell per column in `cells`, each
  // bytea's bytes decoded into `blobs`.
  void viewRow(int row, std::vector<ValueView>& cells, std::vector<Bytes>& blobs) const;
  // Rows an INSERT, UPDATE or DELETE touched (or a SELECT returned); 0 for other statements.
  std::int64_t rowsAffected() const;
  // The command tag, "INSERT 0 1", "COMMIT", ...
  std::string status() const;

 private:
  friend class PgConnection;
  struct Clear {
    void operator()(pg_result* r) const noexcept;
  };
  explicit PgResult(pg_result* r) : r_(r) {}
  std::unique_ptr<pg_result, Clear> r_;
  mutable std::vector<unsigned> types_;  // the columns' types, once viewRow asked for them
};

// Whether a libpq URI carries a password (which must be given apart from it); false for one that
// does not parse, which the connection refuses in its own words.
ORA_API bool addressCarriesPassword(const std::string& uri);

class ORA_API PgConnection {
 public:
  // Logs on with a libpq URI that carries no password ("postgresql://VORNA_APP@127.0.0.1:5432/erp";
  // one that carries a password is refused) and the password apart from it. The session speaks
  // UTF-8, ISO dates and UTC; the attempt waits at most the URI's connect_timeout (10 seconds
  // when it gives none). ORA-01017 for a refused login, ORA-12541 when nothing answers at the
  // address, ORA-12170 when the wait ran out.
  PgConnection(const std::string& uri, const std::string& password);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs one statement with positional parameters ($1, $2, ...), sent as text; a Null is NULL.
  // A number bound to a timestamp is a date (days since 30/12/1899), one bound to a whole number
  // is rounded as Oracle stores it (PgValue.h).
  // Each text is prepared on the server and run from then on by its name; the 2,000 texts used
  // last stay prepared, and those a Held keeps. Inside a transaction the statement runs under a
  // savepoint sent with it: a failed one is undone alone, as in Oracle, and the transaction
  // goes on with everything before it.
  PgResult run(std::string_view sql, std::span<const Value> params = {});
  // Runs the engine's own statements (no parameters, possibly several) without preparing them;
  // one that fails inside a transaction leaves it to be rolled back.
  PgResult exec(std::string_view sql);

  // Keeps a text's prepared statement on the server while it lives, however many other texts
  // run meanwhile: a statement of the engine holds the texts it runs.
  class ORA_API Held {
   public:
    Held(PgConnection& db, std::string sql);
    ~Held();
    Held(Held&& other) noexcept;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Held& operator=(Held&&) = delete;

   private:
    PgConnection* db_;
    std::string sql_;
  };

  // While it lives, the statements run are parts of one (an anonymous block's): one that fails
  // is undone with the whole by whoever began it, so none runs under a savepoint of its own.
  class ORA_API OneStatement {
   public:
    explicit OneStatement(PgConnection& db);
    ~OneStatement();
    OneStatement(const OneStatement&) = delete;
    OneStatement& operator=(const OneStatement&) = delete;

   private:
    PgConnection& db_;
  };

  void begin();
  // ORA-02091 when the server rolled the transaction back instead (one of the engine's own
  // statements in it failed, run by exec()).
  void commit();
  void rollback();
  bool inTransaction() const;

  // Whether the session is still there, as far as can be told without a round trip: false once
  // it was lost. A lost session is reported once as ORA-03113 by the call that finds it lost,
  // and every later call gives ORA-03113 again; nothing reconnects by itself.
  bool isAlive();
  int backendPid() const;  // the server process serving the session
  // Names and texts written into a statement that takes no parameters (CREATE ROLE and the
  // like), quoted by libpq for this session's server.
  std::string quotedIdentifier(std::string_view name) const;
  std::string quotedLiteral(std::string_view text) const;
  // The SCRAM verifier of a login's password, computed here: the server never sees the
  // password itself, nor does a statement log.
  std::string passwordVerifier(const std::string& login, const std::string& password) const;
  const std::string& uri() const;  // as given: it holds no password

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ora::pg
