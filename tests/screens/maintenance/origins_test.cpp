// The maintenance pattern on its plainest screens: origins and groups, both backends.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/statusbar.h"
#include "screens/maintenance/maintenance.h"
#include "screens/origins/register.h"
#include "tests/support/held.h"
#include "tests/support/screentest.h"

namespace {

using screens::MaintenanceScreen;
using runtime::Field;
using screens::Mode;

// A test puts its rows in first, then open runs the script while the screen is up; checks after
// open see what closing left in the database. Answers to questions are given before the action
// that asks, because the question comes up inside that call.
class OriginsTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override { screens::registerOriginScreens(); }
  // The last digit alone goes into OrigCod to fit its two characters: 3 gives 'O3' and 'ORIGEN 3',
  // while 13 would give 'O3' again with 'ORIGEN 13'. Tests that tell rows apart should go by
  // number or description.
  void origins(std::initializer_list<int> codes) {
    for (int c : codes)
      db().exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (" + std::to_string(c) +
                ", 'O" + std::to_string(c % 10) + "', 'ORIGEN " + std::to_string(c) + "')");
  }
  // Hides the base's two-argument count, so tests that look at GRUPOS have to write
  // ScreenTest::count with the table's name.
  std::int64_t count(const std::string& where) { return ScreenTest::count("ORIGEN", where); }
  // A group list that hands back what its script sets.
  static void standInGroupList() {
    // A bare Screen with no fields or query of its own: what a select brings back depends on the
    // script handed to host.expect. It has to be registered before doSelect asks for the module by
    // this name.
    runtime::registerScreen("wselgrup", [] {
      runtime::ScreenInfo info;
      info.module = "wselgrup";
      info.className = "CW1355";
      info.kind = runtime::ScreenKind::PickList;
      return std::make_unique<runtime::Screen>(info);
    });
  }
};

TEST_P(OriginsTest, EmptyTableOpensEmptyInInsertModeAndMovesChangeNothing) {
  open("torigen", [](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(runtime::statusBar().mode(), " Insertar");
    // 0 is also what an ordinary origin 0 would show, so the mode, not the key, tells an empty new
    // record from a stored one.
    EXPECT_EQ(s.field("OrigNro").integer(), 0);
    s.doFirst();
    s.doNext();
    s.doLast();
    s.doPrevious();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("OrigNro").integer(), 0);
  });
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_P(OriginsTest, InsertIsCommittedAtOnceAndLeavesAnEmptyNewRecord) {
  // A second connection sees committed rows, not the screen's open transaction, so reading through
  // it inside the script shows that doEnter itself commits, not the closing of the screen.
  auto other = db().second();
  open("torigen", [&](MaintenanceScreen& s) {
    typeInto(s, "OrigNro", "5");
    typeInto(s, "OrigCod", "ab");
    typeInto(s, "OrigDes", "norte");
    EXPECT_EQ(s.mode(), Mode::Insert);
    s.doEnter();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("OrigNro").integer(), 0);
    EXPECT_EQ(s.field("OrigDes").trimmed(), "");
    EXPECT_FALSE(s.afterWrite());
    // Committed: another workstation sees it while the screen is still open.
    auto& q = other->declare({"TEST", "SEE"}, db::Sql("SELECT OrigCod, OrigDes FROM ORIGEN WHERE OrigNro = 5"),
                             db::Write::No, {{}, {db::text(2), db::text(20)}});
    ASSERT_TRUE(q.first().ok());
    // Typed as "ab" and stored in capitals; the description typed as "norte" likewise.
    EXPECT_EQ(q.text(1), "AB");
    // The column has a fixed width of 20, so the value comes back as NORTE and 15 blanks. Screen
    // fields are compared through trimmed() for the same reason.
    EXPECT_EQ(q.text(2), "NORTE               ");
    q.release();
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(OriginsTest, MovesWalkTheKeysInOrder) {
  // Inserted out of order on purpose of the check: a walk that followed insertion order would
  // start at 3 instead of 0.
  origins({3, 1, 7, 0});
  open("torigen", [](MaintenanceScreen& s) {
    auto key = [&] { return s.field("OrigNro").integer(); };
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(key(), 0);  // origin 0 is an ordinary code
    // Each step starts from the record the step before it left, so their order matters: 0 goes to
    // 1, 3, 7, stays on 7 at the end, goes back to 3 and 1, jumps to 7, then to 0, and stays
    // there.
    struct Step {
      void (MaintenanceScreen::*move)();
      std::int64_t expected;
    } steps[] = {
        {&MaintenanceScreen::doNext, 1},     {&MaintenanceScreen::doNext, 3},
        {&MaintenanceScreen::doNext, 7},     {&MaintenanceScreen::doNext, 7},
        {&MaintenanceScreen::doPrevious, 3}, {&MaintenanceScreen::doPrevious, 1},
        {&MaintenanceScreen::doLast, 7},     {&MaintenanceScreen::doFirst, 0},
        {&MaintenanceScreen::doPrevious, 0},
    };
    for (const auto& step : steps) {
      (s.*step.move)();
      EXPECT_EQ(key(), step.expected);
      EXPECT_EQ(s.field("OrigDes").trimmed(), "ORIGEN " + std::to_string(step.expected));
    }
  });
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_P(OriginsTest, AfterAnInsertMovesShowAnEmptyRecordUntilAnExistingKeyIsTyped) {
  origins({1, 3});
  open("torigen", [&](MaintenanceScreen& s) {
    typeInto(s, "OrigNro", "5");
    typeInto(s, "OrigCod", "ab");
    typeInto(s, "OrigDes", "norte");
    s.doEnter();
    ASSERT_EQ(s.mode(), Mode::Insert);
    // Rows 1, 3 and 5 exist by now, yet none of the moves brings one in: after an insert the
    // screen stays on its empty record with the cursor on the key.
    for (auto move : {&MaintenanceScreen::doNext, &MaintenanceScreen::doLast,
                      &MaintenanceScreen::doFirst, &MaintenanceScreen::doPrevious}) {
      (s.*move)();
      EXPECT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.field("OrigNro").integer(), 0);
      EXPECT_EQ(s.field("OrigDes").trimmed(), "");
      EXPECT_EQ(s.focused(), &s.field("OrigNro"));
    }
    typeInto(s, "OrigNro", "5");
    // Typing a key reads nothing yet; leaving its field does. Row 5, just inserted, is found and
    // the screen goes from insert to update mode.
    s.focus(s.field("OrigCod"));
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("OrigDes").trimmed(), "NORTE");
    // Eliminar on a new record deletes nothing and goes back to the key.
    typeInto(s, "OrigNro", "9");
    s.focus(s.field("OrigDes"));
    ASSERT_EQ(s.mode(), Mode::Insert);
    s.doDelete();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.focused(), &s.field("OrigNro"));
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  EXPECT_TRUE(dialogs.questions.empty());
  // Rows 1 and 3 from the start plus the inserted 5. Key 9 was typed but never written.
  EXPECT_EQ(count("1 = 1"), 3);
}

TEST_P(OriginsTest, F4AndF5DoNothingF2ShowsThenHidesTheProgramName) {
  origins({1, 3});
  open("torigen", [&](MaintenanceScreen& s) {
    // An unsaved change makes a reload visible: had F4 or F5 read the record again, CAMBIO would
    // have gone back to ORIGEN 1.
    typeInto(s, "OrigDes", "cambio");
    for (auto k : {runtime::Key::F4, runtime::Key::F5}) {
      s.key(k);
      EXPECT_EQ(s.field("OrigNro").integer(), 1);
      EXPECT_EQ(s.field("OrigDes").trimmed(), "CAMBIO");
      EXPECT_EQ(s.mode(), Mode::Update);
    }
    // Lists the screens opened so far, so a single entry shows that neither key opened another
    // one.
    EXPECT_EQ(host.shown, std::vector<std::string>{"torigen"});
    EXPECT_FALSE(s.panelVisible());
    EXPECT_TRUE(s.key(runtime::Key::F2));
    EXPECT_TRUE(s.panelVisible());
    EXPECT_EQ(s.field("programa").trimmed(), "TOrigen");
    s.doNext();  // written again with every load
    EXPECT_EQ(s.field("programa").trimmed(), "TOrigen");
    EXPECT_TRUE(s.key(runtime::Key::F2));
    EXPECT_FALSE(s.panelVisible());
  });
}

TEST_P(OriginsTest, DiscardQuestionGuardsMovesAndTypedKeys) {
  origins({1, 3});
  open("torigen", [&](MaintenanceScreen& s) {
    typeInto(s, "OrigDes", "cambio");
    dialogs.answer(false);
    s.doNext();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0], "¿Descarta modificaciones? (S/N)");
    EXPECT_EQ(s.field("OrigNro").integer(), 1);
    EXPECT_EQ(s.field("OrigDes").trimmed(), "CAMBIO");

    // An existing key typed over the change: No puts the old key back, keeps the typing.
    typeInto(s, "OrigNro", "3");
    dialogs.answer(false);
    // The question comes when the cursor leaves the key and the typed key turns out to be stored,
    // not while it is being typed.
    s.focus(s.field("OrigCod"));
    EXPECT_EQ(s.field("OrigNro").integer(), 1);
    EXPECT_EQ(s.field("OrigDes").trimmed(), "CAMBIO");

    typeInto(s, "OrigNro", "3");
    dialogs.answer(true);
    s.focus(s.field("OrigCod"));
    EXPECT_EQ(s.field("OrigNro").integer(), 3);
    EXPECT_EQ(s.field("OrigDes").trimmed(), "ORIGEN 3");

    // A key that does not exist clears the fields without a question.
    typeInto(s, "OrigDes", "otro");
    typeInto(s, "OrigNro", "9");
    s.focus(s.field("OrigCod"));
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("OrigDes").trimmed(), "");
  });
  // One question from doNext and two from typing key 3, answered No and then Yes. Neither the new
  // key 9 nor closing the screen added another.
  EXPECT_EQ(dialogs.questions.size(), 3u);
  // Leaving with unconfirmed changes writes nothing.
  EXPECT_EQ(count("OrigDes = 'CAMBIO'"), 0);
}

TEST_P(OriginsTest, DeleteChecksRefuseWithTheFirstCaptionInOrder) {
  // Origin 2 is used in both PRODUC and MASORI, so it shows that the first check to find rows ends
  // the search; origin 4 is used in MASORI alone and reaches the later caption.
  origins({2, 4, 6});
  db().exec("INSERT INTO PRODUC (Cod_prod, OrigNro, ProdGrupCo) VALUES (100, 2, 0)");
  db().exec("INSERT INTO MASORI (MastCod, OrigNro) VALUES (50, 2)");
  db().exec("INSERT INTO MASORI (MastCod, OrigNro) VALUES (51, 4)");
  struct Case {
    const char* key;
    const char* message;
  } cases[] = {
      {"2", "Eliminación no válida, hay información en Producto "},
      {"4", "Eliminación no válida, hay información en Origen en Maestro "},
  };
  open("torigen", [&](MaintenanceScreen& s) {
    for (const auto& c : cases) {
      dialogs.clear();
      typeInto(s, "OrigNro", c.key);
      s.focus(s.field("OrigCod"));
      s.doDelete();
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
      // The checks run before the confirmation: a record in use is refused without the user being
      // asked whether to delete it.
      EXPECT_TRUE(dialogs.questions.empty());
      EXPECT_EQ(s.mode(), Mode::Update);
    }
  });
  EXPECT_EQ(count("1 = 1"), 3);
}

TEST_P(OriginsTest, DeleteAsksThenShowsTheNextRowOrAnEmptyRecord) {
  origins({2, 4, 6});
  open("torigen", [&](MaintenanceScreen& s) {
    typeInto(s, "OrigNro", "4");
    s.focus(s.field("OrigCod"));
    // An unsaved change, there to show that No to the delete question puts the stored record back
    // and does not keep what was typed.
    typeInto(s, "OrigDes", "perdido");
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.back(), "Realmente desea eliminar estos datos?");
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("OrigDes").trimmed(), "ORIGEN 4");  // stored values again

    dialogs.answer(true);
    s.doDelete();
    // With 4 gone the next higher key comes in. Deleting 6 below finds none above it, and the
    // screen then shows an empty record and does not step back to 2.
    EXPECT_EQ(s.field("OrigNro").integer(), 6);
    EXPECT_EQ(s.mode(), Mode::Update);

    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("OrigNro").integer(), 0);

    s.doDelete();  // insert mode: nothing is deleted
    EXPECT_EQ(s.mode(), Mode::Insert);
  });
  EXPECT_EQ(count("1 = 1"), 1);
  EXPECT_EQ(count("OrigNro = 2"), 1);
}

TEST_P(OriginsTest, RowLockedByAnotherWorkstationIsReportedAndNothingIsLost) {
  origins({1, 3});
  auto other = db().second();
  open("torigen", [&](MaintenanceScreen& s) {
    typeInto(s, "OrigDes", "primero");
    // The save has to come before the hold below: on SQLite the hold is a write transaction over
    // the whole file, which the other connection could not get while this one still had a write
    // open.
    s.doEnter();  // record 1 is saved and committed
    // The other workstation holds row 3 (on SQLite: its write transaction).
    testsupport::holdRows(*other, "SELECT OrigNro FROM ORIGEN WHERE OrigNro = 3");
    typeInto(s, "OrigNro", "3");
    s.focus(s.field("OrigCod"));
    EXPECT_EQ(dialogs.lastMessage(), "Registro reservado por otro");
    EXPECT_EQ(s.focused(), &s.field("OrigNro"));
    ASSERT_TRUE(other->commit().ok());
    // The refusal left both the cursor and the typed 3 in the key field, so leaving it a second
    // time reads the key again, with no retyping, and now gets the row.
    s.focus(s.field("OrigCod"));
    EXPECT_EQ(s.field("OrigDes").trimmed(), "ORIGEN 3");
    EXPECT_EQ(s.mode(), Mode::Update);
  });
  EXPECT_EQ(count("OrigDes = 'PRIMERO'"), 1);
}

// Rows held or written by another workstation meanwhile.
class OriginsElsewhere : public OriginsTest {};

// The second connection tries for the row once open has returned, so the screen is closed by then.
// Nothing was changed or saved, which leaves closing as the step that has to end the transaction
// holding the row.
TEST_P(OriginsElsewhere, ClosingReleasesTheLockOfARecordOnlyLookedAt) {
  origins({1});
  open("torigen", [&](MaintenanceScreen& s) {
    typeInto(s, "OrigNro", "1");
    s.focus(s.field("OrigCod"));
  });
  auto other = db().second();
  EXPECT_TRUE(testsupport::tryHold(*other, "SELECT OrigNro FROM ORIGEN WHERE OrigNro = 1").ok());
}

TEST_P(OriginsElsewhere, InsertRaceGivesYaExisteThenTheOtherRow) {
  // Only PostgreSQL lets a second workstation insert meanwhile.
  auto other = db().second();
  open("torigen", [&](MaintenanceScreen& s) {
    typeInto(s, "OrigNro", "9");
    typeInto(s, "OrigDes", "mio");
    EXPECT_EQ(s.mode(), Mode::Insert);
    auto& ins = other->declare({"TEST", "INS"},
                               db::Sql("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (9, 'XX', 'DEL OTRO')"),
                               db::Write::Yes, {});
    ASSERT_TRUE(ins.execute().ok());
    // Committed before the screen saves: against an uncommitted row with the same key, PostgreSQL
    // would keep the screen's insert waiting instead of reporting the duplicate.
    ASSERT_TRUE(other->commit().ok());
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "Ya existe el registro");
    EXPECT_FALSE(s.afterWrite());
    // The first Enter failed on the duplicate and wrote nothing. This one finds key 9 stored, so
    // it shows the other workstation's row in update mode and "mio" is gone.
    s.doEnter();
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("OrigDes").trimmed(), "DEL OTRO");
  });
}

TEST_P(OriginsTest, GroupsKeepTheirParameterAndSelectLoadsTheChosenGroup) {
  db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (8, 'OCHO')");
  db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (12, 'DOCE')");
  db().exec("INSERT INTO FAMPRO (ProdGrupCo, Nro_acreed) VALUES (12, 77)");
  // Handed to the screen by address, so it has to outlive open. Its 41 is no key in GRUPOS: the
  // screen still opens on 8, the lowest group, and leaves the value alone while the key goes
  // through 7 and 12.
  std::int64_t dummy = 41;
  standInGroupList();
  // Set before the screen opens, but run when doSelect opens the list. The chosen key goes back
  // through the parameter, and markChosen is what sets a choice apart from a list simply closed.
  host.expect("wselgrup", [](runtime::Screen& list) {
    list.param(0) = std::int64_t{12};
    list.markChosen();
    list.close();
  });
  open("tprodgr", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("ProdGrupCo").integer(), 8);
    typeInto(s, "ProdGrupCo", "7");
    s.focus(s.field("ProdGrupDe"));
    EXPECT_EQ(s.mode(), Mode::Insert);
    s.doSelect();
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("ProdGrupCo").integer(), 12);
    EXPECT_EQ(s.field("ProdGrupDe").trimmed(), "DOCE");
    // Group 12 came in through the list, and the FAMPRO row naming it stops the delete, so the
    // checks work on the record the select loaded.
    s.doDelete();
    EXPECT_EQ(dialogs.lastMessage(), "Eliminación no válida, hay información en Familia de Proveedores ");
  }, {&dummy});
  EXPECT_EQ(dummy, 41);
}

// A select list that this version lacks shows nothing, so nothing on screen is dropped.
TEST_P(OriginsTest, ASelectListNotThereKeepsWhatWasTyped) {
  db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (8, 'OCHO')");
  std::int64_t dummy = 0;
  open("tprodgr", [&](MaintenanceScreen& s) {
    s.selectModule = "wselnohay";
    typeInto(s, "ProdGrupDe", "cambiado");
    s.doSelect();
    EXPECT_EQ(runtime::statusBar().message(), runtime::unavailableText("wselnohay"));
    EXPECT_EQ(s.field("ProdGrupCo").integer(), 8);
    EXPECT_EQ(s.field("ProdGrupDe").trimmed(), "CAMBIADO");
    // The text being on screen is not enough: the field must still count as changed, or the typing
    // would look like stored data.
    EXPECT_TRUE(s.field("ProdGrupDe").changed());
    EXPECT_EQ(s.focused(), &s.field("ProdGrupCo"));
    dialogs.answer(true);
  }, {&dummy});
  EXPECT_EQ(ScreenTest::count("GRUPOS", "ProdGrupDe = 'OCHO'"), 1);
}

// A select list left without a choice hands the key back as it was: a new group with its
// description typed stays as typed and is written so; with nothing typed but the key, the
// first group at or above it comes in. A list that is not there keeps the new row too, also
// once the key is read again.
TEST_P(OriginsTest, SelectLeftWithoutAChoiceKeepsTheNewGroupTyped) {
  db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (8, 'OCHO')");
  standInGroupList();
  // With 7 typed and "siete" after it, the record on screen is worth keeping and stays a new 7.
  // With 7 alone there is nothing to lose, so the screen moves to group 8 and Enter there must not
  // create a 7.
  struct Case {
    const char* list;         // the select list
    const char* description;  // typed after the new key (nullptr: nothing)
    std::int64_t shown;
    const char* shownDescription;
    Mode mode;
  } cases[] = {{"wselgrup", "siete", 7, "SIETE", Mode::Insert},
               {"wselgrup", nullptr, 8, "OCHO", Mode::Update},
               {"wselnohay", "siete", 7, "SIETE", Mode::Insert}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list) + (c.description ? " typed" : ""));
    // The first case saves group 7. Left in place, typing 7 in the next one would load it in
    // update mode and no longer start a new group.
    db().exec("DELETE FROM GRUPOS WHERE ProdGrupCo = 7");
    std::int64_t dummy = 0;
    open("tprodgr", [&](MaintenanceScreen& s) {
      s.selectModule = c.list;
      typeKey(s, "7");
      if (c.description) typeInto(s, "ProdGrupDe", c.description);
      s.doSelect();  // the list closes as it opened
      EXPECT_EQ(s.field("ProdGrupCo").integer(), c.shown);
      EXPECT_EQ(s.field("ProdGrupDe").trimmed(), c.shownDescription);
      EXPECT_EQ(s.mode(), c.mode);
      EXPECT_EQ(s.focused(), &s.field("ProdGrupCo"));
      // The select left the cursor on the key, so this Tab reads the key again; 7 is still not
      // stored, and that must not clear the description as a newly typed key would.
      s.tab();
      EXPECT_EQ(s.field("ProdGrupDe").trimmed(), c.shownDescription);
      s.doEnter();
    }, {&dummy});
    EXPECT_EQ(ScreenTest::count("GRUPOS", "ProdGrupCo = 7 AND ProdGrupDe = 'SIETE'"), c.description ? 1 : 0);
    EXPECT_EQ(ScreenTest::count("GRUPOS", "ProdGrupCo = 8 AND ProdGrupDe = 'OCHO'"), 1);
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// A text the field refused stays on screen with its reason: every road out of the field
// (Tab, Alt+C, a click further on) tells it again, keeps the cursor there and writes nothing;
// a text the field takes ends the refusal.
TEST_P(OriginsTest, ARefusedTextIsKeptAndStopsEveryRoadOutUntilMended) {
  struct Case {
    const char* field;
    // A std::string, with its length given, because one text holds a null character: a plain C
    // string would end after the X and the field would have nothing to refuse.
    std::string text;
    const char* reason;
  } cases[] = {{"OrigDes", std::string("X\0Y", 3), "El texto contiene un carácter nulo"},
               {"OrigNro", "1a", "Valor inválido"}};
  using Road = std::function<void(MaintenanceScreen&)>;
  const std::vector<std::pair<const char*, Road>> roads = {
      {"Tab", [](MaintenanceScreen& s) { s.tab(); }},
      {"Alt+C", [](MaintenanceScreen& s) { s.key(runtime::Key::AltC); }},
      {"Confirmar", [](MaintenanceScreen& s) { s.button("Confirmar")->press(); }},
      {"click", [](MaintenanceScreen& s) { s.focus(s.field("OrigDes")); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    dialogs.clear();
    open("torigen", [&](MaintenanceScreen& s) {
      typeKey(s, "5");
      typeInto(s, "OrigCod", "ab");
      Field& f = s.field(c.field);
      s.focus(f);
      EXPECT_FALSE(s.type(f, c.text));
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.reason});
      // text(true) gives the text as typed, even though the field did not take it as its value.
      EXPECT_EQ(f.text(true), c.text);
      for (const auto& [name, road] : roads) {
        // The click goes to OrigDes, so when that is the refused field the cursor would not be
        // leaving it and there is no road out to try.
        if (std::string(name) == "click" && std::string(c.field) == "OrigDes") continue;
        SCOPED_TRACE(name);
        // Emptied for each road, so that the comparison below demands the reason exactly once per
        // attempt, neither left out nor repeated.
        dialogs.clear();
        road(s);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.reason});
        EXPECT_EQ(s.focused(), &f);
        EXPECT_EQ(f.text(true), c.text);
        EXPECT_EQ(count("1 = 1"), 0);
      }
      dialogs.clear();
      typeInto(s, c.field, c.field == std::string("OrigNro") ? "5" : "norte");
      // In the OrigNro case the description has not been typed yet; in the other it is the text
      // just mended. Both then save the same row, with the AB typed before the refusal kept.
      if (c.field == std::string("OrigNro")) typeInto(s, "OrigDes", "norte");
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    });
    EXPECT_EQ(count("OrigNro = 5 AND OrigCod = 'AB' AND OrigDes = 'NORTE'"), 1);
    // The next case types key 5 again and expects an empty table; a row left here would be loaded
    // for update and break its count of 0.
    db().exec("DELETE FROM ORIGEN");
  }
}

QUORVEL_ON_BACKENDS(OriginsTest);
// These cases need two workstations writing or locking rows at once, while SQLite allows one
// writer for the whole file. Deriving from OriginsTest shares its helpers but does not run its
// tests again.
QUORVEL_ON_POSTGRES(OriginsElsewhere);

}  // namespace
