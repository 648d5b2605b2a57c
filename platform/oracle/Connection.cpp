// A session as the data layer sees it: the target names the back end (a database folder, or a
// postgresql:// address of a server); everything else is the back end's.
#include <atomic>

#include "Backend.h"
#include "pg/PgSession.h"

namespace ora {

std::uint64_t detail::nextSessionId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Connection::Connection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Connection::~Connection() = default;

std::shared_ptr<Connection> Connection::open(const std::string& target,
                                             const ConnectOptions& opts) {
  if (!pg::isServerAddress(target)) return openSession(target, opts, false);
  return detail::BackendAccess::wrap(pg::openServerSession(target, opts));
}

const std::string& Connection::directory() const {
  return impl_->backend->directory();
}
const std::string& Connection::user() const {
  return impl_->backend->user();
}
const std::string& Connection::bdeSession() const {
  return impl_->backend->bdeSession();
}
std::uint64_t Connection::id() const {
  return impl_->backend->id();
}

std::unique_ptr<Statement> Connection::prepare(std::string_view oracleSql) {
  auto impl = std::make_unique<Statement::Impl>();
  impl->backend = impl_->backend->prepare(oracleSql, shared_from_this());
  return std::unique_ptr<Statement>(new Statement(std::move(impl)));
}

std::int64_t Connection::execute(std::string_view sql, std::span<const Value> params) {
  auto st = prepare(sql);
  for (size_t i = 0; i < params.size(); ++i) st->bind(static_cast<int>(i), params[i]);
  st->execute();
  return st->rowsAffected();
}

Value Connection::scalar(std::string_view sql, std::span<const Value> params) {
  auto st = prepare(sql);
  for (size_t i = 0; i < params.size(); ++i) st->bind(static_cast<int>(i), params[i]);
  st->execute();
  Value v = st->next() ? st->value(0) : Value();
  st->reset();
  return v;
}

bool Connection::inTransaction() const {
  return impl_->backend->inTransaction();
}
void Connection::startTransaction() {
  impl_->backend->startTransaction();
}
void Connection::commit() {
  impl_->backend->commit();
}
void Connection::rollback() {
  impl_->backend->rollback();
}
void Connection::setClockOffset(double seconds) {
  impl_->backend->setClockOffset(seconds);
}
double Connection::clockOffset() const {
  return impl_->backend->clockOffset();
}
SessionState& Connection::state() {
  return impl_->backend->state();
}
char Connection::decimalSeparator() const {
  return impl_->backend->decimalSeparator();
}
const std::string& Connection::lastTranslation() const {
  return impl_->backend->lastTranslation();
}
std::vector<std::pair<std::string, std::string>> Connection::translationSteps(
    std::string_view oracleSql) {
  return impl_->backend->translationSteps(oracleSql);
}

}  // namespace ora
