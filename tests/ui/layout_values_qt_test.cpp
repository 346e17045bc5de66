// Every window of the program laid out from its declaration and the screen alone, on both
// backends: on the sample shop and again once every name and description it holds (the
// company title, the user, the branch, the products' descriptions...) fills its declared width
// in the font's widest letters and the status bar says something of its own, each window
// stands at the same place and size, in the same font, its fields where they were and its
// columns and rows as wide and high. On the larger screens every window is drawn in the
// program's font, on the smaller none with capitals under ten pixels; the product lists show
// their rows on one line, sixteen of them or more on a screen of 800 lines, every name of the
// shop whole; and the label list keeps its header's values and its count column whatever the
// header holds.
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <map>
#include <set>
#include <ostream>

#include "db/import.h"
#include "db/schema.h"
#include "runtime/statusbar.h"
#include "tests/ui/layout.h"

namespace {

using namespace layouttest;

// The sample shop, as `make demo` loads it.
void loadShop(db::Connection& connection) {
  std::vector<db::CsvFile> files;
  std::string error;
  ASSERT_TRUE(db::readCsvFolder(QUORVEL_SOURCE_DIR "/examples/shop", files, error)) << error;
  auto loaded = db::loadCsv(connection, files, db::LoadMode::Upsert);
  ASSERT_TRUE(loaded.ok()) << loaded.error;
}

// What a window's declaration and the screen make of it.
struct Shape {
  QRect frame;
  qreal points = 0;
  std::vector<std::pair<std::string, QRect>> fields;  // each field's widget and header value in the window
  std::vector<std::vector<int>> columns;              // each grid's columns' widths, then its rows' height
  bool operator==(const Shape&) const = default;
};

std::ostream& operator<<(std::ostream& os, const QRect& r) {
  return os << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
}

void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.frame << " in " << s.points << " points;";
  for (const auto& [name, at] : s.fields) *os << " " << name << " " << at;
  for (const auto& widths : s.columns) {
    *os << " [";
    for (int w : widths) *os << " " << w;
    *os << " ]";
  }
}

Shape shapeOf(const ui::ScreenDialog& d) {
  Shape s{d.frameGeometry(), d.font().pointSizeF(), {}, {}};
  auto place = [&](const std::string& name, const QWidget* w) {
    if (w && w->isVisibleTo(&d)) s.fields.emplace_back(name, QRect(w->mapTo(&d, QPoint(0, 0)), w->size()));
  };
  for (const auto& f : d.screen().fields()) place(f.name(), d.editorFor(f));
  for (const char* header : {"title", "userName", "workstation", "branchName", "date"})
    place(header, d.findChild<QLabel*>(header));
  for (const auto& g : d.screen().grids()) {
    const QTableView* view = d.viewFor(g);
    if (!view) continue;
    std::vector<int> widths;
    for (int c = 0; c < view->model()->columnCount(); ++c) widths.push_back(view->columnWidth(c));
    // Its rows as drawn: the highest in sight, and how many are.
    const std::vector<int> rows = rowsDrawn(*view);
    widths.push_back(rows.empty() ? view->verticalHeader()->defaultSectionSize() : *std::max_element(rows.begin(), rows.end()));
    s.columns.push_back(std::move(widths));
  }
  return s;
}

class OnTheShop : public Program, public ::testing::WithParamInterface<db::Backend> {
 protected:
  db::Backend backend() const override { return GetParam(); }
  void seed() override {
    Program::seed();
    loadShop(db_->conn());
  }
  // On the larger screens the program's own font; on the smaller, no text of the window with
  // capitals under ten pixels.
  static void readable(const ui::ScreenDialog& d) {
    if (screenSize().width() >= 1280) {
      EXPECT_EQ(d.font().pointSizeF(), QApplication::font().pointSizeF());
      return;
    }
    for (const QWidget* w : d.findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&d)) continue;
      EXPECT_GE(QFontMetricsF(w->font()).capHeight(), kLeastCapitals)
          << w->metaObject()->className() << " " << w->objectName().toStdString() << " in " << w->font().pointSizeF()
          << " points";
    }
  }
};

// What the status bar below the screens says as a window comes up: nothing, or its own words.
void say(const char* mode, const char* message) {
  runtime::statusBar().setMode(mode);
  runtime::statusBar().setLastingMessage(message);
}

TEST_P(OnTheShop, EveryWindowIsTheSameWhateverItShows) {
  std::map<std::string, Shape> shop;
  for (const auto& module : screens()) {
    SCOPED_TRACE(module);
    say("", "");
    showing(module, [&](ui::ScreenDialog& d) {
      QApplication::processEvents();
      shop[module] = shapeOf(d);
      readable(d);
    });
  }
  widenEveryName(*db_);
  for (const auto& module : screens()) {
    SCOPED_TRACE(module);
    say(" Modificar", "ÑANDÚ ÁGUILA");
    showing(module, [&](ui::ScreenDialog& d) {
      QApplication::processEvents();
      EXPECT_EQ(shapeOf(d), shop[module]);
      readable(d);
    });
  }
  say("", "");
}

// The room the screens are fitted in, under the menu bar and above the status bar, stays
// whatever the status bar says: nothing, a word, letters that stand higher.
TEST_F(Program, TheScreensRoomStaysWhateverTheStatusBarSays) {
  std::set<int> rooms;
  for (auto [mode, message] : {std::pair{"", ""}, {" Insertar", ""}, {"", "ÑANDÚ ÁGUILA"}, {" Modificar", "ALMACEN"}}) {
    say(mode, message);
    QApplication::processEvents();
    window_->layout()->activate();
    rooms.insert(window_->workArea().height());
  }
  say("", "");
  EXPECT_EQ(rooms.size(), 1u);
}

// The column of a list's grid with this caption (-1: none).
int columnOf(const QTableView& view, const QString& caption) {
  for (int c = 0; c < view.model()->columnCount(); ++c)
    if (view.model()->headerData(c, Qt::Horizontal).toString().trimmed() == caption) return c;
  return -1;
}

// The product lists show their rows on one line, as drawn, on a screen of 800 lines sixteen or
// more of them, and every product of the shop they list with its name whole; also as a user
// opens one, by "Seleccionar Productos"' Confirmar over the field the keyboard was in there;
// and still on one line once every name fills its declared width in words of the widest
// letters.
TEST_P(OnTheShop, TheProductListsShowSixteenRowsAndEveryNameWhole) {
  bool wide = false;
  auto judge = [&](ui::ScreenDialog& d) {
      QApplication::processEvents();
      const QTableView* view = d.viewFor(d.screen().grids().front());
      ASSERT_NE(view, nullptr);
      const std::vector<int> rows = rowsDrawn(*view);
      ASSERT_FALSE(rows.empty()) << "rows in sight";
      for (int height : rows) EXPECT_LT(height, 2 * view->fontMetrics().height()) << "rows of one line";
      if (screenSize().height() >= 800) {
        EXPECT_GE(rows.size(), 16u);
      }
      const int names = columnOf(*view, "Descripción");
      ASSERT_GE(names, 0);
      if (screenSize().width() < 1280 || wide) return;
      const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
      for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QString name = view->model()->index(r, names).data().toString();
        EXPECT_LE(view->fontMetrics().horizontalAdvance(name) + margins, view->columnWidth(names)) << name.toStdString();
      }
  };
  for (bool widened : {false, true}) {
    SCOPED_TRACE(widened ? "names of declared width in words of the widest letters" : "the shop's names");
    wide = widened;
    if (widened) widenEveryName(*db_, true);
    for (const char* module : {"wselprd2", "wselprd3", "wselprd5", "wselprdacr"}) {
      SCOPED_TRACE(module);
      showing(module, judge);
    }
    SCOPED_TRACE("by the selection's Confirmar");
    bool listed = false;
    showing("wselprod", [&](ui::ScreenDialog&) {
      whenShown("wselprd2", [&](ui::ScreenDialog& list) {
        listed = true;
        judge(list);
        press(Qt::Key_Escape);
      });
      press(Qt::Key_C, Qt::AltModifier);
    });
    EXPECT_TRUE(listed);
  }
}

// Whatever its header holds, the label list keeps its header's values wholly in its window
// and its count column whole in its view, which scrolls nothing sideways.
TEST_P(OnTheShop, TheLabelListKeepsItsHeaderValuesAndItsCountColumn) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "values of declared width in wide letters" : "the shop's");
    if (wide) widenEveryName(*db_);
    showing("wetiqvl", [&](ui::ScreenDialog& d) {
      QApplication::processEvents();
      for (const char* name : {"userName", "workstation", "branchName", "date"}) {
        const QLabel* value = d.findChild<QLabel*>(name);
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(d.rect().contains(QRect(value->mapTo(&d, QPoint(0, 0)), value->size()))) << name;
        EXPECT_FALSE(value->text().isEmpty()) << name;
        for (const QLabel* caption : d.findChildren<QLabel*>()) {
          if (caption->buddy() != value) continue;
          EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text())) << name;
        }
      }
      const QTableView* view = d.viewFor(d.screen().grids().front());
      ASSERT_NE(view, nullptr);
      const int count = columnOf(*view, "Cantidad de Etiquetas");
      ASSERT_GE(count, 0);
      EXPECT_GE(view->columnWidth(count), view->horizontalHeader()->sectionSizeHint(count)) << "its caption whole";
      EXPECT_LE(view->columnViewportPosition(count) + view->columnWidth(count), view->viewport()->width());
      EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
      EXPECT_EQ(d.scrollArea()->horizontalScrollBar()->maximum(), 0);
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, OnTheShop, ::testing::ValuesIn(testsupport::backends()), testsupport::backendName);

}  // namespace
