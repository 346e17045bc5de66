#pragma once
// Local tables of the table engine: typed columns (the engine's one-letter types), rows,
// a current row and an optional order. The export builder's work table `micursor` is one.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library/value.h"

namespace frame {

struct Column {
  std::string name;
  char type = 'C';  // C text, N number, D date, T datetime, L logical; F, I, Y, B numbers; M memo
  int length = 10;
  int decimals = 0;
};

bool isNumericType(char type);

class LocalTable {
 public:
  using Row = std::vector<Value>;
  LocalTable() = default;
  explicit LocalTable(std::vector<Column> columns) : columns_(std::move(columns)) {}

  const std::vector<Column>& columns() const { return columns_; }
  // Adds a column; every row gets its empty value.
  void addColumn(const Column& column);
  // Column number from 0 by name, case ignored; -1 when there is none.
  int columnIndex(std::string_view name) const;
  std::size_t rowCount() const { return rows_.size(); }
  const Row& row(std::size_t storageIndex) const { return rows_.at(storageIndex); }

  // The empty value of a column, and a value made to fit it (texts padded or cut,
  // numbers rounded to the decimals). A value of another kind raises a type mismatch.
  Value emptyValue(int column) const;
  Value fitted(int column, const Value& value) const;

  // Rows in the current order (storage order when no index is active).
  std::vector<std::size_t> ordered() const;
  void append();  // an empty row, which becomes current
  void appendRow(const Row& values);
  void goTop();
  void skip();
  bool eof() const;
  Value value(std::string_view column) const;
  void replace(std::string_view column, const Value& value);
  void addReplace(std::string_view column, const Value& value);
  // One index: columns joined by "+", ascending or descending; it becomes the order.
  void indexOn(std::string_view expression, bool descending);
  const std::string& indexExpression() const { return indexExpr_; }
  // Looks the value up in the current order (texts as prefixes); moves there when found.
  bool seek(const Value& value);
  void clearRows();

 private:
  int mustColumn(std::string_view name) const;
  Value key(std::size_t storageIndex) const;
  std::size_t& current();
  std::vector<Column> columns_;
  std::vector<Row> rows_;
  std::vector<std::size_t> order_;  // active when indexExpr_ is not empty
  std::string indexExpr_;
  std::vector<int> keyColumns_;
  bool descending_ = false;
  std::size_t pos_ = 0;  // position in the order; == rowCount() past the last row
};

// The work table `micursor` of the export builder: open at most once per process.
std::unique_ptr<LocalTable>& micursorSlot();
LocalTable* micursor();

}  // namespace frame
