// The payment-term profile screen: header, instalment lines, the 100 per cent rule, the
// instalment count, third-party modes, the delete checks and the cascade.
#include "frame/startup/startup.h"
#include "tests/commercial/fixture.h"

namespace commercialtest {
namespace {

using runtime::Key;

// Shown whenever the lines are left while their percentages do not add up to exactly 100, an empty
// grid included.
constexpr const char* kMustSum = "Los Porcentajes Deben Sumar 100";

// The screen works on two tables: PERFIL holds the profile's header and PLAZOS its lines, one for
// each number of days. Most tests type the header, go down into the grid, and then check that
// leaving the grid is what applies the 100 per cent rule, counts the instalments and commits.
class Profiles : public CommercialTest {
 protected:
  // Mode 1 has type A and mode 3 type T, the third-party type. The type decides whether Cuotas is
  // typed by the user or counted from the lines.
  void prepare() override {
    CommercialTest::prepare();
    mode(1, "CONTADO", "A");
    mode(3, "TERCEROS", "T");
  }
  // Reads the count from the table, not from the screen, since the two may differ while lines are
  // being typed.
  std::int64_t instalments(int code) {
    return scalar("SELECT MPagCuot FROM PERFIL WHERE PlazCod = " + std::to_string(code));
  }
  std::int64_t profiles() { return scalar("SELECT COUNT(*) FROM PERFIL"); }
};

TEST_P(Profiles, NewProfileTakesTheDefaultsAndCuotasIsTypedOnlyForThirdParties) {
  open("tkplazo", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    const std::pair<const char*, const char*> defaults[] = {
        {"PlazTip", "F"}, {"PlazDesc", ""}, {"MPagDesc", ""}, {"MPagTipo", "A"}, {"MPagAbre", "S"},
        {"MPagVenc", "S"}, {"PlazDesFvs", "S"}, {"PlazLunes", ""}, {"PlazVierne", ""}, {"PlazObs", ""}};
    for (auto [name, value] : defaults) EXPECT_EQ(s.field(name).trimmed(), value) << name;
    EXPECT_EQ(s.field("MPagCuot").integer(), 0);
    EXPECT_EQ(s.field("PlazBoniPc").decimal(), db::Decimal(0));

    // No profile 5 exists, so typing its code keeps the screen in insert mode; an existing code
    // would switch it to update.
    enterValue(s, "PlazCod", "5", "PlazDesc");
    EXPECT_EQ(s.mode(), Mode::Insert);
    typeInto(s, "MPagCod", "3");
    // Moving on past the mode field validates it, and only then are the type and description
    // fetched and Cuotas opened or closed. The same step is repeated for mode 1 below.
    s.focus(s.field("PlazLunes"));
    EXPECT_EQ(s.field("MPagTipo").trimmed(), "T");
    EXPECT_EQ(s.field("MPagDesc").trimmed(), "TERCEROS");
    EXPECT_TRUE(s.field("MPagCuot").enterable());
    typeInto(s, "MPagCod", "1");
    s.focus(s.field("PlazVierne"));
    EXPECT_FALSE(s.field("MPagCuot").enterable());
    s.tab();  // over the mode's display fields and Cuotas
    EXPECT_EQ(s.focused()->name(), "PlazDesFvs");

    // Payment mode 0 passes only when it exists.
    typeInto(s, "MPagCod", "0");
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "No existe \"kMPag\"..");
    EXPECT_EQ(s.focused(), &s.field("MPagCod"));
    // The refused mode also stops the header from being written, so the cursor has not gone down
    // to the lines.
    EXPECT_FALSE(s.currentLevel().isChild());

    enterValue(s, "PlazCod", "-1", "PlazDesc");
    EXPECT_EQ(dialogs.lastMessage(), "Campo Perfil de Vencimientos fuera de rango");
    EXPECT_EQ(s.focused(), &s.field("PlazCod"));
    EXPECT_EQ(s.mode(), Mode::Insert);
  });
  // Everything above was refused or never confirmed, so the table must still be empty.
  EXPECT_EQ(profiles(), 0);
}

// Each caption of the window, by the field that shows it (its label, or the heading over the
// group it begins), and the grid's headers, each in a column wide enough for it.
TEST_P(Profiles, EveryCaptionIsShownAndTheGridHeadersFitTheirColumns) {
  open("tkplazo", [&](MaintenanceScreen& s) {
    const std::pair<const char*, const char*> captions[] = {
        {"PlazCod", "Perfil de Vencimientos"},  {"PlazTip", "Tipo de Perfil Vencimientos"},
        {"MPagCod", "Modo de Pago"},            {"PlazLunes", "Días de Pago"},
        {"PlazLunes", " Lunes"},                {"PlazMartes", " Martes"},
        {"PlazMierco", " Miércoles"},           {"PlazJJueve", " Jueves"},
        {"PlazVierne", " Viernes"},             {"MPagTipo", "Modalidad de Pago"},
        {"MPagAbre", "Abre Documentos"},        {"MPagVenc", "Abre Vencimientos"},
        {"MPagCuot", "Cuotas"},                 {"PlazDesFvs", "Anula Promoc. Generales"},
        {"PlazBoniPc", "Aplica Intereses (TEA)"}, {"PlazBoniPc", "% Bonif."},
        {"PlazMoraPc", "% Mora mn"},            {"PlazMoraDo", "% Mora u$s"},
        {"PlazGracia", "Gracia"},               {"PlazObs", "Obs"},
    };
    for (auto [name, caption] : captions) {
      const runtime::Field& f = s.field(name);
      // A field can carry two captions. PlazLunes has its own label, Lunes, and the heading Días
      // de Pago over the group of weekdays, so either match is accepted.
      EXPECT_TRUE(f.labelText() == caption || f.place().heading == caption) << name << ": " << caption;
    }
    const runtime::Grid* grid = lines(s).grid;
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> headers;
    for (const auto& c : grid->columns()) {
      if (c.caption.empty()) continue;  // the profile's code, never shown
      headers.push_back(c.caption);
      // The window's font needs about six pixels a character (UTF-8 continuation bytes are
      // no characters).
      int characters = 0;
      // Counts the bytes that begin a character. The header Días de Plazo, with its outer spaces,
      // is 16 bytes but 15 characters, so its column must be at least 90 wide.
      for (unsigned char b : c.caption) characters += (b & 0xC0) != 0x80;
      EXPECT_GE(c.width, 6 * characters) << c.caption;
    }
    EXPECT_EQ(headers, (std::vector<std::string>{" Días de Plazo ", " % de Importe a Vencer "}));
  });
}

TEST_P(Profiles, ProfileAndLinesAreCommittedTogetherOnceTheySumToAHundred) {
  // A second connection sees only committed rows, so it shows when the profile really reaches the
  // database.
  auto other = db().second();
  open("tkplazo", [&](MaintenanceScreen& s) {
    enterValue(s, "PlazCod", "5", "PlazDesc");
    typeInto(s, "PlazDesc", "Treinta y sesenta");
    typeInto(s, "MPagCod", "1");
    s.doEnter();  // writes the header and enters the lines
    ASSERT_TRUE(s.currentLevel().isChild());
    // The one row is the empty row at the end, where the next line is typed; row counts in these
    // tests are the lines plus one.
    EXPECT_EQ(lines(s).grid->rowCount(), 1);

    // No line yet: Esc, a click on the header, Salir and the close box are all refused.
    EXPECT_FALSE(s.leaveGrid());
    s.focus(s.field("PlazDesc"));
    s.requestClose();
    EXPECT_FALSE(s.isClosed());
    EXPECT_TRUE(s.currentLevel().isChild());
    // One message for each attempt: leaving the grid, the click on the header and the request to
    // close.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>(3, kMustSum));

    // 20, 40 and 40 make 100, with one share due at day 0.
    typeLine(s, "0", "20");
    typeLine(s, "30", "40");
    typeLine(s, "60", "40");
    EXPECT_EQ(lines(s).grid->rowCount(), 4);
    EXPECT_EQ(s.field("MPagCuot").integer(), 0);  // the count shows when the lines are left
    // Header and lines are both written by now but pending, so the other connection sees neither.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PERFIL"), 0);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PLAZOS"), 0);

    // Leaving the grid checks the sum, stores the count and commits header and lines together.
    ASSERT_TRUE(s.leaveGrid());
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PLAZOS"), 3);
    // After a committed insert the header starts the next new profile.
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("PlazCod").integer(), 0);
    s.doNext();  // the profile just saved, in update mode, with its lines
    EXPECT_EQ(s.field("PlazCod").integer(), 5);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(lines(s).grid->rowCount(), 4);
  });
  other.reset();
  EXPECT_EQ(dialogs.messages.size(), 3u) << dialogs.lastMessage();
  EXPECT_EQ(storedDays(5), (std::vector<std::int64_t>{0, 30, 60}));
  // Day 0 is due at once and does not count, so the days 0, 30 and 60 make two instalments.
  EXPECT_EQ(instalments(5), 2);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PERFIL WHERE PlazDesc = 'Treinta y sesenta' AND PlazSabado = ''"), 1);
}

// The program closed from outside with the profile's lines pending. The main window's close
// box past a refusal keeps the program and the screen open with the rule's message, nothing
// committed, and once the profile is mended it closes them; the session's end closes the
// screen all the same, rolling back what the rule refused, and commits lines that keep it.
TEST_P(Profiles, ClosingTheProgramCommitsNothingPastTheRule) {
  auto other = db().second();
  struct Case {
    const char* road;
    // A lone 50 breaks the rule; 50 and 50 keep it.
    std::vector<const char*> percentages;  // the lines' own, 30 days apart
    bool closes;
    // The first case ends with 2 because the script adds the missing half before closing again.
    std::int64_t stored;  // lines committed once the screen is gone
  } cases[] = {{"close box", {"50"}, false, 2},
               {"session end", {"50"}, true, 0},
               {"session end, rule kept", {"50", "50"}, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    dialogs.clear();
    open("tkplazo", [&](MaintenanceScreen& s) {
      enterValue(s, "PlazCod", "5", "PlazDesc");
      typeInto(s, "MPagCod", "1");
      s.doEnter();
      int days = 0;
      // The days are raised before each use, so the lines fall on 30 and 60.
      for (const char* p : c.percentages) typeLine(s, std::to_string(days += 30), p);
      // Set to running so that the test can see whether the closing road stops the loop.
      runtime::setEventLoopRunning(true);
      if (std::string(c.road) == "close box") frame::shutdownHandler();
      else frame::endSession();
      runtime::setDialogs(&dialogs);
      EXPECT_EQ(s.isClosed(), c.closes);
      EXPECT_EQ(runtime::eventLoopRunning(), !c.closes);
      EXPECT_EQ(dialogs.messages, c.closes ? std::vector<std::string>{} : std::vector<std::string>{kMustSum});
      // The screen is gone in these cases; the steps below belong only to the close that was
      // refused.
      if (c.closes) return;
      EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PLAZOS"), 0);
      EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PERFIL"), 0);
      // Mended, the next close of the program goes through and commits the profile.
      typeLine(s, "60", "50");
      frame::shutdownHandler();
      EXPECT_TRUE(s.isClosed());
      EXPECT_FALSE(runtime::eventLoopRunning());
    });
    // The flag is shared by the whole program, so it is put back before the next case.
    runtime::setEventLoopRunning(false);
    // Nothing left pending on the program's connection either.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLAZOS"), c.stored);
    // Equal counts on both connections mean that the rows were committed, not just written.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PLAZOS"), c.stored);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PERFIL"), c.stored ? 1 : 0);
    // Each case creates profile 5 anew, which works only if the code is free.
    db().exec("DELETE FROM PLAZOS");
    db().exec("DELETE FROM PERFIL");
  }
}

TEST_P(Profiles, TheRuleCountsTheStoredLinesExactly) {
  struct Case {
    const char* name;
    // The lines go straight into the table, past the grid's own checks, so the rule is tested on
    // what is stored. Nine times 10.1 is 90.9, and 9.1 more makes exactly 100, a sum that binary
    // fractions could miss. With 49.9999 the total is 99.9999 and is refused.
    std::vector<std::pair<int, const char*>> lines;
    bool leaves;
    // Looked at only where the leave succeeds. A single line at day 0 gives 0 instalments although
    // its 100 per cent satisfies the rule.
    std::int64_t instalments;
  } cases[] = {
      {"NineOfTenPointOneAndNinePointOne",
       {{10, "10.1"}, {20, "10.1"}, {30, "10.1"}, {40, "10.1"}, {50, "10.1"}, {60, "10.1"},
        {70, "10.1"}, {80, "10.1"}, {90, "10.1"}, {100, "9.1"}},
       true, 10},
      {"JustShort", {{30, "50"}, {60, "49.9999"}}, false, 0},
      {"OneShareDueAtOnce", {{0, "100"}}, true, 0},
      {"NoLines", {}, false, 0},
  };
  int code = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++code;
    profile(code, 1, 0);
    for (auto [days, percentage] : c.lines) line(code, days, percentage);
    dialogs.clear();
    open("tkplazo", [&](MaintenanceScreen& s) {
      enterValue(s, "PlazCod", std::to_string(code), "PlazDesc");
      ASSERT_TRUE(s.enterGrid(lines(s)));
      EXPECT_EQ(s.leaveGrid(), c.leaves);
      EXPECT_EQ(dialogs.lastMessage(), c.leaves ? "" : kMustSum);
    });
    ASSERT_TRUE(conn().commit().ok());  // what a refused screen left open
    if (c.leaves) {
      EXPECT_EQ(instalments(code), c.instalments);
    }
  }
}

TEST_P(Profiles, PercentageLiesBetweenOneAndAHundredAndADeletedLineIsRecounted) {
  // The only profile stored, so the screen opens on it and the grid can be entered without typing
  // a code.
  profile(1, 1, 0);
  open("tkplazo", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(lines(s)));
    // Both limits are included: 1 and 100 pass, while 0.5 and 100.0001 do not. A refused line is
    // not added to the grid.
    struct Case {
      const char* days;
      const char* percentage;
      bool written;
    } cases[] = {{"10", "0", false}, {"11", "0.5", false}, {"12", "100.0001", false},
                 {"13", "1", true}, {"14", "100", true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.percentage);
      dialogs.clear();
      typeLine(s, c.days, c.percentage);
      EXPECT_EQ(dialogs.lastMessage(), c.written ? "" : "Campo Porcentaje de Importe a Vencer fuera de rango");
    }
    // The two accepted lines and the empty row.
    EXPECT_EQ(lines(s).grid->rowCount(), 3);
    EXPECT_FALSE(s.leaveGrid());  // 101
    s.moveRow(2);
    s.doDelete();  // the empty row: nothing
    EXPECT_TRUE(dialogs.questions.empty());
    // Row 0 is day 13 with 1 per cent. Without it the total falls from 101 to 100 and the leave is
    // allowed.
    s.moveRow(0);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.back(), "Realmente desea eliminar estos datos?");
    EXPECT_EQ(lines(s).grid->rowCount(), 2);
    EXPECT_TRUE(s.leaveGrid());
  });
  EXPECT_EQ(storedDays(1), std::vector<std::int64_t>{14});
  // The count follows the deletion: only day 14 is left.
  EXPECT_EQ(instalments(1), 1);
}

TEST_P(Profiles, CuotasShowsTheSavedValueUntilTheLinesAreLeft) {
  // The stored count of 1 matches the single line of 90 per cent, so a later change can only come
  // from the lines typed here.
  profile(2, 1, 1);
  line(2, 30, "90");
  open("tkplazo", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(lines(s)));
    // Row 1 is the empty row after the stored line; typing on row 0 would change that line
    // instead.
    s.moveRow(1);
    typeLine(s, "60", "5");
    EXPECT_EQ(s.field("MPagCuot").integer(), 1);
    // 90 and 5 make 95, so the leave is refused.
    EXPECT_FALSE(s.leaveGrid());
    EXPECT_EQ(s.field("MPagCuot").integer(), 2);  // changed even though the leave was refused
    typeLine(s, "90", "5");
    EXPECT_TRUE(s.leaveGrid());
    // A profile that already existed stays on screen after the commit, unlike a new one, which
    // gives way to an empty header.
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("MPagCuot").integer(), 3);
  });
  EXPECT_EQ(instalments(2), 3);
}

TEST_P(Profiles, ThirdPartyModeKeepsTheTypedCountAndItsLinesFallDueAtOnce) {
  open("tkplazo", [&](MaintenanceScreen& s) {
    enterValue(s, "PlazCod", "8", "PlazDesc");
    typeInto(s, "MPagCod", "3");
    // Cuotas accepts typing because mode 3 has type T; the 6 must survive the leaving of the grid.
    typeInto(s, "MPagCuot", "6");
    s.doEnter();
    ASSERT_TRUE(s.currentLevel().isChild());
    typeLine(s, "30", "100");
    EXPECT_TRUE(s.leaveGrid());
  });
  // The 30 typed was stored as 0 because of the mode. Counting the lines would give 0 instalments,
  // so the 6 below shows that the typed value was kept.
  EXPECT_EQ(storedDays(8), std::vector<std::int64_t>{0});
  EXPECT_EQ(instalments(8), 6);
  open("tkplazo", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(lines(s)));
    s.moveRow(1);
    typeLine(s, "30", "10");  // looked up as 30, written as 0
    EXPECT_EQ(dialogs.lastMessage(), "Ya existe el registro");
    // The refused line adds nothing: the total is still 100, where 110 would have blocked the
    // leave.
    EXPECT_TRUE(s.leaveGrid());
  });
  EXPECT_EQ(storedDays(8), std::vector<std::int64_t>{0});
  EXPECT_EQ(instalments(8), 6);
}

TEST_P(Profiles, TheHundredthInstalmentIsRefused) {
  profile(9, 1, 0);
  // Builds 99 lines for days 1 to 99 at 1 per cent each, which fills the permitted number of
  // instalments and leaves the sum one short of 100.
  db().exec("INSERT INTO PLAZOS (PlazCod, PlazDias, PlazPorcen) WITH RECURSIVE n(i) AS (SELECT 1 "
            "UNION ALL SELECT i + 1 FROM n WHERE i < 99) SELECT 9, i, 1 FROM n");
  open("tkplazo", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(lines(s)));
    s.key(Key::CtrlEnd);
    // The lines take rows 0 to 98, so row 99 is the empty one.
    EXPECT_EQ(s.currentRow(), 99);
    typeLine(s, "100", "1");
    EXPECT_EQ(dialogs.lastMessage(), "No se admiten más de 99 cuotas");
    // A share due at once is no instalment.
    typeLine(s, "0", "1");
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // The line at day 0 brings the sum to 100, so the profile can be left with 100 lines but 99
    // instalments.
    EXPECT_TRUE(s.leaveGrid());
  });
  EXPECT_EQ(storedDays(9).size(), 100u);
  EXPECT_EQ(instalments(9), 99);
}

TEST_P(Profiles, StoredValuesOutsideTheListsStayUntilTheTypeIsValidated) {
  // Written directly to store values that the screen would not offer for a new profile, such as a
  // blank type.
  db().exec("INSERT INTO PERFIL (PlazCod, PlazTip, PlazDesc, PlazDesFvs, PlazLunes, PlazSabado, MPagCod) "
            "VALUES (4, ' ', 'VIEJO', 'S', 'N', 'S', 1)");
  line(4, 0, "100");
  open("tkplazo", [&](MaintenanceScreen& s) {
    // Showing a stored profile validates nothing, so the blank type raises no message until Enter.
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("MPagDesc").trimmed(), "CONTADO");
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "Campo Tipo de Perfil Vencimientos fuera de rango");
    EXPECT_EQ(s.focused(), &s.field("PlazTip"));
    // Choosing a valid type is enough for the header to pass; the weekday values are not
    // questioned.
    ASSERT_TRUE(s.field("PlazTip").choose(std::string("C")));
    s.doEnter();
    ASSERT_TRUE(s.currentLevel().isChild());
    EXPECT_TRUE(s.leaveGrid());
  });
  // The update changed the type and carried the stored weekday values through unaltered.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PERFIL WHERE PlazTip = 'C' AND PlazLunes = 'N' AND PlazSabado = 'S'"), 1);
}

TEST_P(Profiles, SeleccionarAndThePaymentModePrompt) {
  // With codes 1 and 7 stored, row 1 of the list is 7, and the screen must load that profile on
  // return.
  profile(1, 1);
  profile(7, 1, 0, "SIETE");
  expect<PickList>("wselplaz", [](PickList& p) {
    p.moveRow(1);
    p.doEnter();
  });
  expect<PickList>("wselmpag", [](PickList& p) {
    p.moveRow(1);  // mode 3
    p.doEnter();
  });
  open("tkplazo", [&](MaintenanceScreen& s) {
    s.doSelect();
    EXPECT_EQ(s.field("PlazCod").integer(), 7);
    EXPECT_EQ(s.field("PlazDesc").trimmed(), "SIETE");
    EXPECT_EQ(s.mode(), Mode::Update);
    s.focus(s.field("PlazGracia"));
    s.key(Key::F4);  // no prompt here
    s.focus(s.field("MPagCod"));
    s.key(Key::F4);
    EXPECT_EQ(s.field("MPagCod").integer(), 3);
    EXPECT_EQ(s.field("MPagTipo").trimmed(), "A");  // until the field is validated
    s.focus(s.field("PlazLunes"));
    EXPECT_EQ(s.field("MPagTipo").trimmed(), "T");
    // Moving to another profile with a changed header asks first; the answer has to be queued
    // before the move.
    dialogs.answer(true);
    s.doFirst();  // the change is dropped
  });
  // A single wselmpag proves that F4 on PlazGracia opened nothing.
  EXPECT_EQ(host.shown, (std::vector<std::string>{"tkplazo", "wselplaz", "wselmpag"}));
  EXPECT_EQ(scalar("SELECT MPagCod FROM PERFIL WHERE PlazCod = 7"), 1);
}

TEST_P(Profiles, DeleteChecksRunInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;  // each with the profile code for %
    // The name of the table that the refusal must mention. The first case has both a due date and
    // a supplier using the profile, so naming Vencim shows that due dates are checked first.
    const char* caption;
  } cases[] = {
      {"DueDatesBeforeSuppliers",
       {"INSERT INTO VENCIM (DocuTip, DocuNro, DocuAsoTip, VencTipo, VencPlazCo) VALUES ('FAC', 1, '', 'V', %)",
        "INSERT INTO ACREED (Nro_acreed, PlazCod) VALUES (%, %)"},
       " Vencim "},
      {"PurchaseDueDates",
       {"INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuAsoTi, CVencTipo, CVencPlazC) "
        "VALUES ('CFC', 1, 2, '', 'V', %)"},
       " Vencimiento de Compra "},
      {"PurchaseDocuments",
       {"INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, cOrdPerfil) VALUES ('CFC', %, 2, %)"},
       " Comprobante de Compra "},
      {"FolderFirstProfile",
       {"INSERT INTO FOLDER (CarpTipo, CarpNro, CarpPlaCPr) VALUES ('IMP', %, %)"}, " Carpeta "},
      {"FolderSecondProfile",
       {"INSERT INTO FOLDER (CarpTipo, CarpNro, CarpPlaCAc) VALUES ('IMP', %, %)"}, " Carpeta "},
      {"Customers", {"INSERT INTO DEUDOR (Nro_deudor, PlazCod) VALUES (%, %)"}, " Deudor "},
      {"Suppliers", {"INSERT INTO ACREED (Nro_acreed, PlazCod) VALUES (%, %)"}, " Acreedor "},
      {"PolicyItemsLast",
       {"INSERT INTO POLITE (PoliCod, PoliMoneda, Cod_famili, SFamCod, PlazCod) VALUES (1, 1, 1, 1, %)"},
       " Items de Política "},
  };
  int code = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own code, from 21 up, so rows left by an earlier case cannot block the
    // deletion in a later one.
    ++code;
    profile(code, 1);
    line(code, 30, "100");
    // Taken by copy because the text is altered below.
    for (std::string sql : c.rows) {
      // Each round replaces the first mark left. For code 27, (%, %) becomes (27, %) and then (27,
      // 27); the digits contain no mark, so the loop ends.
      for (auto at = sql.find('%'); at != std::string::npos; at = sql.find('%'))
        sql.replace(at, 1, std::to_string(code));
      db().exec(sql);
    }
    dialogs.clear();
    open("tkplazo", [&](MaintenanceScreen& s) {
      enterValue(s, "PlazCod", std::to_string(code), "PlazDesc");
      expectRefused(s, c.caption);
      EXPECT_EQ(s.focused(), &s.field("PlazCod"));
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PERFIL WHERE PlazCod = " + std::to_string(code)), 1);
    // The line is still there too: a refused deletion must not have removed the lines before
    // finding the row that uses the profile.
    EXPECT_EQ(storedDays(code), std::vector<std::int64_t>{30});
  }
}

TEST_P(Profiles, DeleteTakesTheLinesFirstAndCommitsAtOnce) {
  profile(1, 1);
  // Inserted out of order, with 40 for day 30 and 30 for each of the others, 100 in all.
  for (int days : {90, 30, 60}) line(1, days, days == 30 ? "40" : "30");
  profile(2, 1, 0, "SIN LINEAS");
  auto other = db().second();
  open("tkplazo", [&](MaintenanceScreen& s) {
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.back(), "Eliminar toda la información en Perfil de Vencimientos ?");
    EXPECT_EQ(s.mode(), Mode::Update);
    // Answering no leaves all three lines in the grid, plus the empty row.
    EXPECT_EQ(lines(s).grid->rowCount(), 4);

    dialogs.answer(true);
    s.doDelete();
    // Seen from the other connection while the screen is still open, so the deletion did not wait
    // for the close to be committed.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PLAZOS"), 0);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PERFIL"), 1);
    EXPECT_EQ(s.field("PlazCod").integer(), 2);  // the next profile
    EXPECT_EQ(s.mode(), Mode::Update);

    dialogs.answer(true);
    s.doDelete();  // a profile without lines, the highest
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PERFIL"), 0);
    // No profile follows the highest one, so the screen falls back to a new one with its defaults.
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("PlazCod").integer(), 0);
    EXPECT_EQ(s.field("PlazTip").trimmed(), "F");

    s.doDelete();  // insert mode: nothing asked
    // One question answered no and two answered yes; the deletion in insert mode added none.
    EXPECT_EQ(dialogs.questions.size(), 3u);
  });
  other.reset();
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Profiles, DeleteWithALineLockedElsewhereOffersAWayOutAndLeavesTheProfileWhole) {
  // Runs on Postgres alone; with another backend the test ends here and passes.
  if (db().backend() != db::Backend::Postgres) return;
  profile(1, 1, 2);
  line(1, 30, "50");
  line(1, 60, "50");
  auto other = db().second();
  // Only day 60 is held and day 30 stays free, so a deletion that stopped halfway would show as a
  // missing line.
  lockLine(*other, 1, 60);
  const std::string retry = "PLAZOS   reservado por otro. ¿Reintenta? (S/N)";
  open("tkplazo", [&](MaintenanceScreen& s) {
    // The answers are used in the order the questions come.
    dialogs.answers({true, false});  // delete; no retry
    s.doDelete();
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[1], retry);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(lines(s).grid->rowCount(), 3);
    // After the refused retry both lines are still stored and the header is still in update mode.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PLAZOS"), 2);

    // The other workstation lets go while the question is up; the retry goes through.
    dialogs.onAsk = [&](std::string_view q) {
      // The hook runs for the delete question as well. Letting go there would free the line too
      // early, and the retry question would never be asked.
      if (q == retry) {
        ASSERT_TRUE(other->commit().ok());
      }
    };
    dialogs.answers({true, true});
    s.doDelete();
    // The hook holds references to locals of this test, so it is removed once it has done its
    // work.
    dialogs.onAsk = nullptr;
    // Two questions from each attempt: the deletion itself and the retry.
    EXPECT_EQ(dialogs.questions.size(), 4u);
    EXPECT_EQ(s.mode(), Mode::Insert);
  });
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PLAZOS"), 0);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PERFIL"), 0);
  other.reset();
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Profiles, ALineLockedElsewhereIsReportedWhenItsDaysAreValidated) {
  if (db().backend() != db::Backend::Postgres) return;
  profile(1, 1, 1);
  line(1, 30, "100");
  auto other = db().second();
  lockLine(*other, 1, 30);
  open("tkplazo", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(lines(s)));
    // Reaching the percentage means passing the days field, whose validation finds the line held
    // and sends the cursor back to it.
    typeInto(s, "PlazPorcen", "100");
    EXPECT_EQ(dialogs.lastMessage(), "Registro reservado por otro");
    EXPECT_EQ(s.focused(), &s.field("PlazDias"));
    // Once the other connection lets go, the untouched line still gives 100 and the grid can be
    // left.
    ASSERT_TRUE(other->commit().ok());
    EXPECT_TRUE(s.leaveGrid());
  });
  other.reset();
}

QUORVEL_ON_BACKENDS(Profiles);

}  // namespace
}  // namespace commercialtest
