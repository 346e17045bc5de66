// The Qt layer on a small screen of its own, offscreen: what the user does in the widgets
// reaches the model, and what the model holds shows in the widgets.
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QGroupBox>
#include <QRadioButton>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/screen.h"
#include "runtime/settings.h"
#include "runtime/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/qthost.h"
#include "ui/icons/icons.h"
#include "ui/screendialog.h"
#include "ui/style.h"
#include "tests/support/childprograms.h"
#include "tests/support/scripted.h"
#include "tests/ui/fixturewindows.h"
#include "tests/ui/qtapp.h"

namespace {

using runtime::Field;

using uitest::application;

runtime::ScreenInfo fixtureInfo(const char* module = "wfixture", const char* className = "CW9001") {
  runtime::ScreenInfo i;
  i.module = module;
  i.className = className;
  i.caption = "Pantalla de Prueba";
  i.programName = "WFixture";
  i.kind = runtime::ScreenKind::Dialog;
  i.objectNumber = 9001;
  return i;
}

// A dialog with a field of each kind, a list grid and a sub-grid whose cells two fields
// edit; it records the commands that reach it.
class Fixture : public runtime::Screen {
 public:
  Fixture() : runtime::Screen(fixtureInfo()) {
    addField("Nombre", db::text(10)).label("Nombre").capitals();
    addField("Codigo", db::integer(3)).label("Código").mask("999");
    addField("Fecha", db::date()).label("Fecha");
    addField("Tipo", db::text(1))
        .label("Tipo")
        .control(runtime::Control::Combo)
        .choices({{std::string("A"), "Alta"}, {std::string("B"), "Baja"}})
        .initial(std::string("A"));
    addField("Oculto", db::text(5)).hidden();
    addField("Vista", db::text(12)).displayOnly().initial(std::string("SOLO LECTURA"));
    addField("Libre", db::text(8)).label("Libre").selectsOnEntry(false);
    addField("Estado", db::text(1)).label("Estado").control(runtime::Control::Combo).displayOnly()
        .choices({{std::string("A"), "Abierta"}, {std::string("C"), "Cerrada"}}).initial(std::string("A"));
    addField("Activo", db::text(1)).label("Activo").control(runtime::Control::Check).displayOnly()
        .initial(std::string("S"));
    addField("Clase", db::text(1)).label("Clase").control(runtime::Control::Option).displayOnly()
        .choices({{std::string("P"), "Propia"}, {std::string("T"), "Terceros"}}).initial(std::string("T"));
    cellCode = &addField("CeldaCod", db::integer(3));
    cellName = &addField("CeldaNom", db::text(10)).capitals();

    auto& list = addGrid("SFIX1", {{"Código", db::integer(3), "", 0}, {"Nombre", db::text(10), "", 0}});
    list.append({std::int64_t{3}, std::string("TRES")});
    list.append({std::int64_t{1}, std::string("UNO")});
    list.append({std::int64_t{2}, std::string("DOS")});

    auto& sub = addGrid("SFIX2", {{"Cod", db::integer(3), "", 0}, {"Nom", db::text(10), "", 0}});
    sub.append({std::int64_t{1}, std::string("UNO")});
    sub.append({std::int64_t{2}, std::string("DOS")});
    runtime::GridEditing e;
    e.cellField = [this](int c) { return c == 0 ? cellCode : c == 1 ? cellName : nullptr; };
    e.enter = [this, &sub](int row) {
      log.push_back("enter " + std::to_string(row));
      loadRow(sub, row);
      return true;
    };
    e.moveRow = [this, &sub](int row) {
      log.push_back("row " + std::to_string(row));
      sub.row(sub.current()) = {cellCode->value(), cellName->value()};
      loadRow(sub, row);
      return true;
    };
    e.focusCell = [this](int c) {
      log.push_back("cell " + std::to_string(c));
      setFocus(c == 0 ? cellCode : cellName);
      return true;
    };
    sub.setEditing(e);

    addUserEvent("Panel Id On/Off", "'PANEL ID ON/OFF'", [this] { togglePanel(); },
                 runtime::Key::F2);
    onEvent("ENTER", [this] { log.push_back("ENTER"); });
    onEvent("LOAD", [this] { log.push_back("LOAD"); });
  }
  void doFirst() override { log.push_back("first"); }
  void doPrevious() override { log.push_back("previous"); }
  void doNext() override { log.push_back("next"); }
  void doLast() override { log.push_back("last"); }

  bool hasSwatch() const override { return true; }
  std::optional<runtime::Rgb> swatchColour() const override { return swatch; }

  std::optional<runtime::Rgb> swatch;
  std::vector<std::string> log;
  Field* cellCode;
  Field* cellName;

 private:
  void loadRow(runtime::Grid& g, int row) {
    g.setCurrent(row);
    cellCode->load(g.cell(row, 0));
    cellName->load(g.cell(row, 1));
  }
};

// A key above two pages; the second page's field comes between two of the first's in tab
// order. Confirming validates in tab order and stops in the first field refused.
class Paged : public runtime::Screen {
 public:
  Paged() : runtime::Screen(fixtureInfo("wpaginas", "CW9002")) {
    addField("Codigo", db::integer(3)).label("Código");
    addField("Nombre", db::text(10)).label("Nombre").at({.page = "General"});
    addField("Precio", db::decimal(8, 2)).label("Precio").at({.page = "Precios", .row = 1});
    addField("Rubro", db::integer(3)).label("Rubro").at({.page = "General", .row = 0, .column = 1})
        .rule([](Field& f) { return f.integer() > 0; });
    addField("Lista", db::integer(3)).label("Lista").at({.page = "Precios", .heading = "Listas de Precios"});
    auto& list = addGrid("SPAG1", {{" Días de Plazo ", db::integer(4), "9999", 0},
                                   {" Descripción ", db::text(40), "", 0},
                                   {" Ancho ", db::text(5), "", 0, 150},
                                   {" Total ", db::decimal(8, 2), "", 0},
                                   {" Cuenta ", db::integer(9), "9,9,99,99,999", 0, 40}});
    list.append({std::int64_t{30}, std::string(40, 'W'), std::string("AB"), db::Decimal(), std::int64_t{410101001}});
  }
  void doEnter() override {
    for (auto& f : fields())
      if (!f.checkRules()) {
        focus(f);
        break;
      }
    refresh();
  }
};

// More fields than any screen has room for.
// A list of three columns at their designed widths: a code designed narrower than its
// digits, a short text designed wide, and letters designed to open narrow.
class Designed : public runtime::Screen {
 public:
  Designed() : runtime::Screen(fixtureInfo("wdisenada", "CW9008")) {
    runtime::GridColumn narrow{" Letras ", db::text(5), "", 0, 5};
    narrow.opensNarrow = true;
    auto& list = addGrid("SDIS1", {{" Código ", db::integer(6), "999999", 0, 10}, {" Ancho ", db::text(5), "", 0, 150},
                                   narrow});
    list.append({std::int64_t{123456}, std::string("AB"), std::string("CVSPT")});
  }
};

// Pages whose captions are wider together than their fields.
class ManyPages : public runtime::Screen {
 public:
  ManyPages() : runtime::Screen(fixtureInfo("wmuchas", "CW9009")) {
    for (int i = 0; i < 8; ++i)
      addField("Campo" + std::to_string(i), db::text(2)).label("C").at({.page = "Página de nombre largo " + std::to_string(i)});
  }
};

class Tall : public runtime::Screen {
 public:
  // Too many to fit the screen even in columns side by side and the smallest font.
  static constexpr int kFields = 400;
  Tall() : runtime::Screen(fixtureInfo("walta", "CW9003")) {
    for (int i = 0; i < kFields; ++i) addField("Campo" + std::to_string(i), db::text(10)).label("Campo");
  }
};

// Ten fields over a list of thirty rows a page: taller than the screen as designed, not
// once the list shows fewer rows.
class Listed : public runtime::Screen {
 public:
  Listed() : runtime::Screen(fixtureInfo("wlistada", "CW9005")) {
    for (int i = 0; i < 10; ++i) addField("Campo" + std::to_string(i), db::text(10)).label("Campo");
    addGrid("LISTA", {{" Código ", db::integer(6), "999999"}}).setPageRows(30);
    addButton({"Salir", "Salir", "cerrar", "Salir", [this] { requestClose(); }});
  }
};

// Decimal fields whose masks are narrower than their types, and one without a mask.
class Masked : public runtime::Screen {
 public:
  Masked() : runtime::Screen(fixtureInfo("wmascara", "CW9004")) {
    addField("Bonif", db::decimal(6, 2)).label("% Bonif.").mask("999.99");
    addField("Porcen", db::decimal(8, 4)).label("Porcentaje").mask("99.99");
    addField("Redondeo", db::decimal(6, 3)).label("Redondeo").mask("99.999");
    addField("Saldo", db::decimal(6, 2)).label("Saldo");
    addField("Ajuste", db::decimal(6, 2)).label("Ajuste").mask("-999.99");
  }
};

// A field of each kind a paste may go into as typed: a number, a decimal, a date, a date and
// time, whole numbers with literal pictures.
class Entered : public runtime::Screen {
 public:
  Entered() : runtime::Screen(fixtureInfo("wentrada", "CW9008")) {
    addField("Numero", db::integer(3)).label("Número").mask("999");
    addField("Importe", db::decimal(6, 2)).label("Importe").mask("999.99");
    addField("Fecha", db::date()).label("Fecha");
    addField("Momento", db::dateTime()).label("Momento").mask("99/99/99 99:99");
    addField("Miles", db::integer(6)).label("Miles").mask("999,999");
    addField("Cuenta", db::integer(9)).label("Cuenta").mask("9,9,99,99,999");
    // A sub-grid of one cell under a picture without a sign.
    cell = &addField("CeldaMiles", db::integer(6)).label("Celda").mask("999,999");
    auto& sub = addGrid("SENT1", {{" Miles ", db::integer(6), "999,999", 0}});
    sub.append({std::int64_t{5}});
    runtime::GridEditing e;
    e.cellField = [this](int c) { return c == 0 ? cell : nullptr; };
    e.enter = [this, &sub](int row) {
      sub.setCurrent(row);
      cell->load(sub.cell(row, 0));
      return true;
    };
    e.focusCell = [this](int) {
      setFocus(cell);
      return true;
    };
    sub.setEditing(e);
  }
  Field* cell;
};

// The fixture's list and sub-grid under more fields than a screen has room for.
class TallFixture : public Fixture {
 public:
  TallFixture() {
    for (int i = 0; i < 160; ++i) addField("Mas" + std::to_string(i), db::text(10)).label("Campo");
  }
};

// Whole numbers in each form of mask the screens declare: digits alone, signed, with
// separators, signed with separators; and one shown, not entered.
class Whole : public runtime::Screen {
 public:
  Whole() : runtime::Screen(fixtureInfo("wenteros", "CW9006")) {
    addField("Tres", db::integer(3)).label("Tres").mask("999");
    addField("Signo", db::integer(3)).label("Signo").mask("-999");
    addField("Miles", db::integer(6)).label("Miles").mask("999,999");
    addField("Proveedor", db::integer(6)).label("Proveedor").mask("-999,999");
    addField("Producto", db::integer(15)).label("Producto").mask("999999999 999 999");
    addField("Cuenta", db::integer(9)).label("Cuenta").mask("9,9,99,99,999");
    addField("Visto", db::integer(6)).label("Visto").mask("999,999").displayOnly();
  }
};

// Its buttons in a column at the right, a field at its foot, and a designed size: the one
// given, or one beyond any screen.
class Columned : public runtime::Screen {
 public:
  explicit Columned(int width = 500, int height = 300) : runtime::Screen(info(width, height)) {
    // More than its size holds even in columns side by side and the smallest font.
    for (int i = 0; i < 160; ++i) addField("Campo" + std::to_string(i), db::text(10)).label("Campo");
    addField("Carpeta", db::text(40)).displayOnly().initial(std::string("/una/carpeta")).at({.foot = true});
    for (const char* id : {"Salir", "Renovar", "Ayuda"}) addButton({id, id, "", "", [] {}});
  }

 private:
  static runtime::ScreenInfo info(int width, int height) {
    auto i = fixtureInfo("wcolumna", "CW9007");
    i.buttonsAtRight = true;
    i.width = width;
    i.height = height;
    return i;
  }
};

// Types a text key by key, letters beyond ASCII included (Qt's key codes for Latin-1
// letters are their capitals' code points).
void typeText(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    int code = ch.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

class UiTest : public uitest::FixtureWindows {
 protected:
  void SetUp() override {
    FixtureWindows::SetUp();
    runtime::registerScreen("wfixture", [] { return std::make_unique<Fixture>(); });
    runtime::registerScreen("wpaginas", [] { return std::make_unique<Paged>(); });
    runtime::registerScreen("walta", [] { return std::make_unique<Tall>(); });
    runtime::registerScreen("wmascara", [] { return std::make_unique<Masked>(); });
    runtime::registerScreen("wlistada", [] { return std::make_unique<Listed>(); });
    runtime::registerScreen("wenteros", [] { return std::make_unique<Whole>(); });
    runtime::registerScreen("wentrada", [] { return std::make_unique<Entered>(); });
    runtime::registerScreen("wfixturealta", [] { return std::make_unique<TallFixture>(); });
    runtime::registerScreen("wcolumna", [] { return std::make_unique<Columned>(); });
    runtime::registerScreen("wdisenada", [] { return std::make_unique<Designed>(); });
    runtime::registerScreen("wmuchas", [] { return std::make_unique<ManyPages>(); });
    runtime::registerScreen("wcolumnaancha", [] { return std::make_unique<Columned>(5000, 5000); });
  }

  // Opens the fixture through runtime::call and runs the body while its window is up.
  void whileShown(const std::function<void(ui::ScreenDialog&, Fixture&)>& body) {
    whileShownAs<Fixture>("wfixture", "CW9001", body);
  }

  template <class W>
  static W* widget(ui::ScreenDialog& d, Fixture& s, const char* field) {
    return qobject_cast<W*>(d.editorFor(s.field(field)));
  }
};

TEST_F(UiTest, TypedTextReachesTheModelAsTheFieldReadsIt) {
  struct Case {
    const char* field;
    QString typed;
    QString shown;   // in the widget after typing
    std::string value;  // the model's text after Tab
    const char* next;   // the field the model moves to
  };
  const Case cases[] = {
      {"Nombre", "abc ñu", "ABC ÑU", "ABC ÑU    ", "Codigo"},
      {"Codigo", "12a3", "123", "123", "Fecha"},
      {"Codigo", "98765", "987", "987", "Fecha"},
      {"Fecha", "01032024", "01/03/2024", "01/03/2024", "Tipo"},
  };
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.field);
      auto* edit = widget<QLineEdit>(d, s, c.field);
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      EXPECT_EQ(s.focused(), &s.field(c.field));
      edit->clear();
      edit->setCursorPosition(0);
      typeText(edit, c.typed);
      EXPECT_EQ(edit->text(), c.shown);
      QTest::keyClick(edit, Qt::Key_Tab);
      EXPECT_EQ(s.field(c.field).text(), c.value);
      EXPECT_EQ(s.focused(), &s.field(c.next));
      EXPECT_EQ(QApplication::focusWidget(), d.editorFor(s.field(c.next)));
    }
    // A fixed value chosen in the combo box.
    auto* combo = widget<QComboBox>(d, s, "Tipo");
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(s.field("Tipo").trimmed(), "B");
    // Hidden and display-only fields.
    EXPECT_TRUE(d.editorFor(s.field("Oculto"))->isHidden());
    auto* view = widget<QLineEdit>(d, s, "Vista");
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->text(), "SOLO LECTURA");
  });
}

TEST_F(UiTest, RefusedTextIsToldAndTheCursorStays) {
  testsupport::ScriptedDialogs dialogs;
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    auto* edit = widget<QLineEdit>(d, s, "Fecha");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    edit->setCursorPosition(0);
    typeText(edit, "31022027");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Fecha inválida"});
    EXPECT_EQ(s.field("Fecha").date(), db::Date());
    EXPECT_EQ(s.focused(), &s.field("Fecha"));
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // A click on another field after a refused text: the cursor comes back.
    edit->clear();
    edit->setCursorPosition(0);
    typeText(edit, "30022027");
    dialogs.clear();
    auto* other = widget<QLineEdit>(d, s, "Codigo");
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Fecha inválida"});
    EXPECT_EQ(s.focused(), &s.field("Fecha"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
  });
}

// Entering a field selects what it holds, however the cursor gets there, so that typing
// replaces it; a field declared otherwise keeps it and the typing goes on after it.
TEST_F(UiTest, EnteringAFieldSelectsWhatItHolds) {
  enum How { Tab, BackTab, Enter, Click };
  struct Case {
    const char* from;
    How how;
    const char* field;
    QString typed;
    std::string value;
  };
  const Case cases[] = {
      {"Nombre", Tab, "Codigo", "5", "5"},
      {"Fecha", BackTab, "Codigo", "7", "7"},
      {"Nombre", Enter, "Codigo", "8", "8"},
      {"Nombre", Click, "Codigo", "9", "9"},
      {"Codigo", Tab, "Fecha", "15032024", "15/03/2024"},
      {"Nombre", Click, "Fecha", "15032024", "15/03/2024"},
      {"Nombre", Click, "Libre", "C", "ABC     "},
  };
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " from " + c.from + " by " + std::to_string(c.how));
      s.field("Codigo").load(std::int64_t{1});
      s.field("Fecha").load(db::Date(2024, 1, 1));
      s.field("Libre").load(std::string("AB"));
      s.refresh();
      QWidget* from = d.editorFor(s.field(c.from));
      auto* to = widget<QLineEdit>(d, s, c.field);
      from->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), from);
      switch (c.how) {
        case Tab: QTest::keyClick(from, Qt::Key_Tab); break;
        case BackTab: QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case Enter: QTest::keyClick(from, Qt::Key_Return); break;
        case Click: QTest::mouseClick(to, Qt::LeftButton); break;
      }
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), to);
      typeText(to, c.typed);
      QTest::keyClick(to, Qt::Key_Tab);
      EXPECT_EQ(s.field(c.field).text(), c.value);
    }
  });
}

// Pages are tabs with a grid each, the label in the cell before its editor; a group's
// caption takes a row of its own above its field, in its page. The key stays above. Moving the focus, by Tab or by a refusal, shows the page of the field it reaches.
TEST_F(UiTest, PagesShowTheFocusedFieldsPage) {
  whileShownAs<Paged>("wpaginas", "CW9002", [&](ui::ScreenDialog& d, Paged& s) {
    QTabWidget* pages = d.pages();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), "General");
    EXPECT_EQ(pages->tabText(1), "Precios");
    QWidget* key = d.editorFor(s.field("Codigo"));
    EXPECT_FALSE(pages->isAncestorOf(key));
    struct Cell {
      const char* field;
      int page, row, column;
    };
    for (auto c : {Cell{"Nombre", 0, 0, 1}, Cell{"Rubro", 0, 0, 3}, Cell{"Precio", 1, 1, 1}, Cell{"Lista", 1, 3, 1}}) {
      SCOPED_TRACE(c.field);
      QWidget* editor = d.editorFor(s.field(c.field));
      ASSERT_TRUE(pages->widget(c.page)->isAncestorOf(editor));
      auto* grid = qobject_cast<QGridLayout*>(pages->widget(c.page)->layout());
      ASSERT_NE(grid, nullptr);
      int r, col, rs, cs;
      grid->getItemPosition(grid->indexOf(editor), &r, &col, &rs, &cs);
      EXPECT_EQ(r, c.row);
      EXPECT_EQ(col, c.column);
      auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(r, col - 1)->widget());
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->buddy(), editor);
    }
    auto* heading = d.findChild<QLabel*>("heading:Lista");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "Listas de Precios");
    auto* prices = qobject_cast<QGridLayout*>(pages->widget(1)->layout());
    int r, col, rs, cs;
    prices->getItemPosition(prices->indexOf(heading), &r, &col, &rs, &cs);
    EXPECT_EQ(std::tuple(r, col, rs, cs), std::tuple(2, 0, 1, 2));
    key->setFocus();
    const std::pair<const char*, int> tabs[] = {{"Nombre", 0}, {"Precio", 1}, {"Rubro", 0}, {"Lista", 1}};
    for (auto [field, page] : tabs) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), d.editorFor(s.field(field))) << field;
      EXPECT_EQ(pages->currentIndex(), page) << field;
    }
    // Rubro is refused: the focus goes back to it, on the first page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(s.focused(), &s.field("Rubro"));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), d.editorFor(s.field("Rubro")));
  });
}

// Display-only fixed values keep their control, disabled, showing the value's caption;
// display-only texts are drawn flat in the window's colours, not as entry boxes.
TEST_F(UiTest, DisplayOnlyFieldsAreShownNotEntered) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    for (auto& f : s.fields()) f.reset();
    s.refresh();
    auto* combo = widget<QComboBox>(d, s, "Estado");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Abierta");
    EXPECT_FALSE(combo->isEnabled());
    auto* check = widget<QCheckBox>(d, s, "Activo");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(check->isEnabled());
    auto* options = widget<QGroupBox>(d, s, "Clase");
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isEnabled());
    auto* chosen = options->findChild<QButtonGroup*>()->checkedButton();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text(), "Terceros");
    auto* line = widget<QLineEdit>(d, s, "Vista");
    EXPECT_FALSE(line->hasFrame());
    EXPECT_EQ(line->palette().color(QPalette::Base), d.palette().color(QPalette::Window));
    EXPECT_TRUE(widget<QLineEdit>(d, s, "Nombre")->hasFrame());
  });
}

// A column is as wide as its field, or as designed where there is room; its caption fits.
TEST_F(UiTest, GridColumnsFitTheirFieldsAndCaptions) {
  whileShownAs<Paged>("wpaginas", "CW9002", [&](ui::ScreenDialog& d, Paged& s) {
    QTableView* view = d.viewFor(s.grids().front());
    ASSERT_NE(view, nullptr);
    QFontMetrics cells(view->font());
    QFontMetrics captions(view->horizontalHeader()->font());
    auto& columns = s.grids().front().columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
      SCOPED_TRACE(columns[c].caption);
      EXPECT_GT(view->columnWidth(c), captions.horizontalAdvance(QString::fromStdString(columns[c].caption)));
    }
    // A description of forty places holds them in the font's ordinary capitals where the
    // columns fit the screen so. Here they do not: it gives up places, keeping ten, in a window
    // as wide as the screen's room, its rows still of one line.
    const qreal capital = QFontMetricsF(view->font()).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26;
    EXPECT_LT(view->columnWidth(1), capital * 40);
    EXPECT_GE(view->columnWidth(1), capital * 10);
    EXPECT_GE(d.frameGeometry().width() + d.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16,
              QGuiApplication::primaryScreen()->availableGeometry().width());
    EXPECT_LT(view->verticalHeader()->defaultSectionSize(), 2 * cells.height());
    EXPECT_FALSE(view->wordWrap());
    // The columns do not fit this screen as designed: a designed width gives up width toward
    // its field's (ADesignedWidthIsKeptWhereTheWindowHasRoom).
    EXPECT_LT(view->columnWidth(2), ui::designedWidth(view, 150));
    // A designed width too narrow for the code its mask shows (the screen's font is larger
    // than the one it was designed for) grows to the code: a code cut short reads as nothing.
    EXPECT_GE(view->columnWidth(4), cells.horizontalAdvance("4,1,01,01,001"));
    // The view shows its columns whole: no room left over, none missing.
    int total = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c) total += view->columnWidth(c);
    EXPECT_LE(total, view->viewport()->width());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  });
}

// Where the window has room, a column is as wide as designed, in the design's font, and no
// narrower than its caption and field; one designed to open narrow keeps its narrow width.
TEST_F(UiTest, ADesignedWidthIsKeptWhereTheWindowHasRoom) {
  whileShownAs<Designed>("wdisenada", "CW9008", [&](ui::ScreenDialog& d, Designed& s) {
    QTableView* view = d.viewFor(s.grids().front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->columnWidth(1), ui::designedWidth(view, 150));
    EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance("999999"));
    EXPECT_GT(view->columnWidth(0), ui::designedWidth(view, 10)) << "a code is never cut";
    EXPECT_EQ(view->columnWidth(2), ui::designedWidth(view, 5));
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  });
}

// The pages are as wide as their tabs: every caption whole, none scrolled out of sight.
TEST_F(UiTest, EveryPagesTabShowsItsWholeCaption) {
  whileShownAs<ManyPages>("wmuchas", "CW9009", [&](ui::ScreenDialog& d, ManyPages&) {
    QTabBar* tabs = d.pages()->tabBar();
    ASSERT_EQ(tabs->count(), 8);
    for (int i = 0; i < tabs->count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)));
      EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));
    }
  });
}

// The view stands on the grid's current row, wherever the screen put it, highlighted and
// in sight: after rows came in, and when only the current row moved.
TEST_F(UiTest, ListViewFollowsTheGridsCurrentRow) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    runtime::Grid& grid = s.grids().front();
    QTableView* view = d.viewFor(grid);
    view->setFocus();
    auto standsOn = [&](int row) {
      EXPECT_EQ(view->currentIndex().row(), row);
      EXPECT_TRUE(view->selectionModel()->isRowSelected(row, {}));
      EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->model()->index(row, 0))));
    };
    for (int i = 4; i <= 60; ++i) grid.append({std::int64_t{i}, std::string("FILA")});
    grid.setCurrent(grid.rowCount() - 1);
    s.refresh();
    standsOn(grid.rowCount() - 1);
    grid.setCurrent(0);
    s.refresh();
    standsOn(0);
    grid.setCurrent(40);
    grid.changed();
    s.refresh();
    standsOn(40);
  });
}

// A window opens wholly on its screen; one taller than the screen scrolls, and the focus
// moving down its fields brings them into sight.
TEST_F(UiTest, AWindowTallerThanTheScreenScrollsOnIt) {
  QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  auto onScreen = [&](ui::ScreenDialog& d) {
    EXPECT_TRUE(room.contains(d.frameGeometry())) << d.frameGeometry().y() << " in " << room.height();
  };
  whileShownAs<Tall>("walta", "CW9003", [&](ui::ScreenDialog& d, Tall& s) {
    onScreen(d);
    QScrollBar* bar = d.scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    QWidget* last = d.editorFor(s.field("Campo" + std::to_string(Tall::kFields - 1)));
    last->setFocus();
    QApplication::processEvents();
    QWidget* viewport = d.scrollArea()->viewport();
    QRect shown(last->mapTo(viewport, QPoint(0, 0)), last->size());
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(viewport->rect().contains(shown));
  });
  whileShownAs<Paged>("wpaginas", "CW9002", [&](ui::ScreenDialog& d, Paged&) {
    onScreen(d);
    EXPECT_EQ(d.scrollArea()->verticalScrollBar()->maximum(), 0);
  });
}

// A list gives up rows before its window scrolls: a window with a list that would be taller
// than the screen fits it whole, its buttons in sight, down to a list of a few rows.
TEST_F(UiTest, AListGivesUpRowsBeforeItsWindowScrolls) {
  QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  whileShownAs<Listed>("wlistada", "CW9005", [&](ui::ScreenDialog& d, Listed& s) {
    QTableView* list = d.viewFor(s.grids().front());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(d.scrollArea()->widget()->sizeHint().height(), room.height());  // as designed
    EXPECT_TRUE(room.contains(d.frameGeometry()));
    EXPECT_EQ(d.scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_LT(list->height(), list->sizeHint().height());
    EXPECT_GE(list->height(), list->minimumHeight());
    QWidget* exit = d.buttonFor("Salir");
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(d.rect().contains(QRect(exit->mapTo(&d, QPoint(0, 0)), exit->size())));
  });
}

// A window takes its designed size where the screen has room for it, else the size its
// contents ask for within the screen's room; its buttons stand in a column at its right edge, in their order, and a field at
// its foot on the left; what does not fit scrolls between them.
TEST_F(UiTest, DesignedSizeAndButtonsInAColumnAtTheRight) {
  QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  for (const char* module : {"wcolumna", "wcolumnaancha"}) {
    SCOPED_TRACE(module);
    whileShownAs<Columned>(module, "CW9007", [&](ui::ScreenDialog& d, Columned& s) {
      if (module == std::string("wcolumna")) {
        EXPECT_EQ(d.size(), QSize(500, 300));
      } else {
        EXPECT_TRUE(room.contains(d.frameGeometry())) << "as its contents ask, on the screen";
      }
      EXPECT_GT(d.scrollArea()->verticalScrollBar()->maximum(), 0) << "the fields scroll";
      const QRect fields(d.scrollArea()->mapTo(&d, QPoint(0, 0)), d.scrollArea()->size());
      int below = -1;
      for (const char* id : {"Salir", "Renovar", "Ayuda"}) {
        QWidget* b = d.buttonFor(id);
        ASSERT_NE(b, nullptr);
        const QRect at(b->mapTo(&d, QPoint(0, 0)), b->size());
        EXPECT_TRUE(d.rect().contains(at)) << id;
        EXPECT_GE(at.left(), fields.right()) << id;
        EXPECT_GT(at.top(), below) << id;
        below = at.bottom();
      }
      QWidget* folder = d.editorFor(s.field("Carpeta"));
      ASSERT_NE(folder, nullptr);
      EXPECT_FALSE(d.scrollArea()->isAncestorOf(folder));
      const QRect at(folder->mapTo(&d, QPoint(0, 0)), folder->size());
      EXPECT_GT(at.top(), fields.bottom()) << "at the foot";
      EXPECT_LT(at.left(), 40) << "on the left";
      EXPECT_EQ(qobject_cast<QLineEdit*>(folder)->text(), "/una/carpeta");
    });
  }
}

// With the wallpaper the main window fills the screen's room.
TEST_F(UiTest, MainWindowTakesTheScreensRoom) {
  window_->showNormal();
  window_->resize(1024, 700);
  window_->showWallpaper(true);
  QApplication::processEvents();
  EXPECT_TRUE(window_->frameGeometry().contains(QGuiApplication::primaryScreen()->availableGeometry()))
      << window_->frameGeometry().width() << "x" << window_->frameGeometry().height();
}

// The wallpaper's first paint at a size draws straight on the window, later ones from a
// copy drawn at that size: all look the same, and a new size is drawn anew.
TEST_F(UiTest, TheWallpaperLooksTheSameDrawnOrCopied) {
  window_->showWallpaper(true);
  QApplication::processEvents();
  QWidget* wall = window_->centralWidget();
  auto drawn = [wall] {
    QPixmap expected(wall->size());
    QPainter p(&expected);
    p.setFont(wall->font());
    ui::paintWallpaper(p, wall->rect());
    p.end();
    return expected.toImage().convertToFormat(QImage::Format_RGB32);
  };
  for (int narrower : {0, 40}) {
    SCOPED_TRACE(narrower);
    wall->resize(wall->width() - narrower, wall->height());
    const QImage expected = drawn();
    for (int paint = 0; paint < 3; ++paint)
      EXPECT_EQ(wall->grab().toImage().convertToFormat(QImage::Format_RGB32), expected) << "paint " << paint;
  }
}

// Closed at once (a smoke run, the start-up benchmark), a screen is still seen first: it
// closes only once its window has been painted.
TEST_F(UiTest, AScreenClosedAtOnceIsPaintedFirst) {
  struct Seen : QObject {
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && qobject_cast<ui::ScreenDialog*>(watched)) painted = true;
      return false;
    }
  } seen;
  // Tells, as it closes, whether its window had been painted.
  class Watched : public runtime::Screen {
   public:
    explicit Watched(Seen& seen, std::optional<bool>& paintedWhenClosed)
        : runtime::Screen(fixtureInfo("wvisto", "CW9002")), seen_(seen), closed_(paintedWhenClosed) {
      addField("Nombre", db::text(10)).label("Nombre");
    }

   protected:
    void beforeClose() override { closed_ = seen_.painted; }

   private:
    Seen& seen_;
    std::optional<bool>& closed_;
  };
  std::optional<bool> paintedWhenClosed;
  runtime::registerScreen("wvisto", [&] { return std::make_unique<Watched>(seen, paintedWhenClosed); });
  qApp->installEventFilter(&seen);
  host_->setAutoClose(true);
  EXPECT_TRUE(runtime::call("wvisto"));
  host_->setAutoClose(false);
  qApp->removeEventFilter(&seen);
  ASSERT_TRUE(paintedWhenClosed.has_value()) << "closed by itself";
  EXPECT_TRUE(*paintedWhenClosed);
}

// Help without its file says so on the status bar, from F1 and from the Ayuda button.
TEST_F(UiTest, HelpWithoutItsFileSaysSo) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    runtime::statusBar().setMessage("");
    QTest::keyClick(at, Qt::Key_F1);
    EXPECT_EQ(window_->messagePanel()->text(), "No se encuentra el archivo de ayuda APPHLP.CHM");
    host_->setHelpFile("/nonexistent/APPHLP.CHM");
    runtime::statusBar().setMessage("");
    s.doHelp();
    EXPECT_EQ(window_->messagePanel()->text(), "No se encuentra el archivo de ayuda APPHLP.CHM");
  });
}

// F1 opens a help file that is there with the desktop's opener, which gets no password
// variable of ours nor of the database driver.
TEST_F(UiTest, HelpOpensItsFileWithNoPasswordForTheOpener) {
  testsupport::ChildPrograms children({"xdg-open"});
  const std::string help = (children.dir() / "APPHLP.CHM").string();
  std::ofstream(help) << "ayuda";
  host_->setHelpFile(QString::fromStdString(help));
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    runtime::statusBar().setMessage("");
    QTest::keyClick(at, Qt::Key_F1);
    EXPECT_EQ(window_->messagePanel()->text(), "");
  });
  const std::string record = children.record("xdg-open");
  EXPECT_NE(record.find("ARGS\n[" + help + "]\n"), std::string::npos) << record;
  EXPECT_EQ(testsupport::ChildPrograms::secretsIn(record), std::vector<std::string>{}) << record;
  host_->setHelpFile(QString());
}

// A decimal field takes what its mask allows: its whole and decimal places, a minus only
// where the mask has a sign; without a mask, what its type allows.
TEST_F(UiTest, DecimalFieldsTakeWhatTheirMasksAllow) {
  struct Case {
    const char* field;
    QString typed, shown;
  };
  const Case cases[] = {
      {"Bonif", "-12.345", "12.34"}, {"Bonif", "1234.5", "123.5"},
      {"Porcen", "123.456", "12.45"}, {"Redondeo", "1.23456", "1.234"},
      {"Saldo", "-1234.567", "-1234.56"}, {"Ajuste", "-12.3", "-12.3"},
  };
  whileShownAs<Masked>("wmascara", "CW9004", [&](ui::ScreenDialog& d, Masked& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
      auto* edit = qobject_cast<QLineEdit*>(d.editorFor(s.field(c.field)));
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      edit->clear();
      typeText(edit, c.typed);
      EXPECT_EQ(edit->text(), c.shown);
    }
  });
}

// A whole number's field shows every digit place of its picture, and a signed one a place
// for the sign before them: what is typed over the field's whole text is what the model
// gets, and the model's value comes back in the picture.
TEST_F(UiTest, WholeNumberFieldsShowAndTakeEveryDigitOfTheirPictures) {
  struct Case {
    const char* field;
    QString typed;
    QString typing;      // shown as it is typed
    std::int64_t value;  // what the model gets
    QString shown;       // shown once the model has it
  };
  const Case cases[] = {
      {"Tres", "12a3", "123", 123, "123"},
      {"Signo", "-12", "-12", -12, "-12"},
      {"Signo", "1234", "123", 123, "123"},
      {"Miles", "999999", "999,999", 999999, "999,999"},
      {"Miles", "7", "000,007", 7, "000,007"},
      {"Proveedor", "999999", " 999,999", 999999, " 999,999"},
      {"Proveedor", "1234567", " 123,456", 123456, " 123,456"},
      {"Proveedor", "-1", "-000,001", -1, "-000,001"},
      {"Proveedor", "-999999", "-999,999", -999999, "-999,999"},
      {"Proveedor", "0", " 000,000", 0, " 000,000"},
      {"Producto", "123", "000000000 000 123", 123, "000000000 000 123"},
      {"Producto", "123456789012345", "123456789 012 345", 123456789012345, "123456789 012 345"},
      {"Cuenta", "410101001", "4,1,01,01,001", 410101001, "4,1,01,01,001"},
  };
  whileShownAs<Whole>("wenteros", "CW9006", [&](ui::ScreenDialog& d, Whole& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
      auto* edit = qobject_cast<QLineEdit*>(d.editorFor(s.field(c.field)));
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      edit->selectAll();
      typeText(edit, c.typed);
      EXPECT_EQ(edit->displayText(), c.typing);
      d.commitTyped();
      EXPECT_EQ(s.field(c.field).integer(), c.value);
      s.setFocus(&s.field("Tres"));
      s.refresh();
      EXPECT_EQ(edit->displayText(), c.shown);
    }
    // Loaded, not typed: the same places, a field shown and never entered included; a
    // picture without a sign has a place for a minus only while one stands.
    for (auto [field, value, shown] : {std::tuple{"Proveedor", std::int64_t{999999}, " 999,999"},
                                       std::tuple{"Proveedor", std::int64_t{-1}, "-000,001"},
                                       std::tuple{"Visto", std::int64_t{999999}, "999,999"},
                                       std::tuple{"Miles", std::int64_t{-1}, "-000,001"},
                                       std::tuple{"Miles", std::int64_t{7}, "000,007"}}) {
      SCOPED_TRACE(std::string(field) + " " + std::to_string(value));
      s.field(field).load(value);
      s.refresh();
      EXPECT_EQ(qobject_cast<QLineEdit*>(d.editorFor(s.field(field)))->displayText(), shown);
    }
  });
}

// The field's line, the field emptied (as loaded) and the keyboard in it.
QLineEdit* emptied(ui::ScreenDialog& d, runtime::Screen& s, Field& f) {
  f.load(db::emptyValue(f.spec()));
  s.refresh();
  auto* edit = qobject_cast<QLineEdit*>(d.editorFor(f));
  if (edit) edit->setFocus();
  return edit;
}

// A minus typed under a picture without a sign is a key the line does not take, wherever it
// is typed, with a passing notice and no box: the digits typed with it stand, and are what
// the field takes. A cell's editor shows the minus of a negative its field holds (stored so
// by another program), and not once it holds none.
TEST_F(UiTest, AMinusUnderAPictureWithoutASignIsRefusedAtTheKey) {
  testsupport::ScriptedDialogs dialogs;
  struct Case {
    const char* field;
    QString typed, shown;
    const char* value;  // what the field then holds
  };
  const Case cases[] = {
      {"Numero", "-5", "5", "5"},
      {"Numero", "5-", "5", "5"},
      {"Importe", "-5.5", "5.5", "5.50"},
      {"Importe", "5.-5", "5.5", "5.50"},
      {"Miles", "-12", "000,012", "000,012"},
      {"Miles", "12-", "000,012", "000,012"},
      {"Cuenta", "-4", "0,0,00,00,004", "0,0,00,00,004"},
  };
  whileShownAs<Entered>("wentrada", "CW9008", [&](ui::ScreenDialog& d, Entered& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
      dialogs.clear();
      Field& f = s.field(c.field);
      QLineEdit* edit = emptied(d, s, f);
      ASSERT_NE(edit, nullptr);
      edit->selectAll();
      typeText(edit, c.typed);
      EXPECT_EQ(edit->displayText(), c.shown);
      EXPECT_EQ(dialogs.notices, std::vector<std::string>{"Valor inválido"});
      d.commitTyped();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_FALSE(f.refused());
      EXPECT_EQ(f.text(), c.value);
    }
    // A cell's editor shows the minus of what its field holds, and not once it holds none.
    QTableView* view = d.viewFor(s.grids().back());
    ASSERT_NE(view, nullptr);
    view->setFocus();
    const QModelIndex at = view->model()->index(0, 0);
    for (auto [value, shown] : {std::pair{std::int64_t{-5}, "-000,005"}, std::pair{std::int64_t{5}, "000,005"}}) {
      s.cell->load(value);
      s.refresh();
      view->edit(at);
      auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(at));
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->displayText(), shown);
      view->closePersistentEditor(at);
      QTest::keyClick(editor, Qt::Key_Escape);
    }
  });
}

// A date and time keeps the hour typed, however it is typed: digits only, with the
// separators, with the blank between day and hour, places left out.
TEST_F(UiTest, ADateAndTimeKeepsTheHourTypedHoweverItIsTyped) {
  testsupport::ScriptedDialogs dialogs;
  using db::DateTime;
  struct Case {
    QString typed;
    std::optional<DateTime> when;  // none: refused
  };
  const Case cases[] = {
      {"010127 1000", DateTime::of(2027, 1, 1, 10)},
      {"0101271000", DateTime::of(2027, 1, 1, 10)},
      {"03/01/27 09:15", DateTime::of(2027, 1, 3, 9, 15)},
      {"03/01/27 9:15", DateTime::of(2027, 1, 3, 9, 15)},
      {"3/1/27 9:15", DateTime::of(2027, 1, 3, 9, 15)},
      {"030127 0915", DateTime::of(2027, 1, 3, 9, 15)},
      {"03/01/27 23:59", DateTime::of(2027, 1, 3, 23, 59)},
      {"030127", DateTime::of(2027, 1, 3)},
      {"03/01/27 24:00", std::nullopt},
      {"31/04/27 10:00", std::nullopt},
  };
  whileShownAs<Entered>("wentrada", "CW9008", [&](ui::ScreenDialog& d, Entered& s) {
    Field& f = s.field("Momento");
    auto* edit = qobject_cast<QLineEdit*>(d.editorFor(f));
    ASSERT_NE(edit, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed.toStdString());
      dialogs.clear();
      f.load(DateTime::of(2020, 2, 2, 2, 2));
      s.refresh();
      edit->setFocus();
      edit->selectAll();
      typeText(edit, c.typed);
      d.commitTyped();
      if (!c.when) {
        // The date-time control's own passing notice, no box.
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        EXPECT_EQ(dialogs.notices, std::vector<std::string>{"Invalid DateTime"});
        EXPECT_EQ(f.dateTime(), DateTime::of(2020, 2, 2, 2, 2));
        continue;
      }
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(f.dateTime(), *c.when);
      s.refresh();
      EXPECT_EQ(edit->text().toStdString(), runtime::formatDateTime(*c.when));
    }
  });
}

// A paste into a number's, a date's or a picture's line goes in as typed, less the line
// break that ended it; a text it cannot take so is refused with a word, and the line keeps
// what it held. A cell's line does the same.
TEST_F(UiTest, APasteGoesInAsTypedOrIsRefusedWithAWord) {
  testsupport::ScriptedDialogs dialogs;
  struct Case {
    const char* field;
    QString pasted;
    QString shown;      // the line's text after the paste
    const char* told;   // nullptr: taken
    const char* then = "";  // what leaving the field says of it
  };
  const Case cases[] = {
      {"Numero", "77\n", "77", nullptr},
      {"Numero", "77\r\n", "77", nullptr},
      {"Numero", "-5", "", "Valor inválido"},
      {"Numero", "7\t7", "", "El texto contiene una tabulación"},
      {"Numero", "7\n7", "", "El texto contiene un salto de línea"},
      {"Numero", "7x", "", "Valor inválido"},
      {"Numero", "1234", "", "Valor inválido"},
      {"Numero", "007", "007", nullptr},
      {"Importe", "12.5\n", "12.5", nullptr},
      {"Importe", "1,5", "", "Valor inválido"},
      {"Importe", "12.345", "", "Valor inválido"},
      {"Fecha", "15/03/2024\n", "15/03/2024", nullptr},
      {"Fecha", "150324", "15/03/24", nullptr},
      {"Fecha", "32/13/2024", "32/13/2024", nullptr, "Fecha inválida"},  // as typed
      {"Fecha", "hoy", "//", "Fecha inválida"},
      {"Momento", "010127 1000\n", "01/01/27 10:00", nullptr},
      {"Momento", "03/01/27 09:15", "03/01/27 09:15", nullptr},
      {"Momento", "03/01/27 9:15", "03/01/27 9:15", nullptr},
      {"Momento", "01/01/2027 10:00", "// :", "Invalid DateTime"},  // the year's digits run over
      {"Momento", "mañana", "// :", "Invalid DateTime"},
      {"Miles", "1234\n", "001,234", nullptr},
      {"Miles", "001,234", "001,234", nullptr},
      {"Miles", "1.234", ",", "Valor inválido"},
      {"Cuenta", "410101001", "4,1,01,01,001", nullptr},
      {"Cuenta", "4,1,01,01,001\n", "4,1,01,01,001", nullptr},
  };
  whileShownAs<Entered>("wentrada", "CW9008", [&](ui::ScreenDialog& d, Entered& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.pasted.toStdString());
      dialogs.clear();
      Field& f = s.field(c.field);
      QLineEdit* edit = emptied(d, s, f);
      ASSERT_NE(edit, nullptr);
      if (f.spec().type == db::Type::Integer || f.spec().type == db::Type::Decimal) edit->clear();
      const QString before = edit->text();
      edit->selectAll();
      QGuiApplication::clipboard()->setText(c.pasted);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      if (c.told) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.told});
        EXPECT_EQ(edit->text(), before) << "the line keeps what it held";
        EXPECT_EQ(edit->text(), c.shown);
        continue;
      }
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(edit->text(), c.shown);
      // What it then holds is what the field takes, as typed.
      EXPECT_EQ(s.refusalOf(f, edit->text().toStdString()), c.then) << edit->text().toStdString();
    }
    // Shift+Insert pastes as Ctrl+V does.
    dialogs.clear();
    auto* numero = qobject_cast<QLineEdit*>(d.editorFor(s.field("Numero")));
    numero->setFocus();
    numero->clear();
    QGuiApplication::clipboard()->setText("7x");
    QTest::keyClick(numero, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Valor inválido"});
    EXPECT_EQ(numero->text(), "");
  });
  // A cell's line.
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QTableView* view = d.viewFor(s.grids().back());
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QModelIndex cell = view->model()->index(1, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    // Ctrl+V on the cell opens its editor with what it pastes.
    QGuiApplication::clipboard()->setText("41\n");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "41");
    for (auto [pasted, shown, told] : {std::tuple{"42\n", "42", ""}, std::tuple{"4\t2", "42", "El texto contiene una tabulación"},
                                       std::tuple{"4x", "42", "Valor inválido"}}) {
      SCOPED_TRACE(pasted);
      dialogs.clear();
      editor->selectAll();
      QGuiApplication::clipboard()->setText(pasted);
      QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(editor->text(), shown);
      EXPECT_EQ(dialogs.messages, *told ? std::vector<std::string>{told} : std::vector<std::string>{});
      EXPECT_EQ(QApplication::focusWidget(), editor) << "the cell stays in edit";
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.cellCode->integer(), 42);
  });
}

// A chord with Alt names a pad of the menu bar or nothing: it never types its letter.
TEST_F(UiTest, AnAltChordThatNamesNoPadTypesNothing) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    ASSERT_TRUE(uitest::waitFor([&] { return window_->menuBar()->actions().size() == 3; }));
    auto* name = qobject_cast<QLineEdit*>(d.editorFor(s.field("Nombre")));
    name->setFocus();
    name->setText("MARCA");
    name->selectAll();
    using Chord = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    for (auto [key, mods] : {Chord{Qt::Key_E, Qt::AltModifier}, Chord{Qt::Key_1, Qt::AltModifier},
                             Chord{Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier}}) {
      QTest::keyClick(name, key, mods);
      EXPECT_EQ(name->text(), "MARCA");
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_EQ(name->selectedText(), "MARCA") << "nothing typed over the selection";
    // In a cell being typed in too.
    QTableView* view = d.viewFor(s.grids().back());
    view->setFocus();
    QModelIndex cell = view->model()->index(0, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    const QString typed = editor->text();
    QTest::keyClick(editor, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(editor->text(), typed);
  });
}

// A window that grows or shrinks as fields show and hide stays where it stands.
TEST_F(UiTest, AWindowRefittedStaysWhereItStands) {
  whileShownAs<Whole>("wenteros", "CW9006", [&](ui::ScreenDialog& d, Whole& s) {
    const QPoint at = d.pos();
    const int height = d.height();
    for (bool hidden : {true, false, true, false}) {
      s.field("Cuenta").setHidden(hidden);
      s.refresh();
      QCoreApplication::processEvents();
      EXPECT_EQ(d.height() < height, hidden);
      EXPECT_EQ(d.pos(), at);
    }
  });
}

TEST_F(UiTest, ModelChangesShowInTheWidgets) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    s.field("Nombre").load(std::string("MARIA"));
    s.field("Codigo").setEnabled(false);
    s.field("Oculto").setHidden(false);
    s.refresh();
    EXPECT_EQ(widget<QLineEdit>(d, s, "Nombre")->text(), "MARIA");
    EXPECT_FALSE(d.editorFor(s.field("Codigo"))->isEnabled());
    EXPECT_FALSE(d.editorFor(s.field("Oculto"))->isHidden());
  });
}

TEST_F(UiTest, SwatchShowsTheScreensColourOrTheBackground) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    auto* swatch = d.findChild<QFrame*>("swatch");
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->palette().color(QPalette::Window), d.palette().color(QPalette::Window));
    s.swatch = runtime::Rgb{200, 10, 30};
    s.refresh();
    EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(200, 10, 30));
  });
}

TEST_F(UiTest, F2TogglesTheProgramNamePanel) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    ASSERT_TRUE(s.panelVisible());
    EXPECT_FALSE(d.programPanel()->isHidden());
    EXPECT_EQ(d.programPanel()->text(), "WFixture");
    QTest::keyClick(at, Qt::Key_F2);
    EXPECT_FALSE(s.panelVisible());
    EXPECT_TRUE(d.programPanel()->isHidden());
    QTest::keyClick(at, Qt::Key_F2);
    EXPECT_TRUE(s.panelVisible());
    EXPECT_FALSE(d.programPanel()->isHidden());
  });
}

TEST_F(UiTest, KeysRunTheScreensCommands) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* command;
  };
  const Case cases[] = {
      {Qt::Key_F5, Qt::NoModifier, "LOAD"},           {Qt::Key_C, Qt::AltModifier, "ENTER"},
      {Qt::Key_Home, Qt::ControlModifier, "first"},   {Qt::Key_PageUp, Qt::ControlModifier, "previous"},
      {Qt::Key_PageDown, Qt::ControlModifier, "next"}, {Qt::Key_End, Qt::ControlModifier, "last"},
      {Qt::Key_F7, Qt::NoModifier, "previous"},        {Qt::Key_F8, Qt::NoModifier, "next"},
  };
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.command);
      s.log.clear();
      QTest::keyClick(at, c.key, c.modifiers);
      EXPECT_EQ(s.log, std::vector<std::string>{c.command});
    }
    // F1: help at the screen's topic (no field carries its own).
    QTest::keyClick(at, Qt::Key_F1);
    EXPECT_EQ(host_->lastHelpTopic(), 262144 + 9001);
    // Esc closes the screen, and the window with it.
    QTest::keyClick(at, Qt::Key_Escape);
    EXPECT_TRUE(s.isClosed());
    EXPECT_TRUE(d.finished());
  });
}

TEST_F(UiTest, MenuBarGetsThePadsWhenTheTimerFires) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QMenuBar* bar = window_->menuBar();
    auto pads = [bar] {
      QStringList out;
      for (QAction* a : bar->actions()) out << a->text();
      return out;
    };
    auto bars = [bar](int pad) {
      QStringList out;
      for (QAction* a : bar->actions().at(pad)->menu()->actions()) out << a->text();
      return out;
    };
    // Every activation empties the bar; the pads come back 50 ms later.
    s.activate();
    EXPECT_TRUE(pads().isEmpty());
    ASSERT_TRUE(uitest::waitFor([&] { return pads().size() == 3; }));
    EXPECT_EQ(pads(), (QStringList{"&Acciones", "&Ver", "A&yuda"}));
    EXPECT_EQ(bars(0), (QStringList{"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off"}));
    EXPECT_EQ(bars(1), (QStringList{"Primero", "Anterior", "Siguiente", "Ultimo"}));
    EXPECT_EQ(bars(2), (QStringList{"Contenido"}));
    // Alt+V from a field opens the "Ver" pad.
    QWidget* at = d.editorFor(s.field("Nombre"));
    at->setFocus();
    QTest::keyClick(at, Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), bar->actions().at(1)->menu());
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // A bar runs its command on the screen, and the window shows the result.
    bar->actions().at(0)->menu()->actions().at(3)->trigger();
    EXPECT_FALSE(s.panelVisible());
    EXPECT_TRUE(d.programPanel()->isHidden());
  });
  // The bar goes with the screen.
  EXPECT_TRUE(window_->menuBar()->actions().isEmpty());
}

TEST_F(UiTest, ListGridShowsRowsAndSortsOnHeaderClick) {
  std::vector<std::string> menus;
  runtime::setGridMenuHandler([&](const runtime::Grid& g, const std::string& title) {
    menus.push_back(g.name() + " " + title);
  });
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    runtime::Grid& grid = s.grids().front();
    QTableView* view = d.viewFor(grid);
    ASSERT_NE(view, nullptr);
    auto* model = view->model();
    auto column = [model](int c) {
      QStringList out;
      for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, c).data().toString();
      return out;
    };
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Nombre");
    EXPECT_EQ(column(1), (QStringList{"TRES", "UNO", "DOS"}));
    QHeaderView* header = view->horizontalHeader();
    QPoint onName(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onName);
    EXPECT_EQ(grid.sortColumn(), 1);
    EXPECT_EQ(column(1), (QStringList{"DOS", "TRES", "UNO"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onName);
    EXPECT_EQ(column(1), (QStringList{"UNO", "TRES", "DOS"}));
    EXPECT_EQ(column(0), (QStringList{"1", "3", "2"}));
    // A click on a row makes it the grid's current row.
    QRect third = view->visualRect(model->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(grid.current(), 2);
    // A right-click on the header opens the grid menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onName, header->viewport()->mapToGlobal(onName));
    QApplication::sendEvent(header->viewport(), &menu);
    EXPECT_EQ(menus, std::vector<std::string>{"SFIX1 Pantalla de Prueba"});
  });
  runtime::setGridMenuHandler({});
}

TEST_F(UiTest, SubGridCellsAreEditedThroughTheirFields) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    runtime::Grid& grid = s.grids().back();
    QTableView* view = d.viewFor(grid);
    ASSERT_NE(view, nullptr);
    // The cells' fields are no rows of the form.
    EXPECT_EQ(d.editorFor(*s.cellName), nullptr);
    s.log.clear();
    view->setFocus();
    EXPECT_EQ(s.log, std::vector<std::string>{"enter 0"});
    s.log.clear();
    QModelIndex cell = view->model()->index(1, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    EXPECT_EQ(s.log, (std::vector<std::string>{"row 1", "cell 1"}));
    EXPECT_EQ(s.focused(), s.cellName);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "tres");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits through a queued call
    EXPECT_EQ(s.cellName->trimmed(), "TRES");
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), "TRES");
  });
}

// In a window whose fields scroll, the cell the keyboard goes to in a sub-grid below them
// comes into sight, on entering the grid and on moving in it.
TEST_F(UiTest, TheCellTheKeyboardIsInComesIntoSight) {
  whileShownAs<Fixture>("wfixturealta", "CW9001", [&](ui::ScreenDialog& d, Fixture& s) {
    runtime::Grid& grid = s.grids().back();
    QTableView* view = d.viewFor(grid);
    ASSERT_NE(view, nullptr);
    QWidget* viewport = d.scrollArea()->viewport();
    auto inSight = [&] {
      QCoreApplication::processEvents();
      const QRect cell = view->visualRect(view->currentIndex());
      return viewport->rect().contains(QRect(view->viewport()->mapTo(viewport, cell.topLeft()), cell.size()));
    };
    ASSERT_GT(d.scrollArea()->verticalScrollBar()->maximum(), 0);
    d.scrollArea()->verticalScrollBar()->setValue(0);
    view->setFocus();
    EXPECT_TRUE(inSight()) << "entering the grid";
    d.scrollArea()->verticalScrollBar()->setValue(0);
    view->setCurrentIndex(view->model()->index(1, 1));
    EXPECT_TRUE(inSight()) << "moving in it";
    // The list, whose rows are only chosen: with the keyboard, its row comes into sight as
    // the keyboard moves it; without, a row chosen there leaves the window as it is.
    QTableView* rows = d.viewFor(s.grids().front());
    view = rows;
    rows->setFocus();
    d.scrollArea()->verticalScrollBar()->setValue(0);
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_TRUE(inSight()) << "moving in the list";
    d.editorFor(s.field("Nombre"))->setFocus();
    d.scrollArea()->verticalScrollBar()->setValue(0);
    rows->setCurrentIndex(rows->model()->index(2, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(d.scrollArea()->verticalScrollBar()->value(), 0);
  });
}

TEST_F(UiTest, StatusBarMirrorsTheModel) {
  auto& bar = runtime::statusBar();
  bar.setVisible(true);
  bar.setMode(" Insertar");
  bar.setModeEnabled(false);
  bar.setMessage("Procesando");
  EXPECT_EQ(window_->modePanel()->text(), " Insertar");
  EXPECT_FALSE(window_->modePanel()->isEnabled());
  EXPECT_EQ(window_->messagePanel()->text(), "Procesando");
  bar.setModeEnabled(true);
  bar.setMessage("");
  EXPECT_TRUE(window_->modePanel()->isEnabled());
  EXPECT_EQ(window_->messagePanel()->text(), "");
}

TEST_F(UiTest, MessageBoxesCarryTheTextTitleAndButtons) {
  whileShown([&](ui::ScreenDialog&, Fixture&) {
    auto warning = ui::QtDialogs::messageBox("Campo Código fuera de rango");
    EXPECT_EQ(warning->text(), "Campo Código fuera de rango");
    EXPECT_EQ(warning->windowTitle(), "Pantalla de Prueba");
    EXPECT_EQ(warning->icon(), QMessageBox::Warning);
    EXPECT_EQ(warning->standardButtons(), QMessageBox::Ok);
    for (bool yes : {true, false}) {
      auto question = ui::QtDialogs::questionBox("¿Descarta modificaciones? (S/N)", yes);
      EXPECT_EQ(question->text(), "¿Descarta modificaciones? (S/N)");
      EXPECT_EQ(question->standardButtons(), QMessageBox::Yes | QMessageBox::No);
      EXPECT_EQ(question->defaultButton(), question->button(yes ? QMessageBox::Yes : QMessageBox::No));
    }
    auto choice = ui::QtDialogs::choiceBox("Modifica Imputación en Listas de Precios", "Modifica Imputación");
    EXPECT_EQ(choice->windowTitle(), "Modifica Imputación");
    EXPECT_EQ(choice->icon(), QMessageBox::Warning);
    EXPECT_EQ(choice->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(choice->defaultButton(), choice->button(QMessageBox::No));
    EXPECT_EQ(choice->escapeButton(), choice->button(QMessageBox::Cancel));
    // Every button in Spanish, as the rest of the program.
    auto confirm = ui::QtDialogs::confirmBox("La impresora esta lista?", "Impresora");
    auto question = ui::QtDialogs::questionBox("¿Descarta modificaciones? (S/N)", false);
    const std::pair<QMessageBox*, QMessageBox::StandardButton> named[] = {
        {warning.get(), QMessageBox::Ok}, {confirm.get(), QMessageBox::Ok}, {confirm.get(), QMessageBox::Cancel},
        {question.get(), QMessageBox::Yes}, {question.get(), QMessageBox::No}, {choice.get(), QMessageBox::Cancel}};
    const std::map<QMessageBox::StandardButton, QString> spanish = {
        {QMessageBox::Ok, "Aceptar"}, {QMessageBox::Yes, "Sí"}, {QMessageBox::No, "No"}, {QMessageBox::Cancel, "Cancelar"}};
    for (const auto& [box, which] : named) EXPECT_EQ(box->button(which)->text(), spanish.at(which));
  });
}

// A box a screen shows as it comes up: in its first load, over its own window, drawn already;
// in its start, before its window is made, over the window beneath under the screen's own
// caption; and a start that closes the screen after its box leaves the screen never shown.
TEST_F(UiTest, ABoxOfAScreenComingUpComesOverItsOwnWindowOnceItIsUp) {
  struct Case {
    const char* name;
    const char* event;  // the event that shows the box
    bool refuses;       // and then closes the screen
    bool overItsOwn;    // the box comes over the screen's own window
  };
  const Case cases[] = {
      {"its first load", "LOAD", false, true},
      {"its start", "START", false, false},
      {"its start, refusing it", "START", true, false},
  };
  class Coming : public runtime::Screen {
   public:
    Coming(const Case& c) : runtime::Screen(info()) {
      addField("Nombre", db::text(10)).label("Nombre");
      onEvent(c.event, [this, refuses = c.refuses] {
        runtime::message(refuses ? "El Usuario No Tiene Permiso de Modificar Productos" : "Tipo de Etiqueta fuera de rango");
        if (refuses) close();
      });
    }
    static runtime::ScreenInfo info() {
      auto i = fixtureInfo("wviniendo", "CW9008");
      i.caption = "Pantalla Que Viene";
      return i;
    }
  };
  // Every window of the screen that comes on the screen, as it comes.
  class Shown : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (auto* d = qobject_cast<ui::ScreenDialog*>(watched); d && event->type() == QEvent::Show &&
                                                            d->windowTitle() == "Pantalla Que Viene")
        ++count;
      return false;
    }
    int count = 0;
  };
  ui::QtDialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime::registerScreen("wviniendo", [&c] { return std::make_unique<Coming>(c); });
    runtime::setDialogs(&dialogs);
    Shown shown;
    qApp->installEventFilter(&shown);
    QObject guard;
    std::string owner = "none", title;
    bool ownerShown = false;
    int boxes = 0, shownAtBox = -1;
    auto* timer = new QTimer(&guard);
    QObject::connect(timer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && box->isVisible()) {
        ++boxes;
        shownAtBox = shown.count;
        if (auto* d = qobject_cast<ui::ScreenDialog*>(box->parentWidget())) {
          owner = d->screen().info().module;
          ownerShown = d->isVisible();
        }
        title = box->windowTitle().toStdString();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        return;
      }
      // Up: the screen closes.
      if (runtime::Screen* s = runtime::openScreen("CW9008"); s && host_->dialogFor(*s) && host_->dialogFor(*s)->interacting())
        s->close();
    });
    timer->start(5);
    ASSERT_TRUE(runtime::call("wviniendo"));
    qApp->removeEventFilter(&shown);
    runtime::setDialogs(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(title, "Pantalla Que Viene") << "the screen's box";
    if (c.overItsOwn) {
      EXPECT_EQ(owner, "wviniendo") << "the box comes over its screen's window";
      EXPECT_TRUE(ownerShown) << "its window is drawn under it";
    } else {
      EXPECT_NE(owner, "wviniendo");
      EXPECT_EQ(shownAtBox, 0) << "its window is drawn before its start has ended";
    }
    EXPECT_EQ(shown.count, c.refuses ? 0 : 1) << "the windows of the screen shown";
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(w->isVisible() && w->windowTitle() == "Pantalla Que Viene") << "the screen's window is left up";
  }
}

// A box stands where the field it is about can still be read: a window of one field, over
// which the box would stand centred, has the box below the field.
TEST_F(UiTest, ABoxStandsBesideTheFieldItIsAbout) {
  class OneDate : public runtime::Screen {
   public:
    OneDate() : runtime::Screen(fixtureInfo("wfecha", "CW9009")) { addField("Fecha", db::date()).label("Fecha"); }
  };
  runtime::registerScreen("wfecha", [] { return std::make_unique<OneDate>(); });
  ui::QtDialogs dialogs;
  runtime::setDialogs(&dialogs);
  QRect boxAt, fieldAt;
  std::string said;
  whileShownAs<OneDate>("wfecha", "CW9009", [&](ui::ScreenDialog& d, OneDate& s) {
    auto* edit = qobject_cast<QLineEdit*>(d.editorFor(s.field("Fecha")));
    ASSERT_NE(edit, nullptr);
    QObject guard;
    auto* boxes = new QTimer(&guard);
    QObject::connect(boxes, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      said = box->text().toStdString();
      boxAt = box->frameGeometry();
      fieldAt = QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    boxes->start(5);
    edit->setFocus();
    edit->clear();
    edit->setCursorPosition(0);
    typeText(edit, "31022027");
    QTest::keyClick(edit, Qt::Key_Tab);
  });
  runtime::setDialogs(nullptr);
  EXPECT_EQ(said, "Fecha inválida");
  ASSERT_FALSE(fieldAt.isEmpty());
  EXPECT_FALSE(boxAt.intersects(fieldAt)) << "the box covers its field";
}

// What a box leaves in sight, across the window: the row of the field it is about (with the
// value read beside it), that of the field the keyboard is in, and that of the next field that
// takes input, past one shown only, where the keyboard goes once a warning is answered; the
// window's values are what it covers as few of as it can.
TEST_F(UiTest, ABoxLeavesInSightTheRowsOfItsFieldAndOfTheNextOne) {
  class Column : public runtime::Screen {
   public:
    Column() : runtime::Screen(fixtureInfo("wrenglones", "CW9011")) {
      addField("Primero", db::text(20)).label("Primero");
      addField("Fecha", db::date()).label("Fecha");
      addField("Dia", db::text(10)).displayOnly().at({.row = 1, .column = 1});
      addField("Visto", db::text(20)).label("Visto").displayOnly();
      addField("Siguiente", db::text(20)).label("Siguiente");
      addField("Ultimo", db::text(20)).label("Ultimo");
    }
  };
  runtime::registerScreen("wrenglones", [] { return std::make_unique<Column>(); });
  whileShownAs<Column>("wrenglones", "CW9011", [&](ui::ScreenDialog& d, Column& s) {
    s.focus(s.field("Fecha"));
    const QRect about = d.showSubject(), keyboard = d.keyboardArea();
    ASSERT_FALSE(about.isEmpty());
    const auto clear = d.clearance(about, keyboard);
    auto at = [&](const char* name) {
      const QWidget* w = d.editorFor(s.field(name));
      return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };
    auto kept = [&](const char* name) {
      return std::any_of(clear.keep.begin(), clear.keep.end(), [&](const QRect& k) { return k.intersects(at(name)); });
    };
    for (const char* name : {"Fecha", "Dia", "Siguiente"}) EXPECT_TRUE(kept(name)) << name;
    for (const char* name : {"Primero", "Visto", "Ultimo"}) EXPECT_FALSE(kept(name)) << name;
    for (const char* name : {"Primero", "Fecha", "Dia", "Visto", "Siguiente", "Ultimo"})
      EXPECT_NE(std::find(clear.values.begin(), clear.values.end(), at(name)), clear.values.end()) << name;
  });
}

// A screen opened over another (a price's check over the price being typed) leaves in sight the
// row of the field it is about, where the keyboard of the one beneath stays.
TEST_F(UiTest, AScreenOpenedOverAFieldLeavesItsRowInSight) {
  class Beneath : public runtime::Screen {
   public:
    Beneath() : runtime::Screen(fixtureInfo("wdebajo", "CW9012")) {
      for (const char* name : {"Uno", "Dos", "Tres", "Cuatro", "Cinco"}) addField(name, db::text(20)).label(name);
      addButton({"Abrir", "Abrir", "", "", [] { runtime::call("wencima"); }});
    }
  };
  class Over : public runtime::Screen {
   public:
    Over() : runtime::Screen(fixtureInfo("wencima", "CW9013")) {
      for (int i = 0; i < 8; ++i) addField("Cifra" + std::to_string(i), db::text(40)).label("Cifra").displayOnly();
    }
  };
  runtime::registerScreen("wdebajo", [] { return std::make_unique<Beneath>(); });
  runtime::registerScreen("wencima", [] { return std::make_unique<Over>(); });
  QRect fieldAt, overAt, centred;
  whileShownAs<Beneath>("wdebajo", "CW9012", [&](ui::ScreenDialog& d, Beneath& s) {
    s.focus(s.field("Tres"));
    d.sync();
    QWidget* field = d.editorFor(s.field("Tres"));
    ASSERT_EQ(QApplication::focusWidget(), field);
    fieldAt = QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      auto* over = runtime::openScreen("CW9013");
      ui::ScreenDialog* w = over ? host_->dialogFor(*over) : nullptr;
      ASSERT_NE(w, nullptr);
      overAt = w->frameGeometry();
      centred = overAt;
      centred.moveCenter(window_->geometry().center());
      over->close();
    });
    s.button("Abrir")->press();
  });
  ASSERT_FALSE(overAt.isEmpty());
  EXPECT_TRUE(centred.intersects(fieldAt)) << "centred, it would cover the field: the test tells nothing";
  EXPECT_FALSE(overAt.intersects(fieldAt)) << "the window covers the field the keyboard is in beneath it";
}

// A window's place: where it was, unless it covers what it must leave in sight; else the
// nearest place clear of that and of the fewest values; else one clear of the first thing to
// leave in sight; else where it was. Always on the room.
TEST_F(UiTest, AWindowGoesToTheNearestPlaceClearOfWhatItMustLeaveInSight) {
  const QRect room(0, 0, 800, 600);
  const QRect box(300, 250, 200, 100);
  struct Case {
    const char* name;
    std::vector<QRect> keep, values;
    QPoint expected;
  };
  const Case cases[] = {
      {"covering nothing", {QRect(0, 100, 800, 20)}, {}, QPoint(300, 250)},
      {"over its field: just below it", {QRect(0, 240, 800, 20)}, {}, QPoint(300, 268)},
      {"over its field near the foot: just above it", {QRect(0, 520, 800, 40)}, {}, QPoint(300, 250)},
      {"over its field and the next: past both", {QRect(0, 240, 800, 20), QRect(0, 270, 800, 20)}, {},
       QPoint(300, 298)},
      {"a value below: above instead", {QRect(0, 240, 800, 20)}, {QRect(0, 260, 800, 340)}, QPoint(300, 132)},
      {"values everywhere it can go: over the fewest", {QRect(0, 240, 800, 20)},
       {QRect(0, 0, 800, 100), QRect(0, 100, 800, 140), QRect(0, 268, 800, 60), QRect(0, 330, 800, 60),
        QRect(0, 400, 800, 200)},
       QPoint(300, 132)},
      {"no room clear of both: clear of its field", {QRect(0, 100, 800, 450), QRect(0, 0, 800, 600)}, {},
       QPoint(300, 0)},
      {"no room clear of its field: where it was", {QRect(0, 0, 800, 600)}, {}, QPoint(300, 250)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QPoint at = ui::clearPlace(box, c.keep, c.values, room);
    EXPECT_EQ(at, c.expected) << at.x() << "," << at.y();
    EXPECT_TRUE(room.contains(QRect(at, box.size())));
  }
}

TEST_F(UiTest, EscPendingSeesAnEscPressedDuringALoop) {
  ui::QtDialogs dialogs;
  QWidget target;
  target.show();
  QApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  EXPECT_FALSE(dialogs.escPending());
  QApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_TRUE(dialogs.escPending());
  EXPECT_FALSE(dialogs.escPending());  // consumed
}

// Our icons: drawn at the size asked for (up to the largest drawn side), per mode, once.
TEST(Icons, EachSizeAndModeIsDrawnOnceAndKept) {
  application();
  const QIcon confirm = ui::icon("confirma");
  EXPECT_FALSE(confirm.isNull());
  EXPECT_EQ(confirm.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
  struct Case {
    QSize asked, given;
  };
  for (const Case& c : std::vector<Case>{
           {{16, 16}, {16, 16}}, {{20, 20}, {20, 20}}, {{32, 32}, {32, 32}}, {{64, 64}, {48, 48}}, {{32, 16}, {16, 16}}}) {
    SCOPED_TRACE(c.asked.width());
    EXPECT_EQ(confirm.actualSize(c.asked), c.given);
    const QPixmap normal = confirm.pixmap(c.asked);
    EXPECT_EQ(normal.size(), c.given);
    EXPECT_EQ(normal.cacheKey(), ui::icon("confirma").pixmap(c.asked).cacheKey()) << "drawn again";
    const QPixmap disabled = confirm.pixmap(c.asked, QIcon::Disabled);
    EXPECT_EQ(disabled.size(), c.given);
    EXPECT_NE(disabled.toImage(), normal.toImage()) << "the disabled look is the normal one";
  }
}

// The program's style makes the bars' extension icons only when they are drawn; they are
// the base style's own, and every other icon passes through.
TEST(Style, ExtensionIconsAreTheBaseStylesOwn) {
  application();
  ui::Style style;
  for (QStyle::StandardPixmap which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                       QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOkButton}) {
    SCOPED_TRACE(which);
    const QIcon mine = style.standardIcon(which);
    const QIcon base = style.baseStyle()->standardIcon(which);
    ASSERT_FALSE(mine.isNull());
    EXPECT_EQ(mine.availableSizes(), base.availableSizes());
    for (int side : {16, 32}) {
      EXPECT_EQ(mine.actualSize(QSize(side, side)), base.actualSize(QSize(side, side)));
      EXPECT_EQ(mine.pixmap(side).toImage(), base.pixmap(side).toImage());
      EXPECT_EQ(mine.pixmap(side, QIcon::Disabled).toImage(), base.pixmap(side, QIcon::Disabled).toImage());
    }
  }
}

TEST(Icons, AnUnknownKeyShowsTheNoneDrawingAndAKnownOneItsOwn) {
  application();
  const QImage none = ui::icon("none").pixmap(24, 24).toImage();
  EXPECT_EQ(ui::icon("no-such-picture").pixmap(24, 24).toImage(), none);
  for (const char* key : {"confirma", "cerrar", "typer00c"}) {
    SCOPED_TRACE(key);
    const QImage drawn = ui::icon(key).pixmap(24, 24).toImage();
    EXPECT_NE(drawn, none);
    bool painted = false;
    for (int y = 0; y < drawn.height() && !painted; ++y)
      for (int x = 0; x < drawn.width() && !painted; ++x) painted = qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_TRUE(painted);
  }
}

}  // namespace
