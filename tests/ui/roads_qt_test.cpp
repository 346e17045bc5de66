// The roads a user takes in the real windows, offscreen, on SQLite: from the label screen
// through F4 to a list, its Agregar to the record, and back.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include "catalogues/register.h"
#include "families/register.h"
#include "finance/taxes/register.h"
#include "labels/register.h"
#include "products/record/register.h"
#include "products/selection/register.h"
#include "screens/maintenance/maintenance.h"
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
    catalogues::registerAttributes();
    finance::taxes::registerTaxesScreens();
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

// The wheel over a list box the focus is not in scrolls the record: scrolling the tall family
// record past "Tipo" chooses no type and leaves the focus where it was.
TEST_F(RoadsQt, TheWheelOverAListBoxScrollsTheRecordAndChoosesNothing) {
  std::int64_t family = 0;
  open("wselfami", [&](ui::ScreenDialog& list) {
    whenShown("tfamili", [&](ui::ScreenDialog& d) {
      type("5");
      press(Qt::Key_Tab);
      QWidget* name = focus();
      runtime::Field& tipo = d.screen().field("SFamTipo");
      auto* combo = qobject_cast<QComboBox*>(d.editorFor(tipo));
      ASSERT_NE(combo, nullptr);
      const int index = combo->currentIndex();
      const std::string value = tipo.text();
      QScrollBar* bar = d.scrollArea()->verticalScrollBar();
      bar->setValue(bar->maximum() / 2);
      const int scrolled = bar->value();
      const QPoint at = combo->rect().center();
      QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(combo, &wheel);
      EXPECT_EQ(combo->currentIndex(), index);
      EXPECT_EQ(tipo.text(), value);
      EXPECT_EQ(focus(), name);
      EXPECT_GT(bar->value(), scrolled);  // the record scrolled instead
      press(Qt::Key_Escape);
      answer(QMessageBox::Yes);
      press(Qt::Key_Escape);
      if (!d.screen().isClosed()) d.screen().close();
    });
    click(list.buttonFor("Agregar"));
    press(Qt::Key_Escape);
  }, {&family});
}

// A list's columns keep their designed widths, the last one too: the product list's
// attribute letters open too narrow to read, and the spare width goes to the description,
// never to the last column.
TEST_F(RoadsQt, ListColumnsKeepTheirWidthsAndTheLastDoesNotStretch) {
  db_->exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'LACTEOS')");
  db_->exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ComActua, VenActua) VALUES (1, 1, 'QUESOS', 'S', 'S')");
  db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod) VALUES "
            "(100, 'QUESO DAMBO DE LA CASA', 'ALT-100', 1, 1)");
  std::int64_t code = 0;
  std::string module = "   ";
  open("wselprod", [&](ui::ScreenDialog&) {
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
      // The description, in rows of one line, is as wide as designed, wider than the attribute
      // letters by far.
      EXPECT_LT(view->verticalHeader()->defaultSectionSize(), 2 * view->fontMetrics().height());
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

// The KODAL edition's product record opened from a product list's Agregar by a user without
// the right to change products: the refusal is said over the list, and the record's window is
// never drawn, not behind the box nor after it.
TEST_F(RoadsQt, AProductRecordRefusedAtItsStartIsNeverShown) {
  products::registerRecordModules();
  db_->exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('KDL', 1)");
  db_->exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 12)");  // and no user holds it
  db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'QUESO DAMBO')");
  uitest::ShownWindows shown;
  std::string boxOver;
  atBox = [&](QMessageBox& box) {
    if (auto* d = qobject_cast<ui::ScreenDialog*>(box.parentWidget())) boxOver = d->windowTitle().toStdString();
  };
  std::int64_t code = 0;
  std::string module = "   ";
  open("wselprod", [&](ui::ScreenDialog&) {
    whenShown("wselprd2", [&](ui::ScreenDialog& l) {
      qApp->installEventFilter(&shown);
      press(Qt::Key_F6);  // Agregar
      qApp->removeEventFilter(&shown);
      EXPECT_EQ(focus(), list(l)) << "the keyboard is back in the list";
      press(Qt::Key_Escape);
    });
    press(Qt::Key_C, Qt::AltModifier);
    press(Qt::Key_Escape);
  }, {&code, &module});
  EXPECT_EQ(boxes_, std::vector<std::string>{"El Usuario No Tiene Permiso de Modificar Productos"});
  EXPECT_EQ(titles_, std::vector<std::string>{"Nuevo Producto"}) << "the record's box";
  EXPECT_EQ(boxOver, "Selecc.Producto x Código");
  EXPECT_EQ(shown.titles, std::vector<std::string>{}) << "windows drawn after Agregar";
  EXPECT_EQ(std::count(ran_.begin(), ran_.end(), "tkdlprdnew"), 0);
}

// "Elaboración" from its list's Agregar: the code is the only field that takes input, so Tab
// out of it saves; the window then shows the cleared record with the keyboard in its code,
// and the next code typed is the next saved (no Confirm lands on a record the window no
// longer shows).
TEST_F(RoadsQt, TabOutOfTheOnlyFieldSavesAndTheWindowShowsTheClearedRecord) {
  db_->exec("DELETE FROM SECCIO");
  db_->exec("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (1, 'CARNICERIA'), (2, 'PANADERIA')");
  std::int64_t code = 0;
  open("wselelab", [&](ui::ScreenDialog& list) {
    whenShown("telabor", [&](ui::ScreenDialog& d) {
      struct Step {
        const char* typed;
        std::int64_t stored;  // the rows ELABOR then holds
      };
      const Step steps[] = {{"1", 1}, {"2", 2}};
      for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        ASSERT_EQ(focus(), d.editorFor(d.screen().field("ElabCod")));
        retype(step.typed);
        press(Qt::Key_Tab);
        EXPECT_EQ(count("SELECT COUNT(*) FROM ELABOR"), step.stored);
        EXPECT_EQ(shown(d, "ElabCod"), "0");
        EXPECT_EQ(d.screen().field("ElabDes").trimmed(), "");
        EXPECT_EQ(focus(), d.editorFor(d.screen().field("ElabCod")));
        EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      }
      press(Qt::Key_Escape);
    });
    click(list.buttonFor("Agregar"));
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(count("SELECT COUNT(*) FROM ELABOR WHERE ElabCod IN (1, 2)"), 2);
  EXPECT_EQ(ran_, (std::vector<std::string>{"wselelab", "telabor"}));
}

// "Impuestos y Retenciones" from its list's Agregar, by the keyboard alone: Tab goes from the
// code's classes on into its rate history, Alt+C in the cell being typed saves the rate,
// Tab past the last grid keeps the cursor there (it never wraps round to the code), and
// Esc commits and clears for the next code without a word.
TEST_F(RoadsQt, TheTaxRecordsGridsByTabAndAltCInACell) {
  db_->exec("DELETE FROM IVAS");
  std::int64_t code = 0;
  open("wseliva", [&](ui::ScreenDialog& list) {
    whenShown("tivas", [&](ui::ScreenDialog& d) {
      auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
      QTableView* classes = d.viewFor(s.grids()[0]);
      QTableView* rates = d.viewFor(s.grids()[1]);
      retype("1");
      press(Qt::Key_Tab);
      type("basico");
      press(Qt::Key_Tab);  // the code written on the way into its classes
      ASSERT_EQ(focus(), classes);
      for (int i = 0; i < 3 && focus() == classes; ++i) press(Qt::Key_Tab);
      ASSERT_EQ(focus(), rates);
      EXPECT_EQ(s.currentLevel().table(), "IVAHIS");
      type("0");  // the cell's editor opens on the first key, which takes the rest
      type("1012020");
      press(Qt::Key_Tab);
      type("2");
      type("2");  // still in the cell's editor
      press(Qt::Key_C, Qt::AltModifier);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(s.grids()[1].rowCount(), 2);  // the row written, a new one after it
      EXPECT_EQ(focus(), rates);
      for (int i = 0; i < 4; ++i) press(Qt::Key_Tab);  // round the new row, and again
      EXPECT_EQ(focus(), rates);
      EXPECT_EQ(shown(d, "Cod_iva"), "1");
      press(Qt::Key_Escape);  // to the code: committed, cleared for the next
      EXPECT_EQ(focus(), d.editorFor(s.field("Cod_iva")));
      EXPECT_EQ(shown(d, "Cod_iva"), "0");
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      press(Qt::Key_Escape);
    });
    click(list.buttonFor("Agregar"));
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS WHERE Cod_iva = 1 AND Des_res_iv = 'BASICO'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS WHERE Cod_iva = 1 AND IvaFchVig = '2020-01-01' AND IvaPor = 22 "
                  "AND IvaPct2 = 22"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS"), 1);  // the new row passed through is no row
  EXPECT_EQ(ran_, (std::vector<std::string>{"wseliva", "tivas"}));
}

// The tax record from its list's Agregar: a class's imputation that its look-up refuses is
// selected once the box is answered, so that the next code typed replaces it; a rate's date
// and per cent pasted into their cells before either is in edit go in as typed and are
// stored; a digit past the per cent's picture is refused with a passing notice.
TEST_F(RoadsQt, TheTaxRecordsCellsTakeEveryKeyAndPasteOrSayWhy) {
  db_->exec("DELETE FROM IVAS");
  db_->exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (10, 'VENTAS')");
  db_->exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1, 10)");
  QClipboard* clipboard = QGuiApplication::clipboard();
  std::int64_t code = 0;
  open("wseliva", [&](ui::ScreenDialog& list) {
    whenShown("tivas", [&](ui::ScreenDialog& d) {
      auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
      QTableView* classes = d.viewFor(s.grids()[0]);
      QTableView* rates = d.viewFor(s.grids()[1]);
      auto typed = [] {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return line ? line->text() : QString("<no line has the keyboard>");
      };
      retype("1");
      press(Qt::Key_Tab);
      type("basico");
      press(Qt::Key_Tab);
      ASSERT_EQ(focus(), classes);
      type("i");
      type("v");
      press(Qt::Key_Tab);
      type("9");
      press(Qt::Key_Tab);
      EXPECT_EQ(boxes_, std::vector<std::string>{"No existe \"Imputacion\".."});
      type("1");
      EXPECT_EQ(typed().trimmed(), "1");
      boxes_.clear();
      press(Qt::Key_Tab);
      press(Qt::Key_Tab);  // the row written
      press(Qt::Key_Escape);  // on to the rates
      ASSERT_EQ(focus(), rates);
      EXPECT_EQ(s.focused(), &s.field("IvaFchVig"));
      clipboard->setText("01/01/2020\n");
      press(Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(typed(), "01/01/2020");
      press(Qt::Key_Tab);
      ASSERT_EQ(focus(), rates);
      clipboard->setText("22\n");
      press(Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(typed(), "22");
      press(Qt::Key_C, Qt::AltModifier);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      // The next rate: its per cent typed a digit too many.
      type("0");
      type("1012021");
      press(Qt::Key_Tab);
      type("1");
      type("000");
      EXPECT_EQ(typed(), "100");
      EXPECT_EQ(window_->messagePanel()->text(), "Valor inválido");
      press(Qt::Key_C, Qt::AltModifier);
      press(Qt::Key_Escape);  // to the code: committed
      press(Qt::Key_Escape);
    });
    click(list.buttonFor("Agregar"));
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE Cod_iva = 1 AND ItemIVA = 'IV' AND Cod_imputa = 1"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS WHERE Cod_iva = 1 AND IvaFchVig = '2020-01-01' AND IvaPct2 = 22"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS WHERE Cod_iva = 1 AND IvaFchVig = '2021-01-01' AND IvaPct2 = 100"), 1);
}

// A class row typed in the tax record and left by any road but Esc is checked and written,
// or refused with its cell still showing what was typed: by the keyboard, a click on the
// rates, on a header field, on the button, the menu's Confirmar, Alt+C.
TEST_F(RoadsQt, ATaxClassRowLeftByAnyRoadIsWrittenOrRefused) {
  db_->exec("DELETE FROM IVAS");
  db_->exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (10, 'VENTAS')");
  db_->exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1, 10)");
  using Road = std::function<void(ui::ScreenDialog&, screens::MaintenanceScreen&)>;
  const auto clickCell = [](QTableView* view, int row, int column) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, column)).center());
  };
  const struct {
    const char* name;
    Road leave;
  } roads[] = {
      {"Tab", [&](ui::ScreenDialog&, screens::MaintenanceScreen&) { press(Qt::Key_Tab); press(Qt::Key_Tab); }},
      {"a click on the rates",
       [&](ui::ScreenDialog& d, screens::MaintenanceScreen& s) { clickCell(d.viewFor(s.grids()[1]), 0, 1); }},
      {"a click on Detalle", [&](ui::ScreenDialog& d, screens::MaintenanceScreen&) { click(line(d, "Des_res_iv")); }},
      {"the Confirmar button", [&](ui::ScreenDialog& d, screens::MaintenanceScreen&) { click(d.buttonFor("Confirmar")); }},
      {"the menu's Confirmar", [&](ui::ScreenDialog&, screens::MaintenanceScreen&) { menuConfirm(); }},
      {"Alt+C", [&](ui::ScreenDialog&, screens::MaintenanceScreen&) { press(Qt::Key_C, Qt::AltModifier); }},
      {"Down, then a click on Detalle", [&](ui::ScreenDialog& d, screens::MaintenanceScreen&) {
         press(Qt::Key_Down);
         click(line(d, "Des_res_iv"));
       }},
  };
  int code = 0;
  for (const auto& road : roads) {
    for (const bool valid : {true, false}) {
      SCOPED_TRACE(std::string(road.name) + (valid ? ", a known imputation" : ", no imputation"));
      ++code;
      boxes_.clear();
      std::int64_t argument = 0;
      open("wseliva", [&](ui::ScreenDialog& list) {
        whenShown("tivas", [&](ui::ScreenDialog& d) {
          auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
          QTableView* classes = d.viewFor(s.grids()[0]);
          retype(std::to_string(code).c_str());
          press(Qt::Key_Tab);
          type("basico");
          press(Qt::Key_Tab);  // the code written on the way into its classes
          ASSERT_EQ(focus(), classes);
          type("i");  // the first key opens the cell's editor, which takes the rest
          type("v");
          press(Qt::Key_Tab);
          if (valid) type("1");
          road.leave(d, s);
          const auto stored = count("SELECT COUNT(*) FROM IVAS2 WHERE Cod_iva = " + std::to_string(code) +
                                    " AND ItemIVA = 'IV' AND Cod_imputa = 1");
          if (valid) {
            EXPECT_EQ(stored, 1);
            EXPECT_TRUE(boxes_.empty()) << boxes_.front();
          } else {
            ASSERT_FALSE(boxes_.empty());
            for (const auto& box : boxes_) EXPECT_EQ(box, "No existe \"Imputacion\"..");
            EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE Cod_iva = " + std::to_string(code)), 0);
            EXPECT_EQ(focus(), classes) << "the cursor stays in the row refused";
            EXPECT_EQ(s.currentLevel().table(), "IVAS2");
            EXPECT_EQ(classes->model()->index(0, 1).data().toString().trimmed(), "IV");
          }
          press(Qt::Key_Escape);  // to the rates: a row not written goes
          press(Qt::Key_Escape);  // to the code: committed
          press(Qt::Key_Escape);
        });
        click(list.buttonFor("Agregar"));
        press(Qt::Key_Escape);
      }, {&argument});
      EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE Cod_iva = " + std::to_string(code)), valid ? 1 : 0);
    }
  }
}

// A bar of the menu bar chosen with the mouse that shows no box ("Panel Id On/Off"), the
// window system then handing the keyboard to the main window whose menu bar was clicked: the
// keyboard comes back to the record, in the field it was in.
TEST_F(RoadsQt, ABarChosenWithTheMouseGivesTheKeyboardBackToTheRecord) {
  open("torigen", [&](ui::ScreenDialog& d) {
    QWidget* field = focus();
    ASSERT_NE(field, nullptr);
    QMenuBar* bar = window_->menuBar();
    ASSERT_TRUE(uitest::waitFor([bar] { return !bar->actions().isEmpty(); }));
    QAction* pad = bar->actions().front();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(pad).center());
    QMenu* menu = pad->menu();
    ASSERT_TRUE(uitest::waitFor([menu] { return menu->isVisible(); }));
    QAction* panel = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == "Panel Id On/Off") panel = a;
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(panel).center());
    window_->activateWindow();
    uitest::untilIdle();
    EXPECT_EQ(QApplication::activeWindow(), &d);
    EXPECT_EQ(QApplication::focusWidget(), field);
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A click on the main window's own area around the record (its wallpaper, its status bar), the
// window system handing it the keyboard before or after the click: the keyboard comes back to
// the record, in the field it was in.
TEST_F(RoadsQt, AClickAroundTheRecordGivesTheKeyboardBackToTheRecord) {
  open("torigen", [&](ui::ScreenDialog& d) {
    QWidget* field = focus();
    ASSERT_NE(field, nullptr);
    for (QWidget* place : {window_->centralWidget(), static_cast<QWidget*>(window_->statusBar())})
      for (bool activatedFirst : {false, true}) {
        SCOPED_TRACE(std::string(place->metaObject()->className()) +
                     (activatedFirst ? ", activated first" : ", clicked first"));
        if (activatedFirst) {
          window_->activateWindow();
          uitest::untilIdle();
        }
        QTest::mouseClick(place, Qt::LeftButton, {}, place->rect().center());
        if (!activatedFirst) window_->activateWindow();
        uitest::untilIdle();
        EXPECT_EQ(QApplication::activeWindow(), &d);
        EXPECT_EQ(QApplication::focusWidget(), field);
      }
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
