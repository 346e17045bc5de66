// Every screen of the program on a 1280 by 800 screen, in the font the program takes for
// that width: its window fits the room the main window leaves it, title bar included, and
// its buttons are in sight without scrolling; what does not fit scrolls, the buttons not.
// Every pick list there shows each column's caption and text in its column, and all its
// columns in the list's view.
#include <QGuiApplication>
#include <QHeaderView>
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

std::vector<std::string> pickLists() {
  std::vector<std::string> lists;
  for (const auto& module : screens())
    if (runtime::makeScreen(module)->kind() == runtime::ScreenKind::PickList) lists.push_back(module);
  return lists;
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

// The widest text a column shows in full: a coded column's entries, a mask's places, a
// number's digits, a date, else a description's thirty capitals (or the field's fewer).
QString widestText(const runtime::GridColumn& column) {
  QString widest;
  for (const auto& e : column.entries)
    if (QString t = QString::fromStdString(e.caption); t.size() > widest.size()) widest = t;
  if (!widest.isEmpty()) return widest;
  if (!column.mask.empty()) {
    for (char c : column.mask) widest += c == '9' || c == '#' ? QChar('9') : std::isalpha(c) ? QChar('N') : QChar(c);
    return widest;
  }
  switch (column.spec.type) {
    case db::Type::Integer: return QString(column.spec.width, '9');
    case db::Type::Decimal: return QString(column.spec.width, '9') + ".";
    case db::Type::Date: return "99/99/9999";
    case db::Type::DateTime: return "99/99/9999 99:99";
    default: return QString(std::min(column.spec.width, 30), 'N');
  }
}

class EveryPickList : public EveryWindow {};

TEST_P(EveryPickList, ShowsEachColumnsTextsAndAllItsColumns) {
  const std::string module = GetParam();
  bool shown = false;
  whenShown(module, [&](ui::ScreenDialog& d) {
    shown = true;
    for (const auto& g : d.screen().grids()) {
      QTableView* view = d.viewFor(g);
      ASSERT_NE(view, nullptr);
      const QFontMetrics metrics = view->fontMetrics();
      int total = 0;
      for (int c = 0; c < static_cast<int>(g.columns().size()); ++c) {
        const auto& column = g.columns()[c];
        if (column.hidden || column.width > 0) continue;  // a designed width is the design's
        SCOPED_TRACE(column.caption);
        const int width = view->columnWidth(c);
        total += width;
        EXPECT_GE(width, view->horizontalHeader()->sectionSizeHint(c)) << "its caption";
        EXPECT_GE(width, metrics.horizontalAdvance(widestText(column)) + 6) << widestText(column).toStdString();
      }
      view->horizontalScrollBar()->setValue(0);
      EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0)
          << "columns " << total << " in a view of " << view->viewport()->width();
    }
    for (int i = 0; i < 6 && !d.finished(); ++i) press(Qt::Key_Escape);
    if (!d.finished()) d.screen().close();
  });
  runtime::call(module);
  EXPECT_TRUE(shown) << module << " was not shown";
}

INSTANTIATE_TEST_SUITE_P(PickLists, EveryPickList, ::testing::ValuesIn(pickLists()),
                         [](const auto& info) { return info.param; });

}  // namespace
