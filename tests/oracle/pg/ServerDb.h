// A database of its own on the test cluster for each test, with the test schemas T1 and T2 and
// the plain Oracle DDL of OraTestDb.h run through ora::Connection; dropped at the end.
#pragma once

#include <memory>
#include <string>

#include "Ora.h"
#include "pg/PgConnection.h"

namespace servertest {

struct ServerDb {
  ServerDb();
  ~ServerDb();
  ServerDb(const ServerDb&) = delete;
  ServerDb& operator=(const ServerDb&) = delete;

  // Another engine session on the same database.
  std::shared_ptr<ora::Connection> connect() const;

  std::string name;
  std::unique_ptr<ora::pg::PgConnection> cluster;  // on the cluster's own database
  std::unique_ptr<ora::pg::PgConnection> admin;    // on this one
  std::shared_ptr<ora::Connection> session;
};

}  // namespace servertest
