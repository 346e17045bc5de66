#include "db/schema.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "db/capitals.h"
#include "db/import.h"
#include "db/schemaparts.h"
#include "db/tables/tables.h"

namespace db {
namespace detail {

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

std::string columnDefinition(const ColumnDef& c, Backend backend) {
  std::string out = c.name + " " + columnType(c.spec, backend);
  if (c.byteOrder && c.spec.type == Type::Text && backend == Backend::Postgres) out += " COLLATE \"C\"";
  return out + " NOT NULL DEFAULT " + columnDefault(c.spec);
}

namespace {

// The text columns of an index in character-code order that need a collation of their own
// for it: on PostgreSQL those not in "C" already.
bool collatedColumn(const TableDef& table, const IndexDef& index, const std::string& name, Backend backend) {
  if (!index.byteOrder || backend != Backend::Postgres) return false;
  const ColumnDef* c = table.column(name);
  return c && c->spec.type == Type::Text && !c->byteOrder;
}

}  // namespace

bool collated(const TableDef& table, const IndexDef& index, Backend backend) {
  return std::any_of(index.columns.begin(), index.columns.end(),
                     [&](const std::string& name) { return collatedColumn(table, index, name, backend); });
}

std::string createIndex(const TableDef& table, std::size_t place, Backend backend) {
  const IndexDef& index = table.indexes[place - 1];
  std::string columns;
  for (const std::string& name : index.columns)
    columns += (columns.empty() ? "" : ", ") + name + (collatedColumn(table, index, name, backend) ? " COLLATE \"C\"" : "");
  return "CREATE INDEX IF NOT EXISTS " + table.name + "_" + std::to_string(place) + " ON " + table.name + " (" +
         columns + ")";
}

}  // namespace detail

using detail::columnDefinition;
using detail::completeTrigrams;
using detail::columnType;
using detail::createIndex;
using detail::joined;
using detail::sameName;
using detail::upgrade;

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
  for (auto& text : table.trigrams)
    if (std::none_of(it->trigrams.begin(), it->trigrams.end(), [&](const std::string& t) { return sameName(t, text); }))
      it->trigrams.push_back(std::move(text));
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
    addSearchTables(s);
    return s;
  }();
  return all;
}

std::vector<std::string> tableStatements(const TableDef& table, Backend backend) {
  std::string create = "CREATE TABLE IF NOT EXISTS " + table.name + " (";
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    create += (i ? ", " : "") + columnDefinition(table.columns[i], backend);
  if (!table.key.empty()) create += ", PRIMARY KEY (" + joined(table.key) + ")";
  create += ")";
  std::vector<std::string> out{create};
  for (std::size_t i = 0; i < table.indexes.size(); ++i) out.push_back(createIndex(table, i + 1, backend));
  return out;
}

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

namespace {

void mix(std::uint32_t& hash, std::string_view text) {
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  hash = (hash ^ 0xffu) * 16777619u;  // the end of each text counts
}

// Every field of a table's declaration. The bindings name them all: a field added to a
// declaration stops the build here until it is mixed in too, so that no change to one
// goes unseen.
void mixDeclaration(std::uint32_t& hash, const TableDef& table) {
  const auto& [name, columns, key, indexes, trigrams] = table;
  mix(hash, "table " + name);
  for (const ColumnDef& column : columns) {
    const auto& [columnName, spec, byteOrder] = column;
    const auto& [type, width, scale] = spec;
    mix(hash, columnName + " " + std::to_string(static_cast<int>(type)) + " " + std::to_string(width) + " " +
                  std::to_string(scale) + (byteOrder ? " bytes" : ""));
  }
  mix(hash, "key " + joined(key));
  for (const IndexDef& index : indexes) {
    const auto& [indexColumns, indexBytes] = index;
    mix(hash, "index " + joined(indexColumns) + (indexBytes ? " bytes" : ""));
  }
  mix(hash, "trigrams " + joined(trigrams));
}

// The embedded database's schema in one number: the declarations, whole, and what the
// completion makes of them on this backend (each table's statements where it is missing,
// its trigram indexes' statements, each column's type as the catalogue names it), with the file's schema version, which
// SQLite moves at any program's change to a table, an index or a trigger. Kept in the
// file's user version once a completion left nothing as it was.
std::int64_t fingerprint(const Schema& tables, Backend backend, std::int64_t schemaVersion) {
  std::uint32_t hash = 2166136261u;
  for (const TableDef& table : tables.tables()) {
    mixDeclaration(hash, table);
    for (const std::string& sql : tableStatements(table, backend)) mix(hash, sql);
    for (const std::string& text : table.trigrams)
      for (const std::string& sql : trigramStatements(table, text, backend)) mix(hash, sql);
    for (const ColumnDef& c : table.columns) mix(hash, catalogueType(c, backend));
  }
  mix(hash, std::to_string(schemaVersion));
  // A signed 32-bit number in the file; never 0, the value of a file no version has stamped.
  return static_cast<std::int32_t>(hash == 0 ? 1u : hash);
}

// The file's schema version and the stamp its last full completion left (0: none), read
// in one statement so that both come from one state of the file.
Status versions(Connection& connection, std::int64_t& schemaVersion, std::int64_t& stamp) {
  Statement& s = connection.declare(
      {"DBINIT", "VERSIONS"},
      Sql("SELECT v.schema_version, u.user_version FROM pragma_schema_version v, pragma_user_version u"), Write::No,
      {{}, {db::integer(10), db::integer(10)}});
  schemaVersion = stamp = 0;
  const Status status = s.first();
  if (status.ok()) {
    schemaVersion = s.integer(1);
    stamp = s.integer(2);
  }
  s.release();
  return status.ok() || status.notFound() ? Status{} : status;
}

// Whether the embedded database is as a completion of these declarations left it.
Status stamped(Connection& connection, const Schema& tables, bool& complete) {
  std::int64_t schemaVersion = 0, stamp = 0;
  const Status status = versions(connection, schemaVersion, stamp);
  complete = status.ok() && stamp == fingerprint(tables, connection.backend(), schemaVersion);
  return status;
}

}  // namespace

Status createSchema(Connection& connection, const Schema& tables, std::vector<std::string>* kept,
                    std::vector<std::string>* notes, const ProgressReport& progress, const StopAsked& stop) {
  std::vector<std::string> keptNow, notesNow;
  if (Status st = detail::stopped(stop); !st.ok()) return st;
  // The embedded database that this version completed, untouched since, has nothing to
  // complete: its catalogue is not read column by column again at every start. That is
  // told by reads alone, so that such a start writes nothing and waits for nobody's lock.
  const bool sqlite = connection.backend() == Backend::Sqlite;
  bool complete = false;
  if (sqlite && !connection.inTransaction()) {
    if (Status st = stamped(connection, tables, complete); !st.ok()) return st;
    if (complete) {
      if (kept) kept->clear();
      if (notes) notes->clear();
      return {};
    }
  }
  // One transaction, so that a start cut short (a full disk, a kill) leaves no half schema
  // behind; what an earlier version made is completed: missing tables, columns, keys and
  // indexes, and columns brought to their current types.
  Status status = connection.beginWrite();
  // Again under the lock: another start may have completed it meanwhile.
  if (status.ok() && sqlite) status = stamped(connection, tables, complete);
  if (status.ok() && complete) {
    if (kept) kept->clear();
    if (notes) notes->clear();
    return connection.commit();
  }
  detail::Run run{connection, progress, stop};
  run.report({"Leyendo las tablas de la base de datos"});
  std::map<std::string, ColumnInfo> existing;
  std::map<std::string, KeysInfo> keys;
  if (status.ok()) status = describeColumns(connection, existing);
  if (status.ok()) status = describeKeys(connection, keys);
  for (const TableDef& table : tables.tables()) {
    if (!status.ok()) break;
    status = upgrade(run, table, existing, keys, keptNow, notesNow);
  }
  if (status.ok()) status = completeTrigrams(run, tables, notesNow);
  // What was left as it was is named again at the next start: no stamp then.
  std::int64_t schemaVersion = 0, stamp = 0;
  if (status.ok() && sqlite && keptNow.empty()) status = versions(connection, schemaVersion, stamp);
  if (status.ok() && sqlite && keptNow.empty())
    status = connection.executeDirect("PRAGMA user_version = " +
                                      std::to_string(fingerprint(tables, connection.backend(), schemaVersion)));
  if (!status.ok()) {
    (void)connection.rollback();
    return status;
  }
  if (kept) *kept = std::move(keptNow);
  if (notes) *notes = std::move(notesNow);
  return connection.commit();
}

Status createSchema(Connection& connection, std::vector<std::string>* kept, std::vector<std::string>* notes,
                    const ProgressReport& progress, const StopAsked& stop) {
  return createSchema(connection, schema(), kept, notes, progress, stop);
}

namespace {

// Rows inserted where their key is missing; a row that is there stays as it is, and when
// all are there nothing is written.
Status insertMissing(Connection& connection, const std::vector<TableRows>& rows) {
  LoadOutcome outcome = loadRows(connection, rows, LoadMode::MissingOnly);
  return outcome.ok() ? Status{} : outcome.status;
}

}  // namespace

Status registerWorkstation(Connection& connection, std::string_view workstation) {
  return insertMissing(connection,
                       {
                           {"LOGIN", {"LogiWkSt", "WkstUsua", "SucuCod"}, {{std::string(workstation), std::int64_t{1}, std::int64_t{1}}}},
                           {"USUARI", {"UsuaCod", "UsuaNom"}, {{std::int64_t{1}, std::string("ADMIN")}}},
                           {"SUCU", {"SucuCod", "SucuNom"}, {{std::int64_t{1}, std::string("CASA CENTRAL")}}},
                           {"EMPRES", {"Cod_empres", "Des_empres"}, {{std::int64_t{0}, std::string("QUORVEL")}}},
                       });
}

Status createPreferenceRows(Connection& connection) {
  // The other columns take their empty values from the schema's defaults.
  return insertMissing(connection, {{"SPRF", {"SPrfCod"}, {{std::int64_t{0}}}}});
}

Status prepareDatabase(Connection& connection, std::string_view workstation, std::vector<std::string>* kept,
                       std::vector<std::string>* notes, const ProgressReport& progress, const StopAsked& stop) {
  Status status = createSchema(connection, kept, notes, progress, stop);
  if (status.ok()) status = detail::stopped(stop);
  if (status.ok() && rtrim(workstation).find_first_not_of(' ') != std::string_view::npos)
    status = registerWorkstation(connection, workstation);
  if (status.ok()) status = createPreferenceRows(connection);
  if (!status.ok() || connection.backend() != Backend::Sqlite) return status;
  if (progress) progress({"Cargando las filas de referencia"});
  LoadOutcome reference = loadCsv(connection, referenceFiles(), LoadMode::MissingOnly);
  if (!reference.ok()) {
    status = Status();
    status.code = kFatal;
    status.text = reference.error;
  }
  return status;
}

}  // namespace db
