/*
 * Builds a fresh database for every data screen test in the test's temporary directory, with one
 * user, one connection and the ITEM table holding three rows. It then wraps that connection in a
 * TDatabase named "Data_Base", which each query made by Query reaches by name. SetUp runs the
 * screen base setup and error collection before any data is built. TearDown closes the forms
 * before the data objects, because their controls still link to the source. Query and Source
 * create components with no owner and hand them back as unique_ptr.
 */
#include "DbScreenTest.h"

#include <mutex>

namespace vcltest {

void DbScreenTest::SetUp() {
  ScreenTest::SetUp();
  CollectErrors();
  // Schema registration is process-wide, so call_once keeps it to a single registration across all
  // tests.
  static std::once_flag once;
  std::call_once(once, [] { ora::Registry::instance().addSchema({"TSTV"}); });
  ora::Database::create(dir);
  ora::Database::createUser(dir, "TESTER", "pw-1234");
  host = ora::Connection::open(dir, {"TESTER", "pw-1234"});
  host->execute(
      "CREATE TABLE TSTV.ITEM (ID NUMBER(5) PRIMARY KEY, NAME VARCHAR2(10), ACTIVE VARCHAR2(1), "
      "KIND VARCHAR2(1), PRICE NUMBER(12,2), PARENT NUMBER(5), PIC BLOB)");
  host->execute("INSERT INTO TSTV.ITEM VALUES (1, 'one', 'S', 'A', 1.5, 2, NULL)");
  host->execute("INSERT INTO TSTV.ITEM VALUES (2, 'two', 'N', 'B', 2.5, 3, NULL)");
  host->execute("INSERT INTO TSTV.ITEM VALUES (3, 'three', 'S', 'A', 3.5, NULL, NULL)");
  db = std::make_unique<bde::TDatabase>(nullptr);
  db->SetDatabaseName("Data_Base");
  db->SetLoginPrompt(false);
  // Hands the already open connection to the TDatabase. With the login prompt off, opening asks
  // nothing.
  db->SetHandle(host);
  items = Query("SELECT ID, NAME, ACTIVE, KIND, PRICE, PARENT, PIC FROM TSTV.ITEM ORDER BY ID");
  source = Source(items.get());
}

void DbScreenTest::TearDown() {
  // Forms first: their controls hold links to the source.
  ScreenTest::TearDown();
  // Reverse order of creation: the source points at items, and items reaches the connection
  // through db.
  source.reset();
  items.reset();
  db.reset();
  host.reset();
}

std::unique_ptr<bde::TQuery> DbScreenTest::Query(const std::string& sql) {
  auto q = std::make_unique<bde::TQuery>(nullptr);
  q->SetDatabaseName("Data_Base");
  q->SQL().Add(sql);
  // Edits stay in the query's cache instead of being written at each Post.
  q->SetCachedUpdates(true);
  return q;
}

std::unique_ptr<bde::TDataSource> DbScreenTest::Source(bde::TDataSet* ds) {
  auto s = std::make_unique<bde::TDataSource>(nullptr);
  s->SetDataSet(ds);
  return s;
}

}  // namespace vcltest
