// The criteria-row filter on the breeds' statement, which has a parameter of its own: each
// operator's line and bound values, connectors, ranges, lists, a second filter, OK without rows,
// and the row events of the dialog.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "C_FiltroGlobal2.h"
#include "ListaRacas.h"
#include "db/Params.h"
#include "db/Query.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"
#include "vcl/DBCtrls.h"

namespace tracebeef::test {
namespace {

struct Linha {
  const char* conector;
  const char* campo;
  const char* operador;
  const char* valor1;
  const char* valor2;
};

class FiltroGlobal2Test : public frame::test::FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    q = std::make_unique<bde::TQuery>(nullptr);
    q->SetDatabaseName("Data_Base");
    q->SQL().SetText(kRacasSQL);
    q->ParamByName("ATE")->SetAsInteger(5);
    q->Open();
  }
  void TearDown() override {
    q.reset();
    FrameScreenTest::TearDown();
  }
  // One use of the dialog with these rows (handed in as the list base hands its kept rows).
  // `caixa`: the error box expected after the dialog closed.
  bool Filtra(const std::vector<Linha>& linhas, int resultado = vcl::mrOk,
              const char* caixa = nullptr) {
    std::unique_ptr<TF_FiltroGlobal2> d(vcl::NewForm<TF_FiltroGlobal2>(app.get()));
    d->Q_Criterio->Open();
    for (const Linha& l : linhas) {
      d->Q_Criterio->Append();
      d->Q_Criterio->FieldByName("CONECTOR")->SetAsString(l.conector);
      d->Q_Criterio->FieldByName("CAMPO")->SetAsString(l.campo);
      d->Q_Criterio->FieldByName("OPERADOR")->SetAsString(l.operador);
      d->Q_Criterio->FieldByName("VALOR1")->SetAsString(l.valor1);
      d->Q_Criterio->FieldByName("VALOR2")->SetAsString(l.valor2);
      d->Q_Criterio->Post();
    }
    script->ExpectModal(
        "F_FiltroGlobal2", [](vcl::TForm&) {}, resultado);
    if (caixa) script->ExpectBox(vcl::mtError, caixa, vcl::mrOk, vcl::mbOK);
    try {
      d->Filtro(q.get());
    } catch (const rtl::EAbort&) {
      // the invalid-date box was shown; the filter stops silently
    }
    return d->OK;
  }
  std::string Codigos() {
    std::string out;
    for (q->First(); !q->Eof(); q->Next())
      out += (out.empty() ? "" : ",") + q->FieldByName("CODIGO_RACA")->AsString();
    return out;
  }
  std::string UltimaLinha() const { return q->SQL().Strings(q->SQL().Count() - 1); }
  // The values bound to the criterion's placeholders, "NAME=value|...".
  std::string Valores() const {
    std::string out;
    for (int i = 0; i < q->ParamCount(); ++i) {
      const bde::TParam* p = q->Params()[i];
      if (p->Name() == "ATE") continue;
      out += (out.empty() ? "" : "|") + p->Name() + "=" + p->AsString();
    }
    return out;
  }
  std::unique_ptr<bde::TQuery> q;
};

TEST_F(FiltroGlobal2Test, EachOperatorWritesItsLineAndBindsItsValues) {
  struct Case {
    Linha linha;
    const char* escrito;
    const char* valores;
    const char* codigos;
  } cases[] = {
      {{"E", "CODIGO_RACA", "IGUAL", " NEL ", ""},
       "  \"CODIGO_RACA\" = :FILTRO_1_1",
       "FILTRO_1_1=NEL",
       "NEL"},
      {{"E", "CODIGO_RACA", "DIFERENTE", "NEL", ""},
       "  \"CODIGO_RACA\" <> :FILTRO_1_1",
       "FILTRO_1_1=NEL",
       "ANG,BRA,SEN,CRU"},
      {{"E", "ID_RACA", "MAIOR", "3", ""},
       "  \"ID_RACA\" > :FILTRO_1_1",
       "FILTRO_1_1=3",
       "SEN,CRU"},
      {{"E", "ID_RACA", "MAIOR IGUAL", "3", ""},
       "  \"ID_RACA\" >= :FILTRO_1_1",
       "FILTRO_1_1=3",
       "BRA,SEN,CRU"},
      {{"E", "ID_RACA", "MENOR", "2", ""}, "  \"ID_RACA\" < :FILTRO_1_1", "FILTRO_1_1=2", "NEL"},
      {{"E", "ID_RACA", "MENOR IGUAL", "2", ""},
       "  \"ID_RACA\" <= :FILTRO_1_1",
       "FILTRO_1_1=2",
       "NEL,ANG"},
      {{"E", "DESCRICAO", "INICIADO", " Cru ", ""},
       "  \"DESCRICAO\" LIKE :FILTRO_1_1",
       "FILTRO_1_1=Cru%",
       "CRU"},
      {{"E", "DESCRICAO", "FINALIZADO", "us", ""},
       "  \"DESCRICAO\" LIKE :FILTRO_1_1",
       "FILTRO_1_1=%us",
       "ANG"},
      {{"E", "DESCRICAO", "CONTENDO", "ra", ""},
       "  \"DESCRICAO\" LIKE :FILTRO_1_1",
       "FILTRO_1_1=%ra%",
       "BRA"},
      {{"E", "ID_RACA", "ENTRE", "2", "4"},
       "  \"ID_RACA\" BETWEEN :FILTRO_1_1 AND :FILTRO_1_2",
       "FILTRO_1_1=2|FILTRO_1_2=4",
       "ANG,BRA,SEN"},
      {{"E", "CODIGO_RACA", "DENTRO", "'NEL', \"SEN\" ,BRA", ""},
       "  \"CODIGO_RACA\" IN (:FILTRO_1_1,:FILTRO_1_2,:FILTRO_1_3)",
       "FILTRO_1_1=NEL|FILTRO_1_2=SEN|FILTRO_1_3=BRA",
       "BRA,NEL,SEN"},
      {{"E", "ID_TB_RACA", "NULO", "x", ""}, "  \"ID_TB_RACA\" IS NULL", "", "BRA,SEN,CRU"},
      {{"E", "DATA", "IGUAL", "03/02/2020", ""},
       "  \"DATA\" = :FILTRO_1_1",
       "FILTRO_1_1=03/02/2020",
       "ANG"},
      // An empty end of a range is an empty value: nothing lies between.
      {{"E", "CODIGO_RACA", "ENTRE", "A", ""},
       "  \"CODIGO_RACA\" BETWEEN :FILTRO_1_1 AND :FILTRO_1_2",
       "FILTRO_1_1=A|FILTRO_1_2=",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escrito);
    q->SQL().SetText(kRacasSQL);
    q->ParamByName("ATE")->SetAsInteger(5);
    q->Open();
    ASSERT_TRUE(Filtra({c.linha}));
    EXPECT_EQ(UltimaLinha(), c.escrito);
    EXPECT_EQ(Valores(), c.valores);
    EXPECT_EQ(Codigos(), c.codigos);
    EXPECT_EQ(q->ParamByName("ATE")->AsInteger(), 5);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(FiltroGlobal2Test, TheFirstConnectorIsIgnoredAndOrRowsAreJoined) {
  ASSERT_TRUE(Filtra({{"OU", "CODIGO_RACA", "IGUAL", "NEL", ""},
                      {"OU", "CODIGO_RACA", "IGUAL", "CRU", ""},
                      {"E", "ID_RACA", "MENOR", "3", ""}}));
  EXPECT_EQ(q->Text(), std::string(kRacasSQL) +
                           "\r\n/* Clausula WHERE */\r\nWHERE \r\n"
                           "  \"CODIGO_RACA\" = :FILTRO_1_1\r\n"
                           "OR  \"CODIGO_RACA\" = :FILTRO_2_1\r\n"
                           "AND  \"ID_RACA\" < :FILTRO_3_1");
  EXPECT_EQ(Codigos(), "NEL");  // AND binds before OR, as SQL reads it
}

TEST_F(FiltroGlobal2Test, ASecondFilterReplacesTheFirstAndTheOrderingStaysLast) {
  q->SQL().SetText(std::string(kRacasSQL) +
                   "\r\n/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\nORDER BY \"DESCRICAO\"");
  q->ParamByName("ATE")->SetAsInteger(4);
  ASSERT_TRUE(Filtra({{"E", "CODIGO_RACA", "DIFERENTE", "NEL", ""}}));
  EXPECT_EQ(Codigos(), "ANG,BRA,SEN");
  ASSERT_TRUE(Filtra({{"E", "ID_RACA", "MAIOR", "1", ""}, {"E", "ID_RACA", "MENOR", "4", ""}}));
  const std::string t = q->Text();
  EXPECT_EQ(t.find("/* Clausula WHERE */"), t.rfind("/* Clausula WHERE */"));
  EXPECT_EQ(t.find("FILTRO_1_1"), t.rfind("FILTRO_1_1"));
  EXPECT_EQ(UltimaLinha(), "ORDER BY \"DESCRICAO\"");
  EXPECT_EQ(Valores(), "FILTRO_1_1=1|FILTRO_2_1=4");
  EXPECT_EQ(Codigos(), "ANG,BRA");

  // OK with no rows: unfiltered, the ordering kept, the own parameter bound.
  ASSERT_TRUE(Filtra({}));
  EXPECT_EQ(q->Text(),
            std::string(kRacasSQL) + "\r\n/* Clausula ORDER BY */\r\nORDER BY \"DESCRICAO\"");
  EXPECT_EQ(Codigos(), "ANG,BRA,NEL,SEN");
  EXPECT_EQ(Valores(), "");
}

TEST_F(FiltroGlobal2Test, AnOrderByMarkerInTheFirstLineCountsAsNone) {
  q->SQL().SetText(
      "SELECT * FROM (SELECT CODIGO_RACA, ID_RACA FROM VORNA_PEC.RACA) /* Clausula ORDER BY */ X");
  ASSERT_TRUE(Filtra({{"E", "ID_RACA", "IGUAL", "2", ""}}));
  EXPECT_EQ(Codigos(), "ANG");
  EXPECT_EQ(q->SQL().Strings(0),
            "SELECT * FROM (SELECT CODIGO_RACA, ID_RACA FROM VORNA_PEC.RACA) /* Clausula ORDER BY "
            "*/ X");
}

TEST_F(FiltroGlobal2Test, PlaceholdersNeverMeetTheListsOwnParameters) {
  q->SQL().SetText(
      "SELECT * FROM (SELECT ID_RACA, CODIGO_RACA FROM VORNA_PEC.RACA WHERE ID_RACA <> "
      ":FILTRO_1_1) X");
  q->ParamByName("FILTRO_1_1")->SetAsInteger(1);
  ASSERT_TRUE(Filtra({{"E", "ID_RACA", "MENOR", "4", ""}}));
  EXPECT_EQ(UltimaLinha(), "  \"ID_RACA\" < :FILTROX_1_1");
  EXPECT_EQ(Codigos(), "ANG,BRA");
}

TEST_F(FiltroGlobal2Test, FaultyCriteriaAreReportedAndChangeNothing) {
  struct Case {
    Linha linha;
    const char* caixa;
  } cases[] = {
      {{"E", "CODIGO_RACA", "DENTRO", "  ", ""}, "Erro no Critério de Seleção!"},
      {{"E", "ID_RACA", "IGUAL", "dois", ""}, "Erro no Critério de Seleção!"},
      {{"E", "NAO_EXISTE", "IGUAL", "1", ""}, "Erro no Critério de Seleção!"},
      {{"E", "DATA", "MAIOR", "2020-02-03", ""}, "Data Inválida!\nFormato válido : DD/MM/AAAA"},
      {{"E", "DATA", "INICIADO", "03/02/2020", ""}, "Data Inválida!"},
  };
  ASSERT_TRUE(Filtra({{"E", "ID_RACA", "MENOR", "3", ""}}));
  const std::string antes = q->Text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caixa);
    EXPECT_FALSE(Filtra({c.linha}, vcl::mrOk, c.caixa));
    EXPECT_EQ(q->Text(), antes);
    EXPECT_EQ(Codigos(), "NEL,ANG");
  }
  // Cancel changes nothing either.
  EXPECT_FALSE(Filtra({{"E", "ID_RACA", "MAIOR", "3", ""}}, vcl::mrCancel));
  EXPECT_EQ(q->Text(), antes);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FiltroGlobal2Test, RowEventsSetDefaultsAndSwitchTheValueEdits) {
  std::unique_ptr<TF_FiltroGlobal2> d(vcl::NewForm<TF_FiltroGlobal2>(app.get()));
  script->ExpectModal("F_FiltroGlobal2", [&](vcl::TForm&) {
    EXPECT_EQ(
        script->Items("F_FiltroGlobal2.DBComboBox1"),
        (std::vector<std::string>{"ID_RACA", "CODIGO_RACA", "DESCRICAO", "ID_TB_RACA", "DATA"}));
    script->Click(d->DBNavigator1->Button(vcl::nbInsert));
    bde::TQuery& c = *d->Q_Criterio;
    EXPECT_EQ(c.FieldByName("CONECTOR")->AsString(), "E");
    EXPECT_EQ(c.FieldByName("OPERADOR")->AsString(), "IGUAL");
    EXPECT_EQ(c.FieldByName("CAMPO")->AsString(), "ID_RACA");
    c.FieldByName("VALOR1")->SetAsString("1");
    c.FieldByName("VALOR2")->SetAsString("2");
    script->Choose(d->DBComboBox2, "ENTRE");
    EXPECT_EQ(c.FieldByName("VALOR2")->AsString(), "2");
    script->Click(d->DBEdit2);
    EXPECT_FALSE(d->DBEdit2->ReadOnly());
    EXPECT_EQ(d->DBEdit2->Cursor(), vcl::crIBeam);
    script->Choose(d->DBComboBox2, "MAIOR");
    EXPECT_EQ(c.FieldByName("VALOR1")->AsString(), "1");
    EXPECT_EQ(c.FieldByName("VALOR2")->AsString(), "");
    script->Click(d->DBEdit2);
    EXPECT_TRUE(d->DBEdit2->ReadOnly());
    EXPECT_EQ(d->DBEdit2->Cursor(), vcl::crNo);
    script->Choose(d->DBComboBox2, "NULO");
    EXPECT_EQ(c.FieldByName("VALOR1")->AsString(), "");
    script->Click(d->DBEdit1);
    EXPECT_TRUE(d->DBEdit1->ReadOnly());
    EXPECT_EQ(d->DBEdit1->Cursor(), vcl::crNo);
    script->Choose(d->DBComboBox2, "IGUAL");
    script->Click(d->DBEdit1);
    EXPECT_FALSE(d->DBEdit1->ReadOnly());
    EXPECT_EQ(d->DBEdit1->Cursor(), vcl::crIBeam);
    c.Post();
    EXPECT_EQ(c.RecordCount(), 1);
  });
  d->Filtro(q.get());
  EXPECT_FALSE(d->OK);
  EXPECT_EQ(d->Q_Criterio->FieldByName("VALOR2")->Size(), 40);
  EXPECT_EQ(d->Q_Criterio->FieldByName("CONECTOR")->Size(), 2);
  EXPECT_EQ(d->Q_Criterio->FieldByName("CAMPO")->Size(), 30);
  EXPECT_EQ(d->Q_Criterio->FieldByName("OPERADOR")->Size(), 15);
}

}  // namespace
}  // namespace tracebeef::test
