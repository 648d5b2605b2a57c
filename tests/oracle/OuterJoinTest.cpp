// Oracle's outer-join operator (+) over a small company register: companies, states, accounts
// and countries. One row per statement shape: the rows it must give, or the ORA code it must
// fail with.
#include <cstdio>

#include "OraTestDb.h"
#include "ValueText.h"

namespace oratest {
namespace {

using ora::Value;

struct JoinCase {
  const char* name;
  const char* sql;
  const char* expected;  // rows as "a|b;c|d", "NULL" for a null value; nullptr when `code` is set
  int code = 0;
  std::vector<Value> params = {};
};

void PrintTo(const JoinCase& c, std::ostream* os) {
  *os << c.name;
}

// Companies 1 and 2 match everything but an account now and then; 3 has a state that does not
// exist; 4 an account that does not exist and no country.
class OuterJoin : public OraTest {
 protected:
  void SetUp() override {
    OraTest::SetUp();
    const char* sql[] = {
        "CREATE TABLE T1.CIA (COD NUMBER(10) PRIMARY KEY, NOME VARCHAR2(30), UF CHAR(2), "
        "CONTA NUMBER(10), CONTA2 NUMBER(10), PAIS NUMBER(5))",
        "CREATE TABLE T1.UF (UF CHAR(2) PRIMARY KEY, NOME VARCHAR2(30))",
        "CREATE TABLE T2.CONTA (ID NUMBER(10) PRIMARY KEY, EMPRESA NUMBER(10), "
        "DESCRICAO VARCHAR2(30), ATIVA NUMBER(1))",
        "CREATE TABLE T2.PAIS (ID NUMBER(5) PRIMARY KEY, NOME VARCHAR2(30))",
        "INSERT INTO T1.CIA VALUES (1, 'Alfa', 'SP', 10, 11, 55)",
        "INSERT INTO T1.CIA VALUES (2, 'Beta', 'MG', NULL, 12, 55)",
        "INSERT INTO T1.CIA VALUES (3, 'Gama', 'XX', 10, NULL, 55)",
        "INSERT INTO T1.CIA VALUES (4, 'Delta', 'SP', 99, NULL, NULL)",
        "INSERT INTO T1.UF VALUES ('SP', 'São Paulo')",
        "INSERT INTO T1.UF VALUES ('MG', 'Minas Gerais')",
        "INSERT INTO T2.CONTA VALUES (10, 1, 'Caixa', 1)",
        "INSERT INTO T2.CONTA VALUES (11, 1, 'Bancos', 0)",
        "INSERT INTO T2.CONTA VALUES (12, 2, 'Fornecedores', 1)",
        "INSERT INTO T2.PAIS VALUES (55, 'Brasil')",
    };
    for (const char* s : sql) db->execute(s);
  }

  std::string rows(const std::string& sql, const std::vector<Value>& params = {}) {
    auto st = db->prepare(sql);
    for (size_t i = 0; i < params.size(); ++i) st->bind(static_cast<int>(i), params[i]);
    st->execute();
    return vorna::test::RowsText(*st);
  }
};

const JoinCase kJoinCases[] = {
    {"one_join",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, T2.CONTA K WHERE C.CONTA = K.ID(+) ORDER BY C.COD",
     "1|Caixa;2|NULL;3|Caixa;4|NULL"},
    {"outer_table_listed_first",
     "SELECT C.COD, K.DESCRICAO FROM T2.CONTA K, T1.CIA C WHERE K.ID(+) = C.CONTA ORDER BY C.COD",
     "1|Caixa;2|NULL;3|Caixa;4|NULL"},
    {"blanks_in_the_operator",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, T2.CONTA K WHERE C.CONTA = K.ID (+) AND "
     "K.ATIVA( + ) = 1 ORDER BY C.COD",
     "1|Caixa;2|NULL;3|Caixa;4|NULL"},
    {"two_aliases_of_one_table",
     "SELECT C.COD, K1.DESCRICAO, K2.DESCRICAO FROM T1.CIA C, T2.CONTA K1, T2.CONTA K2 "
     "WHERE C.CONTA = K1.ID(+) AND C.CONTA2 = K2.ID(+) ORDER BY C.COD",
     "1|Caixa|Bancos;2|NULL|Fornecedores;3|Caixa|NULL;4|NULL|NULL"},
    {"two_conditions_on_one_table",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, T2.CONTA K WHERE C.COD = K.EMPRESA(+) AND "
     "C.CONTA = K.ID(+) ORDER BY C.COD",
     "1|Caixa;2|NULL;3|NULL;4|NULL"},
    {"constant_condition_joins",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, T2.CONTA K WHERE C.CONTA2 = K.ID(+) AND "
     "K.ATIVA(+) = 1 ORDER BY C.COD",
     "1|NULL;2|Fornecedores;3|NULL;4|NULL"},
    {"constant_parameter_joins",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, T2.CONTA K WHERE C.CONTA2 = K.ID(+) AND "
     "K.ATIVA(+) = :ativa ORDER BY C.COD",
     "1|NULL;2|Fornecedores;3|NULL;4|NULL",
     0,
     {Value::text("1")}},
    {"condition_without_operator_filters",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, T2.CONTA K WHERE C.CONTA2 = K.ID(+) AND "
     "K.ATIVA = 1 ORDER BY C.COD",
     "2|Fornecedores"},
    {"missing_row_found_by_is_null",
     "SELECT C.COD FROM T1.CIA C, T2.CONTA K WHERE C.CONTA = K.ID(+) AND K.ID IS NULL "
     "ORDER BY C.COD",
     "2;4"},
    {"inner_and_outer_mixed",
     "SELECT C.COD, U.NOME, K.DESCRICAO, P.NOME FROM T1.CIA C, T2.CONTA K, T1.UF U, T2.PAIS P "
     "WHERE C.CONTA = K.ID(+) AND C.UF = U.UF AND P.ID = C.PAIS ORDER BY C.COD",
     "1|São Paulo|Caixa|Brasil;2|Minas Gerais|NULL|Brasil"},
    {"chained_outer_joins",
     "SELECT C.COD, D.NOME FROM T1.CIA D, T2.CONTA K, T1.CIA C WHERE C.CONTA = K.ID(+) AND "
     "K.EMPRESA = D.COD(+) ORDER BY C.COD",
     "1|Alfa;2|NULL;3|Alfa;4|NULL"},
    {"table_names_as_qualifiers",
     "SELECT CIA.COD, CONTA.DESCRICAO FROM T1.CIA, T2.CONTA WHERE CIA.CONTA = CONTA.ID(+) "
     "ORDER BY 1",
     "1|Caixa;2|NULL;3|Caixa;4|NULL"},
    {"schema_qualified_columns",
     "SELECT T1.CIA.COD, T2.CONTA.DESCRICAO FROM T1.CIA, T2.CONTA "
     "WHERE T1.CIA.CONTA = T2.CONTA.ID(+) ORDER BY 1",
     "1|Caixa;2|NULL;3|Caixa;4|NULL"},
    {"unqualified_columns",
     "select cod, descricao from t1.cia, t2.conta where conta = id(+) order by cod",
     "1|Caixa;2|NULL;3|Caixa;4|NULL"},
    {"between_beside_the_join",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, T2.CONTA K WHERE C.CONTA = K.ID(+) AND "
     "C.COD BETWEEN 2 AND 3 ORDER BY C.COD",
     "2|NULL;3|Caixa"},
    {"parenthesized_conditions",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, T2.CONTA K WHERE (C.CONTA = K.ID(+) AND "
     "K.ATIVA(+) = 1) AND (C.COD < 3 OR C.COD = 4) ORDER BY C.COD",
     "1|Caixa;2|NULL;4|NULL"},
    {"inline_view_outer_joined",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, (SELECT ID, DESCRICAO FROM T2.CONTA WHERE "
     "ATIVA = 1) K WHERE C.CONTA2 = K.ID(+) ORDER BY C.COD",
     "1|NULL;2|Fornecedores;3|NULL;4|NULL"},
    {"outer_join_inside_inline_view",
     "SELECT V.COD, V.DESCRICAO, U.NOME FROM (SELECT C.COD, C.UF, K.DESCRICAO FROM T1.CIA C, "
     "T2.CONTA K WHERE C.CONTA = K.ID(+)) V, T1.UF U WHERE V.UF = U.UF ORDER BY V.COD",
     "1|Caixa|São Paulo;2|NULL|Minas Gerais;4|NULL|São Paulo"},
    {"wrapped_by_the_screens",
     "SELECT * FROM (\nSELECT C.COD, U.NOME UF_NOME, K.DESCRICAO FROM T1.CIA C, T1.UF U, "
     "T2.CONTA K WHERE C.UF = U.UF AND C.CONTA = K.ID(+)\n) X\n/* Clausula WHERE */\nWHERE "
     "X.COD <> 4\n/* Clausula ORDER BY */\nORDER BY \"UF_NOME\", \"COD\"",
     "2|Minas Gerais|NULL;1|São Paulo|Caixa"},
    {"wrapped_ordered_by_outer_column",
     "SELECT * FROM (select c.cod, k.descricao from t1.cia c, t2.conta k where c.conta2 = "
     "k.id(+)) X\n/* Clausula WHERE */\nWHERE \"DESCRICAO\" IS NOT NULL\n/* Clausula ORDER BY "
     "*/\nORDER BY \"DESCRICAO\" DESC",
     "2|Fornecedores;1|Bancos"},
    {"union_branches",
     "SELECT C.COD, K.DESCRICAO FROM T1.CIA C, T2.CONTA K WHERE C.CONTA = K.ID(+) AND C.COD <= 2 "
     "UNION ALL SELECT D.COD, J.DESCRICAO FROM T1.CIA D, T2.CONTA J WHERE D.CONTA2 = J.ID(+) AND "
     "D.COD >= 3 ORDER BY 1",
     "1|Caixa;2|NULL;3|NULL;4|NULL"},
    {"subquery_with_its_own_join",
     "SELECT C.NOME FROM T1.CIA C WHERE C.COD IN (SELECT D.COD FROM T1.CIA D, T2.CONTA K WHERE "
     "D.CONTA = K.ID(+) AND K.ID IS NULL) ORDER BY C.COD",
     "Beta;Delta"},
    {"correlated_subquery_in_select_list",
     "SELECT C.COD, (SELECT COUNT(K.ID) FROM T1.CIA D, T2.CONTA K WHERE D.COD = C.COD AND "
     "D.CONTA2 = K.ID(+)) FROM T1.CIA C ORDER BY C.COD",
     "1|1;2|1;3|0;4|0"},
    // What Oracle refuses, with its codes.
    {"operator_in_or", "SELECT 1 FROM T1.CIA C, T2.CONTA K WHERE C.CONTA = K.ID(+) OR C.COD = 1",
     nullptr, 1719},
    {"operator_in_in",
     "SELECT 1 FROM T1.CIA C, T2.CONTA K WHERE C.CONTA = K.ID(+) AND K.ATIVA(+) IN (0, 1)", nullptr,
     1719},
    {"outer_joined_to_two_tables",
     "SELECT 1 FROM T1.CIA C, T1.CIA D, T2.CONTA K WHERE C.CONTA = K.ID(+) AND "
     "D.CONTA2 = K.ID(+)",
     nullptr, 1417},
    {"outer_joined_to_each_other",
     "SELECT 1 FROM T1.CIA C, T2.CONTA K WHERE C.CONTA = K.ID(+) AND C.COD(+) = K.EMPRESA", nullptr,
     1416},
    {"two_outer_tables_in_one_condition",
     "SELECT 1 FROM T1.CIA C, T2.CONTA K WHERE C.CONTA(+) = K.ID(+)", nullptr, 1468},
    {"outer_joined_to_a_subquery",
     "SELECT 1 FROM T1.CIA C, T2.CONTA K WHERE C.CONTA = K.ID(+) AND "
     "K.ATIVA(+) = (SELECT 1 FROM DUAL)",
     nullptr, 1799},
    {"mixed_with_ansi_join",
     "SELECT 1 FROM T1.CIA C JOIN T1.UF U ON U.UF = C.UF, T2.CONTA K WHERE C.CONTA = K.ID(+)",
     nullptr, 25156},
    {"ambiguous_unqualified_column",
     "SELECT 1 FROM T1.CIA C, T1.UF U WHERE C.COD = 1 AND UF(+) = 'SP'", nullptr, 918},
    // What this engine refuses, naming the construct.
    {"operator_in_select_list", "SELECT K.ID(+) FROM T2.CONTA K", nullptr, 900},
    {"operator_in_dml", "DELETE FROM T2.CONTA K WHERE K.ID(+) = 1", nullptr, 900},
    {"joined_to_no_table", "SELECT 1 FROM T1.CIA C, T2.CONTA K WHERE K.ATIVA(+) = 1", nullptr, 900},
    {"qualifier_outside_from", "SELECT 1 FROM T1.CIA C WHERE C.CONTA = X.ID(+)", nullptr, 900},
};

class OuterJoinCase : public OuterJoin, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(OuterJoinCase, GivesTheOracleResult) {
  const JoinCase& c = GetParam();
  if (!c.expected) {
    expectOraCode(*db, c.sql, c.code, c.params);
    return;
  }
  try {
    EXPECT_EQ(rows(c.sql, c.params), c.expected) << db->lastTranslation();
  } catch (const ora::OraError& e) {
    FAIL() << e.what() << " [" << e.detail() << "]";
  }
}

INSTANTIATE_TEST_SUITE_P(Oracle, OuterJoinCase, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The company list's shape: one table read under twenty aliases, two inner joins; each company
// that passes the inner joins appears once.
TEST_F(OuterJoin, ManyAliasesKeepOneRowPerCompany) {
  std::string select = "SELECT C.COD", from = " FROM T1.CIA C, T1.UF U, T2.PAIS P",
              where = " WHERE C.UF = U.UF AND P.ID = C.PAIS";
  for (int i = 0; i < 20; ++i) {
    std::string k = "K" + std::to_string(i);
    if (i == 0 || i == 19) select += ", " + k + ".DESCRICAO";
    from += ", T2.CONTA " + k;
    where += " AND C." + std::string(i % 2 ? "CONTA2" : "CONTA") + " = " + k + ".ID(+)";
  }
  EXPECT_EQ(rows(select + from + where + " ORDER BY C.COD"), "1|Caixa|Bancos;2|NULL|Fornecedores")
      << db->lastTranslation();
}

}  // namespace
}  // namespace oratest
