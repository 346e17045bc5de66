/*
 * Turns a Workbook held in memory into an .xlsx file through libxlsxwriter. writeXlsx takes the
 * sheets in order, writes the cells of each, then its column, row, filter, view and name settings,
 * and closes the workbook, which is when the file is written. Cell styles pass through Formats,
 * which shares library formats between equal styles, and formulas pass through r1c1ToA1. Rows and
 * columns count from 1 on this side and from 0 in the library, hence the many "- 1". A failed step
 * is counted and the work goes on; an error text is given only when the workbook cannot be created
 * or closed.
 */
#include "platform/workbook.h"

#include <xlsxwriter.h>

#include <cctype>
#include <memory>

#include "platform/launcher.h"
#include "platform/library.h"

namespace platform {
namespace {

// libxlsxwriter, opened at the first workbook.
QUORVEL_LAZY(xlsxwriterLibrary, format_set_align);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_bg_color);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_bold);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_bottom);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_font_color);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_font_name);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_font_size);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_italic);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_num_format);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_pattern);
QUORVEL_LAZY(xlsxwriterLibrary, format_set_top);
QUORVEL_LAZY(xlsxwriterLibrary, lxw_strerror);
QUORVEL_LAZY(xlsxwriterLibrary, workbook_add_format);
QUORVEL_LAZY(xlsxwriterLibrary, workbook_add_worksheet);
QUORVEL_LAZY(xlsxwriterLibrary, workbook_close);
QUORVEL_LAZY(xlsxwriterLibrary, workbook_define_name);
QUORVEL_LAZY(xlsxwriterLibrary, workbook_new_opt);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_autofilter);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_freeze_panes);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_set_column);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_set_column_opt);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_set_row_opt);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_set_selection);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_write_blank);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_write_boolean);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_write_datetime);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_write_formula_num);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_write_number);
QUORVEL_LAZY(xlsxwriterLibrary, worksheet_write_string);

// Packs the channels as 0xRRGGBB, the form lxw_color_t takes: red 255, green 128, blue 0 gives
// 0xFF8000.
lxw_color_t rgb(const Color& c) { return (c.red << 16) | (c.green << 8) | c.blue; }

uint8_t border(Line l) {
  switch (l) {
    case Line::Thin: return LXW_BORDER_THIN;
    case Line::Medium: return LXW_BORDER_MEDIUM;
    case Line::Thick: return LXW_BORDER_THICK;
    default: return LXW_BORDER_NONE;
  }
}

// Keeps one library format per distinct style, so a thousand cells of one style share one format.
// The workbook owns the formats and frees them when it closes, so the pointers here must not be
// used after that.
class Formats {
 public:
  explicit Formats(lxw_workbook* wb) : wb_(wb) {}
  lxw_format* get(const Style& s, bool date) {
    Style key = s;
    // The file stores a date as a serial number, which would show as a plain number without a date
    // format. The default goes into the key before the search, so a date cell without a format
    // shares an entry with a style that names dd/mm/yyyy itself.
    if (date && key.numberFormat.empty()) key.numberFormat = "dd/mm/yyyy";
    for (auto& [style, format] : made_)
      if (style == key) return format;
    lxw_format* f = workbook_add_format(wb_);
    format_set_font_name(f, key.font.c_str());
    format_set_font_size(f, key.size);
    if (key.bold) format_set_bold(f);
    if (key.italic) format_set_italic(f);
    if (key.color) format_set_font_color(f, rgb(*key.color));
    if (key.fill) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, rgb(*key.fill));
    }
    if (key.top != Line::None) format_set_top(f, border(key.top));
    if (key.bottom != Line::None) format_set_bottom(f, border(key.bottom));
    if (key.align == Align::Left) format_set_align(f, LXW_ALIGN_LEFT);
    if (key.align == Align::Right) format_set_align(f, LXW_ALIGN_RIGHT);
    if (key.align == Align::Center) format_set_align(f, LXW_ALIGN_CENTER);
    if (!key.numberFormat.empty()) format_set_num_format(f, key.numberFormat.c_str());
    made_.push_back({key, f});
    return f;
  }

 private:
  lxw_workbook* wb_;
  std::vector<std::pair<Style, lxw_format*>> made_;
};

// Inside a quoted sheet name an apostrophe is written twice: O'Higgins becomes 'O''Higgins'.
std::string quotedSheet(const std::string& name) {
  std::string q = "'";
  for (char c : name) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// Writes a range with fixed rows and columns, as a defined name needs in order not to shift with
// the active cell: rows 2 to 10 of columns 2 to 4 give $B$2:$D$10. The first digit of the cell
// name marks where its letters end.
std::string absolute(const Range& r) {
  auto abs = [](int row, int col) {
    std::string n = cellName(row, col);
    std::size_t digit = n.find_first_of("0123456789");
    return "$" + n.substr(0, digit) + "$" + n.substr(digit);
  };
  return abs(r.firstRow, r.firstColumn) + ":" + abs(r.lastRow, r.lastColumn);
}
}  // namespace

std::string cellName(int row, int column) {
  std::string letters;
  // Column letters are base 26 without a zero digit, hence the c - 1 in both places. For column
  // 28, 27 % 26 = 1 gives B, then 27 / 26 = 1 gives A in front of it: AB.
  for (int c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

// Applies the spreadsheet's own limits on sheet names: 1 to 31 long (counted here in bytes), no
// apostrophe at either end and none of the listed characters.
bool validSheetName(const std::string& name) {
  if (name.empty() || name.size() > 31 || name.front() == '\'' || name.back() == '\'') return false;
  return name.find_first_of("[]:*?/\\") == std::string::npos;
}

// Rewrites R1C1 references as A1 ones, seen from the cell that holds the formula. At row 5, column
// 3, =SUM(R[-2]C:R[-1]C) becomes SUM(C3:C4).
std::string r1c1ToA1(const std::string& formula, int row, int column) {
  std::string f;
  for (char c : formula)
    if (c != ' ') f += c;
  if (!f.empty() && f[0] == '=') f.erase(0, 1);
  std::string out;
  // Reads one coordinate at i and moves i past it. When no number follows, i stays where it is and
  // the value is base.
  auto number = [&](std::size_t& i, int base, int& value) {
    // "[n]" relative, "n" absolute, nothing: the same row or column.
    if (i < f.size() && f[i] == '[') {
      std::size_t end = f.find(']', i);
      value = base + std::stoi(f.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) {
      std::size_t j = i;
      while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) ++j;
      value = std::stoi(f.substr(i, j - i));
      i = j;
    } else {
      value = base;
    }
  };
  for (std::size_t i = 0; i < f.size();) {
    // An R after a letter or digit belongs to a longer word, such as the one in VAR, and is no
    // reference.
    bool boundary = i == 0 || !std::isalnum(static_cast<unsigned char>(f[i - 1]));
    if (boundary && (f[i] == 'R' || f[i] == 'r')) {
      std::size_t j = i + 1;
      int r = row, c = column;
      number(j, row, r);
      if (j < f.size() && (f[j] == 'C' || f[j] == 'c')) {
        ++j;
        number(j, column, c);
        // A letter right after the C means a word that merely begins like a reference. It falls
        // through to the plain copy below, as does an R with no C behind it, such as the one in
        // ROUND.
        if (j >= f.size() || !std::isalpha(static_cast<unsigned char>(f[j])) ) {
          out += cellName(r, c);
          i = j;
          continue;
        }
      }
    }
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(f[i])));
    ++i;
  }
  return out;
}

WriteResult writeXlsx(const Workbook& book, const std::string& path) {
  WriteResult result;
  std::string tmp = cacheDir();
  // Zeroed options leave constant_memory off, so rows stay in memory until the close. The grouping
  // below depends on it, since it sets row options after the cells are written.
  lxw_workbook_options options = {};
  options.tmpdir = const_cast<char*>(tmp.c_str());
  lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
  if (!wb) return result.error = "no se pudo crear " + path, result;
  Formats formats(wb);
  auto step = [&](lxw_error e) {
    if (e != LXW_NO_ERROR) ++result.failedSteps;
  };
  int position = 0;
  for (const Sheet& s : book.sheets) {
    ++position;
    lxw_worksheet* ws = nullptr;
    // Names are tried in order: the sheet's own, then "Hoja" with its position, then the one the
    // library picks. The second fails when another sheet already took that name. A sheet without a
    // name is not a failed step, a rejected name is.
    if (!s.name.empty()) {
      if (validSheetName(s.name)) ws = workbook_add_worksheet(wb, s.name.c_str());
      if (!ws) ++result.failedSteps;  // the sheet keeps the application's own name
    }
    if (!ws) ws = workbook_add_worksheet(wb, ("Hoja" + std::to_string(position)).c_str());
    if (!ws) ws = workbook_add_worksheet(wb, nullptr);
    if (!ws) {
      ++result.failedSteps;
      continue;
    }
    // The name the worksheet really got, which may be a fallback; the defined names below must
    // refer to this one.
    std::string sheetName = ws->name;
    for (const auto& [pos, cell] : s.cells) {
      lxw_row_t r = pos.first - 1;
      lxw_col_t c = static_cast<lxw_col_t>(pos.second - 1);
      bool date = cell.kind == Cell::Kind::Date || cell.kind == Cell::Kind::DateTime;
      lxw_format* f = formats.get(cell.style, date);
      switch (cell.kind) {
        case Cell::Kind::Text:
          // An empty text still has a style to show, such as a fill or a border, so it is written
          // as a blank cell that carries only the format.
          step(cell.text.empty() ? worksheet_write_blank(ws, r, c, f) : worksheet_write_string(ws, r, c, cell.text.c_str(), f));
          break;
        case Cell::Kind::Number: step(worksheet_write_number(ws, r, c, cell.number, f)); break;
        case Cell::Kind::Logical: step(worksheet_write_boolean(ws, r, c, cell.logical, f)); break;
        case Cell::Kind::Date:
        case Cell::Kind::DateTime: {
          // The seconds since midnight are split into hours, minutes and seconds: 45296 gives 12,
          // 754 % 60 = 34 and 56, that is 12:34:56.
          lxw_datetime dt = {cell.year, cell.month, cell.day, cell.seconds / 3600, cell.seconds / 60 % 60,
                             static_cast<double>(cell.seconds % 60)};
          step(worksheet_write_datetime(ws, r, c, &dt, f));
          break;
        }
        case Cell::Kind::Formula: {
          // References are resolved against the cell's own position, still counted from 1. The
          // number stored beside the formula is the result a reader shows until it recalculates.
          std::string a1 = r1c1ToA1(cell.text, pos.first, pos.second);
          step(worksheet_write_formula_num(ws, r, c, a1.c_str(), f, cell.number));
          break;
        }
      }
    }
    for (const auto& [col, width] : s.widths)
      step(worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr));
    for (int col : s.hiddenColumns) {
      lxw_row_col_options o = {};
      o.hidden = 1;
      // Setting a column again replaces its earlier settings, width included, so the width is
      // repeated here; otherwise a column shown again would have lost it.
      double width = s.widths.count(col) ? s.widths.at(col) : LXW_DEF_COL_WIDTH;
      step(worksheet_set_column_opt(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr, &o));
    }
    if (s.groupedRows) {
      lxw_row_col_options o = {};
      o.level = 1;
      for (int row = s.groupedRows->first; row <= s.groupedRows->second; ++row)
        step(worksheet_set_row_opt(ws, row - 1, LXW_DEF_ROW_HEIGHT, nullptr, &o));
    }
    if (s.autofilter)
      step(worksheet_autofilter(ws, s.autofilter->firstRow - 1, static_cast<lxw_col_t>(s.autofilter->firstColumn - 1),
                                s.autofilter->lastRow - 1, static_cast<lxw_col_t>(s.autofilter->lastColumn - 1)));
    // The pair is the first cell that scrolls: (2, 1) becomes 1 row and 0 columns, which freezes
    // the top row alone.
    if (s.freeze) worksheet_freeze_panes(ws, s.freeze->first - 1, static_cast<lxw_col_t>(s.freeze->second - 1));
    if (s.selection) {
      lxw_row_t r = s.selection->first - 1;
      lxw_col_t c = static_cast<lxw_col_t>(s.selection->second - 1);
      worksheet_set_selection(ws, r, c, r, c);
    }
    for (const auto& [name, range] : s.names) {
      // The sheet in front of the name limits the name to that sheet, so several sheets can each
      // define the same one.
      std::string local = quotedSheet(sheetName) + "!" + name;
      std::string ref = "=" + quotedSheet(sheetName) + "!" + absolute(range);
      step(workbook_define_name(wb, local.c_str(), ref.c_str()));
    }
  }
  // Writes the file and frees the workbook whatever the outcome, so neither wb nor the formats may
  // be used from here on.
  lxw_error closed = workbook_close(wb);
  if (closed != LXW_NO_ERROR) return result.error = lxw_strerror(closed), result;
  result.created = true;
  return result;
}

}  // namespace platform
