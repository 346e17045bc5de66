#include "db/schema.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "db/tables/tables.h"

namespace db {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string columnType(const Spec& spec, Backend backend) {
  bool pg = backend == Backend::Postgres;
  switch (spec.type) {
    case Type::Integer:
      if (!pg) return "INTEGER";
      return spec.width <= 4 ? "SMALLINT" : spec.width <= 9 ? "INTEGER" : "BIGINT";
    case Type::Text:
      // RTRIM makes SQLite compare as CHAR does: trailing blanks do not count.
      return pg ? "CHAR(" + std::to_string(std::max(1, spec.width)) + ")" : "TEXT COLLATE RTRIM";
    case Type::Decimal:
      // NUMERIC affinity makes SQLite compare numerically; fetch rescales to the exact value.
      return "NUMERIC(" + std::to_string(spec.width) + "," + std::to_string(spec.scale) + ")";
    case Type::Date:
      return pg ? "DATE" : "TEXT";
    case Type::DateTime:
      // To the second, as it is bound; SQLite keeps the ISO text, which sorts in time order.
      return pg ? "TIMESTAMP(0)" : "TEXT";
  }
  return "TEXT";
}

// No column is ever NULL: empty text, 0 and the empty date stand for nothing.
std::string columnDefault(const Spec& spec) {
  switch (spec.type) {
    case Type::Text:
      return "''";
    case Type::Date:
      return "'0001-01-01'";
    case Type::DateTime:
      return "'0001-01-01 00:00:00'";
    default:
      return "0";
  }
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

const ColumnDef* TableDef::column(std::string_view wanted) const {
  for (const auto& c : columns)
    if (sameName(c.name, wanted)) return &c;
  return nullptr;
}

void Schema::add(TableDef table) {
  auto it = std::find_if(tables_.begin(), tables_.end(),
                         [&](const TableDef& t) { return sameName(t.name, table.name); });
  if (it == tables_.end()) {
    tables_.push_back(std::move(table));
    return;
  }
  // A second declaration of a table completes the first.
  for (auto& c : table.columns) {
    auto same = std::find_if(it->columns.begin(), it->columns.end(),
                             [&](const ColumnDef& d) { return sameName(d.name, c.name); });
    if (same == it->columns.end()) {
      it->columns.push_back(std::move(c));
      continue;
    }
    // Two places that mean different columns under one name: neither may win unseen.
    if (!(same->spec == c.spec))
      throw std::logic_error("column " + it->name + "." + c.name + " is declared twice with different types");
    same->byteOrder = same->byteOrder || c.byteOrder;
  }
  if (!table.key.empty()) it->key = std::move(table.key);
  for (auto& index : table.indexes)
    if (std::find(it->indexes.begin(), it->indexes.end(), index) == it->indexes.end())
      it->indexes.push_back(std::move(index));
}

const TableDef* Schema::table(std::string_view wanted) const {
  for (const auto& t : tables_)
    if (sameName(t.name, wanted)) return &t;
  return nullptr;
}

const Schema& schema() {
  static const Schema all = [] {
    Schema s;
    addFrameTables(s);
    addFinanceTables(s);
    addTaxesTables(s);
    addCataloguesTables(s);
    addGeographyTables(s);
    addCommercialTables(s);
    addLabelsTables(s);
    addFamiliesTables(s);
    addPricesTables(s);
    addProductsTables(s);
    addSelectionTables(s);
    addModelsTables(s);
    addProductsServicesTables(s);
    addLegacyTables(s);
    addSuppliersTables(s);
    return s;
  }();
  return all;
}

namespace {
std::string columnDefinition(const ColumnDef& c, Backend backend) {
  std::string out = c.name + " " + columnType(c.spec, backend);
  if (c.byteOrder && c.spec.type == Type::Text && backend == Backend::Postgres) out += " COLLATE \"C\"";
  return out + " NOT NULL DEFAULT " + columnDefault(c.spec);
}
}  // namespace

std::vector<std::string> tableStatements(const TableDef& table, Backend backend) {
  std::string create = "CREATE TABLE IF NOT EXISTS " + table.name + " (";
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    create += (i ? ", " : "") + columnDefinition(table.columns[i], backend);
  if (!table.key.empty()) create += ", PRIMARY KEY (" + joined(table.key) + ")";
  create += ")";
  std::vector<std::string> out{create};
  for (std::size_t i = 0; i < table.indexes.size(); ++i)
    out.push_back("CREATE INDEX IF NOT EXISTS " + table.name + "_" + std::to_string(i + 1) + " ON " +
                  table.name + " (" + joined(table.indexes[i]) + ")");
  return out;
}

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The columns the database has now, as TABLE.COLUMN in capitals, with their type as its
// catalogue gives it (in capitals), read from its catalogue.
Status existingColumns(Connection& connection, std::map<std::string, std::string>& out) {
  const char* sql = connection.backend() == Backend::Postgres
                        ? "SELECT table_name, column_name, data_type FROM information_schema.columns "
                          "WHERE table_schema = current_schema()"
                        : "SELECT m.name, p.name, p.type FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                          "WHERE m.type = 'table'";
  Statement& s = connection.declare({"DBINIT", "COLUMNS"}, Sql(sql), Write::No,
                                    {{}, {text(0), text(0), text(0)}});
  Cursor cursor(s);
  for (const Status* st = &cursor.first(); st->ok(); st = &cursor.fetch())
    out[upper(rtrim(s.text(1))) + "." + upper(rtrim(s.text(2)))] = upper(rtrim(s.text(3)));
  return s.status().notFound() ? Status{} : s.status();
}

bool numericType(std::string_view type) {
  for (std::string_view kind : {"SMALLINT", "INTEGER", "BIGINT", "NUMERIC", "DECIMAL", "INT"})
    if (type.starts_with(kind)) return true;
  return false;
}

// A text column that an earlier version made a number: its rows keep their codes as digits,
// and the number 0, which stood for none, becomes the empty text.
std::string asText(const ColumnDef& c) {
  return "CASE WHEN " + c.name + " = 0 THEN '' ELSE CAST(" + c.name + " AS VARCHAR(" +
         std::to_string(std::max(1, c.spec.width)) + ")) END";
}

// What a table needs: all of it when it is missing, else its missing columns, the new type
// of a column made a text, and its indexes.
std::vector<std::string> upgradeStatements(const TableDef& table, Backend backend,
                                           const std::map<std::string, std::string>& existing) {
  const std::string prefix = upper(table.name) + ".";
  bool present = std::any_of(existing.begin(), existing.end(),
                             [&](const auto& c) { return c.first.starts_with(prefix); });
  if (!present) return tableStatements(table, backend);
  std::vector<std::string> out;
  std::vector<const ColumnDef*> retyped;
  for (const ColumnDef& c : table.columns) {
    auto it = existing.find(prefix + upper(c.name));
    if (it != existing.end() && c.spec.type == Type::Text && numericType(it->second)) retyped.push_back(&c);
  }
  auto all = tableStatements(table, backend);
  if (!retyped.empty() && backend == Backend::Sqlite) {
    // SQLite changes no column's type: the table is made again and its rows copied over.
    TableDef fresh = table;
    fresh.name = table.name + "__NEW";
    fresh.indexes.clear();
    out.push_back(tableStatements(fresh, backend).front());
    std::string names, values;
    for (const ColumnDef& c : table.columns) {
      if (!existing.count(prefix + upper(c.name))) continue;
      const bool text = std::find(retyped.begin(), retyped.end(), &c) != retyped.end();
      names += (names.empty() ? "" : ", ") + c.name;
      values += (values.empty() ? "" : ", ") + (text ? asText(c) : c.name);
    }
    out.push_back("INSERT INTO " + fresh.name + " (" + names + ") SELECT " + values + " FROM " + table.name);
    out.push_back("DROP TABLE " + table.name);
    out.push_back("ALTER TABLE " + fresh.name + " RENAME TO " + table.name);
    out.insert(out.end(), all.begin() + 1, all.end());  // the indexes
    return out;
  }
  for (const ColumnDef& c : table.columns)
    if (!existing.count(prefix + upper(c.name)))
      out.push_back("ALTER TABLE " + table.name + " ADD COLUMN " + columnDefinition(c, backend));
  for (const ColumnDef* c : retyped) {
    const std::string alter = "ALTER TABLE " + table.name + " ALTER COLUMN " + c->name;
    std::string type = columnType(c->spec, backend);
    if (c->byteOrder) type += " COLLATE \"C\"";
    out.push_back(alter + " DROP DEFAULT");
    out.push_back(alter + " TYPE " + type + " USING " + asText(*c));
    out.push_back(alter + " SET DEFAULT " + columnDefault(c->spec));
  }
  out.insert(out.end(), all.begin() + 1, all.end());  // the indexes
  return out;
}

}  // namespace

Status createSchema(Connection& connection, const Schema& tables) {
  // One transaction, so that a start cut short (a full disk) leaves no half schema behind;
  // what an earlier version made is completed: missing tables, columns and indexes.
  Status status = connection.beginWrite();
  std::map<std::string, std::string> existing;
  if (status.ok()) status = existingColumns(connection, existing);
  for (const TableDef& table : tables.tables()) {
    if (!status.ok()) break;
    for (const std::string& sql : upgradeStatements(table, connection.backend(), existing)) {
      status = connection.executeDirect(sql);
      if (!status.ok()) break;
    }
  }
  if (!status.ok()) {
    (void)connection.rollback();
    return status;
  }
  return connection.commit();
}

Status createSchema(Connection& connection) { return createSchema(connection, schema()); }

namespace {

struct Row {
  const char* name;
  const char* sql;
  std::vector<Spec> params;
  std::vector<Value> values;
};

// Inserts each row unless its key is there already.
Status insertMissing(Connection& connection, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    Statement& s = connection.declare({"DBINIT", row.name}, Sql(row.sql), Write::Yes, {row.params, {}});
    for (std::size_t i = 0; i < row.values.size(); ++i) s.set(static_cast<int>(i + 1), row.values[i]);
    Status status = s.execute();
    if (!status.ok() && status.code != kDuplicate) return status;
  }
  return connection.commit();
}

}  // namespace

Status registerWorkstation(Connection& connection, std::string_view workstation) {
  return insertMissing(
      connection,
      {
          {"LOGIN", "INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, ?, ?)",
           {text(10), integer(3), integer(3)},
           {std::string(workstation), std::int64_t{1}, std::int64_t{1}}},
          {"USUARI", "INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)", {integer(3), text(10)},
           {std::int64_t{1}, std::string("ADMIN")}},
          {"SUCU", "INSERT INTO SUCU (SucuCod, SucuNom) VALUES (?, ?)", {integer(3), text(25)},
           {std::int64_t{1}, std::string("CASA CENTRAL")}},
          {"EMPRES", "INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (?, ?)", {integer(4), text(40)},
           {std::int64_t{0}, std::string("QUORVEL")}},
      });
}

Status createPreferenceRows(Connection& connection) {
  // The other columns take their empty values from the schema's defaults.
  return insertMissing(connection, {{"SPRF", "INSERT INTO SPRF (SPrfCod) VALUES (?)", {integer(1)}, {std::int64_t{0}}}});
}

}  // namespace db
