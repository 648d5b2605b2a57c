// Logins, roles and their passwords: checked, stored only as hashes, never echoed.
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "OraTestDb.h"

namespace oratest {
namespace {

using ora::Value;

class SecurityTest : public OraTest {
 protected:
  bool anyFileHolds(const std::string& needle) {
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir)) {
      std::ifstream in(f.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (bytes.find(needle) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(SecurityTest, OpenChecksTheLogin) {
  struct Login {
    const char* user;
    const char* password;
    bool ok;
  } logins[] = {{"tester", "s3cret-Pw", true},
                {"TESTER", "s3cret-Pw", true},
                {"tester", "S3CRET-PW", false},
                {"tester", "", false},
                {"nobody", "s3cret-Pw", false}};
  for (const auto& l : logins) {
    if (l.ok) {
      EXPECT_NO_THROW(ora::Connection::open(dir.string(), {l.user, l.password}));
      continue;
    }
    try {
      ora::Connection::open(dir.string(), {l.user, l.password});
      ADD_FAILURE() << "login accepted: " << l.user;
    } catch (const ora::OraError& e) {
      EXPECT_EQ(e.code(), 1017);
      EXPECT_EQ(std::string(e.what()).find(l.password[0] ? l.password : "\x01"), std::string::npos);
    }
  }
  EXPECT_THROW(ora::Connection::open((dir / "missing").string(), {"tester", "s3cret-Pw"}),
               ora::OraError);
}

TEST_F(SecurityTest, UsersCreatedByDdlCanLogInAndTheirPasswordIsNotStored) {
  admin->execute("CREATE USER operador IDENTIFIED BY \"Clear-Text-Pw\"");
  EXPECT_EQ(admin->lastTranslation().find("Clear-Text-Pw"), std::string::npos);
  EXPECT_TRUE(db->translationSteps("CREATE USER x IDENTIFIED BY \"Clear-Text-Pw\"").empty());
  EXPECT_FALSE(anyFileHolds("Clear-Text-Pw"));
  auto op = ora::Connection::open(dir.string(), {"OPERADOR", "Clear-Text-Pw"});
  EXPECT_EQ(op->user(), "OPERADOR");
  expectOraCode(*admin, "CREATE USER operador IDENTIFIED BY x", 1920);
  admin->execute("ALTER USER operador IDENTIFIED BY outra");
  EXPECT_THROW(ora::Connection::open(dir.string(), {"operador", "Clear-Text-Pw"}), ora::OraError);
}

TEST_F(SecurityTest, SetRoleChecksTheRolePassword) {
  admin->execute("CREATE ROLE VORNA_TESTE IDENTIFIED BY \"Role-Pw-1\"");
  admin->execute("CREATE ROLE SEM_SENHA NOT IDENTIFIED");
  expectOraCode(*db, "SET ROLE VORNA_TESTE IDENTIFIED BY \"Role-Pw-1\"", 1924);  // not granted yet
  admin->execute("GRANT VORNA_TESTE, SEM_SENHA TO tester");
  try {
    db->execute("SET ROLE VORNA_TESTE IDENTIFIED BY \"wrong-pw\"");
    FAIL();
  } catch (const ora::OraError& e) {
    EXPECT_EQ(e.code(), 1979);
    EXPECT_EQ(std::string(e.what()).find("wrong-pw"), std::string::npos);
  }
  db->execute("SET ROLE VORNA_TESTE IDENTIFIED BY \"Role-Pw-1\"");
  db->execute("SET ROLE VORNA_TESTE IDENTIFIED BY :pw",
              std::vector<Value>{Value::text("Role-Pw-1")});
  expectOraCode(*db, "SET ROLE VORNA_TESTE IDENTIFIED BY :pw", 1979,
                std::vector<Value>{Value::text("x")});
  db->execute("SET ROLE SEM_SENHA");
  expectOraCode(*db, "SET ROLE NENHUM IDENTIFIED BY x", 1924);
  expectOraCode(*admin, "GRANT NENHUM TO tester", 1919);
  db->execute("GRANT SELECT ON T1.EMP TO VORNA_TESTE");
  EXPECT_FALSE(anyFileHolds("Role-Pw-1"));
}

TEST_F(SecurityTest, NoSessionNamesTheCatalogueNotEvenTheAdministrativeOne) {
  for (auto* c : {admin.get(), db.get()}) {
    expectOraCode(*c, "SELECT PASSWORD_HASH FROM ORA_USERS", 942);
    expectOraCode(*c, "UPDATE ORA_ROLES SET PASSWORD_HASH = NULL", 942);
    expectOraCode(*c, "DROP TABLE ORA_ROLE_GRANTS", 942);
  }
  expectOraCode(*db, "CREATE USER intruso IDENTIFIED BY x", 1031);
  expectOraCode(*db, "CREATE ROLE intruso NOT IDENTIFIED", 1031);
  EXPECT_EQ(admin->user(), "SYS");
  EXPECT_EQ(admin->scalar("SELECT COUNT(*) FROM T1.EMP").asInteger(), 0);
}

// DUAL and SQLite's own tables and functions belong to the engine: DUAL keeps its one row
// whatever a session tries, and SQLite's objects are names the dialect does not know.
TEST_F(SecurityTest, DualAndTheEnginesStorageAreOutOfEverySessionsReach) {
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"DROP TABLE DUAL", 942},
      {"INSERT INTO DUAL VALUES ('Y')", 1031},
      {"INSERT INTO DUAL SELECT DUMMY FROM DUAL", 1031},
      {"UPDATE DUAL SET DUMMY = 'Y'", 1031},
      {"UPDATE DUAL SET DUMMY = NULL", 1031},
      {"DELETE FROM DUAL", 1031},
      {"DELETE DUAL", 1031},
      {"TRUNCATE TABLE DUAL", 1031},
      {"ALTER TABLE DUAL ADD OUTRA VARCHAR2(1)", 1031},
      {"CREATE INDEX IX_DUAL ON DUAL (DUMMY)", 1031},
      {"DROP TRIGGER ORA_DUAL_KEPT", 1031},
      {"UPDATE DUAL SET DUMMY = 'Z'", 1031},
      {"SELECT NAME FROM sqlite_master", 942},
      {"SELECT COUNT(*) FROM SQLITE_SCHEMA", 942},
      {"SELECT SQL FROM \"sqlite_schema\"", 942},
      {"SELECT COUNT(*) FROM (sqlite_temp_master)", 942},
      {"SELECT sqlite_version() FROM DUAL", 904},
      {"SELECT SQLITE_SOURCE_ID () FROM DUAL", 904},
      {"CREATE TABLE NINGUEM.TABELA (ID NUMBER)", 1918},
      {"CREATE TABLE MAIN.TABELA (ID NUMBER)", 1918},
      {"CREATE INDEX NINGUEM.IX ON T1.EMP (NOME)", 1918},
  };
  for (auto* c : {admin.get(), db.get()})
    for (const auto& k : cases) expectOraCode(*c, k.sql, k.code);
  db->startTransaction();
  expectOraCode(*db, "DELETE FROM DUAL", 1031);
  db->commit();
  // Setting DUMMY to itself is harmless: it runs, as a cached update's stand-in statement.
  EXPECT_EQ(db->execute("UPDATE DUAL SET DUMMY = DUMMY"), 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DUAL").asInteger(), 1);
  EXPECT_EQ(db->scalar("SELECT DUMMY FROM DUAL").asText(), "X");
  // A sequence still hands out one value per row of DUAL.
  EXPECT_EQ(db->scalar("SELECT T1.SQ_EMP.NEXTVAL FROM DUAL"), Value::integer(10));
  EXPECT_EQ(db->scalar("SELECT T1.SQ_EMP.NEXTVAL FROM DUAL"), Value::integer(15));
  // A new session still starts.
  EXPECT_NO_THROW(connect());
}

// What an attacker with the files could do with the old kind of hash: one salted BLAKE2b pass.
// The test plants such hashes, as a database of the older kind holds them.
class OldHashTest : public SecurityTest {
 protected:
  // The file that holds the users, wherever the engine keeps it.
  std::string catalogueFile() {
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
      sqlite3* raw = nullptr;
      bool found =
          sqlite3_open_v2(f.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
          sqlite3_exec(raw, "SELECT 1 FROM ORA_USERS LIMIT 0", nullptr, nullptr, nullptr) ==
              SQLITE_OK;
      sqlite3_close(raw);
      if (found) return f.path().string();
    }
    ADD_FAILURE() << "no file holds the users";
    return {};
  }
  // "SELECT PASSWORD_HASH ..." or "UPDATE ... SET PASSWORD_HASH = ?2 ..." on `name`.
  std::string hash(const char* sql, const std::string& name, const std::string& value = {}) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(catalogueFile().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (!value.empty()) sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    std::string out;
    if (sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return out;
  }
  std::string userHash() {
    return hash("SELECT PASSWORD_HASH FROM ORA_USERS WHERE NAME = ?1", "TESTER");
  }
  std::string roleHash() {
    return hash("SELECT PASSWORD_HASH FROM ORA_ROLES WHERE NAME = ?1", "VORNA_TESTE");
  }
  void TearDown() override {
    ora::Database::setPasswordHashWork(ora::Database::HashWork::Least);
    SecurityTest::TearDown();
  }
};

TEST_F(OldHashTest, IsUpgradedToArgon2idAtTheNextGoodLoginAndNotByAWrongOne) {
  const std::string oldUser =
      "gh1$000102030405060708090a0b0c0d0e0f$"
      "b42490cbdca7e86b9878aacdce17a7d27ec0a3263b624eb58c18f7b669713fb6";  // "s3cret-Pw"
  const std::string oldRole =
      "gh1$101112131415161718191a1b1c1d1e1f$"
      "45b130d8ced698b78cb0c19e6f440a6024d052086047dd7fcde06e2d308b7fb7";  // "Role-Pw-1"
  const std::string argon2id = "$argon2id$v=19$m=7168,t=5,p=1$";           // the full work
  admin->execute("CREATE ROLE VORNA_TESTE IDENTIFIED BY \"Role-Pw-1\"");
  admin->execute("GRANT VORNA_TESTE TO tester");
  db.reset();
  hash("UPDATE ORA_USERS SET PASSWORD_HASH = ?2 WHERE NAME = ?1", "TESTER", oldUser);
  hash("UPDATE ORA_ROLES SET PASSWORD_HASH = ?2 WHERE NAME = ?1", "VORNA_TESTE", oldRole);
  ASSERT_EQ(userHash(), oldUser);
  ora::Database::setPasswordHashWork(ora::Database::HashWork::Full);

  EXPECT_THROW(ora::Connection::open(dir.string(), {"tester", "s3cret-pw"}), ora::OraError);
  EXPECT_EQ(userHash(), oldUser);
  auto c = ora::Connection::open(dir.string(), {"tester", "s3cret-Pw"});
  const std::string fresh = userHash();
  EXPECT_EQ(fresh.rfind(argon2id, 0), 0u) << fresh;

  expectOraCode(*c, "SET ROLE VORNA_TESTE IDENTIFIED BY \"role-pw-1\"", 1979);
  EXPECT_EQ(roleHash(), oldRole);
  c->execute("SET ROLE VORNA_TESTE IDENTIFIED BY \"Role-Pw-1\"");
  EXPECT_EQ(roleHash().rfind(argon2id, 0), 0u) << roleHash();

  // The new hashes open as the old did, and are kept.
  c.reset();
  c = ora::Connection::open(dir.string(), {"tester", "s3cret-Pw"});
  c->execute("SET ROLE VORNA_TESTE IDENTIFIED BY \"Role-Pw-1\"");
  EXPECT_EQ(userHash(), fresh);
  EXPECT_THROW(ora::Connection::open(dir.string(), {"tester", "s3cret-pw"}), ora::OraError);
}

// A stored hash is redone only with more work than it has. The old test door (the variable
// VORNA_PASSWORD_HASH_LIMITS=min at a good login) rewrote any of them to the least work.
TEST_F(OldHashTest, IsNeverRedoneWithLessWork) {
  using Work = ora::Database::HashWork;
  const std::string full = "$argon2id$v=19$m=7168,t=5,p=1$";
  const std::string interactive =
      "$argon2id$v=19$m=65536,t=2,p=1$CKArBSjLBn5DExngQyvPLw$"
      "/MRrV9Br2sa7LBkQ2TZ57k8RauNiV/N9dzGOVRW+n+M";  // "s3cret-Pw", as earlier builds stored it
  const std::string moreMemoryOnePass =
      "$argon2id$v=19$m=65536,t=1,p=1$mW1+auDJD2H4qFjqhHLUVw$"
      "RBdyjcFUQtP8y20/5pH+H10BCT3wsrcGM265f9o+hWw";
  const std::string lessOfBoth =
      "$argon2id$v=19$m=4096,t=2,p=1$c4qYrZxz7bpeSo9XLfabYA$"
      "RMJKERIGAsAa5ZUsRl/dsl/lvUXL0tt2bNFPoYC23P0";
  const std::string least =
      "$argon2id$v=19$m=8,t=1,p=1$vObnsRF4LfBBxyXGfY6NvA$"
      "H+2BTst4pjvY5lbuEng6rzYe5tSbi2YLnuwldY/KInU";
  db.reset();
  ora::Database::setPasswordHashWork(Work::Full);
  ora::Database::createUser(dir.string(), "tester", "s3cret-Pw");
  const std::string made = userHash();
  ASSERT_EQ(made.rfind(full, 0), 0u) << made;
  const struct {
    const char* name;
    std::string stored;
    Work work;
    bool kept;
  } cases[] = {{"interactive under full work", interactive, Work::Full, true},
               {"more memory, one pass", moreMemoryOnePass, Work::Full, true},
               {"full under least work", made, Work::Least, true},
               {"less memory and passes under full work", lessOfBoth, Work::Full, false},
               {"least under full work", least, Work::Full, false},
               {"least under least work", least, Work::Least, true}};
  setenv("VORNA_PASSWORD_HASH_LIMITS", "min", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hash("UPDATE ORA_USERS SET PASSWORD_HASH = ?2 WHERE NAME = ?1", "TESTER", c.stored);
    ora::Database::setPasswordHashWork(c.work);
    EXPECT_NO_THROW(ora::Connection::open(dir.string(), {"tester", "s3cret-Pw"}));
    const std::string now = userHash();
    if (c.kept)
      EXPECT_EQ(now, c.stored);
    else
      EXPECT_EQ(now.rfind(full, 0), 0u) << now;
  }
  unsetenv("VORNA_PASSWORD_HASH_LIMITS");
}

}  // namespace
}  // namespace oratest
