// erp-host: owns the QApplication and its own session on the ERP database, leaves the "*BDE*"
// rows, loads one plug-in, calls DBSync, a screen export and LibExit, and unloads it. With
// --script the plug-in runs the script's lines (docs/erp-host-script.md) and the host runs the
// part after "at unload" in its own session.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ErpDatabase.h"
#include "FiscalWs.h"
#include "HostProtocol.h"
#include "PkgErro.h"
#include "ScriptLanguage.h"
#include "rtl/Installation.h"
#include "rtl/Secrets.h"
#include "rtl/Settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScriptFailed = 1, kLoadFailed = 2, kExportFailed = 3, kUsage = 64;

struct Options {
  std::string db;
  std::string plugin = "galdera";
  std::string exportName;
  bool modeless = false;
  // The screen export's second argument as given (--modal-flag); else 0 or 1 by --modeless.
  std::optional<long> modalFlag;
  std::string language = "1";
  double company = 1;
  std::string rights;
  double clockOffset = 0;
  std::string script;
  std::string screenshot;
  bool noDbSync = false;
  bool dbSyncTwice = false;
  std::string bdeSession = "Default";
  std::string fiscalWs;  // fixtures folder of the fiscal web-service stand-in
};

const char* kUsageText =
    "usage: erp-host [--db DIR] [--plugin galdera|tovrine|PATH] [--export NAME] [--modeless]\n"
    "                [--modal-flag N]\n"
    "                [--language N] [--company N] [--rights NO_INSERT,NO_UPDATE,NO_DELETE]\n"
    "                [--clock-offset SECONDS] [--script FILE] [--screenshot FILE]\n"
    "                [--no-dbsync] [--dbsync-twice] [--bde-session NAME]\n"
    "                [--fiscal-ws DIR]\n";

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  std::vector<std::string> a(argv + 1, argv + argc);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string& k = a[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= a.size()) return std::nullopt;
      return a[++i];
    };
    auto number = [&](double& out) {
      auto v = value();
      if (!v) return false;
      char* end = nullptr;
      out = std::strtod(v->c_str(), &end);
      return end && *end == '\0' && !v->empty();
    };
    bool ok = true;
    if (k == "--modeless")
      o.modeless = true;
    else if (k == "--no-dbsync")
      o.noDbSync = true;
    else if (k == "--dbsync-twice")
      o.dbSyncTwice = true;
    else if (k == "--company")
      ok = number(o.company);
    else if (k == "--clock-offset")
      ok = number(o.clockOffset);
    else if (k == "--modal-flag") {
      // Any int the host ERP might pass, decimal or 0x hexadecimal: "0x100" is modeless.
      auto v = value();
      char* end = nullptr;
      errno = 0;
      const long flag = v ? std::strtol(v->c_str(), &end, 0) : 0;
      ok = v && !v->empty() && *end == '\0' && errno == 0 && flag >= INT_MIN && flag <= INT_MAX;
      if (ok) o.modalFlag = flag;
    } else {
      std::string* target = k == "--db"            ? &o.db
                            : k == "--plugin"      ? &o.plugin
                            : k == "--export"      ? &o.exportName
                            : k == "--language"    ? &o.language
                            : k == "--rights"      ? &o.rights
                            : k == "--script"      ? &o.script
                            : k == "--screenshot"  ? &o.screenshot
                            : k == "--bde-session" ? &o.bdeSession
                            : k == "--fiscal-ws"   ? &o.fiscalWs
                                                   : nullptr;
      auto v = target ? value() : std::nullopt;
      ok = v.has_value();
      if (ok) *target = *v;
    }
    if (ok && k == "--rights") {
      // Each name must be one of the three, or a typing slip would grant a right.
      std::string list = o.rights + ",";
      for (std::size_t at; ok && (at = list.find(',')) != std::string::npos; list.erase(0, at + 1))
        ok = list.substr(0, at) == "NO_INSERT" || list.substr(0, at) == "NO_UPDATE" ||
             list.substr(0, at) == "NO_DELETE" || (at == 0 && o.rights.empty());
    }
    if (!ok) {
      std::cerr << "erp-host: bad or incomplete option " << k << "\n" << kUsageText;
      return std::nullopt;
    }
  }
  return o;
}

std::string Text(const ora::Value& v) {
  switch (v.type()) {
    case ora::Value::Type::Null:
      return {};
    case ora::Value::Type::Integer:
      return std::to_string(v.asInteger());
    case ora::Value::Type::Real: {
      const double d = v.asReal();
      if (d == std::floor(d) && std::fabs(d) < 1e15)
        return std::to_string(static_cast<long long>(d));
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", d);
      return buf;
    }
    case ora::Value::Type::Text:
      return v.asText();
    default:
      return "(blob)";
  }
}

// The session as the host sets it up for a plug-in: role and NLS, company, rights, and the
// "*BDE*" rows the plug-in reads at DBSync. The password is never one of the rows.
void PrepareSession(ora::Connection& c, const Options& o, const std::string& dir,
                    const std::string& user) {
  const ora::Value company[] = {ora::Value::real(o.company)};
  c.execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:1); END;", company);
  auto has = [&](const char* right) { return o.rights.find(right) != std::string::npos; };
  const ora::Value rights[] = {ora::Value::integer(has("NO_INSERT")),
                               ora::Value::integer(has("NO_UPDATE")),
                               ora::Value::integer(has("NO_DELETE"))};
  c.execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(:1, :2, :3); END;", rights);
  const std::pair<const char*, std::string> rows[] = {{"SERVER NAME", dir},
                                                      {"USER NAME", user},
                                                      {"LANGUAGE", o.language},
                                                      {"DEFAULT COMPANY", Text(company[0])}};
  int order = 0;
  for (const auto& [name, value] : rows) {
    const ora::Value params[] = {ora::Value::text(std::string("*BDE*") + name),
                                 ora::Value::text(value), ora::Value::integer(++order)};
    c.execute("INSERT INTO VORNA.VORNA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:1, :2, :3)",
              params);
  }
}

// What the plug-in left for the host after a call; empty when all went well.
std::string PluginError() {
  const char* e = std::getenv(hostproto::kPluginError);
  return e ? std::string(e) : std::string();
}

// The host's part of a script: the lines after "at unload", run in the host's session.
class HostPart : public hostscript::TRunner {
 public:
  HostPart(ora::Connection& c, const fiscalws::TFiscalWsServer* ws) : c_(c), ws_(ws) {}
  // The failure of an expectation, as against a statement that failed.
  struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  void Sql(const hostscript::TArgs& a) override { c_.execute(a[0]); }
  void ExpectSql(const hostscript::TArgs& a) override {
    const std::string got = Text(c_.scalar(a[0]));
    if (!a.Arg(1).Matches(got))
      throw Failure("the statement gives \"" + hostscript::Escape(got) + "\", not " +
                    a.Arg(1).Describe());
  }
  void Echo(const hostscript::TArgs& a) override { std::cout << a[0] << std::endl; }
  void ExpectWsCount(const hostscript::TArgs& a) override {
    const std::string got = std::to_string(Server().RequestCount());
    if (got != a[0])
      throw Failure("the fiscal web service answered " + got + " requests, not " + a[0]);
  }
  void ExpectWsRequest(const hostscript::TArgs& a) override {
    const std::vector<std::string> log = Server().RequestLog();
    const long n = std::strtol(a[0].c_str(), nullptr, 10);
    if (n < 1 || static_cast<std::size_t>(n) > log.size())
      throw Failure("the fiscal web service answered " + std::to_string(log.size()) +
                    " requests, no request " + a[0]);
    const std::string& got = log[static_cast<std::size_t>(n - 1)];
    if (!a.Arg(1).Matches(got))
      throw Failure("request " + a[0] + " is " + got + ", not " + a.Arg(1).Describe());
  }

 private:
  const fiscalws::TFiscalWsServer& Server() const {
    if (!ws_) throw Failure("no fiscal web service runs: start erp-host with --fiscal-ws DIR");
    return *ws_;
  }
  ora::Connection& c_;
  const fiscalws::TFiscalWsServer* ws_;
};

int RunHostPart(const std::string& path, const std::vector<hostscript::TLine>& lines,
                ora::Connection& c, const fiscalws::TFiscalWsServer* ws) {
  HostPart host(c, ws);
  for (const hostscript::TLine& line : lines) {
    auto fail = [&](const std::string& what) {
      std::cout << path << ":" << line.Number << ": " << what << std::endl;
      return kScriptFailed;
    };
    try {
      host.Run(line);
    } catch (const HostPart::Failure& e) {
      return fail(e.what());
    } catch (const std::exception& e) {
      return fail(std::string("the statement failed: ") + e.what());
    }
  }
  return 0;
}

// A file of ours in the temporary folder, removed when the run ends.
struct TempFile {
  fs::path path;
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    std::error_code ec;
    if (!path.empty()) fs::remove(path, ec);
  }
};

// A new file in the temporary folder under a name nobody can foresee, made exclusively and
// readable by its owner only, so no other user can plant or read it.
fs::path PrivateTempFile(const std::string& suffix) {
  std::string name = (fs::temp_directory_path() / ("erp-host-XXXXXX" + suffix)).string();
  const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) throw std::runtime_error("a temporary file cannot be created in " + name);
  fchmod(fd, S_IRUSR | S_IWUSR);
  close(fd);
  return name;
}

// The fiscal web-service stand-in on threads of the host, at 127.0.0.1; the ERP's setting
// url_base_webservice_fiscal points at it for the run and gets its value back at the end.
class FiscalWsRun {
 public:
  FiscalWsRun(ora::Connection& c, const std::string& fixtures) : c_(c) {
    fiscalws::TServerOptions o;
    o.fixtures = fixtures;
    // The password the plug-in sends, from the same settings it reads.
    o.password = rtl::ProgramSettings().Get("FISCAL_WS_PASSWORD").value_or("");
    server_ = std::make_unique<fiscalws::TFiscalWsServer>(o);
    server_->Start();
    const ora::Value before =
        c_.scalar("SELECT URL_BASE_WEBSERVICE_FISCAL FROM VORNA.CONFIG_VORNA");
    previous_ = before.type() == ora::Value::Type::Null ? std::nullopt
                                                        : std::optional<std::string>(Text(before));
    SetUrl(server_->BaseURL());
  }
  ~FiscalWsRun() {
    try {
      SetUrl(previous_);
    } catch (const std::exception& e) {
      std::cout << "erp-host: url_base_webservice_fiscal could not be restored: " << e.what()
                << std::endl;
    }
  }
  FiscalWsRun(const FiscalWsRun&) = delete;
  FiscalWsRun& operator=(const FiscalWsRun&) = delete;
  const fiscalws::TFiscalWsServer* Server() const { return server_.get(); }

 private:
  void SetUrl(const std::optional<std::string>& url) {
    const ora::Value v[] = {url ? ora::Value::text(*url) : ora::Value()};
    c_.execute("UPDATE VORNA.CONFIG_VORNA SET URL_BASE_WEBSERVICE_FISCAL = :1", v);
  }
  ora::Connection& c_;
  std::unique_ptr<fiscalws::TFiscalWsServer> server_;
  std::optional<std::string> previous_;
};

struct Library {
  void* handle = nullptr;
  ~Library() {
    if (handle) dlclose(handle);
  }
};

int Run(const Options& o) {
  // The plug-in is found before anything is opened or made.
  std::string plugin = o.plugin, exportName = o.exportName;
  if (plugin == "galdera" || plugin == "tovrine") {
    if (exportName.empty())
      exportName = plugin == "galdera" ? "ex_empresa" : "Ex_F_ParametrosTracebeef";
    plugin = (fs::path(rtl::LibraryDirectory(rtl::ProgramFolder())) /
              (plugin == "galdera" ? "libGaldera.so" : "libTovrine.so"))
                 .string();
  }
  if (exportName.empty()) {
    std::cerr << "erp-host: --export NAME is needed with a plug-in path\n";
    return kUsage;
  }
  std::error_code ec;
  if (!fs::is_regular_file(plugin, ec)) {
    std::cout << "erp-host: the plug-in " << plugin << " is missing" << std::endl;
    return kLoadFailed;
  }
  if (!o.fiscalWs.empty() && !fs::is_directory(o.fiscalWs, ec)) {
    std::cerr << "erp-host: the fixtures folder of --fiscal-ws is missing: " << o.fiscalWs << "\n";
    return kUsage;
  }

  // With no display and no script the screen is rendered and outlined by a script of our own.
  std::string script = o.script;
  TempFile own;
  if (script.empty() && std::getenv("QT_QPA_PLATFORM") &&
      std::string(std::getenv("QT_QPA_PLATFORM")) == "offscreen") {
    own.path = PrivateTempFile(".script");
    const std::string png = o.screenshot.empty() ? PrivateTempFile(".png").string() : o.screenshot;
    std::ofstream(own.path) << "wait-form *\nscreenshot " << png << "\necho screen: " << png
                            << "\noutline *\nclose *\n";
    script = own.path.string();
  }
  // Both sides parse the whole file; a line that does not parse stops the run before the load.
  hostscript::TScript parsed;
  if (!o.script.empty()) {
    std::ifstream in(o.script);
    if (!in) {
      std::cout << o.script << ": the script file cannot be read" << std::endl;
      return kScriptFailed;
    }
    try {
      parsed = hostscript::ParseScript(in);
    } catch (const hostscript::TSyntaxError& e) {
      std::cout << o.script << ": line " << e.Line() << ": " << e.what() << std::endl;
      return kScriptFailed;
    }
  }
  unsetenv(hostproto::kHostScriptResult);
  if (!script.empty())
    setenv(hostproto::kHostScriptVariable, fs::absolute(script).c_str(), 1);
  else
    unsetenv(hostproto::kHostScriptVariable);

  // The folder or the server the settings name; a server database is made by erp-sql --init.
  const std::string dir = o.db.empty() ? erpdb::DatabaseTarget() : o.db;
  const bool onServer = erpdb::IsServerTarget(dir);
  // The session opens on a thread of its own while the plug-in loads on this one: the login's
  // and the role's password checks take about as long as the load, and neither needs the other
  // (nothing touches the database at load). Everything the environment needs is set before the
  // thread starts; the thread reads no setting and touches no widget.
  std::future<std::shared_ptr<ora::Connection>> session;
  std::string user;
  {
    // The same settings as erp-sql, read the same way: the environment, then the settings files
    // (vorna.ini beside us in a build tree, else the user's and the system's), each checked
    // before anything is made. The passwords are wiped once the session is open.
    auto cr = std::make_shared<erpdb::Credentials>(erpdb::CredentialsFromSettings());
    if (!onServer && (!fs::exists(dir, ec) || fs::is_empty(dir, ec))) {
      std::cout << "erp-host: creating the demo database in " << dir << std::endl;
      erpdb::Create(dir, {*cr, true});
    }
    erpdb::RegisterObjects();
    // The plug-in must see the same folder as the host when it connects by itself (a server it
    // finds in the same settings).
    if (!onServer) setenv("VORNA_DATABASE_DIR", dir.c_str(), 1);
    user = cr->user;
    session = std::async(std::launch::async, [cr, &o, dir, user] {
      std::shared_ptr<ora::Connection> conn;
      try {
        conn = erpdb::Connect(dir, cr->user, cr->password, o.bdeSession);
      } catch (...) {
        rtl::WipeSecret(cr->password);
        rtl::WipeSecret(cr->rolePassword);
        throw;
      }
      rtl::WipeSecret(cr->password);
      try {
        erpdb::StartSession(*conn, cr->rolePassword);
      } catch (...) {
        rtl::WipeSecret(cr->rolePassword);
        throw;
      }
      rtl::WipeSecret(cr->rolePassword);
      // A database made by an earlier build gets the schemas added since; nothing else changes.
      erpdb::AddMissingSchemas(*conn, true);
      conn->setClockOffset(o.clockOffset);
      PrepareSession(*conn, o, dir, user);
      return conn;
    });
  }

  std::shared_ptr<ora::Connection> conn;
  std::unique_ptr<FiscalWsRun> fiscalWs;
  int rc = 0;
  {
    Library lib;
    unsetenv(hostproto::kPluginError);
    lib.handle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle) {
      // What it links is looked for beside it (libPastrel.so, libvornadb.so).
      std::cout << "erp-host: the plug-in could not be loaded: " << dlerror()
                << " (its libraries are looked for in " << fs::path(plugin).parent_path().string()
                << ")" << std::endl;
      return kLoadFailed;
    }
    if (std::string e = PluginError(); !e.empty()) {
      std::cout << "erp-host: " << e << std::endl;
      return kLoadFailed;
    }
    auto dbSync = reinterpret_cast<hostproto::TDBSyncExport>(dlsym(lib.handle, "DBSync"));
    auto screen = reinterpret_cast<hostproto::TScreenExport>(dlsym(lib.handle, exportName.c_str()));
    auto libExit = reinterpret_cast<hostproto::TLibExitExport>(dlsym(lib.handle, "LibExit"));
    if (!dbSync || !screen || !libExit) {
      std::cout << "erp-host: the plug-in lacks DBSync, LibExit or " << exportName << std::endl;
      return kLoadFailed;
    }
    // The session is needed from DBSync on; a plug-in that loaded is let go by LibExit whatever
    // became of the session.
    try {
      conn = session.get();
    } catch (...) {
      libExit();
      throw;
    }
    if (!o.fiscalWs.empty()) fiscalWs = std::make_unique<FiscalWsRun>(*conn, o.fiscalWs);
    auto report = [&] {
      if (std::string e = PluginError(); !e.empty()) {
        std::cout << "erp-host: " << e << std::endl;
        rc = kExportFailed;
        return false;
      }
      return true;
    };
    bool ok = true;
    for (int i = 0; ok && !o.noDbSync && i < (o.dbSyncTwice ? 2 : 1); ++i) {
      dbSync(nullptr, conn.get(), nullptr);
      ok = report();
    }
    if (ok) {
      const int flag = o.modalFlag ? static_cast<int>(*o.modalFlag) : o.modeless ? 0 : 1;
      screen(nullptr, flag);
      ok = report();
      // As the plug-in reads the flag: only its low byte counts.
      if (ok && (flag & 0xFF) == 0 && script.empty()) {
        // The user works in the screen until the last window closes.
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);
        QApplication::exec();
      }
    }
    libExit();
    report();
  }
  if (!script.empty()) {
    const char* result = std::getenv(hostproto::kHostScriptResult);
    if (!result || std::string(result) != "ok") {
      std::cout << script << ": " << (result ? result : "the plug-in never ran the script")
                << std::endl;
      return kScriptFailed;
    }
    if (int host = RunHostPart(script, parsed.Host, *conn, fiscalWs ? fiscalWs->Server() : nullptr))
      return host;
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  erpdb::DisableCoreDumps();
  std::optional<Options> o = Parse(argc, argv);
  if (!o) return kUsage;
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!o->script.empty() || (!display && !std::getenv("QT_QPA_PLATFORM")))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt takes options of its own from the arguments it is given ("--plugin" would be its
  // "-plugin"), so it is given none of the host's.
  static int qtArgc = 1;
  static char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  app.setQuitOnLastWindowClosed(false);
  try {
    return Run(*o);
  } catch (const std::exception& e) {
    // A session that could not be opened is told in the user's words, which name no address.
    const std::string sessao = erpdb::MensagemSessao(e.what());
    std::cout << "erp-host: " << (sessao.empty() ? e.what() : sessao) << std::endl;
    return kLoadFailed;
  }
}
