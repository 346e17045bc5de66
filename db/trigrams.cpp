// The trigram indexes of the texts found by what they contain: SQLite's FTS5 tables and
// their triggers, PostgreSQL's pg_trgm GIN indexes.
#include <algorithm>
#include <string>
#include <vector>

#include "db/capitals.h"
#include "db/schema.h"
#include "db/schemaparts.h"

namespace db {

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

}  // namespace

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

}  // namespace detail
}  // namespace db
