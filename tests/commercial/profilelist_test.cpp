// The payment-term profile pick list: filters, type texts, the return contract and the
// access right 960/87 in front of the profile screen.
#include "tests/commercial/fixture.h"

namespace commercialtest {
namespace {

using runtime::Key;

// Matched in full against the recorded message, so any change to the list's text has to be made
// here too.
constexpr const char* kRefusal = "El Usuario No Tiene Permiso para Ingersar Oredens Mensuales";

class ProfileList : public CommercialTest {
 protected:
  // The rows hold each type letter the tests need: F, C, X and T have a text, while V and P show
  // none. Two descriptions begin with Con and one with CON, to tell an exact-case filter from one
  // that ignores case.
  void prepare() override {
    CommercialTest::prepare();
    mode(1, "CONTADO", "A");
    const std::tuple<int, const char*, const char*> rows[] = {
        {1, "F", "Contado"},    {2, "C", "CONTADO 30"}, {3, "X", "Fijo mensual"},
        {4, "T", "Cierre"},     {5, "V", "Valores"},    {900, "P", "Pactado"},
        {950, "F", "Con 60"},
    };
    // The helper takes the description before the type, the reverse of the tuple's order.
    for (auto [code, type, description] : rows) profile(code, 1, 0, description, type);
  }
};

TEST_P(ProfileList, ShowsTheTypesAsTextsAndFiltersAsTyped) {
  open<PickList>("wselplaz", [&](PickList& p) {
    EXPECT_EQ(column<std::int64_t>(p, 0), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 900, 950}));
    std::vector<std::string> types;
    for (const auto& t : column<std::string>(p, 1)) types.emplace_back(db::rtrim(t));
    // The blanks are codes 5 and 900, whose types V and P have no text; the rows are listed all
    // the same.
    EXPECT_EQ(types, (std::vector<std::string>{"Fecha de Factura", "Comercial", "Fijo", "por Cierre", "",
                                                "", "Fecha de Factura"}));
    p.setFilter("PlazDesc", "Con");  // not turned into capitals
    p.focusList();
    EXPECT_EQ(column<std::int64_t>(p, 0), (std::vector<std::int64_t>{1, 950}));
    // The description filter is emptied first because both filters would apply together: with Con
    // still set, a code from 900 would list only 950.
    p.setFilter("PlazDesc", "");
    p.setFilter("PlazCod", "900");
    p.focusList();
    EXPECT_EQ(column<std::int64_t>(p, 0), (std::vector<std::int64_t>{900, 950}));
  });
}

TEST_P(ProfileList, HandsBackTheChosenCodeOrTheOneItWasGiven) {
  struct Case {
    const char* name;
    const char* codeFilter;
    int row;
    bool confirm;
    // Row 5 is code 900, whose type has no text, and it can still be chosen. From 999 nothing is
    // listed, so Enter gives 0 and not the given 4.
    std::int64_t given, expected;
  } cases[] = {
      {"EscKeepsTheValue", nullptr, 3, false, 4, 4},
      {"ConfirmTypeWithoutText", nullptr, 5, true, 4, 900},
      {"ConfirmOnAnEmptyList", "999", 0, true, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(open<PickList>("wselplaz", [&](PickList& p) {
                if (c.codeFilter) {
                  p.setFilter("PlazCod", c.codeFilter);
                  p.focusList();
                }
                p.moveRow(c.row);
                if (c.confirm) {
                  p.doEnter();
                } else {
                  p.key(Key::Esc);
                }
              }, c.given), c.expected);
  }
}

TEST_P(ProfileList, RightGovernsTheWayIntoTheProfileScreen) {
  struct Case {
    const char* name;
    bool registered;  // OPCION holds 960/87
    bool granted;     // RIGHTS holds it for the workstation's user
    bool mayAdd;
  } cases[] = {
      {"RegisteredNotGranted", true, false, false},
      {"RegisteredAndGranted", true, true, true},
      {"NotRegisteredIsOpenToAll", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are emptied in each round, or the rows of the case before would decide this one.
    db().exec("DELETE FROM OPCION");
    db().exec("DELETE FROM RIGHTS");
    if (c.registered) db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (960, 87)");
    if (c.granted) db().exec("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (960, 1, 87)");
    dialogs.clear();
    host.shown.clear();
    // The profile screen is expected only where the right allows it; it is opened with code 0.
    if (c.mayAdd)
      expect<MaintenanceScreen>("tkplazo", [](MaintenanceScreen& s) {
        EXPECT_EQ(s.param(0), db::Value(std::int64_t{0}));
      });
    open<PickList>("wselplaz", [&](PickList& p) {
      EXPECT_EQ(p.button("Agregar")->visible, c.mayAdd);
      // The cursor leaves row 0 so that the two outcomes differ: a fresh listing puts it back on
      // row 0, a refusal leaves it on row 2.
      p.moveRow(2);
      p.key(Key::F6);
      if (c.mayAdd) {
        EXPECT_EQ(p.list().current(), 0);  // listed again
      } else {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{kRefusal});
        EXPECT_EQ(p.list().current(), 2);
        EXPECT_EQ(p.list().rowCount(), 7);
        ASSERT_NE(p.menuBar().find("Acciones", "Agregar"), nullptr);
        p.menuBar().find("Acciones", "Agregar")->run();
        // The menu entry makes the same check as F6, hence a second refusal.
        EXPECT_EQ(dialogs.messages.size(), 2u);
      }
    });
    const std::vector<std::string> shown =
        c.mayAdd ? std::vector<std::string>{"wselplaz", "tkplazo"} : std::vector<std::string>{"wselplaz"};
    EXPECT_EQ(host.shown, shown);
  }
}

QUORVEL_ON_BACKENDS(ProfileList);

}  // namespace
}  // namespace commercialtest
