/*
 * Turns a level's lists of fields into SQL text, declares each statement on the connection at its
 * first use, and copies values between the fields and the statements. A statement method works out
 * its name, returns the statement already declared under that name, and otherwise builds the text
 * with its parameter and column types. Everything is matched by position: placeholders, types and
 * bound values follow the same list, and results are read in the order of `columns`, counted from
 * 1. `keys` holds the parent's keys first and the level's own last, which the methods for child
 * rows rely on. Fields, keys and checks therefore have to be in place, and prepare() called,
 * before the first statement is asked for.
 */
#include "screens/maintenance/level.h"

#include <algorithm>
#include <stdexcept>

#include "db/schema.h"

namespace screens {

const char* modeWord(Mode mode) {
  switch (mode) {
    case Mode::Insert: return " Insertar";
    case Mode::Update: return " Modificar";
    case Mode::Delete: return " Eliminar";
  }
  return "";
}

// Compares pointers, not names. A field of another level gives -1, which Tab uses as it is: its
// search then starts at field 0.
int Level::indexOf(const runtime::Field* f) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i] == f) return static_cast<int>(i);
  return -1;
}

// The module is half of the key under which statements are found and declared, so changing it
// later would make the level declare a second set.
void Level::prepare(const std::string& module) { module_ = module; }

std::vector<db::Spec> Level::specs(const std::vector<runtime::Field*>& fs) const {
  std::vector<db::Spec> out;
  for (auto* f : fs) out.push_back(f->spec());
  return out;
}

std::string Level::list(const std::vector<runtime::Field*>& fs) const {
  std::string out;
  for (auto* f : fs) {
    if (!out.empty()) out += ", ";
    out += f->columnName();
  }
  return out;
}

// Keys A and B give "A = ? AND B = ?", in the order bindKeys() fills them. At least one key is
// needed, since callers put the result straight after WHERE.
std::string Level::keyCondition() const {
  std::string out;
  for (auto* k : keys) {
    if (!out.empty()) out += " AND ";
    out += k->columnName() + " = ?";
  }
  return out;
}

// A given name is taken whole, without the prefix; only the generated ones carry it, so prefix
// "T0363" and sequence "2" make "T03632".
std::string Level::nameOf(const std::string& given, const std::string& sequence) const {
  return given.empty() ? statementPrefix + sequence : given;
}

// Checked before a statement's text is made: the text is made once, at its first use.
db::Statement* Level::declared(const std::string& name) const { return db::conn().find(module_, name); }

// The name alone decides: when it is already declared, the text and types passed here are ignored.
// Two roles given the same name would share whichever statement was declared first.
db::Statement& Level::declare(const std::string& name, const std::string& sql, db::Write w,
                              std::vector<db::Spec> params, std::vector<db::Spec> cols,
                              int limit, bool rowsOnly) {
  if (auto* s = declared(name)) return *s;
  return db::conn().declare({module_, name}, db::Sql(sql), w,
                            db::Shape{std::move(params), std::move(cols), limit, rowsOnly});
}

// Repeats the naming of the statement methods without declaring anything, so a sequence changed
// there must be changed here too. With two checks, they take 7 and 8 and the mode read takes 9.
std::vector<std::pair<std::string, std::string>> Level::statementNames() const {
  std::vector<std::pair<std::string, std::string>> out = {
      {"lock", nameOf(names.lock, "2")},         {"navigate", nameOf(names.navigate, "3")},
      {"insert", nameOf(names.insert, "4")},     {"update", nameOf(names.update, "5")},
      {"remove", nameOf(names.remove, "6")},
      {"mode read", nameOf(names.modeRead, std::to_string(7 + checks.size()))},
      {"previous", nameOf({}, "PRV")},           {"last", nameOf({}, "LST")},
      {"rows", nameOf(names.rows, "ROW")},
  };
  // Without a name of its own the cascade uses the rows' statement, which is already in the list.
  if (!names.cascade.empty()) out.push_back({"cascade", names.cascade});
  for (std::size_t i = 0; i < checks.size(); ++i)
    out.push_back({"check " + std::to_string(i + 1), nameOf(checks[i].name, std::to_string(7 + i))});
  for (std::size_t i = 0; i < lookups.size(); ++i)
    out.push_back({"lookup " + std::to_string(i + 1), nameOf(lookups[i].name, "L" + std::to_string(i + 1))});
  return out;
}

// Same text as modeRead(); what differs is the Write::Lock it is declared with.
db::Statement& Level::lock() {
  const std::string name = nameOf(names.lock, "2");
  if (auto* s = declared(name)) return *s;
  return declare(name, "SELECT " + list(columns) + " FROM " + table_ + " WHERE " + keyCondition(),
                 db::Write::Lock, specs(keys), specs(columns));
}

namespace {
// Row-value comparison of the trailing keys, after the fixed ones.
std::string rangeCondition(const std::vector<runtime::Field*>& keys, int fixed, const char* op) {
  // With keys A, B, C, one fixed and ">=", the result is "A = ? AND (B, C) >= (?, ?)". There is
  // one placeholder per key, in key order, so specs(keys) and bindKeys() fit whatever the number
  // of fixed keys.
  std::string out;
  for (int i = 0; i < fixed; ++i) {
    if (!out.empty()) out += " AND ";
    out += keys[i]->columnName() + " = ?";
  }
  // The trailing keys are compared as one value: from (5, 3), the row (6, 1) comes after, though
  // its second part is lower. Separate tests on each column would lose it.
  std::string cols, marks;
  for (std::size_t i = fixed; i < keys.size(); ++i) {
    if (!cols.empty()) cols += ", ", marks += ", ";
    cols += keys[i]->columnName();
    marks += "?";
  }
  if (!cols.empty()) {
    if (!out.empty()) out += " AND ";
    // A single trailing key is written without parentheses; when every key is fixed, only the
    // equalities remain.
    if (keys.size() - fixed > 1)
      out += "(" + cols + ") " + op + " (" + marks + ")";
    else
      out += cols + " " + op + " ?";
  }
  return out;
}
// DESC applies to one column only in SQL, so it is repeated on each to get the exact reverse of
// the ascending order.
std::string order(const std::vector<runtime::Field*>& keys, bool desc) {
  std::string out;
  for (auto* k : keys) {
    if (!out.empty()) out += ", ";
    out += k->columnName() + (desc ? " DESC" : "");
  }
  return out;
}
}  // namespace

db::Statement& Level::navigate() {
  const std::string name = nameOf(names.navigate, "3");
  if (auto* s = declared(name)) return *s;
  // Two rows: the one at the key, and for "next" the one after it. Drivers read the whole
  // result when the statement runs, so an unbounded read would cost every row from the key on.
  return declare(name,
                 "SELECT " + list(columns) + " FROM " + table_ + " WHERE " +
                     rangeCondition(keys, fixedKeys, ">=") + " ORDER BY " + order(keys, false),
                 db::Write::No, specs(keys), specs(columns), 2);
}

// The descending order matters as much as the "<": with keys 1, 3, 5 and the cursor at 5, the one
// row read is 3, where ascending order would give 1.
db::Statement& Level::previous() {
  const std::string name = nameOf({}, "PRV");
  if (auto* s = declared(name)) return *s;
  return declare(name,
                 "SELECT " + list(columns) + " FROM " + table_ + " WHERE " +
                     rangeCondition(keys, fixedKeys, "<") + " ORDER BY " + order(keys, true),
                 db::Write::No, specs(keys), specs(columns), 1);
}

// Takes only the fixed keys as parameters, not the whole key. With none fixed there is no WHERE,
// and the row is the highest of the table.
db::Statement& Level::last() {
  const std::string name = nameOf({}, "LST");
  if (auto* s = declared(name)) return *s;
  std::vector<runtime::Field*> fixed(keys.begin(), keys.begin() + fixedKeys);
  std::string where;
  for (auto* k : fixed) where += (where.empty() ? " WHERE " : " AND ") + k->columnName() + " = ?";
  return declare(name,
                 "SELECT " + list(columns) + " FROM " + table_ + where + " ORDER BY " +
                     order(keys, true),
                 db::Write::No, specs(fixed), specs(columns), 1);
}

std::vector<runtime::Field*> Level::insertColumns() const {
  auto last = [this](const runtime::Field* c) {
    return std::find(insertLast.begin(), insertLast.end(), c->columnName()) != insertLast.end();
  };
  std::vector<runtime::Field*> out;
  for (auto* c : columns)
    if (!last(c)) out.push_back(c);
  // The outer loop runs over the names, so their order wins over that of `columns`: columns a, b,
  // c, d with b, a named last give c, d, b, a.
  for (const auto& name : insertLast)
    for (auto* c : columns)
      if (c->columnName() == name) out.push_back(c);
  return out;
}

// Values have to be bound in the order of insertColumns(), then the constants in their declared
// order; the order of values() differs as soon as insertLast names a column.
db::Statement& Level::insert() {
  const std::string name = nameOf(names.insert, "4");
  if (auto* s = declared(name)) return *s;
  const auto written = insertColumns();
  std::string marks, named = list(written);
  for (std::size_t i = 0; i < written.size(); ++i) marks += i ? ", ?" : "?";
  auto params = specs(written);
  // No field stands for a constant column, so its type comes from the schema. An unknown table or
  // column throws before anything is declared.
  const db::TableDef* t = db::schema().table(table_);
  for (const auto& [column, value] : insertConstants) {
    const db::ColumnDef* c = t ? t->column(column) : nullptr;
    if (!c) throw std::logic_error(table_ + "." + column + ": no such column");
    named += ", " + column;
    marks += ", ?";
    params.push_back(c->spec);
  }
  return declare(name,
                 "INSERT INTO " + table_ + " (" + named + ") VALUES (" + marks + ")", db::Write::Yes,
                 params, {});
}

// The key columns stay out of SET and are bound last. For columns K, A, B with key K the text is
// "SET A = ?, B = ? WHERE K = ?", so the key starts at parameter 3.
db::Statement& Level::update() {
  const std::string name = nameOf(names.update, "5");
  if (auto* s = declared(name)) return *s;
  std::vector<runtime::Field*> rest;
  for (auto* c : columns) {
    bool isKey = false;
    for (auto* k : keys) isKey |= (k == c);
    if (!isKey) rest.push_back(c);
  }
  std::string set;
  for (auto* c : rest) set += (set.empty() ? "" : ", ") + c->columnName() + " = ?";
  auto params = specs(rest);
  for (auto& s : specs(keys)) params.push_back(s);
  return declare(name, "UPDATE " + table_ + " SET " + set + " WHERE " + keyCondition(),
                 db::Write::Yes, params, {});
}

db::Statement& Level::remove() {
  return declare(nameOf(names.remove, "6"), "DELETE FROM " + table_ + " WHERE " + keyCondition(), db::Write::Yes,
                 specs(keys), {});
}

db::Statement& Level::check(std::size_t i) {
  const auto& c = checks.at(i);
  std::vector<db::Spec> params;
  if (c.params.empty()) {
    params = specs(keys);
  } else {
    // Searches all the level's fields, not just its columns, so a display field can be a parameter
    // too. The order is that of the check's own list.
    for (const auto& name : c.params)
      for (auto* f : fields)
        if (f->name() == name) params.push_back(f->spec());
  }
  // Only existence is asked: one row is enough.
  return declare(nameOf(c.name, std::to_string(7 + i)), c.sql, db::Write::No, params, {}, 1, true);
}

// The number depends on how many checks there are. A check added after this was declared would
// take over its generated name and get this statement back.
db::Statement& Level::modeRead() {
  const std::string name = nameOf(names.modeRead, std::to_string(7 + checks.size()));
  if (auto* s = declared(name)) return *s;
  return declare(name,
                 "SELECT " + list(columns) + " FROM " + table_ + " WHERE " + keyCondition(),
                 db::Write::No, specs(keys), specs(columns));
}

// Leaves out the last key, the level's own: keys P, Q, R give "WHERE P = ? AND Q = ?" ordered by
// all three, bound by bindParentKeys(). It needs at least one key; with just one, the whole table
// is read.
db::Statement& Level::rows() {
  const std::string name = nameOf(names.rows, "ROW");
  if (auto* s = declared(name)) return *s;
  std::vector<runtime::Field*> parentKeys(keys.begin(), keys.end() - 1);
  std::string where;
  for (auto* k : parentKeys) where += (where.empty() ? " WHERE " : " AND ") + k->columnName() + " = ?";
  return declare(name, "SELECT " + list(columns) + " FROM " + table_ + where + " ORDER BY " +
                            order(keys, false),
                 db::Write::No, specs(parentKeys), specs(columns));
}

// When named, the statement returns the keys alone, so its rows have to be read with listedKey();
// keyOf() expects the full column list.
db::Statement& Level::cascadeList() {
  if (names.cascade.empty()) return rows();
  std::vector<runtime::Field*> parentKeys(keys.begin(), keys.end() - 1);
  std::string where;
  for (auto* k : parentKeys) where += (where.empty() ? " WHERE " : " AND ") + k->columnName() + " = ?";
  return declare(names.cascade, "SELECT " + list(keys) + " FROM " + table_ + where + " ORDER BY " + order(keys, false),
                 db::Write::No, specs(parentKeys), specs(keys));
}

// Looks up each key's position among the columns, so the key columns may stand anywhere in the
// list, but each must be in it.
std::vector<db::Value> Level::keyOf(const db::Statement& s) const {
  std::vector<db::Value> key;
  for (auto* k : keys) key.push_back(s.value(static_cast<int>(std::find(columns.begin(), columns.end(), k) - columns.begin()) + 1));
  return key;
}

std::vector<db::Value> Level::listedKey(const db::Statement& s) const {
  if (names.cascade.empty()) return keyOf(s);
  std::vector<db::Value> key;
  for (std::size_t i = 0; i < keys.size(); ++i) key.push_back(s.value(static_cast<int>(i) + 1));
  return key;
}

db::Statement& Level::lookup(std::size_t i) {
  const auto& l = lookups.at(i);
  const std::string name = nameOf(l.name, "L" + std::to_string(i + 1));
  if (auto* s = declared(name)) return *s;
  std::vector<db::Spec> params, cols;
  // An unknown field name throws here, before the statement is declared with too few parameters or
  // columns.
  auto findField = [this](const std::string& name) -> runtime::Field* {
    for (auto* f : fields)
      if (f->name() == name) return f;
    throw std::out_of_range("no field " + name);
  };
  if (l.params.empty())
    params.push_back(findField(l.field)->spec());
  else
    for (const auto& p : l.params) params.push_back(findField(p)->spec());
  for (const auto& f : l.fill) cols.push_back(findField(f)->spec());
  // The tooltip's column comes after the filled ones, so the query must select it last.
  if (l.tooltip) cols.push_back(*l.tooltip);
  // A look-up that fills nothing still needs a type for the column its query selects.
  if (cols.empty()) cols.push_back(db::integer(18));
  return declare(name, l.sql, db::Write::No, params, cols, 1);
}

// `first` is the position of the first key's placeholder, above 1 where other parameters come
// before the key, as in update().
void Level::bindKeys(db::Statement& s, int first) const {
  for (std::size_t i = 0; i < keys.size(); ++i) s.set(first + static_cast<int>(i), keys[i]->value());
}

// Written as i + 1 < size so that an empty key list binds nothing; size() - 1 would wrap around.
void Level::bindParentKeys(db::Statement& s) const {
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) s.set(static_cast<int>(i) + 1, keys[i]->value());
}

void Level::loadRow(const db::Statement& s) {
  keyGivenBack.clear();
  // The whole row is collected before any field is loaded, because showRow() may replace one
  // column's value with another's.
  std::vector<db::Value> row;
  for (std::size_t i = 0; i < columns.size(); ++i) row.push_back(s.value(static_cast<int>(i) + 1));
  showRow(row);
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i]->load(row[i]);
}

// Matches the field's name, whereas insertLast is matched against the column name.
int Level::columnIndex(const std::string& name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i]->name() == name) return static_cast<int>(i);
  return -1;
}

// The pairs work in order on the same row, so a later one sees what an earlier one wrote: B from
// A, then C from B, turns 1, 2, 3 into 1, 1, 1. A pair reaching beyond a short row is passed over.
void Level::showRow(std::vector<db::Value>& row) const {
  // (A name that is no column of the level is told by the declaration check.)
  for (const auto& [column, from] : shownFrom) {
    const int to = columnIndex(column), source = columnIndex(from);
    if (to >= 0 && source >= 0 && static_cast<std::size_t>(std::max(to, source)) < row.size()) row[to] = row[source];
  }
}

std::vector<db::Value> Level::values() const {
  std::vector<db::Value> out;
  for (auto* c : columns) out.push_back(c->value());
  return out;
}

std::vector<db::Value> Level::keyValues() const {
  std::vector<db::Value> out;
  for (auto* k : keys) out.push_back(k->value());
  return out;
}

}  // namespace screens

namespace screens {
// Follows `cells`, which may hold look-up display fields, so its positions are not those of
// values().
std::vector<db::Value> Level::cellValues() const {
  std::vector<db::Value> out;
  for (auto* c : cells) out.push_back(c->value());
  return out;
}
}  // namespace screens
