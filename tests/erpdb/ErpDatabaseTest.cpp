// Creating and opening the ERP database: schema, demo rows, logins, the role, settings.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestDatabase.h"

namespace erpdb::test {
namespace {

using ora::Value;

class ErpDatabaseTest : public ErpDbTest {};

// CNPJ check digits (weights 5..2,9..2 then 6..2,9..2), so the demo companies pass the register.
bool ValidCnpj(const std::string& c) {
  if (c.size() != 14) return false;
  auto digit = [&](std::size_t n) {
    int sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += (c[i] - '0') * static_cast<int>((n - i - 1) % 8 + 2);
    int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
  };
  return digit(12) == c[12] - '0' && digit(13) == c[13] - '0';
}

TEST_F(ErpDatabaseTest, ConfigurationHasOneRowWithTheSwitches) {
  auto c = Session();
  auto st = c->prepare(
      "SELECT plano_contas_unificado, utiliza_fundersul, DATA_VIGENCIA_BLOCO_K, validar_cnpj_cpf, "
      "validar_inscricao_estadual, url_base_webservice_fiscal FROM VORNA.CONFIG_VORNA");
  st->execute();
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->value(0).asInteger(), 0);
  EXPECT_EQ(st->value(1).asInteger(), 0);
  EXPECT_EQ(st->column(2).kind, ora::Kind::Date);
  EXPECT_EQ(st->value(2).asReal(), 42736);  // 01/01/2017
  EXPECT_EQ(st->value(3).asInteger(), 1);
  EXPECT_EQ(st->value(4).asInteger(), 1);
  EXPECT_TRUE(st->value(5).isNull());
  EXPECT_FALSE(st->next());
  st.reset();
  int code = 0;
  OraErrorOf([&] { c->execute("INSERT INTO VORNA.CONFIG_VORNA (ID_CONFIG) VALUES (2)"); }, &code);
  EXPECT_NE(code, 0);
}

TEST_F(ErpDatabaseTest, DemoDataHoldsTheGroupStatesAndAccounts) {
  auto c = Session();
  EXPECT_EQ(Scalar(*c, "SELECT COUNT(*) FROM VORNA_MAT.ESTADO").asInteger(), 27);
  EXPECT_EQ(Scalar(*c, "SELECT DESCRICAO FROM VORNA_FIS.PAIS WHERE CODIGO_PAIS = 1058").asText(),
            "Brasil");
  auto st = c->prepare(
      "SELECT E.UF, E.CGC, P.CODIGO_PAIS FROM VORNA_FIS.EMPRESA E, VORNA_MAT.ESTADO U, "
      "VORNA_FIS.PAIS P WHERE E.UF = U.UF AND P.ID_PAIS = E.ID_PAIS ORDER BY E.CODIGO_EMPRESA");
  st->execute();
  std::vector<std::string> states;
  while (st->next()) {
    states.push_back(st->value(0).asText());
    EXPECT_TRUE(ValidCnpj(st->value(1).asText())) << st->value(1).asText();
    EXPECT_EQ(st->value(2).asInteger(), 1058);
  }
  EXPECT_EQ(states, (std::vector<std::string>{"MS", "MT", "GO", "SP"}));
  for (int company : {1, 2}) {
    std::vector<Value> p = {Value::integer(company)};
    EXPECT_GT(
        Scalar(*c, "SELECT COUNT(*) FROM VORNA_FIS.CONTA_CONTABIL WHERE CODIGO_EMPRESA = :1", p)
            .asInteger(),
        10);
  }
}

TEST_F(ErpDatabaseTest, SessionTablesArePrivate) {
  auto a = Session();
  auto b = Session();
  a->execute(
      "INSERT INTO vorna.vorna_session (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '2', 1)");
  const char* read = "select count(*) from vorna.vorna_session where name like '*BDE*%'";
  EXPECT_EQ(Scalar(*a, read).asInteger(), 1);
  EXPECT_EQ(Scalar(*b, read).asInteger(), 0);
  a->execute("delete vorna.vorna_session where name like '*BDE*%'");
  EXPECT_EQ(Scalar(*a, read).asInteger(), 0);
}

TEST_F(ErpDatabaseTest, LoginAndRoleAreChecked) {
  Credentials cr = TestCredentials();
  EXPECT_NO_THROW(Session());

  int code = 0;
  std::string text = OraErrorOf([&] { Connect(db_, cr.user, "wrong-login-pw"); }, &code);
  EXPECT_EQ(code, 1017);
  EXPECT_EQ(text.find("wrong-login-pw"), std::string::npos);

  auto c = Connect(db_, cr.user, cr.password);
  text = OraErrorOf([&] { StartSession(*c, "wrong-role-pw"); }, &code);
  EXPECT_NE(code, 0);
  EXPECT_EQ(text.find("wrong-role-pw"), std::string::npos);
  EXPECT_EQ(text.find(cr.rolePassword), std::string::npos);
}

TEST_F(ErpDatabaseTest, CreateRefusesAnExistingDatabase) {
  EXPECT_THROW(Create(db_, {TestCredentials(), false}), std::runtime_error);
  // The database is still whole.
  auto c = Session();
  EXPECT_EQ(Scalar(*c, "SELECT COUNT(*) FROM VORNA_FIS.EMPRESA").asInteger(), 4);
}

TEST(ErpDatabaseCreate, BadCredentialsCreateNothing) {
  TempDir tmp;
  std::string dir = tmp.path() + "/db";
  const Credentials cases[] = {
      {"VORNA APP", "a", "b"},                             // a blank in the login
      {"1VORNA", "a", "b"},       {"VORNA_APP", "", "b"},  // no login password
      {"VORNA_APP", "a", ""},                              // no role password
      {"VORNA_APP", "a\nb", "c"},                          // control characters
      {"VORNA_APP", "a", "c\td"},
  };
  for (const Credentials& cr : cases) {
    EXPECT_THROW(Create(dir, {cr, false}), std::invalid_argument) << cr.user;
    EXPECT_FALSE(std::filesystem::exists(dir));
  }
}

TEST(ErpDatabaseCreate, PasswordsMayHoldAnyCharacter) {
  TempDir tmp;
  std::string dir = tmp.path() + "/db";
  Credentials cr = {"VORNA_APP", "it's \"quoted\"; --", "role' OR '1'='1"};
  Create(dir, {cr, false});
  auto c = Connect(dir, cr.user, cr.password);
  EXPECT_NO_THROW(StartSession(*c, cr.rolePassword));
  int code = 0;
  OraErrorOf([&] { StartSession(*c, "role"); }, &code);
  EXPECT_NE(code, 0);
}

TEST(ErpDatabaseCreate, DatabaseWithoutDemoDataHasTheConfigurationOnly) {
  TempDir tmp;
  std::string dir = tmp.path() + "/db";
  Create(dir, {TestCredentials(), false});
  auto c = Connect(dir, TestCredentials().user, TestCredentials().password);
  StartSession(*c, TestCredentials().rolePassword);
  EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM VORNA_FIS.EMPRESA").asInteger(), 0);
  EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM VORNA.CONFIG_VORNA").asInteger(), 1);
}

// The livestock tables: codes unique and kept as written, links only to existing Tracebeef rows.
TEST_F(ErpDatabaseTest, LivestockCodesAreUniqueAndLinksMustExist) {
  auto c = Session();
  EXPECT_EQ(
      Scalar(*c, "SELECT COUNT(*) FROM VORNA_PEC.TB_ACABAMENTO WHERE CODIGO = ' A1'").asInteger(),
      0);
  int code = 0;
  OraErrorOf(
      [&] {
        c->execute(
            "INSERT INTO VORNA_PEC.TB_RACA (ID_TB_RACA, CODIGO, DESCRICAO) VALUES (599, 'NE', "
            "'x')");
      },
      &code);
  EXPECT_EQ(code, 1);
  OraErrorOf([&] { c->execute("UPDATE VORNA_PEC.RACA SET ID_TB_RACA = 999 WHERE ID_RACA = 3"); },
             &code);
  EXPECT_EQ(code, 2291);
  EXPECT_TRUE(Scalar(*c, "SELECT ID_TB_RACA FROM VORNA_PEC.RACA WHERE ID_RACA = 3").isNull());
}

// A database made before the livestock schema had tables gets them, with their demo rows, and
// nothing else changes; a second run adds nothing.
TEST_F(ErpDatabaseTest, MissingSchemaIsAddedAndNothingElseTouched) {
  auto c = Session();
  for (const char* t :
       {"QUALIDADE_CARCACA", "RACA", "TIPIFICACAO_CARCACA", "IDADE", "ESPECIE_GADO",
        "TIPIFICACAO_GADO", "MOTIVO_ENTRADA_DIF", "TB_ACABAMENTO", "TB_RACA", "TB_CONFORMACAO",
        "TB_MATURIDADE", "TB_CATEGORIA", "TB_DESTINO", "TB_MOTIVO"})
    c->execute(std::string("DROP TABLE VORNA_PEC.") + t);
  c->execute("DELETE FROM VORNA_MAT.ESTADO WHERE UF = 'AC'");
  AddMissingSchemas(*c, true);
  EXPECT_EQ(Scalar(*c, "SELECT COUNT(*) FROM VORNA_PEC.RACA").asInteger(), 5);
  EXPECT_EQ(Scalar(*c, "SELECT COUNT(*) FROM VORNA_PEC.TB_MOTIVO").asInteger(), 3);
  EXPECT_EQ(Scalar(*c, "SELECT COUNT(*) FROM VORNA_MAT.ESTADO").asInteger(), 26);
  c->execute("UPDATE VORNA_PEC.RACA SET ID_TB_RACA = NULL WHERE ID_RACA = 1");
  AddMissingSchemas(*c, true);
  EXPECT_EQ(Scalar(*c, "SELECT COUNT(*) FROM VORNA_PEC.RACA").asInteger(), 5);
  EXPECT_TRUE(Scalar(*c, "SELECT ID_TB_RACA FROM VORNA_PEC.RACA WHERE ID_RACA = 1").isNull());
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VORNA_DB_USER", "VORNA_APP", 1);
    setenv("VORNA_DB_PASSWORD", "pw-in-env-1", 1);
    setenv("VORNA_ROLE_PASSWORD", "pw-in-env-2", 1);
  }
  void TearDown() override {
    for (const char* v : {"VORNA_DB_USER", "VORNA_DB_PASSWORD", "VORNA_ROLE_PASSWORD",
                          "VORNA_DATABASE_DIR", "VORNA_DATABASE_URL"})
      unsetenv(v);
  }
};

TEST_F(SettingsTest, CredentialsComeFromTheSettings) {
  Credentials cr = CredentialsFromSettings();
  EXPECT_EQ(cr.user, "VORNA_APP");
  EXPECT_EQ(cr.password, "pw-in-env-1");
  EXPECT_EQ(cr.rolePassword, "pw-in-env-2");
}

TEST_F(SettingsTest, AMissingSettingIsNamedWithoutValues) {
  for (const char* missing : {"VORNA_DB_USER", "VORNA_DB_PASSWORD", "VORNA_ROLE_PASSWORD"}) {
    SetUp();
    setenv(missing, "", 1);  // set but empty: a vorna.ini beside the binary does not supply it
    try {
      CredentialsFromSettings();
      ADD_FAILURE() << missing;
    } catch (const std::runtime_error& e) {
      std::string text = e.what();
      EXPECT_NE(text.find(missing), std::string::npos) << text;
      EXPECT_EQ(text.find("pw-in-env"), std::string::npos) << text;
    }
  }
}

// A bad value is named with where it came from, before anything is opened; never the value of
// a password.
TEST_F(SettingsTest, ABadValueIsNamedWithItsOrigin) {
  struct Case {
    const char* variable;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"VORNA_DB_USER", "1VORNA",
       "The setting DB_USER (VORNA_DB_USER in the environment) must be a plain name"},
      {"VORNA_DB_USER", "VORNA APP", "The setting DB_USER (VORNA_DB_USER in the environment)"},
      {"VORNA_DB_PASSWORD", "pw-in-env\x01",
       "The setting DB_PASSWORD (VORNA_DB_PASSWORD in the environment) must not be empty nor hold "
       "control characters"},
      {"VORNA_ROLE_PASSWORD", "pw-in-env\t",
       "The setting ROLE_PASSWORD (VORNA_ROLE_PASSWORD in the environment)"},
  };
  for (const Case& c : cases) {
    SetUp();
    setenv(c.variable, c.value, 1);
    try {
      CredentialsFromSettings();
      ADD_FAILURE() << c.variable << "=" << c.value << " was taken";
    } catch (const std::invalid_argument& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
      EXPECT_EQ(text.find("pw-in-env"), std::string::npos) << text;
    }
  }
  setenv("VORNA_DATABASE_DIR", "var/erpdb", 1);
  try {
    DefaultDirectory();
    ADD_FAILURE() << "a relative database folder was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("The setting DATABASE_DIR (VORNA_DATABASE_DIR in the "
                                         "environment) must be an absolute folder"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(SettingsTest, DefaultDirectoryFollowsTheSettingElseTheProgram) {
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(DefaultDirectory(),
            (exe.parent_path().parent_path() / "var" / "erpdb").lexically_normal().string());
  setenv("VORNA_DATABASE_DIR", "/srv/erp/db", 1);
  EXPECT_EQ(DefaultDirectory(), "/srv/erp/db");
}

// DATABASE_URL names the server and wins over the folder; an address with a password in it, or
// one that names no server, is refused by the setting's name and never shown.
TEST_F(SettingsTest, TheServerAddressComesBeforeTheFolder) {
  setenv("VORNA_DATABASE_DIR", "/srv/erp/db", 1);
  EXPECT_EQ(ServerAddress(), std::nullopt);
  EXPECT_EQ(DatabaseTarget(), "/srv/erp/db");
  setenv("VORNA_DATABASE_URL", "postgresql://VORNA_APP@dbhost:5432/erp", 1);
  EXPECT_EQ(DatabaseTarget(), "postgresql://VORNA_APP@dbhost:5432/erp");
  EXPECT_TRUE(IsServerTarget(DatabaseTarget()));

  const struct {
    const char* value;
    const char* message;
  } refused[] = {
      {"postgresql://VORNA_APP:pw-in-url-3@dbhost/erp",
       "The setting DATABASE_URL (VORNA_DATABASE_URL in the environment) carries a password: "
       "give the address without it, and the password in the setting DB_PASSWORD."},
      {"postgresql://dbhost/erp?password=pw-in-url-3", "carries a password"},
      {"dbhost:5432/erp?pw-in-url-3", "must be an address that begins with postgresql://"},
  };
  for (const auto& k : refused) {
    setenv("VORNA_DATABASE_URL", k.value, 1);
    try {
      DatabaseTarget();
      ADD_FAILURE() << k.value << " was taken";
    } catch (const std::invalid_argument& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(k.message), std::string::npos) << text;
      EXPECT_EQ(text.find("pw-in-url"), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace erpdb::test
