#include "TestTarget.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <random>

#include "Database.h"
#include "PgCluster.h"
#include "pg/PgConnection.h"
#include "pg/ServerFunctions.h"

namespace vorna::test {

namespace {

std::string RandomPassword() {
  std::random_device rd;
  std::string pw = "pw-";
  for (int i = 0; i < 16; ++i) pw += static_cast<char>('a' + rd() % 26);
  return pw;
}

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

}  // namespace

// Letters only: quoted nowhere, and no digit of a test's values can be found in an error text by
// chance.
std::string UniqueName(const char* prefix, bool capitals) {
  static std::atomic<unsigned long> counter{0};
  std::string s = prefix;
  for (unsigned long n : {static_cast<unsigned long>(::getpid()), counter++}) {
    do {
      s += static_cast<char>((capitals ? 'A' : 'a') + n % 26);
      n /= 26;
    } while (n);
    s += '_';
  }
  s.pop_back();
  return s;
}

bool OnServer() {
  const char* b = std::getenv("VORNA_TEST_BACKEND");
  return b && std::strcmp(b, "server") == 0;
}

TestTarget::TestTarget(const std::vector<std::string>& schemas) : server_(OnServer()) {
  if (!server_) {
    address_ = tmp_.path();
    user_ = "TESTER";
    password_ = "pw-1234";
    ora::Database::create(address_);
    ora::Database::createUser(address_, user_, password_);
    return;
  }
  const pgtest::Cluster& c = pgtest::Cluster::get();
  database_ = UniqueName("vdb_");
  user_ = UniqueName("vlg_");
  password_ = RandomPassword();
  ora::pg::PgConnection cluster(c.adminUrl, c.password);
  // The password is made of letters: nothing in it ends the literal.
  cluster.exec("CREATE ROLE " + user_ + " LOGIN PASSWORD '" + password_ + "'");
  cluster.exec("CREATE DATABASE " + database_ + " OWNER " + user_);
  ora::pg::PgConnection admin(c.url("vorna_admin", database_), c.password);
  admin.begin();
  for (const auto& s : schemas)
    admin.exec("CREATE SCHEMA " + Quoted(s) + " AUTHORIZATION " + user_);
  ora::pg::installServerFunctions(admin);
  admin.commit();
  address_ = c.url(user_, database_);
}

TestTarget::~TestTarget() {
  if (!server_) return;
  try {
    const pgtest::Cluster& c = pgtest::Cluster::get();
    ora::pg::PgConnection cluster(c.adminUrl, c.password);
    cluster.exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    cluster.exec("DROP ROLE IF EXISTS " + user_);
  } catch (const std::exception&) {
    // The cluster is cleared as a whole when its fixture stops.
  }
}

std::shared_ptr<ora::Connection> TestTarget::open(const std::string& bdeSession) const {
  return ora::Connection::open(address_, {user_, password_, bdeSession});
}

}  // namespace vorna::test
