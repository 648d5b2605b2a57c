// Values, errors and session state: the small types every part of the engine passes around.
#include <cstdio>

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

}  // namespace ora
