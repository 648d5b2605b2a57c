#include "PgCluster.h"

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
  return Cluster::in(dir);
}

}  // namespace

Cluster Cluster::in(const std::string& dir) {
  auto env = readEnv(dir + "/env");
  Cluster c;
  c.adminUrl = env["VORNA_TEST_PG_ADMIN_URL"];
  c.port = env["PGPORT"];
  std::ifstream pw(env["VORNA_TEST_PG_ADMIN_PASSWORD_FILE"]);
  std::getline(pw, c.password);
  if (c.adminUrl.empty() || c.port.empty() || c.password.empty())
    throw std::runtime_error("incomplete test cluster in " + dir);
  return c;
}

const Cluster& Cluster::get() {
  static const Cluster c = load();
  return c;
}

std::string Cluster::url(const std::string& user, const std::string& database) const {
  return "postgresql://" + user + "@127.0.0.1:" + port + "/" + database;
}

}  // namespace pgtest
