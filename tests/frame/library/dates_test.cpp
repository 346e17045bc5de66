/*
 * Pins down the date, number and text helpers with literal results, mostly through tables of cases
 * run in a loop. Most checks are pure calls; the question helpers need a TestDesktop alive, since
 * it installs itself as the desktop that answers them. The day counter is run in its two modes
 * side by side over the same periods. Failure is mostly shown by an empty date, a zero or a null,
 * so the tables mix bad input with good.
 */
#include "frame/library/dates.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/frame/library/libtest.h"

namespace frame {
namespace {
using db::Date;
using db::Decimal;

TEST(Stamps, IsoStampAndCompactStamp) {
  DateTime t{Date(2024, 5, 10), 14 * 3600 + 3 * 60 + 9};
  EXPECT_EQ(xttoc(t), "240510140309");
  // The second argument is the offset from UTC in seconds; 5 * 3600 + 1800 = 19800 becomes +05:30.
  // It only labels the time and does not shift it.
  EXPECT_EQ(isoDateString(t, -3 * 3600), "2024-05-10T14:03:09-03:00");
  EXPECT_EQ(isoDateString(t, 5 * 3600 + 1800), "2024-05-10T14:03:09+05:30");
  std::string now = Iso_DateString();
  // The current time cannot be compared with a literal, so only its shape is checked: 10 for the
  // date, 1 for the T, 8 for the time and 6 for the offset.
  EXPECT_EQ(now.size(), 25u);
  EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[-+]\d\d:\d\d)"))) << now;
  EXPECT_EQ(xdtoc(Date(2026, 3, 5), 1), "20260305");
  EXPECT_EQ(xdtoc(Date(2026, 3, 5), 0), "05/03/2026");
}

TEST(SmallFunctions, CheckDigitAndLeftFill) {
  // Digits weigh 1 and 3 alternately from the left, and the check digit fills the sum up to a
  // multiple of ten: 400638133393 gives 20 + 3 * 23 = 89, so 1. A sum already at a multiple gives
  // 0, not 10. A character that is no digit counts as 0.
  struct Case {
    const char* digits;
    int check;
  } cases[] = {{"400638133393", 1}, {"978020137962", 4}, {"200000000000", 8}, {"", 0}, {"000000000000", 0}, {"4x0638133393", 1}};
  for (const auto& c : cases) EXPECT_EQ(xEAN13B(c.digits), c.check) << c.digits;
  EXPECT_EQ(xPadL(12345, 13, "0"), "0000000012345");
  // Text that is too long keeps its left part.
  EXPECT_EQ(xPadL("123456789012345", 13, "0"), "1234567890123");
  // Width counts characters, not bytes: ñ takes two bytes in UTF-8 but one place here.
  EXPECT_EQ(xPadL("ñu", 4, "*"), "**ñu");
  EXPECT_EQ(xPadL(Decimal::fromUnits(1250, 2), 6, "0"), "0012.5");
}

TEST(SmallFunctions, WholeYearsMonthsAndDays) {
  // Whole years are taken first, then whole months, then the days left. From 10/08/2020, three
  // years and nine months lead to 10/05/2024, leaving 15 days. A month that is too short ends on
  // its last day: 31/01/2024 plus one month is 29/02, one day before 01/03.
  struct Case {
    Date from, to;
    int y, m, d;
  } cases[] = {
      {Date(2020, 5, 20), Date(2024, 5, 25), 4, 0, 5},
      {Date(2020, 8, 10), Date(2024, 5, 25), 3, 9, 15},
      {Date(2020, 5, 25), Date(2024, 5, 20), 3, 11, 25},
      {Date(2024, 1, 31), Date(2024, 3, 1), 0, 1, 1},
      {Date(2023, 12, 31), Date(2024, 2, 1), 0, 1, 1},
  };
  for (const auto& c : cases) {
    int y = -1, m = -1, d = -1;
    xaammdd(c.from, c.to, y, m, d);
    EXPECT_EQ(y, c.y) << c.from.toIso();
    EXPECT_EQ(m, c.m) << c.from.toIso();
    EXPECT_EQ(d, c.d) << c.from.toIso();
  }
  // The sevens show that the outputs are left untouched, so a caller must set them before the
  // call.
  int y = 7, m = 7, d = 7;
  xaammdd(Date(2024, 1, 2), Date(2024, 1, 1), y, m, d);
  EXPECT_EQ(y + m + d, 21) << "a start after the end fills nothing";
  EXPECT_EQ(xdifanios(Date(2024, 1, 2), Date(2024, 1, 1)), 0);
  // These give the months and days left over after the larger units, not totals for the whole
  // span.
  EXPECT_EQ(xdifmeses(Date(2020, 8, 10), Date(2024, 5, 25)), 9);
  EXPECT_EQ(xdifdias(Date(2020, 8, 10), Date(2024, 5, 25)), 15);
}

TEST(SmallFunctions, Conversions) {
  // Conversions do not throw on bad input. Text gives its leading number or zero, an impossible
  // date gives the empty date, and an unknown type letter gives null. Numbers become text rounded
  // to a whole, 12.5 to "13". Times are seconds of the day: 10:20:30 is 36000 + 1200 + 30 = 37230.
  struct Case {
    Value in;
    char to;
    Value want;
  } cases[] = {
      {Decimal::fromUnits(125, 1), 'C', "13"},
      {"abc", 'N', Decimal()},
      {" 12.50kg", 'N', Decimal::fromUnits(1250, 2)},
      {true, 'D', Date()},
      {Date(2026, 3, 5), 'C', "05/03/2026"},
      {"05/03/26", 'D', Date(2026, 3, 5)},
      {"31/02/2026", 'D', Date()},
      {Date(2026, 3, 5), 'T', DateTime{Date(2026, 3, 5), 0}},
      {DateTime{Date(2026, 3, 5), 3600}, 'D', Date(2026, 3, 5)},
      {"05/03/2026 10:20:30", 'T', DateTime{Date(2026, 3, 5), 37230}},
      {DateTime{Date(2026, 3, 5), 37230}, 'C', "05/03/2026 10:20:30"},
      {"x", 'C', "x"},
      {Value::null(), 'N', Decimal()},
      {1, 'L', false},
      {1, 'Q', Value::null()},
  };
  for (const auto& c : cases) EXPECT_EQ(xcast(c.in, c.to), c.want) << c.in.display() << " -> " << c.to;
  EXPECT_EQ(xtype(Value::null()), 'X');
  EXPECT_EQ(xtype(DateTime{}), 'T');
  EXPECT_EQ(xmin(3, 2), Value(2));
  EXPECT_EQ(xmin("b", "a"), Value("a"));
}

TEST(SmallFunctions, PicturesAndBytes) {
  // The picture sets the width. xtransform swaps the separators to comma decimals, while
  // formatPicture keeps those of the picture.
  EXPECT_EQ(xtransform(Decimal::fromUnits(12345, 1), "999,999.99"), "  1.234,50");
  EXPECT_EQ(formatPicture(Decimal::fromUnits(-5, 1), "9,999.99"), "   -0.50");
  // A number that does not fit fills the width with asterisks rather than losing digits.
  EXPECT_EQ(formatPicture(Decimal(123456), "9,999"), "*****");
  // The lowest byte comes first. The explicit length is needed because the zero bytes would
  // otherwise end the literal early.
  EXPECT_EQ(buf2dword(std::string("\xB4\x00\x00\x00", 4)), 180u);
  EXPECT_EQ(buf2dword(std::string("\x01\x02\x03\x04", 4)), 0x04030201u);
  EXPECT_EQ(buf2word(std::string("\xFF\xFF", 2)), 65535);
  EXPECT_EQ(buf2word("x"), 0);
}

TEST(SmallFunctions, QuestionsAndRegionalSeparators) {
  libtest::TestDesktop desk;
  // One answer is queued: the first question takes it and returns 6 for yes, the second finds the
  // queue empty and gets the default.
  desk.answers = {true};
  EXPECT_EQ(askYN("¿Sigue?"), 6);
  EXPECT_EQ(askYN("¿Sigue?"), 7) << "No is preselected";
  desk.threeWay = 2;
  EXPECT_EQ(askYNC("¿Graba?"), 2);
  EXPECT_EQ(desk.titles.back(), "Confirmación de usuario");
  std::string dec = "?", thou = "?";
  // The values depend on the machine's locale, so only their form is checked.
  regionalSettings(dec, thou);
  EXPECT_FALSE(dec.empty());
  EXPECT_FALSE(thou.empty());
  EXPECT_EQ(dec.find(' '), std::string::npos);
}

TEST(SmallFunctions, StackWrappers) {
  stack s;
  EXPECT_TRUE(xIsEmpty(s));
  xpush(s, "a");
  xpush(s, 2);
  EXPECT_EQ(xpop(s), Value(2));
  EXPECT_EQ(xpop(s), Value("a"));
  EXPECT_THROW(xpop(s), LibraryError);
}

TEST(DayCounter, CountsCoveredDaysOnce) {
  DiasEnPeriodo once(Date(2026, 1, 1), Date(2026, 1, 31), false);
  DiasEnPeriodo sum(Date(2026, 1, 1), Date(2026, 1, 31), true);
  // With false a day counts once however many periods cover it; with true the days of every period
  // are added up. Both clip to January: the second period has 11 days, of which 5 are new, so 15
  // against 21. The third has only 3 days inside the month, all already covered.
  struct Step {
    Date from, to;
    int once, sum;
  } steps[] = {{Date(2026, 1, 1), Date(2026, 1, 10), 10, 10},
               {Date(2026, 1, 5), Date(2026, 1, 15), 15, 21},
               {Date(2025, 12, 20), Date(2026, 1, 3), 15, 24},
               {Date(2026, 2, 1), Date(2026, 2, 5), 15, 24}};
  for (const auto& s : steps) {
    once.addPeriodo(s.from, s.to);
    sum.addPeriodo(s.from, s.to);
    EXPECT_EQ(once.getDias(), s.once) << s.from.toIso();
    EXPECT_EQ(sum.getDias(), s.sum) << s.from.toIso();
  }
  EXPECT_EQ(once.topep, 2) << "a period adding no days is not stored";
  // Two stored periods that overlap each other are not taken off twice.
  once.addPeriodo(Date(2026, 1, 5), Date(2026, 1, 20));
  // Of these 16 days, 5 to 15 January are already covered, so 5 are added to the 15.
  EXPECT_EQ(once.getDias(), 20);
}

}  // namespace
}  // namespace frame
