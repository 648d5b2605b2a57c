#include "ServerDb.h"

#include "OraTestDb.h"
#include "PgFixture.h"
#include "pg/ServerFunctions.h"

namespace servertest {

ServerDb::ServerDb() {
  oratest::registerTestObjects();
  const pgtest::Cluster& c = pgtest::Cluster::get();
  name = pgtest::uniqueName("vd_");
  cluster = std::make_unique<ora::pg::PgConnection>(c.adminUrl, c.password);
  cluster->exec("CREATE DATABASE " + name);
  admin = std::make_unique<ora::pg::PgConnection>(c.url("vorna_admin", name), c.password);
  admin->begin();
  admin->exec("CREATE SCHEMA \"T1\"; CREATE SCHEMA \"T2\"");
  ora::pg::installServerFunctions(*admin);
  admin->commit();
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
