// The Qt layer on a small screen of its own, offscreen: what the model holds shows in the
// widgets; keys and the menu bar run the screen's commands; list grids and sub-grids shown,
// sorted and edited through their fields; the status bar; Esc seen during a loop; our icons
// and the style's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTextDocument>
#include <QTest>
#include <string>
#include <vector>

#include "runtime/statusbar.h"
#include "tests/ui/fixturescreens.h"
#include "ui/icons/icons.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/screenparts.h"
#include "ui/style.h"

namespace uitest {
namespace {

TEST_F(UiTest, ModelChangesShowInTheWidgets) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    s.field("Nombre").load(std::string("MARIA"));
    s.field("Codigo").setEnabled(false);
    s.field("Oculto").setHidden(false);
    s.refresh();
    EXPECT_EQ(widget<QLineEdit>(d, s, "Nombre")->text(), "MARIA");
    EXPECT_FALSE(d.editorFor(s.field("Codigo"))->isEnabled());
    EXPECT_FALSE(d.editorFor(s.field("Oculto"))->isHidden());
  });
}

TEST_F(UiTest, SwatchShowsTheScreensColourOrTheBackground) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    auto* swatch = d.findChild<QFrame*>("swatch");
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->palette().color(QPalette::Window), d.palette().color(QPalette::Window));
    s.swatch = runtime::Rgb{200, 10, 30};
    s.refresh();
    EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(200, 10, 30));
  });
}

TEST_F(UiTest, F2TogglesTheProgramNamePanel) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    ASSERT_TRUE(s.panelVisible());
    EXPECT_FALSE(d.programPanel()->isHidden());
    EXPECT_EQ(d.programPanel()->text(), "WFixture");
    QTest::keyClick(at, Qt::Key_F2);
    EXPECT_FALSE(s.panelVisible());
    EXPECT_TRUE(d.programPanel()->isHidden());
    QTest::keyClick(at, Qt::Key_F2);
    EXPECT_TRUE(s.panelVisible());
    EXPECT_FALSE(d.programPanel()->isHidden());
  });
}

TEST_F(UiTest, KeysRunTheScreensCommands) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* command;
  };
  const Case cases[] = {
      {Qt::Key_F5, Qt::NoModifier, "LOAD"},           {Qt::Key_C, Qt::AltModifier, "ENTER"},
      {Qt::Key_Home, Qt::ControlModifier, "first"},   {Qt::Key_PageUp, Qt::ControlModifier, "previous"},
      {Qt::Key_PageDown, Qt::ControlModifier, "next"}, {Qt::Key_End, Qt::ControlModifier, "last"},
      {Qt::Key_F7, Qt::NoModifier, "previous"},        {Qt::Key_F8, Qt::NoModifier, "next"},
  };
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.command);
      s.log.clear();
      QTest::keyClick(at, c.key, c.modifiers);
      EXPECT_EQ(s.log, std::vector<std::string>{c.command});
    }
    // F1: help at the screen's topic (no field carries its own).
    QTest::keyClick(at, Qt::Key_F1);
    EXPECT_EQ(host_->lastHelpTopic(), 262144 + 9001);
    // Esc closes the screen, and the window with it.
    QTest::keyClick(at, Qt::Key_Escape);
    EXPECT_TRUE(s.isClosed());
    EXPECT_TRUE(d.finished());
  });
}

// A panel loads its menu directly at its first activation: the bar shows it at once, before
// any event is handled; a later activation empties it, as every one does.
TEST_F(UiTest, APanelsFirstActivationPutsItsMenuOnTheBarAtOnce) {
  QMenuBar* bar = window_->menuBar();
  auto pads = [bar] {
    QStringList out;
    for (QAction* a : bar->actions()) out << a->text();
    return out;
  };
  Fixture s;
  ASSERT_TRUE(pads().isEmpty());
  s.activate();
  EXPECT_EQ(pads(), (QStringList{"&Acciones", "&Ver", "A&yuda"}));
  ASSERT_FALSE(bar->actions().isEmpty());
  QStringList first;
  for (QAction* a : bar->actions().at(0)->menu()->actions()) first << a->text();
  EXPECT_EQ(first, (QStringList{"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off"}));
  s.activate();
  EXPECT_TRUE(pads().isEmpty());
}

// A menu of the same pads as the bar's keeps the bar's pads and gives them its bars (the bar is
// not laid out again); one of other pads takes the bar's place.
TEST_F(UiTest, AMenuOfTheSamePadsKeepsTheBarsPadsAndTakesTheirBars) {
  QMenuBar* bar = window_->menuBar();
  auto menu = [](std::vector<std::pair<std::string, std::vector<std::string>>> pads) {
    runtime::MenuBar m;
    for (auto& [caption, bars] : pads) {
      runtime::MenuBar::Pad pad{caption, "ALT+" + caption.substr(0, 1), {}};
      for (auto& b : bars) pad.bars.push_back({b, {}});
      m.pads.push_back(std::move(pad));
    }
    return m;
  };
  auto bars = [bar](int pad) {
    QStringList out;
    for (QAction* a : bar->actions().at(pad)->menu()->actions()) out << a->text();
    return out;
  };
  window_->installMenu(menu({{"Acciones", {"Confirmar", "Cerrar"}}, {"Ver", {"Primero"}}}), {}, {});
  ASSERT_EQ(bar->actions().size(), 2);
  QMenu* acciones = bar->actions().at(0)->menu();
  window_->installMenu(menu({{"Acciones", {"Confirmar", "Renovar"}}, {"Ver", {"Ultimo"}}}), {}, {});
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions().at(0)->menu(), acciones);
  EXPECT_EQ(bars(0), (QStringList{"Confirmar", "Renovar"}));
  EXPECT_EQ(bars(1), (QStringList{"Ultimo"}));
  window_->installMenu(menu({{"Acciones", {"Cerrar"}}, {"Ayuda", {"Contenido"}}}), {}, {});
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions().at(1)->text(), "&Ayuda");
  EXPECT_EQ(bars(1), (QStringList{"Contenido"}));
  window_->clearMenus();
}

TEST_F(UiTest, MenuBarGetsThePadsWhenTheTimerFires) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QMenuBar* bar = window_->menuBar();
    auto pads = [bar] {
      QStringList out;
      for (QAction* a : bar->actions()) out << a->text();
      return out;
    };
    auto bars = [bar](int pad) {
      QStringList out;
      for (QAction* a : bar->actions().at(pad)->menu()->actions()) out << a->text();
      return out;
    };
    // Every activation empties the bar; the pads come back 50 ms later.
    s.activate();
    EXPECT_TRUE(pads().isEmpty());
    ASSERT_TRUE(uitest::waitFor([&] { return pads().size() == 3; }));
    EXPECT_EQ(pads(), (QStringList{"&Acciones", "&Ver", "A&yuda"}));
    EXPECT_EQ(bars(0), (QStringList{"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off"}));
    EXPECT_EQ(bars(1), (QStringList{"Primero", "Anterior", "Siguiente", "Ultimo"}));
    EXPECT_EQ(bars(2), (QStringList{"Contenido"}));
    // Alt+V from a field opens the "Ver" pad.
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    QTest::keyClick(at, Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), bar->actions().at(1)->menu());
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // A bar runs its command on the screen, and the window shows the result.
    bar->actions().at(0)->menu()->actions().at(3)->trigger();
    EXPECT_FALSE(s.panelVisible());
    EXPECT_TRUE(d.programPanel()->isHidden());
  });
  // The bar goes with the screen.
  EXPECT_TRUE(window_->menuBar()->actions().isEmpty());
}

TEST_F(UiTest, ListGridShowsRowsAndSortsOnHeaderClick) {
  std::vector<std::string> menus;
  runtime::setGridMenuHandler([&](const runtime::Grid& g, const std::string& title) {
    menus.push_back(g.name() + " " + title);
  });
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    runtime::Grid& grid = s.grids().front();
    QTableView* view = d.viewFor(grid);
    ASSERT_NE(view, nullptr);
    auto* model = view->model();
    auto column = [model](int c) {
      QStringList out;
      for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, c).data().toString();
      return out;
    };
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Nombre");
    EXPECT_EQ(column(1), (QStringList{"TRES", "UNO", "DOS"}));
    QHeaderView* header = view->horizontalHeader();
    QPoint onName(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onName);
    EXPECT_EQ(grid.sortColumn(), 1);
    EXPECT_EQ(column(1), (QStringList{"DOS", "TRES", "UNO"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onName);
    EXPECT_EQ(column(1), (QStringList{"UNO", "TRES", "DOS"}));
    EXPECT_EQ(column(0), (QStringList{"1", "3", "2"}));
    // A click on a row makes it the grid's current row.
    QRect third = view->visualRect(model->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(grid.current(), 2);
    // A right-click on the header opens the grid menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onName, header->viewport()->mapToGlobal(onName));
    QApplication::sendEvent(header->viewport(), &menu);
    EXPECT_EQ(menus, std::vector<std::string>{"SFIX1 Pantalla de Prueba"});
  });
  runtime::setGridMenuHandler({});
}

TEST_F(UiTest, SubGridCellsAreEditedThroughTheirFields) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    runtime::Grid& grid = s.grids().back();
    QTableView* view = d.viewFor(grid);
    ASSERT_NE(view, nullptr);
    // The cells' fields are no rows of the form.
    EXPECT_EQ(d.editorFor(*s.cellName), nullptr);
    s.log.clear();
    view->setFocus();
    EXPECT_EQ(s.log, std::vector<std::string>{"enter 0"});
    s.log.clear();
    QModelIndex cell = view->model()->index(1, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    EXPECT_EQ(s.log, (std::vector<std::string>{"row 1", "cell 1"}));
    EXPECT_EQ(s.focused(), s.cellName);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "tres");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits through a queued call
    EXPECT_EQ(s.cellName->trimmed(), "TRES");
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), "TRES");
  });
}

// In a window whose fields scroll, the cell the keyboard goes to in a sub-grid below them
// comes into sight, on entering the grid and on moving in it.
TEST_F(UiTest, TheCellTheKeyboardIsInComesIntoSight) {
  whileShownAs<Fixture>("wfixturealta", "CW9001", [&](ui::ScreenDialog& d, Fixture& s) {
    runtime::Grid& grid = s.grids().back();
    QTableView* view = d.viewFor(grid);
    ASSERT_NE(view, nullptr);
    QWidget* viewport = d.scrollArea()->viewport();
    auto inSight = [&] {
      QCoreApplication::processEvents();
      const QRect cell = view->visualRect(view->currentIndex());
      return viewport->rect().contains(QRect(view->viewport()->mapTo(viewport, cell.topLeft()), cell.size()));
    };
    ASSERT_GT(d.scrollArea()->verticalScrollBar()->maximum(), 0);
    d.scrollArea()->verticalScrollBar()->setValue(0);
    view->setFocus();
    EXPECT_TRUE(inSight()) << "entering the grid";
    d.scrollArea()->verticalScrollBar()->setValue(0);
    view->setCurrentIndex(view->model()->index(1, 1));
    EXPECT_TRUE(inSight()) << "moving in it";
    // The list, whose rows are only chosen: with the keyboard, its row comes into sight as
    // the keyboard moves it; without, a row chosen there leaves the window as it is.
    QTableView* rows = d.viewFor(s.grids().front());
    view = rows;
    rows->setFocus();
    d.scrollArea()->verticalScrollBar()->setValue(0);
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_TRUE(inSight()) << "moving in the list";
    d.editorFor(s.field("Nombre"))->setFocus();
    d.scrollArea()->verticalScrollBar()->setValue(0);
    rows->setCurrentIndex(rows->model()->index(2, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(d.scrollArea()->verticalScrollBar()->value(), 0);
  });
}

// A list that reads thirty rows more each time it is scrolled to the end of those it holds,
// as a pick list does; the names sort the later rows before the earlier ones.
class Scrolled : public runtime::Screen {
 public:
  Scrolled() : runtime::Screen(fixtureInfo("wdesliza", "CW9020")) {
    addGrid("SDES1", {{" Código ", db::integer(4), "9999", 0}, {" Nombre ", db::text(10), "", 0}}).setPageRows(10);
    more(grids().front());
  }
  void listScrolled(runtime::Grid& grid) override { more(grid); }

 private:
  static void more(runtime::Grid& grid) {
    for (int i = 0; i < 30; ++i) {
      const std::int64_t code = grid.rowCount() + 1;
      grid.append({code, "FILA " + std::to_string(1000 - code)});
    }
  }
};

// The wheel or the dragged bar taking a list to its end reads the next rows there: the list
// stays where it was scrolled to, in load order and sorted, and its current row stays the
// row it was, out of sight; a row the model moves to comes into sight.
TEST_F(UiTest, AListScrolledToItsEndStaysThereAsItsNextRowsComeIn) {
  runtime::registerScreen("wdesliza", [] { return std::make_unique<Scrolled>(); });
  for (const bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "in load order");
    whileShownAs<Scrolled>("wdesliza", "CW9020", [&](ui::ScreenDialog& d, Scrolled& s) {
      runtime::Grid& grid = s.grids().front();
      QTableView* view = d.viewFor(grid);
      ASSERT_NE(view, nullptr);
      if (sorted) s.listSorted(grid, 1);
      d.sync();
      QCoreApplication::processEvents();  // the window's opening done
      const std::int64_t current = std::get<std::int64_t>(grid.cell(grid.current(), 0));
      QScrollBar* bar = view->verticalScrollBar();
      for (int rows = 60; rows <= 120; rows += 30) {
        const int end = bar->maximum();
        ASSERT_GT(end, 0);
        bar->setValue(end);
        EXPECT_EQ(grid.rowCount(), rows);
        EXPECT_EQ(bar->value(), end);
        EXPECT_GT(bar->maximum(), end);
        EXPECT_EQ(std::get<std::int64_t>(grid.cell(grid.current(), 0)), current);
        EXPECT_EQ(view->currentIndex().row(), grid.current());
      }
      const int to = view->rowAt(0) > 5 ? 0 : grid.rowCount() - 1;
      grid.setCurrent(to);
      d.sync();
      QCoreApplication::processEvents();
      EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->model()->index(to, 0))));
    });
  }
}

TEST_F(UiTest, StatusBarMirrorsTheModel) {
  auto& bar = runtime::statusBar();
  bar.setVisible(true);
  bar.setMode(" Insertar");
  bar.setModeEnabled(false);
  bar.setMessage("Procesando");
  EXPECT_EQ(window_->modePanel()->text(), " Insertar");
  EXPECT_FALSE(window_->modePanel()->isEnabled());
  EXPECT_EQ(window_->messagePanel()->text(), "Procesando");
  bar.setModeEnabled(true);
  bar.setMessage("");
  EXPECT_TRUE(window_->modePanel()->isEnabled());
  EXPECT_EQ(window_->messagePanel()->text(), "");
}

// A stored text shows as written where it looks like markup ("<b>", "&"): on the status bar,
// in a box, in a header value and the tooltip of one cut short, in a cell's tooltip.
TEST_F(UiTest, StoredTextsThatLookLikeMarkupShowAsWritten) {
  const std::string stored = "<b>ACEITE & VINAGRE</b> 100%";
  const QString written = QString::fromStdString(stored);
  // What the eye reads in a label of that format, or in a tooltip (which guesses).
  auto read = [](const QString& text, Qt::TextFormat format = Qt::AutoText) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text))) return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
  };
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    runtime::statusBar().setMessage("Preparando Producto : " + stored);
    QLabel* panel = window_->messagePanel();
    EXPECT_EQ(read(panel->text(), panel->textFormat()), "Preparando Producto : " + written);
    auto box = ui::QtDialogs::messageBox(stored);
    EXPECT_EQ(read(box->text(), box->textFormat()), written);
    auto& list = s.grids().front();
    list.row(0) = {std::int64_t{3}, std::string("<b>A&B</b>")};  // as wide as its column
    s.refresh();
    EXPECT_EQ(read(d.viewFor(list)->model()->index(0, 1).data(Qt::ToolTipRole).toString()), "<b>A&B</b>");
  });
  runtime::statusBar().setMessage("");
  ui::detail::ValueLabel value(nullptr);
  value.setPlaces(40);
  value.setValue(written);
  EXPECT_EQ(read(value.text(), value.textFormat()), written);
  value.setTip("Sucursal Activa");
  value.setPlaces(3);
  value.resize(value.sizeHint());
  ASSERT_TRUE(value.isCut());
  EXPECT_EQ(read(value.toolTip()), "Sucursal Activa\n" + written);
}

TEST_F(UiTest, EscPendingSeesAnEscPressedDuringALoop) {
  ui::QtDialogs dialogs;
  QWidget target;
  target.show();
  QApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  EXPECT_FALSE(dialogs.escPending());
  QApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_TRUE(dialogs.escPending());
  EXPECT_FALSE(dialogs.escPending());  // consumed
}

// Our icons: drawn at the size asked for (up to the largest drawn side), per mode, once.
TEST(Icons, EachSizeAndModeIsDrawnOnceAndKept) {
  application();
  const QIcon confirm = ui::icon("confirma");
  EXPECT_FALSE(confirm.isNull());
  EXPECT_EQ(confirm.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
  struct Case {
    QSize asked, given;
  };
  for (const Case& c : std::vector<Case>{
           {{16, 16}, {16, 16}}, {{20, 20}, {20, 20}}, {{32, 32}, {32, 32}}, {{64, 64}, {48, 48}}, {{32, 16}, {16, 16}}}) {
    SCOPED_TRACE(c.asked.width());
    EXPECT_EQ(confirm.actualSize(c.asked), c.given);
    const QPixmap normal = confirm.pixmap(c.asked);
    EXPECT_EQ(normal.size(), c.given);
    EXPECT_EQ(normal.cacheKey(), ui::icon("confirma").pixmap(c.asked).cacheKey()) << "drawn again";
    const QPixmap disabled = confirm.pixmap(c.asked, QIcon::Disabled);
    EXPECT_EQ(disabled.size(), c.given);
    EXPECT_NE(disabled.toImage(), normal.toImage()) << "the disabled look is the normal one";
  }
}

// The program's style makes the bars' extension icons only when they are drawn; they are
// the base style's own, and every other icon passes through.
TEST(Style, ExtensionIconsAreTheBaseStylesOwn) {
  application();
  ui::Style style;
  for (QStyle::StandardPixmap which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                       QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOkButton}) {
    SCOPED_TRACE(which);
    const QIcon mine = style.standardIcon(which);
    const QIcon base = style.baseStyle()->standardIcon(which);
    ASSERT_FALSE(mine.isNull());
    EXPECT_EQ(mine.availableSizes(), base.availableSizes());
    for (int side : {16, 32}) {
      EXPECT_EQ(mine.actualSize(QSize(side, side)), base.actualSize(QSize(side, side)));
      EXPECT_EQ(mine.pixmap(side).toImage(), base.pixmap(side).toImage());
      EXPECT_EQ(mine.pixmap(side, QIcon::Disabled).toImage(), base.pixmap(side, QIcon::Disabled).toImage());
    }
  }
}

TEST(Icons, AnUnknownKeyShowsTheNoneDrawingAndAKnownOneItsOwn) {
  application();
  const QImage none = ui::icon("none").pixmap(24, 24).toImage();
  EXPECT_EQ(ui::icon("no-such-picture").pixmap(24, 24).toImage(), none);
  for (const char* key : {"confirma", "cerrar", "typer00c"}) {
    SCOPED_TRACE(key);
    const QImage drawn = ui::icon(key).pixmap(24, 24).toImage();
    EXPECT_NE(drawn, none);
    bool painted = false;
    for (int y = 0; y < drawn.height() && !painted; ++y)
      for (int x = 0; x < drawn.width() && !painted; ++x) painted = qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_TRUE(painted);
  }
}

}  // namespace
}  // namespace uitest
