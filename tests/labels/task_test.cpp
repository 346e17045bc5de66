// The label-task procedure, the sale value, the stock at a date and the label output
// forms, with small fixtures on both backends.
#include "labels/task.h"

#include <gtest/gtest.h>

#include "frame/library/dates.h"
#include "labels/forms.h"
#include "tests/labels/fixture.h"

namespace {

using labels::print::Text;

// Both helpers turn values into text, so a failed EXPECT_EQ shows readable numbers and dates.
// Expected values are then written in plain form, "127.05" or "0".
std::string plain(const db::Decimal& d) { return frame::plainNumber(d); }
std::string iso(const db::Date& d) { return d.toIso(); }

TEST(LabelTask, GeneratedAlternateCodes) {
  // The last three digits go, and the rest is padded to eleven digits behind a 2: 123456789012
  // gives 200123456789. The check digit is the EAN-13 one: 22 from the odd places plus 3 x 25 from
  // the even ones is 97, so 3 brings it to 100.
  EXPECT_EQ(labels::generatedAlternate(123456789012), "2001234567893");
  EXPECT_EQ(labels::generatedAlternate(4007), "2000000000046");
  // 4007 and 4999 differ just in the three digits that are dropped, so they share one code.
  EXPECT_EQ(labels::generatedAlternate(4999), "2000000000046");
  // A 13-digit product takes the other form: "I" and the whole number, with nothing dropped and no
  // check digit.
  EXPECT_EQ(labels::generatedAlternate(1234567890123), "I1234567890123");
}

TEST(LabelForms, DerivedTextsAndLayouts) {
  // The number is read from the right: 012 is left out, 008 is the size and what remains is the
  // article. 5012 therefore has article 0 and size 005.
  EXPECT_EQ(labels::articleSize(1234567008012), "1234567/008");
  EXPECT_EQ(labels::articleSize(12345678008012), "12345678/008");
  EXPECT_EQ(labels::articleSize(5012), "0/005");
  EXPECT_EQ(labels::familyText(1), "001");
  // A seven-digit article still takes the EAN layout; one digit more and it does not.
  EXPECT_TRUE(labels::eanLayout(1234567008012));
  EXPECT_FALSE(labels::eanLayout(12345678008012));

  // Flattens a job to its texts in element order, with barcode data in brackets. A comparison thus
  // checks content, order and which elements are barcodes, but not boxes or fonts.
  auto texts = [](const labels::print::Job& j) {
    std::vector<std::string> out;
    for (const auto& e : j.elements)
      if (const auto* t = std::get_if<Text>(&e)) out.push_back(t->text);
      else out.push_back("[" + std::get<labels::print::Barcode>(e).data + "]");
    return out;
  };
  // The PTF amount is derived: 12 instalments of 150.25 make 1803.00. The twelve-digit alternate
  // code comes out with its EAN-13 check digit, 8, added.
  auto m = labels::marcadoJob(1234567008012, "779123456789", "YERBA", 1, *db::Decimal::parse("1500"),
                              *db::Decimal::parse("150.25"), 12, false);
  EXPECT_EQ(m.document, "Etiqueta Marcado");
  EXPECT_EQ(texts(m), (std::vector<std::string>{"YERBA", "   1500.00", "    150.25", "*", "  12", "1234567/008",
                                                "PTF", "   1803.00", "[7791234567898]", "001", "CDO"}));
  // An eight-digit article falls outside the EAN layout, so the barcode, still element 8, becomes
  // Code 39.
  auto c39 = labels::marcadoJob(12345678008012, "ABC", "YERBA", 2, 0, 0, 0, false);
  EXPECT_EQ(std::get<Text>(c39.elements[0]).box, (labels::print::Box{7, 19, 189, 34}));
  EXPECT_EQ(std::get<labels::print::Barcode>(c39.elements[8]).symbology, labels::print::Symbology::Code39);
  // The last argument selects a different layout: barcode first, the product split as 1234567 008
  // 012, and the price in whole units, 1234.5 rounding up to 1235.
  auto truvs = labels::marcadoJob(1234567008012, "ABC", "YERBA", 2, *db::Decimal::parse("1234.5"), 0, 0, true);
  EXPECT_EQ(texts(truvs), (std::vector<std::string>{"[ABC]", "  1234567 008 012", "YERBA", "   1235", "$"}));
  auto g = labels::gondolaJob(1234567008012, "YERBA", *db::Decimal::parse("1234.50"), false, db::Date(2024, 3, 5));
  EXPECT_EQ(texts(g), (std::vector<std::string>{"YERBA", "    1235", "1234567/008", "$", "05/03/24"}));
  // With the flag true, element 1 holds the product number where the job above has its price.
  auto gt = labels::gondolaJob(1234567008012, "YERBA", 10, true, db::Date(2024, 3, 5));
  EXPECT_EQ(std::get<Text>(gt.elements[1]).text, "  1234567008012");
  // The alternate code is empty here, and the job has no barcode element at all.
  auto s = labels::superJob(5012, "", "YERBA", 1, db::Date(2024, 3, 5));
  EXPECT_EQ(s.page, labels::print::labelPage(299, 73));
  EXPECT_EQ(texts(s), (std::vector<std::string>{"YERBA", "0/005", "ALMACEN KODAL", "001", "05/03/24"}));
  auto scr = labels::screenPriceJob(1234567008012, "", "YERBA", 1, 100, 10, 3);
  EXPECT_TRUE(scr.preview);
  EXPECT_EQ(scr.document, "Etiqueta con Precio SCR");
  EXPECT_EQ(texts(scr)[6], "Contado:");
}

class Tasks : public labelstest::LabelsTest {
 protected:
  // The queue's clock and pause are process-wide hooks, so they are cleared before a test as well
  // as after it.
  void prepare() override {
    LabelsTest::prepare();
    frame::setQueueClock({});
    frame::setQueuePause({});
  }
  // The hooks a test installs capture its local variables by reference. They must be gone before
  // anything else queues a task.
  void TearDown() override {
    frame::setQueueClock({});
    frame::setQueuePause({});
    LabelsTest::TearDown();
  }
  // pvalorvta takes no date and works with today's, so prices and rates are dated relative to
  // today; fixed dates would change the results as time passes.
  static std::string day(int offset) { return db::Date::today().addDays(offset).toIso(); }
  labelstest::RecordingPrinter printer;
};

TEST_P(Tasks, QueuedTasksGetTheirOwnSecond) {
  const db::Date today = db::Date::today();
  // The clock answers 01:00:00 for its first three readings and 01:00:01 from the fourth on.
  int tick = 0, pauses = 0;
  // The first two tries fall in the same second.
  frame::setQueueClock([&] { return frame::DateTime{today, 3600 + (tick++ < 3 ? 0 : 1)}; });
  frame::setQueuePause([&] { ++pauses; });
  db::Decimal count = 3;
  // Mode "D" writes the request to the queue tables: one COBOL header and one TASKLIN line per
  // call, joined by CoboTStamp.
  labels::petiq9_2020("D", "", 0, 0, 4007, count, 0);
  labels::petiq9_2020("D", "FCOMPRA", 12, 34, 4008, count, 0);
  // The second task finds 01:00:00 taken, pauses once and gets 01:00:01. Two tasks under one stamp
  // could not be told apart by it.
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(count, db::Decimal(3));
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COBOL WHERE TaskTipo = 'ETIQ' AND TaskUltLin = 1 AND CoboStat = 0"), 2);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COBOL WHERE CoboTStamp = '" + iso(today) +
                        " 01:00:01' AND TaskVTipo = 'FCOMPRA' AND TaskVNro = 12 AND TaskVCuent = 34"),
            1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TASKLIN WHERE CoboTStamp = '" + iso(today) +
                        " 01:00:01' AND TaskLProd = 4008 AND TaskLCant = 3 AND TaskLin = 1"),
            1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TASKLIN WHERE TaskLProd = 4007 AND TaskLTip = '' AND TaskLNro = 0"), 1);
}

TEST_P(Tasks, SaleValue) {
  product(1, "YERBA", 3, 4);
  held(1, 1, "2", "1", 2);
  price(1, 1, day(-45), "200");
  price(1, 1, day(30), "240");  // not yet
  db().exec("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (2, '2000-01-01', 10)");
  db().exec("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (2, '" + day(10) + "', 22)");
  db().exec("INSERT INTO PERFIL (PlazCod, MPagCuot) VALUES (7, 3)");
  // The row matches the product by family 3 and subfamily 4, and its PlazCod 7 leads to the PERFIL
  // row with the 3 instalments.
  db().exec("INSERT INTO POLITE (PoliCod, PoliMoneda, Cod_famili, SFamCod, PlazCod, PlazSug, PlazRecF, SFamCPct) "
            "VALUES (1, 1, 3, 4, 7, 'S', 10, 5)");
  labels::SaleValue v;
  labels::pvalorvta(1, 0, v);
  EXPECT_EQ(plain(v.unitPrice), "100");
  EXPECT_EQ(plain(v.cash), "110");  // the rate in force today, not the one to come
  EXPECT_EQ(v.instalments, 3);
  // The cash price carries both surcharges, one on top of the other: 110 x 1.10 x 1.05 = 127.05.
  // Divided by 3 that is 42.35.
  EXPECT_EQ(plain(v.instalmentPrice), "127.05");
  EXPECT_EQ(plain(v.instalmentValue), "42.35");
  // The second argument is a percentage off the cash price: 110 less 10% is 99.
  labels::pvalorvta(1, 10, v);
  EXPECT_EQ(plain(v.promotionalCash), "99");

  // No price, no profile: the caller's profile values stay, and no instalments divide by 0.
  product(2, "SIN PRECIO", 9, 9);
  labels::SaleValue none;
  none.surcharge = 10;
  labels::pvalorvta(2, 0, none);
  EXPECT_EQ(plain(none.cash), "0");
  EXPECT_EQ(none.instalments, 0);
  EXPECT_EQ(plain(none.surcharge), "10");
  EXPECT_EQ(plain(none.instalmentValue), "0");
}

TEST_P(Tasks, StockAtADate) {
  product(1, "YERBA");
  db().exec("UPDATE PRODUC SET UCOMCant = 4, Ucomn_prod = 50, Ucodo_prod = 1.25, ProdUCOMFe = '2023-12-20'");
  db().exec("INSERT INTO INVFIS (Cod_prod, Cod_deposi, InvFFch, InvFCant, InvFBlts) VALUES (1, 0, '2023-12-31', 10, 2)");
  // Deposit 3 holds a count for the same day; its 99 must not show up in any result.
  db().exec("INSERT INTO INVFIS (Cod_prod, Cod_deposi, InvFFch, InvFCant, InvFBlts) VALUES (1, 3, '2023-12-31', 99, 9)");
  // The first movement falls on the day of the count and the last one after the stock date, to
  // test both ends of the period.
  for (auto [date, q] : {std::pair{"2023-12-31", "7"}, {"2024-01-10", "5"}, {"2024-01-20", "-3"}, {"2024-02-01", "8"}})
    db().exec(std::string("INSERT INTO STKMOV (Cod_prod, StkMFech, StkMLogCan, StkMBltCan) VALUES (1, '") + date +
              "', " + q + ", 1)");
  struct Case {
    db::Date stock, inventory;
    const char* sw;
    const char* quantity;
    std::int64_t packages;
    const char* lastQuantity;
  };
  // In the first row the count of 10 in 2 packages is the base. Movements after the count day and
  // up to the stock date add 5 - 3, giving 12 in 4 packages; the 7 and the 8 stay out. A stock
  // date on or before the count gives the bare count. In the fourth row the movements alone make 7
  // + 5 - 3 = 9. "N" leaves out the stock but still fills the last purchase, while an empty
  // inventory date fills neither.
  const Case cases[] = {
      {{2024, 1, 31}, {2023, 12, 31}, " ", "12", 4, "4"},
      {{2023, 12, 31}, {2023, 12, 31}, " ", "10", 2, "4"},
      {{2023, 12, 1}, {2023, 12, 31}, " ", "10", 2, "4"},
      {{2024, 1, 31}, {2023, 12, 30}, " ", "9", 3, "4"},  // no count that day: movements alone
      {{2024, 1, 31}, {2023, 12, 31}, "N", "0", 0, "4"},
      {{2024, 1, 31}, {}, " ", "0", 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(iso(c.stock) + " " + iso(c.inventory) + " '" + c.sw + "'");
    labels::Stock s;
    labels::pstkprodg(c.stock, c.inventory, 1, s, c.sw);
    EXPECT_EQ(plain(s.quantity), c.quantity);
    EXPECT_EQ(s.packages, c.packages);
    EXPECT_EQ(plain(s.lastQuantity), c.lastQuantity);
  }
  labels::Stock missing;
  // Product 2 does not exist, and the result keeps its empty purchase date.
  labels::pstkprodg({2024, 1, 31}, {2023, 12, 31}, 2, missing, " ");
  EXPECT_TRUE(missing.lastPurchase.isEmpty());
}

TEST_P(Tasks, PrintedLabelsFollowTheLabelKind) {
  labelstest::EnvVar super("ETIQUETASUPER", "s"), marking("ETIQUETAMARCADO", "m");
  list(1);
  product(10000, "MARCADO", 2, 1, "", "P");
  product(20000, "SUPER", 1, 1, "779", "P");
  product(30000, "NADA", 2, 1, "ALT", "N");
  product(40000, "SIN PRECIO", 2, 1, "", "E");
  held(1, 10000);
  price(1, 10000, day(-3), "100");
  // The two lines for product 10000 add up to 10, the number of labels expected when neither a
  // count nor a quantity is given.
  db().exec("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti) VALUES "
            "('FCOMPRA', 5, 8, 1, 10000, 4)");
  db().exec("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti) VALUES "
            "('FCOMPRA', 5, 8, 2, 10000, 6)");
  struct Case {
    const char* mode;
    std::int64_t product;
    const char* count;
    const char* quantity;
    std::int64_t document;
    std::size_t jobs;
    const char* document_name;
    const char* countBack;
  };
  // With a count of 0 the quantity is used, and failing that the document's total; the number
  // found goes back to the caller. A count of 2.999 prints 3 labels in mode J but 2 in mode G, and
  // comes back unchanged. Product 30000 prints nothing in mode M and has its count set to 0, yet
  // mode G prints it.
  const Case cases[] = {
      {"M", 10000, "0", "5", 0, 5, "Etiqueta Marcado", "5"},
      {"M", 10000, "0", "0", 5, 10, "Etiqueta Marcado", "10"},
      {"J", 10000, "2.999", "0", 0, 3, "Etiqueta con Precio SCR", "2.999"},
      {"G", 10000, "2.999", "0", 0, 2, "Etiqueta Gondola", "2.999"},
      {"J", 20000, "1", "0", 0, 1, "Etiqueta Super", "1"},
      {"M", 30000, "4", "0", 0, 0, "", "0"},
      {"G", 30000, "1", "0", 0, 1, "Etiqueta Gondola", "1"},
      {"M", 40000, "0.004", "0", 0, 0, "", "0.004"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.product) + " " + c.count);
    // The printer is shared by the cases, so its jobs are cleared to count those of one call.
    printer.recorded.jobs.clear();
    db::Decimal count = *db::Decimal::parse(c.count);
    labels::petiq9_2020(c.mode, "FCOMPRA", c.document, 8, c.product, count, *db::Decimal::parse(c.quantity));
    EXPECT_EQ(plain(count), c.countBack);
    ASSERT_EQ(printer.recorded.jobs.size(), c.jobs);
    for (const auto& j : printer.recorded.jobs) EXPECT_EQ(j.document, c.document_name);
  }
  // Kinds P and E got a generated alternate code; the others kept theirs.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = 10000 AND ProdCodAlt = '2000000000107'"), 1);
  // This product printed no label, as 0.004 comes to none, but its code was stored all the same:
  // 40000 without its last three digits is 40, and the check digit is 4.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = 40000 AND ProdCodAlt = '2000000000404'"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = 30000 AND ProdCodAlt = 'ALT'"), 1);
}

// TEST_P bodies do not run by themselves; this instantiates them for the backends.
QUORVEL_ON_BACKENDS(Tasks);

}  // namespace
