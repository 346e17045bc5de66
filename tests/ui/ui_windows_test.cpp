// The Qt layer's windows on small screens of their own, offscreen: pages, groups and
// display-only fields as laid out; grid columns and pages as wide as they need; a window on
// its screen, scrolling or giving up list rows, its buttons in sight, in its designed size,
// where it stands once refitted; the main window and its wallpaper; help from F1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/statusbar.h"
#include "tests/support/childprograms.h"
#include "tests/ui/fixturescreens.h"
#include "ui/icons/icons.h"
#include "ui/mainwindow.h"
#include "ui/style.h"

namespace uitest {
namespace {

// Pages are tabs with a grid each, the label in the cell before its editor; a group's
// caption takes a row of its own above its field, in its page. The key stays above. Moving the focus, by Tab or by a refusal, shows the page of the field it reaches.
TEST_F(UiTest, PagesShowTheFocusedFieldsPage) {
  whileShownAs<Paged>("wpaginas", "CW9002", [&](ui::ScreenDialog& d, Paged& s) {
    QTabWidget* pages = d.pages();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), "General");
    EXPECT_EQ(pages->tabText(1), "Precios");
    QWidget* key = d.editorFor(s.field("Codigo"));
    EXPECT_FALSE(pages->isAncestorOf(key));
    struct Cell {
      const char* field;
      int page, row, column;
    };
    for (auto c : {Cell{"Nombre", 0, 0, 1}, Cell{"Rubro", 0, 0, 3}, Cell{"Precio", 1, 1, 1}, Cell{"Lista", 1, 3, 1}}) {
      SCOPED_TRACE(c.field);
      QWidget* editor = d.editorFor(s.field(c.field));
      ASSERT_TRUE(pages->widget(c.page)->isAncestorOf(editor));
      auto* grid = qobject_cast<QGridLayout*>(pages->widget(c.page)->layout());
      ASSERT_NE(grid, nullptr);
      int r, col, rs, cs;
      grid->getItemPosition(grid->indexOf(editor), &r, &col, &rs, &cs);
      EXPECT_EQ(r, c.row);
      EXPECT_EQ(col, c.column);
      auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(r, col - 1)->widget());
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->buddy(), editor);
    }
    auto* heading = d.findChild<QLabel*>("heading:Lista");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "Listas de Precios");
    auto* prices = qobject_cast<QGridLayout*>(pages->widget(1)->layout());
    int r, col, rs, cs;
    prices->getItemPosition(prices->indexOf(heading), &r, &col, &rs, &cs);
    EXPECT_EQ(std::tuple(r, col, rs, cs), std::tuple(2, 0, 1, 2));
    key->setFocus();
    const std::pair<const char*, int> tabs[] = {{"Nombre", 0}, {"Precio", 1}, {"Rubro", 0}, {"Lista", 1}};
    for (auto [field, page] : tabs) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), d.editorFor(s.field(field))) << field;
      EXPECT_EQ(pages->currentIndex(), page) << field;
    }
    // Rubro is refused: the focus goes back to it, on the first page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(s.focused(), &s.field("Rubro"));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), d.editorFor(s.field("Rubro")));
  });
}

// Display-only fixed values keep their control, disabled, showing the value's caption;
// display-only texts are drawn flat in the window's colours, not as entry boxes.
TEST_F(UiTest, DisplayOnlyFieldsAreShownNotEntered) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    for (auto& f : s.fields()) f.reset();
    s.refresh();
    auto* combo = widget<QComboBox>(d, s, "Estado");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Abierta");
    EXPECT_FALSE(combo->isEnabled());
    auto* check = widget<QCheckBox>(d, s, "Activo");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(check->isEnabled());
    auto* options = widget<QGroupBox>(d, s, "Clase");
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isEnabled());
    auto* chosen = options->findChild<QButtonGroup*>()->checkedButton();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text(), "Terceros");
    auto* line = widget<QLineEdit>(d, s, "Vista");
    EXPECT_FALSE(line->hasFrame());
    EXPECT_EQ(line->palette().color(QPalette::Base), d.palette().color(QPalette::Window));
    EXPECT_TRUE(widget<QLineEdit>(d, s, "Nombre")->hasFrame());
  });
}

// A column is as wide as its field, or as designed where there is room; its caption fits.
TEST_F(UiTest, GridColumnsFitTheirFieldsAndCaptions) {
  whileShownAs<Paged>("wpaginas", "CW9002", [&](ui::ScreenDialog& d, Paged& s) {
    QTableView* view = d.viewFor(s.grids().front());
    ASSERT_NE(view, nullptr);
    QFontMetrics cells(view->font());
    QFontMetrics captions(view->horizontalHeader()->font());
    auto& columns = s.grids().front().columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
      SCOPED_TRACE(columns[c].caption);
      EXPECT_GT(view->columnWidth(c), captions.horizontalAdvance(QString::fromStdString(columns[c].caption)));
    }
    // A description of forty places holds them in the font's ordinary capitals where the
    // columns fit the screen so. Here they do not: it gives up places, keeping ten, in a window
    // as wide as the screen's room, its rows still of one line.
    const qreal capital = QFontMetricsF(view->font()).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26;
    EXPECT_LT(view->columnWidth(1), capital * 40);
    EXPECT_GE(view->columnWidth(1), capital * 10);
    EXPECT_GE(d.frameGeometry().width() + d.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16,
              QGuiApplication::primaryScreen()->availableGeometry().width());
    EXPECT_LT(view->verticalHeader()->defaultSectionSize(), 2 * cells.height());
    EXPECT_FALSE(view->wordWrap());
    // The columns do not fit this screen as designed: a designed width gives up width toward
    // its field's (ADesignedWidthIsKeptWhereTheWindowHasRoom).
    EXPECT_LT(view->columnWidth(2), ui::designedWidth(view, 150));
    // A designed width too narrow for the code its mask shows (the screen's font is larger
    // than the one it was designed for) grows to the code: a code cut short reads as nothing.
    EXPECT_GE(view->columnWidth(4), cells.horizontalAdvance("4,1,01,01,001"));
    // The view shows its columns whole: no room left over, none missing.
    int total = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c) total += view->columnWidth(c);
    EXPECT_LE(total, view->viewport()->width());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  });
}

// Where the window has room, a column is as wide as designed, in the design's font, and no
// narrower than its caption and field; one designed to open narrow keeps its narrow width.
TEST_F(UiTest, ADesignedWidthIsKeptWhereTheWindowHasRoom) {
  whileShownAs<Designed>("wdisenada", "CW9008", [&](ui::ScreenDialog& d, Designed& s) {
    QTableView* view = d.viewFor(s.grids().front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->columnWidth(1), ui::designedWidth(view, 150));
    EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance("999999"));
    EXPECT_GT(view->columnWidth(0), ui::designedWidth(view, 10)) << "a code is never cut";
    EXPECT_EQ(view->columnWidth(2), ui::designedWidth(view, 5));
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  });
}

// The pages are as wide as their tabs: every caption whole, none scrolled out of sight.
TEST_F(UiTest, EveryPagesTabShowsItsWholeCaption) {
  whileShownAs<ManyPages>("wmuchas", "CW9009", [&](ui::ScreenDialog& d, ManyPages&) {
    QTabBar* tabs = d.pages()->tabBar();
    ASSERT_EQ(tabs->count(), 8);
    for (int i = 0; i < tabs->count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)));
      EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));
    }
  });
}

// The view stands on the grid's current row, wherever the screen put it, highlighted and
// in sight: after rows came in, and when only the current row moved.
TEST_F(UiTest, ListViewFollowsTheGridsCurrentRow) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    runtime::Grid& grid = s.grids().front();
    QTableView* view = d.viewFor(grid);
    view->setFocus();
    auto standsOn = [&](int row) {
      EXPECT_EQ(view->currentIndex().row(), row);
      EXPECT_TRUE(view->selectionModel()->isRowSelected(row, {}));
      EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->model()->index(row, 0))));
    };
    for (int i = 4; i <= 60; ++i) grid.append({std::int64_t{i}, std::string("FILA")});
    grid.setCurrent(grid.rowCount() - 1);
    s.refresh();
    standsOn(grid.rowCount() - 1);
    grid.setCurrent(0);
    s.refresh();
    standsOn(0);
    grid.setCurrent(40);
    grid.changed();
    s.refresh();
    standsOn(40);
  });
}

// A window opens wholly on its screen; one taller than the screen scrolls, and the focus
// moving down its fields brings them into sight.
TEST_F(UiTest, AWindowTallerThanTheScreenScrollsOnIt) {
  QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  auto onScreen = [&](ui::ScreenDialog& d) {
    EXPECT_TRUE(room.contains(d.frameGeometry())) << d.frameGeometry().y() << " in " << room.height();
  };
  whileShownAs<Tall>("walta", "CW9003", [&](ui::ScreenDialog& d, Tall& s) {
    onScreen(d);
    QScrollBar* bar = d.scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    QWidget* last = d.editorFor(s.field("Campo" + std::to_string(Tall::kFields - 1)));
    last->setFocus();
    QApplication::processEvents();
    QWidget* viewport = d.scrollArea()->viewport();
    QRect shown(last->mapTo(viewport, QPoint(0, 0)), last->size());
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(viewport->rect().contains(shown));
  });
  whileShownAs<Paged>("wpaginas", "CW9002", [&](ui::ScreenDialog& d, Paged&) {
    onScreen(d);
    EXPECT_EQ(d.scrollArea()->verticalScrollBar()->maximum(), 0);
  });
}

// A list gives up rows before its window scrolls: a window with a list that would be taller
// than the screen fits it whole, its buttons in sight, down to a list of a few rows.
TEST_F(UiTest, AListGivesUpRowsBeforeItsWindowScrolls) {
  QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  whileShownAs<Listed>("wlistada", "CW9005", [&](ui::ScreenDialog& d, Listed& s) {
    QTableView* list = d.viewFor(s.grids().front());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(d.scrollArea()->widget()->sizeHint().height(), room.height());  // as designed
    EXPECT_TRUE(room.contains(d.frameGeometry()));
    EXPECT_EQ(d.scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_LT(list->height(), list->sizeHint().height());
    EXPECT_GE(list->height(), list->minimumHeight());
    QWidget* exit = d.buttonFor("Salir");
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(d.rect().contains(QRect(exit->mapTo(&d, QPoint(0, 0)), exit->size())));
  });
}

// A window takes its designed size where the screen has room for it, else the size its
// contents ask for within the screen's room; its buttons stand in a column at its right edge, in their order, and a field at
// its foot on the left; what does not fit scrolls between them.
TEST_F(UiTest, DesignedSizeAndButtonsInAColumnAtTheRight) {
  QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  for (const char* module : {"wcolumna", "wcolumnaancha"}) {
    SCOPED_TRACE(module);
    whileShownAs<Columned>(module, "CW9007", [&](ui::ScreenDialog& d, Columned& s) {
      if (module == std::string("wcolumna")) {
        EXPECT_EQ(d.size(), QSize(500, 300));
      } else {
        EXPECT_TRUE(room.contains(d.frameGeometry())) << "as its contents ask, on the screen";
      }
      EXPECT_GT(d.scrollArea()->verticalScrollBar()->maximum(), 0) << "the fields scroll";
      const QRect fields(d.scrollArea()->mapTo(&d, QPoint(0, 0)), d.scrollArea()->size());
      int below = -1;
      for (const char* id : {"Salir", "Renovar", "Ayuda"}) {
        QWidget* b = d.buttonFor(id);
        ASSERT_NE(b, nullptr);
        const QRect at(b->mapTo(&d, QPoint(0, 0)), b->size());
        EXPECT_TRUE(d.rect().contains(at)) << id;
        EXPECT_GE(at.left(), fields.right()) << id;
        EXPECT_GT(at.top(), below) << id;
        below = at.bottom();
      }
      QWidget* folder = d.editorFor(s.field("Carpeta"));
      ASSERT_NE(folder, nullptr);
      EXPECT_FALSE(d.scrollArea()->isAncestorOf(folder));
      const QRect at(folder->mapTo(&d, QPoint(0, 0)), folder->size());
      EXPECT_GT(at.top(), fields.bottom()) << "at the foot";
      EXPECT_LT(at.left(), 40) << "on the left";
      EXPECT_EQ(qobject_cast<QLineEdit*>(folder)->text(), "/una/carpeta");
    });
  }
}

// With the wallpaper the main window fills the screen's room.
TEST_F(UiTest, MainWindowTakesTheScreensRoom) {
  window_->showNormal();
  window_->resize(1024, 700);
  window_->showWallpaper(true);
  QApplication::processEvents();
  EXPECT_TRUE(window_->frameGeometry().contains(QGuiApplication::primaryScreen()->availableGeometry()))
      << window_->frameGeometry().width() << "x" << window_->frameGeometry().height();
}

// The wallpaper's first paint at a size draws straight on the window, later ones from a
// copy drawn at that size: all look the same, and a new size is drawn anew.
TEST_F(UiTest, TheWallpaperLooksTheSameDrawnOrCopied) {
  window_->showWallpaper(true);
  QApplication::processEvents();
  QWidget* wall = window_->centralWidget();
  auto drawn = [wall] {
    QPixmap expected(wall->size());
    QPainter p(&expected);
    p.setFont(wall->font());
    ui::paintWallpaper(p, wall->rect());
    p.end();
    return expected.toImage().convertToFormat(QImage::Format_RGB32);
  };
  for (int narrower : {0, 40}) {
    SCOPED_TRACE(narrower);
    wall->resize(wall->width() - narrower, wall->height());
    const QImage expected = drawn();
    for (int paint = 0; paint < 3; ++paint)
      EXPECT_EQ(wall->grab().toImage().convertToFormat(QImage::Format_RGB32), expected) << "paint " << paint;
  }
}

// Closed at once (a smoke run, the start-up benchmark), a screen is still seen first: it
// closes only once its window has been painted.
TEST_F(UiTest, AScreenClosedAtOnceIsPaintedFirst) {
  struct Seen : QObject {
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && qobject_cast<ui::ScreenDialog*>(watched)) painted = true;
      return false;
    }
  } seen;
  // Tells, as it closes, whether its window had been painted.
  class Watched : public runtime::Screen {
   public:
    explicit Watched(Seen& seen, std::optional<bool>& paintedWhenClosed)
        : runtime::Screen(fixtureInfo("wvisto", "CW9002")), seen_(seen), closed_(paintedWhenClosed) {
      addField("Nombre", db::text(10)).label("Nombre");
    }

   protected:
    void beforeClose() override { closed_ = seen_.painted; }

   private:
    Seen& seen_;
    std::optional<bool>& closed_;
  };
  std::optional<bool> paintedWhenClosed;
  runtime::registerScreen("wvisto", [&] { return std::make_unique<Watched>(seen, paintedWhenClosed); });
  qApp->installEventFilter(&seen);
  host_->setAutoClose(true);
  EXPECT_TRUE(runtime::call("wvisto"));
  host_->setAutoClose(false);
  qApp->removeEventFilter(&seen);
  ASSERT_TRUE(paintedWhenClosed.has_value()) << "closed by itself";
  EXPECT_TRUE(*paintedWhenClosed);
}

// A window that an event opens comes up over what the model beneath holds by then, as a box
// does: a record read in that event already shows beneath it (an account read again before
// its imputation dialog).
TEST_F(UiTest, AWindowOpenedByAnEventComesUpOverTheValuesReadInIt) {
  std::optional<QString> beneath;
  std::function<void()> look;
  class Over : public runtime::Screen {
   public:
    explicit Over(std::function<void()>& look) : runtime::Screen(fixtureInfo("wencima", "CW9003")), look_(look) {
      addField("Nombre", db::text(10)).label("Nombre");
    }

   protected:
    void beforeClose() override { look_(); }

   private:
    std::function<void()>& look_;
  };
  runtime::registerScreen("wencima", [&] { return std::make_unique<Over>(look); });
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    look = [&] { beneath = widget<QLineEdit>(d, s, "Nombre")->text(); };
    s.field("Nombre").set(std::string("LEIDO"));
    host_->setAutoClose(true);
    EXPECT_TRUE(runtime::call("wencima"));
    host_->setAutoClose(false);
  });
  EXPECT_EQ(beneath, QStringLiteral("LEIDO"));
}

// Help without its file says so on the status bar, from F1 and from the Ayuda button.
TEST_F(UiTest, HelpWithoutItsFileSaysSo) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    runtime::statusBar().setMessage("");
    QTest::keyClick(at, Qt::Key_F1);
    EXPECT_EQ(window_->messagePanel()->text(), "No se encuentra el archivo de ayuda APPHLP.CHM");
    host_->setHelpFile("/nonexistent/APPHLP.CHM");
    runtime::statusBar().setMessage("");
    s.doHelp();
    EXPECT_EQ(window_->messagePanel()->text(), "No se encuentra el archivo de ayuda APPHLP.CHM");
  });
}

// F1 opens a help file that is there with the desktop's opener, which gets no password
// variable of ours nor of the database driver.
TEST_F(UiTest, HelpOpensItsFileWithNoPasswordForTheOpener) {
  testsupport::ChildPrograms children({"xdg-open"});
  const std::string help = (children.dir() / "APPHLP.CHM").string();
  std::ofstream(help) << "ayuda";
  host_->setHelpFile(QString::fromStdString(help));
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    runtime::statusBar().setMessage("");
    QTest::keyClick(at, Qt::Key_F1);
    EXPECT_EQ(window_->messagePanel()->text(), "");
  });
  const std::string record = children.record("xdg-open");
  EXPECT_NE(record.find("ARGS\n[" + help + "]\n"), std::string::npos) << record;
  EXPECT_EQ(testsupport::ChildPrograms::secretsIn(record), std::vector<std::string>{}) << record;
  host_->setHelpFile(QString());
}

// A window that grows or shrinks as fields show and hide stays where it stands.
TEST_F(UiTest, AWindowRefittedStaysWhereItStands) {
  whileShownAs<Whole>("wenteros", "CW9006", [&](ui::ScreenDialog& d, Whole& s) {
    const QPoint at = d.pos();
    const int height = d.height();
    for (bool hidden : {true, false, true, false}) {
      s.field("Cuenta").setHidden(hidden);
      s.refresh();
      QCoreApplication::processEvents();
      EXPECT_EQ(d.height() < height, hidden);
      EXPECT_EQ(d.pos(), at);
    }
  });
}

}  // namespace
}  // namespace uitest
