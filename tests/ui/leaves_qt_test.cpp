// A sub-grid's row left for another row in the real window, offscreen, on both backends: the
// rates of a VAT code ("Impuestos y Retenciones"), whose date is the row's key, and the factory
// codes of a product ("Modelos y Cod. de Fabrica"), whose date is not; each with two stored rows
// and the new row after them.
#include "finance/taxes/register.h"
#include "products/models/register.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

class LeavesQt : public uitest::WindowTest, public ::testing::WithParamInterface<db::Backend> {
 public:
  using WindowTest::press;

 protected:
  db::Backend backend() const override { return GetParam(); }
  void seed() override {
    finance::taxes::registerTaxesScreens();
    products::registerProductModels();
  }
  struct Grid {
    const char* module;
    std::int64_t code;  // the record opened
    std::vector<std::string> rows;
    int date;           // the date's column in the view
    bool dateIsKey;
    const char* stored;  // the stored rows as seeded
  };
  static const std::vector<Grid>& grids() {
    static const std::vector<Grid> all = {
        {"tivas", 1,
         {"INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'BASICO')",
          "INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES (1, '0001-01-01', 10, 0, 10), "
          "(1, '2020-01-01', 22, 0, 22)"},
         1, true,
         "SELECT COUNT(*) FROM IVAHIS WHERE (IvaFchVig = '0001-01-01' AND IvaPct2 = 10) OR "
         "(IvaFchVig = '2020-01-01' AND IvaPct2 = 22)"},
        {"tprdold", 100,
         {"INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'TORNILLO')",
          "INSERT INTO CODFAB (Cod_prod, Cod_fabric, Des_fabric, Fecha_fabr) VALUES (100, '0', 'CERO', '0001-01-01'), "
          "(100, '7790001000011', 'PIEZA', '2020-01-01')"},
         3, false,
         "SELECT COUNT(*) FROM CODFAB WHERE (Cod_fabric = '0' AND Fecha_fabr = '0001-01-01') OR "
         "(Cod_fabric = '7790001000011' AND Fecha_fabr = '2020-01-01')"},
    };
    return all;
  }
  // Opens the record on a fresh copy of its rows and runs body on its grid's view.
  void onGrid(const Grid& g, const std::function<void(screens::MaintenanceScreen&, QTableView*)>& body) {
    for (const char* table : {"IVAS", "IVAHIS", "PRODUC", "CODFAB"}) db_->exec(std::string("DELETE FROM ") + table);
    for (const auto& row : g.rows) db_->exec(row);
    boxes_.clear();
    std::int64_t code = g.code;
    open(g.module, [&](ui::ScreenDialog& d) {
      auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
      QTableView* view = d.viewFor(s.grids()[1]);
      ASSERT_NE(view, nullptr);
      ASSERT_EQ(view->model()->rowCount(), 3);
      body(s, view);
      answerDefault_ = true;
      for (int i = 0; i < 3 && runtime::activeScreen() == &s; ++i) press(Qt::Key_Escape);
    }, {&code});
    answerDefault_ = false;
    EXPECT_EQ(count(g.stored), 2) << "the stored rows as they were";
  }
  static void clickCell(QTableView* view, int row, int column) {
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // "35" typed into a row's date, which no date cell can read: the first key opens the cell.
  void typeUnreadableDate(QTableView* view, int row, int date) {
    clickCell(view, row, date);
    type("3");
    type("5");
  }
};

// "35" typed into a date and the row left for another row, by a click, an arrow, a page key,
// Ctrl+Home or Ctrl+End: from the new row the text goes with the row, emptied, and from a
// stored row's key too, the row showing its own date again; neither says anything, and the
// cursor is on the row aimed at. A stored row's date that is no key is checked on the way as
// every other change: refused once, the cursor kept on that row and in that cell.
TEST_P(LeavesQt, AnUnreadableDateGoesWithTheRowItWasTypedOnOrStopsTheMove) {
  struct Road {
    const char* name;
    int from;  // the row typed on: the new row, or the second stored row
    std::function<void(LeavesQt&, QTableView*)> leave;
    int to;
  };
  const Road roads[] = {
      {"the new row, a click on the first row", 2, [](LeavesQt&, QTableView* v) { clickCell(v, 0, 1); }, 0},
      {"the new row, Up", 2, [](LeavesQt& t, QTableView*) { t.press(Qt::Key_Up); }, 1},
      {"the new row, PgUp", 2, [](LeavesQt& t, QTableView*) { t.press(Qt::Key_PageUp); }, 0},
      {"the new row, Ctrl+Home", 2, [](LeavesQt& t, QTableView*) { t.press(Qt::Key_Home, Qt::ControlModifier); }, 0},
      {"a stored row, a click on the first row", 1, [](LeavesQt&, QTableView* v) { clickCell(v, 0, 1); }, 0},
      {"a stored row, Down", 1, [](LeavesQt& t, QTableView*) { t.press(Qt::Key_Down); }, 2},
      {"a stored row, PgDn", 1, [](LeavesQt& t, QTableView*) { t.press(Qt::Key_PageDown); }, 2},
      {"a stored row, Ctrl+End", 1, [](LeavesQt& t, QTableView*) { t.press(Qt::Key_End, Qt::ControlModifier); }, 2},
  };
  for (const Grid& g : grids()) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(g.module) + ", " + road.name);
      onGrid(g, [&](screens::MaintenanceScreen& s, QTableView* view) {
        const QString shown = view->model()->index(road.from, g.date).data().toString();
        typeUnreadableDate(view, road.from, g.date);
        ASSERT_TRUE(boxes_.empty()) << boxes_.front();
        road.leave(*this, view);
        const bool stops = road.from == 1 && !g.dateIsKey;
        const int at = stops ? road.from : road.to;
        EXPECT_EQ(boxes_, stops ? std::vector<std::string>{"Fecha inválida"} : std::vector<std::string>{});
        EXPECT_EQ(s.grids()[1].current(), at);
        EXPECT_EQ(view->currentIndex().row(), at) << "the row drawn as current";
        if (stops) {
          EXPECT_EQ(s.focused(), s.grids()[1].editing().cellField(g.date));
        } else {
          EXPECT_EQ(view->model()->index(road.from, g.date).data().toString(), shown) << "the row left";
        }
      });
    }
  }
}

// After a date its cell refused, a click on another cell of the same row: the cell drawn as
// current, and the only one selected, is the one the model's cursor is in and the keys go to:
// the refused date when the cell clicked is after it, the cell clicked when it is before.
TEST_P(LeavesQt, AClickBesideARefusedCellDrawsAsCurrentTheCellTheKeysGoTo) {
  for (const Grid& g : grids()) {
    for (int from : {2, 1}) {
      SCOPED_TRACE(std::string(g.module) + (from == 2 ? ", the new row" : ", a stored row"));
      onGrid(g, [&](screens::MaintenanceScreen& s, QTableView* view) {
        typeUnreadableDate(view, from, g.date);
        press(Qt::Key_Tab);
        ASSERT_EQ(boxes_, std::vector<std::string>{"Fecha inválida"});
        const int clicked = 2;
        clickCell(view, from, clicked);
        const QModelIndex cursor = view->model()->index(from, clicked > g.date ? g.date : clicked);
        EXPECT_EQ(s.focused(), s.grids()[1].editing().cellField(cursor.column()));
        EXPECT_EQ(view->currentIndex(), cursor);
        EXPECT_EQ(view->selectionModel()->selectedIndexes(), QModelIndexList{cursor});
        QWidget* keys = focus();
        EXPECT_TRUE(keys == view || keys == view->indexWidget(cursor));
      });
    }
  }
}

// "35" typed into a date and Alt+C: the cell refuses it once, as Tab does, and the cursor
// stays in it; Confirmar goes no further, so that nothing asks about the text again.
TEST_P(LeavesQt, ConfirmOnAnUnreadableDateSaysItOnceAndKeepsTheCursorThere) {
  for (const Grid& g : grids()) {
    for (int from : {2, 1}) {
      SCOPED_TRACE(std::string(g.module) + (from == 2 ? ", the new row" : ", a stored row"));
      onGrid(g, [&](screens::MaintenanceScreen& s, QTableView* view) {
        typeUnreadableDate(view, from, g.date);
        press(Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(boxes_, std::vector<std::string>{"Fecha inválida"});
        EXPECT_EQ(s.grids()[1].current(), from);
        EXPECT_EQ(s.focused(), s.grids()[1].editing().cellField(g.date));
      });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, LeavesQt, ::testing::ValuesIn(testsupport::backends()), testsupport::backendName);

}  // namespace
