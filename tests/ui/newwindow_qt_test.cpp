// A screen's new window comes up first, offscreen: the window it covers is drawn again once
// it has been painted, its surface is made ahead at the size its kind last came to, and the
// style draws a control with the one palette kept for its colours, whichever window it
// stands in.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCommonStyle>
#include <QPainter>
#include <QStyleOption>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/call.h"
#include "runtime/screen.h"
#include "tests/ui/qtapp.h"
#include "ui/mainwindow.h"
#include "ui/qthost.h"
#include "ui/screendialog.h"
#include "ui/style.h"
#include "ui/surface.h"

namespace {

using uitest::application;

class Plain : public runtime::Screen {
 public:
  explicit Plain(const char* module) : runtime::Screen(info(module)) {
    addField("Nombre", db::text(10)).label("Nombre");
  }

 private:
  static runtime::ScreenInfo info(const char* module) {
    runtime::ScreenInfo i;
    i.module = module;
    i.className = std::string("C") + module;
    i.caption = module;
    i.programName = module;
    i.kind = runtime::ScreenKind::Dialog;
    return i;
  }
};

// Whether a window has had a paint of its own.
struct Painted : QObject {
  bool seen = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) seen = true;
    return false;
  }
};

class NewWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::setHost(&host_);
    window_.show();
    ASSERT_TRUE(uitest::waitForExposed(&window_));
  }
  void TearDown() override { runtime::setHost(nullptr); }
  // Opens a screen's window and waits until it has been painted.
  ui::ScreenDialog& opened(runtime::Screen& screen) {
    Painted painted;
    ui::ScreenDialog& d = host_.open(screen);
    d.installEventFilter(&painted);
    EXPECT_TRUE(uitest::waitFor([&] { return painted.seen; }));
    d.removeEventFilter(&painted);
    QCoreApplication::processEvents();
    return d;
  }

  struct Started {
    Started() { application(); }
  } started_;
  ui::MainWindow window_;
  ui::QtHost host_{window_};
};

TEST_F(NewWindow, TheWindowItCoversIsDrawnAgainOnceItHasBeenPainted) {
  Plain under("wdebajo"), over("wencima");
  ui::ScreenDialog& covered = opened(under);
  ASSERT_TRUE(covered.updatesEnabled());
  Painted painted;
  ui::ScreenDialog& shown = host_.open(over);
  shown.installEventFilter(&painted);
  EXPECT_FALSE(covered.isEnabled());
  EXPECT_FALSE(covered.updatesEnabled());
  EXPECT_TRUE(window_.updatesEnabled());
  // Drawn again on the loop's turn after the new window's first paint, and not before it.
  ASSERT_TRUE(uitest::waitFor([&] { return painted.seen || covered.updatesEnabled(); }));
  EXPECT_TRUE(painted.seen) << "drawn again before the new window was painted";
  QCoreApplication::processEvents();
  EXPECT_TRUE(covered.updatesEnabled());
  host_.dismiss(over);
  EXPECT_TRUE(covered.isEnabled());
  host_.dismiss(under);
}

TEST_F(NewWindow, AWindowTakenAwayBeforeItsPaintHoldsNothingBeneath) {
  Plain under("wdebajo"), over("wencima");
  ui::ScreenDialog& covered = opened(under);
  host_.open(over);
  host_.dismiss(over);
  EXPECT_TRUE(covered.updatesEnabled());
  host_.dismiss(under);
}

// A window covered before it was ever on the screen has its first picture all the same.
TEST_F(NewWindow, AWindowCoveredBeforeItWasShownIsPaintedAllTheSame) {
  Plain under("wdebajo"), over("wencima");
  Painted first;
  ui::ScreenDialog& covered = host_.open(under);
  covered.installEventFilter(&first);
  opened(over);
  host_.dismiss(over);
  EXPECT_TRUE(uitest::waitFor([&] { return first.seen; })) << "never painted";
  host_.dismiss(under);
}

TEST(Surface, AWindowOfAKindSeenBeforeHasItsSurfaceAtThatSizeBeforeItIsShown) {
  application();
  {
    QWidget first;
    first.resize(700, 500);
    ui::rememberSurface(first, "visto");
  }
  QWidget seen, unseen;
  ui::prepareSurface(seen, "visto");
  ui::prepareSurface(unseen, "nuevo");
  ASSERT_NE(seen.backingStore(), nullptr);
  EXPECT_EQ(seen.backingStore()->size(), QSize(700, 500));
  EXPECT_EQ(seen.size(), QSize(700, 500));
  EXPECT_FALSE(unseen.testAttribute(Qt::WA_WState_Created)) << "a window of an unknown kind made ahead";
}

// A large surface is still being read when its window goes, or when the surface is made
// again at another size: its memory is gone only once the reading has ended.
TEST(Surface, ItsMemoryGoesOnlyOnceItIsNoLongerRead) {
  application();
  {
    QWidget large;
    large.resize(6000, 6000);
    ui::rememberSurface(large, "grande");
  }
  constexpr int kReadingMs = 2;  // the reading under way, far from its end
  for (int i = 0; i < 3; ++i) {
    auto gone = std::make_unique<QWidget>();
    ui::prepareSurface(*gone, "grande");
    QTest::qSleep(kReadingMs);
    gone.reset();
    QWidget remade;
    ui::prepareSurface(remade, "grande");
    ASSERT_NE(remade.backingStore(), nullptr);
    QTest::qSleep(kReadingMs);
    ui::settleSurface(remade);
    remade.backingStore()->resize(QSize(100, 100));
  }
}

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
