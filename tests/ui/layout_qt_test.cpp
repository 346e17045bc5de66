// Every screen of the program on a 1280 by 800 screen (and, built so, on a 1024 by 768 one),
// in the font the program takes for that width: its window fits the room the main window
// leaves it, title bar included, and its buttons are in sight without scrolling; what does
// not fit scrolls, the buttons not. Every pick list there shows each column's caption and
// text in its column, and all its columns in the list's view, filled with rows or not.
// Every other screen shows its fields, its pages' tabs and its grids' first rows without
// scrolling, its header above its form, in a font of 11 points or more on the larger screen.
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <iostream>
#include <limits>
#include <set>

#include "app/modules.h"
#include "frame/startup/startup.h"
#include "runtime/statusbar.h"
#include "tests/ui/window.h"

namespace {

#ifndef QUORVEL_LAYOUT_WIDTH
#define QUORVEL_LAYOUT_WIDTH 1280
#define QUORVEL_LAYOUT_HEIGHT 800
#endif
constexpr int kWidth = QUORVEL_LAYOUT_WIDTH, kHeight = QUORVEL_LAYOUT_HEIGHT;
// The least font a record is drawn in on a screen as wide as the larger one.
constexpr qreal kReadablePoints = 11;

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
// (One product for all that open on one, for a test that opens them all.)
const char* const kProduct = "INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_TIPET) VALUES (77, 'TORNILLO', 'N')";
const Opening kOpenings[] = {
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
    // As the program starts: its font for the screen's width, the main window over the
    // whole screen with its menu bar and status bar.
    QApplication::setFont(ui::mappedFont("MS Sans serif", frame::fontPointsForWidth(kWidth)));
    window_->showWallpaper(true);
    runtime::statusBar().setVisible(true);
    window_->layout()->activate();
    QApplication::processEvents();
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

class EveryWindow : public Program, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryWindow, FitsTheScreenWithItsButtonsInSight) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, kWidth, kHeight));
  showing(GetParam(), [&](ui::ScreenDialog& d) {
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
  });
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindow, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return info.param; });

// A text of up to this many places (a code, an abbreviation) shows whole in the widest
// capitals; a longer one, a description, in ordinary ones.
constexpr int kShortText = 15;
bool shortText(const runtime::GridColumn& column) {
  const int places = column.mask.empty() ? column.spec.width : static_cast<int>(column.mask.size());
  return column.spec.type == db::Type::Text && column.entries.empty() && places <= kShortText;
}

// The widest texts a column shows in full: a coded column's entries, a mask's places, a
// number's digits, a date, a short text's places in the widest capitals, "W" and "M", else a
// description's thirty capitals (or the field's fewer).
QStringList widestTexts(const runtime::GridColumn& column) {
  QString widest;
  for (const auto& e : column.entries)
    if (QString t = QString::fromStdString(e.caption); t.size() > widest.size()) widest = t;
  if (!widest.isEmpty()) return {widest};
  if (shortText(column)) {
    const int places = column.mask.empty() ? column.spec.width : static_cast<int>(column.mask.size());
    return {QString(places, 'W'), QString(places, 'M')};
  }
  if (!column.mask.empty()) {
    for (char c : column.mask) widest += c == '9' || c == '#' ? QChar('9') : std::isalpha(c) ? QChar('N') : QChar(c);
    return {widest};
  }
  switch (column.spec.type) {
    case db::Type::Integer: return {QString(column.spec.width, '9')};
    case db::Type::Decimal: return {QString(column.spec.width, '9') + "."};
    case db::Type::Date: return {"99/99/9999"};
    case db::Type::DateTime: return {"99/99/9999 99:99"};
    default: return {QString(std::min(column.spec.width, 30), 'N')};
  }
}

// The widest value of a column's declared width: a coded column's longest entry, a mask's
// places, a number's digits, a short text's widest capitals, else as many capitals as the
// text holds, up to a description's forty (a longer text may be cut to leave the columns
// after it in sight).
db::Value widestValue(const runtime::GridColumn& column) {
  if (!column.entries.empty()) {
    const runtime::Choice* widest = &column.entries.front();
    for (const auto& e : column.entries)
      if (e.caption.size() > widest->caption.size()) widest = &e;
    return widest->value;
  }
  int digits = column.spec.width - column.spec.scale;
  if (!column.mask.empty()) {
    digits = 0;
    for (char c : column.mask) digits += c == '9' || c == '#';
    digits -= column.spec.scale;
  }
  const int places = std::clamp(digits, 1, 18);
  switch (column.spec.type) {
    case db::Type::Integer: return std::stoll(std::string(places, '9'));
    case db::Type::Decimal:
      return *db::Decimal::parse(std::string(places, '9') + (column.spec.scale > 0 ? "." : "") +
                                 std::string(column.spec.scale, '9'));
    case db::Type::Date: return db::Date(2028, 12, 28);
    case db::Type::DateTime: return db::DateTime::of(2028, 12, 28, 23, 58);
    default: break;
  }
  int chars = column.spec.width;
  if (!column.mask.empty()) chars = static_cast<int>(column.mask.size());
  return std::string(std::clamp(chars, 1, 40), shortText(column) ? 'W' : 'N');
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
        if (column.hidden) continue;
        const int width = view->columnWidth(c);
        total += width;
        if (column.opensNarrow) continue;  // as narrow as designed until widened
        SCOPED_TRACE(column.caption);
        EXPECT_GE(width, view->horizontalHeader()->sectionSizeHint(c)) << "its caption";
        for (const QString& text : widestTexts(column))
          EXPECT_GE(width, metrics.horizontalAdvance(text) + 6) << text.toStdString();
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

// Filled beyond its window, so that its rows scroll: every column shows its caption and a value
// of its declared width (but one designed to open narrow), and nothing scrolls sideways.
TEST_P(EveryPickList, FilledShowsEachColumnsCaptionAndWidestValueWithoutSidewaysScroll) {
  showing(GetParam(), [&](ui::ScreenDialog& d) {
    for (auto& g : d.screen().grids()) {
      QTableView* view = d.viewFor(g);
      ASSERT_NE(view, nullptr);
      runtime::Grid::Row widest;
      for (const auto& column : g.columns()) widest.push_back(widestValue(column));
      for (int r = g.rowCount(); r < std::max(g.pageRows(), 10) * 3; ++r) g.append(widest);
      g.changed();
    }
    d.sync();
    QApplication::processEvents();
    for (const auto& g : d.screen().grids()) {
      QTableView* view = d.viewFor(g);
      SCOPED_TRACE(g.name());
      ASSERT_TRUE(view->verticalScrollBar()->isVisible()) << "rows enough to scroll";
      const QFontMetrics metrics = view->fontMetrics();
      int total = 0;
      for (int c = 0; c < static_cast<int>(g.columns().size()); ++c) {
        const auto& column = g.columns()[c];
        if (column.hidden) continue;
        const int width = view->columnWidth(c);
        total += width;
        if (column.opensNarrow) continue;
        SCOPED_TRACE(column.caption);
        const QString text = QString::fromStdString(g.shownText(c, widestValue(column)));
        EXPECT_GE(width, view->horizontalHeader()->sectionSizeHint(c)) << "its caption";
        EXPECT_GE(width, metrics.horizontalAdvance(text) + 6) << text.toStdString();
      }
      view->horizontalScrollBar()->setValue(0);
      EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0)
          << "columns " << total << " in a view of " << view->viewport()->width();
    }
    EXPECT_EQ(d.scrollArea()->horizontalScrollBar()->maximum(), 0) << "the window scrolls sideways";
  });
}

INSTANTIATE_TEST_SUITE_P(PickLists, EveryPickList, ::testing::ValuesIn(pickLists()),
                         [](const auto& info) { return info.param; });

std::vector<std::string> records() {
  std::vector<std::string> shown;
  for (const auto& module : screens())
    if (runtime::makeScreen(module)->kind() != runtime::ScreenKind::PickList) shown.push_back(module);
  return shown;
}

class EveryRecord : public EveryWindow {};

// A record, viewer or dialog shows its fields, its pages' tabs whole and the first rows of its
// grids together: nothing in its window scrolls. A maintenance screen's moves show their
// captions.
TEST_P(EveryRecord, ShowsFieldsTabsAndFirstGridRowsWithoutScrolling) {
  showing(GetParam(), [&](ui::ScreenDialog& d) {
    QApplication::processEvents();
    const QScrollArea* scroll = d.scrollArea();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0)
        << "fields " << d.scrollArea()->widget()->minimumSizeHint().height() << " high in "
        << scroll->viewport()->height();
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
        << "fields " << d.scrollArea()->widget()->minimumSizeHint().width() << " wide in "
        << scroll->viewport()->width();
    if (QTabWidget* pages = d.pages()) {
      const QTabBar* tabs = pages->tabBar();
      // Its size asks for every caption whole.
      EXPECT_LE(tabs->sizeHint().width(), tabs->width()) << "tabs " << tabs->sizeHint().width() << " wide in "
                                                          << tabs->width();
      EXPECT_LE(tabs->width(), pages->width());
    }
    // The moves of a maintenance screen show their captions.
    for (auto [id, text] : {std::pair{"Primero", "|<"}, {"Anterior", "<"}, {"Siguiente", ">"}, {"Ultimo", ">|"}}) {
      const QPushButton* button = d.buttonFor(id);
      if (!d.screen().isMaintenance() || !button || !button->isVisibleTo(&d)) continue;
      EXPECT_EQ(button->text().toStdString(), text) << id;
      EXPECT_TRUE(button->icon().isNull()) << id;
    }
    for (const auto& g : d.screen().grids()) {
      const QTableView* view = d.viewFor(g);
      if (!view || !view->isVisibleTo(&d)) continue;
      SCOPED_TRACE(g.name());
      const int rows = std::min(g.pageRows(), 3);
      EXPECT_GE(view->viewport()->height(), rows * view->verticalHeader()->defaultSectionSize())
          << "its first " << rows << " rows";
    }
  });
}

// The header's values, told by their tooltips: the company title and the user's.
bool inHeader(const runtime::Field& f) {
  for (const char* tip : {"Nombre de la Empresa", "Nombre de Usuario para Norv", "Nombre de la Estación de Trabajo",
                          "Sucursal Activa", "Fecha del Puesto"})
    if (f.tooltipText() == tip) return true;
  return false;
}

// The header's fields (the company title, the user's values) stand above every field of the
// form, whatever their place in the tab order.
TEST_P(EveryRecord, ShowsItsHeaderAboveItsForm) {
  showing(GetParam(), [&](ui::ScreenDialog& d) {
    QApplication::processEvents();
    int header = std::numeric_limits<int>::min(), form = std::numeric_limits<int>::max();
    for (const auto& f : d.screen().fields()) {
      const QWidget* w = d.editorFor(f);
      if (!w || !w->isVisibleTo(&d) || !d.scrollArea()->isAncestorOf(w)) continue;
      if (inHeader(f)) header = std::max(header, at(w, d).bottom());
      else form = std::min(form, at(w, d).top());
    }
    EXPECT_LE(header, form);
  });
}

INSTANTIATE_TEST_SUITE_P(Records, EveryRecord, ::testing::ValuesIn(records()),
                         [](const auto& info) { return info.param; });

// Every record, viewer and dialog in the font its window is drawn in, the smallest told: on
// the larger screen none below 11 points.
TEST_F(Program, EveryRecordsFontAndTheSmallest) {
  std::string smallestModule;
  qreal smallest = std::numeric_limits<qreal>::max();
  for (const auto& module : records()) {
    showing(module, [&](ui::ScreenDialog& d) {
      const qreal points = d.font().pointSizeF();
      if (points < smallest) smallest = points, smallestModule = module;
      if (kWidth >= 1280) {
        EXPECT_GE(points, kReadablePoints) << module;
      }
    });
  }
  std::cout << "smallest font on " << kWidth << "x" << kHeight << ": " << smallest << " points (" << smallestModule
            << ")\n";
  RecordProperty("smallest", smallestModule + " " + std::to_string(smallest));
}

// Values that stand on one line, in tab order, after the caption of the first: each
// imputation with its account and the account's name, the payment values, a code and its
// name (and its labour-ministry code); `close`: each right after the one before.
struct Line {
  const char* module;
  std::vector<const char*> fields;
  const char* caption;
  bool close;
};
const Line kLines[] = {
    {"tfamili", {"Com_imputa", "Com_Rubro", "Com_NRubro"}, "Compras/Stock", false},
    {"tfamili", {"Ven_Imputa", "Ven_Rubro", "Ven_NRubro"}, "Ventas", false},
    {"tfamili", {"Cst_Imputa", "Cst_Rubro", "Cst_NRubro"}, "Costo de Ventas", false},
    {"tfamili", {"Cmo_imputa", "Cmo_Rubro", "Cmo_NRubro"}, "Consumos", false},
    {"tfamipa", {"Cmo_imputa", "Cmo_Rubro", "Cmo_NRubro"}, "Consumos", false},
    {"tacrepa", {"PlazValor1", "PlazValor2", "PlazValor3"}, "Valores", true},
    {"ttruvcreed", {"PlazValor1", "PlazValor2", "PlazValor3"}, "Valores", true},
    {"tkdlacreed", {"PlazValor1", "PlazValor2", "PlazValor3"}, "Valores", true},
    {"tpdep", {"Cod_dep", "Des_dep"}, "Departamento", true},
    {"tploc", {"Cod_loc", "Des_loc", "LocMTSS"}, "Localidad", true},
    {"tppais", {"Cod_pais", "Des_pais"}, "País", true},
};

TEST_F(Program, ValuesStandOnOneLineAfterTheirCaption) {
  for (const Line& line : kLines) {
    SCOPED_TRACE(std::string(line.module) + " " + line.caption);
    showing(line.module, [&](ui::ScreenDialog& d) {
      front(d, d.screen().field(line.fields.front()));
      const QLabel* caption = nullptr;
      for (const QLabel* label : d.findChildren<QLabel*>())
        if (label->buddy() == d.editorFor(d.screen().field(line.fields.front()))) caption = label;
      ASSERT_NE(caption, nullptr);
      EXPECT_EQ(caption->text().trimmed().toStdString(), line.caption);
      QRect before = at(caption, d);
      for (const char* name : line.fields) {
        SCOPED_TRACE(name);
        const QRect value = at(d.editorFor(d.screen().field(name)), d);
        ASSERT_TRUE(value.isValid());
        EXPECT_NEAR(value.center().y(), before.center().y(), 2) << "on the caption's line";
        EXPECT_GT(value.left(), before.right());
        if (line.close && before != at(caption, d)) {
          EXPECT_LT(value.left() - before.right(), 24) << "right after";
        }
        before = value;
      }
    });
  }
}

// The family record keeps the family's own fields in one column, at each screen's size, the
// names and the master range's end on their codes' lines.
TEST_F(Program, TheFamilysOwnFieldsStandInOneColumn) {
  showing("tfamili", [&](ui::ScreenDialog& d) {
    auto place = [&](const char* name) { return at(d.editorFor(d.screen().field(name)), d); };
    const int left = place("Cod_famili").left();
    for (const char* name : {"FamiLiFiTe", "FamiDecima", "FamiMastPi", "FamiRango", "FamiPrdTes", "FamiProdIn"})
      EXPECT_EQ(place(name).left(), left) << name;
    for (auto [code, name] : {std::pair{"Cod_famili", "Des_famili"}, {"FamiMastPi", "FamiMastTe"},
                              {"FamiPrdTes", "FamiDPrdTe"}, {"FamiProdIn", "FamiProdNo"}}) {
      EXPECT_GT(place(name).left(), place(code).right()) << name;
      EXPECT_NEAR(place(name).center().y(), place(code).center().y(), 2) << name;
    }
  });
}

// A list with more rows than it reads at first shows its scroll bar at once: sixty-one
// suppliers, a page read as the keyboard enters the list.
TEST_F(Program, AListWithMoreRowsShowsItsScrollBar) {
  for (int n = 1; n <= 61; ++n)
    db_->exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (" + std::to_string(n) + ", 'PROVEEDOR " +
              std::to_string(n) + "')");
  showing("wselacre", [&](ui::ScreenDialog& d) {
    QTableView* view = d.viewFor(d.screen().grids().front());
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 4 && focus() != view; ++i) press(Qt::Key_Tab);
    ASSERT_EQ(focus(), view);
    QApplication::processEvents();
    EXPECT_GT(view->model()->rowCount(), 0);
    EXPECT_LT(view->model()->rowCount(), 61) << "a page read";
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
  });
}

}  // namespace
