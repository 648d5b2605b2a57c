#include "GuardFixture.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ErpDatabase.h"
#include "TestDatabase.h"
#include "ValueText.h"
#include "db/Database.h"
#include "db/Query.h"
#include "rtl/SysUtils.h"

namespace oraguard {

namespace {

const erpdb::Credentials kCredentials = erpdb::test::TestCredentials();

std::unique_ptr<vorna::test::TempDir> gTmp;
std::unique_ptr<bde::TDatabase> gDataBase;

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool IsQuery(const std::string& sql) {
  std::size_t b = sql.find_first_not_of(" \t\r\n(");
  return b != std::string::npos && (rtl::UpperCase(sql.substr(b, 6)) == "SELECT" ||
                                    rtl::UpperCase(sql.substr(b, 4)) == "WITH");
}

}  // namespace

std::string GuardDb::dir;
std::shared_ptr<ora::Connection> GuardDb::host;
const char* const GuardDb::kProbe = "1=um;2=dois;3=três";

void GuardDb::SetUpTestSuite() {
  gTmp = std::make_unique<vorna::test::TempDir>();
  dir = gTmp->path() + "/erp";
  erpdb::Create(dir, {kCredentials, false});
  host = erpdb::Connect(dir, kCredentials.user, kCredentials.password);
  erpdb::StartSession(*host, kCredentials.rolePassword);
  host->execute("CREATE TABLE VORNA.SONDA (ID NUMBER(5) PRIMARY KEY, NOME VARCHAR2(20))");
  host->execute("INSERT INTO VORNA.SONDA (ID, NOME) VALUES (1, 'um')");
  host->execute("INSERT INTO VORNA.SONDA (ID, NOME) VALUES (2, 'dois')");
  host->execute("INSERT INTO VORNA.SONDA (ID, NOME) VALUES (3, 'três')");
  gDataBase = std::make_unique<bde::TDatabase>(nullptr);
  gDataBase->SetDatabaseName("Data_Base");
  gDataBase->SetLoginPrompt(false);
  gDataBase->SetHandle(host);
  setenv("VORNA_DB_USER", kCredentials.user.c_str(), 1);
  setenv("VORNA_DB_PASSWORD", kCredentials.password.c_str(), 1);
  setenv("VORNA_ROLE_PASSWORD", kCredentials.rolePassword.c_str(), 1);
}

void GuardDb::TearDownTestSuite() {
  gDataBase.reset();
  host.reset();
  gTmp.reset();
}

std::string GuardDb::Probe() {
  auto st = host->prepare("SELECT ID, NOME FROM VORNA.SONDA ORDER BY ID");
  st->execute();
  std::string s;
  while (st->next())
    s += (s.empty() ? "" : ";") + vorna::test::ValueText(st->value(0)) + "=" +
         vorna::test::ValueText(st->value(1));
  return s;
}

Outcome GuardDb::ByEngine(const std::string& sql) {
  Outcome o;
  try {
    auto st = host->prepare(sql);
    st->execute();
    if (st->isQuery())
      while (st->next())
        o.rows += (o.rows.empty() ? "" : ";") + vorna::test::ValueText(st->value(0));
  } catch (const ora::OraError& e) {
    o.code = e.code();
    o.message = e.what();
  }
  return o;
}

Outcome GuardDb::ByDataLayer(const std::string& sql) {
  Outcome o;
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add(sql);
  try {
    if (IsQuery(sql)) {
      q.Open();
      for (; !q.Eof(); q.Next()) {
        bde::TField* f = q.Fields(0);
        o.rows += (o.rows.empty() ? "" : ";") + (f->IsNull() ? std::string("NULL") : f->AsString());
      }
    } else {
      q.ExecSQL();
    }
  } catch (const rtl::EDBEngineError& e) {
    o.code = e.OraCode();
    o.message = e.Message();
  }
  return o;
}

Outcome GuardDb::ByErpSql(const std::vector<std::string>& statements) {
  std::string in = gTmp->path() + "/in.sql", out = gTmp->path() + "/out",
              err = gTmp->path() + "/err";
  std::string cmd = Quoted(ERP_SQL_PATH) + " --db " + Quoted(dir) + " --tsv";
  std::string input;
  for (const auto& s : statements) {
    if (s.find('\0') == std::string::npos)
      cmd += " -c " + Quoted(s);
    else
      input += s + "\n";
  }
  std::ofstream(in, std::ios::binary) << input;
  cmd += " <" + Quoted(in) + " >" + Quoted(out) + " 2>" + Quoted(err);
  int status = std::system(cmd.c_str());
  Outcome o;
  std::string text = ReadFile(out);
  o.message = ReadFile(err);
  int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (exit != 0) {
    o.code = -1;
    if (exit == 1 && o.message.rfind("ORA-", 0) == 0) o.code = std::atoi(o.message.c_str() + 4);
  }
  // --tsv: a heading line, then rows; the first field of each row.
  std::istringstream lines(text);
  std::string line;
  bool heading = true;
  while (std::getline(lines, line)) {
    if (heading) {
      heading = false;
      continue;
    }
    std::string first = line.substr(0, line.find('\t'));
    o.rows += (o.rows.empty() ? "" : ";") + (first.empty() ? std::string("NULL") : first);
  }
  return o;
}

}  // namespace oraguard
