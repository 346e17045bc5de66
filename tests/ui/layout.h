#pragma once
// Every screen of the program as the program opens it on the screen the test program was
// built for (tests/ui/screensize.cpp: 1024 by 768, 1280 by 800 or 1920 by 1080), in the font
// the program takes for that width; and the texts a field or a column holds as declared.
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/modules.h"
#include "db/schema.h"
#include "tests/ui/capitals.h"
#include "tests/ui/window.h"

namespace layouttest {

inline QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }

inline std::vector<std::string> screens() {
  app::registerModules();
  return runtime::registeredScreens();
}

inline std::vector<std::string> pickLists() {
  std::vector<std::string> lists;
  for (const auto& module : screens())
    if (runtime::makeScreen(module)->kind() == runtime::ScreenKind::PickList) lists.push_back(module);
  return lists;
}

inline std::vector<std::string> records() {
  std::vector<std::string> shown;
  for (const auto& module : screens())
    if (runtime::makeScreen(module)->kind() != runtime::ScreenKind::PickList) shown.push_back(module);
  return shown;
}

// Every name and description the database holds (each text of ten places or more that is no
// key) at its declared width in the font's widest letters; in words, as names are written.
inline void widenEveryName(testsupport::TestDatabase& db, bool inWords = false) {
  for (const db::TableDef& table : db::schema().tables())
    for (const db::ColumnDef& column : table.columns) {
      const bool key = std::find(table.key.begin(), table.key.end(), column.name) != table.key.end();
      if (key || column.spec.type != db::Type::Text || column.spec.width < 10) continue;
      const QString wide = inWords ? wideWords(column.spec.width) : wideText(column.spec.width);
      db.exec("UPDATE " + table.name + " SET " + column.name + " = '" + wide.toStdString() + "'");
    }
}

// A window as wide as the screen's room gives it (less the room its body's scroll bar would
// take, and the borders a window manager would draw).
inline bool roomWide(const ui::ScreenDialog& d, const ui::MainWindow& main) {
  return d.frameGeometry().width() + d.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16 >= main.workArea().width();
}

// The rows a list's view draws in its viewport, as drawn: each one's height, from the first in
// sight to the last wholly in sight.
inline std::vector<int> rowsDrawn(const QTableView& view) {
  std::vector<int> heights;
  const QHeaderView* rows = view.verticalHeader();
  for (int r = rows->logicalIndexAt(0); r >= 0 && r < view.model()->rowCount(); ++r) {
    if (rows->sectionViewportPosition(r) + rows->sectionSize(r) > view.viewport()->height()) break;
    if (!view.isRowHidden(r)) heights.push_back(rows->sectionSize(r));
  }
  return heights;
}

// The least capitals any text is drawn with, in pixels.
constexpr qreal kLeastCapitals = 10;

// The screens that open only on what their caller passes: the rows they need and the code.
struct Opening {
  const char* module;
  std::vector<const char*> rows;
  std::int64_t code;
};
// (One product for all that open on one, for a test that opens them all.)
inline const char* const kProduct = "INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_TIPET) VALUES (77, 'TORNILLO', 'N')";
inline const Opening kOpenings[] = {
    {"tprodmini", {kProduct}, 77},
    {"tprdold", {kProduct}, 77},
    {"wverprod", {kProduct}, 77},
    {"wfiltro", {"INSERT INTO MASTER (MastCod, MastDes) VALUES (5, 'MAESTRO')"}, 5},
};

// The program's screens as the program opens them.
class Program : public uitest::WindowTest {
 protected:
  void seed() override {
    app::registerModules();
    answerDefault_ = true;
    startAsTheProgram(screenSize().width());
  }
  // Opens the screen as its callers do, on the rows it needs, and runs body in its window;
  // the window is closed after it.
  void showing(const std::string& module, const std::function<void(ui::ScreenDialog&)>& body) {
    std::int64_t code = 0;
    runtime::Args args;
    for (const auto& o : kOpenings) {
      if (o.module != module) continue;
      for (const char* row : o.rows)
        if (inserted_.insert(row).second) db_->exec(row);
      code = o.code;
      args = {&code};
    }
    bool shown = false;
    whenShown(module, [&](ui::ScreenDialog& d) {
      shown = true;
      body(d);
      for (int i = 0; i < 6 && !d.finished(); ++i) press(Qt::Key_Escape);
      if (!d.finished()) d.screen().close();
    });
    runtime::call(module, args);
    EXPECT_TRUE(shown) << module << " was not shown";
  }
  // Where a widget stands in its window.
  static QRect at(const QWidget* w, const ui::ScreenDialog& d) {
    return w ? QRect(w->mapTo(&d, QPoint(0, 0)), w->size()) : QRect();
  }
  // The page a field stands on brought to the front, as the view shows it (the record is
  // not asked: a page's layout is looked at, not entered).
  static void front(ui::ScreenDialog& d, const runtime::Field& f) {
    if (f.page().empty() || !d.pages()) return;
    auto* stack = d.pages()->findChild<QStackedWidget*>();
    stack->setCurrentWidget(d.pages()->findChild<QWidget*>(QString::fromStdString("page:" + f.page())));
    QApplication::processEvents();
  }

 private:
  std::set<std::string> inserted_;
};

}  // namespace layouttest
