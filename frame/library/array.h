#pragma once
// The growable two-dimensional array of the library (`array`) and its hidden-cell sibling
// `norvarray`. Rows and columns count from 1; a write past the last row grows the table
// by whole steps of rows; `tope` records the highest row written.
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/library/value.h"

namespace frame {

// A failing operation on an array: the report goes to the runtime error handler.
class ArrayError : public LibraryError {
 public:
  using LibraryError::LibraryError;
};

using Opt = std::optional<int>;

// The storage and algorithms both arrays share.
class CellTable : public Object {
 public:
  void Init(Opt rows = {}, Opt columns = {});
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int step() const { return step_; }
  int tope() const { return tope_; }
  void setTope(int n) { tope_ = n; }

  void set(int row, int column, Value value);
  Value get(int row, Opt column = {}) const;
  // Writes value 1 into column 1 and value k into column k while the array has k columns;
  // values left out are false; columns past 19 are never touched.
  void assign(int row, std::initializer_list<Value> values) { assign(row, std::vector<Value>(values)); }
  void assign(int row, std::vector<Value> values);  // moved in: long texts are not copied again
  void addto(int row, int column, const Value& value);
  void checksize(int row);
  // Room for this many rows, so that growing up to them never moves the cells; the rows
  // themselves still grow by steps as they are written.
  void reserve(int rows) { cells_.reserve(static_cast<std::size_t>(rows) * columns_); }
  void copy(const std::vector<std::vector<Value>>& table);
  void cprow(int source, int target);
  void inscol(int k);
  void delcol(int k);
  // Column empty or 0 is column 1; a row count left out means every allocated row;
  // order 0 ascending, any other descending. Equal keys keep their order.
  void sort(Opt column = {}, Opt rowCount = {}, Opt order = {});

 protected:
  CellTable(int rows, int columns) { Init(rows, columns); }
  // The row of a comparison for find; how each array compares.
  int findRow(const Value& value, Opt column, Opt limit, bool prefix) const;
  [[noreturn]] virtual void fail(const std::string& message, const char* method, Opt row,
                                 Opt column) const;
  Value& at(int row, int column) { return cells_[(row - 1) * columns_ + (column - 1)]; }
  const Value& at(int row, int column) const {
    return cells_[(row - 1) * columns_ + (column - 1)];
  }
  void checkCell(const char* method, int row, int column, bool write) const;

  std::vector<Value> cells_;
  int rows_ = 1, columns_ = 1, step_ = 10, tope_ = 0;
};

class array : public CellTable {
 public:
  explicit array(Opt rows = {}, Opt columns = {}) : CellTable(rows.value_or(1), columns.value_or(1)) {}

  // First row from 1 to the limit (tope when left out) whose cell equals the value;
  // texts compare exactly with trailing blanks disregarded. 0 when none.
  int find(const Value& value, Opt column = {}, Opt limit = {}) const {
    return findRow(value, column, limit, false);
  }
  // Same size and cells; tope 0. Object references are shared.
  std::shared_ptr<array> clone() const;
  // The first rows (at most 10) as text: "01: a; b; \n".
  std::string dump() const;
  // Builds the report (message, dimensions, parameters, dump) and raises it.
  [[noreturn]] void Error(const std::string& message, const char* method, Opt row, Opt column) const;

 private:
  [[noreturn]] void fail(const std::string& message, const char* method, Opt row,
                         Opt column) const override {
    Error(message, method, row, column);
  }
};

class norvarray : public CellTable {
 public:
  explicit norvarray(Opt rows = {}, Opt columns = {})
      : CellTable(rows.value_or(1), columns.value_or(1)) {}
  // A cell matches when it begins with the sought text; an empty text matches row 1.
  int find(const Value& value, Opt column = {}, Opt limit = {}) const {
    return findRow(value, column, limit, true);
  }
  void checkSize(int row) { checksize(row); }
  void addTo(int row, int column, const Value& value) { addto(row, column, value); }
  void insCol(int k) { inscol(k); }
  void delCol(int k) { delcol(k); }
};

// The procedures of xkernel; each passes its arguments on to the method.
std::shared_ptr<array> xarray(Opt rows = {}, Opt columns = {});
Value xassign(array& a, int row, std::initializer_list<Value> values);
int xfind(const array& a, const Value& value, Opt column = {}, Opt limit = {});
Value xset(array& a, int row, int column, const Value& value);
Value xaddto(array& a, int row, int column, const Value& value);
Value xget(const array& a, int row, Opt column = {});
void xsort(array& a, Opt column = {}, Opt rowCount = {}, Opt order = {});
void xatope(array& a, int count);
void xcopy(array& a, const std::vector<std::vector<Value>>& table);
void xcprow(array& a, int source, int target);
void xinscol(array& a, int column);
void xdelcol(array& a, int column);
std::shared_ptr<array> xclone(const array& a);

}  // namespace frame
