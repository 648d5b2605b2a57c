// A fresh demo ERP database and the plug-in's "Data_Base" adopting a session on it, as after
// DBSync.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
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

// The same with a plug-in's application and a script answering for the user. The exception
// handler keeps the messages in `errors`, unless UseErrorWindow hands them to the error window.
class FrameScreenTest : public vorna::test::ScreenFixture<FrameDbTest> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The error window as the exception handler, as the plug-in's LibInit sets it up.
  void UseErrorWindow();
};

}  // namespace frame::test
