// The row the cursor stands on in a child level, on fixtures of the engine's own: a header
// TCAB with lines TLIN in a sub-grid whose rows are read again in key order, years TANI in a
// grid of one column, and notes TSUB on a second key level.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screens/maintenance/maintenance.h"
#include "screens/maintenance/rules.h"
#include "tests/support/held.h"
#include "tests/support/screentest.h"

namespace {

using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;

// Lines whose writes may make the pattern read the rows again (as a recomputation that
// moves rows does), and whose leave rule may refuse.
class Tlines : public MaintenanceScreen {
 public:
  Tlines() : MaintenanceScreen(screens::maintenanceInfo("tlines", "Lineas", "TLines", 911)) {
    Level& h = addLevel("TCAB", 1);
    addLevelField(h, "CabCod", db::integer(4), true, true).label("Código");
    addLevelField(h, "CabDes", db::text(20)).label("Nombre").rule([this](runtime::Field&) {
      if (refuseName) runtime::message("Sin nombre");
      return !refuseName;
    });
    addProgramPanel(h);
    Level& l = addLevel("TLIN", 2, &h);
    l.cascade = true;
    addLevelField(l, "LinCab", db::integer(4), true, true).hidden();
    addLevelField(l, "LinNro", db::integer(4), true, true).label("Línea");
    addLevelField(l, "LinPct", db::decimal(8, 4)).label("Porcentaje")
        .rule([](runtime::Field& f) { return f.decimal() <= db::Decimal(100) || screens::outOfRange(f); });
    l.after = [this, &l](Mode) { l.reloadRows = readAgain; };
    l.afterLevel = [this] {
      if (refuseLeaving) runtime::message("No sale");
      return !refuseLeaving;
    };
    l.entered = [this] { enteredOn = field("LinNro").integer(); };
    // Esc in the lines goes on to the years.
    Level& y = addLevel("TANI", 3, &h);
    addLevelField(y, "AniCab", db::integer(4), true, true).hidden();
    addLevelField(y, "AniAno", db::integer(4), true, true).label(" Año ");
    l.next = &y;
  }
  Level& lines() { return *levels()[1]; }
  Level& years() { return *levels()[2]; }
  bool readAgain = false;
  bool refuseLeaving = false;
  bool refuseName = false;
  std::int64_t enteredOn = -1;  // the line current as the level's entry rule ran
};

// A grid whose one column is its key: a year typed is looked for among the rows listed.
class Tyears : public MaintenanceScreen {
 public:
  Tyears() : MaintenanceScreen(screens::maintenanceInfo("tyears", "Años", "TYears", 912)) {
    Level& h = addLevel("TCAB", 1);
    addLevelField(h, "CabCod", db::integer(4), true, true).label("Código");
    addProgramPanel(h);
    Level& y = addLevel("TANI", 2, &h);
    addLevelField(y, "AniCab", db::integer(4), true, true).hidden();
    addLevelField(y, "AniAno", db::integer(4), true, true).label(" Año ").rangeName("Año")
        .rule(screens::rules::range(1900, 2100));
  }
};

// Notes one at a time under the header, on a second key level.
class Tnotes : public MaintenanceScreen {
 public:
  Tnotes() : MaintenanceScreen(screens::maintenanceInfo("tnotes", "Notas", "TNotes", 913)) {
    Level& h = addLevel("TCAB", 1);
    addLevelField(h, "CabCod", db::integer(4), true, true).label("Código");
    addLevelField(h, "CabDes", db::text(20)).label("Nombre");
    addProgramPanel(h);
    Level& n = addLevel("TSUB", 2, &h);
    n.single = true;
    addLevelField(n, "SubCab", db::integer(4), true, true).hidden();
    addLevelField(n, "SubCod", db::integer(4), true, true).label("Nota");
    addLevelField(n, "SubDes", db::text(20)).label("Texto");
  }
  Level& notes() { return *levels()[1]; }
};

class RowsTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override {
    db().exec("CREATE TABLE TCAB (CabCod INTEGER NOT NULL PRIMARY KEY, CabDes CHAR(20) NOT NULL DEFAULT '')");
    db().exec("CREATE TABLE TLIN (LinCab INTEGER NOT NULL, LinNro INTEGER NOT NULL, "
              "LinPct NUMERIC(8,4) NOT NULL DEFAULT 0, PRIMARY KEY (LinCab, LinNro))");
    db().exec("CREATE TABLE TANI (AniCab INTEGER NOT NULL, AniAno INTEGER NOT NULL, PRIMARY KEY (AniCab, AniAno))");
    db().exec("CREATE TABLE TSUB (SubCab INTEGER NOT NULL, SubCod INTEGER NOT NULL, "
              "SubDes CHAR(20) NOT NULL DEFAULT '', PRIMARY KEY (SubCab, SubCod))");
    db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
    runtime::registerScreen("tlines", [] { return std::make_unique<Tlines>(); });
    runtime::registerScreen("tyears", [] { return std::make_unique<Tyears>(); });
    runtime::registerScreen("tnotes", [] { return std::make_unique<Tnotes>(); });
  }
  static std::int64_t keyAt(const Level& l, int row) { return std::get<std::int64_t>(l.grid->cell(row, 1)); }
};

// Lines 5 and 6 stored, 3 typed after them: the grid shows 5, 6, 3 until its rows are read
// again, in key order, under the user's click or move. The row then current is the one
// aimed at, by its key, and a delete takes that row and no other.
TEST_P(RowsTest, RowsReadAgainUnderAClickOrAMoveKeepTheRowAimedAt) {
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50), (1, 6, 40)");
  struct Road {
    const char* name;
    std::function<void(Tlines&)> go;  // from the row typed, on to line 3 as the grid shows it
    std::int64_t after;               // the line current once there
  };
  const Road roads[] = {
      {"a click on its row from the header, whose key is read again",
       [](Tlines& s) {
         s.focus(s.field("CabCod"));
         ASSERT_TRUE(s.lines().grid->editing().enter(2));
         EXPECT_EQ(s.enteredOn, 3);
       },
       3},
      {"a move to its row from a row written",
       [](Tlines& s) {
         s.readAgain = true;
         ASSERT_TRUE(s.moveRow(0));
         typeInto(s, "LinPct", "55");
         ASSERT_TRUE(s.moveRow(2));
       },
       3},
      {"Tab out of it, written: the row after it",
       [](Tlines& s) {
         ASSERT_TRUE(s.moveRow(2));
         s.readAgain = true;
         typeInto(s, "LinPct", "35");
         s.tab();
       },
       5},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    open<Tlines>("tlines", [&](Tlines& s) {
      Level& lines = s.lines();
      ASSERT_TRUE(s.enterGrid(lines, 2));
      typeInto(s, "LinNro", "3");
      typeInto(s, "LinPct", "30");
      s.tab();
      ASSERT_EQ(keyAt(lines, 2), 3);
      road.go(s);
      EXPECT_EQ(lines.grid->current(), s.currentRow());
      ASSERT_EQ(s.field("LinNro").integer(), road.after);
      EXPECT_EQ(keyAt(lines, s.currentRow()), road.after);
      dialogs.answer(true);
      s.doDelete();
      EXPECT_EQ(dialogs.questions.back(), "Realmente desea eliminar estos datos?");
    });
    EXPECT_EQ(count("TLIN", "LinNro = " + std::to_string(road.after)), 0);
    EXPECT_EQ(count("TLIN"), 2);
    db().exec("DELETE FROM TLIN");
    db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50), (1, 6, 40)");
    dialogs.clear();
  }
}

// A header read under another key leaves nothing of the rows read before in the cells, from
// which the window draws the current row: a click into the grid that the header refuses
// shows, while the refusal is said, the grid's own empty row, not the last line left.
TEST_P(RowsTest, AnotherHeaderLeavesNothingOfTheRowsBeforeInTheCells) {
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50), (1, 6, 40)");
  open<Tlines>("tlines", [&](Tlines& s) {
    Level& lines = s.lines();
    ASSERT_TRUE(s.enterGrid(lines, 1));
    ASSERT_EQ(s.field("LinNro").integer(), 6);
    s.focus(s.field("CabCod"));
    typeInto(s, "CabCod", "2");
    s.tab();
    ASSERT_EQ(lines.grid->rowCount(), 1);
    s.refuseName = true;
    dialogs.clear();
    std::vector<db::Value> shown;
    dialogs.onMessage = [&](std::string_view) { shown = lines.cellValues(); };
    EXPECT_FALSE(lines.grid->editing().enter(0));
    dialogs.onMessage = nullptr;
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Sin nombre"});
    EXPECT_EQ(shown, lines.grid->row(0));
    s.refuseName = false;
  });
  EXPECT_EQ(count("TLIN"), 2);
}

// A text a cell cannot read, handed over untold as its row is left for another row (as the
// window hands it over): a new row goes with it, a stored row's key too, the row showing its
// own key again, and nothing is said; a stored row's other cell is checked on the way, its
// refusal said once, the cursor kept there.
TEST_P(RowsTest, AnUnreadableTextLeftForAnotherRowGoesWithItsRowOrStopsTheMove) {
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50), (1, 6, 40)");
  struct Case {
    const char* name;
    int row;
    const char* cell;
    bool stops;
  };
  const Case cases[] = {{"the new row's number", 2, "LinNro", false},
                        {"the new row's percentage", 2, "LinPct", false},
                        {"a stored row's number", 1, "LinNro", false},
                        {"a stored row's percentage", 1, "LinPct", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open<Tlines>("tlines", [&](Tlines& s) {
      Level& lines = s.lines();
      ASSERT_TRUE(s.enterGrid(lines, c.row));
      runtime::Field& cell = s.field(c.cell);
      s.focus(cell);
      dialogs.clear();
      {
        runtime::Screen::Untold untold(s);
        EXPECT_FALSE(s.type(cell, "x1"));
      }
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(s.moveRow(0), !c.stops);
      EXPECT_EQ(dialogs.messages, c.stops ? std::vector<std::string>{"Valor inválido"} : std::vector<std::string>{});
      EXPECT_EQ(s.currentRow(), c.stops ? c.row : 0);
      if (c.stops) {
        EXPECT_EQ(s.focused(), &cell);
      }
      EXPECT_EQ(lines.grid->rowCount(), 3);
      EXPECT_EQ(keyAt(lines, 1), 6);
      dialogs.answer(true);  // a refusal left on show: the discard question on closing
    });
  }
  EXPECT_EQ(count("TLIN"), 2);
  EXPECT_EQ(count("TLIN", "LinNro = 6 AND LinPct = 40"), 1);
}

// Back from the years by a click on another line than the one left with its changes held:
// the line held is written, as on any move from a changed row, and the line clicked is current.
TEST_P(RowsTest, AClickOnAnotherRowThanTheOneHeldWritesItAndGoesThere) {
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50), (1, 6, 40)");
  open<Tlines>("tlines", [&](Tlines& s) {
    ASSERT_TRUE(s.enterGrid(s.lines(), 0));
    typeInto(s, "LinPct", "55");
    s.key(runtime::Key::Esc);
    ASSERT_EQ(&s.currentLevel(), &s.years());
    ASSERT_TRUE(s.lines().grid->editing().enter(1));
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_EQ(s.field("LinNro").integer(), 6);
    EXPECT_EQ(s.lines().grid->cell(0, 2), db::Value(db::Decimal(55).rescaled(4)));
  });
  EXPECT_EQ(count("TLIN", "LinNro = 5 AND LinPct = 55"), 1);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// What a leave does not write is gone from the grid before the level's leave rule speaks:
// the close drops a new row and a stored row's changes alike.
TEST_P(RowsTest, AClosingDropsWhatItDoesNotWriteBeforeTheRuleSpeaks) {
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50)");
  struct Case {
    const char* name;
    int row;
    const char* cell;
    const char* typed;
  };
  const Case cases[] = {{"a new row", 1, "LinNro", "7"}, {"a stored row's change", 0, "LinPct", "99"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open<Tlines>("tlines", [&](Tlines& s) {
      Level& lines = s.lines();
      ASSERT_TRUE(s.enterGrid(lines, c.row));
      typeInto(s, c.cell, c.typed);
      s.refuseLeaving = true;
      std::vector<db::Value> shown;
      dialogs.onMessage = [&](std::string_view) { shown = lines.cellValues(); };
      s.requestClose();
      dialogs.onMessage = nullptr;
      EXPECT_FALSE(s.isClosed());
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No sale"});
      EXPECT_EQ(shown, lines.grid->row(c.row));
      EXPECT_FALSE(s.field(c.cell).changed());
      EXPECT_EQ(s.currentRow(), c.row);
      s.refuseLeaving = false;
    });
    EXPECT_EQ(count("TLIN"), 1);
    EXPECT_EQ(count("TLIN", "LinNro = 5 AND LinPct = 50"), 1);
    dialogs.clear();
  }
}

// A year typed in a grid of years goes to its row when listed, and the cursor stays there;
// one not listed is added, the cursor on the empty row after it.
TEST_P(RowsTest, AListedKeyTypedInAGridOfOneColumnTakesTheCursorToItsRow) {
  db().exec("INSERT INTO TANI (AniCab, AniAno) VALUES (1, 1900), (1, 2100)");
  struct Case {
    const char* typed;
    int row;  // where the cursor is after Tab
    Mode mode;
    std::int64_t years;
  };
  const Case cases[] = {{"1900", 0, Mode::Update, 2}, {"2100", 1, Mode::Update, 2}, {"2000", 3, Mode::Insert, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    open("tyears", [&](MaintenanceScreen& s) {
      Level& years = *s.levels()[1];
      ASSERT_TRUE(s.enterGrid(years, 2));
      typeInto(s, "AniAno", c.typed);
      s.tab();
      EXPECT_EQ(s.currentRow(), c.row);
      EXPECT_EQ(years.grid->current(), c.row);
      EXPECT_EQ(s.mode(), c.mode);
      EXPECT_EQ(s.focused(), &s.field("AniAno"));
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    });
    EXPECT_EQ(count("TANI"), c.years);
  }
}

// Nothing of a second key level is written on the way up from it: a new note typed there
// goes from the window too, by Esc or by a click on a header field; a stored note's change
// stays on show until another note or record is read.
TEST_P(RowsTest, ANewEntryOfASecondKeyLevelLeftUnwrittenIsGoneFromTheWindow) {
  db().exec("INSERT INTO TSUB (SubCab, SubCod, SubDes) VALUES (1, 4, 'VIEJA')");
  struct Case {
    const char* name;
    const char* code;
    std::function<void(MaintenanceScreen&)> leave;
    std::int64_t codeAfter;
    const char* textAfter;
  };
  const Case cases[] = {
      {"a new note, Esc", "7", [](MaintenanceScreen& s) { s.key(runtime::Key::Esc); }, 0, ""},
      {"a new note, a click on the name", "7", [](MaintenanceScreen& s) { s.focus(s.field("CabDes")); }, 0, ""},
      {"a stored note's change, Esc", "4", [](MaintenanceScreen& s) { s.key(runtime::Key::Esc); }, 4, "nueva"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open<Tnotes>("tnotes", [&](Tnotes& s) {
      ASSERT_TRUE(s.enterGrid(s.notes()));
      typeInto(s, "SubCod", c.code);
      s.tab();
      typeInto(s, "SubDes", "nueva");
      c.leave(s);
      EXPECT_FALSE(s.currentLevel().isChild());
      EXPECT_EQ(s.field("SubCod").integer(), c.codeAfter);
      EXPECT_EQ(s.field("SubDes").trimmed(), c.textAfter);
    });
    EXPECT_EQ(count("TSUB"), 1);
    EXPECT_EQ(count("TSUB", "SubCod = 4 AND SubDes = 'VIEJA'"), 1);
    dialogs.clear();
  }
}

// A row refused, then another row aimed at by each road a user has, then Eliminar: a new row
// (typed in the empty row, or made by a stored row's key typed over) is emptied without a word
// and the cursor goes to the row aimed at, which the delete takes; a stored row's change is
// refused again and keeps the cursor, and the delete takes that row, as stored. The row the
// grid has as current is the one the cursor is on throughout.
TEST_P(RowsTest, ADeleteAfterARefusedRowTakesTheRowTheCursorIsOn) {
  const struct {
    const char* name;
    std::optional<runtime::Key> key;  // none: a click on the row
    int aimed;         // the row aimed at from the row refused: -1, the one above it
  } roads[] = {
      {"a click on the first row", std::nullopt, 0},
      {"the arrow up", runtime::Key::Up, -1},
      {"PgUp", runtime::Key::PgUp, 0},
      {"Ctrl+Home", runtime::Key::CtrlHome, 0},
  };
  const struct {
    const char* name;
    int row;             // the row typed on: lines 5 and 6, then the empty row
    const char* number;  // typed into its key first, or nothing
    bool kept;           // the refusal keeps the cursor on the row
  } rows[] = {
      {"a new row", 2, "9", false},
      {"a stored row's key typed over", 1, "9", false},
      {"a stored row's change", 1, nullptr, true},
  };
  for (const auto& r : rows) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(r.name) + ", " + road.name);
      db().exec("DELETE FROM TLIN");
      db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50), (1, 6, 40)");
      dialogs.clear();
      std::int64_t deleted = -1;
      open<Tlines>("tlines", [&](Tlines& s) {
        Level& lines = s.lines();
        ASSERT_TRUE(s.enterGrid(lines, r.row));
        if (r.number) {
          typeInto(s, "LinNro", r.number);
          s.tab();
        }
        typeInto(s, "LinPct", "500");
        s.tab();
        ASSERT_EQ(dialogs.messages, std::vector<std::string>{"Campo Porcentaje fuera de rango"});
        const int refused = s.currentRow();
        const int aimed = road.aimed < 0 ? refused - 1 : road.aimed;
        const std::int64_t expected = keyAt(lines, r.kept ? refused : aimed);
        dialogs.clear();
        if (road.key)
          s.key(*road.key);
        else
          s.moveRow(aimed);
        EXPECT_EQ(dialogs.messages.size(), r.kept ? 1u : 0u) << dialogs.lastMessage();
        EXPECT_EQ(s.currentRow(), r.kept ? refused : aimed);
        EXPECT_EQ(lines.grid->current(), s.currentRow());
        deleted = keyAt(lines, s.currentRow());
        EXPECT_EQ(deleted, expected);
        EXPECT_EQ(s.field("LinNro").integer(), deleted);
        // Nothing of what was typed on a new row stays on show.
        EXPECT_EQ(lines.grid->rowCount(), 3);
        EXPECT_EQ(keyAt(lines, 2), 0);
        dialogs.clear();
        dialogs.answer(true);
        s.doDelete();
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
        s.key(runtime::Key::Esc);
      });
      EXPECT_EQ(count("TLIN", "LinNro = " + std::to_string(deleted)), 0);
      EXPECT_EQ(count("TLIN"), 1);
      EXPECT_EQ(count("TLIN", "LinNro = 9 OR LinPct = 500"), 0);
    }
  }
}

// Line 6 current, another key typed into its key cell and not read yet: another row's (5), a
// key no row has (9), none (0). Eliminar takes line 6, the row the cursor is on, read by its
// own key, and leaves every other row; left for the header with a change of its own, the row
// keeps its own key in the grid, and no two rows show one key.
TEST_P(RowsTest, ADeleteTakesTheRowTheCursorIsOnByItsOwnKeyWhateverItsKeyCellHolds) {
  for (const char* typed : {"5", "9", "0"}) {
    SCOPED_TRACE(std::string("typed ") + typed);
    db().exec("DELETE FROM TLIN");
    db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50), (1, 6, 40)");
    dialogs.clear();
    open<Tlines>("tlines", [&](Tlines& s) {
      Level& lines = s.lines();
      ASSERT_TRUE(s.enterGrid(lines, 1));
      typeInto(s, "LinPct", "45");
      typeInto(s, "LinNro", typed);  // back into the key: nothing read yet
      s.key(runtime::Key::Esc);  // to the header: the change held, the key typed dropped
      EXPECT_EQ(keyAt(lines, 0), 5);
      EXPECT_EQ(keyAt(lines, 1), 6);
      ASSERT_TRUE(s.enterGrid(lines, 1));
      EXPECT_EQ(s.field("LinNro").integer(), 6);
      typeInto(s, "LinNro", typed);
      dialogs.answer(true);
      s.doDelete();
      EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(lines.grid->rowCount(), 2);
      EXPECT_EQ(keyAt(lines, 0), 5);
      s.key(runtime::Key::Esc);
    });
    EXPECT_EQ(count("TLIN", "LinNro = 6"), 0);
    EXPECT_EQ(count("TLIN", "LinNro = 5 AND LinPct = 50"), 1);
    EXPECT_EQ(count("TLIN"), 1);
  }
}

// A header key refused by its lock leaves the second key level under it empty: nothing of the
// record held is read, its first note neither, and the note takes no input.
TEST_P(RowsTest, AHeaderKeyRefusedByItsLockLeavesTheSecondKeyLevelEmpty) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (2, 'B')");
  db().exec("INSERT INTO TSUB (SubCab, SubCod, SubDes) VALUES (1, 4, 'NOTA UNO'), (2, 5, 'NOTA DOS')");
  auto other = db().second();
  open<Tnotes>("tnotes", [&](Tnotes& s) {
    ASSERT_EQ(s.field("SubCod").integer(), 4);  // the first record's first note
    ASSERT_TRUE(conn().commit().ok());
    testsupport::holdRows(*other, "SELECT CabCod FROM TCAB WHERE CabCod = 2");
    typeInto(s, "CabCod", "2");
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    EXPECT_EQ(s.field("CabDes").trimmed(), "");
    EXPECT_EQ(s.field("SubCod").integer(), 0);
    EXPECT_EQ(s.field("SubDes").trimmed(), "");
    EXPECT_EQ(s.notes().mode, Mode::Insert);
    dialogs.clear();
    s.focus(s.field("SubDes"));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    EXPECT_FALSE(s.currentLevel().isChild());
    EXPECT_EQ(s.field("SubDes").trimmed(), "");
    // Free again, the record is read whole.
    ASSERT_TRUE(other->commit().ok());
    dialogs.clear();
    s.focus(s.field("SubDes"));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("CabDes").trimmed(), "B");
    EXPECT_EQ(s.field("SubCod").integer(), 5);
    EXPECT_EQ(s.field("SubDes").trimmed(), "NOTA DOS");
  });
}

// A second key level's key given back by a refusal is the note's own: Tab out of it asks
// nothing, and the confirm stores what was typed.
TEST_P(RowsTest, ANoteKeyGivenBackIsTheNotesOwn) {
  db().exec("INSERT INTO TSUB (SubCab, SubCod, SubDes) VALUES (1, 4, 'CUATRO'), (1, 5, 'CINCO')");
  auto other = db().second();
  open<Tnotes>("tnotes", [&](Tnotes& s) {
    ASSERT_TRUE(s.enterGrid(s.notes()));
    typeInto(s, "SubDes", "cambio");
    ASSERT_TRUE(conn().commit().ok());
    testsupport::holdRows(*other, "SELECT SubCod FROM TSUB WHERE SubCab = 1 AND SubCod = 5");
    typeInto(s, "SubCod", "5");
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    EXPECT_EQ(s.field("SubCod").integer(), 4);
    ASSERT_EQ(s.focused(), &s.field("SubCod"));
    if (db().backend() == db::Backend::Sqlite) {
      ASSERT_TRUE(other->commit().ok());  // its hold is the whole file
    }
    dialogs.clear();
    s.tab();
    EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.focused(), &s.field("SubDes"));
    EXPECT_EQ(s.field("SubDes").trimmed(), "cambio");
    s.doEnter();
    EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
    s.key(runtime::Key::Esc);
  });
  (void)other->commit();
  EXPECT_EQ(count("TSUB", "SubCod = 4 AND SubDes LIKE 'cambio%'"), 1);
  EXPECT_EQ(count("TSUB", "SubCod = 5 AND SubDes = 'CINCO'"), 1);
}

QUORVEL_ON_BACKENDS(RowsTest);

}  // namespace
