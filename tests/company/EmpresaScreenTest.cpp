// The company list driven headless on a fresh demo database: the rights on its commands, its
// columns and formats, opening, saving and deleting a company through the detail screen, and the
// account check of the before-post rules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameDbTest.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "U_Erro.h"
#include "db/Fields.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace company::test {
namespace {

// Fixture for the list screen. Errors go to the error window F_Erro, which tests answer as a
// modal. The helpers set the rights, show the list, move to a company and read the table from
// outside the screen.
class EmpresaScreenTest : public frame::test::FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    UseErrorWindow();
  }
  // The three integers are bound to SET_DIREITOS. With all three zero the tests can save and
  // delete; with (0, 1, 0), "&Visualiza" is shown and "&Grava" is disabled.
  void Direitos(int ins, int upd, int del) {
    const std::vector<ora::Value> args{ora::Value::integer(ins), ora::Value::integer(upd),
                                       ora::Value::integer(del)};
    host_->execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(:ins, :upd, :del); END;", args);
  }
  // CreateForm fills the F_Empresa global. Showing the form reads the configuration flags, as the
  // opening test proves by reading them again after a Hide and Show.
  TF_Empresa* Mostra() {
    app->CreateForm(&F_Empresa);
    F_Empresa->Show();
    return F_Empresa;
  }
  // A failed Locate stops only this helper; the test goes on from whatever row is current.
  void VaiPara(int codigo) {
    ASSERT_TRUE(F_Empresa->Q_Empresa->Locate("CODIGO_EMPRESA", {rtl::Variant(codigo)}));
  }
  // Every company's name, by code, as another session sees it.
  std::vector<std::string> RazoesNoBanco() {
    // A second session sees only committed data, so a match here proves a save or delete was
    // committed, not just posted in the screen's transaction.
    std::vector<std::string> out;
    auto other = Session();
    auto st = other->prepare(
        "SELECT CODIGO_EMPRESA || '=' || RAZAO_SOCIAL FROM VORNA_FIS.EMPRESA ORDER BY 1");
    st->execute();
    while (st->next()) out.push_back(st->value(0).asText());
    return out;
  }
  // Counted through the host session, for the delete test.
  int Empresas() {
    return static_cast<int>(host_->scalar("SELECT COUNT(*) FROM VORNA_FIS.EMPRESA").asInteger());
  }
};

// With rights (0, 1, 0) and the unified chart on, the list opens read-only. Its edit button reads
// "&Visualiza", printing stays enabled, the permission menu items are hidden, and the detail
// screen opened by a double click cannot save.
TEST_F(EmpresaScreenTest, OpensWithTheRightsColumnsFormatsAndSwitches) {
  host_->execute("UPDATE VORNA.CONFIG_VORNA SET plano_contas_unificado = 1, utiliza_fundersul = 0");
  Direitos(0, 1, 0);
  TF_Empresa* f = Mostra();
  EXPECT_EQ(f->Caption(), "Empresa");
  EXPECT_EQ(f->B_Altera->Caption(), "&Visualiza");
  EXPECT_TRUE(f->B_Print->Enabled());
  EXPECT_FALSE(f->Permisses1->Visible());
  EXPECT_FALSE(f->N3->Visible());
  EXPECT_EQ(f->MainTable, f->Q_Empresa);
  EXPECT_EQ(f->plano_contas_unificado, 1);
  EXPECT_EQ(f->utiliza_fundersul, 0);
  EXPECT_EQ(script->GridColumns(f->DBGrid1),
            (std::vector<std::string>{"Código", "Razão Social", "Endereço", "Número", "Bairro",
                                      "Cidade", "Uf", "Cep", "Fone", "Fax"}));
  // Widths of the first nine of the ten columns; the last one is not checked.
  const int larguras[] = {46, 190, 152, 80, 95, 103, 23, 58, 85};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f->DBGrid1->Columns()[i]->Width(), larguras[i]) << i;
  EXPECT_EQ(f->DBGrid1->Columns()[0]->Title().Alignment(), bde::taCenter);
  // The demo database holds four companies.
  EXPECT_EQ(f->Q_Empresa->RecordCount(), 4);

  // The formats come back whenever the query reopens (a filter, an ordering).
  for (int abertura = 0; abertura < 2; ++abertura) {
    SCOPED_TRACE(abertura);
    // A failed dynamic_cast gives null, so every field named here must be numeric.
    auto formato = [&](const char* campo) {
      return dynamic_cast<bde::TNumericField*>(f->Q_Empresa->FieldByName(campo))->DisplayFormat();
    };
    EXPECT_EQ(formato("CODIGO_NATUREZA_FATURA"), "###0.000");
    EXPECT_EQ(formato("LIMITE_COMPRA_SIMPLES"), "###,###,##0.00");
    EXPECT_EQ(formato("PERCENTUAL_ISS"), "##0.00");
    EXPECT_EQ(formato("METODO_AJUST_ALIQ_COFINS_AUT"), "#,0.0000");
    EXPECT_EQ(f->Q_Empresa->FieldByName("CEP")->EditMask(), "00000\\-000;1;_");
    for (const char* senha :
         {"SENHA_AUTENTICACAO", "SENHA_FINANC", "SENHA_FATURAMENTO", "SENHA_PDV", "SENHA_SINTEGRA"})
      EXPECT_TRUE(f->Q_Empresa->FieldByName(senha)->Secret()) << senha;
    EXPECT_FALSE(f->Q_Empresa->FieldByName("GRAVAR_SENHA_PDV")->Secret());
    f->Q_Empresa->Close();
    f->Q_Empresa->Open();
  }

  // A double click is the button's click: read-only under NO_UPDATE.
  VaiPara(3);
  // Set inside the modal, so the test can prove the double click opened the detail screen.
  bool aberta = false;
  script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
    aberta = true;
    EXPECT_EQ(F_EmpresaDetalhe->DBEdit_Empresa->Text(), "3");
    EXPECT_EQ(F_EmpresaDetalhe->DBEdit_RazaoSocial->Text(), "Campo Verde Alimentos Ltda");
    EXPECT_FALSE(F_EmpresaDetalhe->B_Grava->Enabled());
    script->Click(F_EmpresaDetalhe->B_Sair);
  });
  f->DBGrid1->DblClick();
  EXPECT_TRUE(aberta);
  EXPECT_TRUE(script->AllMet());

  // Read again at every showing; with no configuration at all both read as off.
  host_->execute("DELETE FROM VORNA.CONFIG_VORNA");
  f->Hide();
  f->Show();
  EXPECT_EQ(f->plano_contas_unificado, 0);
  EXPECT_EQ(f->utiliza_fundersul, 0);
}

// Editing company 2 and saving writes only its name and commits. The query then shows the new name
// with nothing pending.
TEST_F(EmpresaScreenTest, AlteraWritesExactlyThatRowAndCommits) {
  Direitos(0, 0, 0);
  TF_Empresa* f = Mostra();
  std::vector<std::string> antes = RazoesNoBanco();
  VaiPara(2);
  script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
    EXPECT_EQ(f->Q_Empresa->State(), bde::dsEdit);
    script->Type(F_EmpresaDetalhe->DBEdit_RazaoSocial, "Campo Verde Agro Ltda");
    script->Click(F_EmpresaDetalhe->B_Grava);
  });
  f->DBGrid1->DblClick();
  // Index 1 is company 2 because the rows are ordered by code.
  antes[1] = "2=Campo Verde Agro Ltda";
  EXPECT_EQ(RazoesNoBanco(), antes);
  EXPECT_FALSE(f->Q_Empresa->UpdatesPending());
  EXPECT_FALSE(database_->InTransaction());
  EXPECT_EQ(f->Q_Empresa->FieldByName("RAZAO_SOCIAL")->AsString(), "Campo Verde Agro Ltda");
}

// A name typed and not yet left reaches its field before the closing question, whichever way
// the screen closes: the question comes, and Yes saves what was typed.
TEST_F(EmpresaScreenTest, TypedTextNotYetLeftIsAskedAboutAndSavedOnClosing) {
  Direitos(0, 0, 0);
  TF_Empresa* f = Mostra();
  const struct {
    const char* way;
    std::function<void()> close;
  } ways[] = {
      {"Esc", [&] { script->Press(vcl::VK_ESCAPE); }},
      {"&Sair", [&] { script->Click(F_EmpresaDetalhe->B_Sair); }},
      {"close box", [&] { script->CloseWindow(F_EmpresaDetalhe); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // A different name per way, so each pass writes text that the earlier passes did not.
    const std::string nome = std::string("Campo Verde ") + w.way;
    std::vector<std::string> antes = RazoesNoBanco();
    VaiPara(2);
    script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
      script->Type(F_EmpresaDetalhe->DBEdit_RazaoSocial, nome);
      // Focus still in the edit means the typed text has not been left yet, so it reaches its
      // field only through the closing path.
      ASSERT_TRUE(F_EmpresaDetalhe->DBEdit_RazaoSocial->Focused());
      // Yes is the answer, so closing must save what was typed.
      script->ExpectBox(vcl::mtConfirmation, "Dados alterados. Deseja gravar o registro?",
                        vcl::mrYes, vcl::mbYesNoCancel);
      w.close();
    });
    f->DBGrid1->DblClick();
    EXPECT_TRUE(script->AllMet());
    EXPECT_TRUE(errors.empty()) << errors.front();
    antes[1] = "2=" + nome;
    EXPECT_EQ(RazoesNoBanco(), antes);
    EXPECT_FALSE(f->Q_Empresa->UpdatesPending());
  }
}

// Deleting asks first. No leaves all five companies; Yes removes company 9 from both the table and
// the query. No transaction is left open either way.
TEST_F(EmpresaScreenTest, ExcluiAsksAndDeletesOnlyOnYes) {
  // Company 9 copies UF and ID_PAIS from company 4, so it has a valid state and country.
  host_->execute(
      "INSERT INTO VORNA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, ID_PAIS) "
      "SELECT 9, 'Empresa Nove Ltda', UF, ID_PAIS FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 4");
  Direitos(0, 0, 0);
  TF_Empresa* f = Mostra();
  ASSERT_EQ(f->Q_Empresa->RecordCount(), 5);
  struct Caso {
    int resposta;
    int empresas;
  } casos[] = {{vcl::mrNo, 5}, {vcl::mrYes, 4}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resposta);
    VaiPara(9);
    script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", c.resposta, vcl::mbYesNo);
    script->Click(f->B_Exclui);
    EXPECT_EQ(Empresas(), c.empresas);
    EXPECT_EQ(f->Q_Empresa->RecordCount(), c.empresas);
    EXPECT_FALSE(database_->InTransaction());
  }
  EXPECT_EQ(RazoesNoBanco().size(), 4u);
}

// Saving a new company with the existing code 1 opens the error window with "Registro duplicado"
// and no ORA- text. The save rolls back and the typed row is kept. Leaving with No discards it,
// and the table and query stay at four companies.
TEST_F(EmpresaScreenTest, ADuplicateCodeOnInsertRollsBackWithTheTranslatedError) {
  Direitos(0, 0, 0);
  TF_Empresa* f = Mostra();
  const std::vector<std::string> antes = RazoesNoBanco();
  std::string mensagem;
  script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
    EXPECT_EQ(f->Q_Empresa->State(), bde::dsInsert);
    script->Type(F_EmpresaDetalhe->DBEdit_Empresa, "1");
    script->Type(F_EmpresaDetalhe->DBEdit_RazaoSocial, "Outra Empresa Ltda");
    f->Q_Empresa->FieldByName("UF")->SetAsString("MS");
    f->Q_Empresa->FieldByName("CODIGO_PAIS")->SetAsInteger(1058);
    // Registered before the click, because the error window is modal and opens during the save.
    script->ExpectModal("F_Erro", [&](vcl::TForm&) {
      mensagem = frame::F_Erro->Memo1->Text();
      script->Click(frame::F_Erro->SpeedButton1);
    });
    script->Click(F_EmpresaDetalhe->B_Grava);
    EXPECT_FALSE(database_->InTransaction());
    EXPECT_NE(f->Q_Empresa->State(), bde::dsBrowse);  // the typed row is kept for a correction
    script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
    script->Click(F_EmpresaDetalhe->B_Sair);
  });
  script->Click(f->B_Novo);
  EXPECT_NE(mensagem.find("Registro duplicado"), std::string::npos) << mensagem;
  EXPECT_EQ(mensagem.find("ORA-"), std::string::npos) << mensagem;
  EXPECT_EQ(RazoesNoBanco(), antes);
  EXPECT_EQ(f->Q_Empresa->RecordCount(), 4);
  EXPECT_FALSE(f->Q_Empresa->UpdatesPending());
}

// Another user deleted the company, or gave it another code, while this screen showed it: the
// save or the delete touches no row, the error window says so in Portuguese, nothing is written.
TEST_F(EmpresaScreenTest, ARowChangedByAnotherUserIsRefusedInPortuguese) {
  const std::string esperada =
      "O registro foi alterado ou excluído por outro usuário. Feche a tela e abra-a novamente.";
  struct Caso {
    const char* label;
    bool exclui;
    const char* outroUsuario;
  } casos[] = {
      {"saved after a delete", false, "DELETE FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 9"},
      {"saved after a new code", false,
       "UPDATE VORNA_FIS.EMPRESA SET CODIGO_EMPRESA = 19 WHERE CODIGO_EMPRESA = 9"},
      {"deleted after a delete", true, "DELETE FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 9"},
  };
  Direitos(0, 0, 0);
  TF_Empresa* f = Mostra();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.label);
    // Removes both 9 and 19 first, since the renumber case leaves a row 19 behind.
    host_->execute("DELETE FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (9, 19)");
    host_->execute(
        "INSERT INTO VORNA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, ID_PAIS) SELECT 9, "
        "'Empresa Nove Ltda', UF, ID_PAIS FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 4");
    // The screen reads the companies as they are now, then the other user acts.
    f->Q_Empresa->Close();
    f->Q_Empresa->Open();
    ASSERT_TRUE(f->Q_Empresa->Locate("RAZAO_SOCIAL", {rtl::Variant("Empresa Nove Ltda")}));
    // A separate session plays the other user, so its change comes from outside the screen's own
    // session.
    auto outro = Session();
    std::string mensagem;
    auto janelaDeErro = [&] {
      script->ExpectModal("F_Erro", [&](vcl::TForm&) {
        mensagem = frame::F_Erro->Memo1->Text();
        script->Click(frame::F_Erro->SpeedButton1);
      });
    };
    if (c.exclui) {
      outro->execute(c.outroUsuario);
      script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", vcl::mrYes, vcl::mbYesNo);
      janelaDeErro();
      script->Click(f->B_Exclui);
    } else {
      script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
        script->Type(F_EmpresaDetalhe->DBEdit_RazaoSocial, "Empresa Nove Alterada Ltda");
        // The other user acts after the screen has read the row and after the typing, just before
        // "&Grava".
        outro->execute(c.outroUsuario);
        janelaDeErro();
        script->Click(F_EmpresaDetalhe->B_Grava);
        EXPECT_FALSE(database_->InTransaction());
        script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
        script->Click(F_EmpresaDetalhe->B_Sair);
      });
      f->DBGrid1->DblClick();
    }
    EXPECT_TRUE(script->AllMet());
    EXPECT_EQ(mensagem, esperada);
    EXPECT_NE(frame::F_Erro->sMensagemTecnica.find("changed or deleted by another user"),
              std::string::npos);
    EXPECT_FALSE(database_->InTransaction());
    EXPECT_EQ(host_->scalar("SELECT COUNT(*) FROM VORNA_FIS.EMPRESA WHERE RAZAO_SOCIAL LIKE "
                            "'Empresa Nove Alterada%'"),
              ora::Value::integer(0));
  }
}

// contaContabilAtiva is true only for an active account with no children that belongs to the
// company shown or to its head office. Company 2 uses the chart of company 1, while company 4 uses
// only its own.
TEST_F(EmpresaScreenTest, ContaContabilAtivaOnlyForAnActiveLeafOfTheCompanyOrItsHeadOffice) {
  // An active leaf of company 4 alone, which neither company 1 nor its branches may use.
  host_->execute(
      "INSERT INTO VORNA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
      "DESCRICAO, ATIVA, CODIGO_CONTA_PAI, CLASSIFICACAO) VALUES (900, 4, 990001, 'OUTRA', 1, "
      "NULL, '9')");
  Direitos(0, 0, 0);
  TF_Empresa* f = Mostra();
  struct Caso {
    int empresa;
    // Account numbers are passed as double, the type contaContabilAtiva takes.
    double conta;
    bool ativa;
  } casos[] = {
      {1, 110101, true},   // active leaf of its own chart
      {2, 110101, true},   // a branch uses its head office's chart
      {2, 110103, false},  // inactive
      {2, 1101, false},    // has child accounts
      {1, 990001, false},  // another company's number
      {4, 990001, true},   // ... which is that company's own
      {4, 110101, false},  // not a branch of company 1
      {1, 123456, false},  // no such account
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.empresa) + "/" + std::to_string(c.conta));
    VaiPara(c.empresa);
    EXPECT_EQ(f->contaContabilAtiva(c.conta), c.ativa);
  }
}

}  // namespace
}  // namespace company::test
