#include "frame/export/gridsource.h"

#include <algorithm>

namespace frame {

namespace {
// Characters, not bytes: a text's width in the export's fixed-width formats.
int characters(const std::string& text) {
  int n = 0;
  for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
  return n;
}
// A coded column's widest entry text; 0 for a column that shows its values.
int widestText(const runtime::GridColumn& c) {
  int texts = 0;
  for (const auto& e : c.entries) texts = std::max(texts, characters(e.caption));
  return texts;
}
}  // namespace

std::vector<SourceColumn> GridSource::columns() const {
  std::vector<SourceColumn> out;
  for (const auto& c : grid_.columns()) {
    // A coded column goes out as the texts it shows.
    if (const int texts = widestText(c); texts > 0) {
      out.push_back({c.caption, 'C', texts, 0});
      continue;
    }
    char type = c.spec.type == db::Type::Text       ? 'C'
                : c.spec.type == db::Type::Date     ? 'D'
                : c.spec.type == db::Type::DateTime ? 'T'
                                                    : 'N';
    int length = type == 'D' ? 8 : type == 'T' ? 14 : std::max(1, c.spec.width);
    out.push_back({c.caption, type, length, c.spec.type == db::Type::Decimal ? c.spec.scale : 0});
  }
  return out;
}

Value GridSource::cell(std::size_t row, std::size_t column) const {
  const db::Value& v = grid_.cell(static_cast<int>(row), static_cast<int>(column));
  if (widestText(grid_.columns()[column]) > 0) return grid_.shownText(static_cast<int>(column), v);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<db::Decimal>(&v)) return *d;
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* t = std::get_if<db::DateTime>(&v)) return *t;
  return std::get<db::Date>(v);
}

void installGridMenu() {
  // The grid whose header was clicked is the one exported.
  runtime::setGridMenuHandler([](const runtime::Grid& grid, const std::string&) {
    GridSource source(grid);
    gridmenu(&source);
  });
}

}  // namespace frame
