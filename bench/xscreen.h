#pragma once
// The X display as a user meets it, for benchmarks that time a window from outside its
// program: top-level windows found by their title, keys pressed through the XTest extension
// (as a keyboard presses them), and a region of the screen read back through shared memory
// where the window system says it was drawn on (the DAMAGE extension), so that what it shows
// is watched until it stops changing. (Xlib's names stay in xscreen.cpp: its macros would
// clash with ours.)
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

inline double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A picture of a region: 32-bit pixels, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
  bool operator==(const Picture&) const = default;
  // As a PPM file, for a person to look at.
  void save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (std::uint32_t p : pixels) {
      const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
      out.write(rgb, 3);
    }
  }
};

void pause(double seconds);

class XScreen {
 public:
  XScreen();  // the display DISPLAY names; throws without one, XTest, MIT-SHM or DAMAGE
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  Rect screen() const;
  // The inside of the mapped top-level window so titled, in screen coordinates.
  std::optional<Rect> window(const std::string& title) const;
  // Waits until the window so titled is shown, or gone.
  Rect awaitWindow(const std::string& title, double seconds = 60) const;
  void awaitGone(const std::string& title, double seconds = 30) const;
  // The window so titled raised and given the keyboard, as a click on it would.
  void focus(const std::string& title) const;
  // A key as xdotool names it ("Return", "F4", "Escape", "alt+c"): the modifiers pressed,
  // the key pressed and released, the modifiers released. `pressed` runs just before the
  // key itself goes to the server.
  void key(const std::string& chord, const std::function<void()>& pressed = {}) const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// A region of the screen read back again and again, each time compared with the last. Its
// first read takes it whole; each later one only the parts drawn on since the read before,
// so that watching the whole screen does not keep the server copying it.
class RegionWatch {
 public:
  RegionWatch(const XScreen& screen, const Rect& region);
  ~RegionWatch();
  RegionWatch(const RegionWatch&) = delete;
  RegionWatch& operator=(const RegionWatch&) = delete;

  // Reads the region; true when it differs from what it last read.
  bool read();
  // Reads it whole; true when that differs from what the reads of its drawn parts made of it.
  bool readWhole();
  const Picture& picture() const { return last_; }
  const Rect& region() const { return region_; }

 private:
  struct Shared;
  // Takes the part of the region at (x, y) of that size into the picture; true when it differs.
  bool take(int x, int y, int width, int height);
  const XScreen& screen_;
  Rect region_;
  std::unique_ptr<Shared> shared_;
  Picture last_;
  bool whole_ = false;  // read whole once
};

// What a region showed after a key: when it first and last changed (seconds after the key)
// and how many of its reads found it changed.
struct Changes {
  double first = -1, last = -1;
  int changes = 0;
};

// Presses the key and reads the region every `every` seconds until it has not changed for
// `quiet` seconds; a region that never changes, or still changes after `most`, or that then
// shows other than what the reads of its drawn parts made of it, throws.
// `changed`, when given, is shown each picture that differs from the one before, and when.
using Seen = std::function<void(double seconds, const Picture&)>;
Changes watchAfterKey(const XScreen& screen, RegionWatch& watch, const std::string& key, const Seen& changed = {},
                      double every = 0.0003, double quiet = 1.0, double most = 20);

// Waits until the region has not changed for `quiet` seconds (what a window does after a key
// that is not timed).
void awaitStill(RegionWatch& watch, double quiet = 0.5, double most = 30);

}  // namespace bench
