#pragma once
// Screens in their real Qt windows, offscreen, on a SQLite database: the test's body runs
// in a screen's window as it comes up, message boxes are answered as they come, and keys
// go where the user's keys would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/services/services.h"
#include "frame/startup/startup.h"
#include "frame/services/workstation.h"
#include "runtime/call.h"
#include "runtime/screen.h"
#include "runtime/statusbar.h"
#include "tests/support/patience.h"
#include "tests/support/testdb.h"
#include "tests/ui/qtapp.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/qthost.h"
#include "ui/screendialog.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace uitest {

using Body = std::function<void(ui::ScreenDialog&)>;

// The titles of the screens' windows as each comes on the screen, while it is installed as
// the application's event filter.
class ShownWindows : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* d = qobject_cast<ui::ScreenDialog*>(watched)) titles.push_back(d->windowTitle().toStdString());
    return false;
  }
  std::vector<std::string> titles;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::application();
    frame::setWorkstationNameOverride(testsupport::kWorkstation);
    db_ = std::make_unique<testsupport::TestDatabase>(backend());
    if (!db_->available()) {
      // Skipped or failed already; either way the test body does not run.
      if (!IsSkipped() && !HasFailure()) FAIL() << "the test database is not available";
      return;
    }
    frame::registerServices();
    window_ = std::make_unique<ui::MainWindow>();
    window_->bindStatusBar();
    window_->show();
    host_ = std::make_unique<ui::QtHost>(*window_);
    runtime::setHost(host_.get());
    dialogs_ = std::make_unique<ui::QtDialogs>();
    runtime::setDialogs(dialogs_.get());
    guard_ = std::make_unique<QObject>();
    // Message boxes are answered as they come up, in place of the user.
    // A window that no step of the test acts on for the tests' patience (a body that gave up,
    // a loop that waits for what never comes) fails the test instead of hanging it: its boxes
    // and screens are closed, and again should they stay. A sound test steps far more often,
    // however loaded the machine.
    auto* boxes = new QTimer(guard_.get());
    sinceStep_.start();
    QObject::connect(boxes, &QTimer::timeout, [this] {
      answerBox();
      if (!sinceStep_.hasExpired(std::chrono::milliseconds(testsupport::kPatience).count())) return;
      ADD_FAILURE() << "a window was left open: no step of the test for " << testsupport::kPatience.count() << " s";
      closeWindows();
      sinceStep_.restart();
    });
    boxes->start(2);
    seed();
  }
  // The screens to register and the rows to insert.
  virtual void seed() {}
  virtual db::Backend backend() const { return db::Backend::Sqlite; }
  void TearDown() override {
    guard_.reset();
    runtime::setDialogs(nullptr);
    dialogs_.reset();
    runtime::setHost(nullptr);
    host_.reset();
    window_.reset();
    db_.reset();
  }

  // As the program starts on a screen this wide: its font for the width, the main window over
  // the whole screen with its menu bar and status bar.
  void startAsTheProgram(int width) {
    QApplication::setFont(ui::mappedFont("MS Sans serif", frame::fontPointsForWidth(width)));
    window_->showWallpaper(true);
    runtime::statusBar().setVisible(true);
    window_->layout()->activate();
    QApplication::processEvents();
  }

  // Runs body once the screen of module is the active one and its window is up; body may
  // open further screens over it (arm them with whenShown first). `after`: a window of the
  // same screen still up, which the body is not for (the next opening is).
  void whenShown(std::string module, Body body, ui::ScreenDialog* after = nullptr) {
    auto* poll = new QTimer(guard_.get());
    // A window gone may leave its address to the next one.
    QPointer<ui::ScreenDialog> before(after);
    QObject::connect(poll, &QTimer::timeout, [this, poll, module, body, before] {
      runtime::Screen* s = runtime::activeScreen();
      ui::ScreenDialog* d = s && s->info().module == module ? host_->dialogFor(*s) : nullptr;
      // (A window its screen's start has shown a box over is not up yet.)
      if (!d || d->finished() || !d->interacting() || (before && d == before)) return;
      poll->stop();
      poll->deleteLater();
      sinceStep_.restart();
      EXPECT_TRUE(activate(*d));
      ran_.push_back(module);
      body(*d);
      // A body that gave up (a failed ASSERT) leaves its windows to nobody.
      if (HasFatalFailure()) closeWindows();
    });
    poll->start(2);
  }
  // The box and the screens up, closed: the top first.
  static void closeWindows() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    auto open = runtime::openScreens();
    for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->close();
  }
  // Opens module through runtime::call and runs body in its window.
  void open(const std::string& module, Body body, const runtime::Args& args = {}) {
    whenShown(module, std::move(body));
    ASSERT_TRUE(runtime::call(module, args));
    EXPECT_NE(std::find(ran_.begin(), ran_.end(), module), ran_.end()) << module << " not shown";
  }

  // The next box that asks (a question, or the Yes/No/Cancel choice) gets this answer;
  // messages are acknowledged with OK.
  void answer(QMessageBox::StandardButton button) { answers_.push_back(button); }
  // Looks at the windows as each box comes up, before it is answered.
  std::function<void(QMessageBox&)> atBox;
  // A box that asks: Yes and No, or (where OK and Cancel ask too) OK and Cancel.
  bool asks(const QMessageBox& box) const {
    return !box.button(QMessageBox::Ok) || (okCancelAsks_ && box.button(QMessageBox::Cancel));
  }
  void answerBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxes_.push_back(box->text().toStdString());
    titles_.push_back(box->windowTitle().toStdString());
    if (atBox) atBox(*box);
    QMessageBox::StandardButton button = QMessageBox::Ok;
    if (asks(*box)) {
      button = box->escapeButton() == box->button(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
      if (answers_.empty() && answerDefault_) {
        button = box->standardButton(box->defaultButton());
      } else if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question " << boxes_.back();
      } else {
        button = answers_.front();
        answers_.pop_front();
      }
    }
    if (!box->button(button)) {
      ADD_FAILURE() << "no such button on " << boxes_.back();
      button = box->button(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    }
    QTest::mouseClick(box->button(button), Qt::LeftButton);
  }

  // The window system makes the window the active one (QWidget::isActiveWindow also
  // holds for a dialog over the active main window, which does not get the keys).
  static bool activate(ui::ScreenDialog& d) {
    if (QApplication::activeWindow() == &d) return true;
    d.activateWindow();
    return waitFor([&] { return QApplication::activeWindow() == &d; });
  }
  // Runs as the test is about to act again or to look where the keyboard is: what its last
  // step did is done by then.
  std::function<void()> beforeAct;
  // Keys go to the active screen's window, once the window system has handed the activation
  // back to it (a box or a screen over it has gone).
  void settle() {
    sinceStep_.restart();  // a step: the test is alive
    if (beforeAct) beforeAct();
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
  // One row's shown columns, trimmed.
  static QStringList row(QTableView* view, int r) {
    QStringList out;
    for (int c = 0; c < view->model()->columnCount(); ++c)
      if (!view->isColumnHidden(c)) out << view->model()->index(r, c).data().toString().trimmed();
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
  // The menu bar's "Confirmar": its pad opened by its Alt key, then the bar clicked.
  void menuConfirm() { menuBar("Confirmar"); }
  // A bar of the menu bar, so chosen.
  void menuBar(const QString& caption) {
    QMenuBar* bar = window_->menuBar();
    // The screen's menu comes up a moment after its window.
    EXPECT_TRUE(waitFor([bar] { return !bar->actions().isEmpty(); }));
    for (QAction* pad : bar->actions()) {
      QMenu* menu = pad->menu();
      const QString text = pad->text();
      const int amp = text.indexOf('&');
      if (!menu || amp < 0 || amp + 1 >= text.size()) continue;
      for (QAction* a : menu->actions()) {
        if (a->text() != caption) continue;
        press(static_cast<Qt::Key>(Qt::Key_A + (text[amp + 1].toUpper().unicode() - 'A')), Qt::AltModifier);
        ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return;
      }
    }
    ADD_FAILURE() << "no " << caption.toStdString() << " in the menu bar";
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
  QElapsedTimer sinceStep_;  // since the test's last step
  std::deque<QMessageBox::StandardButton> answers_;
  bool answerDefault_ = false;  // a question nobody answers takes its default button
  bool okCancelAsks_ = false;   // a box with OK and Cancel is a question, Cancel its No
  std::vector<std::string> boxes_;  // texts of the boxes shown, in order
  std::vector<std::string> titles_;  // and their titles
  std::vector<std::string> ran_;    // modules whose body ran
};

}  // namespace uitest
