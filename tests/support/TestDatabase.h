// A fresh ERP database per test, in a folder of its own that goes with the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ErpDatabase.h"
#include "Ora.h"
#include "TempDir.h"

namespace erpdb::test {

using vorna::test::TempDir;

// Made up for the tests; the product has no built-in login.
Credentials TestCredentials();

// The text of the OraError that `f` throws; a test failure when it throws none.
std::string OraErrorOf(const std::function<void()>& f, int* code = nullptr);

// The demo database: an embedded folder, or in the server pass (TestTarget.h) a new database of
// the test cluster made as erp-sql --init --demo makes it, with a login of its own.
class ErpDbTest : public ::testing::Test {
 protected:
  ~ErpDbTest() override;
  void SetUp() override;
  // A session as the plug-ins open one: login, role, NLS parameters.
  std::shared_ptr<ora::Connection> Session();
  ora::Value Scalar(ora::Connection& c, const std::string& sql,
                    const std::vector<ora::Value>& params = {});

  TempDir tmp_;
  std::string db_;  // the folder, or the server database's address (no login, no password)
  Credentials cr_ = TestCredentials();

 private:
  std::string database_;  // on the server
};

}  // namespace erpdb::test
