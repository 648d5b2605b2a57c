/*
 * Gives each test a schema of its own, named from the process id and a counter in small letters
 * only. SetUp creates the schema and points the administrator session's search path at it. connect
 * opens more sessions with the same path. TearDown drops the schema with everything in it.
 */
#include "PgFixture.h"

#include <unistd.h>

#include <cctype>

namespace pgtest {

namespace {

// Writes n in base 26 with letters, least significant first; 0 gives "a", and 27 gives "bb" (27 %
// 26 = 1, then 1).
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

// TearDown may reopen the session when the test closed it or left none, so that the schema is
// still dropped.
void PgTest::TearDown() {
  // The test's own session, unless the test ended it.
  if (!db || !db->isAlive())
    db = std::make_unique<ora::pg::PgConnection>(Cluster::get().adminUrl, Cluster::get().password);
  // An open transaction is rolled back first, so that the drop runs outside whatever the test left
  // pending.
  if (db->inTransaction()) db->rollback();
  // RESET ROLE lets the drop run as the administrator even if the test switched roles; CASCADE
  // takes the objects inside with it.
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
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return u;
}

}  // namespace pgtest
