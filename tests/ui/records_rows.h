#pragma once
// The rows a record reads and does not keep: those its look-ups read for the values typed,
// and those its caller names in the arguments it passes. The fixture database holds none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "db/schema.h"
#include "db/statement.h"
#include "runtime/args.h"
#include "screens/maintenance/maintenance.h"

namespace roadtest {

// The rows a look-up reads, where its text reads them plainly: "... FROM T WHERE a = ? AND b = ?".
struct Source {
  const db::TableDef* table;
  std::vector<const db::ColumnDef*> columns;
};
inline std::optional<Source> readSource(const std::string& sql) {
  static const std::regex from(R"(\bFROM\s+(\w+)\s+WHERE\s+(.+)$)", std::regex::icase);
  static const std::regex equal(R"(^\s*(\w+)\s*=\s*\?\s*$)");
  static const std::regex conjunction(R"(\s+AND\s+)", std::regex::icase);
  std::smatch m;
  if (!std::regex_search(sql, m, from)) return std::nullopt;
  Source out{db::schema().table(m[1].str()), {}};
  if (!out.table) return std::nullopt;
  const std::string conditions = m[2].str();
  for (std::sregex_token_iterator it(conditions.begin(), conditions.end(), conjunction, -1), end; it != end; ++it) {
    const std::string condition = *it;
    std::smatch c;
    if (!std::regex_match(condition, c, equal) || !out.table->column(c[1].str())) return std::nullopt;
    out.columns.push_back(out.table->column(c[1].str()));
  }
  return out;
}

// Read once per text: the look-ups are read at every value typed.
inline std::optional<Source> sourceOf(const std::string& sql) {
  static std::map<std::string, std::optional<Source>> read;
  auto it = read.find(sql);
  if (it == read.end()) it = read.emplace(sql, readSource(sql)).first;
  return it->second;
}

inline std::string statementName(const std::string& sql) {
  return "S" + std::to_string(std::hash<std::string>{}(sql) % 1000000007);
}

// A row of table with the given columns (the others empty: blanks, 0, the empty date),
// unless a row with the same given values is there. Committed at once unless writes are
// pending: those are the record's to commit.
// keyed: how many of the given columns tell the row (all by default).
inline void makeRow(const std::string& table, const std::vector<std::pair<std::string, db::Value>>& given,
                    std::size_t keyed = 0) {
  if (keyed == 0) keyed = given.size();
  const db::TableDef* t = db::schema().table(table);
  if (!t) throw std::logic_error("no table " + table);
  std::string where, names, marks;
  db::Shape probe, insert;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const db::ColumnDef* c = t->column(given[i].first);
    if (!c) throw std::logic_error(table + "." + given[i].first + ": no such column");
    if (i >= keyed) continue;
    where += (where.empty() ? "" : " AND ") + c->name + " = ?";
    probe.params.push_back(c->spec);
  }
  for (const auto& c : t->columns) {
    names += (names.empty() ? "" : ", ") + c.name;
    marks += marks.empty() ? "?" : ", ?";
    insert.params.push_back(c.spec);
  }
  const std::string count = "SELECT COUNT(*) FROM " + t->name + " WHERE " + where;
  const std::string add = "INSERT INTO " + t->name + " (" + names + ") VALUES (" + marks + ")";
  probe.columns = {db::integer()};
  db::Statement& there = db::declare("ROADTEST", statementName(count).c_str(), count, probe);
  for (std::size_t i = 0; i < keyed; ++i) there.set(static_cast<int>(i) + 1, given[i].second);
  if (!there.firstOnly().ok() || there.integer(1) > 0) return;
  db::Statement& write = db::declare("ROADTEST", statementName(add).c_str(), add, insert, db::Write::Yes);
  for (std::size_t i = 0; i < t->columns.size(); ++i) {
    const auto& c = t->columns[i];
    auto it = std::find_if(given.begin(), given.end(), [&](const auto& g) { return g.first == c.name; });
    write.set(static_cast<int>(i) + 1, it != given.end() ? it->second : db::emptyValue(c.spec));
  }
  const bool pending = db::conn().inTransaction();
  if (write.execute().ok() && !pending) {
    EXPECT_TRUE(db::conn().commit().ok());
  }
}

// The columns a look-up's text reads: "SELECT a, b AS c FROM" gives a and b.
inline std::vector<std::string> readSelected(const std::string& sql) {
  static const std::regex select(R"(^\s*SELECT\s+(.+?)\s+FROM\b)", std::regex::icase);
  static const std::regex item(R"(^\s*(\w+)(\s+AS\s+\w+)?\s*$)", std::regex::icase);
  std::smatch m;
  std::vector<std::string> out;
  if (!std::regex_search(sql, m, select)) return out;
  const std::string list = m[1].str();
  static const std::regex comma(",");
  for (std::sregex_token_iterator it(list.begin(), list.end(), comma, -1), end; it != end; ++it) {
    const std::string one = *it;
    std::smatch c;
    out.push_back(std::regex_match(one, c, item) ? c[1].str() : std::string());
  }
  return out;
}

inline const std::vector<std::string>& selectedOf(const std::string& sql) {
  static std::map<std::string, std::vector<std::string>> read;
  auto it = read.find(sql);
  if (it == read.end()) it = read.emplace(sql, readSelected(sql)).first;
  return it->second;
}

// The row a look-up reads for the values its parameters have (the field being typed at
// `typed`), then the rows of the look-ups that read what this one brings (an imputation's
// account, then the account's name).
inline void makeLookupRow(screens::MaintenanceScreen& s, const screens::Level& level, const screens::Lookup& l,
                          const std::map<std::string, db::Value>& values, int depth = 0) {
  const std::vector<std::string> params = l.params.empty() ? std::vector<std::string>{l.field} : l.params;
  auto source = sourceOf(l.sql);
  if (!source || source->columns.size() != params.size() || depth > 2) return;
  const bool own = std::any_of(s.levels().begin(), s.levels().end(),
                               [&](const auto& o) { return db::schema().table(o->table()) == source->table; });
  if (own) return;
  std::vector<std::pair<std::string, db::Value>> row;
  for (std::size_t i = 0; i < params.size(); ++i) {
    auto it = values.find(params[i]);
    row.emplace_back(source->columns[i]->name, it != values.end() ? it->second : s.field(params[i]).value());
  }
  makeRow(source->table->name, row);
  // What the row brings into the look-up's display fields.
  const std::vector<std::string>& selected = selectedOf(l.sql);
  std::map<std::string, db::Value> brought = values;
  for (std::size_t i = 0; i < l.fill.size() && i < selected.size(); ++i) {
    const db::ColumnDef* c = source->table->column(selected[i]);
    if (!c) continue;
    db::Shape shape;
    std::string where;
    for (const auto& [name, value] : row) {
      where += (where.empty() ? "" : " AND ") + name + " = ?";
      shape.params.push_back(source->table->column(name)->spec);
    }
    shape.columns = {c->spec};
    const std::string sql = "SELECT " + c->name + " FROM " + source->table->name + " WHERE " + where;
    db::Statement& read = db::declare("ROADTEST", statementName(sql).c_str(), sql, shape);
    for (std::size_t k = 0; k < row.size(); ++k) read.set(static_cast<int>(k) + 1, row[k].second);
    if (read.firstOnly().ok()) brought[l.fill[i]] = read.value(1);
  }
  for (const auto& next : level.lookups) {
    if (&next == &l || next.params.empty()) continue;
    const bool reads = std::any_of(next.params.begin(), next.params.end(), [&](const std::string& p) {
      return std::find(l.fill.begin(), l.fill.end(), p) != l.fill.end();
    });
    if (reads) makeLookupRow(s, level, next, brought, depth + 1);
  }
}

// Before a value is typed into a field that a look-up reads: the row it looks for, so that
// what is typed passes on to the write. A look-up of the record's own tables is left alone:
// its row would be the record typed.
inline void makeLookedUpRows(screens::MaintenanceScreen& s, const runtime::Field& f, const db::Value& typed) {
  for (const auto& level : s.levels())
    for (const auto& l : level->lookups) {
      // Those that read the field's value, and those its validation runs on other values.
      const std::vector<std::string> params = l.params.empty() ? std::vector<std::string>{l.field} : l.params;
      if (std::find(params.begin(), params.end(), f.name()) == params.end() && l.field != f.name()) continue;
      makeLookupRow(s, *level, l, {{f.name(), typed}});
    }
}

// The rows a record's own rules read, where they are no declared look-up: the field, and the
// table and column its value is read from.
// (None: every record with the field.)
struct RuleRead {
  const char* module;
  const char* field;
  const char* table;
  const char* column;
  std::vector<std::pair<std::string, db::Value>> with = {};  // what the rule asks of the row
};
inline void makeRuleRows(const std::string& module, const runtime::Field& f, const db::Value& typed) {
  static const std::vector<RuleRead> reads = {
      {"tacrepa", "Cod_dep", "DEPART", "Cod_dep"},
      {"tacrepa", "Cod_loc", "LOCALI", "Cod_loc"},
      // A supplier's purchase lists: a purchase list in pesos, and one in dollars.
      {nullptr, "ProvLst1", "LISTA", "Cod_lista",
       {{"ListaTipo", db::Value(std::string("C"))}, {"Cod_moneda", db::Value(std::int64_t{1})}}},
      {nullptr, "ProvLst2", "LISTA", "Cod_lista",
       {{"ListaTipo", db::Value(std::string("C"))}, {"Cod_moneda", db::Value(std::int64_t{2})}}},
  };
  for (const auto& r : reads) {
    if ((r.module && module != r.module) || f.name() != r.field) continue;
    std::vector<std::pair<std::string, db::Value>> row = {{r.column, typed}};
    row.insert(row.end(), r.with.begin(), r.with.end());
    // A row of that key already there, as another list: left as it is.
    makeRow(r.table, row, 1);
  }
}

// Records their callers open on a row of the record's own table, with the row's key in
// the one argument: the row is made first (its key only), and the key field is then fixed,
// so that the road types from the next field on. The product records without the full
// right, its prices and its models, from the product record; the supplier record without
// the right to create, from the supplier list; a family's own record, from the subfamily
// list's Agregar.
inline bool openedByCaller(const std::string& module) {
  static const std::vector<std::string> list = {"tprodmini", "tprecpa", "tprdold", "tacrepa", "tfamipa"};
  return std::find(list.begin(), list.end(), module) != list.end();
}

}  // namespace roadtest
