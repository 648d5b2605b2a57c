#include <gtest/gtest.h>

#include "FrameDbTest.h"
#include "U_RotinasGerais_Tovrine.h"
#include "db/Params.h"
#include "db/StatementTrace.h"
#include "rtl/SysUtils.h"

namespace tracebeef::test {
namespace {

using rtl::Variant;

class BuscaRegistroTest : public frame::test::FrameDbTest {
 protected:
  void TearDown() override {
    bde::StopStatementTrace();
    FrameDbTest::TearDown();
  }
};

// Each row: the arguments, then the parameters given back as "NAME=text|..." (or "none").
TEST_F(BuscaRegistroTest, ReadsTheFirstRowAsTextParameters) {
  struct Case {
    const char* what;
    const char* tabela;
    const char* colunas;
    const char* chave;
    const char* condicao;
    Variant valor;
    const char* registro;
  } cases[] = {
      {"a code as typed", "VORNA_PEC.TB_RACA", "ID_TB_RACA, DESCRICAO", "CODIGO", "", Variant("NE"),
       "ID_TB_RACA=501|DESCRICAO=Nelore"},
      {"blanks are part of the code", "VORNA_PEC.TB_ACABAMENTO", "ID_TB_ACABAMENTO, DESCRICAO",
       "CODIGO", "", Variant(" A1"), "none"},
      {"no row", "VORNA_PEC.TB_RACA", "ID_TB_RACA", "CODIGO", "", Variant("ZZ"), "none"},
      {"a null key", "VORNA_PEC.TB_RACA", "ID_TB_RACA", "CODIGO", "", Variant::Null(), "none"},
      {"a null column is empty text", "VORNA_PEC.QUALIDADE_CARCACA",
       "ID_QUALIDADE_CARCACA, ID_TB_ACABAMENTO", "ID_QUALIDADE_CARCACA", "", Variant(3),
       "ID_QUALIDADE_CARCACA=3|ID_TB_ACABAMENTO="},
      {"several rows: the first", "VORNA_PEC.TIPIFICACAO_CARCACA", "DESCRICAO", "ATIVO", "",
       Variant(1), "DESCRICAO=Convexa"},
      {"the condition narrows", "VORNA_PEC.TIPIFICACAO_CARCACA", "DESCRICAO", "ATIVO",
       "ID_TIPIFICACAO_CARCACA > 2", Variant(1), "DESCRICAO=Retilínea"},
  };
  for (const Case& c : cases) {
    auto r = BuscaRegistro(c.tabela, c.colunas, c.chave, c.condicao, c.valor);
    std::string got = r ? "" : "none";
    for (int i = 0; r && i < r->Count(); ++i) {
      const bde::TParam* p = r->Items(i);
      got += (i ? "|" : "") + p->Name() + "=" + p->AsString();
      EXPECT_EQ(p->DataType(), bde::ftString) << c.what;
      EXPECT_EQ(p->ParamType(), bde::ptInputOutput) << c.what;
    }
    EXPECT_EQ(got, c.registro) << c.what;
  }
}

TEST_F(BuscaRegistroTest, TheConditionIsASecondLineInBrackets) {
  bde::StartStatementTrace();
  BuscaRegistro("VORNA_PEC.TB_RACA", "ID_TB_RACA", "CODIGO", "", Variant("NE"));
  BuscaRegistro("VORNA_PEC.TB_RACA", "ID_TB_RACA", "CODIGO", "ID_TB_RACA > 0", Variant("NE"));
  ASSERT_EQ(bde::StatementTrace().size(), 2u);
  EXPECT_EQ(bde::StatementTrace()[0], "SELECT ID_TB_RACA FROM VORNA_PEC.TB_RACA WHERE CODIGO = :1");
  EXPECT_EQ(bde::StatementTrace()[1],
            "SELECT ID_TB_RACA FROM VORNA_PEC.TB_RACA WHERE CODIGO = :1\r\nAND (ID_TB_RACA > 0)");
}

TEST_F(BuscaRegistroTest, ANameThatIsNoNameRunsNothing) {
  struct Case {
    const char* tabela;
    const char* colunas;
    const char* chave;
    const char* argumento;
  } cases[] = {
      {"VORNA_PEC.TB_RACA WHERE 1=1 --", "ID_TB_RACA", "CODIGO", "a tabela"},
      {"VORNA_PEC.TB_RACA", "ID_TB_RACA, (SELECT 1 FROM DUAL)", "CODIGO", "a lista de colunas"},
      {"VORNA_PEC.TB_RACA", "ID_TB_RACA,", "CODIGO", "a lista de colunas"},
      {"VORNA_PEC.TB_RACA", "ID_TB_RACA", "1 = 1 OR CODIGO", "a coluna chave"},
      {"VORNA_PEC..TB_RACA", "ID_TB_RACA", "CODIGO", "a tabela"},
  };
  bde::StartStatementTrace();
  for (const Case& c : cases) {
    try {
      BuscaRegistro(c.tabela, c.colunas, c.chave, "", Variant("NE"));
      ADD_FAILURE() << c.tabela << " / " << c.colunas << " / " << c.chave;
    } catch (const rtl::Exception& e) {
      EXPECT_NE(e.Message().find(c.argumento), std::string::npos) << e.Message();
    }
  }
  EXPECT_TRUE(bde::StatementTrace().empty());
}

TEST_F(BuscaRegistroTest, ADatabaseErrorReachesTheCaller) {
  EXPECT_THROW(BuscaRegistro("VORNA_PEC.NAO_EXISTE", "ID", "CODIGO", "", Variant("NE")),
               std::exception);
}

TEST(EscolheValor, PicksByTheCondition) {
  EXPECT_EQ(EscolheValor(Variant(true), Variant("DESC"), Variant("ASC")).ToString(), "DESC");
  EXPECT_EQ(EscolheValor(Variant(false), Variant("DESC"), Variant("ASC")).ToString(), "ASC");
  EXPECT_EQ(EscolheValor(Variant(0), Variant("DESC"), Variant("ASC")).ToString(), "ASC");
  EXPECT_TRUE(EscolheValor(Variant(true), Variant::Null(), Variant("ASC")).IsNull());
  EXPECT_THROW(EscolheValor(Variant::Null(), Variant("DESC"), Variant("ASC")), rtl::Exception);
  EXPECT_THROW(EscolheValor(Variant("talvez"), Variant("DESC"), Variant("ASC")), rtl::Exception);
}

}  // namespace
}  // namespace tracebeef::test
