// Eliminar in a sub-grid, in the real window, offscreen, on both backends: the rates of a VAT
// code ("Impuestos y Retenciones") and the factory codes of a product ("Modelos y Cod. de
// Fabrica"), each with two stored rows, the first under an empty key or code 0.
#include "finance/taxes/register.h"
#include "products/models/register.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

class DeletesQt : public uitest::WindowTest, public ::testing::WithParamInterface<db::Backend> {
 protected:
  db::Backend backend() const override { return GetParam(); }
  void seed() override {
    finance::taxes::registerTaxesScreens();
    products::registerProductModels();
  }
  static void clickCell(QTableView* view, int row, int column) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, column)).center());
  }
};

// The row drawn as current is the one Eliminar takes, in the database and on the screen, read
// by that row's own key, whatever was typed on the way: a date the new row's cell refused
// ("Fecha inválida") deletes nothing; a text typed on the new row, then a click on a stored row,
// deletes that row; a stored row's key typed over (another stored row's key, or a date its
// cell refused) deletes that row, never the row whose key was typed.
TEST_P(DeletesQt, EliminarTakesTheRowDrawnAsCurrent) {
  struct Grid {
    const char* module;
    std::int64_t code;  // the record opened
    std::vector<std::string> rows;
    int grid;           // which of the record's grids
    int key, date;      // their columns in the view
    const char* table;
    const char* stored[2];  // the stored rows' conditions, in the grid's order
    const char* keyOfFirst; // the first row's key, typed over the second's
  };
  const Grid grids[] = {
      {"tivas", 1,
       {"INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'BASICO')",
        "INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES (1, '0001-01-01', 10, 0, 10), "
        "(1, '2020-01-01', 22, 0, 22)"},
       1, 1, 1, "IVAHIS", {"IvaFchVig = '0001-01-01'", "IvaFchVig = '2020-01-01'"}, ""},
      {"tprdold", 100,
       {"INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'TORNILLO')",
        "INSERT INTO CODFAB (Cod_prod, Cod_fabric, Des_fabric, Fecha_fabr) VALUES (100, '0', 'CERO', '0001-01-01'), "
        "(100, '7790001000011', 'PIEZA', '2020-01-01')"},
       1, 1, 3, "CODFAB", {"Cod_fabric = '0'", "Cod_fabric = '7790001000011'"}, "0"},
  };
  struct Road {
    const char* name;
    std::function<void(QTableView*, const Grid&)> go;
    int deleted;  // the stored row Eliminar takes (-1: none)
  };
  const Road roads[] = {
      {"a date the new row refused",
       [this](QTableView* v, const Grid& g) {
         clickCell(v, 2, g.date);
         type("35");
         press(Qt::Key_Tab);
         EXPECT_EQ(boxes_, std::vector<std::string>{"Fecha inválida"});
       },
       -1},
      {"a text on the new row, then a click on the first row",
       [this](QTableView* v, const Grid& g) {
         clickCell(v, 2, g.key);
         type("7");
         clickCell(v, 0, g.key);
       },
       0},
      {"a text on the new row, then a click on the second row",
       [this](QTableView* v, const Grid& g) {
         clickCell(v, 2, g.date);
         type("7");
         clickCell(v, 1, g.key);
       },
       1},
      {"the first row's key typed over the second's",
       [this](QTableView* v, const Grid& g) {
         clickCell(v, 1, g.key);
         if (*g.keyOfFirst) {
           type(g.keyOfFirst);  // the first key opens the cell's editor, which takes the rest
         } else {
           type("0");
           press(Qt::Key_A, Qt::ControlModifier);
           press(Qt::Key_Delete);
         }
       },
       1},
      {"a date the second row refused",
       [this](QTableView* v, const Grid& g) {
         clickCell(v, 1, g.date);
         type("35");
         press(Qt::Key_Tab);
       },
       1},
  };
  for (const Grid& g : grids) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(g.module) + ", " + road.name);
      for (const char* table : {"IVAS", "IVAHIS", "PRODUC", "CODFAB"}) db_->exec(std::string("DELETE FROM ") + table);
      for (const auto& row : g.rows) db_->exec(row);
      boxes_.clear();
      std::int64_t code = g.code;
      QStringList before, after;
      int current = -1;
      open(g.module, [&](ui::ScreenDialog& d) {
        auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
        QTableView* view = d.viewFor(s.grids()[g.grid]);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->model()->rowCount(), 3);
        for (int r = 0; r < 2; ++r) before << view->model()->index(r, g.key).data().toString();
        road.go(view, g);
        current = view->currentIndex().row();
        EXPECT_EQ(current, s.grids()[g.grid].current());
        EXPECT_EQ(current, road.deleted < 0 ? 2 : road.deleted) << "the row drawn as current";
        boxes_.clear();
        if (road.deleted >= 0) answer(QMessageBox::Yes);
        click(d.buttonFor("Eliminar"));
        if (road.deleted >= 0)
          EXPECT_EQ(boxes_, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
        else
          EXPECT_TRUE(boxes_.empty()) << boxes_.front();
        for (int r = 0; r + 1 < view->model()->rowCount(); ++r) after << view->model()->index(r, g.key).data().toString();
        answerDefault_ = true;
        for (int i = 0; i < 3 && runtime::activeScreen() == &s; ++i) press(Qt::Key_Escape);
      }, {&code});
      answerDefault_ = false;
      for (int r = 0; r < 2; ++r)
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + g.table + " WHERE " + g.stored[r]), r == road.deleted ? 0 : 1)
            << g.stored[r];
      QStringList kept = before;
      if (road.deleted >= 0) kept.removeAt(road.deleted);
      EXPECT_EQ(after, kept) << "the stored rows shown";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, DeletesQt, ::testing::ValuesIn(testsupport::backends()), testsupport::backendName);

}  // namespace
