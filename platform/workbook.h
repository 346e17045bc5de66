#pragma once
// A spreadsheet workbook as data: cells with their styles, formulas, names, auto-filter,
// frozen panes and column widths. The export builds it; writeXlsx writes it with
// libxlsxwriter.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct Color {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const Color&, const Color&) = default;
};
enum class Align { General, Left, Right, Center };
enum class Line { None, Thin, Medium, Thick };

struct Style {
  std::string font = "Arial";
  double size = 10;
  bool bold = false, italic = false;
  std::optional<Color> color, fill;
  Line top = Line::None, bottom = Line::None;
  Align align = Align::General;
  std::string numberFormat;
  friend bool operator==(const Style&, const Style&) = default;
};

struct Cell {
  enum class Kind { Text, Number, Logical, Date, DateTime, Formula };
  Kind kind = Kind::Text;
  std::string text;     // Text; Formula: the formula as written, R1C1 or A1 ("= subtotal(9, R[-3]C:R[-1]C)")
  double number = 0;    // Number; Formula: its value when calculated
  bool logical = false;
  int year = 1900, month = 1, day = 1, seconds = 0;  // Date, DateTime
  Style style;
};

struct Range {
  int firstRow = 1, firstColumn = 1, lastRow = 1, lastColumn = 1;  // from 1
  friend bool operator==(const Range&, const Range&) = default;
};

struct Sheet {
  std::string name;  // empty: the application's default name
  std::map<std::pair<int, int>, Cell> cells;  // (row, column) from 1
  std::optional<Range> autofilter;
  std::optional<std::pair<int, int>> freeze;  // first cell below and right of the frozen panes
  std::vector<std::pair<std::string, Range>> names;  // names of the sheet's own
  std::map<int, double> widths;  // column -> width in characters
  std::vector<int> hiddenColumns;
  std::optional<std::pair<int, int>> groupedRows;  // rows folded together
  std::optional<std::pair<int, int>> selection;

  Cell& at(int row, int column) { return cells[{row, column}]; }
  const Cell* find(int row, int column) const {
    auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
  }
};

struct Workbook {
  std::vector<Sheet> sheets;
};

struct WriteResult {
  bool created = false;  // the file exists and is a workbook
  int failedSteps = 0;   // steps the writer could not carry out (skipped)
  std::string error;
};
WriteResult writeXlsx(const Workbook& workbook, const std::string& path);

// "B9" for row 9, column 2.
std::string cellName(int row, int column);
// A formula in R1C1 notation (relative R[n]C[m], absolute RnCm) written in A1 notation
// for the cell at (row, column); blanks go and the function names are upper-cased.
std::string r1c1ToA1(const std::string& formula, int row, int column);
// A sheet name the applications accept: at most 31 characters, none of []:*?/\.
bool validSheetName(const std::string& name);

}  // namespace platform
