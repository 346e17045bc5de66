// The withholding form record: a form level and, under it, a second key level with one line
// at a time: its fields and look-ups, its own moves, deletes and pick list, and the commits.
#include "tests/finance/taxes/fixture.h"
#include "tests/support/held.h"

namespace taxestest {
namespace {

using runtime::Key;

// Exercises the tdgiret record through its two levels, the form and the single line shown under
// it, checking fields, focus, messages and table rows. form and line seed the tables, enterGrid or
// Tab moves into the line level, and Esc or BackTab goes back to the form. Line changes stay
// pending in the screen's transaction until Esc returns to the form, so several tests watch the
// tables through a second connection, which sees committed rows. Answers, product choices and
// nested scripts are queued before the key that uses them.
class WithholdingScreen : public TaxesTest {
 protected:
  void prepare() override {
    TaxesTest::prepare();
    // Product -5 and VAT code 25 exist but lie outside their fields' ranges, which lets a test get
    // past the look-up and reach the range check.
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'BONO'), (-5, 'NEGATIVO')");
    db().exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (2, 'BASICO'), (25, 'VIEJO')");
  }
  void form(int f, const char* name) {
    db().exec("INSERT INTO DGIRET (DGIRForm, DGIRFNom) VALUES (" + std::to_string(f) + ", '" + name + "')");
  }
  // Uses product 100 and VAT code 2, both seeded in prepare, so the line can be saved again
  // without failing its look-ups.
  void line(int f, int l, const char* rate = "0") {
    db().exec("INSERT INTO DGIRLIN (DGIRForm, DGIRLin, DGiRDesc, DGIRTasa, DGIRProd, DGIRIVA) VALUES (" +
              std::to_string(f) + ", " + std::to_string(l) + ", 'LINEA', " + rate + ", 100, 2)");
  }
  static Level& lines(MaintenanceScreen& s) { return *s.levels()[1]; }
  static std::int64_t at(MaintenanceScreen& s) { return s.field("DGIRLin").integer(); }
  // A line typed in full and saved by Tab from its VAT code.
  static void typeLine(MaintenanceScreen& s, const char* number, const char* product, const char* vat) {
    typeInto(s, "DGIRLin", number);
    typeInto(s, "DGiRDesc", "linea");
    typeInto(s, "DGIRProd", product);
    typeInto(s, "DGIRIVA", vat);
    s.tab();
  }
};

TEST_P(WithholdingScreen, NewFormWithThreeLinesIsCommittedTogetherOnTheWayBack) {
  // Shows what another workstation would see: no lines while the three are pending, three after
  // Esc.
  auto other = db().second();
  open("tdgiret", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("DGIRForm").integer(), 0);
    enter(s, "DGIRForm", "10", "DGIRFNom");
    typeInto(s, "DGIRFNom", "IRPF");
    s.tab();  // into the line level: the form is written on the way
    ASSERT_EQ(&s.currentLevel(), &lines(s));
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.focused(), &s.field("DGIRLin"));
    for (const char* n : {"1", "2", "3"}) {
      SCOPED_TRACE(n);
      typeLine(s, n, "100", "2");
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      // Cleared for the next line; the form stays.
      EXPECT_EQ(at(s), 0);
      EXPECT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.field("DGIRPNom").trimmed(), "");
      EXPECT_EQ(s.field("DGIRForm").integer(), 10);
      EXPECT_EQ(s.focused(), &s.field("DGIRLin"));
    }
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM DGIRLIN"), 0);
    s.key(Key::Esc);  // to the form number: everything goes out together
    EXPECT_EQ(&s.currentLevel(), &s.header());
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM DGIRLIN"), 3);
    EXPECT_EQ(s.mode(), Mode::Insert);  // a blank new form
    EXPECT_EQ(s.field("DGIRForm").integer(), 0);
  });
  other.reset();
  EXPECT_EQ(count("SELECT COUNT(*) FROM DGIRET WHERE DGIRForm = 10 AND DGIRFNom = 'IRPF'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM DGIRLIN WHERE DGIRForm = 10 AND DGIRTasa = 0 AND DGIRProd = 100 "
                  "AND DGIRIVA = 2 AND DGiRDesc = 'linea'"),
            3);
}

// A failed look-up ends the check. Product -1 is missing and negative like -5, yet its one message
// is about the missing record; -5 exists, so its range message appears. VAT codes 9 and 25 make
// the same pair, and they need the valid product 100 before them.
TEST_P(WithholdingScreen, ProductAndVatCodeAreLookedUpBeforeTheirRanges) {
  form(10, "IRPF");
  open("tdgiret", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(lines(s)));
    struct Case {
      const char* product;  // typed; null: handed back by the product selection
      std::int64_t chosen;
      const char* vat;  // null: the product alone is left
      const char* message;
      const char* stays;
    };
    const Case cases[] = {
        {"7", 0, nullptr, "No existe \"DGIProd\"..", "DGIRProd"},
        {nullptr, -1, nullptr, "No existe \"DGIProd\"..", "DGIRProd"},  // a search without a choice
        {nullptr, -5, nullptr, "Campo Producto Financiero fuera de rango", "DGIRProd"},
        {"100", 0, "9", "No existe \"DGIIva\"..", "DGIRIVA"},
        {"100", 0, "25", "Campo Tasa de Iva correspondiente fuera de rango", "DGIRIVA"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.product ? c.product : "F4") + "/" + (c.vat ? c.vat : ""));
      dialogs.clear();
      typeInto(s, "DGIRLin", "1");
      if (c.product) {
        typeInto(s, "DGIRProd", c.product);
      } else {
        s.focus(s.field("DGIRProd"));
        // The registered wselprod procedure reads this when F4 calls it and puts it into the
        // caller's argument, so it has to be set first.
        productAnswer = db::Value(c.chosen);
        s.key(Key::F4);
        EXPECT_EQ(productModule, "   ");
        EXPECT_EQ(s.field("DGIRProd").integer(), c.chosen);
      }
      if (c.vat) typeInto(s, "DGIRIVA", c.vat);
      s.tab();
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(s.focused(), &s.field(c.stays));
    }
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM DGIRLIN"), 0);
}

TEST_P(WithholdingScreen, VatCodeFromItsPickListAndAnUpdateKeepsTheRate) {
  form(10, "IRPF");
  line(10, 1, "12.5");
  open("tdgiret", [&](MaintenanceScreen& s) {
    EXPECT_EQ(at(s), 1);  // the form's lowest line comes with it
    ASSERT_TRUE(s.enterGrid(lines(s)));
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("DGIRPNom").trimmed(), "BONO");
    EXPECT_EQ(s.field("DGIRIVADes").trimmed(), "BASICO");
    typeInto(s, "DGiRDesc", "nueva");
    s.focus(s.field("DGIRIVA"));
    expect<PickList>("wseliva", [](PickList& p) {
      p.clickList(1);  // 25, the second code
      p.doEnter();
    });
    s.key(Key::F4);
    EXPECT_EQ(s.field("DGIRIVA").integer(), 25);
    // A code taken from the pick list is range-checked like a typed one, so 25 is refused and 2
    // has to be typed before the line can be saved.
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "Campo Tasa de Iva correspondiente fuera de rango");
    typeInto(s, "DGIRIVA", "2");
    s.doEnter();  // saved; the line stays, in update mode
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(at(s), 1);
    EXPECT_EQ(s.focused(), &s.field("DGIRLin"));
  });
  // 12.5 was seeded and the script does not touch the rate, so the update must not put back the 0
  // that a new line gets.
  EXPECT_EQ(count("SELECT COUNT(*) FROM DGIRLIN WHERE DGiRDesc = 'nueva' AND DGIRTasa = 12.5"), 1);
}

TEST_P(WithholdingScreen, LineMovesStayWithinTheFormShown) {
  form(10, "IRPF");
  form(11, "IRAE");
  for (int n : {7, 1, 3}) line(10, n);
  line(11, 2);
  open("tdgiret", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(lines(s)));
    struct Move {
      Key key;
      std::int64_t line;
    };
    const Move moves[] = {{Key::CtrlEnd, 7}, {Key::F7, 3}, {Key::F8, 7}, {Key::F8, 7},
                          {Key::CtrlHome, 1}, {Key::CtrlPgUp, 1}, {Key::CtrlPgDn, 3}};
    for (const auto& m : moves) {
      s.key(m.key);
      EXPECT_EQ(at(s), m.line);
      EXPECT_EQ(s.field("DGIRForm").integer(), 10);
      EXPECT_EQ(&s.currentLevel(), &lines(s));
    }
    // Right after an insert the level is empty in insert mode, and a move keeps it so.
    typeLine(s, "5", "100", "2");
    s.key(Key::F8);
    EXPECT_EQ(at(s), 0);
    EXPECT_EQ(s.mode(), Mode::Insert);
    // Back past the line number to the form level, where the moves go among the forms,
    // each with its lowest line.
    s.focus(s.field("DGIRLin"));
    s.key(Key::BackTab);
    EXPECT_EQ(&s.currentLevel(), &s.header());
    EXPECT_EQ(s.focused(), &s.field("DGIRFNom"));
    s.key(Key::F8);
    EXPECT_EQ(s.field("DGIRForm").integer(), 11);
    EXPECT_EQ(s.field("DGIRFNom").trimmed(), "IRAE");
    EXPECT_EQ(at(s), 2);
  });
  EXPECT_TRUE(dialogs.questions.empty());
}

// The record opens on form 10, which has a line, so the delete is refused before any question is
// asked. Form 12 has none: the question appears, takes the queued answer, and the second
// connection then counts one form.
TEST_P(WithholdingScreen, FormWithLinesIsRefusedAndOneWithoutIsDeletedAtOnce) {
  form(10, "IRPF");
  form(12, "SIN LINEAS");
  line(10, 1);
  auto other = db().second();
  open("tdgiret", [&](MaintenanceScreen& s) {
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Eliminación no válida, hay información en Linea de Retención DGI "});
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Update);
    s.doNext();
    ASSERT_EQ(s.field("DGIRForm").integer(), 12);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM DGIRET"), 1);  // committed at once
    EXPECT_EQ(s.mode(), Mode::Insert);  // it was the highest
    EXPECT_EQ(s.field("DGIRForm").integer(), 0);
  });
  other.reset();
  EXPECT_EQ(count("SELECT COUNT(*) FROM DGIRLIN"), 1);
}

TEST_P(WithholdingScreen, LineDeleteChecksThenPendingUntilTheFormNumber) {
  form(10, "IRPF");
  for (int n : {1, 3, 7}) line(10, n);
  db().exec("INSERT INTO PREFVE (PrefCod, DGIRForm, DGIRLin) VALUES (0, 10, 1)");
  db().exec("INSERT INTO ACRRET (Nro_acreed, DGIRForm, DGIRLin) VALUES (55, 10, 1)");
  auto other = db().second();
  open("tdgiret", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(lines(s)));
    for (const char* table : {"PREFVE", "ACRRET"}) {
      dialogs.clear();
      s.doDelete();
      EXPECT_EQ(dialogs.messages.size(), 1u);
      EXPECT_TRUE(dialogs.questions.empty());
      EXPECT_EQ(s.mode(), Mode::Update);
      db().exec(std::string("DELETE FROM ") + table);
    }
    EXPECT_EQ(dialogs.messages.front(), "Eliminación no válida, hay información en Retención a Proveedor ");
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(at(s), 3);  // the next line of the form
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM DGIRLIN"), 3);  // not yet committed
    // A line gone elsewhere is not deleted in its place.
    db().exec("DELETE FROM DGIRLIN WHERE DGIRLin = 3");
    dialogs.clear();
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No se encontró el registro"});
    EXPECT_TRUE(dialogs.questions.empty());
    s.key(Key::CtrlEnd);
    ASSERT_EQ(at(s), 7);
    dialogs.answer(true);
    s.doDelete();  // the highest: an empty line 0 in insert mode
    EXPECT_EQ(at(s), 0);
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("DGIRForm").integer(), 10);
    s.key(Key::Esc);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM DGIRLIN"), 0);
  });
  other.reset();
  EXPECT_EQ(count("SELECT COUNT(*) FROM DGIRET"), 1);
}

TEST_P(WithholdingScreen, SelectOfALineOfAnotherFormBringsThatFormIn) {
  form(10, "IRPF");
  form(11, "IRAE");
  line(10, 1);
  line(11, 2);
  line(11, 4);
  open("tdgiret", [&](MaintenanceScreen& s) {
    s.doSelect();  // the form level has no pick list
    EXPECT_EQ(s.focused(), &s.field("DGIRForm"));
    ASSERT_TRUE(s.enterGrid(lines(s)));
    expect<PickList>("wseldgirlin", [](PickList& p) {
      p.clickList(2);  // form 11, line 4
      p.doEnter();
    });
    s.doSelect();
    EXPECT_EQ(s.field("DGIRForm").integer(), 11);
    EXPECT_EQ(s.field("DGIRFNom").trimmed(), "IRAE");
    EXPECT_EQ(at(s), 4);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(&s.currentLevel(), &lines(s));
    EXPECT_EQ(s.focused(), &s.field("DGIRLin"));
    // Saving after the switch shows which key the screen writes under: the text must land on 11/4,
    // not on 10/1, where the level was entered.
    typeInto(s, "DGiRDesc", "cambiada");
    s.doEnter();
    // Closed without a choice the list hands back 0 and 0: the line shown stays.
    s.doSelect();
    EXPECT_EQ(s.field("DGIRForm").integer(), 11);
    EXPECT_EQ(at(s), 4);
    EXPECT_EQ(&s.currentLevel(), &lines(s));
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("DGIRLin"));
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM DGIRLIN WHERE DGIRForm = 11 AND DGIRLin = 4 AND DGiRDesc = 'cambiada'"), 1);
  // Both names are compared because bringing in form 11 must not write its name over form 10; the
  // total of 2 below also rules out an extra form.
  EXPECT_EQ(count("SELECT COUNT(*) FROM DGIRET WHERE (DGIRForm = 10 AND DGIRFNom = 'IRPF') OR "
                  "(DGIRForm = 11 AND DGIRFNom = 'IRAE')"),
            2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM DGIRET"), 2);
}

// Lines held by another workstation.
class WithholdingScreenElsewhere : public WithholdingScreen {};

TEST_P(WithholdingScreenElsewhere, LineHeldByAnotherWorkstationIsRefusedWhenItsNumberIsLeft) {
  form(10, "IRPF");
  line(10, 1);
  line(10, 2);
  auto other = db().second();
  testsupport::holdRows(*other, "SELECT DGiRDesc FROM DGIRLIN WHERE DGIRForm = 10 AND DGIRLin = 2");
  open("tdgiret", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(lines(s)));
    enter(s, "DGIRLin", "2", "DGiRDesc");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    EXPECT_EQ(s.focused(), &s.field("DGIRLin"));
    ASSERT_TRUE(other->commit().ok());
    dialogs.clear();
    enter(s, "DGIRLin", "2", "DGiRDesc");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(s.mode(), Mode::Update);
  });
  other.reset();
}

QUORVEL_ON_BACKENDS(WithholdingScreen);
// Googletest ties a TEST_P to the suite it names, so the WithholdingScreen tests are not repeated
// through the derived class; the held-line test is set up for PostgreSQL alone.
QUORVEL_ON_POSTGRES(WithholdingScreenElsewhere);

}  // namespace
}  // namespace taxestest
