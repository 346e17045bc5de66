// The commercial policy screen: a policy, one of its lines at a time and the line's items in
// the grid below it; the moves on each level, the messages, the writes and the one commit
// when the cursor comes back to the policy.
#include "tests/commercial/policyfixture.h"
#include "tests/support/held.h"

namespace policytest {
namespace {

using runtime::Key;

constexpr const char* kDiscard = "¿Descarta modificaciones? (S/N)";
constexpr const char* kExists = "Ya existe el registro";
constexpr const char* kLocked = "Registro reservado por otro";

class PolicyScreen : public PolicyTest {
 protected:
  void prepare() override {
    PolicyTest::prepare();
    currency(1, "PESOS");
    currency(2, "DOLARES");
    family(1, "ALMACEN");
    family(5, "CARNICERIA");
    family(6, "VERDURAS");
    subfamily(1, 1, "ARROZ");
    subfamily(5, 3, "CARNES");
    subfamily(5, 7, "CERDO");
    subfamily(5, 9, "POLLO", "N");
    subfamily(6, 1, "HOJAS");
    profile(1, "F", "CONTADO");
    profile(5, "T", "CIERRE MENSUAL");
    profile(30, "C", "TREINTA DIAS");
    profile(60, "V", "SESENTA DIAS");
    profile(90, "X", "NOVENTA DIAS");
    policy(4, "MAYORISTA", 2);
    policy(5, "MINORISTA");
    policy(9, "ESPECIAL");
    line(4, 1, 5, 3);
    line(4, 1, 5, 7);
    line(4, 1, 6, 1);
    line(4, 2, 1, 1);
    item(4, 1, 5, 3, {1, "S", "1.000", "2.000", "0.50", "0.75"});
    item(4, 1, 5, 3, {30, "", "3.250", "4.125", "1.25", "1.50"});
    item(4, 1, 5, 7, {5, "N", "0.125", "0.250", "0.10", "0.20"});
  }

  // Opens the screen with code 0, as the policy list's Agregar does.
  void openPolicies(std::function<void(MaintenanceScreen&)> script) {
    std::int64_t code = 0;
    open("tpoliti", std::move(script), {&code});
    EXPECT_EQ(code, 0);
  }
  static Level& lineLevel(MaintenanceScreen& s) { return *s.levels()[1]; }
  static Level& itemLevel(MaintenanceScreen& s) { return *s.levels()[2]; }
  static runtime::Grid& grid(MaintenanceScreen& s) { return *itemLevel(s).grid; }
  static Line shown(MaintenanceScreen& s) {
    return {s.field("PoliMoneda").integer(), s.field("Cod_famili").integer(), s.field("SFamCod").integer()};
  }
  // The profiles the grid shows, the empty row at the end left out.
  static std::vector<std::int64_t> profiles(MaintenanceScreen& s) {
    std::vector<std::int64_t> out;
    const int column = itemLevel(s).indexOf(&s.field("PlazCod"));
    for (int r = 0; r + 1 < grid(s).rowCount(); ++r) out.push_back(std::get<std::int64_t>(grid(s).cell(r, column)));
    return out;
  }
  static std::string cellText(MaintenanceScreen& s, int row, const char* name) {
    return std::string(db::rtrim(grid(s).cellText(row, itemLevel(s).indexOf(&s.field(name)))));
  }
  // Another workstation takes the item of profile 30 under 4/1/5/3 for update.
  static bool holdItem30(db::Connection& other) {
    return testsupport::tryHold(other, "SELECT PlazSug FROM POLITE WHERE PoliCod = 4 AND PoliMoneda = 1 AND "
                                       "Cod_famili = 5 AND SFamCod = 3 AND PlazCod = 30").ok();
  }
  // The commit point the screen makes on the way back to the policy, run where the cursor
  // stands: the pending-write mark is cleared as a commit there would clear it.
  static void commitHere(MaintenanceScreen& s) {
    struct Open : MaintenanceScreen {
      using MaintenanceScreen::commitPoint;
    };
    (s.*&Open::commitPoint)();
  }
  // Types a line's three codes and goes on from the subfamily.
  static void typeLine(MaintenanceScreen& s, const Line& l) {
    enter(s, "PoliMoneda", std::to_string(l.currency), "Cod_famili");
    enter(s, "Cod_famili", std::to_string(l.family), "SFamCod");
    typeInto(s, "SFamCod", std::to_string(l.subfamily));
  }
  // The cursor on the grid's empty row at the end.
  static void toNewRow(MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    s.moveRow(grid(s).rowCount() - 1);
  }
  // An item typed on the row under the cursor, cell by cell, and completed with Tab.
  static void typeItem(MaintenanceScreen& s, const Item& i) {
    const std::pair<const char*, std::string> cells[] = {
        {"PlazCod", std::to_string(i.profile)}, {"PlazSug", i.mark},          {"PlazDesF", i.discount},
        {"PlazRecF", i.surcharge},            {"SFamVPct", i.saleCommission}, {"SFamCPct", i.collectionCommission}};
    for (const auto& [name, text] : cells) {
      s.focus(s.field(name));
      if (!text.empty()) { EXPECT_TRUE(s.type(s.field(name), text)) << name; }
    }
    s.tab();
  }
};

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

// Items held by another workstation.
class PolicyScreenElsewhere : public PolicyScreen {};

TEST_P(PolicyScreenElsewhere, AnItemAnotherWorkstationIsChangingIsRefusedAtTheFirstChange) {
  auto other = db().second();
  ASSERT_TRUE(holdItem30(*other));
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    s.moveRow(1);
    s.focus(s.field("PlazDesF"));
    ASSERT_TRUE(s.type(s.field("PlazDesF"), "7"));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kLocked});
    EXPECT_EQ(s.focused(), &s.field("PlazCod"));
    ASSERT_TRUE(other->commit().ok());
    dialogs.clear();
    s.focus(s.field("PlazDesF"));
    s.focus(s.field("SFamCPct"));
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(items(4, 1, 5, 3)[1].discount, "7.000");
  other.reset();
}

TEST_P(PolicyScreen, APolicyIsDeletedOnlyWhenNoCustomerSupplierOrLineHasItAndTheDeleteIsCommitted) {
  line(5, 2, 6, 1);
  storeReferences({{"INSERT INTO DEUDOR (Nro_deudor, PoliCod) VALUES (100, 5)", "", ""},
                   {"INSERT INTO ACREED (Nro_acreed, PoliCod) VALUES (200, 5)", "", ""}});
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    s.doNext();
    ASSERT_EQ(s.field("PoliCod").integer(), 5);
    // Answered No: nothing goes, the stored description is shown again.
    typeInto(s, "PoliDes", "cambiada");
    dialogs.answer(false);
    db().exec("DELETE FROM DEUDOR");
    db().exec("DELETE FROM ACREED");
    db().exec("DELETE FROM POLMSF WHERE PoliCod = 5");
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(s.field("PoliDes").trimmed(), "MINORISTA");
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(count("POLITI", "PoliCod = 5"), 1);
    storeReferences({{"INSERT INTO DEUDOR (Nro_deudor, PoliCod) VALUES (100, 5)", "", ""},
                     {"INSERT INTO ACREED (Nro_acreed, PoliCod) VALUES (200, 5)", "", ""},
                     {"INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (5, 2, 6, 1)", "", ""}});
    // The checks in their order, each refusing until its rows go.
    expectDeleteChecks(s, {{"", "DELETE FROM DEUDOR", " Deudor "},
                           {"", "DELETE FROM ACREED", " Acreedor "},
                           {"", "DELETE FROM POLMSF WHERE PoliCod = 5", " Subfamilia en Política "}});
    EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 5"), 0);
    EXPECT_EQ(s.field("PoliCod").integer(), 9);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
    // The highest policy: then an empty new policy with code 0.
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 9"), 0);
    EXPECT_EQ(s.field("PoliCod").integer(), 0);
    EXPECT_EQ(s.field("PoliDes").trimmed(), "");
    EXPECT_EQ(s.mode(), Mode::Insert);
    // In insert mode there is nothing to delete.
    dialogs.clear();
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
  });
  EXPECT_EQ(count("POLITI"), 1);
  other.reset();
}

TEST_P(PolicyScreen, ALineIsDeletedWithItsItemsInProfileOrderAndTheDeleteWaitsForTheReturn) {
  item(4, 1, 5, 7, {999, "S", "0", "0", "0", "0"});
  item(4, 1, 5, 7, {1, "", "0", "0", "0", "0"});
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    std::vector<std::int64_t> deleted;
    itemLevel(s).afterDelete = [&] { deleted.push_back(s.field("PlazCod").integer()); };
    s.focus(s.field("PoliMoneda"));
    s.doNext();
    ASSERT_EQ(shown(s), (Line{1, 5, 7}));
    ASSERT_EQ(profiles(s), (std::vector<std::int64_t>{1, 5, 999}));
    // No: nothing goes.
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Eliminar toda la información en Subfamilia en Política ?"});
    EXPECT_EQ(items(4, 1, 5, 7).size(), 3u);
    EXPECT_EQ(s.mode(), Mode::Update);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(deleted, (std::vector<std::int64_t>{1, 5, 999}));
    EXPECT_TRUE(items(4, 1, 5, 7).empty());
    EXPECT_EQ(lines(4), (std::vector<Line>{{1, 5, 3}, {1, 6, 1}, {2, 1, 1}}));
    EXPECT_EQ(shown(s), (Line{1, 6, 1}));
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("PoliMoneda"));
    EXPECT_EQ(items(4, 1, 5, 7, other.get()).size(), 3u);
    // The last line, without items: one question; then a new line where it stood.
    s.doLast();
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(shown(s), (Line{2, 1, 0}));
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "");
    EXPECT_EQ(s.mode(), Mode::Insert);
    // Back at the policy: both deletes are committed.
    s.key(Key::Esc);
    EXPECT_EQ(lines(4, other.get()), (std::vector<Line>{{1, 5, 3}, {1, 6, 1}}));
    EXPECT_TRUE(items(4, 1, 5, 7, other.get()).empty());
  });
  other.reset();
}

TEST_P(PolicyScreenElsewhere, ALineWhoseItemAnotherWorkstationHoldsOffersAWayOutAndStaysWhole) {
  auto other = db().second();
  ASSERT_TRUE(holdItem30(*other));
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PoliMoneda"));
    dialogs.answers({true, false});
    s.doDelete();
    EXPECT_EQ(dialogs.questions, (std::vector<std::string>{"Eliminar toda la información en Subfamilia en Política ?",
                                                           "POLITE   reservado por otro. ¿Reintenta? (S/N)"}));
    EXPECT_EQ(items(4, 1, 5, 3).size(), 2u);
    EXPECT_EQ(lines(4).size(), 4u);
    EXPECT_EQ(s.mode(), Mode::Update);
    // Released meanwhile: Yes goes on, and the line goes with both items.
    dialogs.clear();
    dialogs.answers({true, true});
    dialogs.onAsk = [&](std::string_view q) {
      if (q.find("reservado") != std::string_view::npos) { EXPECT_TRUE(other->commit().ok()); }
    };
    ASSERT_TRUE(holdItem30(*other));
    s.doDelete();
    dialogs.onAsk = nullptr;
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(items(4, 1, 5, 3).empty());
    EXPECT_EQ(lines(4).size(), 3u);
  });
  other.reset();
}

// Line and item deletes join the open transaction and mark nothing pending: with nothing
// written since the last commit, the way back to the policy commits neither.
TEST_P(PolicyScreen, LineAndItemDeletesLeaveNothingMarkedPending) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
    commitHere(s);
    ASSERT_FALSE(s.afterWrite());
    dialogs.answer(true);
    s.doDelete();
    ASSERT_EQ(profiles(s), (std::vector<std::int64_t>{30}));
    EXPECT_FALSE(s.afterWrite());
    s.focus(s.field("PoliMoneda"));
    ASSERT_EQ(&s.currentLevel(), &lineLevel(s));
    dialogs.answer(true);
    s.doDelete();
    ASSERT_EQ(lines(4), (std::vector<Line>{{1, 5, 7}, {1, 6, 1}, {2, 1, 1}}));
    EXPECT_FALSE(s.afterWrite());
    s.key(Key::Esc);
    ASSERT_EQ(&s.currentLevel(), &s.header());
    EXPECT_EQ(lines(4, other.get()).size(), 4u);
    EXPECT_EQ(items(4, 1, 5, 3, other.get()).size(), 2u);
  });
  // The close commits what waited.
  EXPECT_EQ(lines(4, other.get()).size(), 3u);
  EXPECT_TRUE(items(4, 1, 5, 3, other.get()).empty());
  other.reset();
}

TEST_P(PolicyScreen, AnItemIsDeletedAloneAndTheDeleteIsCommittedOnTheReturn) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{30}));
    EXPECT_EQ(s.currentRow(), 0);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(&s.currentLevel(), &itemLevel(s));
    // On the empty row at the end there is nothing to delete.
    s.moveRow(1);
    dialogs.clear();
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(items(4, 1, 5, 3, other.get()).size(), 2u);
    s.key(Key::Esc);
    s.key(Key::Esc);
    EXPECT_EQ(items(4, 1, 5, 3, other.get()), (std::vector<Item>{{30, "", "3.250", "4.125", "1.25", "1.50"}}));
  });
  other.reset();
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
QUORVEL_ON_POSTGRES(PolicyScreenElsewhere);

// Another workstation holds the same new key uncommitted.
class PolicyElsewhere : public PolicyScreen {
 protected:
  void holdElsewhere(db::Connection& other, const std::string& sql) {
    auto& ins = other.declare({"TEST", "HELD"}, db::Sql(sql), db::Write::Yes, {});
    ASSERT_TRUE(ins.execute().ok());
  }
};

// On every level an insert of a key another workstation is inserting is told as existing,
// and nothing of that insert is left pending.
TEST_P(PolicyElsewhere, ANewKeyHeldElsewhereIsToldAsExistingOnEveryLevel) {
  struct Case {
    const char* level;
    const char* held;
    std::function<void(MaintenanceScreen&)> write;
  };
  const Case cases[] = {
      {"policy", "INSERT INTO POLITI (PoliCod, PoliDes, PoliStatus) VALUES (7, 'OTRA', 0)",
       [](MaintenanceScreen& s) {
         typeKey(s, "7");
         ASSERT_EQ(s.mode(), Mode::Insert);
         typeInto(s, "PoliDes", "nueva");
         s.doEnter();
         EXPECT_FALSE(s.afterWrite());
       }},
      {"line", "INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (4, 1, 1, 1)",
       [](MaintenanceScreen& s) {
         s.focus(s.field("PoliMoneda"));
         typeLine(s, {1, 1, 1});
         s.tab();
       }},
      {"item",
       "INSERT INTO POLITE (PoliCod, PoliMoneda, Cod_famili, SFamCod, PlazCod, PlazSug, PlazDesF, PlazRecF, "
       "SFamVPct, SFamCPct) VALUES (4, 1, 5, 3, 5, 'S', 0, 0, 0, 0)",
       [](MaintenanceScreen& s) {
         s.focus(s.field("PoliMoneda"));
         typeLine(s, {1, 5, 3});
         s.tab();
         ASSERT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30}));
         toNewRow(s);
         typeItem(s, {5, "S", "1.000", "1.000", "0.10", "0.10"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto other = db().second();
    holdElsewhere(*other, c.held);
    dialogs.clear();
    openPolicies([&](MaintenanceScreen& s) {
      c.write(s);
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{kExists});
      ASSERT_TRUE(other->commit().ok());
      s.requestClose();
    });
    other.reset();
  }
  // Only the other workstation's rows are stored.
  EXPECT_EQ(count("POLITI", "PoliCod = 7 AND PoliDes = 'OTRA'"), 1);
  EXPECT_EQ(count("POLITE", "PlazCod = 5 AND PlazDesF = 0"), 1);
}

class PolicyEvents : public PolicyScreen {
 protected:
  void prepare() override {
    PolicyScreen::prepare();
    // The line 1/5/9 with profile 30 at 5.000, and the source 5/3 with 30 at 3.250, 60 and
    // 90 in currency 1 and another item in currency 2.
    line(4, 1, 5, 9);
    item(4, 1, 5, 9, {30, "", "5.000", "5.500", "5.25", "5.75"});
    item(4, 1, 5, 3, {60, "N", "6.000", "6.125", "6.25", "6.50"});
    item(4, 1, 5, 3, {90, "S", "9.000", "9.125", "9.25", "9.50"});
    item(4, 2, 5, 3, {120, "S", "1.000", "1.001", "0.01", "0.02"});
  }
  // The copy's list: the row of a pair confirmed, or left with Esc (pair 0, 0: Esc).
  void expectSource(std::int64_t family, std::int64_t subfamily) {
    expect<PickList>("wselfsf", [family, subfamily](PickList& p) {
      for (int r = 0; r < p.list().rowCount(); ++r)
        if (std::get<std::int64_t>(p.list().cell(r, 0)) == family &&
            std::get<std::int64_t>(p.list().cell(r, 2)) == subfamily)
          return pickRow(p, r, true);
      p.key(Key::Esc);
    });
  }
  static void press(MaintenanceScreen& s, const char* button) { s.button(button)->press(); }
  static constexpr const char* kInvalid = "Debe Elegirse una familia-Subfamilia Válida para Copiar";
};

TEST_P(PolicyEvents, CopyAddsTheSourcesItemsOfThatCurrencyOntoTheLineShownAndCommits) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    // A write of the screen's own is pending: the copy commits it too.
    enter(s, "PoliDes", "mayorista copiada", "PoliStatus");
    s.tab();
    typeLine(s, {1, 5, 9});
    s.tab();
    ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
    s.focus(s.field("PlazSug"));
    expectSource(5, 3);
    press(s, "Copiar");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30, 60, 90}));
    EXPECT_EQ(cellText(s, 1, "PlazDesF"), "5.000");
    EXPECT_EQ(s.focused(), &s.field("PlazSug"));
    EXPECT_EQ(items(4, 1, 5, 9, other.get()),
              (std::vector<Item>{{1, "S", "1.000", "2.000", "0.50", "0.75"},
                                 {30, "", "5.000", "5.500", "5.25", "5.75"},
                                 {60, "N", "6.000", "6.125", "6.25", "6.50"},
                                 {90, "S", "9.000", "9.125", "9.25", "9.50"}}));
    EXPECT_TRUE(items(4, 2, 5, 9, other.get()).empty());
    EXPECT_EQ(countOn(*other, "POLITI", "PoliDes = 'MAYORISTA COPIADA'"), 1);
    // Left without a choice, the first time and after a copy alike: nothing is copied.
    for (const char* when : {"AfterACopy", "Again"}) {
      SCOPED_TRACE(when);
      dialogs.clear();
      expectSource(0, 0);
      press(s, "Copiar");
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{kInvalid});
    }
    // The line shown itself.
    dialogs.clear();
    expectSource(5, 9);
    s.menuBar().find("Acciones", "Copiar desde")->run();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kInvalid});
  });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"tpoliti", "wselfsf", "wselfsf", "wselfsf", "wselfsf"}));
  EXPECT_EQ(items(4, 1, 5, 9).size(), 4u);
  other.reset();
}

TEST_P(PolicyEvents, CopyFromThePolicyLevelFillsTheLineShownAndShowsThePolicysFirstLine) {
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PoliMoneda"));
    s.doNext();
    s.doNext();
    s.key(Key::Esc);
    ASSERT_EQ(&s.currentLevel(), &s.header());
    ASSERT_EQ(shown(s), (Line{1, 5, 9}));
    expectSource(5, 3);
    press(s, "Copiar");
    EXPECT_EQ(items(4, 1, 5, 9).size(), 4u);
    EXPECT_EQ(shown(s), (Line{1, 5, 3}));
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30, 60, 90}));
    EXPECT_EQ(s.mode(), Mode::Update);
  });
}

TEST_P(PolicyEvents, CopyOntoALineNotStoredIsRefusedAndNeitherWritesNorCommits) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    enter(s, "PoliDes", "pendiente", "PoliStatus");
    s.tab();
    typeLine(s, {1, 6, 1});
    s.tab();
    s.key(Key::Esc);
    ASSERT_EQ(&s.currentLevel(), &lineLevel(s));
    typeLine(s, {1, 1, 1});  // typed, not gone on into the grid
    press(s, "Copiar");
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"La Familia-Subfamilia no está en la Política: Confírmela antes de Copiar"});
    // With no subfamily shown, nothing at all.
    dialogs.clear();
    s.field("SFamCod").set(std::int64_t{0});
    press(s, "Copiar");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(countOn(*other, "POLITI", "PoliDes = 'PENDIENTE'"), 0);
  });
  EXPECT_EQ(host.shown, std::vector<std::string>{"tpoliti"});
  other.reset();
}

TEST_P(PolicyEvents, GenerationGivesEverySellingSubfamilyItsLinesAndTheGridShowsProfile999Last) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    for (const char* run : {"First", "Second"}) {
      SCOPED_TRACE(run);
      press(s, "Generar");
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30, 60, 90, 999}));
      EXPECT_EQ(s.focused(), &s.field("PlazCod"));
      EXPECT_EQ(lines(4, other.get()),
                (std::vector<Line>{{1, 1, 1}, {1, 5, 3}, {1, 5, 7}, {1, 5, 9}, {1, 6, 1},
                                   {2, 1, 1}, {2, 5, 3}, {2, 5, 7}, {2, 6, 1}}));
      EXPECT_EQ(countOn(*other, "POLITE", "PoliCod = 4 AND PlazCod = 999 AND PlazSug = 'S'"), 8);
    }
    EXPECT_EQ(countOn(*other, "POLITE", "PoliCod = 4"), 15);
    EXPECT_EQ(items(4, 1, 5, 9, other.get()).size(), 1u);  // a line that does not sell gets nothing
  });
  other.reset();
}

TEST_P(PolicyEvents, GenerationForAPolicyNotStoredIsRefusedAndCommitsNothing) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    enter(s, "PoliCod", "7", "PoliDes");
    ASSERT_EQ(s.mode(), Mode::Insert);
    s.menuBar().find("Acciones", "Generar")->run();
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"La Política no está Ingresada: Confírmela antes de Generar"});
    EXPECT_EQ(count("POLMSF", "PoliCod = 7"), 0);
  });
  EXPECT_EQ(countOn(*other, "POLMSF", "PoliCod = 7"), 0);
  other.reset();
}

QUORVEL_ON_BACKENDS(PolicyEvents);
QUORVEL_ON_POSTGRES(PolicyElsewhere);


}  // namespace
}  // namespace policytest
