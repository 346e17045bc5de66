#pragma once
// The name filters of the list benchmarks: tables of 10,000, 100,000 and 1,000,000 rows
// whose names hold names that no row, 10, 42, 100, 1,000 rows and one row in twenty have,
// and a text inside them that ten rows contain; the searches a user made in the same session
// before (which PostgreSQL may settle one plan for any value on); and the bare driver's best
// statement for a filter.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "db/status.h"

namespace bench {

constexpr long kNameSizes[] = {10'000, 100'000, 1'000'000};

struct NameFilter {
  std::string what;  // "Rare"
  std::string name;  // what is typed
};

// The filters timed on a table whose rows are named after `word` ("PRODUCTO"): names by the
// share of the rows that have them, then a text inside ten names, one inside none, one inside
// nearly all, and one inside about 30% of them, none near the start of the name order.
inline std::vector<NameFilter> nameFilters(const std::string& word) {
  return {{"Rare", "ZZZ"},         {"Ten", "ESTRECHO"},   {"FortyTwo", "CUARENTA"}, {"Hundred", "CENTENAR"},
          {"Thousand", "MILLAR"},  {"Wide", "AMPLIO"},    {"ContainedByTen", "%QXJ"}, {"ContainedByNone", "%XUMPI"},
          {"ContainedByMany", "%" + word.substr(1)},     {"ContainedLateByAThird", "%MARCA"}};
}

// What the user searched before each timed case, on the same list in the same session:
// other names, wide ones and two texts inside names among the first five.
inline std::vector<std::string> earlierSearches(const std::string& word) {
  return {"C", "%ZQXW", "D " + word, "%" + word.substr(2), "E", "AMPLIO 2", "F " + word + " 1", "G"};
}

// The name of row i of n, in SQL over the series column i. Rows are spread over the codes by
// h = i * 7919 mod n (a permutation, 7919 being a prime that divides no n here): 10 named
// "ESTRECHO 7", 42 "CUARENTA", 100 "CENTENAR", 1,000 "MILLAR", one in twenty "AMPLIO", ten
// with "QXJ" inside ("B PRODUCTO QXJ 27"), of the others about one in a hundred with "PERGOLA"
// inside ("B PRODUCTO PERGOLA 27"), unevenly over the codes as a shop's would be (i * 104729 mod
// 1000003 ends in 00: 8 of the first 1,000 codes, 38 of the first 4,000), the rest one of the 26
// letters in turn and the word ("B PRODUCTO 27"), those of the last eight letters with "MARCA"
// after it ("T PRODUCTO MARCA 45"): 29% of the rows, which sort after the other letters'. None
// begins with "ZZZ".
inline std::string namedRow(db::Backend kind, long rows, const std::string& word) {
  const std::string letter = kind == db::Backend::Postgres ? "chr(65 + i % 26)" : "char(65 + i % 26)";
  const std::string h = "(CAST(i AS BIGINT) * 7919 % " + std::to_string(rows) + ")";
  return "CASE WHEN " + h + " < 10 THEN 'ESTRECHO ' WHEN " + h + " < 52 THEN 'CUARENTA ' WHEN " + h +
         " < 152 THEN 'CENTENAR ' WHEN " + h + " < 1152 THEN 'MILLAR ' WHEN " + h + " < " +
         std::to_string(1152 + rows / 20) + " THEN 'AMPLIO ' WHEN " + h + " >= " + std::to_string(rows - 10) +
         " THEN " + letter + " || ' " + word + " QXJ ' WHEN CAST(i AS BIGINT) * 104729 % 1000003 % 100 = 0 THEN " +
         letter + " || ' " + word + " PERGOLA ' WHEN i % 26 >= 18 THEN " + letter + " || ' " + word +
         " MARCA ' ELSE " + letter + " || ' " + word + " ' END || CAST(i AS VARCHAR(10))";
}

// Of bare statements that read the same rows, the one that reads a page the fastest, run here
// a few times to tell; `state` shows which ("best": its place in the list, from 0).
template <class Query>
std::shared_ptr<Query> fastest(benchmark::State& state, const std::vector<std::shared_ptr<Query>>& candidates,
                               int page) {
  auto timed = [page](Query& q) {
    std::vector<double> t;
    for (int i = 0; i < 7; ++i) t.push_back(seconds([&] { benchmark::DoNotOptimize(q.load(page)); }));
    return median(t);
  };
  std::size_t best = 0;
  double least = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const double t = timed(*candidates[i]);
    if (i == 0 || t < least) {
      best = i;
      least = t;
    }
  }
  state.counters["best"] = static_cast<double>(best);
  return candidates[best];
}

}  // namespace bench
