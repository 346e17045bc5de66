// A row held by another workstation: 103 under Lock::Report, a silent wait under Lock::Retry.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/db/dbtest.h"
#include "tests/support/patience.h"

namespace {

using db::Sql;
using db::Write;

struct Access {
  const char* name;
  const char* sql;
  Write write;
};
// A locking read and a plain update of the same row.
const Access kAccesses[] = {
    {"LOCKREAD", "SELECT UsuaNom FROM USUARI WHERE UsuaCod = ?", Write::Lock},
    {"UPDATE", "UPDATE USUARI SET UsuaNom = 'OTRO' WHERE UsuaCod = ?", Write::Yes},
};

class Locking : public dbtest::DatabaseTest {
 protected:
  void prepare() override {
    other_ = db().second();
    ASSERT_TRUE(other_);
  }
  void TearDown() override { other_.reset(); }

  static db::Statement& lockUser(db::Connection& on, const Access& access) {
    auto& s = on.declare({"TEST", access.name}, Sql(access.sql), access.write,
                         {{db::integer(3)}, access.write == Write::Lock ? std::vector{db::text(10)} : std::vector<db::Spec>{}});
    s.set(1, std::int64_t{1});
    return s;
  }
  // The other workstation reads user 1 for update and keeps the lock until it commits.
  void holdUser() {
    auto& s = lockUser(*other_, kAccesses[0]);
    ASSERT_TRUE(s.first().ok()) << db::errorText(s.status());
  }

  std::unique_ptr<db::Connection> other_;
};

TEST_P(Locking, ReportsALockedRow) {
  for (const Access& access : kAccesses) {
    SCOPED_TRACE(access.name);
    holdUser();
    auto& s = lockUser(conn(), access);
    EXPECT_EQ(s.execute(db::Lock::Report).code, db::kLocked) << db::errorText(s.status());
    EXPECT_TRUE(db().reporter().errors.empty());
    ASSERT_TRUE(other_->commit().ok());
    EXPECT_TRUE(s.execute(db::Lock::Report).ok()) << db::errorText(s.status());
    ASSERT_TRUE(conn().commit().ok());
  }
}

TEST_P(Locking, RetriesUntilTheOtherCommits) {
  for (const Access& access : kAccesses) {
    SCOPED_TRACE(access.name);
    holdUser();
    db().reporter().lockWaits = 0;
    // The other workstation lets go once this one has started waiting.
    std::thread releaser([&] {
      auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
      while (db().reporter().lockWaits == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_TRUE(other_->commit().ok());
    });
    auto& s = lockUser(conn(), access);
    EXPECT_TRUE(s.execute(db::Lock::Retry).ok()) << db::errorText(s.status());
    releaser.join();
    EXPECT_GT(db().reporter().lockWaits, 0);
    ASSERT_TRUE(conn().commit().ok());
  }
  EXPECT_EQ(db().scalar(*other_, "SELECT COUNT(*) FROM USUARI WHERE UsuaNom = 'OTRO'"), 1);
}

TEST_P(Locking, PlainReadsAreNotBlocked) {
  holdUser();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 1"), 1);
  ASSERT_TRUE(other_->commit().ok());
}

// However a session's work ends (read only, committed, undone after a failed statement or
// to a mark, refused as busy), it leaves no lock and no old view behind: the other
// workstation writes at once, and this one then reads what it wrote. Only what a commit
// kept stays.
TEST_P(Locking, EveryEndOfASessionLetsTheOtherWriteAndShowsItsWrite) {
  auto insertUser = [&](std::int64_t code, int expected) {
    auto& s = conn().declare({"TEST", "INSUSER"}, Sql("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)"),
                             Write::Yes, {{db::integer(3), db::text(10)}, {}});
    s.set(1, code);
    s.set(2, "NUEVO");
    EXPECT_EQ(s.execute(db::Lock::Report).code, expected) << db::errorText(s.status());
  };
  struct Session {
    const char* name;
    std::function<void()> run;
    std::int64_t kept;  // rows of user 7 the other workstation finds after it
  };
  const Session sessions[] = {
      {"read only, a cursor open while the other writes",
       [&] {
         auto& q = conn().declare({"TEST", "USERS"}, Sql("SELECT UsuaCod FROM USUARI ORDER BY UsuaCod"), Write::No,
                                  {{}, {db::integer(3)}});
         ASSERT_TRUE(q.first().ok()) << db::errorText(q.status());
         auto& s = lockUser(*other_, kAccesses[1]);
         EXPECT_TRUE(s.execute(db::Lock::Report).ok()) << db::errorText(s.status());
         ASSERT_TRUE(other_->commit().ok());
         q.release();
         ASSERT_TRUE(conn().commit().ok());
       },
       0},
      {"committed",
       [&] {
         insertUser(7, db::kOk);
         ASSERT_TRUE(conn().commit().ok());
       },
       1},
      {"undone after a failed statement",
       [&] {
         insertUser(7, db::kOk);
         insertUser(1, db::kDuplicate);
         ASSERT_TRUE(conn().rollback().ok());
       },
       0},
      {"undone to a mark, then committed",
       [&] {
         ASSERT_TRUE(conn().savepoint("UNIT").ok());
         insertUser(7, db::kOk);
         ASSERT_TRUE(conn().rollbackToSavepoint("UNIT").ok());
         ASSERT_TRUE(conn().releaseSavepoint("UNIT").ok());
         ASSERT_TRUE(conn().commit().ok());
       },
       0},
      {"refused as busy",
       [&] {
         holdUser();
         auto& s = lockUser(conn(), kAccesses[1]);
         EXPECT_EQ(s.execute(db::Lock::Report).code, db::kLocked) << db::errorText(s.status());
         ASSERT_TRUE(other_->commit().ok());
         // The operation gives up: what it had begun (on PostgreSQL, its transaction) is undone.
         if (conn().inTransaction()) {
           ASSERT_TRUE(conn().rollback().ok());
         }
       },
       0},
  };
  auto& rename = other_->declare({"TEST", "RENAME"}, Sql("UPDATE USUARI SET UsuaNom = ? WHERE UsuaCod = 1"), Write::Yes,
                                 {{db::text(10)}, {}});
  int turn = 0;
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.name);
    session.run();
    EXPECT_FALSE(conn().inTransaction());
    // Twice: a view kept from the first read would not show the second write.
    for (int time = 0; time < 2; ++time) {
      const std::string name = "TURNO" + std::to_string(++turn);
      rename.set(1, name);
      EXPECT_TRUE(rename.execute(db::Lock::Report).ok()) << db::errorText(rename.status());
      ASSERT_TRUE(other_->commit().ok());
      EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 1 AND UsuaNom = '" + name + "'"), 1);
    }
    EXPECT_EQ(db().scalar(*other_, "SELECT COUNT(*) FROM USUARI WHERE UsuaCod = 7"), session.kept);
    ASSERT_TRUE(other_->executeDirect("DELETE FROM USUARI WHERE UsuaCod = 7").ok());
    ASSERT_TRUE(other_->commit().ok());
  }
}

QUORVEL_ON_BACKENDS(Locking);

}  // namespace
