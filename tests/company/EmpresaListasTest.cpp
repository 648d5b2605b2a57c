// The fiscal child lists of the company's detail screen: which commands a user may run, the
// benefit uniqueness rule, the CFOP variants, and the 1601 and CFOP lists driven on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "C_PesquisaGlobal2.h"
#include "EmpresaDetalheListas.h"
#include "FrameDbTest.h"
#include "ListasFixture.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "U_Library.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace company::test {
namespace {

TEST(ComandosFilho, FollowTheLockTheRightsTheSwitchAndTheRows) {
  struct Caso {
    const char* nome;
    TEstadoFilho e;
    bool adiciona, modifica, exclui, atualizacao;
  };
  // Trava, NoInsert, NoDelete, Chave, TemLinha, NoUpdate.
  const Caso casos[] = {
      {"everything allowed", {false, false, false, true, true}, true, true, true, true},
      {"no row: add only", {false, false, false, true, false}, true, false, false, true},
      {"lock: nothing", {true, false, false, true, true}, false, false, false, false},
      {"switch off: nothing", {false, false, false, false, true}, false, false, false, false},
      {"NO_INSERT: no add", {false, true, false, true, true}, false, true, true, false},
      {"NO_DELETE: no delete", {false, false, true, true, true}, true, true, false, true},
      {"lock beats the switch", {true, false, false, true, false}, false, false, false, false},
      // A user who may not change records adds rows to a new company; no change, no update.
      {"NO_UPDATE: add and delete",
       {false, false, false, true, true, true},
       true,
       false,
       true,
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const TComandosFilho r = ComandosFilho(c.e);
    EXPECT_EQ(r.Adiciona, c.adiciona);
    EXPECT_EQ(r.Modifica, c.modifica);
    EXPECT_EQ(r.Exclui, c.exclui);
    EXPECT_EQ(AtualizacaoBeneficioHabilitada(c.e), c.atualizacao);
  }
}

class ListasDbTest : public frame::test::FrameDbTest {
 protected:
  // Every row of `sql` with `empresa` bound to :codigo_empresa, as "col|col" texts.
  std::vector<std::string> Linhas(const std::string& sql, const char* parametro = nullptr,
                                  int empresa = 0) {
    bde::TQuery q(nullptr);
    q.SetDatabaseName(frame::kDataBase);
    q.SQL().SetText(sql);
    if (parametro) q.ParamByName(parametro)->SetAsInteger(empresa);
    q.Open();
    std::vector<std::string> r;
    for (; !q.Eof(); q.Next()) {
      std::string l;
      for (int i = 0; i < q.FieldCount(); ++i) {
        if (parametro && i < 2) continue;  // the ids
        l += (l.empty() ? "" : "|") + q.Fields(i)->AsString();
      }
      r.push_back(l);
    }
    return r;
  }
};

TEST_F(ListasDbTest, BenefitRowsRefuseTheirDuplicatesWithTheExactWarning) {
  host_->execute("DELETE FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS WHERE CODIGO_EMPRESA = 1");
  for (const char* v : {"901, '00', 'I'", "902, '00', NULL", "903, '10', 'A'", "904, '30', 'F'"})
    host_->execute(
        std::string("INSERT INTO VORNA_FIS.EMPRESA_BENEFICIO_ICMS (ID_EMPRESA_BENEFICIO_ICMS,"
                    " CODIGO_SITUACAO_TRIBUTARIA, OPERACAO, CODIGO_EMPRESA) VALUES (") +
        v + ", 1)");
  struct Caso {
    const char* cst;
    const char* op;
    rtl::Variant id;
    const char* mensagem;  // nullptr: accepted
  };
  const rtl::Variant nova = rtl::Variant::Null();
  const Caso casos[] = {
      {"00", "I", nova, "Já existe um Benefício Fiscal para o CST 00  e Operação Interna."},
      {"00", "I", rtl::Variant(901), nullptr},  // the row itself
      {"00", "F", nova, nullptr},               // the null operation counts as none
      {"00", "A", nova, "Já existe um Benefício Fiscal para o CST 00 e Operação Interna."},
      {"30", "A", nova, "Já existe um Benefício Fiscal para o CST 30 e Operação Interestadual."},
      {"10", "I", nova, "Já existe um Benefício Fiscal para o CST 10 e Operação Ambas."},
      {"10", "F", nova, "Já existe um Benefício Fiscal para o CST 10 e Operação Ambas."},
      {"10", "A", nova, "Já existe um Benefício Fiscal para o CST 10  e Operação Ambas."},
      {"10", "A", rtl::Variant(903), nullptr},
      {"40", "A", nova, nullptr},  // another company's row
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.cst) + " " + c.op);
    const auto r = BeneficioDuplicado(c.cst, c.op, c.id, rtl::Variant(1));
    if (c.mensagem)
      EXPECT_EQ(r.value_or("none"), c.mensagem);
    else
      EXPECT_FALSE(r) << *r;
  }
}

TEST_F(ListasDbTest, ACfopWithVariantsIsListedOnceNamedAndNotOfferedAgain) {
  host_->execute("DELETE FROM VORNA_FIS.CFOP_ICMSST_SUBSTITUIDO");
  host_->execute(
      "INSERT INTO VORNA_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, OPERACAO)"
      " VALUES (1403.002, 'OUTRA VARIANTE', 'E')");
  const std::string lista = TextoSQL(Qr_CFOP_SubstituidoSQL());
  const auto oferta = [&](int empresa) { return Linhas(PesquisaCFOPSubstituidoSQL(empresa)); };
  const std::vector<std::string> todas = oferta(1);
  ASSERT_EQ(std::count(todas.begin(), todas.end(), "1403|COMPRA PARA COMERCIALIZAÇÃO COM ICMS-ST"),
            1);
  struct Caso {
    const char* guardado;
    const char* listado;
  };
  const Caso casos[] = {
      {"1403", "1403|COMPRA PARA COMERCIALIZAÇÃO COM ICMS-ST"},  // the lowest variant's name
      {"1403.001", "1403|COMPRA PARA COMERCIALIZAÇÃO COM ICMS-ST"},
      {"1403.002", "1403|OUTRA VARIANTE"},  // exactly its own nature
      {"1401.001", "1401|COMPRA PARA INDUSTRIALIZAÇÃO COM ICMS-ST"},
  };
  int id = 900;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.guardado);
    host_->execute("DELETE FROM VORNA_FIS.CFOP_ICMSST_SUBSTITUIDO");
    host_->execute(
        "INSERT INTO VORNA_FIS.CFOP_ICMSST_SUBSTITUIDO (ID_CFOP_ICMSST_SUBSTITUIDO,"
        " CODIGO_EMPRESA, CODIGO_NATUREZA_OPERACAO) VALUES (" +
        std::to_string(++id) + ", 1, " + c.guardado + ")");
    EXPECT_EQ(Linhas(lista, "codigo_empresa", 1), std::vector<std::string>{c.listado});
    EXPECT_TRUE(Linhas(lista, "codigo_empresa", 3).empty());
    // No variant of the stored CFOP is offered again; another company still sees them all.
    const std::string cfop = std::string(c.listado).substr(0, 5);
    for (const std::string& o : oferta(1)) EXPECT_NE(o.substr(0, 5), cfop) << o;
    EXPECT_EQ(oferta(3).size(), todas.size());
  }
}

TEST_F(ListasScreenTest, Register1601OffersCreditHistoriesNotLinkedAndWritesEachChangeAtOnce) {
  Altera(1, [&](TF_EmpresaDetalhe& d) {
    Pagina1601(d);
    bde::TQuery* q = d.Qr_HistoricoBancarioEFD;
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_TRUE(d.BtnInserirRegistro1601->Enabled());
    EXPECT_TRUE(d.BtnExcluirRegistro1601->Enabled());
    // Only credit histories (5 and 6) not yet linked (2 and 4 are).
    std::vector<std::string> oferta;
    Escolhe("5", &oferta);
    script->Click(d.BtnInserirRegistro1601);
    EXPECT_EQ(oferta, (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(Conta(k1601), 3);
    EXPECT_EQ(q->RecordCount(), 3);
    // A cancelled lookup adds nothing.
    Escolhe(nullptr);
    script->Click(d.BtnInserirRegistro1601);
    EXPECT_EQ(Conta(k1601), 3);
    // Delete: No keeps the row, Yes removes it at once.
    script->ExpectBox(vcl::mtConfirmation, "Deseja excluir o registro?", vcl::mrNo, vcl::mbYesNo);
    script->Click(d.BtnExcluirRegistro1601);
    EXPECT_EQ(Conta(k1601), 3);
    for (int i = 0; i < 3; ++i) {
      script->ExpectBox(vcl::mtConfirmation, "Deseja excluir o registro?", vcl::mrYes);
      script->Click(d.BtnExcluirRegistro1601);
    }
    EXPECT_EQ(Conta(k1601), 0);
    EXPECT_FALSE(d.BtnExcluirRegistro1601->Enabled());  // after the last row
    EXPECT_TRUE(d.BtnInserirRegistro1601->Enabled());
    EXPECT_TRUE(errors.empty()) << errors.front();
    script->Click(d.B_Sair);
  });
  // Left without saving the company: the rows stay as written.
  EXPECT_EQ(Conta(k1601), 0);
}

TEST_F(ListasScreenTest, Register1601RefusesAHistoryAlreadyListedAndFollowsItsSwitch) {
  Altera(1, [&](TF_EmpresaDetalhe& d) {
    Pagina1601(d);
    // Another session unlinked history 4 after the list was read: offered, but still listed.
    host_->execute("DELETE FROM " + std::string(k1601) + " WHERE CODIGO_HISTORICO_BANCARIO = 4");
    Escolhe("4");
    script->ExpectBox(vcl::mtCustom, "Histórico Já Selecionado, Selecione Outro!", vcl::mrOk);
    script->Click(d.BtnInserirRegistro1601);
    EXPECT_EQ(Conta(k1601), 1);
    EXPECT_EQ(d.Qr_HistoricoBancarioEFD->RecordCount(), 2);
    // "Gerar Registro 1601" off: neither command, though rows exist.
    script->Tick(d.chkRegistro1601, false);
    EXPECT_FALSE(d.BtnInserirRegistro1601->Enabled());
    EXPECT_FALSE(d.BtnExcluirRegistro1601->Enabled());
    script->Tick(d.chkRegistro1601, true);
    EXPECT_TRUE(d.BtnExcluirRegistro1601->Enabled());
    script->Click(d.B_Sair);
  });
}

TEST_F(ListasScreenTest, AFailedAddOrDeleteLeavesTableAndListAsBeforeAndTheNextAddSucceeds) {
  Altera(1, [&](TF_EmpresaDetalhe& d) {
    for (auto [tabela, lista, botao, exclui, sequencia, id, escolha] :
         {std::tuple{k1601, d.Qr_HistoricoBancarioEFD, d.BtnInserirRegistro1601,
                     d.BtnExcluirRegistro1601, "VORNA_FIS.SQ_EMPRESA_HIST_BANCARIO_EFD",
                     "ID_EMPRESA_HIST_BANCARIO_EFD, CODIGO_EMPRESA, CODIGO_HISTORICO_BANCARIO",
                     "5"},
          std::tuple{kCfop, d.Qr_CFOP_Substituido, d.Btn_InserirCFOPSubstituido,
                     d.Btn_ExcluirCFOPSubstituido, "VORNA_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO",
                     "ID_CFOP_ICMSST_SUBSTITUIDO, CODIGO_EMPRESA, CODIGO_NATUREZA_OPERACAO",
                     "1403"}}) {
      SCOPED_TRACE(tabela);
      if (lista == d.Qr_CFOP_Substituido)
        PaginaFiscal(d, d.TabSheet10);
      else
        Pagina1601(d);
      const std::int64_t antes = Conta(tabela);
      const int linhas = lista->RecordCount();
      // The next id is taken already (by another company's row): the apply fails.
      const std::int64_t proximo =
          host_->scalar(std::string("SELECT ") + sequencia + ".NEXTVAL FROM DUAL").asInteger() + 1;
      host_->execute(std::string("INSERT INTO ") + tabela + " (" + id + ") VALUES (" +
                     std::to_string(proximo) + ", 3, " + escolha + ")");
      errors.clear();
      Escolhe(escolha);
      script->Click(botao);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("ORA-00001"), std::string::npos) << errors[0];
      EXPECT_EQ(Conta(tabela), antes);
      EXPECT_EQ(lista->RecordCount(), linhas);
      EXPECT_FALSE(lista->UpdatesPending());
      // The retry takes the next id and writes once.
      Escolhe(escolha);
      script->Click(botao);
      EXPECT_EQ(Conta(tabela), antes + 1);
      EXPECT_EQ(lista->RecordCount(), linhas + 1);
      // A delete that fails (another session removed the row): an error, nothing pending, and
      // the list shows what the table holds.
      lista->Last();
      host_->execute(std::string("DELETE FROM ") + tabela + " WHERE " +
                     std::string(id).substr(0, std::string(id).find(',')) + " = " +
                     lista->Fields(0)->AsString());
      errors.clear();
      script->ExpectBox(vcl::mtConfirmation, "Deseja excluir o registro?", vcl::mrYes);
      script->Click(exclui);
      EXPECT_EQ(errors.size(), 1u);
      EXPECT_EQ(Conta(tabela), antes);
      EXPECT_EQ(lista->RecordCount(), linhas);
      EXPECT_FALSE(lista->UpdatesPending());
    }
    script->Click(d.B_Sair);
  });
}

TEST_F(ListasScreenTest, TheRightsSwitchTheChildCommandsAndEachHandlerChecksItsOwn) {
  struct Caso {
    int ins, upd, del;
    bool adiciona, exclui;
    const char* recusaAdd;
    const char* recusaDel;
  };
  const Caso casos[] = {
      {1, 0, 0, false, true, "Você não tem permissão para incluir registros.", nullptr},
      {0, 0, 1, true, false, nullptr, "Você não tem permissão para excluir registros."},
      {0, 1, 0, false, false, nullptr, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.ins) + std::to_string(c.upd) + std::to_string(c.del));
    Direitos(c.ins, c.upd, c.del);
    Altera(1, [&](TF_EmpresaDetalhe& d) {
      for (vcl::TSpeedButton* b :
           {d.BtnInserirRegistro1601, d.Btn_InserirCFOPSubstituido, d.b_adiciona})
        EXPECT_EQ(b->Enabled(), c.adiciona) << b->Name();
      for (vcl::TSpeedButton* b : {d.BtnExcluirRegistro1601, d.Btn_ExcluirCFOPSubstituido})
        EXPECT_EQ(b->Enabled(), c.exclui) << b->Name();
      EXPECT_EQ(d.Adiciona1->Enabled(), c.adiciona);
      const std::int64_t antes = Conta(k1601);
      // A click reached by code: refused before anything is saved or asked.
      if (c.recusaAdd) {
        try {
          d.BtnInserirRegistro1601->Click();
          ADD_FAILURE() << "not refused";
        } catch (const rtl::Exception& e) {
          EXPECT_EQ(e.Message(), c.recusaAdd);
        }
      }
      if (c.recusaDel) {
        for (vcl::TSpeedButton* b : {d.BtnExcluirRegistro1601, d.Btn_ExcluirCFOPSubstituido}) {
          try {
            b->Click();
            ADD_FAILURE() << "not refused";
          } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.recusaDel);
          }
        }
        try {
          d.ExcluiRegistro(d.Q_Substituto);
          ADD_FAILURE() << "not refused";
        } catch (const rtl::Exception& e) {
          EXPECT_EQ(e.Message(), c.recusaDel);
        }
      }
      // Under the lock every add saves first, and the save refuses: no dialog, no lookup.
      if (c.upd) {
        for (vcl::TSpeedButton* b :
             {d.b_adiciona, d.btnInserirBeneficioFiscal, d.BtnInserirRegistro1601,
              d.Btn_InserirCFOPSubstituido, d.btnAtualizacaoBeneficio}) {
          try {
            b->Click();
            ADD_FAILURE() << b->Name() << " not refused";
          } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message().find("Você não tem permissão para alterar registros."),
                      std::string::npos)
                << e.Message();
          }
        }
      }
      EXPECT_EQ(Conta(k1601), antes);
      script->Click(d.B_Sair);
    });
    if (c.recusaDel) {
      // The company list's delete by code: refused on the list's rights, nothing asked.
      try {
        F_Empresa->B_Exclui->Click();
        ADD_FAILURE() << "not refused";
      } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), c.recusaDel);
      }
      EXPECT_EQ(Conta("VORNA_FIS.EMPRESA"), 1);
    }
    // The next case opens a list that reads its rights anew.
    delete F_EmpresaDetalhe;
    delete F_Empresa;
    F_Empresa = nullptr;
  }
}

TEST_F(ListasScreenTest, ASubstituteIsAddedThroughItsDialogAndStaysWhenTheCompanyIsNotSaved) {
  host_->execute("DELETE FROM VORNA_FIS.SUBSTITUTO_TRIBUTARIO WHERE CODIGO_EMPRESA = 1");
  const std::int64_t id =
      host_->scalar("SELECT VORNA_FIS.SQ_SUBSTITUTO_TRIBUTARIO.NEXTVAL FROM DUAL").asInteger() + 1;
  Altera(1, [&](TF_EmpresaDetalhe& d) {
    script->SelectPage(d.PageControl1, d.TabSheet8);
    EXPECT_FALSE(d.b_modifica->Enabled());
    script->ExpectModal("F_EmpresaDetalheSubstitutoTributario", [&](vcl::TForm& f) {
      EXPECT_EQ(d.Q_Substituto->FieldByName("ID_SUBSTITUTO_TRIBUTARIO")->AsInteger(), id);
      auto* uf = script->Get<vcl::TDBEdit>("F_EmpresaDetalheSubstitutoTributario.DBEdit1");
      script->Type(uf, "SP");
      script->Click(script->Get<vcl::TSpeedButton>("F_EmpresaDetalheSubstitutoTributario.B_Grava"));
      (void)f;
    });
    script->Click(d.b_adiciona);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Conta("VORNA_FIS.SUBSTITUTO_TRIBUTARIO"), 1);
    EXPECT_EQ(d.Q_Substituto->RecordCount(), 1);
    EXPECT_TRUE(d.b_modifica->Enabled());
    EXPECT_EQ(F_Empresa->Q_Empresa->State(), bde::dsEdit);
    // Delete through the dialog's base: No keeps it.
    script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", vcl::mrNo);
    script->Click(d.b_exclui);
    EXPECT_EQ(Conta("VORNA_FIS.SUBSTITUTO_TRIBUTARIO"), 1);
    script->Click(d.B_Sair);
  });
  EXPECT_EQ(Conta("VORNA_FIS.SUBSTITUTO_TRIBUTARIO"), 1);
}

}  // namespace
}  // namespace company::test
