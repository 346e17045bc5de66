// The commercial-policy pick list (filters, the code handed back, the right 115/3 in front of
// the policy screen) and the family-subfamily pick list (its two bounds and name filter over
// subfamilies joined with their families, the pair handed back, its Agregar).
#include "tests/commercial/policyfixture.h"

namespace policytest {
namespace {

using runtime::Key;

// The tests compare this with the recorded message character for character, so it must stay
// identical to the text the list shows.
constexpr const char* kNoRight = "El Usuario No Tiene Permiso para Ingersar Politicas";

class PolicyList : public PolicyTest {
 protected:
  // The codes rise in the order the list shows them, so a row number stands for a code: row 0 is
  // 5, row 1 is 12, row 2 is 35. The descriptions serve the filters: 5 and 35 share CON, 40 holds
  // an underscore of its own, and 41 is exactly forty characters long.
  void prepare() override {
    PolicyTest::prepare();
    policy(5, "CONTADO");
    policy(12, "CREDITO");
    policy(35, "CONVENIO");
    policy(40, "C_ESPECIAL");
    policy(41, "COMPLETA CON CUARENTA LETRAS EXACTAMENTE");
  }
  // The script is registered before the call because the list runs it while the call is in
  // progress. The call gets the address of the parameter, so the value returned is the code as the
  // list left it.
  std::int64_t openList(std::int64_t code, std::function<void(PickList&)> script) {
    expect<PickList>("wselpoco", std::move(script));
    EXPECT_TRUE(runtime::call("wselpoco", {&code}));
    return code;
  }
};

TEST_P(PolicyList, HandsBackTheConfirmedCodeOrTheOneItWasGiven) {
  struct Case {
    const char* name;
    int row;
    bool confirm;
    // Row 1 is code 12. Esc there must still give 35, which shows that moving the cursor alone
    // does not change the caller's code.
    std::int64_t expected;
  } cases[] = {{"EscAfterMovingKeeps35", 1, false, 35}, {"ConfirmedOnTwelve", 1, true, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(openList(35, [&](PickList& p) {
                EXPECT_EQ(column<std::int64_t>(p, 0), (std::vector<std::int64_t>{5, 12, 35, 40, 41}));
                pickRow(p, c.row, c.confirm);
              }),
              c.expected);
  }
}

TEST_P(PolicyList, FiltersByCodeAndByTheBeginningOfTheDescription) {
  struct Case {
    const char* name;
    const char* code;
    const char* description;
    // The code is a lower bound: 13 has no row and lists 35, 40 and 41. The description is a
    // pattern matched from the start, so C_N finds CONTADO and CONVENIO but not C_ESPECIAL, whose
    // third character is E.
    std::vector<std::int64_t> listed;
  } cases[] = {
      {"TwoLetters", "", "cr", {12}},
      {"CodeFromFive", "5", "", {5, 12, 35, 40, 41}},
      {"CodeFromThirteen", "13", "", {35, 40, 41}},
      {"UnderscoreIsAWildcard", "", "C_N", {5, 35}},
      {"PercentIsAWildcard", "", "C%SP", {40}},
      {"AllFortyCharacters", "", "COMPLETA CON CUARENTA LETRAS EXACTAMENTE", {41}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openList(0, [&](PickList& p) {
      // An empty string in the case leaves that filter untouched.
      if (*c.code) p.setFilter("PoliCod", c.code);
      if (*c.description) p.setFilter("PoliDes", c.description);
      p.focusList();
      EXPECT_EQ(column<std::int64_t>(p, 0), c.listed);
      p.key(Key::Esc);
    });
  }
  // Lower case typed shows in capitals; nothing matching: the message, and ENTER hands back 0.
  EXPECT_EQ(openList(35, [&](PickList& p) {
              p.setFilter("PoliDes", "zz");
              EXPECT_EQ(p.filter("PoliDes").trimmed(), "ZZ");
              p.focusList();
              EXPECT_EQ(p.list().rowCount(), 0);
              EXPECT_EQ(runtime::statusBar().message(), screens::kPickListEmptyMessage);
              p.doEnter();
            }),
            0);
}

TEST_P(PolicyList, WithoutTheRightToAddPoliciesAgregarIsHiddenAndRefused) {
  // A row in OPCION with no matching grant makes 115/3 a right that the user lacks.
  db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (115, 3)");
  EXPECT_EQ(openList(35, [&](PickList& p) {
              EXPECT_FALSE(p.button("Agregar")->visible);
              p.key(Key::F6);
              ASSERT_NE(p.menuBar().find("Acciones", "Agregar"), nullptr);
              p.menuBar().find("Acciones", "Agregar")->run();
              // One message comes from F6 and one from the menu entry: with the button hidden,
              // both other ways in must still refuse.
              EXPECT_EQ(dialogs.messages, std::vector<std::string>(2, kNoRight));
              // The cursor was never moved, so Enter takes row 0, code 5, and not the 35 that was
              // given.
              p.doEnter();
            }),
            5);
  EXPECT_EQ(host.shown, std::vector<std::string>{"wselpoco"});
}

QUORVEL_ON_BACKENDS(PolicyList);

class FamilySubfamilyList : public PolicyTest {
 protected:
  // Names beginning with CAR occur among families and subfamilies alike. Family 6, CARGAS, holds
  // only EMBUTIDOS, so a name filter that also looked at families would wrongly list 6/15.
  void prepare() override {
    PolicyTest::prepare();
    family(4, "ALMACEN");
    family(5, "CARNICERIA");
    family(6, "CARGAS");
    family(7, "GOLOSINAS");
    subfamily(4, 20, "AZUCAR");
    subfamily(5, 3, "CARNES");
    subfamily(5, 12, "CARBON");
    subfamily(6, 15, "EMBUTIDOS");
    subfamily(7, 3, "CARAMELOS");
    subfamily(7, 10, "CHICLES");
    // CARTON also fits the name filter, so a join that kept subfamilies without a family would
    // break both the unfiltered case and the name case.
    subfamily(9, 1, "CARTON");  // its family has no row
  }
  // The pair the list hands back, given a pair.
  std::pair<std::int64_t, std::int64_t> openList(std::int64_t family, std::int64_t subfamily,
                                                 std::function<void(PickList&)> script) {
    expect<PickList>("wselfsf", std::move(script));
    EXPECT_TRUE(runtime::call("wselfsf", {&family, &subfamily}));
    return {family, subfamily};
  }
  // Columns 0 and 2 hold the two codes; columns 1 and 3 are the descriptions.
  static std::vector<std::pair<std::int64_t, std::int64_t>> pairs(PickList& p) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    auto f = column<std::int64_t>(p, 0), s = column<std::int64_t>(p, 2);
    for (std::size_t i = 0; i < f.size(); ++i) out.push_back({f[i], s[i]});
    return out;
  }
};

TEST_P(FamilySubfamilyList, ListsSubfamiliesWithTheirFamiliesUnderBothBoundsAndTheName) {
  using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;
  struct Case {
    const char* name;
    const char* family;
    const char* subfamily;
    const char* description;
    // The bounds apply separately, not as one combined key. From 5 and 10, the pair 7/3 is left
    // out because 3 is below 10, although family 7 lies beyond 5.
    Pairs listed;
  } cases[] = {
      {"Everything", "", "", "", {{4, 20}, {5, 3}, {5, 12}, {6, 15}, {7, 3}, {7, 10}}},
      {"FromFiveAndTenInEveryFamily", "5", "10", "", {{5, 12}, {6, 15}, {7, 10}}},
      {"SubfamilyNamesOnly", "", "", "car", {{5, 3}, {5, 12}, {7, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openList(12, 40, [&](PickList& p) {
      if (*c.family) p.setFilter("Familia", c.family);
      if (*c.subfamily) p.setFilter("Subfamilia", c.subfamily);
      if (*c.description) p.setFilter("Nombre", c.description);
      p.focusList();
      EXPECT_EQ(pairs(p), c.listed);
      p.key(Key::Esc);
    });
  }
  // Without filters row 1 is 5/3, so its two description cells must name the family and the
  // subfamily in that order.
  openList(0, 0, [&](PickList& p) {
    std::vector<std::string> headers;
    for (const auto& c : p.list().columns()) headers.push_back(c.caption);
    EXPECT_EQ(headers, (std::vector<std::string>{" Fam. ", " Descripción ", " Sfam. ", " Descripción "}));
    EXPECT_EQ(db::rtrim(std::get<std::string>(p.list().cell(1, 1))), "CARNICERIA");
    EXPECT_EQ(db::rtrim(std::get<std::string>(p.list().cell(1, 3))), "CARNES");
    p.key(Key::Esc);
  });
}

TEST_P(FamilySubfamilyList, HandsBackThePairChosenOrThePairItWasGiven) {
  struct Case {
    const char* name;
    const char* subfamilyFrom;
    int row;
    bool confirm;
    // The given pair 12/40 is not in the list, so getting it back proves that Esc reads no row.
    // Row 4 is 7/3, and confirming an empty list gives zeros instead of the given pair.
    std::pair<std::int64_t, std::int64_t> expected;
  } cases[] = {
      {"EscKeepsWhatWasGiven", "", 2, false, {12, 40}},
      {"EnterAtOnceGivesTheFirstRow", "", 0, true, {4, 20}},
      {"EnterOnAnotherRow", "", 4, true, {7, 3}},
      {"EnterOnAnEmptyList", "999999", 0, true, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(openList(12, 40, [&](PickList& p) {
                if (*c.subfamilyFrom) {
                  p.setFilter("Subfamilia", c.subfamilyFrom);
                  p.focusList();
                }
                pickRow(p, c.row, c.confirm);
              }),
              c.expected);
  }
}

TEST_P(FamilySubfamilyList, AgregarOpensTheFamilyRecordAndListsWhatWasAddedThere) {
  // This must be registered before the list opens, since F6 inside the list's script is what opens
  // the family screen.
  expect<MaintenanceScreen>("tfamili", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.param(0), db::Value(std::int64_t{0}));
    subfamily(4, 21, "AZUCAR RUBIA");
    s.requestClose();
  });
  openList(0, 0, [&](PickList& p) {
    p.key(Key::F6);
    // Six pairs were listed before, and the seventh was inserted while the family screen was open,
    // so the list must have been read again. It sorts right after 4/20, at index 1.
    EXPECT_EQ(pairs(p).size(), 7u);
    EXPECT_EQ(pairs(p)[1], (std::pair<std::int64_t, std::int64_t>{4, 21}));
    p.key(Key::Esc);
  });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselfsf", "tfamili"}));
}

QUORVEL_ON_BACKENDS(FamilySubfamilyList);

}  // namespace
}  // namespace policytest
