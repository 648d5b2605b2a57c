// A JSON reader (RFC 8259) that keeps every number as it was written, so "1.50", "1e2" and "-0"
// reach the caller letter for letter.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/SysUtils.h"

namespace rest {

// Malformed input: the message names the byte offset where reading stopped.
class EJSONException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const override { return "EJSONException"; }
};

enum class TJSONKind { Null, False, True, Number, String, Array, Object };

class TJSONValue {
 public:
  using Member = std::pair<std::string, TJSONValue>;

  TJSONValue() = default;
  TJSONValue(TJSONKind kind, std::string text = {}) : kind_(kind), text_(std::move(text)) {}

  TJSONKind Kind() const { return kind_; }
  bool IsNull() const { return kind_ == TJSONKind::Null; }
  bool IsArray() const { return kind_ == TJSONKind::Array; }
  bool IsObject() const { return kind_ == TJSONKind::Object; }
  bool IsString() const { return kind_ == TJSONKind::String; }

  // A string's characters (UTF-8), a number as written, "true", "false" or "null"; the empty
  // text for an array or an object.
  const std::string& Value() const;

  // Array elements, in order.
  const std::vector<TJSONValue>& Items() const { return items_; }
  // Object members, in the order written; a repeated name appears as often as written.
  const std::vector<Member>& Members() const { return members_; }
  // The first member of that name, or none.
  const TJSONValue* Find(std::string_view name) const;
  // How many members carry that name.
  std::size_t Count(std::string_view name) const;

  // Builders for the parser.
  void AddItem(TJSONValue v) { items_.push_back(std::move(v)); }
  void AddMember(std::string name, TJSONValue v) {
    members_.emplace_back(std::move(name), std::move(v));
  }

 private:
  TJSONKind kind_ = TJSONKind::Null;
  std::string text_;
  std::vector<TJSONValue> items_;
  std::vector<Member> members_;
};

inline constexpr int kJSONMaxDepth = 64;

// Parses one JSON text (leading and trailing white space allowed). The input must be UTF-8;
// nesting deeper than kJSONMaxDepth, a lone surrogate escape, a control character inside a
// string, a number outside the grammar and trailing text are refused with EJSONException.
TJSONValue ParseJSON(std::string_view text);

}  // namespace rest
