// What the server back end's tests share on the private cluster (PgCluster.h): the case tables'
// shorthands, names new within a run, and a fresh schema for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Ora.h"
#include "PgCluster.h"
#include "pg/PgConnection.h"

namespace pgtest {

// The case tables' shorthands for values.
inline ora::Value I(std::int64_t v) {
  return ora::Value::integer(v);
}
inline ora::Value T(const char* s) {
  return ora::Value::text(s);
}

// A name of small letters only, new within the test run: the prefix, this process, a count.
std::string uniqueName(const char* prefix);

// The statement's error; fails the test when it runs without one.
ora::OraError errorOf(const std::function<void()>& statement);

// Each test gets a schema of its own (letters only, so that no digit of a bound value can be
// found in an error's text by chance) and administrator sessions whose search path is it.
class PgTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<ora::pg::PgConnection> connect();
  // The schema's name as Oracle names it in error texts.
  std::string upperSchema() const;

  std::string schema;
  std::unique_ptr<ora::pg::PgConnection> db;
};

}  // namespace pgtest
