/*
 * Checks the one-based, two-dimensional array of the library, mostly through the x-functions that
 * wrap its methods. Two measures run through the tests: the allocated size, and tope, the highest
 * row written, which bounds searches. Writes may add rows and raise tope, whereas reads beyond the
 * allocated size raise ArrayError. Cells not yet written hold false, which matters wherever values
 * of different kinds are compared or added.
 */
#include "frame/library/array.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

TEST(ArrayObject, CreationCountsEmptyOrZeroAsOne) {
  for (auto a : {xarray(), xarray(0, 0)}) {
    EXPECT_EQ(a->rows(), 1);
    EXPECT_EQ(a->columns(), 1);
    EXPECT_EQ(a->tope(), 0);
    EXPECT_EQ(xfind(*a, Value(false)), 0);  // tope 0: no row is searched
  }
}

TEST(ArrayObject, GrowsByStepsAndKeepsCells) {
  auto a = xarray(200, 7);
  xset(*a, 200, 7, "last");
  // Rows are added in tens to the current size until the row fits: 200 becomes 220 for row 215,
  // and 1 becomes 1001 for row 1000.
  xset(*a, 215, 1, 5);
  EXPECT_EQ(a->rows(), 220);
  EXPECT_EQ(a->columns(), 7);
  EXPECT_EQ(a->tope(), 215);
  EXPECT_EQ(xget(*a, 200, 7), Value("last"));
  EXPECT_EQ(xget(*a, 216, 3), Value(false));
  // Writing a lower row does not bring tope back down.
  xset(*a, 3, 1, 1);
  EXPECT_EQ(a->tope(), 215);

  auto one = xarray(1, 1);
  xset(*one, 1000, 1, 1);
  EXPECT_EQ(one->rows(), 1001);
}

TEST(ArrayObject, AssignWritesTheColumnsTheArrayHas) {
  auto seven = xarray(2, 7);
  xassign(*seven, 1, {1, 2, 3, 4, 5, 6, 7});
  // The second assignment gives four values, so columns 5 to 7 lose their numbers and go back to
  // false.
  xassign(*seven, 1, {"a", "b", "c", "d"});
  for (int c = 5; c <= 7; ++c) EXPECT_EQ(xget(*seven, 1, c), Value(false));
  EXPECT_EQ(xget(*seven, 1, 4), Value("d"));

  auto two = xarray(1, 2);
  xassign(*two, 1, {"x", "y", "z"});
  EXPECT_EQ(two->columns(), 2);
  EXPECT_EQ(xget(*two, 1, 2), Value("y"));

  auto wide = xarray(1, 21);
  xset(*wide, 1, 20, "kept");
  // Column 20 keeps its text although a single value is given, so the clearing does not reach that
  // far.
  xassign(*wide, 1, {1});
  EXPECT_EQ(xget(*wide, 1, 19), Value(false));
  EXPECT_EQ(xget(*wide, 1, 20), Value("kept"));
}

TEST(ArrayObject, ReadsAndTheirFailureReport) {
  auto a = xarray(200, 7);
  xset(*a, 4, 1, "uno");
  EXPECT_EQ(xget(*a, 4), Value("uno"));  // column left out is column 1
  // Column 0 is accepted in a read and does not raise the report.
  EXPECT_EQ(xget(*a, 5, 0), Value(false));
  // A plain try is used because the text of the report is checked too, not just its type.
  try {
    xget(*a, 201, 2);
    FAIL() << "a read past the allocated rows must raise the report";
  } catch (const ArrayError& e) {
    std::string report = e.what();
    EXPECT_NE(report.find("Array dimensions: 200 x 7"), std::string::npos);
    EXPECT_NE(report.find("Array parameters: fila = 201 columna = 2"), std::string::npos);
    EXPECT_NE(report.find("Array dump:\n01: .F.; "), std::string::npos) << report;
  }
  EXPECT_EQ(a->rows(), 200);  // reads never grow
  EXPECT_THROW(xset(*a, 0, 1, 1), ArrayError);
  EXPECT_THROW(xset(*a, 1, 8, 1), ArrayError);  // writing never adds columns
}

TEST(ArrayObject, AddToNeedsAValueOfTheSameKind) {
  auto a = xarray(10, 9);
  // The cell still holds false, which cannot take a number. The next line shows that even a row
  // past the end is not allocated by a failed add.
  EXPECT_THROW(xaddto(*a, 3, 5, 10), ArrayError);
  EXPECT_THROW(xaddto(*a, 50, 5, 10), ArrayError);
  EXPECT_EQ(a->rows(), 10) << "a failed add leaves the array as it was";
  EXPECT_EQ(a->tope(), 0);
  xassign(*a, 3, {0, 0, 0, 0, 0, 0, 0, 0, db::Date(2024, 1, 31)});
  // 1.25 plus 2 gives 3.25, so decimals and whole numbers count as the same kind. A date takes a
  // number of days: 31 January 2024 plus 1 is 1 February.
  xaddto(*a, 3, 5, db::Decimal::fromUnits(125, 2));
  xaddto(*a, 3, 5, 2);
  EXPECT_EQ(xget(*a, 3, 5), Value(db::Decimal::fromUnits(325, 2)));
  xaddto(*a, 3, 9, 1);
  EXPECT_EQ(xget(*a, 3, 9), Value(db::Date(2024, 2, 1)));
  xset(*a, 4, 1, "ab");
  xaddto(*a, 4, 1, "cd");
  EXPECT_EQ(xget(*a, 4, 1), Value("abcd"));
}

TEST(ArrayObject, FindComparesTextsExactlyUpToTrailingBlanks) {
  auto a = xarray(10, 2);
  xassign(*a, 1, {"ABC", 1});
  xassign(*a, 2, {"AB  ", 2});
  xassign(*a, 3, {"X", 3});
  // Row 1 holds "ABC" and is passed over, since a longer text is no match here; the blanks after
  // "AB" in row 2 do not count.
  EXPECT_EQ(xfind(*a, "AB"), 2);
  EXPECT_EQ(xfind(*a, "AB  "), 2);
  EXPECT_EQ(xfind(*a, "Z"), 0);
  EXPECT_EQ(xfind(*a, 3, 2), 3);
  EXPECT_EQ(xfind(*a, "X", 1, 2), 0);  // the limit stops before row 3
  // Raising tope brings rows 4 and 5 into the search without writing them. Lowering it to 2
  // further down hides row 3, so "X" is no longer found.
  xatope(*a, 5);
  EXPECT_THROW(xfind(*a, "Z"), ArrayError);  // rows 4 and 5 hold false, not a text
  xatope(*a, 2);
  EXPECT_EQ(xfind(*a, "X"), 0);
}

TEST(ArrayObject, NorvarrayFindsByPrefix) {
  norvarray n(10, 1);
  n.assign(1, {"ABC"});
  n.assign(2, {"AB"});
  // The key need only begin the cell's text, so "AB" stops at "ABC" in row 1 before reaching the
  // exact match in row 2. An empty key matches the first row.
  EXPECT_EQ(n.find("AB"), 1);
  EXPECT_EQ(n.find(""), 1);
  EXPECT_EQ(n.find("ABD"), 0);
  array a(10, 1);
  a.assign(1, {"ABC"});
  EXPECT_EQ(a.find("AB"), 0);
  n.assign(11, {"x"});
  EXPECT_EQ(n.rows(), 20);
  EXPECT_EQ(n.tope(), 11);
}

TEST(ArrayObject, SortMovesWholeRows) {
  auto a = xarray(4, 2);
  xassign(*a, 1, {3, "c"});
  xassign(*a, 2, {1, "a"});
  xassign(*a, 3, {2, "b"});
  xassign(*a, 4, {0, "z"});
  // Sorts the first three rows by column 1: keys 3, 1, 2 become 1, 2, 3, and the letters travel
  // with them.
  xsort(*a, 1, 3);
  EXPECT_EQ(xget(*a, 1, 2), Value("a"));
  EXPECT_EQ(xget(*a, 3, 2), Value("c"));
  EXPECT_EQ(xget(*a, 4, 2), Value("z")) << "rows past the count stay";
  // With no count all four rows take part, and the last argument reverses the order, so column 2
  // runs from "z" down to "a".
  xsort(*a, 2, {}, 1);
  EXPECT_EQ(xget(*a, 1, 2), Value("z"));
  EXPECT_EQ(xget(*a, 4, 2), Value("a"));
  xsort(*a, 1, 0);
  EXPECT_EQ(xget(*a, 1, 2), Value("z"));
}

TEST(ArrayObject, CloneCopyAndColumns) {
  auto a = xarray(12, 3);
  xassign(*a, 12, {"a", "b", "c"});
  auto b = xclone(*a);
  EXPECT_EQ(b->rows(), 12);
  // The clone has the cells but starts with tope 0, so a search finds nothing in it until a row is
  // written or tope is set.
  EXPECT_EQ(b->tope(), 0);
  EXPECT_EQ(xget(*b, 12, 3), Value("c"));

  xcopy(*a, {{1, 2}, {3, 4}});
  EXPECT_EQ(a->rows(), 2);
  EXPECT_EQ(a->columns(), 2);
  EXPECT_EQ(a->tope(), 12) << "copy leaves tope as it was";

  auto r = xarray(1, 3);
  xassign(*r, 1, {"a", "b", "c"});
  // The new column takes position 2 and holds false; "b" and "c" move one place right. Deleting
  // column 1 then moves everything left, so false ends up first.
  xinscol(*r, 2);
  ASSERT_EQ(r->columns(), 4);
  EXPECT_EQ(xget(*r, 1, 1), Value("a"));
  EXPECT_EQ(xget(*r, 1, 2), Value(false));
  EXPECT_EQ(xget(*r, 1, 3), Value("b"));
  xdelcol(*r, 1);
  ASSERT_EQ(r->columns(), 3);
  EXPECT_EQ(xget(*r, 1, 1), Value(false));
  EXPECT_EQ(xget(*r, 1, 3), Value("c"));

  // Copying to row 15 counts as a write: it adds the rows needed and raises tope.
  xcprow(*r, 1, 15);
  EXPECT_EQ(xget(*r, 15, 3), Value("c"));
  EXPECT_EQ(r->tope(), 15);
}

TEST(ArrayObject, DumpShowsTheFirstTenRows) {
  auto a = xarray(12, 2);
  xassign(*a, 1, {"a", 1});
  std::string d = a->dump();
  // Each row ends in one line break, so ten breaks for a twelve-row array show where the dump
  // stops.
  EXPECT_EQ(std::count(d.begin(), d.end(), '\n'), 10);
  EXPECT_EQ(d.substr(0, 11), "01: a; 1; \n");
  EXPECT_NE(d.find("\n10: "), std::string::npos);
  EXPECT_EQ(d.find("11: "), std::string::npos);
  auto o = xarray(1, 1);
  // The cast to the base Object pointer lets a cell hold another array; the dump prints a word for
  // it and does not go into its cells.
  xset(*o, 1, 1, Value(std::static_pointer_cast<Object>(xarray())));
  EXPECT_EQ(o->dump(), "01: object; \n");
}

}  // namespace
}  // namespace frame
