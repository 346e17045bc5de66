// Opens the commercial-policy pick list in a real window on the program's own database, as a
// supplier record's F4 on its policy will, for trying the policy screen behind its "Agregar"
// from the keyboard while no road from the label screen reaches it. Not a test: run it
// under a display (Xvfb and xdotool) and look.
#include <QApplication>
#include <cstdint>

#include "app/modules.h"
#include "frame/startup/startup.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/qthost.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ui::MainWindow window;
  window.bindStatusBar();
  window.show();
  ui::QtHost host(window);
  ui::QtDialogs dialogs;
  runtime::setHost(&host);
  runtime::setDialogs(&dialogs);
  app::registerModules();
  if (!frame::ensureConnection()) return 1;
  std::int64_t code = 0;
  runtime::call("wselpoco", {&code});
  return 0;
}
