#include "app/guardedapp.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/errors.h"

namespace app {

namespace {

QtMessageHandler beforeStart = nullptr;

void startMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (beforeStart) beforeStart(type, context, text);
    return;
  }
  // Qt can only abort here: the program cannot show a window without a window system.
  const char* display = std::getenv("DISPLAY");
  if (display && *display)
    std::fprintf(stderr, "quorvel: no se puede abrir la pantalla %s: el programa necesita una sesión gráfica\n", display);
  else
    std::fprintf(stderr, "quorvel: no hay pantalla (DISPLAY no está definida): el programa necesita una sesión gráfica\n");
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

DisplayRequired::DisplayRequired() { beforeStart = qInstallMessageHandler(startMessage); }

void DisplayRequired::made() { qInstallMessageHandler(beforeStart); }

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  // The innermost delivery catches: a modal window's own loop goes on after the error.
  bool result = false;
  runtime::runGuarded([&] { result = QApplication::notify(receiver, event); });
  return result;
}

}  // namespace app
