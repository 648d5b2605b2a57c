// The data-aware control grid: one live panel on the current row, the other rows shown from
// their values, eight at a time, following the dataset.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <filesystem>
#include <iostream>

#include "DBCtrlGrid.h"
#include "DBCtrls.h"
#include "DbScreenTest.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace vcltest {
namespace {

class DBCtrlGridTest : public DbScreenTest {
 protected:
  void SetUp() override {
    DbScreenTest::SetUp();
    for (int id = 4; id <= 10; ++id)
      host->execute("INSERT INTO TSTV.ITEM (ID, NAME) VALUES (" + std::to_string(id) + ", 'n" +
                    std::to_string(id) + "')");
    form = NewForm("F_Criterio", 320, 260);
    grid = Add<vcl::TDBCtrlGrid>(form, "DBCtrlGrid1");
    grid->SetDataSource(source.get());
    name = Add<vcl::TDBEdit>(form, "DBEdit1");
    name->SetParent(grid->Panel());
    name->SetDataSource(source.get());
    name->SetDataField("NAME");
    name->SetBounds(4, 2, 120, 20);
    items->AfterScroll = [this](bde::TDataSet*) { ++scrolls; };
  }
  // Every shown panel's text for the edit.
  std::vector<std::string> Panels() {
    std::vector<std::string> out;
    for (int p = 0; p < grid->VisiblePanels(); ++p) out.push_back(grid->PanelText(p, name));
    return out;
  }
  vcl::TForm* form = nullptr;
  vcl::TDBCtrlGrid* grid = nullptr;
  vcl::TDBEdit* name = nullptr;
  int scrolls = 0;
};

using Texts = std::vector<std::string>;

TEST_F(DBCtrlGridTest, ShowsEightRowsAndScrollsWithTheDataset) {
  items->Open();
  form->Show();
  scrolls = 0;
  EXPECT_EQ(grid->RowCount(), 8);
  EXPECT_EQ(grid->VisiblePanels(), 8);
  EXPECT_EQ(Panels(), (Texts{"one", "two", "three", "n4", "n5", "n6", "n7", "n8"}));
  EXPECT_EQ(scrolls, 0) << "the other panels are read without moving the cursor";
  EXPECT_EQ(grid->PanelIndex(), 0);
  EXPECT_EQ(name->Parent(), grid->Panel());

  items->Last();
  EXPECT_EQ(grid->TopRow(), 2);
  EXPECT_EQ(grid->PanelIndex(), 7);
  EXPECT_EQ(grid->Panel()->Top(), 7 * grid->PanelHeight()) << "the live panel on its row";
  EXPECT_EQ(Panels().front(), "three");
  EXPECT_EQ(Panels().back(), "n10");
  items->SetRecNo(5);
  EXPECT_EQ(grid->TopRow(), 2) << "a row in view scrolls nothing";
  EXPECT_EQ(grid->PanelIndex(), 2);
  items->First();
  EXPECT_EQ(grid->TopRow(), 0);
  const std::string path = (std::filesystem::current_path() / "control_grid.png").string();
  ASSERT_TRUE(script->RenderPng(*form, path));
  std::cout << "Rendered form: " << path << "\n";

  grid->SetRowCount(3);
  EXPECT_EQ(grid->VisiblePanels(), 3);
  EXPECT_EQ(grid->PanelHeight(), grid->Height() / 3);
}

TEST_F(DBCtrlGridTest, ChoosingAPanelPostsTheRowLeftAndARefusalStays) {
  items->Open();
  form->Show();
  script->Type(name, "um");
  ASSERT_TRUE(grid->SelectPanel(2));
  EXPECT_EQ(items->RecNo(), 3);
  EXPECT_EQ(items->State(), bde::dsBrowse);
  EXPECT_EQ(grid->PanelText(0, name), "um") << "the row left was posted";

  // The real surface: a click on the fifth panel.
  const int y = 4 * grid->PanelHeight() + 3;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, y), QPointF(200, y), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid->Widget(), &press);
  EXPECT_EQ(items->RecNo(), 5);

  items->BeforePost = [](bde::TDataSet*) { throw rtl::Exception("Campo obrigatório."); };
  script->Type(name, "cinco");
  EXPECT_FALSE(grid->SelectPanel(0));
  EXPECT_EQ(items->RecNo(), 5);
  EXPECT_EQ(items->State(), bde::dsEdit);
  EXPECT_EQ(errors, (Texts{"Campo obrigatório."}));
  items->BeforePost = nullptr;
  items->Cancel();

  // A row being inserted has its own panel; the rows after it come one later.
  items->Insert();
  EXPECT_EQ(grid->PanelIndex(), 4);
  EXPECT_EQ(grid->VisiblePanels(), 8);
  EXPECT_EQ(grid->PanelText(5, name), "n5");
  EXPECT_EQ(grid->PanelText(3, name), "n4");
  ASSERT_TRUE(grid->SelectPanel(5));
  EXPECT_EQ(items->State(), bde::dsBrowse) << "the untouched new row is dropped";
  EXPECT_EQ(items->FieldByName("NAME")->AsString(), "n5");
}

}  // namespace
}  // namespace vcltest
