#include "ui/icons/icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

namespace ui {
namespace {

// Every drawing works on a 32 x 32 canvas.
using Drawing = std::function<void(QPainter&)>;

QPen pen(const QColor& c, qreal w = 2.5) {
  return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void arrow(QPainter& p, bool left, bool bar, bool twice) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 90, 160));
  auto triangle = [&](qreal tipX) {
    QPolygonF t;
    qreal baseX = left ? tipX + 10 : tipX - 10;
    t << QPointF(tipX, 16) << QPointF(baseX, 7) << QPointF(baseX, 25);
    p.drawPolygon(t);
  };
  if (left) {
    triangle(bar ? 10 : 8);
    if (twice) triangle(18);
    if (bar) p.drawRect(QRectF(5, 7, 3, 18));
  } else {
    triangle(bar ? 22 : 24);
    if (twice) triangle(14);
    if (bar) p.drawRect(QRectF(24, 7, 3, 18));
  }
}

void sheet(QPainter& p, const QColor& fill) {
  p.setPen(pen(QColor(70, 70, 70), 1.5));
  p.setBrush(fill);
  QPolygonF page;
  page << QPointF(7, 3) << QPointF(20, 3) << QPointF(26, 9) << QPointF(26, 29) << QPointF(7, 29);
  p.drawPolygon(page);
  p.drawLine(QPointF(20, 3), QPointF(20, 9));
  p.drawLine(QPointF(20, 9), QPointF(26, 9));
}

// A pencil across the canvas, its point at the bottom left.
void pencil(QPainter& p) {
  p.setPen(pen(QColor(90, 60, 20), 1.5));
  p.setBrush(QColor(240, 190, 60));
  p.drawPolygon(QPolygonF({QPointF(22, 4), QPointF(28, 10), QPointF(11, 27), QPointF(5, 21)}));
  p.setBrush(QColor(240, 220, 190));
  p.drawPolygon(QPolygonF({QPointF(5, 21), QPointF(11, 27), QPointF(3, 29)}));
}

// A printer with a sheet coming out.
void printer(QPainter& p) {
  p.setPen(pen(QColor(50, 50, 50), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 4, 14, 9));
  p.setBrush(QColor(150, 150, 160));
  p.drawRoundedRect(QRectF(4, 12, 24, 11), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 19, 14, 9));
  p.drawLine(QPointF(11, 23), QPointF(21, 23));
}

const std::map<std::string, Drawing, std::less<>>& drawings() {
  static const std::map<std::string, Drawing, std::less<>> d = {
      {"confirma",
       [](QPainter& p) {
         p.setPen(pen(QColor(30, 140, 50), 4));
         p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}));
       }},
      {"cerrar",
       [](QPainter& p) {
         // An open door.
         p.setPen(pen(QColor(90, 60, 30), 1.5));
         p.setBrush(QColor(230, 220, 200));
         p.drawRect(QRectF(8, 4, 16, 25));
         p.setBrush(QColor(160, 100, 50));
         QPolygonF door;
         door << QPointF(8, 4) << QPointF(18, 7) << QPointF(18, 31) << QPointF(8, 29);
         p.drawPolygon(door);
         p.setBrush(QColor(240, 200, 60));
         p.drawEllipse(QPointF(15.5, 18), 1.2, 1.2);
       }},
      {"eliminar",
       [](QPainter& p) {
         p.setPen(pen(QColor(190, 30, 30), 4));
         p.drawLine(QPointF(8, 8), QPointF(24, 24));
         p.drawLine(QPointF(24, 8), QPointF(8, 24));
       }},
      {"renovar",
       [](QPainter& p) {
         p.setPen(pen(QColor(30, 120, 60), 3));
         p.drawArc(QRectF(7, 7, 18, 18), 40 * 16, 280 * 16);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(30, 120, 60));
         p.drawPolygon(QPolygonF({QPointF(27, 4), QPointF(27, 13), QPointF(18, 11)}));
       }},
      {"ayuda",
       [](QPainter& p) {
         p.setPen(pen(QColor(30, 70, 150), 1.5));
         p.setBrush(QColor(220, 232, 250));
         p.drawEllipse(QRectF(3, 3, 26, 26));
         // The question mark drawn, not a font's: the start loads no bold face for it.
         QPainterPath hook;
         hook.moveTo(11.5, 12.5);
         hook.cubicTo(11.5, 7.5, 20.5, 7.5, 20.5, 12.5);
         hook.cubicTo(20.5, 15.5, 16, 15.5, 16, 19.5);
         p.setPen(pen(QColor(30, 70, 150), 3.2));
         p.setBrush(Qt::NoBrush);
         p.drawPath(hook);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(30, 70, 150));
         p.drawEllipse(QPointF(16, 24.2), 1.9, 1.9);
       }},
      {"agregar",
       [](QPainter& p) {
         p.setPen(pen(QColor(30, 140, 50), 5));
         p.drawLine(QPointF(16, 6), QPointF(16, 26));
         p.drawLine(QPointF(6, 16), QPointF(26, 16));
       }},
      {"primero", [](QPainter& p) { arrow(p, true, true, false); }},
      {"anterior", [](QPainter& p) { arrow(p, true, false, false); }},
      {"siguiente", [](QPainter& p) { arrow(p, false, false, false); }},
      {"ultimo", [](QPainter& p) { arrow(p, false, true, false); }},
      {"selecci1",
       [](QPainter& p) {
         // A magnifying glass over a list.
         p.setPen(pen(QColor(120, 120, 120), 1.5));
         for (int y : {8, 14, 20}) p.drawLine(QPointF(4, y), QPointF(14, y));
         p.setPen(pen(QColor(40, 40, 40), 2.5));
         p.setBrush(QColor(200, 225, 250, 160));
         p.drawEllipse(QRectF(11, 6, 13, 13));
         p.setPen(pen(QColor(40, 40, 40), 4));
         p.drawLine(QPointF(22, 18), QPointF(28, 27));
       }},
      {"pantalla",
       [](QPainter& p) {
         p.setPen(pen(QColor(50, 50, 50), 2));
         p.setBrush(QColor(120, 170, 220));
         p.drawRoundedRect(QRectF(4, 5, 24, 17), 2, 2);
         p.drawLine(QPointF(16, 22), QPointF(16, 26));
         p.drawLine(QPointF(10, 27), QPointF(22, 27));
       }},
      {"impresora", printer},
      {"imprimir", printer},
      {"modifica",
       [](QPainter& p) {
         // The item changed: a sheet with a pencil across it.
         sheet(p, QColor(255, 255, 255));
         p.save();
         p.translate(9, 9);
         p.scale(0.7, 0.7);
         pencil(p);
         p.restore();
       }},
      {"ver",
       [](QPainter& p) {
         // The item looked at: an eye.
         p.setPen(pen(QColor(40, 60, 90), 1.5));
         p.setBrush(Qt::white);
         QPainterPath eye;
         eye.moveTo(3, 16);
         eye.quadTo(16, 3, 29, 16);
         eye.quadTo(16, 29, 3, 16);
         p.drawPath(eye);
         p.setBrush(QColor(60, 110, 170));
         p.drawEllipse(QPointF(16, 16), 5, 5);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(20, 20, 30));
         p.drawEllipse(QPointF(16, 16), 2.2, 2.2);
       }},
      {"archivo",
       [](QPainter& p) {
         sheet(p, QColor(250, 245, 220));
         p.setPen(pen(QColor(120, 120, 120), 1.2));
         for (int y : {14, 18, 22}) p.drawLine(QPointF(10, y), QPointF(23, y));
       }},
      {"excel",
       [](QPainter& p) {
         sheet(p, QColor(225, 245, 225));
         p.setPen(pen(QColor(30, 120, 60), 1.2));
         for (int y : {13, 18, 23}) p.drawLine(QPointF(9, y), QPointF(24, y));
         for (int x : {13, 19}) p.drawLine(QPointF(x, 11), QPointF(x, 27));
       }},
      {"typer00c",
       [](QPainter& p) {
         // A shelf label with a price tag hole: the program's own mark.
         p.setPen(pen(QColor(90, 40, 60), 1.5));
         p.setBrush(QColor(250, 215, 90));
         QPolygonF tag;
         tag << QPointF(3, 10) << QPointF(10, 4) << QPointF(29, 4) << QPointF(29, 28)
             << QPointF(10, 28) << QPointF(3, 22);
         p.drawPolygon(tag);
         p.setBrush(Qt::white);
         p.drawEllipse(QPointF(9, 16), 2.2, 2.2);
         // The letter drawn, not a font's: the window's icon loads no bold face at the start.
         p.setPen(pen(QColor(90, 40, 60), 2.6));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QRectF(14.5, 9, 11, 13));
         p.drawLine(QPointF(21.5, 19), QPointF(25.5, 24));
       }},
      {"elegir",
       [](QPainter& p) {
         // An open folder: the file chooser.
         p.setPen(pen(QColor(120, 90, 20), 1.5));
         p.setBrush(QColor(230, 190, 80));
         p.drawRect(QRectF(4, 8, 22, 18));
         p.setBrush(QColor(250, 215, 110));
         QPolygonF flap;
         flap << QPointF(4, 26) << QPointF(9, 14) << QPointF(30, 14) << QPointF(26, 26);
         p.drawPolygon(flap);
       }},
      {"adv",
       [](QPainter& p) {
         // The dialogs' window icon: a notice.
         p.setPen(pen(QColor(150, 100, 0), 1.5));
         p.setBrush(QColor(250, 200, 40));
         p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(30, 28), QPointF(2, 28)}));
         p.setPen(pen(QColor(60, 40, 0), 3));
         p.drawLine(QPointF(16, 11), QPointF(16, 19));
         p.drawPoint(QPointF(16, 24));
       }},
      {"trn",
       [](QPainter& p) {
         // Maintenance screens: a record card.
         p.setPen(pen(QColor(60, 60, 90), 1.5));
         p.setBrush(QColor(235, 240, 250));
         p.drawRect(QRectF(4, 6, 24, 20));
         p.setPen(pen(QColor(90, 110, 160), 1.5));
         for (int y : {12, 17, 22}) p.drawLine(QPointF(8, y), QPointF(24, y));
       }},
      {"lapiz",
       [](QPainter& p) {
         // Pick lists: a pencil.
         pencil(p);
       }},
      {"work",
       [](QPainter& p) {
         // The label list panel: a list of labels.
         p.setPen(pen(QColor(70, 70, 70), 1.5));
         p.setBrush(QColor(250, 215, 90));
         for (int y : {4, 13, 22}) p.drawRoundedRect(QRectF(5, y, 22, 7), 2, 2);
       }},
      {"replicar",
       [](QPainter& p) {
         // One weight copied onto its siblings: a block and two shadows.
         p.setPen(pen(QColor(60, 60, 90), 1.5));
         for (int i : {2, 1, 0}) {
           p.setBrush(i ? QColor(200, 210, 230) : QColor(90, 120, 190));
           p.drawRect(QRectF(4 + i * 6, 4 + i * 6, 14, 14));
         }
       }},
      {"copiar",
       [](QPainter& p) {
         // One sheet copied onto another, an arrow between them.
         p.save();
         p.translate(-3, -2);
         p.scale(0.8, 0.8);
         sheet(p, QColor(255, 255, 255));
         p.restore();
         p.save();
         p.translate(8, 7);
         p.scale(0.75, 0.75);
         sheet(p, QColor(255, 245, 200));
         p.restore();
         p.setPen(pen(QColor(40, 90, 160), 2));
         p.drawLine(QPointF(9, 20), QPointF(15, 20));
         p.drawPolyline(QPolygonF({QPointF(12, 17), QPointF(15, 20), QPointF(12, 23)}));
       }},
      {"generar",
       [](QPainter& p) {
         // A sheet of lines made at once: the lines and a spark.
         sheet(p, QColor(255, 255, 255));
         p.setPen(pen(QColor(110, 110, 110), 1.5));
         for (int y : {13, 17, 21, 25}) p.drawLine(QPointF(10, y), QPointF(22, y));
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(230, 170, 20));
         QPolygonF star;
         for (int i = 0; i < 8; ++i) {
           const qreal r = i % 2 ? 2.5 : 6.5, a = i * 3.14159265 / 4;
           star << QPointF(24 + r * std::cos(a), 8 + r * std::sin(a));
         }
         p.drawPolygon(star);
       }},
      {"modelos",
       [](QPainter& p) {
         // A vehicle's models: a car seen from the side.
         p.setPen(pen(QColor(40, 40, 60), 1.5));
         p.setBrush(QColor(190, 60, 50));
         QPolygonF body;
         body << QPointF(3, 21) << QPointF(3, 15) << QPointF(10, 14) << QPointF(14, 8) << QPointF(23, 8)
              << QPointF(27, 14) << QPointF(29, 15) << QPointF(29, 21);
         p.drawPolygon(body);
         p.setBrush(QColor(40, 40, 40));
         p.drawEllipse(QRectF(7, 18, 7, 7));
         p.drawEllipse(QRectF(19, 18, 7, 7));
       }},
      {"lotes",
       [](QPainter& p) {
         // A product's extra bar codes: a label with its bars.
         p.setPen(pen(QColor(70, 70, 70), 1.2));
         p.setBrush(QColor(250, 250, 240));
         p.drawRect(QRectF(3, 6, 26, 20));
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(20, 20, 20));
         const qreal widths[] = {1.5, 1, 2.5, 1, 1.5, 3, 1, 2, 1, 1.5};
         qreal x = 6;
         for (qreal w : widths) {
           p.drawRect(QRectF(x, 9, w, 14));
           x += w + 1.2;
         }
       }},
      {"none",
       [](QPainter& p) {
         p.setPen(pen(QColor(130, 130, 130), 1.5));
         p.setBrush(QColor(225, 225, 225));
         p.drawRoundedRect(QRectF(6, 6, 20, 20), 3, 3);
       }},
  };
  return d;
}

}  // namespace

bool hasIcon(std::string_view key) { return key != "none" && drawings().count(key) > 0; }

namespace {

// The pixmap sizes an icon has, as it had when each was drawn ahead.
constexpr int kSides[] = {16, 24, 32, 48};

// An icon drawn at the first request of each size and mode, and kept: a screen names many
// pictures that are never shown, and each drawing was made at four sizes at every call.
class DrawnIcon : public QIconEngine {
 public:
  explicit DrawnIcon(const Drawing& drawing) : drawing_(drawing) {}

  QIconEngine* clone() const override { return new DrawnIcon(*this); }
  QString key() const override { return QStringLiteral("quorvel"); }
  bool isNull() override { return false; }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : kSides) sizes.push_back(QSize(side, side));
    return sizes;
  }

  // The nearest drawn side, no larger than asked for.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    QSize actual(nearestSide(size), nearestSide(size));
    if (actual.width() > size.width() || actual.height() > size.height())
      actual.scale(size, Qt::KeepAspectRatio);
    return actual;
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QSize actual = actualSize(size, mode, state);
    if (actual.isEmpty()) return {};
    const auto key = std::make_tuple(actual.width(), actual.height(), static_cast<int>(mode));
    if (auto it = made_.find(key); it != made_.end()) return it->second;
    QPixmap result = drawn(nearestSide(size));
    if (result.size() != actual) result = result.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QStyleOption option;
      option.palette = QApplication::palette();
      result = QApplication::style()->generatedIconPixmap(mode, result, &option);
    }
    made_.emplace(key, result);
    return result;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
  }

 private:
  // The smallest side that covers the size asked for, else the largest.
  static int nearestSide(const QSize& size) {
    const int asked = size.width() * size.height();
    for (int side : kSides)
      if (side * side >= asked) return side;
    return kSides[std::size(kSides) - 1];
  }

  QPixmap drawn(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    drawing_(p);
    p.end();
    return pixmap;
  }

  const Drawing& drawing_;
  std::map<std::tuple<int, int, int>, QPixmap> made_;
};

}  // namespace

QIcon icon(std::string_view key) {
  // One icon per key for the run: the copies share its drawn pixmaps.
  // Kept to the end of the process, past the application object.
  static auto* icons = new std::map<std::string, QIcon, std::less<>>;
  if (auto it = icons->find(key); it != icons->end()) return it->second;
  auto it = drawings().find(key);
  if (it == drawings().end()) it = drawings().find("none");
  return icons->emplace(std::string(key), QIcon(new DrawnIcon(it->second))).first->second;
}

namespace {

// One faint shelf label of the wallpaper at the device's pixel ratio, drawn once: each of its
// copies is a blend of these pixels, not a rounded outline filled again.
const QImage& shelfLabel(qreal ratio) {
  static QImage label;
  if (label.isNull() || label.devicePixelRatio() != ratio) {
    label = QImage(QSize(80, 44) * ratio, QImage::Format_ARGB32_Premultiplied);
    label.setDevicePixelRatio(ratio);
    label.fill(Qt::transparent);
    QPainter p(&label);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawRoundedRect(QRectF(0, 0, 80, 44), 6, 6);
  }
  return label;
}

}  // namespace

void paintWallpaper(QPainter& p, const QRect& area) {
  // Top to bottom, each line of one colour: filled as a plain colour is, where a slanted
  // gradient is worked out pixel by pixel (a third of the start's first paint).
  QLinearGradient sky(area.topLeft(), area.bottomLeft());
  sky.setColorAt(0, QColor(112, 96, 104));
  sky.setColorAt(1, QColor(60, 52, 58));
  // Band by band: Qt spreads a taller gradient fill over a pool of threads, and starting
  // them costs more than the fill.
  for (int y = area.top(); y <= area.bottom(); y += 64)
    p.fillRect(QRect(area.left(), y, area.width(), std::min(64, area.bottom() + 1 - y)), sky);
  // Rows of faint shelf labels, and the program's name.
  const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1;
  for (int y = area.top() + 40; y < area.bottom(); y += 90)
    for (int x = area.left() + ((y / 90) % 2) * 60; x < area.right(); x += 120) p.drawImage(x, y, shelfLabel(ratio));
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  // At most the largest size drawn from the glyph cache: a larger name is filled as a path,
  // over a pool of threads that take longer to start than the fill.
  f.setPixelSize(std::clamp(area.height() / 10, 24, 64));
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 255, 255, 70));
  p.drawText(area, Qt::AlignCenter, "Quorvel");
}

bool hasBanner(std::string_view key) { return key == "trns" || key == "bansupg"; }

namespace {

// A banner's ground: a band from dark on the left through `middle` (at `at`) to light.
void paintBand(QPainter& p, const QRect& area, QColor left, QColor middle, qreal at, QColor right) {
  QLinearGradient band(area.topLeft(), area.topRight());
  band.setColorAt(0, left);
  band.setColorAt(at, middle);
  band.setColorAt(1, right);
  p.fillRect(area, band);
  p.setRenderHint(QPainter::Antialiasing);
}

// "bansupg": the viewers' strip, slate going light, with a lens over a row of bars.
void paintViewerBanner(QPainter& p, const QRect& area) {
  paintBand(p, area, QColor(60, 66, 74), QColor(128, 138, 150), 0.55, QColor(200, 204, 210));
  const qreal h = area.height();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 90));
  const qreal widths[] = {1.5, 1, 2.5, 1, 1.5, 3, 1, 2, 1, 1.5, 2, 1};
  qreal x = area.left() + 12;
  for (qreal w : widths) {
    p.drawRect(QRectF(x, area.top() + h * 0.22, w * h / 16, h * 0.56));
    x += (w + 1.3) * h / 16;
  }
  const QRectF lens(area.left() + 12 + h * 0.9, area.top() + h * 0.14, h * 0.58, h * 0.58);
  p.setPen(QPen(QColor(255, 255, 255, 200), 2));
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawEllipse(lens);
  p.drawLine(lens.center() + QPointF(h * 0.2, h * 0.2), lens.center() + QPointF(h * 0.42, h * 0.42));
  p.setPen(QPen(QColor(30, 34, 40), 1));
  p.drawLine(area.bottomLeft(), area.bottomRight());
}

}  // namespace

void paintBanner(QPainter& p, const QRect& area, std::string_view key) {
  if (!hasBanner(key)) return;
  if (key == "bansupg") return paintViewerBanner(p, area);
  // "trns": the record screens' strip, a band of blue going light with a row of record
  // cards along it.
  paintBand(p, area, QColor(40, 70, 130), QColor(110, 150, 205), 0.6, QColor(226, 226, 226));
  const qreal h = area.height();
  for (int i = 0; i < 5; ++i) {
    QRectF card(area.left() + 10 + i * h * 1.1, area.top() + h * 0.2, h * 0.85, h * 0.6);
    p.setPen(QPen(QColor(255, 255, 255, 150 - i * 25), 1.2));
    p.setBrush(QColor(255, 255, 255, 60 - i * 10));
    p.drawRoundedRect(card, 2, 2);
    for (int line = 1; line <= 3; ++line) {
      qreal y = card.top() + card.height() * line / 4.0;
      p.drawLine(QPointF(card.left() + 4, y), QPointF(card.right() - 4, y));
    }
  }
  p.setPen(QPen(QColor(20, 40, 80), 1));
  p.drawLine(area.bottomLeft(), area.bottomRight());
}

}  // namespace ui
