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

class ErpDbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // A session as the plug-ins open one: login, role, NLS parameters.
  std::shared_ptr<ora::Connection> Session();
  ora::Value Scalar(ora::Connection& c, const std::string& sql,
                    const std::vector<ora::Value>& params = {});

  TempDir tmp_;
  std::string db_;
};

}  // namespace erpdb::test
