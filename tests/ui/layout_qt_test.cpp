// Every screen of the program on a 1280 by 800 screen, in the font the program takes for
// that width: its window fits the room the main window leaves it, title bar included, and
// its buttons are in sight without scrolling; what does not fit scrolls, the buttons not.
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include "app/modules.h"
#include "frame/startup/startup.h"
#include "runtime/statusbar.h"
#include "tests/ui/window.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;

const uitest::ScreenSize kScreen(kWidth, kHeight);

std::vector<std::string> screens() {
  app::registerModules();
  return runtime::registeredScreens();
}

// A title bar as a window manager draws one over a window, not counting the frame the
// platform already gives the window.
constexpr int kTitleBar = 30;

// The screens that open only on what their caller passes: the rows they need and the code.
struct Opening {
  const char* module;
  std::vector<const char*> rows;
  std::int64_t code;
};
const Opening kOpenings[] = {
    {"tprodmini", {"INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_TIPET) VALUES (77, 'TORNILLO', 'N')"}, 77},
    {"tprdold", {"INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (77, 'TORNILLO')"}, 77},
    {"wverprod", {"INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (77, 'TORNILLO')"}, 77},
    {"wfiltro", {"INSERT INTO MASTER (MastCod, MastDes) VALUES (5, 'MAESTRO')"}, 5},
};

class EveryWindow : public uitest::WindowTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void seed() override {
    app::registerModules();
    answerDefault_ = true;
    // As the program starts: its font for the screen's width, the main window over the
    // whole screen with its menu bar and status bar.
    QApplication::setFont(ui::mappedFont("MS Sans serif", frame::fontPointsForWidth(kWidth)));
    window_->showWallpaper(true);
    runtime::statusBar().setVisible(true);
    window_->layout()->activate();
    QApplication::processEvents();
  }
};

TEST_P(EveryWindow, FitsTheScreenWithItsButtonsInSight) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, kWidth, kHeight));
  const std::string module = GetParam();
  std::int64_t code = 0;
  runtime::Args args;
  for (const auto& o : kOpenings) {
    if (o.module != module) continue;
    for (const char* row : o.rows) db_->exec(row);
    code = o.code;
    args = {&code};
  }
  bool shown = false;
  whenShown(module, [&](ui::ScreenDialog& d) {
    shown = true;
    const QRect room = window_->workArea();
    EXPECT_LT(room.height(), kHeight - 40) << "under the menu bar, above the status bar";
    const QRect frame = d.frameGeometry();
    const int title = std::max(0, kTitleBar - (d.geometry().top() - frame.top()));
    EXPECT_TRUE(room.contains(frame)) << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
                                      << frame.y() << " in " << room.width() << "x" << room.height();
    EXPECT_LE(frame.height() + title, room.height()) << "with a title bar";
    // The window's own buttons: outside what scrolls, wholly in the window.
    for (const auto& b : d.screen().buttons()) {
      QPushButton* button = d.buttonFor(b.id);
      if (!b.page.empty() || !b.beside.empty() || !button || button->isHidden()) continue;
      SCOPED_TRACE(b.id);
      EXPECT_FALSE(d.scrollArea()->isAncestorOf(button)) << "scrolls with the fields";
      EXPECT_TRUE(d.rect().contains(QRect(button->mapTo(&d, QPoint(0, 0)), button->size())));
    }
    for (int i = 0; i < 6 && !d.finished(); ++i) press(Qt::Key_Escape);
    if (!d.finished()) d.screen().close();
  });
  runtime::call(module, args);
  EXPECT_TRUE(shown) << module << " was not shown";
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindow, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return info.param; });

}  // namespace
