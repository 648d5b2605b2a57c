#include "BenchFigures.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace bench {

ThreadCpuClock::time_point ThreadCpuClock::now() noexcept {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return time_point(duration(static_cast<rep>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
}

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double Ms(WallClock::time_point a, WallClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double MedianOf(const std::function<double()>& run) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) times.push_back(run());
  return Median(std::move(times));
}

bool Report(const std::vector<Comparison>& comparisons, bool smoke) {
  bool met = true;
  std::printf(
      "median of %d runs each; cold: the first run on a connection opened just before, after an "
      "untimed first run in this process; warm: a repeated run on a connection that ran it; CPU: "
      "the measuring thread's CPU time; wall: wall time; ratio = ours / raw SQLite\n",
      kRuns);
  for (const Comparison& c : comparisons) {
    const struct {
      const char* name;
      double ours, raw, goal;
    } lines[] = {{"cold", c.ours.cold, c.raw.cold, c.goalCold},
                 {"warm", c.ours.warm, c.raw.warm, c.goalWarm}};
    for (const auto& l : lines) {
      const double ratio = l.raw > 0 ? l.ours / l.raw : 0;
      const bool ok = ratio <= l.goal;
      met = met && ok;
      std::printf("%-14s %s: ours %9.2f ms, raw %9.2f ms %s, ratio %5.2fx (goal %.1fx: %s)\n",
                  c.label.c_str(), l.name, l.ours, l.raw, c.wall ? "wall" : "CPU ", ratio, l.goal,
                  smoke ? "not judged in --smoke"
                  : ok  ? "met"
                        : "NOT met");
    }
  }
  return met || smoke;
}

int InTempDir(const char* name, const std::function<int(const std::string& dir)>& run) {
  namespace fs = std::filesystem;
  const std::string dir =
      (fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()))).string();
  std::error_code ec;
  fs::remove_all(dir, ec);
  int rc = 1;
  try {
    rc = run(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
  }
  fs::remove_all(dir, ec);
  return rc;
}

}  // namespace bench
