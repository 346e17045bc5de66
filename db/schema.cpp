#include "db/schema.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "db/capitals.h"
#include "db/import.h"
#include "db/tables/tables.h"

namespace db {
namespace {

// Names are ASCII: compared without the locale, as asciiCapitals makes them.
bool sameName(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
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
  const std::string name = asciiCapitals(table.name);
  auto found = byName_.find(name);
  if (found == byName_.end()) {
    byName_.emplace(name, tables_.size());
    tables_.push_back(std::move(table));
    return;
  }
  auto it = tables_.begin() + static_cast<std::ptrdiff_t>(found->second);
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
  auto it = byName_.find(asciiCapitals(wanted));
  return it == byName_.end() ? nullptr : &tables_[it->second];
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

std::string cell(Statement& s, int column) { return std::string(rtrim(s.text(column))); }

}  // namespace

std::string catalogueType(const ColumnDef& c, Backend backend) {
  if (backend == Backend::Sqlite) {
    if (c.spec.type == Type::Integer) return "INTEGER";
    if (c.spec.type == Type::Decimal) return columnType(c.spec, backend);
    return "TEXT";
  }
  switch (c.spec.type) {
    case Type::Text:
      return "CHARACTER(" + std::to_string(std::max(1, c.spec.width)) + ")" + (c.byteOrder ? " COLLATE C" : "");
    case Type::Date:
      return "DATE";
    case Type::DateTime:
      return "TIMESTAMP WITHOUT TIME ZONE";  // as the catalogue names TIMESTAMP(0)
    default:
      return columnType(c.spec, backend);
  }
}

Status describeColumns(Connection& connection, std::map<std::string, ColumnInfo>& out) {
  const bool pg = connection.backend() == Backend::Postgres;
  const char* sql =
      pg ? "SELECT table_name, column_name, data_type, CAST(COALESCE(character_maximum_length, 0) AS VARCHAR(12)), "
           "CAST(COALESCE(numeric_precision, 0) AS VARCHAR(12)), CAST(COALESCE(numeric_scale, 0) AS VARCHAR(12)), "
           "COALESCE(collation_name, ''), is_nullable, COALESCE(column_default, '') "
           "FROM information_schema.columns WHERE table_schema = current_schema()"
         : "SELECT m.name, p.name, p.type, '0', '0', '0', '', CASE WHEN p.\"notnull\" = 1 THEN 'NO' ELSE 'YES' END, "
           "COALESCE(p.dflt_value, '') FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type = 'table'";
  Statement& s = connection.declare({"DBINIT", "COLUMNS"}, Sql(sql), Write::No,
                                    {{}, std::vector<Spec>(9, db::text(0))});
  Cursor cursor(s);
  for (const Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) {
    ColumnInfo info;
    info.type = upper(cell(s, 3));
    if (pg && (info.type == "CHARACTER" || info.type == "CHARACTER VARYING")) info.type += "(" + cell(s, 4) + ")";
    if (pg && info.type == "NUMERIC") info.type += "(" + cell(s, 5) + "," + cell(s, 6) + ")";
    if (!cell(s, 7).empty()) info.type += " COLLATE " + cell(s, 7);
    info.notNull = cell(s, 8) == "NO";
    info.defaultValue = cell(s, 9);
    out[upper(cell(s, 1)) + "." + upper(cell(s, 2))] = std::move(info);
  }
  return s.status().notFound() ? Status{} : s.status();
}

namespace {

enum class Kind { Number, Text, Date, Other };

Kind kindOf(std::string_view type) {
  for (std::string_view k : {"SMALLINT", "INTEGER", "BIGINT", "NUMERIC", "DECIMAL", "INT", "REAL", "DOUBLE"})
    if (type.starts_with(k)) return Kind::Number;
  for (std::string_view k : {"CHAR", "TEXT", "VARCHAR"})
    if (type.starts_with(k)) return Kind::Text;
  return type.starts_with("DATE") ? Kind::Date : Kind::Other;
}

// A text column that an earlier version made a number: its rows keep their codes as digits,
// and the number 0, which stood for none, becomes the empty text.
std::string asText(const ColumnDef& c) {
  return "CASE WHEN " + c.name + " = 0 THEN '' ELSE CAST(" + c.name + " AS VARCHAR(" +
         std::to_string(std::max(1, c.spec.width)) + ")) END";
}

// A column whose stored type is not its current one: how its values become the current
// type, and which rows could not (their values would be cut or changed).
struct Retype {
  const ColumnDef* column;
  ColumnInfo stored;
  std::string value;   // the converted value; empty: no conversion between the two kinds
  std::string misfit;  // the condition of a row whose value does not fit
  bool keep = false;   // left as stored (values that do not fit, or no conversion)
};

Retype retype(const ColumnDef& c, const ColumnInfo& stored, Backend backend) {
  Retype r{&c, stored, {}, {}};
  const std::string type = columnType(c.spec, backend);
  const Kind from = kindOf(stored.type);
  if (c.spec.type == Type::Integer && from == Kind::Number) {
    r.value = "CAST(" + c.name + " AS " + type + ")";
    r.misfit = c.name + " <> ROUND(" + c.name + ")";
    const bool pg = backend == Backend::Postgres;
    const char* range = !pg                  ? ""
                        : type == "SMALLINT" ? "32767"
                        : type == "INTEGER"  ? "2147483647"
                                             : "9223372036854775807";
    if (*range) r.misfit += " OR " + c.name + " > " + range + " OR " + c.name + " < -" + range + " - 1";
  } else if (c.spec.type == Type::Decimal && from == Kind::Number) {
    r.value = "CAST(" + c.name + " AS " + type + ")";
    r.misfit = c.name + " <> ROUND(" + c.name + ", " + std::to_string(c.spec.scale) + ") OR ABS(" + c.name +
               ") >= 1" + std::string(static_cast<std::size_t>(std::max(0, c.spec.width - c.spec.scale)), '0');
  } else if (c.spec.type == Type::Text && from == Kind::Number) {
    r.value = asText(c);
    r.misfit = c.name + " <> 0 AND LENGTH(CAST(" + c.name + " AS VARCHAR(40))) > " + std::to_string(c.spec.width);
  } else if (c.spec.type == Type::Text && from == Kind::Text) {
    r.value = "CAST(" + c.name + " AS " + type + ")";
    r.misfit = "LENGTH(RTRIM(" + c.name + ")) > " + std::to_string(std::max(1, c.spec.width));
  }
  return r;
}

// The rows of a column whose values do not fit its current type: none (empty), or a text
// that names the column, the types and the rows by their key.
Status misfits(Connection& connection, const TableDef& table, const Retype& r,
               const std::map<std::string, ColumnInfo>& existing, std::string& said) {
  said.clear();
  const std::string target = catalogueType(*r.column, connection.backend());
  const std::string name = table.name + "." + r.column->name;
  if (r.value.empty()) {
    said = "La columna " + name + " queda como " + r.stored.type + " y no como " + target +
           ": sus valores no se convierten de un tipo al otro";
    return {};
  }
  std::vector<std::string> shown;
  for (const std::string& k : table.key)
    if (existing.count(upper(table.name) + "." + upper(k)) && !sameName(k, r.column->name)) shown.push_back(k);
  shown.push_back(r.column->name);
  std::string select = "SELECT ";
  for (std::size_t i = 0; i < shown.size(); ++i)
    select += (i ? ", " : "") + std::string("CAST(") + shown[i] + " AS VARCHAR(60))";
  select += " FROM " + table.name + " WHERE " + r.misfit;
  for (std::size_t i = 0; i < shown.size(); ++i) select += (i ? ", " : " ORDER BY ") + shown[i];
  Statement& s = connection.declare({"DBINIT", "MISFIT " + name}, Sql(select + " LIMIT 11"), Write::No,
                                    {{}, std::vector<Spec>(shown.size(), db::text(0))});
  Cursor cursor(s);
  std::vector<std::string> rows;
  for (const Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) {
    std::string row;
    for (std::size_t i = 0; i < shown.size(); ++i) row += (i ? ", " : "") + cell(s, static_cast<int>(i + 1));
    rows.push_back(row);
  }
  if (!s.status().notFound()) return s.status();
  if (rows.empty()) return {};
  std::string columns;
  for (std::size_t i = 0; i < shown.size(); ++i) columns += (i ? ", " : "") + shown[i];
  said = "La columna " + name + " queda como " + r.stored.type + " y no como " + target +
         ": no caben los valores de estas filas (" + columns + "): ";
  for (std::size_t i = 0; i < rows.size() && i < 10; ++i) said += (i ? "; " : "") + rows[i];
  if (rows.size() > 10) said += "; y más";
  return {};
}

// What a table needs: all of it when it is missing, else its missing columns, each column
// whose values fit brought to its current type, and its indexes. Columns whose values do
// not fit stay as they are, and `kept` says which and why.
Status upgrade(Connection& connection, const TableDef& table, const std::map<std::string, ColumnInfo>& existing,
               std::vector<std::string>& kept) {
  const Backend backend = connection.backend();
  const std::string prefix = upper(table.name) + ".";
  auto run = [&](const std::vector<std::string>& statements) {
    for (const std::string& sql : statements)
      if (Status st = connection.executeDirect(sql); !st.ok()) return st;
    return Status{};
  };
  bool present = std::any_of(existing.begin(), existing.end(),
                             [&](const auto& c) { return c.first.starts_with(prefix); });
  if (!present) return run(tableStatements(table, backend));

  std::vector<Retype> changes;
  for (const ColumnDef& c : table.columns) {
    auto it = existing.find(prefix + upper(c.name));
    if (it == existing.end() || it->second.type == catalogueType(c, backend)) continue;
    Retype r = retype(c, it->second, backend);
    std::string said;
    if (Status st = misfits(connection, table, r, existing, said); !st.ok()) return st;
    if (!said.empty()) {
      r.keep = true;
      kept.push_back(said);
    }
    changes.push_back(std::move(r));
  }
  auto change = [&](const ColumnDef& c) -> const Retype* {
    for (const Retype& r : changes)
      if (r.column == &c) return &r;
    return nullptr;
  };
  const bool converts = std::any_of(changes.begin(), changes.end(), [](const Retype& r) { return !r.keep; });
  std::vector<std::string> out;
  auto all = tableStatements(table, backend);
  if (converts && backend == Backend::Sqlite) {
    // SQLite changes no column's type: the table is made again and its rows copied over,
    // every column the database has (one no longer declared, too).
    const std::string fresh = table.name + "__NEW";
    std::string definitions, names, values;
    auto add = [&](const std::string& definition, const std::string& name, const std::string& value) {
      definitions += (definitions.empty() ? "" : ", ") + definition;
      if (value.empty()) return;
      names += (names.empty() ? "" : ", ") + name;
      values += (values.empty() ? "" : ", ") + value;
    };
    auto stored = [](const std::string& name, const ColumnInfo& info) {
      return name + " " + info.type + (info.notNull ? " NOT NULL" : "") +
             (info.defaultValue.empty() ? "" : " DEFAULT " + info.defaultValue);
    };
    for (const ColumnDef& c : table.columns) {
      auto it = existing.find(prefix + upper(c.name));
      const Retype* r = change(c);
      if (r && r->keep) add(stored(c.name, it->second), c.name, c.name);
      else add(columnDefinition(c, backend), c.name, it == existing.end() ? "" : r ? r->value : c.name);
    }
    for (const auto& [key, info] : existing) {
      if (!key.starts_with(prefix)) continue;
      const std::string name = key.substr(prefix.size());
      if (!table.column(name)) add(stored(name, info), name, name);
    }
    if (!table.key.empty()) definitions += ", PRIMARY KEY (" + joined(table.key) + ")";
    out.push_back("CREATE TABLE " + fresh + " (" + definitions + ")");
    out.push_back("INSERT INTO " + fresh + " (" + names + ") SELECT " + values + " FROM " + table.name);
    out.push_back("DROP TABLE " + table.name);
    out.push_back("ALTER TABLE " + fresh + " RENAME TO " + table.name);
    out.insert(out.end(), all.begin() + 1, all.end());  // the indexes
    return run(out);
  }
  for (const ColumnDef& c : table.columns)
    if (!existing.count(prefix + upper(c.name)))
      out.push_back("ALTER TABLE " + table.name + " ADD COLUMN " + columnDefinition(c, backend));
  for (const Retype& r : changes) {
    if (r.keep || backend == Backend::Sqlite) continue;
    const ColumnDef& c = *r.column;
    const std::string alter = "ALTER TABLE " + table.name + " ALTER COLUMN " + c.name;
    std::string type = columnType(c.spec, backend);
    if (c.byteOrder && c.spec.type == Type::Text) type += " COLLATE \"C\"";
    out.push_back(alter + " DROP DEFAULT");
    out.push_back(alter + " TYPE " + type + " USING " + r.value);
    out.push_back(alter + " SET DEFAULT " + columnDefault(c.spec));
  }
  out.insert(out.end(), all.begin() + 1, all.end());  // the indexes
  return run(out);
}

}  // namespace

namespace {

void mix(std::uint32_t& hash, std::string_view text) {
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  hash = (hash ^ 0xffu) * 16777619u;  // the end of each text counts
}

// The embedded database's schema in one number: this version's definitions and the file's
// schema version, which SQLite moves at any program's change to a table or an index. Kept
// in the file's user version once a completion left nothing as it was.
Status fingerprint(Connection& connection, const Schema& tables, std::int64_t& out) {
  std::uint32_t hash = 2166136261u;
  for (const TableDef& table : tables.tables()) {
    for (const std::string& sql : tableStatements(table, connection.backend())) mix(hash, sql);
    for (const ColumnDef& c : table.columns) mix(hash, catalogueType(c, connection.backend()));
  }
  Statement& s = connection.declare({"DBINIT", "SCHEMAVERSION"}, Sql("SELECT schema_version FROM pragma_schema_version"),
                                    Write::No, {{}, {db::integer(10)}});
  const Status version = s.first();
  if (!version.ok() && !version.notFound()) return version;
  mix(hash, version.ok() ? std::to_string(s.integer(1)) : std::string());
  s.release();
  // A signed 32-bit number in the file; never 0, the value of a file no version has stamped.
  out = static_cast<std::int32_t>(hash == 0 ? 1u : hash);
  return {};
}

Status storedFingerprint(Connection& connection, std::int64_t& out) {
  Statement& s = connection.declare({"DBINIT", "USERVERSION"}, Sql("SELECT user_version FROM pragma_user_version"),
                                    Write::No, {{}, {db::integer(10)}});
  out = 0;
  if (s.first().ok()) out = s.integer(1);
  s.release();
  return s.status().ok() || s.status().notFound() ? Status{} : s.status();
}

}  // namespace

Status createSchema(Connection& connection, const Schema& tables, std::vector<std::string>* kept) {
  // One transaction, so that a start cut short (a full disk) leaves no half schema behind;
  // what an earlier version made is completed: missing tables, columns and indexes, and
  // columns brought to their current types.
  std::vector<std::string> notes;
  Status status = connection.beginWrite();
  // The embedded database that this version completed, untouched since, has nothing to
  // complete: its catalogue is not read column by column again at every start.
  const bool sqlite = connection.backend() == Backend::Sqlite;
  std::int64_t before = 0, stored = 0;
  if (status.ok() && sqlite) status = fingerprint(connection, tables, before);
  if (status.ok() && sqlite) status = storedFingerprint(connection, stored);
  if (status.ok() && sqlite && before == stored) {
    if (kept) kept->clear();
    return connection.commit();
  }
  std::map<std::string, ColumnInfo> existing;
  if (status.ok()) status = describeColumns(connection, existing);
  for (const TableDef& table : tables.tables()) {
    if (!status.ok()) break;
    status = upgrade(connection, table, existing, notes);
  }
  // Columns left as they were are named again at the next start: no stamp then.
  std::int64_t after = 0;
  if (status.ok() && sqlite && notes.empty()) status = fingerprint(connection, tables, after);
  if (status.ok() && sqlite && notes.empty())
    status = connection.executeDirect("PRAGMA user_version = " + std::to_string(after));
  if (!status.ok()) {
    (void)connection.rollback();
    return status;
  }
  if (kept) *kept = std::move(notes);
  return connection.commit();
}

Status createSchema(Connection& connection, std::vector<std::string>* kept) {
  return createSchema(connection, schema(), kept);
}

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

Status prepareDatabase(Connection& connection, std::string_view workstation, std::vector<std::string>* kept) {
  Status status = createSchema(connection, kept);
  if (status.ok() && rtrim(workstation).find_first_not_of(' ') != std::string_view::npos)
    status = registerWorkstation(connection, workstation);
  if (status.ok()) status = createPreferenceRows(connection);
  if (!status.ok() || connection.backend() != Backend::Sqlite) return status;
  LoadOutcome reference = loadCsv(connection, referenceFiles(), LoadMode::MissingOnly);
  if (!reference.ok()) {
    status = Status();
    status.code = kFatal;
    status.text = reference.error;
  }
  return status;
}

}  // namespace db
