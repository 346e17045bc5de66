#pragma once
// The end of the desktop session (SIGTERM, SIGHUP: a logout, a shutdown) reaches the
// program through its event loop: the handler only writes a byte into a pipe, whose
// notifier then runs the session's end as Qt's own event.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace app {

class SessionEnd : public QObject {
 public:
  // The signals are caught from here on, before the application exists; one received
  // meanwhile is heard once a SessionEnd is made. Made by the constructor too.
  static void listen();
  // At each signal received, from the event loop: `quiet` at once (before any box waiting
  // is answered), then `ending` once the event that was at work has gone on.
  SessionEnd(std::function<void()> quiet, std::function<void()> ending);
  ~SessionEnd() override;
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

 private:
  void received();

  std::function<void()> quiet_, ending_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace app
