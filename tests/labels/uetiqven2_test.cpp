#include "labels/uetiqven2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/services/workstation.h"
#include "labels/register.h"
#include "runtime/call.h"
#include "runtime/statusbar.h"
#include "tests/support/scripted.h"

#include <functional>
#include <memory>

namespace {

// Makes the screen behave as the program's main one. The settings are global to the process, so
// TearDown puts them back for the tests that follow.
class LabelScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    labels::registerLabelScreens();
    frame::setWorkstationNameOverride("CAJA01");
    // Closing the main program's screen is what stops the event loop, so both have to be set for
    // the closing check to mean anything.
    runtime::setMainProgram("uetiqven2");
    runtime::setEventLoopRunning(true);
  }
  void TearDown() override {
    frame::setWorkstationNameOverride(std::nullopt);
    runtime::setMainProgram("");
    runtime::setEventLoopRunning(false);
  }
  testsupport::ScriptedDialogs dialogs_;
  testsupport::ScriptedHost host_;
};

TEST_F(LabelScreen, StartPreparesThePanelAndClosingEndsTheProgram) {
  // The script runs inside runtime::call below, while the screen is open. Its checks therefore
  // happen before the call returns.
  host_.expect("uetiqven2", [](runtime::Screen& s) {
    auto& screen = static_cast<labels::Uetiqven2&>(s);
    EXPECT_EQ(screen.caption(), "Etiquetas para Ventas");
    EXPECT_EQ(screen.helpTopic(), 264187);
    EXPECT_EQ(screen.workstation.trimmed(), "CAJA01");
    EXPECT_FALSE(screen.panelVisible());

    struct Shown {
      const char* id;
      bool visible;
      const char* tooltip;
    };
    const Shown buttons[] = {
        {"Confirmar", false, ""},
        {"Salir", true, "Vuelve al Dialogo Anterior"},
        {"Ayuda", true, "Ayuda sobre este Dialogo"},
        {"Pantalla", false, "Desplegar por Pantalla"},
        {"Impresora", true, "Emitir por Impresora"},
        {"Archivo", false, "Exportar a Archivo"},
        {"Excel", false, "Enviar a Excel"},
        {"Elegir", true, "Seleccionar"},
    };
    for (const auto& b : buttons) {
      SCOPED_TRACE(b.id);
      auto* button = screen.button(b.id);
      // An ASSERT inside a lambda leaves just the lambda, here the whole script. It also keeps a
      // missing button from being dereferenced.
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->visible, b.visible);
      EXPECT_EQ(button->tooltip, b.tooltip);
    }

    // The order here is the screen's own button order, which differs from the order of the table
    // above.
    std::vector<std::string> shown;
    for (const auto& b : screen.buttons())
      if (b.visible) shown.push_back(b.id);
    EXPECT_EQ(shown, (std::vector<std::string>{"Impresora", "Elegir", "Salir", "Ayuda"}));

    // The menu lists the hidden buttons' actions too, such as "Confirmar" and "Excel".
    std::vector<std::string> acciones;
    for (const auto& bar : screen.menuBar().pads.at(0).bars) acciones.push_back(bar.caption);
    EXPECT_EQ(acciones, (std::vector<std::string>{"Confirmar", "Cerrar", "Renovar",
                                                  "Panel Id On/Off", "Pantalla", "Impresora",
                                                  "Archivo", "Excel", "Elegir"}));
    // F2 shows the program-name panel; F4 is the screen's own.
    EXPECT_TRUE(screen.key(runtime::Key::F2));
    EXPECT_TRUE(screen.panelVisible());
    EXPECT_TRUE(screen.key(runtime::Key::F4));

    EXPECT_TRUE(runtime::eventLoopRunning());
    // Esc closes the screen, and the loop checked as running just above must then have stopped.
    screen.key(runtime::Key::Esc);
    EXPECT_TRUE(screen.isClosed());
    EXPECT_FALSE(runtime::eventLoopRunning());
  });
  EXPECT_TRUE(runtime::call("uetiqven2"));
  // Equality with a single name also shows that F4 opened no other screen on the way.
  EXPECT_EQ(host_.shown, std::vector<std::string>{"uetiqven2"});
  EXPECT_TRUE(dialogs_.messages.empty());
}

}  // namespace

namespace {

// The request screen's own rules, with stand-ins for the collectors and the pick lists.
class RequestScreen : public LabelScreen {
 protected:
  void SetUp() override {
    LabelScreen::SetUp();
    for (const char* name : {"petiqvf", "petiqvt"})
      runtime::registerProcedure(name, [this, name](const runtime::Args& a) {
        calls.push_back(name);
        // Only the latest call's arguments are kept, as copies that can be compared after the
        // collector has returned, while calls gathers the names of all runs.
        args.clear();
        for (std::size_t i = 0; i < a.size(); ++i) args.push_back(a.get(i));
        // The argument count tells the collectors apart: petiqvf takes 8 with the last list at
        // index 2, petiqvt takes 7 with it at index 5.
        a.integer(a.size() == 8 ? 2 : 5) = 77;  // the last list, changed, comes back
      });
    // Bare screens with no logic. What a pick list returns is set by a test through host_.expect,
    // which writes its parameters.
    for (const char* name : {"wselvpre", "wselfami", "wselsfam", "wetiqvl"})
      runtime::registerScreen(name, [name] {
        runtime::ScreenInfo i;
        i.module = name;
        i.className = std::string("CW_") + name;
        return std::make_unique<runtime::Screen>(i);
      });
  }
  // Runs the script on the open request screen.
  void onScreen(std::function<void(labels::Uetiqven2&)> script) {
    host_.expect("uetiqven2", [script](runtime::Screen& s) { script(static_cast<labels::Uetiqven2&>(s)); });
    // This ASSERT returns from the helper, not from the test that called it.
    ASSERT_TRUE(runtime::call("uetiqven2"));
  }
  std::vector<std::string> calls;
  std::vector<db::Value> args;
};

TEST_F(RequestScreen, OpensOnAHandMadeListAndShowsTheFieldsOfEachSelection) {
  onScreen([](labels::Uetiqven2& s) {
    EXPECT_EQ(s.op.trimmed(), "L");
    EXPECT_EQ(s.fecvig.date(), db::Date::today());
    EXPECT_EQ(s.dlista.integer(), 1);
    EXPECT_EQ(s.hlista.integer(), 99);
    EXPECT_EQ(s.etiqfmt.trimmed(), "ETIG");
    EXPECT_EQ(s.caneti.trimmed(), "D");
    struct Shown {
      const char* selection;
      bool families, document;
    };
    // "L" comes first and is not chosen, so its row checks the state the screen opens in.
    for (const Shown& c : {Shown{"L", false, false}, Shown{"F", true, false}, Shown{"T", false, true},
                           Shown{"G", false, false}}) {
      SCOPED_TRACE(c.selection);
      if (std::string(c.selection) != "L") {
        ASSERT_TRUE(s.op.choose(std::string(c.selection)));
      }
      // Family fields open for "F" alone and document fields for "T" alone; the remaining fields
      // stay open in all four selections.
      for (auto* f : {&s.dfam, &s.hfam, &s.dsfam, &s.hsfam}) EXPECT_EQ(f->enterable(), c.families) << f->name();
      for (auto* f : {&s.rasitip, &s.rasinro, &s.caneti}) EXPECT_EQ(f->enterable(), c.document) << f->name();
      for (auto* f : {&s.op, &s.fecvig, &s.dlista, &s.hlista, &s.etiqfmt}) EXPECT_TRUE(f->enterable());
    }
    // Choosing the transfer again puts "TMOV" back over what was typed.
    ASSERT_TRUE(s.op.choose(std::string("T")));
    EXPECT_EQ(s.rasitip.trimmed(), "TMOV");
    // Typed text is turned to capitals, so the document check does not depend on how it was
    // entered.
    ASSERT_TRUE(s.type(s.rasitip, "ting"));
    EXPECT_EQ(s.rasitip.trimmed(), "TING");
    ASSERT_TRUE(s.op.choose(std::string("T")));
    EXPECT_EQ(s.rasitip.trimmed(), "TMOV");
  });
}

TEST_F(RequestScreen, ChecksTheRequestInOrder) {
  struct Case {
    const char* selection;
    const char* date;
    const char* first;
    const char* last;
    const char* document;
    const char* message;  // "" when the request goes to its collector
    const char* collector;
  };
  // The checks run date, list range, document, and the first failure ends them: the second row
  // breaks all three rules and reports just the date. A range of 3 to 3 is valid. "TMOVABC" passes
  // with letters after TMOV, while "TXXX" and an empty document are refused. "G" gets through the
  // date and range checks and is then told it is not implemented.
  const Case cases[] = {
      {"G", "", "1", "99", "", "La fecha de vigencia no puede ser nula", ""},
      {"T", "", "5", "3", "XXXX", "La fecha de vigencia no puede ser nula", ""},
      {"F", "15/03/2024", "5", "3", "", "Verificar rango de listas", ""},
      {"F", "15/03/2024", "3", "3", "", "", "petiqvf"},
      {"T", "15/03/2024", "1", "99", "TXXX", "Verificar documento", ""},
      {"T", "15/03/2024", "1", "99", "", "Verificar documento", ""},
      {"T", "15/03/2024", "1", "99", "TING", "", "petiqvt"},
      {"T", "15/03/2024", "1", "99", "TMOVABC", "", "petiqvt"},
      {"G", "15/03/2024", "1", "99", "", "Selección no implementada", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selection) + " " + c.date + " " + c.document);
    calls.clear();
    dialogs_.clear();
    onScreen([&](labels::Uetiqven2& s) {
      // The selection has to come first: choosing "T" opens the document field and fills in
      // "TMOV", which would overwrite a document typed earlier.
      ASSERT_TRUE(s.op.choose(std::string(c.selection)));
      ASSERT_TRUE(s.type(s.fecvig, c.date));
      ASSERT_TRUE(s.type(s.dlista, c.first));
      ASSERT_TRUE(s.type(s.hlista, c.last));
      if (s.rasitip.enterable()) {
        ASSERT_TRUE(s.type(s.rasitip, c.document));
      }
      s.key(runtime::Key::AltC);
      EXPECT_FALSE(s.isClosed());
    });
    // Whole lists are compared, so a second message or an extra collector call fails too.
    EXPECT_EQ(dialogs_.messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(calls, *c.collector ? std::vector<std::string>{c.collector} : std::vector<std::string>{});
  }
}

// Where the last run's labels went stays on the status bar until the next run begins: its
// collector starts on a clear line (so a not-found box of its own stands beside nothing of the
// last), and a request refused before it runs leaves the line as it was.
TEST_F(RequestScreen, ARunBeginsWithAClearStatusLine) {
  const std::string written = "4 etiquetas escritas en /tmp/etiquetas/gondola.pdf";
  std::vector<std::string> seen;
  for (const char* name : {"petiqvf", "petiqvt"})
    runtime::registerProcedure(name, [&](const runtime::Args&) { seen.push_back(runtime::statusBar().message()); });
  struct Case {
    const char* selection;
    const char* last;  // the list range's end; below its start the request is refused
    bool runs;
  };
  // The first list stays at 1, so an end of 0 makes the range 1 to 0, which is refused before a
  // collector is called.
  for (const Case& c : {Case{"F", "99", true}, Case{"T", "99", true}, Case{"F", "0", false}}) {
    SCOPED_TRACE(std::string(c.selection) + " to " + c.last);
    seen.clear();
    runtime::statusBar().setLastingMessage(written);
    onScreen([&](labels::Uetiqven2& s) {
      ASSERT_TRUE(s.op.choose(std::string(c.selection)));
      ASSERT_TRUE(s.type(s.hlista, c.last));
      s.button("Impresora")->press();
    });
    EXPECT_EQ(seen, c.runs ? std::vector<std::string>{""} : std::vector<std::string>{});
    if (!c.runs) {
      EXPECT_EQ(runtime::statusBar().message(), written);
    }
  }
  // The status bar outlives the test, so its message is cleared.
  runtime::statusBar().setMessage("");
}

TEST_F(RequestScreen, HandsItsValuesToTheCollectorAndTakesThemBack) {
  onScreen([&](labels::Uetiqven2& s) {
    ASSERT_TRUE(s.op.choose(std::string("F")));
    ASSERT_TRUE(s.type(s.fecvig, "15/03/2024"));
    ASSERT_TRUE(s.type(s.dfam, "9"));
    ASSERT_TRUE(s.type(s.hfam, "1"));  // a reversed range goes through
    ASSERT_TRUE(s.etiqfmt.choose(std::string("ETIQ")));
    // Leaving "Formato" with the mouse runs nothing; Tab out of it runs the request.
    s.focus(s.etiqfmt);
    s.focus(s.op);
    EXPECT_TRUE(calls.empty());
    s.focus(s.etiqfmt);
    s.tab();
    ASSERT_EQ(calls, std::vector<std::string>{"petiqvf"});
    // In order: date, lists 1 to 99, families 9 to 1 as typed, subfamilies 1 to 999 and the
    // format.
    EXPECT_EQ(args, (std::vector<db::Value>{db::Date(2024, 3, 15), std::int64_t{1}, std::int64_t{99},
                                            std::int64_t{9}, std::int64_t{1}, std::int64_t{1},
                                            std::int64_t{999}, std::string("ETIQ")}));
    EXPECT_EQ(s.hlista.integer(), 77);

    ASSERT_TRUE(s.op.choose(std::string("T")));
    ASSERT_TRUE(s.type(s.rasinro, "123"));
    ASSERT_TRUE(s.caneti.choose(std::string("U")));
    s.button("Impresora")->press();
    // The document goes out padded to seven characters. The list range ends at 77 because the
    // first run's value is still in the field.
    EXPECT_EQ(args, (std::vector<db::Value>{std::string("TMOV   "), std::int64_t{123}, std::string("U"),
                                            db::Date(2024, 3, 15), std::int64_t{1}, std::int64_t{77},
                                            std::string("ETIQ")}));
    EXPECT_EQ(s.rasinro.integer(), 123);
    EXPECT_EQ(s.caneti.trimmed(), "U");
  });
}

TEST_F(RequestScreen, HandMadeListLeavesTheListRangeAtOne) {
  labels::registerLabelScreens();  // the real dialog
  onScreen([&](labels::Uetiqven2& s) {
    ASSERT_TRUE(s.type(s.dlista, "3"));
    ASSERT_TRUE(s.type(s.hlista, "8"));
    s.run("Impresora");
    EXPECT_EQ(host_.shown.back(), "wetiqvl");
    // The typed 3 and 8 are gone: a hand-made list sets both ends to 1.
    EXPECT_EQ(s.dlista.integer(), 1);
    EXPECT_EQ(s.hlista.integer(), 1);
  });
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(RequestScreen, PromptsActOnTheFieldThatHadTheFocus) {
  std::vector<db::Value> passed;
  host_.expect("wselvpre", [&](runtime::Screen& p) { passed = {p.param(0)}; });  // left without a choice
  // One expectation serves one opening, and the family list opens twice, once for each end of the
  // range.
  host_.expect("wselfami", [&](runtime::Screen& p) { p.param(0) = std::int64_t{5}; });
  host_.expect("wselfami", [&](runtime::Screen& p) { p.param(0) = std::int64_t{5}; });
  host_.expect("wselsfam", [&](runtime::Screen& p) {
    passed = {p.param(0), p.param(1)};
    p.param(1) = std::int64_t{12};
  });
  onScreen([&](labels::Uetiqven2& s) {
    s.focus(s.hlista);
    s.key(runtime::Key::F4);
    // The prompt is handed 0, not the 99 in the field. Leaving without a choice therefore leaves
    // the field at 0, and the range 1 to 0 is refused next.
    EXPECT_EQ(passed, std::vector<db::Value>{std::int64_t{0}});
    EXPECT_EQ(s.hlista.integer(), 0);
    s.key(runtime::Key::AltC);
    EXPECT_EQ(dialogs_.lastMessage(), "Verificar rango de listas");

    ASSERT_TRUE(s.op.choose(std::string("F")));
    s.focus(s.dsfam);
    // The subfamily list needs a single family. It opens further down, once both ends of the
    // family range are 5.
    s.key(runtime::Key::F4);  // families 1 to 999: nothing opens
    EXPECT_EQ(host_.shown.back(), "wselvpre");
    s.focus(s.dfam);
    // The button and run act on the same field as F4: pressing "Elegir" does not make the prompt
    // lose the field that had the focus.
    s.button("Elegir")->press();
    s.focus(s.hfam);
    s.run("Elegir");
    EXPECT_EQ(s.dfam.integer(), 5);
    EXPECT_EQ(s.hfam.integer(), 5);
    s.focus(s.hsfam);
    s.key(runtime::Key::F4);
    // The subfamily list gets the family as its first parameter and 0 as its second, where it
    // writes the choice.
    EXPECT_EQ(passed, (std::vector<db::Value>{std::int64_t{5}, std::int64_t{0}}));
    EXPECT_EQ(s.hsfam.integer(), 12);
    s.focus(s.fecvig);
    s.key(runtime::Key::F4);  // no prompt here
    EXPECT_EQ(host_.shown.back(), "wselsfam");
    s.key(runtime::Key::Esc);
    EXPECT_TRUE(s.isClosed());
  });
  EXPECT_TRUE(dialogs_.questions.empty());
}

}  // namespace
