// The DevExpress-shaped grid: views, columns bound at run time, button-edit keys and
// validation, footer summaries, bands and custom colours.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QBrush>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <iostream>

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

// A button edit in a column that cannot be edited neither picks (F3) nor clears (Delete).
TEST_F(CxGridTest, TheButtonKeysOfACellThatCannotBeEditedDoNothing) {
  auto* view = NewView<vcl::TcxGridDBTableView>();
  Column(view, "ID", "Código");
  auto* name = Column(view, "NAME", "Nome");
  auto& button = name->SetProperties<vcl::TcxButtonEditProperties>();
  int clicks = 0;
  button.OnButtonClick = [&](rtl::TObject*, int) { ++clicks; };
  name->SetEditing(false);
  items->Open();
  form->Show();
  ASSERT_TRUE(script->Focus(grid));
  view->SetFocusedColumn(name);
  script->Press(vcl::VK_F3);
  script->Press(vcl::VK_DELETE);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(items->State(), bde::dsBrowse);
  EXPECT_EQ(items->FieldByName("NAME")->AsString(), "one");
  name->SetEditing(true);
  view->SetFocusedColumn(name);
  script->Press(vcl::VK_F3);
  EXPECT_EQ(clicks, 1);
}

// With ColumnAutoWidth the columns fill the grid: the fixed ones keep their width, the others
// share the rest by their widths, also after the grid is resized.
TEST_F(CxGridTest, AutoWidthColumnsShareWhatTheFixedOnesLeave) {
  auto* view = NewView<vcl::TcxGridDBTableView>();
  auto* id = Column(view, "ID", "Código");
  Column(view, "NAME", "Nome");
  Column(view, "ACTIVE", "Ativo");
  view->OptionsView.ColumnAutoWidth = true;
  id->SetMinWidth(80);
  id->SetWidth(80);
  id->AutoWidthSizable = false;
  view->Changed();
  items->Open();
  form->Show();
  auto widths = script->GridColumnWidths(grid);
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_EQ(widths[0], 80);
  EXPECT_EQ(widths[0] + widths[1] + widths[2], grid->Width() - 4);
  EXPECT_LE(std::abs(widths[1] - widths[2]), 1);
  form->SetClientWidth(600);
  widths = script->GridColumnWidths(grid);
  EXPECT_EQ(widths[0], 80);
  EXPECT_EQ(widths[0] + widths[1] + widths[2], grid->Width() - 4);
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

// The footer as painted, not only as computed: a row under the rows, each text under its
// column, painted again when the rows change; no row at all when the view has no footer.
TEST_F(CxGridTest, TheFooterIsDrawnUnderItsColumns) {
  auto* view = NewView<vcl::TcxGridDBTableView>();
  view->OptionsView.Footer = true;
  auto* id = Column(view, "ID", "Código");
  Column(view, "NAME", "Nome");
  auto* price = Column(view, "PRICE", "Preço");
  view->AddFooterSummary(id, vcl::skCount, "Total:,0");
  view->AddFooterSummary(price, vcl::skSum, "#,0.00");
  items->Open();
  form->Show();
  auto* table = static_cast<QTableView*>(grid->Widget());
  auto* footer = table->findChild<QWidget*>("footer");
  ASSERT_NE(footer, nullptr);
  const QImage shot = form->Widget()->grab().toImage();
  EXPECT_EQ(grid->FooterPainted(), (std::vector<std::string>{"Total:3", "", "7,50"}));
  EXPECT_TRUE(footer->isVisible());
  EXPECT_GT(footer->y(), table->viewport()->geometry().bottom()) << "under the rows, not on them";
  // Some of the footer's pixels under the first column are text, not background.
  const QPoint origin = footer->mapTo(form->Widget(), QPoint(0, 0));
  const int x0 = table->viewport()->x() - footer->x();
  const QRgb background = shot.pixel(origin.x() + footer->width() - 2, origin.y() + 4);
  int inked = 0;
  for (int x = x0; x < x0 + table->columnWidth(0); ++x)
    for (int y = 2; y < footer->height() - 1; ++y)
      if (shot.pixel(origin.x() + x, origin.y() + y) != background) ++inked;
  EXPECT_GT(inked, 10);

  items->Last();
  items->Delete();
  form->Widget()->grab();
  EXPECT_EQ(grid->FooterPainted(), (std::vector<std::string>{"Total:2", "", "4,00"}));

  view->OptionsView.Footer = false;
  view->Changed();
  EXPECT_FALSE(footer->isVisible());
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

// The IDs of the view's rows, top to bottom.
std::vector<std::string> ViewIds(vcl::TcxGridDBTableView* view, int idColumn) {
  std::vector<std::string> out;
  for (int r = 0; r < view->RecordCount(); ++r) out.push_back(view->Values(r, idColumn));
  return out;
}

using Ids = std::vector<std::string>;

TEST_F(CxGridTest, SortOrderSortsTheViewAndLeavesTheDatasetAlone) {
  // KIND is A, B, A and PARENT 2, 3, NULL for IDs 1, 2, 3.
  auto* view = NewView<vcl::TcxGridDBTableView>();
  Column(view, "ID", "Código");
  auto* kind = Column(view, "KIND", "Tipo");
  auto* parent = Column(view, "PARENT", "Pai");
  int scrolls = 0;
  items->AfterScroll = [&](bde::TDataSet*) { ++scrolls; };
  items->Open();
  form->Show();
  scrolls = 0;

  struct Case {
    vcl::TcxDataSortOrder kind, parent;
    Ids ids;
  };
  const Case cases[] = {
      {vcl::soDescending, vcl::soNone, {"2", "1", "3"}},       // stable: 1 stays before 3
      {vcl::soAscending, vcl::soDescending, {"3", "1", "2"}},  // PARENT within each KIND
      {vcl::soNone, vcl::soAscending, {"1", "2", "3"}},        // NULL after every value
      {vcl::soNone, vcl::soDescending, {"3", "2", "1"}},       // and before them descending
  };
  for (const Case& c : cases) {
    kind->SetSortOrder(c.kind);
    parent->SetSortOrder(c.parent);
    EXPECT_EQ(ViewIds(view, 0), c.ids) << "kind " << c.kind << ", parent " << c.parent;
    EXPECT_EQ(script->GridRows(grid).size(), 3u);
  }
  EXPECT_EQ(scrolls, 0) << "reading and sorting the rows never moves the cursor";
  EXPECT_EQ(items->RowValue(0, 0).asInteger(), 1) << "the dataset keeps its order";
  EXPECT_EQ(items->RecNo(), 1);
  EXPECT_EQ(view->FocusedRowIndex(), 2) << "ID 1 is the last row shown";

  // The keys walk the rows as shown.
  ASSERT_TRUE(script->Focus(grid));
  script->Press(vcl::VK_UP);
  EXPECT_EQ(items->FieldByName("ID")->AsInteger(), 2);
  script->Press(vcl::VK_UP);
  EXPECT_EQ(items->FieldByName("ID")->AsInteger(), 3);
  script->Press(vcl::VK_END, vcl::ssCtrl);
  EXPECT_EQ(items->FieldByName("ID")->AsInteger(), 1);

  // A posted change moves its row; the row clicked is the one reached, wherever it went.
  parent->SetSortOrder(vcl::soAscending);
  EXPECT_EQ(ViewIds(view, 0), (Ids{"1", "2", "3"}));
  script->TypeInCell(grid, 2, "PARENT", "1");
  ASSERT_TRUE(script->FocusRow(grid, 0));
  EXPECT_EQ(items->FieldByName("ID")->AsInteger(), 1);
  EXPECT_EQ(ViewIds(view, 0), (Ids{"3", "1", "2"}));
  EXPECT_EQ(view->FocusedRowIndex(), 1);

  // A new row shows above the focused one.
  script->Press(vcl::VK_INSERT);
  ASSERT_EQ(items->State(), bde::dsInsert);
  EXPECT_EQ(view->FocusedRowIndex(), 1);
  EXPECT_EQ(ViewIds(view, 0), (Ids{"3", "", "1", "2"}));
}

TEST_F(CxGridTest, ACheckBoxColumnIsPaintedAndTickedByClickAndSpace) {
  auto* view = NewView<vcl::TcxGridDBTableView>();
  Column(view, "NAME", "Nome");
  auto* active = Column(view, "ACTIVE", "Ativo");
  auto& box = active->SetProperties<vcl::TcxCheckBoxProperties>();
  box.ValueChecked = "S";
  box.ValueUnchecked = "N";
  items->Open();
  form->Show();
  EXPECT_EQ(Model()->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(Model()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_FALSE(Model()->index(0, 1).data(Qt::DisplayRole).isValid()) << "the box, not the text";
  EXPECT_FALSE(Model()->index(0, 0).data(Qt::CheckStateRole).isValid());

  ASSERT_TRUE(script->TickCell(grid, 1, "ACTIVE", true));
  EXPECT_EQ(items->RecNo(), 2);
  EXPECT_EQ(items->FieldByName("ACTIVE")->AsString(), "S");
  ASSERT_TRUE(script->TickCell(grid, 1, "ACTIVE", true));
  EXPECT_EQ(items->FieldByName("ACTIVE")->AsString(), "S") << "already ticked: left so";
  script->Press(vcl::VK_SPACE);
  EXPECT_EQ(items->FieldByName("ACTIVE")->AsString(), "N");
  script->Type(grid, "x");
  EXPECT_FALSE(grid->EditorMode()) << "a check cell takes no typing";
  EXPECT_EQ(items->FieldByName("ACTIVE")->AsString(), "N");
  script->Press(vcl::VK_SPACE);
  EXPECT_EQ(items->FieldByName("ACTIVE")->AsString(), "S");

  // A click on another row's box moves there (posting the row left) and flips it.
  auto* table = static_cast<QTableView*>(grid->Widget());
  emit table->clicked(Model()->index(2, 1));
  EXPECT_EQ(items->RecNo(), 3);
  EXPECT_EQ(items->FieldByName("ACTIVE")->AsString(), "N");
  EXPECT_EQ(items->RowValue(1, items->FieldByName("ACTIVE")->Index()).asText(), "S");
  EXPECT_EQ(Model()->index(2, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

  FailureLog log;
  vcl::Script strict(*app, log.Handler());
  EXPECT_FALSE(strict.TickCell(grid, 0, "NAME", true));
  box.ReadOnly = true;
  view->Changed();
  EXPECT_FALSE(strict.TickCell(grid, 0, "ACTIVE", false));
  EXPECT_EQ(items->RowValue(0, items->FieldByName("ACTIVE")->Index()).asText(), "S");
  EXPECT_EQ(log.messages,
            (std::vector<std::string>{"\"cxGrid1\" shows no check box for field NAME",
                                      "the check box of ACTIVE in \"cxGrid1\" did not change"}));
}

TEST_F(CxGridTest, BandHeadersStandAboveTheirColumns) {
  auto* view = NewView<vcl::TcxGridDBBandedTableView>();
  view->AddBand("Item");
  view->AddBand("Valores");
  Column(view, "ID", "Código")->BandIndex = 1;
  Column(view, "NAME", "Nome")->BandIndex = 0;
  Column(view, "PRICE", "Preço")->BandIndex = 1;
  view->Changed();
  auto* plain = Add<vcl::TcxGrid>(form, "cxGrid2");
  plain->SetAlign(vcl::alBottom);
  auto* flat = new vcl::TcxGridDBTableView(form);
  flat->SetDataSource(source.get());
  flat->CreateColumn()->SetFieldName("NAME");
  plain->AddLevel()->SetGridView(flat);
  items->Open();
  form->Show();
  EXPECT_EQ(script->GridColumns(grid), (Ids{"Nome", "Código", "Preço"})) << "band by band";
  EXPECT_EQ(script->GridBands(grid), (Ids{"Item", "Valores", "Valores"}));
  EXPECT_EQ(script->GridBands(plain), (Ids{""}));
  EXPECT_EQ(script->GridRows(grid)[0], (Ids{"one", "1", "1,5"}));
  const auto header = [](vcl::TcxGrid* g) {
    return static_cast<QTableView*>(g->Widget())->horizontalHeader()->sizeHint().height();
  };
  EXPECT_GT(header(grid), header(plain)) << "a row of band captions above the titles";

  // Right walks the columns as shown.
  ASSERT_TRUE(script->Focus(grid));
  view->SetFocusedColumn(view->Columns(1));
  script->Press(vcl::VK_RIGHT);
  EXPECT_EQ(view->FocusedColumn(), view->Columns(0));
  script->Press(vcl::VK_RIGHT);
  EXPECT_EQ(view->FocusedColumn(), view->Columns(2));

  const std::string path = (std::filesystem::current_path() / "banded_grid.png").string();
  ASSERT_TRUE(script->RenderPng(*form, path));
  std::cout << "Rendered form: " << path << "\n";
}

}  // namespace
}  // namespace vcltest
