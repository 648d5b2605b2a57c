// A full disk at every write of a commit: whatever a session reports as done is in the file when
// the database is opened again, whatever failed left nothing half-written, and the session goes
// on as it was before the failed statement.
#include <functional>
#include <set>

#include "FaultVfs.h"
#include "OraTestDb.h"

namespace oratest {
namespace {

using ora::Value;
using Rows = std::set<std::int64_t>;

class CommitFaultTest : public OraTest {
 public:
  FaultVfs disk;  // before SetUp: every session of the test writes through it

  // The employees as a new session reads them, after every other session has closed.
  Rows stored() {
    disk.disarm();
    db.reset();
    admin.reset();
    db = connect();
    Rows r;
    auto q = db->prepare("SELECT ID FROM T1.EMP");
    q->execute();
    while (q->next()) r.insert(q->value(0).asInteger());
    return r;
  }
  void insert(ora::Connection& c, int id) {
    const Value v[] = {Value::integer(id), Value::text("E" + std::to_string(id))};
    c.execute("INSERT INTO T1.EMP (ID, NOME) VALUES (:1, :2)", v);
  }
};

TEST_F(CommitFaultTest, NothingReportedDoneIsMissingAfterReopening) {
  struct Case {
    const char* name;
    std::function<void(CommitFaultTest&, ora::Connection&)> run;
    Rows done;                     // in the file when it reports success
    std::vector<Rows> whenFailed;  // what may be in the file when it fails
  } cases[] = {
      {"a block begun outside a transaction",
       [](CommitFaultTest&, ora::Connection& c) {
         c.execute(
             "BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); "
             "INSERT INTO T1.EMP (ID, NOME) VALUES (2, 'B'); END;");
       },
       {1, 2},
       {{}}},
      {"a block with a COMMIT inside",
       [](CommitFaultTest&, ora::Connection& c) {
         c.execute(
             "BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'A'); COMMIT; "
             "INSERT INTO T1.EMP (ID, NOME) VALUES (2, 'B'); END;");
       },
       {1, 2},
       {{}, {1}}},
      {"an autocommit statement",
       [](CommitFaultTest& t, ora::Connection& c) { t.insert(c, 1); },
       {1},
       {{}}},
      {"an explicit COMMIT",
       [](CommitFaultTest& t, ora::Connection& c) {
         c.startTransaction();
         t.insert(c, 1);
         t.insert(c, 2);
         c.execute("COMMIT");
       },
       {1, 2},
       {{}}},
      {"a block inside a transaction, then COMMIT",
       [](CommitFaultTest& t, ora::Connection& c) {
         c.startTransaction();
         t.insert(c, 1);
         c.execute("BEGIN T1.PKG_TESTE.GRAVA(2, 'B'); END;");
         c.commit();
       },
       {1, 2},
       {{}}},
  };
  for (const auto& c : cases) {
    bool faulted = true;
    for (int writes = 0; faulted; ++writes) {
      SCOPED_TRACE(std::string(c.name) + ", the disk full after " + std::to_string(writes) +
                   " writes");
      ASSERT_LT(writes, 100) << "the case never ran without a fault";
      db->execute("DELETE FROM T1.EMP");
      disk.failAfter(writes);
      std::string error;
      try {
        c.run(*this, *db);
      } catch (const ora::OraError& e) {
        error = e.what();
      }
      faulted = disk.fired();
      disk.disarm();
      if (error.empty()) {
        EXPECT_EQ(stored(), c.done) << "reported done";
        continue;
      }
      EXPECT_TRUE(faulted) << error;
      EXPECT_NE(error.find("disk is full"), std::string::npos) << error;
      EXPECT_FALSE(db->inTransaction()) << "the failed commit left its transaction open";
      // The session goes on in autocommit: its next statement is kept.
      insert(*db, 99);
      Rows now = stored();
      EXPECT_TRUE(now.erase(99)) << "a statement after the failure was lost";
      EXPECT_NE(std::find(c.whenFailed.begin(), c.whenFailed.end(), now), c.whenFailed.end())
          << error << "; the file holds " << now.size() << " rows";
    }
  }
}

// A transaction larger than the page cache writes to the log before its commit; when such a
// write fails SQLite rolls back the whole transaction. The session stays in a transaction that
// can only be rolled back, and its COMMIT says so instead of committing what came after.
TEST_F(CommitFaultTest, ATransactionLostToTheFullDiskCannotBeCommitted) {
  db->startTransaction();
  insert(*db, 1);
  disk.failAfter(0);
  auto big = db->prepare("INSERT INTO T1.EMP (ID, NOME, FOTO) VALUES (:1, :2, :3)");
  int code = 0;
  for (int id = 2; id < 200 && code == 0; ++id) {
    big->bind(0, Value::integer(id));
    big->bind(1, Value::text("F" + std::to_string(id)));
    big->bind(2, Value::blob(ora::Bytes(64 * 1024, static_cast<unsigned char>(id))));
    try {
      big->execute();
    } catch (const ora::OraError& e) {
      code = e.code();
    }
  }
  ASSERT_EQ(code, 1653) << "the full disk was never met";
  disk.disarm();
  big.reset();
  EXPECT_TRUE(db->inTransaction());
  insert(*db, 500);  // runs in the transaction that is lost, not by itself
  try {
    db->commit();
    ADD_FAILURE() << "a lost transaction was committed";
  } catch (const ora::OraError& e) {
    EXPECT_EQ(e.code(), 2091) << e.what();
  }
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(stored(), Rows{});
}

}  // namespace
}  // namespace oratest
