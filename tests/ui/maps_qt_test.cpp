// The map record in its Qt window, offscreen, on SQLite: each list of pairs on its page,
// and the page brought forward when its grid takes the focus.
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

#include "catalogues/register.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

class MapsQt : public uitest::WindowTest {
 protected:
  void seed() override {
    catalogues::registerCataloguesScreens();
    db_->exec("INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (1, 'XS', 'CHICO'), (2, 'XL', 'GRANDE')");
    db_->exec("INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (1, 'LIS', 'LISO')");
    db_->exec("INSERT INTO MAPA (MapaCod, MapaDes, MapaTipo) VALUES (1, 'ESCALA', 'E')");
    db_->exec("INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2, TallePct) VALUES (1, 1, 2, 12.5)");
    db_->exec("INSERT INTO MAPVAR (MapaCod, VariNro1, VariNro2, VariPct) VALUES (1, 1, 0, 100)");
  }
};

TEST_F(MapsQt, EachListOfPairsStandsOnItsPage) {
  open("tmapa", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    auto* pages = d.findChild<QTabWidget*>("pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 3);
    const char* names[] = {"Talles", "Variantes", "Colores"};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_EQ(pages->tabText(i), names[i]);
      QTableView* view = d.viewFor(s.grids()[i]);
      ASSERT_NE(view, nullptr);
      EXPECT_TRUE(pages->widget(i)->isAncestorOf(view));
    }
    // Our banner across the top, above the user header.
    auto* banner = d.findChild<QWidget*>("banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_LT(banner->mapTo(&d, QPoint(0, 0)).y(), d.findChild<QWidget*>("userName")->mapTo(&d, QPoint(0, 0)).y());
    EXPECT_NE(banner->grab().toImage().pixel(5, 5), banner->grab().toImage().pixel(banner->width() - 5, 5));
    for (const char* heading : {"Definición del Mapa :", "Correspondencias Talle a Talle :"}) {
      bool shown = false;
      for (auto* label : d.findChildren<QLabel*>())
        if (label->text() == QString::fromUtf8(heading) && label->isVisible() && label->font().bold()) shown = true;
      EXPECT_TRUE(shown) << heading;
    }
    EXPECT_EQ(row(d.viewFor(s.grids()[0]), 0), (QStringList{"1", "XS", "2", "XL", "12.50"}));
    EXPECT_EQ(row(d.viewFor(s.grids()[1]), 0), (QStringList{"1", "LIS", "0", "", "100.00"}));
    ASSERT_TRUE(s.enterGrid(*s.levels()[2], 0));
    s.refresh();
    QApplication::processEvents();
    EXPECT_EQ(pages->currentIndex(), 1);
    press(Qt::Key_Escape);  // on to the colours
    EXPECT_EQ(pages->currentIndex(), 2);
    press(Qt::Key_Escape);  // back to the map code
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The tab in front is the model's page: Tab out of the sizes' new row shows "Variantes"
// with the focus in its grid, a click on a tab takes the focus into that page's grid, and
// back on the code after a commit "Talles" is in front again.
TEST_F(MapsQt, TheTabInFrontFollowsTheModelsPage) {
  open("tmapa", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    QTabWidget* pages = d.pages();
    ASSERT_NE(pages, nullptr);
    press(Qt::Key_C, Qt::AltModifier);  // the header confirmed: into the sizes
    ASSERT_EQ(focus(), d.viewFor(s.grids()[0]));
    press(Qt::Key_Down);  // the new row
    for (int i = 0; i < 6 && pages->currentIndex() == 0; ++i) press(Qt::Key_Tab);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(focus(), d.viewFor(s.grids()[1]));
    EXPECT_EQ(s.shownPage(), "Variantes");
    // A click on the colours' tab.
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(focus(), d.viewFor(s.grids()[2]));
    EXPECT_EQ(s.currentLevel().table(), "MAPCOL");
    press(Qt::Key_Escape);  // back to the code
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(focus(), d.editorFor(s.field("MapaCod")));
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// Back on the header, a grid shows its rows as stored, whatever its cells' fields last read.
TEST_F(MapsQt, AGridLeftShowsItsStoredRows) {
  db_->exec("INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2, TallePct) VALUES (1, 2, 1, 80)");
  open("tmapa", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    press(Qt::Key_C, Qt::AltModifier);  // into the sizes
    ASSERT_EQ(focus(), d.viewFor(s.grids()[0]));
    for (int i = 0; i < 3; ++i) press(Qt::Key_Escape);  // the pages, then the code
    ASSERT_EQ(focus(), d.editorFor(s.field("MapaCod")));
    press(Qt::Key_Tab);  // the map read again, its rows with it
    QApplication::processEvents();
    EXPECT_EQ(row(d.viewFor(s.grids()[0]), 0), (QStringList{"1", "XS", "2", "XL", "12.50"}));
    EXPECT_EQ(row(d.viewFor(s.grids()[0]), 1), (QStringList{"2", "XL", "1", "XS", "80.00"}));
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// F4 in a cell: the size chosen in the list stands in the cell, which keeps the keyboard;
// leaving it forward looks up its abbreviation.
TEST_F(MapsQt, APromptsChoiceStandsInItsCell) {
  open("tmapa", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    QTableView* sizes = d.viewFor(s.grids()[0]);
    press(Qt::Key_C, Qt::AltModifier);  // into the sizes
    press(Qt::Key_Down);  // the new row
    ASSERT_EQ(s.currentRow(), 1);
    whenShown("wseltalle", [&](ui::ScreenDialog&) {
      press(Qt::Key_Down);
      press(Qt::Key_Return);
    });
    press(Qt::Key_F4);
    QWidget* at = focus();
    EXPECT_TRUE(at == sizes || sizes->isAncestorOf(at)) << (at ? at->metaObject()->className() : "none");
    EXPECT_EQ(s.currentLevel().table(), "MAPTAL");
    EXPECT_EQ(s.field("TalleNro1").integer(), 2);
    EXPECT_EQ(sizes->model()->index(1, 1).data().toString(), "2");
    press(Qt::Key_Tab);
    EXPECT_EQ(sizes->model()->index(1, 2).data().toString(), "XL");
    EXPECT_EQ(s.focused(), &s.field("TalleNro2"));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// Made Simple after "Aviso", the map loses its pairs and shows empty grids; "Eliminar"
// then deletes it, and the screen stands on an empty new map with the keyboard on its code.
TEST_F(MapsQt, AMapMadeSimpleThenDeleted) {
  open("tmapa", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), d.editorFor(s.field("MapaTipo")));
    press(Qt::Key_Home);  // "Simple", the first of the box
    press(Qt::Key_Tab);  // "Aviso", answered OK
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(titles_.back(), "Aviso");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAPTAL") + count("SELECT COUNT(*) FROM MAPVAR"), 0);
    EXPECT_EQ(d.viewFor(s.grids()[0])->model()->rowCount(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAPA WHERE MapaTipo = 'S'"), 1);
    answer(QMessageBox::Yes);
    click(d.buttonFor("Eliminar"));
    EXPECT_EQ(boxes_.back(), "Eliminar toda la información en Mapa ?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAPA"), 0);
    EXPECT_EQ(s.field("MapaCod").integer(), 0);
    EXPECT_EQ(focus(), d.editorFor(s.field("MapaCod")));
    press(Qt::Key_Escape);
  });
}

// From the map list's Agregar, a map of a letter the box does not list, with pairs: Tab
// through its type box asks nothing and keeps them; "Simple" picked with the arrows asks.
TEST_F(MapsQt, OnlySimplePickedInTheBoxOfAnotherLetterAsksToDropThePairs) {
  db_->exec("INSERT INTO MAPA (MapaCod, MapaDes, MapaTipo) VALUES (7, 'PESO', 'I'), (8, 'PESO', 'I')");
  db_->exec("INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2, TallePct) VALUES (7, 1, 2, 10), (8, 1, 2, 10)");
  const std::pair<const char*, bool> visits[] = {{"7", false}, {"8", true}};
  for (auto [code, picks] : visits) {
    SCOPED_TRACE(code);
    boxes_.clear();
    std::int64_t chosen = 0;
    open("wselmapa", [&](ui::ScreenDialog& list) {
      whenShown("tmapa", [&](ui::ScreenDialog& d) {
        auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
        ASSERT_EQ(focus(), d.editorFor(s.field("MapaCod")));
        retype(code);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        ASSERT_EQ(focus(), d.editorFor(s.field("MapaTipo")));
        if (picks) {
          press(Qt::Key_Down);  // "Escala"
          press(Qt::Key_Up);    // and back on "Simple"
        }
        press(Qt::Key_Tab);  // "Aviso" when asked, answered OK
        if (!d.screen().isClosed()) d.screen().close();
      });
      click(list.buttonFor("Agregar"));
      press(Qt::Key_Escape);
    }, {&chosen});
    EXPECT_EQ(boxes_.size(), picks ? 1u : 0u);
    if (picks && !boxes_.empty()) { EXPECT_EQ(titles_.back(), "Aviso"); }
    EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM MAPTAL WHERE MapaCod = ") + code), picks ? 0 : 1);
    EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM MAPA WHERE MapaTipo = 'S' AND MapaCod = ") + code), 1);
  }
}

// ENTER walks the list's cells left to right and chooses only on " Tipo ": the view tells
// the list where its cursor stands, and follows it when ENTER moves it.
TEST_F(MapsQt, WselmapaEnterChoosesOnlyFromTheTypeCell) {
  db_->exec("INSERT INTO MAPA (MapaCod, MapaDes, MapaTipo) VALUES (2, 'SIMPLE', 'S')");
  struct Case {
    const char* name;
    std::function<void(QTableView*)> reach;  // brings the cursor onto row 2's type
  };
  const Case cases[] = {
      {"EnterWalksFromTheFirstCell",
       [this](QTableView* view) {
         press(Qt::Key_Down);
         // The cell cursor is drawn where it stands, plain to see on the highlighted row: its
         // frame stands out from the highlight by far.
         const auto framed = [view](int c) {
           const QImage cell = view->viewport()->grab(view->visualRect(view->model()->index(1, c))).toImage();
           const QColor at = cell.pixelColor(1, cell.height() / 2);
           const QColor row = view->palette().color(QPalette::Highlight);
           return std::abs(at.red() - row.red()) + std::abs(at.green() - row.green()) +
                      std::abs(at.blue() - row.blue()) > 200;
         };
         EXPECT_TRUE(framed(0));
         EXPECT_FALSE(framed(1));
         press(Qt::Key_Return);
         EXPECT_EQ(view->currentIndex().column(), 1);
         EXPECT_TRUE(framed(1)) << "the cursor is drawn on the description";
         EXPECT_FALSE(framed(0)) << "and no longer on the code";
         press(Qt::Key_Return);
         EXPECT_EQ(view->currentIndex().column(), 2);
       }},
      {"ArrowsOntoTheType", [this](QTableView*) {
         press(Qt::Key_Down);
         press(Qt::Key_Right);
         press(Qt::Key_Right);
       }},
      {"ClickOnTheType", [](QTableView* view) {
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(1, 2)).center());
       }},
      {"ClickOnTheCodeStillWalks", [this](QTableView* view) {
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(1, 0)).center());
         press(Qt::Key_Return);
         press(Qt::Key_Return);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t chosen = 9;
    open("wselmapa", [&](ui::ScreenDialog& d) {
      QTableView* view = list(d);
      ASSERT_NE(view, nullptr);
      click(view);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                        view->visualRect(view->model()->index(0, 0)).center());
      c.reach(view);
      EXPECT_FALSE(d.finished());
      EXPECT_EQ(view->currentIndex().row(), 1);
      press(Qt::Key_Return);
      EXPECT_TRUE(d.finished());
    }, {&chosen});
    EXPECT_EQ(chosen, 2);
  }
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
