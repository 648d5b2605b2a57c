// The ERP's database: its schemas, tables, sequences and packages over the Oracle-dialect
// engine, and the sessions the host, the plug-ins and erp-sql open on it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ErpApi.h"
#include "Ora.h"

namespace erpdb {

// The database login and the password of the role VORNA_USER. Never built in: from settings or
// from the caller; never logged or put into an error text.
struct Credentials {
  std::string user;
  std::string password;
  std::string rolePassword;
  ERPDB_API ~Credentials();  // wipes both passwords
};

struct CreateOptions {
  Credentials credentials;  // the login created with the database, and the role's password
  bool demoData = false;    // the demo companies, states, countries and chart of accounts
};

// Registers the schemas, the session tables and the packages with ora::Registry. Idempotent;
// Create and Connect call it, and so must anyone who opens a connection otherwise.
ERPDB_API void RegisterObjects();

// Creates a new ERP database in `dir` (made when missing): every schema's objects, the login and
// the role, the configuration row and, with demoData, the demo rows. Refuses a folder that
// already holds a database; when creating fails, what it made is removed again.
ERPDB_API void Create(const std::string& dir, const CreateOptions& options);

// Makes the empty database that `adminUrl` names on a database server (a libpq URI without a
// password; its login is the administrator, whose password is `adminPassword`) into the ERP's,
// with the steps Create takes and, beside them, the engine's functions, the packages, the
// role's check and the login's grants: all in one transaction, so that a failure leaves the
// database as it was. Refuses a database that already holds any ERP schema.
ERPDB_API void CreateOnServer(const std::string& adminUrl, const std::string& adminPassword,
                              const CreateOptions& options);

// CreateOnServer with the settings: the administrator's address DATABASE_ADMIN_URL (checked as
// DATABASE_URL is) and password DB_ADMIN_PASSWORD, the login and the role's password as
// CredentialsFromSettings reads them. The administrator's password is wiped when done.
ERPDB_API void CreateOnServerFromSettings(bool demoData);

// Brings a database made by an earlier build up to the schemas it lacks: a schema none of whose
// tables exists gets its schema script and, with demoData, its demo script, in one transaction
// on `c` (a session with VORNA_USER enabled). Schemas that hold any table are left alone.
ERPDB_API void AddMissingSchemas(ora::Connection& c, bool demoData);

// Opens a session on the ERP database in the folder `target`, or on the server that the
// postgresql:// address `target` names, with that login (a plain name, which the server knows
// in upper case, as Oracle folds it).
ERPDB_API std::shared_ptr<ora::Connection> Connect(const std::string& target,
                                                   const std::string& user,
                                                   const std::string& password,
                                                   const std::string& bdeSession = "Default");

// Whether `target` of Connect names a database server rather than a folder.
ERPDB_API bool IsServerTarget(const std::string& target);

// The one rule for the login's and the role's passwords, wherever they are set or used: not
// empty, no control characters. They are always bound, never written into a statement, so any
// printable text is safe.
ERPDB_API bool IsAcceptablePassword(std::string_view password);

// What a connection of the plug-ins' own runs first: enables VORNA_USER with its password, then
// "BEGIN VORNA.SET_NLS_PARAMETERS; END;".
ERPDB_API void StartSession(ora::Connection& c, const std::string& rolePassword);

// The setting DATABASE_DIR (an absolute folder), else the running program's data folder:
// ../var/erpdb beside its folder in a build tree, installed $XDG_DATA_HOME/vorna.
ERPDB_API std::string DefaultDirectory();

// The setting DATABASE_URL: the ERP database on a database server, a postgresql:// address
// without the password (that is DB_PASSWORD); nothing when the database is the embedded folder.
// An address that carries a password, or is none, is an error naming the setting; it never
// shows the value.
ERPDB_API std::optional<std::string> ServerAddress();

// Where the programs and the plug-ins open the ERP database: the server of DATABASE_URL, else
// the folder of DefaultDirectory().
ERPDB_API std::string DatabaseTarget();

// The login and the role password from the settings DB_USER, DB_PASSWORD and ROLE_PASSWORD;
// a missing or malformed one is an error naming the setting and where it was looked for.
ERPDB_API Credentials CredentialsFromSettings();

// A core file would hold the passwords and keys the program read in the clear: from here on the
// process writes none, and no other program of the user may read its memory, unless the setting
// CORE_DUMPS is 1 (a developer chasing a crash).
ERPDB_API void DisableCoreDumps() noexcept;

}  // namespace erpdb
