// Rules of a level that the records' grids lean on, on fixtures of the engine's own: where
// the keyboard comes back into a level from the window's buttons, the line a typed cell's key
// takes the cursor to, and a column shown from another.
#include <gtest/gtest.h>

#include <memory>

#include "tests/screens/maintenance/enginefixture.h"

namespace {

using namespace enginetest;

// Lines with a rate and a total that shows the rate: what it stores is never shown.
class Tshown : public MaintenanceScreen {
 public:
  Tshown() : MaintenanceScreen(screens::maintenanceInfo("tshown", "Tasas", "TShown", 906)) {
    Level& h = addLevel("TSHC", 1);
    addLevelField(h, "ShcCod", db::integer(4), true, true).label("Código");
    addProgramPanel(h);
    Level& l = addLevel("TSHL", 2, &h);
    addLevelField(l, "ShlCab", db::integer(4), true, true).hidden();
    addLevelField(l, "ShlNro", db::integer(4), true, true).label("Línea");
    addLevelField(l, "ShlRat", db::decimal(5, 2)).label("Tasa");
    addLevelField(l, "ShlTot", db::decimal(5, 2)).label("Total");
    l.shownFrom = {{"ShlTot", "ShlRat"}};
  }
  Level& lines() { return *levels()[1]; }
};

class LevelRulesTest : public EngineTest {
 protected:
  void registerModules() override {
    EngineTest::registerModules();
    db().exec("CREATE TABLE TSHC (ShcCod INTEGER NOT NULL PRIMARY KEY)");
    db().exec("CREATE TABLE TSHL (ShlCab INTEGER NOT NULL, ShlNro INTEGER NOT NULL, "
              "ShlRat NUMERIC(5,2) NOT NULL DEFAULT 0, ShlTot NUMERIC(5,2) NOT NULL DEFAULT 0, "
              "PRIMARY KEY (ShlCab, ShlNro))");
    runtime::registerScreen("tshown", [] { return std::make_unique<Tshown>(); });
  }
};

// Past the window's last button the keyboard comes back to the first field of the level the
// cursor is in, and before its first button to that level's last: on a record with lines, the
// header's own fields from the header and a line's own cells from a line, the cursor staying
// in its level and nothing written by the way back.
TEST_P(LevelRulesTest, TheEdgeTheButtonsLeadBackToIsTheCursorsLevels) {
  master(1, "UNO", {1, 2});
  open([&](Tmaes& s) {
    typeInto(s, "MaeDes", "cambio");
    runtime::Field* first = s.levelEdge(true);
    runtime::Field* last = s.levelEdge(false);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->name(), "MaeCod");
    EXPECT_EQ(last->name(), "MaeObs");
    s.focus(*last);  // Shift+Tab from the first button
    EXPECT_FALSE(s.currentLevel().isChild());
    EXPECT_EQ(s.focused(), &s.field("MaeObs"));
    EXPECT_EQ(count("TMAE", "MaeDes LIKE 'cambio%'"), 0) << "the header written";

    ASSERT_TRUE(s.enterGrid(s.lines(), 1));
    typeInto(s, "DetCan", "5");
    first = s.levelEdge(true);
    last = s.levelEdge(false);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->name(), "DetNro");
    EXPECT_EQ(last->name(), "DetCan");
    s.focus(*first);  // Tab from the last button
    EXPECT_EQ(&s.currentLevel(), &s.lines());
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_EQ(s.focused(), &s.field("DetNro"));
    EXPECT_EQ(s.field("DetCan").integer(), 5) << "the line keeps what was typed";
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
  });
}

// A quantity typed on the new line, its number left as it stands (0, which a stored line
// holds), takes the cursor to that line with it: the Tab that writes it there keeps the cursor
// on that line, in update mode, and the next change is written there too; after that the
// cursor goes on as from any line.
TEST_P(LevelRulesTest, TheCursorStaysOnTheLineATypedCellsKeyReached) {
  master(1, "UNO", {0, 5});
  open([&](Tmaes& s) {
    Level& l = s.lines();
    ASSERT_TRUE(s.enterGrid(l, 2));  // the new line
    s.tab();                         // past its number, as it stands
    ASSERT_EQ(s.focused(), &s.field("DetCan"));
    ASSERT_TRUE(s.type(s.field("DetCan"), "7"));
    ASSERT_EQ(s.currentRow(), 0);
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(count("TDET", "DetNro = 0 AND DetCan = 7"), 1);
    EXPECT_EQ(l.grid->rowCount(), 3);
    EXPECT_EQ(s.currentRow(), 0);
    EXPECT_EQ(l.mode, Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("DetNro"));
    s.tab();
    ASSERT_TRUE(s.type(s.field("DetCan"), "8"));
    s.tab();
    EXPECT_EQ(count("TDET", "DetNro = 0 AND DetCan = 8"), 1);
    EXPECT_EQ(s.currentRow(), 1);
    ASSERT_TRUE(s.leaveGrid());
  });
  EXPECT_EQ(count("TDET"), 2);
  EXPECT_EQ(count("TDET", "DetNro = 5 AND DetCan = 1"), 1);
}

// A column shown from another: each row read shows that other column's value in it, in the
// grid and in the row's fields, whatever it stores; a save stores what it then holds, the
// value shown or one typed over it, and a row not written keeps what it stores.
TEST_P(LevelRulesTest, AColumnShownFromAnotherShowsItsValueAndASaveStoresWhatItHolds) {
  db().exec("INSERT INTO TSHC (ShcCod) VALUES (1)");
  db().exec("INSERT INTO TSHL (ShlCab, ShlNro, ShlRat, ShlTot) VALUES (1, 1, 10, 9), (1, 2, 20, 7), (1, 3, 30, 5)");
  ScreenTest::open<Tshown>("tshown", [&](Tshown& s) {
    Level& l = s.lines();
    const int total = l.columnIndex("ShlTot");
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(l.grid->cell(row, total), db::Value(db::Decimal(10 * (row + 1))));
    }
    ASSERT_TRUE(s.enterGrid(l, 0));
    EXPECT_EQ(s.field("ShlTot").decimal(), db::Decimal(10));
    typeInto(s, "ShlRat", "12");
    s.tab();
    s.tab();  // written: the total as it shows
    ASSERT_EQ(s.currentRow(), 1);
    EXPECT_EQ(s.field("ShlTot").decimal(), db::Decimal(20));
    typeInto(s, "ShlTot", "4");
    s.tab();  // written: the total typed
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    ASSERT_TRUE(s.leaveGrid());
  });
  EXPECT_EQ(count("TSHL", "ShlNro = 1 AND ShlRat = 12 AND ShlTot = 10"), 1);
  EXPECT_EQ(count("TSHL", "ShlNro = 2 AND ShlRat = 20 AND ShlTot = 4"), 1);
  EXPECT_EQ(count("TSHL", "ShlNro = 3 AND ShlRat = 30 AND ShlTot = 5"), 1);
}

QUORVEL_ON_BACKENDS(LevelRulesTest);

}  // namespace
