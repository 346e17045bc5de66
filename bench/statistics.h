#pragma once
// The statistics a database keeps of the tables a benchmark reads, planted on a filled one: as
// a shop's server has them, never made for a small table (PostgreSQL analyzes a table after 50
// changes and a tenth of its rows), stale (made before rows were added), or fresh.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/benchdb.h"
#include "db/schema.h"

namespace bench {

enum class Statistics { None, Stale, Fresh };
inline const char* statisticsName(Statistics s) {
  return s == Statistics::None ? "NoStatistics" : s == Statistics::Stale ? "StaleStatistics" : "FreshStatistics";
}
constexpr Statistics kStatistics[] = {Statistics::None, Statistics::Stale, Statistics::Fresh};

// Whether a large table's pages are all marked visible to every transaction, as the server's
// upkeep leaves a table between its writes (a VACUUM), or not yet, after rows were written:
// PostgreSQL's planner costs a walk of an index that holds a read's columns by it. SQLite
// has no such state.
enum class Visibility { Unvacuumed, Vacuumed };

// A database state a list benchmark runs in: its statistics, and on PostgreSQL its large
// table's visibility; named "NoStatistics", or "NoStatistics/Vacuumed" on a server.
struct TableState {
  Statistics statistics;
  std::optional<Visibility> visibility;
  std::string name() const {
    std::string n = statisticsName(statistics);
    if (visibility) n += *visibility == Visibility::Vacuumed ? "/Vacuumed" : "/Unvacuumed";
    return n;
  }
};
// The states a backend's list benchmarks run in, in an order that never asks for a vacuumed
// table unvacuumed again: on PostgreSQL the statistics missing and fresh before any VACUUM,
// then the three after it (stale statistics are planted with one).
inline std::vector<TableState> tableStates(db::Backend kind) {
  if (kind != db::Backend::Postgres)
    return {{Statistics::None, {}}, {Statistics::Stale, {}}, {Statistics::Fresh, {}}};
  return {{Statistics::None, Visibility::Unvacuumed},
          {Statistics::Fresh, Visibility::Unvacuumed},
          {Statistics::None, Visibility::Vacuumed},
          {Statistics::Stale, Visibility::Vacuumed},
          {Statistics::Fresh, Visibility::Vacuumed}};
}

// A table whose statistics are planted, and which of its rows came after the stale ones were
// made (a condition on its columns).
struct Planted {
  std::string table, later;
};

// None: each table made again from its rows, as the schema declares it, never analyzed (on
// SQLite: its statistics taken away). Stale: analyzed without its later rows, which are added
// after. Fresh: analyzed. On PostgreSQL the server's own analysis is off for those tables, so
// that the state holds for the run. The rows are the same in every state.
inline void plantStatistics(BenchDatabase& db, Statistics state, const std::vector<Planted>& tables) {
  const bool pg = db.kind() == db::Backend::Postgres;
  auto keep = [&db](const Planted& t, const std::string& where) {
    db.run("CREATE TABLE " + t.table + "_KEPT AS SELECT * FROM " + t.table + where);
  };
  auto putBack = [&db](const Planted& t) {
    db.run("INSERT INTO " + t.table + " SELECT * FROM " + t.table + "_KEPT");
    db.run("DROP TABLE " + t.table + "_KEPT");
  };
  bool sqliteStatistics = false;  // made by an ANALYZE before
  if (!pg) {
    auto& made = db.conn().declare({"BENCH", "STATISTICS"},
                                   db::Sql("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"),
                                   db::Write::No, {{}, {db::integer(9)}});
    sqliteStatistics = made.firstOnly().ok() && made.integer(1) > 0;
  }
  for (const Planted& t : tables) {
    if (state == Statistics::None && pg) {
      keep(t, "");
      db.run("DROP TABLE " + t.table);
      if (db::Status s = db::createSchema(db.conn(), db::schema()); !s.ok()) throw std::runtime_error(db::errorText(s));
      db.run("ALTER TABLE " + t.table + " SET (autovacuum_enabled = false)");
      putBack(t);
    } else if (state == Statistics::None) {
      if (sqliteStatistics) db.run("DELETE FROM sqlite_stat1 WHERE UPPER(tbl) = UPPER('" + t.table + "')");
    } else if (state == Statistics::Stale) {
      keep(t, " WHERE " + t.later);
      db.run("DELETE FROM " + t.table + " WHERE " + t.later);
      db.run("ANALYZE " + t.table);
      putBack(t);
      if (pg) {
        // The rows taken away and put back leave no dead versions for a read to pass over,
        // as the server's upkeep leaves none; a vacuum makes no statistics.
        db.finishFill({});
        db.run("VACUUM " + t.table);
      }
    } else {
      db.run("ANALYZE " + t.table);
    }
    if (pg && state != Statistics::None) db.run("ALTER TABLE " + t.table + " SET (autovacuum_enabled = false)");
  }
  if (!pg && state == Statistics::None && sqliteStatistics) db.run("ANALYZE sqlite_master");  // read again
  db.finishFill({});
}

// A large table brought to a state's visibility, `vacuumed` telling where it stands: a VACUUM
// marks its pages visible; nothing but writing every row again unmarks them, which no
// benchmark does (tableStates' order never asks for it).
inline void plantVisibility(BenchDatabase& db, const std::string& table, std::optional<Visibility> visibility,
                            bool& vacuumed) {
  if (!visibility || (*visibility == Visibility::Vacuumed) == vacuumed) return;
  if (*visibility == Visibility::Unvacuumed)
    throw std::logic_error(table + " is vacuumed already: its pages cannot be unmarked");
  db.finishFill({});  // VACUUM runs outside a transaction
  db.run("VACUUM " + table);
  vacuumed = true;
}

}  // namespace bench
