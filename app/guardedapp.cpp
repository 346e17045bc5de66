#include "app/guardedapp.h"

#include <QMessageLogContext>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "db/ownfolder.h"
#include "runtime/errors.h"

namespace app {

namespace {

QtMessageHandler beforeStart = nullptr;

// Qt's lines while the application is made, held back: said once it is made, and never
// when the start fails, whose only line is the program's own.
struct Held {
  QtMsgType type;
  std::string category;
  QString text;
};
std::mutex heldMutex;
std::vector<Held> held;

void startMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    std::lock_guard lock(heldMutex);
    held.push_back({type, context.category ? context.category : "", text});
    return;
  }
  // Qt can only abort here: the program cannot show a window without a window system. The
  // way out runs no destructor, so what the process keeps of its own goes first.
  db::removeOwnFolders();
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

void DisplayRequired::made() {
  qInstallMessageHandler(beforeStart);
  std::vector<Held> said;
  {
    std::lock_guard lock(heldMutex);
    said.swap(held);
  }
  for (const Held& h : said) {
    const QMessageLogContext context(nullptr, 0, nullptr, h.category.empty() ? nullptr : h.category.c_str());
    qt_message_output(h.type, context, h.text);
  }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  // The innermost delivery catches: a modal window's own loop goes on after the error.
  bool result = false;
  runtime::runGuarded([&] { result = QApplication::notify(receiver, event); });
  return result;
}

}  // namespace app
