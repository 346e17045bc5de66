// The legacy stock interface, by name on both backends: the last inventory before a date,
// the stock and average cost at a date with the replay of the worked table, the text cleaner,
// the two records of a product's hand-off, queued or given to runnorv, behind a gate of 0.
#include <string>
#include <vector>

#include "frame/library/array.h"
#include "frame/library/dates.h"
#include "products/legacy/legacy.h"
#include "runtime/statusbar.h"
#include "tests/products/legacy/recorder.h"
#include "tests/support/screentest.h"

namespace {

using db::Date;
using db::Decimal;

// For literals known to be numbers: the parse result is used unchecked.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// Fixture for both suites: it registers the legacy procedures, opens the gate and offers helpers
// that insert one inventory, count or movement row each. Depot 0 in these tables stands for all
// depots together.
class Legacy : public testsupport::ScreenTest {
 protected:
  void registerModules() override {
    products::registerLegacyModules();
    gate(0);
  }
  void TearDown() override {
    // A test's clock and pause refer to its local variables, so neither may stay set once the test
    // is over.
    frame::setQueueClock(nullptr);
    frame::setQueuePause(nullptr);
    ScreenTest::TearDown();
  }
  // Registers the procedure that the hand-off asks for leave; it writes its answer into the first
  // argument. 0 lets the hand-off go on and 1 stops it. A later call takes the place of the
  // earlier one, so a test can close and reopen the gate.
  void gate(std::int64_t answer) {
    runtime::registerProcedure("pesapagon", [answer](const runtime::Args& a) { a.put(0, answer); });
  }
  // Only the inventory's header, which is what the search for the last date goes by; the products
  // counted are added with counted().
  void inventory(int depot, const std::string& date) {
    db().exec("INSERT INTO INVEFI (Cod_deposi, InvFFch) VALUES (" + std::to_string(depot) + ", '" + date + "')");
  }
  // The average and the last purchase cost are in local currency; the other currency's columns
  // stay 0.
  void counted(std::int64_t product, int depot, const std::string& date, const std::string& units,
               const std::string& average = "0", const std::string& last = "0") {
    db().exec("INSERT INTO INVFIS (Cod_prod, Cod_deposi, InvFFch, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, "
              "InvFUComMN, InvFUComMC, InvFUComFc) VALUES (" +
              std::to_string(product) + ", " + std::to_string(depot) + ", '" + date + "', " + units + ", 1, " +
              average + ", 0, " + last + ", 0, '" + date + "')");
  }
  // Units are signed: a negative number leaves the depot. The system and the type together tell a
  // purchase or sale from a transfer.
  void movement(std::int64_t product, const std::string& date, const std::string& order, int depot,
                const std::string& units, const std::string& cost, const std::string& system,
                const std::string& type = "FAC") {
    db().exec("INSERT INTO STKMOV (Cod_prod, StkMFech, StkmOrden, Cod_deposi, StkMLogCan, StkMBltCan, "
              "StkMCMNUCo, StkMCUSUCo, SisCod, StkMTipo) VALUES (" +
              std::to_string(product) + ", '" + date + "', '" + order + "', " + std::to_string(depot) + ", " + units +
              ", 0, " + cost + ", 0, '" + system + "', '" + type + "')");
  }
  // First column of the first row, or "none" when there is no row, so a missing row cannot pass
  // for an empty text.
  std::string text(const std::string& sql) {
    auto& s = conn().declare({"TEST", sql}, db::Sql(sql), db::Write::No, {{}, {db::text(0)}});
    db::Cursor row(s);
    return row.first().ok() ? std::string(s.text(1)) : "none";
  }

  // The worked table: an inventory of 10 at 2.00 (last purchase 1.80; depot 1 counted 6,
  // depot 2 counted 4) on 1 January, one movement a day after it.
  struct Step {
    const char* date;
    const char* stock;
    const char* average;
    const char* last;
  };
  static constexpr std::int64_t kProduct = 77;
  void workedTable() {
    db().exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'UNO'), (2, 'DOS'), (3, 'TRES')");
    inventory(0, "2024-01-01");
    counted(kProduct, 0, "2024-01-01", "10", "2", "1.8");
    counted(kProduct, 1, "2024-01-01", "6");
    counted(kProduct, 2, "2024-01-01", "4");
    // On the inventory's own day: in neither read.
    movement(kProduct, "2024-01-01", "20240101-9", 1, "100", "9", "COM");
    // A purchase weighs into the average: (10 × 2 + 10 × 3) / 20 = 2.50, and 3 becomes the last
    // cost.
    movement(kProduct, "2024-01-02", "20240102-1", 1, "10", "3", "COM");
    // This and the next are the two halves of a transfer, 5 out of depot 1 and 5 into depot 2.
    // Their costs, 3 and 2.8, move neither the average nor the last cost.
    movement(kProduct, "2024-01-03", "20240103-1", 1, "-5", "3", "STK", "TMOV");
    movement(kProduct, "2024-01-04", "20240104-1", 2, "5", "2.8", "STK", "TMOV");
    // The stock reaches 0, and the average goes from 2.50 to the last cost, 3.
    movement(kProduct, "2024-01-05", "20240105-1", 2, "-20", "0", "VEN");
    // All depots together: in no total and in no depot.
    movement(kProduct, "2024-01-05", "20240105-2", 0, "-50", "1", "COM");
    movement(kProduct, "2024-01-06", "20240106-1", 1, "-2", "0", "VEN");
    // A purchase of negative units: the stock falls to -3 and both costs stay at 3.
    movement(kProduct, "2024-01-07", "20240107-1", 1, "-1", "3", "COM");
    // Bought while the stock is below zero, so the average becomes this purchase's cost, 4, not a
    // weighing of 8 units against -3.
    movement(kProduct, "2024-01-08", "20240108-1", 1, "8", "4", "COM");
    movement(kProduct, "2024-01-09", "20240109-1", 2, "-1", "0", "VEN");
  }
};

TEST_P(Legacy, TheLastInventoryIsTheLatestStrictlyBeforeTheDateOfItsDepot) {
  inventory(0, "2023-06-30");
  inventory(0, "2023-12-31");
  inventory(0, "2024-01-31");
  inventory(3, "2024-01-15");
  const struct {
    std::int64_t depot;
    Date before, expected;
  } cases[] = {
      {0, {2024, 1, 31}, {2023, 12, 31}},  // the one on the date itself is not taken
      {0, {2024, 2, 1}, {2024, 1, 31}},
      {3, {2024, 2, 1}, {2024, 1, 15}},
      {0, {2023, 6, 30}, {}},  // none before: the date passed stays
  };
  // Called by name, arguments go as pointers to variables, hence the copies of the constant case.
  for (const auto& c : cases) {
    Date found;
    std::int64_t depot = c.depot;
    Date before = c.before;
    ASSERT_TRUE(runtime::call("pgetuiff", {&depot, &before, &found}));
    EXPECT_EQ(found, c.expected) << c.depot << " " << c.before.toIso();
  }
  // Esc answered Yes on the first row: the search ends there.
  dialogs.escAt(dialogs.escPolls + 1);
  dialogs.answer(true);
  Date found;
  products::pgetuiff(0, {2024, 2, 1}, found);
  EXPECT_EQ(found, Date(2023, 6, 30));
  EXPECT_EQ(dialogs.questions, std::vector<std::string>{"¿Cancela el programa? (S/N)"});
}

TEST_P(Legacy, TheCostReplayFollowsTheWorkedTableMovementByMovement) {
  workedTable();
  const Step steps[] = {
      {"2024-01-01", "10", "2", "1.8"}, {"2024-01-02", "20", "2.5", "3"}, {"2024-01-03", "15", "2.5", "3"},
      {"2024-01-04", "20", "2.5", "3"}, {"2024-01-05", "0", "3", "3"},    {"2024-01-06", "-2", "3", "3"},
      {"2024-01-07", "-3", "3", "3"},   {"2024-01-08", "5", "4", "4"},    {"2024-01-09", "4", "4", "4"},
  };
  // Each date is replayed from the inventory with fresh results, so a wrong step shows at its own
  // date and not only in the final figure.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.date);
    // One row for each depot number, nine columns of figures.
    auto depots = frame::xarray(999, 9);
    products::StockAtDate out;
    // A date that is already filled in is taken as the starting inventory; the next test leaves it
    // empty to have it looked up.
    Date inventory{2024, 1, 1};
    products::pcalc2018(*Date::parseIso(s.date), inventory, kProduct, out, *depots);
    EXPECT_EQ(out.quantity, dec(s.stock));
    EXPECT_EQ(out.averageLocal, dec(s.average));
    EXPECT_EQ(out.lastLocal, dec(s.last));
  }
}

TEST_P(Legacy, TheStockAtADateTotalsAndSplitsByDepotFromTheLastInventoryBeforeIt) {
  workedTable();
  // A later general inventory: the target date before it does not start from it.
  inventory(0, "2024-02-01");
  counted(kProduct, 0, "2024-02-01", "999", "7", "7");
  auto depots = frame::xarray(999, 9);
  products::StockAtDate out;
  // A value to be overwritten: the replay meets purchases, the latest being 8 units on 8 January.
  out.lastQuantity = dec("123");
  Date inventory;  // looked up, and written back
  products::pcalc2018({2024, 1, 9}, inventory, kProduct, out, *depots);
  EXPECT_EQ(inventory, Date(2024, 1, 1));
  EXPECT_EQ(out.quantity, dec("4"));
  EXPECT_EQ(out.averageLocal, dec("4"));
  EXPECT_EQ(out.lastLocal, dec("4"));
  EXPECT_EQ(out.lastQuantity, dec("8"));
  EXPECT_EQ(out.lastDate, Date(2024, 1, 8));
  auto cell = [&](int row, int column) { return frame::xget(*depots, row, column).number(); };
  EXPECT_EQ(cell(1, 1), dec("6"));
  EXPECT_EQ(cell(2, 1), dec("4"));
  // Column 1 is what was counted, column 5 the stock at the date. Depot 1: 6 + 10 - 5 - 2 - 1 + 8
  // = 16. Depot 2: 4 + 5 - 20 - 1 = -12. Together they give the total of 4.
  EXPECT_EQ(cell(1, 5), dec("16"));
  EXPECT_EQ(cell(2, 5), dec("-12"));
  // Depot 3 has neither count nor movement, yet its row is filled, with 0 and the inventory's
  // date.
  EXPECT_EQ(cell(3, 5), dec("0"));
  EXPECT_EQ(frame::xget(*depots, 3, 9).date(), Date(2024, 1, 1));

  // Before the inventory, and on an empty target date: the inventory's own figures, and the
  // last purchase quantity as passed.
  for (Date target : {Date(2023, 12, 1), Date()}) {
    products::StockAtDate before;
    before.lastQuantity = dec("123");
    Date from{2024, 1, 1};
    products::pcalc2018(target, from, kProduct, before, *depots);
    EXPECT_EQ(before.quantity, dec("10"));
    EXPECT_EQ(before.averageLocal, dec("2"));
    // With no purchase replayed there is nothing to put in its place, so the caller's 123 remains.
    EXPECT_EQ(before.lastQuantity, dec("123"));
  }
}

TEST_P(Legacy, TheCleanerKeepsThirtyCharactersTheLegacySystemAccepts) {
  // Letters go to capitals, and a blank, comma or accented letter becomes one @, even though Ñ
  // takes two bytes in UTF-8. Leading blanks are dropped; point, slash and colon stay. The result
  // is filled with @ or cut to 30.
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"Ñandú, 2x", "@AND@@@2X" + std::string(21, '@')},
      {"", std::string(30, '@')},
      {"  a.b/c:d  ", "A.B/C:D" + std::string(23, '@')},
      {"PRODUCTO DE PRUEBA CON NOMBRE MUY LARGO", "PRODUCTO@DE@PRUEBA@CON@NOMBRE@"},
  };
  for (const auto& c : cases) {
    std::string in = c.in, out;
    ASSERT_TRUE(runtime::call("psacobosta2", {&in, &out}));
    EXPECT_EQ(out, c.out) << c.in;
  }
}

// A product whose code ends in other digits than 000 goes with its article's data and its
// own scale code.
class HandOff : public Legacy {
 protected:
  // Product 1234567 has no row in PRODUC: only its article 1234000 does, while the scale code 321
  // hangs from the product itself.
  void prepare() override {
    Legacy::prepare();
    const Date today = Date::today();
    db().exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'UNO'), (2, 'DOS'), (3, 'TRES')");
    db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ProdIva) VALUES (1, 12, 'Repuestos', 10)");
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, DSTK_PROVE, DSTK_ABIER, DSTK_PRECA, "
              "DSTK_DECIM, DSTK_CANT_, DSTK_COLEC, ProdCodAlt) "
              "VALUES (1234000, 'Ñandú, 2x', 1, 12, 0, 'S', '', '', 12, '', ' AB;C')");
    db().exec("INSERT INTO LISTA (Cod_lista, ListaTipo) VALUES (300001, 'C'), (100055, 'C')");
    db().exec("INSERT INTO PRODPR (Cod_lista, Cod_prod) VALUES (300001, 1234000), (100055, 1234000)");
    db().exec("INSERT INTO BLZPRD (BalaCod, BalaProd, Cod_prod) VALUES (1, 321, 1234567)");
    // The hand-off takes the stock as of the real current day, and an inventory counts only when
    // strictly earlier, so the dates are relative to today.
    const std::string yesterday = today.addDays(-1).toIso();
    inventory(0, yesterday);
    // Fractions chosen to show truncation towards zero: the records carry 2.9 as +2, -2.5 as -2
    // and the average 12.349 as 1234 hundredths.
    counted(kArticle, 0, yesterday, "0.4", "12.349", "10.5");
    counted(kArticle, 1, yesterday, "2.9");
    counted(kArticle, 2, yesterday, "-2.5");
  }
  static constexpr std::int64_t kArticle = 1234000;
  // The records as the queue row holds them.
  std::string parm(int n) {
    // Leaves out the row that the queue test inserts itself to occupy a second.
    return text("SELECT CoboParm" + std::to_string(n) + " FROM COBOL WHERE CoboID <> '240506070809'");
  }
  // "M" queues the product, "I" gives it to the program at once and "P" sends nothing.
  void handOff(const char* action) {
    std::int64_t product = 1234567;
    std::string a = action;
    Decimal amount;
    ASSERT_TRUE(runtime::call("pintpro9acobol", {&product, &a, &amount}));
  }

  // 94 characters: article 13, cleaned name 30, two numbers of 6, cleaned subfamily name 30, and 9
  // of codes. The 55 comes from list 100055.
  const std::string record1 = "0000001234000@AND@@@2X" + std::string(21, '@') + "000055000012REPUESTOS" +
                              std::string(21, '@') + "001N*SN12";
  // 87 characters, to which a Z and twelve digits are added to make 100. After the signed stocks
  // of the three depots come the last cost, 10.50, the average and the scale code in four digits.
  const std::string record2 = "0000001234000N000000000000000+0000002-0000002+0000000000000000001050000000000001234"
                              "0321";
};

TEST_P(HandOff, AQueuedProductCarriesItsArticleItsStockAndItsCostsInTwoRecords) {
  // The time is in seconds of the day, 07:08:09. The row inserted next already has the identifier
  // made from that second.
  frame::DateTime at{{2024, 5, 6}, 7 * 3600 + 8 * 60 + 9};
  db().exec("INSERT INTO COBOL (CoboFech, CoboTStamp, CoboID) VALUES ('2024-05-06', '2024-05-06 07:08:09', "
            "'240506070809')");
  int pauses = 0;
  frame::setQueueClock([&] { return at; });
  // The pause moves the clock itself, so the wait for a free second takes no real time and its
  // count is exact.
  frame::setQueuePause([&] {
    ++pauses;
    at.seconds += 1;
  });
  handOff("M");
  EXPECT_EQ(pauses, 1) << "the second already taken is tried once";
  EXPECT_EQ(count("COBOL"), 2);
  EXPECT_EQ(text("SELECT CoboID FROM COBOL WHERE CoboTStamp = '2024-05-06 07:08:10'"), "240506070810");
  EXPECT_EQ(parm(1).size(), 100u);
  // A blank collection falls away with the trimming: 94 characters.
  EXPECT_EQ(std::string(db::rtrim(parm(1))), record1);
  EXPECT_EQ(record1.size(), 94u);
  EXPECT_EQ(parm(2), record2 + "Z240506070810");
  EXPECT_EQ(parm(2).size(), 100u);
  // A new row waits with state 0, and its processing dates hold the year 1 to mean not yet.
  EXPECT_EQ(count("COBOL", "CoboID = '240506070810' AND CoboStat = 0 AND CoboTSProc = '0001-01-01 00:00:00' AND "
                           "TaskVFEmi = '0001-01-01' AND CoboFech = '2024-05-06'"),
            1);
  EXPECT_EQ(runtime::statusBar().message(), "") << "the progress line is cleared";
  EXPECT_TRUE(db().reporter().errors.empty());
}

TEST_P(HandOff, NothingIsHandedOffBehindAClosedGateForAPlanOrWithoutAnArticle) {
  gate(1);
  handOff("M");
  gate(0);
  handOff("P");
  // Neither 555555 nor its article 555000 exists.
  std::int64_t missing = 555555;
  std::string action = "M";
  Decimal amount;
  runtime::call("pintpro9acobol", {&missing, &action, &amount});
  EXPECT_EQ(count("COBOL"), 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_P(HandOff, AValueWiderThanItsPlaceHandsNothingOffAndSaysWhich) {
  // Five digits for a place of four. The whole hand-off is dropped, since a wider value would
  // shift all that follows it in the record.
  db().exec("UPDATE BLZPRD SET BalaProd = 12345");
  handOff("M");
  EXPECT_EQ(count("COBOL"), 0);
  EXPECT_EQ(runtime::statusBar().message(), "No se envió el producto al sistema anterior: el PLU no cabe en su registro");
  products::HandOff h;
  // Fourteen digits where the article has thirteen; called directly, legacyRecords returns the
  // name of the value that does not fit.
  h.article = 12345678901234;
  std::string one, two, why;
  EXPECT_FALSE(products::legacyRecords(h, one, two, why));
  EXPECT_EQ(why, "el artículo");
}

// At once: the three texts as three arguments, literally, to the program of the setting;
// nothing queued. The program inherits no descriptor and no password of the workstation.
TEST_P(HandOff, AtOnceTheBatchFileGetsTheRecordsAsDataAndNothingElse) {
  legacytest::Recorder runnorv("runnorv");
  // Set in this process so that a program inheriting the environment would see them, and removed
  // right after the call so that later tests do not.
  setenv("QUORVEL_DB_PASSWORD", "secreto", 1);
  setenv("PGPASSWORD", "secreto", 1);
  setenv("PGPASSFILE", "/tmp/pgpass", 1);
  handOff("I");
  unsetenv("QUORVEL_DB_PASSWORD");
  unsetenv("PGPASSWORD");
  unsetenv("PGPASSFILE");
  // The alternative code " AB;C" without its leading blank, filled to 15. The semicolon would end
  // a command if a shell read the text, so its arrival intact shows that it went as plain data.
  const std::string third = "0000001234000AB;C" + std::string(11, '@');
  // Without a queue row there is no identifier, and twelve nines stand in its place after the Z.
  EXPECT_EQ(runnorv.record(), "[" + record1 + "][" + record2 + "Z999999999999][" + third + "]\n\n\n");
  EXPECT_EQ(count("COBOL"), 0);
}

// A parameterized suite runs only where it is instantiated, and the derived fixture is a suite of
// its own, so both need a line.
QUORVEL_ON_BACKENDS(Legacy);
QUORVEL_ON_BACKENDS(HandOff);

}  // namespace
