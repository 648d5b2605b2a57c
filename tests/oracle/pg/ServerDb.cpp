/*
 * Sets up one throwaway PostgreSQL database per test and removes it afterwards. The constructor
 * uses the cluster connection to create the database and an admin connection on it to make the
 * schemas and install the engine's server functions. It then runs the Oracle fixture DDL through
 * an engine session and defines the test package as plain server functions. The destructor closes
 * its own connections before a forced drop. connect opens further engine sessions on the same
 * database.
 */
#include "ServerDb.h"

#include "OraTestDb.h"
#include "PgFixture.h"
#include "pg/ServerFunctions.h"
#include "pg/ServerRoutines.h"

namespace servertest {

namespace {

// The test package of OraTestDb.cpp in the server's language, with the same contract.
void installTestPackages(ora::pg::PgConnection& admin) {
  using ora::pg::routineName;
  // The package value lives in a session setting rather than a table, so each session sees its
  // own. current_setting with missing_ok true gives null when the setting was never made, and
  // nullif turns the empty string left by ZERA, or by SET_VALOR given null, back into null.
  const std::string valor = "nullif(current_setting('vorna.pkg_teste.valor', true), '')::numeric";
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("T1.PKG_TESTE.GET_VALOR") +
             "() RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT " + valor + " $$");
  // The false third argument of set_config keeps the value for the whole session, not just the
  // current transaction; a text that is not a number fails inside ORA$.PLSQL_NUMBER.
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("T1.PKG_TESTE.SET_VALOR") +
             "(v text) RETURNS text[] LANGUAGE plpgsql AS $$ BEGIN PERFORM "
             "set_config('vorna.pkg_teste.valor', coalesce(\"ORA$\".\"PLSQL_NUMBER\"(v)::text, "
             "''), false); RETURN NULL; END $$");
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("T1.PKG_TESTE.DOBRO") +
             "(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT v * 2 $$");
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("T1.PKG_TESTE.SAUDACAO") +
             "(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT 'Olá ' || "
             "coalesce(v, '') $$");
  // FALHA always raises user error 20001 through ORA$.RAISE, which the session tests expect to
  // come back with that code.
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("T1.PKG_TESTE.FALHA") +
             "(v text DEFAULT NULL) RETURNS text[] LANGUAGE plpgsql AS $$ BEGIN PERFORM "
             "\"ORA$\".\"RAISE\"(20001, 'CTB_ONLINE: lançamento inconsistente'); RETURN NULL; "
             "END $$");
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("T1.PKG_TESTE.GRAVA") +
             "(id text, nome text) RETURNS text[] LANGUAGE plpgsql AS $$ BEGIN INSERT INTO "
             "\"T1\".\"EMP\" (\"ID\", \"NOME\") VALUES (\"ORA$\".\"PLSQL_NUMBER\"(id), nome); "
             "RETURN NULL; END $$");
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("T1.ZERA") +
             "() RETURNS text[] LANGUAGE plpgsql AS $$ BEGIN PERFORM "
             "set_config('vorna.pkg_teste.valor', '', false); RETURN NULL; END $$");
}

}  // namespace

ServerDb::ServerDb() {
  oratest::registerTestObjects();
  const pgtest::Cluster& c = pgtest::Cluster::get();
  name = pgtest::uniqueName("vd_");
  cluster = std::make_unique<ora::pg::PgConnection>(c.adminUrl, c.password);
  // CREATE DATABASE runs over the connection to the cluster's own database, which is kept so the
  // destructor can drop this one later.
  cluster->exec("CREATE DATABASE " + name);
  admin = std::make_unique<ora::pg::PgConnection>(c.url("vorna_admin", name), c.password);
  admin->exec("CREATE SCHEMA \"T1\"; CREATE SCHEMA \"T2\"");
  // The engine's functions and types come first: the tables' columns use its types, and the
  // packages' bodies name the tables.
  ora::pg::installServerFunctions(*admin);
  // The session is opened only once the server functions exist, and the fixture DDL goes through
  // it so it is run as Oracle DDL.
  session = connect();
  for (const char* s : oratest::fixtureDdl()) session->execute(s);
  installTestPackages(*admin);
}

ServerDb::~ServerDb() {
  // Both connections on this database are closed before the drop; FORCE ends any sessions a test
  // left open.
  session.reset();
  admin.reset();
  try {
    // A failed drop is swallowed so the destructor never throws.
    cluster->exec("DROP DATABASE " + name + " WITH (FORCE)");
  } catch (const ora::OraError&) {
    // The cluster is cleared as a whole when its fixture stops.
  }
}

// Each call opens a separate server session as vorna_admin, with an empty first credential and the
// cluster password.
std::shared_ptr<ora::Connection> ServerDb::connect() const {
  const pgtest::Cluster& c = pgtest::Cluster::get();
  return ora::Connection::open(c.url("vorna_admin", name), {"", c.password});
}

}  // namespace servertest
