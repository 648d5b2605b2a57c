#include "PackageSupport.h"

#include <charconv>
#include <cmath>

namespace erpdb {
namespace {

ora::Value Normalized(double d) {
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
    return ora::Value::integer(static_cast<std::int64_t>(d));
  return ora::Value::real(d);
}

[[noreturn]] void NotANumber() {
  throw ora::OraError(6502, "PL/SQL: numeric or value error: character to number conversion error");
}

std::string PlainNumber(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

}  // namespace

ora::Value NumberArg(ora::Connection& c, std::span<const ora::Value> args, std::size_t i) {
  if (i >= args.size()) return {};
  const ora::Value& v = args[i];
  switch (v.type()) {
    case ora::Value::Type::Null:
      return {};
    case ora::Value::Type::Integer:
      return v;
    case ora::Value::Type::Real:
      return Normalized(v.asReal());
    case ora::Value::Type::Blob:
      NotANumber();
    case ora::Value::Type::Text:
      break;
  }
  ora::Value nls = c.state().get(state::kNlsNumericCharacters);
  char decimal =
      nls.type() == ora::Value::Type::Text && !nls.asText().empty() ? nls.asText()[0] : '.';
  std::string text = v.asText();
  std::size_t b = text.find_first_not_of(' ');
  std::size_t e = text.find_last_not_of(' ');
  if (b == std::string::npos) NotANumber();
  text = text.substr(b, e - b + 1);
  for (char& ch : text) {
    if (ch == decimal)
      ch = '.';
    else if (ch == '.')
      NotANumber();  // the other separator is no decimal point here
  }
  const char* first = text.data();
  if (*first == '+') ++first;
  double d = 0;
  auto r = std::from_chars(first, text.data() + text.size(), d, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) NotANumber();
  return Normalized(d);
}

std::string TextArg(std::span<const ora::Value> args, std::size_t i) {
  if (i >= args.size()) return {};
  const ora::Value& v = args[i];
  switch (v.type()) {
    case ora::Value::Type::Null:
      return {};
    case ora::Value::Type::Integer:
      return std::to_string(v.asInteger());
    case ora::Value::Type::Real:
      return PlainNumber(v.asReal());
    case ora::Value::Type::Text:
      return v.asText();
    case ora::Value::Type::Blob:
      break;
  }
  return std::string(v.asBlob().begin(), v.asBlob().end());
}

void SetOrErase(ora::SessionState& s, const std::string& name, ora::Value v) {
  if (v.isNull())
    s.erase(name);
  else
    s.set(name, std::move(v));
}

}  // namespace erpdb
