// The rules every record leans on, on a fixture of the engine's own: a header TMAE with a
// column only another program writes, and its lines TDET in a sub-grid.
#include <gtest/gtest.h>

#include <functional>

#include "db/connection.h"
#include "runtime/keys.h"
#include "tests/screens/maintenance/enginefixture.h"
#include "tests/support/held.h"

namespace {

using namespace enginetest;
using testsupport::heldElsewhere;
using testsupport::holdRows;

TEST_P(EngineTest, AKeyHeldElsewhereIsRefusedAndAKeyReadIsHeldWhileShown) {
  master(1, "UNO");
  master(2, "DOS");
  auto other = db().second();
  open([&](Tmaes& s) {
    ASSERT_TRUE(conn().commit().ok());  // another screen's commit point lets go of record 1
    holdRows(*other, row(2));
    typeKey(s, "2");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    EXPECT_EQ(s.focused(), &s.field("MaeCod"));
    EXPECT_NE(s.field("MaeDes").trimmed(), "DOS");

    ASSERT_TRUE(other->commit().ok());
    dialogs.clear();
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("MaeDes").trimmed(), "DOS");
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_TRUE(heldElsewhere(*other, row(2)));
  });
}

// The key of another record refused by its lock leaves nothing of the record shown beside
// it, from the message on: unchanged, the record gives way to an empty one under the key
// typed, its grid empty too, to be read once it is free; changed, it stays, its own key given
// back. Nothing of the record held is read: neither its fields nor its lines, and its lines
// take no input. The held record itself, shown by a move without the lock, goes the same way.
TEST_P(EngineTest, AKeyRefusedByItsLockShowsNothingOfAnotherRecord) {
  master(1, "UNO", {1, 2});
  master(2, "DOS", {7, 8, 9});
  struct Case {
    const char* name;
    const char* typed;  // into the name first, or nothing
    std::int64_t key;   // shown with the refusal
    const char* shown;  // the name shown with it
    int lines;          // the grid's rows with it, its empty row included
    bool moved = false; // the held record shown first, by a move
  };
  const Case cases[] = {{"nothing typed", nullptr, 2, "", 1},
                        {"a change typed", "cambio", 1, "cambio", 3},
                        {"the held record on show", nullptr, 2, "", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto other = db().second();
    open([&](Tmaes& s) {
      if (c.typed) typeInto(s, "MaeDes", c.typed);
      ASSERT_TRUE(conn().commit().ok());  // another screen's commit point lets go of record 1
      holdRows(*other, row(2));
      if (c.moved) {
        s.doNext();
        ASSERT_EQ(s.field("MaeDes").trimmed(), "DOS");
        ASSERT_EQ(s.lines().grid->rowCount(), 4);
      }
      std::int64_t keyAtMessage = -1;
      std::string nameAtMessage;
      dialogs.onMessage = [&](std::string_view) {
        keyAtMessage = s.field("MaeCod").integer();
        nameAtMessage = s.field("MaeDes").trimmed();
      };
      typeInto(s, "MaeCod", "2");
      s.tab();
      dialogs.onMessage = nullptr;
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
      EXPECT_EQ(s.focused(), &s.field("MaeCod"));
      EXPECT_EQ(keyAtMessage, c.key);
      EXPECT_EQ(nameAtMessage, c.shown);
      EXPECT_EQ(s.field("MaeCod").integer(), c.key);
      EXPECT_EQ(s.field("MaeDes").trimmed(), c.shown);
      EXPECT_EQ(s.lines().grid->rowCount(), c.lines);
      if (c.key == 2) {
        // The way into the lines reads the key again, refused again.
        dialogs.clear();
        EXPECT_FALSE(s.enterGrid(s.lines(), 0));
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
        EXPECT_EQ(&s.currentLevel(), &s.header());
        EXPECT_EQ(s.lines().grid->rowCount(), c.lines);
      }
      ASSERT_TRUE(other->commit().ok());
      dialogs.clear();
      dialogs.answer(true);  // a change to drop, for the record shown
    });
    dialogs.clear();
  }
  EXPECT_EQ(count("TMAE", "MaeDes = 'UNO'"), 1);
}

// Meanwhile another program counts on the record, and it keeps the count; or it holds the
// record by then: the confirm is refused, everything typed stays on show under the record's
// key, on every page, with nothing written, and the next confirm once it is free stores it.
TEST_P(EngineTest, ALockACommitEndedIsTakenAgainBeforeTheUpdate) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "counted on");
    db().exec("DELETE FROM TMAE");
    master(1, "UNO");
    dialogs.clear();
    auto other = db().second();
    open([&](Tmaes& s) {
      s.focus(s.field("MaeDes"));  // the key is read under its lock
      ASSERT_TRUE(conn().commit().ok());  // another screen's commit point ends that lock
      auto& counts = other->declare({"TEST", "COUNT"}, db::Sql("UPDATE TMAE SET MaeCnt = 5 WHERE MaeCod = 1"),
                                    db::Write::Yes, {});
      ASSERT_TRUE(counts.execute().ok());
      ASSERT_TRUE(other->commit().ok());
      if (held) holdRows(*other, row(1));
      typeInto(s, "MaeDes", "nuevo");
      typeInto(s, "MaeObs", "nota");
      s.doEnter();
      if (held) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
        EXPECT_EQ(s.field("MaeCod").integer(), 1);
        EXPECT_EQ(s.field("MaeDes").trimmed(), "nuevo");
        EXPECT_EQ(s.field("MaeObs").trimmed(), "nota");
        EXPECT_EQ(s.mode(), Mode::Update);
        EXPECT_EQ(&s.currentLevel(), &s.header());
        EXPECT_NE(s.focused(), &s.field("MaeCod"));
        ASSERT_TRUE(other->commit().ok());
        EXPECT_EQ(count("TMAE", "MaeCod = 1 AND MaeDes = 'UNO' AND MaeObs = ''"), 1);
        dialogs.clear();
        s.doEnter();
      }
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_TRUE(heldElsewhere(*other, row(1)));
      ASSERT_TRUE(s.leaveGrid());
    });
    EXPECT_EQ(count("TMAE", "MaeCod = 1 AND MaeDes LIKE 'nuevo%' AND MaeObs LIKE 'nota%' AND MaeCnt = 5"), 1);
  }
}

// Saved again and again, a record's statements are prepared once (the first save prepares
// the update and what takes the write lock), and each save, its transaction's start and its
// commit point (the driver's end-transaction call) included, sends no statement unprepared.
TEST_P(EngineTest, SavesPrepareTheirStatementsOnceAndCommitThroughTheDriver) {
  master(1, "UNO");
  std::uint64_t prepared = 0;
  open([&](Tmaes& s) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const db::Connection::Activity before = conn().activity();
      s.focus(s.field("MaeDes"));
      typeInto(s, "MaeDes", "nombre " + std::to_string(i));
      s.doEnter();
      const std::uint64_t ended = conn().activity().endTransactionCalls;
      ASSERT_TRUE(s.leaveGrid());  // the commit point
      EXPECT_EQ(conn().activity().endTransactionCalls, ended + 1);
      EXPECT_EQ(conn().activity().runDirectly, before.runDirectly) << "a statement sent unprepared";
      if (i == 0) prepared = conn().activity().prepared;
    }
    EXPECT_EQ(conn().activity().prepared, prepared) << "prepared again";
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(count("TMAE", "MaeCod = 1 AND MaeDes LIKE 'nombre 2%'"), 1);
}

TEST_P(EngineTest, ADeleteTheDatabaseRefusesGoesBackToItsSavepointAndLeavesEveryRow) {
  master(1, "UNO", {1, 2, 3});
  if (db().backend() == db::Backend::Sqlite) {
    db().exec("CREATE TRIGGER TMAE_KEEP BEFORE DELETE ON TMAE BEGIN SELECT RAISE(ABORT, 'guardado'); END");
  } else {
    db().exec("CREATE FUNCTION tmae_keep() RETURNS trigger LANGUAGE plpgsql AS "
              "$$ BEGIN RAISE EXCEPTION 'guardado'; END $$");
    db().exec("CREATE TRIGGER tmae_keep BEFORE DELETE ON TMAE FOR EACH ROW EXECUTE FUNCTION tmae_keep()");
  }
  open([&](Tmaes& s) {
    dialogs.answer(true);
    s.doDelete();  // the lines go first, then the header is refused
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Eliminar toda la información en Maestro ?"});
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("MaeCod").integer(), 1);
    EXPECT_EQ(count("TDET"), 3) << "the lines are back at once";
    EXPECT_EQ(s.lines().grid->rowCount(), 4);
    EXPECT_EQ(db().reporter().errors.size() + db().reporter().fatals.size(), 1u) << "the database's refusal is told";
  });
  EXPECT_EQ(count("TMAE"), 1);
  EXPECT_EQ(count("TDET"), 3);
}

TEST_P(EngineTest, ADeleteCheckRefusesAndLeavesEveryRow) {
  master(1, "UNO", {1, 2});
  db().exec("INSERT INTO TREF (RefMae) VALUES (1)");
  open([&](Tmaes& s) {
    expectRefused(s, " Referencia ");
    EXPECT_EQ(count("TDET"), 2);
  });
  EXPECT_EQ(count("TMAE"), 1);
}

// A header with lines, deleted: first declined, then confirmed; the lines and the header go
// together, committed at once, the next record shown and every other row left.
TEST_P(EngineTest, ACascadeDeleteTakesTheLinesAndTheHeaderCommittedAtOnce) {
  master(1, "UNO", {1, 2, 3});
  master(2, "DOS", {1});
  auto other = db().second();
  auto seen = [&](const std::string& sql) { return db().scalar(*other, sql); };
  open([&](Tmaes& s) {
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Eliminar toda la información en Maestro ?"});
    EXPECT_EQ(s.field("MaeCod").integer(), 1);
    EXPECT_EQ(count("TDET", "DetMae = 1"), 3);
    EXPECT_EQ(s.afterTrns, 0);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(seen("SELECT COUNT(*) FROM TMAE WHERE MaeCod = 1"), 0);
    EXPECT_EQ(seen("SELECT COUNT(*) FROM TDET WHERE DetMae = 1"), 0);
    EXPECT_EQ(s.afterTrns, 1);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("MaeCod").integer(), 2);
    EXPECT_EQ(s.lines().grid->rowCount(), 2);  // its line and the empty row
  });
  EXPECT_EQ(count("TMAE"), 1);
  EXPECT_EQ(count("TDET", "DetMae = 2 AND DetNro = 1"), 1);
  EXPECT_EQ(count("TDET"), 1);
}

// A grid row deleted: first declined, then confirmed; that row alone goes, pending until
// the focus returns to the header, where it is committed.
TEST_P(EngineTest, AGridRowDeleteTakesThatRowAtTheNextCommitPoint) {
  master(1, "UNO", {1, 2, 3});
  master(2, "DOS", {2});
  auto other = db().second();
  auto seen = [&] { return db().scalar(*other, "SELECT COUNT(*) FROM TDET WHERE DetMae = 1"); };
  open([&](Tmaes& s) {
    ASSERT_TRUE(s.enterGrid(s.lines(), 0));
    s.moveRow(1);
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(s.lines().grid->rowCount(), 4);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.lines().grid->rowCount(), 3);
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_EQ(s.field("DetNro").integer(), 3);
    EXPECT_TRUE(s.afterWrite());
    EXPECT_EQ(seen(), 3);
    ASSERT_TRUE(s.leaveGrid());
    EXPECT_EQ(seen(), 2);
    EXPECT_EQ(s.afterTrns, 1);
  });
  EXPECT_EQ(count("TDET", "DetMae = 1 AND DetNro IN (1, 3)"), 2);
  EXPECT_EQ(count("TDET", "DetMae = 2 AND DetNro = 2"), 1);
  EXPECT_EQ(count("TMAE"), 2);
}

// Every road out of a field validates it, and a refusal keeps the focus there.
TEST_P(EngineTest, EveryRoadOutOfAFieldValidatesIt) {
  struct Road {
    const char* name;
    std::function<void(Tmaes&)> leave;
  };
  const Road roads[] = {
      {"Tab", [](Tmaes& s) { s.tab(); }},
      {"Enter", [](Tmaes& s) { s.key(runtime::Key::Enter); }},
      {"a click on the next field", [](Tmaes& s) { s.focus(s.field("MaeObs")); }},
      {"confirm", [](Tmaes& s) { s.doEnter(); }},
      {"a click in the grid", [](Tmaes& s) { s.enterGrid(s.lines()); }},
      {"a click on the next page's tab", [](Tmaes& s) { s.pageChosen("Notas"); }},
  };
  master(1, "UNO", {1});
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    open([&](Tmaes& s) {
      typeInto(s, "MaeDes", "malo");
      dialogs.clear();
      road.leave(s);
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{kBadName});
      EXPECT_EQ(s.focused(), &s.field("MaeDes"));
      EXPECT_EQ(s.shownPage(), "Datos");
      EXPECT_FALSE(s.currentLevel().isChild());
      EXPECT_FALSE(s.afterWrite());
      dialogs.clear();
      typeInto(s, "MaeDes", "bueno");
      road.leave(s);
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_NE(s.focused(), &s.field("MaeDes"));
      dialogs.answer(true);  // the discard question on closing
    });
  }
  EXPECT_EQ(count("TMAE", "MaeDes LIKE 'malo%'"), 0);
}

// A refusal is about the field that refuses: while its box is up, that field is what the
// box is about, on its page, wherever the cursor was; afterwards the cursor is there.
TEST_P(EngineTest, ABoxIsAboutTheFieldThatRefuses) {
  master(1, "UNO");
  open([&](Tmaes& s) {
    typeKey(s, "1");
    typeInto(s, "MaeObs", "x");
    s.focus(s.field("MaeDes"));  // back: the note is validated again on the way on
    const runtime::Field* about = nullptr;
    std::string page;
    dialogs.clear();
    dialogs.onMessage = [&](std::string_view) {
      about = s.subject();
      page = s.shownPage();
    };
    s.doEnter();
    dialogs.onMessage = {};
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kBadNote});
    EXPECT_EQ(about, &s.field("MaeObs"));
    EXPECT_EQ(page, "Notas");
    EXPECT_EQ(s.focused(), &s.field("MaeObs"));
    EXPECT_EQ(s.subject(), s.focused());  // the step over, the box would be about the cursor's
    dialogs.answer(true);
  });
  EXPECT_EQ(count("TMAE", "MaeDes = 'UNO' AND MaeObs = ''"), 1);
}

// Back on a header field after the header was written (its commit point reading the record
// again as stored), a change typed where the cursor stands and Tab go on to the next stop,
// as from any field: the key is not read again and no discard question comes.
TEST_P(EngineTest, AChangeAfterTheCommitPointUnderTheCursorGoesOnWithoutAQuestion) {
  struct Road {
    const char* name;
    std::function<void(Tmaes&)> back;
    const char* field;  // where the cursor then stands, and the change is typed
    const char* next;   // where Tab takes it
  };
  const Road roads[] = {
      {"the next page's tab", [](Tmaes& s) { s.pageChosen("Notas"); }, "MaeObs", "DetNro"},
      {"a click on a field", [](Tmaes& s) { s.focus(s.field("MaeDes")); }, "MaeDes", "MaeObs"},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    db().exec("DELETE FROM TMAE");
    master(1, "UNO");
    open([&](Tmaes& s) {
      s.showsStored = true;
      typeKey(s, "1");
      s.doEnter();  // written on the way into the lines
      ASSERT_TRUE(s.currentLevel().isChild());
      road.back(s);
      ASSERT_EQ(s.focused(), &s.field(road.field));
      EXPECT_EQ(s.afterTrns, 1);
      dialogs.clear();
      ASSERT_TRUE(s.type(s.field(road.field), "otro"));
      s.tab();
      EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
      EXPECT_EQ(s.focused(), &s.field(road.next));
      if (!s.currentLevel().isChild()) s.doEnter();
      ASSERT_TRUE(s.leaveGrid());
    });
    EXPECT_EQ(count("TMAE", std::string(road.field) + " LIKE 'otro%'"), 1);
  }
}

TEST_P(EngineTest, WritesArePendingUntilTheCommitPointThenAfterTrnRunsOnce) {
  auto other = db().second();
  auto seen = [&](const char* table) { return db().scalar(*other, std::string("SELECT COUNT(*) FROM ") + table); };
  open([&](Tmaes& s) {
    typeKey(s, "7");
    EXPECT_EQ(s.mode(), Mode::Insert);
    typeInto(s, "MaeDes", "siete");
    s.doEnter();  // the header is written on the way into its lines
    ASSERT_TRUE(s.currentLevel().isChild());
    EXPECT_TRUE(s.afterWrite());
    EXPECT_EQ(s.writeMode(), Mode::Insert);
    typeInto(s, "DetNro", "1");
    typeInto(s, "DetCan", "4");
    s.tab();
    EXPECT_TRUE(s.afterWrite());
    EXPECT_EQ(s.afterTrns, 0);
    EXPECT_EQ(seen("TMAE"), 0);
    EXPECT_EQ(seen("TDET"), 0);
    ASSERT_TRUE(s.leaveGrid());
    EXPECT_FALSE(s.afterWrite());
    EXPECT_EQ(s.afterTrns, 1);
    EXPECT_EQ(seen("TMAE"), 1);
    EXPECT_EQ(seen("TDET"), 1);
    // After an insert the header starts the next new record.
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("MaeCod").integer(), 0);
  });
  EXPECT_EQ(count("TDET", "DetMae = 7 AND DetNro = 1 AND DetCan = 4"), 1);
}

// A code refused for naming no row leaves the text beside it as it showed; a load of a
// code that names none shows none; the code mended, its own text again.
TEST_P(EngineTest, ARefusedCodeKeepsTheTextBesideIt) {
  db().exec("INSERT INTO TGRU (GruCod, GruNom) VALUES (1, 'UNO'), (2, 'DOS')");
  db().exec("INSERT INTO TREFE (RefCod, RefGru) VALUES (1, 1), (2, 99)");
  ScreenTest::open<Trefes>("trefes", [&](Trefes& s) {
    typeKey(s, "1");
    EXPECT_EQ(s.field("GruNom").trimmed(), "UNO");
    typeInto(s, "RefGru", "99");
    dialogs.clear();
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No existe \"Grupo\".."});
    EXPECT_EQ(s.focused(), &s.field("RefGru"));
    EXPECT_EQ(s.field("RefGru").integer(), 99);
    EXPECT_EQ(s.field("GruNom").trimmed(), "UNO") << "the text beside it keeps what it showed";
    // Refused again, on confirming: still as it showed.
    dialogs.clear();
    s.doEnter();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No existe \"Grupo\".."});
    EXPECT_EQ(s.field("GruNom").trimmed(), "UNO");
    typeInto(s, "RefGru", "2");
    dialogs.clear();
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("GruNom").trimmed(), "DOS");
    s.doEnter();
    // A stored code that names no group shows no group's name.
    typeKey(s, "2");
    EXPECT_EQ(s.field("RefGru").integer(), 99);
    EXPECT_EQ(s.field("GruNom").trimmed(), "");
  });
  EXPECT_EQ(count("TREFE", "RefCod = 1 AND RefGru = 2"), 1);
}

// A minus typed under a picture without a sign is no value of the field: refused as it is
// typed, a key's too, with "Valor inválido", the value and the cursor staying; a negative
// value stored so by another program stands, and is confirmed as it stands.
TEST_P(EngineTest, AMinusTypedUnderAPictureWithoutASignIsRefusedAsItIsTyped) {
  db().exec("INSERT INTO TGRU (GruCod, GruNom) VALUES (1, 'UNO'), (-3, 'MENOS')");
  db().exec("INSERT INTO TREFE (RefCod, RefGru, RefPct) VALUES (2, 1, -5)");
  ScreenTest::open<Trefes>("trefes", [&](Trefes& s) {
    struct Case {
      const char* field;
      const char* typed;
    };
    for (const Case& c : {Case{"RefCod", "-6"}, Case{"RefGru", "-3"}, Case{"RefPct", "-0.5"}}) {
      SCOPED_TRACE(c.typed);
      if (std::string(c.field) != "RefCod") typeKey(s, "1");
      runtime::Field& f = s.field(c.field);
      s.focus(f);
      const db::Value before = f.value();
      dialogs.clear();
      EXPECT_FALSE(s.type(f, c.typed));
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Valor inválido"});
      EXPECT_EQ(f.value(), before);
      EXPECT_EQ(s.focused(), &f);
      typeInto(s, c.field, "1");
    }
    dialogs.clear();
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    // Stored by another program: shown, and confirmed as it stands.
    typeKey(s, "2");
    EXPECT_EQ(s.field("RefPct").decimal(), db::Decimal(-5));
    typeInto(s, "RefGru", "1");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(count("TREFE", "RefCod = 1 AND RefGru = 1 AND RefPct = 1"), 1);
  EXPECT_EQ(count("TREFE", "RefCod = 2 AND RefPct = -5"), 1);
  EXPECT_EQ(count("TREFE", "RefPct < 0 AND RefCod <> 2"), 0);
  EXPECT_EQ(count("TREFE", "RefCod < 0"), 0);
}

// Where a field is declared to take a minus, it is typed as any digit is and its rules say
// what the value gets: a key is read first (insert mode) and then refused by its range, a
// named code is looked up and then refused by its range, the cursor kept there and nothing
// written; a field without a rule stores it.
TEST_P(EngineTest, AMinusDeclaredTakenIsTypedAndItsRulesSayWhatItGets) {
  db().exec("INSERT INTO TGRU (GruCod, GruNom) VALUES (1, 'UNO'), (-3, 'MENOS')");
  struct Case {
    const char* field;
    const char* typed;
    const char* told;  // nullptr: taken
  } cases[] = {
      {"RefCod", "-6", "Campo Código fuera de rango"},
      {"RefGru", "-4", "No existe \"Grupo\".."},
      {"RefGru", "-3", "Campo Grupo fuera de rango"},
      {"RefPct", "-0.5", nullptr},
  };
  ScreenTest::open<Trefes>("tsignos", [&](Trefes& s) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      if (std::string(c.field) != "RefCod") typeKey(s, "1");
      runtime::Field& f = s.field(c.field);
      s.focus(f);
      dialogs.clear();
      EXPECT_TRUE(s.type(f, c.typed));
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      s.doEnter();
      if (!c.told) {
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        continue;
      }
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.told});
      EXPECT_EQ(s.focused(), &f);
      EXPECT_EQ(f.text(), c.typed);
      EXPECT_EQ(s.mode(), Mode::Insert);
      typeInto(s, c.field, "1");
    }
  });
  EXPECT_EQ(count("TREFE", "RefCod = 1 AND RefPct = -0.5"), 1);
  EXPECT_EQ(count("TREFE"), 1);
}

// A grid row held by another workstation while the header is written: SQLite's one write
// lock cannot have both.
class EngineElsewhere : public EngineTest {};

TEST_P(EngineElsewhere, AGridRowHeldElsewhereIsRefusedAtItsKeyAndStaysAsStored) {
  master(1, "UNO", {1, 2});
  auto other = db().second();
  holdRows(*other, "SELECT DetNro FROM TDET WHERE DetMae = 1 AND DetNro = 2");
  open([&](Tmaes& s) {
    ASSERT_TRUE(s.enterGrid(s.lines()));
    typeInto(s, "DetNro", "2");
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    EXPECT_EQ(s.focused(), &s.field("DetNro"));
    typeInto(s, "DetCan", "9");
    s.tab();
    ASSERT_TRUE(other->commit().ok());
    s.key(runtime::Key::Esc);
  });
  EXPECT_EQ(count("TDET", "DetCan = 9"), 0);
}

QUORVEL_ON_BACKENDS(EngineTest);
QUORVEL_ON_POSTGRES(EngineElsewhere);

}  // namespace
