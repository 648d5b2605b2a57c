// Column names as Oracle gives them, column kinds and sizes, and error texts without values.
#include <algorithm>

#include "OraTestDb.h"

namespace oratest {
namespace {

using ora::Kind;
using ora::Value;

class NamesAndKinds : public OraTest {
 protected:
  struct Expect {
    const char* name;
    Kind kind;
    int size = 0;
  };
  void expectColumns(const char* sql, std::vector<Expect> cols) {
    auto st = db->prepare(sql);
    ASSERT_EQ(st->columnCount(), static_cast<int>(cols.size())) << sql;
    for (size_t i = 0; i < cols.size(); ++i) {
      const auto& c = st->column(static_cast<int>(i));
      EXPECT_EQ(c.name, cols[i].name) << sql << " column " << i;
      EXPECT_EQ(c.kind, cols[i].kind) << sql << " column " << c.name;
      EXPECT_EQ(c.size, cols[i].size) << sql << " column " << c.name;
    }
  }
};

TEST_F(NamesAndKinds, UnquotedNamesFoldToUpperCaseAndQuotedOnesStay) {
  expectColumns("select i.*,\n       substr(i.descricao, 1, 250) descricao\n  from t1.item i",
                {{"ID", Kind::Number},
                 {"EMP_ID", Kind::Number},
                 {"DESCRICAO", Kind::Varchar, 300},
                 {"SIGLA", Kind::Char, 2},
                 {"DESCRICAO", Kind::Varchar, 250}});
  expectColumns("select count(*), nvl(salario, 0), sysdate, 'abc', emp.nome || 'x' from t1.emp",
                {{"COUNT(*)", Kind::Number},
                 {"NVL(SALARIO,0)", Kind::Number},
                 {"SYSDATE", Kind::Date},
                 {"'ABC'", Kind::Varchar, 3},
                 {"EMP.NOME||'X'", Kind::Varchar}});
  expectColumns("select nome \"Nome Completo\", \"Código\", id as Chave from t1.emp",
                {{"Nome Completo", Kind::Varchar, 20},
                 {"Código", Kind::Varchar, 5},
                 {"CHAVE", Kind::Number}});
}

TEST_F(NamesAndKinds, KindsComeFromDeclaredTypesAndExpressions) {
  auto st = db->prepare("SELECT E.*, ROWID FROM T1.EMP E");
  ASSERT_EQ(st->columnCount(), 7);
  const auto& id = st->column(0);
  EXPECT_EQ(id.kind, Kind::Number);
  EXPECT_EQ(id.precision, 10);
  EXPECT_EQ(id.scale, 0);
  EXPECT_EQ(id.schema, "T1");
  EXPECT_EQ(id.table, "EMP");
  EXPECT_EQ(id.column, "ID");
  EXPECT_EQ(st->column(2).precision, 10);
  EXPECT_EQ(st->column(2).scale, 2);
  EXPECT_EQ(st->column(3).kind, Kind::Date);
  EXPECT_EQ(st->column(5).kind, Kind::Blob);
  EXPECT_EQ(st->column(6).kind, Kind::RowId);
  expectColumns(
      "SELECT TRUNC(ADMISSAO) D1, ADMISSAO + 1 D2, ADMISSAO - ADMISSAO N1, TO_DATE('01/01/2024') "
      "D3, "
      "T1.PKG_TESTE.SAUDACAO(NOME) S, T1.PKG_TESTE.DOBRO(ID) N2, TO_CHAR(ID) S2, UPPER(NOME) S3, "
      "DECODE(ID, 1, 'um', 'outro') S4, CASE WHEN ID = 1 THEN SYSDATE END D4, :1 U FROM T1.EMP",
      {{"D1", Kind::Date},
       {"D2", Kind::Date},
       {"N1", Kind::Number},
       {"D3", Kind::Date},
       {"S", Kind::Varchar},
       {"N2", Kind::Number},
       {"S2", Kind::Varchar},
       {"S3", Kind::Varchar, 20},
       {"S4", Kind::Varchar, 2},
       {"D4", Kind::Date},
       {"U", Kind::Unknown}});
  expectColumns("SELECT * FROM (SELECT SUBSTR(NOME, 1, 5) CURTO, NOME FROM T1.EMP) X",
                {{"CURTO", Kind::Varchar, 5}, {"NOME", Kind::Varchar, 20}});
}

TEST_F(NamesAndKinds, ErrorTextsNameTheObjectAndNeverTheValues) {
  const std::string secret = "valor-secreto-123456789";
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'Ana')");
  struct Case {
    const char* sql;
    std::vector<Value> params;
    const char* text;
  } cases[] = {
      {"INSERT INTO T1.EMP (ID, NOME) VALUES (2, 'Ana')",
       {},
       "ORA-00001: unique constraint (T1.UK_EMP_NOME) violated"},
      {"INSERT INTO T1.EMP (ID, NOME) VALUES (:1, :2)",
       {Value::integer(2), Value::text("")},
       "ORA-01400: cannot insert NULL into (\"T1\".\"EMP\".\"NOME\")"},
      {"INSERT INTO T1.EMP (ID, NOME) VALUES (:1, :2)",
       {Value::integer(2), Value::text(secret)},
       "ORA-12899: value too large for column \"T1\".\"EMP\".\"NOME\" (maximum: 20)"},
      {"SELECT ID FROM T1.EMP WHERE ID = :1", {Value::text(secret)}, "ORA-01722: invalid number"},
      {"SELECT \"nomex\" FROM T1.EMP", {}, "ORA-00904: \"nomex\": invalid identifier"},
  };
  for (const auto& c : cases) {
    try {
      db->execute(c.sql, c.params);
      ADD_FAILURE() << "no error: " << c.sql;
    } catch (const ora::OraError& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
      EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos);
      EXPECT_EQ(e.detail().find(secret), std::string::npos);
    }
  }
}

// A delete that child rows block names the foreign key that holds them (the child table for one
// declared without a name), and leaves the session's work as it was.
TEST_F(NamesAndKinds, ADeleteBlockedByChildRowsNamesTheirKey) {
  db->execute(
      "CREATE TABLE T1.NOTA (ID NUMBER PRIMARY KEY, EMP_ID NUMBER CONSTRAINT FK_NOTA_EMP "
      "REFERENCES T1.EMP (ID))");
  db->execute(
      "CREATE TABLE T1.PAGAMENTO (ID NUMBER PRIMARY KEY, EMP_ID NUMBER, "
      "CONSTRAINT FK_PAGAMENTO_EMP FOREIGN KEY (EMP_ID) REFERENCES T1.EMP (ID))");
  for (int id : {1, 2, 3, 4})
    db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (" + std::to_string(id) + ", 'E" +
                std::to_string(id) + "')");
  db->execute("INSERT INTO T1.ITEM (ID, EMP_ID) VALUES (1, 1)");
  db->execute("INSERT INTO T1.NOTA (ID, EMP_ID) VALUES (1, 2)");
  db->execute("INSERT INTO T1.PAGAMENTO (ID, EMP_ID) VALUES (1, 3)");
  struct Case {
    const char* sql;
    const char* text;
  };
  const Case cases[] = {
      {"DELETE FROM T1.EMP WHERE ID = :1", "(T1.ITEM)"},
      {"DELETE T1.EMP WHERE ID = :1", "(T1.FK_NOTA_EMP)"},
      {"BEGIN DELETE FROM T1.EMP WHERE ID = :1; END;", "(T1.FK_PAGAMENTO_EMP)"},
  };
  db->startTransaction();
  db->execute("DELETE FROM T1.EMP WHERE ID = 4");
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(cases[n].sql);
    std::vector<Value> id{Value::integer(static_cast<std::int64_t>(n) + 1)};
    try {
      db->execute(cases[n].sql, id);
      FAIL() << "no error";
    } catch (const ora::OraError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("ORA-02292: integrity constraint ") +
                                           cases[n].text + " violated - child record found");
    }
  }
  EXPECT_TRUE(db->inTransaction());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T1.EMP"), Value::integer(3));
  // The checks are immediate again: a child without its parent still fails at once.
  expectOraCode(*db, "INSERT INTO T1.NOTA (ID, EMP_ID) VALUES (2, 4)", 2291);
  db->rollback();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T1.EMP"), Value::integer(4));
}

TEST_F(NamesAndKinds, AnUntranslatableStatementSaysWhatAndRunsNothing) {
  try {
    db->execute("INSERT INTO T1.EMP (ID, NOME) SELECT 1, 'x' FROM DUAL WHERE ROWNUM = 1");
    FAIL();
  } catch (const ora::TranslateError& e) {
    EXPECT_EQ(e.code(), 900);
    EXPECT_NE(std::string(e.what()).find("ROWNUM"), std::string::npos);
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T1.EMP"), Value::integer(0));
}

TEST_F(NamesAndKinds, TheTraceShowsEachStep) {
  auto steps = db->translationSteps("select t1.sq_emp.nextval || sysdate from dual where 'a' = :x");
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().first, "strip comments");
  EXPECT_NE(steps.back().second.find("ORA_NEXTVAL('T1.SQ_EMP')"), std::string::npos);
  EXPECT_NE(steps.back().second.find("ORA_CONCAT("), std::string::npos);
  EXPECT_NE(steps.back().second.find("?1"), std::string::npos);
}

TEST_F(NamesAndKinds, TheTraceShowsTheSetOperatorAndLockSteps) {
  auto steps = db->translationSteps("select id from t1.emp minus select id from t1.emp for update");
  auto step = std::find_if(steps.begin(), steps.end(),
                           [](const auto& s) { return s.first == "MINUS and FOR UPDATE"; });
  ASSERT_NE(step, steps.end());
  EXPECT_NE(step->second.find("EXCEPT"), std::string::npos) << step->second;
  EXPECT_EQ(step->second.find("UPDATE"), std::string::npos) << step->second;
  EXPECT_TRUE(std::any_of(steps.begin(), steps.end(),
                          [](const auto& s) { return s.first == "refuse CONNECT BY and ROWNUM"; }));
}

TEST_F(NamesAndKinds, ValuesRoundTripWithTheirTypes) {
  ora::Bytes photo{0, 1, 2, 255};
  db->execute("INSERT INTO T1.EMP (ID, NOME, SALARIO, FOTO) VALUES (:1, :2, :3, :4)",
              std::vector<Value>{Value::integer(1), Value::text("Zoë"), Value::real(10.25),
                                 Value::blob(photo)});
  auto st = db->prepare("SELECT ID, NOME, SALARIO, FOTO, ADMISSAO FROM T1.EMP");
  st->execute();
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->value(0), Value::integer(1));
  EXPECT_EQ(st->value(1), Value::text("Zoë"));
  EXPECT_EQ(st->value(2), Value::real(10.25));
  EXPECT_EQ(st->value(3), Value::blob(photo));
  EXPECT_TRUE(st->value(4).isNull());
  EXPECT_FALSE(st->next());
  EXPECT_THROW(st->value(0), ora::OraError);
  // The same text prepared again reuses the statement; both can run at once.
  auto a = db->prepare("SELECT ID FROM T1.EMP");
  auto b = db->prepare("SELECT ID FROM T1.EMP");
  a->execute();
  b->execute();
  EXPECT_TRUE(a->next());
  EXPECT_TRUE(b->next());
}

}  // namespace
}  // namespace oratest
