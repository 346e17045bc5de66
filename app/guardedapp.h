#pragma once
// The program's QApplication: every event it delivers runs under the run-time error
// handler, so an error that no handler caught is shown (or retried) and the program goes
// on, instead of ending it with no word.
#include <QApplication>

namespace app {

// While the application is made: a window system that cannot be reached (no DISPLAY, or
// one that does not answer) ends the program with status 1 and its one line in Spanish,
// instead of Qt's lines in English and its abort. Qt's other lines meanwhile are said once
// the application is made.
class DisplayRequired {
 protected:
  DisplayRequired();
  ~DisplayRequired() = default;
  void made();  // the application exists: Qt's own handling again
};

class GuardedApplication : private DisplayRequired, public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) { made(); }
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace app
