#include "FormFixture.h"

#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace frame::test {

void FormFixture::SetUp() {
  ScreenFixture::SetUp();
  CollectErrors();
}

void FormFixture::TearDown() {
  // Forms first: their controls hold links to the source.
  ScreenFixture::TearDown();
  source.reset();
  items.reset();
  db.reset();
  host.reset();
}

void FormFixture::OpenItems() {
  static std::once_flag once;
  std::call_once(once, [] { ora::Registry::instance().addSchema({"TSTF"}); });
  tmp_.emplace();
  const std::string& dir = tmp_->path();
  ora::Database::create(dir);
  ora::Database::createUser(dir, "TESTER", "pw-1234");
  host = ora::Connection::open(dir, {"TESTER", "pw-1234"});
  host->execute(
      "CREATE TABLE TSTF.ITEM (ID NUMBER(5) PRIMARY KEY, NAME VARCHAR2(10), "
      "PRICE NUMBER(12,2))");
  host->execute("INSERT INTO TSTF.ITEM VALUES (1, 'one', 1.5)");
  host->execute("INSERT INTO TSTF.ITEM VALUES (2, 'two', 2.5)");
  host->execute("INSERT INTO TSTF.ITEM VALUES (3, 'three', 3.5)");
  db = std::make_unique<bde::TDatabase>(nullptr);
  db->SetDatabaseName("Data_Base");
  db->SetLoginPrompt(false);
  db->SetHandle(host);
  items = std::make_unique<bde::TQuery>(nullptr);
  items->SetDatabaseName("Data_Base");
  items->SQL().Add("SELECT ID, NAME, PRICE FROM TSTF.ITEM ORDER BY ID");
  items->SetCachedUpdates(true);
  source = std::make_unique<bde::TDataSource>(nullptr);
  source->SetDataSet(items.get());
  items->Open();
}

std::string FormFixture::PngPath(const std::string& name) {
  return (fs::current_path() / name).string();
}

}  // namespace frame::test
