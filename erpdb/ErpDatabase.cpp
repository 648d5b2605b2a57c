#include "ErpDatabase.h"

#include "DemoLogo.h"

#include <sodium.h>
#include <sys/prctl.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ErpSettings.h"
#include "PkgErro.h"
#include "PkgVorna.h"
#include "PkgVornaFis.h"
#include "ScriptTexts.h"
#include "ServerPackages.h"
#include "SqlScript.h"
#include "pg/PgConnection.h"
#include "pg/PgSession.h"
#include "pg/ServerFunctions.h"
#include "pg/ServerSecurity.h"
#include "rtl/Installation.h"
#include "rtl/Secrets.h"

namespace fs = std::filesystem;

namespace erpdb {
namespace {

// Attach order of the schemas; each has its scripts schema/<name>.sql and demo/<name>.sql
// (lower case) when it has objects.
constexpr const char* kSchemas[] = {"VORNA",     "VORNA_FIS", "VORNA_FIN", "VORNA_MAT",
                                    "VORNA_GER", "VORNA_PDV", "VORNA_PEC"};
// A session reaches the schemas only while it has this role enabled.
constexpr const char* kRole = "VORNA_USER";

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

bool StartsWithWords(std::string_view text, std::string_view upperWords) {
  std::size_t i = 0;
  for (char w : upperWords) {
    if (w == ' ') {
      if (i >= text.size() || !std::isspace(static_cast<unsigned char>(text[i]))) return false;
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      continue;
    }
    if (i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) != w) return false;
    ++i;
  }
  return true;
}

// A session table is written in the scripts as Oracle declares one,
//   CREATE GLOBAL TEMPORARY TABLE SCHEMA.TABLE (columns) ON COMMIT PRESERVE ROWS
// and registered with the engine as "CREATE TABLE TABLE (columns)".
std::optional<ora::TempTableDef> AsTempTable(std::string_view stmt) {
  constexpr std::string_view kHead = "CREATE GLOBAL TEMPORARY TABLE ";
  if (!StartsWithWords(stmt, kHead)) return std::nullopt;
  std::size_t open = stmt.find('(');
  std::size_t close = stmt.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    throw std::logic_error("A session table's columns are not in parentheses");
  std::size_t nameStart = stmt.find_first_not_of(" \t\r\n", stmt.find("TABLE") + 5);
  std::string name(stmt.substr(nameStart, open - nameStart));
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  std::size_t dot = name.find('.');
  if (dot == std::string::npos) throw std::logic_error("A session table needs its schema");
  std::string schema = name.substr(0, dot), table = name.substr(dot + 1);
  for (std::string* s : {&schema, &table})
    for (char& c : *s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ora::TempTableDef{
      schema, table,
      "CREATE TABLE " + table + " " + std::string(stmt.substr(open, close - open + 1))};
}

void RegisterTempTables(ora::Registry& r) {
  for (const char* schema : kSchemas) {
    const ScriptText* script = FindScript("schema/" + Lower(schema) + ".sql");
    if (script == nullptr) continue;
    for (const ScriptStatement& s : SplitStatements(script->text))
      if (auto t = AsTempTable(s.text)) r.addTempTable(std::move(*t));
  }
}

// The engine's text of an error without its "ORA-nnnnn: " prefix.
std::string OraText(const ora::OraError& e) {
  std::string_view w = e.what();
  std::size_t colon = w.find(": ");
  return std::string(colon == std::string_view::npos ? w : w.substr(colon + 2));
}

void RunScript(ora::Connection& c, const ScriptText& script) {
  for (const ScriptStatement& s : SplitStatements(script.text)) {
    if (AsTempTable(s.text)) continue;  // registered, created by each session
    try {
      c.execute(s.text);
    } catch (const ora::OraError& e) {
      throw ora::OraError(e.code(), std::string(script.name) + " line " + std::to_string(s.line) +
                                        ": " + OraText(e));
    }
  }
}

void RunScripts(ora::Connection& c, std::string_view folder) {
  for (const char* schema : kSchemas)
    if (const ScriptText* s = FindScript(std::string(folder) + "/" + Lower(schema) + ".sql"))
      RunScript(c, *s);
}

// The tables a schema script creates ("CREATE TABLE SCHEMA.NAME"), session tables apart.
std::vector<std::string> ScriptTables(const ScriptText& script) {
  constexpr std::string_view kHead = "CREATE TABLE ";
  std::vector<std::string> tables;
  for (const ScriptStatement& s : SplitStatements(script.text)) {
    std::string_view t = s.text;
    if (!StartsWithWords(t, kHead)) continue;
    std::size_t start = t.find_first_not_of(" \t\r\n", t.find("TABLE") + 5);
    std::size_t end = t.find_first_of(" \t\r\n(", start);
    if (start != std::string_view::npos) tables.emplace_back(t.substr(start, end - start));
  }
  return tables;
}

bool TableExists(ora::Connection& c, const std::string& table) {
  try {
    c.scalar("SELECT 1 FROM " + table + " WHERE 1 = 0");
    return true;
  } catch (const ora::OraError& e) {
    if (e.code() == 942) return false;
    throw;
  }
}

// Names go into DDL as written, so only plain Oracle names pass.
void CheckName(const std::string& name, const char* what) {
  bool ok = !name.empty() && name.size() <= 30 && std::isalpha(static_cast<unsigned char>(name[0]));
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') ok = false;
  if (!ok)
    throw std::invalid_argument(std::string(what) +
                                " must be a plain name: a letter, then letters, digits or _, "
                                "at most 30 characters.");
}

// The message never shows the password.
void CheckPassword(const std::string& password, const char* what) {
  if (!IsAcceptablePassword(password))
    throw std::invalid_argument(std::string(what) +
                                " must not be empty nor hold control characters.");
}

// Runs a statement whose one parameter is a password.
void ExecuteWithPassword(ora::Connection& c, const std::string& sql, const std::string& password) {
  std::array<ora::Value, 1> p = {ora::Value::text(password)};
  c.execute(sql, p);
}

// The login and the role's password, checked before anything is made.
void CheckCredentials(const Credentials& cr) {
  CheckName(cr.user, "The database login");
  CheckPassword(cr.password, "The login's password");
  CheckPassword(cr.rolePassword, "The password of the role VORNA_USER");
}

// What a new database holds, made by its administrator in the open transaction: the login, the
// role granted to it, every schema's objects and, with demoData, the demo rows.
void Populate(ora::Connection& admin, const CreateOptions& options) {
  const Credentials& cr = options.credentials;
  ExecuteWithPassword(admin, "CREATE USER " + cr.user + " IDENTIFIED BY :password", cr.password);
  ExecuteWithPassword(admin, std::string("CREATE ROLE ") + kRole + " IDENTIFIED BY :password",
                      cr.rolePassword);
  admin.execute(std::string("GRANT ") + kRole + " TO " + cr.user);
  RunScripts(admin, "schema");
  if (options.demoData) {
    RunScripts(admin, "demo");
    // The one demo company with a logo; a script cannot hold the picture's bytes.
    admin.execute("UPDATE VORNA_FIS.EMPRESA SET LOGOTIPO = :1 WHERE CODIGO_EMPRESA = 1",
                  std::vector<ora::Value>{ora::Value::blob(DemoLogo())});
  }
}

// A server database is made into the ERP's once: one that holds any of its schemas is refused.
void RefuseErpSchemas(ora::pg::PgConnection& db) {
  for (const char* schema : kSchemas) {
    const std::array<ora::Value, 1> name = {ora::Value::text(schema)};
    if (db.run("SELECT 1 FROM pg_namespace WHERE nspname = $1", name).rowCount() > 0)
      throw std::runtime_error(std::string("The database already holds the ERP schema ") + schema +
                               ": an ERP database is made only in an empty one.");
  }
}

// A setting that names a database server: a postgresql:// address without its password.
std::optional<std::string> AddressSetting(const char* name, const char* passwordSetting) {
  std::optional<std::string> v = Setting(name);
  if (!v) return v;
  const auto named = [&] {
    return "The setting " + std::string(name) + " (" + SettingOrigin(name) + ")";
  };
  if (!ora::pg::isServerAddress(*v))
    throw std::invalid_argument(named() + " must be an address that begins with postgresql://.");
  if (ora::pg::addressCarriesPassword(*v))
    throw std::invalid_argument(named() + " carries a password: give the address without it, " +
                                "and the password in the setting " + passwordSetting + ".");
  return v;
}

// Removes what a failed Create made: the folder when it did not exist, its entries when it was
// empty before; nothing when Create succeeded.
class CreationGuard {
 public:
  explicit CreationGuard(const fs::path& dir) : dir_(dir) {
    std::error_code ec;
    existed_ = fs::exists(dir_, ec);
    wasEmpty_ = !existed_ || fs::is_empty(dir_, ec);
  }
  ~CreationGuard() {
    if (done_ || !wasEmpty_) return;
    std::error_code ec;
    if (!existed_) {
      fs::remove_all(dir_, ec);
      return;
    }
    for (const auto& entry : fs::directory_iterator(dir_, ec)) fs::remove_all(entry.path(), ec);
  }
  CreationGuard(const CreationGuard&) = delete;
  CreationGuard& operator=(const CreationGuard&) = delete;
  void done() { done_ = true; }

 private:
  fs::path dir_;
  bool existed_ = false, wasEmpty_ = false, done_ = false;
};

}  // namespace

void RegisterObjects() {
  static std::once_flag once;
  std::call_once(once, [] {
    ora::Registry& r = ora::Registry::instance();
    for (const char* schema : kSchemas) r.addSchema({schema, kRole});
    RegisterTempTables(r);
    RegisterPkgVorna(r);
    RegisterPkgErro(r);
    RegisterPkgVornaFis(r);
  });
}

void Create(const std::string& dir, const CreateOptions& options) {
  RegisterObjects();
  CheckCredentials(options.credentials);
  if (ora::Database::exists(dir))
    throw std::runtime_error("There is already an ERP database in " + dir + ".");

  CreationGuard guard(dir);
  fs::create_directories(dir);
  // The administrative session: the only one that makes the login, the role and the schemas.
  auto admin = ora::Database::create(dir);
  admin->startTransaction();
  Populate(*admin, options);
  admin->commit();
  admin.reset();
  guard.done();
}

void CreateOnServer(const std::string& adminUrl, const std::string& adminPassword,
                    const CreateOptions& options) {
  RegisterObjects();
  CheckCredentials(options.credentials);
  auto admin = ora::pg::openServerAdministrator(adminUrl, adminPassword);
  ora::pg::PgConnection& db = ora::pg::serverConnection(*admin);
  admin->startTransaction();
  try {
    RefuseErpSchemas(db);
    ora::pg::installServerFunctions(db);
    ora::pg::installSecurity(db);
    for (const char* schema : kSchemas) db.exec("CREATE SCHEMA " + db.quotedIdentifier(schema));
    Populate(*admin, options);
    InstallServerPackages(db);
    ora::pg::protectSchemas(db);
    admin->commit();
  } catch (...) {
    try {
      admin->rollback();
    } catch (const ora::OraError&) {  // a lost session has rolled back by itself
    }
    throw;
  }
}

void AddMissingSchemas(ora::Connection& c, bool demoData) {
  RegisterObjects();
  for (const char* schema : kSchemas) {
    const ScriptText* script = FindScript("schema/" + Lower(schema) + ".sql");
    if (script == nullptr) continue;
    const std::vector<std::string> tables = ScriptTables(*script);
    if (tables.empty()) continue;
    bool any = false;
    for (const std::string& t : tables) any = any || TableExists(c, t);
    if (any) continue;
    // All of the schema or none of it.
    c.startTransaction();
    try {
      RunScript(c, *script);
      if (const ScriptText* demo = FindScript("demo/" + Lower(schema) + ".sql"); demo && demoData)
        RunScript(c, *demo);
      c.commit();
    } catch (...) {
      c.rollback();
      throw;
    }
  }
}

std::shared_ptr<ora::Connection> Connect(const std::string& target, const std::string& user,
                                         const std::string& password,
                                         const std::string& bdeSession) {
  RegisterObjects();
  if (IsServerTarget(target)) {
    // CREATE USER made the login as Oracle names it, and the server tells names by case.
    std::string login = user;
    for (char& c : login) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ora::Connection::open(target, {login, password, bdeSession});
  }
  if (!ora::Database::exists(target))
    throw std::runtime_error("There is no ERP database in " + target + ".");
  return ora::Connection::open(target, {user, password, bdeSession});
}

bool IsServerTarget(const std::string& target) {
  return ora::pg::isServerAddress(target);
}

bool IsAcceptablePassword(std::string_view password) {
  if (password.empty()) return false;
  for (unsigned char c : password)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

void StartSession(ora::Connection& c, const std::string& rolePassword) {
  CheckPassword(rolePassword, "The password of the role VORNA_USER");
  ExecuteWithPassword(c, std::string("SET ROLE ") + kRole + " IDENTIFIED BY :password",
                      rolePassword);
  c.execute("BEGIN VORNA.SET_NLS_PARAMETERS; END;");
}

std::string DefaultDirectory() {
  if (auto d = Setting("DATABASE_DIR")) {
    // A relative folder would follow whatever folder the program was started in.
    if (!fs::path(*d).is_absolute())
      throw std::invalid_argument("The setting DATABASE_DIR (" + SettingOrigin("DATABASE_DIR") +
                                  ") must be an absolute folder, not \"" + *d + "\".");
    return *d;
  }
  std::string dir = rtl::DefaultDataDirectory(rtl::ProgramFolder());
  if (dir.empty())
    throw std::runtime_error(
        "The folder of the database is unknown: HOME is not set; set VORNA_DATABASE_DIR.");
  return dir;
}

std::optional<std::string> ServerAddress() {
  return AddressSetting("DATABASE_URL", "DB_PASSWORD");
}

void CreateOnServerFromSettings(bool demoData) {
  Credentials cr = CredentialsFromSettings();
  std::optional<std::string> admin = AddressSetting("DATABASE_ADMIN_URL", "DB_ADMIN_PASSWORD");
  if (!admin) RequiredSetting("DATABASE_ADMIN_URL");  // names where it was looked for
  std::string password = RequiredSetting("DB_ADMIN_PASSWORD");
  try {
    CreateOnServer(*admin, password, {cr, demoData});
  } catch (...) {
    rtl::WipeSecret(password);
    throw;
  }
  rtl::WipeSecret(password);
}

std::string DatabaseTarget() {
  if (auto a = ServerAddress()) return *a;
  return DefaultDirectory();
}

Credentials::~Credentials() {
  sodium_memzero(password.data(), password.capacity());
  sodium_memzero(rolePassword.data(), rolePassword.capacity());
}

void DisableCoreDumps() noexcept {
  bool asked = false;
  try {
    asked = Setting("CORE_DUMPS").value_or("") == "1";
  } catch (...) {  // settings that cannot be read ask for nothing
  }
  if (!asked) prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

Credentials CredentialsFromSettings() {
  Credentials cr{RequiredSetting("DB_USER"), RequiredSetting("DB_PASSWORD"),
                 RequiredSetting("ROLE_PASSWORD")};
  // A bad value is named with where it comes from before anything is opened or made.
  const auto named = [](const char* name) {
    return "The setting " + std::string(name) + " (" + SettingOrigin(name) + ")";
  };
  CheckName(cr.user, named("DB_USER").c_str());
  CheckPassword(cr.password, named("DB_PASSWORD").c_str());
  CheckPassword(cr.rolePassword, named("ROLE_PASSWORD").c_str());
  return cr;
}

}  // namespace erpdb
