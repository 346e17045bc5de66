#pragma once
// The export builder: one work table per process, `micursor`, plus a layout (header,
// title, comments, foot, totals row, column descriptors) that a caller fills step by step
// and writes out with xexport in one of the export formats.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library/array.h"
#include "frame/library/table.h"

namespace frame {

struct Descriptor {
  std::string name;
  char type = 'C';
  int length = 10;
  int decimals = 0;
  std::string operation;  // "S" sum, "P" average, any other non-empty value sums
  std::string freeze;     // non-empty: the spreadsheet keeps the columns up to here in view
  std::string numberFormat;
};

struct Layout {
  std::string header, title, comment, cellComment, foot;
  int cellRow = 0, cellColumn = 0;
  bool twoValues = false;  // the last two columns show as one "Valor" column
  std::string totals;      // "C" above the headings, "P" below the last row
  std::vector<Descriptor> descriptors;
};
Layout& layout();

// "0" when the decimals were not given, "#,##0" for none, "#,##0.00" for two.
std::string numberFormat(char type, std::optional<int> decimals);

void xbegin(std::string_view twoValues = {}, std::string_view totals = {});
void xheader(std::string_view text);
void xtitle(std::string_view text);
void xcomment(std::string_view text);
void xcommentOnCell(std::string_view text, int row, int column);
void xfoot(std::string_view text);
void xnewatt(std::string_view name, char type, int length, std::optional<int> decimals = {},
             std::string_view operation = {}, std::string_view freeze = {});
void xaddatt(std::string_view name, char type, int length, std::optional<int> decimals = {},
             std::string_view operation = {}, std::string_view freeze = {});
void xend();

void xindexon(std::string_view expression, int direction = 0);
bool xseek(const Value& value);
void xgoTop();
void xskip();
bool xeof();
void xappe();
// One row per row the array object holds (rows 1 to its tope).
void xAppendFrom(const array& a);
Value xvalue(std::string_view column);
void xreplace(std::string_view column, const Value& value);
void xaddrepl(std::string_view column, const Value& value);
std::string findAtt(std::string_view text);
bool assertAtt(std::string_view column, char type);

// A row as the load condition of xDBFtoCursor sees it.
struct RowView {
  const LocalTable& table;
  const LocalTable::Row& row;
  Value operator[](std::string_view column) const;
};
using RowCondition = std::function<bool(const RowView&)>;
// Copies a table file (all rows, those meeting the condition, or none with
// structureOnly) into a new micursor; false when anything failed.
bool xDBFtoCursor(const std::string& file, const RowCondition& condition = {}, bool structureOnly = false);

// Writes micursor: TXT, TXB, DAT, RTF, DBF, PRN, SCR, MSE, XLS, XL5 (the default), WK1, WKS.
// A field list ("A,B") limits and orders the columns (not for MSE). False when nothing
// was written; the user has been told why, unless he cancelled.
bool xexport(const std::string& file, std::string_view format, std::string_view fieldList = {});
// With a file: opens it as micursor; without: closes micursor. Both discard the layout
// and the pivot-table definitions.
void xuse(const std::optional<std::string>& file = std::nullopt);
// micursor's work area number, 0 when it is not open.
int xSelect();

// A caption cleaned into a column name: "1er Precio" gives X1ER_PRECIO.
std::string xvalatt(std::string_view text);
// The open-file dialog; the list is "description:EXT;..."; empty when cancelled.
std::string xgetFile(const std::optional<std::string>& types = std::nullopt);
// Trimmed, the file name upper-cased (not its folders), the extension added unless the
// name already ends with it.
std::string xgetFullName(std::string_view name, std::string_view extension);

// micursor's rows in its order, limited to a field list.
struct ExportTable;
ExportTable exportTable(const LocalTable& t, std::string_view fieldList);

}  // namespace frame
