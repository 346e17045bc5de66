// Colour code proposals from several workstations at once: each workstation a thread with
// a connection of its own, as several machines on one server.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string_view>
#include <thread>

#include "catalogues/reservation.h"
#include "tests/db/dbtest.h"
#include "tests/support/held.h"
#include "tests/support/patience.h"

namespace cataloguestest {
namespace {

using catalogues::preservar;
using catalogues::psumcolor;

// The status check's reporter, safe to call from several threads. A lock still held once the
// test has run for kPatience is given up and counted as an error, so that a fault in the
// locking fails the test instead of hanging it: a sound run waits far less.
class CountingReporter : public db::Reporter {
 public:
  static constexpr std::chrono::seconds kPatience = testsupport::kPatience;
  void error(const db::Status&) override { ++errors; }
  void fatal(const db::Status&) override { ++errors; }
  void lockWait() override { ++lockWaits; }
  bool retryLocked(std::string_view) override {
    if (std::chrono::steady_clock::now() < start_ + kPatience) return true;
    ++errors;
    return false;
  }
  std::atomic<int> errors{0};
  std::atomic<int> lockWaits{0};

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ConcurrentProposals : public dbtest::DatabaseTest {
 protected:
  void prepare() override {
    DatabaseTest::prepare();
    db::setReporter(&reporter);
    db().exec("INSERT INTO SPRF (SPrfCod, SprfColrUl) VALUES (0, 40)");
  }
  void TearDown() override { db::setReporter(nullptr); }

  static std::string name(int i) { return "WKST" + std::to_string(i); }
  // Workstations 1..n, each registered and with a connection of its own.
  std::vector<std::unique_ptr<db::Connection>> workstations(int n) {
    std::vector<std::unique_ptr<db::Connection>> out;
    for (int i = 1; i <= n; ++i) {
      db().exec("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('" + name(i) + "', 1, 1)");
      out.push_back(db().second());
    }
    return out;
  }
  // Runs body(i, connection) for every workstation, all at the same moment.
  static void together(std::vector<std::unique_ptr<db::Connection>>& conns,
                       const std::function<void(int, db::Connection&)>& body) {
    std::atomic<int> waiting{static_cast<int>(conns.size())};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < conns.size(); ++i) {
      threads.emplace_back([&, i] {
        --waiting;
        while (waiting.load() > 0) std::this_thread::yield();
        body(static_cast<int>(i) + 1, *conns[i]);
      });
    }
    for (auto& t : threads) t.join();
  }
  // Waits until a proposal has met the lock at least once (it retries silently).
  void untilRetried(const std::atomic<bool>& done) {
    auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
    while (reporter.lockWaits.load() == 0 && !done && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(reporter.lockWaits.load(), 0) << "the proposal never met the lock";
  }

  static void hold(db::Connection& on, const char* sql) {
    testsupport::holdRows(on, sql);
  }

  CountingReporter reporter;
};

TEST_P(ConcurrentProposals, NoTwoWorkstationsAreOfferedTheSameCode) {
  const int n = 6;
  auto conns = workstations(n);
  std::vector<std::int64_t> offered(n);
  together(conns, [&](int i, db::Connection& c) {
    std::int64_t code = 0;
    psumcolor(c, name(i), code);
    offered[i - 1] = code;
  });
  std::set<std::int64_t> distinct(offered.begin(), offered.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(*distinct.begin(), 41);
  EXPECT_EQ(*distinct.rbegin(), 40 + n);
  // Every workstation holds what it was offered, and asking again gives it the same.
  for (int i = 1; i <= n; ++i)
    EXPECT_EQ(db().scalar("SELECT WkstDNro FROM LOGIN WHERE WkstDTip = 'COLOR' AND LogiWkSt = '" +
                          name(i) + "'"),
              offered[i - 1]);
  together(conns, [&](int i, db::Connection& c) {
    std::int64_t code = 0;
    psumcolor(c, name(i), code);
    EXPECT_EQ(code, offered[i - 1]) << name(i);
  });
  EXPECT_EQ(reporter.errors.load(), 0);
}

TEST_P(ConcurrentProposals, SavesInterleavedWithProposalsNeverClash) {
  const int n = 4, rounds = 5;
  auto conns = workstations(n);
  std::vector<std::vector<std::int64_t>> offered(n);
  std::atomic<int> refused{0};
  together(conns, [&](int i, db::Connection& c) {
    auto& insert = c.declare({"TEST", "INS"},
                             db::Sql("INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (?, 'N', 'NUEVO')"),
                             db::Write::Yes, {{db::integer(4)}, {}});
    for (int r = 0; r < rounds; ++r) {
      std::int64_t code = 0;
      psumcolor(c, name(i), code);
      offered[i - 1].push_back(code);
      // As the colour record saves: the insert committed, then the slot cleared.
      insert.set(1, code);
      if (!insert.execute(db::Lock::Retry).ok()) ++refused;
      (void)c.commit();
      preservar(c, name(i), "COLOR", 0);
    }
  });
  std::vector<std::int64_t> all;
  for (const auto& v : offered) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  std::vector<std::int64_t> expected;
  for (int k = 1; k <= n * rounds; ++k) expected.push_back(40 + k);
  EXPECT_EQ(all, expected);  // distinct, and no code left out
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COLOR"), n * rounds);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGIN WHERE WkstDNro <> 0"), 0);
}

// A proposal waits, silently, while another workstation holds the preferences row, and
// then sees the reservation that workstation committed.
TEST_P(ConcurrentProposals, HeldPreferencesRowIsWaitedForAndItsWorkSeen) {
  auto others = workstations(1);
  db::Connection& other = *others[0];
  hold(other, "SELECT SPrfCod FROM SPRF WHERE SPrfCod = 0");
  std::atomic<bool> done{false};
  std::int64_t code = 0;
  std::thread proposal([&] {
    psumcolor(conn(), testsupport::kWorkstation, code);
    done = true;
  });
  untilRetried(done);
  EXPECT_FALSE(done);
  auto& reserve = other.declare({"TEST", "RES"},
                                db::Sql("UPDATE LOGIN SET WkstDTip = 'COLOR', WkstDNro = 41 WHERE LogiWkSt = 'WKST1'"),
                                db::Write::Yes, {});
  EXPECT_TRUE(reserve.execute(db::Lock::Report).ok());
  EXPECT_TRUE(other.commit().ok());
  proposal.join();
  EXPECT_EQ(code, 42);
  EXPECT_EQ(db().scalar("SELECT WkstDNro FROM LOGIN WHERE LogiWkSt = 'TESTWKST'"), 42);
  EXPECT_EQ(reporter.errors.load(), 0);
}

// The slot of this workstation held elsewhere: the reservation waits for it and is written.
TEST_P(ConcurrentProposals, HeldSlotIsWaitedForSilently) {
  auto others = workstations(1);
  db::Connection& other = *others[0];
  hold(other, "SELECT LogiWkSt FROM LOGIN WHERE LogiWkSt = 'TESTWKST'");
  std::atomic<bool> done{false};
  std::int64_t code = 0;
  std::thread proposal([&] {
    psumcolor(conn(), testsupport::kWorkstation, code);
    done = true;
  });
  untilRetried(done);
  EXPECT_FALSE(done);
  EXPECT_TRUE(other.commit().ok());
  proposal.join();
  EXPECT_EQ(code, 41);
  EXPECT_EQ(db().scalar(other, "SELECT WkstDNro FROM LOGIN WHERE LogiWkSt = 'TESTWKST'"), 41);
  EXPECT_EQ(reporter.errors.load(), 0);
}

QUORVEL_ON_BACKENDS(ConcurrentProposals);

}  // namespace
}  // namespace cataloguestest
