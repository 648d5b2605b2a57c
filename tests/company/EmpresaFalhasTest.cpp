// The company detail screen when a write fails part-way: the saves and deletes of the substitute
// and benefit dialogs, a company saved first by a child add, and the two enciphered mail
// passwords across that save and the final one. Each failure comes from the database: an id the
// sequence hands out already taken, or a constraint the test adds.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ListasFixture.h"
#include "SenhaCifrada.h"
#include "U_EmpresaDetalheBeneficioFiscalICMS.h"
#include "U_EmpresaDetalheSubstitutoTributario.h"
#include "U_RotinasGerais.h"
#include "ValueText.h"
#include "vcl/Keys.h"

namespace company::test {
namespace {

constexpr const char* kSubstitutos = "VORNA_FIS.SUBSTITUTO_TRIBUTARIO";
constexpr const char* kBeneficios = "VORNA_FIS.EMPRESA_BENEFICIO_ICMS";

class FalhasTest : public ListasScreenTest {
 protected:
  void SetUp() override {
    ListasScreenTest::SetUp();
    setenv("VORNA_CIPHER_KEY", "chave das falhas", 1);
    host_->execute("UPDATE VORNA.CONFIG_VORNA SET validar_inscricao_estadual = 0");
    host_->execute(
        "UPDATE VORNA_FIS.EMPRESA SET EXIGE_BENEFICIO_FISCAL_ICMS = 1,"
        " UTILIZA_AUTENTICACAO_SERVIDOR = 1 WHERE CODIGO_EMPRESA = 1");
  }
  void TearDown() override {
    outra_.reset();
    unsetenv("VORNA_CIPHER_KEY");
    ListasScreenTest::TearDown();
  }
  // Every row of a table, in key order, as another session sees it: what a half-done write
  // would change.
  std::string Foto(const std::string& tabela) {
    if (!outra_) outra_ = Session();
    auto st = outra_->prepare("SELECT * FROM " + tabela + " ORDER BY 1");
    st->execute();
    return vorna::test::RowsText(*st);
  }
  std::string Gravado(const std::string& coluna, int empresa = 1) {
    return vorna::test::ValueText(
        host_->scalar("SELECT " + coluna +
                      " FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = " + std::to_string(empresa)));
  }
  // The company list and the detail screen on a new company (none: on company `empresa`).
  void Abre(std::optional<int> empresa, const std::function<void(TF_EmpresaDetalhe&)>& dentro) {
    if (empresa) return Altera(*empresa, dentro);
    if (!F_Empresa) {
      app->CreateForm(&F_Empresa);
      F_Empresa->Show();
    }
    script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
      bde::TQuery* q = F_Empresa->Q_Empresa;
      for (auto [coluna, valor] : {std::pair{"CODIGO_EMPRESA", "7"},
                                   {"RAZAO_SOCIAL", "Empresa Sete Ltda"},
                                   {"UF", "MS"},
                                   {"CODIGO_PAIS", "1058"}})
        q->FieldByName(coluna)->SetAsString(valor);
      // The lists' switches, off for a new company.
      TF_EmpresaDetalhe& d = *F_EmpresaDetalhe;
      PaginaFiscal(d, d.TabSheet14);
      script->Tick(d.ckb_beneficioFiscal, true);
      Pagina1601(d);
      script->Tick(d.chkRegistro1601, true);
      dentro(d);
    });
    F_EmpresaDetalhe->NovoRegistro(F_Empresa->Q_Empresa);
    EXPECT_TRUE(script->AllMet());
  }
  // Every add of the four lists and the benefit update, each clicked on its page, and what
  // completes an add once the company is saved (the update's wizard has tests of its own).
  struct Adicao {
    const char* nome;
    std::function<void(TF_EmpresaDetalhe&)> clica;
    std::function<void()> completa;
  };
  std::vector<Adicao> Adicoes() {
    const auto dialogo = [this](const char* form, const char* chave, const char* valor) {
      return [=, this] {
        script->ExpectModal(form, [=, this](vcl::TForm& f) {
          script->Type(script->Get<vcl::TDBEdit>(std::string(form) + "." + chave), valor);
          script->Click(static_cast<frame::TF_DetailGrid2&>(f).B_Grava);
        });
      };
    };
    return {
        {"A&diciona",
         [this](TF_EmpresaDetalhe& d) {
           script->SelectPage(d.PageControl1, d.TabSheet8);
           script->Click(d.b_adiciona);
         },
         dialogo("F_EmpresaDetalheSubstitutoTributario", "DBEdit1", "PR")},
        {"Ins in the substitute grid",
         [this](TF_EmpresaDetalhe& d) {
           script->SelectPage(d.PageControl1, d.TabSheet8);
           script->PressOn(d.DBGrid1, vcl::VK_INSERT);
         },
         dialogo("F_EmpresaDetalheSubstitutoTributario", "DBEdit1", "RJ")},
        {"Incluir Benefício Fiscal",
         [this](TF_EmpresaDetalhe& d) {
           PaginaFiscal(d, d.TabSheet14);
           script->Click(d.btnInserirBeneficioFiscal);
         },
         dialogo("F_EmpresaDetalheBeneficioFiscalICMS", "edtCSTICMS", "00")},
        {"Inserir Histórico Bancário",
         [this](TF_EmpresaDetalhe& d) {
           Pagina1601(d);
           script->Click(d.BtnInserirRegistro1601);
         },
         [this] { Escolhe("5"); }},
        {"Inserir CFOP",
         [this](TF_EmpresaDetalhe& d) {
           PaginaFiscal(d, d.TabSheet10);
           script->Click(d.Btn_InserirCFOPSubstituido);
         },
         [this] { Escolhe("1403"); }},
        {"Atualização Benefício",
         [this](TF_EmpresaDetalhe& d) {
           PaginaFiscal(d, d.TabSheet14);
           script->Click(d.btnAtualizacaoBeneficio);
         },
         nullptr},
    };
  }
  // The company and its four child tables as another session sees them.
  std::string Fotos() {
    std::string r;
    for (const char* t : {"VORNA_FIS.EMPRESA", kSubstitutos, kBeneficios, k1601, kCfop})
      r += std::string(t) + ":" + Foto(t) + "\n";
    return r;
  }
  // The id the sequence hands out next, without drawing it.
  std::int64_t ProximoId(const std::string& sequencia) {
    return host_->scalar("SELECT " + sequencia + ".NEXTVAL FROM DUAL").asInteger() + 1;
  }

 private:
  std::shared_ptr<ora::Connection> outra_;
};

// A child list edited through its dialog: where its commands are, what a new row is typed with,
// and the column the test makes unique so that a value typed there fails the write.
struct ListaDialogo {
  const char* nome;
  const char* tabela;
  const char* id;
  const char* sequencia;
  const char* unica;     // the column of the unique index
  const char* tomado;    // a value another company's row holds there
  const char* bloqueio;  // another company's row, with %ID% for its id
  bde::TQuery* lista;
  frame::TF_DetailGrid2* dialogo;
  vcl::TSpeedButton* adiciona;
  vcl::TSpeedButton* modifica;
  vcl::TSpeedButton* exclui;
  vcl::TDBEdit* campoUnico;
  std::function<void()> mostra;                // the page of the list
  std::function<void(int linha)> digitaChave;  // what makes new row `linha` valid
};

class DialogoFalhasTest : public FalhasTest {
 protected:
  std::vector<ListaDialogo> Listas(TF_EmpresaDetalhe& d) {
    TF_EmpresaDetalheSubstitutoTributario* s = F_EmpresaDetalheSubstitutoTributario;
    TF_EmpresaDetalheBeneficioFiscalICMS* b = F_EmpresaDetalheBeneficioFiscalICMS;
    return {
        {"substitute", kSubstitutos, "ID_SUBSTITUTO_TRIBUTARIO",
         "VORNA_FIS.SQ_SUBSTITUTO_TRIBUTARIO", "INSCRICAO_ESTADUAL", "287193640",
         "INSERT INTO VORNA_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA,"
         " UF, INSCRICAO_ESTADUAL) VALUES (%ID%, 3, 'PR', '1')",
         d.Q_Substituto, s, d.b_adiciona, d.b_modifica, d.b_exclui, s->DBEdit2,
         [this, &d] { script->SelectPage(d.PageControl1, d.TabSheet8); },
         [this, s](int linha) {
           const char* ufs[] = {"PR", "RJ", "SC", "BA", "PE", "CE"};
           script->Type(s->DBEdit1, ufs[linha]);
         }},
        {"benefit", kBeneficios, "ID_EMPRESA_BENEFICIO_ICMS", "VORNA_FIS.SQ_EMPRESA_BENEFICIO_ICMS",
         "CODIGO_BENEFICIO", "GO822003",
         "INSERT INTO VORNA_FIS.EMPRESA_BENEFICIO_ICMS (ID_EMPRESA_BENEFICIO_ICMS, CODIGO_EMPRESA,"
         " CODIGO_SITUACAO_TRIBUTARIA, CODIGO_BENEFICIO, OPERACAO) VALUES (%ID%, 3, '90', 'X',"
         " 'I')",
         d.qryEmpresaCST, b, d.btnInserirBeneficioFiscal, d.btnAlterarBeneficioFiscal,
         d.btnExcluirBeneficioFiscal, b->edtCodigoBeneficio,
         [this, &d] { PaginaFiscal(d, d.TabSheet14); },
         [this, b](int linha) {
           const char* csts[] = {"00", "10", "30", "40", "41", "50"};
           script->Type(b->edtCSTICMS, csts[linha]);
         }},
    };
  }
  // Types a new row: its key columns, then `valor` in the unique column.
  void Digita(const ListaDialogo& l, int linha, const std::string& valor) {
    l.digitaChave(linha);
    l.campoUnico->SetText("");
    script->Type(l.campoUnico, valor);
  }
  // The list's rows as text, the current one marked, the cursor left where it was.
  static std::string Linhas(bde::TQuery* lista) {
    const bde::TBookmark atual = lista->GetBookmark();
    std::string r;
    for (lista->First(); !lista->Eof(); lista->Next()) {
      r += lista->GetBookmark() == atual ? ">" : " ";
      for (int i = 0; i < lista->FieldCount(); ++i) r += lista->Fields(i)->AsString() + "|";
      r += "\n";
    }
    lista->GotoBookmark(atual);
    return r;
  }
  static std::string Com(std::string sql, std::int64_t id) {
    sql.replace(sql.find("%ID%"), 4, std::to_string(id));
    return sql;
  }
};

// The dialog's save fails at its n-th write: the transaction is rolled back, the dialog stays
// open on the row in edit with what was typed, and the table is as before. The retry writes the
// row once: saved again with a free value, or, when the id it drew is taken, added anew. Given up
// with "Não", the list and the table are as before.
TEST_F(DialogoFalhasTest, AFailedDialogSaveRollsBackKeepsTheRowAndTheRetryWritesOnce) {
  struct Caso {
    const char* nome;
    bool altera;    // the current row changed, else new rows added
    int antes;      // new rows saved with "&Novo" before the failing one
    bool idTomado;  // the id the sequence hands out is taken, else the value typed
    bool desiste;   // "Não" on closing after the failure
  };
  const Caso casos[] = {
      {"the first new row", false, 0, false, false},
      {"the second new row, after Novo saved the first", false, 1, false, false},
      {"a new row given up", false, 0, false, true},
      {"a new row whose id is taken", false, 0, true, true},
      {"a change", true, 0, false, false},
      {"a change given up", true, 0, false, true},
  };
  Altera(1, [&](TF_EmpresaDetalhe& d) {
    for (const ListaDialogo& l : Listas(d)) {
      SCOPED_TRACE(l.nome);
      host_->execute(std::string("CREATE UNIQUE INDEX VORNA_FIS.UX_FALHA_") + l.nome + " ON " +
                     l.tabela + " (" + l.unica + ")");
      l.mostra();
      int linha = 0;  // new rows typed so far, for distinct keys
      for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        errors.clear();
        if (c.idTomado) host_->execute(Com(l.bloqueio, ProximoId(l.sequencia)));
        const std::string fotoAntes = Foto(l.tabela);
        const std::int64_t linhas = Conta(l.tabela);
        std::string original, digitado;
        script->ExpectModal(l.dialogo->Name(), [&](vcl::TForm&) {
          original = l.lista->FieldByName(l.unica)->AsString();
          for (int i = 0; i < c.antes; ++i) {
            Digita(l, linha, "NOVA" + std::to_string(linha));
            ++linha;
            script->Click(l.dialogo->B_Novo);
            ASSERT_TRUE(errors.empty()) << errors.front();
          }
          const std::string fotoFalha = Foto(l.tabela);
          digitado = c.idTomado ? "LIVRE" + std::to_string(linha) : l.tomado;
          if (c.altera) {
            l.campoUnico->SetText("");
            script->Type(l.campoUnico, digitado);
          } else {
            Digita(l, linha++, digitado);
          }
          script->Click(l.dialogo->B_Grava);
          ASSERT_EQ(errors.size(), 1u);
          EXPECT_NE(errors[0].find("ORA-00001"), std::string::npos) << errors[0];
          errors.clear();
          EXPECT_TRUE(l.dialogo->Visible());
          EXPECT_NE(l.lista->State(), bde::dsBrowse);
          EXPECT_EQ(l.lista->FieldByName(l.unica)->AsString(), digitado);
          EXPECT_EQ(l.campoUnico->Text(), digitado);
          EXPECT_FALSE(database_->InTransaction());
          EXPECT_EQ(Foto(l.tabela), fotoFalha);
          if (c.desiste) {
            script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
            script->Click(l.dialogo->B_Sair);
            return;
          }
          digitado = "OUTRA" + std::to_string(linha);
          l.campoUnico->SetText("");
          script->Type(l.campoUnico, digitado);
          script->Click(l.dialogo->B_Grava);
          EXPECT_TRUE(errors.empty()) << errors.front();
          EXPECT_FALSE(l.dialogo->Visible());
        });
        script->Click(c.altera ? l.modifica : l.adiciona);
        EXPECT_TRUE(script->AllMet());
        EXPECT_FALSE(l.lista->UpdatesPending());
        EXPECT_FALSE(database_->InTransaction());
        EXPECT_EQ(F_Empresa->Q_Empresa->State(), bde::dsEdit);
        if (c.desiste) {
          EXPECT_EQ(Foto(l.tabela), fotoAntes);
          EXPECT_EQ(l.lista->RecordCount(), linhas);
          if (c.altera) {
            EXPECT_EQ(l.lista->FieldByName(l.unica)->AsString(), original);
          }
        } else {
          EXPECT_EQ(Conta(l.tabela), linhas + (c.altera ? 0 : c.antes + 1));
          EXPECT_EQ(host_
                        ->scalar(std::string("SELECT COUNT(*) FROM ") + l.tabela + " WHERE " +
                                 l.unica + " = '" + digitado + "'")
                        .asInteger(),
                    1);
        }
        EXPECT_EQ(l.lista->RecordCount(), Conta(l.tabela));
        if (!c.idTomado) continue;
        // Added anew, the row draws the next id and is written once.
        script->ExpectModal(l.dialogo->Name(), [&](vcl::TForm&) {
          Digita(l, linha, "NOVA" + std::to_string(linha));
          ++linha;
          script->Click(l.dialogo->B_Grava);
        });
        script->Click(l.adiciona);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(Conta(l.tabela), linhas + 1);
        EXPECT_EQ(l.lista->RecordCount(), linhas + 1);
      }
    }
    script->Click(d.B_Sair);
  });
}

// A delete the database refuses, as another table still refers to the row: rolled back, the row
// back in the list with its values and the commands as before, the table unchanged. Once nothing
// refers to the row, the delete goes through, once.
TEST_F(DialogoFalhasTest, AFailedDeleteRollsBackWithTheRowBackInTheListAndTheRetryDeletesOnce) {
  Altera(1, [&](TF_EmpresaDetalhe& d) {
    for (const ListaDialogo& l : Listas(d)) {
      SCOPED_TRACE(l.nome);
      const std::string tabela = std::string(l.tabela).substr(std::string("VORNA_FIS.").size());
      const std::string filha = "VORNA_FIS.FALHA_" + std::string(l.nome);
      host_->execute("CREATE TABLE " + filha + " (ID NUMBER(10), CONSTRAINT FK_FALHA_" + l.nome +
                     " FOREIGN KEY (ID) REFERENCES " + tabela + " (" + l.id + "))");
      l.mostra();
      ASSERT_EQ(l.lista->RecordCount(), 2);
      l.lista->Last();
      const std::string id = l.lista->FieldByName(l.id)->AsString();
      host_->execute("INSERT INTO " + filha + " (ID) VALUES (" + id + ")");
      const std::string foto = Foto(l.tabela);
      const std::string linhas = Linhas(l.lista);
      errors.clear();
      script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", vcl::mrYes, vcl::mbYesNo);
      script->Click(l.exclui);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("ORA-02292"), std::string::npos) << errors[0];
      EXPECT_FALSE(database_->InTransaction());
      EXPECT_EQ(Foto(l.tabela), foto);
      EXPECT_FALSE(l.lista->UpdatesPending());
      EXPECT_EQ(l.lista->FieldByName(l.id)->AsString(), id);
      EXPECT_EQ(Linhas(l.lista), linhas);
      EXPECT_TRUE(l.modifica->Enabled());
      EXPECT_TRUE(l.exclui->Enabled());

      host_->execute("DELETE FROM " + filha);
      errors.clear();
      script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", vcl::mrYes);
      script->Click(l.exclui);
      EXPECT_TRUE(errors.empty()) << errors.front();
      EXPECT_EQ(Conta(l.tabela), 1);
      EXPECT_EQ(l.lista->RecordCount(), 1);
      EXPECT_EQ(host_
                    ->scalar("SELECT COUNT(*) FROM " + std::string(l.tabela) + " WHERE " + l.id +
                             " = " + id)
                    .asInteger(),
                0);
      EXPECT_FALSE(l.lista->UpdatesPending());
    }
    script->Click(d.B_Sair);
  });
}

// The id of a new row cannot be drawn, the sequence being gone: the add ends with the error, no
// dialog shows, and the list is as it was, in browse with nothing pending. With the sequence
// back, the next add takes its id and writes the row once.
TEST_F(DialogoFalhasTest, AnAddWhoseIdCannotBeDrawnLeavesTheListAsItWas) {
  Altera(1, [&](TF_EmpresaDetalhe& d) {
    for (const ListaDialogo& l : Listas(d)) {
      SCOPED_TRACE(l.nome);
      l.mostra();
      const std::int64_t proximo = ProximoId(l.sequencia);
      host_->execute(std::string("DROP SEQUENCE ") + l.sequencia);
      const std::string foto = Foto(l.tabela);
      const std::string linhas = Linhas(l.lista);
      errors.clear();
      script->Click(l.adiciona);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(" não existe!"), std::string::npos) << errors[0];
      ASSERT_EQ(l.lista->State(), bde::dsBrowse);
      EXPECT_FALSE(l.lista->UpdatesPending());
      EXPECT_EQ(Linhas(l.lista), linhas);
      EXPECT_EQ(Foto(l.tabela), foto);
      EXPECT_EQ(F_Empresa->Q_Empresa->State(), bde::dsEdit);

      host_->execute(std::string("CREATE SEQUENCE ") + l.sequencia + " START WITH " +
                     std::to_string(proximo));
      errors.clear();
      script->ExpectModal(l.dialogo->Name(), [&](vcl::TForm&) {
        Digita(l, 0, "NOVA");
        script->Click(l.dialogo->B_Grava);
      });
      script->Click(l.adiciona);
      EXPECT_TRUE(script->AllMet());
      EXPECT_TRUE(errors.empty()) << errors.front();
      EXPECT_EQ(Conta(l.tabela), 3);
      EXPECT_EQ(l.lista->RecordCount(), 3);
      EXPECT_EQ(host_
                    ->scalar(std::string("SELECT COUNT(*) FROM ") + l.tabela + " WHERE " + l.id +
                             " = " + std::to_string(proximo) + " AND " + l.unica + " = 'NOVA'")
                    .asInteger(),
                1);
    }
    script->Click(d.B_Sair);
  });
}

// The company list's delete refused by the database, a child row still referring to the
// company: rolled back, the company back in the list and still the current one, the tables
// unchanged. With the child row gone, the retry deletes that company and no other.
TEST_F(FalhasTest, ACompanyDeleteRefusedForItsChildRowsKeepsItCurrentAndTheRetryDeletesIt) {
  // Two companies without rows of their own; a substitute of the first refers to it.
  for (const char* codigo : {"8", "9"})
    host_->execute(std::string("INSERT INTO VORNA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF,"
                               " ID_PAIS) SELECT ") +
                   codigo + ", 'Empresa " + codigo +
                   "', UF, ID_PAIS FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 4");
  host_->execute(
      "INSERT INTO VORNA_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, UF,"
      " INSCRICAO_ESTADUAL) VALUES (900, 8, 'PR', '1')");
  app->CreateForm(&F_Empresa);
  F_Empresa->Show();
  bde::TQuery* q = F_Empresa->Q_Empresa;
  ASSERT_TRUE(q->Locate("CODIGO_EMPRESA", {rtl::Variant(8)}));
  const int empresas = q->RecordCount();
  const std::string antes = Fotos();
  script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", vcl::mrYes, vcl::mbYesNo);
  script->Click(F_Empresa->B_Exclui);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ORA-02292"), std::string::npos) << errors[0];
  EXPECT_FALSE(database_->InTransaction());
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(Fotos(), antes);
  EXPECT_EQ(q->RecordCount(), empresas);
  EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA")->AsInteger(), 8);

  host_->execute(
      "DELETE FROM VORNA_FIS.SUBSTITUTO_TRIBUTARIO WHERE ID_SUBSTITUTO_TRIBUTARIO = 900");
  errors.clear();
  script->ExpectBox(vcl::mtConfirmation, "Deseja excluir registro?", vcl::mrYes);
  script->Click(F_Empresa->B_Exclui);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(q->RecordCount(), empresas - 1);
  EXPECT_EQ(host_->scalar("SELECT COUNT(*) FROM VORNA_FIS.EMPRESA").asInteger(), empresas - 1);
  EXPECT_EQ(Gravado("COUNT(*)", 8), "0");
  EXPECT_EQ(Gravado("COUNT(*)", 9), "1");
}

// An add on a company being edited saves the company first; when that save fails, the handler
// ends there: no dialog, lookup or wizard (the script fails on any), the company and the child
// tables unchanged, the record in edit with what was typed.
TEST_F(FalhasTest, AnAddWhoseCompanySaveFailsOpensNothingAndWritesNothing) {
  host_->execute("CREATE UNIQUE INDEX VORNA_FIS.UX_FALHA_SIGLA ON VORNA_FIS.EMPRESA (SIGLA)");
  struct Falha {
    const char* nome;
    const char* uf;
    const char* sigla;
    const char* codigo;  // of a new company
    const char* caixa;   // the check's error box, else the apply's error
  };
  const Falha falhas[] = {
      {"a check refuses the record", "XX", "NOVA", "7",
       "ATENÇÃO: A UF informada (aba Dados) não está cadastrada. Por favor verifique!"},
      {"the apply fails", "MS", "CVA", "2", nullptr},  // company 2's sigla, company 2's code
  };
  const std::string antes = Fotos();
  for (std::optional<int> empresa : {std::optional<int>(1), std::optional<int>()}) {
    SCOPED_TRACE(empresa ? "company 1" : "a new company");
    Abre(empresa, [&](TF_EmpresaDetalhe& d) {
      bde::TQuery* q = F_Empresa->Q_Empresa;
      const int linhas[] = {d.Q_Substituto->RecordCount(), d.qryEmpresaCST->RecordCount(),
                            d.Qr_HistoricoBancarioEFD->RecordCount(),
                            d.Qr_CFOP_Substituido->RecordCount()};
      for (const Falha& f : falhas) {
        for (const Adicao& a : Adicoes()) {
          SCOPED_TRACE(std::string(f.nome) + ", " + a.nome);
          errors.clear();
          if (!empresa) q->FieldByName("CODIGO_EMPRESA")->SetAsString(f.codigo);
          q->FieldByName("UF")->SetAsString(f.uf);
          script->SelectPage(d.PageControl1, d.TabSheet1);
          d.DBEdit_Sigla->SetText("");
          script->Type(d.DBEdit_Sigla, f.sigla);  // still focused: the save takes its text
          if (f.caixa) script->ExpectBox(vcl::mtError, f.caixa, vcl::mrOk, vcl::mbOK);
          a.clica(d);
          EXPECT_TRUE(script->AllMet());
          if (f.caixa) {
            EXPECT_TRUE(errors.empty()) << errors.front();
          } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("ORA-00001"), std::string::npos) << errors[0];
          }
          EXPECT_FALSE(database_->InTransaction());
          EXPECT_NE(q->State(), bde::dsBrowse);
          EXPECT_EQ(q->FieldByName("SIGLA")->AsString(), f.sigla);
          EXPECT_EQ(q->FieldByName("UF")->AsString(), f.uf);
          EXPECT_EQ(Fotos(), antes);
          const int agora[] = {d.Q_Substituto->RecordCount(), d.qryEmpresaCST->RecordCount(),
                               d.Qr_HistoricoBancarioEFD->RecordCount(),
                               d.Qr_CFOP_Substituido->RecordCount()};
          EXPECT_TRUE(std::equal(std::begin(linhas), std::end(linhas), std::begin(agora)));
        }
      }
      script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
      script->Click(d.B_Sair);
    });
    EXPECT_EQ(Fotos(), antes);
  }
}

// The two mail passwords typed before an add: the add saves the company first with them
// enciphered, the record is back in edit with them plain, and the final "&Grava" enciphers the
// plain text again, so each stored column deciphers to what was typed. Every other time the
// first click's save fails on the apply, after its post enciphered them: the record holds them
// plain again, and the next click's save enciphers them once.
TEST_F(FalhasTest, PasswordsTypedBeforeAnAddAreStoredEncipheredOnce) {
  host_->execute("CREATE UNIQUE INDEX VORNA_FIS.UX_FALHA_SIGLA ON VORNA_FIS.EMPRESA (SIGLA)");
  int vez = 0;
  for (std::optional<int> empresa : {std::optional<int>(1), std::optional<int>()}) {
    const int codigo = empresa ? *empresa : 7;
    for (std::size_t i = 0; i < Adicoes().size(); ++i) {
      if (!Adicoes()[i].completa) continue;
      const std::string compras = "Sênha-" + std::to_string(++vez);
      const std::string financ = "fin " + std::to_string(vez);
      std::string nome;
      Abre(empresa, [&](TF_EmpresaDetalhe& d) {
        const Adicao a = Adicoes()[i];
        nome = a.nome;
        SCOPED_TRACE(nome);
        script->SelectPage(d.PageControl1, d.TabSheet7);
        script->Tick(d.dbCheckServidorAutenticado, true);
        for (auto [edit, senha] :
             {std::pair{d.DBEdit_SenhaAutenticacao, compras}, {d.DBEdit_SenhaFinanc, financ}}) {
          edit->SetText("");
          script->Type(edit, senha);
        }
        bde::TQuery* q = F_Empresa->Q_Empresa;
        if (vez % 2 == 0) {
          q->FieldByName("SIGLA")->SetAsString("CVA");  // company 2's
          a.clica(d);
          ASSERT_EQ(errors.size(), 1u);
          errors.clear();
          EXPECT_EQ(q->FieldByName("SENHA_AUTENTICACAO")->AsString(), compras);
          EXPECT_EQ(q->FieldByName("SENHA_FINANC")->AsString(), financ);
          q->FieldByName("SIGLA")->SetAsString("S" + std::to_string(vez));
        }
        a.completa();
        a.clica(d);
        EXPECT_TRUE(script->AllMet());
        EXPECT_TRUE(errors.empty()) << errors.front();
        // Saved first: stored enciphered, plain again in the record being edited.
        EXPECT_EQ(DecifraSenha(Gravado("SENHA_AUTENTICACAO", codigo)).texto, compras);
        EXPECT_EQ(DecifraSenha(Gravado("SENHA_FINANC", codigo)).texto, financ);
        EXPECT_EQ(q->State(), bde::dsEdit);
        EXPECT_EQ(q->FieldByName("SENHA_AUTENTICACAO")->AsString(), compras);
        EXPECT_EQ(q->FieldByName("SENHA_FINANC")->AsString(), financ);
        script->Click(d.B_Grava);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_FALSE(d.Visible());
      });
      SCOPED_TRACE(nome);
      for (auto [coluna, senha] :
           {std::pair{"SENHA_AUTENTICACAO", compras}, {"SENHA_FINANC", financ}}) {
        const std::string cifra = Gravado(coluna, codigo);
        EXPECT_NE(cifra, senha);
        EXPECT_EQ(DecifraSenha(cifra).texto, senha) << coluna;
      }
      // Opened again, the screen shows them as typed.
      Altera(codigo, [&](TF_EmpresaDetalhe& d) {
        bde::TQuery* q = F_Empresa->Q_Empresa;
        EXPECT_EQ(q->FieldByName("SENHA_AUTENTICACAO")->AsString(), compras);
        EXPECT_EQ(q->FieldByName("SENHA_FINANC")->AsString(), financ);
        // Deciphered on entering edit, the passwords differ from the columns as read.
        if (frame::RegistroAlterado(q))
          script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
        script->Click(d.B_Sair);
      });
      if (!empresa) {
        for (const char* t : {kSubstitutos, kBeneficios, k1601, kCfop})
          host_->execute(std::string("DELETE FROM ") + t + " WHERE CODIGO_EMPRESA = 7");
        host_->execute("DELETE FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 7");
        F_Empresa->Q_Empresa->Close();
        F_Empresa->Q_Empresa->Open();
      }
    }
  }
}

}  // namespace
}  // namespace company::test
