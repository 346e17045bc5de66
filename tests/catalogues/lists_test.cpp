// The pick lists of the catalogues: their rows, filters and Agregar; the colour lists'
// Agregar through the colour record.
#include <algorithm>

#include "catalogues/tcolor.h"
#include "tests/catalogues/fixture.h"

namespace cataloguestest {
namespace {

using screens::PickList;

// Seeds one set of catalogue rows and opens the pick lists on it through the scripted host,
// checking what they list, what they hand back and how Agregar adds to them. A script queued with
// host.expect runs while its screen is open, so those for the record screens are queued before the
// list whose Agregar opens them. Inside a list's script, a filter is typed and the focus then
// moved to the list, which lists the matching rows. What the caller's variable holds is looked at
// only after the list has closed.
class ListsTest : public CataloguesTest {
 protected:
  // The expected lists below depend on these exact rows. ELABOR has a 3 but SECCIO has none, two
  // sizes start with S, colour 25 has a blank abbreviation, and 40 in SPRF makes 41 the first
  // colour code proposed.
  void prepare() override {
    CataloguesTest::prepare();
    for (const char* sql : {
             "INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (1, 'CORTE'), (2, 'COSTURA'), "
             "(4, 'PINTURA'), (5, 'SIN ELABORAR')",
             "INSERT INTO ELABOR (ElabCod) VALUES (1), (2), (3), (4)",
             "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (10, 'CAJA'), (20, 'BOLSA'), (30, 'CAJON')",
             "INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILO'), (2, 'LITRO'), (3, 'KILOMETRO')",
             "INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (0, 'U', 'UNICO'), (2, 'S', 'CHICO'), "
             "(5, 'SM', 'SEMI'), (40, 'XL', 'EXTRA GRANDE')",
             "INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (1, 'AZ', 'Azul'), (3, 'AZ', 'AZUL'), "
             "(5, 'RO', 'Rojo'), (9, 'VE', 'verde')",
             "INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (3, 'AZ', 'AZUL'), (12, 'AZC', "
             "'AZUL CLARO'), (15, 'VC', 'VERDE CLARO'), (20, 'NE', 'NEGRO'), (25, '', 'SIN ABREVIACION'), "
             "(30, 'AZ', 'AZUL MARINO')",
             "INSERT INTO SPRF (SPrfCod, SprfColrUl) VALUES (0, 40)",
         })
      db().exec(sql);
  }
};

// One opening of a list: the filters are typed in the order given, and the codes must then be
// listed in exactly the order of the last member.
struct FilterCase {
  const char* module;
  std::vector<std::pair<const char*, const char*>> typed;  // filter, text
  std::vector<std::int64_t> listed;
};

// Codes filter from a value upwards, whether or not it exists: TalleNro 3 lists 5 and 40. Texts
// match from their beginning, and % and _ act as wildcards: "co" finds CORTE and COSTURA, "%ura"
// finds COSTURA and PINTURA, "_Z" finds AZ and AZC. Several filters must all match, so AZUL MARINO
// (30) is not listed from code 31.
const std::vector<FilterCase>& filterCases() {
  static const std::vector<FilterCase> cases = {
      // An elaboration without its section is never listed.
      {"wselelab", {}, {1, 2, 4}},
      {"wselelab", {{"Codigo", "2"}}, {2, 4}},
      {"wselelab", {{"Nombre", "co"}}, {1, 2}},
      {"wselelab", {{"Nombre", "%ura"}}, {2, 4}},
      {"wselempa", {{"Nombre", "CAJ"}}, {10, 30}},
      {"wselempa", {{"Codigo", "999"}}, {}},
      {"wselmedi", {{"Nombre", "KILO"}}, {1, 3}},
      {"wselmedi", {{"Nombre", "KILOMETRO"}}, {3}},
      {"wseltalle", {}, {0, 2, 5, 40}},
      {"wseltalle", {{"TalleCod", "s"}}, {2, 5}},
      {"wseltalle", {{"TalleCod", "SM"}, {"TalleDes", "semi"}}, {5}},
      {"wseltalle", {{"TalleNro", "3"}}, {5, 40}},
      // Variant descriptions are searched as typed; one digit from 5 lists 5 to 9.
      {"wselvari", {{"VariDes", "Az"}}, {1}},
      {"wselvari", {{"VariDes", "AZ"}}, {3}},
      {"wselvari", {{"VariCod", "az"}}, {1, 3}},
      {"wselvari", {{"VariNro", "5"}}, {5, 9}},
      {"wselcolr", {}, {3, 12, 15, 20, 25, 30}},
      {"wselcolr", {{"ColrCod", "12"}}, {12, 15, 20, 25, 30}},
      {"wselcolr", {{"ColrDes", "az"}}, {3, 12, 30}},
      {"wselcolr", {{"ColrDes", "%CLARO"}}, {12, 15}},
      {"wselcolr", {{"ColrAbrv", "_Z"}}, {3, 12, 30}},
      {"wselcolr", {{"ColrAbrv", "AZC"}, {"ColrDes", "AZUL CLARO"}}, {12}},
      {"wselcolr", {{"ColrDes", "AZUL MARINO"}, {"ColrCod", "31"}}, {}},
  };
  return cases;
}

TEST_P(ListsTest, FiltersListTheMatchingRowsInKeyOrder) {
  for (const auto& c : filterCases()) {
    SCOPED_TRACE(std::string(c.module) + (c.typed.empty() ? "" : std::string(" ") + c.typed[0].second));
    openList(c.module, 0, [&](PickList& p) {
      for (auto [filter, text] : c.typed) p.setFilter(filter, text);
      p.focusList();
      EXPECT_EQ(listed(p), c.listed);
      // The status bar outlives each list, so a case with rows also proves that the message of an
      // earlier empty one is gone: wselmedi follows wselempa with 999.
      EXPECT_EQ(runtime::statusBar().message(), c.listed.empty() ? screens::kPickListEmptyMessage : "");
    });
  }
}

// Confirming without touching the list takes its first row, not the value passed in: wselempa
// given 7 answers 10. With nothing listed it answers 0, as wselmedi does when filtered from 9, its
// last code being 3.
TEST_P(ListsTest, TheValuePassedInComesBackUnlessARowIsConfirmed) {
  struct Case {
    const char* module;
    std::int64_t passed;
    bool confirm;
    const char* filter;  // typed before confirming (nullptr: none)
    std::int64_t back;
  } cases[] = {
      {"wselelab", 12, false, nullptr, 12}, {"wselempa", 7, true, nullptr, 10},
      {"wselmedi", 7, true, "9", 0},        {"wseltalle", 12, false, nullptr, 12},
      {"wselvari", 4, true, nullptr, 1},    {"wselcolr", 7, false, nullptr, 7},
      {"wselcolr", 7, true, nullptr, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    // openList hands the screen the address of its own copy of the value, so what comes back is
    // whatever the screen left there and the case itself stays unchanged.
    std::int64_t back = openList(c.module, c.passed, [&](PickList& p) {
      EXPECT_EQ(p.filter(0).integer(), 0);  // the value passed in does not filter
      if (c.filter) {
        p.setFilter(0, c.filter);
        p.focusList();
      }
      if (c.confirm) p.key(runtime::Key::AltC);
    });
    EXPECT_EQ(back, c.back);
  }
}

// The texts are compared to the letter: three lists say "Dialogo" and the others "Diálogo", so
// changing either spelling in a screen fails here.
TEST_P(ListsTest, HeaderAndTooltipsAreTheListsOwn) {
  struct Case {
    const char* module;
    const char* caption;
    const char* leave;  // the Salir tooltip
  } cases[] = {
      {"wselelab", "Seleccionar Elaboración", "Vuelve al Dialogo Anterior"},
      {"wselempa", "Seleccionar Empaque", "Vuelve al Dialogo Anterior"},
      {"wselmedi", "Seleccionar Medidas", "Vuelve al Dialogo Anterior"},
      {"wseltalle", "Selección de Talles", "Vuelve al Diálogo Anterior"},
      {"wselvari", "Selección de Variantes", "Vuelve al Diálogo Anterior"},
      {"wselcolr", "Selección de Colores", "Vuelve al Diálogo Anterior"},
      {"wselcolr2", "Seleccionar Color", "Vuelve al Diálogo Anterior"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    openList(c.module, 0, [&](PickList& p) {
      EXPECT_EQ(p.caption(), c.caption);
      EXPECT_EQ(p.button("Salir")->tooltip, c.leave);
      EXPECT_EQ(p.button("Agregar")->tooltip, "Ingresar Datos");
      EXPECT_EQ(p.field(screens::kTitleField).trimmed(), "QUORVEL");
      EXPECT_FALSE(p.panelVisible());
    });
  }
}

TEST_P(ListsTest, AgregarOpensTheRecordThenReloadsWithoutChoosing) {
  host.expect("ttalles", [](runtime::Screen& screen) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(screen);
    typeInto(s, "TalleNro", "7");
    typeInto(s, "TalleDes", "nuevo");
    s.doEnter();
  });
  std::int64_t back = openList("wseltalle", 12, [&](PickList& p) {
    p.setFilter("TalleNro", "3");
    p.focusList();
    p.key(runtime::Key::F6);
    // Size 7 shows up between 5 and 40 because the reload keeps the filter from 3 and the key
    // order.
    EXPECT_EQ(listed(p), (std::vector<std::int64_t>{5, 7, 40}));
  });
  EXPECT_EQ(back, 12);
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wseltalle", "ttalles"}));
}

// The proposed code is 41, one past the 40 kept in SPRF. The description is typed in small letters
// and stored in capitals, which also lets it match the filter "azul".
TEST_P(ListsTest, ColourListAddsOneColourUnderAProposedCode) {
  host.expect("tcolor", [](runtime::Screen& screen) {
    auto& s = dynamic_cast<catalogues::Tcolor&>(screen);
    EXPECT_EQ(s.field("ColrCod").integer(), 41);
    s.focus(s.field("ColrDes"));
    s.type(s.field("ColrDes"), "azul nuevo");
    s.doEnter();
  });
  std::int64_t back = openList("wselcolr", 20, [&](PickList& p) {
    p.setFilter("ColrDes", "azul");
    p.focusList();
    p.run("Agregar");
    EXPECT_EQ(listed(p), (std::vector<std::int64_t>{3, 12, 30, 41}));
    // The new colour is the fourth row, yet the reload leaves the list on its first.
    EXPECT_EQ(p.list().current(), 0);
    // Left without a save: reloaded all the same.
    p.key(runtime::Key::F6);
    EXPECT_EQ(listed(p), (std::vector<std::int64_t>{3, 12, 30, 41}));
  });
  EXPECT_EQ(back, 20);
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselcolr", "tcolor", "tcolor"}));
  EXPECT_EQ(count("COLOR", "ColrCod = 41 AND ColrDes = 'AZUL NUEVO'"), 1);
}

TEST_P(ListsTest, ColourListByAbbreviationReadsNothingUntilItsFilterIsLeft) {
  // Opening and confirming at once hands back 0; leaving hands back what came in.
  EXPECT_EQ(openList("wselcolr2", 7, [](PickList& p) {
              EXPECT_EQ(p.list().rowCount(), 0);
              EXPECT_FALSE(p.listFocused());
              p.key(runtime::Key::AltC);
            }),
            0);
  EXPECT_EQ(openList("wselcolr2", 7, [](PickList& p) { p.key(runtime::Key::Esc); }), 7);
  openList("wselcolr2", 0, [&](PickList& p) {
    p.tab();  // out of the filter unchanged: every colour, in abbreviation order
    EXPECT_TRUE(p.listFocused());
    std::vector<std::int64_t> codes = listed(p);
    ASSERT_EQ(codes.size(), 6u);
    EXPECT_EQ(codes.front(), 25);  // the blank abbreviation first
    // VC, the abbreviation of 15, sorts after NE and the AZ ones.
    EXPECT_EQ(codes.back(), 15);
    p.tab();
    p.tab();
    // Tabbing on with the filter unchanged asks for no new reading.
    EXPECT_EQ(p.reloadRequest(), 0);
    p.setFilter("ColrAbrv", "az");
    EXPECT_EQ(p.filter("ColrAbrv").trimmed(), "AZ");
    p.focusList();
    codes = listed(p);
    std::sort(codes.begin(), codes.end());  // same abbreviations: the server's order
    EXPECT_EQ(codes, (std::vector<std::int64_t>{3, 12, 30}));
    p.setFilter("ColrAbrv", "r");
    p.focusList();
    EXPECT_EQ(listed(p), std::vector<std::int64_t>{});
    EXPECT_EQ(runtime::statusBar().message(), screens::kPickListEmptyMessage);
  });
}

// Here a single Agregar opens the record again after every save, so three saves and one close make
// four openings. Each save moves the next proposal on, giving 41, 42 and 43.
TEST_P(ListsTest, ColourListByAbbreviationEntersColoursUntilOneIsLeftUnsaved) {
  for (const char* abbreviation : {"NU1", "NU2", "NU3"}) {
    host.expect("tcolor", [abbreviation](runtime::Screen& screen) {
      auto& s = dynamic_cast<catalogues::Tcolor&>(screen);
      s.focus(s.field("ColrAbrv"));
      s.type(s.field("ColrAbrv"), abbreviation);
      s.doEnter();
    });
  }
  // Closing without a save is what ends the entries, so this script must be queued last.
  host.expect("tcolor", [](runtime::Screen& screen) { screen.requestClose(); });
  openList("wselcolr2", 0, [&](PickList& p) {
    p.setFilter("ColrAbrv", "NU");
    p.run("Agregar");
    EXPECT_EQ(listed(p), (std::vector<std::int64_t>{41, 42, 43}));
  });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselcolr2", "tcolor", "tcolor", "tcolor", "tcolor"}));
  // The seeded colours end at 30, so codes above 40 can only be the ones entered here.
  EXPECT_EQ(count("COLOR", "ColrCod > 40"), 3);
}

// The tests above take the backend as their parameter, so what they expect, row order included,
// must hold on each one.
QUORVEL_ON_BACKENDS(ListsTest);

}  // namespace
}  // namespace cataloguestest
