// An upgrade of the schema on both backends: what earlier versions, earlier layouts and
// other programs left is brought to the definition, keys and indexes by their columns, rows
// kept; an upgrade cut short or asked to stop leaves the database as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "db/schema.h"
#include "tests/db/schematest.h"

namespace schematest {
namespace {

// A database made by an earlier version, or by a start cut short, is completed: the
// missing table, the columns with their empty values (NOT NULL) and the index.
TEST_P(Schema, AnOlderDatabaseIsCompleted) {
  db::Schema older;
  older.add({"TUPG", {{"Code", db::integer(3)}, {"Name", db::text(10)}}, {"Code"}});
  ASSERT_TRUE(db::createSchema(conn(), older).ok());
  db().exec("INSERT INTO TUPG (Code, Name) VALUES (1, 'UNO')");

  db::Schema newer;
  newer.add({"TUPG",
             {{"Code", db::integer(3)}, {"Name", db::text(10)}, {"Amount", db::decimal(9, 2)}, {"Day", db::date()},
              {"Qty", db::integer(5)}, {"Note", db::text(20)}},
             {"Code"},
             {{"Note"}}});
  newer.add({"TUPGNEW", {{"X", db::integer(3)}}, {"X"}});
  ASSERT_TRUE(db::createSchema(conn(), newer).ok());
  ASSERT_TRUE(db::createSchema(conn(), newer).ok()) << "a second start finds nothing to do";

  auto& s = conn().declare({"TEST", "UPG"}, Sql("SELECT Name, Amount, Day, Qty, Note FROM TUPG WHERE Code = 1"),
                           Write::No, {{}, {db::text(10), db::decimal(9, 2), db::date(), db::integer(5), db::text(20)}});
  ASSERT_TRUE(s.first().ok()) << db::errorText(s.status());
  EXPECT_EQ(s.text(1), db::fit("UNO", 10)) << "the old row keeps its values";
  EXPECT_EQ(s.decimal(2).toString(), "0.00");
  EXPECT_TRUE(s.date(3).isEmpty());
  EXPECT_EQ(s.integer(4), 0);
  EXPECT_EQ(s.text(5), std::string(20, ' '));
  s.release();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TUPG WHERE Day = '0001-01-01' AND Note = ''"), 1);
  auto& nulls = conn().declare({"TEST", "UPGNULL"}, Sql("INSERT INTO TUPG (Code, Note) VALUES (2, NULL)"),
                               Write::Yes, {});
  EXPECT_EQ(nulls.execute().code, db::kReferential) << "added columns are NOT NULL";
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_EQ(indexesOf("TUPG"), std::vector<std::string>{"NOTE"});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TUPGNEW"), 0);
}

// FOLDER.Cod_modelo was a number in earlier versions: a start makes it the text it is,
// each folder keeping its model as digits, and 0 (none) becoming the blank code.
TEST_P(Schema, AnEarlierNumericModelCodeBecomesTextAndTheFoldersStay) {
  db().exec("DROP TABLE FOLDER");
  db::Schema older;
  older.add({"FOLDER",
             {{"CarpTipo", db::text(4)}, {"CarpNro", db::integer(9)}, {"Cod_modelo", db::integer(9)},
              {"ModeAnio", db::integer(4)}},
             {"CarpTipo", "CarpNro"},
             {{"Cod_modelo"}}});
  ASSERT_TRUE(db::createSchema(conn(), older).ok());
  db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro, Cod_modelo, ModeAnio) VALUES ('TRUV', 1, 0, 0)");
  db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro, Cod_modelo, ModeAnio) VALUES ('OBRA', 7, 4711, 1998)");

  ASSERT_TRUE(db::createSchema(conn()).ok());
  ASSERT_TRUE(db::createSchema(conn()).ok()) << "a second start finds nothing to do";
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FOLDER"), 2);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FOLDER WHERE CarpTipo = 'TRUV' AND Cod_modelo = ''"), 1);
  auto& s = conn().declare({"TEST", "FOLDERMODEL"},
                           Sql("SELECT Cod_modelo, ModeAnio FROM FOLDER WHERE Cod_modelo = ? AND ModeAnio = ?"),
                           Write::No, {{db::text(15), db::integer(4)}, {db::text(15), db::integer(4)}});
  s.set(1, std::string_view("4711"));
  s.set(2, std::int64_t{1998});
  ASSERT_TRUE(s.first().ok()) << db::errorText(s.status());
  EXPECT_EQ(s.text(1), db::fit("4711", 15));
  s.release();
  // Now a text like any other: blank by default, never NULL, and letters fit in it.
  db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpPlaCPr) VALUES ('NUEV', 2, 0)");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FOLDER WHERE CarpNro = 2 AND Cod_modelo = ''"), 1);
  db().exec("UPDATE FOLDER SET Cod_modelo = 'FIAT UNO' WHERE CarpNro = 2");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FOLDER WHERE Cod_modelo = 'FIAT UNO'"), 1);
  auto& nulls = conn().declare({"TEST", "FOLDERNULL"},
                               Sql("INSERT INTO FOLDER (CarpTipo, CarpNro, Cod_modelo) VALUES ('NULO', 3, NULL)"),
                               Write::Yes, {});
  EXPECT_EQ(nulls.execute().code, db::kReferential);
  ASSERT_TRUE(conn().commit().ok());
}

// A database of the first version's shape (FOLDER's plan columns were wider numbers, its
// model code a number) ends, after the upgrade, column for column as a fresh one: each
// column's type, NOT NULL and default as the catalogue describes them; every row kept.
TEST_P(Schema, AnUpgradedDatabaseHasTheColumnsOfAFreshOne) {
  std::map<std::string, db::ColumnInfo> fresh, upgraded;
  ASSERT_TRUE(db::describeColumns(conn(), fresh).ok());
  db().exec("DROP TABLE FOLDER");
  db::Schema older;
  older.add({"FOLDER",
             {{"CarpTipo", db::text(4)}, {"CarpNro", db::integer(9)}, {"CarpFch2", db::date()},
              {"CarpPlaCPr", db::integer(9)}, {"CarpPlaCAc", db::integer(9)}, {"Cod_modelo", db::integer(9)},
              {"ModeAnio", db::integer(4)}},
             {"CarpTipo", "CarpNro"}});
  ASSERT_TRUE(db::createSchema(conn(), older).ok());
  db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpPlaCPr, CarpPlaCAc, Cod_modelo) VALUES "
            "('TRUV', 1, 30, 60, 0), ('KDL', 1, 999, -999, 12)");
  std::vector<std::string> kept{"not cleared"};
  ASSERT_TRUE(db::createSchema(conn(), &kept).ok());
  EXPECT_TRUE(kept.empty()) << ::testing::PrintToString(kept);
  ASSERT_TRUE(db::describeColumns(conn(), upgraded).ok());
  for (const auto& [column, info] : fresh) {
    SCOPED_TRACE(column);
    ASSERT_TRUE(upgraded.count(column));
    EXPECT_EQ(upgraded[column].type, info.type);
    EXPECT_EQ(upgraded[column].notNull, info.notNull);
    EXPECT_EQ(upgraded[column].defaultValue, info.defaultValue);
  }
  EXPECT_EQ(upgraded.size(), fresh.size());
  EXPECT_EQ(fresh["FOLDER.CARPPLACPR"].type, GetParam() == db::Backend::Postgres ? "SMALLINT" : "INTEGER");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FOLDER WHERE CarpTipo = 'TRUV' AND CarpPlaCPr = 30 AND CarpPlaCAc = 60 "
                        "AND Cod_modelo = ''"),
            1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FOLDER WHERE CarpTipo = 'KDL' AND CarpPlaCPr = 999 AND "
                        "CarpPlaCAc = -999 AND Cod_modelo = '12'"),
            1);
}

// The statements with which the program at that commit made a fresh database
// (tests/db/layouts/snapshot.sh).
std::vector<std::string> layout(const std::string& commit, db::Backend backend) {
  std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/tests/db/layouts/" + commit +
                   (backend == db::Backend::Sqlite ? ".sqlite.sql" : ".postgres.sql"));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// A database of each layout the program has had, one row in every table, ends after the
// upgrade table for table as a fresh one: columns, primary key and indexes; no row lost.
TEST_P(Schema, AnEarlierLayoutUpgradesToTheSchemaOfAFreshOne) {
  const auto fresh = shapes();
  for (const char* commit : {"2ec2df5", "84f7479", "5f74584"}) {
    SCOPED_TRACE(commit);
    for (const auto& [table, shape] : shapes()) db().exec("DROP TABLE " + table);
    const auto statements = layout(commit, GetParam());
    ASSERT_FALSE(statements.empty());
    std::vector<std::string> tables;
    for (const std::string& sql : statements) {
      db().exec(sql);
      const std::string create = "CREATE TABLE IF NOT EXISTS ";
      if (sql.starts_with(create)) tables.push_back(sql.substr(create.size(), sql.find(' ', create.size()) - create.size()));
    }
    for (const std::string& table : tables) db().exec("INSERT INTO " + table + " DEFAULT VALUES");

    std::vector<std::string> kept{"not cleared"};
    ASSERT_TRUE(db::createSchema(conn(), &kept).ok());
    EXPECT_TRUE(kept.empty()) << ::testing::PrintToString(kept);
    const auto upgraded = shapes();
    for (const auto& [table, shape] : fresh) {
      SCOPED_TRACE(table);
      auto it = upgraded.find(table);
      ASSERT_NE(it, upgraded.end());
      EXPECT_EQ(it->second.columns, shape.columns);
      EXPECT_EQ(it->second.key, shape.key);
      EXPECT_EQ(it->second.indexes, shape.indexes);
    }
    EXPECT_EQ(upgraded.size(), fresh.size());
    for (const std::string& table : tables) EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + table), 1) << table;
  }
}

// Indexes are compared by their columns and uniqueness: this program's own are dropped when
// the definition no longer has them, renamed where they moved, made again where unique;
// the missing are made; another program's stays, serves, and is named.
TEST_P(Schema, IndexesAreBroughtToTheDefinitionByTheirColumns) {
  db::Schema older, newer;
  const std::vector<db::ColumnDef> columns{
      {"A", db::integer(3)}, {"B", db::integer(3)}, {"C", db::integer(3)}, {"D", db::integer(3)}, {"E", db::integer(3)}};
  // TIDX_5 repeats TIDX_2, as a numbering that moved left it.
  older.add({"TIDX", columns, {"A"}, {{"A"}, {"B"}, {"C"}, {"D"}, {"B"}}});
  newer.add({"TIDX", columns, {"A"}, {{"B"}, {"A", "B"}, {"C"}, {"E"}}});
  ASSERT_TRUE(db::createSchema(conn(), older).ok());
  db().exec("DROP INDEX TIDX_3");
  db().exec("CREATE UNIQUE INDEX TIDX_3 ON TIDX (C)");
  db().exec("CREATE INDEX OTHER_E ON TIDX (E)");
  db().exec("INSERT INTO TIDX (A, B, C) VALUES (1, 1, 1), (2, 1, 2)");

  std::vector<std::string> kept, notes;
  ASSERT_TRUE(db::createSchema(conn(), newer, &kept, &notes).ok());
  EXPECT_TRUE(kept.empty()) << ::testing::PrintToString(kept);
  EXPECT_EQ(notes, std::vector<std::string>{"El índice OTHER_E de la tabla TIDX (E) no es de este programa: queda como está"});
  std::map<std::string, db::KeysInfo> keys;
  ASSERT_TRUE(db::describeKeys(conn(), keys).ok());
  std::map<std::string, std::pair<std::vector<std::string>, bool>> byName;
  for (const db::IndexInfo& index : keys["TIDX"].indexes) byName[index.name] = {index.columns, index.unique};
  using Columns = std::vector<std::string>;
  const std::map<std::string, std::pair<Columns, bool>> expected{{"TIDX_1", {{"B"}, false}},
                                                                 {"TIDX_2", {{"A", "B"}, false}},
                                                                 {"TIDX_3", {{"C"}, false}},
                                                                 {"OTHER_E", {{"E"}, false}}};
  EXPECT_EQ(byName, expected) << "the definition's fourth index is served by the other program's";
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TIDX"), 2);
  ASSERT_TRUE(db::createSchema(conn(), newer, &kept, &notes).ok());
  keys.clear();
  ASSERT_TRUE(db::describeKeys(conn(), keys).ok());
  EXPECT_EQ(keys["TIDX"].indexes.size(), 4u) << "a second start finds nothing to do";
}

// An index a text is searched by is in character-code order: on PostgreSQL its column in
// "C" unless the column is so already; the same columns in another order are made again in
// this one, and back. SQLite's RTRIM columns compare by code already: one index serves.
TEST_P(Schema, ASearchedTextsIndexIsInCharacterCodeOrder) {
  const std::vector<db::ColumnDef> columns{{"Code", db::integer(3)}, {"Name", db::text(10)}, {"Key", db::text(4), true}};
  db::Schema plain, searched;
  plain.add({"TSRCH", columns, {"Code"}, {{"Name"}, {"Key"}}});
  searched.add({"TSRCH", columns, {"Code"}, {db::searched("Name"), db::searched("Key")}});
  const bool pg = GetParam() == db::Backend::Postgres;
  const std::vector<std::string> inCodeOrder{"KEY", pg ? "bytes NAME" : "NAME"}, asPlain{"KEY", "NAME"};
  for (const auto& [name, first, then, expected] :
       {std::tuple{"fresh", &searched, &searched, inCodeOrder}, std::tuple{"upgraded", &plain, &searched, inCodeOrder},
        std::tuple{"upgraded back", &searched, &plain, asPlain}}) {
    SCOPED_TRACE(name);
    db().exec("DROP TABLE IF EXISTS TSRCH");
    ASSERT_TRUE(db::createSchema(conn(), *first).ok());
    db().exec("INSERT INTO TSRCH (Code, Name, Key) VALUES (1, 'UNO', 'A')");
    std::vector<std::string> kept, notes;
    ASSERT_TRUE(db::createSchema(conn(), *then, &kept, &notes).ok());
    EXPECT_TRUE(kept.empty() && notes.empty()) << ::testing::PrintToString(kept) << ::testing::PrintToString(notes);
    EXPECT_EQ(indexesOf("TSRCH"), expected);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TSRCH"), 1);
  }
}

// A primary key the definition gained is made on upgrade (SQLite: the table made again
// with its rows; another program's index kept). Where stored rows repeat it, the table
// keeps the key it had and the upgrade names the key and the rows; once they are put
// right, the next upgrade makes it.
TEST_P(Schema, APrimaryKeyIsMadeWhenNoStoredRowsRepeatIt) {
  struct Case {
    const char* name;
    std::vector<std::string> olderKey;
    std::vector<db::ColumnDef> olderColumns;
    const char* rows;
    const char* refused;  // the upgrade's text while the rows repeat the key; null: none repeat
    const char* fix;
  };
  const std::vector<db::ColumnDef> all{{"Code", db::integer(6)}, {"At", db::dateTime()}, {"Note", db::text(8)}};
  const std::vector<Case> cases{
      {"no key, rows apart", {}, all,
       "(1, '2026-05-01 10:00:00', 'A'), (1, '2026-05-01 11:00:00', 'B'), (2, '2026-05-01 10:00:00', 'C')",
       nullptr, nullptr},
      {"a shorter key", {"Code"}, all, "(1, '2026-05-01 10:00:00', 'A'), (2, '2026-05-01 10:00:00', 'C')", nullptr,
       nullptr},
      {"no key, two rows at one time", {}, all,
       "(1, '2026-05-01 10:00:00', 'A'), (1, '2026-05-01 10:00:00', 'B'), (2, '2026-05-01 10:00:00', 'C')",
       "La tabla TKEY queda sin la clave (Code, At): la repiten estas filas (Code, At): 1, 2026-05-01 10:00:00 (2 "
       "filas)",
       "UPDATE TKEY SET At = '2026-05-01 10:00:01' WHERE Note = 'B'"},
      {"the key's time is new", {}, {{"Code", db::integer(6)}, {"Note", db::text(8)}}, "(1, 'A'), (1, 'B'), (2, 'C')",
       "La tabla TKEY queda sin la clave (Code, At): la repiten estas filas (Code): 1 (2 filas)",
       "UPDATE TKEY SET At = '2026-05-01 10:00:01' WHERE Note = 'B'"},
      {"the whole key is new", {}, {{"Note", db::text(8)}}, "('A'), ('B')",
       "La tabla TKEY queda sin la clave (Code, At): la repiten sus 2 filas", "UPDATE TKEY SET Code = 1 WHERE Note = 'A'"},
  };
  db::Schema newer;
  newer.add({"TKEY", all, {"Code", "At"}, {{"Note"}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DROP TABLE IF EXISTS TKEY");
    db::Schema older;
    older.add({"TKEY", c.olderColumns, c.olderKey, {{"Note"}}});
    ASSERT_TRUE(db::createSchema(conn(), older).ok());
    std::string names;
    for (const auto& column : c.olderColumns) names += (names.empty() ? "" : ", ") + column.name;
    db().exec("INSERT INTO TKEY (" + names + ") VALUES " + c.rows);
    db().exec("CREATE UNIQUE INDEX OTHER_NOTE ON TKEY (Note)");
    const std::int64_t rows = db().scalar("SELECT COUNT(*) FROM TKEY");

    std::vector<std::string> kept, notes;
    ASSERT_TRUE(db::createSchema(conn(), newer, &kept, &notes).ok());
    if (c.refused) {
      EXPECT_EQ(kept, std::vector<std::string>{c.refused});
      EXPECT_EQ(shapes()["TKEY"].key, std::vector<std::string>{}) << "the table keeps the key it had";
      EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TKEY"), rows);
      db().exec(c.fix);
      ASSERT_TRUE(db::createSchema(conn(), newer, &kept).ok());
    }
    EXPECT_TRUE(kept.empty()) << ::testing::PrintToString(kept);
    const Shape shape = shapes()["TKEY"];
    EXPECT_EQ(shape.key, (std::vector<std::string>{"CODE", "AT"}));
    EXPECT_EQ(shape.indexes, (std::vector<std::string>{"NOTE", "unique NOTE"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TKEY"), rows) << "every row kept";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TKEY WHERE Code = 1 AND Note = 'A'"), 1);
    auto& twice = conn().declare({"TEST", "TKEYTWICE"},
                                 Sql("INSERT INTO TKEY (Code, At, Note) SELECT Code, At, 'Z' FROM TKEY WHERE Note = 'A'"),
                                 Write::Yes, {});
    EXPECT_EQ(twice.execute().code, db::kDuplicate);
    ASSERT_TRUE(conn().commit().ok());
  }
}

// Another program's unique key, part of the table's own definition, outlives the table
// being made again for its primary key (SQLite).
TEST_P(Schema, AnotherProgramsUniqueKeyStaysWithTheTable) {
  db().exec("CREATE TABLE TUNQ (Code INTEGER NOT NULL DEFAULT 0, Other INTEGER NOT NULL DEFAULT 0, UNIQUE (Other))");
  db().exec("INSERT INTO TUNQ (Code, Other) VALUES (1, 10), (2, 20)");
  db::Schema tables;
  tables.add({"TUNQ", {{"Code", db::integer(9)}, {"Other", db::integer(9)}}, {"Code"}});
  std::vector<std::string> kept, notes;
  ASSERT_TRUE(db::createSchema(conn(), tables, &kept, &notes).ok());
  EXPECT_TRUE(kept.empty()) << ::testing::PrintToString(kept);
  EXPECT_EQ(notes.size(), 1u) << ::testing::PrintToString(notes);
  const Shape shape = shapes()["TUNQ"];
  EXPECT_EQ(shape.key, std::vector<std::string>{"CODE"});
  EXPECT_EQ(shape.indexes, std::vector<std::string>{"unique OTHER"});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TUNQ"), 2);
}

// An upgrade cut short between two statements (in the middle of a table made again on
// SQLite) leaves the database as it was, and the next one completes it, every row kept.
TEST_P(Schema, AnUpgradeKilledHalfWayIsCompletedByTheNext) {
  db::Schema older, newer;
  older.add({"TCUT", {{"Code", db::integer(9)}, {"Amount", db::decimal(10, 3)}}, {}, {{"Amount"}}});
  newer.add({"TCUT", {{"Code", db::integer(9)}, {"Amount", db::decimal(8, 2)}, {"Note", db::text(4)}}, {"Code"},
             {{"Note"}, {"Code", "Amount"}}});
  const db::Backend backend = GetParam();
  for (std::size_t stop : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(stop);
    db().exec("DROP TABLE IF EXISTS TCUT");
    ASSERT_TRUE(db::createSchema(conn(), older).ok());
    db().exec("INSERT INTO TCUT (Code, Amount) VALUES (1, 1.5), (2, 22.25), (3, 0)");
    const auto before = shapes()["TCUT"];
    EXPECT_EXIT(
        {
          db::Status status;
          auto other = db::Connection::open(db().settings(), status);
          if (!other) std::_Exit(1);
          db::setUpgradeStatementHook([stop](std::size_t executed) {
            if (executed == stop) std::_Exit(9);
          });
          (void)db::createSchema(*other, newer);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(9), "");
    if (backend == db::Backend::Postgres) {
      // The killed workstation's session goes when the server sees it gone: wait for its lock.
      ASSERT_TRUE(conn().executeDirect("SET LOCAL lock_timeout = '20s'").ok());
      ASSERT_TRUE(conn().executeDirect("LOCK TABLE TCUT IN ACCESS EXCLUSIVE MODE").ok());
      ASSERT_TRUE(conn().commit().ok());
    }
    EXPECT_EQ(shapes()["TCUT"].columns, before.columns) << "nothing half made";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TCUT"), 3);

    std::vector<std::string> kept;
    ASSERT_TRUE(db::createSchema(conn(), newer, &kept).ok());
    EXPECT_TRUE(kept.empty()) << ::testing::PrintToString(kept);
    const Shape shape = shapes()["TCUT"];
    EXPECT_EQ(shape.key, std::vector<std::string>{"CODE"});
    EXPECT_EQ(shape.indexes, (std::vector<std::string>{"CODE, AMOUNT", "NOTE"}));
    EXPECT_EQ(shape.columns.at("AMOUNT").substr(0, 12), "NUMERIC(8,2)");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TCUT WHERE (Code = 1 AND Amount = 1.5) OR (Code = 2 AND Amount = 22.25) "
                          "OR (Code = 3 AND Amount = 0 AND Note = '')"),
              3);
  }
}

// An upgrade asked to stop (the session ends while the program opens the database) runs no
// statement after the one it was asked at, leaves the database as it was, and the next one
// completes it.
TEST_P(Schema, AnUpgradeAskedToStopStopsThereAndUndoesItsWork) {
  db::Schema older, newer;
  older.add({"TCUT", {{"Code", db::integer(9)}, {"Amount", db::decimal(10, 3)}}, {}, {{"Amount"}}});
  newer.add({"TCUT", {{"Code", db::integer(9)}, {"Amount", db::decimal(8, 2)}, {"Note", db::text(4)}}, {"Code"},
             {{"Note"}, {"Code", "Amount"}}, {"Note"}});
  for (std::size_t stop : {1u, 2u, 3u, 5u}) {
    SCOPED_TRACE(stop);
    if (GetParam() == db::Backend::Sqlite) {  // the trigram index's tables; on PostgreSQL an index of TCUT
      db().exec("DROP TABLE IF EXISTS TCUT_NOTE_TRGM");
      db().exec("DROP TABLE IF EXISTS TCUT_NOTE_TRGM_OLD");
    }
    db().exec("DROP TABLE IF EXISTS TCUT");
    ASSERT_TRUE(db::createSchema(conn(), older).ok());
    db().exec("INSERT INTO TCUT (Code, Amount) VALUES (1, 1.5), (2, 22.25), (3, 0)");
    const auto before = shapes();
    std::size_t executed = 0;
    db::setUpgradeStatementHook([&](std::size_t n) { executed = n; });
    const db::Status st = db::createSchema(conn(), newer, nullptr, nullptr, {}, [&] { return executed >= stop; });
    db::setUpgradeStatementHook({});
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(executed, stop) << "no statement after the stop was asked";
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(shapes(), before) << "nothing half made";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TCUT"), 3);

    ASSERT_TRUE(db::createSchema(conn(), newer).ok());
    EXPECT_EQ(shapes()["TCUT"].key, std::vector<std::string>{"CODE"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TCUT WHERE (Code = 1 AND Amount = 1.5) OR (Code = 2 AND Amount = 22.25) "
                          "OR (Code = 3 AND Amount = 0 AND Note = '')"),
              3);
  }
}

// A column whose stored values do not fit its current type keeps its type, and the upgrade
// names the column and the rows; the other columns are brought to theirs. Once the rows
// are put right, the next upgrade does the rest.
TEST_P(Schema, ValuesThatDoNotFitKeepTheirColumnAndAreNamed) {
  const bool pg = GetParam() == db::Backend::Postgres;
  db::Schema older, newer;
  older.add({"TFIT",
             {{"Code", db::integer(9)}, {"Small", db::integer(9)}, {"Amount", db::decimal(10, 3)},
              {"Name", db::text(10)}, {"Num", db::integer(9)}},
             {"Code"}});
  newer.add({"TFIT",
             {{"Code", db::integer(9)}, {"Small", db::integer(4)}, {"Amount", db::decimal(6, 2)},
              {"Name", db::text(4)}, {"Num", db::text(3)}},
             {"Code"}});
  ASSERT_TRUE(db::createSchema(conn(), older).ok());
  db().exec("INSERT INTO TFIT (Code, Small, Amount, Name, Num) VALUES (1, 7, 12.5, 'ABCD', 42), "
            "(2, 40000, 1.5, 'ABCDEFGH', 99), (3, 8, 1.234, 'AB', 0)");
  std::vector<std::string> kept;
  ASSERT_TRUE(db::createSchema(conn(), newer, &kept).ok());
  std::vector<std::string> expected;
  if (pg)
    expected.push_back("La columna TFIT.Small queda como INTEGER y no como SMALLINT: no caben los valores de estas "
                       "filas (Code, Small): 2, 40000");
  expected.push_back(std::string("La columna TFIT.Amount queda como NUMERIC(10,3) y no como NUMERIC(6,2): no caben los "
                                 "valores de estas filas (Code, Amount): 3, 1.234"));
  if (pg)
    expected.push_back("La columna TFIT.Name queda como CHARACTER(10) y no como CHARACTER(4): no caben los valores de "
                       "estas filas (Code, Name): 2, ABCDEFGH");
  EXPECT_EQ(kept, expected);
  std::map<std::string, db::ColumnInfo> columns;
  ASSERT_TRUE(db::describeColumns(conn(), columns).ok());
  EXPECT_EQ(columns["TFIT.NUM"].type, catalogueType(*newer.table("TFIT")->column("Num"), GetParam()))
      << "the column whose values fit is converted meanwhile";
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TFIT"), 3);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TFIT WHERE Amount = 1.234 AND Num = ''"), 1) << "nothing cut";

  std::vector<std::string> again;
  ASSERT_TRUE(db::createSchema(conn(), newer, &again).ok());
  EXPECT_EQ(again, expected) << "named again at the next start";

  db().exec("UPDATE TFIT SET Small = 4000, Name = 'ABCD' WHERE Code = 2");
  db().exec("UPDATE TFIT SET Amount = 1.23 WHERE Code = 3");
  ASSERT_TRUE(db::createSchema(conn(), newer, &kept).ok());
  EXPECT_TRUE(kept.empty()) << ::testing::PrintToString(kept);
  columns.clear();
  ASSERT_TRUE(db::describeColumns(conn(), columns).ok());
  for (const db::ColumnDef& c : newer.table("TFIT")->columns) {
    std::string key = "TFIT." + c.name;
    for (char& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(columns[key].type, catalogueType(c, GetParam())) << c.name;
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TFIT WHERE Code = 1 AND Small = 7 AND Amount = 12.5 AND "
                        "Name = 'ABCD' AND Num = '42'"),
            1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TFIT WHERE Code = 2 AND Small = 4000 AND Num = '99'"), 1);
}

// A database completed once is not read column by column at every start; what another
// program changes in it since (a table, a column, an index gone) is completed again.
TEST_P(Schema, WhatAnotherProgramTookAwayIsCompletedAtTheNextStart) {
  const bool sqlite = GetParam() == db::Backend::Sqlite;
  db::Schema tables;
  tables.add({"TSTAMP", {{"Code", db::integer(3)}, {"Name", db::text(10)}, {"Note", db::text(5)}}, {"Code"}, {{"Name"}}});
  tables.add({"TSTAMP2", {{"X", db::integer(3)}}, {"X"}});
  struct Case {
    const char* change;
    const char* check;  // runs once the database is complete again
  };
  const std::vector<Case> cases = {
      {"DROP INDEX TSTAMP_1", nullptr},
      {"DROP TABLE TSTAMP2", "SELECT X FROM TSTAMP2"},
      {"ALTER TABLE TSTAMP DROP COLUMN Note", "SELECT Note FROM TSTAMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ASSERT_TRUE(db::createSchema(conn(), tables).ok());
    ASSERT_TRUE(db::createSchema(conn(), tables).ok()) << "a start with nothing to do";
    db().exec(c.change);
    ASSERT_TRUE(conn().commit().ok());
    ASSERT_TRUE(db::createSchema(conn(), tables).ok());
    EXPECT_EQ(indexesOf("TSTAMP"), std::vector<std::string>{"NAME"});
    if (c.check) { EXPECT_EQ(runs(c.check), db::kOk); }
  }
  if (sqlite) { EXPECT_NE(db().scalar("SELECT user_version FROM pragma_user_version"), 0) << "no stamp kept"; }
  // Another version's definitions are completed although the file is stamped.
  tables.add({"TSTAMP3", {{"Y", db::integer(3)}}, {"Y"}});
  ASSERT_TRUE(db::createSchema(conn(), tables).ok());
  EXPECT_EQ(runs("SELECT Y FROM TSTAMP3"), db::kOk);
}

// What the declarations say since the last completion is completed, the file's stamp
// notwithstanding: each change to a table's declaration, on a database completed (and on
// SQLite stamped) under the one before, its row kept.
TEST_P(Schema, ADeclarationChangedSinceTheLastCompletionIsCompleted) {
  const bool sqlite = GetParam() == db::Backend::Sqlite;
  auto base = [](const char* name) {
    return db::TableDef{name, {{"Code", db::integer(3)}, {"Name", db::text(10)}, {"Qty", db::integer(3)}}, {"Code"}};
  };
  struct Case {
    const char* what;
    const char* table;
    std::function<void(db::TableDef&)> change;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"a new column", "TDECLCOL", [](db::TableDef& t) { t.columns.push_back({"Note", db::text(5)}); },
       [&] { EXPECT_EQ(runs("SELECT Note FROM TDECLCOL WHERE Note = ''"), db::kOk); }},
      {"a new index", "TDECLIDX", [](db::TableDef& t) { t.indexes.push_back({"Name", "Qty"}); },
       [&] { EXPECT_EQ(indexesOf("TDECLIDX"), std::vector<std::string>{"NAME, QTY"}); }},
      {"another type", "TDECLTYP", [](db::TableDef& t) { t.columns[2].spec = db::text(5); },
       [&] {
         std::map<std::string, db::ColumnInfo> columns;
         ASSERT_TRUE(db::describeColumns(conn(), columns).ok());
         EXPECT_EQ(columns["TDECLTYP.QTY"].type, db::catalogueType({"Qty", db::text(5)}, GetParam()));
       }},
      {"another key", "TDECLKEY", [](db::TableDef& t) { t.key = {"Code", "Name"}; },
       [&] { EXPECT_EQ(shapes()["TDECLKEY"].key, (std::vector<std::string>{"CODE", "NAME"})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::Schema before, after;
    before.add(base(c.table));
    db::TableDef changed = base(c.table);
    c.change(changed);
    after.add(changed);
    ASSERT_TRUE(db::createSchema(conn(), before).ok());
    ASSERT_TRUE(db::createSchema(conn(), before).ok()) << "a start with nothing to do";
    if (sqlite) { ASSERT_NE(db().scalar("SELECT user_version FROM pragma_user_version"), 0) << "stamped"; }
    db().exec(std::string("INSERT INTO ") + c.table + " (Code, Name, Qty) VALUES (1, 'UNO', 7)");
    ASSERT_TRUE(db::createSchema(conn(), after).ok());
    c.check();
    EXPECT_EQ(db().scalar(std::string("SELECT COUNT(*) FROM ") + c.table + " WHERE Code = 1 AND Name = 'UNO'"), 1);
  }
}

}  // namespace
}  // namespace schematest
