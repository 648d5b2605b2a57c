#include "db/Database.h"

#include <algorithm>

#include "db/DBDataSet.h"
#include "db/DBError.h"
#include "rtl/SysUtils.h"

namespace bde {
namespace {

// One list per plug-in: this library is linked statically into each.
std::vector<TDatabase*>& Databases() {
  static std::vector<TDatabase*> all;
  return all;
}

}  // namespace

TDatabase::TDatabase(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  Databases().push_back(this);
}

TDatabase::~TDatabase() {
  try {
    Close();
  } catch (...) {
    // A dataset's close handler failed; the database goes all the same.
  }
  std::vector<TDBDataSet*> sets = dataSets_;
  for (TDBDataSet* ds : sets) ds->DatabaseGone();
  std::erase(Databases(), this);
}

TDatabase* TDatabase::FindDatabase(std::string_view name) {
  if (name.empty()) return nullptr;
  for (TDatabase* d : Databases()) {
    if (rtl::SameText(d->databaseName_, name)) return d;
  }
  return nullptr;
}

void TDatabase::SetDatabaseName(std::string name) {
  if (rtl::SameText(name, databaseName_)) {
    databaseName_ = std::move(name);
    return;
  }
  if (Connected()) DatabaseError("Cannot rename database '" + databaseName_ + "' while connected");
  if (FindDatabase(name)) DatabaseError("Duplicate database name '" + name + "'");
  databaseName_ = std::move(name);
}

void TDatabase::SetSessionName(std::string s) {
  if (Connected())
    DatabaseError("Cannot change the session of database '" + databaseName_ + "' while connected");
  sessionName_ = std::move(s);
}

void TDatabase::CheckNoHandle() const {
  if (handle_)
    DatabaseError("Cannot change the parameters of database '" + databaseName_ +
                  "' while it holds a connection");
}

void TDatabase::CheckConnected() const {
  if (!handle_) DatabaseError("Database '" + databaseName_ + "' is not connected");
}

void TDatabase::SetParams(const rtl::TStringList& p) {
  CheckNoHandle();
  params_.Assign(p);
}

void TDatabase::SetParamsText(std::string_view text) {
  CheckNoHandle();
  params_.SetText(text);
}

void TDatabase::SetParam(std::string_view name, std::string value) {
  CheckNoHandle();
  params_.SetValues(name, std::move(value));
}

void TDatabase::ClearParams() {
  CheckNoHandle();
  params_.Clear();
}

void TDatabase::Open() {
  if (handle_) return;
  std::string dir = params_.Values("SERVER NAME");
  if (dir.empty())
    DatabaseError("Database '" + databaseName_ + "' has no server name to connect to");
  ora::ConnectOptions o;
  o.user = params_.Values("USER NAME");
  o.password = params_.Values("PASSWORD");
  o.bdeSession = sessionName_;
  handle_ = EngineCall([&] { return ora::Connection::open(dir, o); });
  shared_ = false;
  // A failing AfterConnect leaves the database connected, as the platform did; the error goes
  // to whoever opened.
  if (AfterConnect) AfterConnect(this);
}

void TDatabase::CloseDataSets() {
  std::vector<TDBDataSet*> sets = dataSets_;
  for (TDBDataSet* ds : sets) ds->Close();
}

void TDatabase::Close() {
  if (!handle_) return;
  CloseDataSets();
  // Statements belong to the connection: none may outlive it here.
  for (TDBDataSet* ds : dataSets_) ds->ReleaseStatements();
  // A shared handle is only let go; the host's connection and its transaction stay.
  handle_.reset();
  shared_ = false;
}

void TDatabase::SetHandle(std::shared_ptr<ora::Connection> h) {
  if (handle_) Close();
  if (!h) return;
  if (!rtl::SameText(h->bdeSession(), sessionName_))
    DatabaseError("The connection belongs to session '" + h->bdeSession() + "', not to session '" +
                  sessionName_ + "' of database '" + databaseName_ + "'");
  handle_ = std::move(h);
  shared_ = true;
}

ora::Connection& TDatabase::Connection() {
  Open();
  return *handle_;
}

bool TDatabase::InTransaction() const {
  return handle_ && handle_->inTransaction();
}

void TDatabase::StartTransaction() {
  CheckConnected();
  // A session lost as the transaction begins has sent nothing of the save that opens it.
  EngineCall([&] { handle_->startTransaction(); }, lwNotCommitted);
}

void TDatabase::Commit() {
  CheckConnected();
  // A session lost during the commit leaves the client unable to tell whether the server
  // committed.
  EngineCall([&] { handle_->commit(); }, lwInDoubt);
}

void TDatabase::Rollback() {
  CheckConnected();
  EngineCall([&] { handle_->rollback(); });
}

void TDatabase::Attach(TDBDataSet* ds) {
  if (std::find(dataSets_.begin(), dataSets_.end(), ds) == dataSets_.end()) dataSets_.push_back(ds);
}

void TDatabase::Detach(TDBDataSet* ds) {
  std::erase(dataSets_, ds);
}

}  // namespace bde
