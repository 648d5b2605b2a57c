// A prepared statement as the data layer sees it: what is the same on both back ends (parameter
// names, the checks of a bound value, index checks) is done here; the rest goes to the back end.
#include "Backend.h"
#include "StatementGuard.h"
#include "Unicode.h"

namespace ora {

Statement::Statement(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Statement::~Statement() = default;

const std::string& Statement::sql() const {
  return impl_->backend->sql();
}
int Statement::paramCount() const {
  return static_cast<int>(impl_->backend->params().size());
}
const std::string& Statement::paramName(int i) const {
  if (i < 0 || i >= paramCount()) throw OraError(1006, "bind variable does not exist");
  return impl_->backend->params()[static_cast<size_t>(i)];
}
int Statement::paramIndex(std::string_view name) const {
  std::string up = detail::utf8Upper(name);
  const auto& params = impl_->backend->params();
  for (size_t i = 0; i < params.size(); ++i)
    if (detail::utf8Upper(params[i]) == up) return static_cast<int>(i);
  return -1;
}

void Statement::bind(int i, const Value& v) {
  if (i < 0 || i >= paramCount()) throw OraError(1006, "bind variable does not exist");
  if (v.type() == Value::Type::Text) detail::checkBoundText(v.asText());
  bool empty = v.type() == Value::Type::Text && v.asText().empty();
  impl_->backend->bind(static_cast<size_t>(i), empty ? Value() : v);
}

void Statement::clearBindings() {
  impl_->backend->clearBindings();
}
bool Statement::isQuery() const {
  return impl_->backend->isQuery();
}
void Statement::execute() {
  impl_->backend->execute();
}
bool Statement::next() {
  return impl_->backend->next();
}
int Statement::columnCount() const {
  return impl_->backend->columnCount();
}
const ColumnDesc& Statement::column(int i) const {
  if (i < 0 || i >= columnCount()) throw OraError(1007, "variable not in select list");
  return impl_->backend->column(static_cast<size_t>(i));
}
Value Statement::value(int i) const {
  return view(i).toValue();
}
ValueView Statement::view(int i) const {
  return impl_->backend->view(i);
}
std::int64_t Statement::rowsAffected() const {
  return impl_->backend->rowsAffected();
}
void Statement::reset() {
  impl_->backend->reset();
}

}  // namespace ora
