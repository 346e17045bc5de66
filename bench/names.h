#pragma once
// The name filters of the list benchmarks: tables of 10,000, 100,000 and 1,000,000 rows
// whose names hold a name that no row has, one that ten rows have and one that one row in
// twenty has; and the bare driver's best statement for a filter.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "db/status.h"

namespace bench {

constexpr long kNameSizes[] = {10'000, 100'000, 1'000'000};

struct NameFilter {
  const char* what;  // "Rare"
  const char* name;  // what is typed
};
constexpr NameFilter kNameFilters[] = {{"Rare", "ZZZ"}, {"Narrow", "ESTRECHO"}, {"Wide", "AMPLIO"}};

// The name of row i of n, in SQL over the series column i: one in twenty "AMPLIO 20", ten
// spread over the rows "ESTRECHO 7", the others one of the 26 letters in turn and the word
// ("B PRODUCTO 27"). None begins with "ZZZ".
inline std::string namedRow(db::Backend kind, long rows, const std::string& word) {
  const std::string letter = kind == db::Backend::Postgres ? "chr(65 + i % 26)" : "char(65 + i % 26)";
  return "CASE WHEN i % 20 = 0 THEN 'AMPLIO ' WHEN i % " + std::to_string(rows / 10) + " = 7 THEN 'ESTRECHO ' ELSE " +
         letter + " || ' " + word + " ' END || CAST(i AS VARCHAR(10))";
}

// Of two bare statements that read the same rows, the one that reads a page the faster, run
// here a few times to tell; `state` shows which ("range" 1: the second).
template <class Query>
std::shared_ptr<Query> faster(benchmark::State& state, std::shared_ptr<Query> walk, std::shared_ptr<Query> range,
                              int page) {
  auto timed = [page](Query& q) {
    std::vector<double> t;
    for (int i = 0; i < 15; ++i) t.push_back(seconds([&] { benchmark::DoNotOptimize(q.load(page)); }));
    return median(t);
  };
  const bool ranged = timed(*range) < timed(*walk);
  state.counters["range"] = ranged ? 1 : 0;
  return ranged ? range : walk;
}

}  // namespace bench
