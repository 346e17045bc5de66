// How a screen's window lays out and fits its fields and lists, on small screens of its own,
// offscreen: values after a field beside it, the header above the form, a form folded with
// its groups whole, a designed size outgrown into the screen's room, a list that says more
// rows follow, and columns wide enough for their places in ordinary capitals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/call.h"
#include "runtime/screen.h"
#include "tests/ui/capitals.h"
#include "tests/ui/fixturewindows.h"
#include "ui/mainwindow.h"
#include "ui/screendialog.h"

namespace {

using runtime::Field;

const uitest::ScreenSize kScreen(1024, 600);

runtime::ScreenInfo fixture(const char* module, const char* className, int width = 0, int height = 0) {
  runtime::ScreenInfo i;
  i.module = module;
  i.className = className;
  i.caption = "Pantalla de Prueba";
  i.programName = "WPrueba";
  i.kind = runtime::ScreenKind::Dialog;
  i.objectNumber = 9101;
  i.width = width;
  i.height = height;
  return i;
}

// A code with its name after it, the company title in the header although it comes between
// them in the tab order, a field of its own row, and three values under one caption.
class Lined : public runtime::Screen {
 public:
  Lined() : runtime::Screen(fixture("wlineas", "CW9101")) {
    addField("Codigo", db::integer(3)).label("Código").mask("999");
    addField("Titulo", db::text(40)).displayOnly().initial(std::string("LA EMPRESA")).at({.header = true});
    addField("Nombre", db::text(30)).at({.after = true});
    addField("Otro", db::text(10)).label("Otro");
    addField("Valor1", db::integer(2)).label("Valores").mask("99").displayOnly();
    for (const char* name : {"Valor2", "Valor3"}) addField(name, db::integer(2)).mask("99").displayOnly().at({.after = true});
    // Declared last, shown in the code's cell after the name.
    addField("Sigla", db::text(4)).displayOnly().at({.beside = "Codigo"});
  }
};

// Two groups under their headings, the first much the longer: taller than the screen in one
// column, and the first alone too in the window's own font.
class Grouped : public runtime::Screen {
 public:
  static constexpr int kFirst = 18, kSecond = 4;
  Grouped() : runtime::Screen(fixture("wgrupos", "CW9102")) {
    for (int i = 0; i < kFirst; ++i)
      addField("Uno" + std::to_string(i), db::text(10)).label("Uno").at({.heading = i == 0 ? "Primero" : ""});
    for (int i = 0; i < kSecond; ++i)
      addField("Dos" + std::to_string(i), db::text(10)).label("Dos").at({.heading = i == 0 ? "Segundo" : ""});
  }
};

// Designed smaller than what it holds, which the screen has room for.
class Outgrown : public runtime::Screen {
 public:
  Outgrown() : runtime::Screen(fixture("wcrecida", "CW9103", 300, 200)) {
    for (int i = 0; i < 8; ++i) addField("Texto" + std::to_string(i), db::text(40)).label("Texto");
  }
};

// Designed larger than what it holds.
class Roomy : public runtime::Screen {
 public:
  Roomy() : runtime::Screen(fixture("wholgada", "CW9104", 600, 400)) {
    addField("Texto", db::text(10)).label("Texto");
  }
};

// A list of a page of rows that may have more after them, read a page at a time as it
// scrolls; and codes of capitals in columns designed narrower than their places.
class Listing : public runtime::Screen {
 public:
  static constexpr int kPage = 10;
  Listing() : runtime::Screen(fixture("wlistado", "CW9105")) {
    auto& rows = addGrid("SLIS1", {{" Código ", db::integer(6), "999999"}, {" Nombre ", db::text(20), ""}});
    rows.setPageRows(kPage + 2);  // its view holds more than a reading brings
    readPage(rows);
    auto& codes = addGrid("SLIS2", {{" Alternativo ", db::text(15), "", 0, 15},
                                    {" Medida ", db::text(10), "", 0, 10},
                                    {" Descripción ", db::text(60), "", 0, 40}});
    codes.setPageRows(3);
    codes.append({std::string("MAWBODQGHNURSCK"), std::string("WMWMWMWMWM"), std::string("UNA DESCRIPCION")});
    codes.append({std::string(15, 'W'), std::string(10, 'M'), std::string("OTRA")});
  }
  void listScrolled(runtime::Grid& grid) override {
    ++scrolled;
    if (grid.moreRows()) readPage(grid);
  }
  void readPage(runtime::Grid& grid) {
    for (int i = 0; i < kPage && grid.rowCount() < rowsThere; ++i)
      grid.append({std::int64_t{grid.rowCount() + 1}, std::string("FILA")});
    grid.setMoreRows(grid.rowCount() < rowsThere);
    grid.changed();
  }
  int scrolled = 0;
  int rowsThere = 25;  // the rows a reading finds
};

// A list of codes that no column of which gives up a place: wider than the screen but in a
// font whose capitals are lower than ten pixels.
class Crowded : public runtime::Screen {
 public:
  static constexpr int kCodes = 9;
  Crowded() : runtime::Screen(fixture("wapretada", "CW9106")) {
    std::vector<runtime::GridColumn> columns;
    for (int i = 0; i < kCodes; ++i) columns.push_back({" Código ", db::integer(15), "999999999999999"});
    addGrid("SAPR1", std::move(columns)).append(std::vector<db::Value>(kCodes, db::Value(std::int64_t{1})));
  }
};

// A short list under a long line, which makes the window wider than the list's columns.
class Spread : public runtime::Screen {
 public:
  Spread() : runtime::Screen(fixture("wholgura", "CW9107")) {
    addField("Texto", db::text(80)).label("Texto");
    addGrid("SHOL1", {{" Código ", db::integer(6), "999999"}, {" Nombre ", db::text(20), ""}})
        .append({std::int64_t{1}, std::string("UNO")});
  }
};

// Codes shown, not entered, one under another: the first with its name after it, the second
// alone in its row.
class ShownCodes : public runtime::Screen {
 public:
  ShownCodes() : runtime::Screen(fixture("wcodigos", "CW9108")) {
    addField("Medida", db::integer(3)).label("Medida").mask("999").displayOnly().initial(std::int64_t{2});
    addField("DesMedida", db::text(10)).displayOnly().initial(std::string("KILO")).at({.after = true});
    addField("Impuesto", db::integer(3)).label("Impuesto").mask("999").displayOnly().initial(std::int64_t{2});
  }
};

class Fitting : public uitest::FixtureWindows {
 protected:
  void SetUp() override {
    FixtureWindows::SetUp();
    runtime::registerScreen("wlineas", [] { return std::make_unique<Lined>(); });
    runtime::registerScreen("wgrupos", [] { return std::make_unique<Grouped>(); });
    runtime::registerScreen("wcrecida", [] { return std::make_unique<Outgrown>(); });
    runtime::registerScreen("wholgada", [] { return std::make_unique<Roomy>(); });
    runtime::registerScreen("wlistado", [] { return std::make_unique<Listing>(); });
    runtime::registerScreen("wapretada", [] { return std::make_unique<Crowded>(); });
    runtime::registerScreen("wholgura", [] { return std::make_unique<Spread>(); });
    runtime::registerScreen("wcodigos", [] { return std::make_unique<ShownCodes>(); });
  }

  // Where a field's widget stands in the window.
  static QRect at(ui::ScreenDialog& d, runtime::Screen& s, const char* field) {
    QWidget* w = d.editorFor(s.field(field));
    return w ? QRect(w->mapTo(&d, QPoint(0, 0)), w->size()) : QRect();
  }
  static bool scrolls(ui::ScreenDialog& d) {
    return d.scrollArea()->verticalScrollBar()->maximum() > 0 || d.scrollArea()->horizontalScrollBar()->maximum() > 0;
  }
};

// The name stands right after its code, on its row and under its caption; the row after
// them is the next field's. The three values stand close after one another.
TEST_F(Fitting, ValuesAfterAFieldStandBesideItUnderItsCaption) {
  whileShownAs<Lined>("wlineas", "CW9101", [&](ui::ScreenDialog& d, Lined& s) {
    const QRect code = at(d, s, "Codigo"), name = at(d, s, "Nombre"), other = at(d, s, "Otro");
    EXPECT_EQ(name.center().y(), code.center().y());
    EXPECT_GT(name.left(), code.right());
    EXPECT_LT(name.left() - code.right(), 20) << "next to it";
    EXPECT_GT(other.top(), code.bottom());
    EXPECT_LT(other.top() - code.bottom(), code.height()) << "no row left empty for the name";
    for (const QLabel* label : d.findChildren<QLabel*>())
      EXPECT_NE(label->buddy(), d.editorFor(s.field("Nombre"))) << "a caption of its own";
    QRect before = at(d, s, "Valor1");
    const QLabel* caption = nullptr;
    for (const QLabel* label : d.findChildren<QLabel*>())
      if (label->text() == "Valores") caption = label;
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(before.left(), caption->mapTo(&d, QPoint(caption->width(), 0)).x());
    for (const char* name : {"Valor2", "Valor3"}) {
      SCOPED_TRACE(name);
      const QRect value = at(d, s, name);
      EXPECT_EQ(value.center().y(), before.center().y());
      EXPECT_GT(value.left(), before.right());
      EXPECT_LT(value.left() - before.right(), 20);
      before = value;
    }
  });
}

// A code shown alone in its row stands as wide as one with its name after it: their digits
// line up.
TEST_F(Fitting, ShownCodesLineUpWhetherANameFollowsThemOrNot) {
  whileShownAs<ShownCodes>("wcodigos", "CW9108", [&](ui::ScreenDialog& d, ShownCodes& s) {
    const QRect named = at(d, s, "Medida"), alone = at(d, s, "Impuesto");
    EXPECT_EQ(alone.left(), named.left());
    EXPECT_EQ(alone.width(), named.width());
  });
}

// A value beside a field declared before others stands in that field's cell, after what
// stands there already; the rows between keep their places.
TEST_F(Fitting, AValueBesideAnEarlierFieldStandsInItsCell) {
  whileShownAs<Lined>("wlineas", "CW9101", [&](ui::ScreenDialog& d, Lined& s) {
    const QRect code = at(d, s, "Codigo"), name = at(d, s, "Nombre"), sigla = at(d, s, "Sigla");
    EXPECT_EQ(sigla.center().y(), code.center().y());
    EXPECT_GT(sigla.left(), name.right());
    EXPECT_LT(sigla.left() - name.right(), 20) << "next to the name";
    const QRect other = at(d, s, "Otro"), values = at(d, s, "Valor1");
    EXPECT_LT(other.top() - code.bottom(), code.height()) << "the next row right under the code's";
    EXPECT_LT(values.top() - other.bottom(), other.height()) << "and no row after the last for it";
  });
}

// The header's fields stand above every field of the form, whatever their place in the tab
// order; the company title is bold.
TEST_F(Fitting, TheHeaderStandsAboveTheForm) {
  whileShownAs<Lined>("wlineas", "CW9101", [&](ui::ScreenDialog& d, Lined& s) {
    const QRect title = at(d, s, "Titulo");
    ASSERT_TRUE(title.isValid());
    for (const char* name : {"Codigo", "Nombre", "Otro", "Valor1"}) EXPECT_LE(title.bottom(), at(d, s, name).top()) << name;
    EXPECT_TRUE(d.editorFor(s.field("Titulo"))->font().bold());
    auto* shown = qobject_cast<QLabel*>(d.editorFor(s.field("Titulo")));
    ASSERT_NE(shown, nullptr) << "the header's title";
    EXPECT_EQ(shown->text(), "LA EMPRESA");
  });
}

// Too tall for one column, the form is folded where a group begins, never within one, its
// rows closer together where it must: each group's fields in one column, nothing scrolled.
TEST_F(Fitting, AFoldKeepsEachGroupsFieldsTogether) {
  whileShownAs<Grouped>("wgrupos", "CW9102", [&](ui::ScreenDialog& d, Grouped& s) {
    EXPECT_FALSE(scrolls(d));
    const int first = at(d, s, "Uno0").left(), second = at(d, s, "Dos0").left();
    EXPECT_GT(second, first) << "the groups side by side";
    for (int i = 0; i < Grouped::kFirst; ++i) EXPECT_EQ(at(d, s, ("Uno" + std::to_string(i)).c_str()).left(), first) << i;
    for (int i = 0; i < Grouped::kSecond; ++i) EXPECT_EQ(at(d, s, ("Dos" + std::to_string(i)).c_str()).left(), second) << i;
  });
}

// A window takes its designed size where what it holds fits it; one designed smaller than
// that grows into the screen's room, no smaller than designed, before its font shrinks.
TEST_F(Fitting, ADesignedSizeIsOutgrownBeforeTheFontShrinks) {
  whileShownAs<Roomy>("wholgada", "CW9104", [&](ui::ScreenDialog& d, Roomy&) { EXPECT_EQ(d.size(), QSize(600, 400)); });
  whileShownAs<Outgrown>("wcrecida", "CW9103", [&](ui::ScreenDialog& d, Outgrown&) {
    EXPECT_EQ(d.font().pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_FALSE(scrolls(d));
    EXPECT_GT(d.width(), 300);
    EXPECT_GE(d.height(), 200);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(d.frameGeometry()));
  });
}

// A window that would fit its room only in a font whose capitals are lower than ten pixels
// keeps a font that reads, and scrolls.
TEST_F(Fitting, AWindowNeverTakesAFontWhoseCapitalsAreLowerThanTenPixels) {
  const QFont before = QApplication::font();
  QApplication::setFont(ui::mappedFont("MS Sans serif", 13));
  whileShownAs<Crowded>("wapretada", "CW9106", [&](ui::ScreenDialog& d, Crowded&) {
    EXPECT_GE(QFontMetricsF(d.font()).capHeight(), 10) << d.font().pointSizeF() << " points";
    EXPECT_GT(d.scrollArea()->horizontalScrollBar()->maximum(), 0) << "it scrolls";
  });
  QApplication::setFont(before);
}

// A list in a window wider than its columns: the description takes the width the code leaves
// it, the code keeping its own.
TEST_F(Fitting, TheDescriptionTakesTheWidthTheOtherColumnsLeave) {
  whileShownAs<Spread>("wholgura", "CW9107", [&](ui::ScreenDialog& d, Spread& s) {
    QTableView* view = d.viewFor(s.grids().front());
    ASSERT_NE(view, nullptr);
    const int code = view->columnWidth(0), name = view->columnWidth(1);
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    EXPECT_LT(code, view->fontMetrics().horizontalAdvance(QString(6, '9')) * 2) << "the code its own";
    EXPECT_GE(code + name, view->viewport()->width() - bar - 4) << "the name the rest";
    EXPECT_LE(code + name, view->viewport()->width());
  });
}

// A list whose rows fit its view shows its scroll bar while more rows may follow; the step
// down reads them, and once none follow the bar goes with the last of them in sight.
TEST_F(Fitting, AListShowsItsScrollBarWhileMoreRowsMayFollow) {
  whileShownAs<Listing>("wlistado", "CW9105", [&](ui::ScreenDialog& d, Listing& s) {
    runtime::Grid& grid = s.grids().front();
    QTableView* view = d.viewFor(grid);
    ASSERT_NE(view, nullptr);
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_EQ(grid.rowCount(), Listing::kPage);
    EXPECT_TRUE(bar->isVisible()) << "more rows follow";
    EXPECT_GT(bar->maximum(), 0);
    for (int step = 0; step < 5 && grid.moreRows(); ++step) {
      bar->setValue(bar->maximum());
      d.sync();
      QApplication::processEvents();
    }
    EXPECT_EQ(grid.rowCount(), s.rowsThere);
    EXPECT_EQ(s.scrolled, 2);
    // Rows read again, as many as the view holds and none after them: no bar.
    grid.clear();
    s.rowsThere = Listing::kPage;
    s.readPage(grid);
    d.sync();
    QApplication::processEvents();
    EXPECT_FALSE(grid.moreRows());
    EXPECT_EQ(bar->maximum(), 0);
  });
}

// A code or a short text shows its places in the font's ordinary capitals whole in its
// column, in the font it is drawn in, even where its designed width is narrower; a value of
// wider letters shows its start, ending in "…", and whole in its tooltip; every row is one line.
TEST_F(Fitting, ShortTextsShowTheirPlacesInOrdinaryCapitalsWhole) {
  whileShownAs<Listing>("wlistado", "CW9105", [&](ui::ScreenDialog& d, Listing& s) {
    runtime::Grid& grid = s.grids().back();
    QTableView* view = d.viewFor(grid);
    ASSERT_NE(view, nullptr);
    grid.append({layouttest::ordinaryText(view->font(), 15).toStdString(),
                 layouttest::ordinaryText(view->font(), 10).toStdString(), std::string("OTRA")});
    grid.changed();
    d.sync();
    const QFontMetrics metrics(view->font());
    EXPECT_EQ(view->textElideMode(), Qt::ElideRight);
    EXPECT_LT(view->verticalHeader()->defaultSectionSize(), 2 * metrics.height());
    for (int c = 0; c < 2; ++c) {
      const QString ordinary = QString::fromStdString(grid.cellText(grid.rowCount() - 1, c));
      SCOPED_TRACE(ordinary.toStdString());
      EXPECT_GE(view->columnWidth(c), metrics.horizontalAdvance(ordinary) + 6);
      for (int r = 0; r < grid.rowCount() - 1; ++r) {
        const QString wide = QString::fromStdString(grid.cellText(r, c));
        EXPECT_EQ(view->model()->index(r, c).data(Qt::ToolTipRole).toString(), wide);
      }
    }
  });
}

}  // namespace
