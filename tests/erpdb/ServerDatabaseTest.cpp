// The ERP database on a database server: made by its administrator in one transaction, and its
// rows behind the role's password, which the server itself checks.
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PgCluster.h"
#include "ServerPackages.h"
#include "TestDatabase.h"
#include "TestTarget.h"
#include "pg/PgConnection.h"
#include "pg/PgSession.h"
#include "pg/ServerFunctions.h"
#include "pg/ServerSecurity.h"

namespace erpdb::test {
namespace {

using ora::Value;

std::string UniqueName(const char* prefix) {
  return vorna::test::UniqueName(prefix, true);
}

int ErrorCode(const std::function<void()>& f) {
  int code = 0;
  OraErrorOf(f, &code);
  return code;
}

// An empty database of the test cluster, with a login of its own for the ERP; both go at the
// end.
class ServerDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterObjects();
    const pgtest::Cluster& c = pgtest::Cluster::get();
    database_ = UniqueName("erp_");
    for (char& ch : database_) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    cluster_ = std::make_unique<ora::pg::PgConnection>(c.adminUrl, c.password);
    cluster_->exec("CREATE DATABASE " + database_);
    cr_ = {UniqueName("VLG_"), "login-secret-1", "role-secret-2"};
  }
  void TearDown() override {
    try {
      cluster_->exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
      cluster_->exec("DROP ROLE IF EXISTS \"" + cr_.user + "\"");
    } catch (const ora::OraError&) {
      // The cluster is cleared as a whole when its fixture stops.
    }
  }

  std::string AdminUrl() const { return pgtest::Cluster::get().url("vorna_admin", database_); }
  // The address the programs get in DATABASE_URL: the login comes from DB_USER.
  std::string Url() const {
    return "postgresql://127.0.0.1:" + pgtest::Cluster::get().port + "/" + database_;
  }
  // A session of the ERP's login that speaks to the server directly, past the engine.
  std::unique_ptr<ora::pg::PgConnection> RawLogin() const {
    return std::make_unique<ora::pg::PgConnection>(pgtest::Cluster::get().url(cr_.user, database_),
                                                   cr_.password);
  }
  std::shared_ptr<ora::Connection> Login() const { return Connect(Url(), cr_.user, cr_.password); }
  std::unique_ptr<ora::pg::PgConnection> Admin() const {
    return std::make_unique<ora::pg::PgConnection>(AdminUrl(), pgtest::Cluster::get().password);
  }
  // The schemas of the database other than the server's own.
  std::vector<std::string> Schemas() const {
    auto admin = Admin();
    ora::pg::PgResult r = admin->run(
        "SELECT nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' AND nspname NOT IN "
        "('information_schema', 'public') ORDER BY 1");
    std::vector<std::string> names;
    for (int i = 0; i < r.rowCount(); ++i) names.push_back(r.value(i, 0).asText());
    return names;
  }
  bool LoginExists() const {
    const std::array<Value, 1> p = {Value::text(cr_.user)};
    return cluster_->run("SELECT 1 FROM pg_roles WHERE rolname = $1", p).rowCount() > 0;
  }

  std::string database_;
  std::unique_ptr<ora::pg::PgConnection> cluster_;
  Credentials cr_;
};

// A database made the way CreateOnServer makes one, with two small tables in place of the ERP's
// scripts: the role's check is the server's, whatever the tables. The packages are there for
// StartSession; the tables that some of them read are not, so their bodies are not checked.
void MakeWithOneTable(const std::string& adminUrl, const std::string& adminPassword,
                      const Credentials& cr) {
  auto admin = ora::pg::openServerAdministrator(adminUrl, adminPassword);
  ora::pg::PgConnection& db = ora::pg::serverConnection(*admin);
  admin->startTransaction();
  ora::pg::installServerFunctions(db);
  ora::pg::installSecurity(db);
  for (const auto& schema : ora::Registry::instance().schemas())
    db.exec("CREATE SCHEMA " + db.quotedIdentifier(schema.name));
  db.exec("SET LOCAL check_function_bodies = off");
  InstallServerPackages(db);
  const std::array<Value, 1> login = {Value::text(cr.password)};
  admin->execute("CREATE USER " + cr.user + " IDENTIFIED BY :1", login);
  const std::array<Value, 1> role = {Value::text(cr.rolePassword)};
  admin->execute("CREATE ROLE VORNA_USER IDENTIFIED BY :1", role);
  admin->execute("GRANT VORNA_USER TO " + cr.user);
  admin->execute("CREATE TABLE VORNA_MAT.ESTADO (UF VARCHAR2(2) PRIMARY KEY, NOME VARCHAR2(40))");
  admin->execute("INSERT INTO VORNA_MAT.ESTADO (UF, NOME) VALUES ('MS', 'Mato Grosso do Sul')");
  admin->execute("CREATE TABLE VORNA_MAT.CIDADE (CODIGO NUMBER(7) PRIMARY KEY, VALOR NUMBER(7,2))");
  ora::pg::protectSchemas(db);
  admin->commit();
}

class ServerRoleCheck : public ServerDatabase {
 protected:
  void SetUp() override {
    ServerDatabase::SetUp();
    MakeWithOneTable(AdminUrl(), pgtest::Cluster::get().password, cr_);
  }
};

TEST_F(ServerRoleCheck, ALoginThatSkipsTheCheckReachesNoRow) {
  auto raw = RawLogin();
  // It is a member of no server role, so no SET ROLE of the server's gives it one.
  const std::array<Value, 1> me = {Value::text(cr_.user)};
  EXPECT_EQ(raw->run("SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member "
                     "WHERE r.rolname = $1",
                     me)
                .rowCount(),
            0);
  // A statement that reaches a row of the table finds no table, as on the embedded back end.
  const struct {
    const char* sql;
    int code;
  } cases[] = {
      {"SELECT COUNT(*) FROM \"VORNA_MAT\".\"ESTADO\"", 942},
      {"SELECT * FROM \"VORNA_MAT\".\"ESTADO\" WHERE \"NOME\" LIKE 'Mato%'", 942},
      {"UPDATE \"VORNA_MAT\".\"ESTADO\" SET \"NOME\" = 'x'", 942},
      {"DELETE FROM \"VORNA_MAT\".\"ESTADO\"", 942},
      {"INSERT INTO \"VORNA_MAT\".\"ESTADO\" VALUES ('XX', 'Intruso')", 942},
      {"TRUNCATE \"VORNA_MAT\".\"ESTADO\"", 1031},
      {"ALTER TABLE \"VORNA_MAT\".\"ESTADO\" DISABLE ROW LEVEL SECURITY", 1031},
      {"DROP POLICY \"VORNA_USER\" ON \"VORNA_MAT\".\"ESTADO\"", 1031},
      {"CREATE TABLE \"VORNA_MAT\".\"INTRUSA\" (a int)", 1031},
      {"SELECT * FROM \"ORA$\".roles", 1031},
      {"INSERT INTO \"ORA$\".enabled_roles VALUES (pg_backend_pid(), now(), 'VORNA_USER')", 1031},
  };
  for (const auto& k : cases) EXPECT_EQ(ErrorCode([&] { raw->run(k.sql); }), k.code) << k.sql;
  // Nor can it hand the check a session start of its choosing through functions of its own
  // ahead of the catalog's (in a database that lets it make some): here the start of a record
  // of its process left by an earlier session.
  auto admin = Admin();
  admin->exec("CREATE SCHEMA proprio AUTHORIZATION " + admin->quotedIdentifier(cr_.user));
  raw->exec(
      "CREATE FUNCTION proprio.pg_stat_get_activity(integer) RETURNS TABLE (backend_start "
      "timestamptz) LANGUAGE sql AS $$ SELECT timestamptz '2000-01-01 00:00:00+00' $$");
  const std::array<Value, 1> pid = {Value::integer(raw->backendPid())};
  admin->run(
      "INSERT INTO \"ORA$\".enabled_roles VALUES ($1::int, timestamptz '2000-01-01 00:00:00+00', "
      "'VORNA_USER')",
      pid);
  raw->exec("SET search_path = proprio, pg_catalog");
  EXPECT_EQ(ErrorCode([&] { raw->run("SELECT COUNT(*) FROM \"VORNA_MAT\".\"ESTADO\""); }), 942);
  // Through the engine as well.
  auto c = Login();
  EXPECT_EQ(ErrorCode([&] { c->scalar("SELECT COUNT(*) FROM VORNA_MAT.ESTADO"); }), 942);
  // The row is still there, whole, for a session that passes the check.
  StartSession(*c, cr_.rolePassword);
  EXPECT_EQ(c->scalar("SELECT NOME FROM VORNA_MAT.ESTADO WHERE UF = 'MS'").asText(),
            "Mato Grosso do Sul");
  EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM VORNA_MAT.ESTADO").asInteger(), 1);
}

TEST_F(ServerRoleCheck, TheRolePasswordOpensTheRowsOfThatSessionOnly) {
  auto a = Login();
  auto b = Login();
  // The rows a session reaches: -1 for none, the table being out of its reach.
  auto count = [](ora::Connection& c) -> std::int64_t {
    try {
      return c.scalar("SELECT COUNT(*) FROM VORNA_MAT.ESTADO").asInteger();
    } catch (const ora::OraError& e) {
      EXPECT_EQ(e.code(), 942) << e.what();
      return -1;
    }
  };
  EXPECT_NE(OraErrorOf([&] { StartSession(*a, "not-the-role-pw"); }).find("ORA-01979"),
            std::string::npos);
  EXPECT_EQ(count(*a), -1);
  StartSession(*a, cr_.rolePassword);
  EXPECT_EQ(count(*a), 1);
  EXPECT_EQ(count(*b), -1);
  // A wrong password later leaves the role as it was, as on the embedded back end.
  EXPECT_EQ(ErrorCode([&] { StartSession(*a, "not-the-role-pw"); }), 1979);
  EXPECT_EQ(count(*a), 1);
  a->execute("SET ROLE NONE");
  EXPECT_EQ(count(*a), -1);
  EXPECT_EQ(ErrorCode([&] { a->execute("SET ROLE OUTRO_PAPEL IDENTIFIED BY x"); }), 1924);
  StartSession(*a, cr_.rolePassword);
  EXPECT_EQ(count(*a), 1);
  // The session's record goes with the session: a new one starts without the role.
  a.reset();
  EXPECT_EQ(count(*Login()), -1);
  // Only a hash of the role's password is stored.
  auto admin = Admin();
  const std::string stored =
      admin->run("SELECT password_hash FROM \"ORA$\".roles WHERE name = 'VORNA_USER'")
          .value(0, 0)
          .asText();
  EXPECT_EQ(stored.find(cr_.rolePassword), std::string::npos);
  EXPECT_EQ(stored.rfind("$2a$10$", 0), 0u) << "a Blowfish crypt() hash";
}

// Under the role's row security the server still finds a row by a whole-number key through its
// index: a key compared in a type whose comparison is not leakproof would be read by a scan of
// the whole table for every look-up. The column keeps Oracle's description and its digits.
TEST_F(ServerRoleCheck, AWholeNumberKeyIsFoundThroughItsIndexUnderTheRole) {
  auto c = Login();
  StartSession(*c, cr_.rolePassword);
  c->execute("INSERT INTO VORNA_MAT.CIDADE (CODIGO, VALOR) VALUES (:1, :2)",
             std::vector{Value::real(5002704.4), Value::real(12.345)});
  auto st = c->prepare("SELECT CODIGO, VALOR FROM VORNA_MAT.CIDADE WHERE CODIGO = :1");
  st->bind(0, Value::integer(5002704));
  st->execute();
  ASSERT_TRUE(st->next());
  const std::string lookup = c->lastTranslation();
  EXPECT_EQ(st->value(0).asInteger(), 5002704) << "stored rounded, as Oracle stores it";
  EXPECT_EQ(st->column(0).kind, ora::Kind::Number);
  EXPECT_EQ(st->column(0).precision, 7);
  EXPECT_EQ(st->column(0).scale, 0);
  EXPECT_EQ(ErrorCode([&] {
              c->execute("UPDATE VORNA_MAT.CIDADE SET CODIGO = :1",
                         std::vector{Value::integer(10000000)});
            }),
            1438);

  ora::pg::PgConnection& server = ora::pg::serverConnection(*c);
  server.exec("SET enable_seqscan = off");
  const std::array<Value, 1> key = {Value::integer(5002704)};
  ora::pg::PgResult plan = server.run("EXPLAIN " + lookup, key);
  std::string text;
  for (int i = 0; i < plan.rowCount(); ++i) text += plan.value(i, 0).asText() + "\n";
  EXPECT_NE(text.find("Index"), std::string::npos) << text;
}

TEST_F(ServerRoleCheck, OnlyTheAdministratorMakesLoginsRolesAndGrants) {
  auto c = Login();
  for (const char* sql :
       {"CREATE USER INTRUSO IDENTIFIED BY senha", "ALTER ROLE VORNA_USER IDENTIFIED BY outra",
        "ALTER ROLE VORNA_USER NOT IDENTIFIED", "CREATE ROLE OUTRO_PAPEL NOT IDENTIFIED",
        "GRANT VORNA_USER TO INTRUSO"})
    EXPECT_EQ(ErrorCode([&] { c->execute(sql); }), 1031) << sql;

  auto admin = ora::pg::openServerAdministrator(AdminUrl(), pgtest::Cluster::get().password);
  const struct {
    std::string sql;
    int code;
  } refused[] = {
      {"CREATE USER " + cr_.user + " IDENTIFIED BY outra", 1920},
      {"CREATE ROLE VORNA_USER NOT IDENTIFIED", 1920},
      {"GRANT OUTRO_PAPEL TO " + cr_.user, 1919},
      {"GRANT VORNA_USER TO NINGUEM", 1917},
  };
  for (const auto& k : refused)
    EXPECT_EQ(ErrorCode([&] { admin->execute(k.sql); }), k.code) << k.sql;
  // The login's new password is the one that opens it.
  const std::array<Value, 1> pw = {Value::text("login-secret-3")};
  admin->execute("ALTER USER " + cr_.user + " IDENTIFIED BY :1", pw);
  EXPECT_EQ(ErrorCode([&] { Login(); }), 1017);
  auto again = Connect(Url(), cr_.user, "login-secret-3");

  // A role without a password opens to none, as on the embedded back end, not to any.
  admin->execute("ALTER ROLE VORNA_USER NOT IDENTIFIED");
  EXPECT_EQ(ErrorCode([&] { again->execute("SET ROLE VORNA_USER"); }), 1979);
  EXPECT_EQ(ErrorCode([&] { StartSession(*again, cr_.rolePassword); }), 1979);
  const std::array<Value, 1> empty = {Value::text("")};
  admin->execute("ALTER ROLE VORNA_USER IDENTIFIED BY :1", empty);
  EXPECT_EQ(ErrorCode([&] { StartSession(*again, cr_.rolePassword); }), 1979);
  EXPECT_EQ(ErrorCode([&] { again->scalar("SELECT COUNT(*) FROM VORNA_MAT.ESTADO"); }), 942);
}

// The administrator need not be a superuser: the owner of the database, allowed to create
// roles, makes it as well, and the check still tells one session of the login from another
// although such an administrator cannot see the login's sessions.
TEST_F(ServerDatabase, TheDatabaseOwnerMakesItWithoutBeingASuperuser) {
  const std::string owner = UniqueName("VOW_");
  const std::string password = "owner-pw-" + owner;
  cluster_->exec("CREATE ROLE \"" + owner + "\" LOGIN CREATEROLE PASSWORD '" + password + "'");
  cluster_->exec("ALTER DATABASE " + database_ + " OWNER TO \"" + owner + "\"");
  const pgtest::Cluster& c = pgtest::Cluster::get();
  MakeWithOneTable(c.url(owner, database_), password, cr_);
  auto a = Login();
  auto b = Login();
  StartSession(*a, cr_.rolePassword);
  EXPECT_EQ(a->scalar("SELECT COUNT(*) FROM VORNA_MAT.ESTADO").asInteger(), 1);
  EXPECT_EQ(ErrorCode([&] { b->scalar("SELECT COUNT(*) FROM VORNA_MAT.ESTADO"); }), 942);
  StartSession(*b, cr_.rolePassword);
  EXPECT_EQ(a->scalar("SELECT COUNT(*) FROM VORNA_MAT.ESTADO").asInteger(), 1)
      << "the second session's check kept the first one's";
  a.reset();
  b.reset();
  cluster_->exec("DROP DATABASE " + database_ + " WITH (FORCE)");
  cluster_->exec("DROP ROLE \"" + owner + "\"");
}

// A step that fails halfway (here the login, whose name is taken) takes back every step before
// it: the engine's functions, the role's tables, the schemas.
TEST_F(ServerDatabase, AFailedCreationLeavesTheDatabaseAsItWas) {
  cluster_->exec("CREATE ROLE \"" + cr_.user + "\" LOGIN");
  EXPECT_EQ(ErrorCode([&] {
              CreateOnServer(AdminUrl(), pgtest::Cluster::get().password, {cr_, true});
            }),
            1920);
  EXPECT_EQ(Schemas(), std::vector<std::string>{});
  EXPECT_EQ(Admin()->run("SELECT 1 FROM pg_extension WHERE extname = 'pgcrypto'").rowCount(), 0);
}

TEST_F(ServerDatabase, ADatabaseThatHoldsAnErpSchemaIsRefused) {
  Admin()->exec("CREATE SCHEMA \"VORNA_FIS\"");
  try {
    CreateOnServer(AdminUrl(), pgtest::Cluster::get().password, {cr_, false});
    FAIL() << "made over an ERP schema";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("VORNA_FIS"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Schemas(), std::vector<std::string>{"VORNA_FIS"});
  EXPECT_FALSE(LoginExists());
}

// erp-sql --init end to end, then erp-sql and Connect as the login.
class ServerInit : public ServerDatabase {
 protected:
  struct Outcome {
    int exitCode = -1;
    std::string out, err;
  };
  void SetUp() override {
    ServerDatabase::SetUp();
    setenv("VORNA_DB_USER", cr_.user.c_str(), 1);
    setenv("VORNA_DB_PASSWORD", cr_.password.c_str(), 1);
    setenv("VORNA_ROLE_PASSWORD", cr_.rolePassword.c_str(), 1);
    setenv("VORNA_DATABASE_ADMIN_URL", AdminUrl().c_str(), 1);
    setenv("VORNA_DB_ADMIN_PASSWORD", pgtest::Cluster::get().password.c_str(), 1);
    setenv("VORNA_DATABASE_URL", Url().c_str(), 1);
  }
  void TearDown() override {
    for (const char* v :
         {"VORNA_DB_USER", "VORNA_DB_PASSWORD", "VORNA_ROLE_PASSWORD", "VORNA_DATABASE_ADMIN_URL",
          "VORNA_DB_ADMIN_PASSWORD", "VORNA_DATABASE_URL"})
      unsetenv(v);
    ServerDatabase::TearDown();
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  Outcome Run(const std::vector<std::string>& args) {
    const std::string out = tmp_.path() + "/out", err = tmp_.path() + "/err";
    std::string cmd = std::string("'") + ERP_SQL_PATH + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " </dev/null >'" + out + "' 2>'" + err + "'";
    const int status = std::system(cmd.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadFile(out);
    o.err = ReadFile(err);
    return o;
  }
  // The whole ERP schema runs on the server only once the server's dialect has every function
  // its scripts use: until then the database is not made, and what needs it cannot be shown.
  static bool ServerLacksWhatTheScriptsUse(const Outcome& init) {
    return init.exitCode != 0 &&
           init.err.find("is not available on the database server yet") != std::string::npos;
  }
  void ExpectNoSecretIn(const Outcome& o) {
    for (const std::string& secret :
         {pgtest::Cluster::get().password, cr_.password, cr_.rolePassword}) {
      EXPECT_EQ(o.out.find(secret), std::string::npos);
      EXPECT_EQ(o.err.find(secret), std::string::npos);
    }
  }
  vorna::test::TempDir tmp_;
};

TEST_F(ServerInit, ErpSqlInitMakesTheDatabaseThatTheLoginOpensWithTheRole) {
  Outcome init = Run({"--init", "--demo"});
  ExpectNoSecretIn(init);
  if (ServerLacksWhatTheScriptsUse(init))
    GTEST_SKIP() << "the ERP's scripts need what the server does not run yet: " << init.err;
  ASSERT_EQ(init.exitCode, 0) << init.err;

  Outcome o = Run({"--tsv", "-c", "SELECT COUNT(*) N FROM VORNA_MAT.ESTADO", "-c",
                   "SELECT UF FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "N\n27\nUF\nMS\n");
  ExpectNoSecretIn(o);

  auto c = Login();
  StartSession(*c, cr_.rolePassword);
  EXPECT_GT(c->scalar("SELECT LENGTH(LOGOTIPO) FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")
                .asInteger(),
            0);
  // Past the engine, the login reaches no company.
  auto raw = RawLogin();
  EXPECT_EQ(ErrorCode([&] { raw->run("SELECT COUNT(*) FROM \"VORNA_FIS\".\"EMPRESA\""); }), 942);

  // A second --init finds the ERP's schemas and changes nothing.
  Outcome again = Run({"--init"});
  EXPECT_EQ(again.exitCode, 2);
  EXPECT_NE(again.err.find("already holds the ERP schema"), std::string::npos) << again.err;
  EXPECT_EQ(Run({"--tsv", "-c", "SELECT COUNT(*) N FROM VORNA_MAT.ESTADO"}).out, "N\n27\n");
}

TEST_F(ServerInit, AWrongRolePasswordOpensNoSession) {
  Outcome init = Run({"--init"});
  if (ServerLacksWhatTheScriptsUse(init))
    GTEST_SKIP() << "the ERP's scripts need what the server does not run yet: " << init.err;
  ASSERT_EQ(init.exitCode, 0) << init.err;
  setenv("VORNA_ROLE_PASSWORD", "not-the-role-pw", 1);
  Outcome o = Run({"-c", "SELECT 1 FROM DUAL"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.err.find("ORA-01979"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("not-the-role-pw"), std::string::npos) << o.err;
}

// The address settings never carry a password: refused before anything is opened, naming the
// setting and not the value.
TEST_F(ServerInit, AnAddressWithAPasswordIsRefusedByName) {
  const struct {
    const char* variable;
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {"VORNA_DATABASE_URL", {"-c", "SELECT 1 FROM DUAL"}, "DATABASE_URL"},
      {"VORNA_DATABASE_ADMIN_URL", {"--init"}, "DATABASE_ADMIN_URL"},
  };
  const std::string secret = "in-the-address-9";
  for (const auto& k : cases) {
    SCOPED_TRACE(k.variable);
    const std::string url = "postgresql://" + cr_.user + ":" + secret +
                            "@127.0.0.1:" + pgtest::Cluster::get().port + "/" + database_;
    setenv(k.variable, url.c_str(), 1);
    Outcome o = Run(k.args);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find(std::string("The setting ") + k.named + " (VORNA_" + k.named +
                         " in the environment) carries a password"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(o.err.find(secret), std::string::npos) << o.err;
    setenv(k.variable,
           k.variable == std::string("VORNA_DATABASE_URL") ? Url().c_str() : AdminUrl().c_str(), 1);
  }
  EXPECT_EQ(Schemas(), std::vector<std::string>{});
}

}  // namespace
}  // namespace erpdb::test
