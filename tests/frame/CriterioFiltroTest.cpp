// The grammar of a filter criterion: what the builder writes and what a person writes by hand
// is accepted; anything that could read another table, call a procedure or end the condition
// is refused, naming the refused part.
#include <gtest/gtest.h>

#include <algorithm>

#include "CriterioFiltro.h"
#include "TestDatabase.h"

namespace frame::test {
namespace {

const std::vector<std::string> kCampos = {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "UF",
                                          "DATA_REGISTRO",  "Nome \"X\"",   "VALOR"};

TEST(CriterioFiltroTest, AcceptsTheBuildersOutputAndHandWrittenConditions) {
  struct Case {
    const char* criterio;
    std::vector<std::string> marcadores;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {" \"UF\" = :FILTRO_1 OR  \"UF\" = :FILTRO_2", {"FILTRO_1", "FILTRO_2"}},
      {" \"RAZAO_SOCIAL\" like :FILTRO_3", {"FILTRO_3"}},
      {" \"DATA_REGISTRO\" BETWEEN :FILTRO_1 AND :FILTRO_2", {"FILTRO_1", "FILTRO_2"}},
      {" (  \"UF\" <> :FILTRO_1 AND  \"CODIGO_EMPRESA\" >= :FILTRO_2 ) ", {"FILTRO_1", "FILTRO_2"}},
      {"\"UF\" = 'MS' OR UF IS NULL", {}},
      {"uf = 'GO' AND NOT codigo_empresa IN (1, 2, -3, :FILTRO_1)", {"FILTRO_1"}},
      {"\"Nome \"\"X\"\"\" IS NOT NULL", {}},
      {"UPPER(TRIM(RAZAO_SOCIAL)) LIKE 'A\\%%' ESCAPE '\\'", {}},
      {"SUBSTR(RAZAO_SOCIAL, 1, 3) || 'x' NOT LIKE :a", {"a"}},
      {"NVL(VALOR, 0) * 2 / 3 - 1 + -VALOR > 1.5e2", {}},
      {"TRUNC(DATA_REGISTRO) = TO_DATE('01/02/2024', 'DD/MM/YYYY')", {}},
      {"DATA_REGISTRO >= DATE '2024-02-01' AND TO_CHAR(VALOR) != TO_NUMBER('1')", {}},
      {"VALOR NOT BETWEEN 1 AND 2 AND UF NOT IN ('MS', NULL)", {}},
      {"((UF = :x)) AND :x = :X", {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterio);
    EXPECT_EQ(VerificaCriterio(c.criterio, kCampos), c.marcadores);
  }
}

TEST(CriterioFiltroTest, RefusesWhatIsNoConditionOnTheListsFields) {
  struct Case {
    const char* criterio;
    const char* mensagem;
  } cases[] = {
      {"\"UF\" = 'MS') UNION SELECT SENHA_PDV FROM VORNA_FIS.EMPRESA --",
       "Termo não permitido: UNION"},
      {"UF IN (SELECT UF FROM VORNA_FIN.CIDADE)", "Termo não permitido: SELECT"},
      {"EXISTS (SELECT 1 FROM DUAL)", "Termo não permitido: SELECT"},
      {"UF = VORNA.PKG_VORNA.GET_EMPRESA", "Termo não permitido: VORNA.PKG_VORNA"},
      {"UF = 'MS' -- e o resto", "Termo não permitido: -- e o resto"},
      {"UF = 'MS' /* x */", "Termo não permitido: /* x */"},
      {"UF = 'MS'; DROP TABLE X", "Termo não permitido: ;"},
      {"\"SENHA_PDV\" like :FILTRO_1", "Termo não permitido: \"SENHA_PDV\""},
      {"SENHA_PDV IS NULL", "Termo não permitido: SENHA_PDV"},
      {"\"uf\" = 'MS'", "Termo não permitido: \"uf\""},
      {"(UF = 'MS'", "Parêntese aberto sem fechar"},
      {"UF = 'MS')", "Parêntese fechado sem ter sido aberto"},
      {"UF = ", "O critério termina antes de se completar"},
      {"UF = 'MS", "Termo não permitido: 'MS"},
      {"UF = \"MS", "Termo não permitido: \"MS"},
      {"LENGTH(UF) = 2", "Termo não permitido: LENGTH"},
      {"UF(1) = 2", "Termo não permitido: UF"},
      {"UPPER() = 'A'", "Termo não permitido: )"},
      {"UF = 'MS' MS", "Termo não permitido: MS"},
      {"UF = 'MS' ORDER BY 1", "Termo não permitido: ORDER"},
      {"UF @ 1", "Termo não permitido: @"},
      {"UF IN (UF)", "Termo não permitido: UF"},
      {"CASE WHEN 1 = 1 THEN 1 END = 1", "Termo não permitido: CASE"},
      {"UF = 'a' UNION ALL", "Termo não permitido: UNION"},
  };
  // A long term is named by its first 40 characters, cut between characters.
  std::string longo = "-- ", inicio = "-- ";
  for (int i = 0; i < 42; ++i) longo += "ç";
  for (int i = 0; i < 37; ++i) inicio += "ç";
  const std::string ascii = "-- " + std::string(50, 'x');
  const std::string resumos[][2] = {
      {"UF = 'MS' " + longo, "Termo não permitido: " + inicio + "..."},
      {"UF = 'MS' " + ascii, "Termo não permitido: " + ascii.substr(0, 40) + "..."},
      {"UF = 'MS' " + ascii.substr(0, 40), "Termo não permitido: " + ascii.substr(0, 40)},
  };
  for (const auto& r : resumos) {
    SCOPED_TRACE(r[0]);
    try {
      VerificaCriterio(r[0], kCampos);
      ADD_FAILURE() << "accepted";
    } catch (const ECriterioInvalido& e) {
      EXPECT_EQ(e.Message(), r[1]);
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterio);
    try {
      VerificaCriterio(c.criterio, kCampos);
      ADD_FAILURE() << "accepted";
    } catch (const ECriterioInvalido& e) {
      EXPECT_EQ(e.Message(), c.mensagem);
    }
  }
}

TEST(CriterioFiltroTest, DeepNestingIsRefusedNotOverflowed) {
  const std::string deep = std::string(5000, '(') + "UF = 'MS'" + std::string(5000, ')');
  EXPECT_THROW(VerificaCriterio(deep, kCampos), ECriterioInvalido);
  std::string negado;
  for (int i = 0; i < 5000; ++i) negado += "NOT ";
  EXPECT_THROW(VerificaCriterio(negado + "UF = 'MS'", kCampos), ECriterioInvalido);
  EXPECT_NO_THROW(VerificaCriterio("((((UF = 'MS'))))", kCampos));
}

// What the grammar admits, the database answers: each function a criterion may call, in a
// criterion the check accepts, run as the filter builder runs it (the list's statement around,
// the session as a plug-in opens one) on a row where its Oracle answer selects the row.
using CriterioNoBancoTest = erpdb::test::ErpDbTest;

TEST_F(CriterioNoBancoTest, EveryFunctionTheGrammarAdmitsGivesOraclesAnswer) {
  struct Case {
    const char* funcao;
    const char* criterio;
  } cases[] = {
      {"UPPER", "UPPER(RAZAO_SOCIAL) = 'AÇÃO AGRO'"},
      {"LOWER", "LOWER(RAZAO_SOCIAL) LIKE 'ação%'"},
      {"TRIM", "TRIM(' ' || RAZAO_SOCIAL || ' ') = 'Ação Agro' AND TRIM('  ') IS NULL"},
      {"SUBSTR", "SUBSTR(RAZAO_SOCIAL, -4) = 'Agro' AND SUBSTR(RAZAO_SOCIAL, 1, 2) = 'Aç'"},
      {"NVL", "NVL(VALOR, 0) = 12.5 AND NVL(UF, 'x') = 'x'"},
      {"TRUNC",
       "TRUNC(DATA_REGISTRO, 'MM') = TO_DATE('01/12/2026', 'DD/MM/YYYY') AND TRUNC(DATA_REGISTRO, "
       "'IW') = TO_DATE('14/12/2026', 'DD/MM/YYYY') AND TRUNC(VALOR) = 12"},
      {"TO_CHAR",
       "TO_CHAR(DATA_REGISTRO, 'fmMonth') = 'Dezembro' AND TO_CHAR(DATA_REGISTRO, 'Dy') = 'Qua' "
       "AND "
       "TO_CHAR(VALOR) = '12,5'"},
      {"TO_DATE",
       "DATA_REGISTRO BETWEEN TO_DATE('16 Dezembro 2026', 'DD MONTH YYYY') AND "
       "TO_DATE('16/12/2026 23:59', 'DD/MM/YYYY HH24:MI')"},
      {"TO_NUMBER", "VALOR = TO_NUMBER('12,5') AND TO_NUMBER('1.234,5', '9G999D9') = 1234.5"},
      {"DATE", "TRUNC(DATA_REGISTRO) = DATE '2026-12-16' AND DATA_REGISTRO > DATE '2026-12-15'"},
  };
  const std::vector<std::string> campos = {"RAZAO_SOCIAL", "DATA_REGISTRO", "VALOR", "UF"};
  for (const char* f : FuncoesDoCriterio())
    EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                            [&](const Case& c) { return std::string(c.funcao) == f; }))
        << f << " has no case";
  auto s = Session();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterio);
    EXPECT_NO_THROW(VerificaCriterio(c.criterio, campos));
    const std::string sql =
        "SELECT COUNT(*) FROM (SELECT 'Ação Agro' RAZAO_SOCIAL, TO_DATE('16/12/2026 14:35', "
        "'DD/MM/YYYY HH24:MI') DATA_REGISTRO, 12.5 VALOR, CAST(NULL AS VARCHAR2(2)) UF FROM DUAL) "
        "X where (" +
        std::string(c.criterio) + ")";
    try {
      EXPECT_EQ(s->scalar(sql), ora::Value::integer(1));
    } catch (const ora::OraError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(CriterioFiltroTest, PiecesJoinBackToTheText) {
  const std::string sql =
      "SELECT \"a\"\"b\", 'it''s' FROM t -- x\nWHERE c <> :p /* y */ AND d>=1.5e3";
  std::string joined;
  for (const TPedacoSql& p : DivideSql(sql)) joined += p.Texto;
  EXPECT_EQ(joined, sql);
  EXPECT_EQ(NomeSemAspas("\"a\"\"b\""), "a\"b");
}

}  // namespace
}  // namespace frame::test
