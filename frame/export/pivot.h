#pragma once
// Pivot tables over the exported rows. The definitions keep the spreadsheet
// application's model (row, column, page and data fields, functions, captions, hidden
// items and fields, grand totals, freezing); each becomes a sheet in front of the data
// sheet holding the computed summary (libxlsxwriter writes no live pivot tables).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/export/builder.h"
#include "platform/workbook.h"

namespace frame {

struct PivotField {
  std::string field;    // a column of the data sheet, or "data" for the data area
  int orientation = 0;  // 1 row, 2 column, 3 page, 4 data, 0 formatting entry
  Value setting;        // function code, number format, caption or alignment letter
  bool subtotals = false;
  bool breakAfter = false;
  int kind = 1;  // column field: 2 descending; formatting: 1 number format, 2 field caption,
                 // 3 alignment, 20 item caption, 21 hidden item, 22 hidden field, 23 blank lines
  Value item;
};

struct PivotTable {
  std::string name;
  int autoformat = 21;
  std::vector<PivotField> fields;
  int grandTotals = 0;  // 1 column grand totals, 2 row grand totals, 3 both
  std::string freeze;   // "S", "N", or empty: frozen when there are 3 row fields or fewer
  int autofitRows = 2;
  int headerColumn = 1;
};

std::vector<PivotTable>& pivotTables();

void xBeginTable(std::string_view name = {}, std::optional<int> autoformat = {}, int grandTotals = 0,
                 std::string_view freeze = {}, int autofitRows = 0, int headerColumn = 0);
// Adds to the last table begun; an entry before any table raises an error.
void xNewField(std::string_view field, int orientation, const Value& setting = Value(),
               bool subtotals = false, bool breakAfter = false, std::optional<int> kind = {},
               const Value& item = Value());
void xRowField(std::string_view field, bool subtotals = false, bool pageBreak = false);
void xColField(std::string_view field, bool subtotals = false, std::optional<int> sort = {});
void xPageField(std::string_view field);
// Function: empty sum, 1 average, 2 count, 3 maximum, 4 minimum, any other the
// application's own code.
void xDataField(std::string_view field, std::optional<int> function = {});
void xNumberFormat(std::string_view field, std::string_view format, int scope = 0);
void xFieldText(std::string_view field, std::string_view caption);
void xItemText(std::string_view field, const Value& item, std::string_view caption);
void xItemHidden(std::string_view field, const Value& item);
void xFieldHidden(std::string_view field);
void xFieldBlankLine(std::string_view field, bool flag);
void xFieldAlign(std::string_view field, std::string_view alignment);

// Adds one sheet per definition in front of the data sheet (the last sheet of the book),
// built from its rows as the data sheet shows them; status texts go through `status`.
void createPivotTables(platform::Workbook& book, const LocalTable& data, const Layout& layout,
                       const std::function<void(const std::string&)>& status);

}  // namespace frame
