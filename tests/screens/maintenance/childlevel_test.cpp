// Child levels in sub-grids on a small fixture: a header TCAB with lines TLIN.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "screens/maintenance/maintenance.h"
#include "tests/support/held.h"
#include "tests/support/screentest.h"

namespace {

using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;

class Tcab : public MaintenanceScreen {
 public:
  Tcab() : MaintenanceScreen(screens::maintenanceInfo("tcab", "Cabeceras", "TCab", 901)) {
    Level& h = addLevel("TCAB", 1);
    h.caption = "Cabecera";
    addLevelField(h, "CabCod", db::integer(4), true, true).label("Código");
    addLevelField(h, "CabDes", db::text(20)).label("Nombre");
    addProgramPanel(h);
    Level& l = addLevel("TLIN", 2, &h);
    l.cascade = true;
    addLevelField(l, "LinCab", db::integer(4), true, true).hidden();
    addLevelField(l, "LinNro", db::integer(4), true, true).label("Línea");
    addLevelField(l, "LinPct", db::decimal(8, 4)).label("Porcentaje")
        .rule([](runtime::Field& f) { return f.decimal() <= db::Decimal(100) || screens::outOfRange(f); });
    l.afterLevel = [this] {
      if (refuseLeaving) runtime::message("No sale");
      return !refuseLeaving;
    };
    l.afterDelete = [this] { ++deletedLines; };
  }
  bool refuseLeaving = false;
  int deletedLines = 0;
};

// Lines that show the name their number looks up.
class Tnom : public MaintenanceScreen {
 public:
  Tnom() : MaintenanceScreen(screens::maintenanceInfo("tnom", "Nombres", "TNom", 903)) {
    Level& h = addLevel("TCAB", 1);
    addLevelField(h, "CabCod", db::integer(4), true, true);
    addProgramPanel(h);
    Level& l = addLevel("TLIN", 2, &h);
    addLevelField(l, "LinCab", db::integer(4), true, true).hidden();
    addLevelField(l, "LinNro", db::integer(4), true, true).label("Línea");
    addLevelField(l, "NomDes", db::text(10), false).label("Nombre").displayOnly();
    addLevelField(l, "LinPct", db::decimal(8, 4)).label("Porcentaje");
    l.lookups = {{"LinNro", "TNom", "SELECT NomDes FROM TNOM WHERE NomNro = ?", {"NomDes"}, {}}};
  }
};

class ChildLevelTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override {
    db().exec("CREATE TABLE TCAB (CabCod INTEGER NOT NULL PRIMARY KEY, CabDes CHAR(20) NOT NULL DEFAULT '')");
    db().exec("CREATE TABLE TLIN (LinCab INTEGER NOT NULL, LinNro INTEGER NOT NULL, "
              "LinPct NUMERIC(8,4) NOT NULL DEFAULT 0, PRIMARY KEY (LinCab, LinNro))");
    runtime::registerScreen("tcab", [] { return std::make_unique<Tcab>(); });
  }
  void open(std::function<void(Tcab&)> script) { ScreenTest::open<Tcab>("tcab", std::move(script)); }
  std::int64_t lines(int cab) {
    return db().scalar("SELECT COUNT(*) FROM TLIN WHERE LinCab = " + std::to_string(cab));
  }
};

TEST_P(ChildLevelTest, HeaderIsWrittenOnTheWayInAndCommittedWithItsRowsOnReturn) {
  auto other = db().second();
  open([&](Tcab& s) {
    Level& lines = *s.levels()[1];
    typeInto(s, "CabCod", "10");
    typeInto(s, "CabDes", "uno");
    ASSERT_TRUE(s.enterGrid(lines));
    EXPECT_EQ(lines.grid->rowCount(), 1);  // only the empty row
    EXPECT_EQ(s.mode(), Mode::Insert);
    typeInto(s, "LinNro", "30");
    typeInto(s, "LinPct", "99.9999");
    s.tab();  // out of the last column: written, and a new empty row
    EXPECT_EQ(lines.grid->rowCount(), 2);
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_TRUE(s.afterWrite());
    typeInto(s, "LinNro", "40");
    typeInto(s, "LinPct", "101");
    s.tab();
    EXPECT_EQ(dialogs.lastMessage(), "Campo Porcentaje fuera de rango");
    EXPECT_EQ(lines.grid->rowCount(), 2);
    // Nothing is durable until the focus returns to the header.
    auto& q = other->declare({"TEST", "N"}, db::Sql("SELECT COUNT(*) FROM TLIN"), db::Write::No,
                             {{}, {db::integer(9)}});
    ASSERT_TRUE(q.first().ok());
    EXPECT_EQ(q.integer(1), 0);
    q.release();
    ASSERT_TRUE(s.leaveGrid());
    EXPECT_FALSE(s.afterWrite());
  });
  EXPECT_EQ(lines(10), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TLIN WHERE LinPct = 99.9999"), 1);
}

// Shift+Tab from a row's first cell leaves the grid for the header's last field, as a click
// there does: the grid's leave rule speaks first, and what the grid wrote is committed.
TEST_P(ChildLevelTest, BackTabOutOfTheFirstCellReturnsToTheHeader) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  auto other = db().second();
  open([&](Tcab& s) {
    Level& lines = *s.levels()[1];
    ASSERT_TRUE(s.enterGrid(lines));
    typeInto(s, "LinNro", "30");
    typeInto(s, "LinPct", "12");
    s.tab();  // written, and a new empty row, its number first
    ASSERT_TRUE(s.afterWrite());
    ASSERT_EQ(s.focused(), &s.field("LinNro"));
    s.refuseLeaving = true;
    s.backTab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No sale"});
    EXPECT_TRUE(s.currentLevel().isChild());
    s.refuseLeaving = false;
    s.backTab();
    EXPECT_EQ(s.focused(), &s.field("CabDes"));
    EXPECT_FALSE(s.currentLevel().isChild());
    EXPECT_FALSE(s.afterWrite());
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM TLIN WHERE LinCab = 1"), 1);
  });
}

TEST_P(ChildLevelTest, AfterLevelRefusalKeepsTheFocusInTheGrid) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  open([&](Tcab& s) {
    ASSERT_TRUE(s.enterGrid(*s.levels()[1]));
    s.refuseLeaving = true;
    EXPECT_FALSE(s.leaveGrid());
    s.focus(s.field("CabDes"));
    EXPECT_TRUE(s.currentLevel().isChild());
    s.requestClose();
    EXPECT_FALSE(s.isClosed());
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"No sale", "No sale", "No sale"}));
    s.refuseLeaving = false;
  });
}

// Esc out of the grid takes with it what the grid no longer shows: a new row typed there
// goes, model and all, so the key read again asks nothing; a stored row's changes are held
// on show, so the key read again asks about them, and No keeps them on the row, to be
// written by the next confirm. The new row goes before the level's own leave rule speaks,
// so that a refusal speaks of the rows the grid shows.
TEST_P(ChildLevelTest, EscLeavesTheModelAsTheGridShowsIt) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50)");
  open([&](Tcab& s) {
    Level& lines = *s.levels()[1];
    // A new row.
    ASSERT_TRUE(s.enterGrid(lines, 1));
    typeInto(s, "LinNro", "30");
    typeInto(s, "LinPct", "20");
    s.key(runtime::Key::Esc);
    EXPECT_EQ(s.focused(), &s.field("CabCod"));
    EXPECT_FALSE(s.field("LinNro").changed());
    s.tab();  // the key read again
    EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
    // A stored row's change.
    ASSERT_TRUE(s.enterGrid(lines, 0));
    typeInto(s, "LinPct", "60");
    s.key(runtime::Key::Esc);
    EXPECT_EQ(lines.grid->cell(0, 2), db::Value(db::Decimal(60).rescaled(4)));  // on show as typed
    s.focus(s.field("CabCod"));
    dialogs.answer(false);
    s.tab();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"¿Descarta modificaciones? (S/N)"});
    s.enterGrid(lines, 1);  // back into the grid: on the row held
    EXPECT_EQ(s.currentRow(), 0);
    EXPECT_EQ(s.field("LinPct").decimal(), db::Decimal(60));
    s.doEnter();
    // The level refuses the way out: the new row is gone as the refusal is said, the cursor
    // stays in the grid on it.
    s.refuseLeaving = true;
    s.moveRow(1);
    typeInto(s, "LinNro", "40");
    typeInto(s, "LinPct", "10");
    dialogs.clear();
    // (The row being edited shows its fields.)
    std::vector<db::Value> shownAtMessage;
    dialogs.onMessage = [&](std::string_view) { shownAtMessage = lines.cellValues(); };
    s.key(runtime::Key::Esc);
    dialogs.onMessage = nullptr;
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No sale"});
    EXPECT_EQ(shownAtMessage, lines.grid->row(1));
    EXPECT_EQ(s.field("LinNro").integer(), 0);
    EXPECT_EQ(s.field("LinPct").decimal(), db::Decimal(0));
    EXPECT_FALSE(s.field("LinPct").changed());
    EXPECT_TRUE(s.currentLevel().isChild());
    EXPECT_EQ(s.currentRow(), 1);
    s.refuseLeaving = false;
    typeInto(s, "LinNro", "40");
    typeInto(s, "LinPct", "10");
    s.doEnter();
  });
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TLIN WHERE LinNro = 5 AND LinPct = 60"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TLIN WHERE LinNro = 40 AND LinPct = 10"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TLIN WHERE LinNro = 30"), 0);
}

// A text a cell refused is typing in its row: the row's validation stops at it, wherever
// the cursor goes next, and nothing is written until it is mended.
TEST_P(ChildLevelTest, ACellsRefusedTextStopsItsRow) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50)");
  struct Case {
    const char* name;
    int row;
    const char* cell;
  } cases[] = {{"a new row's key", 1, "LinNro"}, {"a stored row's last cell", 0, "LinPct"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open([&](Tcab& s) {
      ASSERT_TRUE(s.enterGrid(*s.levels()[1], c.row));
      runtime::Field& cell = s.field(c.cell);
      s.focus(cell);
      dialogs.clear();
      EXPECT_FALSE(s.type(cell, "1x"));
      s.tab();
      EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Valor inválido", "Valor inválido"}));
      EXPECT_EQ(s.focused(), &cell);
      EXPECT_EQ(s.currentRow(), c.row);
      EXPECT_EQ(cell.text(true), "1x");
      dialogs.answer(true);
    });
    EXPECT_EQ(lines(1), 1);
  }
}

TEST_P(ChildLevelTest, RowDeleteIsPendingUntilTheNextCommitPoint) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50)");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 6, 50)");
  open([&](Tcab& s) {
    Level& lines = *s.levels()[1];
    ASSERT_TRUE(s.enterGrid(lines, 0));
    EXPECT_EQ(lines.grid->rowCount(), 3);
    s.moveRow(2);
    s.doDelete();  // the empty row: nothing
    EXPECT_TRUE(dialogs.questions.empty());
    s.moveRow(0);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.back(), "Realmente desea eliminar estos datos?");
    EXPECT_EQ(lines.grid->rowCount(), 2);
    EXPECT_TRUE(s.afterWrite());
    EXPECT_EQ(s.deletedLines, 1);
  });
  EXPECT_EQ(lines(1), 1);  // committed when the screen closed
}

// A row deleted leaves the cursor on the stored row after it, on the stored row above it when
// it was the last one, and on the empty row only when no stored row remains.
TEST_P(ChildLevelTest, ARowDeletedLeavesTheCursorOnAStoredNeighbour) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  struct Case {
    const char* name;
    std::vector<int> stored;
    int deleted;                // the row deleted
    std::int64_t then;          // the line then current, 0 on the empty row
    Mode mode;
  };
  const Case cases[] = {{"a row with one after it", {5, 6, 7}, 1, 7, Mode::Update},
                        {"the last stored row", {5, 6, 7}, 2, 6, Mode::Update},
                        {"the only stored row", {5}, 0, 0, Mode::Insert}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM TLIN");
    for (int n : c.stored)
      db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, " + std::to_string(n) + ", 10)");
    open([&](Tcab& s) {
      Level& lines = *s.levels()[1];
      ASSERT_TRUE(s.enterGrid(lines, c.deleted));
      dialogs.answer(true);
      s.doDelete();
      EXPECT_EQ(lines.grid->rowCount(), static_cast<int>(c.stored.size()));
      EXPECT_EQ(s.field("LinNro").integer(), c.then);
      EXPECT_EQ(std::get<std::int64_t>(lines.grid->cell(s.currentRow(), 1)), c.then);
      EXPECT_EQ(s.mode(), c.mode);
    });
    EXPECT_EQ(lines(1), static_cast<std::int64_t>(c.stored.size()) - 1);
  }
}

TEST_P(ChildLevelTest, TheKeyOfAnotherRowMovesThereAndATypedOverKeyMakesANewRow) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50)");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 6, 40)");
  open([&](Tcab& s) {
    Level& lines = *s.levels()[1];
    auto key = [&](int row) { return std::get<std::int64_t>(lines.grid->cell(row, 1)); };
    ASSERT_TRUE(s.enterGrid(lines, 0));
    typeInto(s, "LinNro", "6");
    s.focus(s.field("LinPct"));
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("LinPct").decimal(), db::Decimal(40));
    EXPECT_EQ(key(0), 5);

    typeInto(s, "LinNro", "7");  // over a stored row: a new row at the end
    s.focus(s.field("LinPct"));
    EXPECT_EQ(s.currentRow(), 2);
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("LinPct").decimal(), db::Decimal(0));
    EXPECT_EQ(key(1), 6);
    typeInto(s, "LinPct", "10");
    s.tab();
    EXPECT_EQ(lines.grid->rowCount(), 4);

    // Left for another row, a stored row whose key was typed over is written as it was.
    s.moveRow(0);
    typeInto(s, "LinNro", "9");
    s.field("LinPct").type("1");
    s.moveRow(1);
    EXPECT_EQ(key(0), 5);
    ASSERT_TRUE(s.leaveGrid());
  });
  EXPECT_EQ(lines(1), 3);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TLIN WHERE LinNro IN (5, 6, 7) AND LinPct IN (50, 40, 10)"), 3);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(ChildLevelTest, CascadeDeletesRowsThenTheHeaderInOneCommit) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (2, 'B')");
  for (int n : {3, 1, 2}) db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, " + std::to_string(n) + ", 10)");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (2, 1, 10)");
  open([&](Tcab& s) {
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.back(), "Eliminar toda la información en Cabecera ?");
    EXPECT_EQ(s.deletedLines, 3);
    EXPECT_EQ(s.field("CabCod").integer(), 2);
    EXPECT_EQ(s.levels()[1]->grid->rowCount(), 2);
  });
  EXPECT_EQ(lines(1), 0);
  EXPECT_EQ(lines(2), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TCAB"), 1);
}

// A commit made from a row (a record opened there saved) lets the header's lock go: the next
// row written takes it again, so that no other workstation deletes the header under rows still
// being written, and a header deleted or held elsewhere meanwhile gets no row.
TEST_P(ChildLevelTest, ARowWrittenAfterACommitHoldsItsHeaderAgain) {
  struct Case {
    const char* name;
    std::function<void(db::Connection&)> meanwhile;
    const char* message;
    std::int64_t rows;
    bool stored = true;  // else typed as a new header, written on the way into the grid
  } cases[] = {
      {"free", [](db::Connection&) {}, "", 1},
      {"new", [](db::Connection&) {}, "", 1, false},
      {"deleted",
       [](db::Connection& other) {
         ASSERT_TRUE(other.executeDirect("DELETE FROM TCAB WHERE CabCod = 1").ok());
         ASSERT_TRUE(other.commit().ok());
       },
       "No se encontró el registro", 0},
      {"new and deleted",
       [](db::Connection& other) {
         ASSERT_TRUE(other.executeDirect("DELETE FROM TCAB WHERE CabCod = 1").ok());
         ASSERT_TRUE(other.commit().ok());
       },
       "No se encontró el registro", 0, false},
      {"held", [](db::Connection& other) { testsupport::holdRows(other, "SELECT CabDes FROM TCAB WHERE CabCod = 1"); },
       "Registro reservado por otro", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM TLIN");
    db().exec("DELETE FROM TCAB");
    if (c.stored) db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
    dialogs.clear();
    auto other = db().second();
    open([&](Tcab& s) {
      typeInto(s, "CabCod", "1");
      typeInto(s, "CabDes", "B");
      ASSERT_TRUE(s.enterGrid(*s.levels()[1]));
      ASSERT_TRUE(conn().commit().ok());
      c.meanwhile(*other);
      typeInto(s, "LinNro", "1");
      typeInto(s, "LinPct", "50");
      s.tab();
      EXPECT_EQ(dialogs.lastMessage(), c.message);
      if (c.rows > 0) {
        EXPECT_TRUE(testsupport::heldElsewhere(*other, "SELECT CabDes FROM TCAB WHERE CabCod = 1"));
      }
      ASSERT_TRUE(other->commit().ok());
      s.leaveGrid();
    });
    other.reset();
    EXPECT_EQ(lines(1), c.rows);
  }
}

// Rows held or written by another workstation meanwhile.
class ChildLevelElsewhere : public ChildLevelTest {};

TEST_P(ChildLevelElsewhere, CascadeOnALockedRowOffersAWayOutAndLeavesTheRecordWhole) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 1, 10)");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 2, 10)");
  auto other = db().second();
  testsupport::holdRows(*other, "SELECT LinNro FROM TLIN WHERE LinCab = 1 AND LinNro = 2");
  open([&](Tcab& s) {
    dialogs.answers({true, true, false});  // delete; retry once; give up
    s.doDelete();
    ASSERT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(dialogs.questions[1], "TLIN   reservado por otro. ¿Reintenta? (S/N)");
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.deletedLines, 0);
  });
  ASSERT_TRUE(other->commit().ok());
  EXPECT_EQ(lines(1), 2);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TCAB"), 1);
}

TEST_P(ChildLevelElsewhere, InsertLockedElsewhereSaysExistsAndKeepsEarlierPendingWrites) {
  // Only PostgreSQL lets another workstation hold an uncommitted row of the same key.
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  auto other = db().second();
  open([&](Tcab& s) {
    Level& lines = *s.levels()[1];
    ASSERT_TRUE(s.enterGrid(lines, 0));
    typeInto(s, "LinNro", "1");
    typeInto(s, "LinPct", "50");
    s.tab();
    ASSERT_TRUE(s.afterWrite());
    typeInto(s, "LinNro", "2");
    typeInto(s, "LinPct", "50");
    auto& ins = other->declare({"TEST", "I"}, db::Sql("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 2, 1)"),
                               db::Write::Yes, {});
    ASSERT_TRUE(ins.execute().ok());
    s.tab();
    EXPECT_EQ(dialogs.lastMessage(), "Ya existe el registro");
    EXPECT_TRUE(s.afterWrite());  // line 1 is still pending and will be committed
    ASSERT_TRUE(other->commit().ok());
    ASSERT_TRUE(s.leaveGrid());
  });
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TLIN WHERE LinCab = 1 AND LinNro = 1 AND LinPct = 50"), 1);
}

TEST_P(ChildLevelTest, FailedUpdateKeepsTheValuesAndTheModeAndCommitsNothing) {
  db().exec("CREATE TABLE TCHK (ChkCod INTEGER NOT NULL PRIMARY KEY, ChkVal INTEGER NOT NULL CHECK (ChkVal < 50))");
  db().exec("INSERT INTO TCHK (ChkCod, ChkVal) VALUES (1, 10)");
  class Tchk : public MaintenanceScreen {
   public:
    Tchk() : MaintenanceScreen(screens::maintenanceInfo("tchk", "Chk", "TChk", 902)) {
      Level& h = addLevel("TCHK", 1);
      addLevelField(h, "ChkCod", db::integer(4), true, true);
      addLevelField(h, "ChkVal", db::integer(4));
      addProgramPanel(h);
      onEvent("AFTER TRN", [this] { ++afterTrns; });
    }
    int afterTrns = 0;
  };
  runtime::registerScreen("tchk", [] { return std::make_unique<Tchk>(); });
  host.expect("tchk", [&](runtime::Screen& screen) {
    auto& s = static_cast<Tchk&>(screen);
    typeInto(s, "ChkVal", "60");
    s.doEnter();
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_FALSE(s.afterWrite());
    EXPECT_EQ(s.afterTrns, 0);
    EXPECT_EQ(s.field("ChkVal").integer(), 60);
    EXPECT_TRUE(s.field("ChkVal").changed());
  });
  ASSERT_TRUE(runtime::call("tchk"));
  EXPECT_EQ(db().reporter().errors.size(), 1u);
  EXPECT_EQ(db().scalar("SELECT ChkVal FROM TCHK WHERE ChkCod = 1"), 10);
}

TEST_P(ChildLevelTest, SubGridShowsWhatItsLookupsReadOfEachRow) {
  db().exec("CREATE TABLE TNOM (NomNro INTEGER NOT NULL PRIMARY KEY, NomDes CHAR(10) NOT NULL DEFAULT '')");
  db().exec("INSERT INTO TNOM (NomNro, NomDes) VALUES (5, 'CINCO')");
  db().exec("INSERT INTO TNOM (NomNro, NomDes) VALUES (6, 'SEIS')");
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50)");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 6, 50)");
  runtime::registerScreen("tnom", [] { return std::make_unique<Tnom>(); });
  host.expect("tnom", [&](runtime::Screen& screen) {
    auto& s = static_cast<Tnom&>(screen);
    runtime::Grid& grid = *s.levels()[1]->grid;
    // The name stands where it was declared, between the line and its percentage.
    ASSERT_EQ(grid.columns().size(), 4u);
    EXPECT_EQ(grid.columns()[2].caption, "Nombre");
    EXPECT_EQ(grid.columns()[3].caption, "Porcentaje");
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(std::get<std::string>(grid.cell(0, 2)), "CINCO     ");
    EXPECT_EQ(std::get<std::string>(grid.cell(1, 2)), "SEIS      ");
    EXPECT_EQ(std::get<std::string>(grid.cell(2, 2)), "          ");
    EXPECT_EQ(grid.cell(0, 3), db::Value(db::Decimal(50).rescaled(4)));
    // Tab from the line passes over the name into the percentage.
    ASSERT_TRUE(s.enterGrid(*s.levels()[1], 0));
    s.focus(s.field("LinNro"));
    s.tab();
    EXPECT_EQ(s.focused(), &s.field("LinPct"));
  });
  ASSERT_TRUE(runtime::call("tnom"));
}

// A row asked about for its delete is shown as stored, with the names its codes look up read
// again (renamed meanwhile by another workstation); No leaves it so.
TEST_P(ChildLevelTest, ARowAskedToBeDeletedShowsTheNamesItLooksUpAsStored) {
  db().exec("CREATE TABLE TNOM (NomNro INTEGER NOT NULL PRIMARY KEY, NomDes CHAR(10) NOT NULL DEFAULT '')");
  db().exec("INSERT INTO TNOM (NomNro, NomDes) VALUES (5, 'CINCO')");
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 5, 50)");
  runtime::registerScreen("tnom", [] { return std::make_unique<Tnom>(); });
  host.expect("tnom", [&](runtime::Screen& screen) {
    auto& s = static_cast<Tnom&>(screen);
    ASSERT_TRUE(s.enterGrid(*s.levels()[1], 0));
    ASSERT_EQ(s.field("NomDes").trimmed(), "CINCO");
    typeInto(s, "LinPct", "60");
    db().exec("UPDATE TNOM SET NomDes = 'QUINTO' WHERE NomNro = 5");
    std::string name;
    db::Decimal percentage;
    dialogs.onAsk = [&](std::string_view) {
      name = s.field("NomDes").trimmed();
      percentage = s.field("LinPct").decimal();
    };
    dialogs.answer(false);
    s.doDelete();
    dialogs.onAsk = nullptr;
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(name, "QUINTO");
    EXPECT_EQ(percentage, db::Decimal(50));
    EXPECT_EQ(s.field("NomDes").trimmed(), "QUINTO");
  });
  ASSERT_TRUE(runtime::call("tnom"));
  EXPECT_EQ(lines(1), 1);
}

// A sub-grid cell whose field is a list shows its entry's text in every row; a value with
// no entry shows itself.
TEST_P(ChildLevelTest, SubGridCellsOfAListShowTheirEntriesTexts) {
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'A')");
  db().exec("INSERT INTO TLIN (LinCab, LinNro, LinPct) VALUES (1, 1, 2), (1, 2, 7), (1, 3, 0)");
  class Tlst : public MaintenanceScreen {
   public:
    Tlst() : MaintenanceScreen(screens::maintenanceInfo("tlst", "Listas", "TLst", 904)) {
      Level& h = addLevel("TCAB", 1);
      addLevelField(h, "CabCod", db::integer(4), true, true);
      addProgramPanel(h);
      Level& l = addLevel("TLIN", 2, &h);
      addLevelField(l, "LinCab", db::integer(4), true, true).hidden();
      addLevelField(l, "LinNro", db::integer(4), true, true);
      addLevelField(l, "LinPct", db::decimal(8, 4)).control(runtime::Control::Combo)
          .choices({{db::Decimal(0), "Ninguno"}, {db::Decimal(2), "Dos"}});
    }
  };
  runtime::registerScreen("tlst", [] { return std::make_unique<Tlst>(); });
  host.expect("tlst", [&](runtime::Screen& screen) {
    runtime::Grid& grid = *static_cast<Tlst&>(screen).levels()[1]->grid;
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.cellText(0, 2), "Dos");
    EXPECT_EQ(grid.cellText(1, 2), "7.0000");
    EXPECT_EQ(grid.cellText(2, 2), "Ninguno");
    EXPECT_EQ(grid.cellText(3, 2), "Ninguno");  // the empty row, at its initial value
    EXPECT_EQ(grid.cellText(0, 1), "1");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  ASSERT_TRUE(runtime::call("tlst"));
}

// A grid whose rows are keyed by a text: a blank key is a key like any other. Typed under,
// or confirmed, a row of blank key is stored (its key the column's blanks) and found again by
// a blank key; where the key has a rule of its own, that rule alone refuses it.
TEST_P(ChildLevelTest, ABlankKeyIsStoredUnlessTheKeysOwnRuleRefusesIt) {
  db().exec("CREATE TABLE TNOT (NotCab INTEGER NOT NULL, NotCod CHAR(6) NOT NULL, "
            "NotDes CHAR(20) NOT NULL DEFAULT '', PRIMARY KEY (NotCab, NotCod))");
  db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'UNO'), (2, 'DOS')");
  static bool ruled = false;
  class Tnot : public MaintenanceScreen {
   public:
    Tnot() : MaintenanceScreen(screens::maintenanceInfo("tnot", "Notas", "TNot", 903)) {
      Level& h = addLevel("TCAB", 1);
      addLevelField(h, "CabCod", db::integer(4), true, true);
      addLevelField(h, "CabDes", db::text(20));
      addProgramPanel(h);
      Level& l = addLevel("TNOT", 2, &h);
      addLevelField(l, "NotCab", db::integer(4), true, true).hidden();
      runtime::Field& key = addLevelField(l, "NotCod", db::text(6), true, true).label(" Nota ");
      if (ruled)
        key.rule([](runtime::Field& f) {
          if (!f.trimmed().empty()) return true;
          runtime::message("Nota en blanco");
          return false;
        });
      addLevelField(l, "NotDes", db::text(20)).label(" Texto ").capitals();
    }
  };
  runtime::registerScreen("tnot", [] { return std::make_unique<Tnot>(); });
  struct Road {
    const char* name;
    std::function<void(MaintenanceScreen&)> go;
  };
  const Road roads[] = {
      {"a later cell typed, then confirmed", [](MaintenanceScreen& s) {
         typeInto(s, "NotDes", "nueva");
         s.doEnter();
       }},
      {"the key left, then confirmed", [](MaintenanceScreen& s) {
         s.tab();
         typeInto(s, "NotDes", "nueva");
         s.doEnter();
       }},
  };
  for (const bool rule : {false, true}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + (rule ? ", the key ruled" : ""));
      ruled = rule;
      db().exec("DELETE FROM TNOT");
      dialogs.clear();
      host.expect("tnot", [&](runtime::Screen& screen) {
        auto& s = static_cast<MaintenanceScreen&>(screen);
        Level& notes = *s.levels()[1];
        ASSERT_TRUE(s.enterGrid(notes, 0));  // record 1's empty row
        road.go(s);
        if (rule) {
          ASSERT_FALSE(dialogs.messages.empty());
          EXPECT_EQ(dialogs.messages.front(), "Nota en blanco");
          EXPECT_EQ(s.focused(), &s.field("NotCod"));
          EXPECT_EQ(notes.grid->rowCount(), 1);
          return;
        }
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        ASSERT_EQ(notes.grid->rowCount(), 2);
        // A blank key typed on the new empty row is the stored row's.
        typeInto(s, "NotDes", "otra");
        EXPECT_EQ(s.currentRow(), 0);
        EXPECT_EQ(s.mode(), Mode::Update);
        s.doEnter();
        EXPECT_EQ(notes.grid->rowCount(), 2);
        ASSERT_TRUE(s.leaveGrid());
      });
      ASSERT_TRUE(runtime::call("tnot"));
      EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TNOT"), rule ? 0 : 1);
      if (!rule) { EXPECT_EQ(storedWidth("TNOT", "NotCod", "NotCab = 1"), 6); }
    }
  }
  ruled = false;
}

QUORVEL_ON_BACKENDS(ChildLevelTest);
QUORVEL_ON_POSTGRES(ChildLevelElsewhere);

// Declared states on the header: "Nota" is passed over while the name reads "NO", and
// "Otro" is hidden while "Clase" is "X"; the pattern re-evaluates them itself.
class Tstate : public MaintenanceScreen {
 public:
  Tstate() : MaintenanceScreen(screens::maintenanceInfo("tstate", "Estados", "TState", 902)) {
    Level& h = addLevel("TCAB", 1);
    addLevelField(h, "CabCod", db::integer(4), true, true);
    addLevelField(h, "CabDes", db::text(20)).capitals();
    addLevelField(h, "Clase", db::text(1), false)
        .control(runtime::Control::Combo)
        .choices({{std::string("A"), "A"}, {std::string("X"), "X"}})
        .initial(std::string("A"));
    addLevelField(h, "Nota", db::text(10), false)
        .enabledIf({"CabDes"}, [this] { return field("CabDes").trimmed() != "NO"; });
    addLevelField(h, "Otro", db::text(10), false)
        .hiddenIf({"Clase"}, [this] { return field("Clase").trimmed() == "X"; });
  }
};

class StatesTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override {
    db().exec("CREATE TABLE TCAB (CabCod INTEGER NOT NULL PRIMARY KEY, CabDes CHAR(20) NOT NULL DEFAULT '')");
    db().exec("INSERT INTO TCAB (CabCod, CabDes) VALUES (1, 'NO'), (2, 'SI')");
    runtime::registerScreen("tstate", [] { return std::make_unique<Tstate>(); });
  }
};

TEST_P(StatesTest, TypedValuesDecideWhereTheCursorStops) {
  struct Case {
    const char* name;
    bool noteEnterable;
  };
  for (const Case& c : {Case{"no", false}, Case{"si", true}, Case{"", true}}) {
    SCOPED_TRACE(c.name);
    open("tstate", [&](MaintenanceScreen& s) {
      enter(s, "CabCod", "7", "CabDes");
      typeInto(s, "CabDes", c.name);
      s.tab();  // past the name: its rules, then the states
      EXPECT_EQ(s.field("Nota").isEnabled(), c.noteEnterable);
      EXPECT_EQ(s.focused(), &s.field("Clase"));
      s.tab();
      EXPECT_EQ(s.focused(), &s.field(c.noteEnterable ? "Nota" : "Otro"));
    });
  }
}

TEST_P(StatesTest, LoadsClearsAndChoicesReevaluateTheStates) {
  open("tstate", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("CabCod").integer(), 1);
    EXPECT_FALSE(s.field("Nota").isEnabled());  // the opening load
    s.doNext();
    EXPECT_TRUE(s.field("Nota").isEnabled());   // a load by a move
    s.doPrevious();
    EXPECT_FALSE(s.field("Nota").isEnabled());
    ASSERT_TRUE(s.field("Clase").choose(std::string("X")));
    EXPECT_TRUE(s.field("Otro").isHidden());    // at once, on the choice
    ASSERT_TRUE(s.field("Clase").choose(std::string("A")));
    EXPECT_FALSE(s.field("Otro").isHidden());
  });
}

QUORVEL_ON_BACKENDS(StatesTest);

}  // namespace
