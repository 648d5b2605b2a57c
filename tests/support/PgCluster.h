// The way to the private cluster that scripts/pg-cluster.sh starts (CTest's fixture pg_cluster
// names its folder in VORNA_TEST_PG_CLUSTER), for the tests and the benchmarks alike.
#pragma once

#include <string>

namespace pgtest {

// Where the cluster listens and its administrator's password, from the folder's env file.
struct Cluster {
  std::string adminUrl;  // postgresql://vorna_admin@127.0.0.1:PORT/postgres, no password
  std::string password;
  std::string port;
  // Throws when the program runs without the cluster, saying how to start one.
  static const Cluster& get();
  // The cluster started in `dir` (its env file), whatever VORNA_TEST_PG_CLUSTER says.
  static Cluster in(const std::string& dir);
  // The administrator's address with another login or database.
  std::string url(const std::string& user, const std::string& database = "postgres") const;
};

}  // namespace pgtest
