// Screen tests of the shared forms: an application object with a script answering for the user,
// and on demand a small ITEM table behind a data source for the grids.
//   TSTF.ITEM (ID NUMBER(5) key, NAME VARCHAR2(10), PRICE NUMBER(12,2)), rows 1 .. 3
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "TempDir.h"
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Query.h"
#include "oracle/Ora.h"

namespace frame::test {

class FormFixture : public vorna::test::ScreenFixture<> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the database and opens `items` on it.
  void OpenItems();
  // Where a rendered screen goes: the build tree, so it stays for a person to look at.
  static std::string PngPath(const std::string& name);

  std::optional<vorna::test::TempDir> tmp_;  // made by OpenItems
  std::shared_ptr<ora::Connection> host;
  std::unique_ptr<bde::TDatabase> db;
  std::unique_ptr<bde::TQuery> items;
  std::unique_ptr<bde::TDataSource> source;
};

}  // namespace frame::test
