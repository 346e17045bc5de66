// A row another workstation keeps locked: the program's status check waits silently a
// while, letting the window repaint, then asks whether to go on; No ends the statement
// with 103, as a failed statement.
#include <gtest/gtest.h>

#include <chrono>

#include "db/connection.h"
#include "frame/startup/startup.h"
#include "tests/db/dbtest.h"
#include "tests/support/scripted.h"

namespace {

using namespace std::chrono_literals;

class LockWait : public dbtest::DatabaseTest {
 protected:
  void prepare() override {
    other_ = db().second();
    ASSERT_TRUE(other_);
    db::setReporter(&frame::programReporter());
    db::setLockPatience(patience);
  }
  void TearDown() override {
    db::setLockPatience(5s);
    if (db_ && db_->available()) db::setReporter(&db().reporter());
    other_.reset();
  }
  // The other workstation reads user 1 for update and keeps it until it commits.
  void holdUser() {
    auto& s = other_->declare({"TEST", "HOLD"}, db::Sql("SELECT UsuaNom FROM USUARI WHERE UsuaCod = ?"),
                              db::Write::Lock, {{db::integer(3)}, {db::text(10)}});
    s.set(1, std::int64_t{1});
    ASSERT_TRUE(s.firstOnly(db::Lock::Report).ok()) << db::errorText(s.status());
  }
  db::Statement& rename() {
    auto& s = conn().declare({"TEST", "RENAME"}, db::Sql("update usuari set UsuaNom = 'OTRO' where UsuaCod = ?"),
                             db::Write::Yes, {{db::integer(3)}, {}});
    s.set(1, std::int64_t{1});
    return s;
  }

  static constexpr auto patience = 300ms;
  std::unique_ptr<db::Connection> other_;
  testsupport::ScriptedDialogs dialogs_;
};

TEST_P(LockWait, AskedAfterTheSilentWaitNoEndsTheStatement) {
  holdUser();
  dialogs_.answers({true, false});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(rename().execute(db::Lock::Retry).code, db::kLocked);
  const auto waited = std::chrono::steady_clock::now() - start;
  // Silent for the patience, asked, silent again after Yes, asked, ended by No.
  const std::string question = "USUARI   reservado por otro. ¿Reintenta? (S/N)";
  EXPECT_EQ(dialogs_.questions, (std::vector<std::string>{question, question}));
  EXPECT_GE(waited, 2 * patience);
  EXPECT_GT(dialogs_.processed, 2) << "the window repaints while it waits";
  EXPECT_TRUE(dialogs_.messages.empty()) << "103 is the caller's to handle";
  ASSERT_TRUE(other_->commit().ok());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USUARI WHERE UsuaNom = 'OTRO'"), 0);
}

TEST_P(LockWait, YesWaitsOnUntilTheRowIsFree) {
  holdUser();
  // The other workstation lets go while the question is up; Yes then goes on.
  dialogs_.onAsk = [&](std::string_view) { EXPECT_TRUE(other_->commit().ok()); };
  dialogs_.answer(true);
  EXPECT_TRUE(rename().execute(db::Lock::Retry).ok()) << db::errorText(rename().status());
  EXPECT_EQ(dialogs_.questions.size(), 1u);
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_EQ(db().scalar(*other_, "SELECT COUNT(*) FROM USUARI WHERE UsuaNom = 'OTRO'"), 1);
  // A row freed within the silent wait asks nothing, and Report is never asked.
  dialogs_.questions.clear();
  holdUser();
  EXPECT_EQ(rename().execute(db::Lock::Report).code, db::kLocked);
  ASSERT_TRUE(other_->commit().ok());
  EXPECT_TRUE(rename().execute(db::Lock::Retry).ok());
  EXPECT_TRUE(dialogs_.questions.empty());
  ASSERT_TRUE(conn().commit().ok());
}

QUORVEL_ON_BACKENDS(LockWait);

TEST(LockedTable, TheFirstTableReadOrWritten) {
  struct Case {
    const char* sql;
    const char* table;
  };
  const Case cases[] = {
      {"SELECT a, b FROM folder WHERE x IN (SELECT y FROM other) FOR UPDATE", "FOLDER"},
      {"update Produc set Des_prod = ? where Cod_prod = ?", "PRODUC"},
      {"INSERT INTO s.PRECIOS (a) VALUES (?)", "PRECIOS"},
      {"DELETE FROM\n  PLAZOS WHERE PerfCod = ?", "PLAZOS"},
      {"SELECT n FROM (SELECT Cod_lista AS n FROM LISTA) x", "LISTA"},
      {"SELECT 1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(db::lockedTable(c.sql), c.table) << c.sql;
}

}  // namespace
