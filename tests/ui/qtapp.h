#pragma once
// The one QApplication of a Qt test program, offscreen: made on first use (not while the
// tests are listed) and ended after the last test.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "tests/support/patience.h"

namespace uitest {

class Application : public ::testing::Environment {
 public:
  static QApplication& get() {
    static int argc = 1;
    static char name[] = "ui_test";
    static char* argv[] = {name, nullptr};
    if (!app_) {
      qputenv("QT_QPA_PLATFORM", platform_);
      app_ = new QApplication(argc, argv);
    }
    return *app_;
  }
  // Before the first use: the offscreen platform with options ("offscreen:configfile=...").
  static void usePlatform(QByteArray platform) { platform_ = std::move(platform); }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  static inline QApplication* app_ = nullptr;
  static inline QByteArray platform_ = "offscreen";
};
inline const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Application);

inline QApplication& application() { return Application::get(); }

// What a test waits for in its windows (an activation, a paint, a menu coming up) is brought
// by an event of the loop, however loaded the machine: a wait sleeps in the loop until the
// next event comes and looks again, and gives up only past the tests' patience, a margin no
// load reaches (tests/support/patience.h).
template <class Until>
bool waitFor(Until until) {
  const QDeadlineTimer deadline(testsupport::kPatience);
  // Wakes the loop at the margin, should no event come at all.
  QTimer margin;
  margin.setSingleShot(true);
  margin.start(testsupport::kPatience);
  while (!until()) {
    if (deadline.hasExpired()) return until();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}
// Runs the loop until it has nothing left to do: every event posted and every window system
// event delivered, and with them what they bring about (a paint asked for, a redraw), however
// long the machine takes; then a look finds what was painted, and that nothing else was.
inline void untilIdle() {
  const QDeadlineTimer deadline(testsupport::kPatience);
  QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
  do {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } while (loop->processEvents(QEventLoop::AllEvents) && !deadline.hasExpired());
}
inline bool waitForActive(QWidget* w) { return waitFor([w] { return w->isActiveWindow(); }); }
inline bool waitForExposed(QWidget* w) {
  return waitFor([w] { return w->windowHandle() && w->windowHandle()->isExposed(); });
}

// The offscreen platform's one screen at a size of the test program's own, declared at
// namespace scope so that it is set before the application starts (which reads the file
// named); the file goes with the process.
class ScreenSize {
 public:
  ScreenSize(int width, int height)
      : path_(QDir::temp().filePath(QString("quorvel-screen-%1.json").arg(QCoreApplication::applicationPid()))) {
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly))
      file.write(QString(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2,)"
                         R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(width)
                     .arg(height)
                     .toUtf8());
    Application::usePlatform("offscreen:configfile=" + path_.toUtf8());
  }
  ~ScreenSize() { QFile::remove(path_); }
  ScreenSize(const ScreenSize&) = delete;
  ScreenSize& operator=(const ScreenSize&) = delete;

 private:
  QString path_;
};

}  // namespace uitest
