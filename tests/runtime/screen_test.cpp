// The screen frame without a database: keys at work, commands by name, help topics,
// one window per class, the close that ends the event loop, the century window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/call.h"
#include "runtime/screen.h"
#include "runtime/settings.h"
#include "runtime/statusbar.h"
#include "tests/support/scripted.h"

namespace {

using runtime::Key;
using runtime::ScreenKind;

runtime::ScreenInfo probeInfo(std::string module, ScreenKind kind, int number) {
  return runtime::screenInfo(kind, std::move(module), "Prueba", "Prueba", number);
}

// Records the commands it runs; its two user events are F2's and F6's.
class Probe : public runtime::Screen {
 public:
  explicit Probe(std::string module = "wprueba", ScreenKind kind = ScreenKind::Dialog,
                 int number = 9000)
      : Screen(probeInfo(std::move(module), kind, number)) {
    addField("Codigo", db::integer(3)).help(328785);
    addField("Nombre", db::text(20));
    addUserEvent("Panel Id On/Off", "'PANEL ID ON/OFF'", [this] { ran("panel"); }, Key::F2);
    addUserEvent("Agregar", "'AGREGAR'", [this] { ran("agregar"); }, Key::F6);
  }
  void doEnter() override { ran("enter"); }
  void doFirst() override { ran("first"); }
  void doPrevious() override { ran("previous"); }
  void doNext() override { ran("next"); }
  void doLast() override { ran("last"); }
  void doDelete() override { ran("delete"); }
  void doRefresh() override { ran("refresh"); }
  void doPrompt() override { ran("prompt"); }
  using Screen::standardButtons;

  std::vector<std::string> log;
  // Run inside the next operation, while it is at work.
  std::function<void()> during;

 private:
  void ran(std::string what) {
    log.push_back(std::move(what));
    if (auto d = std::exchange(during, nullptr)) d();
  }
};

TEST(FunctionKeys, AKeyAtWorkIsNotTakenAgainUntilItsOperationEnds) {
  struct Case {
    Key key;
    const char* op;
  };
  for (auto c : {Case{Key::F6, "agregar"}, Case{Key::F2, "panel"}, Case{Key::F7, "previous"},
                 Case{Key::F8, "next"}, Case{Key::CtrlHome, "first"}, Case{Key::F5, "refresh"}}) {
    SCOPED_TRACE(c.op);
    Probe p;
    bool again = true, other = false;
    p.during = [&] {
      again = p.key(c.key);
      other = p.key(c.key == Key::F8 ? Key::F7 : Key::F8);  // another key still works
    };
    EXPECT_TRUE(p.key(c.key));
    EXPECT_FALSE(again);
    EXPECT_TRUE(other);
    EXPECT_EQ(p.log.front(), c.op);
    EXPECT_EQ(p.log.size(), 2u);
    EXPECT_TRUE(p.key(c.key));  // free again afterwards
    EXPECT_EQ(p.log.back(), c.op);
  }
}

// The error handler shows an error that left an operation; the key and the event bracket
// must be usable again after it.
TEST(FunctionKeys, AKeyWhoseOperationFailedIsFreeAgain) {
  for (Key k : {Key::F6, Key::F8}) {
    Probe p;
    p.during = [] { throw std::runtime_error("disco lleno"); };
    EXPECT_THROW(p.key(k), std::runtime_error);
    EXPECT_EQ(p.currentEvent(), "");
    EXPECT_TRUE(p.key(k));
    EXPECT_EQ(p.log.size(), 2u);
  }
}

TEST(CommandByName, UserEventsFirstThenTheStandardNames) {
  struct Case {
    const char* command;
    const char* op;  // what ran; "" nothing recorded
  };
  const Case cases[] = {
      {"agregar", "agregar"},         {"PANEL ID ON/OFF", "panel"},  {"QW_CONFIRM", "enter"},
      {"qw_first", "first"},          {"QW_PREV", "previous"},       {"QW_NEXT", "next"},
      {"QW_LAST", "last"},            {"QW_DELREC", "delete"},       {"QW_REFRESH", "refresh"},
      {"QW_SELECT", "prompt"},        {"QW_COPY", ""},               {"QW_TOOLBAR", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Probe p;
    EXPECT_TRUE(p.run(c.command));
    EXPECT_EQ(p.log, c.op[0] ? std::vector<std::string>{c.op} : std::vector<std::string>{});
    EXPECT_FALSE(p.isClosed());
  }
  Probe p;
  EXPECT_FALSE(p.run("QW_NOSUCH"));
  EXPECT_FALSE(p.run("Eliminar"));  // not a user event of this screen
  EXPECT_TRUE(p.log.empty());

  // Help at the screen's topic, and the index without one.
  EXPECT_TRUE(p.run("QW_HELP"));
  EXPECT_EQ(p.lastHelpTopic(), 262144 + 9000);
  EXPECT_TRUE(p.run("QW_INDEX"));
  EXPECT_EQ(p.lastHelpTopic(), 0);

  // The status bar shows when hidden and hides when shown.
  auto& bar = runtime::statusBar();
  bool before = bar.visible();
  EXPECT_TRUE(p.run("QW_STATUSBAR"));
  EXPECT_EQ(bar.visible(), !before);
  EXPECT_TRUE(p.run("QW_STATUSBAR"));
  EXPECT_EQ(bar.visible(), before);

  // Close acts as Esc; exit closes and ends the event loop.
  EXPECT_TRUE(p.run("QW_CLOSE"));
  EXPECT_TRUE(p.isClosed());
  Probe q;
  runtime::setEventLoopRunning(true);
  EXPECT_TRUE(q.run("QW_EXIT"));
  EXPECT_TRUE(q.isClosed());
  EXPECT_FALSE(runtime::eventLoopRunning());
}

TEST(HelpTopics, MaintenanceByNumberOthersPast262144FieldsTheirOwn) {
  struct Case {
    ScreenKind kind;
    int number, topic;
  };
  for (auto c : {Case{ScreenKind::Maintenance, 363, 363}, Case{ScreenKind::Maintenance, 423, 423},
                 Case{ScreenKind::PickList, 1355, 263499}, Case{ScreenKind::PickList, 1410, 263554},
                 Case{ScreenKind::Dialog, 549, 262693}, Case{ScreenKind::MainPanel, 2043, 264187}}) {
    SCOPED_TRACE(c.number);
    Probe p("wprueba", c.kind, c.number);
    p.doHelp();
    EXPECT_EQ(p.lastHelpTopic(), c.topic);
    // F1 asks the focused control's topic; a control without one carries the screen's.
    p.setFocus(&p.field("Codigo"));
    p.key(Key::F1);
    EXPECT_EQ(p.lastHelpTopic(), 328785);
    p.setFocus(&p.field("Nombre"));
    p.key(Key::F1);
    EXPECT_EQ(p.lastHelpTopic(), c.topic);
  }
}

// A maintenance screen's four moves show their captions, not pictures, and run their moves;
// the other standard buttons keep their pictures.
TEST(StandardButtons, TheMovesShowTheirCaptions) {
  Probe s("tprueba", ScreenKind::Maintenance, 9003);
  s.standardButtons();
  struct Move {
    const char *id, *caption, *ran;
  };
  for (auto m : {Move{"Primero", "|<", "first"}, Move{"Anterior", "<", "previous"}, Move{"Siguiente", ">", "next"},
                 Move{"Ultimo", ">|", "last"}}) {
    SCOPED_TRACE(m.id);
    runtime::Button* b = s.button(m.id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->caption, m.caption);
    EXPECT_EQ(b->picture, "") << "a caption, not a picture";
    b->press();
    ASSERT_FALSE(s.log.empty());
    EXPECT_EQ(s.log.back(), m.ran);
  }
  for (const char* id : {"Confirmar", "Salir", "Eliminar", "Ayuda", "Seleccionar"}) {
    ASSERT_NE(s.button(id), nullptr) << id;
    EXPECT_FALSE(s.button(id)->picture.empty()) << id;
  }
}

// A screen's window class and statement prefix come from its kind and number: "CT" and a
// four-digit "T" for a maintenance screen, "CW" and a four-digit "W" for every other kind.
TEST(ScreenIdentity, ClassAndStatementPrefixByKind) {
  struct Case {
    ScreenKind kind;
    int number;
    const char *className, *prefix;
  };
  for (auto c : {Case{ScreenKind::Maintenance, 363, "CT363", "T0363"},
                 Case{ScreenKind::Maintenance, 2841, "CT2841", "T2841"},
                 Case{ScreenKind::PickList, 708, "CW708", "W0708"},
                 Case{ScreenKind::PickList, 1330, "CW1330", "W1330"},
                 Case{ScreenKind::Dialog, 95, "CW95", "W0095"},
                 Case{ScreenKind::Viewer, 1355, "CW1355", "W1355"}}) {
    SCOPED_TRACE(c.number);
    auto info = runtime::screenInfo(c.kind, "wprueba", "Prueba", "TPrueba", c.number);
    EXPECT_EQ(info.className, c.className);
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.objectNumber, c.number);
    EXPECT_EQ(runtime::statementPrefix(c.kind, c.number), c.prefix);
  }
}

// Tells whether the bar had the screen's menu as each activation armed its timer.
class MenuHost : public runtime::Host {
 public:
  void show(runtime::Screen&) override {}
  void armMenuTimer(runtime::Screen& screen, bool loaded) override {
    armed.push_back(loaded);
    screen.menuTimerFired();
  }
  std::vector<bool> armed;
};

// Builds its menu only when the timer fires, as a maintenance screen does.
class MenuByTimer : public Probe {
 protected:
  void firstActivation() override {}
};

// A panel loads its menu directly at its first activation, and the bar has it until the timer
// builds it again; a later activation, a screen whose first activation builds no menu and the
// label list panel, which installs none, leave the bar empty until then.
TEST(MenuBar, OnlyAFirstActivationThatBuiltTheMenuHasItOnTheBarMeanwhile) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<runtime::Screen>()> make;
    std::vector<bool> armed;
  };
  const std::vector<Case> cases = {
      {"a panel", [] { return std::make_unique<Probe>(); }, {true, false}},
      {"a pick list", [] { return std::make_unique<Probe>("wlista", ScreenKind::PickList); }, {true, false}},
      {"menu by the timer only", [] { return std::make_unique<MenuByTimer>(); }, {false, false}},
      {"the label list panel", [] { return std::make_unique<Probe>("wetiqvl"); }, {false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuHost host;
    runtime::setHost(&host);
    auto screen = c.make();
    screen->activate();
    screen->activate();
    EXPECT_EQ(host.armed, c.armed);
    runtime::setHost(nullptr);
  }
}

class Opening : public ::testing::Test {
 protected:
  testsupport::ScriptedDialogs dialogs_;
  testsupport::ScriptedHost host_;
};

TEST_F(Opening, AScreenWhoseWindowIsOpenIsNotBuiltOrShownAgain) {
  int built = 0;
  runtime::registerScreen("wprueba", [&] {
    ++built;
    return std::make_unique<Probe>();
  });
  std::int64_t inner = 5;
  host_.expect("wprueba", [&](runtime::Screen& s) {
    EXPECT_TRUE(runtime::call("wprueba", {&inner}));  // returns at once, as passed
    EXPECT_EQ(runtime::openScreens().size(), 1u);
    EXPECT_EQ(runtime::activeScreen(), &s);
    EXPECT_FALSE(s.isClosed());
  });
  EXPECT_TRUE(runtime::call("wprueba"));
  EXPECT_EQ(built, 1);
  EXPECT_EQ(inner, 5);
  EXPECT_EQ(host_.shown, std::vector<std::string>{"wprueba"});
  // Once closed, the next opening builds it anew.
  EXPECT_TRUE(runtime::call("wprueba"));
  EXPECT_EQ(built, 2);
}

// A screen opened by another's START: when it closes, the first activation is not begun
// again, and the screen that opened it can close itself.
TEST_F(Opening, AScreenThatStartOpensDoesNotStartItsOpenerAgain) {
  int started = 0;
  runtime::registerScreen("winterior", [] { return std::make_unique<Probe>("winterior", ScreenKind::Viewer, 9002); });
  runtime::registerScreen("texterior", [&] {
    auto outer = std::make_unique<Probe>("texterior", ScreenKind::Dialog, 9001);
    outer->onEvent("START", [&started, s = outer.get()] {
      ++started;
      runtime::call("winterior");
      s->close();
    });
    return outer;
  });
  EXPECT_TRUE(runtime::call("texterior"));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(host_.shown, std::vector<std::string>{"winterior"});
}

TEST_F(Opening, OnlyTheMainProgramsScreenEndsTheEventLoop) {
  struct Case {
    const char* module;
    ScreenKind kind;
    bool ends;
  };
  runtime::setMainProgram(" UEtiqVen2 ");
  for (auto c : {Case{"uetiqven2", ScreenKind::MainPanel, true},
                 Case{"wselgrup", ScreenKind::PickList, false},
                 Case{"torigen", ScreenKind::Maintenance, false},
                 Case{"wexpxls", ScreenKind::Dialog, false}}) {
    SCOPED_TRACE(c.module);
    runtime::registerScreen(c.module, [c] { return std::make_unique<Probe>(c.module, c.kind, 1); });
    runtime::setEventLoopRunning(true);
    EXPECT_TRUE(runtime::call(c.module));  // left with Esc
    EXPECT_EQ(runtime::eventLoopRunning(), !c.ends);
  }
  runtime::setMainProgram("");
  runtime::setEventLoopRunning(false);
}

TEST(Typing, TextThatIsNoValueIsToldAndTheValueAndFocusStay) {
  testsupport::ScriptedDialogs dialogs;
  runtime::Screen s(probeInfo("wtecleo", ScreenKind::Dialog, 9002));
  s.addField("Vigencia", db::date()).initial(db::Date(2026, 1, 31));
  s.addField("Tasa", db::decimal(5, 2)).label("Tasa").mask("999.99").initial(db::Decimal(22));
  s.addField("Importe", db::decimal(12, 4)).initial(db::Decimal(7));
  s.addField("Momento", db::dateTime()).initial(db::DateTime::of(2026, 1, 31, 9, 30));
  struct Case {
    const char* field;
    const char* typed;
    const char* told;
    bool passing = false;  // told by a passing notice, not a box
  };
  for (auto c : {Case{"Vigencia", "31/02/2027", "Fecha inválida"},
                 // The date-time control's own words, in passing; a text it could never
                 // hold is a box as anywhere else.
                 Case{"Momento", "31/04/24 10:00", "Invalid DateTime", true},
                 Case{"Momento", "05/03/  10:00", "Invalid DateTime", true},
                 Case{"Momento", "05/03/24\t10:00", "El texto contiene una tabulación"},
                 Case{"Vigencia", "3102", "Fecha inválida"},
                 // A minus where the picture has no sign is no value of the field.
                 Case{"Tasa", "-22", "Valor inválido"},
                 Case{"Tasa", "2-2", "Valor inválido"},
                 Case{"Importe", "0.0000.01", "Valor inválido"},
                 Case{"Importe", "1O", "Valor inválido"}}) {
    SCOPED_TRACE(c.typed);
    dialogs.clear();
    runtime::Field& f = s.field(c.field);
    std::string before = f.text();
    s.focus(f);
    EXPECT_FALSE(s.type(f, c.typed));
    EXPECT_EQ(c.passing ? dialogs.notices : dialogs.messages, std::vector<std::string>{c.told});
    EXPECT_TRUE((c.passing ? dialogs.messages : dialogs.notices).empty());
    EXPECT_EQ(f.text(), before);
    EXPECT_FALSE(f.changed());
    EXPECT_EQ(s.focused(), &f);
  }
  dialogs.clear();
  EXPECT_TRUE(s.type(s.field("Vigencia"), "28/02/2027"));
  // A date-time cell left with no digit is the empty date-time.
  EXPECT_TRUE(s.type(s.field("Momento"), "  /  /     :  "));
  EXPECT_TRUE(s.field("Momento").dateTime().isEmpty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.notices.empty());
}

// A field of one line never takes a control character: a text pasted with the line break
// that ended it loses the break; any other is refused with its reason, the value as it was
// and the text kept for mending; the field itself refuses it whatever road brings it. A memo
// keeps its lines. A text longer than its field holds (its width, or its mask's places)
// keeps the characters that fit, with a passing notice of how many that is; blanks past them
// lose nothing and say nothing.
TEST(Typing, AFieldOfOneLineTakesNoControlCharacterAndNoTextIsCutWithoutAWord) {
  testsupport::ScriptedDialogs dialogs;
  runtime::Screen s(probeInfo("wtecleo", ScreenKind::Dialog, 9002));
  s.addField("Nombre", db::text(20)).initial(std::string("VIEJO"));
  s.addField("Nota", db::text(40)).control(runtime::Control::Edit);
  s.addField("Zona", db::text(10)).mask("XXXX");
  s.addField("Marca", db::text(1)).capitals();
  struct Case {
    const char* field;
    std::string typed;
    const char* stored;  // nullptr: refused
    const char* told;    // a box; once stored, the passing notice
    const char* kept = nullptr;  // the text left to mend; nullptr: as typed
  };
  const Case cases[] = {
      {"Nombre", "FAM QUINCE\n", "FAM QUINCE", nullptr},
      {"Nombre", "FAM QUINCE\r\n", "FAM QUINCE", nullptr},
      {"Nombre", "FAM\tQUINCE", nullptr, "El texto contiene una tabulación"},
      {"Nombre", "FAM\nQUINCE", nullptr, "El texto contiene un salto de línea"},
      {"Nombre", "FAM QUINCE\n\n", nullptr, "El texto contiene un salto de línea", "FAM QUINCE\n"},
      {"Nombre", "FAM\rQUINCE", nullptr, "El texto contiene un salto de línea"},
      {"Nombre", "FAM\x1bQUINCE", nullptr, "El texto contiene un carácter de control"},
      {"Nombre", "FAM\x7f", nullptr, "El texto contiene un carácter de control"},
      {"Nombre", std::string("FAM\0", 4), nullptr, "El texto contiene un carácter nulo"},
      // The C1 controls, U+0080 to U+009F, as the others; the letters after them are letters.
      {"Nombre", "A\u0085B", nullptr, "El texto contiene un carácter de control"},
      {"Nombre", "A\u0080", nullptr, "El texto contiene un carácter de control"},
      {"Nombre", "A\u009fB", nullptr, "El texto contiene un carácter de control"},
      {"Nombre", "A\u00a0B\u00c1", "A\u00a0B\u00c1", nullptr},
      {"Nota", "LINEA 1\nLINEA 2\tFIN", "LINEA 1\nLINEA 2\tFIN", nullptr},
      {"Nota", "LINEA 1\r\nLINEA 2", "LINEA 1\r\nLINEA 2", nullptr},
      // A memo takes no other control character.
      {"Nota", "LINEA\x1b" "1", nullptr, "El texto contiene un carácter de control"},
      {"Nota", "LINEA\f1", nullptr, "El texto contiene un carácter de control"},
      {"Nota", "LINEA\x7f", nullptr, "El texto contiene un carácter de control"},
      {"Nota", "LINEA\u0085", nullptr, "El texto contiene un carácter de control"},
      {"Nota", std::string("LINEA\0", 6), nullptr, "El texto contiene un carácter nulo"},
      // Longer than the field.
      {"Nombre", "TALLE EXTRA GRANDE PARA INVIERNO", "TALLE EXTRA GRANDE P", "El campo admite hasta 20 caracteres"},
      {"Nombre", "CAMISA MANGA LARGA N", "CAMISA MANGA LARGA N", nullptr},
      {"Nombre", "CAMISA MANGA LARGA N      ", "CAMISA MANGA LARGA N", nullptr},
      {"Nombre", "ÑANDÚ ÁÉÍÓÚ ÑANDÚ ÁÉÍÓÚ", "ÑANDÚ ÁÉÍÓÚ ÑANDÚ ÁÉ", "El campo admite hasta 20 caracteres"},
      {"Zona", "NORTE", "NORT", "El campo admite hasta 4 caracteres"},
      {"Marca", "sn", "S", "El campo admite hasta 1 carácter"},
      {"Nota", "PRIMERA LINEA\nSEGUNDA LINEA, LA MAS LARGA DE TODAS", "PRIMERA LINEA\nSEGUNDA LINEA, LA MAS LARG",
       "El campo admite hasta 40 caracteres"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.clear();
    runtime::Field& f = s.field(c.field);
    f.reset();
    s.focus(f);
    EXPECT_EQ(s.type(f, c.typed), c.stored != nullptr);
    if (c.stored) {
      EXPECT_EQ(f.trimmed(), c.stored);
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(dialogs.notices, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    } else {
      EXPECT_EQ(f.trimmed(), c.field == std::string("Nombre") ? "VIEJO" : "");
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.told});
      EXPECT_TRUE(f.refused());
      EXPECT_EQ(f.text(true), c.kept ? c.kept : c.typed);
      EXPECT_EQ(s.focused(), &f);
      runtime::Field& field = s.field(c.field);
      EXPECT_FALSE(field.type(c.typed));  // by any road
    }
  }
}

TEST(ModuleSettings, TwoDigitYearsThroughTheCenturyWindow) {
  runtime::applyModuleSettings();
  struct Case {
    const char* typed;
    int year;  // 0: no date
  };
  for (auto c : {Case{"01/01/40", 1940}, Case{"31/12/99", 1999}, Case{"01/01/00", 2000},
                 Case{"15/06/39", 2039}, Case{"150639", 2039}, Case{"15061940", 1940},
                 Case{"1/2/1939", 1939}, Case{"29/02/00", 2000}, Case{"29/02/1900", 0},
                 Case{"32/01/50", 0}, Case{"01/01/123", 0}}) {
    SCOPED_TRACE(c.typed);
    auto d = runtime::parseDate(c.typed);
    if (c.year == 0) {
      EXPECT_FALSE(d.has_value());
    } else {
      ASSERT_TRUE(d.has_value());
      EXPECT_EQ(d->year(), c.year);
    }
  }
  EXPECT_EQ(runtime::formatDate(db::Date(1940, 3, 7)), "07/03/1940");
  EXPECT_EQ(runtime::formatShortDate(db::Date(2039, 12, 1)), "01/12/39");
  EXPECT_EQ(runtime::formatTime(23 * 3600 + 5 * 60 + 9), "23:05:09");
  EXPECT_EQ(runtime::formatDecimal(*db::Decimal::parse("1234567.5"), 2, true), "1,234,567.50");
}

}  // namespace

namespace {

// Fields above the pages, then two pages whose fields are declared interleaved.
class Paged : public runtime::Screen {
 public:
  Paged() : Screen(probeInfo("wpaginas", ScreenKind::Dialog, 9002)) {
    addField("Codigo", db::integer(3));
    addField("Nombre", db::text(10)).at({.page = "General"});
    addField("Precio", db::decimal(8, 2)).at({.page = "Precios", .row = 1});
    addField("Rubro", db::integer(3)).at({.page = "General", .row = 1, .column = 1});
    addField("Lista", db::integer(3)).at({.page = "Precios"});
    addField("Desactivado", db::integer(3)).at({.page = "General"}).enabledIf({}, [] { return false; });
  }
};

TEST(Pages, InDeclarationOrderAndTheFocusedFieldsIsTheCurrentOne) {
  Paged s;
  s.field("Desactivado").applyStates();
  EXPECT_EQ(s.pages(), (std::vector<std::string>{"General", "Precios"}));
  EXPECT_EQ(s.currentPage(), "");
  const std::pair<const char*, const char*> forward[] = {
      {"Codigo", ""}, {"Nombre", "General"}, {"Precio", "Precios"}, {"Rubro", "General"}, {"Lista", "Precios"}};
  for (auto [field, page] : forward) {
    s.tab();
    ASSERT_EQ(s.focused(), &s.field(field));
    EXPECT_EQ(s.currentPage(), page) << field;
  }
  s.tab();  // past the last enterable field: the focus stays
  EXPECT_EQ(s.currentPage(), "Precios");
  s.backTab();
  EXPECT_EQ(s.currentPage(), "General");
  EXPECT_EQ(runtime::Screen(probeInfo("wsin", ScreenKind::Dialog, 9003)).pages(), std::vector<std::string>{});
}

// F4 into a pick list that this version does not have: the field and its change flag stay
// as they were, and the status bar says which program is missing. A list that is there
// gets the value (or the one the caller passes) and its answer is taken.
TEST(Prompts, AModuleNotThereLeavesTheFieldAndSaysSo) {
  runtime::Field field("Dfam", db::integer(3));
  field.load(std::int64_t{7});
  runtime::statusBar().setMessage("");
  EXPECT_FALSE(runtime::prompt(field, "wnoexiste", {}, {}, db::Value(std::int64_t{0})));
  EXPECT_EQ(field.integer(), 7);
  EXPECT_FALSE(field.changed());
  EXPECT_EQ(runtime::statusBar().message(), "El programa wnoexiste no está disponible en esta versión");

  std::vector<db::Value> passed;
  runtime::registerProcedure("wpromptok", [&](const runtime::Args& a) {
    for (std::size_t i = 0; i < a.size(); ++i) passed.push_back(a.get(i));
    a.integer(1) = 9;
  });
  std::string mode = "VEN";
  std::int64_t before = 4;
  EXPECT_TRUE(runtime::prompt(field, "wpromptok", {&before}, {&mode}));
  EXPECT_EQ(passed, (std::vector<db::Value>{std::int64_t{4}, std::int64_t{7}, std::string("VEN")}));
  EXPECT_EQ(field.integer(), 9);
  EXPECT_TRUE(field.changed());
}

}  // namespace
