// The roads a user takes in the real windows, offscreen, on SQLite: from the label screen
// through F4 to a list, its Agregar to the record, and back.
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QScrollArea>

#include "families/register.h"
#include "labels/register.h"
#include "products/selection/register.h"
#include "screens/origins/register.h"
#include "tests/ui/window.h"

namespace {

class RoadsQt : public uitest::WindowTest {
 protected:
  void seed() override {
    labels::registerLabelScreens();
    families::registerFamiliesScreens();
    screens::registerOriginScreens();
    products::registerSelectionModules();
    db_->exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (0, 'NINGUNA')");
    db_->exec("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (0, 'SUELTO')");
    db_->exec("INSERT INTO IVAS (Cod_iva) VALUES (0)");
  }
};

// "Familias": F4 in the label screen's family, "+" clicked, a family saved, Esc: the list has
// the keyboard again, and ENTER chooses the row highlighted instead of opening the record.
TEST_F(RoadsQt, EnterAfterAClickOnAgregarChoosesTheRow) {
  open("uetiqven2", [&](ui::ScreenDialog& label) {
    press(Qt::Key_Up);
    press(Qt::Key_Up);  // "Precios que Cambian a una Fecha"
    ASSERT_EQ(label.screen().field("Op").str(), "F");
    for (int i = 0; i < 4; ++i) press(Qt::Key_Tab);
    ASSERT_EQ(focus(), label.editorFor(label.screen().field("Dfam")));
    whenShown("wselfami", [&](ui::ScreenDialog& list) {
      whenShown("tfamili", [&](ui::ScreenDialog&) {
        type("5");
        press(Qt::Key_Tab);
        type("ferreteria");
        press(Qt::Key_C, Qt::AltModifier);
        press(Qt::Key_Escape);  // to the family's key, which commits
        press(Qt::Key_Escape);
      });
      click(list.buttonFor("Agregar"));
      EXPECT_EQ(count("SELECT COUNT(*) FROM FAMILI WHERE Cod_famili = 5"), 1);
      EXPECT_EQ(focus(), list.viewFor(list.screen().grids().front()));
      press(Qt::Key_Return);
      EXPECT_TRUE(list.screen().isClosed());
    });
    press(Qt::Key_F4);
    EXPECT_EQ(shown(label, "Dfam"), "5");
    EXPECT_EQ(ran_, (std::vector<std::string>{"uetiqven2", "wselfami", "tfamili"}));
    press(Qt::Key_Escape);
    if (!label.screen().isClosed()) label.screen().close();
  });
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The groups list, whose Agregar passes a code: the keyboard is back in the list as well.
TEST_F(RoadsQt, EnterAfterAClickOnAgregarChoosesInTheGroupsListToo) {
  db_->exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (4, 'HERRAMIENTAS')");
  std::int64_t group = 0;
  open("wselgrup", [&](ui::ScreenDialog& list) {
    whenShown("tprodgr", [&](ui::ScreenDialog&) { press(Qt::Key_Escape); });
    click(list.buttonFor("Agregar"));
    EXPECT_EQ(focus(), list.viewFor(list.screen().grids().front()));
    press(Qt::Key_Return);
    EXPECT_TRUE(list.screen().isClosed());
  }, {&group});
  EXPECT_EQ(group, 4);
  EXPECT_EQ(ran_, (std::vector<std::string>{"wselgrup", "tprodgr"}));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A record taller than the main window's room opens inside it, under its menu bar and above
// its status bar, and scrolls what does not fit; the check box that has the focus draws it.
TEST_F(RoadsQt, ATallRecordStaysInsideTheMainWindowAndItsCheckBoxShowsTheFocus) {
  std::int64_t family = 0;
  open("wselfami", [&](ui::ScreenDialog& list) {
    whenShown("tfamili", [&](ui::ScreenDialog& d) {
      const QRect room = window_->workArea();
      const QRect at = d.frameGeometry();
      EXPECT_GE(at.top(), window_->menuBar()->mapToGlobal(QPoint(0, window_->menuBar()->height())).y());
      EXPECT_TRUE(room.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
      EXPECT_LT(d.height(), d.scrollArea()->widget()->sizeHint().height());  // it scrolls
      type("5");
      press(Qt::Key_Tab);
      type("ferreteria");
      press(Qt::Key_Tab);
      auto* box = qobject_cast<QCheckBox*>(focus());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box, d.editorFor(d.screen().field("FamiLiFiTe")));
      const QImage focused = box->grab().toImage();
      press(Qt::Key_Tab);
      ASSERT_NE(focus(), box);
      EXPECT_NE(box->grab().toImage(), focused);  // the focus was drawn, and went
      press(Qt::Key_Escape);
      answer(QMessageBox::Yes);  // drops the family typed
      press(Qt::Key_Escape);
      if (!d.screen().isClosed()) d.screen().close();
    });
    click(list.buttonFor("Agregar"));
    press(Qt::Key_Escape);
  }, {&family});
  EXPECT_EQ(ran_, (std::vector<std::string>{"wselfami", "tfamili"}));
}

// A list's columns keep their designed widths, the last one too: the product list's
// attribute letters open too narrow to read, and the spare width stays empty.
TEST_F(RoadsQt, ListColumnsKeepTheirWidthsAndTheLastDoesNotStretch) {
  db_->exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'LACTEOS')");
  db_->exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ComActua, VenActua) VALUES (1, 1, 'QUESOS', 'S', 'S')");
  db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod) VALUES "
            "(100, 'QUESO DAMBO DE LA CASA', 'ALT-100', 1, 1)");
  std::int64_t code = 0;
  std::string module = "   ";
  open("wselprod", [&](ui::ScreenDialog& d) {
    whenShown("wselprd2", [&](ui::ScreenDialog& l) {
      QTableView* view = list(l);
      QHeaderView* header = view->horizontalHeader();
      EXPECT_FALSE(header->stretchLastSection());
      int last = header->count() - 1;
      while (last > 0 && header->isSectionHidden(last)) --last;
      ASSERT_TRUE(view->model()->headerData(last, Qt::Horizontal).toString().contains("Atrib"));
      const int digit = view->fontMetrics().horizontalAdvance(QLatin1Char('9'));
      // Designed at 5 pixels of the design's font: narrower than one digit of ours.
      EXPECT_LT(header->sectionSize(last), digit * 2);
      EXPECT_GT(header->sectionSize(last), 0);
      int widths = 0;
      for (int c = 0; c < header->count(); ++c) widths += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
      EXPECT_LE(widths, view->viewport()->width());
      // The description is as wide as designed, wider than the attribute letters by far.
      EXPECT_GT(header->sectionSize(2), header->sectionSize(1));
      EXPECT_GT(header->sectionSize(2), 20 * header->sectionSize(last));
      press(Qt::Key_Escape);
    });
    press(Qt::Key_C, Qt::AltModifier);  // to the list of every product
    press(Qt::Key_Escape);
  }, {&code, &module});
  EXPECT_EQ(ran_, (std::vector<std::string>{"wselprod", "wselprd2"}));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
