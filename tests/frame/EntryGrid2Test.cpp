// The list-screen base driven headless: the rights switching the commands, the menu items and
// their shortcuts, the ordering by a clicked title, and the re-reading of one row.
#include <gtest/gtest.h>

#include "ItemScreens.h"
#include "vcl/StdCtrls.h"

namespace frame::test {
namespace {

using EntryGrid2Test = ItemScreensTest;

TEST_F(EntryGrid2Test, RightsSwitchTheCommandsAtEveryShow) {
  struct Case {
    const char* name;
    std::optional<int> ins, upd, del;
    bool novo, visualiza, exclui;
  } cases[] = {
      {"no value", std::nullopt, std::nullopt, std::nullopt, true, false, true},
      {"zero", 0, 0, 0, true, false, true},
      {"one", 1, 1, 1, false, true, false},
      {"two", 2, 2, 2, true, false, true},
      {"insert only forbidden", 1, 0, 2, false, false, true},
      {"update only forbidden", std::nullopt, 1, 0, true, true, true},
      {"delete only forbidden", 0, 2, 1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Direitos(c.ins, c.upd, c.del);
    TF_ItemList* l = ShowList();
    EXPECT_EQ(l->NO_Insert, !c.novo);
    EXPECT_EQ(l->NO_Update, c.visualiza);
    EXPECT_EQ(l->NO_Delete, !c.exclui);
    EXPECT_EQ(l->B_Novo->Enabled(), c.novo);
    EXPECT_EQ(l->Novo1->Enabled(), c.novo);
    EXPECT_EQ(l->B_Altera->Caption(), c.visualiza ? "&Visualiza" : "&Altera");
    EXPECT_TRUE(l->B_Altera->Enabled());  // a read-only view is still offered
    EXPECT_TRUE(l->Altera1->Enabled());
    EXPECT_EQ(l->Altera1->Caption(), "&Altera");
    EXPECT_EQ(l->B_Exclui->Enabled(), c.exclui);
    EXPECT_EQ(l->Exclui1->Enabled(), c.exclui);
    EXPECT_TRUE(l->Filtro1->Enabled());
    EXPECT_TRUE(l->Imprime1->Enabled());
    EXPECT_FALSE(l->B_Print->Enabled());  // disabled as designed
    EXPECT_TRUE(l->Q_Item->Active());
    EXPECT_EQ(l->GetSQLPrincipal(), "SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM");
    delete l;
  }
}

TEST_F(EntryGrid2Test, RightsAreReadAgainAtTheNextShow) {
  Direitos(1, 1, 1);
  ShowList();
  list->Hide();
  Direitos(0, 0, 0);
  list->Show();
  EXPECT_TRUE(list->B_Novo->Enabled());
  EXPECT_EQ(list->B_Altera->Caption(), "&Altera");
  EXPECT_TRUE(list->Exclui1->Enabled());
}

TEST_F(EntryGrid2Test, InsAndCtrlDelDoNothingWhenTheirRightsForbid) {
  Direitos(1, 0, 1);
  ShowList();
  script->Focus(list->DBGrid1);
  script->Press(vcl::VK_INSERT);
  script->Press(vcl::VK_DELETE, vcl::ssCtrl);
  EXPECT_TRUE(script->Boxes().empty());
  EXPECT_EQ(list->Q_Item->RecordCount(), 3);
  EXPECT_EQ(RowsNoBanco(), 3);
}

TEST_F(EntryGrid2Test, InsOpensTheDetailForANewRowWhenAllowed) {
  Direitos(0, 0, 0);
  ShowList();
  bool shown = false;
  script->ExpectModal("F_ItemDetail", [&](vcl::TForm&) {
    shown = true;
    EXPECT_EQ(list->Q_Item->State(), bde::dsInsert);
  });
  script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
  script->Focus(list->DBGrid1);
  script->Press(vcl::VK_INSERT);
  EXPECT_TRUE(shown);
  EXPECT_EQ(list->Q_Item->State(), bde::dsBrowse);
  EXPECT_EQ(list->Q_Item->RecordCount(), 3);
}

TEST_F(EntryGrid2Test, MenuItemsRunTheirButtonsEvenWhenTheButtonIsDisabled) {
  Direitos(0, 0, 0);
  ShowList();
  script->Focus(list->DBGrid1);
  // No grid reference set: printing does nothing.
  script->Press('P', vcl::ssCtrl);
  EXPECT_TRUE(script->Printed().empty());
  list->Grid = list->DBGrid1;
  ASSERT_FALSE(list->B_Print->Enabled());
  script->ExpectPreview().ExpectPreview();
  script->Press('P', vcl::ssCtrl);
  script->Click(list->Imprime1);
  ASSERT_EQ(script->Printed().size(), 2u);
  EXPECT_EQ(script->Printed()[0].Title, "Listagem Itens");

  // Ctrl+F shows the filter builder; from code it runs hidden with the code's condition.
  bool filtroMostrado = false;
  script->ExpectModal("F_FiltroGlobal", [&](vcl::TForm&) { filtroMostrado = true; });
  script->Press('F', vcl::ssCtrl);
  EXPECT_TRUE(filtroMostrado);
  list->AplicaFiltro("ID > 1");
  EXPECT_EQ(list->Q_Item->RecordCount(), 2);
  EXPECT_EQ(list->ULTIMA_CONDICAO_EXTRA, "ID > 1");

  // A disabled "&Novo" still runs from its menu item's click, as code calls it.
  Direitos(1, 0, 0);
  list->Hide();
  list->Show();
  ASSERT_FALSE(list->B_Novo->Enabled());
  bool shown = false;
  script->ExpectModal("F_ItemDetail", [&](vcl::TForm&) { shown = true; });
  script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
  list->Novo1->Click();
  EXPECT_TRUE(shown);

  script->Press(vcl::VK_F4, vcl::ssAlt);
  EXPECT_FALSE(list->Visible());
}

TEST_F(EntryGrid2Test, EnterMovesOnFromTheGrid) {
  ShowList();
  auto* edit = Add<vcl::TEdit>(list->Panel_ToolBar, "Edit_Busca");
  script->Focus(list->DBGrid1);
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(list->ActiveControl(), edit);
}

struct Ordem {
  const char* coluna;
  std::vector<std::string> nomes;
  const char* orderBy;
};

class TitleOrderingTest : public ItemScreensTest {
 protected:
  void Click(const Ordem& o) {
    SCOPED_TRACE(o.coluna);
    list->DBGrid1->ClickTitle(list->DBGrid1->ColumnOfField(o.coluna));
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(NomesNaLista(), o.nomes);
    const std::string t = list->Q_Item->Text();
    EXPECT_EQ(t.substr(t.rfind("\r\n") + 2), o.orderBy);
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, std::string("\"") + o.coluna + "\"");
    EXPECT_EQ(vcl::Screen().Cursor(), vcl::crDefault);
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(TitleOrderingTest, WrapsAStatementWithoutTheMarkerOnce) {
  host_->execute("UPDATE VORNA_FIS.TSTEG_ITEM SET PRECO = 9 WHERE ID = 3");
  ShowList();
  const Ordem asc{"NOME", {"dois", "tres", "um"}, "ORDER BY \"NOME\" ASC /* ORDER ASC */"};
  const Ordem desc{"NOME", {"um", "tres", "dois"}, "ORDER BY \"NOME\" DESC /* ORDER DESC */"};
  const Ordem preco{"PRECO", {"um", "dois", "tres"}, "ORDER BY \"PRECO\" ASC /* ORDER ASC */"};
  Click(asc);
  EXPECT_EQ(list->Q_Item->Text(),
            "SELECT * FROM (SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM) X\r\n"
            "/* Clausula ORDER BY */\r\n"
            "ORDER BY \"NOME\" ASC /* ORDER ASC */");
  Click(desc);
  Click(asc);
  Click(desc);
  Click(preco);  // another column after a descending order: ascending
  EXPECT_EQ(Count(list->Q_Item->Text(), "SELECT * FROM ("), 1);
  EXPECT_EQ(Count(list->Q_Item->Text(), "/* Clausula ORDER BY */"), 1);
  EXPECT_EQ(list->GetSQLPrincipal(), "SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM");
}

TEST_F(TitleOrderingTest, KeepsTheTextBeforeAMarkerInsideALineAndTheParameters) {
  list = app->CreateForm<TF_ItemList>();
  list->Q_Item->SQL().SetText(
      "SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM WHERE ID <= :MAXID "
      "/* Clausula ORDER BY */ ORDER BY ID");
  list->Q_Item->ParamByName("MAXID")->SetAsInteger(2);
  list->Show();
  ASSERT_EQ(NomesNaLista(), (std::vector<std::string>{"um", "dois"}));
  Click({"NOME", {"dois", "um"}, "ORDER BY \"NOME\" ASC /* ORDER ASC */"});
  EXPECT_EQ(list->Q_Item->Text(),
            "SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM WHERE ID <= :MAXID \r\n"
            "/* Clausula ORDER BY */\r\n"
            "ORDER BY \"NOME\" ASC /* ORDER ASC */");
  Click({"NOME", {"um", "dois"}, "ORDER BY \"NOME\" DESC /* ORDER DESC */"});
  Click({"ID", {"um", "dois"}, "ORDER BY \"ID\" ASC /* ORDER ASC */"});
  Click({"ID", {"dois", "um"}, "ORDER BY \"ID\" DESC /* ORDER DESC */"});
  EXPECT_EQ(Count(list->Q_Item->Text(), "SELECT * FROM ("), 0);
}

TEST_F(TitleOrderingTest, TheMarkersTextInACriterionIsNoMarker) {
  // A criterion compares with a text that holds the marker, a comment holds it too, and then
  // (or not) a real marker follows.
  const std::string criterio =
      "SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM WHERE NOME <> '/* Clausula ORDER BY */' "
      "-- /* Clausula ORDER BY */\r\nAND ID > 0 ";
  for (const char* resto : {"", "/* Clausula ORDER BY */ ORDER BY ID"}) {
    SCOPED_TRACE(resto);
    ShowList(criterio + resto);
    ASSERT_EQ(NomesNaLista(), (std::vector<std::string>{"um", "dois", "tres"}));
    Click({"NOME", {"dois", "tres", "um"}, "ORDER BY \"NOME\" ASC /* ORDER ASC */"});
    Click({"NOME", {"um", "tres", "dois"}, "ORDER BY \"NOME\" DESC /* ORDER DESC */"});
    EXPECT_NE(list->Q_Item->Text().find("<> '/* Clausula ORDER BY */'"), std::string::npos);
    delete list;  // the next case shows a list of its own
    list = nullptr;
  }
}

TEST_F(TitleOrderingTest, AQueryOtherThanTheFilteredOneKeepsTheFilterOrdering) {
  list = app->CreateForm<TF_ItemList>();
  auto* outra = new bde::TQuery(list);
  list->SetMaintableFiltro(outra);
  outra->SetDatabaseName("Data_Base");
  outra->SQL().Add("SELECT ID FROM VORNA_FIS.TSTEG_ITEM");
  list->Show();
  EXPECT_EQ(list->MainTableFiltro, outra);
  EXPECT_EQ(list->GetSQLPrincipal(), "SELECT ID FROM VORNA_FIS.TSTEG_ITEM");
  list->DBGrid1->ClickTitle(list->DBGrid1->ColumnOfField("NOME"));
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"dois", "tres", "um"}));
  EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "");
}

TEST_F(EntryGrid2Test, AtualizaValueFieldsTakesTheDatabaseRowWithoutWriting) {
  ShowList();
  list->Q_Item->SetRecNo(2);
  host_->execute("UPDATE VORNA_FIS.TSTEG_ITEM SET NOME = 'relido', PRECO = 8 WHERE ID = 2");
  list->AtualizaValueFields("ID");
  EXPECT_EQ(list->Q_Item->FieldByName("NOME")->AsString(), "relido");
  EXPECT_EQ(list->Q_Item->FieldByName("PRECO")->AsFloat(), 8.0);
  EXPECT_EQ(list->Q_Item->State(), bde::dsBrowse);
  EXPECT_FALSE(list->Q_Item->UpdatesPending());
  EXPECT_EQ(list->UpdateSQL_Item->ModifySQL().Text(),
            "UPDATE VORNA_FIS.TSTEG_ITEM SET NOME = :NOME, PRECO = :PRECO WHERE ID = :OLD_ID\r\n");
  EXPECT_EQ(NomeNoBanco(2), "relido");
  EXPECT_EQ(NomeNoBanco(1), "um");
}

TEST_F(EntryGrid2Test, AFailedReReadPutsTheModifyStatementBack) {
  ShowList();
  EXPECT_THROW(list->AtualizaValueFields("NAO_EXISTE"), std::exception);
  EXPECT_EQ(list->UpdateSQL_Item->ModifySQL().Text(),
            "UPDATE VORNA_FIS.TSTEG_ITEM SET NOME = :NOME, PRECO = :PRECO WHERE ID = :OLD_ID\r\n");
  EXPECT_EQ(list->Q_Item->State(), bde::dsBrowse);
}

}  // namespace
}  // namespace frame::test
