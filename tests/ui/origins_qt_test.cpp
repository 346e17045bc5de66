// The origins and groups screens in their real Qt windows, offscreen, on a SQLite database:
// what a user types, clicks and presses reaches the screens, the database and the caller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/services/services.h"
#include "frame/services/workstation.h"
#include "runtime/call.h"
#include "runtime/screen.h"
#include "screens/origins/register.h"
#include "tests/support/testdb.h"
#include "tests/ui/qtapp.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/qthost.h"
#include "ui/screendialog.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Body = std::function<void(ui::ScreenDialog&)>;

class OriginsQt : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::application();
    frame::setWorkstationNameOverride(testsupport::kWorkstation);
    db_ = std::make_unique<testsupport::TestDatabase>(db::Backend::Sqlite);
    if (!db_->available()) return;
    frame::registerServices();
    screens::registerOriginScreens();
    window_ = std::make_unique<ui::MainWindow>();
    window_->bindStatusBar();
    window_->show();
    host_ = std::make_unique<ui::QtHost>(*window_);
    runtime::setHost(host_.get());
    dialogs_ = std::make_unique<ui::QtDialogs>();
    runtime::setDialogs(dialogs_.get());
    guard_ = std::make_unique<QObject>();
    // Message boxes are answered as they come up, in place of the user.
    auto* boxes = new QTimer(guard_.get());
    QObject::connect(boxes, &QTimer::timeout, [this] { answerBox(); });
    boxes->start(2);
    // A screen that no step closes fails the test instead of hanging it.
    QTimer::singleShot(30000, guard_.get(), [] {
      ADD_FAILURE() << "a window was left open";
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
      auto open = runtime::openScreens();
      for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->close();
    });
    db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (3, 'UY', 'URUGUAY'), "
              "(5, 'AR', 'ARGENTINA'), (8, 'BR', 'BRASIL'), (12, 'AL', 'ALEMANIA'), "
              "(20, 'AU', 'AUSTRIA')");
    db_->exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (4, 'HERRAMIENTAS'), "
              "(12, 'BULONES'), (310, 'PINTURAS')");
    db_->exec("INSERT INTO PRODUC (Cod_prod, OrigNro, ProdGrupCo) VALUES (100, 5, 12)");
  }
  void TearDown() override {
    guard_.reset();
    runtime::setDialogs(nullptr);
    dialogs_.reset();
    runtime::setHost(nullptr);
    host_.reset();
    window_.reset();
    db_.reset();
  }
  bool ready() const { return db_ && db_->available(); }

  // Runs body once the screen of module is the active one and its window is up; body may
  // open further screens over it (arm them with whenShown first).
  void whenShown(std::string module, Body body) {
    auto* poll = new QTimer(guard_.get());
    QObject::connect(poll, &QTimer::timeout, [this, poll, module, body] {
      runtime::Screen* s = runtime::activeScreen();
      ui::ScreenDialog* d = s && s->info().module == module ? host_->dialogFor(*s) : nullptr;
      if (!d || d->finished()) return;
      poll->stop();
      poll->deleteLater();
      EXPECT_TRUE(activate(*d));
      ran_.push_back(module);
      body(*d);
    });
    poll->start(2);
  }
  // Opens module through runtime::call and runs body in its window.
  void open(const std::string& module, Body body, const runtime::Args& args = {}) {
    whenShown(module, std::move(body));
    ASSERT_TRUE(runtime::call(module, args));
    EXPECT_NE(std::find(ran_.begin(), ran_.end(), module), ran_.end()) << module << " not shown";
  }

  // The next question box gets this answer; messages are acknowledged with OK.
  void answer(QMessageBox::StandardButton button) { answers_.push_back(button); }
  void answerBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxes_.push_back(box->text().toStdString());
    QMessageBox::StandardButton button = QMessageBox::Ok;
    if (box->icon() == QMessageBox::Question) {
      if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question " << boxes_.back();
        button = QMessageBox::No;
      } else {
        button = answers_.front();
        answers_.pop_front();
      }
    }
    QTest::mouseClick(box->button(button), Qt::LeftButton);
  }

  // The window system makes the window the active one (QWidget::isActiveWindow also
  // holds for a dialog over the active main window, which does not get the keys).
  static bool activate(ui::ScreenDialog& d) {
    if (QApplication::activeWindow() == &d) return true;
    d.activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }, 5000);
  }
  // Keys go to the active screen's window, once the window system has handed the activation
  // back to it (a box or a screen over it has gone).
  void settle() {
    runtime::Screen* s = runtime::activeScreen();
    ui::ScreenDialog* d = s ? host_->dialogFor(*s) : nullptr;
    if (d && !d->finished()) {
      EXPECT_TRUE(activate(*d));
    }
  }
  // The widget the user's keys go to.
  QWidget* focus() {
    settle();
    return QApplication::focusWidget();
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    settle();
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, key, modifiers);
  }
  void type(const char* text) {
    settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  // Replaces the text of the focused line edit, as typed.
  void retype(const char* text) {
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
  }
  static QLineEdit* line(ui::ScreenDialog& d, const char* field) {
    return qobject_cast<QLineEdit*>(d.editorFor(d.screen().field(field)));
  }
  static QString shown(ui::ScreenDialog& d, const char* field) {
    QLineEdit* e = line(d, field);
    return e ? e->text() : QString("<no line edit>");
  }
  static void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
  }
  static QTableView* list(ui::ScreenDialog& d) { return d.viewFor(d.screen().grids().front()); }
  static QStringList column(QTableView* view, int c) {
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
      out << view->model()->index(r, c).data().toString();
    return out;
  }
  static void clickRow(QTableView* view, int row) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
  }
  static void clickHeader(QTableView* view, int section) {
    QHeaderView* h = view->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
  }
  QString mode() const { return window_->modePanel()->text(); }
  // The menu bar's pads and one pad's bars, as shown.
  QStringList pads() const {
    QStringList out;
    for (QAction* a : window_->menuBar()->actions()) out << a->text();
    return out;
  }
  QStringList bars(int pad) const {
    QStringList out;
    for (QAction* a : window_->menuBar()->actions().at(pad)->menu()->actions()) out << a->text();
    return out;
  }
  std::int64_t count(const std::string& sql) { return db_->scalar(sql); }

  std::unique_ptr<testsupport::TestDatabase> db_;
  std::unique_ptr<ui::MainWindow> window_;
  std::unique_ptr<ui::QtHost> host_;
  std::unique_ptr<ui::QtDialogs> dialogs_;
  std::unique_ptr<QObject> guard_;  // parent of the test's timers
  std::deque<QMessageBox::StandardButton> answers_;
  std::vector<std::string> boxes_;  // texts of the boxes shown, in order
  std::vector<std::string> ran_;    // modules whose body ran
};

TEST_F(OriginsQt, TorigenMovesInsertsAndConfirmsFromTheKeyboard) {
  if (!ready()) return;
  open("torigen", [&](ui::ScreenDialog& d) {
    // The lowest origin, in update mode, the cursor in the key field.
    EXPECT_EQ(shown(d, "OrigNro"), "3");
    EXPECT_EQ(shown(d, "OrigCod"), "UY");
    EXPECT_EQ(shown(d, "OrigDes"), "URUGUAY");
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(focus(), line(d, "OrigNro"));

    struct Move {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char* number;
    };
    const Move moves[] = {
        {Qt::Key_F8, Qt::NoModifier, "5"},        {Qt::Key_F8, Qt::NoModifier, "8"},
        {Qt::Key_PageDown, Qt::ControlModifier, "12"}, {Qt::Key_F7, Qt::NoModifier, "8"},
        {Qt::Key_PageUp, Qt::ControlModifier, "5"},    {Qt::Key_End, Qt::ControlModifier, "20"},
        {Qt::Key_F8, Qt::NoModifier, "20"},       {Qt::Key_Home, Qt::ControlModifier, "3"},
    };
    for (const auto& m : moves) {
      SCOPED_TRACE(m.number);
      press(m.key, m.modifiers);
      EXPECT_EQ(shown(d, "OrigNro"), m.number);
      EXPECT_EQ(focus(), line(d, "OrigNro"));
    }
    EXPECT_EQ(shown(d, "OrigDes"), "URUGUAY");

    // A new number: an empty record to insert; letters show as capitals; Tab out of the
    // last field confirms.
    retype("7");
    press(Qt::Key_Tab);
    EXPECT_EQ(mode(), " Insertar");
    EXPECT_EQ(focus(), line(d, "OrigCod"));
    EXPECT_EQ(shown(d, "OrigCod"), "");
    EXPECT_EQ(shown(d, "OrigDes"), "");
    type("ab");
    EXPECT_EQ(shown(d, "OrigCod"), "AB");
    press(Qt::Key_Tab);
    type("norte");
    EXPECT_EQ(shown(d, "OrigDes"), "NORTE");
    press(Qt::Key_Tab);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 7 AND OrigCod = 'AB' "
                    "AND OrigDes = 'NORTE'"), 1);
    // Then an empty new record, the cursor in the key field.
    EXPECT_EQ(mode(), " Insertar");
    EXPECT_EQ(shown(d, "OrigNro"), "0");
    EXPECT_EQ(shown(d, "OrigCod"), "");
    EXPECT_EQ(focus(), line(d, "OrigNro"));

    // Alt+C confirms from any field.
    retype("9");
    press(Qt::Key_Tab);
    type("cd");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 9 AND OrigCod = 'CD'"), 1);
    // An existing number typed again shows its row.
    retype("7");
    press(Qt::Key_Tab);
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(shown(d, "OrigDes"), "NORTE");
    press(Qt::Key_Escape);
    EXPECT_TRUE(d.finished());
  });
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(OriginsQt, TorigenDeletesOnlyWhatNothingRefersTo) {
  if (!ready()) return;
  open("torigen", [&](ui::ScreenDialog& d) {
    QPushButton* eliminar = d.buttonFor("Eliminar");
    ASSERT_NE(eliminar, nullptr);
    EXPECT_EQ(eliminar->toolTip(), "Elimina Información");
    // Origin 3, question answered No: it stays.
    answer(QMessageBox::No);
    click(eliminar);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 3"), 1);
    EXPECT_EQ(mode(), " Modificar");
    // Origin 5 has a product: refused with the table's caption.
    boxes_.clear();
    press(Qt::Key_F8);
    ASSERT_EQ(shown(d, "OrigNro"), "5");
    click(eliminar);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Eliminación no válida, hay información en Producto "});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 5"), 1);
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(focus(), line(d, "OrigNro"));
    // Origin 8, Yes: gone, and the next origin is shown.
    boxes_.clear();
    press(Qt::Key_F8);
    ASSERT_EQ(shown(d, "OrigNro"), "8");
    answer(QMessageBox::Yes);
    click(eliminar);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 8"), 0);
    EXPECT_EQ(shown(d, "OrigNro"), "12");
    EXPECT_EQ(shown(d, "OrigDes"), "ALEMANIA");
    EXPECT_EQ(mode(), " Modificar");
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(answers_.empty());
}

TEST_F(OriginsQt, TorigenMenuBarAndProgramNamePanel) {
  if (!ready()) return;
  open("torigen", [&](ui::ScreenDialog& d) {
    // The pads come 50 ms after the activation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pads().size() == 3; }, 5000));
    EXPECT_EQ(pads(), (QStringList{"&Acciones", "&Ver", "A&yuda"}));
    EXPECT_EQ(bars(0), (QStringList{"Confirmar", "Cerrar", "Eliminar", "Panel Id On/Off"}));
    EXPECT_EQ(bars(1), (QStringList{"Primero", "Anterior", "Siguiente", "Ultimo", "Seleccionar"}));
    // F2 shows the hidden panel with the program name, and hides it again; so does the bar.
    QWidget* panel = d.editorFor(d.screen().field("programa"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());
    press(Qt::Key_F2);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(shown(d, "programa"), "TOrigen");
    press(Qt::Key_F2);
    EXPECT_TRUE(panel->isHidden());
    window_->menuBar()->actions().at(0)->menu()->actions().at(3)->trigger();
    EXPECT_FALSE(panel->isHidden());
    // "Siguiente" moves, "Cerrar" leaves.
    window_->menuBar()->actions().at(1)->menu()->actions().at(2)->trigger();
    EXPECT_EQ(shown(d, "OrigNro"), "5");
    window_->menuBar()->actions().at(0)->menu()->actions().at(1)->trigger();
    EXPECT_TRUE(d.finished());
  });
  EXPECT_TRUE(window_->menuBar()->actions().isEmpty());
}

// The origin pick list, opened with 42 in the caller's variable.
struct ListCase {
  const char* name;
  std::function<void(ui::ScreenDialog&)> user;
  std::int64_t handedBack;
};

TEST_F(OriginsQt, WselorigFiltersSortsAndHandsTheChosenOriginBack) {
  if (!ready()) return;
  const ListCase cases[] = {
      {"EnterOnTheFirstRow", [this](ui::ScreenDialog&) { press(Qt::Key_Return); }, 3},
      {"ArrowsThenEnter",
       [this](ui::ScreenDialog&) {
         press(Qt::Key_Down);
         press(Qt::Key_Down);
         press(Qt::Key_Return);
       },
       8},
      {"FilterThenSortThenClick",
       [this](ui::ScreenDialog& d) {
         QTableView* view = list(d);
         click(line(d, "OrigDes"));
         type("a");
         EXPECT_EQ(shown(d, "OrigDes"), "A");
         EXPECT_EQ(column(view, 0).size(), 5);  // not applied until the list is entered
         press(Qt::Key_Tab);
         EXPECT_EQ(focus(), view);
         EXPECT_EQ(column(view, 0), (QStringList{"5", "12", "20"}));
         clickHeader(view, 2);
         EXPECT_EQ(column(view, 2), (QStringList{"ALEMANIA", "ARGENTINA", "AUSTRIA"}));
         clickRow(view, 2);
         press(Qt::Key_Return);
       },
       20},
      {"ChangedFilterAppliesOnAClickInTheList",
       [this](ui::ScreenDialog& d) {
         click(line(d, "OrigDes"));
         type("a");
         clickRow(list(d), 3);  // the click is a refresh point: the list reloads first
         EXPECT_EQ(column(list(d), 0), (QStringList{"5", "12", "20"}));
         press(Qt::Key_Return);
       },
       5},
      {"SortThenEnter",
       [this](ui::ScreenDialog& d) {
         clickHeader(list(d), 2);
         clickHeader(list(d), 2);
         EXPECT_EQ(column(list(d), 2).front(), "URUGUAY");
         press(Qt::Key_Return);
       },
       3},
      {"DoubleClickChooses",
       [](ui::ScreenDialog& d) {
         // As the window system delivers it: press, release, press, double click, release.
         QTableView* view = list(d);
         QPoint at = view->visualRect(view->model()->index(3, 0)).center();
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
         QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
       },
       12},
      {"EscHandsThePassedValueBack",
       [this](ui::ScreenDialog& d) {
         clickRow(list(d), 1);
         press(Qt::Key_Escape);
       },
       42},
      {"SalirHandsThePassedValueBack",
       [this](ui::ScreenDialog& d) { click(d.buttonFor("Salir")); }, 42},
      {"CloseBoxHandsThePassedValueBack", [](ui::ScreenDialog& d) { d.close(); }, 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t origin = 42;
    open("wselorig", [&](ui::ScreenDialog& d) {
      EXPECT_EQ(column(list(d), 0), (QStringList{"3", "5", "8", "12", "20"}));
      EXPECT_EQ(column(list(d), 2).front(), "URUGUAY");
      c.user(d);
      EXPECT_TRUE(d.finished());
    }, {&origin});
    EXPECT_EQ(origin, c.handedBack);
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(OriginsQt, WselorigArrowsInTheListLoadTheNextPage) {
  if (!ready()) return;
  for (int n = 30; n < 50; ++n)
    db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (" + std::to_string(n) +
              ", 'XX', 'ORIGEN')");
  std::int64_t origin = 0;
  open("wselorig", [&](ui::ScreenDialog& d) {
    QTableView* view = list(d);
    EXPECT_EQ(view->model()->rowCount(), 9);  // one page
    press(Qt::Key_Down);
    EXPECT_EQ(view->model()->rowCount(), 18);
    EXPECT_EQ(view->currentIndex().row(), 1);
    press(Qt::Key_PageDown);
    EXPECT_EQ(view->currentIndex().row(), 10);
    EXPECT_EQ(view->model()->rowCount(), 25);
    press(Qt::Key_Up);
    press(Qt::Key_Return);
  }, {&origin});
  EXPECT_EQ(origin, 34);  // the tenth row: 3 5 8 12 20 30 31 32 33 34
}

TEST_F(OriginsQt, WselorigAgregarOpensTorigenOverItAndReloadsAfter) {
  if (!ready()) return;
  std::int64_t origin = 0;
  open("wselorig", [&](ui::ScreenDialog& picks) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return pads().size() == 3; }, 5000));
    whenShown("torigen", [&](ui::ScreenDialog& d) {
      EXPECT_FALSE(picks.isEnabled());  // modal over the list
      EXPECT_EQ(shown(d, "OrigNro"), "3");
      retype("30");
      press(Qt::Key_Tab);
      type("nz");
      press(Qt::Key_Tab);
      type("nueva zelanda");
      press(Qt::Key_Tab);
      press(Qt::Key_Escape);
    });
    press(Qt::Key_F6);
    EXPECT_EQ(ran_.back(), "torigen");
    EXPECT_TRUE(picks.isEnabled());
    EXPECT_EQ(column(list(picks), 0), (QStringList{"3", "5", "8", "12", "20", "30"}));
    EXPECT_EQ(column(list(picks), 2).back(), "NUEVA ZELANDA");
    // The list's own bars come back once it is active again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pads().size() == 3; }, 5000));
    EXPECT_EQ(bars(0), (QStringList{"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Agregar"}));
    // The new origin, chosen in the list.
    clickRow(list(picks), 0);
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Return);
  }, {&origin});
  EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 30 AND OrigDes = 'NUEVA ZELANDA'"), 1);
  EXPECT_EQ(origin, 30);
}

TEST_F(OriginsQt, TprodgrSeleccionarBringsTheGroupChosenInWselgrup) {
  if (!ready()) return;
  std::int64_t dummy = 77;
  open("tprodgr", [&](ui::ScreenDialog& d) {
    EXPECT_EQ(shown(d, "ProdGrupCo"), "4");
    EXPECT_EQ(shown(d, "ProdGrupDe"), "HERRAMIENTAS");
    QPushButton* select = d.buttonFor("Seleccionar");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->toolTip(), "Panel de Selección");
    whenShown("wselgrup", [&](ui::ScreenDialog& groups) {
      EXPECT_EQ(column(list(groups), 1), (QStringList{"HERRAMIENTAS", "BULONES", "PINTURAS"}));
      clickRow(list(groups), 2);
      // F1 on the code column opens its own topic; on the name column, the list's.
      press(Qt::Key_F1);
      EXPECT_EQ(groups.screen().lastHelpTopic(), 328785);
      list(groups)->setCurrentIndex(list(groups)->model()->index(2, 1));
      press(Qt::Key_F1);
      EXPECT_EQ(groups.screen().lastHelpTopic(), 263499);
      press(Qt::Key_Return);
    });
    click(select);
    EXPECT_EQ(ran_.back(), "wselgrup");
    EXPECT_EQ(shown(d, "ProdGrupCo"), "310");
    EXPECT_EQ(shown(d, "ProdGrupDe"), "PINTURAS");
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(focus(), line(d, "ProdGrupCo"));
    press(Qt::Key_Escape);
  }, {&dummy});
  EXPECT_EQ(dummy, 77);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
