#pragma once
// Small screens of the Qt layer's tests, each with what one test is about (a field of each
// kind, pages, masks, pictures, lists, designed widths and sizes), opened in their windows
// offscreen over the main window.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/call.h"
#include "runtime/screen.h"
#include "tests/ui/fixturewindows.h"
#include "tests/ui/qtapp.h"
#include "ui/screendialog.h"

namespace uitest {

using runtime::Field;

inline runtime::ScreenInfo fixtureInfo(const char* module = "wfixture", const char* className = "CW9001") {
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
inline void typeText(QWidget* w, const QString& text) {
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

}  // namespace uitest
