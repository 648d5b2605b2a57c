/*
 * Tests how a data source ties a query to field links. A fake edit box gets the current row's text
 * through its link's data-change callback, and hands typed text back through the update callback
 * when the query posts. The fixture sets up but does not open a cached-updates query over the
 * three seeded ITEM rows, so links have no field until a test opens it. The tests also cover state
 * notices, read-only links, disabled or non-auto-editing sources, empty results, and freeing
 * either side first.
 */
#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/DataSource.h"
#include "rtl/SysUtils.h"

namespace {

// What an edit box does with its link: shows the field's text, and hands typed text back.
struct FakeEdit {
  explicit FakeEdit(bde::TDataSource* ds, const char* field) {
    link.SetDataSource(ds);
    link.SetFieldName(field);
    // Runs on every row move or value change. It falls back to empty text while the link has no
    // field, as before Open or after Close.
    link.OnDataChange = [this](rtl::TObject*) {
      ++refreshes;
      shown = link.Field() ? link.Field()->Text() : "";
    };
    // Assumes a field is present. This is how Post copies the pending text into the record before
    // storing it.
    link.OnUpdateData = [this](rtl::TObject*) { link.Field()->SetText(shown); };
  }
  bool Type(const std::string& text) {
    // Edit fails when the link may not put the dataset into edit mode: a read-only link, auto edit
    // off, or an empty result, as the tests below show. Modified then marks the link as holding
    // unposted text.
    if (!link.Edit()) return false;
    shown = text;
    link.Modified();
    return true;
  }
  bde::TFieldDataLink link;
  std::string shown;
  int refreshes = 0;
};

class DataSourceTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    q = Query("SELECT ID, NAME FROM TSTA.ITEM ORDER BY ID");
    q->SetCachedUpdates(true);
    ds = std::make_unique<bde::TDataSource>(nullptr);
    ds->SetDataSet(q.get());
  }
  std::unique_ptr<bde::TQuery> q;
  std::unique_ptr<bde::TDataSource> ds;
};

TEST_F(DataSourceTest, AFieldLinkFollowsTheRowAndHandsTypedTextOver) {
  FakeEdit edit(ds.get(), "NAME");
  // The field is resolved only once the dataset is open.
  EXPECT_EQ(edit.link.Field(), nullptr);
  q->Open();
  ASSERT_NE(edit.link.Field(), nullptr);
  EXPECT_EQ(edit.shown, "one");
  q->Next();
  EXPECT_EQ(edit.shown, "two");
  EXPECT_TRUE(edit.Type("dos"));
  EXPECT_EQ(q->State(), bde::dsEdit);
  q->Post();  // the link's pending text goes into the field first
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "dos");
  // After Post the data-change callback shows the stored value again.
  EXPECT_EQ(edit.shown, "dos");
  q->Close();
  EXPECT_EQ(edit.link.Field(), nullptr) << "no field kept past the close";
}

TEST_F(DataSourceTest, StateChangesAndReadOnlyOrDisabledSources) {
  std::vector<bde::TDataSetState> states;
  ds->OnStateChange = [&](rtl::TObject*) { states.push_back(ds->State()); };
  int changes = 0;
  ds->OnDataChange = [&](rtl::TObject*, bde::TField*) { ++changes; };
  q->Open();
  q->Edit();
  q->Cancel();
  q->Close();
  // Only transitions are recorded, so Open, Edit, Cancel and Close give exactly four states.
  EXPECT_EQ(states, (std::vector<bde::TDataSetState>{bde::dsBrowse, bde::dsEdit, bde::dsBrowse,
                                                     bde::dsInactive}));
  EXPECT_GT(changes, 0);

  q->Open();
  FakeEdit edit(ds.get(), "NAME");
  edit.link.SetReadOnly(true);
  EXPECT_FALSE(edit.Type("x"));
  edit.link.SetReadOnly(false);
  // With auto edit off, typing cannot move the dataset from browse to edit, so the state stays
  // dsBrowse.
  ds->SetAutoEdit(false);
  EXPECT_FALSE(edit.Type("x"));
  EXPECT_EQ(q->State(), bde::dsBrowse);
  // Disabling the source deactivates its links and drops their field while the query itself stays
  // open.
  ds->SetEnabled(false);
  EXPECT_FALSE(edit.link.Active());
  EXPECT_EQ(edit.link.Field(), nullptr);
}

TEST_F(DataSourceTest, AnEmptyDatasetIsNotEditedByTyping) {
  q->SQL().SetText("SELECT ID, NAME FROM TSTA.ITEM WHERE ID < 0");
  q->Open();
  FakeEdit edit(ds.get(), "NAME");
  EXPECT_FALSE(edit.Type("x"));
  EXPECT_EQ(q->State(), bde::dsBrowse);
}

TEST_F(DataSourceTest, EitherSideMayBeFreedFirst) {
  auto edit = std::make_unique<FakeEdit>(ds.get(), "NAME");
  q->Open();
  // Freeing the query detaches it from the source; freeing the source then clears the link's
  // source, so the edit can be freed last.
  q.reset();
  EXPECT_EQ(ds->DataSet(), nullptr);
  EXPECT_FALSE(edit->link.Active());
  ds.reset();
  EXPECT_EQ(edit->link.DataSource(), nullptr);
  edit.reset();
}

}  // namespace
