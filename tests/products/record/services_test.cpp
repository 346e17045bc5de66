// The product record with the product services as built, headless on both backends: the
// depot rows of a new product, the alternate code another product holds, the master's
// description and the weight copy through the filter panel.
#include "tests/products/record/fixture.h"

namespace productstest {
namespace {

using screens::MaintenanceScreen;

class RecordServices : public ProductTest {
 protected:
  RecordServices() : ProductTest(true) {}
};

// Every depot gets a row of the new product with its minimum; a row already there is passed
// over; a maximum of 0 becomes 100, one typed stays. Written and committed before the
// screen's own commit point, with nothing said.
TEST_P(RecordServices, ANewProductGetsARowInEveryDepotAndItsMaximum) {
  db().exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'CENTRAL'), (2, 'NORTE'), (3, 'SUR')");
  db().exec("INSERT INTO STKDEP (Cod_prod, Cod_deposi, StkDMinimo) VALUES (7, 2, 9)");
  open("tprdnew", [&](MaintenanceScreen& s) {
    fillNew(s, "5001");
    typeInto(s, "Stkmin_pro", "4");
    s.doEnter();
    fillNew(s, "7", "2");  // not stocked: no maximum typed
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(count("STKDEP", "Cod_prod = 5001 AND StkDMinimo = 4 AND Stk_deposi = 0 AND StkDUComFe = '0001-01-01'"),
            3);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 5001 AND Stkmax_pro = 10"), 1);
  EXPECT_EQ(count("STKDEP", "Cod_prod = 7"), 3);
  EXPECT_EQ(count("STKDEP", "Cod_prod = 7 AND Cod_deposi = 2 AND StkDMinimo = 9"), 1);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 7 AND Stkmax_pro = 100"), 1);
  EXPECT_EQ(callsOf("tprecpa"), std::vector<std::string>{"tprecpa 7"});
  EXPECT_EQ(count("AUDITO", "AudiTexto LIKE 'Alta producto %'"), 2);
  EXPECT_TRUE(db().reporter().errors.empty());
}

// Only another product above 0 holding the code refuses it; the product's own code, a code
// held by product 0 and a blank one pass.
TEST_P(RecordServices, AnAlternateCodeHeldByAnotherProductIsRefused) {
  product(8, ", ProdCodAlt", ", 'ABC'");
  product(0, ", ProdCodAlt", ", 'CERO'");
  open("tprdnew", [&](MaintenanceScreen& s) {
    expectAlternates(s, {{"9", "abc", true}, {"9", "xyz", false}, {"9", "cero", false}, {"9", "", false},
                         {"8", "ABC", false}});
  });
}

// The master's description beside its code, blank for no master and for a master not stored.
TEST_P(RecordServices, TheMastersDescriptionComesFromItsRow) {
  db().exec("INSERT INTO MASTER (MastCod, MastDes) VALUES (4, 'CAMISA')");
  product(8, ", ProdMastCo", ", 4");
  product(9);
  product(10, ", ProdMastCo", ", 5");
  open("tprdnew", [&](MaintenanceScreen& s) {
    for (auto [code, shown] : {std::pair{"8", "CAMISA"}, {"9", ""}, {"10", ""}, {"8", "CAMISA"}}) {
      typeKey(s, code);
      EXPECT_EQ(s.field("MastDes").trimmed(), shown) << code;
    }
  });
}

// The weight on screen, saved or not, goes to the master's other products of the same
// subfamily once the filter panel is confirmed; cancelled, nothing moves. The product on
// screen keeps what it stores.
TEST_P(RecordServices, TheWeightCopyReachesTheSiblingsTheFilterAdmits) {
  db().exec("INSERT INTO MASTER (MastCod, MastDes, Cod_famili, ProdGrupCo) VALUES (4, 'CAMISA', 1, 1)");
  db().exec("INSERT INTO MASTSF (MastCod, SFamCod) VALUES (4, 1), (4, 2)");
  product(8, ", ProdMastCo, ProdPeso", ", 4, 2.5");
  product(9, ", ProdMastCo", ", 4");
  db().exec("UPDATE PRODUC SET SFamCod = 2 WHERE Cod_prod = 9");
  product(10, ", ProdMastCo", ", 4");
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "8");
    typeInto(s, "ProdPeso", "3.25");
    expect("wfiltro", [](runtime::Screen& f) { f.key(runtime::Key::Esc); });
    s.run("ReplPeso");
    EXPECT_EQ(count("PRODUC", "ProdPeso = 3.25"), 0);
    expect("wfiltro", [](runtime::Screen& f) {
      EXPECT_EQ(f.field("SubFamilia").str(), "S");
      f.button("Confirmar")->press();
    });
    s.run("ReplPeso");
    EXPECT_EQ(s.field("ProdPeso").decimal(), db::Decimal::fromUnits(32500, 4));
  });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"tprdnew", "wfiltro", "wfiltro"}));
  EXPECT_EQ(count("PRODUC", "Cod_prod = 10 AND ProdPeso = 3.25"), 1);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 9 AND ProdPeso = 0"), 1);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 8 AND ProdPeso = 2.5"), 1);
}

QUORVEL_ON_BACKENDS(RecordServices);

}  // namespace
}  // namespace productstest
