#include "db/DBDataSet.h"

#include "db/DBError.h"
#include "db/Database.h"
#include "db/UpdateSQL.h"

namespace bde {

TDBDataSet::TDBDataSet(rtl::TComponent* AOwner) : TDataSet(AOwner) {}

TDBDataSet::~TDBDataSet() {
  SetUpdateObject(nullptr);
  if (database_) database_->Detach(this);
}

void TDBDataSet::SetDatabaseName(std::string name) {
  Close();
  ReleaseStatements();
  if (database_) database_->Detach(this);
  database_ = nullptr;
  databaseName_ = std::move(name);
}

TDatabase& TDBDataSet::Database() {
  if (!database_) {
    database_ = TDatabase::FindDatabase(databaseName_);
    if (!database_) DatabaseError("Database '" + databaseName_ + "' not found");
    database_->Attach(this);
  }
  return *database_;
}

ora::Connection& TDBDataSet::Connection() {
  return Database().Connection();
}

void TDBDataSet::DatabaseGone() {
  Close();
  ReleaseStatements();
  database_ = nullptr;
}

void TDBDataSet::SetUpdateObject(TUpdateSQL* u) {
  if (u == updateObject_) return;
  if (updateObject_) updateObject_->dataSet_ = nullptr;
  if (u && u->dataSet_) u->dataSet_->updateObject_ = nullptr;
  updateObject_ = u;
  if (u) u->dataSet_ = this;
}

void TDBDataSet::ReleaseStatements() {
  if (updateObject_) updateObject_->ReleaseStatements();
}

void TDBDataSet::InternalWriteRow(TUpdateKind kind, const std::vector<ora::Value>& current,
                                  const std::vector<ora::Value>& asRead) {
  if (!updateObject_)
    DatabaseError("Cannot write the changes of " + DisplayName() + ": it has no update object");
  updateObject_->ExecRow(kind, *this, current, asRead);
}

}  // namespace bde
