// The first painted company list, as a user starts it: erp-host with Galdera on the demo
// database (its login and role checked, the plug-in loaded, the list opened and shown) against a
// minimal Qt program that reads the same rows (the list's statement as the engine translates it)
// with plain SQLite into a table widget, both started as new processes in one run. A side's time
// is wall time, from the start of its process to the line it prints once its window was painted
// (rendered to a PNG): what the user waits for, loading libraries and hashing passwords included,
// so the machine should be idle. Every start is cold (a new process); one untimed start of each
// first puts the files in the system's cache. Median of five starts each, taken in turns; goal:
// within 2 times. "--smoke" starts each once for CTest and judges nothing.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "EmpresaFixture.h"
#include "EmpresaSql.h"
#include "ErpDatabase.h"

extern char** environ;

namespace {

struct Start {
  double paintedMs = 0;  // wall time from the start to the "painted" line
  double cpuMs = 0;      // the process's CPU time, its whole run to the exit
};

// Runs `argv` as a new process and times it to its line "painted".
Start Time(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  Start s;
  std::string output;
  bool painted = false;
  FILE* in = fdopen(out[0], "r");
  char line[4096];
  while (in && std::fgets(line, sizeof line, in)) {
    output += line;
    if (!painted && std::strcmp(line, "painted\n") == 0) {
      painted = true;
      s.paintedMs =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
  }
  if (in) std::fclose(in);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  s.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(argv[0] + " did not paint its list:\n" + output);
  return s;
}

int Run(const std::string& dir, bool smoke) {
  std::filesystem::create_directories(dir);
  const erpdb::Credentials cr{"BENCH_APP", "bench-login", "bench-role"};
  const std::string db = dir + "/db";
  erpdb::Create(db, {cr, true});
  std::string rawSql;
  {
    auto conn = erpdb::Connect(db, cr.user, cr.password);
    erpdb::StartSession(*conn, cr.rolePassword);
    rawSql = bench::RawText(*conn, company::TextoSQL(company::Q_EmpresaSQL()));
  }
  const std::string sqlFile = dir + "/list.sql", script = dir + "/list.script";
  std::ofstream(sqlFile) << rawSql;
  std::ofstream(script) << "wait-form F_Empresa\nscreenshot " << dir
                        << "/host.png\necho painted\nclose F_Empresa\n";
  setenv("VORNA_DB_USER", cr.user.c_str(), 1);
  setenv("VORNA_DB_PASSWORD", cr.password.c_str(), 1);
  setenv("VORNA_ROLE_PASSWORD", cr.rolePassword.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::vector<std::string> host = {ERP_HOST_PATH, "--db", db, "--script", script};
  const std::vector<std::string> minimal = {MINIMAL_PATH, ora::Database::file(db), sqlFile,
                                            dir + "/minimal.png"};

  Time(host);  // the files into the system's cache: not timed
  Time(minimal);
  std::vector<double> ours, raw, oursCpu, rawCpu;
  for (int i = 0; i < (smoke ? 1 : bench::kRuns); ++i) {
    const Start h = Time(host), m = Time(minimal);
    ours.push_back(h.paintedMs);
    oursCpu.push_back(h.cpuMs);
    raw.push_back(m.paintedMs);
    rawCpu.push_back(m.cpuMs);
  }
  const double o = bench::Median(ours), r = bench::Median(raw);
  const double ratio = r > 0 ? o / r : 0;
  std::printf(
      "first painted company list, %s; each start a new process (cold), wall time from the start "
      "to the paint:\n",
      smoke ? "one start each" : "median of 5 starts each");
  std::printf("  erp-host with Galdera: %8.1f ms (CPU of the whole run %.1f ms)\n", o,
              bench::Median(oursCpu));
  std::printf("  minimal Qt program:    %8.1f ms (CPU of the whole run %.1f ms)\n", r,
              bench::Median(rawCpu));
  std::printf("  ratio %.2fx (goal 2.0x: %s)\n", ratio,
              smoke          ? "not judged in --smoke"
              : ratio <= 2.0 ? "met"
                             : "NOT met");
  return smoke || ratio <= 2.0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  return bench::InTempDir("bench_start", [&](const std::string& dir) { return Run(dir, smoke); });
}
