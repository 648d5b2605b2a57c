// TDatabase: a named database that datasets find by DatabaseName, holding one engine
// connection ("handle"). The handle is either adopted from the host (shared: never closed here)
// or opened from Params on first use (owned).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "oracle/Ora.h"
#include "rtl/Classes.h"

namespace bde {

class TDBDataSet;

class TDatabase : public rtl::TComponent {
  RTL_CLASS(TDatabase, rtl::TComponent)
 public:
  explicit TDatabase(rtl::TComponent* AOwner);
  ~TDatabase() override;

  // The databases of this plug-in, found without regard to case; nullptr when none.
  static TDatabase* FindDatabase(std::string_view name);

  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(std::string name);  // refused while connected or when the name is taken
  const std::string& DriverName() const { return driverName_; }
  void SetDriverName(std::string n) { driverName_ = std::move(n); }
  bool LoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool p) { loginPrompt_ = p; }
  const std::string& SessionName() const { return sessionName_; }
  void SetSessionName(std::string s);  // refused while connected

  // name=value lines ("SERVER NAME" is the database directory, "USER NAME", "PASSWORD", ...).
  // Every change is refused with EDatabaseError while a handle is held.
  const rtl::TStringList& Params() const { return params_; }
  void SetParams(const rtl::TStringList& p);
  void SetParamsText(std::string_view text);
  void SetParam(std::string_view name, std::string value);  // "" removes the line
  void ClearParams();

  bool Connected() const { return handle_ != nullptr; }
  void SetConnected(bool c) { c ? Open() : Close(); }
  // Connects from Params, then runs AfterConnect. Nothing when a handle is held.
  void Open();
  // Closes every dataset, then drops the handle (an owned connection closes with it).
  void Close();
  void CloseDataSets();

  const std::shared_ptr<ora::Connection>& Handle() const { return handle_; }
  // Adopts a connection of the same BDE session (closing first when connected) and marks it
  // shared; nullptr releases the handle. Adopting runs no AfterConnect.
  void SetHandle(std::shared_ptr<ora::Connection> h);
  bool HandleShared() const { return shared_; }
  // The connection, connecting first when none is held.
  ora::Connection& Connection();

  bool InTransaction() const;
  void StartTransaction();
  void Commit();
  void Rollback();

  int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
  TDBDataSet* DataSets(int i) const { return dataSets_.at(static_cast<std::size_t>(i)); }

  rtl::TNotifyEvent AfterConnect;

 private:
  friend class TDBDataSet;
  void CheckNoHandle() const;
  void CheckConnected() const;
  void Attach(TDBDataSet* ds);
  void Detach(TDBDataSet* ds);

  std::string databaseName_, driverName_, sessionName_ = "Default";
  bool loginPrompt_ = true;
  rtl::TStringList params_;
  std::shared_ptr<ora::Connection> handle_;
  bool shared_ = false;
  std::vector<TDBDataSet*> dataSets_;  // every dataset that resolved this database
};

}  // namespace bde
