// The restricted supplier screen: one supplier, read and locked, its contact data written
// back whole, insert and delete refused, and its numbered observation lines.
#include <algorithm>

#include "db/connection.h"
#include "runtime/call.h"
#include "runtime/statusbar.h"
#include "screens/picklist/picklist.h"
#include "tests/suppliers/fixture.h"
#include "tests/support/held.h"

namespace supplierstest {
namespace {

constexpr const char* kNoInsert = "No puede Permite Alta de Proveedores";
constexpr const char* kNoDelete = "No puede Permite Eliminar Proveedores";

class Tacrepa : public SuppliersTest {
 protected:
  void prepare() override {
    SuppliersTest::prepare();
    // Codes 5 and 37 are the ones fullSupplier() stores, and their lower-case names expose a
    // screen that shows them unchanged. Department -2 has a row so that its lookup succeeds and
    // the range check is what refuses it.
    db().exec("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (5, 'montevideo'), (6, 'CANELONES'), (-2, 'NEGATIVO')");
    db().exec("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (37, 'pando'), (38, 'LAS PIEDRAS')");
    db().exec("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (3, 'Treinta dias')");
  }
  // Supplier 42, every column the screen holds with a value of its own.
  void fullSupplier(std::int64_t lastLine = 0) {
    // lastLine goes into Acr_ult_li, the counter from which new line numbers continue. It is
    // independent of the lines really stored, so a test sets both: fullSupplier(3) goes with
    // lines({1, 2, 3}).
    db().exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Dir_acreed, Tel_fax_ac, Acr_ult_li, ProvRef1, ProvRef2, "
              "ProeMail, ProvEMail2, PlazValor1, PlazValor2, PlazValor3, DPRO_DESC, Cod_dep, Cod_loc, PlazCod, "
              "Ruc_acreed, DPRO_RF) VALUES (42, 'la casa', 'RIVERA 1', '2900', " + n(lastLine) +
              ", 'REF1', 'REF2', 'o@x.uy', 'm@x.uy', 10, 20, 30, 12.5, 5, 37, 3, '211234560019', 7)");
  }
  void lines(const std::vector<int>& numbers) {
    // Leaves Acr_ult_li alone, which lets a test store lines that the counter does not know about.
    for (int l : numbers)
      db().exec("INSERT INTO ACRLIN (Nro_acreed, Acr_linea, Acr_texto) VALUES (42, " + n(l) + ", 'LINEA " + n(l) + "')");
  }
  // Opens the screen on a supplier number and runs the script; answers the number handed back.
  std::int64_t openOn(std::int64_t number, std::function<void(MaintenanceScreen&)> script) {
    open("tacrepa", std::move(script), {&number});
    return number;
  }
  static Level& grid(MaintenanceScreen& s) { return *s.levels()[1]; }
  // The numbers and texts of the grid's rows, the empty one at the end included.
  static std::vector<std::pair<std::int64_t, std::string>> rows(MaintenanceScreen& s) {
    std::vector<std::pair<std::int64_t, std::string>> out;
    // The empty row reads as number 0 with empty text, so expected lists end in {0, ""} and
    // rowCount() is one more than the number of lines.
    const auto& g = *grid(s).grid;
    for (int r = 0; r < g.rowCount(); ++r)
      out.push_back({std::get<std::int64_t>(g.cell(r, 1)), std::string(db::rtrim(std::get<std::string>(g.cell(r, 2))))});
    return out;
  }
  // A line typed into the grid's current row and written by Tab past its last column.
  static void typeLine(MaintenanceScreen& s, std::string_view text) {
    testsupport::typeInto(s, "Acr_texto", text);
    // Tab also moves on to the next row, so two calls in succession fill two lines.
    s.tab();
  }
  std::vector<std::pair<std::int64_t, std::string>> storedLines() {
    std::vector<std::pair<std::int64_t, std::string>> out;
    // Runs on the connection that holds the screen's own statements, so it also sees lines written
    // but not yet committed while the screen is open.
    auto& q = conn().declare({"TEST", "LINES"},
                             db::Sql("SELECT Acr_linea, Acr_texto FROM ACRLIN WHERE Nro_acreed = 42 ORDER BY Acr_linea"),
                             db::Write::No, {{}, {db::integer(2), db::text(70)}});
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch())
      out.push_back({q.integer(1), std::string(db::rtrim(q.text(2)))});
    q.release();
    return out;
  }
  std::int64_t lastLine() { return db().scalar("SELECT Acr_ult_li FROM ACREED WHERE Nro_acreed = 42"); }
};

using Lines = std::vector<std::pair<std::int64_t, std::string>>;

TEST_P(Tacrepa, OpensOnTheGivenSupplierWithItsNamesAndHandsTheNumberBack) {
  fullSupplier();
  const std::int64_t back = openOn(42, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Update);
    // The supplier number is closed to entry, so the focus starts on the address.
    EXPECT_EQ(s.focused(), &s.field("Dir_acreed"));
    EXPECT_FALSE(s.field("Nro_acreed").enterable());
    EXPECT_EQ(s.field("Dir_acreed").trimmed(), "RIVERA 1");
    // Names in capitals, whatever case they are stored in; the profile's as stored.
    EXPECT_EQ(s.field("Nombre").trimmed(), "LA CASA");
    EXPECT_EQ(s.field("Des_dep").trimmed(), "MONTEVIDEO");
    EXPECT_EQ(s.field("Des_loc").trimmed(), "PANDO");
    EXPECT_EQ(s.field("PlazDesc").trimmed(), "Treinta dias");
    // Compares the first five characters, so anything that follows the name does not matter.
    EXPECT_EQ(s.user.userName.substr(0, 5), "ADMIN");
    EXPECT_EQ(s.user.date, db::Date::today());
    for (const char* shown : {"Nombre", "PlazCod", "PlazValor1", "PlazValor2", "PlazValor3", "Des_dep"})
      EXPECT_FALSE(s.field(shown).enterable()) << shown;
    EXPECT_TRUE(s.field("DPRO_DESC").isHidden());
    EXPECT_FALSE(s.panelVisible());
    s.key(Key::F2);
    EXPECT_TRUE(s.panelVisible());
    EXPECT_EQ(s.field("programa").trimmed(), "TAcrePa");
    EXPECT_EQ(s.button("Salir")->tooltip, "Vuelve al Diálogo Anterior");
    EXPECT_EQ(s.button("Siguiente")->tooltip, "");
    EXPECT_EQ(s.button("Seleccionar")->tooltip, " Seleccionar");
    s.key(Key::Esc);
  });
  EXPECT_EQ(back, 42);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Tacrepa, AMissingOrHeldSupplierIsRefusedAndTheScreenCloses) {
  // Neither 77 nor 0 is stored. Both make the screen start an insertion, which it refuses, and it
  // closes before the script can run.
  for (std::int64_t number : {77, 0}) {
    SCOPED_TRACE(number);
    dialogs.clear();
    bool shown = false;
    // The mode word the screen showed before it closed, which takes it along.
    std::vector<std::string> modes;
    // Closing sets the mode word back to "", so looking at the status bar afterwards could not
    // show that the screen had been in insert mode; the observer keeps each word as it passes.
    runtime::statusBar().setObserver([&modes] { modes.push_back(runtime::statusBar().mode()); });
    EXPECT_EQ(openOn(number, [&](MaintenanceScreen&) { shown = true; }), number);
    // The observer refers to modes, which ends with this turn of the loop, so it has to be removed
    // here.
    runtime::statusBar().setObserver({});
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kNoInsert});
    EXPECT_NE(std::find(modes.begin(), modes.end(), " Insertar"), modes.end());
    EXPECT_EQ(runtime::statusBar().mode(), "");
    EXPECT_EQ(count("ACREED"), 0);
  }
  fullSupplier();
  auto other = db().second();
  // The lock belongs to the other connection's transaction and lasts until the commit below, so
  // the screen meets it while opening.
  testsupport::holdRows(*other, "SELECT Nro_acreed FROM ACREED WHERE Nro_acreed = 42");
  dialogs.clear();
  bool shown = false;
  EXPECT_EQ(openOn(42, [&](MaintenanceScreen&) { shown = true; }), 42);
  EXPECT_FALSE(shown);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{kLocked});
  ASSERT_TRUE(other->commit().ok());
  other.reset();
}

TEST_P(Tacrepa, TheEightFieldsAreWrittenWithEveryOtherColumnAsRead) {
  fullSupplier();
  openOn(42, [&](MaintenanceScreen& s) {
    typeInto(s, "Dir_acreed", "ARTIGAS 2");
    typeInto(s, "Cod_dep", "6");
    typeInto(s, "Cod_loc", "38");
    typeInto(s, "Tel_fax_ac", "099 1");
    typeInto(s, "ProeMail", "ordenes@x.uy");
    typeInto(s, "ProvEMail2", "recibo@x.uy");
    typeInto(s, "ProvRef1", "COBRAR LUNES");
    typeInto(s, "ProvRef2", "EN CAJA");
    // Confirming in the header writes the supplier and moves into the grid; the write stays in an
    // open transaction for as long as the visit lasts.
    s.doEnter();
    EXPECT_TRUE(s.currentLevel().isChild());
    EXPECT_EQ(s.field("Des_dep").trimmed(), "CANELONES");
    EXPECT_EQ(s.field("Des_loc").trimmed(), "LAS PIEDRAS");
    EXPECT_EQ(conn().find("TACREPA", "T00069")->rowCount(), 1);
    // Written, not yet committed: that comes when the focus is back in the header.
    auto other = db().second();
    // A second connection sees committed data, so it still finds the old address although the
    // screen has already written the new one.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM ACREED WHERE Dir_acreed = 'RIVERA 1'"), 1);
    other.reset();
    // Esc in the grid goes back to the header and commits; it takes the second Esc, below, to
    // close the screen.
    s.key(Key::Esc);
    EXPECT_EQ(s.focused(), &s.field("Dir_acreed"));
    EXPECT_FALSE(s.isClosed());
    // A new connection for the second look, so that no transaction left from the first one decides
    // what it sees.
    other = db().second();
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM ACREED WHERE Dir_acreed = 'ARTIGAS 2'"), 1);
    other.reset();
    s.key(Key::Esc);
  });
  // The eight typed values are checked together with the columns the user cannot change, which
  // must still hold what fullSupplier() stored. A write that blanked or altered one of them would
  // make the count 0.
  EXPECT_EQ(count("ACREED",
                  "Nro_acreed = 42 AND Dir_acreed = 'ARTIGAS 2' AND Cod_dep = 6 AND Cod_loc = 38 AND Tel_fax_ac = '099 1' "
                  "AND ProeMail = 'ordenes@x.uy' AND ProvEMail2 = 'recibo@x.uy' AND ProvRef1 = 'COBRAR LUNES' AND "
                  "ProvRef2 = 'EN CAJA' AND Nom_acreed = 'la casa' AND PlazCod = 3 AND PlazValor1 = 10 AND "
                  "PlazValor2 = 20 AND PlazValor3 = 30 AND DPRO_DESC = 12.5 AND Acr_ult_li = 0 AND DPRO_RF = 7 AND "
                  "Ruc_acreed = '211234560019'"),
            1);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// One code to try. field names both the screen field and the ACREED column, because it is used for
// typing and is also spliced into the UPDATE.
struct CodeCase {
  const char* field;
  const char* value;    // typed, or stored (a negative code cannot be typed)
  bool stored;
  const char* message;  // nullptr: accepted
  const char* name;     // what the name beside it shows afterwards
};

// The message tells which check came first. Department -3 has no row and is reported as missing,
// while -2 has one, so its name is filled in before the range refuses it. Zero is missing as a
// department but accepted as a locality, because the line below stores locality 0. A refused typed
// code leaves the former name standing; a stored -3 had no name to begin with.
TEST_P(Tacrepa, DepartmentAndLocalityAreLookedUpBeforeTheirRange) {
  db().exec("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (0, 'SIN LOCALIDAD')");
  const CodeCase cases[] = {
      {"Cod_dep", "9", false, "No existe \"Departamento\"..", "MONTEVIDEO"},
      {"Cod_dep", "0", false, "No existe \"Departamento\"..", "MONTEVIDEO"},
      {"Cod_dep", "-3", true, "No existe \"Departamento\"..", ""},
      {"Cod_dep", "-2", true, "Campo Departamento fuera de rango", "NEGATIVO"},
      {"Cod_dep", "6", false, nullptr, "CANELONES"},
      {"Cod_loc", "99", false, "No existe \"Localidad\"..", "PANDO"},
      {"Cod_loc", "0", false, nullptr, "SIN LOCALIDAD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    // Each case starts again from the same supplier, so a code accepted in one turn is not still
    // there in the next.
    db().exec("DELETE FROM ACREED");
    fullSupplier();
    // The bad code has to be in the row before the screen opens, since the screen reads it then.
    if (c.stored) db().exec(std::string("UPDATE ACREED SET ") + c.field + " = " + c.value);
    dialogs.clear();
    openOn(42, [&](MaintenanceScreen& s) {
      if (c.stored) {
        s.focus(s.field("Tel_fax_ac"));  // passing over the code checks it
      } else {
        typeInto(s, c.field, c.value);
        s.tab();
      }
      const std::string name = std::string(c.field) == "Cod_dep" ? "Des_dep" : "Des_loc";
      EXPECT_EQ(s.field(name).trimmed(), c.name);
      if (c.message) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        // A refused code keeps the focus on its field; an accepted one lets it move on.
        EXPECT_EQ(s.focused(), &s.field(c.field));
      } else {
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        EXPECT_NE(s.focused(), &s.field(c.field));
      }
      s.requestClose();
    });
  }
}

TEST_P(Tacrepa, F4OnTheCodesPicksFromTheirListsAndALeftListKeepsTheCode) {
  fullSupplier();
  openOn(42, [&](MaintenanceScreen& s) {
    // The script for a list has to be in place before the F4 that opens it, because the key does
    // not return until the list is closed.
    expect<PickList>("wqw03p0", [](PickList& p) {
      p.focusList();
      p.key(Key::Enter);  // the first department from 0 up: 5
    });
    s.focus(s.field("Cod_dep"));
    s.key(Key::F4);
    // Department -2 is stored too, but the list starts at 0, so its first row is 5 and one step
    // down gives 6.
    EXPECT_EQ(s.field("Cod_dep").integer(), 5);
    expect<PickList>("wqw03p0", [](PickList& p) {
      p.focusList();
      p.key(Key::Down);
      p.key(Key::Enter);
    });
    s.key(Key::F4);
    EXPECT_EQ(s.field("Cod_dep").integer(), 6);
    EXPECT_EQ(s.field("Des_dep").trimmed(), "MONTEVIDEO");  // until the field is left
    expect<PickList>("wqw03p0", [](PickList& p) { p.key(Key::Esc); });
    s.key(Key::F4);
    // Esc in the list leaves the 6 picked before.
    EXPECT_EQ(s.field("Cod_dep").integer(), 6);
    s.tab();
    EXPECT_EQ(s.field("Des_dep").trimmed(), "CANELONES");
    expect<PickList>("wqw06o0", [](PickList& p) { p.doEnter(); });
    // 38 is typed first so that the two outcomes differ: confirming the list replaces it with 37,
    // leaving the list keeps it.
    typeInto(s, "Cod_loc", "38");
    s.key(Key::F4);
    EXPECT_EQ(s.field("Cod_loc").integer(), 37);  // Confirmar: the first row
    expect<PickList>("wqw06o0", [](PickList& p) { p.key(Key::Esc); });
    typeInto(s, "Cod_loc", "38");
    s.key(Key::F4);
    EXPECT_EQ(s.field("Cod_loc").integer(), 38);
    s.focus(s.field("Tel_fax_ac"));
    s.key(Key::F4);  // no list here
    s.key(Key::Esc);
  });
  // Five lists for five presses of F4 on the codes; the press on Tel_fax_ac adds none.
  EXPECT_EQ(host.shown, (std::vector<std::string>{"tacrepa", "wqw03p0", "wqw03p0", "wqw03p0", "wqw06o0", "wqw06o0"}));
}

TEST_P(Tacrepa, TheSupplierIsNeverDeletedNorLeftForAnother) {
  fullSupplier();
  // A second supplier exists, so a move that really went to a neighbour would have somewhere to go
  // and would show up as another number.
  supplier(43, "OTRO");
  lines({1});
  openOn(42, [&](MaintenanceScreen& s) {
    typeInto(s, "Dir_acreed", "CAMBIADA");
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kNoDelete});
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Update);
    // The refused deletion also reads the supplier again, which drops the typed address without
    // asking.
    EXPECT_EQ(s.field("Dir_acreed").trimmed(), "RIVERA 1");
    dialogs.clear();
    // ">" finds nothing and says nothing; "<" before any move neither.
    typeInto(s, "Dir_acreed", "OTRA");
    s.doNext();
    s.doPrevious();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.field("Dir_acreed").trimmed(), "OTRA");
    // "|<" and ">|" read it again, after the question.
    dialogs.answer(false);
    // The answer no keeps the typed address; the answer yes, given to the next move, lets the
    // stored one replace it.
    s.doFirst();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kDiscard});
    EXPECT_EQ(s.field("Dir_acreed").trimmed(), "OTRA");
    dialogs.answer(true);
    s.doLast();
    EXPECT_EQ(s.field("Dir_acreed").trimmed(), "RIVERA 1");
    EXPECT_EQ(s.field("Nro_acreed").integer(), 42);
    // This time "<" follows a move, and there is no pending change, so no question is involved; it
    // must still end on 42.
    s.doPrevious();  // after ">|": the supplier again
    s.doSelect();
    EXPECT_EQ(s.field("Nro_acreed").integer(), 42);
    EXPECT_EQ(s.focused(), &s.field("Dir_acreed"));
    s.key(Key::Esc);
  });
  EXPECT_EQ(count("ACREED"), 2);
  EXPECT_EQ(count("ACRLIN"), 1);
  EXPECT_EQ(host.shown, std::vector<std::string>{"tacrepa"});
}

TEST_P(Tacrepa, NewLinesAreNumberedOnFromTheLastGivenAndStoredOnLeaving) {
  fullSupplier();
  openOn(42, [&](MaintenanceScreen& s) {
    s.doEnter();
    // A failed ASSERT inside a script leaves the lambda and not the test, so the expectations
    // after openOn() still run.
    ASSERT_TRUE(s.currentLevel().isChild());
    // With no lines stored the grid consists of its empty row, and standing on that row means
    // inserting.
    EXPECT_EQ(rows(s), (Lines{{0, ""}}));
    EXPECT_EQ(s.mode(), Mode::Insert);
    typeLine(s, "PRIMERA");
    typeLine(s, "SEGUNDA");
    EXPECT_EQ(rows(s), (Lines{{1, "PRIMERA"}, {2, "SEGUNDA"}, {0, ""}}));
    // A third begun and left for another row gives its number back.
    testsupport::typeInto(s, "Acr_texto", "ABANDONADA");
    // The number is given as soon as text is typed, before the row is written.
    EXPECT_EQ(s.field("Acr_linea").integer(), 3);
    s.moveRow(0);
    EXPECT_FALSE(s.field("Acr_linea").enterable());
    // Row 2 is the empty row again, counting from 0. The line typed there gets 3, the number the
    // abandoned one had been shown with.
    s.moveRow(2);
    typeLine(s, "TERCERA");
    // Read inside the script: the three lines are already in the table, though the commit comes
    // with leaving the grid below.
    EXPECT_EQ(storedLines(), (Lines{{1, "PRIMERA"}, {2, "SEGUNDA"}, {3, "TERCERA"}}));
    EXPECT_TRUE(s.leaveGrid());
    EXPECT_EQ(s.focused(), &s.field("Dir_acreed"));
    auto other = db().second();
    // Seen from another connection, so the counter has been committed and not merely written.
    EXPECT_EQ(db().scalar(*other, "SELECT Acr_ult_li FROM ACREED WHERE Nro_acreed = 42"), 3);
    other.reset();
    s.key(Key::Esc);
  });
  EXPECT_EQ(lastLine(), 3);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Tacrepa, ADeletedLineIsGoneAndItsNumberNotGivenAgain) {
  fullSupplier(3);
  lines({1, 2, 3});
  openOn(42, [&](MaintenanceScreen& s) {
    s.doEnter();
    s.moveRow(3);  // the empty row: only the focus
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    s.moveRow(2);
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kRowDelete});
    // Three lines and the empty row: the answer no removed nothing.
    EXPECT_EQ(rows(s).size(), 4u);
    EXPECT_EQ(s.mode(), Mode::Update);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(rows(s), (Lines{{1, "LINEA 1"}, {2, "LINEA 2"}, {0, ""}}));
    s.moveRow(2);
    typeLine(s, "NUEVA");
    // The highest stored line is now 2, but the counter still says 3, so the new line becomes 4
    // and number 3 stays unused.
    EXPECT_EQ(rows(s), (Lines{{1, "LINEA 1"}, {2, "LINEA 2"}, {4, "NUEVA"}, {0, ""}}));
    s.moveRow(0);
    testsupport::typeInto(s, "Acr_texto", "CAMBIADA");
    // Moving to another row writes the changed text, as Tab past the last column does.
    s.moveRow(1);
    s.requestClose();
  });
  EXPECT_EQ(storedLines(), (Lines{{1, "CAMBIADA"}, {2, "LINEA 2"}, {4, "NUEVA"}}));
  EXPECT_EQ(lastLine(), 4);
}

// A starting state and the number it should lead to: one more than the larger of the counter and
// the highest stored line, as long as that does not pass 99.
struct Numbering {
  const char* name;
  std::int64_t counter;       // Acr_ult_li
  std::vector<int> stored;
  std::int64_t next;          // 0: no new line
};

TEST_P(Tacrepa, ANewLineNeverTakesAStoredNumberAndNoneComesPast99) {
  const Numbering cases[] = {
      {"FromTheCounter", 5, {1}, 6},
      {"AboveTheHighestStored", 0, {1, 2}, 3},
      {"NinetyNineIsTheLast", 98, {}, 99},
      {"NoneAfterNinetyNine", 99, {}, 0},
      {"NoneAfterAStoredNinetyNine", 3, {99}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM ACRLIN");
    db().exec("DELETE FROM ACREED");
    fullSupplier(c.counter);
    lines(c.stored);
    dialogs.clear();
    openOn(42, [&](MaintenanceScreen& s) {
      s.doEnter();
      // The last row is the empty one, whatever number of lines the case has stored.
      s.moveRow(grid(s).grid->rowCount() - 1);
      testsupport::typeInto(s, "Acr_texto", "NUEVA");
      s.tab();
      s.requestClose();
    });
    if (c.next) {
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(count("ACRLIN", "Acr_linea = " + n(c.next) + " AND Acr_texto = 'NUEVA'"), 1);
      EXPECT_EQ(lastLine(), c.next);
    } else {
      // Compares the first message, so a further one raised while leaving the row or closing does
      // not matter here.
      EXPECT_EQ(dialogs.messages.front(), "El proveedor ya tiene 99 líneas de observaciones: no se agregan más");
      EXPECT_EQ(count("ACRLIN", "Acr_texto = 'NUEVA'"), 0);
      // A refused line must leave the counter as it was.
      EXPECT_EQ(lastLine(), c.counter);
    }
  }
}

TEST_P(Tacrepa, ALineNumberedNinetyNineTakesATypedNumberAsASearch) {
  fullSupplier(99);
  lines({5, 99});
  openOn(42, [&](MaintenanceScreen& s) {
    s.doEnter();
    EXPECT_FALSE(s.field("Acr_linea").enterable());
    s.moveRow(1);
    EXPECT_TRUE(s.field("Acr_linea").enterable());
    testsupport::typeInto(s, "Acr_linea", "5");
    s.tab();
    EXPECT_EQ(s.currentRow(), 0);
    s.requestClose();
  });
  EXPECT_EQ(storedLines(), (Lines{{5, "LINEA 5"}, {99, "LINEA 99"}}));
}

// Whether another workstation could lock the supplier's row now.
bool heldElsewhere(testsupport::TestDatabase& db) {
  // A new connection for each question, dropped on return, so the probe does not stay open beside
  // the screen.
  auto other = db.second();
  return testsupport::heldElsewhere(*other, "SELECT Nro_acreed FROM ACREED WHERE Nro_acreed = 42");
}

TEST_P(Tacrepa, AVisitToTheGridWritesTheSupplierUnchangedAndTheRowIsLockedAgainAfter) {
  fullSupplier(4);
  openOn(42, [&](MaintenanceScreen& s) {
    EXPECT_TRUE(heldElsewhere(db()));
    s.doEnter();
    // The supplier is written on entering the grid even though nothing was typed.
    EXPECT_EQ(conn().find("TACREPA", "T00069")->rowCount(), 1);
    EXPECT_TRUE(s.leaveGrid());
    EXPECT_EQ(conn().find("TACREPA", "T000614")->rowCount(), 1);
    // The commit on leaving the grid ends the transaction and the row lock with it, so the screen
    // has to lock the row again before the header can be edited.
    EXPECT_TRUE(heldElsewhere(db()));
    // Back from the grid by a click on a header field: committed, then read and locked again.
    s.doEnter();
    s.focus(s.field("Tel_fax_ac"));
    EXPECT_EQ(s.focused(), &s.field("Tel_fax_ac"));
    EXPECT_TRUE(heldElsewhere(db()));
    EXPECT_TRUE(dialogs.questions.empty());
    s.key(Key::Esc);
  });
  // The counter was 4 with no lines stored, and a visit that adds nothing must not bring it down.
  EXPECT_EQ(lastLine(), 4);
  EXPECT_EQ(count("ACREED", "Nom_acreed = 'la casa' AND DPRO_DESC = 12.5"), 1);
  EXPECT_FALSE(heldElsewhere(db()));
}

// Another workstation writes while the record is open.
class TacrepaElsewhere : public Tacrepa {};

TEST_P(TacrepaElsewhere, ALineNumberTakenMeanwhileIsRefusedOnceAndTheNextOneTaken) {
  fullSupplier();
  openOn(42, [&](MaintenanceScreen& s) {
    s.doEnter();
    testsupport::typeInto(s, "Acr_texto", "MIA");
    // Number 1 is chosen here, while the table is still empty; the other workstation takes it
    // between this point and the Tab.
    EXPECT_EQ(s.field("Acr_linea").integer(), 1);
    // Another workstation's registration line takes number 1 first.
    auto other = db().second();
    auto& insert = other->declare({"TEST", "LINE"},
                                  db::Sql("INSERT INTO ACRLIN (Nro_acreed, Acr_linea, Acr_texto) VALUES (42, 1, 'ALTA')"),
                                  db::Write::Yes, {});
    ASSERT_TRUE(insert.execute().ok());
    // Committed before the Tab, so the screen's insertion meets an existing row and is refused
    // instead of waiting for the other transaction.
    ASSERT_TRUE(other->commit().ok());
    other.reset();
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Ya existe el registro"});
    // The refused text stays in the row, so a second Tab is enough to write it, now under number
    // 2.
    EXPECT_EQ(s.field("Acr_texto").trimmed(), "MIA");
    s.tab();
    s.requestClose();
  });
  EXPECT_EQ(storedLines(), (Lines{{1, "ALTA"}, {2, "MIA"}}));
  EXPECT_EQ(lastLine(), 2);
}

TEST_P(Tacrepa, ItsButtonsMenuAndHelpAreItsOwn) {
  fullSupplier();
  openOn(42, [&](MaintenanceScreen& s) {
    const std::pair<const char*, const char*> tips[] = {
        {"Confirmar", "Confirma la Información Ingresada"}, {"Salir", "Vuelve al Diálogo Anterior"},
        {"Eliminar", "Elimina Información"},              {"Ayuda", "Ayuda sobre este Dialogo"},
        {"Primero", ""}, {"Anterior", ""}, {"Siguiente", ""}, {"Ultimo", ""}, {"Seleccionar", " Seleccionar"},
    };
    for (const auto& [id, tip] : tips) {
      // Has to stop the script on a missing button, because the next two checks go through the
      // pointer.
      ASSERT_NE(s.button(id), nullptr) << id;
      EXPECT_EQ(s.button(id)->tooltip, tip) << id;
      EXPECT_TRUE(s.button(id)->isEnabled()) << id;
    }
    std::vector<std::string> pads;
    // Each menu is flattened into one string, its caption and then its entries, so a single
    // comparison covers wording and order.
    for (const auto& pad : s.menuBar().pads) {
      std::string line = pad.caption + ":";
      for (const auto& bar : pad.bars) line += " " + bar.caption + ";";
      pads.push_back(line);
    }
    EXPECT_EQ(pads, (std::vector<std::string>{"Acciones: Confirmar; Cerrar; Eliminar; Panel Id On/Off;",
                                              "Ver: Primero; Anterior; Siguiente; Ultimo; Seleccionar;",
                                              "Ayuda: Contenido;"}));
    // The ID panel: the codes hidden, the rest with its tooltips.
    EXPECT_EQ(s.user.workstation.substr(0, 4), std::string(testsupport::kWorkstation).substr(0, 4));
    // F1: the column's own topic where it has one, the screen's elsewhere.
    const std::pair<const char*, int> topics[] = {{"Cod_dep", 327755}, {"ProeMail", 327805}, {"Dir_acreed", 6},
                                                  {"Cod_loc", 6}};
    // Cod_loc has no topic of its own and answers with 6, the same topic the help menu opens
    // below.
    for (const auto& [name, topic] : topics) {
      s.focus(s.field(name));
      s.key(Key::F1);
      EXPECT_EQ(s.lastHelpTopic(), topic) << name;
    }
    s.menuBar().find("Ayuda", "Contenido")->run();
    EXPECT_EQ(s.lastHelpTopic(), 6);
    // The focus is in the header here, so this entry closes the screen; in the grid it would go
    // back to the address.
    s.menuBar().find("Acciones", "Cerrar")->run();
    EXPECT_TRUE(s.isClosed());
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// Each way of closing: from the header a change not yet written is dropped unasked; from
// the grid the visit's work (the header written on entering it, a line, the last number) is
// committed. Esc and "Cerrar" in the grid only go back to the address. The number always
// comes back.
struct CloseCase {
  const char* name;
  bool fromGrid;
  std::function<void(MaintenanceScreen&)> close;
  // Whether the screen is closed right after close() has run.
  bool closes;
};

TEST_P(Tacrepa, EveryWayOfClosingHandsTheNumberBack) {
  const CloseCase cases[] = {
      {"HeaderEsc", false, [](MaintenanceScreen& s) { s.key(Key::Esc); }, true},
      {"HeaderSalir", false, [](MaintenanceScreen& s) { s.button("Salir")->press(); }, true},
      {"HeaderCerrar", false, [](MaintenanceScreen& s) { s.menuBar().find("Acciones", "Cerrar")->run(); }, true},
      {"HeaderCloseBox", false, [](MaintenanceScreen& s) { s.requestClose(); }, true},
      {"GridSalir", true, [](MaintenanceScreen& s) { s.button("Salir")->press(); }, true},
      {"GridCloseBox", true, [](MaintenanceScreen& s) { s.requestClose(); }, true},
      {"GridEsc", true, [](MaintenanceScreen& s) { s.key(Key::Esc); }, false},
      {"GridCerrar", true, [](MaintenanceScreen& s) { s.menuBar().find("Acciones", "Cerrar")->run(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM ACRLIN");
    db().exec("DELETE FROM ACREED");
    fullSupplier();
    const std::int64_t back = openOn(42, [&](MaintenanceScreen& s) {
      // The case's name serves as the address, so the query below can tell this case's write from
      // the stored address.
      typeInto(s, "Dir_acreed", c.name);
      if (c.fromGrid) {
        // Entering the grid writes the typed address, so from here on the change is no longer a
        // pending one that closing would drop.
        s.doEnter();
        ASSERT_TRUE(s.currentLevel().isChild());
        typeLine(s, "EN LA VISITA");
      }
      c.close(s);
      EXPECT_EQ(s.isClosed(), c.closes);
      if (!c.closes) {
        EXPECT_EQ(s.focused(), &s.field("Dir_acreed"));
        // Back in the header, a second Esc closes the screen, so these cases also end with the
        // number handed back.
        s.key(Key::Esc);
      }
    });
    EXPECT_EQ(back, 42);
    auto other = db().second();
    EXPECT_EQ(db().scalar(*other, std::string("SELECT COUNT(*) FROM ACREED WHERE Dir_acreed = '") + c.name + "'"),
              c.fromGrid ? 1 : 0);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM ACRLIN WHERE Acr_linea = 1 AND Acr_texto = 'EN LA VISITA'"),
              c.fromGrid ? 1 : 0);
    EXPECT_EQ(db().scalar(*other, "SELECT Acr_ult_li FROM ACREED WHERE Nro_acreed = 42"), c.fromGrid ? 1 : 0);
    other.reset();
    EXPECT_TRUE(dialogs.questions.empty());
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Tacrepa, InTheGridTheMovesSelectAndF4DoNothing) {
  fullSupplier(2);
  lines({1, 2});
  openOn(42, [&](MaintenanceScreen& s) {
    s.doEnter();
    s.moveRow(1);
    testsupport::typeInto(s, "Acr_texto", "SIN ESCRIBIR");
    // Each step runs on a row with unwritten text, so one that moved, read again or wrote the row
    // would show in the row number, the text or a question.
    for (auto step : std::vector<std::function<void()>>{[&] { s.doFirst(); }, [&] { s.doPrevious(); },
                                                        [&] { s.doNext(); }, [&] { s.doLast(); },
                                                        [&] { s.key(Key::F4); }, [&] { s.key(Key::F7); },
                                                        [&] { s.key(Key::F8); }, [&] { s.key(Key::CtrlHome); },
                                                        [&] { s.key(Key::CtrlEnd); }, [&] { s.doSelect(); }}) {
      step();
      EXPECT_TRUE(s.currentLevel().isChild());
      EXPECT_EQ(s.currentRow(), 1);
      EXPECT_EQ(s.field("Acr_texto").trimmed(), "SIN ESCRIBIR");
    }
    EXPECT_EQ(host.shown, std::vector<std::string>{"tacrepa"});
    EXPECT_TRUE(dialogs.questions.empty());
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  EXPECT_EQ(storedLines(), (Lines{{1, "LINEA 1"}, {2, "LINEA 2"}}));
}

TEST_P(TacrepaElsewhere, ALineHeldElsewhereRefusesItsChangeAndItsDelete) {
  fullSupplier(2);
  lines({1, 2});
  openOn(42, [&](MaintenanceScreen& s) {
    s.doEnter();
    auto other = db().second();
    testsupport::holdRows(*other, "SELECT Acr_texto FROM ACRLIN WHERE Nro_acreed = 42 AND Acr_linea = 1");
    s.moveRow(0);
    testsupport::typeInto(s, "Acr_texto", "NO ENTRA");
    // The refusal comes while typing, not on leaving the row, and the stored text is put back.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kLocked});
    EXPECT_EQ(s.field("Acr_texto").trimmed(), "LINEA 1");
    dialogs.clear();
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kLocked});
    // The lock is tried before the question, so the user is not asked about a deletion that cannot
    // be done.
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(rows(s).size(), 3u);
    // Line 2 is nobody else's.
    dialogs.clear();
    s.moveRow(1);
    testsupport::typeInto(s, "Acr_texto", "LIBRE");
    s.moveRow(0);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    ASSERT_TRUE(other->commit().ok());
    other.reset();
    s.requestClose();
  });
  EXPECT_EQ(storedLines(), (Lines{{1, "LINEA 1"}, {2, "LIBRE"}}));
}

QUORVEL_ON_BACKENDS(Tacrepa);
// A parameterized suite is instantiated as a whole, so the tests in which another workstation
// works on the lines have a fixture class of their own and run on PostgreSQL, apart from the
// backends chosen for the rest.
QUORVEL_ON_POSTGRES(TacrepaElsewhere);

}  // namespace
}  // namespace supplierstest
