// A small database of our own for the data-layer tests: two schemas, created with plain DDL.
//   TSTA.ITEM (ID NUMBER(5) key, NAME VARCHAR2(10) not 'BAD', PRICE NUMBER(12,2), MADE DATE,
//              PIC BLOB, NOTES CLOB), rows 1 "one" .. 3 "three"
//   TSTB.LOG  (ID NUMBER(5), MSG VARCHAR2(40)), no rows
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDir.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "oracle/Ora.h"

namespace dbtest {

// A fresh database directory per test; the host's connection is `host`, adopted by `db`
// ("Data_Base").
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A query on "Data_Base" with the given text, owned by the test.
  std::unique_ptr<bde::TQuery> Query(const std::string& sql);
  // The first column of the first row, through the host's connection.
  ora::Value Scalar(const std::string& sql);
  std::string ItemNames();  // "1=one;2=two;3=three" in key order

  vorna::test::TempDir tmp_;
  std::string dir = tmp_.path();
  std::shared_ptr<ora::Connection> host;
  std::unique_ptr<bde::TDatabase> db;
  static constexpr const char* kUser = "TESTER";
  static constexpr const char* kPassword = "pw-1234";
};

}  // namespace dbtest
