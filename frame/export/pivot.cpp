/*
 * Computes summary sheets from a data table and adds them to a workbook as plain cells. The x...
 * calls only record: xBeginTable appends a definition to the shared list pivotTables(), and the
 * field calls append entries to the last one, so a table must be begun first. createPivotTables
 * then reads the data once into a Source, and build turns each definition into a sheet. build
 * works in passes: it sorts the entries by role, filters the rows, collects the distinct row and
 * column keys, and then writes downwards with r as the last row used.
 */
#include "frame/export/pivot.h"

#include <algorithm>
#include <map>
#include <set>

#include "frame/export/spreadsheet.h"
#include "frame/library/text.h"

namespace frame {
namespace {
using platform::Cell;
using platform::Style;

constexpr int kSum = -4157, kAverage = -4106, kCount = -4112, kMax = -4136, kMin = -4139;

// The reference points into the shared vector, so it must not be kept across another xBeginTable,
// whose push_back may move the elements.
PivotTable& last() {
  if (pivotTables().empty()) throw LibraryError("No hay una tabla dinámica comenzada (xBeginTable).");
  return pivotTables().back();
}

// Text form of an item, used both for showing it and for matching hidden or renamed items, so an
// item given as a number matches a cell whose number prints the same.
std::string label(const Value& v) {
  if (v.isText()) return trim(v.text());
  if (v.isNumber()) return plainNumber(v.number());
  if (v.isDate()) return v.date().isEmpty() ? "" : dateText(v.date());
  return v.display();
}

bool same(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

// The rows of the data sheet: its shown columns, and "Valor" in two-value mode.
struct Source {
  std::vector<std::string> names;
  std::vector<bool> numeric;
  std::vector<std::vector<Value>> rows;
  // Compares names without regard to case and answers -1 for an unknown one, which build passes
  // over.
  int column(const std::string& name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (same(names[i], name)) return static_cast<int>(i);
    return -1;
  }
};

Source source(const LocalTable& t, const Layout& l) {
  Source s;
  int n = static_cast<int>(t.columns().size());
  // In two-value mode the last two columns are folded into one named "Valor": a table of 5 columns
  // gives 3 plus "Valor".
  int shown = l.twoValues ? std::max(0, n - 2) : n;
  for (int c = 0; c < shown; ++c) s.names.push_back(t.columns()[c].name), s.numeric.push_back(isNumericType(t.columns()[c].type));
  if (l.twoValues) s.names.push_back("Valor"), s.numeric.push_back(true);
  for (std::size_t r : t.ordered()) {
    const auto& row = t.row(r);
    std::vector<Value> v(row.begin(), row.begin() + shown);
    if (l.twoValues && n >= 2) {
      auto empty = [](const Value& x) { return x.isEmpty(); };
      // The first of the two that is not empty wins; if both are empty the row carries an empty
      // text, which does not count as a number.
      v.push_back(!empty(row[n - 2]) ? row[n - 2] : !empty(row[n - 1]) ? row[n - 1] : Value(std::string()));
    }
    s.rows.push_back(std::move(v));
  }
  return s;
}

// Collects all the summaries in one pass, so the function is picked only at the end. Values 10,
// "x" and 20 give a count of 3 but only 2 numbers, hence a sum of 30 and an average of 15.
struct Aggregate {
  db::Decimal sum;
  std::optional<db::Decimal> max, min;
  int count = 0, numbers = 0;
  void add(const Value& v) {
    // A number counts even when isEmpty says it is empty.
    if (!v.isEmpty() || v.isNumber()) ++count;
    if (!v.isNumber()) return;
    ++numbers;
    sum += v.number();
    if (!max || *max < v.number()) max = v.number();
    if (!min || v.number() < *min) min = v.number();
  }
  db::Decimal result(int function) const {
    switch (function) {
      // Divides by the numbers seen, not by the count, and gives zero when there were none.
      case kAverage: return numbers ? sum.dividedBy(db::Decimal(numbers), 6) : db::Decimal();
      case kCount: return db::Decimal(count);
      case kMax: return max.value_or(db::Decimal());
      case kMin: return min.value_or(db::Decimal());
      default: return sum;
    }
  }
};

std::string functionCaption(int f) {
  switch (f) {
    case kAverage: return "Promedio de ";
    case kCount: return "Cuenta de ";
    case kMax: return "Máx. de ";
    case kMin: return "Mín. de ";
    default: return "Suma de ";
  }
}

struct DataField {
  int column;
  int function;
  std::string caption, format;
};

Style bold() {
  Style s;
  s.bold = true;
  return s;
}

// One summary sheet.
platform::Sheet build(const PivotTable& def, const Source& src, const Layout& l) {
  platform::Sheet ws;
  ws.name = def.name;
  std::vector<int> rowF, colF, pageF;
  std::vector<bool> rowSubtotals, rowBlank;
  std::vector<DataField> dataF;
  std::map<int, std::string> fieldCaption;
  std::map<int, std::map<std::string, std::string>> itemCaption;
  std::map<int, std::set<std::string>> hiddenItems;
  std::set<int> hiddenFields;
  bool colDescending = false;
  std::string allDataFormat;
  // Entries are applied in the order recorded. A caption, number format or blank line changes only
  // fields already placed, so xFieldText for a data field has to follow its xDataField.
  for (const PivotField& f : def.fields) {
    int c = src.column(f.field);
    bool dataArea = same(f.field, "data");
    if (c < 0 && !dataArea) continue;  // a field the sheet does not have is passed over
    switch (f.orientation) {
      case 1: rowF.push_back(c), rowSubtotals.push_back(f.subtotals), rowBlank.push_back(false); continue;
      case 2:
        colF.push_back(c);
        // For a column field, kind holds the sort and 2 means descending. One such field reverses
        // the whole list of column keys, the other column fields included.
        if (f.kind == 2) colDescending = true;
        continue;
      case 3: pageF.push_back(c); continue;
      case 4: {
        int fn = f.setting.isNumber() ? static_cast<int>(f.setting.number().truncated()) : kSum;
        dataF.push_back({c, fn, functionCaption(fn) + src.names[c], ""});
        continue;
      }
      default: break;
    }
    std::string setting = f.setting.isText() ? f.setting.text() : label(f.setting);
    switch (f.kind) {
      case 2:
        for (auto& d : dataF)
          if (d.column == c) d.caption = setting;
        fieldCaption[c] = setting;
        break;
      case 20: itemCaption[c][label(f.item)] = setting; break;
      case 21: hiddenItems[c].insert(label(f.item)); break;
      case 22: hiddenFields.insert(c); break;
      case 23:
        for (std::size_t i = 0; i < rowF.size(); ++i)
          if (rowF[i] == c) rowBlank[i] = f.breakAfter;
        break;
      case 1:
        // The format given for "data" is the fallback for value cells; a data field's own format
        // goes before it.
        if (dataArea) allDataFormat = setting;
        for (auto& d : dataF)
          if (d.column == c) d.format = setting;
        break;
      default: break;  // alignment: kept, not applied
    }
  }
  auto caption = [&](int c) { return fieldCaption.count(c) ? fieldCaption[c] : src.names[c]; };
  auto itemLabel = [&](int c, const std::string& item) {
    auto f = itemCaption.find(c);
    if (f != itemCaption.end() && f->second.count(item)) return f->second.at(item);
    return item;
  };

  // Rows that count: none of their items hidden.
  std::vector<const std::vector<Value>*> rows;
  for (const auto& r : src.rows) {
    bool hidden = false;
    // Items are compared by label, before any renaming, so hiding an item takes its original value
    // and not its caption.
    for (const auto& [c, items] : hiddenItems) hidden = hidden || items.count(label(r[c]));
    if (!hidden) rows.push_back(&r);
  }
  auto keyOf = [&](const std::vector<Value>& r, const std::vector<int>& fields) {
    std::vector<Value> k;
    for (int c : fields) k.push_back(r[c]);
    return k;
  };
  // Compares keys field by field, the first difference deciding. Both keys must come from the same
  // field list, as only the length of a is checked.
  auto less = [](const std::vector<Value>& a, const std::vector<Value>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      auto cmp = compareValues(a[i], b[i]);
      if (cmp != 0) return cmp < 0;
    }
    return false;
  };
  std::vector<std::vector<Value>> rowKeys, colKeys;
  for (auto* r : rows) rowKeys.push_back(keyOf(*r, rowF)), colKeys.push_back(keyOf(*r, colF));
  // Takes the keys by value because it sorts them; rowKeys and colKeys stay in row order.
  auto unique = [&](std::vector<std::vector<Value>> keys, bool descending) {
    std::sort(keys.begin(), keys.end(), less);
    keys.erase(std::unique(keys.begin(), keys.end(), [&](auto& a, auto& b) { return !less(a, b) && !less(b, a); }), keys.end());
    if (descending) std::reverse(keys.begin(), keys.end());
    return keys;
  };
  auto rowItems = unique(rowKeys, false), colItems = unique(colKeys, colDescending);
  // grandTotals 1 asks for the total row at the bottom, 2 for the total columns at the right, 3
  // for both.
  const bool colGrand = def.grandTotals == 1 || def.grandTotals == 3;
  const bool rowGrand = def.grandTotals == 2 || def.grandTotals == 3;
  const int R = static_cast<int>(rowF.size());
  // At least 1, so that a table without data fields still gets a value column, which counts rows.
  const int D = std::max<int>(1, static_cast<int>(dataF.size()));

  // Header block: rows inserted above the table.
  int r = 0;
  const int hc = std::max(1, def.headerColumn);
  auto put = [&](int row, int col, const std::string& s, Style st) {
    Cell& c = ws.at(row, col);
    c.text = s, c.style = st;
  };
  Style f10, f11, f9, named;
  f11.size = 11, f11.bold = true, f9.size = 9, named.bold = named.italic = true;
  // The extra ++r leaves a blank row below. With a header, a title and a name but no comments,
  // they land on rows 1, 3 and 4, rows 1 to 4 are grouped, row 5 stays blank and the labels start
  // on row 6.
  if (!l.header.empty()) put(++r, hc, l.header, f10), ++r;
  if (!l.title.empty()) put(++r, hc, l.title, f11), ++r;
  if (!def.name.empty()) {
    // With a title the name goes on the row right below it, which the title's extra step has
    // already reached.
    put(l.title.empty() ? ++r : r, hc, def.name, named);
    ++r;
  }
  if (!l.comment.empty())
    for (const auto& line : commentLines(l.comment)) put(++r, hc, line, f9);
  if (!l.comment.empty()) ++r;
  if (!l.cellComment.empty()) {
    Style cb = f9;
    cb.bold = true;
    // This comment sits at a row of its own choosing, so r is only raised to its last line and the
    // table starts below whichever block reaches further down.
    int row = std::max(1, l.cellRow);
    for (const auto& line : commentLines(l.cellComment)) {
      put(row, std::max(1, l.cellColumn), line, cb);
      r = std::max(r, row++);
    }
    ++r;
  }
  if (r > 1) ws.groupedRows = {1, r - 1};

  // Page fields, each with all its items.
  for (int c : pageF) put(++r, 1, caption(c), bold()), put(r, 2, "(Todas)", Style{});
  if (!pageF.empty()) ++r;

  const int labelRow = ++r;
  auto dataCaption = [&](int d) { return dataF.empty() ? std::string("Datos") : dataF[d].caption; };
  int firstBody;
  std::vector<std::pair<std::vector<Value>, int>> columns;  // column key, data field
  // One sheet column per column key and data field, the data fields varying fastest. With 2 row
  // fields, 3 keys and 2 data fields the values fill columns 3 to 8 and the totals at the right 9
  // and 10.
  for (const auto& k : colItems)
    for (int d = 0; d < D; ++d) columns.push_back({k, d});
  if (!colF.empty()) {
    put(labelRow, 1, D == 1 ? dataCaption(0) : "Datos", bold());
    for (std::size_t i = 0; i < colF.size(); ++i) put(labelRow, R + 1 + static_cast<int>(i), caption(colF[i]), bold());
    const int itemRow = labelRow + 1;
    for (int i = 0; i < R; ++i) put(itemRow, i + 1, caption(rowF[i]), bold());
    for (std::size_t j = 0; j < columns.size(); ++j) {
      std::string name;
      for (std::size_t i = 0; i < colF.size(); ++i) name += (i ? " - " : "") + itemLabel(colF[i], label(columns[j].first[i]));
      if (D > 1) name += " - " + dataCaption(columns[j].second);
      put(itemRow, R + 1 + static_cast<int>(j), name, bold());
    }
    if (rowGrand)
      for (int d = 0; d < D; ++d)
        put(itemRow, R + 1 + static_cast<int>(columns.size()) + d, D > 1 ? "Total " + dataCaption(d) : "Total general", bold());
    firstBody = itemRow + 1;
    // The label row's texts are hidden, as the application shows them.
    for (auto& [pos, cell] : ws.cells)
      if (pos.first == labelRow) cell.style.color = platform::Color{255, 255, 255}, cell.style.fill.reset();
  } else {
    for (int i = 0; i < R; ++i) put(labelRow, i + 1, caption(rowF[i]), bold());
    for (int d = 0; d < D; ++d) put(labelRow, R + 1 + d, dataCaption(d), bold());
    // Without column fields the columns come from the data fields alone, so they exist even when
    // no row is left.
    columns = {};
    for (int d = 0; d < D; ++d) columns.push_back({{}, d});
    firstBody = labelRow + 1;
  }

  // The summary of the rows under a column item; nothing when no row falls there.
  auto value = [&](const std::vector<const std::vector<Value>*>& subset, const std::vector<Value>* colKey,
                   int d) -> std::optional<db::Decimal> {
    Aggregate a;
    int matched = 0;
    for (auto* row : subset) {
      if (colKey && !colF.empty() && keyOf(*row, colF) != *colKey) continue;
      ++matched;
      a.add(dataF.empty() ? Value(1) : (*row)[dataF[d].column]);
    }
    if (matched == 0) return std::nullopt;
    return a.result(dataF.empty() ? kCount : dataF[d].function);
  };
  auto writeValue = [&](int row, int col, std::optional<db::Decimal> v, int d, const Style& st) {
    if (!v) return;
    Cell& c = ws.at(row, col);
    c.kind = Cell::Kind::Number;
    c.number = toDouble(*v);
    c.style = st;
    c.style.numberFormat = !dataF.empty() && !dataF[d].format.empty() ? dataF[d].format : allDataFormat;
  };
  // Walks columns in the same order as the headings were written, then the totals at the right;
  // the two orders must stay in step or values land under the wrong heading.
  auto writeValues = [&](int row, const std::vector<const std::vector<Value>*>& subset, Style st) {
    int col = R + 1;
    for (const auto& [key, d] : columns) writeValue(row, col++, value(subset, colF.empty() ? nullptr : &key, d), d, st);
    if (rowGrand && !colF.empty())
      for (int d = 0; d < D; ++d) writeValue(row, col++, value(subset, nullptr, d), d, st);
  };
  // A full key selects the rows of one table line, a shorter one those of a whole group. Subtotals
  // are therefore computed from the rows again, not from the lines above, which keeps averages
  // right.
  auto subset = [&](const std::vector<Value>& prefix) {
    std::vector<const std::vector<Value>*> out;
    for (auto* row : rows) {
      bool match = true;
      for (std::size_t i = 0; i < prefix.size() && match; ++i) match = compareValues((*row)[rowF[i]], prefix[i]) == 0;
      if (match) out.push_back(row);
    }
    return out;
  };

  // Steps back one row because each writer below advances r before it writes.
  r = firstBody - 1;
  if (R == 0) {
    writeValues(++r, rows, Style{});
  } else {
    for (std::size_t i = 0; i < rowItems.size(); ++i) {
      const auto& key = rowItems[i];
      ++r;
      for (int f = 0; f < R; ++f) {
        bool first = i == 0;
        // An outer item is repeated only when it or a field left of it changes: for keys (A,x),
        // (A,y), (B,x) the first column shows A, nothing, B.
        for (int g = 0; g <= f && !first; ++g) first = compareValues(rowItems[i - 1][g], key[g]) != 0;
        if (first) put(r, f + 1, itemLabel(rowF[f], label(key[f])), Style{});
      }
      writeValues(r, subset(key), Style{});
      // Closing the groups that end here, innermost first.
      for (int f = R - 2; f >= 0; --f) {
        bool ends = i + 1 == rowItems.size();
        for (int g = 0; g <= f && !ends; ++g) ends = compareValues(rowItems[i + 1][g], key[g]) != 0;
        if (!ends) continue;
        if (rowSubtotals[f]) {
          std::vector<Value> prefix(key.begin(), key.begin() + f + 1);
          put(++r, f + 1, "Total " + itemLabel(rowF[f], label(key[f])), bold());
          writeValues(r, subset(prefix), bold());
        }
        if (rowBlank[f]) ++r;
      }
      // For the innermost field every line ends a group, so each one is followed by the blank row.
      if (rowBlank[R - 1]) ++r;
    }
  }
  if (colGrand && R > 0) {
    put(++r, 1, "Total general", bold());
    writeValues(r, rows, bold());
  }
  const int lastRow = r;
  const int lastColumn = R + static_cast<int>(columns.size()) + (rowGrand && !colF.empty() ? D : 0);

  // The range starts at least two rows above the first body row, which takes in the headings; a
  // larger autofitRows reaches further up.
  fitColumns(ws, std::max(1, firstBody - std::max(2, def.autofitRows)), lastRow, lastColumn);
  // A row field hides its own column, a data field its column under each column key.
  for (int c : hiddenFields) {
    for (int i = 0; i < R; ++i)
      if (rowF[i] == c) ws.hiddenColumns.push_back(i + 1);
    for (std::size_t j = 0; j < columns.size(); ++j)
      if (!dataF.empty() && dataF[columns[j].second].column == c) ws.hiddenColumns.push_back(R + 1 + static_cast<int>(j));
  }
  // Without an explicit choice the panes are frozen only for up to three row fields. The split
  // falls at the first value cell, keeping headings and row labels in view.
  std::string freeze = def.freeze.empty() ? (R <= 3 ? "S" : "N") : upper(def.freeze);
  if (freeze == "S") {
    ws.freeze = {firstBody, R + 1};
    ws.selection = {firstBody, R + 1};
  } else {
    ws.selection = {1, 1};
  }
  return ws;
}
}  // namespace

std::vector<PivotTable>& pivotTables() {
  static std::vector<PivotTable> t;
  return t;
}

void xBeginTable(std::string_view name, std::optional<int> autoformat, int grandTotals, std::string_view freeze,
                 int autofitRows, int headerColumn) {
  PivotTable t;
  t.name = name;
  t.autoformat = autoformat.value_or(21);
  t.grandTotals = grandTotals;
  t.freeze = freeze;
  // Zero stands for the default here, 2 rows and column 1 on the next line.
  t.autofitRows = autofitRows == 0 ? 2 : autofitRows;
  t.headerColumn = headerColumn == 0 ? 1 : headerColumn;
  pivotTables().push_back(t);
}

void xNewField(std::string_view field, int orientation, const Value& setting, bool subtotals, bool breakAfter,
               std::optional<int> kind, const Value& item) {
  last().fields.push_back({std::string(field), orientation, setting, subtotals, breakAfter, kind.value_or(1), item});
}

void xRowField(std::string_view f, bool subtotals, bool pageBreak) { xNewField(f, 1, 0, subtotals, pageBreak); }
void xColField(std::string_view f, bool subtotals, std::optional<int> sort) { xNewField(f, 2, 0, subtotals, false, sort); }
void xPageField(std::string_view f) { xNewField(f, 3); }
// Maps the short codes 1 to 4 to average, count, maximum and minimum. Any other code passes
// through unchanged, and one that Aggregate::result does not know is summed.
void xDataField(std::string_view f, std::optional<int> function) {
  int code = kSum;
  if (function) {
    switch (*function) {
      case 1: code = kAverage; break;
      case 2: code = kCount; break;
      case 3: code = kMax; break;
      case 4: code = kMin; break;
      default: code = *function;
    }
  }
  xNewField(f, 4, code);
}
void xNumberFormat(std::string_view f, std::string_view format, int scope) {
  xNewField(f, 0, std::string(format), false, false, 1, scope);
}
void xFieldText(std::string_view f, std::string_view caption) { xNewField(f, 0, std::string(caption), false, false, 2); }
// The item is matched by its original label and the caption only replaces what is shown; sorting
// and grouping still use the value.
void xItemText(std::string_view f, const Value& item, std::string_view caption) {
  xNewField(f, 0, std::string(caption), false, false, 20, item);
}
void xItemHidden(std::string_view f, const Value& item) { xNewField(f, 0, Value(), false, false, 21, item); }
void xFieldHidden(std::string_view f) { xNewField(f, 0, Value(), false, false, 22); }
void xFieldBlankLine(std::string_view f, bool flag) { xNewField(f, 0, Value(), false, flag, 23); }
void xFieldAlign(std::string_view f, std::string_view alignment) {
  xNewField(f, 0, upper(alignment), false, false, 3);
}

void createPivotTables(platform::Workbook& book, const LocalTable& data, const Layout& l,
                       const std::function<void(const std::string&)>& status) {
  const auto& defs = pivotTables();
  Source src = source(data, l);
  std::vector<platform::Sheet> sheets(defs.size());
  int n = 0;
  // Builds from the last definition to the first but stores each sheet at its own index, so the
  // book gets them in the order they were begun while the status counts up from 1.
  for (std::size_t i = defs.size(); i-- > 0;) {
    ++n;
    if (status) status("Creando tabla dinámica " + std::to_string(n) + "/" + std::to_string(defs.size()));
    sheets[i] = build(defs[i], src, l);
  }
  // The new sheets go in front of the book's last sheet, so the book must already hold at least
  // one.
  book.sheets.insert(book.sheets.end() - 1, sheets.begin(), sheets.end());
}

}  // namespace frame
