// Statements: declaration, cursors, bounds, status codes and the shared transaction.
#include <gtest/gtest.h>

#include <stdexcept>

#include "db/schema.h"
#include "tests/db/dbtest.h"

namespace {

using db::Sql;
using db::Write;

// The fixture shared by the tests below. It seeds three groups and offers one reading statement
// and one writing statement. The statements belong to the connection and are found again by module
// and name, so two calls of a helper with the same arguments work on the same object, bound values
// and cursor position included.
class Statements : public dbtest::DatabaseTest {
 protected:
  // Codes 1 to 3 and their names are relied on throughout: the row counts of 3, the drained lists
  // and the use of 9 as a code that matches no group all change if a row is added here.
  void prepare() override {
    db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (1, 'UNO')");
    db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (2, 'DOS')");
    db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (3, 'TRES')");
  }

  // The limit and the lock go into the name because a name declared again with another shape or
  // write mode throws. groupsFrom() is GROUPS0 and groupsFrom(2, Write::Lock) is GROUPS2L. The
  // caller must bind parameter 1, the lowest code wanted, before running it.
  db::Statement& groupsFrom(int limit = 0, Write write = Write::No) {
    return conn().declare({"TEST", "GROUPS" + std::to_string(limit) + (write == Write::Lock ? "L" : "")},
                          Sql("SELECT ProdGrupCo, ProdGrupDe FROM GRUPOS WHERE ProdGrupCo >= ? "
                              "ORDER BY ProdGrupCo"),
                          write, {{db::integer(3)}, {db::integer(3), db::text(30)}, limit});
  }

  // Goes on from where the cursor stands and never executes: after execute() it returns all the
  // rows, after first() only those behind the first. It stops at any status that is not ok, so an
  // error ends the list just as the last row does.
  std::vector<std::int64_t> drain(db::Statement& s) {
    std::vector<std::int64_t> codes;
    for (auto* st = &s.fetch(); st->ok(); st = &s.fetch()) codes.push_back(s.integer(1));
    return codes;
  }

  // Leaves the row pending: the caller decides whether to commit or roll back. A test that wants
  // the insert to fail passes the status code it expects, as with user 1, who already exists.
  void insertUser(std::int64_t code, int expected = db::kOk) {
    auto& s = conn().declare({"TEST", "INSUSER"}, Sql("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)"),
                             Write::Yes, {{db::integer(3), db::text(10)}, {}});
    s.set(1, code);
    s.set(2, "NUEVO");
    EXPECT_EQ(s.execute().code, expected) << db::errorText(s.status());
  }
};

// Declaring the same thing twice gives back the first object, and the module is part of the key,
// so "ONE" in OTHER is a separate statement. Text, write mode and shape must all agree with the
// first declaration.
TEST_P(Statements, DeclaredOncePerModuleAndName) {
  const db::Shape shape{{}, {db::integer(3)}};
  auto& a = conn().declare({"TEST", "ONE"}, Sql("SELECT ProdGrupCo FROM GRUPOS"), Write::No, shape);
  auto& b = conn().declare({"TEST", "ONE"}, Sql("SELECT ProdGrupCo FROM GRUPOS"), Write::No, shape);
  auto& other = conn().declare({"OTHER", "ONE"}, Sql("SELECT ProdGrupCo FROM GRUPOS"), Write::No, shape);
  EXPECT_EQ(&a, &b);
  EXPECT_NE(&a, &other);
  EXPECT_EQ(conn().find("TEST", "ONE"), &a);
  EXPECT_EQ(conn().find("TEST", "TWO"), nullptr);
  // The same name for another statement would silently run the first one's text.
  EXPECT_THROW(conn().declare({"TEST", "ONE"}, Sql("SELECT 1 FROM NOSUCH"), Write::No, shape), std::logic_error);
  // Only the write mode differs here, and in the next check only the column's type; each is enough
  // to be refused.
  EXPECT_THROW(conn().declare({"TEST", "ONE"}, Sql("SELECT ProdGrupCo FROM GRUPOS"), Write::Lock, shape),
               std::logic_error);
  EXPECT_THROW(conn().declare({"TEST", "ONE"}, Sql("SELECT ProdGrupCo FROM GRUPOS"), Write::No,
                              {{}, {db::text(3)}}),
               std::logic_error);
  // The refused declarations above must not have disturbed the statement already registered under
  // that name.
  EXPECT_TRUE(a.first().ok());
}

// The declared counts of parameters and columns are compared with the text when the statement is
// executed, not when it is declared: declare() succeeds for each case and execute() reports the
// fatal status.
TEST_P(Statements, DeclaredShapeMustMatchTheText) {
  struct Case {
    const char* name;
    const char* sql;
    Write write;
    db::Shape shape;
    const char* says;
  };
  // The third and fourth members of a shape are the row limit and the existence check. In the
  // EXISTS case both counts are 0 and it is still refused, since an existence check needs a text
  // that returns columns and a DELETE returns none.
  const Case cases[] = {
      {"PARAMS", "SELECT ProdGrupDe FROM GRUPOS WHERE ProdGrupCo = ? AND ProdGrupDe = ?", Write::No,
       {{db::integer(3)}, {db::text(30)}}, "la sentencia tiene 2 parámetros y se declararon 1"},
      {"COLUMNS", "SELECT ProdGrupCo, ProdGrupDe FROM GRUPOS", Write::No, {{}, {db::integer(3)}},
       "la sentencia tiene 2 columnas y se declararon 1"},
      {"WRITE", "UPDATE GRUPOS SET ProdGrupDe = 'X' WHERE ProdGrupCo = ?", Write::Yes,
       {{db::integer(3)}, {db::text(30)}}, "la sentencia tiene 0 columnas y se declararon 1"},
      {"EXISTS", "DELETE FROM GRUPOS WHERE ProdGrupCo = ?", Write::Yes, {{db::integer(3)}, {}, 0, true},
       "la sentencia tiene 0 columnas y se declararon 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that the count of one below belongs to this case alone.
    db().reporter().fatals.clear();
    auto& s = conn().declare({"TMODULE", c.name}, Sql(c.sql), c.write, c.shape);
    // Binds just the parameters that were declared, since set() throws past them. The PARAMS case
    // therefore binds one value although its text has two markers.
    for (int i = 1; i <= static_cast<int>(c.shape.params.size()); ++i) s.set(i, std::int64_t{1});
    EXPECT_EQ(s.execute().code, db::kFatal);
    EXPECT_EQ(s.status().text, std::string("TMODULE ") + c.name + ": " + c.says);
    EXPECT_EQ(db().reporter().fatals.size(), 1u) << "a wrong declaration is loud";
  }
  ASSERT_TRUE(conn().commit().ok());
  // The refusal has to come before the server runs the text. Had the UPDATE run, group 1 would be
  // named X; had the DELETE run, two groups would be left.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM GRUPOS WHERE ProdGrupDe = 'X'"), 0) << "nothing ran";
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM GRUPOS"), 3);
  // An existence check reads no columns of its text, whatever they are.
  auto& exists = conn().declare({"TMODULE", "ROWS"}, Sql("SELECT ProdGrupCo, ProdGrupDe FROM GRUPOS WHERE ProdGrupCo = ?"),
                                Write::No, {{db::integer(3)}, {}, 1, true});
  // Group 2 exists and group 9 does not, so the same statement answers ok and then not found,
  // though its text selects two columns and its shape declares none.
  exists.set(1, std::int64_t{2});
  EXPECT_TRUE(exists.first().ok()) << db::errorText(exists.status());
  exists.set(1, std::int64_t{9});
  EXPECT_TRUE(exists.first().notFound());
}

// Indexes count from 1. This statement has one parameter and two columns, so 2 is already out of
// range for set() while the getters accept it and refuse 3.
TEST_P(Statements, IndexesPastTheDeclarationThrow) {
  auto& s = groupsFrom();
  for (int bad : {0, 2, -1}) EXPECT_THROW(s.set(bad, std::int64_t{1}), std::out_of_range) << bad;
  s.set(1, std::int64_t{1});
  // Puts the statement on a row first, so that the index is the only thing wrong in the getter
  // calls that follow.
  ASSERT_TRUE(s.first().ok());
  for (int bad : {0, 3}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)s.integer(bad), std::out_of_range);
    EXPECT_THROW((void)s.text(bad), std::out_of_range);
    EXPECT_THROW((void)s.decimal(bad), std::out_of_range);
    EXPECT_THROW((void)s.date(bad), std::out_of_range);
    EXPECT_THROW((void)s.value(bad), std::out_of_range);
  }
  // Checks the wording only. If nothing were thrown this block would pass unnoticed, but the loop
  // above has already required text(3) to throw.
  try {
    (void)s.text(3);
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "TEST GROUPS0: no hay columna 3 (hay 2)");
  }
}

// Values a column cannot hold are refused before the server sees them, alike on both
// backends: status 500, shown as an error naming the statement and the parameter.
TEST_P(Statements, ValuesThatDoNotFitAreRefused) {
  db::Schema tables;
  tables.add({"TFIT", {{"Code", db::integer(3)}, {"Amount", db::decimal(5, 2)}, {"Day", db::date()},
                       {"Name", db::text(10)}}});
  ASSERT_TRUE(db::createSchema(conn(), tables).ok());
  auto& ins = conn().declare({"TMODULE", "FIT"}, Sql("INSERT INTO TFIT (Code, Amount, Day, Name) VALUES (?, ?, ?, ?)"),
                             Write::Yes, {{db::integer(3), db::decimal(5, 2), db::date(), db::text(10)}, {}});
  // Binds a good value to all four parameters. Values stay bound between runs, so without this the
  // bad value of one case would still be there in the next and could be the one reported.
  auto fits = [&] {
    ins.set(1, std::int64_t{1});
    ins.set(2, db::Decimal(1));
    ins.set(3, db::Date(2024, 1, 31));
    ins.set(4, "BIEN");
  };
  struct Case {
    int param;
    db::Value value;
    const char* sqlstate;
    const char* why;
  };
  // A decimal is rounded to its scale before its digits are counted: with 5 digits and 2 decimals,
  // 999.995 becomes 1000.00 and needs six, while 999.994 becomes 999.99 and fits. The text with a
  // null character is built with an explicit length of 3, because a string made from the bare
  // literal would end at "A".
  const Case cases[] = {
      {1, std::int64_t{1000}, "22003", "1000 no cabe en 3 dígitos"},
      {1, std::int64_t{-1000}, "22003", "-1000 no cabe en 3 dígitos"},
      {1, std::string("12a"), "22018", "«12a» no es un número"},
      {2, db::Decimal(1000), "22003", "1000 no cabe en 5 dígitos con 2 decimales"},
      {2, db::Decimal::parse("999.995").value(), "22003", "999.995 no cabe en 5 dígitos con 2 decimales"},
      {2, db::Decimal::parse("100000000000").value(), "22003", "100000000000 no cabe en 5 dígitos con 2 decimales"},
      {3, db::Date(2023, 2, 29), "22007", "2023-02-29 no es una fecha válida"},
      {3, db::Date(2024, 13, 1), "22007", "2024-13-01 no es una fecha válida"},
      {3, std::string("2024-04-31"), "22007", "«2024-04-31» no es una fecha válida"},
      {3, std::int64_t{20240101}, "22007", "un número no es una fecha"},
      {4, std::string("AB\xff"), "22021", "el texto no es UTF-8 válido"},
      {4, std::string("\xc3\x28"), "22021", "el texto no es UTF-8 válido"},
      {4, std::string("\xed\xa0\x80"), "22021", "el texto no es UTF-8 válido"},  // a surrogate
      {4, std::string("A\0B", 3), "22021", "el texto contiene un carácter nulo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    db().reporter().errors.clear();
    fits();
    // set() takes the unsuitable value without complaint; the refusal comes out as the status of
    // execute().
    ins.set(c.param, c.value);
    const db::Status& status = ins.execute();
    EXPECT_EQ(status.code, db::kReferential);
    EXPECT_EQ(status.sqlstate, c.sqlstate);
    EXPECT_EQ(status.text, "TMODULE FIT, parámetro " + std::to_string(c.param) + ": " + c.why);
    // Exactly one message must be shown, with the same text that errorText() builds from the
    // status.
    EXPECT_EQ(db().reporter().errors, std::vector<std::string>{db::errorText(status)});
    EXPECT_TRUE(db().reporter().fatals.empty());
  }
  // Setting a value that fits clears the refusal; the edges fit.
  fits();
  // The lowest code of three digits, the largest kind of amount that still rounds down into range,
  // a real leap day and a text with letters of more than one byte.
  ins.set(1, std::int64_t{-999});
  ins.set(2, db::Decimal::parse("999.994").value());
  ins.set(3, db::Date(2024, 2, 29));
  ins.set(4, "ÑANDÚ");
  ASSERT_TRUE(ins.execute().ok()) << db::errorText(ins.status());
  ASSERT_TRUE(conn().commit().ok());
  // Fourteen refused runs and one accepted run leave a single row.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TFIT"), 1) << "no refused value was stored";
  // The amount was bound as 999.994 and is found as 999.99, which shows the rounding to two
  // decimals.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TFIT WHERE Amount = 999.99 AND Code = -999"), 1);
}

// release() closes the cursor but keeps the declaration, so the statement can be bound and run
// again. A fetch on the closed cursor says not found instead of failing.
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
  // Starts at group 1 again although first() had already read it: execute() reopens the cursor
  // before the first row, and the value bound to parameter 1 is still in place.
  EXPECT_EQ(drain(s), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_TRUE(s.fetch().notFound()) << "stays at the end";
}

TEST_P(Statements, LimitBoundsTheRows) {
  for (Write write : {Write::No, Write::Lock}) {
    SCOPED_TRACE(write == Write::Lock ? "locking" : "plain");
    auto& s = groupsFrom(2, write);
    // From code 1 all three groups match, so only the limit can stop the reading after two.
    s.set(1, std::int64_t{1});
    ASSERT_TRUE(s.execute().ok()) << db::errorText(s.status());
    EXPECT_EQ(drain(s), (std::vector<std::int64_t>{1, 2}));
    // Ends the transaction of the locking pass, so that no row lock is carried beyond it.
    ASSERT_TRUE(conn().commit().ok());
  }
}

// The count belongs to the latest execution: codes 2 and 3 match the first time, giving 2, and
// nothing matches from 9, giving 0. The new name in parameter 1 stays bound for the second run.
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
  // A duplicate key and a missing row are outcomes the caller is expected to handle, so neither is
  // shown. The other cases are shown, and only the syntax error as fatal.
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
    // Reads declare one column and writes none. A shape that disagreed with the text would be
    // reported as fatal and hide the status being tested.
    auto& s = conn().declare({"TMODULE", c.name}, Sql(c.sql), c.write,
                             {{}, c.write == Write::No ? std::vector{db::integer(3)} : std::vector<db::Spec>{}});
    // A missing row is only noticed when a row is asked for, so the reads go through first(); the
    // writes have nothing to fetch.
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

// A failed preparation must not be remembered: the same object, not declared again, works as soon
// as the table is there.
TEST_P(Statements, PrepareIsTriedAgainOnceTheTableExists) {
  auto& s = conn().declare({"TEST", "LATE"}, Sql("SELECT Code FROM LATER"), Write::No, {{}, {db::integer(9)}});
  EXPECT_EQ(s.first().code, db::kMissing);
  db().exec("CREATE TABLE LATER (Code INTEGER NOT NULL DEFAULT 0)");
  db().exec("INSERT INTO LATER (Code) VALUES (7)");
  ASSERT_TRUE(s.first().ok()) << db::errorText(s.status());
  EXPECT_EQ(s.integer(1), 7);
}

// PostgreSQL marks the whole transaction as failed after an error until it is rolled back, wholly
// or to a savepoint. Unless the failing insert is kept apart, the commit would lose user 7 as
// well.
TEST_P(Statements, FailedStatementKeepsEarlierPendingWrites) {
  insertUser(7);
  insertUser(1, db::kDuplicate);
  EXPECT_TRUE(conn().inTransaction());
  ASSERT_TRUE(conn().commit().ok());
  // Counted over a second connection, which sees only what was committed; the writer's own would
  // show the row either way.
  auto other = db().second();
  ASSERT_TRUE(other);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 7"), 1);
}

// A unit of work undone to its mark leaves what was pending before it, and the work after
// the mark goes on in the same transaction.
TEST_P(Statements, ASavepointUndoesOnlyWhatFollowedIt) {
  // Reads on the connection that writes, so pending rows are included. Codes up to 4 are left out
  // to keep the user that already exists off the list.
  auto users = [&] {
    std::vector<std::int64_t> out;
    auto& q = conn().declare({"TEST", "USERS"}, Sql("SELECT UsuaCod FROM USUARI WHERE UsuaCod > 4 ORDER BY UsuaCod"),
                             Write::No, {{}, {db::integer(3)}});
    for (auto* st = &q.first(); st->ok(); st = &q.fetch()) out.push_back(q.integer(1));
    return out;
  };
  insertUser(5);
  ASSERT_TRUE(conn().savepoint("UNIT").ok());
  insertUser(6);
  insertUser(7);
  EXPECT_EQ(users(), (std::vector<std::int64_t>{5, 6, 7}));
  // Rolling back to the mark removes 6 and 7 but not 5, which was written before it, and leaves
  // the mark standing. That is why 9 can be undone the same way before the mark is released.
  ASSERT_TRUE(conn().rollbackToSavepoint("UNIT").ok());
  EXPECT_EQ(users(), std::vector<std::int64_t>{5});
  // The mark stays: undone again, the same way.
  insertUser(9);
  ASSERT_TRUE(conn().rollbackToSavepoint("UNIT").ok());
  ASSERT_TRUE(conn().releaseSavepoint("UNIT").ok());
  EXPECT_TRUE(conn().inTransaction());
  insertUser(8);
  // A failed statement inside a unit does not undo the unit either.
  ASSERT_TRUE(conn().savepoint("UNIT").ok());
  // The second insert of 10 fails inside the unit, yet the first one must survive the release and
  // the commit. With 5 and 8 that makes the three rows counted below.
  insertUser(10);
  insertUser(10, db::kDuplicate);
  ASSERT_TRUE(conn().releaseSavepoint("UNIT").ok());
  ASSERT_TRUE(conn().commit().ok());
  auto other = db().second();
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod IN (5, 8, 10)"), 3);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod IN (6, 7, 9)"), 0);
  // A name with punctuation or an empty name is an error of the calling code, so it throws instead
  // of returning a status.
  EXPECT_THROW((void)conn().savepoint("X; DROP TABLE USUARI"), std::logic_error);
  EXPECT_THROW((void)conn().savepoint(""), std::logic_error);
}

// What the server shows of a session (pg_stat_activity): PostgreSQL's alone.
class ServerSessions : public Statements {};

// Between commit points a plain read runs on its own, with no transaction left open on the
// server; a write, a locking read or a statement run directly opens one that lasts until the
// commit (or the set-up's rollback, which undoes what was run directly).
TEST_P(ServerSessions, OnlyWritesLocksAndDirectStatementsHoldATransactionOpen) {
  // Begins at a commit point, so that the first reading of open() depends on the plain read alone.
  ASSERT_TRUE(conn().commit().ok());
  auto other = db().second();
  ASSERT_TRUE(other);
  const std::string pid = std::to_string(db().scalar("SELECT pg_backend_pid()"));
  // Must be asked over the second connection. A session looking at itself is running that very
  // query and would show as active, never as idle in transaction.
  auto open = [&] {
    return db().scalar(*other, "SELECT COUNT(*) FROM pg_stat_activity WHERE pid = " + pid +
                                   " AND state = 'idle in transaction'") == 1;
  };
  auto& read = groupsFrom();
  read.set(1, std::int64_t{1});
  // firstOnly() reads one row and closes the cursor at once, so an open cursor cannot be what
  // holds a transaction.
  ASSERT_TRUE(read.firstOnly().ok());
  EXPECT_FALSE(open()) << "a plain read";
  insertUser(9);
  ASSERT_TRUE(read.firstOnly().ok());
  EXPECT_TRUE(open()) << "a write, and a read after it";
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_FALSE(open()) << "committed";
  auto& lock = groupsFrom(0, Write::Lock);
  lock.set(1, std::int64_t{2});
  ASSERT_TRUE(lock.firstOnly().ok());
  EXPECT_TRUE(open()) << "a locking read";
  ASSERT_TRUE(conn().commit().ok());
  ASSERT_TRUE(conn().executeDirect("DELETE FROM GRUPOS WHERE ProdGrupCo = 3").ok());
  EXPECT_TRUE(open()) << "a statement run directly";
  ASSERT_TRUE(conn().rollback().ok());
  EXPECT_FALSE(open()) << "rolled back";
  // The rollback brings group 3 back, while user 9, committed earlier, stays.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM GRUPOS"), 3);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 9"), 1);
}

// A statement planned per run is planned for each run's values, never run on the one plan for
// any value that the server keeps for a prepared statement after a few runs where that plan
// looks no dearer, and its text is parsed once for five runs, not again at each.
TEST_P(ServerSessions, AStatementPlannedPerRunIsParsedOnceForFiveRunsAndNeverPlannedForAnyValue) {
  db::Shape shape{{db::integer(3)}, {db::text(30)}};
  shape.unprepared = true;
  auto& s = conn().declare({"TEST", "PER RUN"}, Sql("SELECT ProdGrupDe AS PER_RUN FROM GRUPOS WHERE ProdGrupCo = ?"),
                           Write::No, shape);
  // Its row on the server, whose own text names it with the escape between.
  auto prepared = [&](const std::string& condition) {
    return db().scalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE '%AS PER!_RUN%' ESCAPE '!' AND " +
                       condition);
  };
  const char* names[] = {"UNO", "DOS", "TRES"};
  // Twelve runs go past two rounds of five, and with them past the sixth, the first at which
  // PostgreSQL may turn to a generic plan. The bound code goes round the groups: run 1 binds 2 and
  // expects DOS, run 3 binds 1 and expects UNO.
  for (int run = 1; run <= 12; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    s.set(1, std::int64_t{run % 3 + 1});
    ASSERT_TRUE(s.firstOnly().ok()) << db::errorText(s.status());
    EXPECT_EQ(db::rtrim(s.text(1)), names[run % 3]);
    // A single row with five custom plans means that all five runs used the same prepared
    // statement; parsing at each run would have spread them over several.
    if (run == 5) {
      EXPECT_EQ(prepared("custom_plans = 5"), 1) << "one text parsed for the first five runs";
    }
    EXPECT_EQ(prepared("generic_plans > 0"), 0);
  }
}

TEST_P(Statements, CommitMakesWritesVisibleToOthers) {
  auto other = db().second();
  ASSERT_TRUE(other);
  EXPECT_FALSE(conn().inTransaction());
  insertUser(8);
  EXPECT_TRUE(conn().inTransaction());
  // The pending row must be invisible outside its own transaction; the same query finds it after
  // the commit.
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 8"), 0);
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_FALSE(conn().inTransaction());
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 8"), 1);
}

// A commit, and the set-up's rollback, are the driver's end-transaction call: no statement is
// sent for them, and a write after them opens the next transaction.
TEST_P(Statements, CommitAndRollbackAreTheDriversEndTransactionCall) {
  auto other = db().second();
  ASSERT_TRUE(other);
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    // Each pass has its own user, so the row committed in the first cannot be taken for one that
    // the rollback should have removed.
    const std::int64_t user = commit ? 7 : 6;
    insertUser(user);
    // A copy, taken after the insert. The counters go on changing, and the comparison must cover
    // the end of the transaction and nothing before it.
    const db::Connection::Activity before = conn().activity();
    ASSERT_TRUE((commit ? conn().commit() : conn().rollback()).ok());
    EXPECT_EQ(conn().activity().endTransactionCalls, before.endTransactionCalls + 1);
    EXPECT_EQ(conn().activity().runDirectly, before.runDirectly) << "a statement sent";
    EXPECT_FALSE(conn().inTransaction());
    // The flag is compared as a number: one row after the commit, none after the rollback.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = " + std::to_string(user)), commit);
  }
  insertUser(5);
  EXPECT_TRUE(conn().inTransaction());
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 5"), 1);
}

// The row read stays readable once closed; a closed cursor has no next row.
TEST_P(Statements, ACursorClosesWithItsScopeOrAtOnceForAFirstRowAlone) {
  auto& s = groupsFrom();
  s.set(1, std::int64_t{2});
  ASSERT_TRUE(s.firstOnly().ok());
  EXPECT_EQ(s.integer(1), 2);
  EXPECT_EQ(s.text(2), db::fit("DOS", 30));
  EXPECT_TRUE(s.fetch().notFound());

  // The Cursor closes the statement when it goes out of scope, whichever return is taken. Stopping
  // at group 1 leaves 2 and 3 unread, which is the case where a cursor could stay open.
  auto readUntil = [&](std::int64_t stop) {
    db::Cursor c(s);
    for (auto* st = &c.first(); st->ok(); st = &c.fetch())
      if (s.integer(1) == stop) return true;  // left with rows still to read
    return false;
  };
  s.set(1, std::int64_t{1});
  ASSERT_TRUE(readUntil(1));
  EXPECT_TRUE(s.fetch().notFound()) << "closed on the early return";
  EXPECT_EQ(s.integer(1), 1);
  // No group has a code from 9 up, so the loop body never runs and the cursor closes by the
  // ordinary way out.
  s.set(1, std::int64_t{9});
  EXPECT_FALSE(readUntil(1));
  EXPECT_TRUE(s.fetch().notFound());
}

// Group 1 is read before the commit and 2 and 3 after it, so the rows still to come must outlive
// the transaction. drain() only fetches; executing again would return group 1 once more.
TEST_P(Statements, OpenCursorSurvivesCommit) {
  auto& s = groupsFrom();
  s.set(1, std::int64_t{1});
  ASSERT_TRUE(s.first().ok());
  insertUser(9);
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_EQ(drain(s), (std::vector<std::int64_t>{2, 3}));
}

// A TEST_P body does not run until its suite is instantiated, so a new fixture needs a line of its
// own here. ServerSessions has a separate one because its queries use views and functions that
// only PostgreSQL has.
QUORVEL_ON_BACKENDS(Statements);
QUORVEL_ON_POSTGRES(ServerSessions);

}  // namespace
