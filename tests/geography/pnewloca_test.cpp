// The automatic locality code: the gap rule, the cancel prompt, the last five-digit code,
// and workstations that reach for the same code at once.
#include <algorithm>
#include <atomic>
#include <chrono>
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

// A Yes ends the search at the row reached, and the code after it is stored and handed
// back all the same (the caller opens its record on it); when that code is held, the next
// free one is, looked for without asking again.
TEST_P(NewLocality, ACancelledSearchStoresTheCodeAfterTheLastRowExamined) {
  struct Case {
    const char* name;
    std::vector<int> existing;
    bool yes;
    std::int64_t code;
    int polls;  // rows examined that did not end the search
  } cases[] = {
      {"YesAtTheFirstRow", {1901, 1903}, true, 1902, 1},
      {"YesBeforeARunOfHeldCodes", {1901, 1902, 1903, 1904, 1906}, true, 1905, 1},
      {"NoGoesOn", {1901, 1902, 1904}, false, 1903, 2},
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
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM LOCALI WHERE Cod_loc = " + std::to_string(c.code) +
                                      " AND Des_loc = '' AND LocMTSS = 0"),
              1);
    EXPECT_EQ(count("LOCALI"), static_cast<std::int64_t>(c.existing.size()) + 1);
    ASSERT_TRUE(other->commit().ok());
  }
}

TEST_P(NewLocality, NoFiveDigitCodeLeftStoresNothing) {
  localities({99998, 99999});
  EXPECT_EQ(next(), 0);
  EXPECT_EQ(dialogs.lastMessage(), "No quedan códigos de localidad libres");
  EXPECT_EQ(count("LOCALI"), 2);
}

TEST_P(NewLocality, ACodeTakenByAnotherWorkstationIsPassedOver) {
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
  EXPECT_EQ(code, 1902);
  EXPECT_EQ(reporter.errors, 0);
  EXPECT_EQ(count("LOCALI", "Cod_loc = 1901 AND LocMTSS = 3"), 1);
  EXPECT_EQ(count("LOCALI", "Cod_loc = 1902 AND LocMTSS = 0"), 1);
}

TEST_P(NewLocality, TwoWorkstationsAtOnceGetDistinctCodesTheyStored) {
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
  std::vector<std::int64_t> all = codes[0];
  all.insert(all.end(), codes[1].begin(), codes[1].end());
  std::sort(all.begin(), all.end());
  std::vector<std::int64_t> expected;
  for (int c = 1901; c < 1901 + 2 * kEach; ++c) expected.push_back(c);
  EXPECT_EQ(all, expected);
  EXPECT_EQ(reporter.errors, 0);
  EXPECT_EQ(count("LOCALI", "Cod_loc > 1900 AND Des_loc = ''"), 2 * kEach);
}

QUORVEL_ON_BACKENDS(NewLocality);

}  // namespace
}  // namespace geotest
