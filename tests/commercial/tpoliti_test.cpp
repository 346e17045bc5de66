// The commercial policy screen: a policy, one of its lines at a time and the line's items in
// the grid below it; the moves on each level, the codes checked, the messages, the writes and
// the one commit when the cursor comes back to the policy; the roads in and out by its lists.
#include "tests/commercial/policyscreen.h"

namespace policytest {
namespace {

TEST_P(PolicyScreen, OpensOnTheLowestPolicyWithItsFirstLineAndMovesAmongThePolicies) {
  openPolicies([&](MaintenanceScreen& s) {
    EXPECT_EQ(s.caption(), "Politicas Comerciales");
    EXPECT_EQ(s.field("PoliCod").integer(), 4);
    EXPECT_EQ(s.field("PoliDes").trimmed(), "MAYORISTA");
    EXPECT_EQ(s.field("PoliStatus").integer(), 2);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
    EXPECT_EQ(shown(s), (Line{1, 5, 3}));
    EXPECT_EQ(s.field("PoliMoneNo").trimmed(), "PESOS");
    EXPECT_EQ(s.field("Des_famili").trimmed(), "CARNICERIA");
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "CARNES");
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30}));
    EXPECT_EQ(cellText(s, 0, "PlazTipNom"), "Fecha de Factura");
    EXPECT_EQ(cellText(s, 0, "PlazDesc"), "CONTADO");
    EXPECT_EQ(cellText(s, 1, "PlazTipNom"), "Comercial");
    EXPECT_EQ(cellText(s, 1, "PlazDesF"), "3.250");
    EXPECT_EQ(cellText(s, 1, "PlazRecF"), "4.125");
    struct Move {
      const char* name;
      void (MaintenanceScreen::*op)();
      std::int64_t code;
      Line line;
    } moves[] = {{"Next", &MaintenanceScreen::doNext, 5, {0, 0, 0}},
                 {"Last", &MaintenanceScreen::doLast, 9, {0, 0, 0}},
                 {"NextAtTheLast", &MaintenanceScreen::doNext, 9, {0, 0, 0}},
                 {"First", &MaintenanceScreen::doFirst, 4, {1, 5, 3}}};
    for (const auto& m : moves) {
      SCOPED_TRACE(m.name);
      (s.*m.op)();
      EXPECT_EQ(s.field("PoliCod").integer(), m.code);
      EXPECT_EQ(shown(s), m.line);
      EXPECT_EQ(s.focused(), &s.field("PoliCod"));
    }
    // F4 on the policy code opens nothing; Seleccionar opens the policy list.
    s.key(Key::F4);
    EXPECT_EQ(host.shown, std::vector<std::string>{"tpoliti"});
  });
}

TEST_P(PolicyScreen, OnAnEmptyTableItOpensInInsertModeOnCodeZero) {
  db().exec("DELETE FROM POLITE");
  db().exec("DELETE FROM POLMSF");
  db().exec("DELETE FROM POLITI");
  openPolicies([&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("PoliCod").integer(), 0);
    EXPECT_EQ(s.field("PoliDes").trimmed(), "");
    EXPECT_EQ(s.field("PoliStatus").integer(), 0);
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
  });
}

TEST_P(PolicyScreen, TheLinesOfThePolicyAreWalkedInCurrencyFamilyAndSubfamilyOrder) {
  openPolicies([&](MaintenanceScreen& s) {
    s.tab();
    s.tab();
    s.tab();
    ASSERT_EQ(&s.currentLevel(), &lineLevel(s));
    EXPECT_EQ(s.focused(), &s.field("PoliMoneda"));
    struct Move {
      const char* name;
      void (MaintenanceScreen::*op)();
      Line line;
      std::vector<std::int64_t> items;
    } moves[] = {{"Next", &MaintenanceScreen::doNext, {1, 5, 7}, {5}},
                 {"NextAgain", &MaintenanceScreen::doNext, {1, 6, 1}, {}},
                 {"ToTheOtherCurrency", &MaintenanceScreen::doNext, {2, 1, 1}, {}},
                 {"NextAtTheLast", &MaintenanceScreen::doNext, {2, 1, 1}, {}},
                 {"First", &MaintenanceScreen::doFirst, {1, 5, 3}, {1, 30}},
                 {"Last", &MaintenanceScreen::doLast, {2, 1, 1}, {}}};
    for (const auto& m : moves) {
      SCOPED_TRACE(m.name);
      (s.*m.op)();
      EXPECT_EQ(shown(s), m.line);
      EXPECT_EQ(profiles(s), m.items);
      EXPECT_EQ(s.mode(), Mode::Update);
      EXPECT_EQ(s.focused(), &s.field("PoliMoneda"));
    }
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "ARROZ");
    EXPECT_EQ(s.field("PoliMoneNo").trimmed(), "DOLARES");
    // Select at this level opens nothing: the cursor goes to the currency.
    s.focus(s.field("SFamCod"));
    s.doSelect();
    EXPECT_EQ(s.focused(), &s.field("PoliMoneda"));
    EXPECT_EQ(host.shown, std::vector<std::string>{"tpoliti"});
  });
}

TEST_P(PolicyScreen, ANewLineIsWrittenOnTheWayIntoTheGridAndCommittedWithItsItemsOnTheReturnToThePolicy) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PoliMoneda"));
    typeLine(s, {1, 5, 3});
    s.tab();
    // A known line: update mode and its items; nothing to write.
    ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30}));
    s.key(Key::Esc);
    ASSERT_EQ(&s.currentLevel(), &lineLevel(s));
    EXPECT_EQ(shown(s), (Line{1, 5, 3}));  // after an update the line stays
    typeLine(s, {1, 5, 9});
    s.tab();
    ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(lines(4), (std::vector<Line>{{1, 5, 3}, {1, 5, 7}, {1, 5, 9}, {1, 6, 1}, {2, 1, 1}}));
    EXPECT_EQ(countOn(*other, "POLMSF", "SFamCod = 9"), 0);
    EXPECT_TRUE(profiles(s).empty());
    typeItem(s, {30, "s", "1.5", "2.25", "3.5", "4.75"});
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(items(4, 1, 5, 9), (std::vector<Item>{{30, "S", "1.500", "2.250", "3.50", "4.75"}}));
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{30}));
    EXPECT_EQ(cellText(s, 0, "PlazDesc"), "TREINTA DIAS");
    EXPECT_EQ(grid(s).rowCount(), 2);
    // Esc: the level waits for the next new line, and nothing is committed yet.
    s.key(Key::Esc);
    ASSERT_EQ(&s.currentLevel(), &lineLevel(s));
    EXPECT_EQ(s.focused(), &s.field("PoliMoneda"));
    EXPECT_EQ(shown(s), (Line{0, 0, 0}));
    EXPECT_EQ(s.field("PoliMoneNo").trimmed(), "");
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "");
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(countOn(*other, "POLITE", "SFamCod = 9"), 0);
    // Esc again: the policy's code, where the policy, the line and the item are committed.
    s.key(Key::Esc);
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
    EXPECT_EQ(countOn(*other, "POLMSF", "PoliCod = 4 AND PoliMoneda = 1 AND Cod_famili = 5 AND SFamCod = 9"), 1);
    EXPECT_EQ(items(4, 1, 5, 9, other.get()), (std::vector<Item>{{30, "S", "1.500", "2.250", "3.50", "4.75"}}));
    EXPECT_EQ(s.field("PoliCod").integer(), 4);
    EXPECT_EQ(s.mode(), Mode::Update);
  });
  other.reset();
}

TEST_P(PolicyScreen, ANewPolicyLineAndItemAreCommittedTogetherOnTheReturnToTheCode) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    enter(s, "PoliCod", "7", "PoliDes");
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("PoliDes").trimmed(), "");
    EXPECT_EQ(s.field("PoliStatus").integer(), 0);
    enter(s, "PoliDes", "politica nueva", "PoliStatus");
    EXPECT_EQ(s.field("PoliDes").trimmed(), "POLITICA NUEVA");
    typeInto(s, "PoliStatus", "3");
    s.tab();
    ASSERT_EQ(&s.currentLevel(), &lineLevel(s));
    EXPECT_EQ(s.mode(), Mode::Insert);
    typeLine(s, {2, 6, 1});
    s.tab();
    ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
    toNewRow(s);
    typeItem(s, {90, "", "0.001", "0.002", "0.03", "0.04"});
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 7"), 0);
    EXPECT_EQ(countOn(*other, "POLMSF", "PoliCod = 7"), 0);
    EXPECT_EQ(countOn(*other, "POLITE", "PoliCod = 7"), 0);
    s.key(Key::Esc);
    s.key(Key::Esc);
    EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 7 AND PoliDes = 'POLITICA NUEVA' AND PoliStatus = 3"), 1);
    EXPECT_EQ(lines(7, other.get()), (std::vector<Line>{{2, 6, 1}}));
    EXPECT_EQ(items(7, 2, 6, 1, other.get()), (std::vector<Item>{{90, "", "0.001", "0.002", "0.03", "0.04"}}));
    // After a new policy the level waits for the next one.
    EXPECT_EQ(s.field("PoliCod").integer(), 0);
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
  });
  other.reset();
}

TEST_P(PolicyScreen, EachCodeIsCheckedAgainstItsTableThenForItsRange) {
  currency(-1, "NEGATIVA");
  family(-2, "NEGATIVA");
  profile(-5, "F", "NEGATIVO");
  struct Case {
    const char* name;
    Line line;
    std::int64_t profile;  // typed in the grid's empty row when the line passes
    const char* message;
    const char* stays;  // the field that keeps the cursor
  } cases[] = {
      {"CurrencyMissing", {7, 5, 3}, 0, "No existe \"PoliMone\"..", "PoliMoneda"},
      {"CurrencyBelowZero", {-1, 5, 3}, 0, "Campo PoliMoneda fuera de rango", "PoliMoneda"},
      {"FamilyMissing", {1, 8, 3}, 0, "No existe \"Familia\"..", "Cod_famili"},
      {"FamilyBelowZero", {1, -2, 3}, 0, "Campo Familia fuera de rango", "Cod_famili"},
      {"SubfamilyNotOfThatFamily", {1, 6, 3}, 0, "No existe \"SubFamilia\"..", "SFamCod"},
      {"ProfileMissing", {1, 5, 3}, 77, "No existe \"Perfil de Vencimientos\"..", "PlazCod"},
      {"ProfileBelowZero", {1, 5, 3}, -5, "Campo Perfil de Vencimientos fuera de rango", "PlazCod"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openPolicies([&](MaintenanceScreen& s) {
      s.focus(s.field("PoliMoneda"));
      dialogs.clear();
      enter(s, "PoliMoneda", std::to_string(c.line.currency), "Cod_famili");
      if (s.focused() == &s.field("Cod_famili")) enter(s, "Cod_famili", std::to_string(c.line.family), "SFamCod");
      if (s.focused() == &s.field("SFamCod")) {
        typeInto(s, "SFamCod", std::to_string(c.line.subfamily));
        s.tab();
      }
      if (c.profile) {
        ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
        toNewRow(s);
        typeInto(s, "PlazCod", std::to_string(c.profile));
        s.tab();
      }
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(s.focused(), &s.field(c.stays));
    });
  }
  // A policy code below zero: cleared for a new policy, then refused.
  openPolicies([&](MaintenanceScreen& s) {
    dialogs.clear();
    enter(s, "PoliCod", "-3", "PoliDes");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Campo Código de Politica fuera de rango"});
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("PoliDes").trimmed(), "");
  });
  EXPECT_EQ(count("POLMSF"), 4);
  EXPECT_EQ(count("POLITE"), 3);
}

TEST_P(PolicyScreen, ASubfamilyThatDoesNotSellIsAcceptedAndALineOfItsOwnCodesIsFoundAgain) {
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PoliMoneda"));
    typeLine(s, {2, 5, 9});
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "POLLO");
    EXPECT_EQ(s.field("Des_famili").trimmed(), "CARNICERIA");
    EXPECT_EQ(s.field("PoliMoneNo").trimmed(), "DOLARES");
    EXPECT_EQ(lines(4).size(), 5u);
    // A click on the subfamily: the currency and the family stay for the next new line.
    s.focus(s.field("SFamCod"));
    EXPECT_EQ(shown(s), (Line{2, 5, 0}));  // the currency and the family were kept
    EXPECT_EQ(s.field("Des_famili").trimmed(), "CARNICERIA");
    typeInto(s, "SFamCod", "9");
    s.tab();
    EXPECT_EQ(s.mode(), Mode::Insert);  // the grid's new row
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(lines(4).size(), 5u);
  });
}

TEST_P(PolicyScreen, ARefusedLineKeepsThePolicysWritePendingForTheReturn) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    enter(s, "PoliDes", "mayorista nueva", "PoliStatus");
    s.tab();
    ASSERT_EQ(&s.currentLevel(), &lineLevel(s));
    // The same line is stored between its read and its insert: by another workstation on the
    // server, by this connection's own work on the embedded database.
    lineLevel(s).afterConfirm = [&] {
      db::Connection& by = db().backend() == db::Backend::Postgres ? *other : conn();
      auto& insert = by.declare({"TEST", "LINE"},
                                db::Sql("INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) "
                                        "VALUES (4, 1, 5, 9)"),
                                db::Write::Yes, {{}, {}});
      EXPECT_TRUE(insert.execute().ok());
      if (&by == other.get()) { EXPECT_TRUE(other->commit().ok()); }
      return true;
    };
    typeLine(s, {1, 5, 9});
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kExists});
    EXPECT_EQ(&s.currentLevel(), &lineLevel(s));
    EXPECT_EQ(s.focused(), &s.field("SFamCod"));
    lineLevel(s).afterConfirm = nullptr;
    EXPECT_EQ(countOn(*other, "POLITI", "PoliDes = 'MAYORISTA NUEVA'"), 0);
    s.key(Key::Esc);
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
    EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 4 AND PoliDes = 'MAYORISTA NUEVA'"), 1);
  });
  other.reset();
}

TEST_P(PolicyScreen, AnUnwrittenItemChangeIsAskedAboutBeforeAnotherKnownLineComesIn) {
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PlazDesF"));
    ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
    ASSERT_TRUE(s.type(s.field("PlazDesF"), "9.5"));
    s.key(Key::Esc);
    // No: the codes of the line shown come back, its change kept.
    dialogs.answer(false);
    typeLine(s, {1, 5, 7});
    s.tab();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kDiscard});
    EXPECT_EQ(shown(s), (Line{1, 5, 3}));
    ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
    EXPECT_EQ(s.currentRow(), 0);
    EXPECT_EQ(s.field("PlazDesF").decimal(), commercialtest::dec("9.5"));
    EXPECT_EQ(cellText(s, 0, "PlazDesF"), "9.500");
    // Yes: the other line and its items.
    s.key(Key::Esc);
    dialogs.clear();
    dialogs.answer(true);
    typeLine(s, {1, 5, 7});
    s.tab();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kDiscard});
    EXPECT_EQ(shown(s), (Line{1, 5, 7}));
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{5}));
    // A new line's codes: no question, and the unwritten item goes.
    s.focus(s.field("PlazDesF"));
    ASSERT_TRUE(s.type(s.field("PlazDesF"), "8"));
    s.key(Key::Esc);
    dialogs.clear();
    typeLine(s, {2, 5, 3});
    s.tab();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Insert);
  });
  EXPECT_EQ(items(4, 1, 5, 3)[0].discount, "1.000");
  EXPECT_EQ(items(4, 1, 5, 7)[0].discount, "0.125");
}

TEST_P(PolicyScreen, InTheGridAProfileCodeFindsItsRowOrStartsANewOneAndAStoredItemKeepsItsCode) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    ASSERT_EQ(s.currentRow(), 0);
    // The code of the other item: the cursor goes to its row, which comes in update mode.
    typeInto(s, "PlazCod", "30");
    s.tab();
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("PlazDesF").decimal(), commercialtest::dec("3.25"));
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30}));
    // A code no row has, typed over a stored item: a new item with it on the empty row.
    s.moveRow(0);
    typeInto(s, "PlazCod", "90");
    s.tab();
    EXPECT_EQ(s.currentRow(), 2);
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("PlazCod").integer(), 90);
    EXPECT_EQ(cellText(s, 0, "PlazCod"), "1");
    EXPECT_EQ(s.field("PlazDesc").trimmed(), "NOVENTA DIAS");
    EXPECT_EQ(s.field("PlazTipNom").trimmed(), "Fijo");
    // Left with the up arrow before it was written, the new item is emptied: nothing of it
    // is written, and the stored item keeps its code.
    s.key(Key::Up);
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30}));
    EXPECT_EQ(cellText(s, 2, "PlazCod"), "0");
    EXPECT_EQ(items(4, 1, 5, 3).size(), 2u);
    // A different code over a stored item, then Down while still in the code: the item's
    // code comes back and nothing is written.
    s.moveRow(0);
    typeInto(s, "PlazCod", "60");
    s.key(Key::Down);
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_EQ(cellText(s, 0, "PlazCod"), "1");
    EXPECT_EQ(items(4, 1, 5, 3).size(), 2u);
    // A changed discount left with Down: written at once, committed on the return.
    s.moveRow(0);
    typeInto(s, "PlazDesF", "999.999");
    s.key(Key::Down);
    EXPECT_EQ(items(4, 1, 5, 3)[0].discount, "999.999");
    EXPECT_EQ(items(4, 1, 5, 3, other.get())[0].discount, "1.000");
    // The mark takes any one letter, in capitals; the commissions 99.99; F4 off the code
    // opens nothing.
    typeInto(s, "PlazSug", "x");
    s.key(Key::F4);
    typeInto(s, "SFamCPct", "99.99");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(items(4, 1, 5, 3)[1], (Item{30, "X", "3.250", "4.125", "1.25", "99.99"}));
    // A profile of a type the grid does not name: an empty type, its description.
    toNewRow(s);
    typeItem(s, {60, "S", "", "", "", ""});
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30, 60}));
    EXPECT_EQ(cellText(s, 2, "PlazTipNom"), "");
    EXPECT_EQ(cellText(s, 2, "PlazDesc"), "SESENTA DIAS");
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  EXPECT_EQ(items(4, 1, 5, 3, other.get()),
            (std::vector<Item>{{1, "S", "999.999", "2.000", "0.50", "0.75"},
                               {30, "X", "3.250", "4.125", "1.25", "99.99"},
                               {60, "S", "0.000", "0.000", "0.00", "0.00"}}));
  EXPECT_EQ(host.shown, std::vector<std::string>{"tpoliti"});
  other.reset();
}

TEST_P(PolicyScreen, F4OnTheProfileCodeOpensTheProfileListAndTheRowIsCheckedAgainFromItsCode) {
  openPolicies([&](MaintenanceScreen& s) {
    toNewRow(s);
    // Left without a choice: the code stays as it was.
    expect<PickList>("wselplaz", [](PickList& p) { p.key(Key::Esc); });
    s.doPrompt();
    EXPECT_EQ(s.field("PlazCod").integer(), 0);
    // A choice: the profile's code in the cell; its description once the cell is left.
    expect<PickList>("wselplaz", [](PickList& p) {
      EXPECT_EQ(column<std::int64_t>(p, 0), (std::vector<std::int64_t>{1, 5, 30, 60, 90}));
      pickRow(p, 1, true);
    });
    s.doPrompt();
    EXPECT_EQ(s.field("PlazCod").integer(), 5);
    EXPECT_EQ(s.focused(), &s.field("PlazCod"));
    s.tab();
    EXPECT_EQ(s.field("PlazTipNom").trimmed(), "por Cierre");
    EXPECT_EQ(s.field("PlazDesc").trimmed(), "CIERRE MENSUAL");
    s.focus(s.field("SFamCPct"));
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"tpoliti", "wselplaz", "wselplaz"}));
  EXPECT_EQ(items(4, 1, 5, 3).size(), 3u);
  EXPECT_EQ(items(4, 1, 5, 3)[1].profile, 5);
}

// The road a user takes: a supplier record's F4 on its policy opens the policy list, whose
// Agregar opens the policy screen, whose Seleccionar opens the list again; from the screen
// the prompts of the line and the grid, and the copy's list with its own Agregar.
TEST_P(PolicyScreen, FromThePolicyListsAgregarToTheScreenAndItsListsAndBack) {
  std::int64_t code = 35;
  expect<PickList>("wselpoco", [&](PickList& outer) {
    EXPECT_EQ(column<std::int64_t>(outer, 0), (std::vector<std::int64_t>{4, 5, 9}));
    expect<MaintenanceScreen>("tpoliti", [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.field("PoliCod").integer(), 4);
      enter(s, "PoliCod", "12", "PoliDes");
      enter(s, "PoliDes", "credito", "PoliStatus");
      s.tab();
      // The line by its prompts: the currency left as it was, a family and its subfamily chosen.
      expect<PickList>("wselmone", [](PickList& p) { p.key(Key::Esc); });
      s.key(Key::F4);
      EXPECT_EQ(s.field("PoliMoneda").integer(), 0);
      typeInto(s, "PoliMoneda", "1");
      s.tab();
      expect<PickList>("wselfami", [](PickList& p) { pickRow(p, 2, true); });  // 6
      s.key(Key::F4);
      EXPECT_EQ(s.field("Cod_famili").integer(), 6);
      s.tab();
      expect<PickList>("wselsfam", [](PickList& p) {
        EXPECT_EQ(p.param(0), db::Value(std::int64_t{6}));
        pickRow(p, 0, true);
      });
      s.key(Key::F4);
      EXPECT_EQ(s.field("SFamCod").integer(), 1);
      EXPECT_EQ(s.field("SFamDesc").trimmed(), "");  // looked up as the cursor leaves
      s.tab();
      ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
      EXPECT_EQ(s.field("SFamDesc").trimmed(), "HOJAS");
      toNewRow(s);
      expect<PickList>("wselplaz", [](PickList& p) { pickRow(p, 2, true); });  // 30
      s.key(Key::F4);
      s.focus(s.field("SFamCPct"));
      s.tab();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      // The copy's list, and the family record from its Agregar; left without a choice.
      expect<PickList>("wselfsf", [](PickList& p) {
        p.button("Agregar")->press();
        p.key(Key::Esc);
      });
      s.button("Copiar")->press();
      EXPECT_EQ(dialogs.messages,
                std::vector<std::string>{"Debe Elegirse una familia-Subfamilia Válida para Copiar"});
      s.key(Key::Esc);
      s.key(Key::Esc);
      // Seleccionar: the list again, in a window of its own; policy 9 chosen there.
      expect<PickList>("wselpoco", [](PickList& inner) {
        EXPECT_EQ(column<std::int64_t>(inner, 0), (std::vector<std::int64_t>{4, 5, 9, 12}));
        pickRow(inner, 2, true);
      });
      s.doSelect();
      EXPECT_EQ(s.field("PoliCod").integer(), 9);
      EXPECT_EQ(s.field("PoliDes").trimmed(), "ESPECIAL");
      EXPECT_EQ(s.focused(), &s.field("PoliCod"));
      s.button("Salir")->press();
    });
    outer.button("Agregar")->press();
    // Back in the list: read again, the new policy listed, the code still the one given.
    EXPECT_EQ(column<std::int64_t>(outer, 0), (std::vector<std::int64_t>{4, 5, 9, 12}));
    EXPECT_EQ(outer.param(0), db::Value(std::int64_t{35}));
    pickRow(outer, 3, true);
  });
  ASSERT_TRUE(runtime::call("wselpoco", {&code}));
  EXPECT_EQ(code, 12);
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselpoco", "tpoliti", "wselmone", "wselfami", "wselsfam",
                                                  "wselplaz", "wselfsf", "tfamili", "wselpoco"}));
  EXPECT_EQ(items(12, 1, 6, 1), (std::vector<Item>{{30, "", "0.000", "0.000", "0.00", "0.00"}}));
  EXPECT_EQ(count("POLITI", "PoliCod = 12 AND PoliDes = 'CREDITO'"), 1);
}

TEST_P(PolicyScreen, AChangedPolicyIsAskedAboutBeforeAnotherComesInAndTheCloseCommitsWhatIsPending) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    typeInto(s, "PoliDes", "cambiada");
    // No: the code of the policy shown comes back, with the change.
    dialogs.answer(false);
    enter(s, "PoliCod", "5", "PoliDes");
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kDiscard});
    EXPECT_EQ(s.field("PoliCod").integer(), 4);
    EXPECT_EQ(s.field("PoliDes").trimmed(), "CAMBIADA");
    // A code no policy has: a new policy, with no question.
    dialogs.clear();
    enter(s, "PoliCod", "6", "PoliDes");
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("PoliDes").trimmed(), "");
    // Yes: the other policy.
    typeInto(s, "PoliDes", "otra");
    dialogs.answer(true);
    enter(s, "PoliCod", "5", "PoliDes");
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kDiscard});
    EXPECT_EQ(s.field("PoliDes").trimmed(), "MINORISTA");
    // F2 shows the program's name and hides it again.
    s.key(Key::F2);
    EXPECT_TRUE(s.panelVisible());
    EXPECT_EQ(s.field("programa").trimmed(), "TPoliti");
    s.key(Key::F2);
    EXPECT_FALSE(s.panelVisible());
    // An unchanged policy is written again on the way down; the close commits it.
    enter(s, "PoliStatus", "7", "PoliMoneda");
    EXPECT_EQ(&s.currentLevel(), &lineLevel(s));
    EXPECT_TRUE(s.afterWrite());
    EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 5 AND PoliStatus = 7"), 0);
    s.requestClose();
  });
  EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 5 AND PoliStatus = 7"), 1);
  EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 6"), 0);
  other.reset();
}

QUORVEL_ON_BACKENDS(PolicyScreen);

}  // namespace
}  // namespace policytest
