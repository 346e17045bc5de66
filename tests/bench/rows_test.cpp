// A benchmark times a list only once its rows are the rows it should show: the check must
// tell every difference, named by its first differing row, and pass only the same rows.
#include "bench/rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(BenchRows, EveryDifferenceIsNamedByItsFirstDifferingRow) {
  using Codes = std::vector<std::int64_t>;
  struct Case {
    const char* what;
    Codes shown, expected;
    const char* said;
  };
  const Case cases[] = {
      {"the same rows", {1000045, 1000052, 7}, {1000045, 1000052, 7}, ""},
      {"none, as none should be", {}, {}, ""},
      {"none where some should be", {}, {1000045, 1000052}, "wselprod listed 0 rows, not 2: row 1 is missing (1000045)"},
      {"one row fewer", {1000045}, {1000045, 1000052}, "wselprod listed 1 rows, not 2: row 2 is missing (1000052)"},
      {"one row more", {1000045, 1000052}, {1000045}, "wselprod listed 2 rows, not 1: row 2 is 1000052, past the last"},
      {"another row", {1, 2, 3}, {1, 2, 4}, "wselprod listed 3 rows, not 3: row 3 is 3, not 4"},
      {"the same rows in another order", {2, 1}, {1, 2}, "wselprod listed 2 rows, not 2: row 1 is 2, not 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(bench::differingRow("wselprod", c.shown, c.expected), c.said) << c.what;

  // Rows that are texts, as a list's names are.
  using Names = std::vector<std::string>;
  EXPECT_EQ(bench::differingRow("wselacre", Names{"ACME", "BETA"}, Names{"ACME", "BETA"}), "");
  EXPECT_EQ(bench::differingRow("wselacre", Names{"ACME", "GAMA"}, Names{"ACME", "BETA"}),
            "wselacre listed 2 rows, not 2: row 2 is GAMA, not BETA");
}

}  // namespace
