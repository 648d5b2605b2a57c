/*
 * Builds what every database test shares: a fresh target with schemas TSTA and TSTB, the ITEM and
 * LOG tables with three ITEM rows, and a TDatabase named "Data_Base" that adopts the host
 * connection without a login prompt. Queries made by Query find that database by name. TearDown
 * frees things in reverse order of creation.
 */
#include "TestDb.h"

#include <mutex>

namespace dbtest {

void DbTest::SetUp() {
  static std::once_flag once;
  // Schemas are registered in a process-wide registry, so this runs once per process while the
  // target is rebuilt for every test.
  std::call_once(once, [] {
    ora::Registry::instance().addSchema({"TSTA"});
    ora::Registry::instance().addSchema({"TSTB"});
  });
  target = std::make_unique<vorna::test::TestTarget>(std::vector<std::string>{"TSTA", "TSTB"});
  dir = target->address();
  user = target->user();
  password = target->password();
  host = target->open();
  host->execute(
      "CREATE TABLE TSTA.ITEM (ID NUMBER(5) PRIMARY KEY, NAME VARCHAR2(10) CHECK (NAME <> 'BAD'), "
      "PRICE NUMBER(12,2), MADE DATE, PIC BLOB, NOTES CLOB)");
  host->execute("CREATE TABLE TSTB.LOG (ID NUMBER(5), MSG VARCHAR2(40))");
  host->execute("INSERT INTO TSTA.ITEM (ID, NAME, PRICE) VALUES (1, 'one', 1.5)");
  host->execute("INSERT INTO TSTA.ITEM (ID, NAME, PRICE) VALUES (2, 'two', 2.5)");
  host->execute("INSERT INTO TSTA.ITEM (ID, NAME, PRICE) VALUES (3, 'three', 3.5)");
  db = std::make_unique<bde::TDatabase>(nullptr);
  db->SetDatabaseName("Data_Base");
  db->SetLoginPrompt(false);
  // Adopting `host` makes the handle shared, so queries see the rows inserted above.
  db->SetHandle(host);
}

void DbTest::TearDown() {
  // The database lets go of the handle before the host connection and the target that owns the
  // data are freed.
  db.reset();
  host.reset();
  target.reset();
}

std::unique_ptr<bde::TQuery> DbTest::Query(const std::string& sql) {
  auto q = std::make_unique<bde::TQuery>(nullptr);
  q->SetDatabaseName("Data_Base");
  q->SQL().Add(sql);
  return q;
}

ora::Value DbTest::Scalar(const std::string& sql) {
  return host->scalar(sql);
}

std::string DbTest::ItemNames() {
  auto q = Query("SELECT ID, NAME FROM TSTA.ITEM ORDER BY ID");
  q->Open();
  std::string s;
  // Walks every row in key order, joining "ID=NAME" pairs with semicolons.
  for (; !q->Eof(); q->Next()) {
    if (!s.empty()) s += ";";
    s += q->FieldByName("ID")->AsString() + "=" + q->FieldByName("NAME")->AsString();
  }
  return s;
}

}  // namespace dbtest
