// The detail-screen base driven headless from its list: saving in one transaction, the closing
// question, deleting, the read-only lock and its give-back, the insert right, and the exit check
// of the field being typed.
#include <gtest/gtest.h>

#include "ItemScreens.h"
#include "lang/siComp.h"
#include "rtl/SysUtils.h"

namespace frame::test {
namespace {

class DetailGrid2Test : public ItemScreensTest {
 protected:
  void SetUp() override {
    ItemScreensTest::SetUp();
    Direitos(0, 0, 0);
    ShowList();
    detail = list->Detail;
  }
  // Opens the first row for a change with `inside` acting in the screen.
  void AlteraPrimeira(std::function<void()> inside) {
    script->ExpectModal("F_ItemDetail", [inside](vcl::TForm&) { inside(); });
    list->Q_Item->First();
    script->Click(list->B_Altera);
  }
  bool Pendente() const { return list->Q_Item->UpdatesPending(); }
  TF_ItemDetail* detail = nullptr;
};

TEST_F(DetailGrid2Test, SavesAChangeAndANewRowWithCommit) {
  AlteraPrimeira([&] {
    EXPECT_EQ(list->Q_Item->State(), bde::dsEdit);
    EXPECT_EQ(detail->ActiveControl(), detail->DBEdit_Nome);  // FirstTabField
    script->Type(detail->DBEdit_Nome, "X");
    script->Click(detail->B_Grava);  // closes without a question
  });
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(detail->Visible());
  EXPECT_EQ(list->Q_Item->State(), bde::dsBrowse);
  EXPECT_FALSE(Pendente());
  EXPECT_FALSE(database_->InTransaction());
  // Another session sees it: committed.
  auto other = Session();
  EXPECT_EQ(other->scalar("SELECT NOME FROM VORNA_FIS.TSTEG_ITEM WHERE ID = 1").asText(), "X");

  script->ExpectModal("F_ItemDetail", [&](vcl::TForm&) {
    EXPECT_EQ(list->Q_Item->State(), bde::dsInsert);
    script->Type(detail->DBEdit_Nome, "novo");
    script->Type(detail->DBEdit_Preco, "7");
    script->Press('S', vcl::ssCtrl);  // saves and closes
  });
  script->Click(list->B_Novo);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(NomeNoBanco(93), "novo");
  EXPECT_EQ(RowsNoBanco(), 4);
  EXPECT_EQ(list->Q_Item->RecordCount(), 4);
  EXPECT_FALSE(Pendente());
}

TEST_F(DetailGrid2Test, AFailedSaveRollsBackAndKeepsTheRowInEdit) {
  struct Injection {
    const char* name;
    std::function<void()> arm;
  } injections[] = {
      // after the modify statement ran: only the rollback undoes it
      {"commit hook", [&] { detail->OnCommit = [](bool) { throw rtl::Exception("sem rede"); }; }},
      {"apply", [&] { host_->execute("UPDATE VORNA_FIS.TSTEG_ITEM SET ID = 11 WHERE ID = 1"); }},
  };
  for (const Injection& inj : injections) {
    SCOPED_TRACE(inj.name);
    errors.clear();
    inj.arm();
    std::string typed;
    AlteraPrimeira([&] {
      script->Type(detail->DBEdit_Nome, "X");
      typed = detail->DBEdit_Nome->Text();
      EXPECT_NE(typed, "um");
      script->Click(detail->B_Grava);
      EXPECT_EQ(errors.size(), 1u);
      EXPECT_TRUE(detail->Visible());
      EXPECT_EQ(list->Q_Item->State(), bde::dsEdit);
      EXPECT_EQ(list->Q_Item->FieldByName("NOME")->AsString(), typed);
      EXPECT_EQ(detail->DBEdit_Nome->Text(), typed);
      EXPECT_TRUE(Pendente());
      EXPECT_FALSE(database_->InTransaction());
      script->ExpectBox(vcl::mtConfirmation, "Dados alterados. Deseja gravar o registro?",
                        vcl::mrNo, vcl::mbYesNoCancel);
      script->Click(detail->B_Sair);
    });
    EXPECT_FALSE(detail->Visible());
    EXPECT_FALSE(Pendente());
    EXPECT_EQ(list->Q_Item->FieldByName("NOME")->AsString(), "um");
    EXPECT_EQ(RowsNoBanco(), 3);
    EXPECT_EQ(host_
                  ->scalar("SELECT COUNT(*) FROM VORNA_FIS.TSTEG_ITEM WHERE NOME = :1",
                           std::vector<ora::Value>{ora::Value::text(typed)})
                  .asInteger(),
              0);

    host_->execute("UPDATE VORNA_FIS.TSTEG_ITEM SET ID = 1 WHERE ID = 11");
    detail->OnCommit = [](bool) {};
  }
}

TEST_F(DetailGrid2Test, TheClosingQuestionSavesDropsOrStays) {
  struct Case {
    int answer;
    const char* nome;
  } cases[] = {{vcl::mrYes, "X"}, {vcl::mrNo, "um"}, {vcl::mrCancel, "um"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    AlteraPrimeira([&] {
      script->Type(detail->DBEdit_Nome, "X");
      script->Press(vcl::VK_TAB);  // leaving the field hands its text over
      script->ExpectBox(vcl::mtConfirmation, "Dados alterados. Deseja gravar o registro?", c.answer,
                        vcl::mbYesNoCancel);
      script->Press(vcl::VK_ESCAPE);
      if (c.answer == vcl::mrCancel) {
        EXPECT_TRUE(detail->Visible());
        EXPECT_EQ(list->Q_Item->State(), bde::dsEdit);
        // the script closes it at the end: answered No then
        script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
      } else {
        EXPECT_FALSE(detail->Visible());
      }
    });
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(NomeNoBanco(1), c.nome);
    EXPECT_EQ(list->Q_Item->FieldByName("NOME")->AsString(), c.nome);
    EXPECT_EQ(list->Q_Item->State(), bde::dsBrowse);
    EXPECT_FALSE(Pendente());
    if (c.answer == vcl::mrYes) host_->execute("UPDATE VORNA_FIS.TSTEG_ITEM SET NOME = 'um'");
    list->Q_Item->Close();
    list->Q_Item->Open();
  }
}

TEST_F(DetailGrid2Test, DeleteAsksFirst) {
  script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", vcl::mrNo, vcl::mbYesNo);
  script->Click(list->B_Exclui);
  EXPECT_EQ(RowsNoBanco(), 3);
  EXPECT_EQ(list->Q_Item->RecordCount(), 3);
  EXPECT_FALSE(database_->InTransaction());

  script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", vcl::mrYes, vcl::mbYesNo);
  list->Q_Item->Locate("ID", {rtl::Variant(2)});
  script->Press(vcl::VK_DELETE, vcl::ssCtrl);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(NomeNoBanco(2), "<none>");
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"um", "tres"}));
  EXPECT_FALSE(Pendente());
  EXPECT_FALSE(database_->InTransaction());
}

TEST_F(DetailGrid2Test, AFailedDeleteRollsBackWithTheRowBackInTheList) {
  struct Injection {
    const char* name;
    std::function<void()> arm;
    const char* nomeNoBanco;
  } injections[] = {
      // the row changed under the list: the delete statement touches no row
      {"apply",
       [&] { host_->execute("UPDATE VORNA_FIS.TSTEG_ITEM SET NOME = 'outro' WHERE ID = 1"); },
       "outro"},
      {"commit hook",
       [&] {
         detail->OnCommit = [](bool exclusao) {
           if (exclusao) throw rtl::Exception("sem rede");
         };
       },
       "um"},
  };
  for (const Injection& inj : injections) {
    SCOPED_TRACE(inj.name);
    errors.clear();
    inj.arm();
    list->Q_Item->First();
    script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", vcl::mrYes);
    script->Click(list->B_Exclui);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(NomeNoBanco(1), inj.nomeNoBanco);
    EXPECT_EQ(RowsNoBanco(), 3);
    EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"um", "dois", "tres"}));
    EXPECT_FALSE(Pendente());
    EXPECT_FALSE(database_->InTransaction());
    host_->execute("UPDATE VORNA_FIS.TSTEG_ITEM SET NOME = 'um' WHERE ID = 1");
  }
}

TEST_F(DetailGrid2Test, TheReadOnlyLockAndItsGiveBackAcrossOpenings) {
  Direitos(0, 1, 0);
  list->Hide();
  list->Show();
  detail->Modifica1->SetEnabled(false);  // a state of the screen's own, to be given back
  const int showsBefore = detail->ShowCount;
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    AlteraPrimeira([&] {
      EXPECT_FALSE(detail->B_Novo->Enabled());
      EXPECT_FALSE(detail->B_Grava->Enabled());
      EXPECT_TRUE(detail->B_Sair->Enabled());
      for (vcl::TMenuItem* m :
           {detail->Novo1, detail->Grava1, detail->Adiciona1, detail->Modifica1, detail->Exclui1})
        EXPECT_FALSE(m->Enabled()) << m->Name();
      EXPECT_TRUE(detail->Sair1->Enabled());
      EXPECT_TRUE(detail->DBGrid_Filhos->ReadOnly());
      EXPECT_FALSE(detail->DBEdit_Nome->ReadOnly());
      script->Type(detail->DBEdit_Nome, "X");
      script->Press(vcl::VK_TAB);
      EXPECT_EQ(list->Q_Item->FieldByName("NOME")->AsString(), "X");
      script->Press(vcl::VK_ESCAPE);  // no question: the change is dropped
    });
    EXPECT_EQ(NomeNoBanco(1), "um");
    EXPECT_EQ(list->Q_Item->FieldByName("NOME")->AsString(), "um");
    EXPECT_FALSE(Pendente());
    EXPECT_GT(detail->SavedObjectsCount(), 0);  // the lock stays while the screen is hidden
  }
  // Each opening gave the show handler back before showing; each lock took it again.
  EXPECT_EQ(detail->ShowCount, showsBefore + 2);

  // A new row: everything as before the first read-only view, and saving an insert works.
  script->ExpectModal("F_ItemDetail", [&](vcl::TForm&) {
    EXPECT_EQ(detail->SavedObjectsCount(), 0);
    EXPECT_TRUE(detail->B_Novo->Enabled());
    EXPECT_TRUE(detail->B_Grava->Enabled());
    EXPECT_TRUE(detail->Grava1->Enabled());
    EXPECT_TRUE(detail->Adiciona1->Enabled());
    EXPECT_FALSE(detail->Modifica1->Enabled());
    EXPECT_FALSE(detail->DBGrid_Filhos->ReadOnly());
    script->Type(detail->DBEdit_Nome, "novo");
    script->Click(detail->B_Grava);
  });
  script->Click(list->B_Novo);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(detail->ShowCount, showsBefore + 3);
  EXPECT_EQ(NomeNoBanco(93), "novo");

  // A new row closed unsaved asks nothing under NO_UPDATE and is dropped.
  script->ExpectModal("F_ItemDetail", [&](vcl::TForm&) {
    script->Type(detail->DBEdit_Nome, "outro");
    script->Press(vcl::VK_TAB);
    script->Press(vcl::VK_ESCAPE);
  });
  script->Click(list->B_Novo);
  EXPECT_EQ(RowsNoBanco(), 4);
  EXPECT_EQ(list->Q_Item->RecordCount(), 4);
}

TEST_F(DetailGrid2Test, SavingIsRefusedWithoutTheRight) {
  struct Case {
    const char* name;
    int ins, upd;
    bool nova;
    const char* message;
  } cases[] = {
      {"insert", 1, 0, true, "Você não tem permissão para incluir registros"},
      {"update", 0, 1, false, "Você não tem permissão para alterar registros"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    Direitos(c.ins, c.upd, 0);
    script->ExpectModal("F_ItemDetail", [&](vcl::TForm&) {
      if (c.nova) {  // under NO_UPDATE the lock disables them anyway
        EXPECT_FALSE(detail->B_Novo->Enabled());
        EXPECT_FALSE(detail->Novo1->Enabled());
      }
      script->Type(detail->DBEdit_Nome, "X");
      // The button reached by code, as a subclass might: the save itself refuses.
      vcl::Barrier(detail->B_Grava, [&] { detail->B_Grava->Click(); });
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
      EXPECT_TRUE(detail->Visible());
      EXPECT_FALSE(database_->InTransaction());
      if (c.upd != 1) script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
      script->Click(detail->B_Sair);
    });
    list->Q_Item->First();
    if (c.nova)
      detail->NovoRegistro(list->Q_Item);
    else
      detail->AlteraRegistro(list->Q_Item);
    EXPECT_EQ(RowsNoBanco(), 3);
    EXPECT_EQ(NomeNoBanco(1), "um");
    EXPECT_EQ(list->Q_Item->RecordCount(), 3);
    EXPECT_FALSE(Pendente());
  }
}

TEST_F(DetailGrid2Test, TheExitCheckOfTheFocusedEditRefusesTheSave) {
  int checks = 0;
  AlteraPrimeira([&] {
    auto check = detail->DBEdit_Nome->OnExit;
    detail->DBEdit_Nome->OnExit = [&, check](rtl::TObject* s) {
      ++checks;
      check(s);
    };
    script->Type(detail->DBEdit_Nome, "PROIBIDO");
    script->Click(detail->B_Grava);
    EXPECT_EQ(checks, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Nome proibido.");
    EXPECT_TRUE(detail->Visible());
    EXPECT_EQ(detail->ActiveControl(), detail->DBEdit_Nome);
    EXPECT_TRUE(static_cast<bool>(detail->DBEdit_Nome->OnExit));
    EXPECT_FALSE(database_->InTransaction());
    EXPECT_EQ(list->Q_Item->State(), bde::dsEdit);
    script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
    script->Click(detail->B_Sair);
  });
  EXPECT_EQ(NomeNoBanco(1), "um");
}

TEST_F(DetailGrid2Test, NovoSavesFirstAndAFailedSaveInsertsNothing) {
  AlteraPrimeira([&] {
    script->Type(detail->DBEdit_Nome, "X");
    script->Click(detail->B_Novo);  // saves the change, then a new row
    EXPECT_EQ(list->Q_Item->State(), bde::dsInsert);
    script->Type(detail->DBEdit_Nome, "PROIBIDO");
    script->Click(detail->B_Novo);  // the exit check refuses: still on the new row
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(list->Q_Item->State(), bde::dsInsert);
    script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
    script->Click(detail->B_Sair);
  });
  EXPECT_EQ(NomeNoBanco(1), "X");
  EXPECT_EQ(RowsNoBanco(), 3);
  EXPECT_EQ(list->Q_Item->RecordCount(), 3);
}

// An opening whose insert or edit step fails (a default that cannot be read): the error leaves
// the opening, no screen shows, and the list is back in browse on its rows, so that the next
// opening starts clean.
TEST_F(DetailGrid2Test, AnOpeningWhoseInsertOrEditStepFailsLeavesTheListInBrowse) {
  bde::TQuery* q = list->Q_Item;
  for (bde::TDataSetNotifyEvent* passo : {&q->AfterInsert, &q->AfterEdit}) {
    const bool nova = passo == &q->AfterInsert;
    SCOPED_TRACE(nova ? "new row" : "change");
    errors.clear();
    bde::TDataSetNotifyEvent antes = std::move(*passo);
    *passo = [](bde::TDataSet*) { throw rtl::Exception("sem sequência"); };
    q->First();
    script->Click(nova ? list->B_Novo : list->B_Altera);  // the script fails on any screen
    EXPECT_EQ(errors, std::vector<std::string>{"sem sequência"});
    EXPECT_EQ(q->State(), bde::dsBrowse);
    EXPECT_FALSE(Pendente());
    EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"um", "dois", "tres"}));
    *passo = std::move(antes);
  }
}

TEST_F(DetailGrid2Test, ConsultaDisablesTheSaveCommandsWhileShown) {
  script->ExpectModal("F_ItemDetail", [&](vcl::TForm&) {
    for (bool e : {detail->B_Grava->Enabled(), detail->B_Novo->Enabled(), detail->Grava1->Enabled(),
                   detail->Novo1->Enabled()})
      EXPECT_FALSE(e);
  });
  detail->ConsultaRegistro(list->Q_Item);
  EXPECT_TRUE(detail->B_Grava->Enabled());
  EXPECT_TRUE(detail->Novo1->Enabled());
  EXPECT_EQ(list->Q_Item->State(), bde::dsBrowse);
}

TEST_F(DetailGrid2Test, MenuCaptionsFollowTheLanguageButTheButtonsStayPortuguese) {
  lang::TsiLangDispatcher dispatcher(nullptr);
  detail->siLang_F_DetailGrid2->SetLangDispatcher(&dispatcher);
  dispatcher.SetActiveLanguage(3);
  EXPECT_EQ(detail->Sair1->Caption(), "E&xit");
  EXPECT_EQ(detail->Adiciona1->Caption(), "&Adds");
  EXPECT_EQ(detail->Grava1->Caption(), "&Grava");
  EXPECT_EQ(detail->B_Sair->Caption(), "&Sair");
  dispatcher.SetActiveLanguage(2);
  EXPECT_EQ(detail->Exclui1->Caption(), "&Borra");
  detail->siLang_F_DetailGrid2->SetLangDispatcher(nullptr);
}

}  // namespace
}  // namespace frame::test
