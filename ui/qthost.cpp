#include "ui/qthost.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/launcher.h"
#include "runtime/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/screendialog.h"
#include "ui/surface.h"

namespace ui {

namespace {
constexpr int kMenuDelayMs = 50;

// Asks its screen to close on the loop's next turn after the screen's window was first
// painted: it closes once it has been seen.
class CloseOncePainted : public QObject {
 public:
  CloseOncePainted(runtime::Screen& screen, QObject* window) : QObject(window), screen_(screen) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !asked_) {
      asked_ = true;
      QTimer::singleShot(0, this, [this] {
        if (!screen_.isClosed()) screen_.requestClose();
      });
    }
    return false;
  }

 private:
  runtime::Screen& screen_;
  bool asked_ = false;
};

// The window a new one covers is drawn again, greyed, once the new window has been painted,
// and so are the main window's menu bar, which the new screen empties, and its status bar,
// which the new screen's start writes to: the user sees the new window first. Only what is
// on the screen already waits (a window still to be shown would lose its first picture).
class DrawnAfter : public QObject {
 public:
  explicit DrawnAfter(const std::vector<QWidget*>& held) {
    for (QWidget* w : held) {
      const QWindow* shown = w ? w->window()->windowHandle() : nullptr;
      if (shown && shown->isExposed() && w->isVisible() && w->updatesEnabled()) {
        w->setUpdatesEnabled(false);
        held_.emplace_back(w);
      }
    }
    // However the new window fares, they wait no longer.
    QTimer::singleShot(kMostHeldMs, this, [this] { release(); });
  }
  ~DrawnAfter() override { release(); }
  // The new window, which keeps this as long as it lives.
  void after(QWidget* window) {
    setParent(window);
    window->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !held_.empty()) QTimer::singleShot(0, this, [this] { release(); });
    return false;
  }

 private:
  static constexpr int kMostHeldMs = 250;
  // Updates allowed again, and the held one drawn again once, whole: setUpdatesEnabled(true)
  // would ask each of its widgets for a paint of its own, and paint some of them twice. Those
  // that fill their own background are asked too: the window's paint leaves them out.
  static void letUpdate(QWidget& w) {
    w.setAttribute(Qt::WA_ForceUpdatesDisabled, false);
    std::function<void(QWidget&)> let = [&let, &w](QWidget& in) {
      in.setAttribute(Qt::WA_UpdatesDisabled, false);
      if (&in == &w || in.autoFillBackground() || in.testAttribute(Qt::WA_OpaquePaintEvent)) in.update();
      for (QObject* child : in.children())
        if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow() && !c->testAttribute(Qt::WA_ForceUpdatesDisabled))
          let(*c);
    };
    let(w);
  }
  void release() {
    std::vector<QWidget*> windows;
    for (const QPointer<QWidget>& w : held_) {
      if (!w) continue;
      letUpdate(*w);
      if (std::find(windows.begin(), windows.end(), w->window()) == windows.end()) windows.push_back(w->window());
    }
    held_.clear();
    // A redraw asked for just before the hold (a header's section left by the menu that
    // opened this window) was taken while held and kept for later, and Qt then asks for no
    // other: what the window system uncovered meanwhile (that menu) would stay on the screen.
    for (QWidget* window : windows)
      QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  }
  std::vector<QPointer<QWidget>> held_;
};
}  // namespace

// A click on the main window's menu bar makes it the active window, the window system's
// answer coming once the menu is gone; where no window manager hands the keyboard on, it then
// stays there (a bar chosen that shows no box) and reaches no field. So does a click on the
// main window's own area around the screens (its background, its status bar). The screen at
// work, or the box over it, takes it back.
class QtHost::KeysToTheScreen : public QObject {
 public:
  KeysToTheScreen(QtHost& host, MainWindow& main) : QObject(&main), host_(host), main_(main) {
    main.installEventFilter(this);
    main.menuBar()->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && (watched == main_.menuBar() || watched == &main_)) {
      clicked_ = true;
      // No menu opens there: when the window system has handed the keyboard over already,
      // it comes back at once.
      if (watched == &main_ && main_.isActiveWindow() && !QApplication::activePopupWidget()) {
        clicked_ = false;
        handBack();
      }
    }
    const bool activated = watched == &main_ && event->type() == QEvent::WindowActivate;
    if (activated && clicked_ && !QApplication::activePopupWidget()) {
      clicked_ = false;
      handBack();
    }
    return false;
  }

 private:
  void handBack() {
    runtime::Screen* s = runtime::activeScreen();
    ScreenDialog* d = s && isOpen(s) ? host_.dialogFor(*s) : nullptr;
    if (!d || d->finished() || !d->interacting() || !d->isVisible()) return;
    QWidget* over = QApplication::activeModalWidget();
    (over ? over : d)->activateWindow();
  }
  QtHost& host_;
  MainWindow& main_;
  bool clicked_ = false;  // the menu bar was clicked since the main window last became active
};

QtHost::QtHost(MainWindow& main) : main_(main), keys_(new KeysToTheScreen(*this, main)) {}

QtHost::~QtHost() { delete keys_.data(); }

bool QtHost::isOpen(const runtime::Screen* screen) {
  const auto& open = runtime::openScreens();
  return std::find(open.begin(), open.end(), screen) != open.end();
}

ScreenDialog* QtHost::dialogFor(const runtime::Screen& screen) const {
  for (auto* d : stack_)
    if (&d->screen() == &screen) return d;
  return nullptr;
}

ScreenDialog::Clearance QtHost::clearance(const ScreenDialog& over, const QRect& about, const QRect& keyboard) const {
  ScreenDialog::Clearance c = over.clearance(about, keyboard);
  const auto top = std::find(stack_.begin(), stack_.end(), &over);
  if (top == stack_.end()) return c;
  c.values.clear();
  for (auto it = stack_.begin(); it != std::next(top); ++it) {
    QRegion above;
    for (auto up = std::next(it); up != std::next(top); ++up) above += (*up)->frameGeometry();
    for (const QRect& value : (*it)->valuesShown())
      if (const QRegion seen = QRegion(value).subtracted(above); !seen.isEmpty())
        c.values.push_back(seen.boundingRect());
  }
  return c;
}

ScreenDialog& QtHost::open(runtime::Screen& screen, bool comingUp) {
  // The first screen's window comes up with the main window's first picture: nothing waits.
  auto beneath = std::make_unique<DrawnAfter>(
      stack_.empty() ? std::vector<QWidget*>{} : std::vector<QWidget*>{stack_.back(), main_.menuBar(), main_.statusBar()});
  // The new window leaves in sight the field of the one beneath that it is about (a price
  // being checked, a code whose list it is) and where that one's keyboard is, and where the
  // screen has room, every value in sight beneath it. One that a list's header menu opens
  // (its export) is about the whole list: it stands centred.
  std::optional<ScreenDialog::Clearance> clear;
  // An event of the screen beneath opens this one: that window shows first what its model
  // holds by now (a record read in that event), as it does under a box.
  if (!stack_.empty()) stack_.back()->sync();
  if (!stack_.empty() && !stack_.back()->listMenuAtWork()) {
    clear = clearance(*stack_.back(), stack_.back()->subjectArea(), stack_.back()->keyboardArea());
    clear->aboutField = stack_.back()->screen().subjectNamed();
  }
  // Modal over the screens beneath; the main window's menu bar stays usable.
  if (!stack_.empty()) {
    // Disabling the window takes the keyboard away from it; what had it gets it back later.
    QWidget* focus = QApplication::focusWidget();
    coveredFocus_.push_back(focus && focus->window() == stack_.back() ? focus : nullptr);
    stack_.back()->setEnabled(false);
  }
  auto* dialog = new ScreenDialog(screen, &main_);
  beneath.release()->after(dialog);
  dialog->setComingUp(comingUp);
  if (autoClose_) dialog->installEventFilter(new CloseOncePainted(screen, dialog));
  stack_.push_back(dialog);
  // Opening a screen gives the main window the screen's icon (sent to the window system only
  // when it is another).
  if (const QIcon icon = dialog->windowIcon(); main_.windowIcon().cacheKey() != icon.cacheKey())
    main_.setWindowIcon(icon);
  // Over the main window, as much of it as the screen shows (its maximising may still be
  // on its way).
  QScreen* shown = main_.isVisible() ? main_.screen() : QGuiApplication::primaryScreen();
  QRect room = shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
  QRect area = main_.isVisible() ? main_.geometry() & room : room;
  if (area.isEmpty()) area = room;
  dialog->placeOver(area);
  dialog->show();
  dialog->placeOver(area);  // again, with the window system's frame known
  if (clear) dialog->keepClearOf(*clear);
  // The window's surface is made now, while the window system has nothing to draw, and not
  // at the first paint, where making it waits until the window system has drawn all it was
  // sent before: at the start, the whole first picture of the main window.
  // (The window may have made it already, at the size its kind last came to.)
  if (QBackingStore* surface = dialog->backingStore(); surface && surface->size() != dialog->size()) {
    settleSurface(*dialog);
    surface->resize(dialog->size());
  }
  dialog->raise();
  dialog->activateWindow();
  dialog->sync();
  return *dialog;
}

ScreenDialog* QtHost::windowFor(runtime::Screen& screen) {
  if (ScreenDialog* d = dialogFor(screen)) return d;
  if (screen.isClosed() || !isOpen(&screen)) return nullptr;
  ScreenDialog& d = open(screen, true);
  // The window system gives the new window the keyboard first, so that it cannot take it
  // back from a box shown over it right away (no user input is read meanwhile).
  QDeadlineTimer shown(500);
  while (!d.isActiveWindow() && !shown.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  return &d;
}

void QtHost::dismiss(runtime::Screen& screen) {
  auto it = std::find_if(stack_.begin(), stack_.end(),
                         [&](ScreenDialog* d) { return &d->screen() == &screen; });
  if (it == stack_.end()) return;
  ScreenDialog* dialog = *it;
  stack_.erase(it);
  dialog->hide();
  delete dialog;
  if (menuOwner_ == &screen) {
    main_.clearMenus();
    menuOwner_ = nullptr;
  }
  if (!stack_.empty()) {
    QPointer<QWidget> focus = coveredFocus_.empty() ? nullptr : coveredFocus_.back();
    if (!coveredFocus_.empty()) coveredFocus_.pop_back();
    stack_.back()->setEnabled(true);
    // Else the window would give it to its first control, which the screen would take for
    // the user's move there.
    const bool back = focus && focus->isVisible() && focus->isEnabled();
    if (back) stack_.back()->restoreFocus(focus);
    stack_.back()->activateWindow();
    // A cell editor closed meanwhile: the keyboard goes where the model has its focus.
    if (!back) stack_.back()->refocus();
  }
}

void QtHost::show(runtime::Screen& screen) {
  // Opened already when its activation showed a box: up now, the keyboard where the model
  // has its focus.
  ScreenDialog* early = dialogFor(screen);
  ScreenDialog& dialog = early ? *early : open(screen);
  if (early) {
    dialog.setComingUp(false);
    dialog.refocus();
  }
  QEventLoop loop;
  dialog.setLoop(&loop);
  if (!screen.isClosed() && !dialog.finished()) loop.exec();
  dialog.setLoop(nullptr);
  dismiss(screen);
}

void QtHost::refresh(runtime::Screen& screen) {
  ScreenDialog* dialog = dialogFor(screen);
  if (!dialog) return;
  // A screen that closed as it came up (its start refused it, after a box over its window):
  // its window goes with it, as no interaction of it will take it away.
  if (screen.isClosed() && dialog->comingUp()) return dismiss(screen);
  if (screen.isClosed()) dialog->finish();
  else dialog->sync();
}

void QtHost::armMenuTimer(runtime::Screen& screen, bool loaded) {
  // Every activation empties the bar, and the screen's pads come back 50 ms later; those a
  // panel loaded at its first activation are on it at once.
  if (loaded) {
    installMenu(screen);
  } else {
    main_.clearMenus();
    menuOwner_ = nullptr;
  }
  runtime::Screen* s = &screen;
  QTimer::singleShot(kMenuDelayMs, &main_, [this, s] {
    if (!isOpen(s) || s->isClosed() || runtime::activeScreen() != s) return;
    s->menuTimerFired();
    installMenu(*s);
  });
}

void QtHost::installMenu(runtime::Screen& screen) {
  runtime::Screen* s = &screen;
  main_.installMenu(
      screen.menuBar(),
      [this, s] {
        if (ScreenDialog* d = isOpen(s) ? dialogFor(*s) : nullptr) d->commitTyped();
      },
      [this, s] {
        if (isOpen(s)) refresh(*s);
      });
  menuOwner_ = s;
}

void QtHost::showHelp(runtime::Screen&, int topic) {
  lastHelp_ = topic;
  // The help file's viewer takes no topic from outside; the topic is kept. Without the
  // file, or a viewer for it, the user is told so instead of nothing happening.
  QString name = helpFile_.isEmpty() ? QStringLiteral("APPHLP.CHM") : QFileInfo(helpFile_).fileName();
  if (helpFile_.isEmpty() || !QFileInfo::exists(helpFile_))
    runtime::statusBar().setMessage(("No se encuentra el archivo de ayuda " + name).toStdString());
  else if (std::string error; !platform::openWithDesktop(helpFile_.toStdString(), error))
    runtime::statusBar().setMessage(("No se puede abrir el archivo de ayuda " + name).toStdString());
}

namespace {

// Work delivered as an event: after the events posted before it at its priority.
class Work : public QEvent {
 public:
  explicit Work(std::function<void()> task) : QEvent(kind()), task(std::move(task)) {}
  static QEvent::Type kind() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  std::function<void()> task;
};

class WorkRunner : public QObject {
 public:
  using QObject::QObject;
  bool event(QEvent* event) override {
    if (event->type() != Work::kind()) return QObject::event(event);
    static_cast<Work*>(event)->task();
    return true;
  }
};

WorkRunner& workRunner() {
  static QPointer<WorkRunner> runner;
  if (!runner) runner = new WorkRunner(QCoreApplication::instance());
  return *runner;
}

}  // namespace

void whenIdle(std::function<void()> task) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || !QCoreApplication::instance()) {
    task();
    return;
  }
  // At the loop's next turn, the work that asked for it done: posted behind what it posted,
  // a window's paint included (asked for at the lowest priority), as the lowest itself.
  auto heard = std::make_shared<QMetaObject::Connection>();
  *heard = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                            [heard, task = std::move(task)]() mutable {
                              QObject::disconnect(*heard);
                              QCoreApplication::postEvent(&workRunner(), new Work(std::move(task)),
                                                          Qt::LowEventPriority);
                            });
}

}  // namespace ui
