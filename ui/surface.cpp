#include "ui/surface.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <map>
#include <system_error>
#include <thread>

namespace ui {
namespace {

constexpr qsizetype kPage = 4096;
// A smaller surface is read in by its first paint sooner than a thread starts.
constexpr qsizetype kLeastRead = 64 * kPage;

std::map<std::string, QSize>& sizes() {
  static std::map<std::string, QSize> known;
  return known;
}

// Reads a byte of each page, the last first (the paint starts at the top), until told to
// stop. It only reads: the window draws nothing into the surface before it has stopped.
class SurfaceReader : public QObject {
 public:
  SurfaceReader(QWidget& window, const uchar* bits, qsizetype bytes) : QObject(&window) {
    thread_ = std::thread([this, bits, bytes] {
      unsigned sum = 0;
      for (qsizetype at = bytes - 1; at >= 0 && !stop_.load(std::memory_order_relaxed); at -= kPage)
        sum += __atomic_load_n(bits + at, __ATOMIC_RELAXED);
      (void)sum;
    });
    window.installEventFilter(this);
    if (QWindow* shown = window.windowHandle()) shown->installEventFilter(this);
  }
  ~SurfaceReader() override { stop(); }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::UpdateRequest:
      case QEvent::Expose:
      case QEvent::Paint:
      case QEvent::Hide:
        stop();
        break;
      default:
        break;
    }
    return false;
  }
  void stop() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Reads the window's surface, made at its size, in on a thread of its own until its next paint.
void readIn(QWidget& window, QBackingStore& surface) {
  auto* image = dynamic_cast<QImage*>(surface.paintDevice());
  if (!image || image->isNull() || image->sizeInBytes() < kLeastRead) return;
  try {
    new SurfaceReader(window, image->constBits(), image->sizeInBytes());
  } catch (const std::system_error&) {
    // No thread to spare: the first paint reads it in.
  }
}

}  // namespace

void prepareSurface(QWidget& window, const std::string& kind) {
  const auto known = sizes().find(kind);
  if (known == sizes().end() || !window.isWindow() || window.testAttribute(Qt::WA_WState_Created)) return;
  window.resize(known->second);
  (void)window.winId();
  QBackingStore* surface = window.backingStore();
  if (!surface) return;
  surface->resize(known->second);
  readIn(window, *surface);
}

void readInSurface(QWidget& window) {
  QBackingStore* surface = window.isWindow() ? window.backingStore() : nullptr;
  if (!surface) return;
  settleSurface(window);
  if (surface->size() != window.size()) surface->resize(window.size());
  readIn(window, *surface);
}

void rememberSurface(const QWidget& window, const std::string& kind) { sizes()[kind] = window.size(); }

void settleSurface(QWidget& window) {
  for (QObject* child : window.children())
    if (auto* reader = dynamic_cast<SurfaceReader*>(child)) reader->stop();
}

}  // namespace ui
