// The map record: the type rule and pmapasimple, the pair grids' rules, the delete checks
// and the cascade, row deletes; and the map pick list.
#include "catalogues/maps.h"
#include "runtime/events.h"
#include "tests/catalogues/fixture.h"
#include "tests/support/held.h"

namespace cataloguestest {
namespace {

using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;

constexpr const char* kWarning =
    "Causará la pérdida de la información guardada, definida en el mapa\n"
    "Personalizado o Escala al cambiarlo a Simple                      ";

class MapsTest : public CataloguesTest {
 protected:
  void prepare() override {
    CataloguesTest::prepare();
    for (int n : {1, 2, 3}) {
      const std::string v = std::to_string(n);
      db().exec("INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (" + v + ", 'T" + v + "', 'TALLE')");
      db().exec("INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (" + v + ", 'V" + v + "', 'VARIANTE')");
      db().exec("INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (" + v + ", 'C" + v + "', 'COLOR')");
    }
  }
  void map(int code, const char* type, const char* description = "MAPA") {
    db().exec("INSERT INTO MAPA (MapaCod, MapaDes, MapaTipo) VALUES (" + std::to_string(code) + ", '" +
              description + "', '" + type + "')");
  }
  // One pair in each of the three lists, origin n and destination n.
  void pairs(int code, int n) {
    const std::string c = std::to_string(code), v = std::to_string(n);
    db().exec("INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2, TallePct) VALUES (" + c + ", " + v + ", " + v + ", 50)");
    db().exec("INSERT INTO MAPVAR (MapaCod, VariNro1, VariNro2, VariPct) VALUES (" + c + ", " + v + ", " + v + ", 50)");
    db().exec("INSERT INTO MAPCOL (MapaCod, ColrCod1, ColrCod2) VALUES (" + c + ", " + v + ", " + v + ")");
  }
  std::int64_t pairCount(db::Connection& on, int code) {
    std::int64_t n = 0;
    for (const char* t : {"MAPTAL", "MAPVAR", "MAPCOL"})
      n += db().scalar(on, std::string("SELECT COUNT(*) FROM ") + t + " WHERE MapaCod = " + std::to_string(code));
    return n;
  }
  static Level& level(MaintenanceScreen& s, const std::string& table) {
    for (auto& l : s.levels())
      if (l->table() == table) return *l;
    throw std::logic_error(table);
  }
  static void openMap(MaintenanceScreen& s, const char* code) {
    typeInto(s, "MapaCod", code);
    s.tab();
  }
  // The map read, the focus on a grid's first row.
  static bool openGrid(MaintenanceScreen& s, const char* code, const std::string& table) {
    openMap(s, code);
    return s.enterGrid(level(s, table), 0);
  }
  static void chooseType(MaintenanceScreen& s, const char* type) {
    typeInto(s, "MapaTipo", type);
    s.tab();  // the type's validation, then the header's write
  }
  static void lockRow(db::Connection& other, const std::string& table, const std::string& origin, int code, int n) {
    testsupport::holdRows(other, "SELECT MapaCod FROM " + table + " WHERE MapaCod = ? AND " + origin + " = ?",
                          {std::int64_t{code}, std::int64_t{n}});
  }
};

// A stored Escala or Personalizada map made Simple asks first; no other change does.
TEST_P(MapsTest, TypeChangesAskOnlyWhenAStoredMapBecomesSimple) {
  struct Case {
    const char* stored;  // nullptr: a new map
    const char* chosen;
    bool ok;             // the answer to the warning
    bool asks;
    const char* written;
    bool pairsStay;
  };
  const Case cases[] = {
      {nullptr, "E", false, false, "E", true}, {nullptr, "S", false, false, "S", true},
      {"S", "E", false, false, "E", true},     {"E", "P", false, false, "P", true},
      {"P", "E", false, false, "E", true},     {"E", "S", false, true, "E", true},
      {"P", "S", true, true, "S", false},      {"E", "S", true, true, "S", false},
  };
  int code = 0;
  for (const auto& c : cases) {
    ++code;
    SCOPED_TRACE(code);
    if (c.stored) {
      map(code, c.stored);
      pairs(code, 1);
    }
    auto other = db().second();
    dialogs.clear();
    openRecord("tmapa", [&](MaintenanceScreen& s) {
      openMap(s, std::to_string(code).c_str());
      if (!c.stored) typeInto(s, "MapaTipo", "E");  // and then another, before the first write
      if (c.asks) dialogs.answer(c.ok);
      chooseType(s, c.chosen);
      EXPECT_EQ(dialogs.questions, c.asks ? std::vector<std::string>{kWarning} : std::vector<std::string>{});
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      // OK empties and commits at once, before the header's write is committed.
      if (c.stored) { EXPECT_EQ(pairCount(*other, code), c.pairsStay ? 3 : 0); }
      for (const char* table : {"MAPTAL", "MAPVAR", "MAPCOL"})  // and their grids show so
        EXPECT_EQ(level(s, table).grid->rowCount(), c.stored && c.pairsStay ? 2 : 1) << table;
      EXPECT_EQ(s.field("MapaTipo").trimmed(), c.written);
    });
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(count("MAPA", "MapaCod = " + std::to_string(code) + " AND MapaTipo = '" + c.written + "'"), 1);
  }
}

// A type this screen does not write keeps its letter until the type box has the focus.
TEST_P(MapsTest, AStoredTypeOfAnotherLetterIsWrittenBackUntilTheBoxHasTheFocus) {
  map(1, "I");
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "1");
    EXPECT_EQ(s.field("MapaTipo").trimmed(), "I");
    typeInto(s, "MapaDes", "PESO");
    s.doEnter();
  });
  EXPECT_EQ(count("MAPA", "MapaTipo = 'I' AND MapaDes = 'PESO'"), 1);
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "1");
    s.focus(s.field("MapaTipo"));
    EXPECT_EQ(s.field("MapaTipo").trimmed(), "S");
  });
}

// Reached from the map list's Agregar, a map of another letter with pairs: passing through
// its type box asks nothing and keeps the pairs; picking "Simple" there asks first.
TEST_P(MapsTest, OnlyPickingSimpleInTheBoxOfAnotherLetterAsksToDropThePairs) {
  struct Case {
    const char* what;
    bool picks;
    bool ok;  // the answer to the warning
    std::int64_t pairsLeft;
    const char* written;
  };
  const Case cases[] = {
      {"passed through", false, false, 3, "S"},
      {"Simple picked, OK", true, true, 0, "S"},
      {"Simple picked, Cancel", true, false, 3, "I"},
  };
  int code = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++code;
    map(code, "I", "PESO");
    pairs(code, 1);
    dialogs.clear();
    expect<MaintenanceScreen>("tmapa", [&](MaintenanceScreen& s) {
      openMap(s, std::to_string(code).c_str());
      ASSERT_EQ(s.focused(), &s.field("MapaDes"));
      s.tab();
      ASSERT_EQ(s.focused(), &s.field("MapaTipo"));
      if (c.picks) {
        dialogs.answer(c.ok);
        ASSERT_TRUE(s.field("MapaTipo").choose(std::string("S")));
      }
      s.tab();  // the type's validation, then the header's write
      EXPECT_EQ(dialogs.questions, c.picks ? std::vector<std::string>{kWarning} : std::vector<std::string>{});
      s.requestClose();
    });
    openList("wselmapa", 0, [&](screens::PickList& p) {
      p.runEvent(runtime::events::kAgregar);
      p.key(runtime::Key::Esc);
    });
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(pairCount(db().conn(), code), c.pairsLeft);
    EXPECT_EQ(count("MAPA", "MapaCod = " + std::to_string(code) + " AND MapaTipo = '" + c.written + "'"), 1);
  }
}

TEST_P(MapsTest, SizeAndVariantPercentagesAndDestinations) {
  struct Case {
    const char* table;
    const char* origin;
    const char* destination;
    const char* percentage;
    const char* message;  // "" when written
  };
  const Case cases[] = {
      {"MAPTAL", "1", "0", "0.01", ""},
      {"MAPTAL", "2", "3", "9999.99", ""},
      {"MAPTAL", "3", "1", "0", "No puede dejar en cero el procentaje"},
      {"MAPTAL", "9", "1", "5", "No existe \"MapaTalle\".."},
      {"MAPTAL", "3", "9", "5", "No existe \"MapaTalle2\".."},
      {"MAPVAR", "1", "0", "12.5", ""},
      {"MAPVAR", "2", "1", "0", "No puede dejar en cero el procentaje"},
      {"MAPVAR", "2", "9", "5", "No existe \"MapaVariante2\".."},
  };
  map(1, "E");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.origin + " " + c.destination + " " + c.percentage);
    dialogs.clear();
    openRecord("tmapa", [&](MaintenanceScreen& s) {
      openMap(s, "1");
      Level& l = level(s, c.table);
      ASSERT_TRUE(s.enterGrid(l, l.grid->rowCount() - 1));
      const bool sizes = std::string(c.table) == "MAPTAL";
      typeInto(s, sizes ? "TalleNro1" : "VariNro1", c.origin);
      s.tab();
      if (s.focused() != &s.field(sizes ? "TalleNro1" : "VariNro1")) {
        typeInto(s, sizes ? "TalleNro2" : "VariNro2", c.destination);
        s.tab();
        if (s.focused() != &s.field(sizes ? "TalleNro2" : "VariNro2")) {
          typeInto(s, sizes ? "TallePct" : "VariPct", c.percentage);
          s.tab();
        }
      }
      EXPECT_EQ(dialogs.lastMessage(), c.message);
    });
    const std::string where = std::string(c.table == std::string("MAPTAL") ? "TalleNro1" : "VariNro1") + " = " +
                              c.origin;
    EXPECT_EQ(count(c.table, where), *c.message ? 0 : 1);
  }
  // Exact decimals; the sequence is 0.
  EXPECT_EQ(count("MAPTAL", "TalleNro1 = 1 AND TallePct = 0.01 AND TalleNro2 = 0 AND TalleSeq = 0"), 1);
  EXPECT_EQ(count("MAPTAL", "TalleNro1 = 2 AND TallePct = 9999.99"), 1);
  EXPECT_EQ(count("MAPVAR", "VariNro1 = 1 AND VariPct = 12.5 AND VariSeq = 0"), 1);
}

TEST_P(MapsTest, ColourDestinationZeroIsRefusedAndARowTakesNoPercentage) {
  map(1, "P");
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "1");
    Level& l = level(s, "MAPCOL");
    ASSERT_TRUE(s.enterGrid(l, 0));
    typeInto(s, "ColrCod1", "2");
    s.tab();
    typeInto(s, "ColrCod2", "0");
    s.tab();
    EXPECT_EQ(dialogs.lastMessage(), "No existe \"MapaColor2\"..");
    typeInto(s, "ColrCod2", "3");
    s.tab();
    EXPECT_EQ(l.grid->cellText(0, 4), "C3  ");  // written; the new empty row is current
    EXPECT_EQ(l.grid->cellText(0, 2), "C2  ");  // the new row's origin beside its abbreviation
    s.focus(s.field("MapaDes"));  // the commit point
  });
  EXPECT_EQ(count("MAPCOL", "ColrCod1 = 2 AND ColrCod2 = 3 AND ColrPct = 0 AND ColrSeq = 0"), 1);
}

TEST_P(MapsTest, NoCellTakesInputWhileTheTypeOnScreenIsSimple) {
  map(1, "S");
  pairs(1, 1);
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "1");
    EXPECT_EQ(level(s, "MAPTAL").grid->rowCount(), 2);  // stored pairs are shown
    for (const char* name : {"TalleNro1", "TalleNro2", "TallePct", "VariNro1", "VariPct", "ColrCod1", "ColrCod2"}) {
      s.applyStates();
      EXPECT_FALSE(s.field(name).enterable()) << name;
    }
    typeInto(s, "MapaTipo", "E");
    s.applyStates();
    EXPECT_TRUE(s.field("TallePct").enterable());
  });
}

// On a Simple map no grid takes the focus: it comes back to the type, and the header
// written on the way is committed there; Confirm does the same.
TEST_P(MapsTest, ASimpleMapIsKeptFromTheHeaderAlone) {
  map(6, "S");
  pairs(6, 1);
  auto other = db().second();
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "12");
    typeInto(s, "MapaDes", "simple");
    s.tab();
    s.tab();  // past the type: written, and back before the grids
    EXPECT_FALSE(s.currentLevel().isChild());
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPA WHERE MapaCod = 12 AND MapaTipo = 'S'"), 1);
    EXPECT_EQ(s.field("MapaCod").integer(), 0);  // the next new map
    openMap(s, "6");
    typeInto(s, "MapaDes", "seis");
    s.doEnter();
    EXPECT_FALSE(s.currentLevel().isChild());
    EXPECT_EQ(s.focused(), &s.field("MapaTipo"));
    EXPECT_TRUE(s.button("Primero")->isEnabled());
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPA WHERE MapaCod = 6 AND MapaDes = 'SEIS'"), 1);
    EXPECT_EQ(s.field("MapaCod").integer(), 6);  // an update stays on screen
    s.pageChosen("Colores");  // shown, its rows read, the focus still before it
    EXPECT_EQ(s.shownPage(), "Colores");
    EXPECT_EQ(level(s, "MAPCOL").grid->rowCount(), 2);
    EXPECT_FALSE(s.currentLevel().isChild());
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(MapsTest, DeleteChecksThenTheWholeMapInOneCommit) {
  map(1, "E");
  pairs(1, 1);
  pairs(1, 2);
  map(2, "S");
  const std::vector<testsupport::Reference> references = {
      {"INSERT INTO PRODPR (Cod_lista, Cod_prod, PrecioMapa) VALUES (1, 1, 1)", "DELETE FROM PRODPR",
       " Producto en Lista "},
      {"INSERT INTO PRODUC (Cod_prod, PesoMapa) VALUES (1, 1)", "DELETE FROM PRODUC", " Producto "},
      {"INSERT INTO PRMP (PrPrProd, PrPrTipo, PrPrMatP, MapaCod) VALUES (1, 'A', 2, 1)", "DELETE FROM PRMP",
       " Materia Prima "},
      {"INSERT INTO CLASES (CarpClase, MapaCod) VALUES (1, 1)", "DELETE FROM CLASES", " Clases "},
  };
  storeReferences(references);
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "1");
    for (const auto& r : references) {
      SCOPED_TRACE(r.caption);
      dialogs.clear();
      expectRefused(s, r.caption);
      EXPECT_EQ(pairCount(db::conn(), 1), 6);
      db().exec(r.remove);
    }
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Eliminar toda la información en Mapa ?"});
    EXPECT_EQ(s.field("MapaCod").integer(), 2);  // the next map
    EXPECT_EQ(s.mode(), Mode::Update);
    auto other = db().second();
    EXPECT_EQ(pairCount(*other, 1), 0);  // committed at once
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPA"), 1);
  });
}

// Pairs and maps held by another workstation.
class MapsElsewhere : public MapsTest {};

// Pairs locked elsewhere: the cascade names the colours first, and giving up keeps the map
// whole; pmapasimple likewise keeps the pairs and the stored type.
TEST_P(MapsElsewhere, ALockedPairOffersAWayOutAndKeepsTheMapWhole) {
  map(1, "E");
  pairs(1, 1);
  auto other = db().second();
  lockRow(*other, "MAPTAL", "TalleNro1", 1, 1);
  lockRow(*other, "MAPCOL", "ColrCod1", 1, 1);
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "1");
    dialogs.answers({true, false});
    s.doDelete();
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[1], "MAPCOL   reservado por otro. ¿Reintenta? (S/N)");
    EXPECT_EQ(count("MAPA"), 1);

    dialogs.clear();
    dialogs.answers({true, false});  // OK to the warning, no retry
    chooseType(s, "S");
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[1], "MAPTAL   reservado por otro. ¿Reintenta? (S/N)");
    EXPECT_EQ(s.field("MapaTipo").trimmed(), "E");
    EXPECT_EQ(pairCount(db::conn(), 1), 3);

    // Let go while the question is up: the retry goes through.
    dialogs.clear();
    dialogs.onAsk = [&](std::string_view q) {
      if (q.find("reservado por otro") != std::string_view::npos) (void)other->commit();
    };
    dialogs.answers({true, true});
    chooseType(s, "S");
    dialogs.onAsk = nullptr;
    EXPECT_EQ(s.field("MapaTipo").trimmed(), "S");
  });
  EXPECT_EQ(pairCount(*other, 1), 0);
  EXPECT_EQ(count("MAPA", "MapaTipo = 'S'"), 1);
}

// A row delete is pending work: closing right after it commits it. The previous stored
// row is current when none follows.
TEST_P(MapsTest, ARowDeleteSurvivesTheCloseAndThePreviousRowBecomesCurrent) {
  map(1, "E");
  pairs(1, 1);
  pairs(1, 2);
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "1");
    Level& sizes = level(s, "MAPTAL");
    ASSERT_TRUE(s.enterGrid(sizes, 1));
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.back(), "Realmente desea eliminar estos datos?");
    EXPECT_EQ(sizes.grid->rowCount(), 2);
    EXPECT_EQ(s.currentRow(), 0);
    EXPECT_EQ(s.field("TalleNro1").integer(), 1);
    EXPECT_EQ(s.mode(), Mode::Update);

    s.doDelete();  // on the empty last row: nothing asked
    s.moveRow(1);
    dialogs.clear();
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    s.requestClose();
  });
  auto other = db().second();
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPTAL"), 1);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPTAL WHERE TalleNro1 = 1"), 1);
}

TEST_P(MapsTest, PickListShowsTheThreeTypesAndEnterChoosesFromTheTypeColumn) {
  map(3, "P", "TRES");
  map(1, "S", "UNO");
  map(2, "I", "PESO");
  map(4, "E", "CUATRO");
  std::int64_t chosen = openList("wselmapa", 9, [&](screens::PickList& p) {
    EXPECT_EQ(listed(p), (std::vector<std::int64_t>{1, 3, 4}));
    std::vector<std::string> words;
    for (int r = 0; r < p.list().rowCount(); ++r) words.push_back(db::rtrim(p.list().cellText(r, 2)).data());
    EXPECT_EQ(words, (std::vector<std::string>{"Simple", "Personalizado", "Escala"}));
    p.focusList();
    p.moveRow(1);
    p.key(runtime::Key::Enter);
    p.key(runtime::Key::Enter);
    EXPECT_FALSE(p.isClosed());
    p.key(runtime::Key::Enter);
    EXPECT_TRUE(p.isClosed());
  });
  EXPECT_EQ(chosen, 3);
  chosen = openList("wselmapa", 9, [&](screens::PickList& p) {
    p.focusList();
    p.moveRow(2);
    p.key(runtime::Key::Esc);
  });
  EXPECT_EQ(chosen, 9);
}

TEST_P(MapsTest, AfterAgregarTheHighlightKeepsItsRowNumber) {
  for (int code : {10, 20, 30}) map(code, "E");
  expect<MaintenanceScreen>("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "5");  // a new map, ahead of the highlighted one
    s.doEnter();
    s.requestClose();
  });
  openList("wselmapa", 0, [&](screens::PickList& p) {
    p.focusList();
    p.moveRow(2);
    p.runEvent(runtime::events::kAgregar);
    p.formRefresh();
    EXPECT_EQ(listed(p), (std::vector<std::int64_t>{5, 10, 20, 30}));
    EXPECT_EQ(p.list().current(), 2);
    p.key(runtime::Key::Esc);
  });
  EXPECT_EQ(count("MAPA", "MapaCod = 5"), 1);
}

// Confirm on the header writes it and enters the sizes; Esc walks the pages and back to the
// code, which commits.
TEST_P(MapsTest, ConfirmWritesTheHeaderAndEscWalksThePagesBackToTheCode) {
  auto other = db().second();
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    openMap(s, "0");
    EXPECT_EQ(dialogs.lastMessage(), "Debe ingresar un código mayor que cero");
    EXPECT_EQ(s.focused(), &s.field("MapaCod"));
    dialogs.clear();
    openMap(s, "7");
    typeInto(s, "MapaDes", "escala nueva");
    typeInto(s, "MapaTipo", "E");
    EXPECT_TRUE(s.button("Seleccionar")->isEnabled());
    s.doEnter();
    EXPECT_EQ(s.currentLevel().table(), "MAPTAL");
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPA"), 0);  // not yet committed
    for (const char* id : {"Primero", "Anterior", "Siguiente", "Ultimo", "Seleccionar"})
      EXPECT_FALSE(s.button(id)->isEnabled()) << id;
    EXPECT_TRUE(s.button("Eliminar")->isEnabled());
    typeInto(s, "TalleNro1", "1");
    s.tab();
    typeInto(s, "TalleNro2", "2");
    s.tab();
    typeInto(s, "TallePct", "80");
    s.tab();
    EXPECT_TRUE(s.key(runtime::Key::Esc));
    EXPECT_EQ(s.currentLevel().table(), "MAPVAR");
    s.key(runtime::Key::Esc);
    EXPECT_EQ(s.currentLevel().table(), "MAPCOL");
    s.key(runtime::Key::Esc);
    EXPECT_EQ(s.focused(), &s.field("MapaCod"));
    EXPECT_TRUE(s.button("Primero")->isEnabled());
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPA WHERE MapaDes = 'ESCALA NUEVA' AND MapaTipo = 'E'"), 1);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPTAL WHERE TalleNro2 = 2 AND TallePct = 80"), 1);
    EXPECT_EQ(s.field("MapaCod").integer(), 0);  // after an insert, the next new map
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// Confirm in a grid finishes the row and puts the focus on the first cell of the row then
// current; it stays in that grid.
TEST_P(MapsTest, ConfirmInAGridFinishesTheRowAndStaysInThatGrid) {
  map(1, "E");
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(openGrid(s, "1", "MAPVAR"));
    typeInto(s, "VariNro1", "2");
    s.tab();
    typeInto(s, "VariNro2", "0");
    s.tab();
    typeInto(s, "VariPct", "0");
    s.doEnter();  // refused: the focus stays on the percentage
    EXPECT_EQ(dialogs.lastMessage(), "No puede dejar en cero el procentaje");
    EXPECT_EQ(s.focused(), &s.field("VariPct"));
    dialogs.clear();
    typeInto(s, "VariPct", "40");
    s.doEnter();
    EXPECT_EQ(s.currentLevel().table(), "MAPVAR");
    EXPECT_EQ(s.currentRow(), 1);  // the new empty row
    EXPECT_EQ(s.focused(), &s.field("VariNro1"));
    EXPECT_EQ(count("MAPVAR", "VariNro1 = 2 AND VariPct = 40"), 1);
    s.focus(s.field("VariNro2"));  // a clean row: nothing is asked of it
    s.doEnter();
    EXPECT_EQ(s.focused(), &s.field("VariNro1"));
    typeInto(s, "VariNro1", "8");  // not yet left: confirm checks the row all the same
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "No existe \"MapaVariante\"..");
    EXPECT_EQ(s.focused(), &s.field("VariNro1"));
    dialogs.clear();
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(MapsTest, PromptValidatesTheCellsBeforeAndTheChoiceWhenTheCellIsLeft) {
  map(1, "E");
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(openGrid(s, "1", "MAPCOL"));
    typeInto(s, "ColrCod1", "8");
    s.focus(s.field("ColrCod2"));
    s.doPrompt();  // the origin fails first: no list
    EXPECT_EQ(dialogs.lastMessage(), "No existe \"MapaColor\"..");
    typeInto(s, "ColrCod1", "1");
    s.focus(s.field("ColrCod2"));
    expect<screens::PickList>("wselcolr", [](screens::PickList& p) {
      p.focusList();
      p.moveRow(2);
      p.doEnter();
    });
    s.doPrompt();
    EXPECT_EQ(s.field("ColrCod2").integer(), 3);
    s.tab();
    EXPECT_EQ(level(s, "MAPCOL").grid->cellText(0, 4), "C3  ");
  });
  EXPECT_EQ(count("MAPCOL", "ColrCod1 = 1 AND ColrCod2 = 3"), 1);
}

// "Seleccionar" on the header shows the first map at or above the code chosen, its grids
// with it; in a grid it opens nothing.
TEST_P(MapsTest, SeleccionarShowsTheMapChosenOnTheHeaderOnly) {
  map(3, "E", "TRES");
  map(7, "P", "SIETE");
  pairs(7, 2);
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("MapaCod").integer(), 3);
    typeInto(s, "MapaDes", "cambiada");  // no question on this path
    expect<screens::PickList>("wselmapa", [](screens::PickList& p) {
      p.focusList();
      p.moveRow(1);
      p.doEnter();
    });
    s.doSelect();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.field("MapaCod").integer(), 7);
    EXPECT_EQ(s.field("MapaDes").trimmed(), "SIETE");
    EXPECT_EQ(level(s, "MAPCOL").grid->rowCount(), 2);
    EXPECT_EQ(s.focused(), &s.field("MapaCod"));
    ASSERT_TRUE(s.enterGrid(level(s, "MAPTAL"), 0));
    s.doSelect();  // no list is expected
    EXPECT_EQ(s.currentLevel().table(), "MAPTAL");
  });
  EXPECT_EQ(count("MAPA", "MapaDes = 'TRES'"), 1);
}

// A map left for another, with nothing written, lets go of its lock before the next is read.
TEST_P(MapsElsewhere, AMapLeftForAnotherIsNoLongerLocked) {
  map(1, "E");
  map(2, "E");
  auto other = db().second();
  auto locked = [&] { return testsupport::heldElsewhere(*other, "SELECT MapaCod FROM MAPA WHERE MapaCod = 1"); };
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "1");
    EXPECT_TRUE(locked());
    openMap(s, "2");
    EXPECT_FALSE(locked());
    openMap(s, "1");
    s.doNext();
    EXPECT_EQ(s.field("MapaCod").integer(), 2);
    EXPECT_FALSE(locked());
  });
}

// The page in front: Tab out of a grid's new row brings the next page's grid forward, and
// out of the colours it confirms the row, the focus staying in it; a tab the user brings forward takes
// the focus into its grid, Ctrl+Tab the next one; after the commit "Talles" is in front.
// A row only passed through is neither validated nor written.
TEST_P(MapsTest, ThePageInFrontFollowsTabOutOfAGridTheUsersTabAndTheCommit) {
  map(1, "E");
  pairs(1, 1);
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    openMap(s, "1");
    EXPECT_EQ(s.shownPage(), "Talles");
    s.doEnter();
    ASSERT_EQ(s.currentLevel().table(), "MAPTAL");
    s.moveRow(1);  // the new row at the end
    for (const char* table : {"MAPVAR", "MAPCOL"}) {
      for (int i = 0; i < 3 && s.currentLevel().table() != table; ++i) s.tab();
      EXPECT_EQ(s.currentLevel().table(), table);
      EXPECT_EQ(s.shownPage(), table == std::string("MAPVAR") ? "Variantes" : "Colores");
      EXPECT_EQ(s.currentRow(), 0);
      s.moveRow(1);
    }
    s.tab();
    s.tab();  // past the colours' last cell: arriving on Confirmar confirms, back to the row
    EXPECT_EQ(s.focused(), &s.field("ColrCod1"));
    EXPECT_EQ(s.currentLevel().table(), "MAPCOL");
    EXPECT_EQ(s.shownPage(), "Colores");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();

    s.key(runtime::Key::CtrlTab);  // after the last page, the first
    EXPECT_EQ(s.currentLevel().table(), "MAPTAL");
    EXPECT_EQ(s.shownPage(), "Talles");
    typeInto(s, "TallePct", "75");
    s.tab();  // the stored row written, the next row current
    s.focus(s.field("MapaDes"));  // the commit point
    EXPECT_EQ(s.shownPage(), "Talles");
    s.pageChosen("Variantes");
    EXPECT_EQ(s.currentLevel().table(), "MAPVAR");
    EXPECT_EQ(s.focused(), &s.field("VariNro1"));
    s.key(runtime::Key::Esc);  // to the colours
    EXPECT_EQ(s.shownPage(), "Colores");
    typeInto(s, "ColrCod1", "2");
    s.tab();
    typeInto(s, "ColrCod2", "3");
    s.tab();  // written
    s.key(runtime::Key::Esc);  // back to the code: committed, "Talles" in front
    EXPECT_EQ(s.focused(), &s.field("MapaCod"));
    EXPECT_EQ(s.shownPage(), "Talles");
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  auto other = db().second();
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPTAL WHERE MapaCod = 1 AND TallePct = 75"), 1);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPCOL WHERE MapaCod = 1"), 2);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM MAPVAR WHERE MapaCod = 1"), 1);
}

// A tab brought forward from the header validates and writes the header first; a refusal
// keeps the focus there and the page in front.
TEST_P(MapsTest, ATabBroughtForwardFromTheHeaderWritesItFirst) {
  openRecord("tmapa", [&](MaintenanceScreen& s) {
    typeInto(s, "MapaCod", "0");
    s.pageChosen("Colores");
    EXPECT_EQ(dialogs.lastMessage(), "Debe ingresar un código mayor que cero");
    EXPECT_EQ(s.focused(), &s.field("MapaCod"));
    EXPECT_EQ(s.shownPage(), "Talles");
    dialogs.clear();
    typeInto(s, "MapaCod", "4");
    typeInto(s, "MapaTipo", "P");
    s.pageChosen("Colores");
    EXPECT_EQ(s.currentLevel().table(), "MAPCOL");
    EXPECT_EQ(s.shownPage(), "Colores");
    EXPECT_EQ(count("MAPA", "MapaCod = 4 AND MapaTipo = 'P'"), 1);
  });
}

QUORVEL_ON_BACKENDS(MapsTest);
QUORVEL_ON_POSTGRES(MapsElsewhere);

}  // namespace
}  // namespace cataloguestest
