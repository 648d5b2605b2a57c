#include "ValueText.h"

#include <cstdio>

namespace vorna::test {

std::string ValueText(const ora::Value& v, std::string_view null) {
  switch (v.type()) {
    case ora::Value::Type::Null:
      return std::string(null);
    case ora::Value::Type::Integer:
      return std::to_string(v.asInteger());
    case ora::Value::Type::Real: {
      char b[64];
      std::snprintf(b, sizeof b, "%.10g", v.asReal());
      return b;
    }
    case ora::Value::Type::Text:
      return v.asText();
    case ora::Value::Type::Blob:
      return "<blob>";
  }
  return {};
}

std::string RowsText(ora::Statement& st) {
  std::string got;
  while (st.next()) {
    if (!got.empty()) got += ";";
    for (int i = 0; i < st.columnCount(); ++i) got += (i ? "|" : "") + ValueText(st.value(i));
  }
  return got;
}

}  // namespace vorna::test
