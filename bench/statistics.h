#pragma once
// The statistics a database keeps of the tables a benchmark reads, planted on a filled one: as
// a shop's server has them, never made for a small table (PostgreSQL analyzes a table after 50
// changes and a tenth of its rows), stale (made before rows were added), or fresh.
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

}  // namespace bench
