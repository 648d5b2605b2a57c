// One row per Oracle construct: the text, its bound values, and the rows it must give (or, for
// DML, "#n" rows affected), or the ORA code it must fail with.
#include <chrono>
#include <cstdio>
#include <functional>

#include "OraTestDb.h"
#include "ValueText.h"

namespace oratest {
namespace {

using ora::Value;

struct Case {
  const char* name;
  const char* sql;
  std::vector<Value> params;
  const char* expected;  // rows as "a|b;c|d", "NULL" for a null value; nullptr when `code` is set
  int code = 0;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"dual", "SELECT DUMMY FROM DUAL", {}, "X"},
    {"division_is_exact", "SELECT 7 / 2, 1 / 4 * 2, 10 - 6 / 4 / 2 FROM DUAL", {}, "3.5|0.5|9.25"},
    {"date_minus_hours",
     "SELECT ROUND((TRUNC(SYSDATE) - (TRUNC(SYSDATE) - 1/24)) * 24, 6) FROM DUAL",
     {},
     "1"},
    {"nulls_last_ascending", "SELECT ID FROM T1.EMP ORDER BY SALARIO, ID", {}, "1;3;2"},
    {"nulls_first_descending", "SELECT ID FROM T1.EMP ORDER BY SALARIO DESC", {}, "2;3;1"},
    {"nulls_order_kept_when_given",
     "SELECT ID FROM T1.EMP ORDER BY SALARIO NULLS FIRST, ID",
     {},
     "2;1;3"},
    {"nulls_last_in_wrapped_view",
     "SELECT * FROM (SELECT ID FROM T1.EMP ORDER BY SALARIO ASC) X ORDER BY 1 DESC",
     {},
     "3;2;1"},
    {"nvl", "SELECT NVL(SALARIO, 0) FROM T1.EMP WHERE ID = 2", {}, "0"},
    {"nvl2", "SELECT NVL2(SALARIO, 'com', 'sem') FROM T1.EMP ORDER BY ID", {}, "com;sem;com"},
    {"decode_matches_null",
     "SELECT DECODE(SALARIO, NULL, 'sem', 1500.5, 'base', 'outro') FROM T1.EMP ORDER BY ID",
     {},
     "base;sem;outro"},
    {"substr_position_zero", "SELECT SUBSTR('abcdef', 0, 2) FROM DUAL", {}, "ab"},
    {"substr_negative", "SELECT SUBSTR('abcdef', -3) FROM DUAL", {}, "def"},
    {"substr_past_end_is_null", "SELECT SUBSTR('abc', 5) FROM DUAL", {}, "NULL"},
    {"substr_characters", "SELECT SUBSTR('ação', 2, 2) FROM DUAL", {}, "çã"},
    {"instr_occurrence",
     "SELECT INSTR('banana', 'an', 1, 2), INSTR('banana', 'an', -1), INSTR('banana', 'x') FROM "
     "DUAL",
     {},
     "4|4|0"},
    {"length_characters", "SELECT LENGTH('ação') FROM DUAL", {}, "4"},
    {"upper_unicode", "SELECT UPPER('ação é'), LOWER('AÇÃO É') FROM DUAL", {}, "AÇÃO É|ação é"},
    {"concat_null_is_empty", "SELECT 'a' || NULL || 'b' FROM DUAL", {}, "ab"},
    {"concat_empty_is_null", "SELECT 1 FROM DUAL WHERE NULL || '' IS NULL", {}, "1"},
    {"concat_number", "SELECT ID || '-' || NOME FROM T1.EMP WHERE ID = 1", {}, "1-Ana"},
    {"concat_in_function",
     "SELECT UPPER(NOME || 'x') || SUBSTR('yz', 1, 1) FROM T1.EMP WHERE ID = 2",
     {},
     "BRUNOXy"},
    {"empty_literal_is_null", "SELECT 1 FROM DUAL WHERE '' IS NULL", {}, "1"},
    {"empty_bind_is_null", "SELECT COUNT(*) FROM T1.EMP WHERE :1 IS NULL", {T("")}, "3"},
    {"like_case_sensitive", "SELECT COUNT(*) FROM T1.EMP WHERE NOME LIKE 'a%'", {}, "0"},
    {"like_upper", "SELECT NOME FROM T1.EMP WHERE NOME LIKE 'A%' ORDER BY ID", {}, "Ana;Ação"},
    {"like_escape",
     "SELECT 1 FROM DUAL WHERE 'a_b' LIKE 'a\\_b' ESCAPE '\\' AND 'axb' NOT LIKE 'a\\_b' ESCAPE "
     "'\\'",
     {},
     "1"},
    {"trunc_number",
     "SELECT TRUNC(15.79, 1), TRUNC(-2.5), TRUNC(1234, -2) FROM DUAL",
     {},
     "15.7|-2|1200"},
    {"round_half_away",
     "SELECT ROUND(2.5), ROUND(-2.5), ROUND(1.235, 2) FROM DUAL",
     {},
     "3|-3|1.24"},
    {"mod", "SELECT MOD(11, 4), MOD(5, 0), MOD(-7, 2) FROM DUAL", {}, "3|5|-1"},
    {"pad",
     "SELECT LPAD('7', 3, '0'), RPAD('ab', 4, '.'), LPAD('abcdef', 3) FROM DUAL",
     {},
     "007|ab..|abc"},
    {"replace_without_target",
     "SELECT REPLACE('a-b-c', '-'), REPLACE('a-b', '-', '+') FROM DUAL",
     {},
     "abc|a+b"},
    {"greatest_least",
     "SELECT GREATEST(1, 3, 2), LEAST('b', 'a'), GREATEST(1, NULL) FROM DUAL",
     {},
     "3|a|NULL"},
    {"coalesce", "SELECT COALESCE(NULL, NULL, 2) FROM DUAL", {}, "2"},
    {"to_char_date",
     "SELECT TO_CHAR(TO_DATE('15/01/2024', 'DD/MM/YYYY'), 'DD/MM/YYYY') FROM DUAL",
     {},
     "15/01/2024"},
    {"to_char_datetime",
     "SELECT TO_CHAR(TO_DATE('15/01/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY "
     "HH24:MI:SS') FROM DUAL",
     {},
     "15/01/2024 13:45:10"},
    {"to_char_date_column_default_format",
     "SELECT TO_CHAR(ADMISSAO) FROM T1.EMP WHERE ID = 1",
     {},
     "15/01/2024"},
    {"to_char_number_mask", "SELECT TO_CHAR(1234.5, 'FM999G990D00') FROM DUAL", {}, "1,234.50"},
    {"date_difference",
     "SELECT TO_DATE('01/03/2024', 'DD/MM/YYYY') - TO_DATE('28/02/2024', 'DD/MM/YYYY') FROM DUAL",
     {},
     "2"},
    {"date_plus_one",
     "SELECT TO_CHAR(TO_DATE('31/12/2023', 'DD/MM/YYYY') + 1, 'DD/MM/YYYY') FROM DUAL",
     {},
     "01/01/2024"},
    {"trunc_date",
     "SELECT TO_CHAR(TRUNC(TO_DATE('15/01/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS')), 'DD/MM/YYYY "
     "HH24:MI:SS') FROM DUAL",
     {},
     "15/01/2024 00:00:00"},
    {"add_months_last_day",
     "SELECT TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY') FROM DUAL",
     {},
     "29/02/2024"},
    {"to_date_invalid", "SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL", {}, nullptr, 1847},
    {"to_date_garbage", "SELECT TO_DATE('abc', 'DD/MM/YYYY') FROM DUAL", {}, nullptr, 1858},
    {"to_number", "SELECT TO_NUMBER('12.5') FROM DUAL", {}, "12.5"},
    {"to_number_invalid", "SELECT TO_NUMBER('12x') FROM DUAL", {}, nullptr, 1722},
    {"text_key_against_number", "SELECT NOME FROM T1.EMP WHERE ID = :1", {T("1")}, "Ana"},
    {"text_key_reversed", "SELECT NOME FROM T1.EMP E WHERE :1 = E.ID", {T("2")}, "bruno"},
    {"text_key_not_a_number", "SELECT NOME FROM T1.EMP WHERE ID = :1", {T("abc")}, nullptr, 1722},
    {"text_in_list", "SELECT COUNT(*) FROM T1.EMP WHERE ID IN (:1, :2)", {T("1"), T("3")}, "2"},
    // The values of a sub-query after IN meet the sub-query's own columns.
    {"text_in_subquery_after_number",
     "SELECT COUNT(*) FROM T1.EMP WHERE ID IN (SELECT ID FROM T1.EMP WHERE NOME = 'Ana' OR NOME "
     "IN ('bruno', :1))",
     {T("x")},
     "2"},
    {"text_against_date", "SELECT NOME FROM T1.EMP WHERE ADMISSAO = :1", {T("15/01/2024")}, "Ana"},
    {"text_against_date_invalid",
     "SELECT NOME FROM T1.EMP WHERE ADMISSAO = :1",
     {T("15/13/2024")},
     nullptr,
     1843},
    // Literals of two types compare as Oracle compares them: the text converts.
    {"number_against_text_literal",
     "SELECT 1 FROM DUAL WHERE 5 = '5' AND '5.0' = 5 AND 5 IN ('4', '5') AND 5 BETWEEN '4' AND "
     "'6'",
     {},
     "1"},
    {"text_literal_not_a_number", "SELECT 1 FROM DUAL WHERE 'abc' = 3", {}, nullptr, 1722},
    {"number_expression_against_bound_text", "SELECT 1 FROM DUAL WHERE 2 * 3 = :1", {T("6")}, "1"},
    {"text_expression_against_number", "SELECT 1 FROM DUAL WHERE 1 || '0' = 10", {}, "1"},
    {"date_expression_against_text",
     "SELECT 1 FROM DUAL WHERE TRUNC(SYSDATE) > '01/01/2000'",
     {},
     "1"},
    {"text_literals_compare_as_text", "SELECT 1 FROM DUAL WHERE '10' < '9'", {}, "1"},
    {"text_column_against_text_literal", "SELECT ID FROM T1.EMP WHERE \"Código\" = 'A1'", {}, "1"},
    // A date meeting a text function or LIKE is its text in the session's date format.
    {"date_in_text_functions",
     "SELECT UPPER(ADMISSAO), SUBSTR(ADMISSAO, 4, 2), LENGTH(ADMISSAO), INSTR(ADMISSAO, '/2024'), "
     "TRIM(ADMISSAO) FROM T1.EMP WHERE ID = 1",
     {},
     "15/01/2024|01|10|6|15/01/2024"},
    {"date_like", "SELECT NOME FROM T1.EMP WHERE ADMISSAO LIKE '15/01/%'", {}, "Ana"},
    {"date_not_like", "SELECT COUNT(*) FROM T1.EMP WHERE ADMISSAO NOT LIKE '%/01/2024'", {}, "0"},
    {"date_searched_in_wrapped_statement",
     "SELECT ID FROM (select id, admissao from t1.emp)\n/* Clausula WHERE */\nWHERE "
     "LOWER(\"ADMISSAO\") LIKE :1",
     {T("%/01/%")},
     "1"},
    {"number_in_text_function",
     "SELECT LPAD(SALARIO, 8, '*') FROM T1.EMP WHERE ID = 1",
     {},
     "**1500.5"},
    {"inline_view_quoted_column",
     "SELECT * FROM (SELECT ID, NOME FROM T1.EMP) WHERE \"ID\" = :1",
     {T("2")},
     "2|bruno"},
    {"inline_view_order_by_quoted",
     "SELECT * FROM (\nselect id, nome from t1.emp\n)\n/* Clausula WHERE */\n/* Clausula ORDER BY "
     "*/\nORDER BY \"NOME\"",
     {},
     "1|Ana;3|Ação;2|bruno"},
    {"named_parameter_twice",
     "SELECT COUNT(*) FROM T1.EMP WHERE ID = :id OR ID = :ID + 1",
     {I(1)},
     "2"},
    {"package_function_without_parentheses", "SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL", {}, "NULL"},
    {"package_function_lower_case", "select t1.pkg_teste.dobro(21) x from dual", {}, "42"},
    {"package_function_with_column",
     "SELECT T1.Pkg_Teste.Saudacao(NOME) FROM T1.EMP WHERE ID = 1",
     {},
     "Olá Ana"},
    {"package_function_inside_nvl", "SELECT NVL(T1.PKG_TESTE.GET_VALOR, 0) V FROM DUAL", {}, "0"},
    {"package_function_unknown", "SELECT T1.PKG_TESTE.NADA(1) FROM DUAL", {}, nullptr, 904},
    {"schema_table_column_stays_column",
     "SELECT T1.EMP.NOME FROM T1.EMP WHERE T1.EMP.ID = 3",
     {},
     "Ação"},
    {"sequence_nextval", "SELECT T1.SQ_EMP.NEXTVAL SEQUENCIAL FROM DUAL", {}, "10"},
    {"sequence_mixed_case", "SELECT t1.Sq_Emp.NEXTVAL, T1.SQ_EMP.CURRVAL FROM DUAL", {}, "10|10"},
    {"sequence_missing", "SELECT T1.SQ_NADA.NEXTVAL FROM DUAL", {}, nullptr, 2289},
    {"currval_before_nextval", "SELECT T1.SQ_EMP.CURRVAL FROM DUAL", {}, nullptr, 8002},
    {"minus", "SELECT ID FROM T1.EMP MINUS SELECT ID FROM T1.EMP WHERE ID > 1", {}, "1"},
    {"rowid_selectable", "SELECT COUNT(ROWID) FROM T1.EMP", {}, "3"},
    {"unknown_table", "SELECT * FROM T1.NADA", {}, nullptr, 942},
    {"quoted_name_naming_nothing", "SELECT \"Inexistente\" FROM T1.EMP", {}, nullptr, 904},
    {"unknown_column", "SELECT NADA FROM T1.EMP", {}, nullptr, 904},
    {"syntax_error", "SELECT FROM WHERE", {}, nullptr, 933},
    {"outer_join",
     "SELECT E.ID, I.DESCRICAO FROM T1.EMP E, T1.ITEM I WHERE E.ID = I.EMP_ID(+) ORDER BY E.ID",
     {},
     "1|NULL;2|NULL;3|item"},
    {"outer_join_in_or_refused",
     "SELECT 1 FROM T1.EMP E, T1.ITEM I WHERE E.ID = I.EMP_ID(+) OR E.ID = 1",
     {},
     nullptr,
     1719},
    {"unterminated_literal", "SELECT 'abc FROM DUAL", {}, nullptr, 900},
    // Shapes of the statements the screens build around a caller's statement.
    {"rights_triple",
     "SELECT NVL(t1.pkg_teste.get_VALOR,0) NO_INSERT, NVL(T1.PKG_TESTE.Get_Valor,0) NO_UPDATE from "
     "DUAL",
     {},
     "0|0"},
    {"session_rows", "select * from t1.sessao where name like '*BDE*%' order by n_value", {}, ""},
    {"wrapped_with_markers",
     "SELECT T.*  FROM (\nselect id, nome from t1.emp where id = 1\n) T \n/* Clausula WHERE */\n/* "
     "Clausula ORDER BY */",
     {},
     "1|Ana"},
    {"wrapped_test_statement", "SELECT * FROM ( select id from t1.emp) X where 1 = 0", {}, ""},
    {"ordering_with_direction_comment",
     "SELECT * FROM (select id, nome from t1.emp) X\n/* Clausula ORDER BY */\nORDER BY \"ID\" DESC "
     "/* ORDER DESC */",
     {},
     "3|Ação;2|bruno;1|Ana"},
    {"concat_with_blanks",
     "select e.id ||' '|| e.nome descricao, upper(e.nome) nome from t1.emp e where id = :id",
     {I(1)},
     "1 Ana|ANA"},
    {"quoted_aliases_in_filter",
     "SELECT * FROM (select trunc(e.id) \"Código\", e.nome \"Descrição\" from t1.emp e)\n/* "
     "Clausula WHERE */\nWHERE \"Descrição\" LIKE :1",
     {T("%An%")},
     "1|Ana"},
    {"text_against_inline_view_expression",
     "SELECT * FROM (select trunc(e.id) \"Código\", e.nome from t1.emp e) V WHERE V.\"Código\" = "
     ":1",
     {T("2")},
     "2|bruno"},
    {"concat_precedence", "SELECT 1 + 2 || 'x' FROM DUAL", {}, "3x"},
    // DML
    {"delete_without_from", "DELETE T1.EMP WHERE ID = 2", {}, "#1"},
    // Date arithmetic out of the range of dates is refused where it is stored or compared.
    {"date_arithmetic_stored", "UPDATE T1.EMP SET ADMISSAO = ADMISSAO + 30 WHERE ID = 1", {}, "#1"},
    {"date_arithmetic_out_of_range_stored",
     "UPDATE T1.EMP SET ADMISSAO = SYSDATE + 1e300 WHERE ID = 1",
     {},
     nullptr,
     1841},
    {"date_arithmetic_out_of_range_inserted",
     "INSERT INTO T1.EMP (ID, NOME, ADMISSAO) VALUES (9, 'x', SYSDATE - 1e300)",
     {},
     nullptr,
     1841},
    {"date_arithmetic_out_of_range_compared",
     "SELECT COUNT(*) FROM T1.EMP WHERE ADMISSAO < SYSDATE + 1e300",
     {},
     nullptr,
     1841},
    // Oracle's years run from 4712 BC to 9999 without a year 0; YYYY shows a year BC unsigned.
    {"date_year_zero_refused", "SELECT TO_DATE('01/01/0000') FROM DUAL", {}, nullptr, 1841},
    {"date_year_zero_refused_with_mask",
     "SELECT TO_DATE('0000-06-01', 'YYYY-MM-DD') FROM DUAL",
     {},
     nullptr,
     1841},
    {"date_before_christ_from_months",
     "SELECT TO_CHAR(ADD_MONTHS(TO_DATE('15/03/2020'), -24245), 'DD/MM/YYYY') FROM DUAL",
     {},
     "15/10/0002"},
    {"date_year_1_bc_follows_1_ad",
     "SELECT TO_CHAR(TO_DATE('01/01/0001') - 1, 'DD/MM/YYYY') FROM DUAL",
     {},
     "31/12/0001"},
    {"date_first_day_of_oracle",
     "SELECT TO_CHAR(ADD_MONTHS(TO_DATE('01/01/2020'), -(2019 + 4712) * 12), 'DD/MM/YYYY') FROM "
     "DUAL",
     {},
     "01/01/4712"},
    {"date_before_oracle_refused",
     "SELECT ADD_MONTHS(TO_DATE('01/01/2020'), -(2019 + 4712) * 12 - 1) FROM DUAL",
     {},
     nullptr,
     1841},
    {"date_past_9999_refused",
     "SELECT ADD_MONTHS(TO_DATE('31/12/9999'), 1) FROM DUAL",
     {},
     nullptr,
     1841},
    {"update_dual", "UPDATE DUAL SET DUMMY = DUMMY", {}, "#1"},
    {"insert_text_into_number",
     "INSERT INTO T1.EMP (ID, NOME) VALUES (:1, :2)",
     {T("7"), T("Zé")},
     "#1"},
    {"insert_text_not_number",
     "INSERT INTO T1.EMP (ID, NOME) VALUES (:1, :2)",
     {T("7a"), T("Zé")},
     nullptr,
     1722},
    {"insert_text_into_date",
     "INSERT INTO T1.EMP (ID, NOME, ADMISSAO) VALUES (8, 'Y', :1)",
     {T("01/02/2024")},
     "#1"},
    {"update_text_into_number",
     "UPDATE T1.EMP SET SALARIO = :1 WHERE ID = :2",
     {T("99.5"), T("2")},
     "#1"},
    {"unique_violated", "INSERT INTO T1.EMP (ID, NOME) VALUES (9, 'Ana')", {}, nullptr, 1},
    {"primary_key_violated", "INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'Novo')", {}, nullptr, 1},
    {"not_null_violated", "INSERT INTO T1.EMP (ID) VALUES (9)", {}, nullptr, 1400},
    {"null_number_key", "INSERT INTO T1.EMP (ID, NOME) VALUES (NULL, 'X')", {}, nullptr, 1400},
    {"null_integer_key", "INSERT INTO T1.ITEM (ID) VALUES (NULL)", {}, nullptr, 1400},
    {"varchar_too_large",
     "INSERT INTO T1.EMP (ID, NOME) VALUES (9, 'abcdefghijklmnopqrstuvwxyz')",
     {},
     nullptr,
     12899},
    {"varchar_size_in_characters",
     "INSERT INTO T1.EMP (ID, NOME, \"Código\") VALUES (9, 'x', 'ççççç')",
     {},
     "#1"},
    {"number_precision", "UPDATE T1.EMP SET SALARIO = 123456789 WHERE ID = 1", {}, nullptr, 1438},
    {"parent_key_missing", "INSERT INTO T1.ITEM (ID, EMP_ID) VALUES (1, 99)", {}, nullptr, 2291},
    {"child_record_found", "DELETE FROM T1.EMP WHERE ID = 3", {}, nullptr, 2292},
    {"truncate", "TRUNCATE TABLE T1.ITEM", {}, "#1"},
    {"ansi_date_compares", "SELECT ID FROM T1.EMP WHERE ADMISSAO = DATE '2024-01-15'", {}, "1"},
    {"ansi_date_no_blank", "SELECT ID FROM T1.EMP WHERE ADMISSAO < DATE'2024-1-16'", {}, "1"},
    {"ansi_date_shown",
     "SELECT TO_CHAR(DATE '2024-02-29', 'DD/MM/YYYY'), DATE '2010-01-31' + 1 - DATE "
     "'2010-01-01' FROM DUAL",
     {},
     "29/02/2024|31"},
    {"ansi_date_inserted",
     "INSERT INTO T1.EMP (ID, NOME, ADMISSAO) VALUES (9, 'X', DATE '2010-01-01')",
     {},
     "#1"},
    {"ansi_timestamp",
     "SELECT TO_CHAR(TIMESTAMP '2010-01-01 10:05:09', 'DD/MM/YYYY HH24:MI:SS'), "
     "TO_CHAR(TIMESTAMP '2010-01-01 00:00:00.000', 'HH24:MI') FROM DUAL",
     {},
     "01/01/2010 10:05:09|00:00"},
    {"ansi_date_other_form", "SELECT DATE '15/01/2024' FROM DUAL", {}, nullptr, 1861},
    {"ansi_date_with_time", "SELECT DATE '2010-01-01 10:00:00' FROM DUAL", {}, nullptr, 1861},
    {"ansi_date_empty", "SELECT DATE '' FROM DUAL", {}, nullptr, 1861},
    {"ansi_date_year_zero", "SELECT DATE '0000-01-01' FROM DUAL", {}, nullptr, 1841},
    {"ansi_date_bad_month", "SELECT DATE '2010-13-01' FROM DUAL", {}, nullptr, 1843},
    {"ansi_date_bad_day", "SELECT DATE '2023-02-29' FROM DUAL", {}, nullptr, 1847},
    {"ansi_timestamp_bad_hour",
     "SELECT TIMESTAMP '2010-01-01 24:00:00' FROM DUAL",
     {},
     nullptr,
     1850},
    {"ansi_timestamp_fraction",
     "SELECT TIMESTAMP '2010-01-01 10:00:00.5' FROM DUAL",
     {},
     nullptr,
     900},
};

class DialectCase : public OraTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    OraTest::SetUp();
    db->execute(
        "INSERT INTO T1.EMP (ID, NOME, SALARIO, ADMISSAO, \"Código\") VALUES "
        "(1, 'Ana', 1500.5, TO_DATE('15/01/2024', 'DD/MM/YYYY'), 'A1')");
    db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (2, 'bruno')");
    db->execute("INSERT INTO T1.EMP (ID, NOME, SALARIO) VALUES (3, 'Ação', 2000)");
    db->execute("INSERT INTO T1.ITEM (ID, EMP_ID, DESCRICAO) VALUES (10, 3, 'item')");
  }
};

TEST_P(DialectCase, GivesTheOracleResult) {
  const Case& c = GetParam();
  expectCase(c.sql, c.params, c.expected, c.code);
}

INSTANTIATE_TEST_SUITE_P(Oracle, DialectCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nesting up to the stated limit runs in every form, the heaviest per level included; one level
// more is refused with the message that states the limit, and a huge depth is refused at once.
class NestingTest : public OraTest {};

TEST_F(NestingTest, RunsUpToTheStatedLimitAndRefusesBeyondIt) {
  auto times = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  struct Form {
    const char* name;
    int eighthsPerStep;  // a sub-query is two levels, a parenthesis right inside another an eighth
    std::function<std::string(int)> sql;
  } forms[] = {
      {"parentheses", 8,
       [&](int n) { return "SELECT " + times("(1 + ", n) + "1" + times(")", n) + " FROM DUAL"; }},
      {"parentheses right inside each other", 1,
       [&](int n) {
         return "SELECT COUNT(*) FROM T1.EMP WHERE ID > 0 AND ID IN (SELECT 1 FROM DUAL " +
                std::string("WHERE (") + times("(", n - 24) + "1 = 1" + times(")", n - 24) + "))";
       }},
      {"CASE", 8,
       [&](int n) {
         return "SELECT " + times("CASE WHEN 1 = 1 AND 2 > 1 THEN 1 + ", n) + "1" +
                times(" ELSE 0 END", n) + " FROM DUAL";
       }},
      {"concatenation", 8,
       [&](int n) {
         return "SELECT " + times("('a' || ", n) + "'b'" + times(")", n) + " FROM DUAL";
       }},
      {"scalar sub-queries", 16,
       [&](int n) {
         return "SELECT " + times("(SELECT ", n) + "1" + times(" FROM DUAL)", n) + " FROM DUAL";
       }},
      {"IN sub-queries with conditions", 16,
       [&](int n) {
         return "SELECT COUNT(*) FROM T1.EMP WHERE ID > 0 AND ID IN " +
                times("(SELECT ID FROM T1.EMP E, DUAL D WHERE ID > 0 AND ID IN ", n - 1) +
                "(SELECT 1 FROM DUAL" + times(")", n);
       }},
  };
  const int limit = 10 * 8;
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    const int deepest = limit / f.eighthsPerStep;
    try {
      db->execute(f.sql(deepest));
    } catch (const ora::OraError& e) {
      ADD_FAILURE() << e.what() << " [" << e.detail() << "]";
    }
    try {
      db->execute(f.sql(deepest + 1));
      ADD_FAILURE() << "one level too deep was run";
    } catch (const ora::OraError& e) {
      EXPECT_EQ(std::string(e.what()),
                "ORA-00900: invalid SQL statement: nested deeper than 10 levels of parentheses, "
                "sub-queries or CASE (a sub-query counts as two, a parenthesis right inside "
                "another as an eighth)");
    }
  }
  const auto started = std::chrono::steady_clock::now();
  expectOraCode(*db, "SELECT " + times("(", 100000) + "1" + times(")", 100000) + " FROM DUAL", 900);
  expectOraCode(*db, "SELECT " + times("CASE WHEN 1 = 1 THEN ", 20000) + "1 FROM DUAL", 900);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// A pattern as long as Oracle's longest text matches; one past the engine's limit (a word of
// accented letters is two bytes a letter) fails with an error that says so, as does a bad ESCAPE.
TEST_F(OraTest, LikePatternsWithinTheLimitMatchAndOthersFailClearly) {
  const char* like = "SELECT COUNT(*) FROM DUAL WHERE :1 LIKE :2";
  std::string text(32766, 'a');
  std::vector<Value> fits = {Value::text(text), Value::text(text + "%")};
  EXPECT_EQ(db->scalar(like, fits).asInteger(), 1);
  std::string accented;
  for (int i = 0; i < 32767; ++i) accented += "ç";
  std::vector<Value> tooLong = {Value::text("x"), Value::text("%" + accented + "%")};
  try {
    db->scalar(like, tooLong);
    ADD_FAILURE() << "no error";
  } catch (const ora::OraError& e) {
    EXPECT_EQ(std::string(e.what()),
              "ORA-01704: string literal too long: a LIKE pattern holds at most 50000 bytes");
  }
  expectOraCode(*db, "SELECT 1 FROM DUAL WHERE 'a' LIKE 'a' ESCAPE 'xy'", 1425);
}

}  // namespace
}  // namespace oratest
