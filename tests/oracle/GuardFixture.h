// One ERP database for a whole test program, with a probe table whose rows show whether a
// statement ran in part, and the three roads a statement takes into the engine: a session of its
// own, erp-sql, and the data layer's TQuery over an adopted session.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Ora.h"
#include "TempDir.h"

namespace oraguard {

// What a statement gave: the ORA code it failed with (0 when it ran), and the first column of
// its rows joined with ";" as text.
struct Outcome {
  int code = 0;
  std::string rows;
  std::string message;
};

class GuardDb : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // VORNA.SONDA as "1=um;2=dois;3=três" in key order.
  static std::string Probe();
  static Outcome ByEngine(const std::string& sql);
  static Outcome ByDataLayer(const std::string& sql);
  // Each statement as one -c option (or on standard input when it holds a NUL byte); erp-sql
  // stops at the first error.
  static Outcome ByErpSql(const std::vector<std::string>& statements);

  static std::string dir;
  static std::shared_ptr<ora::Connection> host;
  static const char* const kProbe;
};

}  // namespace oraguard
