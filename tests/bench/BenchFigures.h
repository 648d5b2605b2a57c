// What every benchmark reports: for each piece of work, a cold and a warm figure of our layers
// and of raw SQLite, each the median of five runs in the same process, and their ratios against
// the goal. Cold is the first run on a connection opened just before (nothing translated,
// prepared or cached on it yet), after an untimed first run in the same process, so no
// first-in-process cost is timed; warm is a repeated run on a connection that has run it before.
// Times are the measuring thread's CPU time, except where the work commits (saving, applying):
// there wall time, as a commit's sync is part of what the user waits for.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// The measuring thread's own CPU time: the machines these run on are shared, and wall time
// would count the time other programs had the core. The work measured is single-threaded and
// reads files the system has cached, so on an idle machine both are the same.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;
  static time_point now() noexcept;
};

using Clock = ThreadCpuClock;
using WallClock = std::chrono::steady_clock;

inline constexpr int kRuns = 5;

double Ms(Clock::time_point a, Clock::time_point b);
double Ms(WallClock::time_point a, WallClock::time_point b);
double Median(std::vector<double> v);
// Runs `run` kRuns times and gives the median of what it returns (its own milliseconds, so it
// can leave its set-up out).
double MedianOf(const std::function<double()>& run);

struct Figures {
  double cold = 0, warm = 0;  // milliseconds
};

struct Comparison {
  std::string label;
  Figures ours, raw;
  double goalCold = 2, goalWarm = 2;  // ours / raw
  bool wall = false;                  // wall time, not CPU time
};

// What cold and warm mean, then one line per figure: both times, CPU or wall, the ratio and
// whether it meets its goal (not judged in a smoke run). Returns false when a goal was missed.
bool Report(const std::vector<Comparison>& comparisons, bool smoke);

// Runs a benchmark program's work in a folder of its own (NAME and the process id under the
// temporary directory), removed before and after, and gives its exit code; an exception is
// reported under NAME and gives 1.
int InTempDir(const char* name, const std::function<int(const std::string& dir)>& run);

}  // namespace bench
