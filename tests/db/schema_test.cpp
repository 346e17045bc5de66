// The schema on both backends, the workstation registration and the init tool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>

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
};

TEST_P(Schema, CreatingItAgainKeepsTablesAndRows) {
  ASSERT_TRUE(db::createSchema(conn()).ok());
  for (const auto& table : db::schema().tables()) {
    SCOPED_TRACE(table.name);
    EXPECT_GE(db().scalar("SELECT COUNT(*) FROM " + table.name), 0);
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

// The tool on this test's database: a second run keeps what is there and adds the
// workstation it is given.
TEST_P(Schema, InitToolPreparesTheDatabase) {
  const auto& settings = db().settings();
  std::string command = QUORVEL_DBINIT;
  if (GetParam() == db::Backend::Sqlite) {
    std::string file = settings.connectionString.substr(settings.connectionString.find("Database=") + 9);
    command += " --sqlite " + file.substr(0, file.find(';'));
  } else {
    setenv("QUORVEL_TEST_DBINIT_PASSWORD", settings.password.c_str(), 1);
    command += " --dsn " + settings.dataSource + " --user " + settings.user +
               " --password-env QUORVEL_TEST_DBINIT_PASSWORD --schema " + settings.searchPath;
  }
  command += " --workstation CAJA3 > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(loginRow("CAJA3"), "CAJA3     |1|1");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGIN"), 2);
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
}

}  // namespace
