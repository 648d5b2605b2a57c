// Query parameters: `:name` or `:1` in the statement text, bound by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/DB.h"
#include "oracle/Ora.h"
#include "rtl/Classes.h"
#include "rtl/Variant.h"

namespace bde {

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam : public rtl::TPersistent {
  RTL_CLASS(TParam, rtl::TPersistent)
 public:
  explicit TParam(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType t) { dataType_ = t; }
  TParamType ParamType() const { return paramType_; }
  void SetParamType(TParamType t) { paramType_ = t; }

  const rtl::Variant& Value() const { return value_; }
  void SetValue(const rtl::Variant& v);  // the type follows the value when it is ftUnknown
  bool IsNull() const { return value_.IsNullOrEmpty(); }
  bool Bound() const { return bound_; }
  void Clear();  // Null; the data type stays

  std::string AsString() const { return value_.ToString(); }
  double AsFloat() const { return value_.ToDouble(); }
  std::int64_t AsInteger() const { return value_.ToInt(); }
  rtl::TDateTime AsDateTime() const { return value_.ToDateTime(); }
  bool AsBoolean() const { return value_.ToBool(); }
  void SetAsString(std::string v);
  void SetAsFloat(double v);
  void SetAsInteger(std::int64_t v);
  void SetAsDate(rtl::TDateTime v);
  void SetAsDateTime(rtl::TDateTime v);
  void SetAsBoolean(bool v);
  void SetAsBlob(std::vector<unsigned char> v);
  void SetAsMemo(std::string v);
  // The field's data type and current value.
  void AssignField(const TField& f);
  void Assign(const TParam& other);  // type and value, not the name

  // The value as the engine binds it.
  ora::Value ToEngine() const;

 private:
  std::string name_;
  TFieldType dataType_ = ftUnknown;
  TParamType paramType_ = ptUnknown;
  rtl::Variant value_;
  bool bound_ = false;
};

class TParams {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TParam* Items(int i) const { return items_.at(static_cast<std::size_t>(i)).get(); }
  TParam* operator[](int i) const { return Items(i); }
  TParam* FindParam(std::string_view name) const;    // without regard to case
  TParam* ParamByName(std::string_view name) const;  // EDatabaseError "Parameter 'X' not found"
  TParam* CreateParam(std::string name);
  void Clear() { items_.clear(); }
  // Replaces the list by these names, keeping the type and value of a name that stays.
  void Rebuild(const std::vector<std::string>& names);

 private:
  std::vector<std::unique_ptr<TParam>> items_;
};

// The parameter names of a statement, in order of first appearance, each once (names compared
// without regard to case). String literals, quoted names, comments and ':=' are skipped.
std::vector<std::string> ParseParamNames(std::string_view sql);

}  // namespace bde
