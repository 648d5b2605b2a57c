// A fresh demo ERP database and the plug-in's "Data_Base" adopting a session on it, as after
// DBSync.
#pragma once

#include <memory>

#include "TestDatabase.h"
#include "db/Database.h"

namespace frame::test {

class FrameDbTest : public erpdb::test::ErpDbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::shared_ptr<ora::Connection> host_;  // the host's own session
  std::unique_ptr<bde::TDatabase> database_;
};

}  // namespace frame::test
