// The supplier pick list, the purchase price-list pick list and the restricted supplier
// screen in their real Qt windows, offscreen, on SQLite.
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>

#include "geography/register.h"
#include "screens/maintenance/maintenance.h"
#include "suppliers/register.h"
#include "tests/ui/window.h"

namespace {

class SuppliersQt : public uitest::WindowTest {
 protected:
  void seed() override {
    geography::registerGeographyScreens();
    suppliers::registerSuppliersModules();
    db_->exec("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (5, 'MONTEVIDEO')");
    db_->exec("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (0, 'SIN LOCALIDAD'), (37, 'PANDO')");
    db_->exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed, Dir_acreed, Cod_dep, Cod_loc, Acr_ult_li) "
              "VALUES (1, 'PEREZ', '211234560019', '', 5, 0, 0), (42, 'la casa', '', 'RIVERA 1', 5, 0, 0), "
              "(50, 'PEDRO', 'ab34', '', 5, 37, 0)");
    db_->exec("INSERT INTO LISTA (Cod_lista, Des_lista, Cod_moneda, ListaTipo) VALUES "
              "(3, 'PROV    42', 1, 'C'), (5, 'VENTA', 1, ' '), (200042, 'PROV    42', 2, 'C')");
  }
  // Supplier 42 with every reference it needs to be confirmed as stored.
  void completeSupplier42() {
    db_->exec("INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (0, 'SIN RAMO')");
    db_->exec("INSERT INTO PAISES (Cod_pais, Des_pais) VALUES (1, 'URUGUAY')");
    db_->exec("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (0, 'SIN DEPARTAMENTO')");
    db_->exec("INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES (' ', 'SIN ZONA')");
    db_->exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (2110, 'PROVEEDORES')");
    db_->exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1, 2110)");
    db_->exec("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (0, 'CONTADO')");
    db_->exec("UPDATE ACREED SET AcreRzSoc = 'LA CASA SA', Cod_pais = 1, Cod_dep = 0, Cod_imputa = 1, ProvApLst = 'N', "
              "Ruc_acreed = '211234560019' WHERE Nro_acreed = 42");
  }
};

// Opens with an empty grid and the keyboard in "Nombre ::"; the letters typed show in
// capitals, and the list is read as Tab takes the keyboard into it.
TEST_F(SuppliersQt, WselacreIsReadAsTheKeyboardEntersItsList) {
  std::int64_t number = 9;
  open("wselacre", [&](ui::ScreenDialog& d) {
    QTableView* view = list(d);
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(focus(), d.editorFor(d.screen().field("Nom_acreed")));
    type("pe");
    EXPECT_EQ(shown(d, "Nom_acreed"), "PE");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(view->model()->rowCount(), 0);
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), view);
    EXPECT_EQ(column(view, 0), (QStringList{"000,001", "000,050"}));
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), " Contribuyente ");
    EXPECT_EQ(view->columnWidth(1), ui::designedWidth(view, 257));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
  }, {&number});
  EXPECT_EQ(number, 50);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// Agregar is drawn disabled; the list shows purchase lists of both currencies only.
TEST_F(SuppliersQt, WselcpreShowsPurchaseListsAndAddsNothing) {
  std::int64_t code = 7;
  open("wselcpre", [&](ui::ScreenDialog& d) {
    QPushButton* add = d.buttonFor("Agregar");
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->toolTip(), "Ingresar Datos");
    EXPECT_EQ(row(list(d), 0), (QStringList{"3", "PROV    42"}));
    EXPECT_EQ(row(list(d), 1), (QStringList{"200042", "PROV    42"}));
    EXPECT_EQ(list(d)->model()->rowCount(), 2);
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(code, 7);
}

// The supplier's fields with their names, the locality blank at 0 until the keyboard is in
// it, and a line typed into "Observaciones" written under number 1.
TEST_F(SuppliersQt, TacrepaKeepsAddressAndLinesFromTheKeyboard) {
  std::int64_t number = 42;
  open("tacrepa", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    EXPECT_EQ(focus(), d.editorFor(s.field("Dir_acreed")));
    EXPECT_EQ(shown(d, "Dir_acreed"), "RIVERA 1");
    EXPECT_EQ(shown(d, "Nombre"), "LA CASA");
    EXPECT_EQ(shown(d, "Des_dep"), "MONTEVIDEO");
    EXPECT_EQ(shown(d, "Cod_loc"), "");
    EXPECT_EQ(mode(), " Modificar");
    retype("ARTIGAS 2");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), d.editorFor(s.field("Cod_loc")));
    EXPECT_EQ(shown(d, "Cod_loc"), "0");
    press(Qt::Key_Tab);
    EXPECT_EQ(shown(d, "Cod_loc"), "");
    EXPECT_EQ(shown(d, "Des_loc"), "SIN LOCALIDAD");
    press(Qt::Key_C, Qt::AltModifier);  // the supplier written, into the lines
    QTableView* lines = d.viewFor(s.grids().front());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(focus(), lines);
    QStringList headers;
    for (int c = 0; c < lines->model()->columnCount(); ++c)
      if (!lines->isColumnHidden(c)) headers << lines->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{QString::fromUtf8(" Línea "), " Texto "}));
    for (const char* key : {"P", "RIMERA"}) type(key);  // the first key opens the cell's editor
    press(Qt::Key_Tab);
    EXPECT_EQ(row(lines, 0), (QStringList{"1", "PRIMERA"}));
    press(Qt::Key_Escape);  // back to the address: committed
    EXPECT_EQ(focus(), d.editorFor(s.field("Dir_acreed")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ACRLIN WHERE Nro_acreed = 42 AND Acr_linea = 1"), 1);
    press(Qt::Key_Escape);
  }, {&number});
  EXPECT_EQ(number, 42);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 42 AND Dir_acreed = 'ARTIGAS 2' AND Acr_ult_li = 1"),
            1);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The client editions' records: six tabs, each grid drawn on its own page, the
// withholdings last; Alt+C on the supplier leads into them.
TEST_F(SuppliersQt, ClientEditionRecordsDrawEachGridOnItsPage) {
  completeSupplier42();
  for (const char* module : {"ttruvcreed", "tkdlacreed"}) {
    SCOPED_TRACE(module);
    std::int64_t number = 0;
    open(module, [&](ui::ScreenDialog& d) {
      auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
      QTabWidget* pages = d.pages();
      ASSERT_NE(pages, nullptr);
      QStringList tabs;
      for (int i = 0; i < pages->count(); ++i) tabs << pages->tabText(i);
      EXPECT_EQ(tabs, (QStringList{QString::fromUtf8("Definición"), QString::fromUtf8("Dirección"), "Tratamiento",
                                   "Listas de precios", "Observaciones", "Retenciones"}));
      const runtime::Grid* notes = nullptr;
      const runtime::Grid* withholdings = nullptr;
      for (auto& l : s.levels()) {
        if (l->number() == 7) notes = l->grid;
        if (l->number() == 95) withholdings = l->grid;
      }
      ASSERT_TRUE(notes && withholdings);
      EXPECT_TRUE(pages->widget(4)->isAncestorOf(d.viewFor(*notes)));
      EXPECT_TRUE(pages->widget(5)->isAncestorOf(d.viewFor(*withholdings)));
      d.editorFor(s.field("Nro_acreed"))->setFocus();
      type("42");
      press(Qt::Key_Tab);
      press(Qt::Key_C, Qt::AltModifier);
      EXPECT_EQ(pages->currentIndex(), 5) << (boxes_.empty() ? "" : boxes_.back());
      EXPECT_EQ(focus(), d.viewFor(*withholdings));
      press(Qt::Key_Escape);
      EXPECT_EQ(pages->currentIndex(), 4);
      press(Qt::Key_Escape);
      EXPECT_EQ(focus(), d.editorFor(s.field("Nro_acreed")));
      press(Qt::Key_Escape);
    }, {&number});
  }
}

// Tab in the window stops where the model's focus goes, from the supplier's number through
// every page into its notes. Back on "Listas de precios" by its tab once the supplier was
// written there, the box clicked and Tab go on to the next field, as from any field: the
// number is not read again and nothing is asked; unticked again, Tab leads into the notes.
TEST_F(SuppliersQt, TabStopsWhereTheModelsFocusGoesOnEveryPage) {
  completeSupplier42();
  std::int64_t number = 0;
  open("tacreed", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    // The keys go to the model's focused field, or to the grid whose cell it is.
    auto agree = [&] {
      const runtime::Field* f = s.focused();
      QWidget* has = focus();
      QWidget* shows = f ? d.editorFor(*f) : nullptr;
      if (!shows && f && s.currentLevel().isChild()) shows = d.viewFor(*s.currentLevel().grid);
      return has && shows && (has == shows || shows->isAncestorOf(has));
    };
    type("42");
    QSet<QString> pages;
    for (int i = 0; i < 60 && !s.currentLevel().isChild(); ++i) {
      press(Qt::Key_Tab);
      ASSERT_TRUE(agree()) << "Tab " << i << ": the model on " << (s.focused() ? s.focused()->name() : "none");
      pages << QString::fromStdString(s.shownPage());
    }
    EXPECT_EQ(pages.size(), 5);
    EXPECT_EQ(s.shownPage(), "Observaciones");
    QTabBar* tabs = d.pages()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    ASSERT_EQ(s.focused(), &s.field("ProvApLst"));
    auto* box = qobject_cast<QCheckBox*>(d.editorFor(s.field("ProvApLst")));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    press(Qt::Key_Tab);
    EXPECT_EQ(s.focused(), &s.field("ProvLst1"));
    EXPECT_TRUE(agree());
    press(Qt::Key_Backtab);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    press(Qt::Key_Tab);
    EXPECT_EQ(s.shownPage(), "Observaciones");
    EXPECT_TRUE(agree());
    press(Qt::Key_Escape);  // back to the number: committed
    press(Qt::Key_Escape);
  }, {&number});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 42 AND ProvApLst = 'N' AND ProvLst1 = 0"), 1);
}

// A mark of neither state, "Proveedor abre listas de precios" left blank by another writer,
// shows the box as the supplier before showed it, with its lists open to input; confirming
// without a click on the box stores the state the window shows.
TEST_F(SuppliersQt, AnUnclickedCheckBoxStoresTheStateItShows) {
  completeSupplier42();
  db_->exec("UPDATE ACREED SET ProvApLst = 'S' WHERE Nro_acreed = 1");
  db_->exec("UPDATE ACREED SET ProvApLst = ' ', ProvLst1 = 3, ProvLst2 = 200042 WHERE Nro_acreed = 42");
  std::int64_t number = 0;
  open("ttruvcreed", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    auto* box = qobject_cast<QCheckBox*>(d.editorFor(s.field("ProvApLst")));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());  // supplier 1's "S"
    d.editorFor(s.field("Nro_acreed"))->setFocus();
    type("42");
    press(Qt::Key_Tab);
    ASSERT_EQ(s.field("Nom_acreed").trimmed(), "LA CASA");
    EXPECT_EQ(s.field("ProvApLst").trimmed(), "");  // as stored
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(d.editorFor(s.field("ProvLst1"))->isEnabled());
    press(Qt::Key_C, Qt::AltModifier);  // the box validated unclicked, the supplier written
    EXPECT_EQ(s.field("ProvApLst").trimmed(), "S");
    EXPECT_TRUE(box->isChecked());
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);  // back to the number: committed
    EXPECT_EQ(count("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 42 AND ProvApLst = 'S' AND ProvLst1 = 3 "
                    "AND ProvLst2 = 200042"), 1);
    press(Qt::Key_Escape);
  }, {&number});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The supplier record's status notes by the keyboard: two notes typed one after the other
// (the moment, Tab, the status, Tab), then Esc to the key and Esc out: both are committed.
TEST_F(SuppliersQt, TwoStatusNotesTypedInTurnAreBothCommitted) {
  completeSupplier42();
  db_->exec("INSERT INTO CUESTT (CueSCod, CueSDet) VALUES (1, 'ACTIVA'), (2, 'MOROSA')");
  std::int64_t number = 42;
  open("tacreed", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    press(Qt::Key_C, Qt::AltModifier);  // the supplier as stored, on to its notes
    ASSERT_EQ(s.currentLevel().table(), "ACRSTT") << (boxes_.empty() ? "" : boxes_.front());
    QTableView* notes = d.viewFor(*s.currentLevel().grid);
    ASSERT_EQ(focus(), notes);
    const struct {
      const char* moment;
      const char* status;
    } typed[] = {{"050324 1000", "1"}, {"060324 1115", "2"}};
    for (const auto& note : typed) {
      SCOPED_TRACE(note.moment);
      type(std::string(1, note.moment[0]).c_str());  // the first key opens the cell's editor
      type(note.moment + 1);
      press(Qt::Key_Tab);
      type(note.status);
      press(Qt::Key_Tab);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    }
    EXPECT_EQ(s.currentLevel().grid->rowCount(), 3);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    if (!d.finished()) press(Qt::Key_Escape);
  }, {&number});
  auto other = db_->second();
  EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM ACRSTT WHERE Nro_acreed = 42 AND CueSCod = 1"), 1);
  EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM ACRSTT WHERE Nro_acreed = 42 AND CueSCod = 2"), 1);
}

// A refusal on another page is read over that page: the box of the country that does not
// exist comes up with "Dirección" in front, whether Alt+C or a click on the tab of a page
// with a grid ran the validation, and the page stays there once it is answered.
TEST_F(SuppliersQt, ARefusalIsShownOverThePageOfItsField) {
  db_->exec("INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (0, 'SIN RAMO')");
  db_->exec("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (0, 'CONTADO')");
  db_->exec("UPDATE ACREED SET AcreRzSoc = 'LA CASA SA', Cod_pais = 9, ProvApLst = 'N', "
            "Ruc_acreed = '211234560019' WHERE Nro_acreed = 42");
  for (const char* road : {"Alt+C", "Observaciones tab"}) {
    SCOPED_TRACE(road);
    std::int64_t number = 0;
    std::vector<int> pagesAtBox;
    boxes_.clear();
    open("ttruvcreed", [&](ui::ScreenDialog& d) {
      auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
      QTabWidget* pages = d.pages();
      ASSERT_NE(pages, nullptr);
      atBox = [&](QMessageBox& box) {
        if (box.text().startsWith("No existe \"Pais\"")) pagesAtBox.push_back(pages->currentIndex());
      };
      d.editorFor(s.field("Nro_acreed"))->setFocus();
      type("42");
      press(Qt::Key_Tab);
      EXPECT_EQ(pages->currentIndex(), 0);
      if (std::string(road) == "Alt+C") {
        press(Qt::Key_C, Qt::AltModifier);
      } else {
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
      }
      EXPECT_EQ(pagesAtBox, std::vector<int>{1});
      EXPECT_EQ(pages->currentIndex(), 1);
      EXPECT_EQ(focus(), d.editorFor(s.field("Cod_pais")));
      atBox = {};
      press(Qt::Key_Escape);
    }, {&number});
    EXPECT_NE(std::find(boxes_.begin(), boxes_.end(), "No existe \"Pais\".."), boxes_.end());
  }
}

// F2 shows the program-name panel at the foot of the window, in its bottom right corner:
// below every field, grid and page the window shows, and reaching as far right.
TEST_F(SuppliersQt, TheProgramNamePanelStandsInTheBottomRightCorner) {
  struct Case {
    const char* module;
    std::int64_t number;
    const char* programName;
  };
  const Case cases[] = {{"tacreed", 0, "TAcreed"},       {"ttruvcreed", 0, "TTRUVcreed"},
                        {"tkdlacreed", 0, "TKDLAcreed"}, {"tacrepa", 42, "TAcrePa"},
                        {"wselacre", 0, "WSelAcre"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    std::int64_t number = c.number;
    open(c.module, [&](ui::ScreenDialog& d) {
      QWidget* panel = d.programNameShown();
      ASSERT_NE(panel, nullptr);
      EXPECT_FALSE(panel->isVisible());
      press(Qt::Key_F2);
      ASSERT_TRUE(panel->isVisible());
      auto* label = qobject_cast<QLabel*>(panel);
      auto* line = qobject_cast<QLineEdit*>(panel);
      EXPECT_EQ(label ? label->text().trimmed() : line ? line->text().trimmed() : QString(), c.programName);
      const QRect at(panel->mapTo(&d, QPoint(0, 0)), panel->size());
      std::vector<QWidget*> others;
      for (auto& f : d.screen().fields())
        if (QWidget* e = d.editorFor(f); e && e != panel && e->isVisible()) others.push_back(e);
      for (auto& g : d.screen().grids())
        if (QWidget* v = d.viewFor(g); v && v->isVisible()) others.push_back(v);
      if (d.pages()) others.push_back(d.pages());
      // What scrolls counts as far as it shows, within the margins around it.
      QWidget* viewport = d.scrollArea()->viewport();
      const QRect shown = QRect(viewport->mapTo(&d, QPoint(0, 0)), viewport->size())
                              .marginsRemoved(d.scrollArea()->widget()->layout()->contentsMargins());
      for (QWidget* w : others) {
        const QRect r = QRect(w->mapTo(&d, QPoint(0, 0)), w->size()).intersected(shown);
        EXPECT_GT(at.center().y(), r.bottom()) << w->objectName().toStdString();
        EXPECT_GE(at.right(), r.right()) << w->objectName().toStdString();
      }
      press(Qt::Key_Escape);
    }, {&number});
  }
}

}  // namespace
