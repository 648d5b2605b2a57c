/*
 * Keeps named query parameters and finds their names in statement text. A TParam holds a variant
 * value and a data type, which either a setter fixes or the first typed value picks. At bind time,
 * ToEngine turns the value and type into the engine's value. TParams owns its parameters, and
 * Rebuild replaces them with the names ParseParamNames finds, carrying over the type and value of
 * any name that remains. Names match without regard to case throughout.
 */
#include "db/Params.h"

#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "db/DBError.h"
#include "db/Fields.h"
#include "rtl/SysUtils.h"

namespace bde {

void TParam::SetValue(const rtl::Variant& v) {
  value_ = v;
  bound_ = true;
  // Once set, the type stays. A later value of another kind is converted to it in ToEngine: a
  // param typed ftInteger by a first value of 5 binds a later float through ToInt.
  if (dataType_ != ftUnknown) return;
  switch (v.type()) {
    case rtl::Variant::Type::Boolean:
      dataType_ = ftBoolean;
      break;
    case rtl::Variant::Type::Integer:
      dataType_ = ftInteger;
      break;
    case rtl::Variant::Type::Float:
      dataType_ = ftFloat;
      break;
    case rtl::Variant::Type::DateTime:
      dataType_ = ftDateTime;
      break;
    case rtl::Variant::Type::String:
      dataType_ = ftString;
      break;
    case rtl::Variant::Type::Bytes:
      dataType_ = ftBlob;
      break;
    // Null, empty and other variant kinds leave the type unknown, so the next typed value chooses
    // it.
    default:
      break;
  }
}

void TParam::Clear() {
  value_ = rtl::Variant::Null();
  // Bound stays true: a cleared parameter binds NULL instead of counting as unset.
  bound_ = true;
}

void TParam::SetAsString(std::string v) {
  // The type is set first so that SetValue keeps it instead of inferring one.
  dataType_ = ftString;
  SetValue(rtl::Variant(std::move(v)));
}
void TParam::SetAsFloat(double v) {
  dataType_ = ftFloat;
  SetValue(rtl::Variant(v));
}
void TParam::SetAsInteger(std::int64_t v) {
  dataType_ = ftInteger;
  SetValue(rtl::Variant(v));
}
void TParam::SetAsDate(rtl::TDateTime v) {
  // Date and DateTime store the same variant and differ only in the recorded type; ToEngine binds
  // both as a real.
  dataType_ = ftDate;
  SetValue(rtl::Variant::FromDateTime(v));
}
void TParam::SetAsDateTime(rtl::TDateTime v) {
  dataType_ = ftDateTime;
  SetValue(rtl::Variant::FromDateTime(v));
}
void TParam::SetAsBoolean(bool v) {
  dataType_ = ftBoolean;
  SetValue(rtl::Variant(v));
}
void TParam::SetAsBlob(std::vector<unsigned char> v) {
  dataType_ = ftBlob;
  SetValue(rtl::Variant::FromBytes(std::move(v)));
}
void TParam::SetAsMemo(std::string v) {
  dataType_ = ftMemo;
  SetValue(rtl::Variant(std::move(v)));
}

void TParam::AssignField(const TField& f) {
  dataType_ = f.DataType();
  // A null field gives a Null value, which ToEngine binds as a default ora::Value.
  value_ = f.Value();
  bound_ = true;
}

void TParam::Assign(const TParam& other) {
  dataType_ = other.dataType_;
  paramType_ = other.paramType_;
  value_ = other.value_;
  bound_ = other.bound_;
}

ora::Value TParam::ToEngine() const {
  // A null or empty value binds as a default ora::Value, whatever the type.
  if (value_.IsNullOrEmpty()) return {};
  switch (dataType_) {
    case ftString:
    case ftMemo:
      return ora::Value::text(value_.ToString());
    case ftInteger:
      return ora::Value::integer(value_.ToInt());
    case ftBoolean:
      // Booleans bind as the integer 1 or 0.
      return ora::Value::integer(value_.ToBool() ? 1 : 0);
    case ftFloat:
      return ora::Value::real(value_.ToDouble());
    case ftDate:
    case ftDateTime:
      // Dates bind as the TDateTime number, stored as a real.
      return ora::Value::real(value_.ToDateTime());
    case ftBlob:
      return ora::Value::blob(value_.ToBytes());
    case ftUnknown:
      break;
  }
  // This is reached for ftUnknown and for any type not handled above. The value's own kind
  // decides, and anything else becomes text.
  switch (value_.type()) {
    case rtl::Variant::Type::Boolean:
      return ora::Value::integer(value_.ToBool() ? 1 : 0);
    case rtl::Variant::Type::Integer:
      return ora::Value::integer(value_.ToInt());
    case rtl::Variant::Type::Float:
    case rtl::Variant::Type::DateTime:
      return ora::Value::real(value_.ToDouble());
    case rtl::Variant::Type::Bytes:
      return ora::Value::blob(value_.ToBytes());
    default:
      return ora::Value::text(value_.ToString());
  }
}

// ---------------------------------------------------------------------------------------------

TParam* TParams::FindParam(std::string_view name) const {
  for (const auto& p : items_) {
    // This is a linear scan; if CreateParam made two params with the same name, the first one
    // wins.
    if (rtl::SameText(p->Name(), name)) return p.get();
  }
  return nullptr;
}

TParam* TParams::ParamByName(std::string_view name) const {
  TParam* p = FindParam(name);
  // This raises EDatabaseError, so the return below is reached only when the name was found.
  if (!p) DatabaseError("Parameter '" + std::string(name) + "' not found");
  return p;
}

TParam* TParams::CreateParam(std::string name) {
  // No existing name is checked. The list owns the new parameter until Clear or Rebuild.
  items_.push_back(std::make_unique<TParam>(std::move(name)));
  return items_.back().get();
}

void TParams::Rebuild(const std::vector<std::string>& names) {
  std::unordered_map<std::string, const TParam*> old;
  // emplace keeps the first of two names that differ only in case.
  for (const auto& p : items_) old.emplace(rtl::UpperCase(p->Name()), p.get());
  std::vector<std::unique_ptr<TParam>> next;
  next.reserve(names.size());
  for (const auto& n : names) {
    // Every parameter is a new object; TParam pointers taken earlier are destroyed with the old
    // list.
    auto p = std::make_unique<TParam>(n);
    auto it = old.find(rtl::UpperCase(n));
    // Example: with an old ID holding integer 5 and names {"id", "name"}, id keeps ftInteger and 5
    // under its new spelling, while name starts unbound with an unknown type.
    if (it != old.end()) p->Assign(*it->second);
    next.push_back(std::move(p));
  }
  items_ = std::move(next);
}

// ---------------------------------------------------------------------------------------------

namespace {

bool IsNameChar(unsigned char c) {
  // Bytes of 0x80 and above count as name characters, so UTF-8 letters can be part of a name;
  // digits allow ':1' as a name.
  return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

}  // namespace

std::vector<std::string> ParseParamNames(std::string_view sql) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  std::size_t i = 0, n = sql.size();
  auto skipQuoted = [&](char q) {
    // Past the closing quote; a doubled quote stands for itself.
    for (++i; i < n; ++i) {
      // An unterminated quote runs to the end of the text.
      if (sql[i] == q) {
        if (i + 1 < n && sql[i + 1] == q) {
          ++i;
        } else {
          ++i;
          return;
        }
      }
    }
  };
  // Example: in select :A, ':b', :a from t -- :c, only A is returned. ':b' is inside a literal, :a
  // repeats A, and :c is inside a comment.
  while (i < n) {
    char c = sql[i];
    // Double quotes mark quoted names, and they are skipped like literals.
    if (c == '\'' || c == '"') {
      skipQuoted(c);
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n' && sql[i] != '\r') ++i;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      // An unclosed block comment takes in the rest of the text.
      std::size_t end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? n : end + 2;
    } else if (c == ':') {
      // A colon directly after a name character starts no parameter, so in a:b the b is not taken.
      bool afterName = i > 0 && IsNameChar(static_cast<unsigned char>(sql[i - 1]));
      std::size_t start = i + 1, j = start;
      while (j < n && IsNameChar(static_cast<unsigned char>(sql[j]))) ++j;
      if (j > start && !afterName) {
        std::string name(sql.substr(start, j - start));
        // Names are compared in upper case, and the first spelling is kept: ':Id' followed by
        // ':ID' yields only Id.
        if (seen.insert(rtl::UpperCase(name)).second) names.push_back(std::move(name));
      }
      // ':=' and '::' fall through here as plain text.
      i = j > start ? j : start;
    } else {
      ++i;
    }
  }
  return names;
}

}  // namespace bde
