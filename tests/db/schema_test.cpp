// The schema on both backends, the workstation registration and the init tool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <cctype>
#include <map>
#include <stdexcept>

#include "db/schema.h"
#include "tests/db/dbtest.h"

namespace {

using db::Sql;
using db::Write;

class Schema : public dbtest::DatabaseTest {
 protected:
  std::string loginRow(std::string_view workstation) {
    auto& s = conn().declare({"TEST", "LOGIN"},
                             Sql("SELECT LogiWkSt, WkstUsua, SucuCod FROM LOGIN WHERE LogiWkSt = ?"),
                             Write::No, {{db::text(10)}, {db::text(10), db::integer(3), db::integer(3)}});
    s.set(1, workstation);
    if (!s.first().ok()) return "none";
    std::string row = s.text(1) + "|" + std::to_string(s.integer(2)) + "|" + std::to_string(s.integer(3));
    s.release();
    return row;
  }
  std::int64_t indexes(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return db().scalar(GetParam() == db::Backend::Sqlite
                           ? "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '" + name + "'"
                           : "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                             "indexname = '" + lower + "'");
  }
  // 0 when the statement runs, else its status code.
  int runs(const std::string& sql) {
    auto& s = conn().declare({"TEST", sql}, Sql(sql), Write::No, {{}, {db::integer(9)}});
    int code = s.first().code;
    s.release();
    return code == db::kNotFound ? db::kOk : code;
  }
};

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
  EXPECT_EQ(indexes("TUPG_1"), 1);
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
    EXPECT_EQ(indexes("TSTAMP_1"), 1);
    if (c.check) EXPECT_EQ(runs(c.check), db::kOk);
  }
  if (sqlite) EXPECT_NE(db().scalar("SELECT user_version FROM pragma_user_version"), 0) << "no stamp kept";
  // Another version's definitions are completed although the file is stamped.
  tables.add({"TSTAMP3", {{"Y", db::integer(3)}}, {"Y"}});
  ASSERT_TRUE(db::createSchema(conn(), tables).ok());
  EXPECT_EQ(runs("SELECT Y FROM TSTAMP3"), db::kOk);
}

TEST_P(Schema, AFailedSetUpLeavesNothingHalfMade) {
  db::Schema tables;
  tables.add({"TFIRST", {{"Code", db::integer(3)}}, {"Code"}});
  tables.add({"TBROKEN", {{"Code", db::integer(3)}, {"Select", db::integer(3)}}, {"Code"}});
  EXPECT_FALSE(db::createSchema(conn(), tables).ok());
  EXPECT_FALSE(conn().inTransaction());
  EXPECT_EQ(runs("SELECT Code FROM TFIRST"), db::kMissing) << "the table made before the failure is gone too";
  EXPECT_EQ(runs("SELECT UsuaCod FROM USUARI"), db::kOk);
}

TEST_P(Schema, CreatingItAgainKeepsTablesAndRows) {
  ASSERT_TRUE(db::createSchema(conn()).ok());
  for (const auto& table : db::schema().tables()) {
    SCOPED_TRACE(table.name);
    EXPECT_EQ(runs("SELECT COUNT(*) FROM " + table.name), db::kOk);
  }
  EXPECT_EQ(loginRow(testsupport::kWorkstation), "TESTWKST  |1|1");
}

TEST_P(Schema, KeysRejectDuplicates) {
  db().exec("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (10, 1, 2)");
  auto& s = conn().declare({"TEST", "RIGHT"}, Sql("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (10, 1, ?)"),
                           Write::Yes, {{db::integer(2)}, {}});
  s.set(1, std::int64_t{2});
  EXPECT_EQ(s.execute().code, db::kDuplicate);
  s.set(1, std::int64_t{3});
  EXPECT_TRUE(s.execute().ok());
  ASSERT_TRUE(conn().commit().ok());
}

TEST_P(Schema, RegisteringKeepsExistingRows) {
  db().exec("UPDATE USUARI SET UsuaNom = 'JEFE' WHERE UsuaCod = 1");
  ASSERT_TRUE(db::registerWorkstation(conn(), testsupport::kWorkstation).ok());
  ASSERT_TRUE(db::registerWorkstation(conn(), "CAJA2").ok());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USUARI WHERE UsuaNom = 'JEFE'"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGIN"), 2);
  EXPECT_EQ(loginRow("CAJA2"), "CAJA2     |1|1");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SUCU WHERE SucuCod = 1 AND SucuNom = 'CASA CENTRAL'"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM EMPRES WHERE Cod_empres = 0 AND Des_empres = 'QUORVEL'"), 1);
}

// A fresh database has the preferences row the colour proposal reads; one kept by
// another program keeps its values.
TEST_P(Schema, PreferenceRowsAreMadeOnlyWhenMissing) {
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SPRF"), 0) << "tests start without it";
  ASSERT_TRUE(db::createPreferenceRows(conn()).ok());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SPRF WHERE SPrfCod = 0 AND SprfColrUl = 0"), 1);
  db().exec("UPDATE SPRF SET SprfColrUl = 40 WHERE SPrfCod = 0");
  ASSERT_TRUE(db::createPreferenceRows(conn()).ok());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SPRF"), 1);
  EXPECT_EQ(db().scalar("SELECT SprfColrUl FROM SPRF WHERE SPrfCod = 0"), 40);
}

// The tool on this test's database: a second run keeps what is there and adds the
// workstation it is given.
TEST_P(Schema, InitToolPreparesTheDatabase) {
  std::string command = initTool();
  command += " --workstation CAJA3 > /dev/null";
  // As an earlier version left it: a table, an index and a column missing.
  db().exec("DROP TABLE GRUPOS");
  db().exec("DROP INDEX PRODUC_1");
  db().exec("ALTER TABLE LOGIN DROP COLUMN WksSeNr");
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(loginRow("CAJA3"), "CAJA3     |1|1");
  EXPECT_EQ(runs("SELECT COUNT(*) FROM GRUPOS"), db::kOk);
  EXPECT_EQ(runs("SELECT COUNT(*) FROM LOGIN WHERE WksSeNr = ''"), db::kOk);
  EXPECT_EQ(indexes("PRODUC_1"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SPRF WHERE SPrfCod = 0"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGIN"), 2);
  // The reference rows go to the embedded database only.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LISTA WHERE Cod_lista = 1"), GetParam() == db::Backend::Sqlite ? 1 : 0);
}

QUORVEL_ON_BACKENDS(Schema);

TEST(SchemaDeclaration, ALaterDeclarationCompletesATable) {
  db::Schema s;
  s.add({"PRODUC", {{"Cod_prod", db::integer(15)}, {"OrigNro", db::integer(2)}}, {"Cod_prod"}, {{"OrigNro"}}});
  s.add({"produc", {{"OrigNro", db::integer(2)}, {"ProdDesc", db::text(40)}}, {}, {{"OrigNro"}, {"ProdDesc"}}});
  const db::TableDef* t = s.table("Produc");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->columns.size(), 3u);
  EXPECT_EQ(t->column("proddesc")->spec.width, 40);
  EXPECT_EQ(t->key, (std::vector<std::string>{"Cod_prod"}));
  EXPECT_EQ(t->indexes.size(), 2u);
  EXPECT_EQ(s.table("NOSUCH"), nullptr);
  // One column meant two ways: the second must not be dropped unseen.
  EXPECT_THROW(s.add({"PRODUC", {{"OrigNro", db::integer(3)}}}), std::logic_error);
  EXPECT_THROW(s.add({"PRODUC", {{"ProdDesc", db::text(30)}}}), std::logic_error);
  EXPECT_NO_THROW(s.add({"PRODUC", {{"ProdDesc", db::text(40), true}}}));
}

}  // namespace
