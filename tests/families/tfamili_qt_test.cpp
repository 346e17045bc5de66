// The family record in its Qt window, offscreen, on SQLite: the family above, the subfamily's
// header fields under it and its two pages; a subfamily typed there reaches the database.
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include "families/register.h"
#include "frame/startup/startup.h"
#include "ui/mainwindow.h"
#include "tests/ui/window.h"

namespace {

class FamilyRecordQt : public uitest::WindowTest {
 protected:
  void seed() override {
    families::registerFamiliesScreens();
    db_->exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (0, 'NINGUNA')");
    db_->exec("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (0, 'SUELTO')");
    db_->exec("INSERT INTO IVAS (Cod_iva) VALUES (0)");
    db_->exec("INSERT INTO FAMILI (Cod_famili, Des_famili, FamiDecima) VALUES (1, 'LACTEOS', 'N')");
    db_->exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, ComActua, VenActua, PdxActua, "
              "ORDCActua, PPRCActua, CstActua, LoteActua, SFamTipo) "
              "VALUES (1, 3, 'QUESOS', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'OT')");
  }
};

TEST_F(FamilyRecordQt, TheSubfamilyPagesAndAFamilyShownWithItsFirstSubfamily) {
  std::int64_t family = 1;
  open("tfamili", [&](ui::ScreenDialog& d) {
    QTabWidget* pages = d.pages();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), "Comportamiento");
    EXPECT_EQ(pages->tabText(1), "Imputaciones");
    auto& s = d.screen();
    EXPECT_FALSE(pages->isAncestorOf(d.editorFor(s.field("SFamCod"))));
    auto* heading = d.findChild<QLabel*>("heading:SFamCod");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "Sub Familias:");
    EXPECT_TRUE(heading->isVisible());
    auto top = [&](QWidget* w) { return w->mapTo(&d, QPoint(0, 0)).y(); };
    EXPECT_LT(top(heading) + heading->height() - 1, top(d.editorFor(s.field("SFamCod"))) + 1);
    // The arrow buttons stand in their fields' cells, after the field, never in the row of
    // buttons, and Tab passes them by.
    for (const auto& [id, name] : {std::pair{"SelSFam", "SFamCod"}, std::pair{"SelProducto", "SFamProdAj"},
                                   std::pair{"SelPadre", "SFamPadre"}}) {
      SCOPED_TRACE(id);
      auto* button = d.findChild<QPushButton*>(QString("button:") + id);
      ASSERT_NE(button, nullptr);
      QWidget* editor = d.editorFor(s.field(name));
      EXPECT_EQ(button->parentWidget(), editor->parentWidget());
      EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
      EXPECT_GT(button->mapTo(&d, QPoint(0, 0)).x(), editor->mapTo(&d, QPoint(0, 0)).x());
    }
    // The standard buttons as on every maintenance screen, besides the arrows.
    for (const char* id : {"Confirmar", "Salir", "Eliminar", "Ayuda", "Primero", "Anterior", "Siguiente", "Ultimo",
                           "Seleccionar"}) {
      auto* button = d.findChild<QPushButton*>(QString("button:") + id);
      ASSERT_NE(button, nullptr) << id;
      EXPECT_TRUE(button->isVisible()) << id;
    }
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(d.findChild<QPushButton*>("button:SelPadre")));
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(d.editorFor(s.field("ComActua"))));
    EXPECT_TRUE(pages->widget(1)->isAncestorOf(d.editorFor(s.field("Cmo_imputa"))));
    EXPECT_EQ(shown(d, "Des_famili"), "LACTEOS");
    EXPECT_EQ(shown(d, "SFamDesc"), "QUESOS");
    press(Qt::Key_Escape);
  }, {&family});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A changed sales imputation brings the Yes/No/Cancel box; Yes re-points the price rows.
TEST_F(FamilyRecordQt, AChangedSalesImputationAsksInItsBoxAndYesRepointsThePrices) {
  db_->exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.001, 1), (4.002, 1)");
  db_->exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (1, 'VENTAS')");
  db_->exec("UPDATE SUBFAM SET Ven_Imputa = 4.001 WHERE SFamCod = 3");
  db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (101, 'QUESO', 1, 3)");
  db_->exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Lista_impu) VALUES (1, 101, 4.001)");
  std::int64_t family = 1;
  open("tfamili", [&](ui::ScreenDialog& d) {
    d.pages()->setCurrentIndex(1);
    click(d.editorFor(d.screen().field("Ven_Imputa")));
    ASSERT_EQ(d.screen().focused(), &d.screen().field("Ven_Imputa")) << (boxes_.empty() ? "" : boxes_.back());
    retype("4.002");
    answer(QMessageBox::Yes);
    press(Qt::Key_C, Qt::AltModifier);  // confirm
    press(Qt::Key_Escape);  // to the family
    press(Qt::Key_Escape);
  }, {&family});
  ASSERT_EQ(titles_, std::vector<std::string>{"Modifica Imputación"}) << boxes_.front();
  EXPECT_EQ(boxes_, std::vector<std::string>{"Modifica Imputación en Listas de Precios"});
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM PRODPR WHERE Cod_prod = 101 AND Lista_impu = 4.002"), 1);
}

// A screen opened over another and closed again gives the focus back where it was: here the
// list, not the first filter (re-enabled, Qt would start the focus chain over).
TEST_F(FamilyRecordQt, BackFromAgregarTheSubfamilyListHasTheFocusAgain) {
  std::int64_t family = 1, subfamily = 0;
  open("wselsfam", [&](ui::ScreenDialog& list) {
    QTableView* rows = uitest::WindowTest::list(list);
    EXPECT_EQ(focus(), rows);
    whenShown("tfamipa", [&](ui::ScreenDialog& record) {
      EXPECT_EQ(focus(), line(record, "FamiPct"));
      press(Qt::Key_Escape);
    });
    press(Qt::Key_F6);
    EXPECT_EQ(focus(), rows);
    press(Qt::Key_Return);
  }, {&family, &subfamily});
  EXPECT_EQ(subfamily, 3);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The family list's master range: its caption over " Piso " and " Techo ", the others'
// captions the full height of the header beside it.
TEST_F(FamilyRecordQt, TheFamilyListShowsTheMasterRangeOverItsTwoColumns) {
  std::int64_t family = 0;
  open("wselfami", [&](ui::ScreenDialog& list) {
    QHeaderView* header = uitest::WindowTest::list(list)->horizontalHeader();
    EXPECT_EQ(header->model()->headerData(2, Qt::Horizontal).toString(), " Piso ");
    const int line = header->fontMetrics().height();
    EXPECT_GE(header->sizeHint().height(), 2 * line);
    press(Qt::Key_Escape);
  }, {&family});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// Shift+Tab leaves the list for the name filter, and Tab from there comes back to the list
// refilled, as from any field; neither walks the list's cells.
TEST_F(FamilyRecordQt, TabAndShiftTabLeaveTheFamilyListForItsFilters) {
  db_->exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (2, 'BEBIDAS')");
  std::int64_t family = 0;
  open("wselfami", [&](ui::ScreenDialog& list) {
    QTableView* rows = uitest::WindowTest::list(list);
    ASSERT_EQ(focus(), rows);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focus(), line(list, "Nombre"));
    type("beb");
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), rows);
    EXPECT_EQ(rows->model()->rowCount(), 1);
    press(Qt::Key_Return);
  }, {&family});
  EXPECT_EQ(family, 2);
}

// The parametrized record is designed for a screen 1280 wide: its flags stand five to a line
// and its imputations with their accounts' names, yet nothing makes it wider than that
// screen; each flag's box shows its caption whole.
TEST_F(FamilyRecordQt, TheParametrizedRecordFitsAScreen1280Wide) {
  db_->exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.001, 410101001)");
  db_->exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (410101001, 'VENTAS DE MERCADERIAS EN PLAZA')");
  db_->exec("UPDATE SUBFAM SET Ven_Imputa = 4.001, SFamDesc = 'QUESOS DE PASTA DURA Y BLANDA' WHERE SFamCod = 3");
  // The program's font on a screen wider than 1000 pixels.
  const QFont before = QApplication::font();
  QApplication::setFont(ui::mappedFont("MS Sans serif", frame::fontPointsForWidth(1280)));
  std::int64_t family = 1;
  open("tfamipa", [&](ui::ScreenDialog& d) {
    QWidget* body = d.scrollArea()->widget();
    body->adjustSize();  // laid out at its designed size, as on a screen with room for it
    EXPECT_LE(body->sizeHint().width(), 1260);
    for (const char* name : {"ComActua", "PdxActua", "CstActua", "StkActua", "VenActua", "LoteActua",
                             "ORDCActua", "PPRCActua"}) {
      QWidget* box = d.editorFor(d.screen().field(name));
      ASSERT_NE(box, nullptr) << name;
      EXPECT_GE(box->width(), box->sizeHint().width()) << name;
    }
    press(Qt::Key_Escape);
  }, {&family});
  QApplication::setFont(before);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
