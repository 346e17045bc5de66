// The automatic locality code: the gap rule, the cancel prompt, a code found already there
// at the insert, the last five-digit code, and workstations that reach for the same code at
// once.
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "geography/pnewloca.h"
#include "tests/geography/fixture.h"
#include "tests/support/patience.h"

namespace geotest {
namespace {

class NewLocality : public GeographyTest {
 protected:
  void localities(const std::vector<int>& codes) {
    db().exec("DELETE FROM LOCALI");
    for (int c : codes)
      db().exec("INSERT INTO LOCALI (Cod_loc, Des_loc, LocMTSS) VALUES (" + std::to_string(c) +
                ", 'L', 1)");
  }
  std::int64_t next(std::int64_t entry = 0) {
    std::int64_t code = entry;
    EXPECT_TRUE(runtime::call("pnewloca", {&code}));
    return code;
  }
};

// The status check's counts, from several threads.
class CountingReporter : public db::Reporter {
 public:
  explicit CountingReporter(db::Reporter& restore) : restore_(restore) { db::setReporter(this); }
  ~CountingReporter() override { db::setReporter(&restore_); }
  void error(const db::Status&) override { ++errors; }
  void fatal(const db::Status&) override { ++errors; }
  void lockWait() override { ++waits; }
  std::atomic<int> errors{0}, waits{0};

 private:
  db::Reporter& restore_;
};

struct GapCase {
  const char* name;
  std::vector<int> existing;
  std::int64_t code;
};

const GapCase kGaps[] = {
    {"NoneAbove1900", {}, 1901},
    {"OnlyUpTo1900", {7, 1900}, 1901},
    {"RunWithoutGap", {1901, 1902, 1903}, 1904},
    {"FirstGap", {1901, 1903}, 1902},
    {"StartsAtTheLowestInUse", {1950, 1951}, 1952},
    {"GapAfterTheFirstRows", {1905, 1906, 1908}, 1907},
    {"GapPastAFetchOfTen",
     {1901, 1902, 1903, 1904, 1905, 1906, 1907, 1908, 1909, 1910, 1911, 1912, 1914}, 1913},
};

TEST_P(NewLocality, FirstGapAfterTheLowestCodeAbove1900IsStoredAndCommitted) {
  auto other = db().second();
  for (const auto& c : kGaps) {
    SCOPED_TRACE(c.name);
    localities(c.existing);
    EXPECT_EQ(next(500), c.code);  // the value on entry does not count
    // Stored empty and committed: another workstation sees it.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM LOCALI WHERE Cod_loc = " +
                                      std::to_string(c.code) + " AND Des_loc = '' AND LocMTSS = 0"),
              1);
    EXPECT_EQ(storedWidth("LOCALI", "Des_loc", "Cod_loc = " + std::to_string(c.code)), 30);
    ASSERT_TRUE(other->commit().ok());
  }
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.questions.empty());
}

// A Yes ends the search at the row reached, and the code after it is handed back: stored
// when it is free, and when it is there already nothing is inserted and nothing is said
// (the caller opens its record on that locality). No lets the search go on.
TEST_P(NewLocality, ACancelledSearchHandsBackTheCodeAfterTheLastRowExamined) {
  struct Case {
    const char* name;
    std::vector<int> existing;
    bool yes;
    std::int64_t code;
    bool inserted;
    int polls;  // rows examined that did not end the search
  } cases[] = {
      {"YesOnAFreeCode", {1901, 1903}, true, 1902, true, 1},
      {"YesOnACodeThere", {1901, 1902, 1904}, true, 1902, false, 1},
      {"NoGoesOn", {1901, 1902, 1904}, false, 1903, true, 2},
  };
  auto other = db().second();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    localities(c.existing);
    dialogs.clear();
    dialogs.escPolls = 0;
    dialogs.escAt(1);  // Esc while the first row is examined
    dialogs.answer(c.yes);
    EXPECT_EQ(next(), c.code);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"¿Cancela el programa? (S/N)"});
    EXPECT_EQ(dialogs.escPolls, c.polls);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    // Committed, and the one row under the code: the new empty one, or the one that was there.
    const std::string row = "Cod_loc = " + std::to_string(c.code) +
                            (c.inserted ? " AND Des_loc = '' AND LocMTSS = 0" : " AND Des_loc = 'L' AND LocMTSS = 1");
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM LOCALI WHERE " + row), 1);
    EXPECT_EQ(count("LOCALI"), static_cast<std::int64_t>(c.existing.size()) + (c.inserted ? 1 : 0));
    ASSERT_TRUE(other->commit().ok());
  }
}

TEST_P(NewLocality, NoFiveDigitCodeLeftStoresNothing) {
  localities({99998, 99999});
  EXPECT_EQ(next(), 0);
  EXPECT_EQ(dialogs.lastMessage(), "No quedan códigos de localidad libres");
  EXPECT_EQ(count("LOCALI"), 2);
}

// Another workstation stores the code found between the search and the insert: the insert
// waits for its row without a word, finds it there once it is committed, inserts nothing and
// hands back that code, so that both workstations work on the one locality.
TEST_P(NewLocality, ACodeAnotherWorkstationStoresMeanwhileIsHandedBackAsItsOwn) {
  auto other = db().second();
  auto station = db().second();
  // The other workstation stores 1901 and has not committed yet: the search cannot see it.
  auto& insert = other->declare({"TEST", "INS"},
                                db::Sql("INSERT INTO LOCALI (Cod_loc, Des_loc, LocMTSS) VALUES (1901, 'OTRA', 3)"),
                                db::Write::Yes, {});
  ASSERT_TRUE(insert.execute().ok());
  CountingReporter reporter(db().reporter());
  std::int64_t code = -1;
  std::atomic<bool> done{false};
  std::thread t([&] {
    geography::pnewloca(*station, code, {});
    done = true;
  });
  // Its insert of 1901 waits for the other's row; then the other commits (at the latest
  // after the deadline, so that the run ends and the verdict below tells what went wrong).
  const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
  while (reporter.waits == 0 && !done && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(other->commit().ok());
  t.join();
  EXPECT_GT(reporter.waits, 0) << "the search never met the other workstation's row";
  EXPECT_EQ(code, 1901);
  EXPECT_EQ(reporter.errors, 0);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(count("LOCALI"), 1);
  EXPECT_EQ(count("LOCALI", "Cod_loc = 1901 AND LocMTSS = 3"), 1);
}

// Workstations that add localities at the same moment may be handed the same code; every
// code handed back is a stored locality, and no code is passed over.
TEST_P(NewLocality, TwoWorkstationsAtOnceAreHandedOnlyStoredCodes) {
  constexpr int kEach = 12;
  std::unique_ptr<db::Connection> stations[] = {db().second(), db().second()};
  CountingReporter reporter(db().reporter());
  std::vector<std::int64_t> codes[2];
  std::atomic<int> started{0};
  auto work = [&](int i) {
    ++started;
    while (started < 2) std::this_thread::yield();
    for (int n = 0; n < kEach; ++n) {
      std::int64_t code = 0;
      geography::pnewloca(*stations[i], code, {});
      codes[i].push_back(code);
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  std::set<std::int64_t> handed(codes[0].begin(), codes[0].end());
  handed.insert(codes[1].begin(), codes[1].end());
  const std::int64_t stored = count("LOCALI", "Cod_loc > 1900 AND Des_loc = ''");
  ASSERT_GE(stored, kEach);
  std::set<std::int64_t> expected;
  for (std::int64_t c = 1901; c < 1901 + stored; ++c) expected.insert(c);
  EXPECT_EQ(handed, expected);
  EXPECT_EQ(count("LOCALI"), stored);
  EXPECT_EQ(reporter.errors, 0);
}

QUORVEL_ON_BACKENDS(NewLocality);

}  // namespace
}  // namespace geotest
