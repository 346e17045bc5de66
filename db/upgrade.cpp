// An existing table brought to its declaration: missing columns, types, keys and indexes.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "db/schema.h"
#include "db/schemaparts.h"

namespace db {
namespace detail {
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

}  // namespace

Status stopped(const StopAsked& stop) {
  Status st;
  if (stop && stop()) {
    st.code = kFatal;
    st.text = "la preparación de la base de datos se detuvo antes de terminar";
  }
  return st;
}

Status Run::ran() {
  ++executed;
  if (statementHook()) statementHook()(executed);
  return stopped(stop);
}

Status runAll(Run& run, const std::vector<std::string>& statements, const std::string& step) {
  // One statement's length nobody tells: its step without a count. Of several, the count
  // goes on to the last one done, so that a count shown is followed to its end.
  const auto steps = static_cast<std::int64_t>(statements.size() > 1 ? statements.size() : 0);
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (!step.empty()) run.report({step, steps ? static_cast<std::int64_t>(i) : 0, steps, Progress::Unit::Steps});
    if (Status st = run.connection.executeDirect(statements[i]); !st.ok()) return st;
    if (Status st = run.ran(); !st.ok()) return st;
  }
  if (!step.empty() && steps) run.report({step, steps, steps, Progress::Unit::Steps});
  return {};
}

Status overRows(Run& run, const std::string& table, const std::string& sql, const std::string& step) {
  // Chunks of this many rows: a fraction of a second each at the most.
  constexpr std::int64_t kChunk = 50000;
  Connection& c = run.connection;
  Statement& count = c.declare({"DBINIT", "ROWS " + table}, Sql("SELECT COUNT(*) FROM " + table), Write::No,
                               {{}, {db::integer(19)}});
  Statement& last = c.declare({"DBINIT", "CHUNK " + table},
                              Sql("SELECT COUNT(*), COALESCE(MAX(rowid), 0) FROM (SELECT rowid FROM " + table +
                                  " WHERE rowid >= ? ORDER BY rowid LIMIT " + std::to_string(kChunk) + ") c"),
                              Write::No, {{db::integer(19)}, {db::integer(19), db::integer(19)}});
  Statement& work = c.declare({"DBINIT", sql}, Sql(sql), Write::Yes, {{db::integer(19), db::integer(19)}, {}});
  Status st = count.first(Lock::Report);
  const std::int64_t total = st.ok() ? count.integer(1) : 0;
  count.release();
  if (!st.ok()) return st;
  std::int64_t done = 0, from = std::numeric_limits<std::int64_t>::min();
  run.report({step, done, total, Progress::Unit::Rows});
  for (;;) {
    last.set(1, from);
    if (!(st = last.first(Lock::Report)).ok()) return st;
    const std::int64_t rows = last.integer(1), to = last.integer(2);
    last.release();
    if (rows == 0) break;
    work.set(1, from);
    work.set(2, to);
    if (!(st = work.execute(Lock::Report)).ok()) return st;
    if (!(st = run.ran()).ok()) return st;
    done += rows;
    run.report({step, done, total, Progress::Unit::Rows});
    if (to == std::numeric_limits<std::int64_t>::max()) break;
    from = to + 1;
  }
  return {};
}

// What a table needs: all of it when it is missing, else its missing columns, each column
// whose values fit brought to its current type, its primary key and its indexes. Columns
// whose values do not fit, and a key that stored rows repeat, stay as they are, and `kept`
// says which and why.
Status upgrade(Run& run, const TableDef& table, const std::map<std::string, ColumnInfo>& existing,
               const std::map<std::string, KeysInfo>& keys, std::vector<std::string>& kept,
               std::vector<std::string>& notes) {
  Connection& connection = run.connection;
  const Backend backend = connection.backend();
  const std::string prefix = upper(table.name) + ".";
  const std::string step = "Completando la tabla " + table.name;
  bool present = std::any_of(existing.begin(), existing.end(),
                             [&](const auto& c) { return c.first.starts_with(prefix); });
  if (!present) return runAll(run, tableStatements(table, backend), "Creando la tabla " + table.name);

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
    run.report({"Leyendo las claves de la tabla " + table.name});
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
    run.report({"Leyendo los valores de la columna " + table.name + "." + c.name});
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
    Status st = runAll(run, {"CREATE TABLE " + fresh + " (" + definitions + ")"}, step);
    if (st.ok())
      st = overRows(run, table.name,
                    "INSERT INTO " + fresh + " (" + names + ") SELECT " + values + " FROM " + table.name +
                        " WHERE rowid >= ? AND rowid <= ?",
                    "Copiando las filas de la tabla " + table.name);
    if (!st.ok()) return st;
    out.push_back("DROP TABLE " + table.name);
    out.push_back("ALTER TABLE " + fresh + " RENAME TO " + table.name);
    out.insert(out.end(), others.begin(), others.end());
    auto indexes = indexStatements(table, theirs, backend, notes);
    out.insert(out.end(), indexes.begin(), indexes.end());
    return runAll(run, out, step);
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
  return runAll(run, out, step);
}

}  // namespace detail

void setUpgradeStatementHook(std::function<void(std::size_t)> hook) { detail::statementHook() = std::move(hook); }

}  // namespace db
