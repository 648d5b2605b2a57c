// Who reaches what in the ERP database: the engine's catalogue is out of reach of the
// application login, the schemas open only with the role, and the files are the owner's alone.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestDatabase.h"

namespace erpdb::test {
namespace {

using ora::Value;

class AccessTest : public ErpDbTest {
 protected:
  int CodeOf(ora::Connection& c, const std::string& sql) {
    int code = 0;
    OraErrorOf([&] { c.execute(sql); }, &code);
    return code;
  }
};

TEST_F(AccessTest, TheApplicationLoginNeitherReadsNorChangesTheCatalogue) {
  const struct {
    const char* sql;
    int code;
  } cases[] = {
      {"SELECT NAME, PASSWORD_HASH FROM ORA_USERS", 942},
      {"SELECT COUNT(*) FROM ORA_USERS", 942},
      {"SELECT PASSWORD_HASH FROM ora_roles WHERE NAME = 'VORNA_USER'", 942},
      {"SELECT COUNT(*) FROM (SELECT GRANTEE FROM ORA_ROLE_GRANTS)", 942},
      {"UPDATE ORA_ROLES SET PASSWORD_HASH = NULL", 942},
      {"DELETE FROM ORA_USERS", 942},
      {"INSERT INTO ORA_ROLE_GRANTS (GRANTEE, ROLE) VALUES ('INTRUSO', 'VORNA_USER')", 942},
      {"DROP TABLE ORA_USERS", 942},
      {"CREATE INDEX IX_HASH ON ORA_USERS (PASSWORD_HASH)", 942},
      {"ALTER ROLE VORNA_USER IDENTIFIED BY outra", 1031},
      {"ALTER ROLE VORNA_USER NOT IDENTIFIED", 1031},
      {"ALTER USER VORNA_APP IDENTIFIED BY outra", 1031},
      {"CREATE USER INTRUSO IDENTIFIED BY senha", 1031},
      {"CREATE ROLE OUTRO_PAPEL NOT IDENTIFIED", 1031},
      {"GRANT VORNA_USER TO VORNA_APP", 1031},
  };
  auto c = Session();
  for (const auto& k : cases) EXPECT_EQ(CodeOf(*c, k.sql), k.code) << k.sql;

  // A view over the catalogue is refused when it is read.
  int code = 0;
  OraErrorOf(
      [&] {
        c->execute("CREATE VIEW V_USUARIOS AS SELECT NAME, PASSWORD_HASH FROM ORA_USERS");
        c->scalar("SELECT COUNT(*) FROM V_USUARIOS");
      },
      &code);
  EXPECT_EQ(code, 942);

  // Everything is as it was: the login and the role open with their passwords only.
  Credentials cr = TestCredentials();
  EXPECT_NO_THROW(Session());
  auto other = Connect(db_, cr.user, cr.password);
  EXPECT_EQ(OraErrorOf([&] { StartSession(*other, "outra"); }).substr(0, 9), "ORA-01979");
  EXPECT_EQ(OraErrorOf([&] { Connect(db_, "INTRUSO", "senha"); }).substr(0, 9), "ORA-01017");
}

TEST_F(AccessTest, TheSchemasOpenOnlyWhileTheRoleIsEnabled) {
  const struct {
    const char* sql;
    int code;  // without the role
  } cases[] = {
      {"SELECT COUNT(*) FROM VORNA_FIS.EMPRESA", 942},
      {"UPDATE VORNA_FIS.EMPRESA SET FONE = '(67) 3000-0000' WHERE CODIGO_EMPRESA = 1", 942},
      {"DELETE FROM VORNA_MAT.ESTADO WHERE UF = 'XX'", 942},
      {"INSERT INTO vorna.vorna_session (NAME, C_VALUE, N_VALUE) VALUES ('A', 'B', 1)", 942},
      {"SELECT COUNT(*) FROM vorna.vorna_session", 942},
      {"SELECT COUNT(*) FROM EMPRESA", 942},  // found in its schema without the name
      {"CREATE TABLE VORNA.INTRUSA (A NUMBER)", 1031},
      {"SELECT VORNA.PKG_VORNA.GET_EMPRESA FROM DUAL", 904},
      {"BEGIN VORNA.PKG_VORNA.SET_EMPRESA(2); END;", 6550},
      {"SELECT VORNA_FIS.SQ_SUBSTITUTO_TRIBUTARIO.NEXTVAL FROM DUAL", 2289},
  };
  Credentials cr = TestCredentials();
  auto c = Connect(db_, cr.user, cr.password);
  auto run = [&](const char* sql) {
    auto st = c->prepare(sql);
    st->execute();
    if (st->isQuery()) st->next();
  };
  auto refusedAll = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const auto& k : cases) EXPECT_EQ(CodeOf(*c, k.sql), k.code) << k.sql;
    EXPECT_EQ(c->scalar("SELECT DUMMY FROM DUAL").asText(), "X");
  };
  refusedAll("no role yet");

  StartSession(*c, cr.rolePassword);
  for (const auto& k : cases) {
    if (k.code == 1031) continue;  // changing the schemas is not what the role is for
    EXPECT_NO_THROW(run(k.sql)) << k.sql;
  }
  // A statement prepared with the role is checked again when it next runs.
  auto kept = c->prepare("SELECT COUNT(*) FROM VORNA_FIS.EMPRESA");
  kept->execute();
  ASSERT_TRUE(kept->next());
  EXPECT_EQ(kept->value(0).asInteger(), 4);
  kept->reset();

  c->execute("SET ROLE NONE");
  refusedAll("after SET ROLE NONE");
  int code = 0;
  OraErrorOf([&] { kept->execute(); }, &code);
  EXPECT_EQ(code, 942);

  // A wrong password enables nothing; the right one opens the schemas again.
  EXPECT_NE(OraErrorOf([&] { StartSession(*c, "outra"); }).find("ORA-01979"), std::string::npos);
  refusedAll("after a wrong role password");
  StartSession(*c, cr.rolePassword);
  kept->execute();
  ASSERT_TRUE(kept->next());
  EXPECT_EQ(kept->value(0).asInteger(), 4);
}

// Under a permissive umask the folder is the owner's alone, and so is every file in it, the
// log files of a session that writes included.
TEST(AccessFiles, TheDatabaseFolderAndFilesAreTheOwnersAlone) {
  namespace fs = std::filesystem;
  TempDir tmp;
  const std::string dir = tmp.path() + "/db";
  const mode_t old = umask(0);
  auto modesArePrivate = [&](const char* when) {
    SCOPED_TRACE(when);
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(dir), fs::perms::owner_all);
    int files = 0;
    for (const auto& f : fs::directory_iterator(dir)) {
      ++files;
      EXPECT_EQ(mode(f.path()), fs::perms::owner_read | fs::perms::owner_write) << f.path();
    }
    return files;
  };
  Create(dir, {TestCredentials(), false});
  const int created = modesArePrivate("created");
  {
    Credentials cr = TestCredentials();
    auto c = Connect(dir, cr.user, cr.password);
    StartSession(*c, cr.rolePassword);
    c->startTransaction();
    c->execute("UPDATE VORNA.CONFIG_VORNA SET VALIDAR_CNPJ_CPF = 0");
    c->commit();
    EXPECT_GT(modesArePrivate("while a session writes"), created);
  }
  umask(old);
  EXPECT_GT(modesArePrivate("after the session"), 0);
}

}  // namespace
}  // namespace erpdb::test
