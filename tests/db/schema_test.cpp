// The schema on both backends, the workstation registration and the init tool; the
// declarations and the embedded database's fingerprint.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/schema.h"
#include "tests/db/schematest.h"

namespace schematest {
namespace {

// A start on a database that has everything only reads it: it goes through while another
// workstation holds a write pending (on SQLite the file's write lock, on PostgreSQL the
// workstation's own row), and leaves nothing pending of its own.
TEST_P(Schema, AStartOnACompleteDatabaseWaitsForNobody) {
  ASSERT_TRUE(db::prepareDatabase(conn(), testsupport::kWorkstation).ok());
  auto other = db().second();
  ASSERT_TRUE(other);
  auto& hold = other->declare({"TEST", "HOLD"}, Sql("UPDATE LOGIN SET WksSeNr = 'OTRO' WHERE LogiWkSt = ?"), Write::Yes,
                              {{db::text(10)}, {}});
  hold.set(1, std::string_view(testsupport::kWorkstation));
  ASSERT_TRUE(hold.execute().ok());
  const db::Status status = db::prepareDatabase(conn(), testsupport::kWorkstation);
  EXPECT_TRUE(status.ok()) << db::errorText(status);
  EXPECT_FALSE(conn().inTransaction());
  ASSERT_TRUE(other->commit().ok());
  other.reset();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGIN WHERE WksSeNr = 'OTRO'"), 1);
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
  const auto productIndexes = indexesOf("PRODUC");
  // As an earlier version left it: a table, an index and a column missing.
  db().exec("DROP TABLE GRUPOS");
  db().exec("DROP INDEX PRODUC_1");
  db().exec("ALTER TABLE LOGIN DROP COLUMN WksSeNr");
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(loginRow("CAJA3"), "CAJA3     |1|1");
  EXPECT_EQ(runs("SELECT COUNT(*) FROM GRUPOS"), db::kOk);
  EXPECT_EQ(runs("SELECT COUNT(*) FROM LOGIN WHERE WksSeNr = ''"), db::kOk);
  EXPECT_EQ(indexesOf("PRODUC"), productIndexes);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SPRF WHERE SPrfCod = 0"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGIN"), 2);
  // The reference rows go to the embedded database only.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LISTA WHERE Cod_lista = 1"), GetParam() == db::Backend::Sqlite ? 1 : 0);
}

// The supplier status notes as the earlier upgrade left them, without their key, two notes
// of one supplier at one time: the tool names the key and the rows, keeps both, names the
// other program's index, and ends with status 3; once the rows differ it makes the key.
TEST_P(Schema, InitToolNamesTheNotesThatRepeatTheirKey) {
  const std::string command = initTool();
  auto run = [&](int& status) {
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
      char buf[4096];
      while (std::size_t k = fread(buf, 1, sizeof buf, p)) out.append(buf, k);
      status = pclose(p);
    }
    return out;
  };
  const std::string columns = GetParam() == db::Backend::Sqlite
                                  ? "Nro_acreed INTEGER NOT NULL DEFAULT 0, CueSCod INTEGER NOT NULL DEFAULT 0, "
                                    "ProvFeStat TEXT NOT NULL DEFAULT '0001-01-01 00:00:00'"
                                  : "Nro_acreed INTEGER NOT NULL DEFAULT 0, CueSCod SMALLINT NOT NULL DEFAULT 0, "
                                    "ProvFeStat TIMESTAMP(0) NOT NULL DEFAULT '0001-01-01 00:00:00'";
  db().exec("DROP TABLE ACRSTT");
  db().exec("CREATE TABLE ACRSTT (" + columns + ")");
  db().exec("CREATE INDEX ACRSTT_1 ON ACRSTT (CueSCod)");
  db().exec("CREATE INDEX NOTAS_FECHA ON ACRSTT (ProvFeStat)");
  db().exec("INSERT INTO ACRSTT (Nro_acreed, CueSCod, ProvFeStat) VALUES (7, 1, '2026-12-01 09:30:00'), "
            "(7, 2, '2026-12-01 09:30:00'), (8, 1, '2026-12-01 09:30:00')");
  int status = -1;
  std::string out = run(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << out;
  EXPECT_NE(out.find(": La tabla ACRSTT queda sin la clave (Nro_acreed, ProvFeStat): la repiten estas filas "
                     "(Nro_acreed, ProvFeStat): 7, 2026-12-01 09:30:00 (2 filas)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(": El índice NOTAS_FECHA de la tabla ACRSTT (PROVFESTAT) no es de este programa: queda como está\n"),
            std::string::npos)
      << out;
  EXPECT_TRUE(shapes()["ACRSTT"].key.empty());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACRSTT"), 3);

  db().exec("UPDATE ACRSTT SET ProvFeStat = '2026-12-01 09:30:01' WHERE CueSCod = 2");
  out = run(status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(shapes()["ACRSTT"].key, (std::vector<std::string>{"NRO_ACREED", "PROVFESTAT"}));
  EXPECT_EQ(shapes()["ACRSTT"].indexes, (std::vector<std::string>{"CUESCOD", "PROVFESTAT"}));
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACRSTT"), 3);
}

QUORVEL_ON_BACKENDS(Schema);

// The embedded database's stamp is the declarations' fingerprint, which holds each table's
// statements: so everything a completion makes, on an empty file, is what those
// statements make. Anything the completion would make besides must go into them, or a
// change to it would never reach a stamped file.
TEST(SchemaFingerprint, ACompletionMakesWhatTheTablesStatementsMake) {
  auto objects = [](const std::string& file, bool complete) {
    std::remove(file.c_str());
    db::Status status;
    auto c = db::Connection::open(db::embeddedSettings(file), status);
    EXPECT_TRUE(c) << db::errorText(status);
    std::vector<std::string> out;
    if (!c) return out;
    if (complete) {
      EXPECT_TRUE(db::createSchema(*c).ok());
    } else {
      for (const db::TableDef& table : db::schema().tables())
        for (const std::string& sql : db::tableStatements(table, db::Backend::Sqlite))
          EXPECT_TRUE(c->executeDirect(sql).ok()) << sql;
      for (const db::TableDef& table : db::schema().tables())
        for (const std::string& text : table.trigrams)
          for (const std::string& sql : db::trigramStatements(table, text, db::Backend::Sqlite))
            EXPECT_TRUE(c->executeDirect(sql).ok()) << sql;
      EXPECT_TRUE(c->commit().ok());
    }
    auto& s = c->declare({"TEST", "OBJECTS"},
                         Sql("SELECT type || ' ' || name || ' ON ' || tbl_name FROM sqlite_master ORDER BY 1"),
                         Write::No, {{}, {db::text(0)}});
    {
      db::Cursor cursor(s);
      for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch())
        out.emplace_back(db::rtrim(s.text(1)));
    }
    c.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
    return out;
  };
  const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string stem = dir + "/quorvel-fingerprint-" + std::to_string(getpid());
  const std::vector<std::string> made = objects(stem + "-a.db", true);
  EXPECT_GT(made.size(), db::schema().tables().size());
  EXPECT_EQ(made, objects(stem + "-b.db", false));
}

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
}  // namespace schematest
