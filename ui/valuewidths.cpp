// How wide a screen window's values are: a field's, a column's and a header value's places in
// the font's ordinary capitals or its digits, from what is declared and never from what is
// shown; a value wider than its places shows its start, and its tooltip tells it whole.
#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <map>

#include "ui/plaintext.h"
#include "ui/screenparts.h"

namespace ui::detail {

namespace {

// The mean advance of the capitals A to Z, measured once for each font.
qreal meanCapital(const QFont& font) {
  static std::map<QString, qreal> known;
  auto it = known.find(font.key());
  if (it == known.end())
    it = known.emplace(font.key(), QFontMetricsF(font).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26)
             .first;
  return it->second;
}

}  // namespace

qreal leastPoints(const QFont& font) {
  static std::map<QString, qreal> known;
  const QString key = font.family() + (font.bold() ? " bold" : "");
  auto it = known.find(key);
  if (it == known.end()) {
    QFont probe = font;
    qreal points = 1;
    for (probe.setPointSizeF(points); QFontMetricsF(probe).capHeight() < kLeastCapitals && points < 72;
         probe.setPointSizeF(++points)) {
    }
    it = known.emplace(key, points).first;
  }
  return std::min(it->second, font.pointSizeF());
}

int capitalsWidth(const QFont& font, int places) {
  return places <= 0 ? 0 : static_cast<int>(std::ceil(meanCapital(font) * places));
}

int shownWidth(const runtime::Field& f, const QFont& font) {
  const QFontMetrics m(font);
  const auto& spec = f.spec();
  const std::string& mask = f.maskText();
  // A picture's places: its digits as digits, its other characters as they are.
  auto picture = [&](std::string_view places) {
    QString shown;
    for (char c : places) shown += c == '9' || c == '#' ? QChar('9') : QChar(c);
    return m.horizontalAdvance(shown);
  };
  // A number takes a minus where its picture is signed or it has none: it has its place
  // before the digits; a picture without a sign holds its digits alone.
  const bool signs = mask.empty() || mask.front() == '-' || mask.front() == '+';
  const int minus = signs ? m.horizontalAdvance(QLatin1Char('-')) : 0;
  int width = 0;
  switch (spec.type) {
    case db::Type::Text:
      if (allNines(mask)) width = picture(std::string(f.textRoom(), '9'));
      else width = capitalsWidth(font, std::clamp(static_cast<int>(f.textRoom()), 1, kWidestLine));
      break;
    case db::Type::Integer: {
      std::string_view shape = mask;
      if (signs) shape.remove_prefix(mask.empty() ? 0 : 1);
      width = (shape.empty() ? picture(std::string(spec.width, '9')) : picture(shape)) + minus;
      break;
    }
    case db::Type::Decimal: {
      int whole = std::max(1, spec.width - spec.scale), decimals = spec.scale;
      if (!mask.empty()) {
        const auto point = mask.find('.');
        const auto upTo = point == std::string::npos ? mask.size() : point;
        whole = static_cast<int>(std::count(mask.begin(), mask.begin() + upTo, '9'));
        decimals = static_cast<int>(std::count(mask.begin() + upTo, mask.end(), '9'));
      }
      width = picture(std::string(std::max(1, whole), '9') + (decimals > 0 ? "." + std::string(decimals, '9') : "")) +
              minus;
      break;
    }
    case db::Type::Date:
      width = picture(mask == runtime::kShortDateMask ? mask : "99/99/9999");
      break;
    case db::Type::DateTime:
      width = picture("99/99/99 99:99");
      break;
  }
  // Room enough to click into, however few its places.
  return std::max(width, picture("9999"));
}

QString shownStart(const QFontMetrics& metrics, const QString& value, int room) {
  return metrics.elidedText(value, Qt::ElideRight, room);
}

QString wholeTip(const QString& tip, const QString& value, bool cut) {
  if (!cut || value.trimmed().isEmpty()) return tip;
  return plainTip(tip.isEmpty() ? value : tip + '\n' + value);
}

namespace {
// A framed label sets its text in by half an "x" on the side it stands against.
int insetOf(const QLabel& label) {
  return label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}
}  // namespace

// (As much air again on the other side.)
int ValueLabel::widthFor(int textWidth) const { return textWidth + (frameWidth() + margin() + insetOf(*this)) * 2 + 2; }

void ValueLabel::setWidths(int preferred, int least) {
  preferred_ = preferred;
  least_ = least < 0 ? preferred : least;
  setMinimumWidth(least_);
  setMaximumWidth(least < 0 ? preferred : QWIDGETSIZE_MAX);
  updateGeometry();
  showValue();
}

void ValueLabel::setValue(const QString& value) {
  if (value == value_) return;
  value_ = value;
  showValue();
}

void ValueLabel::setTip(const QString& tip) {
  tip_ = tip;
  showValue();
}

// Its height a line's, whatever it holds; its width what it asks for, never its text's.
QSize ValueLabel::sizeHint() const {
  return QSize(preferred_, fontMetrics().height() + frameWidth() * 2 + margin() * 2);
}

QSize ValueLabel::minimumSizeHint() const { return QSize(least_, sizeHint().height()); }

void ValueLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  showValue();
}

void ValueLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) showValue();
}

void ValueLabel::showValue() {
  // Before it is laid out, as wide as it asks.
  const int width = testAttribute(Qt::WA_Resized) ? this->width() : std::max(preferred_, minimumWidth());
  const int room = std::max(0, width - (frameWidth() + margin()) * 2 - insetOf(*this));
  const QString shown = shownStart(fontMetrics(), value_, room);
  cut_ = shown != value_;
  if (text() != shown) setText(shown);
  setToolTip(wholeTip(tip_, value_, cut_));
}

}  // namespace ui::detail
