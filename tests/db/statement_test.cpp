// Statements: declaration, cursors, bounds, status codes and the shared transaction.
#include <gtest/gtest.h>

#include "tests/db/dbtest.h"

namespace {

using db::Sql;
using db::Write;

class Statements : public dbtest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (!ready()) return;
    db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (1, 'UNO')");
    db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (2, 'DOS')");
    db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (3, 'TRES')");
  }

  db::Statement& groupsFrom(int limit = 0, Write write = Write::No) {
    return conn().declare({"TEST", "GROUPS" + std::to_string(limit) + (write == Write::Lock ? "L" : "")},
                          Sql("SELECT ProdGrupCo, ProdGrupDe FROM GRUPOS WHERE ProdGrupCo >= ? "
                              "ORDER BY ProdGrupCo"),
                          write, {{db::integer(3)}, {db::integer(3), db::text(30)}, limit});
  }

  std::vector<std::int64_t> drain(db::Statement& s) {
    std::vector<std::int64_t> codes;
    for (auto* st = &s.fetch(); st->ok(); st = &s.fetch()) codes.push_back(s.integer(1));
    return codes;
  }

  void insertUser(std::int64_t code, int expected = db::kOk) {
    auto& s = conn().declare({"TEST", "INSUSER"}, Sql("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)"),
                             Write::Yes, {{db::integer(3), db::text(10)}, {}});
    s.set(1, code);
    s.set(2, "NUEVO");
    EXPECT_EQ(s.execute().code, expected) << db::errorText(s.status());
  }
};

TEST_P(Statements, DeclaredOncePerModuleAndName) {
  auto& a = conn().declare({"TEST", "ONE"}, Sql("SELECT ProdGrupCo FROM GRUPOS"), Write::No,
                           {{}, {db::integer(3)}});
  auto& b = conn().declare({"TEST", "ONE"}, Sql("SELECT 1 FROM NOSUCH"), Write::No, {{}, {db::integer(3)}});
  auto& other = conn().declare({"OTHER", "ONE"}, Sql("SELECT ProdGrupCo FROM GRUPOS"), Write::No,
                               {{}, {db::integer(3)}});
  EXPECT_EQ(&a, &b);
  EXPECT_NE(&a, &other);
  EXPECT_EQ(conn().find("TEST", "ONE"), &a);
  EXPECT_EQ(conn().find("TEST", "TWO"), nullptr);
  EXPECT_TRUE(b.first().ok()) << "the first declaration's text is kept";
}

TEST_P(Statements, ReleaseKeepsTheStatementForReuse) {
  auto& s = groupsFrom();
  s.set(1, std::int64_t{2});
  ASSERT_TRUE(s.first().ok());
  EXPECT_EQ(s.integer(1), 2);
  EXPECT_EQ(s.text(2), db::fit("DOS", 30));
  s.release();
  EXPECT_TRUE(s.fetch().notFound());
  s.release();  // harmless when closed

  s.set(1, std::int64_t{1});
  ASSERT_TRUE(s.first().ok());
  EXPECT_EQ(s.integer(1), 1);
  // Executing again starts over, without a release in between.
  ASSERT_TRUE(s.execute().ok());
  EXPECT_EQ(drain(s), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_TRUE(s.fetch().notFound()) << "stays at the end";
}

TEST_P(Statements, LimitBoundsTheRows) {
  for (Write write : {Write::No, Write::Lock}) {
    SCOPED_TRACE(write == Write::Lock ? "locking" : "plain");
    auto& s = groupsFrom(2, write);
    s.set(1, std::int64_t{1});
    ASSERT_TRUE(s.execute().ok()) << db::errorText(s.status());
    EXPECT_EQ(drain(s), (std::vector<std::int64_t>{1, 2}));
    ASSERT_TRUE(conn().commit().ok());
  }
}

TEST_P(Statements, RowCountOfWrites) {
  auto& s = conn().declare({"TEST", "RENAME"}, Sql("UPDATE GRUPOS SET ProdGrupDe = ? WHERE ProdGrupCo >= ?"),
                           Write::Yes, {{db::text(30), db::integer(3)}, {}});
  s.set(1, "OTRO");
  s.set(2, std::int64_t{2});
  ASSERT_TRUE(s.execute().ok());
  EXPECT_EQ(s.rowCount(), 2);
  s.set(2, std::int64_t{9});
  EXPECT_TRUE(s.execute().ok()) << "a write that matches nothing is not an error";
  EXPECT_EQ(s.rowCount(), 0);
  ASSERT_TRUE(conn().commit().ok());
}

TEST_P(Statements, StatusCodesFromTheServer) {
  struct Case {
    const char* name;
    const char* sql;
    Write write;
    int code;
    bool error;  // shown as "Error:"
    bool fatal;  // shown with " Aborting."
  };
  const Case cases[] = {
      {"DUP", "INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (1, 'OTRO')", Write::Yes, db::kDuplicate, false, false},
      {"NOTABLE", "SELECT UsuaCod FROM NOSUCH", Write::No, db::kMissing, true, false},
      {"NOCOLUMN", "SELECT NoSuchColumn FROM USUARI", Write::No, db::kMissing, true, false},
      {"NOTNULL", "INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (5, NULL)", Write::Yes, db::kReferential, true, false},
      {"SYNTAX", "SELEC UsuaCod FROM USUARI", Write::No, db::kFatal, false, true},
      {"NOROW", "SELECT UsuaCod FROM USUARI WHERE UsuaCod = 99", Write::No, db::kNotFound, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().reporter().errors.clear();
    db().reporter().fatals.clear();
    auto& s = conn().declare({"TMODULE", c.name}, Sql(c.sql), c.write,
                             {{}, {db::integer(3)}});
    const db::Status& status = c.write == Write::No ? s.first() : s.execute();
    EXPECT_EQ(status.code, c.code) << db::errorText(status);
    EXPECT_EQ(status.module, "TMODULE");
    EXPECT_EQ(status.name, c.name);
    ASSERT_EQ(db().reporter().errors.size(), c.error ? 1u : 0u);
    ASSERT_EQ(db().reporter().fatals.size(), c.fatal ? 1u : 0u);
    for (const auto& shown : db().reporter().errors) {
      EXPECT_TRUE(shown.starts_with("Error: ")) << shown;
      EXPECT_EQ(shown, db::errorText(status));
    }
    for (const auto& shown : db().reporter().fatals) EXPECT_TRUE(shown.ends_with(" Aborting.")) << shown;
  }
  // Earlier failures left the connection usable.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USUARI"), 1);
}

TEST_P(Statements, PrepareIsTriedAgainOnceTheTableExists) {
  auto& s = conn().declare({"TEST", "LATE"}, Sql("SELECT Code FROM LATER"), Write::No, {{}, {db::integer(9)}});
  EXPECT_EQ(s.first().code, db::kMissing);
  db().exec("CREATE TABLE LATER (Code INTEGER NOT NULL DEFAULT 0)");
  db().exec("INSERT INTO LATER (Code) VALUES (7)");
  ASSERT_TRUE(s.first().ok()) << db::errorText(s.status());
  EXPECT_EQ(s.integer(1), 7);
}

TEST_P(Statements, FailedStatementKeepsEarlierPendingWrites) {
  insertUser(7);
  insertUser(1, db::kDuplicate);
  EXPECT_TRUE(conn().inTransaction());
  ASSERT_TRUE(conn().commit().ok());
  auto other = db().second();
  ASSERT_TRUE(other);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 7"), 1);
}

TEST_P(Statements, CommitMakesWritesVisibleToOthers) {
  auto other = db().second();
  ASSERT_TRUE(other);
  EXPECT_FALSE(conn().inTransaction());
  insertUser(8);
  EXPECT_TRUE(conn().inTransaction());
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 8"), 0);
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_FALSE(conn().inTransaction());
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 8"), 1);
}

TEST_P(Statements, OpenCursorSurvivesCommit) {
  auto& s = groupsFrom();
  s.set(1, std::int64_t{1});
  ASSERT_TRUE(s.first().ok());
  insertUser(9);
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_EQ(drain(s), (std::vector<std::int64_t>{2, 3}));
}

QUORVEL_ON_BACKENDS(Statements);

}  // namespace
