// quorvel: the back-office workstation. Starts without arguments in the label request
// program; QUORVEL_AUTOCLOSE=1 closes each screen as soon as it is shown (a smoke run).
#include <QApplication>
#include <cstdlib>
#include <string_view>

#include "app/qtshell.h"
#include "frame/startup/startup.h"
#include "labels/register.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/qthost.h"

#if defined(QUORVEL_HAVE_SERVICES) && __has_include("frame/services/services.h")
#include "frame/services/services.h"
#define QUORVEL_REGISTER_SERVICES 1
#endif
#if defined(QUORVEL_HAVE_ORIGINS) && __has_include("screens/origins/register.h")
#include "screens/origins/register.h"
#define QUORVEL_REGISTER_ORIGINS 1
#endif

namespace {

void registerModules() {
  labels::registerLabelScreens();
#ifdef QUORVEL_REGISTER_SERVICES
  frame::registerServices();
#endif
#ifdef QUORVEL_REGISTER_ORIGINS
  screens::registerOriginScreens();
#endif
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The program ends when the label request screen closes, not with its last window.
  application.setQuitOnLastWindowClosed(false);

  ui::MainWindow window;
  window.bindStatusBar();
  ui::QtHost host(window);
  ui::QtDialogs dialogs;
  runtime::setHost(&host);
  runtime::setDialogs(&dialogs);
  if (const char* close = std::getenv("QUORVEL_AUTOCLOSE"); close && std::string_view(close) == "1")
    host.setAutoClose(true);

  registerModules();

  app::QtShell shell(window, host);
  int code = frame::runProgram(shell);
  runtime::setHost(nullptr);
  runtime::setDialogs(nullptr);
  return code;
}
