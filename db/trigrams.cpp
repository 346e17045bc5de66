// The trigram indexes of the texts found by what they contain: SQLite's FTS5 tables and
// their triggers, PostgreSQL's pg_trgm GIN indexes.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "db/capitals.h"
#include "db/schema.h"
#include "db/schemaparts.h"

namespace db {
namespace {

// PostgreSQL: GIN keeps the entries of new rows in a list that every search reads whole
// until a vacuum or an insert past this size merges them; the server's 4 MB made a text's
// search on a table fresh from a load read some 500 pages more (2 ms). Inserts merge a
// little more often.
constexpr const char* kPendingOption = "gin_pending_list_limit";
const std::string kPendingLimit = std::string(kPendingOption) + " = 256";

struct Object {
  std::string name;  // in capitals
  std::string sql;
};

// Whether the table's rowid is its key, a single INTEGER column (SQLite's alias of the rowid).
bool rowidIsKey(const TableDef& table) {
  if (table.key.size() != 1) return false;
  const ColumnDef* c = table.column(table.key.front());
  return c && c->spec.type == Type::Integer;
}

// On SQLite: the FTS5 table over the rows' own texts, read from the table (no copy of them
// kept), in their own case as LIKE compares; the table of the texts that a write is about to
// replace; and the triggers that keep its entries, which follow the rowids, whatever the key.
// An entry is taken out with the very text it was made from, byte for byte ('delete'). A
// REPLACE, an INSERT OR REPLACE or an UPDATE OR REPLACE deletes the row it replaces without
// its delete trigger (recursive triggers are off, every program's default): the insert or
// update trigger before takes that row's text aside (the row of the same rowid, or of the
// same key, which gets a new rowid), and the one after takes its entry out once the row is
// gone. A write that leaves the row there (OR IGNORE, an upsert) leaves the text aside
// unused, and the next write's trigger before clears it.
std::vector<Object> sqliteObjects(const TableDef& table, std::string_view column) {
  const std::string name = trigramName(table.name, column), c(column), t = table.name, old = name + "_OLD";
  std::string replaced = "rowid = new.rowid", keyChanged = "new.rowid IS NOT old.rowid";
  if (!table.key.empty() && !rowidIsKey(table)) {
    std::string same;
    for (const std::string& k : table.key) {
      same += (same.empty() ? "" : " AND ") + k + " = new." + k;
      keyChanged += " OR new." + k + " IS NOT old." + k;
    }
    replaced += " OR (" + same + ")";
  }
  const std::string textChanged = "new.rowid IS NOT old.rowid OR new." + c + " IS NOT old." + c + " COLLATE BINARY";
  const std::string aside = "DELETE FROM " + old + "; INSERT INTO " + old + " (r, " + c + ") SELECT rowid, " + c +
                            " FROM " + t + " WHERE ";
  auto gone = [&](const std::string& when) {
    return "INSERT INTO " + name + " (" + name + ", rowid, " + c + ") SELECT 'delete', o.r, o." + c + " FROM " + old +
           " o WHERE " + when + "(o.r = new.rowid OR NOT EXISTS (SELECT 1 FROM " + t +
           " x WHERE x.rowid = o.r)); DELETE FROM " + old + ";";
  };
  const std::string insert = "INSERT INTO " + name + " (rowid, " + c + ") VALUES (new.rowid, new." + c + ");";
  return {
      {name, "CREATE VIRTUAL TABLE " + name + " USING fts5(" + c + ", content='" + t +
                 "', columnsize=0, tokenize='trigram case_sensitive 1')"},
      // The value as stored, whatever its type: no affinity.
      {old, "CREATE TABLE " + old + " (r INTEGER PRIMARY KEY, " + c + ")"},
      {name + "_BI", "CREATE TRIGGER " + name + "_BI BEFORE INSERT ON " + t + " BEGIN " + aside + replaced + "; END"},
      {name + "_I", "CREATE TRIGGER " + name + "_I AFTER INSERT ON " + t + " BEGIN " + gone("") + " " + insert + " END"},
      // With recursive triggers on, a replaced row comes here: its text aside is no more.
      {name + "_D", "CREATE TRIGGER " + name + "_D AFTER DELETE ON " + t + " BEGIN INSERT INTO " + name + " (" + name +
                        ", rowid, " + c + ") VALUES ('delete', old.rowid, old." + c + "); DELETE FROM " + old +
                        " WHERE r = old.rowid; END"},
      {name + "_BU", "CREATE TRIGGER " + name + "_BU BEFORE UPDATE ON " + t + " WHEN " + keyChanged + " BEGIN " +
                         aside + "(" + replaced + ") AND rowid IS NOT old.rowid; END"},
      {name + "_U", "CREATE TRIGGER " + name + "_U AFTER UPDATE ON " + t + " WHEN " + keyChanged + " OR new." + c +
                        " IS NOT old." + c + " COLLATE BINARY BEGIN " + gone("(" + keyChanged + ") AND ") +
                        " INSERT INTO " + name + " (" + name + ", rowid, " + c + ") SELECT 'delete', old.rowid, old." +
                        c + " WHERE " + textChanged + "; INSERT INTO " + name + " (rowid, " + c +
                        ") SELECT new.rowid, new." + c + " WHERE " + textChanged + "; END"},
  };
}

// What takes a trigram index away on SQLite, whichever version made it.
std::vector<std::string> sqliteDrops(const std::string& name) {
  std::vector<std::string> out;
  for (const char* t : {"_BI", "_I", "_D", "_BU", "_U"}) out.push_back("DROP TRIGGER IF EXISTS " + name + t);
  out.push_back("DROP TABLE IF EXISTS " + name + "_OLD");
  out.push_back("DROP TABLE IF EXISTS " + name);
  return out;
}

}  // namespace

std::string trigramName(std::string_view table, std::string_view column) {
  return asciiCapitals(table) + "_" + asciiCapitals(column) + "_TRGM";
}

std::vector<std::string> trigramStatements(const TableDef& table, std::string_view column, Backend backend,
                                           std::string_view opclassSchema) {
  if (backend == Backend::Postgres) {
    // Over the text without its trailing blanks, as the lists' LIKE reads it; pg_trgm's
    // operator class takes no CHAR.
    std::string opclass = "gin_trgm_ops";
    if (!opclassSchema.empty()) opclass = "\"" + std::string(opclassSchema) + "\"." + opclass;
    return {"CREATE INDEX IF NOT EXISTS " + trigramName(table.name, column) + " ON " + table.name +
            " USING gin ((CAST(" + std::string(column) + " AS TEXT)) " + opclass + ") WITH (" + kPendingLimit + ")"};
  }
  std::vector<std::string> out;
  for (Object& o : sqliteObjects(table, column)) out.push_back(std::move(o.sql));
  return out;
}

namespace detail {
namespace {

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

// Whether FTS5 finds an SQLite trigram index out of step with its table's rows: its own
// check of every entry against the texts they were made from ("database disk image is
// malformed" when one is not). Another failure is one.
Status outOfStep(Run& run, const std::string& name, bool& stale) {
  stale = false;
  const Status st =
      run.connection.executeDirect("INSERT INTO " + name + " (" + name + ", rank) VALUES ('integrity-check', 1)");
  if (st.ok()) return st;
  stale = (std::atoi(st.native.c_str()) & 0xff) == 11;  // SQLITE_CORRUPT, of the virtual table
  return stale ? Status{} : st;
}

}  // namespace

// The trigram indexes the definitions declare, made where they are missing, and this
// program's own that they no longer declare dropped. PostgreSQL: the extension is made first
// when missing, where the user may (into the schema public when there is one, so that no
// other schema's drop takes it along); it does not stop the rest when it cannot. SQLite: an
// FTS5 table whose objects are not all there as this version makes them (its table made
// again, here or by another program, whose rowids may be others now; a trigger dropped,
// whose writes were missed; an earlier version's), or whose entries FTS5 finds out of step
// with the rows, is made again and filled. PostgreSQL: an index with no limit to its list
// of new entries gets this version's.
Status completeTrigrams(Run& run, const Schema& tables, std::vector<std::string>& notes) {
  Connection& connection = run.connection;
  const bool declared = std::any_of(tables.tables().begin(), tables.tables().end(),
                                    [](const TableDef& t) { return !t.trigrams.empty(); });
  const Backend backend = connection.backend();
  std::string opclass;  // PostgreSQL: the schema of pg_trgm's operator class
  bool makeable = false;
  std::vector<std::vector<std::string>> objects;  // (table, object in capitals, its statement)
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
                    "SELECT UPPER(t.relname), UPPER(i.relname), COALESCE(array_to_string(i.reloptions, ', '), '') "
                    "FROM pg_index x "
                    "JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
                    "JOIN pg_namespace s ON s.oid = t.relnamespace WHERE s.nspname = current_schema()",
                    3, objects);
  } else {
    std::vector<std::vector<std::string>> module;
    if (declared) st = readRows(connection, "FTS5", "SELECT name FROM pragma_module_list WHERE name = 'fts5'", 1, module);
    if (st.ok() && declared && module.empty())
      notes.push_back("Esta biblioteca SQLite no tiene FTS5: un filtro de texto que empieza con \"%\" o \"_\" lee "
                      "la lista en su orden");
    makeable = !module.empty();
    if (st.ok())
      st = readRows(connection, "TRGMOBJECTS",
                    "SELECT UPPER(tbl_name), UPPER(name), COALESCE(sql, '') FROM sqlite_master "
                    "WHERE type IN ('table', 'trigger')",
                    3, objects);
  }
  if (!st.ok()) return st;
  // An object of the table by its name and, when given, what the third column must hold (its
  // statement on SQLite, its options on PostgreSQL).
  auto has = [&](const std::string& table, const std::string& name,
                 const std::function<bool(const std::string&)>& third = {}) {
    return std::any_of(objects.begin(), objects.end(), [&](const auto& o) {
      return o[0] == upper(table) && o[1] == name && (!third || third(o[2]));
    });
  };
  const std::string tail = "_TRGM", trigger = "_TRGM_I";
  std::vector<std::string> out, limits;
  // (table, column) of the SQLite indexes to make and fill, and to check.
  std::vector<std::pair<const TableDef*, std::string>> remade, kept;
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
      auto drops = sqliteDrops(index);
      out.insert(out.end(), drops.begin(), drops.end());
    }
    if (!makeable) continue;
    for (const std::string& column : table.trigrams) {
      const std::string name = trigramName(table.name, column);
      if (backend == Backend::Postgres) {
        if (!has(table.name, name)) {
          remade.emplace_back(&table, column);
        } else if (has(table.name, name, [](const std::string& options) {
                     return options.find(std::string(kPendingOption) + "=") == std::string::npos;
                   })) {
          limits.push_back("ALTER INDEX " + name + " SET (" + kPendingLimit + ")");
        }
        continue;
      }
      // Each object as this version makes it: the FTS5 table and the table aside are their
      // own tbl_name, the triggers their table's.
      const auto made = sqliteObjects(table, column);
      const bool whole = std::all_of(made.begin(), made.end(), [&](const Object& o) {
        return has(o.name.ends_with(tail) || o.name.ends_with("_OLD") ? o.name : table.name, o.name,
                   [&](const std::string& sql) { return sql == o.sql; });
      });
      (whole ? kept : remade).emplace_back(&table, column);
    }
  }
  if (Status dropped = runAll(run, out); !dropped.ok()) return dropped;
  // An earlier version's index gets the limit when it can: a user who does not own it, or
  // an index in use past the lock's wait, leaves it for the next completion (the statement
  // alone is rolled back). A limit the server's keeper set is theirs.
  for (const std::string& limit : limits) (void)connection.executeDirect(limit);
  // The checks are one step, counted, so that a check that lasts is followed by the others'.
  const std::string checks = "Comprobando los índices de trigramas";
  const auto checking = static_cast<std::int64_t>(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const auto& [table, column] = kept[i];
    run.report({checks, static_cast<std::int64_t>(i), checking, Progress::Unit::Steps});
    bool stale = false;
    if (Status checked = outOfStep(run, trigramName(table->name, column), stale); !checked.ok()) return checked;
    // A check of a large index lasts as a statement does: one asked to stop stops here too.
    if (Status st = stopped(run.stop); !st.ok()) return st;
    if (stale) remade.emplace_back(table, column);
  }
  if (checking) run.report({checks, checking, checking, Progress::Unit::Steps});
  for (const auto& [table, column] : remade) {
    const std::string name = trigramName(table->name, column), step =
        "Creando el índice de trigramas de " + table->name + "." + column;
    if (backend == Backend::Postgres) {
      if (Status made = runAll(run, trigramStatements(*table, column, backend, opclass), step); !made.ok())
        return made;
      continue;
    }
    std::vector<std::string> again = sqliteDrops(name);
    auto made = trigramStatements(*table, column, backend);
    again.insert(again.end(), made.begin(), made.end());
    if (Status st2 = runAll(run, again); !st2.ok()) return st2;
    if (Status filled = overRows(run, table->name,
                                 "INSERT INTO " + name + " (rowid, " + column + ") SELECT rowid, " + column + " FROM " +
                                     table->name + " WHERE rowid >= ? AND rowid <= ?",
                                 step);
        !filled.ok())
      return filled;
  }
  return {};
}

}  // namespace detail
}  // namespace db
