#pragma once
// The one QApplication of a Qt test program, offscreen: made on first use (not while the
// tests are listed) and ended after the last test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <utility>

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
// by the event loop in a few of its turns, however loaded the machine; so a wait is bounded
// by turns, far more than a sound run takes (some ten seconds on an idle machine), and never
// by the clock, which a loaded machine runs past with the work still a turn away.
inline constexpr int kPatientTurns = 5000;
// One turn: what is pending delivered, then a short pause for the window system.
inline void turn() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QThread::msleep(2);
}
template <class Until>
bool waitFor(Until until, int turns = kPatientTurns) {
  for (int i = 0; i < turns; ++i) {
    if (until()) return true;
    turn();
  }
  return until();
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
