#pragma once
// Growth: a goal (ratio.h) measured on tables of several sizes, each measurement named
// "<name>/<size>"; the work's time at each size over its time at the smallest, printed with
// the limit the largest must keep within.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "db/connection.h"

namespace bench {

inline std::string sized(const std::string& name, long size) { return name + "/" + std::to_string(size); }

// The filled database of kind T (made from a backend and a size, telling them by kind() and
// size()) of one size at a time, as the default connection: the one of another size or
// backend is dropped first, so that a run holds one.
template <class T>
std::unique_ptr<T>& current() {
  static std::unique_ptr<T> database;
  return database;
}
// `first` runs before the first database is made: the modules the benchmarks register.
template <class T>
T& ofSize(db::Backend kind, long size, void (*first)() = nullptr) {
  static const bool started = first ? (first(), true) : true;
  (void)started;
  std::unique_ptr<T>& c = current<T>();
  if (!c || c->kind() != kind || c->size() != size) {
    db::setDefaultConnection(nullptr);
    c.reset();
    c = std::make_unique<T>(kind, size);
  }
  db::setDefaultConnection(&c->conn());
  return *c;
}

// A benchmark database of one size, as ofSize keeps them: the derived class fills it.
class SizedDatabase {
 public:
  // Each size in a file or schema of its own: one a benchmark still holds stays out of the next one's way.
  SizedDatabase(db::Backend kind, long size, const std::string& name)
      : size_(size), db_(kind, name + "_" + std::to_string(size)) {}
  db::Connection& conn() { return db_.conn(); }
  const BenchDatabase& database() const { return db_; }
  db::Backend kind() const { return db_.kind(); }
  long size() const { return size_; }

 protected:
  BenchDatabase& db() { return db_; }

 private:
  long size_;
  BenchDatabase db_;
};

struct Growth {
  std::string name;
  std::vector<long> sizes;  // the smallest first
  double limit;             // the largest within this many times the smallest
};

inline std::vector<Growth>& growths() {
  static std::vector<Growth> all;
  return all;
}

// The closing table of growths: each size's time and its ratio to the smallest's; those that
// miss their limit are kept among the failures (a growth some of whose sizes did not run is
// shown, not judged). Returns how many miss it.
inline int printGrowths() {
  if (growths().empty()) return 0;
  int width = 28;
  for (const Growth& g : growths()) width = std::max(width, static_cast<int>(g.name.size()));
  std::printf("\n%-*s %8s %10s %7s %6s  %s\n", width, "Growth", "rows", "work ms", "growth", "limit", "verdict");
  int missed = 0;
  for (const Growth& g : growths()) {
    const auto& all = outcomes();
    const bool ran = std::any_of(g.sizes.begin(), g.sizes.end(), [&](long size) {
      return std::any_of(all.begin(), all.end(), [&](const auto& p) { return p.first == sized(g.name, size); });
    });
    if (!ran) continue;  // filtered out
    double first = 0, ratio = 0;
    bool whole = true;
    for (long size : g.sizes) {
      const std::string name = sized(g.name, size);
      auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.first == name; });
      if (it == all.end() || it->second.workMs <= 0) {
        whole = false;
        std::printf("%-*s %8ld %10s\n", width, g.name.c_str(), size, "-");
        continue;
      }
      const double ms = it->second.workMs;
      if (first <= 0) first = ms;
      ratio = ms / first;
      std::printf("%-*s %8ld %10.3f %6.2fx\n", width, g.name.c_str(), size, ms, ratio);
    }
    const bool met = ratio <= g.limit;
    if (whole && !met) {
      ++missed;
      failures().push_back(g.name + ": growth " + std::to_string(ratio).substr(0, 5) + "x past its limit");
    }
    std::printf("%-*s %8s %10s %6.2fx %5.1fx  %s\n", width, g.name.c_str(), "", "", ratio, g.limit,
                !whole ? "" : met ? "met" : "MISSED");
  }
  std::fflush(stdout);
  return missed;
}

}  // namespace bench
