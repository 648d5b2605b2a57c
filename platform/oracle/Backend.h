// The seam between the engine's public interface (Ora.h) and its two back ends: what a session
// and a prepared statement must do, whichever database runs them. The embedded back end
// (Session.h) and the server back end (pg/PgSession.h) each implement both; neither's client
// library header is reached from here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Ora.h"

namespace ora::detail {

class StatementBackend {
 public:
  virtual ~StatementBackend() = default;
  virtual const std::string& sql() const = 0;  // the Oracle text as given
  virtual const std::vector<std::string>& params() const = 0;
  virtual void bind(size_t i, Value v) = 0;  // i is in range; '' already made Null
  virtual void clearBindings() = 0;
  virtual bool isQuery() const = 0;
  virtual void execute() = 0;
  virtual bool next() = 0;
  virtual int columnCount() const = 0;
  virtual const ColumnDesc& column(size_t i) const = 0;  // i is in range
  virtual ValueView view(int i) const = 0;
  virtual std::int64_t rowsAffected() const = 0;
  virtual void reset() = 0;
};

class SessionBackend {
 public:
  virtual ~SessionBackend() = default;
  // Called once the Connection that owns the back end exists.
  virtual void attach(Connection& self) = 0;
  virtual const std::string& directory() const = 0;
  virtual const std::string& user() const = 0;
  virtual const std::string& bdeSession() const = 0;
  virtual std::uint64_t id() const = 0;
  virtual std::unique_ptr<StatementBackend> prepare(std::string_view oracleSql,
                                                    std::shared_ptr<Connection> self) = 0;
  virtual bool inTransaction() const = 0;
  virtual void startTransaction() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual void setClockOffset(double seconds) = 0;
  virtual double clockOffset() const = 0;
  virtual SessionState& state() = 0;
  virtual char decimalSeparator() const = 0;
  virtual const std::string& lastTranslation() const = 0;
  virtual std::vector<std::pair<std::string, std::string>> translationSteps(
      std::string_view oracleSql) = 0;
};

// A new number for a session, unique within the process whatever its back end.
std::uint64_t nextSessionId();

}  // namespace ora::detail

namespace ora {

// What Ora.h keeps of each: its back end.
struct Connection::Impl {
  std::unique_ptr<detail::SessionBackend> backend;
};
struct Statement::Impl {
  std::unique_ptr<detail::StatementBackend> backend;
};

namespace detail {

// For a back end's own entry points beside Connection::open (the server's administrator).
struct BackendAccess {
  static std::shared_ptr<Connection> wrap(std::unique_ptr<SessionBackend> backend) {
    auto impl = std::make_unique<Connection::Impl>();
    impl->backend = std::move(backend);
    auto conn = std::shared_ptr<Connection>(new Connection(std::move(impl)));
    conn->impl_->backend->attach(*conn);
    return conn;
  }
  static SessionBackend& of(Connection& c) { return *c.impl_->backend; }
};

}  // namespace detail

}  // namespace ora
