// Statements the engine refuses whole or runs whole, by every road into it: a session of its
// own, the data layer's TQuery and erp-sql. After each, the probe table must hold what it held.
#include <string>
#include <vector>

#include "GuardFixture.h"

namespace oraguard {
namespace {

struct Case {
  const char* name;
  std::string sql;
  int code;          // the ORA code it is refused with; 0 when it runs
  const char* rows;  // when it runs: the first column of its rows, joined with ";"
  // erp-sql reads a ';' as the end of one statement and runs the next: it cannot send this text
  // as one statement (its own test covers it).
  bool severalForErpSql = false;
};

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // One statement at a time: nothing after its end, no NUL byte, UTF-8 text.
      {"second_insert_after_semicolon",
       "INSERT INTO VORNA.SONDA (ID, NOME) VALUES (7, 'sete'); INSERT INTO VORNA.SONDA (ID, NOME) "
       "VALUES (8, 'oito')",
       911, nullptr, true},
      {"garbage_after_delete", "DELETE FROM VORNA.SONDA WHERE ID = 2; garbage", 911, nullptr, true},
      {"delete_after_commit", "COMMIT; DELETE FROM VORNA.SONDA", 911, nullptr, true},
      {"delete_after_block", "BEGIN NULL; END; DELETE FROM VORNA.SONDA", 911, nullptr, true},
      {"delete_after_query", "SELECT 1 FROM DUAL;DELETE FROM VORNA.SONDA", 911, nullptr, true},
      {"trailing_semicolon", "SELECT NOME FROM VORNA.SONDA WHERE ID = 1;", 0, "um"},
      {"semicolon_in_literal", "SELECT 'a;b' FROM DUAL", 0, "a;b"},
      {"nul_before_where", std::string("DELETE FROM VORNA.SONDA\0 WHERE ID = 99", 38), 911,
       nullptr},
      {"nul_in_literal", std::string("SELECT 'a\0b' FROM DUAL", 22), 911, nullptr},
      {"lone_lead_byte", "SELECT UPPER('\xC3') FROM DUAL", 911, nullptr},
      {"overlong_slash", "SELECT '\xC0\xAF' FROM DUAL", 911, nullptr},
      {"stray_continuation_byte", "UPDATE VORNA.SONDA SET NOME = '\x80' WHERE ID = 1", 911,
       nullptr},
      {"accented_text", "SELECT UPPER('ação') FROM DUAL", 0, "AÇÃO"},
      {"nested_scalar_subqueries_named_as_written",
       "SELECT * FROM (SELECT (SELECT (SELECT 1 FROM DUAL) FROM DUAL) FROM DUAL) WHERE "
       "\"(SELECT(SELECT1FROMDUAL)FROMDUAL)\" = 1",
       0, "1"},
      // Syntax errors are syntax errors, naming where they are.
      {"where_without_condition", "SELECT 1 FROM DUAL WHERE", 921, nullptr},
      {"update_without_set", "UPDATE VORNA.SONDA", 921, nullptr},
      {"from_without_table", "SELECT 1 FROM", 921, nullptr},
      {"order_by_without_items", "SELECT NOME FROM VORNA.SONDA ORDER BY", 921, nullptr},
      {"decode_of_one_argument", "SELECT DECODE(1) FROM DUAL", 938, nullptr},
      {"greatest_of_nothing", "SELECT GREATEST() FROM DUAL", 938, nullptr},
      {"closing_parenthesis_alone", "SELECT 1) FROM DUAL", 933, nullptr},
      {"index_without_closing_parenthesis", "CREATE INDEX VORNA.IX_SONDA ON VORNA.SONDA (NOME", 907,
       nullptr},
      {"too_many_values", "INSERT INTO VORNA.SONDA (ID) VALUES (9, 'x')", 913, nullptr},
      {"union_of_unequal_columns", "SELECT 1 FROM DUAL UNION SELECT 1, 2 FROM DUAL", 1789, nullptr},
      {"group_function_in_where", "SELECT 1 FROM DUAL WHERE COUNT(*) > 0", 934, nullptr},
      // Refused as Oracle refuses them.
      {"division_by_zero", "SELECT 1 / 0 FROM DUAL", 1476, nullptr},
      {"division_by_zero_on_one_row", "UPDATE VORNA.SONDA SET ID = ID * 10 / (ID - 2)", 1476,
       nullptr},
      {"division_is_exact", "SELECT 7 / 2 * 2 FROM DUAL", 0, "7"},
      {"number_literal_out_of_range", "SELECT 1e400 FROM DUAL", 1426, nullptr},
      {"arithmetic_out_of_range", "SELECT 1e300 * 1e300 FROM DUAL", 1426, nullptr},
      {"text_number_out_of_range", "SELECT TO_NUMBER('1e999') FROM DUAL", 1426, nullptr},
      {"nameless_sequence", "CREATE SEQUENCE", 2277, nullptr},
      {"nameless_role", "CREATE ROLE", 1937, nullptr},
      {"sequence_start_not_a_number", "CREATE SEQUENCE VORNA.SQ_SONDA START WITH abc", 933,
       nullptr},
      {"sequence_increment_zero", "CREATE SEQUENCE VORNA.SQ_SONDA INCREMENT BY 0", 4002, nullptr},
      {"sequence_unknown_option", "CREATE SEQUENCE VORNA.SQ_SONDA START WITH 1 GARBAGE", 933,
       nullptr},
      {"truncate_with_where", "TRUNCATE TABLE VORNA.SONDA WHERE ID = 1", 3291, nullptr},
      {"truncate_without_table", "TRUNCATE VORNA.SONDA", 3290, nullptr},
      {"text_after_for_update", "SELECT NOME FROM VORNA.SONDA FOR UPDATE garbage", 933, nullptr},
      {"for_update_nowait", "SELECT NOME FROM VORNA.SONDA ORDER BY ID FOR UPDATE OF NOME NOWAIT", 0,
       "um;dois;três"},
      {"limit", "SELECT NOME FROM VORNA.SONDA LIMIT 1", 933, nullptr},
      {"insert_or_replace", "INSERT OR REPLACE INTO VORNA.SONDA (ID, NOME) VALUES (1, 'x')", 925,
       nullptr},
      {"on_conflict",
       "INSERT INTO VORNA.SONDA (ID, NOME) VALUES (1, 'x') ON CONFLICT (ID) DO UPDATE SET NOME = "
       "'x'",
       933, nullptr},
      {"returning_rows", "DELETE FROM VORNA.SONDA RETURNING ID", 900, nullptr},
      {"question_mark_parameter", "DELETE FROM VORNA.SONDA WHERE ID = ?", 911, nullptr},
      {"dollar_parameter", "DELETE FROM VORNA.SONDA WHERE ID = $id", 911, nullptr},
      {"bracketed_name", "DELETE FROM [VORNA].SONDA", 911, nullptr},
      {"glob_operator", "DELETE FROM VORNA.SONDA WHERE NOME GLOB 'u*'", 920, nullptr},
      {"double_equals", "DELETE FROM VORNA.SONDA WHERE ID == 1", 936, nullptr},
      {"shift_operator", "SELECT 1 << 2 FROM DUAL", 936, nullptr},
      {"blob_literal", "SELECT x'41' FROM DUAL", 911, nullptr},
      {"hexadecimal_number", "DELETE FROM VORNA.SONDA WHERE ID = 0x2", 911, nullptr},
      // Bounded work: rewriting is linear in the parameters, conversions and calls.
      {"many_parameters_and_conversions",
       "SELECT COUNT(*) FROM VORNA.SONDA WHERE ID IN ('1'" +
           [] {
             std::string r;
             for (int i = 0; i < 5000; ++i)
               r += ", '" + std::to_string(i % 3 + 1) + "', :p" + std::to_string(i);
             return r;
           }() +
           ") AND NOME <> TO_CHAR(SYSDATE) ORDER BY 1",
       0, "3"},
      // Nothing kills the process.
      {"mod_of_smallest_by_minus_one", "SELECT MOD(-9223372036854775808, -1) FROM DUAL", 0, "0"},
      {"parentheses_too_deep",
       "SELECT " + Repeat("(", 5000) + "1" + Repeat(")", 5000) + " FROM DUAL", 900, nullptr},
      {"nvl_too_deep", "SELECT " + Repeat("NVL(", 2000) + "1" + Repeat(", 2)", 2000) + " FROM DUAL",
       900, nullptr},
      {"case_too_deep",
       "SELECT " + Repeat("CASE WHEN 1 = 1 THEN ", 2000) + "1" + Repeat(" END", 2000) +
           " FROM DUAL",
       900, nullptr},
      {"parentheses_within_limit",
       "SELECT " + Repeat("(", 50) + "1" + Repeat(")", 50) + " FROM DUAL", 0, "1"},
      {"signs_too_many", "SELECT " + Repeat("- ", 20000) + "1 FROM DUAL", 900, nullptr},
      {"add_months_past_year_9999", "SELECT ADD_MONTHS(SYSDATE, 1e10) FROM DUAL", 1841, nullptr},
      {"add_months_backwards",
       "SELECT TO_CHAR(ADD_MONTHS(TO_DATE('31/03/2024', 'DD/MM/YYYY'), -13), 'DD/MM/YYYY') FROM "
       "DUAL",
       0, "28/02/2023"},
      {"last_day_of_a_huge_number", "SELECT LAST_DAY(1e300) FROM DUAL", 1841, nullptr},
      {"sysdate_plus_a_huge_number", "SELECT SYSDATE + 1e300 FROM DUAL", 1841, nullptr},
      {"rpad_to_a_huge_length", "SELECT RPAD('x', 9.2e18) FROM DUAL", 1489, nullptr},
      {"lpad_to_two_billion", "SELECT LPAD('x', 2000000000) FROM DUAL", 1489, nullptr},
      {"lpad_to_the_limit", "SELECT LENGTH(LPAD('x', 4000, 'ab')) FROM DUAL", 0, "4000"},
      {"replace_growing_past_any_text",
       "SELECT LENGTH(REPLACE(REPLACE(RPAD('a', 4000, 'a'), 'a', RPAD('b', 4000, 'b')), 'b', "
       "RPAD('c', 4000, 'c'))) FROM DUAL",
       1489, nullptr},
      {"substr_of_a_huge_length", "SELECT SUBSTR('abc', 2, 1e300) FROM DUAL", 0, "bc"},
      {"round_at_a_huge_digit", "SELECT ROUND(7, 1e10), TRUNC(75, -1e10) FROM DUAL", 0, "7"},
      {"chr_of_a_huge_number", "SELECT CHR(1e300) FROM DUAL", 1428, nullptr},
      {"chr_latin1_and_utf8", "SELECT CHR(195) || CHR(50089) || CHR(65) FROM DUAL", 0, "ÃéA"},
      {"chr_of_no_character", "SELECT CHR(49960) FROM DUAL", 29275, nullptr},
  };
  return cases;
}

class GuardCases : public GuardDb {
 protected:
  void Check(const Case& c, const Outcome& o, const char* road) {
    SCOPED_TRACE(std::string(road) + " " + c.name);
    if (c.code) {
      EXPECT_EQ(o.code, c.code) << o.message;
    } else {
      EXPECT_EQ(o.code, 0) << o.message;
      EXPECT_EQ(o.rows, c.rows);
    }
    EXPECT_EQ(Probe(), kProbe) << "the statement ran in part";
  }
};

TEST_F(GuardCases, EachRunsWholeOrIsRefusedOnASession) {
  for (const Case& c : Cases()) Check(c, ByEngine(c.sql), "session");
}

TEST_F(GuardCases, EachRunsWholeOrIsRefusedThroughTheDataLayer) {
  for (const Case& c : Cases()) Check(c, ByDataLayer(c.sql), "TQuery");
}

TEST_F(GuardCases, EachRunsWholeOrIsRefusedThroughErpSql) {
  for (const Case& c : Cases())
    if (!c.severalForErpSql) Check(c, ByErpSql({c.sql}), "erp-sql");
}

// erp-sql reads statements as a script does: several on one line run in turn, each by itself.
TEST_F(GuardDb, ErpSqlRunsSeveralStatementsOfOneLineInTurn) {
  Outcome o = ByErpSql(
      {"INSERT INTO VORNA.SONDA (ID, NOME) VALUES (7, 'sete'); INSERT INTO VORNA.SONDA (ID, NOME) "
       "VALUES (8, 'oito');SELECT COUNT(*) FROM VORNA.SONDA"});
  EXPECT_EQ(o.code, 0) << o.message;
  EXPECT_EQ(o.rows, "1 row(s) affected;COUNT(*);5");
  o = ByErpSql({"DELETE FROM VORNA.SONDA WHERE ID = 7; garbage; DELETE FROM VORNA.SONDA"});
  EXPECT_EQ(o.code, 900) << o.message;
  EXPECT_EQ(Probe(), std::string(kProbe) + ";8=oito");
  o = ByErpSql({"BEGIN NULL; END; DELETE FROM VORNA.SONDA WHERE ID = 8"});
  EXPECT_EQ(o.code, 0) << o.message;
  EXPECT_EQ(Probe(), kProbe);
}

// A bound text is data, but it enters the engine all the same: it must be UTF-8.
TEST_F(GuardDb, BoundTextMustBeUtf8) {
  auto st = host->prepare("SELECT UPPER(:1) FROM DUAL");
  try {
    st->bind(0, ora::Value::text("\xC3"));
    ADD_FAILURE() << "a lone lead byte was bound";
  } catch (const ora::OraError& e) {
    EXPECT_EQ(e.code(), 29275) << e.what();
  }
  st->bind(0, ora::Value::text("ação"));
  st->execute();
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->value(0).asText(), "AÇÃO");
}

// A sequence at the end of its range says so; it never hands out its last value again.
TEST_F(GuardDb, SequencePastItsRangeIsExhausted) {
  host->execute("CREATE SEQUENCE VORNA.SQ_ALTO START WITH 9223372036854775806");
  host->execute("CREATE SEQUENCE VORNA.SQ_BAIXO START WITH -9223372036854775807 INCREMENT BY -1");
  EXPECT_EQ(ByEngine("SELECT VORNA.SQ_ALTO.NEXTVAL FROM DUAL").rows, "9223372036854775806");
  EXPECT_EQ(ByEngine("SELECT VORNA.SQ_ALTO.NEXTVAL FROM DUAL").rows, "9223372036854775807");
  EXPECT_EQ(ByEngine("SELECT VORNA.SQ_BAIXO.NEXTVAL FROM DUAL").rows, "-9223372036854775807");
  EXPECT_EQ(ByEngine("SELECT VORNA.SQ_BAIXO.NEXTVAL FROM DUAL").rows, "-9223372036854775808");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ByEngine("SELECT VORNA.SQ_ALTO.NEXTVAL FROM DUAL").code, 8004);
    EXPECT_EQ(ByEngine("SELECT VORNA.SQ_BAIXO.NEXTVAL FROM DUAL").code, 8004);
  }
  EXPECT_EQ(ByEngine("CREATE SEQUENCE VORNA.SQ_LONGE START WITH 9223372036854775808").code, 4008);
  host->execute("DROP SEQUENCE VORNA.SQ_ALTO");
  host->execute("DROP SEQUENCE VORNA.SQ_BAIXO");
}

}  // namespace
}  // namespace oraguard
