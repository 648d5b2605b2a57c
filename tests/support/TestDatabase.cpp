#include "TestDatabase.h"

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
  db_ = tmp_.path() + "/db";
  Create(db_, {TestCredentials(), true});
}

std::shared_ptr<ora::Connection> ErpDbTest::Session() {
  Credentials cr = TestCredentials();
  auto c = Connect(db_, cr.user, cr.password);
  StartSession(*c, cr.rolePassword);
  return c;
}

ora::Value ErpDbTest::Scalar(ora::Connection& c, const std::string& sql,
                             const std::vector<ora::Value>& params) {
  return c.scalar(sql, params);
}

}  // namespace erpdb::test
