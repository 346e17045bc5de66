// The price screen and the price control's dialog in their Qt windows, offscreen, on SQLite:
// a list picked with F4, a dated price typed and deleted from the keyboard, the dialog's figures,
// the picker's list-type box, and the way out.
#include <QCheckBox>
#include <QLabel>
#include <QTableView>

#include "products/prices/prices.h"
#include "products/prices/register.h"
#include "tests/ui/window.h"

namespace {

class PriceScreenQt : public uitest::WindowTest {
 protected:
  void seed() override {
    products::registerPricesModules();
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdMargen, Ucomn_prod) VALUES (9, 'tornillo', 30, 100)");
    db_->exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.101, 410100001)");
    db_->exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (410100001, 'ventas')");
    db_->exec("INSERT INTO IVAS (Cod_iva) VALUES (1)");
    db_->exec("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$')");
    db_->exec("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) VALUES (1, 'publico', ' ', 1), "
              "(3, 'mayorista', ' ', 1)");
    for (const char* list : {"1", "3"})
      db_->exec(std::string("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva, Lista_impu) VALUES (") +
                list + ", 9, 1, 1, 4.101)");
    db_->exec("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (3, 9, '2020-01-01', 131)");
  }
};

TEST_F(PriceScreenQt, AListPickedBringsItsRowAndADatedPriceTypedIsControlledAndWritten) {
  std::int64_t product = 9;
  open("tprecpa", [&](ui::ScreenDialog& d) {
    EXPECT_EQ(shown(d, "Cod_lista"), "1");
    EXPECT_EQ(shown(d, "Des_prod"), "TORNILLO");
    EXPECT_EQ(d.buttonFor("Confirmar")->toolTip(), "Confirma la Información Ingresada");
    EXPECT_EQ(focus(), line(d, "Cod_lista"));
    whenShown("wselprec", [&](ui::ScreenDialog& picks) {
      EXPECT_EQ(column(list(picks), 0), (QStringList{"1", "3"}));
      press(Qt::Key_Down);
      press(Qt::Key_Return);
    });
    press(Qt::Key_F4);  // the list picked
    EXPECT_EQ(ran_.back(), "wselprec");
    EXPECT_EQ(shown(d, "Cod_lista"), "3");
    press(Qt::Key_Tab);  // the row of list 3; on into its grid
    EXPECT_EQ(shown(d, "Des_lista"), "MAYORISTA");
    EXPECT_EQ(shown(d, "ListNRub"), "VENTAS");
    QTableView* grid = d.viewFor(d.screen().grids().front());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(mode().trimmed(), "Modificar");
    press(Qt::Key_Down);  // the empty line at the end
    EXPECT_EQ(mode().trimmed(), "Insertar");
    type("0");  // the first key opens the cell's editor, which takes the rest
    type("1/01/2024");
    press(Qt::Key_Tab);
    whenShown("wctrpvpc", [&](ui::ScreenDialog& w) {
      EXPECT_EQ(shown(w, "Precio").trimmed(), "150.0000");
      press(Qt::Key_Escape);
    });
    type("1");
    type("50");
    press(Qt::Key_Tab);  // above 132.60: the control warns, and the price is written all the same
    EXPECT_EQ(ran_.back(), "wctrpvpc");
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(count("SELECT Precio_vig FROM PRODPR WHERE Cod_lista = 3"), 150);
    // The older line deleted after its question; the new price stays in force.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(mode().trimmed(), "Modificar");
    answer(QMessageBox::Yes);
    click(d.buttonFor("Eliminar"));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    press(Qt::Key_Escape);  // back to the list field
    EXPECT_EQ(focus(), line(d, "Cod_lista"));
    press(Qt::Key_Escape);
  }, {&product});
  EXPECT_EQ(boxes_, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
  EXPECT_EQ(product, 9);
  EXPECT_EQ(count("SELECT COUNT(*) FROM FECHAP WHERE Cod_lista = 3"), 1);
  EXPECT_EQ(count("SELECT Precio_vig FROM PRODPR WHERE Cod_lista = 3"), 150);
}

// A dated price typed into list 1 and left by Esc goes, in the record as in the window: Tab
// from the list asks nothing and comes back to the empty row; the price typed again and left
// by the close box asks nothing and is not stored, as a leave drops what was not confirmed.
TEST_F(PriceScreenQt, ADatedPriceLeftByEscIsAskedAboutNowhere) {
  std::int64_t product = 9;
  open("tprecpa", [&](ui::ScreenDialog& d) {
    QTableView* grid = d.viewFor(d.screen().grids().front());
    auto typeRow = [&] {
      type("0");  // the first key opens the cell's editor, which takes the rest
      type("1/01/2024");
      press(Qt::Key_Tab);
      type("1");
      type("50");
    };
    press(Qt::Key_Tab);  // list 1, on into its grid
    ASSERT_EQ(focus(), grid);
    typeRow();
    press(Qt::Key_Escape);
    EXPECT_EQ(focus(), line(d, "Cod_lista"));
    EXPECT_EQ(row(grid, 0).join("|"), "/  /|0.0000");
    EXPECT_FALSE(d.screen().field("Precio_lis").changed());
    press(Qt::Key_Tab);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    ASSERT_EQ(focus(), grid);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    typeRow();
    d.close();
    EXPECT_TRUE(d.screen().isClosed());
  }, {&product});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(count("SELECT COUNT(*) FROM FECHAP WHERE Cod_lista = 1"), 0);
}

TEST_F(PriceScreenQt, ThePriceControlsDialogShowsItsFiguresAndEscClosesIt) {
  std::int64_t product = 9;
  std::string description = "tornillo", list = "MAYORISTA - Para Ventas";
  db::Decimal price(150), cost(100), difference(20), margin(30), plusMargin(130);
  open("wctrpvpc", [&](ui::ScreenDialog& w) {
    EXPECT_EQ(w.windowTitle().toStdString().find("Control Precio Venta vs Compra"), 0u);
    EXPECT_EQ(shown(w, "Cod_prod"), "000000000 000 009");
    EXPECT_EQ(shown(w, "Des_prod").trimmed(), "TORNILLO");
    EXPECT_EQ(shown(w, "Precio").trimmed(), "150.0000");
    EXPECT_EQ(shown(w, "Diferencia").trimmed(), "20.00");
    EXPECT_EQ(shown(w, "CostoUtil").trimmed(), "130.0000");
    EXPECT_EQ(shown(w, "Lista").trimmed(), "MAYORISTA - PARA VENTAS");
    EXPECT_EQ(w.buttonFor("Salir")->toolTip(), "Vuelve al Dialogo Anterior");
    press(Qt::Key_Escape);
  }, {&product, &description, &price, &cost, &difference, &margin, &plusMargin, &list});
  EXPECT_EQ(price, db::Decimal(150));
  EXPECT_EQ(list, "MAYORISTA - Para Ventas");
}

TEST_F(PriceScreenQt, TheListPickerTicksBetweenSaleAndSupplierLists) {
  db_->exec("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) VALUES (5, 'prov', 'C', 1)");
  std::int64_t code = 500;
  open("wselprec", [&](ui::ScreenDialog& d) {
    auto* box = qobject_cast<QCheckBox*>(d.editorFor(d.screen().field("ListaTipo")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Listas de Ventas");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(column(list(d), 0), (QStringList{"1", "3"}));
    box->setFocus();
    press(Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
    press(Qt::Key_Tab);  // leaving it changed reloads the list
    EXPECT_EQ(column(list(d), 0), (QStringList{"5"}));
    EXPECT_EQ(column(list(d), 1).front().trimmed(), "PROV");
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(code, 500);
}

}  // namespace
