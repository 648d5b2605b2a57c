// Screen tests over data: a small database of their own, created with plain DDL, adopted as
// "Data_Base", and an ITEM query with cached updates behind a data source.
//   TSTV.ITEM (ID NUMBER(5) key, NAME VARCHAR2(10), ACTIVE VARCHAR2(1), KIND VARCHAR2(1),
//              PRICE NUMBER(12,2), PARENT NUMBER(5), PIC BLOB), rows 1 "one" .. 3 "three"
#pragma once

#include <memory>
#include <string>

#include "ScreenTest.h"
#include "TempDir.h"
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Query.h"
#include "oracle/Ora.h"

namespace vcltest {

class DbScreenTest : public ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A query on "Data_Base" with cached updates, owned by the test.
  std::unique_ptr<bde::TQuery> Query(const std::string& sql);
  std::unique_ptr<bde::TDataSource> Source(bde::TDataSet* ds);

  vorna::test::TempDir tmp_;
  std::string dir = tmp_.path();
  std::shared_ptr<ora::Connection> host;
  std::unique_ptr<bde::TDatabase> db;
  std::unique_ptr<bde::TQuery> items;  // every column of TSTV.ITEM, by ID
  std::unique_ptr<bde::TDataSource> source;
};

}  // namespace vcltest
