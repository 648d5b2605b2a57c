#include "PgFixture.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace pgtest {

namespace {

// Lines of the form  export KEY='value'  as pg-cluster.sh writes them.
std::map<std::string, std::string> readEnv(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::map<std::string, std::string> vars;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("export ", 0) == 0) line.erase(0, 7);
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
      value = value.substr(1, value.size() - 2);
    vars[line.substr(0, eq)] = value;
  }
  return vars;
}

Cluster load() {
  const char* dir = std::getenv("VORNA_TEST_PG_CLUSTER");
  if (!dir || !*dir)
    throw std::runtime_error(
        "VORNA_TEST_PG_CLUSTER is not set: run these tests through ctest, which starts the "
        "cluster, or start one with scripts/pg-cluster.sh start DIR and set it to DIR");
  auto env = readEnv(std::string(dir) + "/env");
  Cluster c;
  c.adminUrl = env["VORNA_TEST_PG_ADMIN_URL"];
  c.port = env["PGPORT"];
  std::ifstream pw(env["VORNA_TEST_PG_ADMIN_PASSWORD_FILE"]);
  std::getline(pw, c.password);
  if (c.adminUrl.empty() || c.port.empty() || c.password.empty())
    throw std::runtime_error(std::string("incomplete test cluster in ") + dir);
  return c;
}

std::string letters(unsigned long n) {
  std::string s;
  do {
    s += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n);
  return s;
}

}  // namespace

std::string uniqueName(const char* prefix) {
  static unsigned long counter = 0;
  return prefix + letters(static_cast<unsigned long>(getpid())) + "_" + letters(counter++);
}

const Cluster& Cluster::get() {
  static const Cluster c = load();
  return c;
}

std::string Cluster::url(const std::string& user, const std::string& database) const {
  return "postgresql://" + user + "@127.0.0.1:" + port + "/" + database;
}

ora::OraError errorOf(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const ora::OraError& e) {
    return e;
  }
  ADD_FAILURE() << "no error";
  return ora::OraError(0, "no error");
}

void PgTest::SetUp() {
  schema = uniqueName("vt_");
  const Cluster& c = Cluster::get();
  db = std::make_unique<ora::pg::PgConnection>(c.adminUrl, c.password);
  db->exec("CREATE SCHEMA " + schema + "; SET search_path = " + schema);
}

void PgTest::TearDown() {
  // The test's own session, unless the test ended it.
  if (!db || !db->isAlive())
    db = std::make_unique<ora::pg::PgConnection>(Cluster::get().adminUrl, Cluster::get().password);
  if (db->inTransaction()) db->rollback();
  db->exec("RESET ROLE; DROP SCHEMA IF EXISTS " + schema + " CASCADE");
  db.reset();
}

std::unique_ptr<ora::pg::PgConnection> PgTest::connect() {
  const Cluster& c = Cluster::get();
  auto s = std::make_unique<ora::pg::PgConnection>(c.adminUrl, c.password);
  s->exec("SET search_path = " + schema);
  return s;
}

std::string PgTest::upperSchema() const {
  std::string u = schema;
  for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return u;
}

}  // namespace pgtest
