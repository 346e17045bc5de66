/*
 * Checks the audit writer against a clock under the test's control. A test queues readings, paudit
 * takes its date and time from them, and rows() reads the table back in date and time order for
 * comparison. Once the queue is empty the clock moves on by itself, so tests that do not care
 * about time need not set it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "db/connection.h"
#include "frame/services/services.h"
#include "services_fixture.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

constexpr db::Date kDay(2024, 3, 15);

microseconds at(int h, int m, int s, microseconds fraction = 0us) {
  return std::chrono::hours(h) + std::chrono::minutes(m) + std::chrono::seconds(s) + fraction;
}

TEST(AuditTime, IsHoursMinutesSecondsAndMilliseconds) {
  struct Case {
    microseconds time;
    const char* text;
  };
  const Case cases[] = {
      {at(13, 7, 9, 500ms), "13:07:09:500"},
      {at(9, 5, 3, 42ms), "09:05:03:042"},
      {at(9, 5, 3, 42999us), "09:05:03:042"},  // milliseconds rounded down
      {at(0, 0, 0), "00:00:00:000"},
      {at(23, 59, 59, 999999us), "23:59:59:999"},
  };
  for (const Case& c : cases) EXPECT_EQ(frame::auditTime(c.time), c.text);
}

struct AuditRow {
  db::Date date;
  std::string time;
  std::int64_t user;
  std::string workstation, text;
  friend bool operator==(const AuditRow&, const AuditRow&) = default;
};
// The quotes make trailing blanks visible when a comparison fails.
void PrintTo(const AuditRow& r, std::ostream* os) {
  *os << r.date.toIso() << " '" << r.time << "' " << r.user << " '" << r.workstation << "' '"
      << r.text << "'";
}

// The readings the clock gives, in order; after the last it moves on 1 ms per reading.
class Audit : public servicestest::ServicesTest {
 protected:
  void seed() override {
    // User 42 is none of the valid numbers passed below, so a replaced user can be told from a
    // kept one.
    db().exec("UPDATE LOGIN SET WkstUsua = 42 WHERE LogiWkSt = 'TESTWKST'");
    frame::setAuditClock([this] {
      if (!readings_.empty()) {
        last_ = readings_.front();
        readings_.pop_front();
      } else {
        // Without a queue the first reading is 08:00:00.001 and the next .002, so lines written
        // one after another get different times.
        last_.sinceMidnight += 1ms;
      }
      return last_;
    });
  }
  void TearDown() override {
    // The clock function holds a pointer to this fixture and must not outlive it.
    frame::setAuditClock(nullptr);
    ServicesTest::TearDown();
  }
  void clock(std::initializer_list<frame::ClockReading> readings) { readings_.assign(readings); }

  std::vector<AuditRow> rows() {
    db::Statement& s = db::conn().declare(
        {"TESTAUDIT", "ROWS"},
        db::Sql("SELECT AudiFecha, AudiHora, UsuaCod, LogiWkSt, AudiTexto FROM AUDITO "
                "ORDER BY AudiFecha, AudiHora"),
        db::Write::No, {{}, {db::date(), db::text(12), db::integer(3), db::text(10), db::text(80)}});
    std::vector<AuditRow> out;
    // A failed read gives an empty list, which is why tests check the size before indexing. Only
    // the audit text loses its trailing blanks; the workstation keeps its ten characters.
    if (s.execute().ok())
      while (s.fetch().ok())
        out.push_back({s.date(1), s.text(2), s.integer(3), s.text(4), std::string(db::rtrim(s.text(5)))});
    s.release();
    return out;
  }

  std::deque<frame::ClockReading> readings_;
  frame::ClockReading last_{kDay, at(8, 0, 0)};
};

TEST_P(Audit, WritesOneCommittedLine) {
  clock({{kDay, at(13, 7, 9, 500ms)}});
  frame::paudit(12, "Alta producto 1001 - YERBA");
  EXPECT_EQ(rows(), (std::vector<AuditRow>{
                        {kDay, "13:07:09:500", 12, "TESTWKST  ", "Alta producto 1001 - YERBA"}}));
  // paudit commits its own line and leaves no transaction open.
  EXPECT_FALSE(db::conn().inTransaction());
}

TEST_P(Audit, UserOutsideOneTo999IsTheWorkstationsUser) {
  struct Case {
    std::int64_t given, written;
  };
  const Case cases[] = {{0, 42}, {-5, 42}, {1000, 42}, {1, 1}, {999, 999}};
  for (const Case& c : cases) frame::paudit(c.given, "x");
  // Each call got a later millisecond, so time order is call order and row i belongs to case i.
  const std::vector<AuditRow> written = rows();
  ASSERT_EQ(written.size(), std::size(cases));
  for (std::size_t i = 0; i < written.size(); ++i)
    EXPECT_EQ(written[i].user, cases[i].written) << "given " << cases[i].given;
}

TEST_P(Audit, SameMillisecondIsRetriedWithAFreshTime) {
  // The first call takes 10:00:00:000. The second reads 400 us, which is the same millisecond,
  // meets the line already there and reads again: 1200 us gives 001.
  clock({{kDay, at(10, 0, 0)}, {kDay, at(10, 0, 0, 400us)}, {kDay, at(10, 0, 0, 1200us)}});
  frame::paudit(5, "uno");
  frame::paudit(5, "uno");
  const std::vector<AuditRow> written = rows();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].time, "10:00:00:000");
  EXPECT_EQ(written[1].time, "10:00:00:001");
  // The clash is settled by the retry and is not shown as an error.
  EXPECT_TRUE(db().reporter().errors.empty());
  EXPECT_FALSE(db::conn().inTransaction());
}

TEST_P(Audit, KeepsTheDateOfItsStartAcrossMidnight) {
  const db::Date next = kDay.addDays(1);
  // The second call starts at 23:59:59:999, clashes, and on its retry reads midnight of the next
  // day. It takes the new time but keeps its first date, so its line sorts before the one written
  // earlier.
  clock({{kDay, at(23, 59, 59, 999ms)}, {kDay, at(23, 59, 59, 999ms)}, {next, at(0, 0, 0)}});
  frame::paudit(5, "uno");
  frame::paudit(5, "uno");
  const std::vector<AuditRow> written = rows();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].date, kDay);
  EXPECT_EQ(written[0].time, "00:00:00:000");
  EXPECT_EQ(written[1].date, kDay);
  EXPECT_EQ(written[1].time, "23:59:59:999");
}

TEST_P(Audit, TextIsCutTo80CharactersAndWorkstationTo10) {
  frame::setWorkstationNameOverride("CAJA3-PLANTA-ALTA");
  // These are 80 characters but 81 bytes in UTF-8, so a cut by bytes would split the last letter.
  const std::string kept = std::string(79, 'a') + "ñ";
  frame::paudit(5, kept + "bbbbb");
  const std::vector<AuditRow> written = rows();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].text, kept);
  EXPECT_EQ(written[0].workstation, "CAJA3-PLAN");
}

INSTANTIATE_TEST_SUITE_P(Backends, Audit, ::testing::ValuesIn(testsupport::backends()),
                         testsupport::backendName);

}  // namespace
