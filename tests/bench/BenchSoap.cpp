// Galdera's SOAP registrations against its whole load-and-unload cycle, in one run. The
// registrations: the registries' unit and the fourteen binding units initialized into fresh
// registries and finalized again, in this process. The cycle: Galdera loaded as erp-host loads
// it (dlopen, DBSync with the host's connection, its screen shown and closed by a script,
// LibExit, dlclose), a load per screen. Each side is timed several times (CPU time of this
// thread); min and median are reported, and the registrations' share of the cycle, whose goal
// is at most a fifth. "--smoke" runs each twice for CTest and judges nothing.
#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "ErpDatabase.h"
#include "HostProtocol.h"
#include "InvokeRegistry.h"
#include "SoapUnits.h"
#include "U_WSIntegracaoCTF.h"
#include "oracle/Ora.h"
#include "rtl/UnitInit.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

constexpr rtl::UnitEntry kCtfUnit[] = {soap::U_WSIntegracaoCTF::kUnit};
constexpr auto kUnits = rtl::JoinUnits(soap::kBindingUnits, kCtfUnit);

const erpdb::Credentials kLogin{"VORNA_APP", "bench_login_1", "bench_role_2"};

double Registrations() {
  const auto t0 = Clock::now();
  rtl::RunInitializations(kUnits);
  const soapreg::TCounts c = soapreg::Counts();
  rtl::RunFinalizations(kUnits);
  const auto t1 = Clock::now();
  if (c.Classes != 1105 || c.Operations != 283)
    throw std::runtime_error("the registrations did not come out whole");
  return Ms(t0, t1);
}

double Cycle(ora::Connection& host) {
  unsetenv(hostproto::kHostScriptResult);
  const auto t0 = Clock::now();
  void* lib = dlopen(GALDERA_PATH, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
  reinterpret_cast<hostproto::TDBSyncExport>(dlsym(lib, "DBSync"))(nullptr, &host, nullptr);
  reinterpret_cast<hostproto::TScreenExport>(dlsym(lib, "ex_empresa"))(nullptr, 1);
  reinterpret_cast<hostproto::TLibExitExport>(dlsym(lib, "LibExit"))();
  dlclose(lib);
  const auto t1 = Clock::now();
  const char* result = std::getenv(hostproto::kHostScriptResult);
  if (result == nullptr || std::string(result) != "ok")
    throw std::runtime_error(std::string("the cycle's script: ") + (result ? result : "(none)"));
  return Ms(t0, t1);
}

struct Stats {
  double min, median;
};
Stats Of(std::vector<double> v) {
  return {*std::min_element(v.begin(), v.end()), bench::Median(v)};
}

int Run(const std::string& dir, bool smoke) {
  erpdb::Create(dir + "/db", {kLogin, true});
  auto host = erpdb::Connect(dir + "/db", kLogin.user, kLogin.password);
  erpdb::StartSession(*host, kLogin.rolePassword);
  const std::string script = dir + "/cycle.script";
  std::ofstream(script) << "wait-form F_Empresa\nclose F_Empresa\n";
  setenv(hostproto::kHostScriptVariable, script.c_str(), 1);

  const int runs = smoke ? 2 : 9;
  Cycle(*host);  // the first load reads the libraries from disk: not timed
  Registrations();
  std::vector<double> reg, cycle;
  for (int i = 0; i < runs; ++i) {
    reg.push_back(Registrations());
    cycle.push_back(Cycle(*host));
  }
  const Stats r = Of(reg), c = Of(cycle);
  std::printf("%d runs each after an untimed first, the thread's CPU time:\n", runs);
  std::printf("registrations into fresh registries: min %.2f ms, median %.2f ms\n", r.min,
              r.median);
  std::printf("Galdera's load-and-unload cycle:     min %.2f ms, median %.2f ms\n", c.min,
              c.median);
  const double minShare = r.min / c.min, medianShare = r.median / c.median;
  const bool met = minShare <= 0.2 && medianShare <= 0.2;
  std::printf("share of the cycle: min %.3f, median %.3f (goal at most 0.200)%s\n", minShare,
              medianShare, smoke ? "" : (met ? ": met" : ": MISSED"));
  return smoke || met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  qapp.setQuitOnLastWindowClosed(false);
  return bench::InTempDir("bench_soap", [&](const std::string& dir) {
    fs::create_directories(dir);
    return Run(dir, smoke);
  });
}
