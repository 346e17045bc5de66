// A row another workstation keeps locked: the program's status check waits silently a
// while, letting the window repaint, then asks whether to go on; No ends the statement
// with 103, as a failed statement.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "db/connection.h"
#include "frame/startup/startup.h"
#include "tests/db/dbtest.h"
#include "tests/support/held.h"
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
    // The wait's time is the test's own: each pause moves it on, and may be a step of the run.
    db::setLockClock({[this] { return now_; },
                      [this](std::chrono::milliseconds d) {
                        now_ += d;
                        ++pauses_;
                        if (onPause) onPause();
                      }});
  }
  void TearDown() override {
    db::setLockClock({});
    db::setLockPatience(5s);
    if (db_ && db_->available()) db::setReporter(&db().reporter());
    other_.reset();
  }
  // The other workstation reads user 1 for update and keeps it until it commits.
  void holdUser() {
    testsupport::holdRows(*other_, "SELECT UsuaNom FROM USUARI WHERE UsuaCod = ?", {std::int64_t{1}});
  }
  db::Statement& rename() {
    auto& s = conn().declare({"TEST", "RENAME"}, db::Sql("update usuari set UsuaNom = 'OTRO' where UsuaCod = ?"),
                             db::Write::Yes, {{db::integer(3)}, {}});
    s.set(1, std::int64_t{1});
    return s;
  }

  std::chrono::milliseconds waited() const { return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - start_); }

  static constexpr auto patience = 100ms;
  std::unique_ptr<db::Connection> other_;
  testsupport::ScriptedDialogs dialogs_;
  const std::chrono::steady_clock::time_point start_{};
  std::chrono::steady_clock::time_point now_{};
  int pauses_ = 0;
  std::function<void()> onPause;
};

TEST_P(LockWait, AskedAfterTheSilentWaitNoEndsTheStatement) {
  holdUser();
  dialogs_.answers({true, false});
  std::vector<std::chrono::milliseconds> askedAt;
  dialogs_.onAsk = [&](std::string_view) { askedAt.push_back(waited()); };
  EXPECT_EQ(rename().execute(db::Lock::Retry).code, db::kLocked);
  // Silent for the patience, asked, silent again after Yes, asked, ended by No.
  const std::string question = "USUARI   reservado por otro. ¿Reintenta? (S/N)";
  EXPECT_EQ(dialogs_.questions, (std::vector<std::string>{question, question}));
  ASSERT_EQ(askedAt.size(), 2u);
  EXPECT_GE(askedAt[0], patience);
  EXPECT_LT(askedAt[0], patience + 100ms) << "asked once the patience is over";
  EXPECT_GE(askedAt[1], askedAt[0] + patience);
  EXPECT_LT(askedAt[1], askedAt[0] + patience + 100ms);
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
  // Report is never asked.
  dialogs_.questions.clear();
  holdUser();
  EXPECT_EQ(rename().execute(db::Lock::Report).code, db::kLocked);
  EXPECT_TRUE(dialogs_.questions.empty());
}

TEST_P(LockWait, ARowFreedWithinTheSilentWaitAsksNothing) {
  holdUser();
  // The other workstation lets go at the wait's first pause.
  onPause = [&] {
    if (pauses_ == 1) { EXPECT_TRUE(other_->commit().ok()); }
  };
  EXPECT_TRUE(rename().execute(db::Lock::Retry).ok()) << db::errorText(rename().status());
  EXPECT_EQ(pauses_, 1) << "met the lock once, then went through";
  EXPECT_TRUE(dialogs_.questions.empty());
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_EQ(db().scalar(*other_, "SELECT COUNT(*) FROM USUARI WHERE UsuaNom = 'OTRO'"), 1);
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
