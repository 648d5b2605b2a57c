// The code fields of the company's detail screen on a fresh demo database: leaving each one,
// F3 and its button, the lookup's statement, a pick and a cancel; the field checks on leaving.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "C_PesquisaGlobal2.h"
#include "FrameDbTest.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "U_Library.h"
#include "db/Fields.h"
#include "rtl/SysUtils.h"
#include "vcl/ComCtrls.h"
#include "vcl/Script.h"

namespace company::test {
namespace {

struct Linha {
  const char* edit;
  const char* botao;
  const char* coluna;
  const char* descricao;  // the description column, or nullptr
  const char* bom;        // a code with a row
  const char* achada;     // its description
  const char* ruim;       // a code with no row (for the code re-read: empties itself)
  const char* caixaRuim;  // the box leaving with the bad code shows, or nullptr
  bool soPreenchida;      // an empty code leaves the description as it was
  const char* marca;      // the tag of the listing, or nullptr for none
  std::vector<std::string> titulos;
  int def;  // the default search column, from 1
};

// clang-format off
const Linha kLinhas[] = {
  {"DBEdit7", "b_uf", "UF", "DESCRICAO_UF", "SP", "São Paulo", "XX", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit15", "b_multa", "NUMERO_CONTA_MULTA", "DESCRICAO_MULTA", "3101", "JUROS E MULTAS RECEBIDOS", "990001", nullptr, false, nullptr, {"Conta Contábil", "Descrição"}, 2},
  {"DBEdit16", "b_mora", "NUMERO_CONTA_MORA", "DESCRICAO_MORA", "1101", "DISPONIBILIDADES", "110103", nullptr, false, nullptr, {"Conta Contábil", "Descrição"}, 2},
  {"DBEdit17", "b_desconto", "NUMERO_CONTA_DESCONTO", "DESCRICAO_DESCONTO", "4102", "DESCONTOS CONCEDIDOS", "990001", nullptr, false, nullptr, {"Conta Contábil", "Descrição"}, 2},
  {"DBEdit18", "b_abatimento", "NUMERO_CONTA_ABATIMENTO", "DESCRICAO_ABATIMENTO", "4104", "ABATIMENTOS CONCEDIDOS", "990001", nullptr, false, nullptr, {"Conta Contábil", "Descrição"}, 2},
  {"DBEdit19", "b_despesa", "NUMERO_CONTA_DESPESA", "DESCRICAO_DESPESA", "4103", "DESPESAS BANCÁRIAS", "990001", nullptr, false, nullptr, {"Conta Contábil", "Descrição"}, 2},
  {"DBEdit21", "b_historico_pgto", "CODIGO_HISTORICO", "DESCRICAO_HIST_PGTO", "3", "TARIFAS BANCÁRIAS", "99", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit22", "b_historico_rec", "CODIGO_HISTORICO_RECEBIMENTO", "DESCRICAO_HIST_REC", "4", "RENDIMENTO DE APLICAÇÃO", "99", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit23", "b_indice", "CODIGO_INDICE", "DESCRICAO_INDICE", "3", "IGP-M", "99", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit28", "b_fatura", "CODIGO_NATUREZA_FATURA", "DESCRICAO_FATURA", "5101,001", nullptr, "9999", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit29", "b_baixa", "CODIGO_TIPO_BAIXA_DEVOLUCAO", "DESCRICAO_BAIXA", "4", "CANCELAMENTO", "99", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit30", "b_empenho", "EMPENHO_FATURA", "DESCRICAO_EMPENHO", "1002", "FATURAMENTO DE PRODUTOS INDUSTRIALIZADOS", "9999", "Empenho Desativado!!", false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit31", "b_dentro_estado", "NATUREZA_DENTRO_ESTADO", "DESCRICAO_DENTRO_ESTADO", "5101,001", nullptr, "9999", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit32", "b_fora_estado", "NATUREZA_FORA_ESTADO", "DESCRICAO_FORA_ESTADO", "5101,001", nullptr, "9999", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit33", "b_exportacao", "NATUREZA_EXPORTACAO", "DESCRICAO_EXPORTACAO", "5101,001", nullptr, "9999", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit36", "b_inss", "CONTA_INSS", "DESCRICAO_INSS", "210104", "INSS A RECOLHER", "990001", nullptr, false, "/*PRG #5998*/", {"Conta", "Descrição", "Classificação"}, 2},
  {"DBEdit37", "b_pis", "CONTA_PIS", "DESCRICAO_PIS", "210102", "PIS A RECOLHER", "990001", nullptr, false, "/*PRG #5998*/", {"Conta", "Descrição", "Classificação"}, 2},
  {"DBEdit38", "b_irrf", "CONTA_IRRF", "DESCRICAO_IRRF", "210105", "IRRF A RECOLHER", "990001", nullptr, false, "/*PRG #5998*/", {"Conta", "Descrição", "Classificação"}, 2},
  {"DBEdit39", "b_confins", "CONTA_CONFINS", "DESCRICAO_CONFINS", "210103", "COFINS A RECOLHER", "990001", nullptr, false, "/*PRG #5998*/", {"Conta", "Descrição", "Classificação"}, 2},
  {"DBEdit43", "b_icms", "CONTA_ICMS", "DESCRICAO_ICMS", "210101", "ICMS A RECOLHER", "990001", nullptr, false, "/*PRG #5998*/", {"Conta", "Descrição", "Classificação"}, 2},
  {"DBEdit44", "b_funrural", "CONTA_FUNRURAL", "DESCRICAO_FUNRURAL", "210106", "FUNRURAL A RECOLHER", "990001", nullptr, false, "/*PRG #5998*/", {"Conta", "Descrição", "Classificação"}, 2},
  {"DBEdit58", "SpeedButton1", "CODIGO_BANCO", "Nome do Banco", "802", "Banco Cooperativo do Cerrado", "999", nullptr, false, "/*PRG #5998*/", {"Código", "Nome do Banco"}, 2},
  {"DBEdit70", "b_pais", "CODIGO_PAIS", "NOME_PAIS", "639", "Argentina", "9999", nullptr, false, "/*PRG #5998*/", {"Código", "Nome"}, 2},
  {"DBEdit74", "b_tipoImpostoISS", "CODIGO_TIPO_IMPOSTO_ISS", "DESC_TIPO_IMPOSTO_ISS", "7", "IRRF", "99", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit75", "b_tipoImpostoISSRetido", "CODIGO_TIPO_IMPOSTO_ISS_RETIDO", "DESC_TIPO_IMPOSTO_ISS_RETIDO", "8", "INSS", "99", nullptr, false, "/*PRG #5998*/", {"Código", "Descrição"}, 2},
  {"DBEdit8", "sbPesquisaCEP", "CEP", nullptr, "79108-000", nullptr, "00000-000", "Cep inválido ou não cadastrado", false, "/*PRG#5998*/", {"CEP", "Logradouro", "Cidade", "Estado"}, 3},
  {"DBEdit85", "b_empresa", "EMPRESA_LOCAL_FUNDERSUL", "RAZAO_EMPRESA_LOCAL_FUNDERSUL", "2", "Campo Verde Agropecuária Ltda", "99", nullptr, true, "/*PRG# 5998*/", {"Razão Social", "Código"}, 2},
  {"DBEdit84", "B_Especie", "CODIGO_ESPECIE", "DESC_ESPECIE_FUNDERSUL", "DP", "DP - DUPLICATA", "ZZ", nullptr, true, "/*PRG# 5998*/", {"Descrição", "Código"}, 2},
  {"DBEdit87", "b_fornecedor", "FORNECEDOR_FUNDERSUL", "RAZAO_FORNECEDOR_FUNDERSUL", "1", nullptr, "99999", nullptr, false, "/*PRG #5998*/", {"Código", "Nome do Fornecedor"}, 2},
  {"DBEdit83", "b_contaContabil", "CONTA_FUNDERSUL", "DESC_CONTA_CONTABIL_FUNDERSUL", "4201", "CONTRIBUIÇÃO FUNDERSUL", "990001", "Conta Desativada!!", true, "/*PRG# 5998*/", {"Descrição", "Conta"}, 2},
  {"DBEdit86", "B_Objeto_Custo", "OBJETO_CUSTO_FUNDERSUL", "DESC_OBJETO_FUNDERSUL", "1", "ABATE", "99", "Objeto de Custo não está Ativo!!", true, "/*PRG# 5998*/", {"Descrição", "Código"}, 2},
  {"DBEdit88", "b_historico_ICMS", "ID_HISTORICO_ICMS", "DESC_HICMS", "3", nullptr, "99", nullptr, false, nullptr, {"Histórico", "Código", "Descrição"}, 2},
  {"edtNaturezaOperacao", "btnNaturezaPEFIN", "NATUREZA_OPERACAO_PEFIN", "DESCRICAO_NATUREZA_PEFIN", "CT", "CONTRATO", "ZZ", nullptr, false, nullptr, {"Código", "Descrição"}, 2},
};
// clang-format on

class EmpresaCodigosTest : public frame::test::FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    CollectErrors();
    host_->execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(0, 0, 0); END;");
    host_->execute(
        "INSERT INTO VORNA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
        "DESCRICAO, ATIVA, CODIGO_CONTA_PAI, CLASSIFICACAO) VALUES (900, 4, 990001, 'OUTRA', 1, "
        "NULL, '9')");
    app->CreateForm(&frame::F_PesquisaGlobal2);
    app->CreateForm(&F_Empresa);
    F_Empresa->Show();
  }
  bde::TQuery* Q() { return F_Empresa->Q_Empresa; }
  bde::TField* F(const char* c) { return Q()->FieldByName(c); }
  vcl::TWinControl* Edit(const char* nome) {
    return dynamic_cast<vcl::TWinControl*>(F_EmpresaDetalhe->FindComponent(nome));
  }
  // The pages that hold the control made the ones shown, so it can take the focus.
  template <class T>
  T* Visivel(T* c) {
    for (vcl::TWinControl* p = c->Parent(); p; p = p->Parent())
      if (auto* aba = dynamic_cast<vcl::TTabSheet*>(p)) aba->PageControl()->SetActivePage(aba);
    return c;
  }
  vcl::TControl* Botao(const char* nome) {
    return dynamic_cast<vcl::TControl*>(F_EmpresaDetalhe->FindComponent(nome));
  }
  // Company 1 opened for change, `dentro` run on the detail screen, then left unsaved.
  void Altera(const std::function<void()>& dentro) {
    ASSERT_TRUE(Q()->Locate("CODIGO_EMPRESA", {rtl::Variant(1)}));
    script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
      dentro();
      Q()->Cancel();
      Q()->CancelUpdates();
      script->Click(F_EmpresaDetalhe->B_Sair);
    });
    script->Click(F_Empresa->B_Altera);
    EXPECT_TRUE(script->AllMet());
  }
  // Leaving the edit as a person does: its exit handler, a silent abort kept in `abortou`.
  bool Sai(vcl::TWinControl* edit) {
    try {
      edit->OnExit(edit);
    } catch (const rtl::EAbort&) {
      return false;
    }
    return true;
  }
};

TEST_F(EmpresaCodigosTest, LeavingEachCodeFieldFillsOrClearsItsDescription) {
  Altera([&] {
    for (const Linha& l : kLinhas) {
      SCOPED_TRACE(l.edit);
      vcl::TWinControl* edit = Edit(l.edit);
      ASSERT_TRUE(edit && edit->OnExit);
      F(l.coluna)->SetAsString(l.bom);
      EXPECT_TRUE(Sai(edit));
      if (l.descricao && l.achada) {
        EXPECT_EQ(F(l.descricao)->AsString(), l.achada);
      }
      if (l.descricao) {
        EXPECT_FALSE(F(l.descricao)->AsString().empty());
      }
      const std::string achada = l.descricao ? F(l.descricao)->AsString() : "";

      F(l.coluna)->SetAsString(l.ruim);
      // The postcode check only advises; the others warn and abort.
      const bool cep = std::string(l.edit) == "DBEdit8";
      if (l.caixaRuim)
        script->ExpectBox(cep ? vcl::mtError : vcl::mtWarning, l.caixaRuim, vcl::mrOk);
      const bool aborta = l.caixaRuim && !cep;
      EXPECT_EQ(Sai(edit), !aborta);
      if (l.descricao) {
        EXPECT_EQ(F(l.descricao)->AsString(), "");
      }
      const bool relida =
          std::string(l.edit) == "DBEdit58" || std::string(l.edit) == "edtNaturezaOperacao";
      EXPECT_EQ(F(l.coluna)->AsString(), relida ? "" : l.ruim);

      // Empty: the lookup of 0 or "" finds nothing, unless no lookup runs for an empty code.
      F(l.coluna)->SetAsString(l.bom);
      Sai(edit);
      F(l.coluna)->Clear();
      if (std::string(l.edit) == "DBEdit8")
        script->ExpectBox(vcl::mtError, "Cep inválido ou não cadastrado", vcl::mrOk);
      Sai(edit);
      if (l.descricao) {
        EXPECT_EQ(F(l.descricao)->AsString(), l.soPreenchida ? achada : "");
      }
      EXPECT_TRUE(script->AllMet());
    }
  });
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EmpresaCodigosTest, F3AndTheButtonOpenTheLookupOnTheRowsStatement) {
  Altera([&] {
    for (const Linha& l : kLinhas) {
      SCOPED_TRACE(l.edit);
      vcl::TWinControl* edit = Visivel(Edit(l.edit));
      const bool semF3 = std::string(l.edit) == "DBEdit58";
      const std::string antes = F(l.coluna)->AsString();
      for (vcl::TShiftState shift : {vcl::TShiftState(0), vcl::ssShift}) {
        if (semF3) break;
        script->ExpectModal("F_PesquisaGlobal2", [&](vcl::TForm&) {
          frame::TF_PesquisaGlobal2* d = frame::F_PesquisaGlobal2;
          const std::string sql = d->Query->SQL().Text();
          if (l.marca)
            EXPECT_NE(sql.find(l.marca), std::string::npos) << sql;
          else
            EXPECT_EQ(sql.find("/*PRG"), std::string::npos) << sql;
          EXPECT_EQ(script->GridColumns(d->DBGrid1), l.titulos);
          EXPECT_EQ(d->ComboBox1->Text(), l.titulos.at(l.def - 1));
        });
        script->PressOn(edit, vcl::VK_F3, shift);
        EXPECT_TRUE(script->AllMet());
      }
      // The button the same way; a cancel changes nothing.
      script->ExpectModal("F_PesquisaGlobal2", [&](vcl::TForm&) {});
      script->Click(Visivel(Botao(l.botao)));
      EXPECT_TRUE(script->AllMet());
      EXPECT_EQ(F(l.coluna)->AsString(), antes);
    }
    // "Banco" has no F3: nothing opens.
    script->PressOn(Visivel(Edit("DBEdit58")), vcl::VK_F3);
    // The guarded fields open nothing while their edit is off; "Objeto Custo" follows its button.
    for (const char* e : {"DBEdit85", "DBEdit84", "DBEdit87", "DBEdit83", "DBEdit88"}) {
      // A disabled edit takes no keys from a person; its handler is asked directly.
      Visivel(Edit(e))->SetEnabled(false);
      vcl::Word f3 = vcl::VK_F3;
      Edit(e)->OnKeyDown(Edit(e), f3, 0);
      Edit(e)->SetEnabled(true);
    }
    Botao("B_Objeto_Custo")->SetEnabled(false);
    script->PressOn(Visivel(Edit("DBEdit86")), vcl::VK_F3);
    EXPECT_TRUE(script->AllMet());
  });
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Typed, a number column's code takes digits only; pasted, letters get in and leaving is
// refused before the field's exit: no lookup, no check and no box, the column as it was.
TEST_F(EmpresaCodigosTest, APastedNonNumberInANumberCodeIsRefusedOnLeaving) {
  int numericos = 0;
  Altera([&] {
    for (const Linha& l : kLinhas) {
      if (!dynamic_cast<bde::TNumericField*>(F(l.coluna))) continue;
      SCOPED_TRACE(l.edit);
      ++numericos;
      auto* edit = dynamic_cast<vcl::TDBEdit*>(Visivel(Edit(l.edit)));
      ASSERT_TRUE(edit);
      F(l.coluna)->SetAsString(l.bom);
      // A description no lookup would write: any exit run would replace or clear it.
      if (l.descricao) F(l.descricao)->SetAsString("(antes)");
      errors.clear();
      script->Paste(edit, "12a");
      EXPECT_FALSE(script->Focus(Edit("DBEdit_RazaoSocial")));
      EXPECT_EQ(F_EmpresaDetalhe->ActiveControl(), edit);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors.front(), "“12a” não é um número válido.");
      EXPECT_EQ(F(l.coluna)->AsString(), l.bom);
      if (l.descricao) {
        EXPECT_EQ(F(l.descricao)->AsString(), "(antes)");
      }
      EXPECT_TRUE(script->AllMet());
      // Corrected, the field can be left.
      script->PressOn(edit, 'A', vcl::ssCtrl);
      script->Paste(edit, F(l.coluna)->Text());
      EXPECT_TRUE(script->Focus(Edit("DBEdit_RazaoSocial")));
      EXPECT_TRUE(script->AllMet());
    }
  });
  EXPECT_GT(numericos, 0) << "no code field of a number column";
}

TEST_F(EmpresaCodigosTest, APickRunsTheExitAsIfTyped) {
  struct Escolha {
    const char* botao;
    const char* campoLista;  // the listing's column to find the row by
    rtl::Variant valor;
    const char* coluna;
    const char* esperado;
    const char* descricao;
    const char* achada;
  } escolhas[] = {
      {"b_uf", "Código", rtl::Variant("SP"), "UF", "SP", "DESCRICAO_UF", "São Paulo"},
      {"SpeedButton1", "Código", rtl::Variant(801), "CODIGO_BANCO", "801", "Nome do Banco",
       "Banco Pantanal S.A."},
      {"b_multa", "Conta Contábil", rtl::Variant(4105), "NUMERO_CONTA_MULTA", "4105",
       "DESCRICAO_MULTA", "JUROS DE MORA PAGOS"},
      {"btnNaturezaPEFIN", "Código", rtl::Variant("CH"), "NATUREZA_OPERACAO_PEFIN", "CH",
       "DESCRICAO_NATUREZA_PEFIN", "CHEQUE"},
  };
  Altera([&] {
    for (const Escolha& e : escolhas) {
      SCOPED_TRACE(e.botao);
      script->ExpectModal(
          "F_PesquisaGlobal2",
          [&](vcl::TForm&) {
            frame::TF_PesquisaGlobal2* d = frame::F_PesquisaGlobal2;
            ASSERT_TRUE(d->Query->Locate(e.campoLista, {e.valor}));
            script->Click(d->B_OK);
          },
          vcl::mrOk);
      script->Click(Visivel(Botao(e.botao)));
      EXPECT_TRUE(script->AllMet());
      EXPECT_EQ(F(e.coluna)->AsString(), e.esperado);
      EXPECT_EQ(F(e.descricao)->AsString(), e.achada);
    }
  });
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace company::test
