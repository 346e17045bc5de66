// What the supplier records run around a save: the registration line, the changed mark and
// the number proposed for a new supplier.
#include "suppliers/records.h"

#include "runtime/call.h"
#include "tests/suppliers/fixture.h"

namespace supplierstest {
namespace {

// Checks the services that run around the saving of a supplier: a text line added under the next
// free number, a mark set on the supplier's row, and a number proposed for a new one. The first
// two leave no transaction open, while the proposal only reads and leaves the caller's pending
// work as it was. Cancelling is simulated by having Esc pressed at a chosen prompt, counted from
// the prompts already seen in the test.
class RecordServices : public SuppliersTest {
 protected:
  // Writes only the lines and leaves Acr_ult_li alone, so a test can make the counter disagree
  // with the lines stored.
  void lines(std::int64_t supplier, const std::vector<int>& numbers) {
    for (int l : numbers)
      db().exec("INSERT INTO ACRLIN (Nro_acreed, Acr_linea, Acr_texto) VALUES (" + n(supplier) + ", " + n(l) +
                ", 'LINEA " + n(l) + "')");
  }
  std::int64_t lastLine(std::int64_t supplier) {
    return db().scalar("SELECT Acr_ult_li FROM ACREED WHERE Nro_acreed = " + n(supplier));
  }
};

struct AuditCase {
  const char* name;
  std::vector<int> stored;
  std::int64_t counter;  // Acr_ult_li before
  int written;           // the new line's number, 0 for none
  std::int64_t after;    // Acr_ult_li afterwards
  bool exists = true;    // the supplier's row; else deleted elsewhere after its save
};

TEST_P(RecordServices, TheRegistrationLineFollowsTheHighestUpToNinetyEight) {
  const AuditCase cases[] = {
      {"NoLinesGetsLineOne", {}, 0, 1, 1},
      {"GapsDoNotCount", {1, 2, 5}, 2, 6, 6},
      {"NinetySevenGetsNinetyEight", {97}, 97, 98, 98},
      {"NinetyEightIsTheLast", {98}, 98, 0, 98},
      {"NinetyNineStays", {99}, 40, 0, 40},
      {"AGoneSupplierGetsNone", {}, 0, 0, 0, false},
  };
  std::int64_t number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own supplier, so lines from earlier cases cannot affect the count.
    ++number;
    if (c.exists) supplier(number);
    // For the supplier that does not exist this changes no row, which leaves the service to find
    // it missing.
    db().exec("UPDATE ACREED SET Acr_ult_li = " + n(c.counter) + " WHERE Nro_acreed = " + n(number));
    lines(number, c.stored);
    std::string text = "Alta el 01/02/24 usuario ADMIN puesto TESTWKST";
    ASSERT_TRUE(runtime::call("paudiacr", {&number, &text}));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(count("ACRLIN", "Nro_acreed = " + n(number)), static_cast<std::int64_t>(c.stored.size()) + (c.written ? 1 : 0));
    if (c.written) {
      EXPECT_EQ(count("ACRLIN", "Nro_acreed = " + n(number) + " AND Acr_linea = " + n(c.written) +
                                    " AND Acr_texto = 'Alta el 01/02/24 usuario ADMIN puesto TESTWKST'"),
                1);
    }
    if (c.exists) {
      EXPECT_EQ(lastLine(number), c.after);
    }
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(RecordServices, ALongTextIsCutAndACancelWritesNothing) {
  supplier(7);
  suppliers::paudiacr(7, std::string(70, 'A') + "BCDEF");
  EXPECT_EQ(count("ACRLIN", "Nro_acreed = 7 AND Acr_texto = '" + std::string(70, 'A') + "'"), 1);
  lines(8, {1, 2, 3});
  supplier(8);
  // The earlier call may already have used some prompts, so the position is counted from the
  // current total: Esc comes at the second prompt of the next call.
  dialogs.escAt(dialogs.escPolls + 2);
  dialogs.answer(true);
  suppliers::paudiacr(8, "Alta");
  EXPECT_EQ(dialogs.questions, std::vector<std::string>{"¿Cancela el programa? (S/N)"});
  EXPECT_EQ(count("ACRLIN", "Nro_acreed = 8"), 3);
  // The counter stays as the supplier was created, so a cancelled call leaves no gap between it
  // and the lines.
  EXPECT_EQ(lastLine(8), 0);
}

TEST_P(RecordServices, TheChangedMarkIsSetAndCommitted) {
  supplier(3);
  supplier(4);
  db().exec("UPDATE ACREED SET Actualiza = 1 WHERE Nro_acreed = 4");
  // Supplier 4 is already marked and 5 does not exist. The two counts below show that marking
  // again does no harm and that no row is created for 5.
  for (std::int64_t s : {3, 4, 5}) {
    ASSERT_TRUE(runtime::call("pactualizaproveedor", {&s}));
    EXPECT_FALSE(conn().inTransaction());
  }
  EXPECT_EQ(count("ACREED", "Actualiza = 1"), 2);
  EXPECT_EQ(count("ACREED"), 2);
}

struct NumberCase {
  const char* name;
  std::vector<std::int64_t> suppliers;
  std::int64_t passed, proposed;
};

TEST_P(RecordServices, TheNextNumberIsOneAboveTheBandsHighest) {
  // Only numbers up to 76999 count towards the highest, so with 76998, 77000 and 90000 stored the
  // proposal is 76999. With nothing in the band it is 17001, whatever lies outside.
  const NumberCase cases[] = {
      {"AnEmptyBandGives17001", {1, 17000, 77000, 80000}, 0, 17001},
      {"OnlyTheBandCounts", {16999, 17000, 20000, 76998, 77000, 90000}, 0, 76999},
      {"TheFirstOfTheBand", {17001}, 0, 17002},
      {"ThePassedValueIsOverwritten", {20000}, 500, 20001},
      {"TheTopTakenGives77000", {17005, 76999}, 0, 77000},
      {"TheTopTakenGives77000AlsoWhenItIsStored", {76999, 77000}, 0, 77000},
      {"NumbersAboveTheBandDoNotHideIt", {17500, 999999, 77001}, 0, 17501},
      {"ANumberBelowZeroIsOutside", {-5, 17002}, 0, 17003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM ACREED");
    for (auto s : c.suppliers) supplier(s);
    // Called twice to show that the proposal reserves nothing: until a supplier is stored, the
    // same number comes back.
    for (int call = 0; call < 2; ++call) {
      std::int64_t number = c.passed;
      ASSERT_TRUE(runtime::call("pgetnroacr", {&number}));
      EXPECT_EQ(number, c.proposed);
    }
  }
}

// The band is one read of its highest number: Esc is asked about once it is read, and a
// Yes leaves that number's successor.
TEST_P(RecordServices, ACancelledNumberIsOneAboveTheBandsHighestAndNothingIsCommitted) {
  for (std::int64_t s : {17001, 18000, 19000}) supplier(s);
  // Opens a transaction for the caller, so that a commit or rollback by the service would show in
  // the last check.
  auto& pending = conn().declare({"TEST", "PEND"}, db::Sql("UPDATE ACREED SET Nom_acreed = 'X' WHERE Nro_acreed = 17001"),
                                 db::Write::Yes, {});
  ASSERT_TRUE(pending.execute().ok());
  dialogs.escAt(dialogs.escPolls + 1);
  dialogs.answer(true);
  std::int64_t number = 0;
  suppliers::pgetnroacr(number);
  EXPECT_EQ(dialogs.questions, std::vector<std::string>{"¿Cancela el programa? (S/N)"});
  EXPECT_EQ(number, 19001);
  EXPECT_TRUE(conn().inTransaction());
}

TEST(RegistrationText, DayMonthTwoDigitYearAndTheNamesWithoutBlanks) {
  // Blanks that pad the names to a fixed width are dropped, and day and month always take two
  // digits.
  EXPECT_EQ(suppliers::registrationText(db::Date(2024, 3, 5), "ADMIN     ", "TESTWKST  "),
            "Alta el 05/03/24 usuario ADMIN puesto TESTWKST");
  EXPECT_EQ(suppliers::registrationText(db::Date(1999, 12, 31), "A", "B"), "Alta el 31/12/99 usuario A puesto B");
}

QUORVEL_ON_BACKENDS(RecordServices);

}  // namespace
}  // namespace supplierstest
