// Anonymous blocks, package calls and session tables on the server, with the embedded back
// end's meaning (BlockTest.cpp): the block is one statement, a COMMIT inside commits, package
// state and session rows belong to their session.
#include <span>
#include <string>
#include <vector>

#include "PgFixture.h"
#include "ServerDb.h"
#include "pg/ServerRoutines.h"

namespace {

using ora::Value;
using pgtest::I;
using pgtest::T;

// Two procedures of the server only, beside the test package: one sets the session's NLS
// numeric characters as VORNA.SET_NLS_PARAMETERS does, one fails after setting the package's
// value, which its failure keeps (ServerRoutines.h).
void registerServerProcedures() {
  static const bool done = [] {
    auto unused = [](ora::Connection&, std::span<const Value>) {};
    ora::Registry::instance().addProcedure({"T1.PKG_TESTE.SET_NLS", 1, 1, unused});
    ora::Registry::instance().addProcedure({"T1.PKG_TESTE.FALHA_GUARDANDO", 1, 1, unused});
    return true;
  }();
  (void)done;
}

class ServerBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    registerServerProcedures();
    using ora::pg::routineName;
    server.admin->exec("CREATE FUNCTION " + routineName("T1.PKG_TESTE.SET_NLS") +
                       "(v text) RETURNS text[] LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                       "set_config('vorna.nls_numeric_characters', coalesce(v, ''), false); "
                       "RETURN NULL; END $$");
    server.admin->exec("CREATE FUNCTION " + routineName("T1.PKG_TESTE.FALHA_GUARDANDO") +
                       "(v text) RETURNS text[] LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                       "set_config('vorna.pkg_teste.valor', v, false); RETURN "
                       "ARRAY['ORA-20002: guardado', 'vorna.pkg_teste.valor', v]; END $$");
  }
  ora::Connection& db() { return *server.session; }
  std::int64_t count(ora::Connection& c, const char* table) {
    return c.scalar(std::string("SELECT COUNT(*) FROM ") + table).asInteger();
  }
  servertest::ServerDb server;
};

TEST_F(ServerBlock, RunsProcedureCallsAndDmlWithNamedParameters) {
  auto st = db().prepare(
      "BEGIN T1.PKG_TESTE.SET_VALOR(:valor); INSERT INTO T1.EMP (ID, NOME) VALUES (:id, 'B'); "
      "T1.PKG_TESTE.GRAVA(:id + 1, 'C'); END;");
  ASSERT_EQ(st->paramCount(), 2);
  st->bind(st->paramIndex("VALOR"), I(5));
  st->bind(st->paramIndex("id"), I(1));
  st->execute();
  EXPECT_EQ(db().scalar("SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL"), I(5));
  EXPECT_EQ(count(db(), "T1.EMP"), 2);
  EXPECT_FALSE(db().inTransaction());
  // Arguments are expressions the server evaluates, package functions among them.
  db().execute("BEGIN T1.PKG_TESTE.SET_VALOR(:a * 2 + T1.PKG_TESTE.DOBRO(1)); END;",
               std::vector<Value>{I(3)});
  EXPECT_EQ(db().scalar("SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL"), I(8));
  // The developer's trace shows the statements inside a block as well.
  auto steps = db().translationSteps("BEGIN T1.PKG_TESTE.SET_VALOR(:a * 2); END;");
  ASSERT_FALSE(steps.empty());
  EXPECT_NE(steps.back().second.find("$1 * 2"), std::string::npos) << steps.back().second;
  // A bound number with a fraction reaches the procedure as the number it is.
  db().execute("BEGIN T1.PKG_TESTE.SET_VALOR(:1); END;", std::vector<Value>{Value::real(2.5)});
  EXPECT_EQ(db().scalar("SELECT T1.PKG_TESTE.DOBRO(T1.PKG_TESTE.GET_VALOR) FROM DUAL").asReal(),
            5.0);
}

TEST_F(ServerBlock, AFailingStatementUndoesTheWholeBlockAndKeepsItsCode) {
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in a transaction" : "autocommit");
    db().execute("DELETE FROM T1.EMP");
    if (inTransaction) {
      db().startTransaction();
      db().execute("INSERT INTO T1.EMP (ID, NOME) VALUES (100, 'antes')");
    }
    ora::OraError e = pgtest::errorOf([&] {
      db().execute(
          "BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); T1.PKG_TESTE.GRAVA(2, 'B'); "
          "T1.PKG_TESTE.FALHA; INSERT INTO T1.EMP (ID, NOME) VALUES (3, 'C'); END;");
    });
    EXPECT_EQ(e.code(), 20001);
    EXPECT_NE(std::string(e.what()).find("CTB_ONLINE"), std::string::npos) << e.what();
    EXPECT_EQ(count(db(), "T1.EMP"), inTransaction ? 1 : 0);
    EXPECT_EQ(db().inTransaction(), inTransaction);
    if (inTransaction) db().commit();
  }
  // A statement of the block that the server refuses undoes the block as well.
  EXPECT_EQ(pgtest::errorOf([&] {
              db().execute(
                  "BEGIN T1.PKG_TESTE.GRAVA(7, 'D'); INSERT INTO T1.EMP (ID, NOME) VALUES (7, "
                  "'E'); END;");
            }).code(),
            1);
  EXPECT_EQ(count(db(), "T1.EMP"), 1);
}

TEST_F(ServerBlock, ACommitInsideTheBlockKeepsWhatCameBefore) {
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in a transaction" : "autocommit");
    db().execute("DELETE FROM T1.EMP");
    if (inTransaction) db().startTransaction();
    EXPECT_EQ(pgtest::errorOf([&] {
                db().execute(
                    "BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); COMMIT; "
                    "INSERT INTO T1.EMP (ID, NOME) VALUES (2, 'A'); END;");
              }).code(),
              1);
    EXPECT_FALSE(db().inTransaction());
    auto other = server.connect();
    EXPECT_EQ(count(*other, "T1.EMP"), 1);
  }
  // ROLLBACK inside undoes what came before and goes on.
  db().execute(
      "BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (2, 'B'); ROLLBACK; INSERT INTO T1.EMP (ID, "
      "NOME) VALUES (3, 'C'); END;");
  EXPECT_EQ(db().scalar("SELECT SUM(ID) FROM T1.EMP"), I(4));
}

TEST_F(ServerBlock, RefusesWhatItCannotRunBeforeRunningAnything) {
  struct Bad {
    const char* sql;
    int code;
  } cases[] = {
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); T1.PKG_TESTE.NADA; END;", 6550},
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); T1.PKG_TESTE.SET_VALOR; END;", 6550},
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); T1.PKG_TESTE.DOBRO(1); END;", 6550},
      {"BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); x := 1; END;", 900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(pgtest::errorOf([&] { db().execute(c.sql); }).code(), c.code);
  }
  EXPECT_EQ(count(db(), "T1.EMP"), 0);
}

TEST_F(ServerBlock, PackageStateAndSessionRowsBelongToTheirSession) {
  auto other = server.connect();
  db().execute("BEGIN T1.PKG_TESTE.SET_VALOR(7); END;");
  db().execute("INSERT INTO T1.SESSAO (NAME, N_VALUE) VALUES ('*BDE*x', 1)");
  EXPECT_TRUE(other->scalar("SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL").isNull());
  EXPECT_EQ(count(*other, "T1.SESSAO"), 0);
  EXPECT_EQ(count(db(), "t1.sessao"), 1);

  // The rows a session table gives are described as the embedded back end describes them.
  auto st = db().prepare("SELECT s.* FROM T1.SESSAO s");
  st->execute();
  ASSERT_EQ(st->columnCount(), 3);
  EXPECT_EQ(st->column(2).name, "N_VALUE");
  EXPECT_EQ(st->column(2).kind, ora::Kind::Number);
  EXPECT_EQ(st->column(1).size, 200);
  EXPECT_EQ(st->column(0).schema, "T1");
  EXPECT_EQ(st->column(0).table, "SESSAO");
  st.reset();

  db().execute("BEGIN  T1.ZERA;  DELETE T1.SESSAO;END;");
  EXPECT_TRUE(db().scalar("SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL").isNull());
  EXPECT_EQ(count(db(), "T1.SESSAO"), 0);
  db().execute("begin null; end;");
}

// The client converts by the NLS settings the server session has, which a procedure may change.
TEST_F(ServerBlock, TheSessionsNlsFollowsWhatItsProceduresSet) {
  db().execute("BEGIN T1.PKG_TESTE.SET_NLS(',.'); END;");
  EXPECT_EQ(db().state().get("NLS_NUMERIC_CHARACTERS"), T(",."));
  EXPECT_EQ(db().decimalSeparator(), ',');
  db().execute("BEGIN T1.PKG_TESTE.SET_VALOR(:1); END;", std::vector<Value>{T("2,5")});
  EXPECT_EQ(db().scalar("SELECT T1.PKG_TESTE.DOBRO(T1.PKG_TESTE.GET_VALOR) FROM DUAL").asReal(),
            5.0);
  EXPECT_EQ(pgtest::errorOf([&] {
              db().execute("BEGIN T1.PKG_TESTE.SET_VALOR(:1); END;",
                           std::vector<Value>{T("1.234,5")});
            }).code(),
            6502);
  // A block that fails takes back the settings it changed, on both sides.
  EXPECT_EQ(pgtest::errorOf([&] {
              db().execute("BEGIN T1.PKG_TESTE.SET_NLS('.,'); T1.PKG_TESTE.FALHA; END;");
            }).code(),
            20001);
  EXPECT_EQ(db().decimalSeparator(), ',');
  db().execute("BEGIN T1.PKG_TESTE.SET_NLS(NULL); END;");
  EXPECT_TRUE(db().state().get("NLS_NUMERIC_CHARACTERS").isNull());
  EXPECT_EQ(db().decimalSeparator(), '.');
  // A statement after the procedure in the same block converts by what the procedure set.
  db().execute(
      "BEGIN T1.PKG_TESTE.SET_NLS(',.'); INSERT INTO T1.EMP (ID, NOME, SALARIO) VALUES (70, 'N', "
      ":1); END;",
      std::vector<Value>{T("2,5")});
  EXPECT_EQ(db().scalar("SELECT SALARIO FROM T1.EMP WHERE ID = 70").asReal(), 2.5);
}

// Package state outlives the failure of the procedure that set it, as Oracle's package
// variables do; what the block wrote does not.
TEST_F(ServerBlock, AFailedProcedureKeepsThePackageStateItSet) {
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in a transaction" : "autocommit");
    if (inTransaction) db().startTransaction();
    ora::OraError e = pgtest::errorOf([&] {
      db().execute(
          "BEGIN T1.PKG_TESTE.SET_VALOR(1); INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); "
          "T1.PKG_TESTE.FALHA_GUARDANDO(9); END;");
    });
    EXPECT_EQ(e.code(), 20002);
    EXPECT_EQ(std::string(e.what()), "ORA-20002: guardado");
    EXPECT_EQ(db().scalar("SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL"), I(9));
    EXPECT_EQ(count(db(), "T1.EMP"), 0);
    EXPECT_EQ(db().inTransaction(), inTransaction);
    if (inTransaction) db().commit();
    EXPECT_EQ(db().scalar("SELECT T1.PKG_TESTE.GET_VALOR FROM DUAL"), I(9));
  }
}

}  // namespace
