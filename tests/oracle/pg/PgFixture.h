// The tests' way to the private cluster that scripts/pg-cluster.sh starts (CTest's fixture
// pg_cluster names its folder in VORNA_TEST_PG_CLUSTER), and a fresh schema for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Ora.h"
#include "pg/PgConnection.h"

namespace pgtest {

// Where the cluster listens and its administrator's password, from the folder's env file.
struct Cluster {
  std::string adminUrl;  // postgresql://vorna_admin@127.0.0.1:PORT/postgres, no password
  std::string password;
  std::string port;
  // Throws when the tests run without the cluster, saying how to start one.
  static const Cluster& get();
  // The administrator's address with another login or database.
  std::string url(const std::string& user, const std::string& database = "postgres") const;
};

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
