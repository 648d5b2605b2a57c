// erp-host and erp-sql write no core file, which would hold every password they read, unless the
// setting CORE_DUMPS is 1. Each case runs in a child process that turns core files on as far
// as its limits go, takes the step the programs take at their start, and aborts.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ErpDatabase.h"
#include "TempDir.h"

namespace {

// Whether the child left a core file. `coreDumps` is the setting's value, unset when empty.
bool DumpsCore(const std::string& folder, const char* coreDumps) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(3);
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_CORE, &unlimited) != 0) {
      getrlimit(RLIMIT_CORE, &unlimited);
      unlimited.rlim_cur = unlimited.rlim_max;
      setrlimit(RLIMIT_CORE, &unlimited);
    }
    if (*coreDumps)
      setenv("VORNA_CORE_DUMPS", coreDumps, 1);
    else
      unsetenv("VORNA_CORE_DUMPS");
    erpdb::DisableCoreDumps();
    signal(SIGABRT, SIG_DFL);
    abort();
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  return WIFSIGNALED(status) && WCOREDUMP(status);
}

TEST(CoreDumps, AreOffUnlessTheSettingAsksForThem) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer keeps core files for itself";
#endif
  vorna::test::TempDir dir;
  if (!DumpsCore(dir.path(), "1"))
    GTEST_SKIP() << "this system writes no core file for the tests (limits or core_pattern)";
  EXPECT_FALSE(DumpsCore(dir.path(), ""));
  EXPECT_FALSE(DumpsCore(dir.path(), "0"));
  EXPECT_FALSE(DumpsCore(dir.path(), "yes"));
}

}  // namespace
