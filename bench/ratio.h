#pragma once
// A goal: the work measured beside its baseline in the same run, by turns (so that a busy
// machine slows both alike), and the ratio of the two printed with the goal it must meet.
// Each iteration times the work and then the baseline, or the other way round, in turn; the
// reported time is the work's, the ratio the median of the iterations' ratios. A work that
// errs, reports a database error or reads other rows than it should (its check, after each
// run) gets no figure. At the end of the run every goal is listed again with its verdict, and
// the program exits non-zero naming every benchmark that failed and every goal missed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/connection.h"

namespace bench {

using Work = std::function<void()>;
// What a work read that it should not have: empty when its rows are the right ones.
using Check = std::function<std::string()>;

// What failed in the run, one line each: a benchmark that erred or read wrong rows, a goal
// or a growth missed.
inline std::vector<std::string>& failures() {
  static std::vector<std::string> all;
  return all;
}

// The database errors the program's statements report while a benchmark runs: the status
// check shows none to anybody, and a work that meets one fails.
class ErrorWatch : public db::Reporter {
 public:
  void error(const db::Status& status) override { last_ = db::errorText(status), ++count_; }
  void fatal(const db::Status& status) override { last_ = db::fatalText(status), ++count_; }
  int count() const { return count_; }
  const std::string& last() const { return last_; }

 private:
  int count_ = 0;
  std::string last_;
};
inline ErrorWatch& errorWatch() {
  static ErrorWatch watch;
  return watch;
}

// The console's report, with every benchmark that erred or was skipped for a reason kept
// among the failures.
class FailureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred) failures().push_back(r.benchmark_name() + ": " + r.error_message);
    ConsoleReporter::ReportRuns(runs);
  }
};
// Runs the benchmarks the command line selects, the database's errors watched.
inline void runBenchmarks() {
  db::setReporter(&errorWatch());
  FailureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  db::setReporter(nullptr);
}
// The run's end: 0 when nothing failed, else 1 after naming every failure.
inline int exitStatus() {
  if (failures().empty()) return 0;
  std::printf("\nFAILED (%zu):\n", failures().size());
  for (const std::string& f : failures()) std::printf("  %s\n", f.c_str());
  std::fflush(stdout);
  return 1;
}

struct Goal {
  double ratio = 0;    // the work within this many times the baseline; 0: shown, no goal
  double limitMs = 0;  // and within this many milliseconds; 0: no such limit
};

struct Outcome {
  double ratio = 0, workMs = 0, baselineMs = 0;
  Goal goal;
  bool met() const {
    return (goal.ratio <= 0 || ratio <= goal.ratio) && (goal.limitMs <= 0 || workMs <= goal.limitMs);
  }
};

// By name, in the order first measured; a later measurement of a name replaces the earlier
// (the library runs a benchmark again while it settles its iteration count).
inline std::vector<std::pair<std::string, Outcome>>& outcomes() {
  static std::vector<std::pair<std::string, Outcome>> all;
  return all;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double seconds(const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The work once, timed, then its check and afterWork (closing what the work opened), untimed:
// a database error or a failed check throws.
inline double timedAndChecked(const Work& work, const Check& check, const Work& afterWork) {
  const int errors = errorWatch().count();
  const double t = seconds(work);
  std::string wrong = errorWatch().count() != errors ? "a database error: " + errorWatch().last() : std::string();
  if (wrong.empty() && check) wrong = check();
  if (afterWork) afterWork();
  if (!wrong.empty()) throw std::runtime_error(wrong);
  return t;
}

// A work or baseline that times itself (from an event of its own to another), in seconds.
using Timed = std::function<double()>;

// A goal's outcome from its work's and baseline's times (seconds), taken pair by pair: the
// ratio is the median of the pairs' ratios. Kept under its name for the closing table, a later
// one replacing an earlier (the library runs a benchmark again while it settles its count).
inline Outcome recordOutcome(const std::string& name, Goal goal, const std::vector<double>& work,
                             const std::vector<double>& baseline) {
  std::vector<double> r;
  for (std::size_t i = 0; i < work.size() && i < baseline.size(); ++i)
    r.push_back(baseline[i] > 0 ? work[i] / baseline[i] : 0);
  Outcome o{median(r), median(work) * 1e3, median(baseline) * 1e3, goal};
  auto& all = outcomes();
  auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.first == name; });
  if (it == all.end())
    all.emplace_back(name, o);
  else
    it->second = o;
  return o;
}

// By turns, each iteration timing the work and then the baseline, or the other way round.
inline void compareTimed(benchmark::State& state, const std::string& name, Goal goal, const Timed& work,
                         const Timed& baseline) {
  std::vector<double> w, b;
  bool workFirst = true;
  for (auto _ : state) {
    double tw, tb;
    if (workFirst) {
      tw = work();
      tb = baseline();
    } else {
      tb = baseline();
      tw = work();
    }
    workFirst = !workFirst;
    state.SetIterationTime(tw);
    w.push_back(tw);
    b.push_back(tb);
  }
  const Outcome o = recordOutcome(name, goal, w, b);
  state.counters["baseline_ms"] = o.baselineMs;
  state.counters["ratio"] = o.ratio;
  if (goal.ratio > 0) state.counters["goal"] = goal.ratio;
}

// check, when given, tells after each work whether it read the right rows; afterWork, when
// given, runs after each work outside its time (closing what the work opened); baselineCheck,
// when given, tells the same of each baseline run (a baseline that is a list itself).
inline void compare(benchmark::State& state, const std::string& name, Goal goal, const Work& work,
                    const Work& baseline, const Work& afterWork = {}, const Check& check = {},
                    const Check& baselineCheck = {}) {
  compareTimed(
      state, name, goal, [&] { return timedAndChecked(work, check, afterWork); },
      [&] { return timedAndChecked(baseline, baselineCheck, {}); });
}

// What a goal's setup returns: the work, its baseline, and what runs after each work outside
// its time (closing what the work opened) and tells whether it read the right rows, if
// anything; and what tells that of each baseline run.
struct Works {
  Work work, baseline, afterWork;
  Check check{};
  Check baselineCheck{};
};

// A goal benchmark: setup(state) runs once per measurement and returns the work and its
// baseline (or throws, which skips the benchmark with the reason).
using Setup = std::function<std::pair<Work, Work>(benchmark::State&)>;
using SetupAfter = std::function<Works(benchmark::State&)>;
inline benchmark::internal::Benchmark* registerGoal(const std::string& name, Goal goal, SetupAfter setup) {
  return benchmark::RegisterBenchmark(name.c_str(),
                                      [name, goal, setup](benchmark::State& state) {
                                        try {
                                          Works w = setup(state);
                                          compare(state, name, goal, w.work, w.baseline, w.afterWork, w.check, w.baselineCheck);
                                        } catch (const std::exception& e) {
                                          state.SkipWithError(e.what());
                                        }
                                      })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}
inline benchmark::internal::Benchmark* registerGoal(const std::string& name, Goal goal, Setup setup) {
  return registerGoal(name, goal, SetupAfter([setup](benchmark::State& state) {
                        auto [work, baseline] = setup(state);
                        return Works{std::move(work), std::move(baseline), {}};
                      }));
}

// The closing table: each goal, its ratio and whether it is met; those missed are kept among
// the failures. Returns how many are missed.
inline int printGoals() {
  const auto& all = outcomes();
  if (all.empty()) return 0;
  std::size_t width = 4;
  for (const auto& [name, o] : all) width = std::max(width, name.size());
  std::printf("\n%-*s %10s %12s %7s %7s  %s\n", static_cast<int>(width), "Goal", "work ms", "baseline ms",
              "ratio", "goal", "verdict");
  int missed = 0;
  for (const auto& [name, o] : all) {
    std::string goal = o.goal.ratio > 0 ? std::to_string(o.goal.ratio).substr(0, 4) + "x" : "-";
    if (o.goal.limitMs > 0) goal += " <" + std::to_string(static_cast<int>(o.goal.limitMs)) + "ms";
    const bool judged = o.goal.ratio > 0 || o.goal.limitMs > 0;
    if (judged && !o.met()) {
      ++missed;
      failures().push_back(name + ": goal " + goal + " missed (" + std::to_string(o.ratio).substr(0, 5) + "x, " +
                           std::to_string(o.workMs).substr(0, 7) + " ms)");
    }
    std::printf("%-*s %10.3f %12.3f %6.2fx %7s  %s\n", static_cast<int>(width), name.c_str(), o.workMs,
                o.baselineMs, o.ratio, goal.c_str(), !judged ? "" : o.met() ? "met" : "MISSED");
  }
  std::fflush(stdout);
  return missed;
}

}  // namespace bench
