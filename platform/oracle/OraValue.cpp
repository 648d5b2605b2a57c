// Values, errors and session state: the small types every part of the engine passes around,
// and how a C++ package takes its arguments.
#include <cmath>
#include <cstdio>

#include "Nls.h"
#include "Ora.h"

namespace ora {

Value Value::integer(std::int64_t v) {
  Value r;
  r.v_ = v;
  return r;
}
Value Value::real(double v) {
  Value r;
  r.v_ = v;
  return r;
}
Value Value::text(std::string v) {
  Value r;
  r.v_ = std::move(v);
  return r;
}
Value Value::blob(Bytes v) {
  Value r;
  r.v_ = std::move(v);
  return r;
}

Value::Type Value::type() const {
  return static_cast<Type>(v_.index());
}

std::int64_t Value::asInteger() const {
  if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) return static_cast<std::int64_t>(*d);
  throw OraError(1722, "invalid number");
}

double Value::asReal() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
  throw OraError(1722, "invalid number");
}

const std::string& Value::asText() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  throw OraError(932, "inconsistent datatypes: expected CHAR");
}

const Bytes& Value::asBlob() const {
  if (auto* b = std::get_if<Bytes>(&v_)) return *b;
  throw OraError(932, "inconsistent datatypes: expected BLOB");
}

ValueView ValueView::of(const Value& v) {
  ValueView c;
  c.type = v.type();
  switch (c.type) {
    case Value::Type::Null:
      break;
    case Value::Type::Integer:
      c.integer = v.asInteger();
      break;
    case Value::Type::Real:
      c.real = v.asReal();
      break;
    case Value::Type::Text:
      c.bytes = v.asText();
      break;
    case Value::Type::Blob:
      c.bytes =
          std::string_view(reinterpret_cast<const char*>(v.asBlob().data()), v.asBlob().size());
      break;
  }
  return c;
}

Value ValueView::toValue() const {
  switch (type) {
    case Value::Type::Null:
      return {};
    case Value::Type::Integer:
      return Value::integer(integer);
    case Value::Type::Real:
      return Value::real(real);
    case Value::Type::Text:
      return Value::text(std::string(bytes));
    case Value::Type::Blob:
      return Value::blob(Bytes(bytes.begin(), bytes.end()));
  }
  return {};
}

static std::string oraPrefix(int code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "ORA-%05d: ", code);
  return buf;
}

OraError::OraError(int code, const std::string& text)
    : std::runtime_error(oraPrefix(code) + text), code_(code) {}

TranslateError::TranslateError(const std::string& construct)
    : OraError(900, "invalid SQL statement: cannot translate " + construct) {}

Value SessionState::get(const std::string& name) const {
  for (const auto& [k, v] : items)
    if (k == name) return v;
  return {};
}

void SessionState::set(const std::string& name, Value v) {
  for (auto& [k, old] : items)
    if (k == name) {
      old = std::move(v);
      return;
    }
  items.emplace_back(name, std::move(v));
}

void SessionState::erase(const std::string& name) {
  std::erase_if(items, [&](const auto& kv) { return kv.first == name; });
}

namespace plsql {

namespace {

Value normalized(double d) {
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
    return Value::integer(static_cast<std::int64_t>(d));
  return Value::real(d);
}

[[noreturn]] void notANumber() {
  throw OraError(6502, "PL/SQL: numeric or value error: character to number conversion error");
}

}  // namespace

Value numberArg(Connection& c, std::span<const Value> args, std::size_t i) {
  if (i >= args.size()) return {};
  const Value& v = args[i];
  switch (v.type()) {
    case Value::Type::Null:
      return {};
    case Value::Type::Integer:
      return v;
    case Value::Type::Real:
      return normalized(v.asReal());
    case Value::Type::Blob:
      notANumber();
    case Value::Type::Text:
      break;
  }
  std::optional<double> d = detail::parseNumber(v.asText(), detail::nlsOf(c.state()));
  if (!d) notANumber();
  return normalized(*d);
}

std::string textArg(Connection& c, std::span<const Value> args, std::size_t i) {
  if (i >= args.size()) return {};
  const Value& v = args[i];
  switch (v.type()) {
    case Value::Type::Null:
      return {};
    case Value::Type::Integer:
      return std::to_string(v.asInteger());
    case Value::Type::Real:
      return detail::formatNumber(v.asReal(), detail::nlsOf(c.state()));
    case Value::Type::Text:
      return v.asText();
    case Value::Type::Blob:
      break;
  }
  return std::string(v.asBlob().begin(), v.asBlob().end());
}

}  // namespace plsql

}  // namespace ora
