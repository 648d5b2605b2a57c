// One row per Oracle construct: the text, its bound values, and the rows it must give (or, for
// DML, "#n" rows affected), or the ORA code it must fail with.
#include <chrono>
#include <cstdio>
#include <functional>

#include "DialectCases.h"
#include "OraTestDb.h"
#include "ValueText.h"

namespace oratest {
namespace {

using dialect::Case;
using dialect::kCases;
using ora::Value;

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
