// Logins, roles and their passwords: checked, stored only as hashes, never echoed.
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
  db->execute("CREATE USER operador IDENTIFIED BY \"Clear-Text-Pw\"");
  EXPECT_EQ(db->lastTranslation().find("Clear-Text-Pw"), std::string::npos);
  EXPECT_TRUE(db->translationSteps("CREATE USER x IDENTIFIED BY \"Clear-Text-Pw\"").empty());
  EXPECT_FALSE(anyFileHolds("Clear-Text-Pw"));
  auto op = ora::Connection::open(dir.string(), {"OPERADOR", "Clear-Text-Pw"});
  EXPECT_EQ(op->user(), "OPERADOR");
  expectOraCode(*db, "CREATE USER operador IDENTIFIED BY x", 1920);
  db->execute("ALTER USER operador IDENTIFIED BY outra");
  EXPECT_THROW(ora::Connection::open(dir.string(), {"operador", "Clear-Text-Pw"}), ora::OraError);
}

TEST_F(SecurityTest, SetRoleChecksTheRolePassword) {
  db->execute("CREATE ROLE VORNA_TESTE IDENTIFIED BY \"Role-Pw-1\"");
  db->execute("CREATE ROLE SEM_SENHA NOT IDENTIFIED");
  expectOraCode(*db, "SET ROLE VORNA_TESTE IDENTIFIED BY \"Role-Pw-1\"", 1924);  // not granted yet
  db->execute("GRANT VORNA_TESTE, SEM_SENHA TO tester");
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
  expectOraCode(*db, "GRANT NENHUM TO tester", 1919);
  db->execute("GRANT SELECT ON T1.EMP TO VORNA_TESTE");
  EXPECT_FALSE(anyFileHolds("Role-Pw-1"));
}

}  // namespace
}  // namespace oratest
