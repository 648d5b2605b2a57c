// A server session: logging on (and the refusals, in Oracle's words and without the password),
// the session's settings, statements prepared once, transactions, and a session that is lost.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PgFixture.h"

namespace pgtest {
namespace {

using ora::Value;
using ora::pg::PgConnection;

// A TCP port on 127.0.0.1 held for the test: bound only (a connection is refused) or also
// listening, with nobody ever answering on it (a connection waits).
class HeldPort {
 public:
  explicit HeldPort(bool listening) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (listening && ::listen(fd_, 4) != 0) ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      throw std::runtime_error("no port for the test");
    port_ = std::to_string(ntohs(a.sin_port));
  }
  ~HeldPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  const std::string& port() const { return port_; }

 private:
  int fd_;
  std::string port_;
};

TEST(PgLogon, RefusalsSayWhyWithoutThePassword) {
  const Cluster& c = Cluster::get();
  HeldPort refusing(false), silent(true);
  const std::string wrong = "wrong-pw-" + c.password.substr(0, 4) + "x7";
  struct Case {
    const char* name;
    std::string uri, password;
    int code;
    std::string mentions;  // a part of what() the user needs, such as the address
  } cases[] = {
      {"wrong_password", c.adminUrl, wrong, 1017, "invalid username/password; logon denied"},
      {"unknown_login", c.url("nobody_here"), c.password, 1017, "logon denied"},
      {"unknown_database", c.url("vorna_admin", "no_such_db"), c.password, 12514, "TNS"},
      {"nothing_listening", "postgresql://vorna_admin@127.0.0.1:" + refusing.port() + "/postgres",
       c.password, 12541, "TNS:no listener (host 127.0.0.1, port " + refusing.port() + ")"},
      {"no_answer_within_connect_timeout",
       "postgresql://vorna_admin@127.0.0.1:" + silent.port() + "/postgres?connect_timeout=1",
       c.password, 12170, "port " + silent.port()},
      {"address_carrying_a_password",
       "postgresql://vorna_admin:" + c.password + "@127.0.0.1:" + c.port + "/postgres", c.password,
       12154, "carries a password"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto started = std::chrono::steady_clock::now();
    ora::OraError e = errorOf([&] { PgConnection s(k.uri, k.password); });
    EXPECT_EQ(e.code(), k.code) << e.what() << " [" << e.detail() << "]";
    const std::string what = e.what();
    EXPECT_NE(what.find(k.mentions), std::string::npos) << what;
    for (const std::string& secret : {c.password, wrong}) {
      EXPECT_EQ(what.find(secret), std::string::npos) << what;
      EXPECT_EQ(e.detail().find(secret), std::string::npos) << e.detail();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  }
}

class PgConnectionTest : public PgTest {};

TEST_F(PgConnectionTest, SessionSpeaksUtf8IsoDatesAndUtc) {
  auto r = db->exec(
      "SELECT current_setting('client_encoding'), current_setting('DateStyle'), "
      "current_setting('TimeZone'), current_setting('application_name'), "
      "current_setting('bytea_output')");
  std::vector<std::string> got;
  for (int i = 0; i < r.columnCount(); ++i) got.push_back(r.value(0, i).asText());
  EXPECT_EQ(got, (std::vector<std::string>{"UTF8", "ISO, YMD", "UTC", "vorna", "hex"}));
}

// The server prepares a text once however often it runs; a wrong number of values is refused
// before anything is sent, and the session goes on.
TEST_F(PgConnectionTest, StatementsArePreparedOnce) {
  const std::string sql = "SELECT $1::int + 1 AS next";
  for (int i : {1, 41}) {
    std::vector<Value> p = {I(i)};
    EXPECT_EQ(db->run(sql, p).value(0, 0), I(i + 1));
  }
  std::vector<Value> text = {T(sql.c_str())};
  const char* count = "SELECT count(*) FROM pg_prepared_statements WHERE statement = $1";
  EXPECT_EQ(db->run(count, text).value(0, 0), I(1));
  std::vector<Value> none, two = {I(1), I(2)};
  EXPECT_EQ(errorOf([&] { db->run(sql, none); }).code(), 1008);
  EXPECT_EQ(errorOf([&] { db->run(sql, two); }).code(), 1006);
  // A text the server refused to prepare is not kept: once it can be, it runs.
  EXPECT_EQ(errorOf([&] { db->run("SELECT * FROM later"); }).code(), 942);
  db->exec("CREATE TABLE later (n int); INSERT INTO later VALUES (7)");
  EXPECT_EQ(db->run("SELECT * FROM later").value(0, 0), I(7));
  EXPECT_EQ(db->run(count, text).value(0, 0), I(1));
}

TEST_F(PgConnectionTest, TransactionsCommitAndRollBack) {
  db->exec("CREATE TABLE t (n int PRIMARY KEY)");
  auto rows = [&] { return db->run("SELECT count(*) FROM t").value(0, 0).asInteger(); };
  db->begin();
  EXPECT_TRUE(db->inTransaction());
  EXPECT_EQ(db->run("INSERT INTO t VALUES (1), (2)").rowsAffected(), 2);
  db->rollback();
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(rows(), 0);
  db->begin();
  db->run("INSERT INTO t VALUES (1)");
  db->commit();
  EXPECT_EQ(rows(), 1);
  // A failed statement is undone alone: the transaction goes on with what came before it.
  db->begin();
  db->run("INSERT INTO t VALUES (2)");
  EXPECT_EQ(errorOf([&] { db->run("INSERT INTO t VALUES (1)"); }).code(), 1);
  EXPECT_EQ(errorOf([&] { db->run("INSERT INTO nowhere VALUES (1)"); }).code(), 942);
  EXPECT_TRUE(db->inTransaction());
  db->run("INSERT INTO t VALUES (3)");
  db->commit();
  EXPECT_EQ(rows(), 3);
  // One of the engine's own statements that fails dooms its transaction: the server rolls back
  // a COMMIT of it, and says so only in the command's tag.
  db->begin();
  db->run("INSERT INTO t VALUES (4)");
  EXPECT_EQ(errorOf([&] { db->exec("INSERT INTO t VALUES (1)"); }).code(), 1);
  EXPECT_EQ(errorOf([&] { db->commit(); }).code(), 2091);
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(rows(), 3);
}

// The session keeps prepared the 2,000 texts used last, and those held; a text given up is
// prepared again when it runs again, and answers as before.
TEST_F(PgConnectionTest, TheTextsUsedLastStayPrepared) {
  auto text = [](int n) { return "SELECT $1::int + " + std::to_string(n); };
  auto run = [&](int n) {
    std::vector<Value> one = {I(1)};
    return db->run(text(n), one).value(0, 0);
  };
  auto prepared = [&](const std::string& where) {
    return db->exec("SELECT count(*) FROM pg_prepared_statements WHERE " + where).value(0, 0);
  };
  auto isPrepared = [&](int n) {
    return prepared("statement = " + db->quotedLiteral(text(n))) == I(1);
  };
  const int kKept = 2000;
  {
    PgConnection::Held held(*db, text(0));
    for (int n = 0; n < kKept; ++n) run(n);
    run(1);  // the most recent now; the oldest not held is 2
    EXPECT_EQ(run(kKept), I(kKept + 1));
    EXPECT_TRUE(isPrepared(0));
    EXPECT_TRUE(isPrepared(1));
    EXPECT_FALSE(isPrepared(2));
    EXPECT_TRUE(isPrepared(3));
    EXPECT_EQ(prepared("name ~ '^vorna_[0-9]+$'"), I(kKept));
    EXPECT_EQ(run(2), I(3));
    EXPECT_TRUE(isPrepared(2));
    EXPECT_EQ(prepared("name ~ '^vorna_[0-9]+$'"), I(kKept));
  }
  // Held no more, it goes in its turn, inside a transaction as well.
  db->begin();
  for (int n = kKept + 1; n < 2 * kKept + 1; ++n) run(n);
  EXPECT_FALSE(isPrepared(0));
  EXPECT_EQ(run(0), I(1));
  db->commit();
  EXPECT_EQ(prepared("name ~ '^vorna_[0-9]+$'"), I(kKept));
}

// A session the server ended is reported as ORA-03113 by every call from then on; nothing
// logs on again behind the caller's back.
TEST_F(PgConnectionTest, LostSessionGivesEndOfFileEveryTime) {
  auto killer = connect();
  EXPECT_TRUE(db->isAlive());
  std::vector<Value> pid = {I(db->backendPid())};
  // Waits (5 s at most) until the server process is gone.
  EXPECT_EQ(killer->run("SELECT pg_terminate_backend($1::int, 5000)", pid).value(0, 0), I(1));

  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    ora::OraError e = errorOf([&] { db->run("SELECT 1"); });
    EXPECT_EQ(e.code(), 3113);
    EXPECT_STREQ(e.what(), "ORA-03113: end-of-file on communication channel");
  }
  EXPECT_EQ(errorOf([&] { db->begin(); }).code(), 3113);
  EXPECT_EQ(errorOf([&] { db->exec("SELECT 1"); }).code(), 3113);
  EXPECT_FALSE(db->isAlive());
  EXPECT_FALSE(db->inTransaction());
  // The server lives on for the other sessions.
  EXPECT_EQ(killer->run("SELECT 1").value(0, 0), I(1));
}

TEST_F(PgConnectionTest, AliveTellsOfASessionEndedWhileIdle) {
  auto killer = connect();
  std::vector<Value> pid = {I(db->backendPid())};
  killer->run("SELECT pg_terminate_backend($1::int, 5000)", pid);
  // The process has left the server's tables; its socket closes as it exits, a moment later.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (db->isAlive() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(db->isAlive());
  EXPECT_EQ(errorOf([&] { db->run("SELECT 1"); }).code(), 3113);
}

}  // namespace
}  // namespace pgtest
