// TUpdateSQL: the three statements that write a dataset's changed row. Parameters take the
// row's values by name: `:COL` the current value, `:OLD_COL` the value as read.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "db/DB.h"
#include "oracle/Ora.h"
#include "rtl/Classes.h"

namespace bde {

class TDBDataSet;

class TUpdateSQL : public rtl::TComponent {
  RTL_CLASS(TUpdateSQL, rtl::TComponent)
 public:
  explicit TUpdateSQL(rtl::TComponent* AOwner);
  ~TUpdateSQL() override;

  rtl::TStringList& ModifySQL() { return sql_[ukModify]; }
  rtl::TStringList& InsertSQL() { return sql_[ukInsert]; }
  rtl::TStringList& DeleteSQL() { return sql_[ukDelete]; }
  rtl::TStringList& SQL(TUpdateKind k) { return sql_[k]; }

  TDBDataSet* DataSet() const { return dataSet_; }

  // Runs the statement of `kind` for the dataset's current row. A statement that does not touch
  // exactly one row fails (EDatabaseError); an empty statement runs nothing.
  void Apply(TUpdateKind kind);
  // The same for a given row (the dataset's own writes).
  void ExecRow(TUpdateKind kind, TDBDataSet& ds, const std::vector<ora::Value>& current,
               const std::vector<ora::Value>& asRead);
  void ReleaseStatements();

 private:
  friend class TDBDataSet;
  struct Bound {
    int field = -1;  // -1: no such field, bound as Null
    bool old = false;
  };
  struct Prepared {
    std::unique_ptr<ora::Statement> stmt;
    std::string sql;
    std::uint64_t connection = 0, layout = 0;
    const TDBDataSet* dataSet = nullptr;
    std::vector<Bound> plan;
  };
  std::array<rtl::TStringList, 3> sql_;
  std::array<Prepared, 3> prepared_;
  TDBDataSet* dataSet_ = nullptr;
};

}  // namespace bde
