// A screen's new window comes up first, offscreen: the window it covers and the main window's
// bars are drawn again once it has been painted, its surface is made ahead at the size its
// kind last came to, a grid paints again only what changed once its window is up (a list's
// rows read again, its current cell's frame as the window comes to the front or goes behind
// another; a sub-grid at every redraw, since its cells show its fields), and the style draws
// a control with the one palette kept for its colours, whichever window it stands in.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCommonStyle>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/call.h"
#include "runtime/screen.h"
#include "runtime/statusbar.h"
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

// Drawn again, the covered window paints each of its widgets once at most, and each field,
// caption and button once, whatever ground they stand on (that of its fields is filled by the
// widget that holds them, which the window's own paint leaves out): none twice, none kept as
// it was before the window went grey.
TEST_F(NewWindow, EachWidgetOfTheWindowItCoversIsPaintedOnceWhenItIsDrawnAgain) {
  Plain under("wdebajo"), over("wencima");
  ui::ScreenDialog& covered = opened(under);
  uitest::untilIdle();
  struct Count : QObject {
    std::map<QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints[watched];
      return false;
    }
  } count;
  std::vector<QWidget*> shown;
  for (QWidget* w : covered.findChildren<QWidget*>())
    if (w->isVisible() && w->width() > 0 && w->height() > 0) shown.push_back(w);
  shown.push_back(&covered);
  for (QWidget* w : shown) w->installEventFilter(&count);
  ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [](QWidget* w) { return w->autoFillBackground(); }))
      << "no widget of the window fills its own ground";
  host_.open(over);
  ASSERT_TRUE(uitest::waitFor([&] { return covered.updatesEnabled(); }));
  uitest::untilIdle();
  for (QWidget* w : shown) {
    const bool leaf = std::none_of(shown.begin(), shown.end(), [w](QWidget* c) { return c->parentWidget() == w; });
    EXPECT_LE(count.paints[w], 1) << w->metaObject()->className() << " " << w->objectName().toStdString();
    if (leaf) {
      EXPECT_EQ(count.paints[w], 1) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
  }
  for (QWidget* w : shown) w->removeEventFilter(&count);
  host_.dismiss(over);
  host_.dismiss(under);
}

// A redraw the covered window asked for just before the new one came (a header's section left
// by the menu that opened it) and took while held does not keep it from being drawn again:
// what the window system uncovered meanwhile (that menu) is painted over.
TEST_F(NewWindow, AWindowCoveredWithARedrawPendingIsDrawnAgainAllTheSame) {
  Plain under("wdebajo"), over("wencima");
  ui::ScreenDialog& covered = opened(under);
  auto* field = covered.findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  field->update();
  host_.open(over);
  ASSERT_FALSE(covered.updatesEnabled());
  QCoreApplication::sendPostedEvents(&covered, QEvent::UpdateRequest);
  Painted painted;
  covered.installEventFilter(&painted);
  ASSERT_TRUE(uitest::waitFor([&] { return covered.updatesEnabled(); }));
  uitest::untilIdle();
  EXPECT_TRUE(painted.seen) << "never drawn again";
  covered.removeEventFilter(&painted);
  host_.dismiss(over);
  host_.dismiss(under);
}

// A window covered while a change of its still waits to be painted (a record cleared as the
// screen it opens comes up) paints that change, and every later one, once drawn again.
TEST_F(NewWindow, AChangeWaitingToBePaintedAsTheWindowIsCoveredIsPaintedAndSoIsWhatFollows) {
  Plain under("wdebajo"), over("wencima");
  ui::ScreenDialog& covered = opened(under);
  auto* name = qobject_cast<QLineEdit*>(covered.editorFor(under.field("Nombre")));
  ASSERT_NE(name, nullptr);
  Painted painted;
  name->installEventFilter(&painted);
  name->setText("ANTES");
  host_.open(over);
  ASSERT_TRUE(uitest::waitFor([&] { return covered.updatesEnabled(); }));
  uitest::untilIdle();
  host_.dismiss(over);
  uitest::untilIdle();
  EXPECT_TRUE(painted.seen) << "the change made before the window was covered";
  painted.seen = false;
  name->setText("DESPUES");
  EXPECT_TRUE(uitest::waitFor([&] { return painted.seen; })) << "a change made after it was drawn again";
  name->removeEventFilter(&painted);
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

// A screen that has closed draws nothing more in its window, whatever its close changed: the
// window goes once its loop ends.
TEST_F(NewWindow, AClosedScreensWindowIsNotDrawnAgain) {
  Plain closing("wcierra");
  ui::ScreenDialog& d = opened(closing);
  closing.requestClose();
  ASSERT_TRUE(d.finished());
  Painted painted;
  d.installEventFilter(&painted);
  for (QWidget* w : d.findChildren<QWidget*>()) {
    w->installEventFilter(&painted);
    w->update();
  }
  d.update();
  uitest::untilIdle();
  EXPECT_FALSE(painted.seen);
  for (QWidget* w : d.findChildren<QWidget*>()) w->removeEventFilter(&painted);
  d.removeEventFilter(&painted);
  host_.dismiss(closing);
}

runtime::ScreenInfo infoOf(const char* module, runtime::ScreenKind kind) {
  runtime::ScreenInfo i;
  i.module = module;
  i.className = std::string("C") + module;
  i.caption = module;
  i.programName = module;
  i.kind = kind;
  return i;
}

// A list of three rows, or a sub-grid of the same rows whose cells are two fields.
class WithGrid : public runtime::Screen {
 public:
  explicit WithGrid(bool editable)
      : runtime::Screen(infoOf(editable ? "wsubgrilla" : "wlista",
                               editable ? runtime::ScreenKind::Maintenance : runtime::ScreenKind::PickList)) {
    auto& code = addField("Cod", db::integer(3)).label("Código");
    auto& name = addField("Nom", db::text(10)).label("Nombre");
    auto& g = addGrid("SLISTA", {{" Código ", db::integer(3), "", 0}, {" Nombre ", db::text(10), "", 0}});
    for (int i = 1; i <= 3; ++i) g.append({std::int64_t{i}, std::string("FILA ") + std::to_string(i)});
    if (editable) {
      runtime::GridEditing e;
      e.cellField = [&code, &name](int c) { return c == 0 ? &code : c == 1 ? &name : nullptr; };
      g.setEditing(e);
    }
    grid_ = &g;
  }
  runtime::Grid& grid() { return *grid_; }

 private:
  runtime::Grid* grid_ = nullptr;
};

// The region each watched widget has painted since it was last asked.
struct PaintedRegions : QObject {
  std::map<QObject*, QRegion> painted;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted[watched] += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  void watch(QWidget* w) { w->installEventFilter(this); }
  QRegion take(QWidget* w) {
    QRegion r = painted[w];
    painted.erase(w);
    return r;
  }
};

// A screen's window with a grid, its grid's parts watched once it is up and in front.
class GridPaint : public NewWindow {
 protected:
  QTableView& opened(WithGrid& screen) {
    ui::ScreenDialog& d = host_.open(screen);
    EXPECT_TRUE(uitest::waitForActive(&d));
    QTableView* view = d.viewFor(screen.grid());
    EXPECT_NE(view, nullptr);
    uitest::untilIdle();
    for (QWidget* w : {view->viewport(), view->horizontalHeader()->viewport(), view->verticalHeader()->viewport()})
      regions_.watch(w);
    return *view;
  }
  // Waits until what was asked to be painted has been, and whatever else would be.
  static void painting() { uitest::untilIdle(); }
  PaintedRegions regions_;
};

// Another window in front, then the list's window again: its rows and captions stay as they
// were drawn, where an active window's colours are those of an inactive one, and only the
// current cell's frame is drawn again; where its colours change, the whole list is.
TEST_F(GridPaint, AListsWindowComingToTheFrontPaintsNoMoreThanWhatItsColoursChange) {
  struct Case {
    const char* what;
    bool inactiveColours;  // the selection drawn in other colours in a window behind
  };
  for (const Case& c : {Case{"the same colours", false}, Case{"other colours behind", true}}) {
    SCOPED_TRACE(c.what);
    WithGrid list(false);
    QTableView& view = opened(list);
    if (c.inactiveColours) {
      QPalette p = view.palette();
      p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::darkGray);
      view.setPalette(p);
      painting();
      regions_.take(view.viewport());
    }
    const QRect current = view.visualRect(view.currentIndex());
    ASSERT_TRUE(current.isValid());
    QWidget other;
    other.setWindowTitle("delante");
    other.show();
    other.activateWindow();
    ASSERT_TRUE(uitest::waitForActive(&other));
    painting();
    other.hide();
    view.window()->activateWindow();
    ASSERT_TRUE(uitest::waitForActive(view.window()));
    painting();
    const QRegion rows = regions_.take(view.viewport());
    const QRegion captions = regions_.take(view.horizontalHeader()->viewport()) +
                             regions_.take(view.verticalHeader()->viewport());
    if (c.inactiveColours) {
      EXPECT_TRUE(rows.contains(view.visualRect(view.model()->index(2, 1)))) << "the rows kept the colours behind";
      EXPECT_FALSE(captions.isEmpty()) << "the captions kept the colours behind";
    } else {
      EXPECT_FALSE(rows.isEmpty()) << "the current cell's frame was not drawn again";
      EXPECT_TRUE(rows.subtracted(QRegion(current)).isEmpty()) << "rows painted again: " << rows.boundingRect().height();
      EXPECT_TRUE(captions.isEmpty()) << "captions or row numbers painted again";
    }
    host_.dismiss(list);
  }
}

// A redraw of the window (its model's sync, after every key) paints a list's rows again only
// when they changed; a sub-grid's cells show its fields, which tell the view nothing, and are
// painted again at every redraw.
TEST_F(GridPaint, ARedrawPaintsAListsRowsOnlyWhenTheyChangedAndASubGridsAlways) {
  struct Case {
    const char* what;
    bool editable, appended;
    bool painted;
  };
  for (const Case& c : {Case{"a list as it was", false, false, false}, Case{"a list with a row more", false, true, true},
                        Case{"a sub-grid as it was", true, false, true}}) {
    SCOPED_TRACE(c.what);
    WithGrid screen(c.editable);
    QTableView& view = opened(screen);
    painting();
    regions_.take(view.viewport());
    if (c.appended) screen.grid().append({std::int64_t{4}, std::string("FILA 4")});
    host_.refresh(screen);
    painting();
    EXPECT_EQ(!regions_.take(view.viewport()).isEmpty(), c.painted);
    if (c.appended) {
      EXPECT_EQ(view.model()->rowCount(), 4);
    }
    host_.dismiss(screen);
  }
}

// The main window's menu bar, which a new screen empties, and its status bar, which its start
// writes to, are drawn again once a window that comes over another has been painted, and not
// before; the first screen's window comes up with the main window's first picture.
TEST_F(NewWindow, TheMainWindowsBarsAreDrawnAgainOnceAWindowOverAnotherHasBeenPainted) {
  window_.bindStatusBar();
  runtime::statusBar().setVisible(true);
  uitest::untilIdle();
  struct Case {
    const char* what;
    bool overAnother;
  };
  for (const Case& c : {Case{"the first screen", false}, Case{"a screen over another", true}}) {
    SCOPED_TRACE(c.what);
    Plain under("wdebajo");
    if (c.overAnother) opened(under);
    WithGrid list(false);
    ui::ScreenDialog& d = host_.open(list);
    for (QWidget* bar : {static_cast<QWidget*>(window_.menuBar()), static_cast<QWidget*>(window_.statusBar())})
      EXPECT_EQ(bar->updatesEnabled(), !c.overAnother) << bar->metaObject()->className();
    struct Seen : QObject {
      bool painted = false;
      bool eventFilter(QObject*, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        return false;
      }
    } seen;
    d.installEventFilter(&seen);
    ASSERT_TRUE(uitest::waitFor([&] { return seen.painted || window_.statusBar()->updatesEnabled(); }));
    if (c.overAnother) {
      EXPECT_TRUE(seen.painted) << "drawn again before the new window was painted";
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_.menuBar()->updatesEnabled());
    EXPECT_TRUE(window_.statusBar()->updatesEnabled());
    d.removeEventFilter(&seen);
    host_.dismiss(list);
    if (c.overAnother) host_.dismiss(under);
  }
  runtime::statusBar().setObserver({});
}

// Work put off until the program is idle runs once every event is handled and the window
// asked to be drawn has been drawn, not before; and once.
TEST(Idle, WorkPutOffUntilIdleRunsAfterTheWindowIsDrawn) {
  application();
  QWidget window;
  window.resize(200, 100);
  window.show();
  ASSERT_TRUE(uitest::waitForExposed(&window));
  uitest::untilIdle();
  Painted painted;
  window.installEventFilter(&painted);
  int runs = 0;
  bool drawnFirst = false;
  window.update();
  ui::whenIdle([&] {
    ++runs;
    drawnFirst = painted.seen;
  });
  EXPECT_EQ(runs, 0) << "at once, with the loop still to run";
  ASSERT_TRUE(uitest::waitFor([&] { return runs > 0; }));
  EXPECT_TRUE(drawnFirst);
  uitest::untilIdle();
  EXPECT_EQ(runs, 1);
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

// The main window taking the screen's room for its wallpaper has its surface at that size at
// once, read in while the first screen is built, not made at its first paint.
TEST(Surface, TheMainWindowTakingTheScreensRoomHasItsSurfaceAtThatSizeBeforeItsPaint) {
  application();
  ui::MainWindow window;
  window.resize(400, 300);
  window.show();
  window.showWallpaper(true);
  ASSERT_NE(window.backingStore(), nullptr);
  EXPECT_GT(window.width(), 400);
  EXPECT_EQ(window.backingStore()->size(), window.size());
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

// A base style that records the lines of the picture each drawing of a control paints on.
class LinesRecording : public QCommonStyle {
 public:
  void drawComplexControl(ComplexControl, const QStyleOptionComplex*, QPainter* painter, const QWidget*) const override {
    lines.push_back(painter->device()->height());
  }
  mutable std::vector<int> lines;
};

// Qt spreads a fill of 96 lines or more over a pool of threads and waits for them all, dozens
// of hand-overs for a list's scroll bar: a tall one is drawn a band of fewer lines at a time,
// the bands covering it, and it looks as drawn whole.
TEST(Style, ATallScrollBarIsDrawnInBandsOfFewLinesThatLookAsDrawnWhole) {
  application();
  QStyleOptionSlider o;
  o.rect = QRect(0, 0, 16, 500);
  o.orientation = Qt::Vertical;
  o.maximum = 100;
  o.sliderPosition = o.sliderValue = 30;
  o.pageStep = 10;
  o.subControls = QStyle::SC_All;
  o.state = QStyle::State_Enabled;
  o.palette = QApplication::palette();
  auto drawn = [&](const QStyle& by) {
    QImage image(o.rect.size(), QImage::Format_RGB32);
    image.fill(QColor(106, 134, 107));
    QPainter painter(&image);
    by.drawComplexControl(QStyle::CC_ScrollBar, &o, &painter);
    return image;
  };
  {
    ui::Style style;
    auto* base = new LinesRecording;
    style.setBaseStyle(base);
    drawn(style);
    int covered = 0;
    for (int lines : base->lines) {
      EXPECT_LT(lines, 96);
      covered += lines;
    }
    EXPECT_EQ(covered, o.rect.height());
  }
  ui::Style style;
  style.setBaseStyle(QStyleFactory::create("Fusion"));
  EXPECT_EQ(drawn(style), drawn(*style.baseStyle()));
  EXPECT_EQ(drawn(style), drawn(*style.baseStyle())) << "laid again from its pictures";
}

// Every list's window draws its scroll bar as the last list's did: a bar drawn as one before
// is laid from its pictures, and one that differs in anything drawn is drawn anew.
TEST(Style, AScrollBarDrawnAsOneBeforeIsLaidFromItsPictures) {
  application();
  ui::Style style;
  auto* base = new LinesRecording;
  style.setBaseStyle(base);
  QStyleOptionSlider o;
  o.rect = QRect(0, 0, 16, 500);
  o.orientation = Qt::Vertical;
  o.maximum = 100;
  o.pageStep = 10;
  o.subControls = QStyle::SC_All;
  o.state = QStyle::State_Enabled;
  QImage image(o.rect.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  auto drawings = [&] {
    base->lines.clear();
    style.drawComplexControl(QStyle::CC_ScrollBar, &o, &painter);
    return base->lines.size();
  };
  ASSERT_GT(drawings(), 0u);
  EXPECT_EQ(drawings(), 0u) << "the same bar again";
  o.sliderPosition = o.sliderValue = 30;
  EXPECT_GT(drawings(), 0u) << "its slider moved";
  o.palette.setColor(QPalette::Button, Qt::red);
  EXPECT_GT(drawings(), 0u) << "other colours";
}

}  // namespace
