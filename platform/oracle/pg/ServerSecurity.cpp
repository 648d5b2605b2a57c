/*
 * Keeps the engine's own roles on a database server: tables in "ORA$" hold each role's salted
 * password hash, who was granted it, and which role each server session has enabled, and server
 * functions check and record those from inside a session. installSecurity must run first, since it
 * adds pgcrypto and the tables that every other call reads or writes. createLogin, createRole and
 * grantRole fill the tables from the administrator's connection, while setRole and clearRoles run
 * in a login's own session. protectSchemas then binds each registered schema that has a role to
 * it: a row-level policy on every table calls "ORA$".role_required, and each login granted the
 * role gets the table rights.
 */
#include "pg/ServerSecurity.h"

#include <array>

#include "pg/PgConnection.h"

namespace ora::pg {

namespace {

// Blowfish crypt() with 2^10 rounds: a salted hash slow to attack, from the server's pgcrypto.
constexpr const char* kHashRounds = "10";

// A server session is its process and the moment it started, so that a later session that
// gets the same process id is not taken for it. A session sees its own start only with its own
// rights (the administrator may lack those to see others'), so the functions that the login
// calls run as the login and hand it to those that run as the administrator, which alone read
// and write the record; whatever start a caller hands them, they speak only of its own process.
// Those run with the search path pinned and call pgcrypto by its schema, so that no object of a
// login's can stand in for what they call.
std::string securityDdl(const std::string& crypto) {
  // Tables are created only if missing and functions replaced, so a second install keeps roles and
  // grants. The crypto schema, already quoted, qualifies crypt only inside enable_role.
  // enable_role returns 0, 1924 or 1979, and setRole turns the last two into errors.
  return R"sql(
CREATE TABLE IF NOT EXISTS "ORA$".roles (
  name text PRIMARY KEY,
  password_hash text NOT NULL);
CREATE TABLE IF NOT EXISTS "ORA$".role_grants (
  grantee text NOT NULL,
  role text NOT NULL REFERENCES "ORA$".roles ON DELETE CASCADE,
  PRIMARY KEY (grantee, role));
CREATE TABLE IF NOT EXISTS "ORA$".enabled_roles (
  pid integer NOT NULL,
  started timestamptz NOT NULL,
  role text NOT NULL,
  PRIMARY KEY (pid, started));
REVOKE ALL ON "ORA$".roles, "ORA$".role_grants, "ORA$".enabled_roles FROM PUBLIC;
GRANT USAGE ON SCHEMA "ORA$" TO PUBLIC;

CREATE OR REPLACE FUNCTION "ORA$".session_started() RETURNS timestamptz
LANGUAGE sql STABLE SECURITY INVOKER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT backend_start FROM pg_stat_get_activity(pg_backend_pid())
$f$;

CREATE OR REPLACE FUNCTION "ORA$".enable_role(p_role text, p_password text,
                                              p_started timestamptz) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  granted boolean;
  stored text;
BEGIN
  SELECT true, r.password_hash INTO granted, stored
    FROM "ORA$".roles r JOIN "ORA$".role_grants g ON g.role = r.name
   WHERE r.name = p_role AND g.grantee = upper(session_user::text);
  IF granted IS NULL OR p_started IS NULL THEN
    RETURN 1924;
  END IF;
  -- A role made without a password has a hash that no password gives, as on the embedded
  -- back end.
  IF stored IS NULL OR p_password IS NULL OR stored NOT LIKE '$2a$%' THEN
    RETURN 1979;
  END IF;
  IF )sql" +
         crypto + R"sql(.crypt(p_password, stored) IS DISTINCT FROM stored THEN
    RETURN 1979;
  END IF;
  -- This session's earlier row goes, and so does that of any process that has ended. The list
  -- of processes is read afresh by the DELETE itself, after the rows it sees were committed: one
  -- read earlier in this transaction would not hold a session that logged on since, and its
  -- new row would go.
  PERFORM pg_stat_clear_snapshot();
  DELETE FROM "ORA$".enabled_roles e
   WHERE e.pid = pg_backend_pid()
      OR NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(NULL) a WHERE a.pid = e.pid);
  INSERT INTO "ORA$".enabled_roles VALUES (pg_backend_pid(), p_started, p_role);
  RETURN 0;
END
$f$;

CREATE OR REPLACE FUNCTION "ORA$".set_role(p_role text, p_password text) RETURNS integer
LANGUAGE sql VOLATILE SECURITY INVOKER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT "ORA$".enable_role(p_role, p_password, "ORA$".session_started())
$f$;

CREATE OR REPLACE FUNCTION "ORA$".clear_roles() RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  DELETE FROM "ORA$".enabled_roles WHERE pid = pg_backend_pid()
$f$;

CREATE OR REPLACE FUNCTION "ORA$".role_recorded(p_role text, p_started timestamptz)
RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT EXISTS (SELECT 1 FROM "ORA$".enabled_roles
                  WHERE pid = pg_backend_pid() AND started = p_started AND role = p_role)
$f$;

-- What a table of the role's schemas asks of each statement that reaches one of its rows: as
-- on the embedded back end, the table does not exist for a session without the role. It runs
-- for every statement and table, so it reads the session's start itself and keeps its plan for
-- the session, with no search path of its own to set and restore: every name in it is one that
-- no object of a login's can stand in for.
CREATE OR REPLACE FUNCTION "ORA$".role_required(p_role text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY INVOKER AS $f$
DECLARE
  started pg_catalog.timestamptz;
BEGIN
  SELECT a.backend_start INTO started
    FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) AS a;
  IF NOT "ORA$".role_recorded(p_role, started) THEN
    RAISE EXCEPTION 'table or view does not exist' USING ERRCODE = 'undefined_table';
  END IF;
  RETURN true;
END
$f$;
)sql";
}

// True when the query, with $1 bound to the name, gives at least one row.
bool exists(PgConnection& db, const char* sql, const std::string& name) {
  const std::array<Value, 1> p = {Value::text(name)};
  return db.run(sql, p).rowCount() > 0;
}

// Looks in pg_roles, so any server role of that name counts, whether it may log in or not.
bool isLogin(PgConnection& db, const std::string& name) {
  return exists(db, "SELECT 1 FROM pg_roles WHERE rolname = $1", name);
}

// Only the engine's roles in "ORA$".roles; these are rows, not server roles.
bool isRole(PgConnection& db, const std::string& name) {
  return exists(db, "SELECT 1 FROM \"ORA$\".roles WHERE name = $1", name);
}

// Where pgcrypto lives: "ORA$" when installSecurity added it, else where the database had it.
std::string cryptoSchema(PgConnection& db) {
  // pgcrypto may sit in any schema, so its schema is read from the catalog rather than assumed.
  PgResult where = db.run(
      "SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace "
      "WHERE e.extname = 'pgcrypto'");
  if (where.rowCount() == 0) throw OraError(4063, "the password functions (pgcrypto) are missing");
  // Quoted so that it can be put straight before ".crypt" and ".gen_salt" in SQL text.
  return db.quotedIdentifier(where.value(0, 0).asText());
}

// A new salted hash of the password in parameter $2.
std::string hashSql(PgConnection& db) {
  const std::string crypto = cryptoSchema(db);
  // For schema ORA$ this gives "ORA$".crypt($2, "ORA$".gen_salt('bf', 10)): the hash is made on
  // the server, and the password stays a bound parameter, never part of the SQL text.
  return crypto + ".crypt($2, " + crypto + ".gen_salt('bf', " + kHashRounds + "))";
}

}  // namespace

void installSecurity(PgConnection& admin) {
  admin.exec("CREATE SCHEMA IF NOT EXISTS \"ORA$\"");
  // If pgcrypto is already installed in another schema, IF NOT EXISTS leaves it there, and
  // cryptoSchema finds it.
  admin.exec("CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA \"ORA$\"");
  admin.exec(securityDdl(cryptoSchema(admin)));
}

void createLogin(PgConnection& admin, const std::string& name, const std::string& password,
                 bool alter) {
  // Logins and engine roles share one set of names, so a new name must be free in both
  // (ORA-01920). With alter, only an existing login is changed.
  if (!alter && (isLogin(admin, name) || isRole(admin, name)))
    throw OraError(1920, "user name '" + name + "' conflicts with another user or role name");
  if (alter && !isLogin(admin, name)) throw OraError(1918, "user '" + name + "' does not exist");
  // The statement carries the verifier from passwordVerifier, not the password text, quoted as a
  // literal because DDL takes no parameters.
  const std::string verifier = admin.passwordVerifier(name, password);
  admin.exec((alter ? "ALTER ROLE " : "CREATE ROLE ") + admin.quotedIdentifier(name) +
             (alter ? " PASSWORD " : " LOGIN PASSWORD ") + admin.quotedLiteral(verifier));
}

void createRole(PgConnection& admin, const std::string& name, const std::string& password,
                bool alter) {
  if (!alter && (isLogin(admin, name) || isRole(admin, name)))
    throw OraError(1920, "user name '" + name + "' conflicts with another user or role name");
  if (alter && !isRole(admin, name)) throw OraError(1919, "role '" + name + "' does not exist");
  const std::array<Value, 2> p = {Value::text(name), Value::text(password)};
  // An empty password stores '!', which is not a '$2a$' hash, so enable_role answers 1979 whatever
  // password is given. Only $1 appears in this SQL, so only the name is bound.
  if (password.empty()) {
    admin.run(alter ? "UPDATE \"ORA$\".roles SET password_hash = '!' WHERE name = $1"
                    : "INSERT INTO \"ORA$\".roles VALUES ($1, '!')",
              std::span<const Value>(p).first(1));
    return;
  }
  const std::string hash = hashSql(admin);
  // Both branches bind the name as $1 and the password as $2, which the hash expression reads.
  admin.run(alter ? "UPDATE \"ORA$\".roles SET password_hash = " + hash + " WHERE name = $1"
                  : "INSERT INTO \"ORA$\".roles VALUES ($1, " + hash + ")",
            p);
}

// The grantee may be a login or a role, but enable_role compares grantees with
// upper(session_user), so a grant to a role does not pass on to that role's grantees there. A
// repeated grant is ignored.
void grantRole(PgConnection& admin, const std::string& role, const std::string& grantee) {
  if (!isRole(admin, role)) throw OraError(1919, "role '" + role + "' does not exist");
  if (!isLogin(admin, grantee) && !isRole(admin, grantee))
    throw OraError(1917, "user or role '" + grantee + "' does not exist");
  const std::array<Value, 2> p = {Value::text(grantee), Value::text(role)};
  admin.run("INSERT INTO \"ORA$\".role_grants VALUES ($1, $2) ON CONFLICT DO NOTHING", p);
}

void setRole(PgConnection& db, const std::string& role, const std::string& password) {
  // An empty password goes as NULL, which enable_role answers with 1979.
  const std::array<Value, 2> p = {Value::text(role),
                                  password.empty() ? Value() : Value::text(password)};
  // set_role itself reads the session's start; 0 means the role is now recorded for this session
  // and nothing is thrown.
  const std::int64_t outcome =
      db.run("SELECT \"ORA$\".set_role($1, $2)", p).value(0, 0).asInteger();
  if (outcome == 1924) throw OraError(1924, "role '" + role + "' not granted or does not exist");
  if (outcome == 1979) throw OraError(1979, "missing or invalid password for role '" + role + "'");
}

void clearRoles(PgConnection& db) {
  // Deletes only this server process's row in enabled_roles.
  db.run("SELECT \"ORA$\".clear_roles()");
}

void protectSchemas(PgConnection& admin) {
  for (const SchemaDef& s : Registry::instance().schemas()) {
    // A schema without a role gets no policy and no grants.
    if (s.role.empty()) continue;
    const std::array<Value, 1> name = {Value::text(s.name)};
    if (admin.run("SELECT 1 FROM pg_namespace WHERE nspname = $1", name).rowCount() == 0)
      continue;  // a schema this database does not have
    const std::string schema = admin.quotedIdentifier(s.name);
    // Wrapping the call in a scalar subselect lets the server evaluate it once per statement
    // rather than once per row.
    const std::string check =
        "USING ((SELECT \"ORA$\".role_required(" + admin.quotedLiteral(s.role) + ")))";
    // Kind 'r' and 'p' are ordinary and partitioned tables; views and sequences get no policy.
    PgResult tables = admin.run(
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') ORDER BY c.relname",
        name);
    std::string ddl;
    for (int i = 0; i < tables.rowCount(); ++i) {
      const std::string table = schema + "." + admin.quotedIdentifier(tables.value(i, 0).asText());
      const std::string policy = admin.quotedIdentifier(s.role);
      // The policy takes the role's name and is dropped first, so running this again replaces it
      // rather than failing.
      ddl += "ALTER TABLE " + table + " ENABLE ROW LEVEL SECURITY;\nDROP POLICY IF EXISTS " +
             policy + " ON " + table + ";\nCREATE POLICY " + policy + " ON " + table + " " + check +
             ";\n";
    }
    const std::array<Value, 1> role = {Value::text(s.role)};
    // The join with pg_roles keeps only grantees that are server roles; engine roles granted this
    // role get no rights.
    PgResult grantees = admin.run(
        "SELECT g.grantee FROM \"ORA$\".role_grants g JOIN pg_roles r ON r.rolname = g.grantee "
        "WHERE g.role = $1 ORDER BY 1",
        role);
    for (int i = 0; i < grantees.rowCount(); ++i) {
      const std::string to = " TO " + admin.quotedIdentifier(grantees.value(i, 0).asText());
      // Access still needs the policy check to pass, so these rights alone do not make the tables
      // visible without the role enabled.
      ddl += "GRANT USAGE ON SCHEMA " + schema + to +
             ";\nGRANT SELECT, INSERT, UPDATE, DELETE ON " + "ALL TABLES IN SCHEMA " + schema + to +
             ";\nGRANT USAGE, SELECT ON ALL SEQUENCES IN " + "SCHEMA " + schema + to + ";\n";
    }
    // All statements for one schema go in one exec, and none when the schema has no tables and no
    // grantees.
    if (!ddl.empty()) admin.exec(ddl);
  }
}

}  // namespace ora::pg
