#pragma once
// Screens of a test's own in their real Qt windows, offscreen, over the program's main
// window: the body runs while a screen's window is up and active.
#include <gtest/gtest.h>

#include <QObject>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "runtime/call.h"
#include "runtime/screen.h"
#include "tests/ui/qtapp.h"
#include "ui/mainwindow.h"
#include "ui/qthost.h"
#include "ui/screendialog.h"

namespace uitest {

class FixtureWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    window_ = std::make_unique<ui::MainWindow>();
    window_->bindStatusBar();
    window_->show();
    host_ = std::make_unique<ui::QtHost>(*window_);
    runtime::setHost(host_.get());
  }
  void TearDown() override {
    runtime::setHost(nullptr);
    host_.reset();
    window_.reset();
  }

  // Opens the screen of class `className` through runtime::call(module) and runs the body
  // while its window is up; the screen is closed after it.
  template <class S>
  void whileShownAs(const char* module, const char* className,
                    const std::function<void(ui::ScreenDialog&, S&)>& body) {
    QObject guard;
    bool ran = false;
    QTimer::singleShot(0, &guard, [&] {
      auto* screen = static_cast<S*>(runtime::openScreen(className));
      ui::ScreenDialog* dialog = screen ? host_->dialogFor(*screen) : nullptr;
      if (!dialog) return;
      ran = true;
      dialog->activateWindow();
      EXPECT_TRUE(uitest::waitForActive(dialog));
      body(*dialog, *screen);
      if (!screen->isClosed()) screen->close();
    });
    runtime::call(module);
    EXPECT_TRUE(ran) << module << " was not shown";
  }

  std::unique_ptr<ui::MainWindow> window_;
  std::unique_ptr<ui::QtHost> host_;
};

}  // namespace uitest
