#include <gtest/gtest.h>

#include <functional>

#include "TestDb.h"
#include "db/DBError.h"
#include "pg/PgConnection.h"
#include "rtl/SysUtils.h"

namespace {

class CachedUpdates : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    upd = std::make_unique<bde::TUpdateSQL>(nullptr);
    upd->ModifySQL().Add("UPDATE TSTA.ITEM SET NAME = :NAME, PRICE = :PRICE");
    upd->ModifySQL().Add(" WHERE ID = :OLD_ID");
    upd->InsertSQL().Add("INSERT INTO TSTA.ITEM (ID, NAME, PRICE) VALUES (:ID, :NAME, :PRICE)");
    upd->DeleteSQL().Add("DELETE FROM TSTA.ITEM WHERE ID = :old_id");
    // A joined and a computed column ride along; the statements do not name them.
    q = Query(
        "SELECT I.ID, I.NAME, I.PRICE, L.MSG, I.PRICE * 2 TWICE "
        "FROM TSTA.ITEM I LEFT JOIN TSTB.LOG L ON L.ID = I.ID ORDER BY I.ID");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd.get());
    q->Open();
  }
  void Edit(int id, const char* name) {
    ASSERT_TRUE(q->Locate("ID", {rtl::Variant(static_cast<double>(id))}));
    q->Edit();
    q->FieldByName("NAME")->SetAsString(name);
    q->Post();
  }
  // The three kinds of change, in this order: modify 1, insert 4, delete 3.
  void MakeThreeChanges(const char* insertedName = "four") {
    Edit(1, "uno");
    q->Append();
    q->FieldByName("ID")->SetAsInteger(4);
    q->FieldByName("NAME")->SetAsString(insertedName);
    q->Post();
    ASSERT_TRUE(q->Locate("ID", {rtl::Variant(3.0)}));
    q->Delete();
  }
  // Every row as the user sees it, with its update status.
  std::string Cache() {
    std::string s;
    q->DisableControls();
    bde::TBookmark here = q->GetBookmark();
    for (q->First(); !q->Eof(); q->Next()) {
      s += q->FieldByName("ID")->AsString() + "=" + q->FieldByName("NAME")->AsString() + "/" +
           std::to_string(static_cast<int>(q->UpdateStatus())) + ";";
    }
    if (here) q->GotoBookmark(here);
    q->EnableControls();
    return s;
  }
  // The save of a detail screen: transaction, apply, commit; on failure roll back.
  void Save() {
    db->StartTransaction();
    try {
      q->ApplyUpdates();
      db->Commit();
    } catch (...) {
      db->Rollback();
      throw;
    }
    q->CommitUpdates();
  }
  std::unique_ptr<bde::TUpdateSQL> upd;
  std::unique_ptr<bde::TQuery> q;
};

TEST_F(CachedUpdates, NothingIsWrittenBeforeTheApply) {
  MakeThreeChanges();
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_EQ(Cache(), "1=uno/1;2=two/0;4=four/2;");
  EXPECT_EQ(ItemNames(), "1=one;2=two;3=three");
  Save();
  EXPECT_EQ(ItemNames(), "1=uno;2=two;4=four");
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(Cache(), "1=uno/0;2=two/0;4=four/0;");
}

TEST_F(CachedUpdates, ApplyPostsTheRowBeingEdited) {
  q->Edit();
  q->FieldByName("NAME")->SetAsString("uno");
  Save();
  EXPECT_EQ(q->State(), bde::dsBrowse);
  EXPECT_EQ(ItemNames(), "1=uno;2=two;3=three");
}

TEST_F(CachedUpdates, CancelRestoresEveryRowAsRead) {
  MakeThreeChanges();
  q->First();
  q->Next();  // "two" stays the current row
  q->CancelUpdates();
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(Cache(), "1=one/0;2=two/0;3=three/0;");
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "two");
  EXPECT_EQ(ItemNames(), "1=one;2=two;3=three");
}

TEST_F(CachedUpdates, RevertRecordUndoesOneRow) {
  MakeThreeChanges();
  ASSERT_TRUE(q->Locate("ID", {rtl::Variant(1.0)}));
  q->RevertRecord();
  EXPECT_EQ(Cache(), "1=one/0;2=two/0;4=four/2;");
  ASSERT_TRUE(q->Locate("ID", {rtl::Variant(4.0)}));
  q->RevertRecord();
  EXPECT_EQ(Cache(), "1=one/0;2=two/0;");
  Save();
  EXPECT_EQ(ItemNames(), "1=one;2=two");
}

TEST_F(CachedUpdates, JoinedAndComputedColumnsEditInTheCacheOnly) {
  q->Edit();
  q->FieldByName("MSG")->SetAsString("typed");
  q->FieldByName("TWICE")->SetAsFloat(99);
  q->Post();
  EXPECT_EQ(q->UpdateStatus(), bde::usModified);
  Save();
  EXPECT_EQ(q->FieldByName("MSG")->AsString(), "typed");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TSTB.LOG").asInteger(), 0);
}

TEST_F(CachedUpdates, AStatementThatDoesNotTouchOneRowFailsTheApply) {
  struct Case {
    const char* label;
    const char* modify;
  };
  const Case cases[] = {
      {"no row", "UPDATE TSTA.ITEM SET NAME = :NAME WHERE ID = :OLD_ID + 100"},
      {"two rows", "UPDATE TSTA.ITEM SET NAME = :NAME WHERE ID IN (:OLD_ID, :OLD_ID + 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    upd->ModifySQL().SetText(c.modify);
    Edit(1, "uno");
    try {
      Save();
      FAIL() << "no error";
    } catch (const rtl::EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("Update failed"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ItemNames(), "1=one;2=two;3=three");
    EXPECT_EQ(Cache(), "1=uno/1;2=two/0;3=three/0;");
    q->CancelUpdates();
  }
}

// The apply writes what the NUMBER(p,s) columns keep: a fraction typed into the key rounds to
// a whole code, a price to cents; a price with more integer digits than the column holds fails
// the apply, naming the column, and the cache keeps the rows for a correction.
TEST_F(CachedUpdates, TheApplyRoundsToTheColumnsScaleAndRefusesTooManyDigits) {
  Edit(1, "uno");
  q->Edit();
  q->FieldByName("PRICE")->SetAsFloat(2.005);
  q->Post();
  q->Append();
  q->FieldByName("ID")->SetAsString("7,5");
  q->FieldByName("NAME")->SetAsString("seven");
  q->FieldByName("PRICE")->SetAsString("1,234567");
  q->Post();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(9);
  q->FieldByName("NAME")->SetAsString("nine");
  q->FieldByName("PRICE")->SetAsFloat(1e10);
  q->Post();
  try {
    Save();
    FAIL() << "no error";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("ORA-01438"), std::string::npos) << e.what();
    // The server does not say which column overflowed.
    if (!vorna::test::OnServer()) {
      EXPECT_NE(std::string(e.what()).find("\"TSTA\".\"ITEM\".\"PRICE\""), std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(ItemNames(), "1=one;2=two;3=three");
  ASSERT_TRUE(q->Locate("ID", {rtl::Variant(9.0)}));
  q->Edit();
  q->FieldByName("PRICE")->SetAsFloat(9999999999.994);
  q->Post();
  Save();
  EXPECT_EQ(ItemNames(), "1=uno;2=two;3=three;8=seven;9=nine");
  EXPECT_EQ(Scalar("SELECT PRICE FROM TSTA.ITEM WHERE ID = 1").asReal(), 2.01);
  EXPECT_EQ(Scalar("SELECT PRICE FROM TSTA.ITEM WHERE ID = 8").asReal(), 1.23);
  EXPECT_EQ(Scalar("SELECT PRICE FROM TSTA.ITEM WHERE ID = 9").asReal(), 9999999999.99);
}

// The N-th statement of the apply is rejected by the table's check (NAME <> 'BAD'): after the
// rollback the table is unchanged, the cache holds the same rows, states and values, and a
// retry after the fix writes everything.
class FaultInjection : public CachedUpdates, public ::testing::WithParamInterface<int> {};

TEST_P(FaultInjection, NthStatementFailsThenRetrySucceeds) {
  const int n = GetParam();
  const char* modified = n == 1 ? "BAD" : "uno";
  const char* inserted = n == 2 ? "BAD" : "four";
  if (n == 3) {
    // The delete is the third statement; make it hit a row that another user removed.
    host->execute("DELETE FROM TSTA.ITEM WHERE ID = 3");
  }
  MakeThreeChanges(inserted);
  if (n == 1) {
    ASSERT_TRUE(q->Locate("ID", {rtl::Variant(1.0)}));
    q->Edit();
    q->FieldByName("NAME")->SetAsString(modified);
    q->Post();
  }
  const std::string cacheBefore = Cache();
  const std::string tableBefore = ItemNames();
  EXPECT_THROW(Save(), rtl::EDatabaseError);
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(ItemNames(), tableBefore);
  EXPECT_EQ(Cache(), cacheBefore);
  EXPECT_TRUE(q->UpdatesPending());

  if (n == 3) {
    host->execute("INSERT INTO TSTA.ITEM (ID, NAME, PRICE) VALUES (3, 'three', 3.5)");
  } else {
    ASSERT_TRUE(q->Locate("ID", {rtl::Variant(n == 1 ? 1.0 : 4.0)}));
    q->Edit();
    q->FieldByName("NAME")->SetAsString(n == 1 ? "uno" : "four");
    q->Post();
  }
  Save();
  EXPECT_EQ(ItemNames(), "1=uno;2=two;4=four");
  EXPECT_FALSE(q->UpdatesPending());
}

INSTANTIATE_TEST_SUITE_P(Statement, FaultInjection, ::testing::Values(1, 2, 3));

TEST_F(CachedUpdates, TheHarmlessModifyClearsAChangeWithoutWriting) {
  // As a list screen re-reads one row: swap the modify statement, edit, apply, commit.
  host->execute("UPDATE TSTA.ITEM SET NAME = 'fresh' WHERE ID = 1");
  rtl::TStringList kept;
  kept.Assign(upd->ModifySQL());
  upd->ModifySQL().SetText("UPDATE DUAL SET DUMMY = DUMMY");
  q->Edit();
  q->FieldByName("NAME")->SetAsString("fresh");
  q->ApplyUpdates();
  q->CommitUpdates();
  upd->ModifySQL().Assign(kept);
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(q->FieldByName("NAME")->OldValue(), rtl::Variant("fresh"));
  Edit(1, "again");
  Save();
  EXPECT_EQ(ItemNames(), "1=again;2=two;3=three");
}

TEST_F(CachedUpdates, WithoutAStatementForAKindTheChangeStaysInTheCache) {
  upd->DeleteSQL().Clear();
  ASSERT_TRUE(q->Locate("ID", {rtl::Variant(2.0)}));
  q->Delete();
  Save();
  EXPECT_EQ(ItemNames(), "1=one;2=two;3=three");
  EXPECT_EQ(q->RecordCount(), 2);
}

TEST_F(CachedUpdates, SwitchingOffWithPendingChangesIsRefused) {
  Edit(1, "uno");
  EXPECT_THROW(q->SetCachedUpdates(false), rtl::EDatabaseError);
  EXPECT_TRUE(q->CachedUpdates());
}

TEST_F(CachedUpdates, ATransactionAcrossTwoSchemasRollsBackAsAWhole) {
  auto log = Query("INSERT INTO TSTB.LOG (ID, MSG) VALUES (:id, :msg)");
  db->StartTransaction();
  Edit(1, "uno");
  q->ApplyUpdates();
  log->ParamByName("id")->SetAsInteger(1);
  log->ParamByName("msg")->SetAsString("changed");
  log->ExecSQL();
  db->Rollback();
  EXPECT_EQ(ItemNames(), "1=one;2=two;3=three");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TSTB.LOG").asInteger(), 0);
  db->StartTransaction();
  q->ApplyUpdates();
  log->ExecSQL();
  db->Commit();
  q->CommitUpdates();
  EXPECT_EQ(ItemNames(), "1=uno;2=two;3=three");
  EXPECT_EQ(Scalar("SELECT MSG FROM TSTB.LOG WHERE ID = 1").asText(), "changed");
}

// A row the database refuses does not end the transaction it was applied in: what the
// transaction wrote before stays, the corrected row is applied again and all of it commits.
TEST_F(CachedUpdates, ARefusedApplyLeavesItsTransactionGoing) {
  auto log = Query("INSERT INTO TSTB.LOG (ID, MSG) VALUES (1, 'before')");
  db->StartTransaction();
  log->ExecSQL();
  Edit(2, "BAD");
  EXPECT_THROW(q->ApplyUpdates(), rtl::EDatabaseError);
  EXPECT_TRUE(db->InTransaction());
  Edit(2, "dos");
  q->ApplyUpdates();
  db->Commit();
  q->CommitUpdates();
  EXPECT_EQ(ItemNames(), "1=one;2=dos;3=three");
  EXPECT_EQ(Scalar("SELECT MSG FROM TSTB.LOG WHERE ID = 1").asText(), "before");
}

// What a pending-change test of a screen sees: OldValue against NewValue as text, and a BLOB's
// Modified flag.
TEST_F(CachedUpdates, PendingChangeOfTheCurrentRow) {
  auto changed = [](bde::TDataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
      bde::TField* f = ds.Fields(i);
      if (f->InheritsFrom("TBlobField")) {
        if (static_cast<bde::TBlobField*>(f)->Modified()) return true;
        continue;
      }
      if (ds.State() == bde::dsEdit && rtl::VarToStr(f->NewValue()) != rtl::VarToStr(f->OldValue()))
        return true;
      if (ds.State() == bde::dsInsert && !f->IsNull()) return true;
    }
    return false;
  };
  q->Edit();
  EXPECT_FALSE(changed(*q));
  q->FieldByName("PRICE")->SetAsFloat(1.5);
  EXPECT_FALSE(changed(*q)) << "the same value is no change";
  q->FieldByName("PRICE")->SetAsFloat(7);
  EXPECT_TRUE(changed(*q));
  q->Post();
  q->Edit();
  EXPECT_TRUE(changed(*q)) << "against the value as read, not the one posted to the cache";
  q->Cancel();
  q->CancelUpdates();
  q->Append();
  EXPECT_FALSE(changed(*q));
  q->FieldByName("NAME")->SetAsString("n");
  EXPECT_TRUE(changed(*q));
  q->Cancel();

  auto blob = Query("SELECT ID, PIC FROM TSTA.ITEM");
  blob->SetCachedUpdates(true);
  blob->Open();
  blob->Edit();
  EXPECT_FALSE(changed(*blob));
  static_cast<bde::TBlobField*>(blob->FieldByName("PIC"))->SetAsBytes({1, 2, 3});
  EXPECT_TRUE(changed(*blob));
  blob->Cancel();
  EXPECT_FALSE(changed(*blob));
}

// The rows are kept packed: what a row held as read (a text far longer than a page, a blob with
// zero bytes, an integer beyond a double's 2^53, a date with its time, NULLs) comes back
// unchanged to the fields, to the OLD_ parameters of the apply and after a cancel.
TEST_F(CachedUpdates, EveryKindOfValueComesBackExactlyAsRead) {
  host->execute(
      "CREATE TABLE TSTB.KINDS (ID NUMBER(5) PRIMARY KEY, BIG NUMBER(19), NOTES CLOB, PIC BLOB, "
      "MADE DATE)");
  const std::int64_t big = (std::int64_t{1} << 53) + 1;
  const std::string notes = std::string(100000, 'n') + " ação";
  ora::Bytes pic;
  for (int i = 0; i < 70000; ++i) pic.push_back(static_cast<unsigned char>(i % 256));
  host->execute("INSERT INTO TSTB.KINDS VALUES (:1, :2, :3, :4, :5)",
                std::vector<ora::Value>{ora::Value::integer(1), ora::Value::integer(big),
                                        ora::Value::text(notes), ora::Value::blob(pic),
                                        ora::Value::real(45000.75)});
  host->execute("INSERT INTO TSTB.KINDS (ID, BIG) VALUES (2, -1)");

  bde::TUpdateSQL kinds(nullptr);
  // Every value as read must match, or the statement touches no row and the apply fails.
  kinds.ModifySQL().SetText(
      "UPDATE TSTB.KINDS SET NOTES = :NOTES WHERE ID = :OLD_ID AND BIG = :OLD_BIG AND "
      "NOTES = :OLD_NOTES AND PIC = :OLD_PIC AND MADE = :OLD_MADE");
  auto k = Query("SELECT ID, BIG, NOTES, PIC, MADE FROM TSTB.KINDS ORDER BY ID");
  k->SetCachedUpdates(true);
  k->SetUpdateObject(&kinds);
  k->Open();
  auto* picField = static_cast<bde::TBlobField*>(k->FieldByName("PIC"));
  auto expectAsRead = [&] {
    ASSERT_TRUE(k->Locate("ID", {rtl::Variant(1.0)}));
    EXPECT_EQ(k->FieldByName("BIG")->AsInteger(), big);
    EXPECT_EQ(k->FieldByName("NOTES")->AsString(), notes);
    EXPECT_EQ(picField->AsBytes(), pic);
    EXPECT_EQ(k->FieldByName("MADE")->AsDateTime(), 45000.75);
    ASSERT_TRUE(k->Locate("ID", {rtl::Variant(2.0)}));
    EXPECT_EQ(k->FieldByName("BIG")->AsInteger(), -1);
    for (const char* name : {"NOTES", "PIC", "MADE"}) EXPECT_TRUE(k->FieldByName(name)->IsNull());
    EXPECT_EQ(k->FieldByName("MADE")->Text(), "");
  };
  expectAsRead();

  const std::string edited = notes + " editado";
  auto edit = [&] {
    ASSERT_TRUE(k->Locate("ID", {rtl::Variant(1.0)}));
    k->Edit();
    k->FieldByName("NOTES")->SetAsString(edited);
    k->Post();
    EXPECT_EQ(k->FieldByName("NOTES")->AsString(), edited);
    EXPECT_EQ(k->FieldByName("NOTES")->OldValue(), rtl::Variant(notes));
  };
  edit();
  k->CancelUpdates();
  expectAsRead();

  edit();
  db->StartTransaction();
  k->ApplyUpdates();
  db->Commit();
  k->CommitUpdates();
  EXPECT_EQ(Scalar("SELECT NOTES FROM TSTB.KINDS WHERE ID = 1"), ora::Value::text(edited));
  EXPECT_EQ(Scalar("SELECT BIG FROM TSTB.KINDS WHERE ID = 1"), ora::Value::integer(big));
  EXPECT_EQ(k->FieldByName("NOTES")->OldValue(), rtl::Variant(edited));
}

// The session lost at each step of a save: the error says what became of the write, the server
// holds the rows as they were before it, and the user's change waits in the cache.
TEST_F(CachedUpdates, ALostSessionSaysWhatBecameOfTheWrite) {
  if (!target->onServer()) GTEST_SKIP() << "an embedded session cannot be lost";
  struct Case {
    const char* what;
    std::function<void()> before;   // on the live session
    std::function<void()> failing;  // after the session was lost
    bde::TLostWrite lost;
  };
  const Case cases[] = {
      // Lost before the save sent anything: nothing of it can be on the server.
      {"the transaction's start", [] {}, [&] { db->StartTransaction(); }, bde::lwNotCommitted},
      {"apply inside a transaction", [&] { db->StartTransaction(); }, [&] { q->ApplyUpdates(); },
       bde::lwNotCommitted},
      // Each statement commits by itself: the one cut may have been committed.
      {"apply outside a transaction", [] {}, [&] { q->ApplyUpdates(); }, bde::lwInDoubt},
      {"commit",
       [&] {
         db->StartTransaction();
         q->ApplyUpdates();
       },
       [&] { db->Commit(); }, bde::lwInDoubt},
  };
  // Every other session of the test's database is ended: the one the data layer runs in.
  const auto loseTheSession = [&] {
    ora::pg::PgConnection(dir, password)
        .run(
            "SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
            "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Edit(1, "uno");
    k.before();
    loseTheSession();
    try {
      k.failing();
      ADD_FAILURE() << "the step did not fail";
    } catch (const bde::ESessionLost& e) {
      EXPECT_EQ(e.OraCode(), 3113);
      EXPECT_EQ(e.LostWrite(), k.lost);
    }
    EXPECT_TRUE(q->UpdatesPending());
    // A new session, as a new start of the program opens.
    host = target->open();
    db->SetHandle(host);
    EXPECT_EQ(ItemNames(), "1=one;2=two;3=three");
    q->Open();
  }
  // A read knows of no write.
  loseTheSession();
  try {
    ItemNames();
    ADD_FAILURE() << "the read did not fail";
  } catch (const bde::ESessionLost& e) {
    EXPECT_EQ(e.LostWrite(), bde::lwNone);
  }
}

}  // namespace

namespace {

// A row inserted before another takes its place among the shown rows, deleted rows between
// them or not; the order holds through a commit of inserts alone and one with a delete.
TEST_F(CachedUpdates, InsertedRowsKeepTheirPlaceAroundDeletedOnes) {
  ASSERT_TRUE(q->Locate("ID", {rtl::Variant(2.0)}));
  q->Delete();  // 1 and 3 remain shown
  ASSERT_TRUE(q->Locate("ID", {rtl::Variant(3.0)}));
  q->Insert();
  q->FieldByName("ID")->SetAsInteger(5);
  q->FieldByName("NAME")->SetAsString("five");
  q->Post();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(6);
  q->FieldByName("NAME")->SetAsString("six");
  q->Post();
  const std::string before = Cache();
  EXPECT_EQ(before.substr(0, 2), "1=");
  EXPECT_NE(before.find("5=five/2;3="), std::string::npos) << before;
  EXPECT_NE(before.find("6=six/2;"), std::string::npos) << before;
  EXPECT_EQ(q->RecNo(), 4);  // the appended row is current
  Save();
  const std::string after = Cache();
  EXPECT_EQ(after.find("2="), std::string::npos) << after;
  EXPECT_NE(after.find("5=five/0;3="), std::string::npos) << after;
  q->Append();
  q->FieldByName("ID")->SetAsInteger(7);
  q->FieldByName("NAME")->SetAsString("seven");
  q->Post();
  Save();  // inserts only
  EXPECT_EQ(q->RecordCount(), 5);
  EXPECT_NE(Cache().find("6=six/0;7=seven/0;"), std::string::npos) << Cache();
}

}  // namespace
