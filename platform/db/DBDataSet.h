// TDBDataSet: a dataset on a named database, writing its changes through an update object.
#pragma once

#include <string>

#include "db/DataSet.h"

namespace bde {

class TDatabase;
class TUpdateSQL;

class TDBDataSet : public TDataSet {
  RTL_CLASS(TDBDataSet, TDataSet)
 public:
  explicit TDBDataSet(rtl::TComponent* AOwner);
  ~TDBDataSet() override;

  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(std::string name);  // closes the dataset first
  // The database of that name; EDatabaseError when there is none.
  TDatabase& Database();
  // The database's connection, connecting it when needed.
  ora::Connection& Connection();

  // Runs the insert, modify and delete statements. Without one, changes stay in the cache and
  // a write of a change (without cached updates, or at apply) is refused.
  TUpdateSQL* UpdateObject() const { return updateObject_; }
  void SetUpdateObject(TUpdateSQL* u);

 protected:
  void InternalWriteRow(TUpdateKind kind, const std::vector<ora::Value>& current,
                        const std::vector<ora::Value>& asRead) override;
  // Drops every engine statement held (the connection is going).
  virtual void ReleaseStatements();

 private:
  friend class TDatabase;
  friend class TUpdateSQL;
  void DatabaseGone();
  std::string databaseName_;
  TDatabase* database_ = nullptr;
  TUpdateSQL* updateObject_ = nullptr;
};

}  // namespace bde
