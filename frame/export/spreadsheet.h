#pragma once
// Spreadsheet output ("MSE"): the work table laid out on a data sheet from the builder's
// layout (header, title, comments, headings, rows, totals, foot), with auto-filter, fitted
// columns, frozen headings, the range "rango_tabla" and pivot summaries. The workbook is
// written with libxlsxwriter into the cache folder and opened with the desktop's
// spreadsheet application.
#include <functional>
#include <string>
#include <string_view>

#include "frame/export/builder.h"
#include "platform/workbook.h"

namespace frame {

// The fill: the workbook as the spreadsheet shows it.
platform::Workbook toExcelOld(const LocalTable& table, const Layout& layout, const std::string& sheetName);
// Writes the workbook and opens it; false when the user was told it could not.
bool toExcel(const std::string& sheetName, std::string_view fieldList = {});
// The steps of reaching the application: a new workbook file in the cache folder (empty
// when none can be made), and the notice when it cannot be reached. A failing step of the
// fill is skipped and counted by the writer; the user hears of the count at the end.
std::string toExcelCreate();
void toExcelCancel();

// Opens a written workbook; the default is the desktop's application (xdg-open).
using WorkbookOpener = std::function<bool(const std::string& path, std::string& error)>;
void setWorkbookOpener(WorkbookOpener opener);
// Writes a workbook into the cache folder and opens it, telling the user what failed.
bool showWorkbook(const platform::Workbook& book);

// Cell by cell, for callers that fill a sheet themselves.
void xcreate();
void xceldas(int row, int column, const Value& value);
void xshow();
void xquit();
// The workbook xcreate made, while it lives.
const platform::Workbook* oleapp();

// The lines of a comment, each without the blanks around it.
std::vector<std::string> commentLines(const std::string& text);
// A cell of a value (texts without trailing blanks, empty dates empty).
platform::Cell sheetCellOf(const Value& value);
// Widths fitted to the contents of rows [first, last] of columns [1, lastColumn].
void fitColumns(platform::Sheet& sheet, int firstRow, int lastRow, int lastColumn);

}  // namespace frame
