// TQuery: an Oracle statement on a named database. A query returning rows is opened (every row
// fetched into memory); any other statement (DML, a block) runs with ExecSQL.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/DBDataSet.h"
#include "db/Params.h"

namespace bde {

class TQuery : public TDBDataSet {
  RTL_CLASS(TQuery, TDBDataSet)
 public:
  explicit TQuery(rtl::TComponent* AOwner);
  ~TQuery() override;

  // Items joined with CR LF (an item may hold line breaks of its own). Changing it closes the
  // query and parses the parameters again; a parameter that keeps its name keeps its value.
  rtl::TStringList& SQL() { return sql_; }
  const rtl::TStringList& SQL() const { return sql_; }
  std::string Text() const;

  TParams& Params() { return params_; }
  int ParamCount() const { return params_.Count(); }
  TParam* ParamByName(std::string_view name) const { return params_.ParamByName(name); }

  void ExecSQL();
  std::int64_t RowsAffected() const { return rowsAffected_; }

  // A prepared query keeps its statement across opens until UnPrepare or a change of SQL.
  void Prepare();
  void UnPrepare();
  bool Prepared() const { return prepared_; }

 protected:
  void InternalOpen() override;
  void ReleaseStatements() override;

 private:
  void SQLChanged();
  void SyncParams();
  ora::Statement& Statement();
  void BindParams();
  void DoneWithStatement();

  rtl::TStringList sql_;
  TParams params_;
  std::string parsedText_;
  std::unordered_map<std::string, TParam> dormant_;  // upper-case name -> type and value
  std::unique_ptr<ora::Statement> stmt_;
  std::vector<int> bindMap_;  // engine parameter -> ours, -1 when we have none of that name
  bool prepared_ = false;
  std::int64_t rowsAffected_ = -1;
};

}  // namespace bde
