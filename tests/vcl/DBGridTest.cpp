// The data grid over the ITEM rows: what it shows, its keys, its titles, editing in cells.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include "DBGrids.h"
#include "DbScreenTest.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace vcltest {
namespace {

// Each test gets form "F_Lista" with one client-aligned grid bound to the shared ITEM source. The
// dataset is left closed, so each test opens it when it is ready.
class DBGridTest : public DbScreenTest {
 protected:
  void SetUp() override {
    DbScreenTest::SetUp();
    form = NewForm("F_Lista", 400, 240);
    grid = Add<vcl::TDBGrid>(form, "DBGrid1");
    grid->SetAlign(vcl::alClient);
    grid->SetDataSource(source.get());
  }
  // Reads the Qt model behind the grid's table view, so the assertions see what the view would
  // paint, not the grid's own bookkeeping.
  QAbstractItemModel* Model() { return static_cast<QTableView*>(grid->Widget())->model(); }
  // Every shown cell, rows by ';' and cells by ','.
  std::string Shown() {
    std::string s;
    for (int r = 0; r < Model()->rowCount(); ++r) {
      // The separator goes before every row but the first, so three rows give "a;b;c" with no
      // trailing ';'.
      if (r) s += ";";
      for (int c = 0; c < Model()->columnCount(); ++c)
        s += (c ? "," : "") + Model()->index(r, c).data().toString().toStdString();
    }
    return s;
  }
  vcl::TForm* form = nullptr;
  vcl::TDBGrid* grid = nullptr;
};

TEST_F(DBGridTest, ShowsEveryRowThroughItsColumns) {
  items->Open();
  // Header section 1 is NAME because the SELECT lists ID first, at section 0.
  EXPECT_EQ(grid->Columns().Count(), 7) << "without columns of its own: one per field";
  EXPECT_EQ(Model()->headerData(1, Qt::Horizontal).toString(), "NAME");

  // Replacing the automatic columns with three of its own. ID is hidden and leaves the model, so
  // "one,1,5" is two cells: NAME, then PRICE 1.5 shown with a decimal comma.
  grid->Columns().Clear();
  vcl::TColumn* name = grid->Columns().Add();
  name->SetFieldName("NAME");
  name->Title().SetCaption("Nome");
  name->SetWidth(120);
  vcl::TColumn* price = grid->Columns().Add();
  price->SetFieldName("PRICE");
  price->Title().SetAlignment(bde::taRightJustify);
  vcl::TColumn* id = grid->Columns().Add();
  id->SetFieldName("ID");
  id->SetVisible(false);
  form->Show();

  EXPECT_EQ(Shown(), "one,1,5;two,2,5;three,3,5");
  EXPECT_EQ(Model()->headerData(0, Qt::Horizontal).toString(), "Nome");
  EXPECT_EQ(Model()->headerData(1, Qt::Horizontal).toString(), "PRICE")
      << "a column without a caption takes the field's label";
  // The width set on the TColumn reaches the view's section width.
  EXPECT_EQ(static_cast<QTableView*>(grid->Widget())->columnWidth(0), 120);
  EXPECT_TRUE(Model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
              Qt::AlignRight)
      << "a number lines up on the right";

  // No Post yet: CellText reads the field's edit buffer, not the stored row.
  items->Edit();
  items->FieldByName("NAME")->SetAsString("uno");
  EXPECT_EQ(grid->CellText(0, 0), "uno") << "the row being edited is read live";
  items->Post();
  // CurrentRow is zero-based, so the third record, reached by Last, is row 2.
  items->Last();
  EXPECT_EQ(Shown(), "uno,1,5;two,2,5;three,3,5");
  EXPECT_EQ(grid->CurrentRow(), 2);
  items->Close();
  EXPECT_EQ(Model()->rowCount(), 0);
}

TEST_F(DBGridTest, TitleClickAndDoubleClickReachTheirHandlers) {
  items->Open();
  form->Show();
  std::string clicked;
  int doubles = 0;
  grid->OnTitleClick = [&](vcl::TColumn* c) { clicked = c->FieldName(); };
  grid->OnDblClick = [&](rtl::TObject*) { ++doubles; };
  // Emitting the Qt signals directly drives the grid's handlers without a real mouse event.
  // Section 1 maps to the NAME column.
  emit static_cast<QTableView*>(grid->Widget())->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(clicked, "NAME");
  emit static_cast<QTableView*>(grid->Widget())->doubleClicked(Model()->index(1, 1));
  EXPECT_EQ(doubles, 1);

  // The script's title click goes by caption, its double click lands on the current row.
  clicked.clear();
  // The caption is read back from column 0 itself, so the lookup must find that same column and
  // report its field.
  script->ClickTitle(grid, grid->Columns()[0]->Title().Caption());
  EXPECT_EQ(clicked, grid->Columns()[0]->FieldName());
  // FocusRow counts rows from 0 and RecNo counts from 1, so row 2 is record 3.
  ASSERT_TRUE(script->FocusRow(grid, 2));
  int recNo = 0;
  grid->OnDblClick = [&](rtl::TObject*) { recNo = items->RecNo(); };
  script->DoubleClick(grid);
  EXPECT_EQ(recNo, 3);

  // A Script with its own failure handler records the miss as a message instead of failing this
  // test.
  FailureLog log;
  vcl::Script strict(*app, log.Handler());
  strict.ClickTitle(grid, "Nenhuma");
  EXPECT_EQ(log.messages,
            std::vector<std::string>{"\"DBGrid1\" shows no column titled \"Nenhuma\""});
}

TEST_F(DBGridTest, KeysMoveRowsAndColumnsAndEnterStaysInTheGrid) {
  // A default button would normally take Enter, and that is what this test checks against.
  auto* ok = Add<vcl::TButton>(form, "B_Ok");
  ok->SetDefault(true);
  ok->SetAlign(vcl::alBottom);
  int okClicks = 0;
  ok->OnClick = [&](rtl::TObject*) { ++okClicks; };
  std::vector<vcl::Word> keys;
  grid->OnKeyDown = [&](rtl::TObject*, vcl::Word& key, vcl::TShiftState) { keys.push_back(key); };
  // What the single-record base does with Enter in a data grid: the next column, wrapping.
  form->SetKeyPreview(true);
  // Key preview lets the form see the key before the grid. With seven columns, Enter on index 6
  // gives (6+1)%7 = 0.
  form->OnKeyPress = [&](rtl::TObject*, char16_t& key) {
    if (key == 13 && form->ActiveControl() == grid)
      grid->SetSelectedIndex((grid->SelectedIndex() + 1) % grid->Columns().Count());
  };
  items->Open();
  form->Show();
  ASSERT_TRUE(script->Focus(grid));

  // Focus starts on record 1, column 0 (ID).
  script->Press(vcl::VK_DOWN);
  EXPECT_EQ(items->RecNo(), 2);
  script->Press(vcl::VK_RIGHT);
  EXPECT_EQ(grid->SelectedIndex(), 1);
  EXPECT_EQ(grid->SelectedField()->FieldName(), "NAME");
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(grid->SelectedIndex(), 2);
  EXPECT_EQ(okClicks, 0) << "Enter belongs to the grid, not to the default button";
  EXPECT_EQ(form->ActiveControl(), grid);
  // OnKeyDown still sees Enter, even though the form's preview acted on it.
  EXPECT_EQ(keys, (std::vector<vcl::Word>{vcl::VK_DOWN, vcl::VK_RIGHT, vcl::VK_RETURN}));
  grid->SetSelectedIndex(grid->Columns().Count() - 1);
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(grid->SelectedIndex(), 0) << "from the last column back to the first";
}

TEST_F(DBGridTest, ACellEditIsPostedWhenTheRowIsLeft) {
  items->Open();
  form->Show();
  ASSERT_TRUE(script->Focus(grid));
  // Index 1 is NAME among the automatic columns.
  grid->SetSelectedIndex(1);
  script->Type(grid, "dos");
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->CellText(0, 1), "dos") << "the typed text shows in the cell";
  // The typed text stays in the cell editor: the field keeps "one" until the row is left.
  EXPECT_EQ(items->FieldByName("NAME")->AsString(), "one");
  script->Press(vcl::VK_DOWN);
  EXPECT_EQ(items->RecNo(), 2);
  EXPECT_EQ(items->State(), bde::dsBrowse);
  // The query has cached updates, so the post lands in its cache and leaves updates pending.
  EXPECT_TRUE(items->UpdatesPending());
  EXPECT_EQ(grid->CellText(0, 1), "dos");

  // A post that fails keeps the grid on the row, with the text the user typed.
  items->BeforePost = [](bde::TDataSet*) { throw rtl::Exception("Nome repetido."); };
  // Row index 1 is record 2. Leaving it calls Post, BeforePost throws, and the error goes to the
  // collected errors instead of escaping.
  script->Type(grid, "x");
  script->Press(vcl::VK_DOWN);
  EXPECT_EQ(items->RecNo(), 2);
  EXPECT_EQ(items->State(), bde::dsEdit);
  EXPECT_EQ(errors, std::vector<std::string>{"Nome repetido."});
  EXPECT_EQ(grid->CellText(1, 1), "x");

  // Esc cancels the edit, so the cell shows the stored "two" again.
  script->Press(vcl::VK_ESCAPE);
  EXPECT_EQ(items->State(), bde::dsBrowse) << "Esc drops the row's changes";
  EXPECT_EQ(grid->CellText(1, 1), "two");
}

TEST_F(DBGridTest, AReadOnlyGridTakesNoTyping) {
  items->Open();
  grid->SetReadOnly(true);
  form->Show();
  ASSERT_TRUE(script->Focus(grid));
  // Read-only: the typed keys neither open the cell editor nor put the dataset into Edit.
  script->Type(grid, "zz");
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(items->State(), bde::dsBrowse);
}

TEST_F(DBGridTest, TheScriptReadsAndEditsEveryRowAsShown) {
  // Adds IDs 4..600 to the three seeded rows, 600 in all. ORDER BY ID puts ID 600 at index 599.
  for (int id = 4; id <= 600; ++id)
    host->execute("INSERT INTO TSTV.ITEM (ID, NAME) VALUES (" + std::to_string(id) + ", 'n" +
                  std::to_string(id) + "')");
  // Columns are defined before Open, so only these two show, in this order.
  vcl::TColumn* name = grid->Columns().Add();
  name->SetFieldName("NAME");
  name->Title().SetCaption("Nome");
  grid->Columns().Add()->SetFieldName("ID");
  items->Open();
  form->Show();
  EXPECT_EQ(script->GridColumns(grid), (std::vector<std::string>{"Nome", "ID"}));
  auto rows = script->GridRows(grid);
  ASSERT_EQ(rows.size(), 600u) << "every row, not a first batch";
  EXPECT_EQ(rows[599], (std::vector<std::string>{"n600", "600"}));

  // Row 2, field NAME: the script selects the column showing NAME, which is index 0 here.
  script->TypeInCell(grid, 2, "NAME", "tres");
  EXPECT_EQ(grid->SelectedIndex(), 0);
  // Moving back to row 0 leaves row 2, and leaving it posts the typed "tres".
  ASSERT_TRUE(script->FocusRow(grid, 0));
  EXPECT_EQ(items->RecNo(), 1);
  rows = script->GridRows(grid);
  EXPECT_EQ(rows[2][0], "tres") << "the row left was posted";
  EXPECT_EQ(rows[0][0], "one");

  FailureLog log;
  vcl::Script strict(*app, log.Handler());
  // PRICE has no column in this grid, so the strict script reports it instead of typing anywhere.
  strict.TypeInCell(grid, 0, "PRICE", "1");
  EXPECT_EQ(log.messages, std::vector<std::string>{"\"DBGrid1\" shows no column of field PRICE"});
}

}  // namespace
}  // namespace vcltest
