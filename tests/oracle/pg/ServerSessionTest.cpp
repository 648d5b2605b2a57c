// A session on the server through ora::Connection: errors in Oracle's words without the
// statement or a bound value, transactions, sequences, and a session the server ended.
#include <string>
#include <vector>

#include "PgFixture.h"
#include "ServerDb.h"
#include "pg/PgConnection.h"
#include "pg/PgSession.h"

namespace {

using pgtest::I;
using pgtest::T;

class ServerSession : public ::testing::Test {
 protected:
  // Each test starts from one employee, id 3, and one item that points to it, so the unique,
  // parent-missing and child-found cases have a row to collide with.
  void SetUp() override {
    db().execute("INSERT INTO T1.EMP (ID, NOME) VALUES (3, 'Ação')");
    db().execute("INSERT INTO T1.ITEM (ID, EMP_ID) VALUES (10, 3)");
  }
  ora::Connection& db() { return *server.session; }
  // Counts through the connection it is given, so a test can compare what each session sees.
  std::int64_t count(ora::Connection& c) {
    return c.scalar("SELECT COUNT(*) FROM T1.EMP").asInteger();
  }
  servertest::ServerDb server;
};

struct ErrorCase {
  const char* name;
  const char* sql;
  std::vector<ora::Value> params;
  int code;
};

// Bound values such as 7713 and "Zé Sete" are distinctive, so a message that leaked them would be
// found by the search below.
const ErrorCase kErrors[] = {
    {"unique", "INSERT INTO T1.EMP (ID, NOME) VALUES (:1, :2)", {I(3), T("Zé Sete")}, 1},
    {"parent_missing", "INSERT INTO T1.ITEM (ID, EMP_ID) VALUES (:1, :2)", {I(20), I(7713)}, 2291},
    {"child_found", "DELETE T1.EMP WHERE ID = :1", {I(3)}, 2292},
    {"not_null", "INSERT INTO T1.EMP (ID) VALUES (:1)", {I(7713)}, 1400},
    {"unknown_table", "SELECT * FROM T1.NADA WHERE 1 = :1", {I(7713)}, 942},
    {"unknown_column", "SELECT NADA FROM T1.EMP WHERE ID = :1", {I(7713)}, 904},
    {"too_large", "UPDATE T1.EMP SET NOME = :1", {T("Zé Sete muito, muito comprido")}, 12899},
    {"not_yet_function", "SELECT REGEXP_SUBSTR(DUMMY, 'X') FROM DUAL WHERE 1 = :1", {I(7713)}, 900},
    {"package_raises", "BEGIN T1.PKG_TESTE.FALHA(:1); END;", {I(7713)}, 20001},
    {"package_argument_no_number",
     "BEGIN T1.PKG_TESTE.SET_VALOR(:1); END;",
     {T("sete 7713")},
     6502},
    {"package_function_argument",
     "SELECT T1.PKG_TESTE.DOBRO(:1) FROM DUAL",
     {T("sete 7713")},
     1722},
};

TEST_F(ServerSession, ErrorsSayWhatFailedWithoutTheStatementOrItsValues) {
  for (const ErrorCase& e : kErrors) {
    SCOPED_TRACE(e.name);
    ora::OraError err = pgtest::errorOf([&] { db().execute(e.sql, e.params); });
    EXPECT_EQ(err.code(), e.code) << err.what();
    const std::string what = err.what();
    // The message must contain neither the statement text nor any bound value longer than one
    // character; single characters are skipped because they would match by chance.
    EXPECT_EQ(what.find(e.sql), std::string::npos) << what;
    for (const auto& v : e.params) {
      std::string text =
          v.type() == ora::Value::Type::Text ? v.asText() : std::to_string(v.asInteger());
      if (text.size() > 1) {
        EXPECT_EQ(what.find(text), std::string::npos) << what;
      }
    }
    // Codes 900 and 3001 mark features the server side does not offer, and their message must say
    // so.
    if (e.code == 900 || e.code == 3001) {
      EXPECT_NE(what.find("not available on the database server yet"), std::string::npos) << what;
    }
  }
  // Each failed statement was undone by itself, so only the row from SetUp remains.
  EXPECT_EQ(count(db()), 1);  // nothing of the failed statements stayed
}

TEST_F(ServerSession, EachStatementCommitsByItselfOutsideATransaction) {
  auto other = server.connect();
  db().execute("INSERT INTO T1.EMP (ID, NOME) VALUES (4, 'Dora')");
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(count(*other), 2);
}

TEST_F(ServerSession, ARollbackUndoesAndACommitKeepsWhatOnlyThenTheOtherSessionSees) {
  auto other = server.connect();
  db().startTransaction();
  EXPECT_TRUE(db().inTransaction());
  // Starting a transaction while one is open fails with 1453 and leaves the open one in place.
  EXPECT_EQ(pgtest::errorOf([&] { db().startTransaction(); }).code(), 1453);
  db().execute("INSERT INTO T1.EMP (ID, NOME) VALUES (4, 'Dora')");
  db().rollback();
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(count(db()), 1);

  db().startTransaction();
  db().execute("INSERT INTO T1.EMP (ID, NOME) VALUES (5, 'Eva')");
  EXPECT_EQ(count(db()), 2);
  EXPECT_EQ(count(*other), 1);  // not committed yet
  // A COMMIT sent as a statement also ends the engine's own transaction state.
  db().execute("COMMIT");
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(count(*other), 2);
}

TEST_F(ServerSession, SequencesAreTheServersOwn) {
  auto other = server.connect();
  // The sequence steps by 5 from 10 and is shared between sessions, so the other session draws 20.
  // CURRVAL is per session: db still reads 15 and the insert then takes 25.
  EXPECT_EQ(db().scalar("SELECT T1.SQ_EMP.NEXTVAL FROM DUAL"), I(10));
  EXPECT_EQ(db().scalar("SELECT T1.SQ_EMP.NEXTVAL FROM DUAL"), I(15));
  EXPECT_EQ(other->scalar("SELECT T1.SQ_EMP.NEXTVAL FROM DUAL"), I(20));
  EXPECT_EQ(db().scalar("SELECT T1.SQ_EMP.CURRVAL FROM DUAL"), I(15));
  db().execute("INSERT INTO T1.EMP (ID, NOME) VALUES (T1.SQ_EMP.NEXTVAL, 'Seq')");
  EXPECT_EQ(db().scalar("SELECT ID FROM T1.EMP WHERE NOME = 'Seq'"), I(25));
  db().execute("CREATE SEQUENCE T2.SQ_DESCE START WITH 5 INCREMENT BY -1");
  EXPECT_EQ(db().scalar("SELECT T2.SQ_DESCE.NEXTVAL FROM DUAL"), I(5));
  EXPECT_EQ(db().scalar("SELECT T2.SQ_DESCE.NEXTVAL FROM DUAL"), I(4));
  db().execute("DROP SEQUENCE T2.SQ_DESCE");
  // Only some error is required once the sequence is dropped, not a particular code.
  EXPECT_NE(pgtest::errorOf([&] { db().scalar("SELECT T2.SQ_DESCE.NEXTVAL FROM DUAL"); }).code(),
            0);
}

TEST_F(ServerSession, RowsComeLockedForUpdate) {
  auto other = server.connect();
  db().startTransaction();
  EXPECT_EQ(db().scalar("SELECT NOME FROM T1.EMP WHERE ID = 3 FOR UPDATE"), T("Ação"));
  other->startTransaction();
  ora::OraError busy = pgtest::errorOf(
      [&] { other->scalar("SELECT NOME FROM T1.EMP WHERE ID = 3 FOR UPDATE NOWAIT"); });
  // 54 is the resource-busy error that NOWAIT gives on a row another session has locked.
  EXPECT_EQ(busy.code(), 54);
  other->rollback();
  db().rollback();
}

// In a transaction as well, where each statement goes with its savepoint in one round trip. A
// commit on a lost session is never taken for one that worked, whether the loss was found by a
// statement before it or by the commit itself.
TEST_F(ServerSession, ALostSessionSaysSoAndStaysLost) {
  // The other session holds an open transaction that has already run a statement, so it is killed
  // with work in flight.
  auto other = server.connect();
  other->startTransaction();
  count(*other);
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in a transaction" : "autocommit");
    // The autocommit pass reuses the fixture's own session; the transaction pass opens a new one
    // with an uncommitted insert.
    auto lost = inTransaction ? server.connect() : server.session;
    if (inTransaction) {
      lost->startTransaction();
      lost->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (4, 'Dora')");
    }
    // Terminates every backend on this database except the admin's own, waiting up to 10000 ms for
    // each; this also ends the other session on the first pass.
    server.admin->exec(
        "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = "
        "current_database() AND pid <> pg_backend_pid()");
    EXPECT_EQ(pgtest::errorOf([&] { count(*lost); }).code(), 3113);
    // Repeated to show the loss sticks: every later call gives 3113 again, and the commit never
    // reports success.
    EXPECT_EQ(pgtest::errorOf([&] { count(*lost); }).code(), 3113);
    EXPECT_EQ(pgtest::errorOf([&] { lost->commit(); }).code(), 3113);
  }
  // The other session was killed on the first pass but learns of it only at its commit.
  EXPECT_EQ(pgtest::errorOf([&] { other->commit(); }).code(), 3113);
  EXPECT_EQ(count(*server.connect()), 1);  // nothing of the lost transaction stayed
}

// A session keeps the 2,000 texts used last translated and prepared, and what its live
// statements run; a text given up comes back translated and prepared again, and answers right.
TEST_F(ServerSession, TextsBeyondTheKeptComeBackRight) {
  // The held statement stays live across the loop, so its text must stay prepared however many
  // other texts pass.
  auto held = db().prepare("SELECT NOME FROM T1.EMP WHERE ID = :1");
  held->bind(0, I(3));
  auto name = [&] {
    held->execute();
    EXPECT_TRUE(held->next());
    return held->value(0);
  };
  EXPECT_EQ(name(), T("Ação"));
  const std::string heldText = db().lastTranslation();
  const char* update = "UPDATE T1.EMP SET SALARIO = SALARIO + 1 WHERE ID = 3";
  db().execute("UPDATE T1.EMP SET SALARIO = 1 WHERE ID = 3");
  db().execute(update);
  const std::string updateText = db().lastTranslation();
  // Looks in this server session's pg_prepared_statements for the exact translated text.
  auto isPrepared = [&](const std::string& text) {
    ora::pg::PgConnection& s = ora::pg::serverConnection(db());
    return s.exec("SELECT count(*) FROM pg_prepared_statements WHERE statement = " +
                  s.quotedLiteral(text))
               .value(0, 0) == I(1);
  };
  EXPECT_TRUE(isPrepared(updateText));
  // 2,000 distinct texts fill the kept set and push the update's text out.
  for (int n = 0; n < 2000; ++n)
    EXPECT_EQ(db().scalar("SELECT " + std::to_string(n) + " FROM DUAL"), I(n));
  EXPECT_FALSE(isPrepared(updateText));
  EXPECT_TRUE(isPrepared(heldText));
  // The update is translated and prepared again and still works: SALARIO goes 1, 2, then 3.
  EXPECT_EQ(db().execute(update), 1);
  EXPECT_EQ(db().scalar("SELECT SALARIO FROM T1.EMP WHERE ID = 3"), I(3));
  EXPECT_EQ(name(), T("Ação"));
}

}  // namespace
