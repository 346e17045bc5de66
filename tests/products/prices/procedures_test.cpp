// The price procedures: rounding, VAT-inclusive entry, price blocks and the recomputation,
// purchase cost, conversion, the price control and the price text.
#include <atomic>
#include <chrono>
#include <thread>

#include "products/prices/prices.h"
#include "tests/products/prices/fixture.h"
#include "tests/support/held.h"
#include "tests/support/patience.h"

namespace pricestest {
namespace {

using namespace products::prices;

class Procedures : public PricesTest {};

TEST_P(Procedures, RoundingFollowsTheFirstOneOrFiveOfTheUnit) {
  // One currency per unit; 9 has no row, 10 a unit of 0.
  db().exec("INSERT INTO MONEDA (Cod_moneda, ListaPreRe) VALUES (1, 0.01), (10, 0), (11, 0.1), (12, 1), "
            "(13, 10), (14, 0.15), (15, 15), (16, 0.5), (17, 5), (18, 50), (19, 0.05), (20, 0.25), "
            "(21, 0.005), (22, 2), (23, 0.02)");
  struct Case {
    std::int64_t currency;
    const char* amount;
    const char* result;
  };
  const Case cases[] = {
      {1, "12.344", "12.34"}, {1, "12.345", "12.35"}, {1, "-7.125", "-7.13"},
      {10, "12.345", "12.35"}, {9, "12.345", "12.35"},
      {11, "3.14", "3.1"}, {11, "3.15", "3.2"},
      {12, "12.49", "12"}, {12, "12.5", "13"}, {12, "-12.5", "-13"},
      {13, "1234.5", "1230"}, {13, "1235", "1240"},
      {14, "1.2345", "1.2"}, {15, "1234", "1230"},
      {16, "12.24", "12.00"}, {16, "12.25", "12.50"}, {16, "12.74", "12.50"}, {16, "12.75", "13.00"},
      {16, "12.245", "12.50"}, {16, "12.2449", "12.00"}, {16, "-12.25", "-12.50"},
      {17, "122.4", "120"}, {17, "122.5", "125"}, {17, "127.4", "125"}, {17, "127.5", "130"},
      {18, "124", "100"}, {18, "125", "150"}, {18, "174", "150"}, {18, "175", "200"},
      {19, "1.024", "1.00"}, {19, "1.025", "1.05"}, {19, "1.075", "1.10"},
      {20, "1.024", "1.00"}, {20, "1.026", "1.05"},
      {21, "1.0024", "1.000"}, {21, "1.0025", "1.005"},
      {22, "12.34567", "12.3457"}, {23, "12.34567", "12.3457"},
      {12, "0", "0"}, {0, "12.5", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.currency) + " " + c.amount);
    EXPECT_EQ(proundlp(dec(c.amount), c.currency), dec(c.result));
  }
  // By name: the result into the caller's variable.
  db::Decimal amount = dec("3.15"), result = dec("99");
  std::int64_t currency = 11;
  ASSERT_TRUE(runtime::call("proundlp", {&amount, &currency, &result}));
  EXPECT_EQ(result, dec("3.2"));
}

TEST_P(Procedures, VatInclusivePriceIsNetAtTheRateOnTheDateToFourDecimals) {
  db().exec("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (1, '2020-01-01', 22), (1, '2024-07-01', 20)");
  struct Case {
    const char* price;
    std::int64_t code;
    db::Date date;
    const char* net;
  };
  const Case cases[] = {
      {"-122", 1, {2024, 6, 30}, "100"},
      {"122", 1, {2024, 6, 30}, "100"},
      {"-100", 1, {2024, 6, 30}, "81.9672"},
      {"-120", 1, {2024, 7, 1}, "100"},
      {"-100", 1, {2019, 12, 31}, "100"},
      {"-100", 5, {2024, 6, 30}, "100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " " + c.date.toIso());
    db::Decimal price = dec(c.price);
    std::int64_t code = c.code;
    db::Date date = c.date;
    ASSERT_TRUE(runtime::call("pcalciva", {&price, &code, &date}));
    EXPECT_EQ(price, dec(c.net));
    EXPECT_EQ(price.scale(), 4);
  }
}

TEST_P(Procedures, PriceBlockIsTheNewestBlockListRowOnOrBeforeTheDate) {
  db::Date end(1999, 1, 1);
  std::string blocked = "?";
  pprecbloq(7, {2026, 3, 10}, end, blocked);
  EXPECT_EQ(blocked, "N");  // no PREFCO row 0
  db().exec("INSERT INTO PREFCO (CPrefCod, CPrefListM) VALUES (0, 0)");
  dated(50, 7, "2026-03-01", "10", "2026-04-30");
  pprecbloq(7, {2026, 3, 10}, end, blocked);
  EXPECT_EQ(blocked, "N");  // no block list
  db().exec("UPDATE PREFCO SET CPrefListM = 50");
  dated(50, 7, "2026-03-10", "10", "2026-03-15");
  dated(50, 7, "2026-05-01", "10");
  dated(50, 8, "2026-03-01", "10", "2026-03-31");
  struct Case {
    std::int64_t product;
    db::Date date;
    const char* blocked;
    db::Date end;
  };
  const Case cases[] = {
      {7, {2026, 3, 5}, "S", {2026, 4, 30}},
      {7, {2026, 3, 15}, "S", {2026, 3, 15}},   // the block end itself
      {7, {2026, 3, 16}, "N", {1999, 1, 1}},    // the day after it
      {7, {2026, 3, 20}, "N", {1999, 1, 1}},    // 10 March ends on 15 March
      {7, {2026, 2, 28}, "N", {1999, 1, 1}},    // block rows after the date
      {7, {2026, 5, 2}, "N", {1999, 1, 1}},     // an empty block end
      {8, {2026, 3, 31}, "S", {2026, 3, 31}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.product) + " " + c.date.toIso());
    db::Date e(1999, 1, 1);
    std::string b = " ";
    std::int64_t product = c.product;
    db::Date date = c.date;
    ASSERT_TRUE(runtime::call("pprecbloq", {&product, &date, &e, &b}));
    EXPECT_EQ(b, c.blocked);
    EXPECT_EQ(e, c.end);
  }
}

class Recomputation : public PricesTest {
 protected:
  void prepare() override {
    PricesTest::prepare();
    db().exec("INSERT INTO PRODUC (Cod_prod, Cod_famili, SFamCod) VALUES (7, 1, 2)");
    db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, Ven_Imputa, ProdIva) VALUES (1, 2, 4.101, 5)");
  }
  void fix(std::int64_t list) {
    std::int64_t l = list, p = 7;
    ASSERT_TRUE(runtime::call("pfixpriz", {&l, &p}));
  }
  std::string row(std::int64_t list) {
    std::string where = " FROM PRODPR WHERE Cod_lista = " + std::to_string(list) + " AND Cod_prod = 7";
    return number("SELECT Precio_vig" + where).toString() + " " + dateOf("SELECT VigFecha" + where).toIso() + " " +
           number("SELECT Upre_venta" + where).toString() + " " + number("SELECT Lista_impu" + where).toString() +
           " " + number("SELECT Pcod_iva" + where).toString();
  }
  std::string prices(std::int64_t list) {
    std::string out;
    db::Statement& s = conn().declare(
        {"TEST", "FECHAP"}, db::Sql("SELECT Fecha_prec, Precio_lis, VigHFMai FROM FECHAP WHERE Cod_lista = ? AND "
                                    "Cod_prod = 7 ORDER BY Fecha_prec"),
        db::Write::No, {{db::integer(6)}, {db::date(), db::decimal(13, 4), db::date()}});
    s.set(1, list);
    for (auto* st = &s.first(); st->ok(); st = &s.fetch())
      out += s.date(1).toIso() + "=" + s.decimal(2).toString() + (s.date(3).isEmpty() ? "" : "/" + s.date(3).toIso()) + " ";
    s.release();
    return out;
  }
};

TEST_P(Recomputation, PriceInForceAndNextChangeWithTheRowsDefaults) {
  priceRow(3, 7, "0", 0, "-2");
  db().exec("UPDATE PRODPR SET Precio_vig = 1, VigFecha = '2000-01-01' WHERE Cod_lista = 3");
  fix(3);  // no dated prices: nothing is written, not even the defaults
  EXPECT_EQ(row(3), "1.0000 2000-01-01 0.0000 -2.0000 0.0000");
  dated(3, 7, "2026-04-05", "40");
  fix(3);  // only a later price: the defaults, the price as it was
  EXPECT_EQ(row(3), "1.0000 2000-01-01 1.0000 4.1010 5.0000");
  dated(3, 7, "2026-03-01", "10");
  dated(3, 7, "2026-03-10", "20");
  dated(3, 7, "2026-03-20", "30");
  fix(3);
  EXPECT_EQ(row(3), "20.0000 2026-03-20 1.0000 4.1010 5.0000");
  today = {2026, 3, 20};  // a price dated today is in force
  fix(3);
  EXPECT_EQ(row(3), "30.0000 2026-04-05 1.0000 4.1010 5.0000");
  today = {2026, 5, 1};  // none later: the empty date
  fix(3);
  EXPECT_EQ(row(3), "40.0000 0001-01-01 1.0000 4.1010 5.0000");
  // A positive value is never replaced.
  priceRow(4, 7, "2.5", 3, "6.001");
  dated(4, 7, "2026-01-01", "9");
  fix(4);
  EXPECT_EQ(row(4), "9.0000 0001-01-01 2.5000 6.0010 3.0000");
  EXPECT_FALSE(conn().inTransaction());
  EXPECT_TRUE(db().reporter().errors.empty());
}

TEST_P(Recomputation, KodalMovesAPriceInForceInsideABlockAndTakesTheOlderOne) {
  kodal();
  db().exec("INSERT INTO PREFCO (CPrefCod, CPrefListM) VALUES (0, 50)");
  priceRow(3, 7);
  priceRow(50, 7);
  db().exec("UPDATE PRODPR SET Precio_vig = 5, VigFecha = '2000-01-01'");
  dated(50, 7, "2026-03-01", "11", "2026-03-31");
  dated(3, 7, "2026-02-01", "12");
  dated(3, 7, "2026-03-10", "13");
  fix(3);
  EXPECT_EQ(prices(3), "2026-02-01=12.0000 2026-04-01=13.0000 ");
  EXPECT_EQ(row(3), "12.0000 2026-04-01 1.0000 1.0010 1.0000");
  // The block list is not blocked by its own block ends, which stay.
  fix(50);
  EXPECT_EQ(prices(50), "2026-03-01=11.0000/2026-03-31 ");
  EXPECT_EQ(row(50), "11.0000 0001-01-01 1.0000 1.0010 1.0000");
  // A dated price on the day after the block takes the moved price, keeping its block end.
  dated(4, 7, "2026-03-12", "14");
  dated(4, 7, "2026-04-01", "15", "2026-04-02");
  priceRow(4, 7);
  fix(4);
  EXPECT_EQ(prices(4), "2026-04-01=14.0000/2026-04-02 ");
  // The standard edition never moves a price.
  db().exec("DELETE FROM FOLDER");
  dated(5, 7, "2026-03-12", "16");
  priceRow(5, 7);
  fix(5);
  EXPECT_EQ(prices(5), "2026-03-12=16.0000 ");
  EXPECT_EQ(row(5), "16.0000 0001-01-01 1.0000 1.0010 1.0000");
}

// The recomputation while another workstation holds dated prices.
class RecomputationElsewhere : public Recomputation {};

// The dated prices the run walks (those after today and the one in force) are locked: one
// held by another workstation is waited for; an older one held there holds up nothing.
TEST_P(RecomputationElsewhere, WaitsForTheDatedPricesItWalksAndNoOlderOne) {
  priceRow(3, 7);
  dated(3, 7, "2026-03-01", "10");
  dated(3, 7, "2026-03-10", "20");
  dated(3, 7, "2026-03-20", "30");
  auto other = db().second();
  struct Case {
    db::Date held;
    bool waits;
  };
  for (const Case& c : {Case{{2026, 3, 1}, false}, Case{{2026, 3, 10}, true}, Case{{2026, 3, 20}, true}}) {
    SCOPED_TRACE(c.held.toIso());
    testsupport::holdRows(*other, "SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 3 AND Cod_prod = 7 AND Fecha_prec = ?",
                          {c.held});
    db().exec("UPDATE PRODPR SET Precio_vig = 0");
    db().reporter().lockWaits = 0;
    std::atomic<bool> done{false};
    // The other workstation lets go once this one waits, or once the run is over.
    std::thread releaser([&] {
      auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
      while (db().reporter().lockWaits == 0 && !done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_TRUE(other->commit().ok());
    });
    fix(3);
    done = true;
    releaser.join();
    EXPECT_EQ(db().reporter().lockWaits > 0, c.waits);
    EXPECT_EQ(row(3), "20.0000 2026-03-20 1.0000 1.0010 1.0000");
  }
  other.reset();
}

TEST_P(Procedures, SupplierListPriceOfOneUnitInForceOnTheDate) {
  priceRow(7, 9, "12", 4);
  dated(7, 9, "2026-02-01", "120");
  dated(7, 9, "2026-04-01", "132");
  struct Case {
    std::int64_t list1, list2, currency;
    db::Date date;
    const char* price;
    std::int64_t vat;
  };
  const Case cases[] = {
      {7, 0, 1, {2026, 3, 15}, "10", 4},
      {7, 0, 1, {2026, 4, 1}, "11", 4},   // the date itself counts
      {7, 0, 1, {2026, 1, 20}, "0", 4},
      {7, 0, 2, {2026, 3, 15}, "0", 0},   // no list 2: nothing read
      {0, 7, 2, {2026, 3, 15}, "10", 4},
      {7, 7, 3, {2026, 3, 15}, "0", 0},
      {8, 0, 1, {2026, 3, 15}, "0", 0},   // no row in the list
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.list1) + "/" + std::to_string(c.list2) + " " + c.date.toIso());
    db::Decimal price = dec("99");
    std::int64_t vat = 99;
    pcgetpri(c.list1, c.list2, c.date, 9, c.currency, price, vat);
    EXPECT_EQ(price, dec(c.price));
    EXPECT_EQ(vat, c.vat);
  }
  db().exec("UPDATE PRODPR SET Upre_venta = 0");
  db::Decimal price;
  std::int64_t vat = 0;
  pcgetpri(7, 0, {2026, 3, 15}, 9, 1, price, vat);
  EXPECT_EQ(price, dec("120"));  // undivided
}

TEST_P(Procedures, LastPurchaseAsRecordedOrFromTheSupplierList) {
  db().exec("INSERT INTO PRODUC (Cod_prod, DSTK_PROVE, UCOMMon, Ucomn_prod, Ucodo_prod, ProdUCOMFe, UCOMCant) "
            "VALUES (9, 30, 0, 55.5, 1.25, '2026-01-10', 3.5)");
  db().exec("INSERT INTO ACREED (Nro_acreed, ProvLst1, ProvLst2) VALUES (30, 7, 8)");
  priceRow(7, 9);
  dated(7, 9, "2026-03-01", "30");
  priceRow(8, 9, "4");
  dated(8, 9, "2026-03-01", "10");
  dated(8, 9, "2026-03-20", "99");  // after today
  struct Case {
    std::int64_t currency;
    const char* flag;
    std::int64_t gives;
    const char *local, *dollar;
  };
  const Case cases[] = {
      {0, "N", 1, "55.5", "1.25"},  // a currency of 0 is given as 1
      {0, "S", 1, "30", "0"},
      {2, "S", 2, "0", "2.5"},
      {3, "S", 3, "55.5", "1.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + std::to_string(c.currency));
    db().exec("UPDATE PRODUC SET UCOMMon = " + std::to_string(c.currency));
    std::int64_t product = 9, currency = 77, supplier = 0;
    db::Date date;
    db::Decimal local, dollar, quantity;
    std::string flag = c.flag;
    ASSERT_TRUE(runtime::call("pkdlgetuco", {&product, &date, &currency, &supplier, &local, &dollar, &quantity, &flag}));
    EXPECT_EQ(currency, c.gives);
    EXPECT_EQ(supplier, 30);
    EXPECT_EQ(local, dec(c.local));
    EXPECT_EQ(dollar, dec(c.dollar));
    EXPECT_EQ(date, db::Date(2026, 1, 10));
    EXPECT_EQ(quantity, dec("3.5"));
  }
  // Without the product the outputs stay, but for a currency of 0.
  Purchase p{{2000, 1, 1}, 0, 4, dec("1"), dec("2"), dec("3")};
  pkdlgetuco(1234, p, "S");
  EXPECT_EQ(p.currency, 1);
  EXPECT_EQ(p.supplier, 4);
  EXPECT_EQ(p.localCost, dec("1"));
}

TEST_P(Procedures, ConversionThroughTheDollarAtTheDatesRates) {
  db().exec("INSERT INTO MONEDA (Cod_moneda) VALUES (1), (2), (3), (4)");
  db().exec("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES "
            "(2, '2026-05-18', 0, 0, 0), (2, '2026-05-15', 40, 0, 41.5), (2, '2026-03-10', 39, 0, 0), "
            "(3, '2026-05-19', 44, 0, 0), (4, '2026-05-02', 0, 36.5, 0), (5, '2026-05-02', 2, 0, 0)");
  struct Case {
    const char* amount;
    std::int64_t from, to;
    db::Date date;
    const char* criterion;
    const char* result;
  };
  const db::Date may20{2026, 5, 20}, may15{2026, 5, 15};
  const Case cases[] = {
      {"10", 3, 1, may20, "<", "440"},
      {"1", 2, 4, may20, "<", "36.5"},
      {"800", 1, 2, may20, "<", "20"},
      {"20", 2, 1, may20, "<", "800"},
      {"440", 1, 3, may20, "<", "10"},
      {"1", 2, 4, may20, "=", "0"},     // no dollar rate of that very day
      {"1", 2, 4, may15, "=", "36.5"},  // the other currencies' window stays 60 days
      {"1", 2, 3, may15, "=", "0"},
      {"1", 2, 1, may20, "<C", "0"},    // the kind names the dollar's column only
      {"1", 2, 1, may20, "<V", "41.5"},
      {"10", 3, 4, may20, "", "401.5"},
      {"7", 3, 3, may20, "<", "7"},     // equal currencies and a zero amount: as given
      {"0", 3, 4, may20, "<", "0"},
      {"1", 2, 1, {2026, 7, 14}, "<", "40"},  // 15 May is 60 days before
      {"1", 2, 1, {2026, 7, 15}, "<", "0"},   // 61 days
      {"1", 2, 1, {2026, 5, 8}, "<", "39"},   // later rates never count
      {"1", 2, 5, may20, "<", "0"},     // a currency without a MONEDA row
      {"1", 5, 1, may20, "<", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " " + std::to_string(c.from) + ">" + std::to_string(c.to) + " " +
                 c.date.toIso() + c.criterion);
    db::Decimal amount = dec(c.amount), result = dec("-1");
    std::int64_t from = c.from, to = c.to;
    db::Date date = c.date;
    std::string criterion = c.criterion;
    ASSERT_TRUE(runtime::call("pxchange", {&amount, &from, &to, &date, &criterion, &result}));
    EXPECT_EQ(result, dec(c.result));
  }
}

class PriceControl : public PricesTest {
 protected:
  void prepare() override {
    PricesTest::prepare();
    recordWarnings();
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Ucomn_prod, Ucodo_prod) VALUES (9, 'TORNILLO', 100, 4)");
    db().exec("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) VALUES "
              "(1, ' VENTAS', ' ', 1), (2, 'DOLARES', ' ', 2), (3, 'REALES', ' ', 3), (4, 'COMPRA', 'C', 1)");
  }
  // The prices that open the dialog, of those given.
  std::vector<std::string> warned(std::int64_t list, std::vector<const char*> prices, const char* margin = "30") {
    std::vector<std::string> out;
    for (const char* p : prices) {
      warnings.clear();
      std::int64_t l = list, product = 9;
      std::string description = "TORNILLO";
      db::Decimal price = dec(p), m = dec(margin);
      runtime::call("pctrpvpc", {&l, &product, &description, &price, &m});
      if (!warnings.empty()) out.push_back(p);
    }
    return out;
  }
};

TEST_P(PriceControl, BandAroundCostPlusMarginByEdition) {
  EXPECT_EQ(warned(1, {"132.60", "127.46", "132.00", "130", "132.61", "127.45", "134.00"}),
            (std::vector<std::string>{"132.61", "127.45", "134.00"}));
  kodal();
  EXPECT_EQ(warned(1, {"136.50", "123.81", "134.00", "136.51", "123.80"}),
            (std::vector<std::string>{"136.51", "123.80"}));
  warned(1, {"136.51"});
  ASSERT_EQ(warnings.size(), 1u);
  const Warning& w = warnings.front();
  EXPECT_EQ(w.product, 9);
  EXPECT_EQ(w.description, "TORNILLO");
  EXPECT_EQ(w.price, dec("136.51"));
  EXPECT_EQ(w.cost, dec("100"));
  EXPECT_EQ(w.difference, dec("6.51"));
  EXPECT_EQ(w.margin, dec("30"));
  EXPECT_EQ(w.plusMargin, dec("130"));
  EXPECT_EQ(w.list, "VENTAS - Para Ventas");
  warned(1, {"123.80"});
  EXPECT_EQ(warnings.at(0).difference, dec("-6.20"));
}

TEST_P(PriceControl, CostInTheListsCurrencyAndTheWholePrice) {
  // A dollar list: the dollar cost, no rate. 4 × 1.3 = 5.2.
  EXPECT_EQ(warned(2, {"5.2", "5.4"}), std::vector<std::string>{"5.4"});
  // A third currency: today's rate, 1 dollar = 40 / 8 = 5 units; cost 20, plus margin 26.
  db().exec("INSERT INTO MONEDA (Cod_moneda) VALUES (2), (3)");
  db().exec("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_) VALUES "
            "(2, '2026-03-01', 40, 0), (3, '2026-03-02', 8, 0)");
  EXPECT_EQ(warned(3, {"26", "27"}), std::vector<std::string>{"27"});
  EXPECT_EQ(warnings.at(0).cost, dec("20"));
  // A row of 12 units is compared by its whole price, not by the price of one.
  priceRow(1, 9, "12");
  EXPECT_EQ(warned(1, {"130", "1560"}), std::vector<std::string>{"1560"});
  // A purchase list compares the price plus margin: (100 - 100) × 1.3 would pass; 110 warns.
  EXPECT_EQ(warned(4, {"100", "110"}), std::vector<std::string>{"110"});
  EXPECT_EQ(warnings.at(0).price, dec("143"));
  EXPECT_EQ(warnings.at(0).difference, dec("13"));
  EXPECT_EQ(warnings.at(0).list, "COMPRA - Para Compras");
  // No cost recorded: any price opens the dialog with cost 0.
  db().exec("UPDATE PRODUC SET Ucomn_prod = 0");
  EXPECT_EQ(warned(4, {"1"}), std::vector<std::string>{"1"});
}

TEST_P(Procedures, PriceTextIsTheSymbolAndTheLatestPrice) {
  db().exec("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$'), (2, 'U$S')");
  db().exec("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda) VALUES (2, 'C', 1), (3, ' ', 2), (5, ' ', 9), "
            "(7, ' ', 1)");
  for (int list : {2, 3, 7}) priceRow(list, 9);
  priceRow(5, 8);
  dated(7, 9, "2026-03-14", "10");
  dated(7, 9, "2026-04-15", "1234.5");
  dated(2, 9, "2026-01-01", "12.3456");
  dated(5, 8, "2026-01-01", "3");
  const std::string blanks8(8, ' ');
  struct Case {
    std::int64_t list, product;
    std::string text;
  };
  const Case cases[] = {
      {7, 9, "$" + std::string(9, ' ') + "1234.50"},  // the latest date wins, a future one too
      {2, 9, "$    " + std::string(7, ' ') + "12.35"},  // a supplier list answers as well
      {0, 9, "U$S  " + blanks8 + "0.00"},  // the first sale list, whatever the later ones hold
      {-1, 9, "U$S  " + blanks8 + "0.00"},
      {5, 8, std::string(5, ' ') + blanks8 + "3.00"},  // no MONEDA row: five blanks
      {9, 9, std::string(5, ' ') + blanks8 + "0.00"},  // no such list
      {0, 4, std::string(5, ' ') + blanks8 + "0.00"},  // in no sale list
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.list) + "/" + std::to_string(c.product));
    std::int64_t list = c.list, product = c.product;
    std::string text = "?";
    ASSERT_TRUE(runtime::call("pgetprc2", {&list, &product, &text}));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), 17u);
  }
}

QUORVEL_ON_BACKENDS(Procedures);
QUORVEL_ON_BACKENDS(Recomputation);
QUORVEL_ON_POSTGRES(RecomputationElsewhere);
QUORVEL_ON_BACKENDS(PriceControl);

}  // namespace
}  // namespace pricestest
