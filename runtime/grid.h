#pragma once
// A list grid's rows, kept in memory as its work table: columns with their types, the
// current row, and the header-click sort that also places rows loaded later.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/types.h"
#include "runtime/choice.h"

namespace runtime {

class Field;

// How the user edits a sub-grid (a maintenance screen's child level), set by the pattern
// that owns it: the view calls these as the focus enters the grid, moves between rows
// and cells and leaves, and types a cell's text into the field that the cell edits
// (through Screen::type). A grid without them is a read-only list.
struct GridEditing {
  std::function<Field*(int column)> cellField;  // the field a cell of the current row edits
  std::function<bool(int row)> enter;           // the focus enters the grid on a row
  std::function<bool(int row)> moveRow;         // another row becomes current
  std::function<bool(int column)> focusCell;    // a cell of the current row gets the focus
  std::function<bool()> leave;                  // the focus goes back to the header
  bool sorts = false;                           // a header click sorts (screen's listSorted)
};

struct GridColumn {
  std::string caption;  // " Origen "
  db::Spec spec;
  std::string mask;
  int helpTopic = 0;
  int width = 0;  // designed width in pixels; 0: the field's width, the header fitting
  bool hidden = false;  // not drawn (a child level's parent key)
  bool selectsText = false;  // in a list: the current cell's text can be selected
  // Drawn at its designed width even where its caption and texts need more, until the user
  // widens it; every other column shows its caption and a value of its type's width.
  bool opensNarrow = false;
  // A coded column: each value shows as its entry's text (a value without one, or whose
  // entry has no text, as itself).
  std::vector<Choice> entries{};
};

// A caption standing above the headers of neighbouring columns ("Rango de Maestros").
struct GridBand {
  std::string caption;
  int first = 0;  // the first column under it
  int count = 1;
};

class Grid {
 public:
  using Row = std::vector<db::Value>;

  Grid(std::string name, std::vector<GridColumn> columns);
  const std::string& name() const { return name_; }  // work-table name, e.g. "SCW1355S14"
  const std::vector<GridColumn>& columns() const { return columns_; }

  void clear();
  // Appends a row; under an active sort it takes its place in the order.
  void append(Row row);
  // A row to fill and append: one that clear() let go, whose texts keep their room, so
  // that a list reloading its rows allocates nothing for them (empty when none is left).
  Row spareRow();
  // A row from spareRow() that was not appended (a row the list skipped), kept for the next.
  void giveBack(Row row) { spare_.push_back(std::move(row)); }
  void remove(int row);
  int rowCount() const { return static_cast<int>(rows_.size()); }
  const Row& row(int r) const { return rows_.at(r); }
  Row& row(int r) { return rows_.at(r); }
  const db::Value& cell(int r, int c) const { return rows_.at(r).at(c); }
  std::string cellText(int r, int c) const;
  // A value as column c shows it: its entry's text, or formatted by the column's mask.
  std::string shownText(int c, const db::Value& value) const;
  // The entry's text column c shows for a value; none when it has no entry with a text.
  const std::string* entryText(int c, const db::Value& value) const;

  int current() const { return current_; }  // -1 when empty
  void setCurrent(int r);
  // The cell cursor's column in a list, as the view reports it (its rows stay whole).
  int currentColumn() const { return currentColumn_; }
  void setCurrentColumn(int c);
  // A list whose keys walk its cells draws the cell cursor on its current row.
  bool cellCursor() const { return cellCursor_; }
  void showCellCursor(bool on) { cellCursor_ = on; }
  // The part of the current cell's text the user has selected, as the view reports it
  // (empty: none); a move to another cell drops it.
  const std::string& selectedText() const { return selectedText_; }
  void setSelectedText(std::string text) { selectedText_ = std::move(text); }

  // Header click: the first sorts ascending, every later click (any column) reverses.
  void sortBy(int column);
  int sortColumn() const { return sortColumn_; }
  bool ascending() const { return ascending_; }

  // Rows visible at once (a partly visible row counts): the paging unit.
  int pageRows() const { return pageRows_; }
  void setPageRows(int n) { pageRows_ = n; }

  // Rows beyond those loaded may follow: a list reads them as it is scrolled.
  bool moreRows() const { return moreRows_; }
  void setMoreRows(bool on) { moreRows_ = on; }

  const std::vector<GridBand>& bands() const { return bands_; }
  void setBands(std::vector<GridBand> bands) { bands_ = std::move(bands); }

  // Sub-grids: editable through the pattern's hooks.
  void setEditing(GridEditing editing) { editing_ = std::move(editing); }
  const GridEditing& editing() const { return editing_; }
  bool editable() const { return static_cast<bool>(editing_.cellField); }

  // Counts of what let the rows go (a clear, a removal), and of what moved the current row
  // itself (a move, a sort, a clear, a removal), as against rows appended: a view follows
  // rows that came in without losing its place or jumping to the current row.
  std::uint64_t restarts() const { return restarts_; }
  std::uint64_t moves() const { return moves_; }

  // The view mirroring the grid.
  void setObserver(std::function<void()> f) { observer_ = std::move(f); }
  void changed() const {
    if (observer_) observer_();
  }

 private:
  bool before(const Row& a, const Row& b) const;
  std::string name_;
  std::vector<GridColumn> columns_;
  std::vector<GridBand> bands_;
  std::vector<Row> rows_;
  std::vector<Row> spare_;  // rows let go by clear(), at most as many as were ever held
  std::size_t peak_ = 0;
  int current_ = -1;
  int currentColumn_ = 0;
  bool cellCursor_ = false;
  std::string selectedText_;
  int sortColumn_ = -1;
  bool ascending_ = true;
  bool sorted_ = false;
  int pageRows_ = 9;
  bool moreRows_ = false;
  std::uint64_t restarts_ = 0;
  std::uint64_t moves_ = 0;
  GridEditing editing_;
  std::function<void()> observer_;
};

// The grid export menu that a right-click on a column header opens; installed by the
// general library.
using GridMenuHandler = std::function<void(const Grid&, const std::string& title)>;
void setGridMenuHandler(GridMenuHandler handler);
const GridMenuHandler& gridMenuHandler();

}  // namespace runtime
