// How sessions share the database file: a query left open never blocks another session's
// commit, a transaction across schemas is seen whole or not at all, and Oracle's table names
// reach the tables of every schema.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "OraTestDb.h"

namespace oratest {
namespace {

using ora::Value;

class StorageTest : public OraTest {
 protected:
  std::int64_t count(ora::Connection& c, const std::string& table) {
    return c.scalar("SELECT COUNT(*) FROM " + table).asInteger();
  }
  void addEmployees(int n) {
    db->startTransaction();
    for (int i = 1; i <= n; ++i) {
      const Value v[] = {Value::integer(i), Value::text("E" + std::to_string(i))};
      db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (:1, :2)", v);
    }
    db->commit();
  }
};

// A grid keeps its query stepped part-way; meanwhile other sessions log in and commit at once,
// and the grid's own session may write too: its query goes on with the rows it started with.
TEST_F(StorageTest, AQueryLeftOpenBlocksNoCommit) {
  addEmployees(40);
  auto grid = connect();
  auto q = grid->prepare("SELECT ID FROM T1.EMP ORDER BY ID");
  q->execute();
  ASSERT_TRUE(q->next());
  EXPECT_EQ(q->value(0).asInteger(), 1);

  const auto started = std::chrono::steady_clock::now();
  auto other = connect();
  other->startTransaction();
  other->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (100, 'NOVO')");
  other->execute("INSERT INTO T2.DEPT (ID, NOME) VALUES (1, 'VENDAS')");
  other->commit();
  other->execute("UPDATE T1.EMP SET SALARIO = 10 WHERE ID = 2");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

  // The grid's session writes after another session's commit, with its query still open.
  grid->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (101, 'DA GRADE')");
  grid->startTransaction();
  grid->execute("INSERT INTO T2.DEPT (ID, NOME) VALUES (2, 'COMPRAS')");
  grid->commit();

  int rows = 1;
  while (q->next()) {
    ++rows;
    EXPECT_EQ(q->value(0).asInteger(), rows);
  }
  EXPECT_EQ(rows, 40) << "the query reads the rows as they were when it started";
  EXPECT_EQ(count(*db, "T1.EMP"), 42);
  EXPECT_EQ(count(*db, "T2.DEPT"), 2);
  EXPECT_EQ(db->scalar("SELECT SALARIO FROM T1.EMP WHERE ID = 2").asReal(), 10);
}

TEST_F(StorageTest, ATransactionAcrossSchemasIsSeenWholeOrNotAtAll) {
  auto other = connect();
  db->startTransaction();
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'UM')");
  db->execute("INSERT INTO T2.DEPT (ID, NOME) VALUES (1, 'VENDAS')");
  EXPECT_EQ(count(*other, "T1.EMP"), 0);
  EXPECT_EQ(count(*other, "T2.DEPT"), 0);
  db->rollback();
  EXPECT_EQ(count(*other, "T1.EMP") + count(*other, "T2.DEPT"), 0);

  db->startTransaction();
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'UM')");
  db->execute("INSERT INTO T2.DEPT (ID, NOME) VALUES (1, 'VENDAS')");
  db->commit();
  EXPECT_EQ(count(*other, "T1.EMP"), 1);
  EXPECT_EQ(count(*other, "T2.DEPT"), 1);
}

// Oracle's ways of naming a table and its columns, against the stored names.
TEST_F(StorageTest, TableNamesReachEverySchema) {
  db->execute("INSERT INTO T1.EMP (ID, NOME, SALARIO) VALUES (1, 'UM', 5)");
  db->execute("INSERT INTO T1.ITEM (ID, EMP_ID, DESCRICAO) VALUES (7, 1, 'caneta')");
  db->execute("INSERT INTO T2.DEPT (ID, NOME) VALUES (1, 'VENDAS')");
  struct Case {
    const char* sql;
    std::int64_t expected;
  } cases[] = {
      {"SELECT COUNT(*) FROM DEPT", 1},  // unqualified: the first schema that has it
      {"SELECT T1.EMP.ID FROM T1.EMP", 1},
      {"SELECT EMP.SALARIO FROM T1.EMP WHERE EMP.ID = 1", 5},
      {"SELECT COUNT(*) FROM (SELECT T1.EMP.* FROM T1.EMP)", 1},
      {"SELECT COUNT(*) FROM (SELECT ID FROM T1.EMP) E, T2.DEPT D WHERE E.ID = D.ID", 1},
      {"SELECT I.ID FROM T1.ITEM I JOIN T1.EMP ON EMP.ID = I.EMP_ID", 7},
      {"SELECT ID FROM T1.ITEM WHERE EMP_ID IN (SELECT ID FROM T1.EMP WHERE T1.EMP.SALARIO = 5)",
       7},
      {"SELECT COUNT(*) FROM T1.EMP, T2.DEPT WHERE EMP.ID = DEPT.ID", 1},
      {"SELECT COUNT(*) FROM T1.EMP MINUS SELECT 0 FROM DUAL", 1},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(db->scalar(c.sql).asInteger(), c.expected) << c.sql;
    } catch (const ora::OraError& e) {
      ADD_FAILURE() << c.sql << " -> " << e.what() << " [" << e.detail() << "]";
    }
  }
  EXPECT_EQ(db->execute("UPDATE T1.EMP SET SALARIO = EMP.SALARIO + 1 WHERE T1.EMP.ID = 1"), 1);
  EXPECT_EQ(db->execute("DELETE T1.ITEM WHERE ITEM.ID = 7"), 1);

  auto st = db->prepare("SELECT E.NOME, D.NOME FROM T1.EMP E, T2.DEPT D");
  EXPECT_EQ(st->column(0).schema, "T1");
  EXPECT_EQ(st->column(0).table, "EMP");
  EXPECT_EQ(st->column(1).schema, "T2");
  EXPECT_EQ(st->column(1).table, "DEPT");
  EXPECT_EQ(st->column(1).column, "NOME");
}

// Definitions reach the stored names too, and a dropped table is gone from every way of naming it.
TEST_F(StorageTest, DefinitionsNameTheStoredTables) {
  const char* ddl[] = {
      "CREATE TABLE T2.RASCUNHO (ID NUMBER PRIMARY KEY, NOME VARCHAR2(10))",
      "CREATE UNIQUE INDEX T2.UK_RASCUNHO ON T2.RASCUNHO (NOME)",
      "ALTER TABLE T2.RASCUNHO ADD SIGLA VARCHAR2(2)",
      "INSERT INTO T2.RASCUNHO (ID, NOME, SIGLA) VALUES (1, 'A', 'SP')",
  };
  for (const char* s : ddl) db->execute(s);
  expectOraCode(*db, "INSERT INTO RASCUNHO (ID, NOME) VALUES (2, 'A')", 1);
  db->execute("DROP INDEX T2.UK_RASCUNHO");
  db->execute("INSERT INTO RASCUNHO (ID, NOME) VALUES (2, 'A')");
  db->execute("DROP TABLE T2.RASCUNHO");
  expectOraCode(*db, "SELECT * FROM T2.RASCUNHO", 942);
  expectOraCode(*db, "SELECT * FROM RASCUNHO", 942);
}

// A database on media that cannot be written (a folder made read-only stands for it) is read as
// it is, with a log left over by a session that still has it open or without one; a write says
// the database is read-only. A folder's mode does not stop root, so as root the sessions run in
// a child process that has become an ordinary user first.
TEST_F(StorageTest, AFolderThatCannotBeWrittenIsReadAndRefusesWrites) {
  addEmployees(3);
  db.reset();  // the last session writes the log back into the file and removes it
  admin.reset();
  for (bool logLeft : {false, true}) {
    SCOPED_TRACE(logLeft ? "a log left over" : "no log");
    if (logLeft) {
      // Another program's session commits and ends without closing: its log stays.
      const pid_t writer = fork();
      ASSERT_GE(writer, 0);
      if (writer == 0) {
        auto c = connect();
        c->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (4, 'NO LOG')");
        _exit(0);  // without closing the session
      }
      int status = 0;
      ASSERT_EQ(waitpid(writer, &status, 0), writer);
      ASSERT_TRUE(std::filesystem::exists(ora::Database::file(dir.string()) + "-wal"));
    }
    const std::int64_t rows = logLeft ? 4 : 3;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int rc = 0;
      if (geteuid() == 0) {
        for (const auto& f : std::filesystem::recursive_directory_iterator(dir))
          if (chown(f.path().c_str(), 65534, 65534) != 0) _exit(77);
        if (chown(dir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
          _exit(77);
      }
      chmod(dir.c_str(), 0500);
      auto step = [&](int code, auto&& f) {
        try {
          f();
          if (code != 0) rc = rc ? rc : 10 + code % 100;
        } catch (const ora::OraError& e) {
          std::fprintf(stderr, "%s\n", e.what());
          if (e.code() != code) rc = rc ? rc : 20 + code % 100;
        }
      };
      std::shared_ptr<ora::Connection> c;
      step(0, [&] { c = connect(); });
      if (c) {
        step(0, [&] {
          if (count(*c, "T1.EMP") != rows) throw ora::OraError(1, "rows missing");
        });
        step(0, [&] { c->execute("INSERT INTO T1.SESSAO (NAME) VALUES ('sessao')"); });
        step(16000, [&] { c->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (9, 'NOVO')"); });
        step(16000, [&] { c->scalar("SELECT T1.SQ_EMP.NEXTVAL FROM DUAL"); });
        step(0, [&] {
          if (count(*c, "T1.EMP") != rows) throw ora::OraError(1, "rows changed");
        });
      }
      c.reset();
      chmod(dir.c_str(), 0700);
      _exit(rc);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (geteuid() == 0) {
      for (const auto& f : std::filesystem::recursive_directory_iterator(dir))
        ASSERT_EQ(chown(f.path().c_str(), 0, 0), 0);
      ASSERT_EQ(chown(dir.c_str(), 0, 0), 0);
    }
    if (WEXITSTATUS(status) == 77)
      GTEST_SKIP() << "running as root, which writes through any folder's mode, and root could "
                      "not become an ordinary user to see the folder as read-only";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1x: a step that should fail did not; 2x: a step failed or with another code";
  }
  db = connect();
  EXPECT_EQ(count(*db, "T1.EMP"), 4);
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (5, 'DE NOVO')");  // writable again
}

}  // namespace
}  // namespace oratest
