// The KODAL edition's product record on the road a user takes to it, with every module of
// the program: the label screen, its hand-made list, F4 in a product cell, the product pick
// dialog's Agregar, the record; there a new product is stored, and the record's own
// Seleccionar opens the pick dialog again over it and brings the product chosen in its list.
#include "app/modules.h"
#include "labels/uetiqven2.h"
#include "labels/wetiqvl.h"
#include "screens/picklist/picklist.h"
#include "tests/products/record/fixture.h"
#include "tests/support/screentest.h"

namespace {

using runtime::Key;
using screens::MaintenanceScreen;
using screens::PickList;

class KodalRoad : public testsupport::ScreenTest {
 protected:
  void registerModules() override { app::registerModules(); }
  void prepare() override {
    ScreenTest::prepare();
    for (const char* sql : productstest::kSeed) db().exec(sql);
    db().exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'CENTRAL')");
    // The KODAL edition.
    db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('KDL', 1)");
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdFactor, PridUPre, ProdReUT, Cod_famili, SFamCod, "
              "ProdGrupCo, Stkmax_pro, Prod_fecha, DSTK_BAJA_) "
              "VALUES (1500000, 'LECHE', 1, 1, 'N', 1, 1, 1, 10, '2026-01-05', ' ')");
  }
};

TEST_P(KodalRoad, FromTheLabelScreenToTheRecordAndBackToItsList) {
  runtime::setMainProgram("uetiqven2");
  expect<labels::Uetiqven2>("uetiqven2", [](labels::Uetiqven2& s) {
    s.button("Impresora")->press();  // the hand-made list
    s.key(Key::Esc);
  });
  expect<labels::Wetiqvl>("wetiqvl", [](labels::Wetiqvl& d) {
    d.list().editing().focusCell(0);
    d.key(Key::F4);
    d.key(Key::Esc);
  });
  expect<runtime::Screen>("wselprod", [](runtime::Screen& d) {
    EXPECT_EQ(d.field("Modulo").str(), "VEN");
    d.button("Agregar")->press();
    d.key(Key::Esc);
  });
  expect<MaintenanceScreen>("tkdlprdnew", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.caption(), "Nuevo Producto");
    EXPECT_EQ(s.field("Cod_prod").integer(), 1500000);  // the lowest product
    EXPECT_EQ(s.mode(), screens::Mode::Update);
    typeInto(s, "Cod_prod", "2000001");
    s.tab();
    typeInto(s, "Des_prod", "arroz");
    typeInto(s, "Cod_famili", "1");
    typeInto(s, "SFamCod", "1");
    typeInto(s, "ProdGrupCo", "1");
    s.key(Key::AltC);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.mode(), screens::Mode::Insert);
    s.doSelect();
    EXPECT_EQ(s.field("Cod_prod").integer(), 1500000);
    EXPECT_EQ(s.mode(), screens::Mode::Update);
    EXPECT_EQ(s.field("Des_prod").trimmed(), "LECHE");
    s.key(Key::Esc);
  });
  // Over the record: the dialog again, for no module; its Agregar does nothing, the record
  // being open; its list hands back the active product (the new one is discontinued).
  expect<runtime::Screen>("wselprod", [](runtime::Screen& d) {
    EXPECT_EQ(d.field("Modulo").str(), "   ");
    d.button("Agregar")->press();
    d.doEnter();
  });
  expect<PickList>("wselprd2", [](PickList& p) {
    ASSERT_EQ(p.list().rowCount(), 1);
    p.moveRow(0);
    p.doEnter();
  });
  ASSERT_TRUE(runtime::call("uetiqven2"));
  runtime::setMainProgram("");
  EXPECT_EQ(host.shown, (std::vector<std::string>{"uetiqven2", "wetiqvl", "wselprod", "tkdlprdnew", "wselprod",
                                                  "wselprd2"}));
  EXPECT_EQ(count("PRODUC", "Cod_prod = 2000001 AND Des_prod = 'ARROZ' AND DSTK_BAJA_ = 'S' AND DSTK_IVA = 3"), 1);
  EXPECT_EQ(count("STKDEP", "Cod_prod = 2000001"), 1);
  EXPECT_EQ(count("AUDITO", "AudiTexto LIKE 'Alta producto 2000001 - ARROZ%'"), 1);
}

QUORVEL_ON_BACKENDS(KodalRoad);

}  // namespace
