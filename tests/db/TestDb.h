// A small database of our own for the data-layer tests: two schemas, created with plain DDL.
//   TSTA.ITEM (ID NUMBER(5) key, NAME VARCHAR2(10) not 'BAD', PRICE NUMBER(12,2), MADE DATE,
//              PIC BLOB, NOTES CLOB), rows 1 "one" .. 3 "three"
//   TSTB.LOG  (ID NUMBER(5), MSG VARCHAR2(40)), no rows
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestTarget.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "oracle/Ora.h"

namespace dbtest {

// A fresh database per test, on the back end of the run (TestTarget.h); the host's connection is
// `host`, adopted by `db` ("Data_Base").
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A query on "Data_Base" with the given text, owned by the test.
  std::unique_ptr<bde::TQuery> Query(const std::string& sql);
  // The first column of the first row, through the host's connection.
  ora::Value Scalar(const std::string& sql);
  std::string ItemNames();  // "1=one;2=two;3=three" in key order

  std::unique_ptr<vorna::test::TestTarget> target;
  std::string dir;  // what Connection::open takes
  std::string user, password;
  std::shared_ptr<ora::Connection> host;
  std::unique_ptr<bde::TDatabase> db;
};

}  // namespace dbtest
