// The company detail screen's dialogs driven headless on a fresh demo database, on datasets
// shaped as the detail screen's: the company record (the company list's statements) and the
// substitute and benefit lists with their update objects, new-row values and the substitute
// check before posting. The lookup dialog and the error window are the plug-in's.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "C_PesquisaGlobal2.h"
#include "EmpresaSql.h"
#include "FrameDbTest.h"
#include "U_EmpresaDetalheSubstitutoTributario.h"
#include "U_Library.h"
#include "U_RotinasGerais.h"
#include "U_RotinasGeraisIE.h"
#include "db/DataSource.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "vcl/Builder.h"

namespace company::test {

class DialogosTest : public frame::test::FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    UseErrorWindow();
#ifdef VORNA_IE_CHECKER_DIR
    // The demo configuration checks state registrations: the real checker answers.
    frame::SetCheckerFolderForTests(VORNA_IE_CHECKER_DIR);
#endif
    // Created before the dialogs, so the dialogs go first and no control outlives its source.
    filhos = app->CreateForm<vcl::TForm>();
    filhos->SetName("F_Filhos");
    Q_Empresa = Query("Q_Empresa", TextoLinhas(Q_EmpresaSQL()));
    Upd_Empresa = Update("Upd_Empresa", TextoLinhas(Upd_EmpresaModifySQL()),
                         TextoLinhas(Upd_EmpresaInsertSQL()), TextoLinhas(Upd_EmpresaDeleteSQL()));
    Q_Empresa->SetUpdateObject(Upd_Empresa);
    DS_Empresa = Source("DS_Empresa", Q_Empresa);

    Q_Substituto = Query("Q_Substituto",
                         {"SELECT /*PRG# 5998*/ S.*, ESTADO.NOME DESCRICAO_UF",
                          "  FROM VORNA_FIS.SUBSTITUTO_TRIBUTARIO S, VORNA_MAT.ESTADO",
                          " WHERE S.UF = ESTADO.UF", "   AND S.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    Q_Substituto->SetUpdateObject(
        Update("Upd_Substituto",
               {"UPDATE VORNA_FIS.SUBSTITUTO_TRIBUTARIO SET CODIGO_EMPRESA = :CODIGO_EMPRESA,",
                "       UF = :UF, INSCRICAO_ESTADUAL = :INSCRICAO_ESTADUAL",
                " WHERE ID_SUBSTITUTO_TRIBUTARIO = :OLD_ID_SUBSTITUTO_TRIBUTARIO"},
               {"INSERT INTO VORNA_FIS.SUBSTITUTO_TRIBUTARIO",
                "  (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, UF, INSCRICAO_ESTADUAL)",
                "VALUES (:ID_SUBSTITUTO_TRIBUTARIO, :CODIGO_EMPRESA, :UF, :INSCRICAO_ESTADUAL)"},
               {"DELETE FROM VORNA_FIS.SUBSTITUTO_TRIBUTARIO",
                " WHERE ID_SUBSTITUTO_TRIBUTARIO = :OLD_ID_SUBSTITUTO_TRIBUTARIO"}));
    Q_Substituto->AfterInsert = [this](bde::TDataSet* d) {
      d->FieldByName("ID_SUBSTITUTO_TRIBUTARIO")
          ->SetAsFloat(frame::ProximoSequencial("Vorna_Fis.SQ_Substituto_Tributario"));
      d->FieldByName("CODIGO_EMPRESA")->SetAsVariant(Codigo());
    };
    Q_Substituto->BeforePost = [this](bde::TDataSet* d) {
      ValidaSubstituto(*d, Q_Empresa->FieldByName("UF")->AsString());
    };
    DS_Substituto = Source("DS_Substituto", Q_Substituto);

    qryEmpresaCST = Query(
        "qryEmpresaCST",
        {"SELECT /*PRG# 5998*/ EBI.*, STI.DESCRICAO,",
         "       DECODE(NVL(EBI.OPERACAO, 'A'), 'I', 'Interna', 'F', 'Interestadual', 'Ambas')",
         "         OPERACAO_DESCRICAO",
         "  FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS EBI, VORNA_FIS.SITUACAO_TRIBUTARIA STI",
         " WHERE STI.CODIGO_SITUACAO_TRIBUTARIA = EBI.CODIGO_SITUACAO_TRIBUTARIA",
         "   AND EBI.CODIGO_EMPRESA = :CODIGO_EMPRESA",
         " ORDER BY EBI.CODIGO_SITUACAO_TRIBUTARIA"});
    qryEmpresaCST->SetUpdateObject(Update(
        "udsEmpresaCST",
        {"UPDATE VORNA_FIS.EMPRESA_BENEFICIO_ICMS SET",
         "       ID_EMPRESA_BENEFICIO_ICMS = :ID_EMPRESA_BENEFICIO_ICMS,",
         "       CODIGO_EMPRESA = :CODIGO_EMPRESA,",
         "       CODIGO_SITUACAO_TRIBUTARIA = :CODIGO_SITUACAO_TRIBUTARIA,",
         "       CODIGO_BENEFICIO = :CODIGO_BENEFICIO, OPERACAO = :OPERACAO",
         " WHERE ID_EMPRESA_BENEFICIO_ICMS = :OLD_ID_EMPRESA_BENEFICIO_ICMS"},
        {"INSERT INTO VORNA_FIS.EMPRESA_BENEFICIO_ICMS (ID_EMPRESA_BENEFICIO_ICMS, CODIGO_EMPRESA,",
         "       CODIGO_SITUACAO_TRIBUTARIA, CODIGO_BENEFICIO, OPERACAO)",
         "VALUES (:ID_EMPRESA_BENEFICIO_ICMS, :CODIGO_EMPRESA, :CODIGO_SITUACAO_TRIBUTARIA,",
         "        :CODIGO_BENEFICIO, :OPERACAO)"},
        {"DELETE FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS",
         " WHERE ID_EMPRESA_BENEFICIO_ICMS = :OLD_ID_EMPRESA_BENEFICIO_ICMS"}));
    qryEmpresaCST->AfterInsert = [this](bde::TDataSet* d) {
      d->FieldByName("ID_EMPRESA_BENEFICIO_ICMS")
          ->SetAsFloat(frame::ProximoSequencial("Vorna_Fis.SQ_EMPRESA_BENEFICIO_ICMS"));
      d->FieldByName("CODIGO_EMPRESA")->SetAsVariant(Codigo());
      d->FieldByName("OPERACAO")->SetAsString("A");
      d->FieldByName("OPERACAO_DESCRICAO")->SetAsString("Ambas");
    };
    dsEmpresaCST = Source("dsEmpresaCST", qryEmpresaCST);

    app->CreateForm(&frame::F_PesquisaGlobal2);
    Q_Empresa->Open();
  }
  void TearDown() override {
    frame::SetCheckerFolderForTests("");
    frame::F_PesquisaGlobal2 = nullptr;
    FrameScreenTest::TearDown();
  }

  // The company record on `codigo`, in edit as the detail screen keeps it, with its lists open.
  void Empresa(int codigo) {
    ASSERT_TRUE(Q_Empresa->Locate("CODIGO_EMPRESA", {rtl::Variant(codigo)}));
    Q_Empresa->Edit();
    for (bde::TQuery* q : {Q_Substituto, qryEmpresaCST}) {
      q->Close();
      q->ParamByName("CODIGO_EMPRESA")->SetValue(Codigo());
      q->Open();
    }
  }
  rtl::Variant Codigo() const {
    return Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsVariant();
  }

  // A column of a table's rows as text, one per row, as another session sees them.
  std::vector<std::string> Linhas(const std::string& sql) {
    std::vector<std::string> out;
    auto other = Session();
    auto st = other->prepare(sql);
    st->execute();
    while (st->next()) out.push_back(st->value(0).asText());
    return out;
  }

  // The lookup's next showing picks the row whose `field` is `value`.
  void EscolheNaPesquisa(const std::string& field, const std::string& value) {
    script->ExpectModal(
        "F_PesquisaGlobal2",
        [this, field, value](vcl::TForm&) {
          ASSERT_TRUE(frame::F_PesquisaGlobal2->Query->Locate(field, {rtl::Variant(value)}));
          script->Click(frame::F_PesquisaGlobal2->B_OK);
        },
        vcl::mrNone);
  }

  vcl::TForm* filhos = nullptr;
  bde::TQuery* Q_Empresa = nullptr;
  bde::TUpdateSQL* Upd_Empresa = nullptr;
  bde::TDataSource* DS_Empresa = nullptr;
  bde::TQuery* Q_Substituto = nullptr;
  bde::TDataSource* DS_Substituto = nullptr;
  bde::TQuery* qryEmpresaCST = nullptr;
  bde::TDataSource* dsEmpresaCST = nullptr;

 private:
  static std::vector<std::string> TextoLinhas(const SqlLines& l) {
    return l;
  }
  bde::TQuery* Query(const char* name, const std::vector<std::string>& sql) {
    auto* q = vcl::Make<bde::TQuery>(filhos, name);
    q->SetDatabaseName(frame::kDataBase);
    for (const std::string& l : sql) q->SQL().Add(l);
    q->SetCachedUpdates(true);
    return q;
  }
  bde::TUpdateSQL* Update(const char* name, const std::vector<std::string>& modify,
                          const std::vector<std::string>& insert,
                          const std::vector<std::string>& del) {
    auto* u = vcl::Make<bde::TUpdateSQL>(filhos, name);
    for (const std::string& l : modify) u->ModifySQL().Add(l);
    for (const std::string& l : insert) u->InsertSQL().Add(l);
    for (const std::string& l : del) u->DeleteSQL().Add(l);
    return u;
  }
  bde::TDataSource* Source(const char* name, bde::TDataSet* d) {
    auto* s = vcl::Make<bde::TDataSource>(filhos, name);
    s->SetDataSet(d);
    return s;
  }
};

}  // namespace company::test
