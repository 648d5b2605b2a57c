/*
 * Tests of how a query behaves as a dataset: walking its rows, an empty result, the order its
 * event handlers run in, a BeforePost that refuses, where Insert and Append put rows, bookmarks
 * and Locate, reading other rows by position, and posting straight to the table. The fixture
 * builds a query over the three items ordered by ID with cached updates on. Each test opens it
 * itself, so it can first change the SQL, the cached-updates switch or the update object.
 */
#include <gtest/gtest.h>

#include "TestDb.h"
#include "rtl/SysUtils.h"

namespace {

class DataSetTest : public dbtest::DbTest {
 protected:
  // The query is left closed because SQL, cached updates and the update object are set before Open
  // by the tests that need them.
  void SetUp() override {
    DbTest::SetUp();
    q = Query("SELECT ID, NAME, PRICE FROM TSTA.ITEM ORDER BY ID");
    q->SetCachedUpdates(true);
  }
  // Joins every row's NAME with a ';' after each, e.g. "one;two;three;". It then goes back to the
  // row that was current, so a test's later RecNo and field checks still see that row.
  std::string Names() {
    std::string s;
    bde::TBookmark here = q->GetBookmark();
    for (q->First(); !q->Eof(); q->Next()) s += q->FieldByName("NAME")->AsString() + ";";
    if (here) q->GotoBookmark(here);
    return s;
  }
  std::unique_ptr<bde::TQuery> q;
};

TEST_F(DataSetTest, WalksEveryRowWithEofAndBof) {
  q->Open();
  EXPECT_EQ(q->State(), bde::dsBrowse);
  EXPECT_TRUE(q->Bof());
  EXPECT_FALSE(q->Eof());
  EXPECT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(Names(), "one;two;three;");
  q->Last();
  EXPECT_TRUE(q->Eof());
  EXPECT_EQ(q->RecNo(), 3);
  q->Prior();
  EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 2);
  // From row 2, asking for five rows back moves only one row before reaching the first. So MoveBy
  // returns -1 and Bof is set.
  EXPECT_EQ(q->MoveBy(-5), -1);
  EXPECT_TRUE(q->Bof());
  q->SetRecNo(3);
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "three");
  q->Close();
  EXPECT_EQ(q->State(), bde::dsInactive);
  // Closing drops the fields along with the rows.
  EXPECT_EQ(q->FieldCount(), 0);
}

TEST_F(DataSetTest, EmptyResult) {
  q->SQL().SetText("SELECT ID, NAME FROM TSTA.ITEM WHERE ID < 0");
  q->Open();
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_TRUE(q->Eof());
  EXPECT_TRUE(q->Bof());
  EXPECT_EQ(q->RecNo(), 0);
  EXPECT_TRUE(q->FieldByName("NAME")->IsNull());
  // The platform fell into Insert here; we refuse so no row appears unseen.
  try {
    q->Edit();
    FAIL() << "no error";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Cannot modify an empty dataset");
  }
  EXPECT_EQ(q->State(), bde::dsBrowse);
}

TEST_F(DataSetTest, EventsRunInOrder) {
  std::vector<std::string> log;
  auto note = [&](const char* what) {
    return [&log, what](bde::TDataSet*) { log.push_back(what); };
  };
  q->BeforeOpen = note("BeforeOpen");
  q->AfterOpen = note("AfterOpen");
  q->BeforeScroll = note("BeforeScroll");
  q->AfterScroll = note("AfterScroll");
  q->BeforeEdit = note("BeforeEdit");
  q->AfterEdit = note("AfterEdit");
  q->BeforePost = note("BeforePost");
  q->AfterPost = note("AfterPost");
  q->BeforeInsert = note("BeforeInsert");
  q->OnNewRecord = note("OnNewRecord");
  q->AfterInsert = note("AfterInsert");
  q->BeforeCancel = note("BeforeCancel");
  q->AfterCancel = note("AfterCancel");
  q->BeforeDelete = note("BeforeDelete");
  q->AfterDelete = note("AfterDelete");
  q->BeforeClose = note("BeforeClose");
  q->AfterClose = note("AfterClose");
  q->Open();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("x");
  q->Post();
  q->Append();
  q->Cancel();
  q->Delete();
  q->Close();
  // Opening gives AfterScroll with no BeforeScroll, and Edit and Post scroll nowhere. Append
  // scrolls before OnNewRecord. Cancelling the untouched append fires no scroll, while Delete
  // scrolls around AfterDelete.
  const std::vector<std::string> want = {
      "BeforeOpen",   "AfterOpen",   "AfterScroll",  "BeforeEdit",   "AfterEdit",
      "BeforePost",   "AfterPost",   "BeforeInsert", "BeforeScroll", "OnNewRecord",
      "AfterInsert",  "AfterScroll", "BeforeCancel", "AfterCancel",  "BeforeDelete",
      "BeforeScroll", "AfterDelete", "AfterScroll",  "BeforeClose",  "AfterClose"};
  EXPECT_EQ(log, want);
}

TEST_F(DataSetTest, FailingBeforePostKeepsTheEdit) {
  q->Open();
  q->BeforePost = [](bde::TDataSet* ds) {
    if (ds->FieldByName("NAME")->AsString() == "bad") throw rtl::EDatabaseError("refused");
    // Abort raises the quiet EAbort; Post lets it through like any other error.
    if (ds->FieldByName("NAME")->AsString() == "quiet") rtl::Abort();
  };
  q->Edit();
  q->FieldByName("NAME")->SetAsString("bad");
  EXPECT_THROW(q->Post(), rtl::EDatabaseError);
  EXPECT_EQ(q->State(), bde::dsEdit);
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "bad");
  q->FieldByName("NAME")->SetAsString("quiet");
  EXPECT_THROW(q->Post(), rtl::EAbort);
  EXPECT_EQ(q->State(), bde::dsEdit);
  // Neither refused Post reached the cache.
  EXPECT_FALSE(q->UpdatesPending());
  q->FieldByName("NAME")->SetAsString("good");
  q->Post();
  EXPECT_EQ(q->State(), bde::dsBrowse);
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "good");
}

TEST_F(DataSetTest, InsertGoesBeforeTheCurrentRowAppendAtTheEnd) {
  q->Open();
  q->Next();
  q->Insert();
  EXPECT_EQ(q->State(), bde::dsInsert);
  q->FieldByName("ID")->SetAsInteger(10);
  q->FieldByName("NAME")->SetAsString("ins");
  q->Post();
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "ins");
  // Insert on the second row ("two") puts the new row before it, so the new row is itself row 2.
  EXPECT_EQ(q->RecNo(), 2);
  q->Append();
  q->FieldByName("NAME")->SetAsString("app");
  q->Post();
  EXPECT_EQ(Names(), "one;ins;two;three;app;");
  EXPECT_EQ(q->RecordCount(), 5);
}

TEST_F(DataSetTest, ScrollingPostsAModifiedEditAndCancelsAnUntouchedInsert) {
  q->Open();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("first");
  // Moving off a changed edit posts it to the cache.
  q->Next();
  EXPECT_EQ(q->State(), bde::dsBrowse);
  EXPECT_TRUE(q->UpdatesPending());
  q->Append();
  // Leaving an appended row nobody typed into drops it, so the count stays 3.
  q->First();
  EXPECT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(Names(), "first;two;three;");
}

TEST_F(DataSetTest, BookmarksAndLocate) {
  q->Open();
  q->Last();
  bde::TBookmark b = q->GetBookmark();
  q->First();
  q->Insert();
  q->FieldByName("NAME")->SetAsString("new");
  q->Post();
  q->GotoBookmark(b);
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "three");
  q->Delete();
  EXPECT_FALSE(q->BookmarkValid(b));
  EXPECT_THROW(q->GotoBookmark(b), rtl::EDatabaseError);
  // Case-insensitive and partial, "TW" matches "two".
  EXPECT_TRUE(q->Locate("NAME", {rtl::Variant("TW")}, bde::loCaseInsensitive | bde::loPartialKey));
  EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 2);
  // Several fields are named with ';' and take their values in the same order. After "new" was
  // inserted at the top, row one is at RecNo 2.
  EXPECT_TRUE(q->Locate("ID;NAME", {rtl::Variant(1.0), rtl::Variant("one")}));
  EXPECT_EQ(q->RecNo(), 2);
  // A failed Locate leaves the cursor where it was.
  EXPECT_FALSE(q->Locate("NAME", {rtl::Variant("zzz")}));
  EXPECT_EQ(q->RecNo(), 2);
}

// Lists and grids read the other rows by position; the cursor, the edit and the scroll
// handlers must not notice.
TEST_F(DataSetTest, RowValueReadsAnotherRowWithoutMovingTheCursor) {
  q->Open();
  auto* price = static_cast<bde::TFloatField*>(q->FieldByName("PRICE"));
  // The expected texts below use a comma as the decimal separator.
  price->SetDisplayFormat("0.00");
  int scrolls = 0;
  q->AfterScroll = [&](bde::TDataSet*) { ++scrolls; };
  q->Next();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("edited");
  // RowValue takes a zero-based row and this column index. Row 1 is the row under edit, yet it
  // gives the value posted before the edit.
  const int name = q->FieldByName("NAME")->Index();
  EXPECT_EQ(q->RowValue(0, name).asText(), "one");
  EXPECT_EQ(q->RowValue(1, name).asText(), "two");  // the posted value while the edit runs
  EXPECT_EQ(price->DisplayTextOf(q->RowValue(2, price->Index())), "3,50");
  // The prefix is added only for display text. So TextOf gives "1,50", while an empty value shows
  // as "R$ " alone.
  price->OnGetText = [](bde::TField*, std::string& text, bool display) {
    if (display) text = "R$ " + text;
  };
  EXPECT_EQ(price->DisplayTextOf(q->RowValue(0, price->Index())), "R$ 1,50");
  EXPECT_EQ(price->TextOf(q->RowValue(0, price->Index())), "1,50");
  EXPECT_EQ(price->DisplayTextOf(ora::Value()), "R$ ");
  EXPECT_EQ(q->State(), bde::dsEdit);
  EXPECT_EQ(q->RecNo(), 2);
  // Only the Next scrolled; none of the RowValue calls did.
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "edited");
  // With three rows and three columns, row 3, row -1 and column 3 all lie outside.
  EXPECT_THROW(q->RowValue(3, name), rtl::EDatabaseError);
  EXPECT_THROW(q->RowValue(-1, name), rtl::EDatabaseError);
  EXPECT_THROW(q->RowValue(0, 3), rtl::EDatabaseError);
}

TEST_F(DataSetTest, GotoBookmarkFromAnInsertLandsOnTheMarkedRow) {
  q->Open();
  // Zero-based: row 2 is "three".
  const bde::TBookmark three = q->RowBookmark(2);
  q->Insert();  // before row one: posting it shifts every row by one
  q->FieldByName("ID")->SetAsInteger(10);
  q->FieldByName("NAME")->SetAsString("ins");
  // The pending insert is posted before moving, as Names shows, and the bookmark still finds
  // "three" after the shift.
  q->GotoBookmark(three);
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "three");
  EXPECT_EQ(Names(), "ins;one;two;three;");
  // Four rows now, so index 4 is past the end.
  EXPECT_THROW(q->RowBookmark(4), rtl::EDatabaseError);
}

TEST_F(DataSetTest, WithoutCachedUpdatesPostWritesAtOnce) {
  auto upd = std::make_unique<bde::TUpdateSQL>(nullptr);
  upd->ModifySQL().Add("UPDATE TSTA.ITEM SET NAME = :NAME WHERE ID = :OLD_ID");
  upd->InsertSQL().Add("INSERT INTO TSTA.ITEM (ID, NAME) VALUES (:ID, :NAME)");
  upd->DeleteSQL().Add("DELETE FROM TSTA.ITEM WHERE ID = :OLD_ID");
  // Without cached updates, each Post and Delete runs the update object's statement at once.
  q->SetCachedUpdates(false);
  q->SetUpdateObject(upd.get());
  q->Open();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("uno");
  q->Post();
  EXPECT_EQ(ItemNames(), "1=uno;2=two;3=three");
  q->Append();
  q->FieldByName("ID")->SetAsInteger(4);
  q->FieldByName("NAME")->SetAsString("BAD");
  // The table refuses the name "BAD", and the row stays in insert mode so it can be corrected and
  // posted again.
  EXPECT_THROW(q->Post(), rtl::EDBEngineError);
  EXPECT_EQ(q->State(), bde::dsInsert) << "a failed write keeps the row being inserted";
  q->FieldByName("NAME")->SetAsString("four");
  q->Post();
  q->First();
  q->Delete();
  EXPECT_EQ(ItemNames(), "2=two;3=three;4=four");
  EXPECT_FALSE(q->UpdatesPending());
}

// With no update object there is no statement to run. The Post fails, the edit stays open and the
// table is untouched.
TEST_F(DataSetTest, WithoutAnUpdateObjectAWriteIsRefused) {
  q->SetCachedUpdates(false);
  q->Open();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("uno");
  EXPECT_THROW(q->Post(), rtl::EDatabaseError);
  EXPECT_EQ(q->State(), bde::dsEdit);
  EXPECT_EQ(ItemNames(), "1=one;2=two;3=three");
}

}  // namespace
