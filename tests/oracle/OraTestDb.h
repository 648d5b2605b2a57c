// A fresh database directory per test with the test schemas T1 and T2, a login, and a registry
// of test package objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "Ora.h"
#include "TempDir.h"

namespace oratest {

// Shorthands for the bound values of case tables.
inline ora::Value T(const char* s) {
  return ora::Value::text(s);
}
inline ora::Value I(std::int64_t v) {
  return ora::Value::integer(v);
}

// Registers the test schemas, session table and package objects once per process.
void registerTestObjects();
// The tables and the sequence of the test schemas, in plain Oracle DDL.
std::span<const char* const> fixtureDdl();

class OraTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::shared_ptr<ora::Connection> connect();
  // Runs one statement and expects it to fail with this ORA code.
  void expectOraCode(ora::Connection& c, const std::string& sql, int code,
                     std::span<const ora::Value> params = {});
  // Runs one row of a table of cases on the login's session: the rows it gives as text ("a|b;c|d",
  // "#n" rows affected), or, when expected is null, the ORA code it fails with.
  void expectCase(const char* sql, std::span<const ora::Value> params, const char* expected,
                  int code);

  vorna::test::TempDir tmp_;
  std::filesystem::path dir = tmp_.path();
  std::shared_ptr<ora::Connection> admin;  // the session that created the database
  std::shared_ptr<ora::Connection> db;     // the login "tester"'s
};

}  // namespace oratest
