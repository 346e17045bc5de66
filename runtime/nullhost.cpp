// The host in place while none is installed, and the host's default steps. They drive a
// screen, so they stand apart from the interface the screen itself sees (runtime/host.h).
#include "runtime/host.h"
#include "runtime/screen.h"

namespace runtime {
namespace {

// Runs the interaction headless: the screen stays until something closes it.
class NullHost : public Host {
 public:
  void show(Screen& s) override {
    if (!s.isClosed()) s.requestClose();
    if (!s.isClosed()) s.close();
  }
};
NullHost& nullHost() {
  static NullHost null;
  return null;
}
Host*& installed() {
  static Host* h = &nullHost();
  return h;
}

}  // namespace

void Host::armMenuTimer(Screen& screen, bool) { screen.menuTimerFired(); }

Host& host() { return *installed(); }
void setHost(Host* h) { installed() = h ? h : &nullHost(); }

}  // namespace runtime
