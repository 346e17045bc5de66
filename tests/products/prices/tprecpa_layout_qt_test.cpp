// The price screen in its window as the program draws it on each screen size: the product's
// name on its code's line, the list's name, the currency's symbol and the imputation's account
// and name each on the line of what they tell of.
#include "products/prices/register.h"
#include "tests/ui/placing.h"

namespace {

class PriceWindow : public uitest::ProgramWindows {
 protected:
  void seed() override {
    products::registerPricesModules();
    asTheProgramStarts();
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (1001, 'YERBA MATE SERRANA 1KG')");
    db_->exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.001, 410101001)");
    db_->exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (410101001, 'VENTAS ALMACEN')");
    db_->exec("INSERT INTO IVAS (Cod_iva) VALUES (2)");
    db_->exec("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (2, 'U$S')");
    db_->exec("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) VALUES (2, 'DOLARES', ' ', 2)");
    db_->exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva, Lista_impu) "
              "VALUES (2, 1001, 1, 2, 4.001)");
  }
};

// Each value after the one it stands beside.
const std::pair<const char*, const char*> kBeside[] = {
    {"Cod_prod", "Des_prod"}, {"Cod_lista", "Des_lista"}, {"Cod_moneda", "Simbolo_mo"},
    {"Lista_impu", "ListRubr"}, {"ListRubr", "ListNRub"},
};

TEST_F(PriceWindow, EachValueOnTheLineOfWhatItTellsOf) {
  std::int64_t product = 1001;
  open("tprecpa", [&](ui::ScreenDialog& d) {
    EXPECT_EQ(shown(d, "Des_prod"), "YERBA MATE SERRANA 1KG");
    EXPECT_EQ(shown(d, "Simbolo_mo"), "U$S");
    EXPECT_EQ(shown(d, "ListNRub"), "VENTAS ALMACEN");
    expectEachBeside(d, kBeside);
    press(Qt::Key_Escape);
  }, {&product});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
