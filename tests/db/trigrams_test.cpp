// SQLite's trigram indexes stay in step with their tables whatever another program writes
// on the file, and a start that finds one out of step makes it again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "db/schema.h"
#include "tests/db/dbtest.h"
#include "tests/support/patience.h"

namespace {

// Another program on the same file, as the sqlite3 shell is: a connection of its own with
// SQLite's defaults (recursive triggers off), unless told otherwise.
class Outside {
 public:
  Outside(const std::string& file, bool recursiveTriggers) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
    sqlite3_busy_timeout(db_, static_cast<int>(std::chrono::milliseconds(testsupport::kPatience).count()));
    if (recursiveTriggers) run("PRAGMA recursive_triggers = ON");
  }
  ~Outside() { sqlite3_close(db_); }
  Outside(const Outside&) = delete;
  Outside& operator=(const Outside&) = delete;

  // SQLite's result code; a key that a write breaks is no failure of the test.
  int run(const std::string& sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK && code != SQLITE_CONSTRAINT) ADD_FAILURE() << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    return code;
  }
  // What FTS5's own check says of an index: "ok", or SQLite's message.
  std::string check(const std::string& index) {
    char* error = nullptr;
    const int code = sqlite3_exec(
        db_, ("INSERT INTO " + index + " (" + index + ", rank) VALUES ('integrity-check', 1)").c_str(), nullptr,
        nullptr, &error);
    std::string said = code == SQLITE_OK ? "ok" : error ? error : "failed";
    sqlite3_free(error);
    return said;
  }
  // The first column of each row, as text.
  std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(s);
    return out;
  }
  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// The two tables of the cases: a product's key is its rowid, a zone's key a text, so that a
// row replaced by its key gets another rowid.
const std::vector<std::string> kIndexes = {db::trigramName("PRODUC", "Des_prod"),
                                           db::trigramName("PRODUC", "ProdCodAlt"),
                                           db::trigramName("ZONAS", "ZonaDesc")};

class Trigrams : public dbtest::DatabaseTest {
 protected:
  void prepare() override {
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt) VALUES (1, 'ACME 1', 'ALT 1'), "
              "(2, 'ACME 2', 'ALT 2'), (3, 'ACME 3', 'ALT 3'), (4, 'ACME 4', 'ALT 4'), (5, 'ACME 5', 'ALT 5'), "
              "(6, 'ACME 6', 'ALT 6')");
    db().exec("INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES ('N1', 'ZONA ACME 1'), ('N2', 'ZONA ACME 2'), "
              "('N3', 'ZONA ACME 3'), ('N4', 'ZONA ACME 4')");
  }
  const std::string& file() { return db().settings().file; }
  // The keys of the rows whose text the index finds holding `text`, and as many entries as
  // it has: an entry left of a row replaced is one more than the rows.
  std::vector<std::string> found(Outside& on, const std::string& index, const std::string& text) {
    const bool zone = index.starts_with("ZONAS");
    const std::string match = index + " WHERE " + index + " MATCH '\"" + text + "\"'";
    std::vector<std::string> keys = on.column(std::string("SELECT ") + (zone ? "ZonaCod FROM ZONAS" : "Cod_prod FROM PRODUC") +
                                              " WHERE rowid IN (SELECT rowid FROM " + match + ") ORDER BY 1");
    EXPECT_EQ(on.column("SELECT COUNT(*) FROM " + match), std::vector<std::string>{std::to_string(keys.size())})
        << index << " holds an entry of no row for " << text;
    return keys;
  }
};
INSTANTIATE_TEST_SUITE_P(Backends, Trigrams, ::testing::Values(db::Backend::Sqlite), testsupport::backendName);

using Keys = std::vector<std::string>;

// Each way a program writes over a row: the index finds the rows as they are now, and FTS5
// finds each entry as its row's text makes it; with recursive triggers off (the sqlite3
// shell's default) and on.
TEST_P(Trigrams, EveryWriteOverARowKeepsTheIndexInStep) {
  struct Case {
    const char* what;
    std::string write;
    std::string index;
    const char* text;
    Keys keys;
  };
  const std::string products = kIndexes[0], codes = kIndexes[1], zones = kIndexes[2];
  const std::vector<Case> cases = {
      {"a REPLACE", "REPLACE INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt) VALUES (5, 'REPL PRODUCTO 5', 'ALTR')",
       products, "ACME", {"1", "2", "3", "4", "6"}},
      {"a REPLACE's other text", "REPLACE INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt) VALUES (5, 'REPL', 'ALTR 5')",
       codes, "ALT", {"1", "2", "3", "4", "5", "6"}},
      {"an upsert",
       "INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (4, 'UPS 4') ON CONFLICT (Cod_prod) DO UPDATE SET "
       "Des_prod = excluded.Des_prod",
       products, "ACME", {"1", "2", "3", "5", "6"}},
      {"inserts that the rows there turn away",
       "INSERT OR IGNORE INTO PRODUC (Cod_prod, Des_prod) VALUES (3, 'IGN 3'); INSERT INTO PRODUC (Cod_prod, "
       "Des_prod) VALUES (2, 'NADA 2') ON CONFLICT DO NOTHING; INSERT OR IGNORE INTO PRODUC (Cod_prod, Des_prod) "
       "VALUES (7, 'ACME 7')",
       products, "ACME", {"1", "2", "3", "4", "5", "6", "7"}},
      {"a key changed", "UPDATE PRODUC SET Cod_prod = 9 WHERE Cod_prod = 1", products, "ACME",
       {"2", "3", "4", "5", "6", "9"}},
      {"a key changed onto another row's", "UPDATE OR REPLACE PRODUC SET Cod_prod = 2 WHERE Cod_prod = 3", products,
       "ACME", {"1", "2", "4", "5", "6"}},
      {"a bulk load over the rows there",
       "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 300) INSERT OR REPLACE INTO "
       "PRODUC (Cod_prod, Des_prod) SELECT i, CASE WHEN i % 100 = 0 THEN 'ACME ' ELSE 'CARGA ' END || i FROM s",
       products, "ACME", {"100", "200", "300"}},
      {"a REPLACE of a text key", "REPLACE INTO ZONAS (ZonaCod, ZonaDesc) VALUES ('N2', 'OTRA')", zones, "ACME",
       {"N1", "N3", "N4"}},
      {"an upsert of a text key",
       "INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES ('N4', 'UPS') ON CONFLICT (ZonaCod) DO UPDATE SET ZonaDesc = "
       "excluded.ZonaDesc",
       zones, "ACME", {"N1", "N2", "N3"}},
      {"a text key changed onto another row's", "UPDATE OR REPLACE ZONAS SET ZonaCod = 'N1' WHERE ZonaCod = 'N3'",
       zones, "ACME", {"N1", "N2", "N4"}},
      {"a row replaced by its rowid",
       "INSERT OR REPLACE INTO ZONAS (rowid, ZonaCod, ZonaDesc) SELECT rowid, 'N9', 'NUEVA' FROM ZONAS WHERE "
       "ZonaCod = 'N1'",
       zones, "ACME", {"N2", "N3", "N4"}},
      {"a bulk load over a text key",
       "INSERT OR REPLACE INTO ZONAS (ZonaCod, ZonaDesc) SELECT ZonaCod, 'CARGA' FROM ZONAS WHERE ZonaCod < 'N3'",
       zones, "ACME", {"N3", "N4"}},
  };
  for (const bool recursive : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (recursive ? ", recursive triggers on" : ""));
      {
        Outside outside(file(), recursive);
        outside.run(c.write);
        EXPECT_EQ(found(outside, c.index, c.text), c.keys);
        for (const std::string& index : kIndexes) EXPECT_EQ(outside.check(index), "ok") << index;
      }
      db().exec("DELETE FROM PRODUC");
      db().exec("DELETE FROM ZONAS");
      prepare();
    }
  }
}

// Thousands of writes of every kind, at random, by another program, on a table whose key is
// its rowid and on one whose key is a text: FTS5 finds both indexes in step all along.
TEST_P(Trigrams, RandomWritesOfAnotherProgramKeepBothIndexesInStep) {
  for (const bool recursive : {false, true}) {
    SCOPED_TRACE(recursive ? "recursive triggers on" : "recursive triggers off");
    Outside outside(file(), recursive);
    std::mt19937 random(20240611u);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* words[] = {"ACME", "NORTE", "SUR", "ACM", "ÑANDÚ"};
    for (int table = 0; table < 2; ++table) {
      const bool zones = table == 1;
      const std::string t = zones ? "ZONAS" : "PRODUC", k = zones ? "ZonaCod" : "Cod_prod",
                        d = zones ? "ZonaDesc" : "Des_prod";
      auto key = [&] { return zones ? "'Z" + std::to_string(1 + pick(60)) + "'" : std::to_string(1 + pick(60)); };
      auto text = [&] { return "'" + std::to_string(pick(1000)) + " " + words[pick(5)] + "'"; };
      std::string last;
      for (int n = 1; n <= 4000; ++n) {
        if (n % 500 == 1) outside.run("BEGIN");
        const std::string kv = key(), other = key(), tv = text();
        switch (pick(10)) {
          case 0: last = "REPLACE INTO " + t + " (" + k + ", " + d + ") VALUES (" + kv + ", " + tv + ")"; break;
          case 1:
            last = "INSERT INTO " + t + " (" + k + ", " + d + ") VALUES (" + kv + ", " + tv + ") ON CONFLICT (" + k +
                   ") DO UPDATE SET " + d + " = excluded." + d;
            break;
          case 2: last = "INSERT OR IGNORE INTO " + t + " (" + k + ", " + d + ") VALUES (" + kv + ", " + tv + ")"; break;
          case 3: last = "UPDATE OR REPLACE " + t + " SET " + k + " = " + kv + " WHERE " + k + " = " + other; break;
          case 4: last = "DELETE FROM " + t + " WHERE " + k + " = " + kv; break;
          case 5:
            last = "INSERT INTO " + t + " (" + k + ", " + d + ") VALUES (" + kv + ", " + tv + ") ON CONFLICT DO NOTHING";
            break;
          case 6:
            last = "INSERT OR REPLACE INTO " + t + " (" + k + ", " + d + ") SELECT " + k + ", " + d + " || 'x' FROM " +
                   t + " WHERE " + k + " < " + kv;
            break;
          case 7: last = "UPDATE " + t + " SET " + d + " = " + tv + " WHERE " + k + " = " + kv; break;
          case 8:
            last = "INSERT OR REPLACE INTO " + t + " (rowid, " + k + ", " + d + ") VALUES (" +
                   std::to_string(1 + pick(80)) + ", " + kv + ", " + tv + ")";
            break;
          default: last = "UPDATE OR IGNORE " + t + " SET " + k + " = " + kv + " WHERE " + k + " = " + other; break;
        }
        outside.run(last);
        if (n % 500 == 0) {
          outside.run("COMMIT");
          for (const std::string& index : kIndexes)
            ASSERT_EQ(outside.check(index), "ok") << index << " after write " << n << " on " << t << ": " << last;
        }
      }
      EXPECT_EQ(found(outside, zones ? kIndexes[2] : kIndexes[0], "ACM").size(),
                std::stoul(outside.column("SELECT COUNT(*) FROM " + t + " WHERE " + d + " LIKE '%ACM%'").front()));
    }
  }
}

// A start that finds an index out of step with its table's rows makes it again, and keeps
// the others, which it finds in step. Such an index comes of writes that its triggers did
// not see, which leave the file's schema changed (and the stamp of its last completion
// gone), or of an earlier version's triggers. One whose triggers are not this version's is
// made again too, in step or not.
TEST_P(Trigrams, AStartMakesAgainAnIndexFoundOutOfStep) {
  const std::string products = kIndexes[0];
  struct Case {
    const char* what;
    std::function<void(Outside&)> write;
    bool outOfStep = true;
  };
  const std::vector<Case> cases = {
      {"a trigger dropped and made again as it was, a write between",
       [&](Outside& o) {
         const std::string trigger = o.column("SELECT sql FROM sqlite_master WHERE name = '" + products + "_I'").at(0);
         o.run("DROP TRIGGER " + products + "_I");
         o.run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (7, 'ACME 7')");
         o.run(trigger);
       }},
      {"a program with its triggers off, then an index of its own",
       [&](Outside& o) {
         sqlite3_db_config(o.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
         o.run("UPDATE PRODUC SET Des_prod = 'OTRO' WHERE Cod_prod = 2");
         sqlite3_db_config(o.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
         o.run("CREATE INDEX OTRO_PRODUC ON PRODUC (Cod_famili)");
       }},
      {"an earlier version's triggers, then a REPLACE",
       [&](Outside& o) {
         for (const char* t : {"_BI", "_I", "_D", "_BU", "_U"}) o.run("DROP TRIGGER " + products + t);
         o.run("DROP TABLE " + products + "_OLD");
         const std::string insert = "INSERT INTO " + products + " (rowid, Des_prod) VALUES (new.rowid, new.Des_prod);";
         const std::string remove = "INSERT INTO " + products + " (" + products +
                                    ", rowid, Des_prod) VALUES ('delete', old.rowid, old.Des_prod);";
         o.run("CREATE TRIGGER " + products + "_I AFTER INSERT ON PRODUC BEGIN " + insert + " END");
         o.run("CREATE TRIGGER " + products + "_D AFTER DELETE ON PRODUC BEGIN " + remove + " END");
         o.run("CREATE TRIGGER " + products + "_U AFTER UPDATE ON PRODUC WHEN new.rowid IS NOT old.rowid OR "
               "new.Des_prod IS NOT old.Des_prod COLLATE BINARY BEGIN " + remove + " " + insert + " END");
         o.run("REPLACE INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt) VALUES (5, 'REPL PRODUCTO 5', 'ALTR')");
       }},
      {"a trigger made again otherwise by another program",
       [&](Outside& o) {
         o.run("DROP TRIGGER " + products + "_D");
         o.run("CREATE TRIGGER " + products + "_D AFTER DELETE ON PRODUC BEGIN INSERT INTO " + products + " (" +
               products + ", rowid, Des_prod) VALUES ('delete', old.rowid, old.Des_prod); END");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Outside writer(file(), false);
      c.write(writer);
      // (A check that fails leaves FTS5's read of the file open on that connection.)
      if (c.outOfStep) {
        ASSERT_NE(writer.check(products), "ok") << "the case leaves the index out of step";
      }
    }
    std::vector<std::string> steps;
    std::optional<db::Progress> checks;  // the last report of the indexes' check
    const db::Status st = db::createSchema(conn(), nullptr, nullptr, [&](const db::Progress& p) {
      if (steps.empty() || steps.back() != p.step) steps.push_back(p.step);
      if (p.step == "Comprobando los índices de trigramas") checks = p;
    });
    ASSERT_TRUE(st.ok()) << db::errorText(st);
    Outside outside(file(), false);
    for (const std::string& index : kIndexes) EXPECT_EQ(outside.check(index), "ok") << index;
    const Keys rows = outside.column("SELECT Cod_prod FROM PRODUC WHERE Des_prod LIKE 'ACME%' ORDER BY 1");
    EXPECT_EQ(found(outside, products, "ACME"), rows);
    const std::vector<std::string> objects = outside.column("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL");
    for (const std::string& sql : db::trigramStatements(*db::schema().table("PRODUC"), "Des_prod", db::Backend::Sqlite))
      EXPECT_EQ(std::count(objects.begin(), objects.end(), sql), 1) << "as this version makes it: " << sql;
    auto said = [&](const std::string& step) { return std::count(steps.begin(), steps.end(), step); };
    EXPECT_EQ(said("Creando el índice de trigramas de PRODUC.Des_prod"), 1);
    EXPECT_EQ(said("Creando el índice de trigramas de PRODUC.ProdCodAlt"), 0) << "the one in step stays";
    EXPECT_EQ(said("Comprobando los índices de trigramas"), 1);
    ASSERT_TRUE(checks);
    EXPECT_EQ(checks->done, checks->total) << "the count said to its end";
    EXPECT_GE(checks->total, 1) << "the one in step is checked";
    db().exec("DROP INDEX IF EXISTS OTRO_PRODUC");
    db().exec("DELETE FROM PRODUC");
    db().exec("DELETE FROM ZONAS");
    prepare();
  }
}

}  // namespace
