#include "frame/library/table.h"

#include <algorithm>
#include <numeric>

#include "frame/library/text.h"

namespace frame {

bool isNumericType(char t) { return t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B'; }

void LocalTable::addColumn(const Column& c) {
  columns_.push_back(c);
  for (auto& r : rows_) r.push_back(emptyValue(static_cast<int>(columns_.size()) - 1));
}

int LocalTable::columnIndex(std::string_view name) const {
  std::string n = upper(trim(name));
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (upper(columns_[i].name) == n) return static_cast<int>(i);
  return -1;
}

int LocalTable::mustColumn(std::string_view name) const {
  int c = columnIndex(name);
  if (c < 0) throw LibraryError("Variable '" + std::string(name) + "' no encontrada.");
  return c;
}

Value LocalTable::emptyValue(int c) const {
  const Column& col = columns_.at(c);
  switch (col.type) {
    case 'D': return db::Date();
    case 'T': return DateTime{};
    case 'L': return false;
    case 'M': return std::string();
    case 'C': return std::string(col.length, ' ');
    default: return isNumericType(col.type) ? Value(db::Decimal::fromUnits(0, col.decimals)) : Value(std::string());
  }
}

Value LocalTable::fitted(int c, const Value& v) const {
  const Column& col = columns_.at(c);
  auto mismatch = [&]() -> Value { throw LibraryError("Tipo de dato no coincidente: " + col.name); };
  if (col.type == 'C' || col.type == 'M') {
    if (!v.isText()) return mismatch();
    return col.type == 'M' ? v : Value(fitChars(v.text(), col.length));
  }
  if (isNumericType(col.type)) {
    if (!v.isNumber()) return mismatch();
    return v.number().rescaled(std::min(col.decimals, db::Decimal::kMaxScale));
  }
  if (col.type == 'D') {
    if (v.isDateTime()) return v.dateTime().date;
    return v.isDate() ? v : mismatch();
  }
  if (col.type == 'T') {
    if (v.isDate()) return DateTime{v.date(), 0};
    return v.isDateTime() ? v : mismatch();
  }
  if (col.type == 'L') return v.isLogical() ? v : mismatch();
  return v;
}

std::vector<std::size_t> LocalTable::ordered() const {
  if (!indexExpr_.empty()) return order_;
  std::vector<std::size_t> all(rows_.size());
  std::iota(all.begin(), all.end(), 0);
  return all;
}

std::size_t& LocalTable::current() {
  if (pos_ >= rows_.size()) throw LibraryError("Fin de archivo encontrado.");
  return indexExpr_.empty() ? pos_ : order_[pos_];
}

void LocalTable::append() {
  Row r;
  for (std::size_t c = 0; c < columns_.size(); ++c) r.push_back(emptyValue(static_cast<int>(c)));
  appendRow(r);
}

void LocalTable::appendRow(const Row& values) {
  Row r;
  for (std::size_t c = 0; c < columns_.size(); ++c)
    r.push_back(c < values.size() ? fitted(static_cast<int>(c), values[c]) : emptyValue(static_cast<int>(c)));
  rows_.push_back(std::move(r));
  std::size_t at = rows_.size() - 1;
  if (indexExpr_.empty()) {
    pos_ = at;
    return;
  }
  // The new row takes its place in the order and becomes current there.
  Value k = key(at);
  auto it = std::upper_bound(order_.begin(), order_.end(), at, [&](std::size_t, std::size_t b) {
    auto cmp = compareValues(k, key(b));
    return descending_ ? cmp > 0 : cmp < 0;
  });
  pos_ = static_cast<std::size_t>(it - order_.begin());
  order_.insert(it, at);
}

void LocalTable::goTop() { pos_ = 0; }
void LocalTable::skip() {
  if (pos_ < rows_.size()) ++pos_;
}
bool LocalTable::eof() const { return pos_ >= rows_.size(); }

Value LocalTable::value(std::string_view column) const {
  int c = mustColumn(column);
  if (pos_ >= rows_.size()) return emptyValue(c);
  return rows_[indexExpr_.empty() ? pos_ : order_[pos_]][c];
}

void LocalTable::replace(std::string_view column, const Value& v) {
  int c = mustColumn(column);
  rows_[current()][c] = fitted(c, v);
}

void LocalTable::addReplace(std::string_view column, const Value& v) {
  int c = mustColumn(column);
  Value sum = rows_[current()][c];
  if (sum.isText()) sum = rtrimText(sum.text());
  if (!addInto(sum, v)) throw LibraryError("Tipo de dato no coincidente: " + columns_[c].name);
  rows_[current()][c] = fitted(c, sum);
}

Value LocalTable::key(std::size_t r) const {
  if (keyColumns_.size() == 1) return rows_[r][keyColumns_[0]];
  std::string joined;
  for (int c : keyColumns_) joined += rows_[r][c].isText() ? rows_[r][c].text() : rows_[r][c].display();
  return joined;
}

void LocalTable::indexOn(std::string_view expression, bool descending) {
  std::vector<int> cols;
  std::string e(expression);
  for (std::size_t a = 0; a <= e.size();) {
    std::size_t b = e.find('+', a);
    if (b == std::string::npos) b = e.size();
    cols.push_back(mustColumn(trim(e.substr(a, b - a))));
    a = b + 1;
  }
  keyColumns_ = cols;
  descending_ = descending;
  indexExpr_ = trim(expression);
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), 0);
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    auto cmp = compareValues(key(a), key(b));
    return descending_ ? cmp > 0 : cmp < 0;
  });
  pos_ = 0;
}

bool LocalTable::seek(const Value& v) {
  if (indexExpr_.empty()) throw LibraryError("La tabla no tiene un índice activo.");
  std::vector<std::size_t> o = ordered();
  for (std::size_t i = 0; i < o.size(); ++i) {
    Value k = key(o[i]);
    bool hit = v.isText() && k.isText() ? k.text().compare(0, v.text().size(), v.text()) == 0
                                        : sameValue(k, v).value_or(false);
    if (hit) {
      pos_ = i;
      return true;
    }
  }
  pos_ = rows_.size();
  return false;
}

void LocalTable::clearRows() {
  rows_.clear();
  order_.clear();
  pos_ = 0;
}

std::unique_ptr<LocalTable>& micursorSlot() {
  static std::unique_ptr<LocalTable> table;
  return table;
}
LocalTable* micursor() { return micursorSlot().get(); }

}  // namespace frame
