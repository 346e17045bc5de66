// Seleccionar, then Esc on the list: the record stays as it was, model and window, whatever
// the list hands back on a cancel (0, blanks, -1, the key passed), and Confirmar stores what
// was typed.
#include "app/modules.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "tests/products/record/fixture.h"
#include "tests/support/screentest.h"

namespace {

using runtime::Key;
using screens::MaintenanceScreen;
using screens::Mode;

class LeftLists : public testsupport::ScreenTest {
 protected:
  void registerModules() override { app::registerModules(); }
};

// Each table holds a row at or above what a cancel hands back, which a wrong read would load.
struct Case {
  const char* record;
  const char* row;
  const char* key;
  const char* typedKey;
  const char* text;
  const char* typed;
  const char* stored;  // what Confirmar stores (nullptr: not confirmed here)
  const char* list = nullptr;  // another list of the same table in place of the record's own
};

const Case kCases[] = {
    {"tpdep", "INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (12, 'MONTEVIDEO')", "Cod_dep", "7", "Des_dep",
     "florida", "DEPART WHERE Cod_dep = 7 AND Des_dep = 'FLORIDA'"},
    {"tppais", "INSERT INTO PAISES (Cod_pais, Des_pais) VALUES (20, 'PERU')", "Cod_pais", "3", "Des_pais",
     "chile", "PAISES WHERE Cod_pais = 3 AND Des_pais = 'CHILE'"},
    {"tzonas", "INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES ('ESTE', 'ESTE')", "ZonaCod", "NORT", "ZonaDesc",
     "norte", "ZONAS WHERE ZonaCod = 'NORT' AND ZonaDesc = 'NORTE'"},
    {"tramos", "INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (9, 'FERRETERIA')", "Cod_ramo", "4", "Des_ramo",
     "bazar", "RAMOS WHERE Cod_ramo = 4 AND Des_ramo = 'BAZAR'"},
    {"tcuestt", "INSERT INTO CUESTT (CueSCod, CueSDet) VALUES (6, 'MOROSO')", "CueSCod", "2", "CueSDet",
     "al dia", "CUESTT WHERE CueSCod = 2 AND CueSDet = 'AL DIA'"},
    {"tlocali", "INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (30, 'SALTO')", "Cod_loc", "25", "Des_loc",
     "rocha", "LOCALI WHERE Cod_loc = 25 AND Des_loc = 'ROCHA'"},
    // The bare lists hand back 0 on a cancel.
    {"tpdep", "INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (13, 'TACUAREMBO')", "Cod_dep", "8", "Des_dep",
     "salto", "DEPART WHERE Cod_dep = 8 AND Des_dep = 'SALTO'", "wqw03p0"},
    {"tlocali", "INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (31, 'ARTIGAS')", "Cod_loc", "26", "Des_loc",
     "minas", "LOCALI WHERE Cod_loc = 26 AND Des_loc = 'MINAS'", "wqw06o0"},
    // The product pick dialog hands back the code passed, or -1 once a product list was left.
    {"tprdnew",
     "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdFactor, PridUPre, ProdReUT, Cod_famili, SFamCod, ProdGrupCo, "
     "Stkmax_pro, Prod_fecha) VALUES (1500, 'LECHE', 1, 1, 'N', 1, 1, 1, 10, '2026-01-05')",
     "Cod_prod", "1001", "Des_prod", "arroz", nullptr},
};

TEST_P(LeftLists, SelectThenEscKeepsTheNewRecordTyped) {
  for (const char* sql : productstest::kSeed) db().exec(sql);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.record);
    db().exec(c.row);
    dialogs.clear();
    open(c.record, [&](MaintenanceScreen& s) {
      if (c.list) s.selectModule = c.list;
      typeKey(s, c.typedKey);
      const db::Value key = s.field(c.key).value();
      typeInto(s, c.text, c.typed);
      const db::Value text = s.field(c.text).value();
      // The product dialog: one of its product lists opened and left, then the dialog.
      if (std::string(c.record) == "tprdnew") {
        expect<runtime::Screen>("wselprod", [](runtime::Screen& d) {
          d.doEnter();
          d.key(Key::Esc);
        });
        expect<runtime::Screen>("wselprd2", [](runtime::Screen& l) { l.key(Key::Esc); });
      } else {
        expect<runtime::Screen>(s.selectModule, [](runtime::Screen& l) { l.key(Key::Esc); });
      }
      s.doSelect();
      EXPECT_EQ(s.field(c.key).value(), key);
      EXPECT_EQ(s.field(c.text).value(), text);
      EXPECT_TRUE(s.field(c.text).changed());
      EXPECT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.focused(), s.header().keyField());
      EXPECT_TRUE(dialogs.questions.empty());
      if (!c.stored) {
        s.key(Key::Esc);
        return;
      }
      s.tab();  // the key is read again: nothing typed is lost
      EXPECT_EQ(s.field(c.text).value(), text);
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    });
    if (c.stored) { EXPECT_EQ(db().scalar(std::string("SELECT COUNT(*) FROM ") + c.stored), 1); }
  }
}

// A second key level: the withholding lines' list hands back 0 and 0 on a cancel; the line
// being changed stays, and is stored as typed.
TEST_P(LeftLists, SelectThenEscKeepsTheLineBeingChanged) {
  db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'BONO')");
  db().exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (2, 'BASICO')");
  db().exec("INSERT INTO DGIRET (DGIRForm, DGIRFNom) VALUES (11, 'IRAE')");
  for (const char* l : {"1", "4"})
    db().exec(std::string("INSERT INTO DGIRLIN (DGIRForm, DGIRLin, DGiRDesc, DGIRTasa, DGIRProd, DGIRIVA) "
                          "VALUES (11, ") + l + ", 'LINEA', 0, 100, 2)");
  open("tdgiret", [&](MaintenanceScreen& s) {
    typeKey(s, "11");
    ASSERT_TRUE(s.enterGrid(*s.levels()[1]));
    enter(s, "DGIRLin", "4", "DGiRDesc");
    ASSERT_EQ(s.field("DGIRLin").integer(), 4);
    typeInto(s, "DGiRDesc", "cambiada");
    expect<runtime::Screen>("wseldgirlin", [](runtime::Screen& l) { l.key(Key::Esc); });
    s.doSelect();
    EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
    EXPECT_EQ(s.field("DGIRForm").integer(), 11);
    EXPECT_EQ(s.field("DGIRLin").integer(), 4);
    EXPECT_EQ(s.field("DGiRDesc").trimmed(), "cambiada");
    EXPECT_EQ(&s.currentLevel(), s.levels()[1].get());
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(count("DGIRLIN", "DGIRForm = 11 AND DGIRLin = 4 AND DGiRDesc = 'cambiada'"), 1);
}

QUORVEL_ON_BACKENDS(LeftLists);

}  // namespace
