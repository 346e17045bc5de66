// The VAT code record in its Qt window, offscreen, on SQLite: the classes grid's billing
// indicator shown and chosen by its text; a rate typed again in its cell.
#include <QComboBox>

#include "finance/taxes/register.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

class TaxesQt : public uitest::WindowTest {
 protected:
  void seed() override {
    finance::taxes::registerTaxesScreens();
    db_->exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (110100001, 'CAJA CHICA')");
    db_->exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1.5, 110100001)");
    db_->exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (3, 'BASICO')");
    db_->exec("INSERT INTO IVAS2 (Cod_iva, ItemIVA, IvaEqDGI, Cod_imputa) VALUES (3, 'IV', 3, 1.5)");
    db_->exec("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES (3, '2026-07-01', 9, 0, 10)");
  }
  static int columnOf(QTableView* view, const char* caption) {
    for (int c = 0; c < view->model()->columnCount(); ++c)
      if (view->model()->headerData(c, Qt::Horizontal).toString() == caption) return c;
    return -1;
  }
};

// " Equivalente DGI (IndFact) " shows each row's indicator by its text, the new row's too;
// its cell is a list of the texts, and the one chosen is stored by its number.
TEST_F(TaxesQt, TheBillingIndicatorIsShownAndChosenByItsText) {
  std::int64_t code = 3;
  open("tivas", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    QTableView* classes = d.viewFor(*s.levels()[1]->grid);
    ASSERT_NE(classes, nullptr);
    const int indicator = columnOf(classes, " Equivalente DGI (IndFact) ");
    ASSERT_GE(indicator, 0);
    // The columns in the order declared: the account's name before the indicator.
    QStringList shown;
    for (int c = 0; c < classes->model()->columnCount(); ++c)
      if (!classes->isColumnHidden(c)) shown << classes->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{" Clase ", " Imputación ", " Nombre Rubro ", " Equivalente DGI (IndFact) "}));
    EXPECT_EQ(classes->model()->index(0, indicator).data().toString(), "Gravado a Tasa Básica");
    EXPECT_EQ(classes->model()->index(1, indicator).data().toString(), "Exento de IVA");
    EXPECT_TRUE(classes->model()->index(0, indicator).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignLeft);
    EXPECT_GE(classes->columnWidth(indicator),
              classes->fontMetrics().horizontalAdvance(QString::fromUtf8("Producto o servicio no Facturable")));
    press(Qt::Key_Tab);  // into the classes, on the stored row
    ASSERT_EQ(&s.currentLevel(), s.levels()[1].get());
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);  // past the imputation and the account's name: the indicator
    ASSERT_EQ(s.focused(), &s.field("IvaEqDGI"));
    // The live row shows its field's value by its text as well.
    EXPECT_EQ(classes->model()->index(0, indicator).data().toString(), "Gravado a Tasa Básica");
    type("s");  // the first key opens the cell's list, which goes to the entry it begins
    auto* list = qobject_cast<QComboBox*>(focus());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 13);
    EXPECT_EQ(list->itemText(0), "Exento de IVA");
    EXPECT_EQ(list->currentText(), "sin definir");
    EXPECT_EQ(s.field("IvaEqDGI").integer(), 0);
    press(Qt::Key_Tab);  // the row written
    press(Qt::Key_Escape);  // on to the rate history
    press(Qt::Key_Escape);  // back to the header: committed
    EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE Cod_iva = 3 AND ItemIVA = 'IV' AND IvaEqDGI = 0"), 1);
    EXPECT_EQ(classes->model()->index(0, indicator).data().toString(), "sin definir");
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A rate stored with another total shows its rate in " % Total " too; the rate typed again
// into its cell, the same value, is typing all the same: the row is saved, its total with it.
TEST_F(TaxesQt, ARateTypedAgainInItsCellSavesTheRowWithItsTotal) {
  std::int64_t code = 3;
  open("tivas", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    QTableView* rates = d.viewFor(*s.levels()[2]->grid);
    ASSERT_NE(rates, nullptr);
    const int rate = columnOf(rates, " % Tasa "), total = columnOf(rates, " % Total ");
    ASSERT_GE(total, 0);
    EXPECT_EQ(rates->model()->index(0, total).data().toString(), "10.00");
    QTest::mouseClick(rates->viewport(), Qt::LeftButton, {}, rates->visualRect(rates->model()->index(0, rate)).center());
    ASSERT_EQ(s.focused(), &s.field("IvaPct2"));
    type("10");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Escape);  // back to the header: committed
    EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS WHERE Cod_iva = 3 AND IvaPor = 10 AND IvaPct2 = 10"), 1);
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
