// SIGTERM and SIGHUP reach the program as an event of its loop: first the quiet step, then,
// once a box left waiting has been answered, the end itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <string>
#include <vector>

#include "app/sessionend.h"
#include "tests/support/patience.h"

namespace {

TEST(SessionEnd, EachSignalEndsTheSessionFromTheEventLoopPastAWaitingBox) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "app_guard_test";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  // Received while the session's end is listened for (from the program's first moments)
  // but before its handler is made, as while the application is being made: heard once it is.
  struct Case {
    int signal;
    bool beforeMade;
  };
  for (const Case& c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGTERM, true}}) {
    SCOPED_TRACE(testing::Message() << c.signal << (c.beforeMade ? " before the handler was made" : ""));
    std::vector<std::string> steps;
    QEventLoop loop;
    QMessageBox box(QMessageBox::Warning, "Perfiles", "Los Porcentajes Deben Sumar 100", QMessageBox::Ok);
    if (c.beforeMade) {
      app::SessionEnd::listen();
      ASSERT_EQ(::raise(c.signal), 0);
    }
    app::SessionEnd end([&] { steps.push_back(box.isVisible() ? "quiet, box shown" : "quiet"); },
                        [&] {
                          steps.push_back(box.isVisible() ? "end, box shown" : "end");
                          loop.quit();
                        });
    box.open();
    if (!c.beforeMade) {
      ASSERT_EQ(::raise(c.signal), 0);
    }
    // The handler ran and returned; the program is still here and nothing ran yet.
    EXPECT_TRUE(steps.empty());
    // Until the end has run, or at most the tests' patience.
    QTimer::singleShot(testsupport::kPatience, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(steps, (std::vector<std::string>{"quiet, box shown", "end"}));
  }
}

}  // namespace
