// The grid export menu on a rendered pick list, offscreen: a right-click on a column
// header opens the three-entry shortcut menu of the Qt desktop, and its "Exportar a un
// archivo" runs the export dialog as a window of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "frame/export/gridsource.h"
#include "frame/export/register.h"
#include "frame/export/spreadsheet.h"
#include "frame/export/wexpxls.h"
#include "frame/library/auxiliary.h"
#include "frame/library/files.h"
#include "frame/services/services.h"
#include "frame/services/workstation.h"
#include "runtime/call.h"
#include "runtime/screen.h"
#include "screens/origins/picklists.h"
#include "tests/frame/library/libtest.h"
#include "tests/support/scripted.h"
#include "tests/support/testdb.h"
#include "tests/platform/zipread.h"
#include "tests/ui/qtapp.h"
#include "ui/mainwindow.h"
#include "ui/qtdesktop.h"
#include "ui/qthost.h"
#include "ui/screendialog.h"

namespace {

// Runs body once the screen of that class shows in a window of the host; a screen left
// open by the body is closed so that nothing waits for a user. The watch ends with the
// timer it answers.
std::unique_ptr<QTimer> whenShown(ui::QtHost& host, const char* className,
                                  std::function<void(ui::ScreenDialog&, runtime::Screen&)> body, bool& ran) {
  // The caller must keep the returned timer alive until the screen has shown, as its destruction
  // ends the watch. The callback holds the host and the flag by reference, so both must outlive
  // the timer too.
  auto poll = std::make_unique<QTimer>();
  poll->setInterval(5);
  QTimer* timer = poll.get();
  QObject::connect(timer, &QTimer::timeout, [timer, &host, className, body, &ran] {
    runtime::Screen* screen = runtime::openScreen(className);
    ui::ScreenDialog* dialog = screen ? host.dialogFor(*screen) : nullptr;
    // A screen not yet open, or one without a visible window, leaves the timer running, and the
    // next tick 5 ms later looks again.
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before the body runs: the body opens menus and further dialogs whose event loops
    // would let this timer fire again and enter the body a second time.
    timer->stop();
    ran = true;
    dialog->activateWindow();
    EXPECT_TRUE(uitest::waitForActive(dialog));
    body(*dialog, *screen);
    // A failed ASSERT in the body returns from the body alone, so control still gets here and the
    // screen closes. Without that the runtime::call that opened it would go on waiting.
    if (!screen->isClosed()) screen->close();
  });
  poll->start();
  return poll;
}

// Gives each test the "wselorig" list over two stored origins, in a real main window with the grid
// menu installed. The tests arm a watch or a modal seam first and then make the call that blocks;
// the scripted user acts from inside that call.
class ExportMenu : public ::testing::Test {
 protected:
  // The application comes first, since no widget can be built without it. The window precedes the
  // host, which is built on it, and the host is complete before the runtime is pointed at it.
  void SetUp() override {
    uitest::application();
    frame::setWorkstationNameOverride(testsupport::kWorkstation);
    db_ = std::make_unique<testsupport::TestDatabase>(db::Backend::Sqlite);
    ASSERT_TRUE(db_->available());
    // Two rows, with numbers 3 and 5: the list must show a row count of 2, and the exported text
    // file must hold these same values in this order.
    db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (3, 'UY', 'URUGUAY'), (5, 'AR', 'ARGENTINA')");
    frame::registerServices();
    screens::registerWselorig();
    frame::registerExportScreens();
    frame::installGridMenu();
    window_ = std::make_unique<ui::MainWindow>();
    window_->show();
    host_ = std::make_unique<ui::QtHost>(*window_);
    runtime::setHost(host_.get());
    frame::setDesktop(&desktop_);
  }
  // The global pointers and handlers are cleared before the objects they point to go away. Then
  // the host goes before the window it was built on, and the database last, once no window is left
  // that could read it.
  void TearDown() override {
    frame::setDesktop(nullptr);
    frame::setExportDialogRunner(nullptr);
    runtime::setGridMenuHandler(nullptr);
    runtime::setHost(nullptr);
    host_.reset();
    window_.reset();
    db_.reset();
    frame::setWorkstationNameOverride(std::nullopt);
  }

  // Members are destroyed in reverse order, so the temporary directory outlasts the desktop, the
  // windows and the database declared after it.
  libtest::TempDir dir_;
  testsupport::ScriptedDialogs dialogs_;
  ui::QtDesktop desktop_;
  std::unique_ptr<testsupport::TestDatabase> db_;
  std::unique_ptr<ui::MainWindow> window_;
  std::unique_ptr<ui::QtHost> host_;
};

// Follows the export from the header to the file. The nesting mirrors the windows: the list's
// watch holds the right-click, and during the second right-click the dialog's watch does the
// typing.
TEST_F(ExportMenu, HeaderRightClickOffersTheThreeExports) {
  bool listShown = false, dialogShown = false;
  QStringList offered;
  auto list = whenShown(*host_, "CW1410", [&](ui::ScreenDialog& d, runtime::Screen& s) {
    QTableView* view = d.viewFor(s.grids().front());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), 2);
    QHeaderView* header = view->horizontalHeader();
    // A point 5 pixels inside the second column and halfway down the header, in the viewport's
    // coordinates; the event below also needs it in global ones.
    QPoint onColumn(header->sectionViewportPosition(1) + 5, header->height() / 2);
    auto rightClick = [&] {
      // sendEvent delivers at once and returns when the handling is over, so what the menu
      // offered, or what the dialog did, can be checked on the line after the right-click.
      QContextMenuEvent event(QContextMenuEvent::Mouse, onColumn, header->viewport()->mapToGlobal(onColumn));
      QApplication::sendEvent(header->viewport(), &event);
    };

    // Esc closes the menu with no action.
    desktop_.setModalSeam([&](QWidget& modal) {
      auto* menu = qobject_cast<QMenu*>(&modal);
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(menu->isVisible());
      for (QAction* a : menu->actions()) offered << a->text();
      QTest::keyClick(menu, Qt::Key_Escape);
    });
    rightClick();
    EXPECT_EQ(offered, (QStringList{"Listar por impresora", "Exportar a un archivo", "Abrir en Microsoft Excel"}));
    EXPECT_FALSE(dialogShown);

    // "Exportar a un archivo": the export dialog opens in a window over the list.
    desktop_.setModalSeam([](QWidget& modal) {
      auto* menu = qobject_cast<QMenu*>(&modal);
      ASSERT_NE(menu, nullptr);
      // Index 1 is the second entry, "Exportar a un archivo"; making it active lets Return trigger
      // it without a mouse position.
      menu->setActiveAction(menu->actions().at(1));
      QTest::keyClick(menu, Qt::Key_Return);
    });
    std::string target = dir_.file("origenes");
    // Armed before the right-click, because the dialog opens and closes within that call and a
    // later watch would never see it.
    auto dialog = whenShown(*host_, "CW549", [&](ui::ScreenDialog& x, runtime::Screen& e) {
      EXPECT_EQ(x.windowTitle(), "Exportación a un archivo");
      EXPECT_FALSE(d.isEnabled()) << "modal over the list";
      auto* name = qobject_cast<QLineEdit*>(x.editorFor(e.field(frame::WExpXlsScreen::kFileField)));
      auto* format = qobject_cast<QComboBox*>(x.editorFor(e.field(frame::WExpXlsScreen::kFormatField)));
      ASSERT_NE(name, nullptr);
      ASSERT_NE(format, nullptr);
      EXPECT_EQ(format->count(), 7);
      name->setFocus();
      QTest::keyClicks(name, QString::fromStdString(target));
      QTest::keyClick(name, Qt::Key_Return);  // on to the format list
      EXPECT_EQ(QApplication::focusWidget(), format);
      for (int i = 0; i < 4; ++i) QTest::keyClick(format, Qt::Key_Down);
      EXPECT_EQ(format->currentText(), "Texto delimitado por tabulaciones");
      QTest::keyClick(format, Qt::Key_Tab);  // Tab on the list confirms
      EXPECT_TRUE(e.isClosed());
    }, dialogShown);
    rightClick();
    EXPECT_TRUE(dialogShown);
    // The typed name "origenes" ends up as ORIGENES.TXT: in capitals, with the extension of the
    // chosen format. Each row is a line ended by CR LF, with tabs between cells, numbers bare and
    // texts in quotes, and no line of column titles.
    EXPECT_EQ(frame::ReadStringfromFile(dir_.file("ORIGENES.TXT")),
              "3\t\"UY\"\t\"URUGUAY\"\r\n5\t\"AR\"\t\"ARGENTINA\"\r\n");
  }, listShown);
  // The list is called with the address of this variable, which must therefore live until the call
  // returns, after the watch has closed the list.
  std::int64_t chosen = 0;
  runtime::call("wselorig", {&chosen});
  EXPECT_TRUE(listShown);
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.lastMessage();
}

// The export dialog a list's header menu opens is about the whole list: it stands centred over
// the main window, whatever the list keeps in sight. Its file chooser, cancelled with the mouse,
// gives the keyboard back to the dialog, where Esc closes it, though the window system hands the
// activation back to no window (offscreen, as X without a window manager).
TEST_F(ExportMenu, TheExportDialogStandsCentredAndHasTheKeyboardBackFromItsChooser) {
  // One flag for each nested window. Checks inside a callback that never runs would pass
  // unnoticed, so each flag is tested after the step that should have opened its window.
  bool listShown = false, dialogShown = false, chooserShown = false;
  auto list = whenShown(*host_, "CW1410", [&](ui::ScreenDialog& d, runtime::Screen& s) {
    QHeaderView* header = d.viewFor(s.grids().front())->horizontalHeader();
    QPoint onColumn(header->sectionViewportPosition(1) + 5, header->height() / 2);
    desktop_.setModalSeam([](QWidget& modal) {
      auto* menu = qobject_cast<QMenu*>(&modal);
      ASSERT_NE(menu, nullptr);
      menu->setActiveAction(menu->actions().at(1));
      QTest::keyClick(menu, Qt::Key_Return);
    });
    auto dialog = whenShown(*host_, "CW549", [&](ui::ScreenDialog& x, runtime::Screen& e) {
      // Centred, up to the title bar a window manager would add (offscreen has none).
      const QRect over = window_->geometry() & x.QWidget::screen()->availableGeometry();
      const QPoint off = x.frameGeometry().center() - over.center();
      // The offset allowed each way is one line of text plus 16 pixels. With a font 14 pixels high
      // that is 30, so a dialog 20 pixels below the centre passes and one 40 below fails.
      const int titleBar = QFontMetrics(QApplication::font()).height() + 16;
      EXPECT_LE(std::abs(off.x()), titleBar);
      EXPECT_LE(std::abs(off.y()), titleBar) << "moved off the centre by " << off.y();
      // Replaces the seam that chose the menu entry: the next modal window is the file chooser,
      // and the QMenu cast would fail on it.
      desktop_.setModalSeam([&](QWidget& modal) {
        auto* chooser = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(chooser, nullptr);
        chooserShown = true;
        QPushButton* cancel = nullptr;
        // The button is found by its Spanish text among the chooser's child widgets, so the
        // chooser has to be Qt's own dialog with its texts translated.
        for (QPushButton* b : chooser->findChildren<QPushButton*>())
          if (b->text() == "Cancelar") cancel = b;
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
      });
      QTest::mouseClick(x.buttonFor("Seleccionar"), Qt::LeftButton);
      EXPECT_TRUE(chooserShown);
      // Activation and focus changes may still be queued when the click returns; they have to be
      // handled before the active window is read.
      uitest::untilIdle();
      EXPECT_EQ(QApplication::activeWindow(), &x) << "the keyboard is not back in the dialog";
      // A window can be active with no widget in focus; the key then goes to the window itself, as
      // a user's would.
      QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
      ASSERT_NE(keys, nullptr) << "no window has the keyboard";
      QTest::keyClick(keys, Qt::Key_Escape);
      EXPECT_TRUE(e.isClosed()) << "Esc does not close the dialog";
    }, dialogShown);
    QContextMenuEvent event(QContextMenuEvent::Mouse, onColumn, header->viewport()->mapToGlobal(onColumn));
    QApplication::sendEvent(header->viewport(), &event);
    EXPECT_TRUE(dialogShown);
  }, listShown);
  std::int64_t chosen = 0;
  runtime::call("wselorig", {&chosen});
  EXPECT_TRUE(listShown);
}

// The desktop's boxes and list windows answer the library as it expects.
TEST_F(ExportMenu, DesktopWindowsAnswerTheLibrary) {
  // Makes a user who presses one key. A list window gets it in its table, where the keyboard
  // works; a message box has no table and gets it directly.
  auto key = [](int k) {
    return [k](QWidget& w) {
      QWidget* target = w.findChild<QTableWidget*>();
      QTest::keyClick(target ? target : &w, Qt::Key(k));
    };
  };
  // The list opens on its first row, so one Down reaches "DOS" and Enter answers 2.
  auto downThenEnter = [](QWidget& w) {
    auto* grid = w.findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
  };
  // The texts are padded to five places, which is the width the edited cell is cut to further
  // down. The pick cases read these rows unchanged; the browse window then writes into them.
  frame::BrowseData rows;
  rows.columns = {"CODIGO", "NOMBRE"};
  rows.rows = {{1, "UNO  "}, {2, "DOS  "}, {3, "TRES "}};
  // One window per case: the call that opens it, what the user does there, the number the call
  // must return and the title shown. Yes/no answers are cast to int so that all the kinds share
  // one column.
  struct Case {
    const char* name;
    std::function<int()> call;
    std::function<void(QWidget&)> user;
    int answer;
    const char* title;  // of the window the user saw
  };
  const Case cases[] = {
      {"Yes is the default", [&] { return int(desktop_.askTitled("¿Sigue?", "NORV", true)); }, key(Qt::Key_Return), 1, "NORV"},
      {"No is the default", [&] { return int(desktop_.askTitled("¿Sigue?", "NORV", false)); }, key(Qt::Key_Return), 0, "NORV"},
      {"three ways, Esc", [&] { return desktop_.askYesNoCancel("¿Guarda?", "NORV"); }, key(Qt::Key_Escape), 2, "NORV"},
      {"three ways, Enter", [&] { return desktop_.askYesNoCancel("¿Guarda?", "NORV"); }, key(Qt::Key_Return), 7, "NORV"},
      {"pick the second row", [&] { return desktop_.pick(rows); }, downThenEnter, 2, "Reporte"},
      {"pick nothing", [&] { return desktop_.pick(rows); }, key(Qt::Key_Escape), 0, "Reporte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString title;
    // The seam refers to this pass's title and case, so it is set anew on every pass, before the
    // call that opens the window.
    desktop_.setModalSeam([&](QWidget& w) {
      title = w.windowTitle();
      c.user(w);
    });
    EXPECT_EQ(c.call(), c.answer);
    EXPECT_EQ(title, c.title);
  }

  // A browse window that may be edited gives the cells back in their own kinds.
  desktop_.setModalSeam([](QWidget& w) {
    auto* grid = w.findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    // Both edits are plain text in the table. "20" must come back as the number 20, since its
    // column holds numbers, and "CUATRO Y MAS" as "CUATR", its first five characters.
    grid->item(1, 0)->setText("20");
    grid->item(2, 1)->setText("CUATRO Y MAS");
    w.close();
  });
  EXPECT_TRUE(desktop_.browse(rows, true));
  EXPECT_EQ(rows.rows[1][0], frame::Value(20));
  EXPECT_EQ(rows.rows[2][1], frame::Value("CUATR")) << "a text keeps its column's width";
  EXPECT_EQ(rows.rows[0][1], frame::Value("UNO  "));

  // The library's progress window shows in a progress dialog.
  ui::installProgressWindow(window_.get());
  // Title, maximum and first value are set before the dialog is looked up, so the search among the
  // main window's children finds it already in use.
  frame::newBar();
  frame::setTitle("Procesando");
  frame::setMax(10);
  frame::setVal(0);
  auto* progress = window_->findChild<QProgressDialog*>();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->windowTitle(), "Procesando");
  frame::setVal(4);
  EXPECT_EQ(progress->value(), 4);
  EXPECT_EQ(progress->maximum(), 10);
  // Hiding leaves the dialog in existence, so the pointer found above can still be asked whether
  // it is visible.
  frame::hideBar();
  EXPECT_FALSE(progress->isVisible());
  // The hook and the bar are global, while the progress dialog belongs to the main window that
  // TearDown destroys; both are let go here so that no later test reaches it.
  frame::setProgressWindowHook(nullptr);
  frame::barra().reset();
}

// A dialog whose only grid is a sub-grid edited through its fields.
runtime::ScreenInfo subGridInfo() {
  // Two names matter to the test: runtime::call opens the screen by its module, "wsubgrid", and
  // the watch finds it by its class name, "CW9550".
  runtime::ScreenInfo i;
  i.module = "wsubgrid";
  i.className = "CW9550";
  i.caption = "Con Sub-grilla";
  i.programName = "WSubGrid";
  i.objectNumber = 9550;
  return i;
}
// Holds two rows and ties each column to a field. That editing set-up is what makes the grid count
// as editable, which the test checks before it right-clicks.
class SubGridScreen : public runtime::Screen {
 public:
  SubGridScreen() : runtime::Screen(subGridInfo()) {
    auto& code = addField("Cod", db::integer(3));
    auto& name = addField("Nom", db::text(10));
    auto& grid = addGrid("SCW9550S1", {{" Código ", db::integer(3), "", 0}, {" Nombre ", db::text(10), "", 0}});
    grid.append({std::int64_t{1}, std::string("UNO")});
    grid.append({std::int64_t{2}, std::string("DOS")});
    runtime::GridEditing e;
    // Column 0 is edited through Cod and column 1 through Nom; any other index has no field. The
    // lambda keeps references to both fields, so they must live as long as the grid does.
    e.cellField = [&code, &name](int c) { return c == 0 ? &code : c == 1 ? &name : nullptr; };
    grid.setEditing(e);
  }
};

TEST_F(ExportMenu, SubGridHeadersCarryTheMenuToo) {
  // Points the user's cache directory at the test's own, so that files written under it disappear
  // with the test.
  setenv("XDG_CACHE_HOME", dir_.path().c_str(), 1);
  std::vector<std::string> opened;
  // Stands in for starting a spreadsheet program: it notes the path and, through the comma
  // operator, returns true as if the workbook had opened.
  frame::setWorkbookOpener([&](const std::string& path, std::string&) { return opened.push_back(path), true; });
  runtime::registerScreen("wsubgrid", [] { return std::make_unique<SubGridScreen>(); });
  desktop_.setModalSeam([](QWidget& modal) {
    auto* menu = qobject_cast<QMenu*>(&modal);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    menu->setActiveAction(menu->actions().at(2));
    QTest::keyClick(menu, Qt::Key_Return);
  });
  bool shown = false;
  auto watch = whenShown(*host_, "CW9550", [&](ui::ScreenDialog& d, runtime::Screen& s) {
    ASSERT_TRUE(s.grids().front().editable());
    QHeaderView* header = d.viewFor(s.grids().front())->horizontalHeader();
    QPoint at(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
  }, shown);
  runtime::call("wsubgrid");
  EXPECT_TRUE(shown);
  ASSERT_EQ(opened.size(), 1u) << "Abrir en Microsoft Excel";
  std::ifstream f(opened[0], std::ios::binary);
  std::string zip((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A workbook is a zip archive whose shared strings part holds cell texts, so titles and values
  // can be looked for there without reading the sheet.
  std::string strings = zipread::members(zip)["xl/sharedStrings.xml"];
  // The titles reach the workbook changed: " Código " loses its outer blanks, goes to capitals and
  // has its accented letter replaced, giving "C_DIGO"; " Nombre " becomes "NOMBRE".
  for (const char* text : {"C_DIGO", "NOMBRE", "UNO", "DOS"}) EXPECT_NE(strings.find(text), std::string::npos) << text;
  // The opener writes to a local vector by reference, so it has to be removed before the test
  // returns.
  frame::setWorkbookOpener(nullptr);
  unsetenv("XDG_CACHE_HOME");
}

}  // namespace
