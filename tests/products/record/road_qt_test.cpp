// The product record in its window on the road a user takes to it, with every module of the
// program, offscreen, on SQLite: the label screen, its hand-made list, F4 in the code cell,
// the product pick dialog's Agregar. There a new product is dated today, the window keeps its
// size when F2 shows its program name, and the models screen it opens stores a factory code
// dated 01/01/0100 as no date.
#include <QLabel>
#include <QTabWidget>

#include "app/modules.h"
#include "screens/maintenance/maintenance.h"
#include "runtime/settings.h"
#include "tests/products/record/fixture.h"
#include "tests/ui/window.h"

namespace {

class ProductRoadQt : public uitest::WindowTest {
 protected:
  void seed() override {
    app::registerModules();
    for (const char* sql : productstest::kSeed) db_->exec(sql);
    db_->exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'CENTRAL')");
  }
  // The label screen, its hand-made list, F4 in the product cell, Agregar: body runs in the
  // product record that opens; the rest is left with Esc.
  void onTheRoad(uitest::Body body) {
    open("uetiqven2", [&](ui::ScreenDialog& label) {
      ASSERT_EQ(label.screen().field("Op").str(), "L");
      whenShown("wetiqvl", [&](ui::ScreenDialog&) {
        whenShown("wselprod", [&](ui::ScreenDialog& pick) {
          whenShown("tprdnew", body);
          click(pick.buttonFor("Agregar"));
          press(Qt::Key_Escape);
        });
        press(Qt::Key_F4);
        press(Qt::Key_Escape);
      });
      click(label.buttonFor("Impresora"));
      press(Qt::Key_Escape);
      if (!label.screen().isClosed()) label.screen().close();
    });
    EXPECT_EQ(ran_, (std::vector<std::string>{"uetiqven2", "wetiqvl", "wselprod", "tprdnew", "tprdold"}));
  }
  std::int64_t count(const std::string& sql) { return db_->scalar(sql); }
};

TEST_F(ProductRoadQt, ANewProductIsDatedTodayItsWindowKeepsItsSizeAndAFactoryCodeOfTheYear100HasNoDate) {
  onTheRoad([&](ui::ScreenDialog& d) {
    auto& s = d.screen();
    EXPECT_EQ(mode(), " Insertar");
    EXPECT_EQ(shown(d, "Prod_fecha"), QString::fromStdString(runtime::formatDate(db::Date::today())));
    for (auto [id, text] : {std::pair{"Primero", "|<"}, {"Anterior", "<"}, {"Siguiente", ">"}, {"Ultimo", ">|"}}) {
      ASSERT_NE(d.buttonFor(id), nullptr) << id;
      EXPECT_EQ(d.buttonFor(id)->text(), text) << id;
      EXPECT_TRUE(d.buttonFor(id)->icon().isNull()) << id;
    }
    // F2 shows the program name in the room the window has for it, and hides it again.
    const QSize size = d.size();
    QWidget* panel = d.editorFor(s.field("programa"));
    ASSERT_NE(panel, nullptr);
    for (bool on : {true, false}) {
      press(Qt::Key_F2);
      QApplication::processEvents();
      EXPECT_EQ(s.panelVisible(), on);
      EXPECT_EQ(panel->isVisible(), on);
      EXPECT_EQ(d.size(), size) << (on ? "shown" : "hidden");
    }
    type("501");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type("filtro");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    retype("1");  // family
    press(Qt::Key_Tab);
    retype("1");  // subfamily
    press(Qt::Key_Tab);
    retype("1");  // group
    d.pages()->setCurrentIndex(2);
    click(d.editorFor(s.field("Stkmax_pro")));
    retype("10");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    ASSERT_EQ(count("SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = 501"), 1);
    retype("501");
    press(Qt::Key_Tab);
    EXPECT_EQ(mode(), " Modificar");
    whenShown("tprdold", [&](ui::ScreenDialog& models) {
      press(Qt::Key_Escape);  // from the vehicle models to the factory codes
      auto& m = dynamic_cast<screens::MaintenanceScreen&>(models.screen());
      ASSERT_EQ(&m.currentLevel(), m.levels().back().get());
      // The first key opens a cell's editor, which takes the rest.
      auto cell = [this](const std::string& typed) {
        type(typed.substr(0, 1).c_str());
        type(typed.substr(1).c_str());
      };
      cell("f-1");
      press(Qt::Key_Tab);
      cell("filtro");
      press(Qt::Key_Tab);
      cell("01010100");
      answer(QMessageBox::Yes);
      press(Qt::Key_Return);
      EXPECT_EQ(boxes_, std::vector<std::string>{"¿Los datos son correctos? (S/N)"});
      press(Qt::Key_Escape);
      press(Qt::Key_Escape);
    });
    click(d.buttonFor("Modelos"));
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = 501 AND Des_prod = 'FILTRO' AND Prod_fecha = '" +
                  db::Date::today().toIso() + "'"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CODFAB WHERE Cod_prod = 501 AND Cod_fabric = 'f-1' AND "
                  "Des_fabric = 'FILTRO' AND Fecha_fabr = '0001-01-01'"),
            1);

  // Stored before the year 100, or as no date: the cells show none.
  db_->exec("INSERT INTO CODFAB (Cod_prod, Cod_fabric, Des_fabric, Fecha_fabr) VALUES "
            "(501, 'g-2', 'JUNTA', '0050-06-01'), (501, 'h-3', 'TAPA', '2024-03-15')");
  std::int64_t code = 501;
  open("tprdold", [&](ui::ScreenDialog& models) {
    auto& m = dynamic_cast<screens::MaintenanceScreen&>(models.screen());
    QTableView* codes = models.viewFor(*m.levels().back()->grid);
    ASSERT_NE(codes, nullptr);
    ASSERT_GE(codes->model()->rowCount(), 3);
    const QString none = row(codes, codes->model()->rowCount() - 1).back();  // the new row's
    EXPECT_EQ(row(codes, 0), (QStringList{"f-1", "FILTRO", none}));
    EXPECT_EQ(row(codes, 1), (QStringList{"g-2", "JUNTA", none}));
    EXPECT_EQ(row(codes, 2), (QStringList{"h-3", "TAPA", "15/03/2024"}));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  }, {&code});
}

}  // namespace
