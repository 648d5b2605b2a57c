// Anonymous blocks, transactions across schemas, and sequences outside the transaction.
#include "OraTestDb.h"

namespace oratest {
namespace {

using ora::Value;

class BlockTest : public OraTest {
 protected:
  std::int64_t count(ora::Connection& c, const char* table) {
    return c.scalar(std::string("SELECT COUNT(*) FROM ") + table).asInteger();
  }
};

TEST_F(BlockTest, RunsProcedureCallsAndDmlWithNamedParameters) {
  auto st = db->prepare(
      "BEGIN T1.PKG_TESTE.SET_VALOR(:valor); INSERT INTO T1.EMP (ID, NOME) VALUES (:id, 'B'); "
      "T1.PKG_TESTE.GRAVA(:id + 1, 'C'); END;");
  ASSERT_EQ(st->paramCount(), 2);
  st->bind(st->paramIndex("VALOR"), Value::integer(5));
  st->bind(st->paramIndex("id"), Value::integer(1));
  st->execute();
  EXPECT_EQ(db->state().get("PKG_TESTE.VALOR"), Value::integer(5));
  EXPECT_EQ(count(*db, "T1.EMP"), 2);
  EXPECT_FALSE(db->inTransaction());
}

TEST_F(BlockTest, AcceptsOneLineBlocksWithoutSeparatorsAndCallsWithoutParentheses) {
  db->execute("INSERT INTO T1.SESSAO (NAME) VALUES ('x')");
  db->state().set("PKG_TESTE.VALOR", Value::integer(1));
  db->execute("BEGIN  T1.ZERA;  DELETE T1.SESSAO;END;");
  EXPECT_TRUE(db->state().get("PKG_TESTE.VALOR").isNull());
  EXPECT_EQ(count(*db, "T1.SESSAO"), 0);
  db->execute("begin null; end;");
}

TEST_F(BlockTest, ArgumentsAreExpressionsEvaluatedThroughSql) {
  db->execute("BEGIN T1.PKG_TESTE.SET_VALOR(:a * 2 + T1.PKG_TESTE.DOBRO(1) || ''); END;",
              std::vector<Value>{Value::integer(3)});
  EXPECT_EQ(db->scalar("SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL"), Value::text("8"));
}

TEST_F(BlockTest, AFailingStatementUndoesTheWholeBlockAndKeepsItsCode) {
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in a transaction" : "autocommit");
    db->execute("DELETE FROM T1.EMP");
    if (inTransaction) {
      db->startTransaction();
      db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (100, 'antes')");
    }
    try {
      db->execute(
          "BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); T1.PKG_TESTE.GRAVA(2, 'B'); "
          "T1.PKG_TESTE.FALHA; INSERT INTO T1.EMP (ID, NOME) VALUES (3, 'C'); END;");
      FAIL() << "the block must fail";
    } catch (const ora::OraError& e) {
      EXPECT_EQ(e.code(), 20001);
      EXPECT_NE(std::string(e.what()).find("CTB_ONLINE"), std::string::npos);
    }
    EXPECT_EQ(count(*db, "T1.EMP"), inTransaction ? 1 : 0);
    EXPECT_EQ(db->inTransaction(), inTransaction);
    if (inTransaction) db->commit();
  }
}

TEST_F(BlockTest, ACommitInsideTheBlockKeepsWhatCameBefore) {
  EXPECT_THROW(db->execute("BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); COMMIT; "
                           "INSERT INTO T1.EMP (ID, NOME) VALUES (2, 'A'); END;"),
               ora::OraError);
  auto other = connect();
  EXPECT_EQ(count(*other, "T1.EMP"), 1);
}

TEST_F(BlockTest, RefusesWhatItCannotRunBeforeRunningAnything) {
  struct Bad {
    const char* sql;
    int code;
  } cases[] = {
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); T1.PKG_TESTE.NADA; END;", 6550},
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); T1.PKG_TESTE.SET_VALOR; END;", 6550},
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); T1.PKG_TESTE.DOBRO(1); END;", 6550},
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); x := 1; END;", 900},
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); IF 1 = 1 THEN NULL; END IF; END;",
       900},
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A');", 900},
  };
  for (const auto& c : cases) expectOraCode(*db, c.sql, c.code);
  EXPECT_EQ(count(*db, "T1.EMP"), 0);
}

TEST_F(BlockTest, ATransactionAcrossSchemasRollsBackAsAWhole) {
  db->startTransaction();
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A')");
  db->execute("INSERT INTO T2.DEPT (ID, NOME) VALUES (1, 'D')");
  EXPECT_TRUE(db->inTransaction());
  db->rollback();
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(count(*db, "T1.EMP"), 0);
  EXPECT_EQ(count(*db, "T2.DEPT"), 0);
}

TEST_F(BlockTest, ATransactionAcrossSchemasCommitsAsAWhole) {
  db->startTransaction();
  EXPECT_THROW(db->startTransaction(), ora::OraError);
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A')");
  db->execute("INSERT INTO T2.DEPT (ID, NOME) VALUES (1, 'D')");
  db->execute("COMMIT");
  EXPECT_FALSE(db->inTransaction());
  auto other = connect();
  EXPECT_EQ(count(*other, "T1.EMP"), 1);
  EXPECT_EQ(count(*other, "T2.DEPT"), 1);
}

TEST_F(BlockTest, EachStatementCommitsByItselfOutsideATransaction) {
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A')");
  auto other = connect();
  EXPECT_EQ(count(*other, "T1.EMP"), 1);
  db->execute("ROLLBACK");
  EXPECT_EQ(count(*other, "T1.EMP"), 1);
}

TEST_F(BlockTest, SequencesAreNotUndoneByARollback) {
  db->startTransaction();
  EXPECT_EQ(db->scalar("SELECT T1.SQ_EMP.NEXTVAL FROM DUAL"), Value::integer(10));
  db->rollback();
  EXPECT_EQ(db->scalar("SELECT T1.SQ_EMP.NEXTVAL FROM DUAL"), Value::integer(15));
  auto other = connect();
  EXPECT_EQ(other->scalar("SELECT T1.SQ_EMP.NEXTVAL FROM DUAL"), Value::integer(20));
  EXPECT_EQ(db->scalar("SELECT T1.SQ_EMP.CURRVAL FROM DUAL"), Value::integer(15));
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (T1.SQ_EMP.NEXTVAL, 'A')");
  EXPECT_EQ(db->scalar("SELECT ID FROM T1.EMP"), Value::integer(25));
  expectOraCode(*db, "CREATE SEQUENCE T1.SQ_EMP", 955);
  db->execute("DROP SEQUENCE T1.SQ_EMP");
  expectOraCode(*db, "SELECT T1.SQ_EMP.NEXTVAL FROM DUAL", 2289);
}

}  // namespace
}  // namespace oratest
