// Departments (added only), countries, zones (text keys), lines of business and account
// statuses, and the screens fixed to one code.
#include "tests/geography/fixture.h"
#include "tests/support/held.h"

namespace geotest {
namespace {

class Codes : public GeographyTest {};

TEST_P(Codes, DepartmentRecordOnlyAddsDepartments) {
  db().exec("INSERT INTO DEPART (Cod_dep, Des_dep, DepMTSS) VALUES (4, 'CANELONES', 3)");
  db().exec("INSERT INTO DEPART (Cod_dep, Des_dep, DepMTSS) VALUES (12, 'MONTEVIDEO', 10)");
  std::int64_t code = 0;
  std::string mode = "INS";
  // Plays the department list that doSelect opens further down: it hands back 12 as the chosen
  // code. It has to be scripted before the record screen opens, because the select runs inside
  // that screen's own handler.
  host.expect("wseldpto", [](runtime::Screen& l) {
    l.param(0) = std::int64_t{12};
    l.markChosen();
    l.close();
  });
  open("tpdep", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(runtime::statusBar().mode(), " Insertar");
    EXPECT_EQ(s.field("Cod_dep").integer(), 0);
    // An existing code is shown and refused; the cursor stays on it.
    typeKey(s, "12");
    EXPECT_EQ(dialogs.lastMessage(), "Ya existe el registro");
    EXPECT_EQ(s.field("Des_dep").trimmed(), "MONTEVIDEO");
    EXPECT_EQ(s.field("DepMTSS").integer(), 10);
    EXPECT_EQ(s.focused(), &s.field("Cod_dep"));
    EXPECT_EQ(s.mode(), Mode::Insert);
    // A free code after the refused one: the description shown for 12 must be cleared, or it would
    // be saved under 7.
    typeKey(s, "7");
    EXPECT_EQ(s.field("Des_dep").trimmed(), "");
    typeInto(s, "Des_dep", "florida");
    s.doEnter();
    // A save leaves a blank record with code 0, ready for the next department. Code 0 itself is
    // not accepted, so the second Enter only gives a message.
    EXPECT_EQ(s.field("Cod_dep").integer(), 0);
    EXPECT_EQ(s.mode(), Mode::Insert);
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "El código debe ser mayor que cero");
    // Reached by a move or chosen in the list, a department is only looked at.
    struct Step {
      // Pointers to members let one loop run the three actions. With 4, 7 and 12 in the table,
      // first gives 4 and last gives 12.
      void (MaintenanceScreen::*run)();
      std::int64_t key;
    } steps[] = {{&MaintenanceScreen::doFirst, 4}, {&MaintenanceScreen::doSelect, 12},
                 {&MaintenanceScreen::doLast, 12}};
    for (const auto& step : steps) {
      // The refusal has the same text each time, so an old message would hide a step that gave
      // none.
      dialogs.clear();
      (s.*step.run)();
      EXPECT_EQ(s.field("Cod_dep").integer(), step.key);
      EXPECT_EQ(s.mode(), Mode::Insert);
      // Changes a field of an existing row. The mode is still Insert, so Enter must refuse the
      // code instead of updating the row.
      typeInto(s, "DepMTSS", "99");
      s.doEnter();
      EXPECT_EQ(dialogs.lastMessage(), "Ya existe el registro");
      EXPECT_EQ(s.mode(), Mode::Insert);
    }
    dialogs.clear();
    // Delete does nothing on this screen: it neither asks nor complains, and the cursor goes to
    // the code.
    s.doDelete();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.focused(), &s.field("Cod_dep"));
  }, {&code, &mode});
  // The caller's variables come back as passed, although the screen went through several codes.
  EXPECT_EQ(code, 0);
  EXPECT_EQ(mode, "INS");
  // The two rows inserted above and the new 7. The tries with 99 left no trace.
  EXPECT_EQ(count("DEPART"), 3);
  EXPECT_EQ(count("DEPART", "Cod_dep = 7 AND Des_dep = 'FLORIDA' AND DepMTSS = 0"), 1);
  EXPECT_EQ(count("DEPART", "DepMTSS = 99"), 0);
}

TEST_P(Codes, CountryRecordOnAnyCode) {
  db().exec("INSERT INTO PAISES (Cod_pais, Des_pais, PaiMTSS, PaisSufijo) VALUES (20, 'PERU', 604, 'PE')");
  // Opened on 0 the screen is not tied to a code: it starts on the one row there is, 20, and lets
  // the key be changed. The caller still gets 0 back.
  EXPECT_EQ(openOn<std::int64_t>("tppais", 0, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Cod_pais").integer(), 20);
    // 0 can open the screen but is no country code, so typing it is refused and the cursor stays
    // on the key.
    typeKey(s, "0");
    EXPECT_EQ(dialogs.lastMessage(), "Campo País fuera de rango");
    EXPECT_EQ(s.focused(), &s.field("Cod_pais"));
    typeKey(s, "858");
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Des_pais").trimmed(), "");
    typeInto(s, "Des_pais", "uruguay");
    typeInto(s, "PaiMTSS", "858");
    // The suffix is stored as typed, "uy", while the description is turned into capitals.
    typeInto(s, "PaisSufijo", "uy");
    s.doEnter();
    EXPECT_EQ(s.mode(), Mode::Insert);
  }), 0);
  EXPECT_EQ(count("PAISES", "Cod_pais = 858 AND Des_pais = 'URUGUAY' AND PaisSufijo = 'uy'"), 1);
}

// Zone codes are texts: character-code order, blanks first, a blank code is a code.
TEST_P(Codes, ZonesMoveInCharacterCodeOrder) {
  open("tzonas", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    // No key is typed: the blank one stands and is saved as a code of its own.
    typeInto(s, "ZonaDesc", "sin codigo");
    typeInto(s, "ZonaAbscis", "Este");
    s.doEnter();
  });
  EXPECT_EQ(count("ZONAS", "ZonaCod = '' AND ZonaDesc = 'SIN CODIGO' AND ZonaAbscis = 'Este'"), 1);
  // Inserted out of key order, so that moving in insertion order would fail the steps below.
  for (const char* code : {"9", "10", "A", "AB", " B"})
    db().exec(std::string("INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES ('") + code + "', 'Z')");
  open("tzonas", [&](MaintenanceScreen& s) {
    auto key = [&] { return s.field("ZonaCod").str(); };
    // The field pads its text to four characters, so the blank code reads as four blanks.
    EXPECT_EQ(key(), "    ");
    // A blank sorts before digits and digits before capitals, compared one character at a time:
    // "10" precedes "9" because '1' is below '9', and "A" precedes "AB". A next on the last code
    // stays there, as the repeated "AB" shows.
    struct Step {
      void (MaintenanceScreen::*move)();
      const char* key;
    } steps[] = {
        {&MaintenanceScreen::doNext, " B  "},     {&MaintenanceScreen::doNext, "10  "},
        {&MaintenanceScreen::doNext, "9   "},     {&MaintenanceScreen::doNext, "A   "},
        {&MaintenanceScreen::doNext, "AB  "},     {&MaintenanceScreen::doNext, "AB  "},
        {&MaintenanceScreen::doPrevious, "A   "}, {&MaintenanceScreen::doFirst, "    "},
        {&MaintenanceScreen::doLast, "AB  "},
    };
    for (const auto& step : steps) {
      (s.*step.move)();
      EXPECT_EQ(key(), step.key);
    }
    // Typed in small letters, the key is turned into capitals and finds the existing AB.
    typeKey(s, "ab");
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(key(), "AB  ");
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// PostgreSQL's own collation.
class CodesOnPostgres : public Codes {};

// Asks the server's catalog, which holds names written without quotes in lower case: hence 'zonas'
// and 'zonacod'.
TEST_P(CodesOnPostgres, ZoneKeyIsOrderedByCharacterCodeOnPostgres) {
  // Whatever the server's collation, the key column carries its own.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM information_schema.columns WHERE "
                        "table_schema = current_schema() AND table_name = 'zonas' AND "
                        "column_name = 'zonacod' AND collation_name = 'C'"),
            1);
}

TEST_P(Codes, LineOfBusinessZeroIsAnOrdinaryCode) {
  open("tramos", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    // Enter on the untouched record saves code 0 with a blank description, where the department
    // screen refuses 0.
    s.doEnter();
    typeKey(s, "5");
    typeInto(s, "Des_ramo", "quinto");
    s.doEnter();
    typeKey(s, "0");
    EXPECT_EQ(s.mode(), Mode::Update);
    // The delete asks first, so the Yes must be waiting before it is called.
    dialogs.answer(true);
    s.doDelete();
    // After a delete the screen shows a row that remains, here 5. When that one goes too, nothing
    // is left and the screen returns to a blank insert on 0.
    EXPECT_EQ(s.field("Cod_ramo").integer(), 5);
    dialogs.answer(true);
    s.doDelete();  // the highest: code 0 with a blank description
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_ramo").integer(), 0);
  });
  EXPECT_EQ(count("RAMOS"), 0);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Codes, AccountStatusRangeAndSelect) {
  db().exec("INSERT INTO CUESTT (CueSCod, CueSDet) VALUES (2, 'AL DIA')");
  db().exec("INSERT INTO CUESTT (CueSCod, CueSDet) VALUES (6, 'MOROSO')");
  open("tcuestt", [&](MaintenanceScreen& s) {
    // A code out of range brings up no row: the description stays blank and the cursor stays on
    // the key.
    typeKey(s, "-5");
    EXPECT_EQ(dialogs.lastMessage(), "Campo Código de Status de Cuenta fuera de rango");
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("CueSDet").trimmed(), "");
    EXPECT_EQ(s.focused(), &s.field("CueSCod"));
    typeKey(s, "6");
    typeInto(s, "CueSDet", "perdido");
    // Left without a choice: the record stays as it was, the change kept, no question.
    s.doSelect();
    EXPECT_EQ(s.field("CueSDet").trimmed(), "PERDIDO");
    EXPECT_TRUE(s.field("CueSDet").changed());
    EXPECT_EQ(dialogs.questions.size(), 0u);
  });
  // The changed text was never entered, so closing the screen drops it.
  EXPECT_EQ(count("CUESTT", "CueSDet = 'PERDIDO'"), 0);
}

// Opened on a code other than 0: the screen works on that code alone.
struct FixedCase {
  const char* screen;
  const char* row;  // the existing code's row
  // One code with a row, the next one up without a row but within range, and a negative one that
  // fails the range check.
  std::int64_t existing, missing, belowRange;
  // Both serve as field name on the screen and as column name in the SQL built below.
  const char* key;
  const char* name;
  const char* table;
  const char* rangeMessage;
};

const FixedCase kFixed[] = {
    {"tploc", "INSERT INTO LOCALI (Cod_loc, Des_loc, LocMTSS) VALUES (1905, 'ARTIGAS', 2)", 1905,
     1906, -1, "Cod_loc", "Des_loc", "LOCALI", "Campo Localidad fuera de rango"},
    {"tppais", "INSERT INTO PAISES (Cod_pais, Des_pais, PaiMTSS, PaisSufijo) VALUES (20, 'PERU', 604, 'PE')",
     20, 21, -3, "Cod_pais", "Des_pais", "PAISES", "Campo País fuera de rango"},
    {"tramos", "INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (7, 'FERRETERIA')", 7, 8, -1,
     "Cod_ramo", "Des_ramo", "RAMOS", "Campo Ramo fuera de rango"},
};

TEST_P(Codes, FixedKeyWorksOnTheGivenCodeAlone) {
  for (const auto& c : kFixed) {
    SCOPED_TRACE(c.screen);
    db().exec(c.row);
    EXPECT_EQ(openOn<std::int64_t>(c.screen, c.existing, [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.mode(), Mode::Update);
      EXPECT_EQ(s.field(c.key).integer(), c.existing);
      EXPECT_FALSE(s.field(c.key).enterable());
      // The key cannot be entered, so the cursor starts on the name.
      EXPECT_EQ(s.focused(), &s.field(c.name));
      s.focus(s.field(c.key));  // a click on the key passes on
      EXPECT_EQ(s.focused(), &s.field(c.name));
      s.doFirst();
      s.doLast();
      EXPECT_EQ(s.field(c.key).integer(), c.existing);
    }), c.existing);
    EXPECT_EQ(openOn<std::int64_t>(c.screen, c.missing, [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.field(c.key).integer(), c.missing);
      typeInto(s, c.name, "nuevo");
      s.doEnter();
      EXPECT_EQ(s.field(c.key).integer(), c.missing);
      // The screen stays on the code just added, now to update it; the country screen opened on 0
      // goes back to Insert after a save.
      EXPECT_EQ(s.mode(), Mode::Update);
    }), c.missing);
    EXPECT_EQ(count(c.table, std::string(c.key) + " = " + std::to_string(c.missing) + " AND " +
                                 c.name + " = 'NUEVO'"),
              1);
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Codes, FixedKeyThatFailsItsValidationClosesTheScreen) {
  // A connection of its own plays the other workstation, so that its lock stands in the way of the
  // screen's.
  auto other = db().second();
  // Set only if a screen is actually shown, which must not happen in any round.
  bool shown = false;
  for (const auto& c : kFixed) {
    SCOPED_TRACE(c.screen);
    db().exec(c.row);
    host.expect(c.screen, [&](runtime::Screen&) { shown = true; });
    std::int64_t code = c.belowRange;
    // The call succeeds even though the screen closes at once; the message and the unset flag tell
    // the failure.
    ASSERT_TRUE(runtime::call(c.screen, {&code}));
    EXPECT_EQ(dialogs.lastMessage(), c.rangeMessage);
    // Held by another workstation.
    testsupport::holdRows(*other, std::string("SELECT ") + c.key + " FROM " + c.table + " WHERE " + c.key + " = " + std::to_string(c.existing));
    // This code is within range and has its row, so only the lock can stop the screen.
    code = c.existing;
    ASSERT_TRUE(runtime::call(c.screen, {&code}));
    EXPECT_EQ(dialogs.lastMessage(), "Registro reservado por otro");
    EXPECT_EQ(code, c.existing);
    // Ends the hold on the row before the next table's turn.
    ASSERT_TRUE(other->commit().ok());
    EXPECT_FALSE(shown);
    dialogs.clear();
  }
}

// The tests above run only for suites instantiated here. CodesOnPostgres is a suite of its own:
// deriving from Codes shares the fixture but does not repeat its tests.
QUORVEL_ON_BACKENDS(Codes);
QUORVEL_ON_POSTGRES(CodesOnPostgres);

}  // namespace
}  // namespace geotest
