#include "db/schema.h"

#include <algorithm>
#include <cctype>
#include <functional>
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

namespace {
std::string columnDefinition(const ColumnDef& c, Backend backend) {
  std::string out = c.name + " " + columnType(c.spec, backend);
  if (c.byteOrder && c.spec.type == Type::Text && backend == Backend::Postgres) out += " COLLATE \"C\"";
  return out + " NOT NULL DEFAULT " + columnDefault(c.spec);
}
}  // namespace

namespace {

// The text columns of an index in character-code order that need a collation of their own
// for it: on PostgreSQL those not in "C" already.
bool collatedColumn(const TableDef& table, const IndexDef& index, const std::string& name, Backend backend) {
  if (!index.byteOrder || backend != Backend::Postgres) return false;
  const ColumnDef* c = table.column(name);
  return c && c->spec.type == Type::Text && !c->byteOrder;
}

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

}  // namespace

std::string trigramName(std::string_view table, std::string_view column) {
  return asciiCapitals(table) + "_" + asciiCapitals(column) + "_TRGM";
}

std::vector<std::string> trigramStatements(const TableDef& table, std::string_view column, Backend backend,
                                           std::string_view opclassSchema) {
  const std::string name = trigramName(table.name, column), c(column);
  if (backend == Backend::Postgres) {
    // Over the text without its trailing blanks, as the lists' LIKE reads it; pg_trgm's
    // operator class takes no CHAR.
    std::string opclass = "gin_trgm_ops";
    if (!opclassSchema.empty()) opclass = "\"" + std::string(opclassSchema) + "\"." + opclass;
    return {"CREATE INDEX IF NOT EXISTS " + name + " ON " + table.name + " USING gin ((CAST(" + c + " AS TEXT)) " +
            opclass + ")"};
  }
  // The rows' own texts, read from the table (no copy of them kept); trigrams in their own
  // case, as LIKE compares. Its entries follow the rowids, whatever the key.
  const std::string insert = "INSERT INTO " + name + " (rowid, " + c + ") VALUES (new.rowid, new." + c + ");";
  const std::string remove =
      "INSERT INTO " + name + " (" + name + ", rowid, " + c + ") VALUES ('delete', old.rowid, old." + c + ");";
  return {
      "CREATE VIRTUAL TABLE " + name + " USING fts5(" + c + ", content='" + table.name +
          "', columnsize=0, tokenize='trigram case_sensitive 1')",
      "CREATE TRIGGER " + name + "_I AFTER INSERT ON " + table.name + " BEGIN " + insert + " END",
      "CREATE TRIGGER " + name + "_D AFTER DELETE ON " + table.name + " BEGIN " + remove + " END",
      // Byte for byte: an entry is taken out with the very text it was made from.
      "CREATE TRIGGER " + name + "_U AFTER UPDATE ON " + table.name + " WHEN new.rowid IS NOT old.rowid OR new." + c +
          " IS NOT old." + c + " COLLATE BINARY BEGIN " + remove + " " + insert + " END",
      "INSERT INTO " + name + " (" + name + ") VALUES ('rebuild')",
  };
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
         // Tables alone: no FTS5 table of a trigram index, nor the tables it keeps its entries in.
         : "SELECT m.name, p.name, p.type, '0', '0', '0', '', CASE WHEN p.\"notnull\" = 1 THEN 'NO' ELSE 'YES' END, "
           "COALESCE(p.dflt_value, '') FROM pragma_table_list m JOIN pragma_table_info(m.name) p "
           "WHERE m.schema = 'main' AND m.type = 'table' AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!'";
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

Status describeKeys(Connection& connection, std::map<std::string, KeysInfo>& out) {
  // One row per index column, in order: table, index, unique, 'pk' for the primary key,
  // position, column, and '1' where the index orders a column by character code ("C")
  // and the column does not. SQLite keeps a table's key in its columns (a one-column
  // INTEGER key has no index of its own).
  const char* sql =
      connection.backend() == Backend::Postgres
          ? "SELECT t.relname, i.relname, CASE WHEN x.indisunique THEN '1' ELSE '0' END, "
            "CASE WHEN x.indisprimary THEN 'pk' ELSE '' END, CAST(k.n AS VARCHAR(12)), a.attname, "
            "CASE WHEN c.collname = 'C' AND c.oid <> a.attcollation THEN '1' ELSE '0' END "
            "FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid JOIN pg_class i ON i.oid = x.indexrelid "
            "JOIN pg_namespace s ON s.oid = t.relnamespace "
            "CROSS JOIN LATERAL unnest(CAST(x.indkey AS SMALLINT[])) WITH ORDINALITY AS k(attnum, n) "
            "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
            "LEFT JOIN pg_collation c ON c.oid = x.indcollation[CAST(k.n AS INTEGER) - 1] "
            "WHERE s.nspname = current_schema() ORDER BY t.relname, i.relname, k.n"
          : "SELECT m.name, l.name, CAST(l.\"unique\" AS TEXT), '', printf('%04d', c.seqno), c.name, '0' "
            "FROM pragma_table_list m JOIN pragma_index_list(m.name) l JOIN pragma_index_info(l.name) c "
            "WHERE m.schema = 'main' AND m.type = 'table' AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' AND l.origin <> 'pk' "
            "UNION ALL SELECT m.name, '', '1', 'pk', printf('%04d', p.pk), p.name, '0' "
            "FROM pragma_table_list m JOIN pragma_table_info(m.name) p "
            "WHERE m.schema = 'main' AND m.type = 'table' AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' AND p.pk > 0 "
            "ORDER BY 1, 2, 4, 5";
  Statement& s = connection.declare({"DBINIT", "KEYS"}, Sql(sql), Write::No, {{}, std::vector<Spec>(7, db::text(0))});
  Cursor cursor(s);
  for (const Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) {
    KeysInfo& table = out[upper(cell(s, 1))];
    const std::string column = upper(cell(s, 6));
    if (cell(s, 4) == "pk") {
      table.primaryKey.push_back(column);
      table.primaryName = cell(s, 2);
      continue;
    }
    const std::string name = upper(cell(s, 2));
    if (table.indexes.empty() || table.indexes.back().name != name)
      table.indexes.push_back({name, {}, cell(s, 3) == "1"});
    table.indexes.back().columns.push_back(column);
    if (cell(s, 7) == "1") table.indexes.back().byteOrder = true;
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

// The first ten of the rows a text names (eleven are read, to say there are more).
std::string listed(const std::vector<std::string>& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size() && i < 10; ++i) out += (i ? "; " : "") + rows[i];
  return rows.size() > 10 ? out + "; y más" : out;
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
  said += listed(rows);
  return {};
}

bool sameColumns(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameName);
}

// The place n of an index of this program's own naming, <TABLE>_<n>; 0 for another's.
std::size_t ownPlace(const TableDef& table, std::string_view index) {
  const std::string head = upper(table.name) + "_";
  if (index.size() <= head.size() || !sameName(index.substr(0, head.size()), head)) return 0;
  std::size_t n = 0;
  for (char c : index.substr(head.size())) {
    if (c < '0' || c > '9' || n > 100000) return 0;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

std::string indexName(const TableDef& table, std::size_t place) { return table.name + "_" + std::to_string(place); }

// The statements that bring a table's indexes to its definition, compared by columns and
// uniqueness, not by name: this program's own that the definition no longer has are
// dropped, one found in another place takes its name, the missing ones are made. Another
// program's index is left alone and named in `notes`; one on the same columns serves.
std::vector<std::string> indexStatements(const TableDef& table, const std::vector<IndexInfo>& stored, Backend backend,
                                         std::vector<std::string>& notes) {
  const std::size_t wanted = table.indexes.size();
  std::vector<int> serves(stored.size(), -1);  // the definition's index each stored one is
  std::vector<bool> done(wanted, false);
  auto fits = [&](const IndexInfo& index, std::size_t i) {
    return !index.unique && sameColumns(index.columns, table.indexes[i].columns) &&
           index.byteOrder == collated(table, table.indexes[i], backend);
  };
  // This program's own first, in their place, then in another place; another's last.
  for (int pass = 0; pass < 3; ++pass)
    for (std::size_t i = 0; i < wanted; ++i)
      for (std::size_t k = 0; k < stored.size() && !done[i]; ++k) {
        const std::size_t place = ownPlace(table, stored[k].name);
        const bool eligible = pass == 0 ? place == i + 1 : pass == 1 ? place != 0 : place == 0;
        if (eligible && serves[k] < 0 && fits(stored[k], i)) {
          serves[k] = static_cast<int>(i);
          done[i] = true;
        }
      }
  std::vector<std::string> out, renames, finals;
  for (std::size_t k = 0; k < stored.size(); ++k) {
    const std::size_t place = ownPlace(table, stored[k].name);
    if (place == 0) {
      notes.push_back("El índice " + stored[k].name + " de la tabla " + table.name + " (" + joined(stored[k].columns) +
                      ") no es de este programa: queda como está");
      continue;
    }
    const std::string name = indexName(table, place);
    if (serves[k] < 0) {
      out.push_back("DROP INDEX " + name);
      continue;
    }
    const std::size_t target = static_cast<std::size_t>(serves[k]) + 1;
    if (target == place) continue;
    if (backend == Backend::Sqlite) {
      // SQLite renames no index: it is made again under its name below.
      out.push_back("DROP INDEX " + name);
      done[target - 1] = false;
      continue;
    }
    // Through a passing name: two indexes may swap places.
    const std::string passing = indexName(table, target) + "__MOVE";
    renames.push_back("ALTER INDEX " + name + " RENAME TO " + passing);
    finals.push_back("ALTER INDEX " + passing + " RENAME TO " + indexName(table, target));
  }
  out.insert(out.end(), renames.begin(), renames.end());
  out.insert(out.end(), finals.begin(), finals.end());
  for (std::size_t i = 0; i < wanted; ++i)
    if (!done[i]) out.push_back(createIndex(table, i + 1, backend));
  return out;
}

// The rows of a table that its key, when it is not yet its key, would refuse: none (empty
// `said`), or a text that names the table, the key and the rows. A key column the table
// does not have yet takes one value in every row.
Status keyBreakers(Connection& connection, const TableDef& table, const std::map<std::string, ColumnInfo>& existing,
                   std::string& said) {
  said.clear();
  std::vector<std::string> shown;
  for (const std::string& k : table.key)
    if (existing.count(upper(table.name) + "." + upper(k))) shown.push_back(k);
  std::string select = "SELECT ";
  for (const std::string& k : shown) select += "CAST(" + k + " AS VARCHAR(60)), ";
  select += "CAST(COUNT(*) AS VARCHAR(20)) FROM " + table.name;
  if (!shown.empty()) select += " GROUP BY " + joined(shown);
  select += " HAVING COUNT(*) > 1";
  if (!shown.empty()) select += " ORDER BY " + joined(shown);
  // No key column yet: every row has the same key.
  if (shown.empty())
    select = "SELECT CAST(n AS VARCHAR(20)) FROM (SELECT COUNT(*) AS n FROM " + table.name + ") c WHERE n > 1";
  // Named by its text: the columns a table has may differ from one upgrade to the next.
  select += " LIMIT 11";
  Statement& s = connection.declare({"DBINIT", select}, Sql(select), Write::No,
                                    {{}, std::vector<Spec>(shown.size() + 1, db::text(0))});
  Cursor cursor(s);
  std::vector<std::string> rows;
  for (const Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) {
    std::string row;
    for (std::size_t i = 0; i < shown.size(); ++i) row += (i ? ", " : "") + cell(s, static_cast<int>(i + 1));
    const std::string count = cell(s, static_cast<int>(shown.size() + 1));
    rows.push_back(shown.empty() ? count : row + " (" + count + " filas)");
  }
  if (!s.status().notFound()) return s.status();
  if (rows.empty()) return {};
  said = "La tabla " + table.name + " queda sin la clave (" + joined(table.key) + "): la repiten " +
         (shown.empty() ? "sus " + rows[0] + " filas" : "estas filas (" + joined(shown) + "): " + listed(rows));
  return {};
}

std::function<void(std::size_t)>& statementHook() {
  static std::function<void(std::size_t)> hook;
  return hook;
}

// A constraint name PostgreSQL's catalogue gives, safe between double quotes.
bool plainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Runs an upgrade's statements in order, each counted for the statement hook; the first
// that fails ends them.
Status runAll(Connection& connection, const std::vector<std::string>& statements, std::size_t& executed) {
  for (const std::string& sql : statements) {
    if (Status st = connection.executeDirect(sql); !st.ok()) return st;
    if (statementHook()) statementHook()(++executed);
  }
  return {};
}

// What a table needs: all of it when it is missing, else its missing columns, each column
// whose values fit brought to its current type, its primary key and its indexes. Columns
// whose values do not fit, and a key that stored rows repeat, stay as they are, and `kept`
// says which and why.
Status upgrade(Connection& connection, const TableDef& table, const std::map<std::string, ColumnInfo>& existing,
               const std::map<std::string, KeysInfo>& keys, std::vector<std::string>& kept,
               std::vector<std::string>& notes, std::size_t& executed) {
  const Backend backend = connection.backend();
  const std::string prefix = upper(table.name) + ".";
  auto run = [&](const std::vector<std::string>& statements) { return runAll(connection, statements, executed); };
  bool present = std::any_of(existing.begin(), existing.end(),
                             [&](const auto& c) { return c.first.starts_with(prefix); });
  if (!present) return run(tableStatements(table, backend));

  const auto found = keys.find(upper(table.name));
  const KeysInfo stored = found == keys.end() ? KeysInfo{} : found->second;
  // A key the definition does not give is another program's: it stays.
  bool rekey = !table.key.empty() && !sameColumns(stored.primaryKey, table.key);
  if (rekey && backend == Backend::Postgres && !stored.primaryName.empty() && !plainName(stored.primaryName)) {
    rekey = false;
    kept.push_back("La tabla " + table.name + " queda con su clave (" + joined(stored.primaryKey) +
                   ") y no con la clave (" + joined(table.key) + "): su nombre no se puede usar");
  }
  if (rekey) {
    std::string said;
    if (Status st = keyBreakers(connection, table, existing, said); !st.ok()) return st;
    if (!said.empty()) {
      rekey = false;
      kept.push_back(said);
    }
  }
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
  if ((converts || rekey) && backend == Backend::Sqlite) {
    // SQLite changes no column's type and adds no key: the table is made again and its rows
    // copied over, every column the database has (one no longer declared, too), and the
    // indexes and unique keys of another program made again as they were.
    std::vector<std::string> others;
    std::vector<IndexInfo> theirs;
    std::string constraints;  // another program's UNIQUE in the table's own definition
    for (const IndexInfo& index : stored.indexes) {
      if (ownPlace(table, index.name)) continue;
      Statement& q = connection.declare({"DBINIT", "INDEXSQL"},
                                        Sql("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ? "
                                            "AND sql IS NOT NULL"),
                                        Write::No, {{db::text(0)}, {db::text(0)}});
      q.set(1, std::string_view(index.name));
      const Status st = q.first();
      if (st.ok()) others.push_back(std::string(rtrim(q.text(1))));
      q.release();
      if (!st.ok() && !st.notFound()) return st;
      if (st.notFound() && !index.unique) continue;
      if (st.notFound()) constraints += ", UNIQUE (" + joined(index.columns) + ")";
      theirs.push_back(index);
    }
    const std::string fresh = table.name + "__NEW";
    std::string definitions, names, values;
    auto add = [&](const std::string& definition, const std::string& name, const std::string& value) {
      definitions += (definitions.empty() ? "" : ", ") + definition;
      if (value.empty()) return;
      names += (names.empty() ? "" : ", ") + name;
      values += (values.empty() ? "" : ", ") + value;
    };
    auto asStored = [](const std::string& name, const ColumnInfo& info) {
      return name + " " + info.type + (info.notNull ? " NOT NULL" : "") +
             (info.defaultValue.empty() ? "" : " DEFAULT " + info.defaultValue);
    };
    for (const ColumnDef& c : table.columns) {
      auto it = existing.find(prefix + upper(c.name));
      const Retype* r = change(c);
      if (r && r->keep) add(asStored(c.name, it->second), c.name, c.name);
      else add(columnDefinition(c, backend), c.name, it == existing.end() ? "" : r ? r->value : c.name);
    }
    for (const auto& [key, info] : existing) {
      if (!key.starts_with(prefix)) continue;
      const std::string name = key.substr(prefix.size());
      if (!table.column(name)) add(asStored(name, info), name, name);
    }
    const std::vector<std::string>& primary = rekey ? table.key : stored.primaryKey;
    if (!primary.empty()) definitions += ", PRIMARY KEY (" + joined(primary) + ")";
    definitions += constraints;
    out.push_back("CREATE TABLE " + fresh + " (" + definitions + ")");
    out.push_back("INSERT INTO " + fresh + " (" + names + ") SELECT " + values + " FROM " + table.name);
    out.push_back("DROP TABLE " + table.name);
    out.push_back("ALTER TABLE " + fresh + " RENAME TO " + table.name);
    out.insert(out.end(), others.begin(), others.end());
    auto indexes = indexStatements(table, theirs, backend, notes);
    out.insert(out.end(), indexes.begin(), indexes.end());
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
  if (rekey) {
    if (!stored.primaryName.empty())
      out.push_back("ALTER TABLE " + table.name + " DROP CONSTRAINT \"" + stored.primaryName + "\"");
    out.push_back("ALTER TABLE " + table.name + " ADD PRIMARY KEY (" + joined(table.key) + ")");
  }
  auto indexes = indexStatements(table, stored.indexes, backend, notes);
  out.insert(out.end(), indexes.begin(), indexes.end());
  return run(out);
}

}  // namespace

namespace {

// The rows of a statement without parameters, each its text columns.
Status readRows(Connection& connection, const char* name, const char* sql, std::size_t columns,
                std::vector<std::vector<std::string>>& out) {
  Statement& s = connection.declare({"DBINIT", name}, Sql(sql), Write::No, {{}, std::vector<Spec>(columns, db::text(0))});
  Cursor cursor(s);
  for (const Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) {
    std::vector<std::string> row;
    for (std::size_t i = 1; i <= columns; ++i) row.push_back(cell(s, static_cast<int>(i)));
    out.push_back(std::move(row));
  }
  return s.status().notFound() ? Status{} : s.status();
}

// The schema that holds pg_trgm's operator class; empty without the extension.
Status trigramOpclass(Connection& connection, std::string& schema) {
  std::vector<std::vector<std::string>> rows;
  Status st = readRows(connection, "TRGMOPS",
                       "SELECT n.nspname FROM pg_opclass c JOIN pg_namespace n ON n.oid = c.opcnamespace "
                       "JOIN pg_am a ON a.oid = c.opcmethod WHERE c.opcname = 'gin_trgm_ops' AND a.amname = 'gin'",
                       1, rows);
  schema = rows.empty() ? std::string() : rows.front().front();
  return st;
}

// The trigram indexes the definitions declare, made where they are missing, and this
// program's own that they no longer declare dropped. PostgreSQL: the extension is made first
// when missing, where the user may (into the schema public when there is one, so that no
// other schema's drop takes it along); it does not stop the rest when it cannot. SQLite: an
// FTS5 table one of whose triggers is gone (its table made again, here or by another
// program, whose rowids may be others now; a trigger dropped, whose writes were missed) is
// made again and filled.
Status completeTrigrams(Connection& connection, const Schema& tables, std::vector<std::string>& notes,
                        std::size_t& executed) {
  const bool declared = std::any_of(tables.tables().begin(), tables.tables().end(),
                                    [](const TableDef& t) { return !t.trigrams.empty(); });
  const Backend backend = connection.backend();
  std::string opclass;  // PostgreSQL: the schema of pg_trgm's operator class
  bool makeable = false;
  std::vector<std::vector<std::string>> objects;  // (table, object), in capitals
  Status st;
  if (backend == Backend::Postgres) {
    if (declared) st = trigramOpclass(connection, opclass);
    if (st.ok() && declared && opclass.empty()) {
      // Statement-level rollback: a refusal leaves the transaction as it was.
      if (!connection.executeDirect("CREATE EXTENSION IF NOT EXISTS pg_trgm WITH SCHEMA public").ok())
        (void)connection.executeDirect("CREATE EXTENSION IF NOT EXISTS pg_trgm");
      st = trigramOpclass(connection, opclass);
      if (st.ok() && opclass.empty())
        notes.push_back("La extensión pg_trgm no está en el servidor o el usuario no puede crearla: un filtro de "
                        "texto que empieza con \"%\" o \"_\" lee la lista en su orden");
    }
    makeable = !opclass.empty();
    if (st.ok())
      st = readRows(connection, "TRGMINDEXES",
                    "SELECT UPPER(t.relname), UPPER(i.relname) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                    "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace s ON s.oid = t.relnamespace "
                    "WHERE s.nspname = current_schema()",
                    2, objects);
  } else {
    std::vector<std::vector<std::string>> module;
    if (declared) st = readRows(connection, "FTS5", "SELECT name FROM pragma_module_list WHERE name = 'fts5'", 1, module);
    if (st.ok() && declared && module.empty())
      notes.push_back("Esta biblioteca SQLite no tiene FTS5: un filtro de texto que empieza con \"%\" o \"_\" lee "
                      "la lista en su orden");
    makeable = !module.empty();
    if (st.ok())
      st = readRows(connection, "TRGMOBJECTS",
                    "SELECT UPPER(tbl_name), UPPER(name) FROM sqlite_master WHERE type IN ('table', 'trigger')", 2,
                    objects);
  }
  if (!st.ok()) return st;
  auto has = [&](const std::string& table, const std::string& name) {
    return std::any_of(objects.begin(), objects.end(),
                       [&](const auto& o) { return o[0] == upper(table) && o[1] == name; });
  };
  const std::string tail = "_TRGM", trigger = "_TRGM_I";
  std::vector<std::string> out;
  for (const TableDef& table : tables.tables()) {
    // This program's own that the definition no longer has: on SQLite known by their
    // insert trigger on the table, on PostgreSQL by their name.
    for (const auto& o : objects) {
      if (o[0] != upper(table.name)) continue;
      const std::string& name = o[1];
      const bool ours = name.starts_with(upper(table.name) + "_") &&
                        (backend == Backend::Postgres ? name.ends_with(tail) : name.ends_with(trigger));
      if (!ours) continue;
      const std::string index = backend == Backend::Postgres ? name : name.substr(0, name.size() - 2);
      const bool wanted = std::any_of(table.trigrams.begin(), table.trigrams.end(),
                                      [&](const std::string& c) { return trigramName(table.name, c) == index; });
      if (wanted) continue;
      if (backend == Backend::Postgres) {
        out.push_back("DROP INDEX IF EXISTS " + index);
        continue;
      }
      for (const char* t : {"_I", "_D", "_U"}) out.push_back("DROP TRIGGER IF EXISTS " + index + t);
      out.push_back("DROP TABLE IF EXISTS " + index);
    }
    if (!makeable) continue;
    for (const std::string& column : table.trigrams) {
      const std::string name = trigramName(table.name, column);
      if (backend == Backend::Postgres) {
        if (!has(table.name, name)) {
          auto made = trigramStatements(table, column, backend, opclass);
          out.insert(out.end(), made.begin(), made.end());
        }
        continue;
      }
      const bool whole = has(name, name) && has(table.name, name + "_I") && has(table.name, name + "_D") &&
                         has(table.name, name + "_U");
      if (whole) continue;
      for (const char* t : {"_I", "_D", "_U"}) out.push_back("DROP TRIGGER IF EXISTS " + name + t);
      out.push_back("DROP TABLE IF EXISTS " + name);
      auto again = trigramStatements(table, column, backend);
      out.insert(out.end(), again.begin(), again.end());
    }
  }
  return runAll(connection, out, executed);
}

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
                    std::vector<std::string>* notes) {
  std::vector<std::string> keptNow, notesNow;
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
  std::map<std::string, ColumnInfo> existing;
  std::map<std::string, KeysInfo> keys;
  if (status.ok()) status = describeColumns(connection, existing);
  if (status.ok()) status = describeKeys(connection, keys);
  std::size_t executed = 0;
  for (const TableDef& table : tables.tables()) {
    if (!status.ok()) break;
    status = upgrade(connection, table, existing, keys, keptNow, notesNow, executed);
  }
  if (status.ok()) status = completeTrigrams(connection, tables, notesNow, executed);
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

Status createSchema(Connection& connection, std::vector<std::string>* kept, std::vector<std::string>* notes) {
  return createSchema(connection, schema(), kept, notes);
}

void setUpgradeStatementHook(std::function<void(std::size_t)> hook) { statementHook() = std::move(hook); }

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
                       std::vector<std::string>* notes) {
  Status status = createSchema(connection, kept, notes);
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
