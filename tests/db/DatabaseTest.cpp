/*
 * Tests the database object's registry by name, its adoption of the host connection, and its
 * refusal of param changes while it holds a handle. It also covers auto-connect from params when a
 * query opens with no handle, engine errors that keep the code and the translated statement,
 * transactions, and closing attached datasets. Each test starts with db already adopting `host`,
 * so it is connected with a shared handle. `SetHandle(nullptr)` is how tests reach the unconnected
 * state.
 */
#include <gtest/gtest.h>

#include "TestDb.h"
#include "rtl/SysUtils.h"

namespace {

class DatabaseTest : public dbtest::DbTest {};

TEST_F(DatabaseTest, FoundByNameWithoutRegardToCase) {
  // The fixture registered "Data_Base", and lookup ignores case. A second database taking the same
  // name in another case throws.
  EXPECT_EQ(bde::TDatabase::FindDatabase("DATA_BASE"), db.get());
  EXPECT_EQ(bde::TDatabase::FindDatabase("other"), nullptr);
  bde::TDatabase second(nullptr);
  EXPECT_THROW(second.SetDatabaseName("data_base"), rtl::EDatabaseError);
}

TEST_F(DatabaseTest, AdoptedHandleIsSharedAndSurvivesReleaseAndFree) {
  EXPECT_TRUE(db->Connected());
  EXPECT_TRUE(db->HandleShared());
  auto q = Query("SELECT COUNT(*) N FROM TSTA.ITEM");
  q->Open();
  EXPECT_EQ(q->Fields(0)->AsInteger(), 3);
  // Releasing the handle closes attached datasets but leaves the host connection usable, as the
  // count read through host shows.
  db->SetHandle(nullptr);
  EXPECT_FALSE(db->Connected());
  EXPECT_FALSE(q->Active()) << "releasing closes the datasets";
  EXPECT_EQ(host->scalar("SELECT COUNT(*) FROM TSTA.ITEM").asInteger(), 3);
  db->SetHandle(host);
  host->startTransaction();
  // The database is freed while the host has an open transaction. A shared handle is neither
  // committed nor rolled back by the free.
  db.reset();
  EXPECT_TRUE(host->inTransaction()) << "the host's transaction is not touched";
  EXPECT_EQ(host->scalar("SELECT COUNT(*) FROM TSTA.ITEM").asInteger(), 3);
  host->rollback();
}

TEST_F(DatabaseTest, AnotherSessionsConnectionIsRefused) {
  // A connection opened under a different session name.
  auto other = ora::Connection::open(dir, {user, password, "Session2"});
  EXPECT_THROW(db->SetHandle(other), rtl::EDatabaseError);
  // The old handle is let go before the new one is checked, so a refused adoption leaves db with
  // no connection at all.
  EXPECT_FALSE(db->Connected()) << "adopting closed the old handle first";
  db->SetHandle(host);
  EXPECT_TRUE(db->Connected());
}

TEST_F(DatabaseTest, ParamsAreRefusedWhileAHandleIsHeld) {
  // All three ways of changing params throw while a handle is held.
  EXPECT_THROW(db->SetParam("LANGUAGE", "2"), rtl::EDatabaseError);
  EXPECT_THROW(db->SetParamsText("A=1"), rtl::EDatabaseError);
  EXPECT_THROW(db->ClearParams(), rtl::EDatabaseError);
  db->SetHandle(nullptr);
  // Keys are found without regard to case, and the trailing CRLF adds no empty entry, so the count
  // is 2.
  db->SetParamsText("LANGUAGE=2\r\nDEFAULT COMPANY=5\r\n");
  EXPECT_EQ(db->Params().Values("language"), "2");
  EXPECT_EQ(db->Params().Count(), 2);
}

TEST_F(DatabaseTest, AutoConnectFromParamsRunsAfterConnect) {
  // With no handle, opening a query connects from the SERVER NAME, USER NAME and PASSWORD params.
  // It fires AfterConnect once, and db owns the new handle rather than sharing one.
  db->SetHandle(nullptr);
  db->SetParam("SERVER NAME", dir);
  db->SetParam("USER NAME", user);
  db->SetParam("PASSWORD", password);
  int connects = 0;
  db->AfterConnect = [&](rtl::TObject* sender) {
    ++connects;
    EXPECT_EQ(sender, db.get());
  };
  auto q = Query("SELECT NAME FROM TSTA.ITEM WHERE ID = 1");
  q->Open();
  EXPECT_EQ(q->Fields(0)->AsString(), "one");
  EXPECT_EQ(connects, 1);
  EXPECT_FALSE(db->HandleShared());
  EXPECT_NE(db->Handle(), host);
  // SetHandle only adopts an existing connection, so AfterConnect stays at 1.
  db->SetHandle(host);  // adopting is not a connect
  EXPECT_EQ(connects, 1);
}

TEST_F(DatabaseTest, AutoConnectWithoutServerNameSaysSo) {
  db->SetHandle(nullptr);
  auto q = Query("SELECT 1 FROM DUAL");
  try {
    // With no SERVER NAME param, the auto-connect fails with a message naming what is missing.
    q->Open();
    FAIL() << "no error";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("no server name"), std::string::npos);
  }
}

TEST_F(DatabaseTest, EngineErrorsKeepTheOracleCode) {
  auto q = Query("SELECT NOPE FROM TSTA.ITEM");
  try {
    q->Open();
    FAIL() << "no error";
  } catch (const rtl::EDBEngineError& e) {
    // rfind with position 0 checks that the message begins with "ORA-".
    EXPECT_EQ(std::string(e.what()).rfind("ORA-", 0), 0u) << e.what();
    EXPECT_GT(e.OraCode(), 0);
  }
  auto missing = Query("SELECT 1 FROM DUAL");
  // A query naming an unregistered database fails as a general database error, not an engine
  // error.
  missing->SetDatabaseName("Nowhere");
  EXPECT_THROW(missing->Open(), rtl::EDatabaseError);
}

// The translated statement stays with the error for the developer's text; the bound value is
// neither there nor in the message.
TEST_F(DatabaseTest, EngineErrorsKeepTheTranslatedStatementWithoutTheValues) {
  // ID 1 already exists, so the insert breaks the primary key and the engine reports code 1.
  auto q = Query("insert into tsta.item (id, name) values (:id, :name)");
  q->ParamByName("id")->SetAsInteger(1);
  q->ParamByName("name")->SetAsString("Sigiloso7");
  try {
    q->ExecSQL();
    FAIL() << "no error";
  } catch (const rtl::EDBEngineError& e) {
    EXPECT_EQ(e.OraCode(), 1);
    // As each back end has the statement: SQLite's names and parameters, or the server's.
    const bool server = vorna::test::OnServer();
    // Detail holds the statement in the back end's own form, with numbered placeholders ($2 or
    // ?2), rather than the query's original text.
    EXPECT_NE(
        e.Detail().find(server ? "INSERT INTO \"TSTA\".\"ITEM\"" : "INSERT INTO \"TSTA.ITEM\""),
        std::string::npos)
        << e.Detail();
    EXPECT_NE(e.Detail().find(server ? "$2" : "?2"), std::string::npos) << e.Detail();
    // Neither the key 1 nor the bound name may appear in the detail or the message.
    EXPECT_EQ(e.Detail().find("(1)"), std::string::npos) << e.Detail();
    EXPECT_EQ(e.Detail().find("Sigiloso7"), std::string::npos) << e.Detail();
    EXPECT_EQ(std::string(e.what()).find("Sigiloso7"), std::string::npos) << e.what();
  }
}

TEST_F(DatabaseTest, TransactionsDelegateToTheConnection) {
  EXPECT_FALSE(db->InTransaction());
  // StartTransaction begins on the host connection, so the DELETE can be rolled back and all three
  // rows are still there.
  db->StartTransaction();
  EXPECT_TRUE(host->inTransaction());
  auto q = Query("DELETE FROM TSTA.ITEM");
  q->ExecSQL();
  db->Rollback();
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(host->scalar("SELECT COUNT(*) FROM TSTA.ITEM").asInteger(), 3);
}

TEST_F(DatabaseTest, CloseDataSetsClosesEveryAttachedQuery) {
  auto a = Query("SELECT * FROM TSTA.ITEM");
  auto b = Query("SELECT * FROM TSTB.LOG");
  a->Open();
  b->Open();
  EXPECT_EQ(db->DataSetCount(), 2);
  // CloseDataSets closes every attached query but keeps the connection. Freeing a query removes it
  // from the count.
  db->CloseDataSets();
  EXPECT_FALSE(a->Active());
  EXPECT_FALSE(b->Active());
  EXPECT_TRUE(db->Connected());
  b.reset();
  EXPECT_EQ(db->DataSetCount(), 1);
}

}  // namespace
