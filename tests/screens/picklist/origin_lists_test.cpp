// The origin and group pick lists: filters, the return contract, sorting, Agregar, menus.
#include "tests/screens/picklist/fixture.h"

namespace picklisttest {
namespace {

using runtime::Key;

// Seeds two small tables whose keys have gaps and differ from the row positions, so a test that
// mixed up a key with a row index would fail.
class OriginLists : public PickListDb {
 protected:
  void prepare() override {
    PickListDb::prepare();
    // The expected key lists below depend on these rows. 60 and 61 share an 18-character
    // beginning, and the longer text fills all 20 characters of the description, which separates a
    // prefix match from a whole-field match. 63 is the highest key, so a filter of 90 lists
    // nothing.
    db().exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES "
              "(3, 'UY', 'URUGUAY'), (5, 'AR', 'ARGENTINA'), (7, 'AL', 'ALEMANIA'), "
              "(40, 'ES', 'ESPAÑA'), (50, 'BR', 'BRASIL'), (60, 'RD', 'REPUBLICA DOMINICA'), "
              "(61, 'DO', 'REPUBLICA DOMINICANA'), (63, 'CL', 'CHILE')");
    db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES "
              "(4, 'HERRAMIENTAS'), (12, 'BULONES'), (310, 'PINTURAS')");
  }
};

// One combination of filters and the keys it must list. A null filter is never touched, which is
// not the same as typing an empty text; the ones given must all hold for a row.
struct FilterCase {
  const char* name;
  const char* number;        // typed into "Origen    >=" (nothing when null)
  const char* abbreviation;  // "Abreviación ::"
  const char* description;   // "Descripción ::"
  std::vector<std::int64_t> listed;
};

// Text filters match from the first character unless they begin with a wildcard: "IL" finds
// nothing, while "%IL" finds BRASIL and CHILE. In the last case "10" leaves 40, 50, 60, 61 and 63,
// "B" leaves only 50, and "%S" still accepts BRASIL.
const FilterCase kFilterCases[] = {
    {"StartLists all", nullptr, nullptr, nullptr, {3, 5, 7, 40, 50, 60, 61, 63}},
    {"KeyFrom", "50", nullptr, nullptr, {50, 60, 61, 63}},
    {"KeyFromZero", "0", nullptr, nullptr, {3, 5, 7, 40, 50, 60, 61, 63}},
    {"AboveEveryKey", "90", nullptr, nullptr, {}},
    {"AbbreviationPrefix", nullptr, "A", nullptr, {5, 7}},
    {"UnderscoreIsOneCharacter", nullptr, "_R", nullptr, {5, 50}},
    {"TwoLettersBegin", nullptr, nullptr, "AR", {5}},
    {"PercentFindsContained", nullptr, nullptr, "%IL", {50, 63}},
    {"PrefixIsNotContained", nullptr, nullptr, "IL", {}},
    {"ShorterTextIsPrefix", nullptr, nullptr, "REPUBLICA DOMINICA", {60, 61}},
    {"FullWidthMatchesOnlyItself", nullptr, nullptr, "REPUBLICA DOMINICANA", {61}},
    {"LowerCaseTypedAsCapitals", nullptr, nullptr, "españa", {40}},
    {"TrailingBlanksIgnored", nullptr, "C ", nullptr, {63}},
    {"AllTogether", "10", "B", "%S", {50}},
};

// Adds nothing to its base; the separate name gives these tests their own suite, which has to be
// instantiated for the backends by itself.
class OriginFilters : public OriginLists {};

TEST_P(OriginFilters, ListTheMatchingOriginsInNumberOrder) {
  for (const auto& c : kFilterCases) {
    SCOPED_TRACE(c.name);
    open("wselorig", 0, [&](PickList& p) {
      if (c.number) p.setFilter("OrigNro", c.number);
      if (c.abbreviation) p.setFilter("OrigCod", c.abbreviation);
      if (c.description) p.setFilter("OrigDes", c.description);
      // Typing a filter does not reload the rows; going to the list does, so without this step the
      // old rows would be compared.
      p.focusList();
      EXPECT_EQ(keys(p), c.listed);
      // The status bar is shared, so a case with rows that follows an empty one also proves that
      // the empty-list message was taken away.
      EXPECT_EQ(runtime::statusBar().message(),
                c.listed.empty() ? screens::kPickListEmptyMessage : "");
    });
  }
}

TEST_P(OriginFilters, CapitalsFilterShowsWhatItSearches) {
  open("wselorig", 0, [](PickList& p) {
    p.setFilter("OrigDes", "españa");
    EXPECT_EQ(p.filter("OrigDes").trimmed(), "ESPAÑA");
  });
}

TEST_P(OriginFilters, ReloadOnlyWhenTheChangedFilterIsLeftForTheList) {
  open("wselorig", 0, [](PickList& p) {
    p.setFilter("OrigNro", "50");
    p.tab();  // on to the abbreviation: a request, no reload
    // The request stays pending while focus passes through the other filters: all 8 rows remain
    // until the list is reached, which reloads once and sets the request back to 0.
    EXPECT_EQ(p.reloadRequest(), 1);
    EXPECT_EQ(p.list().rowCount(), 8);
    p.tab();  // description
    EXPECT_EQ(p.list().rowCount(), 8);
    p.tab();  // into the list
    EXPECT_TRUE(p.listFocused());
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{50, 60, 61, 63}));
    EXPECT_EQ(p.reloadRequest(), 0);
  });
}

TEST_P(OriginFilters, ChangedBackBeforeLeavingRequestsNothing) {
  open("wselorig", 0, [](PickList& p) {
    p.setFilter("OrigCod", "a");
    // The text is back to what it was before the filter was left, so leaving it finds no change.
    p.setFilter("OrigCod", "");
    p.tab();
    EXPECT_EQ(p.reloadRequest(), 0);
    // A filter left changed once counts as loaded: changing it back is a change again.
    p.setFilter("OrigCod", "A");
    p.leaveFilter();
    // The same text again is no new change, yet the request already pending must survive it and
    // stay at 1.
    p.setFilter("OrigCod", "A");
    p.leaveFilter();
    EXPECT_EQ(p.reloadRequest(), 1);
    // A click into the list is also a way of leaving the filters, so it carries out the pending
    // reload.
    p.clickList(0);
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{5, 7}));
  });
}

// The list removes only its own message. Opening with rows leaves a foreign text alone; once the
// empty-list message has replaced that text, later rows clear the bar and do not bring the old
// text back.
TEST_P(OriginFilters, EmptyMessageClearedByRowsButOtherTextsStay) {
  runtime::statusBar().setMessage("Otro aviso");
  open("wselorig", 0, [](PickList& p) {
    EXPECT_EQ(runtime::statusBar().message(), "Otro aviso");
    p.setFilter("OrigNro", "90");
    p.focusList();
    EXPECT_EQ(runtime::statusBar().message(), screens::kPickListEmptyMessage);
    p.setFilter("OrigNro", "0");
    p.focusList();
    EXPECT_EQ(runtime::statusBar().message(), "");
  });
}

// A TEST_P body runs only through an instantiation; this one runs each test of the suite once for
// every backend returned.
INSTANTIATE_TEST_SUITE_P(Backends, OriginFilters, ::testing::ValuesIn(testsupport::backends()),
                         testsupport::backendName);

// What the caller's variable holds after the list closes.
struct ReturnCase {
  const char* name;
  const char* module;
  std::int64_t passed;
  std::function<void(PickList&)> user;
  std::int64_t expected;
};

// Leaving without a choice gives back the value passed in, and confirming gives the key of the
// current row, or 0 if there is none. 42 and 77 are not keys in the tables, so a returned key
// cannot be mistaken for the passed value.
const ReturnCase kReturnCases[] = {
    {"EscHandsBackThePassedValue", "wselorig", 42, [](PickList& p) { p.key(Key::Esc); }, 42},
    {"SalirHandsBackThePassedValue", "wselorig", 42,
     [](PickList& p) { p.button("Salir")->press(); }, 42},
    {"CerrarHandsBackThePassedValue", "wselgrup", 77,
     [](PickList& p) { p.menuBar().find("Acciones", "Cerrar")->run(); }, 77},
    {"CloseBoxHandsBackThePassedValue", "wselgrup", 77, [](PickList& p) { p.requestClose(); }, 77},
    {"ConfirmRightAfterOpeningGivesTheFirstKey", "wselorig", 42,
     [](PickList& p) { p.key(Key::AltC); }, 3},
    {"EnterOnTheThirdRow", "wselorig", 42,
     [](PickList& p) {
       // The list opens on its first row, so two steps down go from 3 over 5 to 7.
       p.key(Key::Down);
       p.key(Key::Down);
       p.key(Key::Enter);
     }, 7},
    {"DoubleClickChoosesTheRow", "wselgrup", 0, [](PickList& p) { p.doubleClickList(2); }, 310},
    {"EmptyListGivesZero", "wselorig", 42,
     [](PickList& p) {
       p.setFilter("OrigNro", "90");
       p.focusList();
       p.key(Key::Enter);
     }, 0},
    {"UnappliedFilterChoosesTheRowShown", "wselorig", 42,
     [](PickList& p) {
       // The filter is not applied before the button acts, so the current row is still 3 and not
       // 50.
       p.setFilter("OrigNro", "50");
       p.button("Confirmar")->press();
     }, 3},
    {"EnterInAFilterMovesOn", "wselorig", 42,
     [](PickList& p) {
       p.focusFilter(0);
       p.key(Key::Enter);
       // Checked before Esc, because afterwards the list would be closed in either case.
       EXPECT_FALSE(p.isClosed());
       p.key(Key::Esc);
     }, 42},
};

class OriginReturn : public OriginLists {};

TEST_P(OriginReturn, CallerVariableAfterTheListCloses) {
  for (const auto& c : kReturnCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(open(c.module, c.passed, c.user), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, OriginReturn, ::testing::ValuesIn(testsupport::backends()),
                         testsupport::backendName);

class OriginScreen : public OriginLists {};

TEST_P(OriginScreen, HeaderClicksSortAscendingThenAlternate) {
  open("wselorig", 0, [](PickList& p) {
    p.sortBy(2);  // description, ascending
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{7, 5, 50, 63, 40, 60, 61, 3}));
    EXPECT_EQ(std::get<std::int64_t>(p.currentValues()[0]), 7);
    // The direction flips even though this is another column: the numbers come out descending on
    // their first click.
    p.sortBy(0);  // any further click reverses
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{63, 61, 60, 50, 40, 7, 5, 3}));
    p.doRefresh();  // the order stays for later loads
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{63, 61, 60, 50, 40, 7, 5, 3}));
  });
}

struct AddCase {
  const char* module;
  const char* target;
  std::size_t arguments;  // the target's parameters
  // True when the list no longer has the focus after Agregar returns.
  bool forgetsFocus;
};

const AddCase kAddCases[] = {
    {"wselorig", "torigen", 0, true},
    {"wselgrup", "tprodgr", 1, false},
};

TEST_P(OriginScreen, AgregarOpensTheScreenAndReloadsFromTheFirstRow) {
  for (const auto& c : kAddCases) {
    SCOPED_TRACE(c.module);
    // 99 is no expected count, and againTaken starts as true, so both checks at the end fail if
    // the target screen never ran.
    std::size_t arguments = 99;
    db::Value argument;
    bool againTaken = true;
    host.expect(c.target, [&](runtime::Screen& s) {
      arguments = s.paramCount();
      if (arguments) argument = s.param(0);
      // The list's F6 is at work beneath: pressing it again opens nothing.
      const auto& open = runtime::openScreens();
      // The last open screen is the target and the one before it is the list, whose key must
      // report false while its own Agregar is still running.
      againTaken = open.at(open.size() - 2)->key(Key::F6);
    });
    open(c.module, 0, [&](PickList& p) {
      int before = p.list().rowCount();
      // Moves off the first row, so that finding row 0 current afterwards shows the list started
      // again.
      p.clickList(1);
      p.key(Key::F6);
      EXPECT_EQ(host.shown.back(), c.target);
      EXPECT_EQ(p.list().current(), 0);
      EXPECT_EQ(p.list().rowCount(), before);  // nothing added, reloaded all the same
      EXPECT_EQ(p.reloadRequest(), 0);
      EXPECT_EQ(p.listFocused(), !c.forgetsFocus);
      // The list's own bars are back once it is active again, and its keys act on it.
      EXPECT_NE(p.menuBar().find("Acciones", "Agregar"), nullptr);
      EXPECT_EQ(runtime::activeScreen(), &p);
      EXPECT_TRUE(p.key(Key::F2));
      EXPECT_TRUE(p.panelVisible());
      // A second F6 must open the target once more, which proves that the block on repeated
      // presses ended with the first call.
      std::size_t shown = host.shown.size();
      EXPECT_TRUE(p.key(Key::F6));
      EXPECT_EQ(host.shown.size(), shown + 1);
      EXPECT_EQ(host.shown.back(), c.target);
    });
    EXPECT_FALSE(againTaken);
    EXPECT_EQ(arguments, c.arguments);
    if (c.arguments) {
      EXPECT_EQ(argument, db::Value(std::int64_t{0}));
    }
  }
}

TEST_P(OriginScreen, RowAddedMeanwhileAppearsAfterAgregar) {
  host.expect("torigen", [this](runtime::Screen&) {
    // Key 1 sorts before all seeded keys, so the new row must come first and also be the current
    // one.
    db().exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (1, 'PY', 'PARAGUAY')");
  });
  open("wselorig", 0, [](PickList& p) {
    p.menuBar().find("Acciones", "Agregar")->run();
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{1, 3, 5, 7, 40, 50, 60, 61, 63}));
    EXPECT_EQ(std::get<std::int64_t>(p.currentValues()[0]), 1);
  });
}

TEST_P(OriginScreen, MenuBarOfAPickList) {
  for (const char* module : {"wselorig", "wselgrup"}) {
    SCOPED_TRACE(module);
    open(module, 0, [](PickList& p) {
      std::vector<std::pair<std::string, std::vector<std::string>>> pads;
      for (const auto& pad : p.menuBar().pads) {
        std::vector<std::string> bars;
        for (const auto& bar : pad.bars) bars.push_back(bar.caption);
        pads.emplace_back(pad.caption + " " + pad.hotKey, bars);
      }
      // Taking the type of the collected pads lets one comparison cover captions, hot keys, bars
      // and their order.
      const decltype(pads) expected = {
          {"Acciones ALT+A", {"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Agregar"}},
          {"Ver ALT+V", {"Primero", "Anterior", "Siguiente", "Ultimo"}},
          {"Ayuda ALT+Y", {"Contenido"}},
      };
      EXPECT_EQ(pads, expected);
    });
  }
}

struct StartCase {
  const char* module;
  const char* salir;
  const char* ayuda;
  int helpTopic;
};

// The two lists spell their tooltips differently, with and without the accent, so the texts are
// kept per module.
const StartCase kStartCases[] = {
    {"wselorig", "Vuelve al Diálogo Anterior", "Ayuda sobre este Diálogo", 263554},
    {"wselgrup", "Vuelve al Dialogo Anterior", "Ayuda sobre este Dialogo", 263499},
};

TEST_P(OriginScreen, StartShowsTheTitleHidesThePanelAndSetsTooltips) {
  for (const auto& c : kStartCases) {
    SCOPED_TRACE(c.module);
    open(c.module, 0, [&](PickList& p) {
      EXPECT_EQ(p.field(screens::kTitleField).trimmed(), "QUORVEL");
      EXPECT_FALSE(p.panelVisible());
      EXPECT_EQ(p.button("Salir")->tooltip, c.salir);
      EXPECT_EQ(p.button("Ayuda")->tooltip, c.ayuda);
      EXPECT_EQ(p.button("Agregar")->tooltip, "Ingresar Datos");
      EXPECT_EQ(p.info().background, screens::kPickListBackground);
      p.doHelp();
      EXPECT_EQ(p.lastHelpTopic(), c.helpTopic);
      p.key(Key::F2);
      EXPECT_TRUE(p.panelVisible());
    });
  }
}

TEST_P(OriginScreen, F2IsARefreshPointAndF4DoesNothing) {
  open("wselgrup", 0, [](PickList& p) {
    p.setFilter("ProdGrupCo", "10");
    p.leaveFilter();
    // F4 is not taken and must not carry out the pending reload either: all 3 groups are still
    // there. F2 then applies the filter, and group 4 drops out because it is below 10.
    EXPECT_FALSE(p.key(Key::F4));
    EXPECT_EQ(p.list().rowCount(), 3);
    p.key(Key::F2);
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{12, 310}));
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, OriginScreen, ::testing::ValuesIn(testsupport::backends()),
                         testsupport::backendName);

}  // namespace
}  // namespace picklisttest
