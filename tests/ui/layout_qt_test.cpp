// Every screen of the program on each screen size it is used on (1024 by 768, 1280 by 800,
// 1920 by 1080), in the font the program takes for that width: its window fits the room the
// main window leaves it, title bar included, and its buttons are in sight without scrolling;
// what does not fit scrolls, the buttons not. Every list there shows each column's caption
// and a value of its declared width in the font's ordinary capitals on one line, and all its
// columns in the list's view, filled with rows or not. Every other screen shows its fields,
// its pages' tabs and its grids' first rows without scrolling, its header above its form, in
// the program's font on the larger screens and in capitals no lower than ten pixels on the
// smaller.
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <algorithm>
#include <iostream>
#include <limits>
#include <map>

#include "tests/ui/layout.h"
#include "ui/screenparts.h"

namespace {

using namespace layouttest;

// A title bar as a window manager draws one over a window, not counting the frame the
// platform already gives the window.
constexpr int kTitleBar = 30;

class EveryWindow : public Program, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryWindow, FitsTheScreenWithItsButtonsInSight) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(QPoint(0, 0), screenSize()));
  showing(GetParam(), [&](ui::ScreenDialog& d) {
    const QRect room = window_->workArea();
    EXPECT_LT(room.height(), screenSize().height() - 40) << "under the menu bar, above the status bar";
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

// A text column's places: its mask's, else its width (no more than a line keeps room for).
int placesOf(const runtime::GridColumn& column) {
  const int places = column.mask.empty() ? column.spec.width : static_cast<int>(column.mask.size());
  return std::clamp(places, 1, ui::detail::kWidestLine);
}

// A description: a free text, which may give up places for the columns after it.
bool description(const runtime::GridColumn& column) {
  return column.spec.type == db::Type::Text && column.mask.empty() && column.entries.empty() && !column.opensNarrow;
}

// The values of a column's declared width: a coded column's longest entry, a mask's places, a
// number's digits, a date, a text's places in the font's ordinary capitals.
std::vector<db::Value> declaredValues(const runtime::GridColumn& column, const QFont& font) {
  if (!column.entries.empty()) {
    const runtime::Choice* widest = &column.entries.front();
    for (const auto& e : column.entries)
      if (e.caption.size() > widest->caption.size()) widest = &e;
    return {widest->value};
  }
  int digits = column.spec.width - column.spec.scale;
  if (!column.mask.empty()) {
    digits = 0;
    for (char c : column.mask) digits += c == '9' || c == '#';
    digits -= column.spec.scale;
  }
  const int places = std::clamp(digits, 1, 18);
  switch (column.spec.type) {
    case db::Type::Integer: return {std::stoll(std::string(places, '9'))};
    case db::Type::Decimal:
      return {*db::Decimal::parse(std::string(places, '9') + (column.spec.scale > 0 ? "." : "") +
                                  std::string(column.spec.scale, '9'))};
    case db::Type::Date: return {db::Date(2028, 12, 28)};
    case db::Type::DateTime: return {db::DateTime::of(2028, 12, 28, 23, 58)};
    default: break;
  }
  if (!column.mask.empty() && column.mask.find_first_not_of('9') == std::string::npos)
    return {std::string(placesOf(column), '9')};
  return {ordinaryText(font, placesOf(column)).toStdString()};
}

// The margins a view's items keep each side of their text.
int cellMargin(const QTableView& view) {
  return view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
}

// A cell's text shows whole on its one line.
bool showsWhole(const QTableView& view, int column, const QString& text) {
  return view.fontMetrics().horizontalAdvance(text) + 2 * cellMargin(view) <= view.columnWidth(column);
}

// A grid filled beyond its view with rows of its columns' declared values.
void fillDeclared(runtime::Grid& g, const QFont& font) {
  std::vector<std::vector<db::Value>> values;
  for (const auto& column : g.columns()) values.push_back(declaredValues(column, font));
  for (int r = g.rowCount(), n = 0; r < std::max(g.pageRows(), 10) * 3; ++r, ++n) {
    runtime::Grid::Row row;
    for (const auto& v : values) row.push_back(v[n % v.size()]);
    g.append(row);
  }
  g.changed();
}

// Every column of the grid shows its caption, and each value of its declared width whole on
// one line (but one designed to open narrow). A description that shows less gives up its
// places only in a window as wide as the screen's room, and keeps a few.
void showsEachColumn(const runtime::Grid& g, const QTableView& view, bool roomWide) {
  EXPECT_FALSE(view.wordWrap());
  for (int height : rowsDrawn(view)) EXPECT_LT(height, 2 * view.fontMetrics().height()) << "rows of one line, as drawn";
  for (int c = 0; c < static_cast<int>(g.columns().size()); ++c) {
    const auto& column = g.columns()[c];
    if (column.hidden || column.opensNarrow) continue;
    SCOPED_TRACE(column.caption);
    EXPECT_GE(view.columnWidth(c), view.horizontalHeader()->sectionSizeHint(c)) << "its caption";
    for (const db::Value& v : declaredValues(column, view.font())) {
      const QString text = QString::fromStdString(g.shownText(c, v));
      if (showsWhole(view, c, text)) continue;
      EXPECT_TRUE(description(column) && roomWide) << text.toStdString() << " in a column of " << view.columnWidth(c);
      EXPECT_TRUE(showsWhole(view, c, ordinaryText(view.font(), ui::detail::kLeastText)));
    }
  }
}

class EveryPickList : public EveryWindow {};

// Empty or filled beyond its window, so that its rows scroll: every column shows its caption
// and the values of its declared width whole on one line, and nothing scrolls sideways; a
// value wider than its column shows its start, ending in "…", and whole in its tooltip.
TEST_P(EveryPickList, ShowsEachColumnsDeclaredValueOnOneLineWithoutSidewaysScroll) {
  showing(GetParam(), [&](ui::ScreenDialog& d) {
    for (bool filled : {false, true}) {
      SCOPED_TRACE(filled ? "filled" : "empty");
      if (filled) {
        for (auto& g : d.screen().grids()) {
          ASSERT_NE(d.viewFor(g), nullptr);
          fillDeclared(g, d.viewFor(g)->font());
          runtime::Grid::Row wide;
          for (const auto& column : g.columns())
            wide.push_back(column.spec.type == db::Type::Text && column.entries.empty() && column.mask.empty()
                               ? db::Value(wideText(column.spec.width).toStdString())
                               : declaredValues(column, d.font()).front());
          g.append(wide);
          g.changed();
        }
        d.sync();
        QApplication::processEvents();
      }
      for (const auto& g : d.screen().grids()) {
        QTableView* view = d.viewFor(g);
        SCOPED_TRACE(g.name());
        if (filled) {
          ASSERT_TRUE(view->verticalScrollBar()->isVisible()) << "rows enough to scroll";
        }
        showsEachColumn(g, *view, roomWide(d, *window_));
        view->horizontalScrollBar()->setValue(0);
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "columns in a view of " << view->viewport()->width();
        if (!filled) continue;
        EXPECT_EQ(view->textElideMode(), Qt::ElideRight);
        const int last = view->model()->rowCount() - 1;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
          const auto& column = g.columns()[c];
          if (column.spec.type != db::Type::Text || !column.entries.empty() || !column.mask.empty() || column.hidden)
            continue;
          EXPECT_EQ(view->model()->index(last, c).data(Qt::ToolTipRole).toString(), wideText(column.spec.width))
              << column.caption;
        }
      }
      EXPECT_EQ(d.scrollArea()->horizontalScrollBar()->maximum(), 0) << "the window scrolls sideways";
    }
  });
}

// A list is drawn in the program's font, whatever the screen's size: its descriptions give up
// places before its font would.
TEST_P(EveryPickList, IsDrawnInTheProgramsFont) {
  showing(GetParam(), [&](ui::ScreenDialog& d) { EXPECT_EQ(d.font().pointSizeF(), QApplication::font().pointSizeF()); });
}

INSTANTIATE_TEST_SUITE_P(PickLists, EveryPickList, ::testing::ValuesIn(pickLists()),
                         [](const auto& info) { return info.param; });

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

// The values of a field's declared width: a number's nines (and its minus, where its picture
// has one), a date, a text's places in the font's ordinary capitals and then in its widest
// letters. None for a field shown as a choice, nor for the header's.
std::vector<db::Value> declaredValues(const runtime::Field& f, const QFont& font) {
  // (The company title stands in the header as the title row's own text; see below.)
  if (!f.choiceList().empty() || inHeader(f)) return {};
  const auto& spec = f.spec();
  const std::string& mask = f.maskText();
  const bool signedMask = !mask.empty() && mask.front() == '-';
  auto nines = [](std::size_t n) { return std::string(std::clamp<std::size_t>(n, 1, 18), '9'); };
  switch (spec.type) {
    case db::Type::Integer: {
      const std::size_t digits = mask.empty() ? spec.width : std::count(mask.begin(), mask.end(), '9');
      const std::int64_t n = std::stoll(nines(digits));
      return {signedMask ? -n : n};
    }
    case db::Type::Decimal: {
      std::size_t whole = std::max(1, spec.width - spec.scale), decimals = spec.scale;
      if (const auto point = mask.find('.'); !mask.empty()) {
        const auto upTo = point == std::string::npos ? mask.size() : point;
        whole = std::count(mask.begin(), mask.begin() + upTo, '9');
        decimals = std::count(mask.begin() + upTo, mask.end(), '9');
      }
      auto d = *db::Decimal::parse(nines(whole) + (decimals > 0 ? "." + std::string(decimals, '9') : ""));
      return {signedMask ? db::Decimal(0) - d : d};
    }
    case db::Type::Date: return {db::Date(2028, 12, 28)};
    case db::Type::DateTime: return {db::DateTime::of(2028, 12, 28, 23, 58)};
    case db::Type::Text: break;
  }
  const int places = mask.empty() ? spec.width : std::min<int>(static_cast<int>(mask.size()), spec.width);
  if (!mask.empty() && mask.find_first_not_of('9') == std::string::npos) return {nines(places)};
  return {ordinaryText(font, places).toStdString(), wideText(places).toStdString()};
}

// The places a text field's line keeps where its window has less room: a text only shown keeps
// a few, one typed into more.
int leastPlaces(const runtime::Field& f) {
  return f.isDisplayOnly() ? ui::detail::kLeastText : ui::detail::kLeastLine;
}

// A line that shows its text from its first character: nothing of it scrolled away on the left.
bool showsStart(QLineEdit& line) {
  line.grab();  // as drawn: where the line has scrolled its text
  return line.cursorPositionAt(QPoint(line.contentsRect().left() + 1, line.height() / 2)) == 0;
}

// A line that shows its whole text: with the cursor after its last character, as typing there
// leaves it, nothing is scrolled away.
bool showsWhole(QLineEdit& line) {
  const int at = line.cursorPosition();
  line.setCursorPosition(line.text().size());
  const bool whole = showsStart(line);
  line.setCursorPosition(at);
  return whole;
}

// Every field of the record, filled with the values of its declared width in the font's
// ordinary capitals, shows each whole from its start (a text longer than a line holds shows its
// start; one of many places keeps a good part of them, giving up the rest only in a window as
// wide as the screen's room); filled with its widest letters, a text shows its start, and
// whole in its tooltip. The record still shows without scrolling.
TEST_P(EveryRecord, ShowsEachFieldsDeclaredValueWholeAndAWiderOnesStart) {
  showing(GetParam(), [&](ui::ScreenDialog& d) {
    auto& fields = d.screen().fields();
    for (std::size_t turn : {0u, 1u}) {
      SCOPED_TRACE(turn == 0 ? "ordinary capitals" : "widest letters");
      for (auto& f : fields)
        if (auto values = declaredValues(f, d.font()); !values.empty()) f.load(values[std::min(turn, values.size() - 1)]);
      d.sync();
      QApplication::processEvents();
      for (auto& f : fields) {
        auto* line = qobject_cast<QLineEdit*>(d.editorFor(f));
        const auto values = declaredValues(f, d.font());
        if (!line || values.empty() || !line->isVisibleTo(&d)) continue;
        front(d, f);
        if (!line->isVisible()) continue;
        SCOPED_TRACE(f.name() + " " + line->text().toStdString());
        EXPECT_TRUE(showsStart(*line)) << "its start";
        const bool whole = showsWhole(*line);
        if (!whole) {
          EXPECT_TRUE(line->toolTip().endsWith(line->text())) << "whole in its tooltip: " << line->toolTip().toStdString();
        }
        if (turn == 1 && values.size() > 1) continue;
        const int places = f.maskText().empty() ? f.spec().width : static_cast<int>(f.maskText().size());
        if (f.spec().type != db::Type::Text || places <= leastPlaces(f)) {
          EXPECT_TRUE(whole) << "in a line of " << line->width();
        } else if (places <= ui::detail::kWidestLine) {
          EXPECT_TRUE(whole || roomWide(d, *window_)) << "in a line of " << line->width();
          EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(ordinaryText(line->font(), leastPlaces(f))));
        }
      }
    }
    QApplication::processEvents();
    EXPECT_EQ(d.scrollArea()->horizontalScrollBar()->maximum(), 0) << "the window scrolls sideways";
    EXPECT_EQ(d.scrollArea()->verticalScrollBar()->maximum(), 0) << "the window scrolls";
  });
}

// A line too narrow for a value shows the value's start once it is loaded, not where the cursor
// stood after setting it: every line of the record, narrowed, given another value.
TEST_P(EveryRecord, ALineTooNarrowShowsTheStartOfAValueLoaded) {
  showing(GetParam(), [&](ui::ScreenDialog& d) {
    for (auto& f : d.screen().fields()) {
      auto* line = qobject_cast<QLineEdit*>(d.editorFor(f));
      const auto values = declaredValues(f, d.font());
      if (!line || values.empty() || f.spec().type != db::Type::Text || !line->isVisibleTo(&d)) continue;
      front(d, f);
      if (!line->isVisible() || line == d.focusWidget()) continue;
      SCOPED_TRACE(f.name());
      line->setFixedWidth(line->width() / 3);
      f.load(values.front());
      d.sync();
      EXPECT_TRUE(showsStart(*line));
      // And again with the cursor left at its end by a value before.
      line->setCursorPosition(line->text().size());
      line->grab();
      f.load(std::string(f.spec().width, 'N'));
      d.sync();
      EXPECT_TRUE(showsStart(*line)) << line->text().toStdString();
    }
  });
}

// A line left by Tab after a text too long for it was typed shows the text's start, not its
// end where the typing left the cursor.
TEST_F(Program, ALineLeftShowsTheStartOfWhatWasTyped) {
  std::int64_t code = 0;
  whenShown("tacreed", [&](ui::ScreenDialog& d) {
    auto* name = qobject_cast<QLineEdit*>(d.editorFor(d.screen().field("AcreRzSoc")));
    ASSERT_NE(name, nullptr);
    name->setFixedWidth(name->width() / 3);
    type("5");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), name);
    type("RAZON SOCIAL MUY LARGA DE UN PROVEEDOR DEL INTERIOR");
    EXPECT_FALSE(showsStart(*name)) << "its end while typed";
    press(Qt::Key_Tab);
    EXPECT_NE(focus(), name);
    EXPECT_TRUE(showsStart(*name));
    for (int i = 0; i < 6 && !d.finished(); ++i) press(Qt::Key_Escape);
  });
  runtime::call("tacreed", {&code});
}

// Every grid of the record, filled with the values of its columns' declared width in the
// font's ordinary capitals, shows each whole on one line in its column.
TEST_P(EveryRecord, ShowsEachColumnsDeclaredValueOnOneLine) {
  showing(GetParam(), [&](ui::ScreenDialog& d) {
    for (auto& g : d.screen().grids()) {
      QTableView* view = d.viewFor(g);
      if (!view || !view->isVisibleTo(&d)) continue;
      fillDeclared(g, view->font());
    }
    d.sync();
    QApplication::processEvents();
    for (const auto& g : d.screen().grids()) {
      const QTableView* view = d.viewFor(g);
      if (!view || !view->isVisibleTo(&d)) continue;
      SCOPED_TRACE(g.name());
      showsEachColumn(g, *view, roomWide(d, *window_));
    }
  });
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
// the larger screens the program's own, on the smaller none with capitals under ten pixels.
TEST_F(Program, EveryRecordsFontAndTheSmallest) {
  std::string smallestModule;
  qreal smallest = std::numeric_limits<qreal>::max();
  for (const auto& module : records()) {
    showing(module, [&](ui::ScreenDialog& d) {
      const qreal points = d.font().pointSizeF();
      if (points < smallest) smallest = points, smallestModule = module;
      if (screenSize().width() >= 1280) {
        EXPECT_EQ(points, QApplication::font().pointSizeF()) << module;
      } else {
        EXPECT_GE(QFontMetricsF(d.font()).capHeight(), kLeastCapitals) << module << " in " << points << " points";
      }
    });
  }
  std::cout << "smallest font on " << screenSize().width() << "x" << screenSize().height() << ": " << smallest
            << " points (" << smallestModule << ")\n";
  RecordProperty("smallest", smallestModule + " " + std::to_string(smallest));
}

// The user header's values each hold their places whatever they and the company title hold:
// a value of its declared width in ordinary capitals shows whole, its tooltip what it tells of
// it; a wider one its start, ending in "…", and whole in its tooltip. A wide company title
// gives way, never them: each stands as wide as before, wholly in its window.
TEST_F(Program, TheUserHeaderHoldsEachValuesPlacesWhateverItShows) {
  struct Values {
    QString title, user, branch;
    bool ordinary;
  };
  const QFont font = QApplication::font();
  const Values cases[] = {
      {"ALMACEN LA ESQUINA S.A.", ordinaryText(font, 10), ordinaryText(font, 15), true},
      {wideText(40), wideText(10), wideText(25), false},
  };
  struct Item {
    const char *name, *tooltip;
    QString Values::*value;
  };
  const Item items[] = {{"userName", "Nombre de Usuario para Norv", &Values::user},
                        {"workstation", "Nombre de la Estación de Trabajo", nullptr},
                        {"branchName", "Sucursal Activa", &Values::branch},
                        {"date", "Fecha del Puesto", nullptr}};
  for (const char* module : {"tacreed", "wetiqvl", "tfamili"}) {
    SCOPED_TRACE(module);
    std::map<std::string, int> widths;
    for (const Values& c : cases) {
      SCOPED_TRACE(c.title.toStdString());
      db_->exec("UPDATE EMPRES SET Des_empres = '" + c.title.toStdString() + "' WHERE Cod_empres = 0");
      db_->exec("UPDATE USUARI SET UsuaNom = '" + c.user.toStdString() + "'");
      db_->exec("UPDATE SUCU SET SucuNom = '" + c.branch.toStdString() + "'");
      showing(module, [&](ui::ScreenDialog& d) {
        QApplication::processEvents();
        // The title takes what the screen's room leaves the values, or a row of its own where
        // that is less than half its places and the window has the height for it: on the
        // larger screens a short one shows whole, and in the hand-made list on every screen.
        const auto* title = d.findChild<QLabel*>("title");
        ASSERT_NE(title, nullptr);
        if (c.ordinary && (screenSize().width() >= 1280 || std::string_view(module) == "wetiqvl")) {
          EXPECT_EQ(title->text(), c.title) << d.width() << " wide";
        }
        EXPECT_GE(title->width(), ui::detail::capitalsWidth(title->font(), ui::detail::kLeastText));
        EXPECT_TRUE(d.rect().contains(at(title, d))) << "wholly in its window";
        for (const Item& item : items) {
          SCOPED_TRACE(item.name);
          const auto* label = d.findChild<QLabel*>(item.name);
          ASSERT_NE(label, nullptr);
          EXPECT_TRUE(d.rect().contains(at(label, d))) << "wholly in its window";
          if (auto [width, fresh] = widths.try_emplace(item.name, label->width()); !fresh) {
            EXPECT_EQ(label->width(), width->second) << "as wide whatever it shows";
          }
          if (!item.value) continue;
          const QString value = c.*item.value;
          if (c.ordinary) {
            EXPECT_EQ(label->text(), value);
            EXPECT_EQ(label->toolTip(), QString::fromUtf8(item.tooltip));
          } else {
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
            EXPECT_TRUE(value.startsWith(label->text().chopped(1))) << label->text().toStdString();
            EXPECT_EQ(label->toolTip(), QString::fromUtf8(item.tooltip) + "\n" + value);
          }
        }
      });
    }
  }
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
