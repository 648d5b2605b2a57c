#include "TestDatabase.h"

#include "PgCluster.h"
#include "TestTarget.h"
#include "pg/PgConnection.h"

namespace erpdb::test {

Credentials TestCredentials() {
  return {"VORNA_APP", "login-secret-1", "role-secret-2"};
}

std::string OraErrorOf(const std::function<void()>& f, int* code) {
  try {
    f();
  } catch (const ora::OraError& e) {
    if (code) *code = e.code();
    return e.what();
  }
  ADD_FAILURE() << "no error";
  return {};
}

void ErpDbTest::SetUp() {
  if (!vorna::test::OnServer()) {
    db_ = tmp_.path() + "/db";
    Create(db_, {TestCredentials(), true});
    return;
  }
  const pgtest::Cluster& c = pgtest::Cluster::get();
  database_ = vorna::test::UniqueName("erp_");
  cr_.user = vorna::test::UniqueName("VT_", true);
  ora::pg::PgConnection(c.adminUrl, c.password).exec("CREATE DATABASE " + database_);
  CreateOnServer(c.url("vorna_admin", database_), c.password, {cr_, true});
  db_ = "postgresql://127.0.0.1:" + c.port + "/" + database_;
}

ErpDbTest::~ErpDbTest() {
  if (database_.empty()) return;
  try {
    const pgtest::Cluster& c = pgtest::Cluster::get();
    ora::pg::PgConnection cluster(c.adminUrl, c.password);
    cluster.exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    cluster.exec("DROP ROLE IF EXISTS \"" + cr_.user + "\"");
  } catch (const std::exception&) {
    // The cluster is cleared as a whole when its fixture stops.
  }
}

std::shared_ptr<ora::Connection> ErpDbTest::Session() {
  auto c = Connect(db_, cr_.user, cr_.password);
  StartSession(*c, cr_.rolePassword);
  return c;
}

ora::Value ErpDbTest::Scalar(ora::Connection& c, const std::string& sql,
                             const std::vector<ora::Value>& params) {
  return c.scalar(sql, params);
}

}  // namespace erpdb::test
