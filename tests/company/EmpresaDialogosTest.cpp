// The detail screen's three dialogs on the demo database: the tax substitute with its check
// before posting, the ICMS benefit with its CST and operation, and the payment and receipt
// accounts with their check on closing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DialogosFixture.h"
#include "U_EmpresaDetalheBeneficioFiscalICMS.h"
#include "U_EmpresaDetalhePagamentoRecebimento.h"
#include "U_Erro.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/Keys.h"

namespace company::test {
namespace {

const char* const kSubstitutos =
    "SELECT CODIGO_EMPRESA || ':' || UF || ':' || INSCRICAO_ESTADUAL "
    "FROM VORNA_FIS.SUBSTITUTO_TRIBUTARIO WHERE CODIGO_EMPRESA = 1 ORDER BY "
    "ID_SUBSTITUTO_TRIBUTARIO";

class SubstitutoTest : public DialogosTest {
 protected:
  void SetUp() override {
    DialogosTest::SetUp();
    dialogo = vcl::NewForm<TF_EmpresaDetalheSubstitutoTributario>(app.get(), DS_Substituto);
    // Company 1 (MS) has registrations in SP and GO. The registration check has a test of its
    // own.
    host_->execute("UPDATE VORNA.CONFIG_VORNA SET validar_inscricao_estadual = 0");
  }
  TF_EmpresaDetalheSubstitutoTributario* dialogo = nullptr;
};

// The check alone, on a new row of company 1 (UF "MS", a row for SP), by the UF typed.
TEST_F(SubstitutoTest, TheCheckBeforePostingNamesWhatRefusesTheUF) {
  Empresa(1);
  struct Caso {
    const char* uf;
    const char* ufEmpresa;
    const char* mensagem;
  } casos[] = {
      {"", "MS", "Informe uma UF válida para o Substituto Tributário."},
      {"XX", "MS", "Informe uma UF válida para o Substituto Tributário."},
      {"pr", "MS", "Informe uma UF válida para o Substituto Tributário."},
      {"MS", "MS", "A UF do Substituto Tributário não pode ser a UF da empresa."},
      {"MS", "ms", "A UF do Substituto Tributário não pode ser a UF da empresa."},
      {"SP", "MS", "Já existe um Substituto Tributário para a UF SP."},
      {"PR", "MS", ""},
      {"SP", "SP", "A UF do Substituto Tributário não pode ser a UF da empresa."},
  };
  Q_Substituto->Insert();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.uf) + " / " + c.ufEmpresa);
    Q_Substituto->FieldByName("UF")->SetAsString(c.uf);
    EXPECT_EQ(MensagemSubstituto(*Q_Substituto, c.ufEmpresa), c.mensagem);
  }
  // The row itself is no second row: changing the SP row keeps it valid.
  Q_Substituto->Cancel();
  ASSERT_TRUE(Q_Substituto->Locate("UF", {rtl::Variant("SP")}));
  Q_Substituto->Edit();
  EXPECT_EQ(MensagemSubstituto(*Q_Substituto, "MS"), "");
  Q_Substituto->Cancel();
}

TEST_F(SubstitutoTest, ANewRowTakesTheStateFromTheLookupAndIsSavedWithItsId) {
  Empresa(1);
  const double proximo =
      Scalar(*host_, "SELECT VORNA_FIS.SQ_SUBSTITUTO_TRIBUTARIO.NEXTVAL FROM DUAL").asReal() + 1;
  script->ExpectModal("F_EmpresaDetalheSubstitutoTributario", [&](vcl::TForm&) {
    EXPECT_TRUE(dialogo->DBEdit1->Focused());
    EscolheNaPesquisa("Código", "PR");
    script->PressOn(dialogo->DBEdit1, vcl::VK_F3);
    EXPECT_EQ(dialogo->DBEdit1->Text(), "PR");
    EXPECT_EQ(dialogo->DBText1->Text(), "Paraná");
    script->Type(dialogo->DBEdit2, "9012345678");
    script->Click(dialogo->B_Grava);
  });
  dialogo->NovoRegistro(Q_Substituto);
  EXPECT_TRUE(script->AllMet());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Linhas(kSubstitutos),
            (std::vector<std::string>{"1:SP:115847325118", "1:GO:104938277", "1:PR:9012345678"}));
  EXPECT_EQ(Q_Substituto->FieldByName("ID_SUBSTITUTO_TRIBUTARIO")->AsFloat(), proximo);
  EXPECT_FALSE(database_->InTransaction());
  EXPECT_FALSE(Q_Substituto->UpdatesPending());
}

// Each refusal warns, keeps the dialog open on the row and writes nothing; a state typed that
// does not exist shows no name.
TEST_F(SubstitutoTest, ARefusedUFWarnsAndKeepsTheRowInTheDialog) {
  Empresa(1);
  const char* casos[][2] = {
      {"MS", "A UF do Substituto Tributário não pode ser a UF da empresa."},
      {"SP", "Já existe um Substituto Tributário para a UF SP."},
      {"XX", "Informe uma UF válida para o Substituto Tributário."},
  };
  script->ExpectModal("F_EmpresaDetalheSubstitutoTributario", [&](vcl::TForm&) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c[0]);
      dialogo->DBEdit1->SetText("");
      script->Type(dialogo->DBEdit1, c[0]);
      script->Focus(dialogo->DBEdit2);
      if (std::string(c[0]) == "XX") {
        EXPECT_EQ(dialogo->DBText1->Text(), "");
      }
      script->ExpectBox(vcl::mtWarning, c[1], vcl::mrOk, vcl::mbOK);
      script->Click(dialogo->B_Grava);
      EXPECT_TRUE(dialogo->Visible());
      EXPECT_EQ(Q_Substituto->State(), bde::dsInsert);
      EXPECT_FALSE(database_->InTransaction());
    }
    script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
    script->Click(dialogo->B_Sair);
  });
  dialogo->NovoRegistro(Q_Substituto);
  EXPECT_TRUE(script->AllMet());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Linhas(kSubstitutos),
            (std::vector<std::string>{"1:SP:115847325118", "1:GO:104938277"}));
}

TEST_F(SubstitutoTest, TheRegistrationIsCheckedOnlyWhenTheSettingAsks) {
  Empresa(1);
  struct Caso {
    const char* validar;
    const char* ie;
    bool recusada;
  } casos[] = {
      {"0", "123", false}, {"1", "ISENTO", false}, {"1", "123", true}, {"1", "1234567850", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.validar) + " " + c.ie);
    host_->execute(std::string("UPDATE VORNA.CONFIG_VORNA SET validar_inscricao_estadual = ") +
                   c.validar);
    script->ExpectModal("F_EmpresaDetalheSubstitutoTributario", [&](vcl::TForm&) {
      script->Type(dialogo->DBEdit1, "PR");
      script->Type(dialogo->DBEdit2, c.ie);
      if (c.recusada) {
        script->ExpectBox(vcl::mtError, "A Inscrição Estadual não é válida !", vcl::mrOk,
                          vcl::mbOK);
        script->Click(dialogo->B_Grava);
        EXPECT_TRUE(dialogo->DBEdit2->Focused());
        EXPECT_EQ(Q_Substituto->State(), bde::dsInsert);
        script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
        script->Click(dialogo->B_Sair);
      } else {
        script->Click(dialogo->B_Grava);
      }
    });
    dialogo->NovoRegistro(Q_Substituto);
    EXPECT_TRUE(script->AllMet());
    EXPECT_EQ(Linhas(kSubstitutos).size(), c.recusada ? 2u : 3u);
    host_->execute("DELETE FROM VORNA_FIS.SUBSTITUTO_TRIBUTARIO WHERE UF = 'PR'");
    Empresa(1);
  }
}

class BeneficioTest : public DialogosTest {
 protected:
  void SetUp() override {
    DialogosTest::SetUp();
    dialogo = vcl::NewForm<TF_EmpresaDetalheBeneficioFiscalICMS>(app.get(), dsEmpresaCST);
  }
  TF_EmpresaDetalheBeneficioFiscalICMS* dialogo = nullptr;
};

TEST_F(BeneficioTest, TheCSTFromTheLookupTheOperationAndTheSave) {
  Empresa(2);
  script->ExpectModal("F_EmpresaDetalheBeneficioFiscalICMS", [&](vcl::TForm&) {
    EXPECT_TRUE(dialogo->edtCSTICMS->Focused());
    EXPECT_EQ(qryEmpresaCST->FieldByName("OPERACAO")->AsString(), "A");
    EXPECT_EQ(dialogo->RG_Operacao->ItemIndex(), 2);
    EscolheNaPesquisa("Código", "20");
    script->PressOn(dialogo->edtCSTICMS, vcl::VK_F3);
    EXPECT_EQ(dialogo->edtCSTICMS->Text(), "20");
    EXPECT_EQ(dialogo->edtDescricaoCSTICMS->Text(), "Com redução de base de cálculo");
    // A cleared CST clears its description.
    dialogo->edtCSTICMS->SetText("");
    script->Focus(dialogo->edtCSTICMS);
    script->Focus(dialogo->edtCodigoBeneficio);
    EXPECT_EQ(dialogo->edtDescricaoCSTICMS->Text(), "");
    script->Type(dialogo->edtCSTICMS, "00");
    script->Type(dialogo->edtCodigoBeneficio, "MS800001");
    EXPECT_EQ(dialogo->edtDescricaoCSTICMS->Text(), "Tributada integralmente");
    dialogo->RG_Operacao->SetItemIndex(1);
    EXPECT_EQ(qryEmpresaCST->FieldByName("OPERACAO")->AsString(), "F");
    EXPECT_EQ(qryEmpresaCST->FieldByName("OPERACAO_DESCRICAO")->AsString(), "Interestadual");
    script->Click(dialogo->B_Grava);
  });
  dialogo->NovoRegistro(qryEmpresaCST);
  EXPECT_TRUE(script->AllMet());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Linhas("SELECT CODIGO_EMPRESA || ':' || CODIGO_SITUACAO_TRIBUTARIA || ':' || "
                   "CODIGO_BENEFICIO || ':' || OPERACAO FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS "
                   "WHERE CODIGO_EMPRESA = 2"),
            (std::vector<std::string>{"2:00:MS800001:F"}));
}

// An unknown CST has no description and no message; the database refuses it at saving: the
// error window, the row back in edit with what was typed, nothing written.
TEST_F(BeneficioTest, AnUnknownCSTIsRefusedAtSavingAndNothingIsWritten) {
  Empresa(2);
  std::string mensagem;
  script->ExpectModal("F_EmpresaDetalheBeneficioFiscalICMS", [&](vcl::TForm&) {
    script->Type(dialogo->edtCSTICMS, "99");
    script->Focus(dialogo->edtCodigoBeneficio);
    EXPECT_EQ(dialogo->edtDescricaoCSTICMS->Text(), "");
    script->ExpectModal("F_Erro", [&](vcl::TForm&) {
      mensagem = frame::F_Erro->Memo1->Text();
      script->Click(frame::F_Erro->SpeedButton1);
    });
    script->Click(dialogo->B_Grava);
    EXPECT_FALSE(database_->InTransaction());
    EXPECT_NE(qryEmpresaCST->State(), bde::dsBrowse);
    EXPECT_EQ(qryEmpresaCST->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->AsString(), "99");
    script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
    script->Click(dialogo->B_Sair);
  });
  dialogo->NovoRegistro(qryEmpresaCST);
  EXPECT_TRUE(script->AllMet());
  EXPECT_FALSE(mensagem.empty());
  EXPECT_EQ(mensagem.find("ORA-"), std::string::npos) << mensagem;
  EXPECT_TRUE(Linhas("SELECT ID_EMPRESA_BENEFICIO_ICMS FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS "
                     "WHERE CODIGO_EMPRESA = 2")
                  .empty());
  EXPECT_FALSE(qryEmpresaCST->UpdatesPending());
}

// A stored row of company 3 without an operation shows none chosen in the group, which stands
// for "Ambas": saved from the dialog it is stored, and checked before posting, as "A". A choice
// wins, a row with an operation keeps it, and closing without a change asks nothing and leaves
// the row as it was.
TEST_F(BeneficioTest, NoOperationChosenIsSavedAndCheckedAsAmbas) {
  std::string checada;
  qryEmpresaCST->BeforePost = [&](bde::TDataSet* d) {
    checada = d->FieldByName("OPERACAO")->AsString();
  };
  struct Caso {
    const char* beneficio;  // the stored row
    const char* mostrada;   // the item the group shows, "" for none
    int escolha;            // the item chosen in the dialog, -1 for none
    bool grava;             // "&Grava", else "&Sair" with nothing changed
    const char* gravada;    // the stored operation afterwards, "-" for none
  } casos[] = {
      {"GO811002", "", -1, false, "-"},
      {"GO811002", "", -1, true, "A"},
      {"GO811002", "", 1, true, "F"},
      {"GO822003", "Interna", -1, true, "I"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.beneficio) + " " + std::to_string(c.escolha));
    host_->execute(
        "UPDATE VORNA_FIS.EMPRESA_BENEFICIO_ICMS SET OPERACAO = NULL WHERE CODIGO_BENEFICIO = "
        "'GO811002'");
    Empresa(3);
    ASSERT_TRUE(qryEmpresaCST->Locate("CODIGO_BENEFICIO", {rtl::Variant(c.beneficio)}));
    checada = "(no post)";
    script->ExpectModal("F_EmpresaDetalheBeneficioFiscalICMS", [&](vcl::TForm&) {
      EXPECT_EQ(dialogo->RG_Operacao->DisplayText(), c.mostrada);
      EXPECT_EQ(dialogo->RG_Operacao->ItemIndex() < 0, std::string(c.mostrada).empty());
      if (c.escolha >= 0) dialogo->RG_Operacao->SetItemIndex(c.escolha);
      script->Click(c.grava ? dialogo->B_Grava : dialogo->B_Sair);
    });
    dialogo->AlteraRegistro(qryEmpresaCST);
    EXPECT_TRUE(script->AllMet());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(checada, c.grava ? c.gravada : "(no post)");
    EXPECT_EQ(Linhas(std::string("SELECT NVL(OPERACAO, '-') FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS "
                                 "WHERE CODIGO_BENEFICIO = '") +
                     c.beneficio + "'"),
              (std::vector<std::string>{c.gravada}));
    if (c.grava) {
      ASSERT_TRUE(qryEmpresaCST->Locate("CODIGO_BENEFICIO", {rtl::Variant(c.beneficio)}));
      EXPECT_EQ(qryEmpresaCST->FieldByName("OPERACAO_DESCRICAO")->AsString(),
                std::string(c.gravada) == "A"   ? "Ambas"
                : c.gravada == std::string("F") ? "Interestadual"
                                                : "Interna");
    }
  }
}

class ContasTest : public DialogosTest {
 protected:
  void SetUp() override {
    DialogosTest::SetUp();
    // An account of company 4 only, which no other company may name.
    host_->execute(
        "INSERT INTO VORNA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
        "DESCRICAO, ATIVA, CODIGO_CONTA_PAI, CLASSIFICACAO) VALUES (900, 4, 990001, 'OUTRA', 1, "
        "NULL, '9')");
    dialogo = vcl::NewForm<TF_EmpresaDetalhePagamentoRecebimento>(app.get(), DS_Empresa);
  }
  // Shows the dialog; `inside` acts in it, which must end by itself.
  void Mostra(const std::function<void()>& inside) {
    script->ExpectModal(
        "F_EmpresaDetalhePagamentoRecebimento", [&](vcl::TForm&) { inside(); }, vcl::mrNone);
    dialogo->ShowModal();
    EXPECT_TRUE(script->AllMet());
  }
  TF_EmpresaDetalhePagamentoRecebimento* dialogo = nullptr;
};

TEST_F(ContasTest, TheDialogOffersOnlyOK) {
  EXPECT_EQ(dialogo->Caption(), "Pagamentos/Recebimentos");
  EXPECT_FALSE(dialogo->B_Cancela->Visible());
  EXPECT_FALSE(dialogo->B_Cancela->Enabled());
  EXPECT_EQ(dialogo->GroupBox1->Caption(), "Pagamentos");
  EXPECT_EQ(dialogo->GroupBox2->Caption(), "Recebimentos");
  // All empty: OK closes at once.
  Empresa(3);
  Mostra([&] {
    EXPECT_TRUE(dialogo->DBEdit1->Focused());
    script->Click(dialogo->B_OK);
  });
  EXPECT_TRUE(script->Boxes().empty());
}

// Checked from "Recebimentos" "Desconto 2" upward: the last line's failure comes first, with
// the focus on its edit; the dialog stays open until every filled account passes.
TEST_F(ContasTest, TheCheckRunsFromTheLastLineUpAndKeepsTheDialogOpen) {
  Empresa(3);  // a branch of company 1: its head office's chart counts
  Mostra([&] {
    script->Type(dialogo->DBEdit2, "123456");
    script->Type(dialogo->DBEdit7, "990001");
    script->ExpectBox(vcl::mtInformation, "Conta Contábil 990001 não cadastrada! Favor verificar.",
                      vcl::mrOk, vcl::mbOK);
    script->Click(dialogo->B_OK);
    EXPECT_TRUE(dialogo->DBEdit7->Focused());
    dialogo->DBEdit7->SetText("");
    script->Type(dialogo->DBEdit7, "110103");
    script->ExpectBox(vcl::mtInformation, "Conta Contábil 110103 inativa! Favor verificar.",
                      vcl::mrOk, vcl::mbOK);
    script->Click(dialogo->B_OK);
    EXPECT_TRUE(dialogo->DBEdit7->Focused());
    dialogo->DBEdit7->SetText("");
    script->Type(dialogo->DBEdit7, "110101");
    script->ExpectBox(vcl::mtInformation, "Conta Contábil 123456 não cadastrada! Favor verificar.",
                      vcl::mrOk);
    script->Click(dialogo->B_OK);
    EXPECT_TRUE(dialogo->DBEdit2->Focused());
    // The close box runs the same check, once per attempt.
    script->ExpectBox(vcl::mtInformation, "123456 não cadastrada", vcl::mrOk);
    script->CloseWindow(dialogo);
    EXPECT_TRUE(dialogo->Visible());
    dialogo->DBEdit2->SetText("");
    script->CloseWindow(dialogo);
  });
  EXPECT_EQ(script->Boxes().size(), 4u);
  EXPECT_EQ(Q_Empresa->FieldByName("RECEBIMENTO_DESCONTO1")->AsInteger(), 110101);
}

// A passing OK closes without checking a second time.
TEST_F(ContasTest, APassingOKChecksOnce) {
  Empresa(2);
  Mostra([&] {
    script->Type(dialogo->DBEdit8, "110101");
    script->Focus(dialogo->DBEdit1);
    EXPECT_EQ(dialogo->Linhas()[7].Descricao->Text(), "CAIXA GERAL");
    script->Click(dialogo->B_OK);
  });
  EXPECT_TRUE(script->Boxes().empty());
  EXPECT_FALSE(dialogo->Visible());
}

// The lookup lists the company's active accounts and its head office's; a pick fills the edit
// and its description at once. The description follows what the exit finds.
TEST_F(ContasTest, APickFillsTheAccountAndItsDescription) {
  Empresa(3);
  Mostra([&] {
    script->ExpectModal(
        "F_PesquisaGlobal2",
        [&](vcl::TForm&) {
          bde::TQuery* q = frame::F_PesquisaGlobal2->Query;
          EXPECT_FALSE(q->Locate("Conta", {rtl::Variant(990001)}));
          EXPECT_FALSE(q->Locate("Conta", {rtl::Variant(110103)}));
          ASSERT_TRUE(q->Locate("Conta", {rtl::Variant(110102)}));
          script->Click(frame::F_PesquisaGlobal2->B_OK);
        },
        vcl::mrNone);
    script->PressOn(dialogo->DBEdit5, vcl::VK_F3);
    EXPECT_EQ(dialogo->DBEdit5->Text(), "110102");
    EXPECT_EQ(dialogo->Linhas()[4].Descricao->Text(), "BANCOS CONTA MOVIMENTO");
    // An inactive account shows no description, and no message until OK.
    script->Type(dialogo->DBEdit3, "110103");
    script->Focus(dialogo->DBEdit4);
    EXPECT_EQ(dialogo->Linhas()[2].Descricao->Text(), "");
    dialogo->DBEdit3->SetText("");
    script->Click(dialogo->B_OK);
  });
  EXPECT_EQ(Q_Empresa->FieldByName("RECEBIMENTO_ACRESCIMO1")->AsInteger(), 110102);
  EXPECT_EQ(Q_Empresa->FieldByName("DESCRICAO_REC_ACRES1")->AsString(), "BANCOS CONTA MOVIMENTO");
}

}  // namespace
}  // namespace company::test
