// The DevExpress-shaped grid: views, columns bound at run time, button-edit keys and
// validation, footer summaries, bands and custom colours.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QBrush>
#include <QTableView>

#include "DbScreenTest.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "cxGrid.h"

namespace vcltest {
namespace {

class CxGridTest : public DbScreenTest {
 protected:
  void SetUp() override {
    DbScreenTest::SetUp();
    form = NewForm("F_Lista", 400, 240);
    grid = Add<vcl::TcxGrid>(form, "cxGrid1");
    grid->SetAlign(vcl::alClient);
  }
  template <class View>
  View* NewView() {
    auto* v = new View(form);
    v->SetDataSource(source.get());
    grid->AddLevel()->SetGridView(v);
    return v;
  }
  vcl::TcxGridDBColumn* Column(vcl::TcxGridDBTableView* v, const char* field, const char* caption) {
    auto* c = v->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(caption);
    return c;
  }
  QAbstractItemModel* Model() { return static_cast<QTableView*>(grid->Widget())->model(); }
  vcl::TForm* form = nullptr;
  vcl::TcxGrid* grid = nullptr;
};

TEST_F(CxGridTest, AButtonEditRunsOnF3ClearsOnDeleteAndKeepsARefusedValue) {
  auto* view = NewView<vcl::TcxGridDBTableView>();
  Column(view, "ID", "Código");
  auto* name = Column(view, "NAME", "Nome");
  auto& button = name->SetProperties<vcl::TcxButtonEditProperties>();
  int clicks = 0;
  button.OnButtonClick = [&](rtl::TObject*, int index) {
    EXPECT_EQ(index, 0);
    ++clicks;
  };
  button.OnValidate = [](rtl::TObject*, rtl::Variant& value, std::string& text, bool& error) {
    if (value.ToString() == "bad") {
      error = true;
      text = "Nome inválido.";
    }
  };
  bool eatF3 = false;
  view->OnEditKeyDown = [&](vcl::TcxGridDBTableView*, vcl::TcxGridDBColumn*, vcl::Word& key,
                            vcl::TShiftState) {
    if (eatF3 && key == vcl::VK_F3) key = 0;
  };
  items->Open();
  form->Show();
  ASSERT_TRUE(script->Focus(grid));
  view->SetFocusedColumn(name);
  EXPECT_EQ(view->FocusedColumn(), name);

  script->Press(vcl::VK_F3);
  EXPECT_EQ(clicks, 1);
  eatF3 = true;
  script->Press(vcl::VK_F3);
  EXPECT_EQ(clicks, 1) << "a key the handler consumed does nothing more";

  script->Press(vcl::VK_DELETE);
  EXPECT_EQ(items->State(), bde::dsEdit);
  EXPECT_TRUE(items->FieldByName("NAME")->IsNull());

  script->Type(grid, "bad");
  script->Press(vcl::VK_DOWN);
  EXPECT_EQ(errors, std::vector<std::string>{"Nome inválido."});
  EXPECT_EQ(view->FocusedRowIndex(), 0) << "the refused value keeps the row";
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(view->Values(0, 1), "bad") << "and the text in the cell";
  EXPECT_EQ(Model()->index(0, 1).data(Qt::ToolTipRole).toString(), "Nome inválido.");
  EXPECT_FALSE(Model()->index(0, 1).data(Qt::DecorationRole).isNull()) << "the error icon";

  script->Press(vcl::VK_BACK);
  script->Press(vcl::VK_BACK);
  script->Press(vcl::VK_BACK);
  script->Type(grid, "ok");
  script->Press(vcl::VK_DOWN);
  EXPECT_EQ(view->FocusedRowIndex(), 1);
  EXPECT_EQ(view->Values(0, 1), "ok");
  EXPECT_EQ(grid->CellErrorText(), "");
}

TEST_F(CxGridTest, FooterSummariesUseTheirFormat) {
  auto* view = NewView<vcl::TcxGridDBTableView>();
  view->OptionsView.Footer = true;
  auto* id = Column(view, "ID", "Código");
  auto* price = Column(view, "PRICE", "Preço");
  view->AddFooterSummary(id, vcl::skCount, "Total:,0");
  view->AddFooterSummary(price, vcl::skSum, "#,0.00");
  items->Open();
  EXPECT_EQ(view->FooterText(0), "Total:3");
  EXPECT_EQ(view->FooterText(1), "7,50");
  items->Last();
  items->Delete();
  EXPECT_EQ(view->FooterText(0), "Total:2") << "the rows the view shows now";
}

TEST_F(CxGridTest, ColumnsFollowTheirBindingAndTheViewIsNotADataGrid) {
  auto* view = NewView<vcl::TcxGridDBTableView>();
  auto* c = Column(view, "NAME", "Valor");
  c->SetMinWidth(90);
  c->SetHeaderAlignmentHorz(bde::taCenter);
  items->Open();
  form->Show();
  EXPECT_EQ(view->Values(2, 0), "three");
  c->SetFieldName("PRICE");  // bound again at run time
  EXPECT_EQ(view->Values(2, 0), "3,5");
  EXPECT_EQ(view->RecordCount(), 3);
  view->ApplyBestFit();
  EXPECT_EQ(c->Width(), 90) << "never below the minimum width";
  EXPECT_TRUE(Model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
              Qt::AlignHCenter);
  EXPECT_FALSE(grid->InheritsFrom("TDBGrid"));
  EXPECT_TRUE(grid->InheritsFrom("TCustomDBGrid"));

  view->OnCustomDrawCell = [](vcl::TcxGridDBTableView*, vcl::TcxViewInfo& info, bool&) {
    if (info.RecordIndex == 1) info.Color = vcl::clRed;
  };
  EXPECT_EQ(Model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
            vcl::ColorToQColor(vcl::clRed));
  EXPECT_EQ(Model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
            vcl::ColorToQColor(vcl::clWindow));

  c->SetEditing(false);
  ASSERT_TRUE(script->Focus(grid));
  script->Type(grid, "9");
  EXPECT_FALSE(grid->EditorMode()) << "a column without editing takes no typing";
}

TEST_F(CxGridTest, InsertAndDeleteFollowTheViewsOptions) {
  auto* view = NewView<vcl::TcxGridDBTableView>();
  Column(view, "NAME", "Nome");
  auto* other = Add<vcl::TEdit>(form, "E_Other");
  other->SetAlign(vcl::alBottom);
  items->Open();
  form->Show();
  ASSERT_TRUE(script->Focus(grid));

  script->ExpectBox(vcl::mtConfirmation, "Excluir o registro?", vcl::mrNo, vcl::mbYesNo);
  script->Press(vcl::VK_DELETE, vcl::ssCtrl);
  EXPECT_EQ(items->RecordCount(), 3) << "the user said no";
  script->ExpectBox(vcl::mtConfirmation, "Excluir o registro?", vcl::mrYes);
  script->Press(vcl::VK_DELETE, vcl::ssCtrl);
  EXPECT_EQ(items->RecordCount(), 2);
  view->OptionsData.Deleting = false;
  script->Press(vcl::VK_DELETE, vcl::ssCtrl);
  EXPECT_EQ(items->RecordCount(), 2);

  script->Press(vcl::VK_INSERT);
  EXPECT_EQ(items->State(), bde::dsInsert);
  EXPECT_EQ(view->RecordCount(), 3) << "the new row shows";
  ASSERT_TRUE(script->Focus(other));
  EXPECT_EQ(items->State(), bde::dsBrowse) << "an empty new row goes when the grid is left";
  EXPECT_EQ(items->RecordCount(), 2);
  view->OptionsData.Inserting = false;
  ASSERT_TRUE(script->Focus(grid));
  script->Press(vcl::VK_INSERT);
  EXPECT_EQ(items->State(), bde::dsBrowse);
  EXPECT_TRUE(script->AllMet());
}

TEST_F(CxGridTest, ABandedViewKeepsItsBands) {
  auto* view = NewView<vcl::TcxGridDBBandedTableView>();
  view->AddBand("Item");
  view->AddBand("Valores");
  Column(view, "ID", "Código")->BandIndex = 0;
  Column(view, "NAME", "Nome")->BandIndex = 0;
  Column(view, "PRICE", "Preço")->BandIndex = 1;
  items->Open();
  ASSERT_EQ(view->BandCount(), 2);
  EXPECT_EQ(view->Bands(1).Caption, "Valores");
  EXPECT_EQ(view->BandColumns(0), (std::vector<std::string>{"Código", "Nome"}));
  EXPECT_EQ(view->BandColumns(1), (std::vector<std::string>{"Preço"}));
  EXPECT_EQ(view->Values(0, 2), "1,5");
}

}  // namespace
}  // namespace vcltest
