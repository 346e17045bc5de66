#pragma once
// The one QApplication of a Qt test program, offscreen: made on first use (not while the
// tests are listed) and ended after the last test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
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

}  // namespace uitest
