// The product models screen and the model record in their Qt windows, offscreen, on
// SQLite, from the keyboard: ENTER in a grid cell confirms it as the screen does, and a
// pick list closing gives the keyboard back to the field it was opened from.
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

#include "products/models/register.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

class ModelsQt : public uitest::WindowTest {
 protected:
  void seed() override {
    products::registerModelsModules();
    db_->exec("INSERT INTO MARCAS (MarkCod, MarkDes) VALUES ('FIAT', 'Fiat')");
    db_->exec("INSERT INTO COMODE (Cod_modelo, Des_modelo, MarkCod) VALUES ('FIAT UNO', 'UNO', 'FIAT')");
    db_->exec("INSERT INTO ANIOS (Cod_modelo, ModeAnio) VALUES ('FIAT UNO', 1998), ('FIAT UNO', 2003)");
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt) VALUES (999999999999999, 'FILTRO', 'FA-1')");
  }
  static screens::MaintenanceScreen& model(ui::ScreenDialog& d) {
    return dynamic_cast<screens::MaintenanceScreen&>(d.screen());
  }
};

TEST_F(ModelsQt, AModelAndItsYearAreTypedAndConfirmedFromTheKeyboard) {
  std::int64_t code = 999999999999999;
  open("tprdold", [&](ui::ScreenDialog& d) {
    auto& s = model(d);
    QTableView* models = d.viewFor(*s.levels()[1]->grid);
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(focus(), models) << "the header takes no input";
    EXPECT_EQ(mode().trimmed(), "Insertar");
    type("f");  // the first key opens the cell's editor, which takes the rest
    type("iat uno");
    press(Qt::Key_Return);
    EXPECT_EQ(s.focused(), &s.field("ModeAnio")) << "ENTER leaves the model code for the year";
    EXPECT_EQ(s.field("Des_modelo").trimmed(), "UNO");
    // F4 on the year: the list of the model's years; the second chosen.
    whenShown("wselanio", [this](ui::ScreenDialog&) {
      press(Qt::Key_Down);
      press(Qt::Key_Return);
    });
    press(Qt::Key_F4);
    EXPECT_EQ(s.field("ModeAnio").integer(), 2003);
    EXPECT_EQ(s.focused(), &s.field("ModeAnio"));
    EXPECT_EQ(focus(), models) << "the keyboard is back in the grid";
    answer(QMessageBox::Yes);
    press(Qt::Key_Return);
    EXPECT_EQ(boxes_, std::vector<std::string>{"¿Los datos son correctos? (S/N)"});
    EXPECT_EQ(s.levels()[1]->grid->rowCount(), 2);
    press(Qt::Key_Escape);  // to the factory codes
    press(Qt::Key_Escape);  // and out
  }, {&code});
  EXPECT_EQ(count("SELECT COUNT(*) FROM PROMOD WHERE Cod_modelo = 'FIAT UNO' AND ModeAnio = 2003"), 1);
}

TEST_F(ModelsQt, F2ShowsTheProgramNameWithTheUserAndBranchCodes) {
  std::int64_t code = 999999999999999;
  open("tprdold", [&](ui::ScreenDialog& d) {
    auto shownTogether = [&](bool on) {
      for (const char* name : {"userCode", "branchCode"}) {
        auto* label = d.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->isVisible(), on) << name;
      }
      EXPECT_EQ(d.screen().panelVisible(), on);
    };
    shownTogether(false);
    press(Qt::Key_F2);
    shownTogether(true);
    QApplication::processEvents();
    EXPECT_FALSE(d.scrollArea()->horizontalScrollBar()->isVisible()) << "the window grows to show them";
    EXPECT_FALSE(d.scrollArea()->verticalScrollBar()->isVisible());
    EXPECT_EQ(d.findChild<QLabel*>("userCode")->text(), "1");
    press(Qt::Key_F2);
    shownTogether(false);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  }, {&code});
}

TEST_F(ModelsQt, TheBrandChosenStaysInTheBrandField) {
  std::string code = " ";
  open("tmodelo", [&](ui::ScreenDialog& d) {
    auto& s = model(d);
    EXPECT_EQ(s.field("Cod_modelo").trimmed(), "FIAT UNO");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(s.focused(), &s.field("MarkCod"));
    retype("X");
    whenShown("wselmark", [this](ui::ScreenDialog&) { press(Qt::Key_Return); });
    press(Qt::Key_F4);
    EXPECT_EQ(shown(d, "MarkCod").trimmed(), "FIAT");
    EXPECT_EQ(focus(), line(d, "MarkCod")) << "not the model code, whose check would start anew";
    EXPECT_EQ(s.field("Des_modelo").trimmed(), "UNO");
    press(Qt::Key_Tab);  // the brand checked, the model written: the years
    EXPECT_TRUE(s.currentLevel().isChild());
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A year typed in the model's "Variante" grid is written whichever way its row is left:
// Alt+C in the cell, Down then a click on the header, Tab.
TEST_F(ModelsQt, AYearTypedInTheGridIsWrittenByEveryRoadOutOfIt) {
  const struct {
    const char* name;
    const char* year;
    std::function<void(ui::ScreenDialog&)> leave;
  } roads[] = {
      {"Alt+C", "2010", [this](ui::ScreenDialog&) { press(Qt::Key_C, Qt::AltModifier); }},
      {"Down, then a click on the header", "2011",
       [this](ui::ScreenDialog& d) {
         press(Qt::Key_Down);
         click(line(d, "Des_modelo"));
       }},
      {"Tab", "2012", [this](ui::ScreenDialog&) { press(Qt::Key_Tab); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    std::string code = " ";
    open("tmodelo", [&](ui::ScreenDialog& d) {
      auto& s = model(d);
      ASSERT_EQ(s.field("Cod_modelo").trimmed(), "FIAT UNO");
      for (int i = 0; i < 3; ++i) press(Qt::Key_Tab);  // the model written: its years
      ASSERT_TRUE(s.currentLevel().isChild());
      press(Qt::Key_End, Qt::ControlModifier);  // the new row
      ASSERT_EQ(s.currentRow(), s.levels()[1]->grid->rowCount() - 1);
      type(std::string(1, road.year[0]).c_str());  // the first key opens the cell's editor
      type(road.year + 1);
      road.leave(d);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ANIOS WHERE Cod_modelo = 'FIAT UNO' AND ModeAnio = ") +
                      road.year),
                1);
      press(Qt::Key_Escape);
      press(Qt::Key_Escape);
      if (!d.finished()) press(Qt::Key_Escape);
    }, {&code});
  }
  auto other = db_->second();
  EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM ANIOS WHERE Cod_modelo = 'FIAT UNO'"), 5) << "committed";
}

}  // namespace
