// A screen's new window, offscreen: the style draws a control with the one palette kept
// for its colours, whichever window it stands in.
#include <gtest/gtest.h>

#include <QCommonStyle>
#include <QPainter>
#include <QStyleOption>
#include <functional>
#include <vector>

#include "tests/ui/qtapp.h"
#include "ui/style.h"

namespace {

using uitest::application;

// A base style that records the palette each control is drawn with.
class Recording : public QCommonStyle {
 public:
  void drawPrimitive(PrimitiveElement, const QStyleOption* option, QPainter*, const QWidget*) const override {
    keys.push_back(option->palette.cacheKey());
  }
  void drawControl(ControlElement, const QStyleOption* option, QPainter*, const QWidget*) const override {
    keys.push_back(option->palette.cacheKey());
  }
  void drawComplexControl(ComplexControl, const QStyleOptionComplex* option, QPainter*,
                          const QWidget*) const override {
    keys.push_back(option->palette.cacheKey());
  }
  mutable std::vector<qint64> keys;
};

TEST(Style, AControlIsDrawnWithThePaletteKeptForItsColours) {
  application();
  ui::Style style;
  auto* base = new Recording;
  style.setBaseStyle(base);
  QImage image(64, 64, QImage::Format_ARGB32);
  QPainter painter(&image);
  // Two windows' palettes of the same colours, each its own; and one of other colours.
  QPalette first(QColor(106, 134, 107)), second(QColor(106, 134, 107)), other(QColor(10, 20, 30));
  ASSERT_NE(first.cacheKey(), second.cacheKey());
  auto drawnWith = [&](const std::function<void(const QPalette&)>& draw) {
    base->keys.clear();
    for (const QPalette* p : {&first, &second, &other}) draw(*p);
    return base->keys;
  };
  struct Case {
    const char* what;
    std::function<void(const QPalette&)> draw;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"button", [&](const QPalette& p) {
         QStyleOptionButton o;
         o.palette = p;
         style.drawPrimitive(QStyle::PE_PanelButtonCommand, &o, &painter);
       }, true},
      {"header", [&](const QPalette& p) {
         QStyleOptionHeaderV2 o;
         o.palette = p;
         style.drawControl(QStyle::CE_HeaderSection, &o, &painter);
       }, true},
      {"list box", [&](const QPalette& p) {
         QStyleOptionComboBox o;
         o.palette = p;
         style.drawComplexControl(QStyle::CC_ComboBox, &o, &painter);
       }, true},
      {"line frame", [&](const QPalette& p) {
         QStyleOptionFrame o;
         o.palette = p;
         style.drawPrimitive(QStyle::PE_FrameLineEdit, &o, &painter);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<qint64> keys = drawnWith(c.draw);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0] == keys[1], c.kept);
    EXPECT_NE(keys[1], keys[2]);
    if (!c.kept) {
      EXPECT_EQ(keys[1], second.cacheKey());
    }
  }
}

}  // namespace
