// The chart of accounts in its Qt window, offscreen, on SQLite: what the keyboard does around
// the imputation-code dialog that a saved detail account opens.
#include <QMessageBox>

#include "finance/register.h"
#include "tests/ui/window.h"

namespace {

class ChartQt : public uitest::WindowTest {
 protected:
  void seed() override {
    finance::registerFinanceScreens();
    db_->exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MoneCotiza) VALUES (1, 'PESOS', 'C')");
    db_->exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Tipo_cta_r) VALUES (400000000, 'INGRESOS', 'S'), "
              "(410000000, 'VENTAS', 'S'), (410100000, 'LOCALES', 'S'), (410101000, 'MERCADERIAS', 'S')");
  }
  // A new detail account typed and confirmed from its currency field; the dialog that asks
  // for its imputation code gets `code` (nullptr: left with Esc).
  void confirmNewAccount(ui::ScreenDialog& d, const char* account, const char* code) {
    EXPECT_EQ(focus(), line(d, "Cod_rubro"));
    retype(account);
    press(Qt::Key_Tab);
    type("ventas almacen");
    press(Qt::Key_Tab);
    retype("1");
    whenShown("wwalimpu", [&, code](ui::ScreenDialog& dialog) {
      if (!code) return press(Qt::Key_Escape);
      EXPECT_EQ(focus(), line(dialog, "Cod_imputacion"));
      retype(code);
      press(Qt::Key_Tab);
    });
    press(Qt::Key_C, Qt::AltModifier);
  }
};

// Saved, the account makes way for the next one: the keyboard is in the account code again,
// whether the dialog was given a code or left and the screen said what that means.
TEST_F(ChartQt, AfterTheImputationDialogTheKeysGoToTheNextAccount) {
  open("tplanct", [&](ui::ScreenDialog& d) {
    confirmNewAccount(d, "410101001", nullptr);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].rfind("La cuenta quedó sin código de imputación", 0), 0u) << boxes_[0];
    EXPECT_EQ(mode().trimmed(), "Insertar");
    EXPECT_EQ(focus(), line(d, "Cod_rubro"));
    confirmNewAccount(d, "410101002", "4.002");
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(focus(), line(d, "Cod_rubro"));
    // What is typed now is the next account's code.
    type("410101001");
    press(Qt::Key_Tab);
    EXPECT_EQ(mode().trimmed(), "Modificar");
    EXPECT_EQ(shown(d, "Nom_rubro"), "VENTAS ALMACEN");
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM RUBROS WHERE Cod_rubro IN (410101001, 410101002)"), 2);
  EXPECT_EQ(count("SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = 4.002"), 410101002);
}

}  // namespace
