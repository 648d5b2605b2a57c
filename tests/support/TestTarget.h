// Where a test's database lives: a new embedded folder, or, when the program runs in the server
// pass (VORNA_TEST_BACKEND=server, as CTest sets it there), a new database of the private
// cluster (PgCluster.h) with a login of its own that owns the test's schemas. Either goes, with
// all it holds, when the object does. The same tests thus run on both back ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Ora.h"
#include "TempDir.h"

namespace vorna::test {

// Whether this test program runs in the server pass.
bool OnServer();

// A name new within the run, of `prefix` and letters (capitals with `capitals`): a cluster's
// databases and logins are shared by every test program that runs on it at the same time.
std::string UniqueName(const char* prefix, bool capitals = false);

class TestTarget {
 public:
  // `schemas` must also be registered with ora::Registry by the caller.
  explicit TestTarget(const std::vector<std::string>& schemas);
  ~TestTarget();
  TestTarget(const TestTarget&) = delete;
  TestTarget& operator=(const TestTarget&) = delete;

  bool onServer() const { return server_; }
  // What Connection::open takes: the folder, or the database's address (no password in it).
  const std::string& address() const { return address_; }
  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }
  // A new session of the test's login.
  std::shared_ptr<ora::Connection> open(const std::string& bdeSession = "Default") const;

 private:
  bool server_;
  TempDir tmp_;
  std::string address_, user_, password_, database_;
};

}  // namespace vorna::test
