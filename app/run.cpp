// The program on its Qt main window. QUORVEL_AUTOCLOSE=1 closes each screen once it has
// been painted (a smoke run, and the start-up benchmark's end).
#include "app/run.h"

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <string_view>

#include "app/guardedapp.h"
#include "app/modules.h"
#include "app/qtshell.h"
#include "app/sessionend.h"
#include "db/connection.h"
#include "frame/library/auxiliary.h"
#include "frame/library/desktop.h"
#include "frame/startup/startup.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/errors.h"
#include "ui/mainwindow.h"
#include "ui/qtdesktop.h"
#include "ui/qtdialogs.h"
#include "ui/qthost.h"
#include "ui/style.h"
#include "ui/translation.h"

namespace app {

int run(int argc, char** argv, const std::function<void()>& registered) {
  // The database opens on a thread of its own, begun before anything else: the making of
  // the application (its platform plugin, its connection to the window system) and of the
  // main window go on meanwhile. A session that ends meanwhile is heard as at any time.
  // The locale is the one the application sets, set before the thread reads anything.
  std::setlocale(LC_ALL, "");
  app::SessionEnd::listen();
  frame::openDatabaseEarly();
  app::GuardedApplication application(argc, argv);
  // Qt's own texts (a field's menu, the file chooser, the print dialog) in Spanish, before
  // any of them is made; without the system's translation they stay in English.
  ui::installQtTranslation();
  // Heard from the first, so that a session that ends while the database opens ends the
  // run as at any other time. Nobody answers once it ends: no box is left waiting while the
  // screens close.
  app::SessionEnd sessionEnd([] { runtime::setDialogs(&frame::unattendedDialogs()); },
                             [] { frame::endSession(); });
  // The program ends when the label request screen closes, not with its last window.
  application.setQuitOnLastWindowClosed(false);
  QApplication::setStyle(new ui::Style);
  // The menu bars are the windows' own: none is offered to the desktop's global menu, whose
  // look-up on the session bus the start would wait for.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  // The windows are built in the font the start gives the main window, rather than built
  // in another and laid out again when it comes.
  const int points = frame::fontPointsForWidth(app::primaryScreenWidth());
  QApplication::setFont(ui::mappedFont(QString::fromLatin1(frame::kScreenFont), points));
  ui::MainWindow window;
  window.bindStatusBar();
  ui::QtHost host(window);
  ui::QtDialogs dialogs;
  ui::QtDesktop desktop;
  runtime::setHost(&host);
  runtime::setDialogs(&dialogs);
  frame::setDesktop(&desktop);
  ui::installProgressWindow(&window);
  if (const char* close = std::getenv("QUORVEL_AUTOCLOSE"); close && std::string_view(close) == "1")
    host.setAutoClose(true);

  // What a list's read left of the database session's settings for its next search is put
  // back once the program is idle: after the list is drawn, not on the way to it.
  db::onSettingsLeft([] {
    ui::whenIdle([] {
      // One that fails has shown why, and is tried again before the next statement.
      // Those held for a list's load that is to come are its to let go.
      if (db::Connection* c = db::defaultConnection(); c && !(c->leftSettings() && c->leftSettings()->held))
        (void)c->settle();
    });
  });

  app::registerModules();
  if (registered) registered();

  app::QtShell shell(window, host);
  int code = 1;
  try {
    code = frame::runProgram(shell);
  } catch (...) {
    // Outside any event (the start-up itself): shown before the program ends.
    runtime::reportError(std::current_exception());
  }
  frame::setProgressWindowHook(nullptr);
  db::onSettingsLeft(nullptr);
  frame::setDesktop(nullptr);
  runtime::setHost(nullptr);
  runtime::setDialogs(nullptr);
  return code;
}

}  // namespace app
