// erp-sql end to end: the built binary on a database it creates, its output and exit code.
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestDatabase.h"

namespace erpdb::test {
namespace {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class ErpSqlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Credentials cr = TestCredentials();
    setenv("VORNA_DB_USER", cr.user.c_str(), 1);
    setenv("VORNA_DB_PASSWORD", cr.password.c_str(), 1);
    setenv("VORNA_ROLE_PASSWORD", cr.rolePassword.c_str(), 1);
    db_ = tmp_.path() + "/erp";
  }
  void TearDown() override {
    for (const char* v : {"VORNA_DB_USER", "VORNA_DB_PASSWORD", "VORNA_ROLE_PASSWORD"}) unsetenv(v);
  }

  // Runs erp-sql with the arguments and standard input given.
  Outcome Run(const std::vector<std::string>& args, const std::string& input = {}) {
    std::string in = tmp_.path() + "/in.sql", out = tmp_.path() + "/out",
                err = tmp_.path() + "/err";
    std::ofstream(in) << input;
    std::string cmd = Quoted(ERP_SQL_PATH);
    for (const auto& a : args) cmd += " " + Quoted(a);
    cmd += " <" + Quoted(in) + " >" + Quoted(out) + " 2>" + Quoted(err);
    int status = std::system(cmd.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadFile(out);
    o.err = ReadFile(err);
    return o;
  }

  TempDir tmp_;
  std::string db_;
};

TEST_F(ErpSqlTest, PrintsRowsAsTabSeparatedValues) {
  Outcome o = Run({"--db", db_, "--tsv", "-c",
                   "SELECT UF, NOME, CODIGO_IBGE FROM VORNA_MAT.ESTADO WHERE UF IN ('MS', 'SP') "
                   "ORDER BY UF",
                   "-c",
                   "select 12.5 valor, null vazio, TO_DATE('05/03/2024', 'DD/MM/YYYY') dia, "
                   "TO_DATE('05/03/2024 14:30:05', 'DD/MM/YYYY HH24:MI:SS') momento from dual"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out,
            "UF\tNOME\tCODIGO_IBGE\nMS\tMato Grosso do Sul\t50\nSP\tSão Paulo\t35\n"
            "VALOR\tVAZIO\tDIA\tMOMENTO\n12,5\t\t05/03/2024\t05/03/2024 14:30:05\n");
  EXPECT_EQ(o.err, "");
}

// Oracle's dates go back to 4712 BC without a year 0; a year BC shows unsigned, as in Oracle.
TEST_F(ErpSqlTest, PrintsDatesBeforeYear1AsOracleDoes) {
  Outcome o = Run({"--db", db_, "--tsv", "-c",
                   "select add_months(to_date('15/03/2020'), -24245) a, to_date('01/01/0001') - 1 "
                   "b, to_date('01/01/0001') c, to_date('01/01/0001') - 0.5 d from dual"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "A\tB\tC\tD\n15/10/0002\t31/12/0001\t01/01/0001\t31/12/0001 12:00:00\n");
  o = Run({"--db", db_, "-c", "select to_date('01/01/0000') from dual"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("ORA-01841"), std::string::npos) << o.err;
}

TEST_F(ErpSqlTest, RunsAScriptInOneSessionAndKeepsTheDatabase) {
  const std::string script =
      "BEGIN\n"
      "  VORNA.PKG_VORNA.SET_EMPRESA(4);\n"
      "END;\n"
      "/\n"
      "update vorna_fis.empresa set fone = '(11) 5505-3301'\n"
      " where codigo_empresa = vorna.pkg_vorna.get_empresa;\n"
      "select codigo_empresa, fone from vorna_fis.empresa where codigo_empresa = 4;\n";
  Outcome o = Run({"--db", db_, "--tsv"}, script);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "1 row(s) affected\nCODIGO_EMPRESA\tFONE\n4\t(11) 5505-3301\n");

  // A second run opens the same database: the change is there, the session state is not.
  o = Run({"--db", db_, "--tsv", "-c",
           "select fone, vorna.pkg_vorna.get_empresa empresa from vorna_fis.empresa "
           "where codigo_empresa = 4"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "FONE\tEMPRESA\n(11) 5505-3301\t\n");
}

TEST_F(ErpSqlTest, AlignsColumnsWithoutTsv) {
  // Widths count characters, not bytes; numbers align right; the last column has no padding.
  Outcome o = Run({"--db", db_, "-c",
                   "select uf, nome, codigo_ibge, nome ultimo from vorna_mat.estado "
                   "where uf in ('GO', 'DF') order by codigo_ibge"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out,
            "UF NOME             CODIGO_IBGE ULTIMO\n"
            "-- ---------------- ----------- ----------------\n"
            "GO Goiás                     52 Goiás\n"
            "DF Distrito Federal          53 Distrito Federal\n"
            "(2 row(s))\n");
}

TEST_F(ErpSqlTest, StopsAtTheFirstError) {
  Outcome o = Run({"--db", db_, "--tsv", "-c", "select 1 um from dual", "-c",
                   "select * from vorna_fis.nao_existe", "-c", "select 2 dois from dual"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.out, "UM\n1\n");
  EXPECT_NE(o.err.find("ORA-00942"), std::string::npos) << o.err;
}

TEST_F(ErpSqlTest, AMissingSettingIsNamed) {
  setenv("VORNA_ROLE_PASSWORD", "", 1);  // set but empty: a vorna.ini beside it does not supply it
  Outcome o = Run({"--db", db_, "-c", "select 1 from dual"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.err.find("VORNA_ROLE_PASSWORD"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find(TestCredentials().password), std::string::npos);
}

// --init takes no statements and needs the administrator's settings; --demo belongs to it.
TEST_F(ErpSqlTest, InitIsRefusedWithoutItsSettingsOrWithOtherOptions) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--demo"}, "usage: erp-sql"},
      {{"--init", "-c", "select 1 from dual"}, "usage: erp-sql"},
      {{"--init", "--db", "/tmp/x"}, "usage: erp-sql"},
      {{"--init"}, "The setting VORNA_DATABASE_ADMIN_URL is missing"},
  };
  for (const auto& k : cases) {
    Outcome o = Run(k.args);
    EXPECT_EQ(o.exitCode, 2) << k.args[0];
    EXPECT_NE(o.err.find(k.err), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

TEST_F(ErpSqlTest, AWrongRolePasswordOpensNoSession) {
  Run({"--db", db_, "-c", "select 1 from dual"});
  setenv("VORNA_ROLE_PASSWORD", "not-the-role-pw", 1);
  Outcome o = Run({"--db", db_, "-c", "select 1 from dual"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err.find("not-the-role-pw"), std::string::npos) << o.err;
}

// A folder that lost its database file is refused, naming the file; no new database is made
// over what is left of the old one.
TEST_F(ErpSqlTest, AFolderThatLostItsDatabaseFileIsNotCreatedAgain) {
  ASSERT_EQ(Run({"--db", db_, "-c", "select 1 from dual"}).exitCode, 0);
  const std::string file = ora::Database::file(db_);
  std::filesystem::remove(file);
  auto names = [&] {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(db_))
      r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  };
  const auto before = names();
  Outcome o = Run({"--db", db_, "-c", "select 1 from dual"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.err.find(file + " is missing"), std::string::npos) << o.err;
  EXPECT_EQ(names(), before);
}

}  // namespace
}  // namespace erpdb::test
