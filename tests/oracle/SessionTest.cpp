// What belongs to one session: its private tables, its package state, its clock and its NLS.
#include <cmath>
#include <fstream>
#include <iterator>

#include "OraTestDb.h"

namespace oratest {
namespace {

using ora::Value;

class SessionTest : public OraTest {};

bool anyFileHolds(const std::filesystem::path& dir, const std::string& needle) {
  for (const auto& f : std::filesystem::recursive_directory_iterator(dir)) {
    std::ifstream in(f.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.find(needle) != std::string::npos) return true;
  }
  return false;
}

TEST_F(SessionTest, SessionTablesArePrivateAndNeverReachAFile) {
  auto other = connect();
  db->execute("insert into t1.sessao (name, c_value, n_value) values ('*BDE*SERVER', :1, 1)",
              std::vector<Value>{Value::text("segredo-da-sessao")});
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T1.SESSAO WHERE NAME LIKE '*BDE*%'"),
            Value::integer(1));
  EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM T1.SESSAO"), Value::integer(0));
  EXPECT_FALSE(anyFileHolds(dir, "segredo-da-sessao"));
  db = connect();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T1.SESSAO"), Value::integer(0));
}

TEST_F(SessionTest, PackageStateBelongsToTheSession) {
  auto other = connect();
  db->execute("BEGIN T1.PKG_TESTE.SET_VALOR(1); END;");
  other->execute("BEGIN T1.PKG_TESTE.SET_VALOR(2); END;");
  EXPECT_EQ(db->scalar("SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL"), Value::integer(1));
  EXPECT_EQ(other->scalar("SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL"), Value::integer(2));
  EXPECT_NE(db->id(), other->id());
}

TEST_F(SessionTest, SysdateFollowsTheClockOffsetInWholeSeconds) {
  double now = db->scalar("SELECT SYSDATE FROM DUAL").asReal();
  db->setClockOffset(2 * 86400.0 + 3600);
  double later = db->scalar("SELECT SYSDATE FROM DUAL").asReal();
  EXPECT_NEAR(later - now, 2 + 1.0 / 24, 5.0 / 86400);
  double secs = later * 86400;
  EXPECT_NEAR(secs, std::round(secs), 1e-3);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DUAL WHERE SYSDATE + 1 > SYSDATE"), Value::integer(1));
  EXPECT_EQ(db->scalar("SELECT TRUNC(SYSDATE) FROM DUAL").asReal(), std::floor(later));
}

TEST_F(SessionTest, TextConvertsByTheSessionNls) {
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A')");
  db->state().set("NLS_NUMERIC_CHARACTERS", Value::text(",."));
  db->execute("UPDATE T1.EMP SET SALARIO = :1 WHERE ID = :2",
              std::vector<Value>{Value::text("12,5"), Value::text("1")});
  EXPECT_EQ(db->scalar("SELECT SALARIO FROM T1.EMP"), Value::real(12.5));
  EXPECT_EQ(db->scalar("SELECT TO_CHAR(SALARIO) FROM T1.EMP"), Value::text("12,5"));
  EXPECT_EQ(db->scalar("SELECT 'R$ ' || SALARIO FROM T1.EMP"), Value::text("R$ 12,5"));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T1.EMP WHERE SALARIO = :1",
                       std::vector<Value>{Value::text("12,50")}),
            Value::integer(1));
  expectOraCode(*db, "UPDATE T1.EMP SET SALARIO = :1", 1722,
                std::vector<Value>{Value::text("12.5")});
  expectOraCode(*db, "SELECT TO_NUMBER('1,2,3') FROM DUAL", 1722);
}

// Where a number or a date meets text (a text function, ||, LIKE) it is the text the session's
// NLS gives it.
TEST_F(SessionTest, NumbersAndDatesMeetTextInTheSessionForm) {
  db->execute(
      "INSERT INTO T1.EMP (ID, NOME, SALARIO, ADMISSAO) VALUES (1, 'A', 12.5, "
      "TO_DATE('10/08/2024', 'DD/MM/YYYY'))");
  db->state().set("NLS_NUMERIC_CHARACTERS", Value::text(",."));
  struct Case {
    const char* sql;
    Value expected;
  };
  const Case cases[] = {
      {"SELECT TRIM(SALARIO) FROM T1.EMP", Value::text("12,5")},
      {"SELECT COUNT(*) FROM T1.EMP WHERE SALARIO LIKE '12,5%'", Value::integer(1)},
      {"SELECT UPPER(ADMISSAO) FROM T1.EMP", Value::text("10/08/2024")},
      {"SELECT COUNT(*) FROM T1.EMP WHERE ADMISSAO LIKE '10/08/%'", Value::integer(1)},
      {"SELECT ADMISSAO || '' FROM T1.EMP", Value::text("10/08/2024")},
  };
  for (const Case& k : cases) EXPECT_EQ(db->scalar(k.sql), k.expected) << k.sql;
  db->state().set("NLS_DATE_FORMAT", Value::text("YYYY-MM-DD"));
  EXPECT_EQ(db->scalar("SELECT LOWER(ADMISSAO) FROM T1.EMP"), Value::text("2024-08-10"));
}

// A statement's text is its translation's, so two statements of one text share that string
// (and their column descriptions) exactly when the second came from the session's cache.
TEST_F(SessionTest, TheTranslationCacheKeepsWhatIsUsedAndNeverAPassword) {
  auto cached = [&](const std::string& sql, const ora::Statement& held) {
    auto again = db->prepare(sql);
    return &again->sql() == &held.sql();
  };
  const std::string hotSql = "SELECT ID, NOME FROM T1.EMP WHERE ID = :1";
  const std::string onceSql = "SELECT NOME FROM T1.EMP WHERE ID = :1";
  auto hot = db->prepare(hotSql);
  auto once = db->prepare(onceSql);
  {
    auto again = db->prepare(hotSql);
    EXPECT_EQ(&again->sql(), &hot->sql());
    EXPECT_EQ(&again->column(1), &hot->column(1));
    EXPECT_EQ(again->column(1).name, "NOME");
  }
  for (int i = 0; i < 2500; ++i) {
    db->prepare("SELECT " + std::to_string(i) + " FROM DUAL");
    if (i % 100 == 0) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(cached(hotSql, *hot));
    }
  }
  EXPECT_TRUE(cached(hotSql, *hot));
  EXPECT_FALSE(cached(onceSql, *once));  // the least recently used went

  const std::string roleSql = "SET ROLE VORNA_TESTE IDENTIFIED BY \"Role-Pw-1\"";
  auto role = db->prepare(roleSql);
  EXPECT_FALSE(cached(roleSql, *role));
}

}  // namespace
}  // namespace oratest
