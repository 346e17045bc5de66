#include "ui/style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

namespace ui {
namespace {

// The base style's own icon, asked for at its first use.
class DeferredIcon : public QIconEngine {
 public:
  DeferredIcon(const QStyle* base, QStyle::StandardPixmap which) : base_(base), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return made().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return made().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return made().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return made().availableSizes(mode, state);
  }
  bool isNull() override { return made().isNull(); }
  QIconEngine* clone() const override { return new DeferredIcon(*this); }

 private:
  const QIcon& made() {
    if (!icon_) {
      const QStyle* style = base_ ? base_.data() : QApplication::style();
      icon_ = style->standardIcon(which_);
    }
    return *icon_;
  }

  QPointer<const QStyle> base_;
  QStyle::StandardPixmap which_;
  std::optional<QIcon> icon_;
};

// The platform's style keeps what it draws of a control under the identity of the palette
// drawn with, and the palette every widget of a new window carries is a new one, whatever its
// colours: each window drew its buttons, headers and list boxes anew. Drawn with the one
// palette kept for their colours, they are drawn once.
QPalette keptFor(const QPalette& palette) {
  constexpr std::size_t kMostKept = 64;
  static std::vector<QPalette> palettes;
  for (const QPalette& p : palettes)
    if (p == palette) {
      QPalette same = p;
      same.setCurrentColorGroup(palette.currentColorGroup());
      return same;
    }
  if (palettes.size() < kMostKept) palettes.push_back(palette);
  return palette;
}

// The option with the palette kept for its colours, in the first of the copies of its kind
// (the option itself when it is of none).
template <class... Options>
const QStyleOption* kept(const QStyleOption* option, Options&... copies) {
  const QStyleOption* made = nullptr;
  auto copy = [&](auto& into) {
    using Option = std::remove_reference_t<decltype(into)>;
    const auto* own = qstyleoption_cast<const Option*>(option);
    if (made || !own) return;
    into = *own;
    into.palette = keptFor(own->palette);
    made = &into;
  };
  (copy(copies), ...);
  return made ? made : option;
}

}  // namespace

void Style::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
  QStyleOptionButton button;
  QProxyStyle::drawPrimitive(element, element == PE_PanelButtonCommand ? kept(option, button) : option, painter,
                             widget);
}

void Style::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget) const {
  QStyleOptionHeaderV2 header;
  QStyleOptionHeader older;
  QProxyStyle::drawControl(element, element == CE_HeaderSection ? kept(option, header, older) : option, painter,
                           widget);
}

namespace {

// Fewer lines than Qt spreads a fill of over threads (96 and more).
constexpr int kBandLines = 64;

// What a scroll bar's picture is drawn from: its option's every field that the base style
// reads, the device's pixel ratio, and the ground of the list it scrolls.
struct BarDrawn {
  const QStyle* base = nullptr;
  QSize size;
  qreal ratio = 1;
  int orientation = 0, minimum = 0, maximum = 0, position = 0, value = 0, singleStep = 0, pageStep = 0;
  bool upsideDown = false;
  int state = 0, subControls = 0, activeSubControls = 0, direction = 0;
  QPalette palette;
  QColor ground;
  bool operator==(const BarDrawn&) const = default;
};

BarDrawn barDrawn(const QStyle* base, const QStyleOptionSlider& bar, qreal ratio, const QWidget* widget) {
  const QWidget* area = widget && widget->parentWidget() ? widget->parentWidget()->parentWidget() : nullptr;
  return {base,
          bar.rect.size(),
          ratio,
          bar.orientation,
          bar.minimum,
          bar.maximum,
          bar.sliderPosition,
          bar.sliderValue,
          bar.singleStep,
          bar.pageStep,
          bar.upsideDown,
          static_cast<int>(bar.state),
          static_cast<int>(bar.subControls),
          static_cast<int>(bar.activeSubControls),
          bar.direction,
          bar.palette,
          area ? area->palette().color(QPalette::Base) : QColor()};
}

}  // namespace

// The bands of the last scroll bars drawn: every list's window draws its bar as the last one
// of its kind did.
struct Style::Bars {
  std::vector<std::pair<BarDrawn, std::vector<QImage>>> drawn;
};

Style::Style() : bars_(std::make_unique<Bars>()) {}
Style::~Style() = default;

void Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const {
  QStyleOptionComboBox box;
  const QStyleOption* drawn = control == CC_ComboBox ? kept(option, box) : option;
  const auto draw = [&](QPainter* on) {
    QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(drawn), on, widget);
  };
  // A list's scroll bar is as tall as its rows: Qt spreads a fill over that many lines over a
  // pool of threads, which the paint then waits for (dozens of hand-overs for one bar, worse
  // on a busy machine). Drawn a band of lines at a time, each into a picture of its own that
  // is then laid over the bar, every fill stays on this thread, and the bar looks the same;
  // a bar drawn as one before is laid from its pictures.
  const QPaintDevice* device = painter->device();
  const qreal ratio = device ? device->devicePixelRatioF() : 1;
  const int band = std::max(1, kBandLines / static_cast<int>(std::ceil(ratio)));
  const QRect area = option->rect;
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar || area.height() <= band || !painter->transform().isIdentity())
    return draw(painter);
  auto& all = bars_->drawn;
  const BarDrawn key = barDrawn(baseStyle(), *bar, ratio, widget);
  auto known = std::find_if(all.begin(), all.end(), [&](const auto& b) { return b.first == key; });
  if (known == all.end()) {
    constexpr std::size_t kMostKept = 8;
    if (all.size() >= kMostKept) all.erase(all.begin());
    std::vector<QImage> bands;
    for (int y = area.top(); y <= area.bottom(); y += band) {
      QImage lines(QSize(area.width(), std::min(band, area.bottom() + 1 - y)) * ratio,
                   QImage::Format_ARGB32_Premultiplied);
      lines.setDevicePixelRatio(ratio);
      lines.fill(Qt::transparent);
      QPainter into(&lines);
      into.translate(-area.left(), -y);
      draw(&into);
      into.end();
      bands.push_back(std::move(lines));
    }
    known = all.insert(all.end(), {key, std::move(bands)});
  }
  int y = area.top();
  for (const QImage& lines : known->second) {
    painter->drawImage(area.left(), y, lines);
    y += band;
  }
}

QIcon Style::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
  if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
    return QIcon(new DeferredIcon(baseStyle(), which));
  return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace ui
