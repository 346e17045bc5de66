/*
 * Loads, draws, combines and encodes pictures with Qt behind the shared ImageRef handle, where a
 * null handle stands for no picture and gives null, zero or an empty text.
 */
#include "platform/image.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

namespace platform {

class Image {
 public:
  explicit Image(QImage i) : image(std::move(i)) {}
  QImage image;
};

ImageRef loadImage(const std::string& path) {
  QImage img;
  if (!img.load(QString::fromStdString(path))) return nullptr;
  return std::make_shared<Image>(img.convertToFormat(QImage::Format_ARGB32));
}

ImageRef fallbackIcon() {
  // A grey framed square: visible on any background, plainly a placeholder.
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(QColor(96, 96, 96));
  p.setBrush(QColor(208, 208, 208));
  // The one-pixel outline adds to the size: columns and rows 2 to 13 are painted, leaving two
  // clear pixels on each side of the 16.
  p.drawRect(2, 2, 11, 11);
  p.end();
  return std::make_shared<Image>(img);
}

ImageRef overlayImages(const ImageRef& background, const ImageRef& foreground) {
  if (!background || !foreground) return nullptr;
  QImage img = background->image.copy();
  QPainter p(&img);
  // The foreground is scaled to the background's size: a 16 by 16 picture fills a 32 by 32 one.
  p.drawImage(QRect(QPoint(0, 0), img.size()), foreground->image);
  p.end();
  return std::make_shared<Image>(img);
}

int imageWidth(const ImageRef& i) { return i ? i->image.width() : 0; }
int imageHeight(const ImageRef& i) { return i ? i->image.height() : 0; }
unsigned pixel(const ImageRef& i, int x, int y) { return i ? i->image.pixel(x, y) : 0; }

std::string toPng(const ImageRef& i) {
  if (!i) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  i->image.save(&buffer, "PNG");
  return bytes.toStdString();
}

double screenDpi(bool horizontal) {
  // Screens are known only to a GUI application; without one, or without a primary screen, 96 is
  // the answer.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 96;
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return 96;
  return horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
}

}  // namespace platform
