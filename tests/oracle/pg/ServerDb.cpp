#include "ServerDb.h"

#include <unistd.h>

#include "OraTestDb.h"
#include "PgFixture.h"

namespace servertest {

namespace {

std::string letters(unsigned long n) {
  std::string s;
  do {
    s += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n);
  return s;
}

}  // namespace

ServerDb::ServerDb() {
  static unsigned long counter = 0;
  oratest::registerTestObjects();
  const pgtest::Cluster& c = pgtest::Cluster::get();
  name = "vd_" + letters(static_cast<unsigned long>(getpid())) + "_" + letters(counter++);
  cluster = std::make_unique<ora::pg::PgConnection>(c.adminUrl, c.password);
  cluster->exec("CREATE DATABASE " + name);
  admin = std::make_unique<ora::pg::PgConnection>(c.url("vorna_admin", name), c.password);
  admin->exec("CREATE SCHEMA \"T1\"; CREATE SCHEMA \"T2\"");
  session = connect();
  for (const char* s : oratest::fixtureDdl()) session->execute(s);
}

ServerDb::~ServerDb() {
  session.reset();
  admin.reset();
  try {
    cluster->exec("DROP DATABASE " + name + " WITH (FORCE)");
  } catch (const ora::OraError&) {
    // The cluster is cleared as a whole when its fixture stops.
  }
}

std::shared_ptr<ora::Connection> ServerDb::connect() const {
  const pgtest::Cluster& c = pgtest::Cluster::get();
  return ora::Connection::open(c.url("vorna_admin", name), {"", c.password});
}

}  // namespace servertest
