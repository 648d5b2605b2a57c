// Tovrine's list base driven headless on a list of breeds: the commands by rows and rights,
// hidden buttons, the title-click orderings, the translations, Enter, and the criteria kept
// between filters.
#include <gtest/gtest.h>

#include "C_FiltroGlobal2.h"
#include "ListaRacas.h"
#include "db/Query.h"
#include "lang/siComp.h"
#include "vcl/DBCtrls.h"
#include "vcl/Dialogs.h"

namespace tracebeef::test {
namespace {

using EntryGrid5Test = ListaRacasTest;

TEST_F(EntryGrid5Test, CommandsFollowTheRowsAndTheRights) {
  struct Case {
    const char* name;
    std::optional<int> ins, del;
    const char* sql;
    bool novo, altera, exclui, imprime;
  } cases[] = {
      {"rows, all allowed", 0, 0, kRacasSQL, true, true, true, true},
      {"rows, delete forbidden", 2, 1, kRacasSQL, true, true, false, true},
      {"rows, insert forbidden", 1, std::nullopt, kRacasSQL, false, true, true, true},
      {"no rows", 0, 0, "SELECT ID_RACA, CODIGO_RACA FROM VORNA_PEC.RACA WHERE 1 = 0", true, false,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Direitos(c.ins, 1, c.del);
    ShowList(c.sql);
    EXPECT_EQ(list->B_Novo->Enabled(), c.novo);
    EXPECT_EQ(list->B_Altera->Enabled(), c.altera);
    EXPECT_EQ(list->B_Altera->Caption(), "&Altera") << "the update right governs nothing here";
    EXPECT_EQ(list->B_Exclui->Enabled(), c.exclui);
    EXPECT_EQ(list->B_Print->Enabled(), c.imprime);
    EXPECT_EQ(list->Novo1->Enabled(), c.novo);
    EXPECT_EQ(list->Altera1->Enabled(), c.altera);
    EXPECT_EQ(list->Exclui1->Enabled(), c.exclui);
    EXPECT_EQ(list->Imprime1->Enabled(), c.imprime);
    EXPECT_TRUE(list->Filtro1->Enabled());
    delete list;
  }
  // A list that gets rows by a later open switches the commands again.
  Direitos(0, 0, 1);
  ShowList("SELECT ID_RACA, CODIGO_RACA FROM VORNA_PEC.RACA WHERE ID_RACA > :N");
  EXPECT_TRUE(list->MainTable->Active());
  EXPECT_FALSE(list->B_Altera->Enabled());
  list->MainTable->Close();
  list->MainTable->ParamByName("N")->SetAsInteger(0);
  list->MainTable->Open();
  EXPECT_TRUE(list->B_Altera->Enabled());
  EXPECT_TRUE(list->Imprime1->Enabled());
  EXPECT_FALSE(list->Exclui1->Enabled());
}

TEST_F(EntryGrid5Test, HiddenButtonsKeepTheirStateAndTheirMenuItemsFollow) {
  Direitos(0, 0, 0);
  int impressoes = 0;
  std::string titulo;
  EntryGrid5Hooks().Imprime = [&](TF_EntryGrid5& t, const std::string& title) {
    EXPECT_EQ(&t, list);
    titulo = title;
    ++impressoes;
  };
  list = app->CreateForm<TF_ListaRacas>();
  for (vcl::TSpeedButton* b : {list->B_Altera, list->B_Exclui, list->B_Print, list->B_Filtro})
    b->SetVisible(false);
  list->B_Altera->SetEnabled(false);  // as a form might have designed it
  list->Show();
  EXPECT_FALSE(list->B_Altera->Enabled());
  EXPECT_FALSE(list->Altera1->Enabled());
  EXPECT_TRUE(list->B_Print->Enabled());
  EXPECT_TRUE(list->Imprime1->Enabled());

  ASSERT_TRUE(script->Focus(list->DBGrid1));
  script->Press('P', vcl::ssCtrl);
  EXPECT_EQ(impressoes, 0) << "no grid reference set";
  list->cxGridTV = list->cxGrid1DBTV;
  script->Press('P', vcl::ssCtrl);
  EXPECT_EQ(impressoes, 1);
  EXPECT_EQ(titulo, "Listagem Raças");

  // "&Filtro" is hidden, and Ctrl+F still opens the dialog.
  bool aberto = false;
  script->ExpectModal("F_FiltroGlobal2", [&](vcl::TForm&) { aberto = true; });
  script->Press('F', vcl::ssCtrl);
  EXPECT_TRUE(aberto);
}

TEST_F(EntryGrid5Test, TitleClicksWriteTheMarkerLines) {
  Direitos(0, 0, 0);
  ShowList();
  list->CliqueTitulo(list->DBGrid1->Columns()[2]);
  const std::string base = std::string(kRacasSQL) + "\r\n";
  EXPECT_EQ(list->MainTable->Text(),
            base + "/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\nORDER BY \"DESCRICAO\"");
  EXPECT_EQ(Codigos(), "ANG,BRA,CRU,NEL,SEN");
  EXPECT_EQ(list->MainTable->ParamByName("ATE")->AsInteger(), 5);
  // A second click on the same column changes nothing; another column replaces the ordering.
  list->CliqueTitulo(list->DBGrid1->Columns()[2]);
  list->CliqueTitulo(list->DBGrid1->Columns()[1]);
  EXPECT_EQ(list->MainTable->Text(),
            base + "/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\nORDER BY \"CODIGO_RACA\"");

  // With a filter part in place it stays before the ordering.
  list->MainTable->SQL().SetText(base +
                                 "/* Clausula WHERE */\r\nWHERE  \"ID_RACA\" > 2\r\n"
                                 "/* Clausula ORDER BY */\r\nORDER BY \"ID_RACA\"");
  list->CliqueTitulo(list->DBGrid1->Columns()[2]);
  EXPECT_EQ(list->MainTable->Text(), base +
                                         "/* Clausula WHERE */\r\nWHERE  \"ID_RACA\" > 2\r\n"
                                         "/* Clausula ORDER BY */\r\nORDER BY \"DESCRICAO\"");
  EXPECT_EQ(Codigos(), "BRA,CRU,SEN");
}

TEST_F(EntryGrid5Test, AHeaderClickOrdersByTheClickedColumnAgainstItsSortDirection) {
  Direitos(0, 0, 0);
  ShowList();
  vcl::TcxGridDBColumn* codigo = list->cxGrid1DBTV->Columns(1);
  list->cxGrid1DBTV->SetFocusedColumn(list->cxGrid1DBTV->Columns(0));
  list->CliqueTituloCxGrid(list->cxGrid1DBTV, codigo);
  EXPECT_NE(list->MainTable->Text().find("ORDER BY \"CODIGO_RACA\" ASC"), std::string::npos);
  EXPECT_EQ(Codigos(), "ANG,BRA,CRU,NEL,SEN");
  codigo->SetSortOrder(vcl::soAscending);
  list->CliqueTituloCxGrid(list->cxGrid1DBTV, codigo);
  EXPECT_NE(list->MainTable->Text().find("ORDER BY \"CODIGO_RACA\" DESC"), std::string::npos);
  EXPECT_EQ(Codigos(), "SEN,NEL,CRU,BRA,ANG");
  codigo->SetSortOrder(vcl::soDescending);
  list->CliqueTituloCxGrid(list->cxGrid1DBTV, codigo);
  EXPECT_NE(list->MainTable->Text().find("ORDER BY \"CODIGO_RACA\" ASC"), std::string::npos);
}

TEST_F(EntryGrid5Test, CommandsAndBoxesFollowTheLanguage) {
  Direitos(0, 0, 0);
  lang::TsiLangDispatcher dispatcher(nullptr);
  int impressoes = 0;
  std::string titulo;
  EntryGrid5Hooks().Imprime = [&](TF_EntryGrid5&, const std::string& t) {
    titulo = t;
    ++impressoes;
  };
  list = app->CreateForm<TF_ListaRacas>();
  list->siLang_F_EntryGrid5->SetLangDispatcher(&dispatcher);
  list->Show();
  list->Grid = list->DBGrid1;
  struct Case {
    int language;
    const char *novo, *localiza, *pesquisa, *sair, *sair1, *listagem, *erro, *nao, *aviso;
  } cases[] = {
      {1, "&Novo", "&Localiza", "&Pesquisa", "&Sair", "&Sair", "Listagem Raças", "Erro", "&Não",
       "Advertência"},
      {2, "&Nuevo", "En&contra", "&Pesquisa", "&Salir", "&Salir", "Listado Raças", "Error", "&No",
       "Advertência"},
      {3, "&New", "&Find", "&Pesquisa", "E&xit", "E&xit", "Report Raças", "Error", "&No",
       "Warning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    dispatcher.SetActiveLanguage(c.language);
    EXPECT_EQ(list->B_Novo->Caption(), c.novo);
    EXPECT_EQ(list->Novo1->Caption(), c.novo);
    EXPECT_EQ(list->B_Localiza->Caption(), c.localiza);
    EXPECT_EQ(list->B_Pesquisa_Principal->Caption(), c.pesquisa);
    EXPECT_EQ(list->B_Sair->Caption(), c.sair);
    EXPECT_EQ(list->Sair1->Caption(), c.sair1);
    EXPECT_EQ(list->Caption(), "Raças") << "a screen's own caption stays";
    EXPECT_EQ(list->B_Sair->Hint(), "Fechar a janela") << "hints are not translated";
    list->B_Print->Click();
    EXPECT_EQ(titulo, c.listagem);
    EXPECT_EQ(vcl::MsgDlgTexts().Error, c.erro);
    EXPECT_EQ(vcl::MsgDlgTexts().No, c.nao);
    EXPECT_EQ(vcl::MsgDlgTexts().Warning, c.aviso);
  }
  EXPECT_EQ(impressoes, 3);
  delete list;
  // The base's own caption, where a screen keeps it.
  auto* base = app->CreateForm<TF_EntryGrid5>();
  base->siLang_F_EntryGrid5->SetLangDispatcher(&dispatcher);
  dispatcher.SetActiveLanguage(2);
  EXPECT_EQ(base->Caption(), "EntryGrid5");
  delete base;
}

TEST_F(EntryGrid5Test, EnterOnTheFormItselfMovesOn) {
  Direitos(0, 0, 0);
  ShowList();
  ASSERT_TRUE(script->Focus(list->DBGrid1));
  script->Click(list->B_Localiza);
  EXPECT_EQ(list->ActiveControl(), nullptr);
  script->Press(vcl::VK_RETURN);
  EXPECT_NE(list->ActiveControl(), nullptr) << "the focus moves on from nowhere";
}

// Fills the dialog's criteria with one row and presses OK (or cancels).
void UmCriterio(vcl::Script& script, const char* campo, const char* operador, const char* valor,
                int resultado = vcl::mrOk) {
  script.ExpectModal(
      "F_FiltroGlobal2",
      [=](vcl::TForm& f) {
        auto& d = static_cast<TF_FiltroGlobal2&>(f);
        d.Q_Criterio->First();
        while (!d.Q_Criterio->IsEmpty()) d.Q_Criterio->Delete();
        d.Q_Criterio->Append();
        d.Q_Criterio->FieldByName("CAMPO")->SetAsString(campo);
        d.Q_Criterio->FieldByName("OPERADOR")->SetAsString(operador);
        d.Q_Criterio->FieldByName("VALOR1")->SetAsString(valor);
        d.Q_Criterio->Post();
      },
      resultado);
}

std::string Criterios(bde::TQuery& q) {
  std::string out;
  if (!q.Active()) return "(closed)";
  for (q.First(); !q.Eof(); q.Next())
    out += (out.empty() ? "" : ";") + q.FieldByName("CAMPO")->AsString() + " " +
           q.FieldByName("OPERADOR")->AsString() + " " + q.FieldByName("VALOR1")->AsString();
  return out;
}

TEST_F(EntryGrid5Test, TheCriteriaOfTheLastAppliedFilterAreKept) {
  Direitos(0, 0, 0);
  ShowList();
  EXPECT_EQ(Criterios(*list->Q_Criterio_Filtro2), "");
  UmCriterio(*script, "CODIGO_RACA", "INICIADO", "N");
  script->Click(list->B_Filtro);
  EXPECT_EQ(Codigos(), "NEL");
  EXPECT_EQ(Criterios(*list->Q_Criterio_Filtro2), "CODIGO_RACA INICIADO N");

  // The dialog opens on the kept rows; a cancelled one keeps them.
  std::string vistos;
  script->ExpectModal("F_FiltroGlobal2", [&](vcl::TForm& f) {
    bde::TQuery& c = *static_cast<TF_FiltroGlobal2&>(f).Q_Criterio;
    vistos = Criterios(c);
    c.Edit();
    c.FieldByName("VALOR1")->SetAsString("S");
    c.Post();
  });
  script->Click(list->B_Filtro);
  EXPECT_EQ(vistos, "CODIGO_RACA INICIADO N");
  EXPECT_EQ(Criterios(*list->Q_Criterio_Filtro2), "CODIGO_RACA INICIADO N");
  EXPECT_EQ(Codigos(), "NEL");

  // A faulty criterion: the box after the dialog closed, the list and the kept rows as they
  // were.
  UmCriterio(*script, "DATA", "IGUAL", "31/02/2020");
  script->ExpectBox(vcl::mtError, "Data Inválida!", vcl::mrOk);
  script->Click(list->B_Filtro);
  UmCriterio(*script, "CODIGO_RACA", "DENTRO", " ");
  script->ExpectBox(vcl::mtError, "Erro no Critério de Seleção!", vcl::mrOk);
  script->Click(list->B_Filtro);
  EXPECT_EQ(Codigos(), "NEL");
  EXPECT_EQ(Criterios(*list->Q_Criterio_Filtro2), "CODIGO_RACA INICIADO N");

  // Closing drops them.
  list->Close();
  EXPECT_FALSE(list->Q_Criterio_Filtro2->Active());
}

}  // namespace
}  // namespace tracebeef::test
