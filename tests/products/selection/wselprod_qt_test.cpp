// The product pick dialog in its window, offscreen, on SQLite: typed from the keyboard, Tab
// out of the supplier filter hands over to the list by supplier, whose ENTER gives the caller
// the product; Esc in the list brings the dialog back as it was.
#include <QLabel>

#include "products/selection/register.h"
#include "tests/ui/window.h"

namespace {

class PickDialogQt : public uitest::WindowTest {
 protected:
  void seed() override {
    products::registerSelectionModules();
    db_->exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'LACTEOS')");
    db_->exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ComActua, VenActua) VALUES (1, 1, 'QUESOS', 'S', 'S')");
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, DSTK_PROVE) VALUES "
              "(100, 'QUESO DAMBO', 1, 1, 7), (200, 'QUESO COLONIA', 1, 1, 7), (300, 'LECHE', 1, 1, 7), "
              "(400, 'QUESO MAGRO', 1, 1, 8)");
  }
};

TEST_F(PickDialogQt, TabOutOfTheSupplierHandsOverAndEnterInTheListChooses) {
  std::int64_t code = 42;
  std::string module = "VEN";
  int lists = 0;
  auto inList = [&](bool choose) {
    whenShown("wselprdacr", [&, choose](ui::ScreenDialog& l) {
      ++lists;
      EXPECT_EQ(l.windowTitle(), "Sel Producto por Proveedor");
      EXPECT_EQ(column(list(l), 0).size(), 2);  // the supplier's two cheeses
      EXPECT_EQ(shown(l, "Nombre"), "QUESO");
      press(Qt::Key_Down);
      press(choose ? Qt::Key_Return : Qt::Key_Escape);
    });
  };
  open("wselprod", [&](ui::ScreenDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Seleccionar Productos");
    EXPECT_EQ(d.editorFor(d.screen().field("Nombre")), focus());
    type("queso");
    for (int i = 0; i < 4; ++i) press(Qt::Key_Tab);
    EXPECT_EQ(d.editorFor(d.screen().field("Proveedor")), focus());
    type("7");
    inList(false);
    press(Qt::Key_Tab);
    ASSERT_EQ(lists, 1);
    EXPECT_FALSE(d.finished());
    EXPECT_EQ(shown(d, "Nombre"), "QUESO");
    EXPECT_EQ(shown(d, "Modulo"), "VEN");
    click(d.editorFor(d.screen().field("Proveedor")));
    inList(true);
    press(Qt::Key_Return);
  }, {&code, &module});
  EXPECT_EQ(lists, 2);
  EXPECT_EQ(code, 100 + 100);  // the second row: QUESO COLONIA, code order
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
