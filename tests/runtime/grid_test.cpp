// Where a row loaded later goes in a list grid sorted by a header click: after the rows it
// ties with, texts compared by their first 100 characters, the current row staying the
// same row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/grid.h"

namespace {

using runtime::Grid;

// Rows of a key column and a tag that tells rows of equal keys apart.
Grid::Row row(db::Value key, const std::string& tag) { return {std::move(key), tag}; }

runtime::GridColumn column(db::Spec spec) {
  runtime::GridColumn c;
  c.spec = spec;
  return c;
}

std::vector<std::string> tags(const Grid& g) {
  std::vector<std::string> out;
  for (int r = 0; r < g.rowCount(); ++r) out.push_back(std::get<std::string>(g.cell(r, 1)));
  return out;
}

TEST(GridSort, ARowLoadedLaterTakesItsPlaceAndTheCurrentRowStays) {
  const std::string a100(100, 'A');
  struct Case {
    const char* name;
    std::vector<Grid::Row> loaded;
    int clicks;    // header clicks on the key column: 1 ascending, 2 descending
    int current;   // the current row before the later row comes
    Grid::Row later;
    std::vector<std::string> order;
    std::string current_after;  // the tag of the current row after it
  };
  const std::int64_t one = 1, two = 2, three = 3, five = 5, seven = 7;
  const Case cases[] = {
      {"between two", {row(one, "1"), row(five, "5"), row(seven, "7")}, 1, 2, row(three, "3"),
       {"1", "3", "5", "7"}, "7"},
      // Placed right before the current row: the current row moves down with it.
      {"just before the current row", {row(one, "1"), row(five, "5"), row(seven, "7")}, 1, 1,
       row(three, "3"), {"1", "3", "5", "7"}, "5"},
      {"after the current row", {row(one, "1"), row(five, "5")}, 1, 0, row(seven, "7"), {"1", "5", "7"}, "1"},
      {"after the rows it ties with", {row(one, "1a"), row(two, "2a"), row(two, "2b"), row(three, "3")}, 1, 3,
       row(two, "2c"), {"1a", "2a", "2b", "2c", "3"}, "3"},
      {"after the rows it ties with, descending", {row(three, "3"), row(two, "2a"), row(two, "2b"), row(one, "1")}, 2,
       3, row(two, "2c"), {"3", "2a", "2b", "2c", "1"}, "1"},
      {"descending", {row(seven, "7"), row(five, "5"), row(one, "1")}, 2, 1, row(three, "3"), {"7", "5", "3", "1"},
       "5"},
      {"texts", {row(std::string("B"), "B"), row(std::string("D"), "D")}, 1, 1, row(std::string("C"), "C"),
       {"B", "C", "D"}, "D"},
      {"texts, descending", {row(std::string("D"), "D"), row(std::string("B"), "B")}, 2, 1,
       row(std::string("C"), "C"), {"D", "C", "B"}, "B"},
      // Equal in their first 100 characters: a tie, whatever follows.
      {"texts alike in their first 100 characters", {row(a100 + "Z", "Z"), row(std::string("B"), "B")}, 1, 1,
       row(a100 + "B", "AB"), {"Z", "AB", "B"}, "B"},
      {"texts alike in their first 100 characters, descending", {row(std::string("B"), "B"), row(a100 + "B", "AB")},
       2, 0, row(a100 + "Z", "Z"), {"B", "AB", "Z"}, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool text = std::holds_alternative<std::string>(c.later[0]);
    Grid g("G", {column(text ? db::text(110) : db::integer(6)), column(db::text(3))});
    for (const auto& r : c.loaded) g.append(r);
    for (int i = 0; i < c.clicks; ++i) g.sortBy(0);
    ASSERT_EQ(g.ascending(), c.clicks == 1);
    std::vector<std::string> before = tags(g);
    g.setCurrent(c.current);
    g.append(c.later);
    EXPECT_EQ(tags(g), c.order) << "sorted as " << ::testing::PrintToString(before);
    EXPECT_EQ(std::get<std::string>(g.cell(g.current(), 1)), c.current_after);
  }
}

// Without a header click rows stay in the order they were loaded.
TEST(GridSort, UnsortedRowsStayInLoadOrder) {
  Grid g("G", {column(db::integer(6)), column(db::text(3))});
  for (std::int64_t k : {5, 1, 3}) g.append(row(k, std::to_string(k)));
  EXPECT_EQ(tags(g), (std::vector<std::string>{"5", "1", "3"}));
  EXPECT_EQ(g.current(), 0);
}

}  // namespace
