#pragma once
// The schema tests' database: the tables, columns, keys and indexes the catalogue describes,
// the workstation's login row, and whether a statement runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/schema.h"
#include "tests/db/dbtest.h"

namespace schematest {

using db::Sql;
using db::Write;

inline std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A table as the catalogue describes it, index names aside: what an upgraded database
// must share with a fresh one. An index in character-code order where its column is not
// reads "bytes".
struct Shape {
  std::map<std::string, std::string> columns;  // column -> type, NOT NULL and default
  std::vector<std::string> key;
  std::vector<std::string> indexes;  // sorted
  friend bool operator==(const Shape&, const Shape&) = default;
};

inline std::map<std::string, Shape> shapesOf(db::Connection& connection) {
  std::map<std::string, db::ColumnInfo> columns;
  std::map<std::string, db::KeysInfo> keys;
  EXPECT_TRUE(db::describeColumns(connection, columns).ok());
  EXPECT_TRUE(db::describeKeys(connection, keys).ok());
  std::map<std::string, Shape> out;
  for (const auto& [name, info] : columns) {
    const auto dot = name.find('.');
    out[name.substr(0, dot)].columns[name.substr(dot + 1)] =
        info.type + (info.notNull ? " NOT NULL" : "") + " DEFAULT " + info.defaultValue;
  }
  for (const auto& [table, info] : keys) {
    Shape& shape = out[table];
    shape.key = info.primaryKey;
    for (const db::IndexInfo& index : info.indexes) {
      std::string text = std::string(index.unique ? "unique " : "") + (index.byteOrder ? "bytes " : "");
      for (std::size_t i = 0; i < index.columns.size(); ++i) text += (i ? ", " : "") + index.columns[i];
      shape.indexes.push_back(text);
    }
    std::sort(shape.indexes.begin(), shape.indexes.end());
  }
  return out;
}

class Schema : public dbtest::DatabaseTest {
 protected:
  std::map<std::string, Shape> shapes() { return shapesOf(conn()); }
  std::string loginRow(std::string_view workstation) {
    auto& s = conn().declare({"TEST", "LOGIN"},
                             Sql("SELECT LogiWkSt, WkstUsua, SucuCod FROM LOGIN WHERE LogiWkSt = ?"),
                             Write::No, {{db::text(10)}, {db::text(10), db::integer(3), db::integer(3)}});
    s.set(1, workstation);
    if (!s.first().ok()) return "none";
    std::string row = s.text(1) + "|" + std::to_string(s.integer(2)) + "|" + std::to_string(s.integer(3));
    s.release();
    return row;
  }
  // The table's indexes by their columns and uniqueness, names aside: "A, B" or "unique A".
  std::vector<std::string> indexesOf(const std::string& table) {
    return shapes()[upperCase(table)].indexes;
  }
  // 0 when the statement runs, else its status code.
  int runs(const std::string& sql) {
    auto& s = conn().declare({"TEST", sql}, Sql(sql), Write::No, {{}, {db::integer(9)}});
    int code = s.first().code;
    s.release();
    return code == db::kNotFound ? db::kOk : code;
  }
};

}  // namespace schematest
