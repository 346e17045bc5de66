#include "bench/xscreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <cstring>
#include <stdexcept>

namespace bench {

void pause(double seconds) {
  timespec t{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  nanosleep(&t, nullptr);
}

namespace {
// Windows come and go while the tree is walked: a request about one already gone finds nothing.
int ignored(Display*, XErrorEvent*) { return 0; }
}  // namespace

struct XScreen::Impl {
  Display* display = nullptr;
  Window root = 0;
  Atom netName = 0, utf8 = 0;

  std::string titleOf(Window w) const {
    std::string title;
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
      title.assign(reinterpret_cast<char*>(data), items);
      XFree(data);
    }
    if (title.empty()) {
      char* name = nullptr;
      if (XFetchName(display, w, &name) && name) {
        title = name;
        XFree(name);
      }
    }
    return title;
  }
  // The mapped top-level window so titled: a child of the root, or of the frame a window
  // manager puts around it.
  Window find(const std::string& title) const { return find(root, 0, title); }
  Window find(Window w, int depth, const std::string& title) const {
    Window r, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, w, &r, &parent, &children, &n)) return 0;
    std::vector<Window> all(children, children + n);
    if (children) XFree(children);
    for (Window c : all) {
      XWindowAttributes a;
      if (titleOf(c) == title && XGetWindowAttributes(display, c, &a) && a.map_state == IsViewable) return c;
      if (depth < 1)
        if (Window inside = find(c, depth + 1, title)) return inside;
    }
    return 0;
  }
};

XScreen::XScreen() : impl_(std::make_unique<Impl>()) {
  Impl& x = *impl_;
  XSetErrorHandler(ignored);
  x.display = XOpenDisplay(nullptr);
  if (!x.display) throw std::runtime_error("cannot open the X display: run under an X server (xvfb-run -a)");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x.display, &event, &error, &major, &minor))
    throw std::runtime_error("the X server has no XTest extension");
  if (!XShmQueryExtension(x.display)) throw std::runtime_error("the X server has no MIT-SHM extension");
  x.root = DefaultRootWindow(x.display);
  x.netName = XInternAtom(x.display, "_NET_WM_NAME", False);
  x.utf8 = XInternAtom(x.display, "UTF8_STRING", False);
}

XScreen::~XScreen() { XCloseDisplay(impl_->display); }

Rect XScreen::screen() const {
  Display* d = impl_->display;
  return {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

std::optional<Rect> XScreen::window(const std::string& title) const {
  Window w = impl_->find(title);
  XWindowAttributes a;
  if (!w || !XGetWindowAttributes(impl_->display, w, &a)) return std::nullopt;
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(impl_->display, w, impl_->root, 0, 0, &x, &y, &child);
  return Rect{x, y, a.width, a.height};
}

Rect XScreen::awaitWindow(const std::string& title, double seconds) const {
  for (const double until = now() + seconds; now() < until; pause(0.01))
    if (auto r = window(title)) return *r;
  throw std::runtime_error("no window \"" + title + "\" came up");
}

void XScreen::awaitGone(const std::string& title, double seconds) const {
  for (const double until = now() + seconds; now() < until; pause(0.01))
    if (!window(title)) return;
  throw std::runtime_error("the window \"" + title + "\" stayed");
}

void XScreen::focus(const std::string& title) const {
  Window w = impl_->find(title);
  if (!w) throw std::runtime_error("no window \"" + title + "\" to give the keyboard to");
  XRaiseWindow(impl_->display, w);
  XSetInputFocus(impl_->display, w, RevertToPointerRoot, CurrentTime);
  XSync(impl_->display, False);
}

void XScreen::key(const std::string& chord, const std::function<void()>& pressed) const {
  Display* d = impl_->display;
  std::vector<KeyCode> modifiers;
  std::string rest = chord;
  for (std::size_t plus; (plus = rest.find('+')) != std::string::npos; rest = rest.substr(plus + 1)) {
    const std::string m = rest.substr(0, plus);
    const KeySym sym = m == "alt" ? XK_Alt_L : m == "ctrl" ? XK_Control_L : m == "shift" ? XK_Shift_L : NoSymbol;
    if (sym == NoSymbol) throw std::runtime_error("unknown modifier " + m);
    modifiers.push_back(XKeysymToKeycode(d, sym));
  }
  const KeySym sym = XStringToKeysym(rest.c_str());
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
  if (!code) throw std::runtime_error("unknown key " + rest);
  for (KeyCode m : modifiers) XTestFakeKeyEvent(d, m, True, CurrentTime);
  XSync(d, False);
  if (pressed) pressed();
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XFlush(d);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) XTestFakeKeyEvent(d, *m, False, CurrentTime);
  XFlush(d);
}

struct RegionWatch::Shared {
  Display* display = nullptr;
  Window root = 0;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
};

RegionWatch::RegionWatch(const XScreen& screen, const Rect& region)
    : screen_(screen), region_(region), shared_(std::make_unique<Shared>()) {
  Shared& s = *shared_;
  s.display = screen.impl().display;
  s.root = screen.impl().root;
  const int n = DefaultScreen(s.display);
  s.image = XShmCreateImage(s.display, DefaultVisual(s.display, n), DefaultDepth(s.display, n), ZPixmap, nullptr,
                            &s.shm, region.width, region.height);
  if (!s.image || s.image->bits_per_pixel != 32) throw std::runtime_error("no 32-bit picture of the screen");
  s.shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(s.image->bytes_per_line) * s.image->height,
                       IPC_CREAT | 0600);
  if (s.shm.shmid < 0) throw std::runtime_error("no shared memory for the screen's picture");
  s.shm.shmaddr = s.image->data = static_cast<char*>(shmat(s.shm.shmid, nullptr, 0));
  s.shm.readOnly = False;
  XShmAttach(s.display, &s.shm);
  XSync(s.display, False);
  shmctl(s.shm.shmid, IPC_RMID, nullptr);  // gone once both sides have let go
  last_.width = region.width;
  last_.height = region.height;
  last_.pixels.resize(static_cast<std::size_t>(region.width) * region.height);
}

RegionWatch::~RegionWatch() {
  Shared& s = *shared_;
  XShmDetach(s.display, &s.shm);
  XSync(s.display, False);
  s.image->data = nullptr;
  XDestroyImage(s.image);
  shmdt(s.shm.shmaddr);
}

bool RegionWatch::read() {
  Shared& s = *shared_;
  if (!XShmGetImage(s.display, s.root, s.image, region_.x, region_.y, AllPlanes))
    throw std::runtime_error("cannot read the screen");
  bool changed = false;
  for (int y = 0; y < region_.height; ++y) {
    const char* row = s.image->data + static_cast<std::size_t>(y) * s.image->bytes_per_line;
    std::uint32_t* into = last_.pixels.data() + static_cast<std::size_t>(y) * region_.width;
    if (std::memcmp(row, into, sizeof(std::uint32_t) * region_.width) != 0) {
      std::memcpy(into, row, sizeof(std::uint32_t) * region_.width);
      changed = true;
    }
  }
  return changed;
}

Changes watchAfterKey(const XScreen& screen, RegionWatch& watch, const std::string& key, const Seen& changed,
                      double every, double quiet, double most) {
  watch.read();
  double start = 0;
  screen.key(key, [&] { start = now(); });
  Changes seen;
  for (double next = start;; next += every) {
    const double wait = next - now();
    if (wait > 0) pause(wait);
    const bool differs = watch.read();
    const double t = now() - start;
    if (differs) {
      if (seen.first < 0) seen.first = t;
      seen.last = t;
      ++seen.changes;
      if (changed) changed(t, watch.picture());
    }
    if (seen.last >= 0 && t - seen.last > quiet) return seen;
    if (t > most)
      throw std::runtime_error(seen.changes ? "the region still changed " + std::to_string(most) + " s after " + key
                                            : "the region never changed after " + key);
  }
}

void awaitStill(RegionWatch& watch, double quiet, double most) {
  const double start = now();
  double last = start;
  watch.read();
  while (now() - last < quiet) {
    pause(0.002);
    if (watch.read()) last = now();
    if (now() - start > most) throw std::runtime_error("the screen never came to rest");
  }
}

}  // namespace bench
