#include "app/sessionend.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace app {
namespace {

int pipeEnds[2] = {-1, -1};

// Only what is safe in a signal handler: one write, errno kept.
void onSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

void install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

void SessionEnd::listen() {
  if (pipeEnds[0] >= 0) return;
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipeEnds[0] = pipeEnds[1] = -1;
    return;
  }
  install(onSignal);
}

SessionEnd::SessionEnd(std::function<void()> quiet, std::function<void()> ending)
    : quiet_(std::move(quiet)), ending_(std::move(ending)) {
  listen();
  if (pipeEnds[0] < 0) return;
  // A byte written before it was made is still in the pipe: it is heard at the loop's first turn.
  notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { received(); });
}

SessionEnd::~SessionEnd() {
  if (!notifier_) return;
  install(SIG_DFL);
  delete notifier_;
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

void SessionEnd::received() {
  char bytes[16];
  while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
  // A box waiting for an answer would hold the end back: it is answered as by Esc, and the
  // screens close once its caller has gone on.
  quiet_();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->reject();
  QTimer::singleShot(0, this, [this] { ending_(); });
}

}  // namespace app
