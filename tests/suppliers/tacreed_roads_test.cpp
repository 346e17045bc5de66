// The standard edition's supplier record on the roads a user takes to it: from the label
// screen through the supplier list's Agregar, its own prompts to the purchase lists and the
// commercial policies, and a new supplier's purchase lists.
#include "commercial/register.h"
#include "labels/register.h"
#include "labels/uetiqven2.h"
#include "labels/wetiqvl.h"
#include "products/selection/register.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"
#include "suppliers/supplierrecord.h"
#include "tests/suppliers/tacreedfixture.h"

namespace supplierstest {
namespace {

// The road: the label screen, its hand-made list, F4 on a product, the product pick dialog,
// F4 on its supplier, the supplier list's Agregar. The record adds a supplier, and its own
// Seleccionar opens the supplier list again; the list, read again, gives the new supplier
// back to the dialog.
TEST_P(Tacreed, FromTheLabelScreenThroughTheSupplierListsAgregar) {
  stored(20);
  std::int64_t chosen = -1;
  roadToSupplierListsAgregar(chosen);  // the new supplier, after 20
  std::int64_t selected = -1;
  expect<MaintenanceScreen>("tacreed", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Nro_acreed").integer(), 20);  // the lowest, in update mode
    enter(s, "Nro_acreed", "950", "Nom_acreed");
    fillNew(s, "DESDE LA LISTA");
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    s.key(Key::Esc);  // committed
    s.doSelect();
    selected = s.field("Nro_acreed").integer();
    EXPECT_EQ(s.mode(), Mode::Update);
    s.key(Key::Esc);
  });
  expect<PickList>("wselacre", [](PickList& p) {
    p.focusList();
    p.moveRow(1);
    p.key(Key::Enter);
  });
  ASSERT_TRUE(runtime::call("uetiqven2"));
  runtime::setMainProgram("");
  EXPECT_EQ(host.shown,
            (std::vector<std::string>{"uetiqven2", "wetiqvl", "wselprod", "wselacre", "tacreed", "wselacre"}));
  EXPECT_EQ(selected, 950);
  EXPECT_EQ(chosen, 950);
  EXPECT_EQ(auditLines(950), std::vector<std::string>{registration()});
}

// The box ticked with no lists makes the supplier's two lists when the dollar list is
// passed, committed at once; left unsaved, the supplier is not stored and the lists stay;
// saved, the supplier holds them.
TEST_P(Tacreed, ThePurchaseListsOfANewSupplier) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved" : "left");
    db().exec("DELETE FROM LISTA");
    openOn(0, [&](MaintenanceScreen& s) {
      enter(s, "Nro_acreed", "123", "Nom_acreed");
      fillNew(s);
      s.field("ProvApLst").choose(std::string("S"));
      s.focus(s.field("ProvLst1"));
      s.focus(s.field("NotaListas"));
      EXPECT_EQ(s.field("ProvLst1").integer(), 100123);
      EXPECT_EQ(s.field("ProvLst2").integer(), 200123);
      auto other = db().second();
      EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM LISTA WHERE Cod_lista IN (100123, 200123)"), 2);
      other.reset();
      if (save) {
        s.doEnter();
        ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
        s.key(Key::Esc);
      }
      s.key(Key::Esc);
      s.key(Key::Esc);
    });
    EXPECT_EQ(listCodes(), (std::vector<std::int64_t>{100123, 200123}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED WHERE ProvLst1 = 100123 AND ProvLst2 = 200123"), save ? 1 : 0);
  }
}

// A dollar list the database refuses leaves the local list made before it, committed; both
// fields stay 0 and the field passes. Each later pass tries again, and so makes another local
// list, until a pass makes both.
TEST_P(Tacreed, ARefusedDollarListIsTriedAgainAtEachPass) {
  refuseDollarLists(true);
  auto seen = [this] {
    auto other = db().second();
    return listCodes(*other);
  };
  openOn(0, [&](MaintenanceScreen& s) {
    enter(s, "Nro_acreed", "123", "Nom_acreed");
    fillNew(s);
    s.field("ProvApLst").choose(std::string("S"));
    dialogs.clear();  // the blank tax id is told in passing
    const std::vector<std::vector<std::int64_t>> made = {{100123}, {100123, 100124}};
    for (const auto& lists : made) {
      s.focus(s.field("ProvLst1"));
      s.focus(s.field("NotaListas"));
      EXPECT_EQ(s.focused(), &s.field("NotaListas"));
      EXPECT_EQ(s.field("ProvLst1").integer(), 0);
      EXPECT_EQ(s.field("ProvLst2").integer(), 0);
      EXPECT_EQ(seen(), lists);
    }
    EXPECT_EQ(db().reporter().errors.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    refuseDollarLists(false);
    s.focus(s.field("ProvLst1"));
    s.focus(s.field("NotaListas"));
    EXPECT_EQ(s.field("ProvLst1").integer(), 100125);
    EXPECT_EQ(s.field("ProvLst2").integer(), 200123);
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    s.key(Key::Esc);
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  EXPECT_EQ(seen(), (std::vector<std::int64_t>{100123, 100124, 100125, 200123}));
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 123 AND ProvLst1 = 100125 AND "
                        "ProvLst2 = 200123"),
            1);
}

// The lists the record's own fields open by F4: the purchase lists, and the commercial
// policies, whose Agregar opens the policy record.
TEST_P(Tacreed, ItsPromptsOpenThePurchaseListsAndThePolicies) {
  commercial::registerCommercialScreens();
  right = true;  // the right to add policies too
  stored(20, "2020-01-01", ", ProvLst1", ", 0");
  db().exec("UPDATE ACREED SET ProvApLst = 'S' WHERE Nro_acreed = 20");
  list(100020, 1);
  expect<PickList>("wselcpre", [](PickList& p) {
    p.focusList();
    p.key(Key::Enter);
  });
  expect<PickList>("wselpoco", [](PickList& p) {
    p.focusList();
    p.key(Key::F6);
    p.key(Key::Esc);
  });
  expect<MaintenanceScreen>("tpoliti", [](MaintenanceScreen& s) { s.key(Key::Esc); });
  openOn(20, [&](MaintenanceScreen& s) {
    s.focus(s.field("ProvLst1"));
    ASSERT_EQ(s.focused(), &s.field("ProvLst1")) << dialogs.lastMessage();
    s.key(Key::F4);
    EXPECT_EQ(s.field("ProvLst1").integer(), 100020);
    s.focus(s.field("PoliCod"));
    ASSERT_EQ(s.focused(), &s.field("PoliCod")) << dialogs.lastMessage();
    s.key(Key::F4);
    s.key(Key::Esc);
  });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"tacreed", "wselcpre", "wselpoco", "tpoliti"}));
}

// The whole road a new user takes to a supplier with its own policy and lists: from the label
// screen to the supplier list's Agregar; in the new supplier, F4 on the policy and the
// policy list's Agregar; in the policy record a new policy, a line with an item, a second
// line copied from the first through the family-subfamily list, and its own Seleccionar
// back to the policy list; then the new policy chosen, both lists picked by F4, saved.
TEST_P(Tacreed, FromTheLabelScreenToANewSupplierWithItsOwnPolicyAndLists) {
  commercial::registerCommercialScreens();
  right = true;
  db().exec("DELETE FROM MONEDA");
  db().exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (1, 'PESOS')");
  db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'ALMACEN')");
  db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, VenActua) VALUES (1, 1, 'YERBAS', 'S'), "
            "(1, 2, 'CAFES', 'S')");
  list(100, 1);
  list(200, 2);
  list(300, 1, " ", "VENTA");
  std::int64_t chosen = -1;
  roadToSupplierList(chosen, [](PickList& p) {
    p.key(Key::F6);  // Agregar
    p.focusList();
    p.key(Key::Enter);
  });
  std::vector<std::int64_t> listed, listedAgain, purchaseLists;
  const auto codes = [](PickList& p) {
    std::vector<std::int64_t> out;
    for (int r = 0; r < p.list().rowCount(); ++r) out.push_back(std::get<std::int64_t>(p.list().cell(r, 0)));
    return out;
  };
  expect<MaintenanceScreen>("tacreed", [&](MaintenanceScreen& s) {
    ASSERT_EQ(s.mode(), Mode::Insert);
    enter(s, "Nro_acreed", "61", "Nom_acreed");
    fillNew(s, "CON POLITICA");
    // The policy list, whose Agregar opens the policy record.
    expect<PickList>("wselpoco", [&](PickList& p) {
      expect<MaintenanceScreen>("tpoliti", [&](MaintenanceScreen& t) {
        dialogs.clear();  // the supplier's own warnings so far
        EXPECT_EQ(t.field("PoliCod").integer(), 7);  // the lowest policy, in update mode
        enter(t, "PoliCod", "8", "PoliDes");
        ASSERT_EQ(t.mode(), Mode::Insert);
        typeInto(t, "PoliDes", "propia");
        t.doEnter();
        ASSERT_EQ(t.focused(), &t.field("PoliMoneda")) << dialogs.lastMessage();
        enter(t, "PoliMoneda", "1", "Cod_famili");
        enter(t, "Cod_famili", "1", "SFamCod");
        typeInto(t, "SFamCod", "1");
        t.doEnter();
        ASSERT_EQ(t.focused(), &t.field("PlazCod")) << dialogs.lastMessage();
        for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
                 {"PlazCod", "3"}, {"PlazSug", "s"}, {"PlazDesF", "2.5"}, {"PlazRecF", "1.25"},
                 {"SFamVPct", "3"}, {"SFamCPct", "4"}}) {
          t.focus(t.field(name));
          EXPECT_TRUE(t.type(t.field(name), text)) << name;
        }
        t.tab();
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        t.key(Key::Esc);  // up to the line level, ready for the next line
        enter(t, "PoliMoneda", "1", "Cod_famili");
        enter(t, "Cod_famili", "1", "SFamCod");
        typeInto(t, "SFamCod", "2");
        t.doEnter();
        ASSERT_EQ(t.focused(), &t.field("PlazCod")) << dialogs.lastMessage();
        expect<PickList>("wselfsf", [](PickList& f) {
          EXPECT_EQ(f.caption(), "Seleccionar familia-subfamilia");
          f.focusList();
          f.moveRow(0);  // 1/1 YERBAS
          f.doEnter();
        });
        t.button("Copiar")->press();
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        t.key(Key::Esc);
        t.key(Key::Esc);  // on the policy code: committed, and waiting for the next new one
        EXPECT_EQ(t.focused(), &t.field("PoliCod"));
        EXPECT_EQ(t.field("PoliCod").integer(), 0);
        EXPECT_EQ(t.mode(), Mode::Insert);
        // Its own Seleccionar opens the policy list again, the new policy in it.
        expect<PickList>("wselpoco", [&](PickList& inner) {
          listedAgain = codes(inner);
          inner.focusList();
          inner.moveRow(1);
          inner.doEnter();
        });
        t.doSelect();
        EXPECT_EQ(t.field("PoliCod").integer(), 8);
        EXPECT_EQ(t.mode(), Mode::Update);
        t.key(Key::Esc);
      });
      p.key(Key::F6);
      listed = codes(p);
      p.focusList();
      p.moveRow(1);
      p.doEnter();
    });
    s.focus(s.field("PoliCod"));
    ASSERT_EQ(s.focused(), &s.field("PoliCod")) << dialogs.lastMessage();
    s.key(Key::F4);
    EXPECT_EQ(s.field("PoliCod").integer(), 8);
    // The purchase lists, one of each currency, picked into their fields.
    s.focus(s.field("ProvApLst"));
    ASSERT_TRUE(s.type(s.field("ProvApLst"), "S"));
    for (const auto& [field, row] : std::vector<std::pair<const char*, int>>{{"ProvLst1", 0}, {"ProvLst2", 1}}) {
      expect<PickList>("wselcpre", [&, row = row](PickList& c) {
        purchaseLists = codes(c);
        c.focusList();
        c.moveRow(row);
        c.doEnter();
      });
      s.focus(s.field(field));
      ASSERT_EQ(s.focused(), &s.field(field)) << field << ": " << dialogs.lastMessage();
      s.key(Key::F4);
    }
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    s.key(Key::Esc);  // committed
    s.key(Key::Esc);
  });
  ASSERT_TRUE(runtime::call("uetiqven2"));
  runtime::setMainProgram("");
  EXPECT_EQ(host.shown, (std::vector<std::string>{"uetiqven2", "wetiqvl", "wselprod", "wselacre", "tacreed",
                                                  "wselpoco", "tpoliti", "wselfsf", "wselpoco", "wselcpre",
                                                  "wselcpre"}));
  EXPECT_EQ(listed, (std::vector<std::int64_t>{7, 8}));
  EXPECT_EQ(listedAgain, (std::vector<std::int64_t>{7, 8}));
  EXPECT_EQ(purchaseLists, (std::vector<std::int64_t>{100, 200}));
  EXPECT_EQ(chosen, 61);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 61 AND PoliCod = 8 AND ProvApLst = 'S' "
                        "AND ProvLst1 = 100 AND ProvLst2 = 200"),
            1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM POLITI WHERE PoliCod = 8 AND PoliDes = 'PROPIA'"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM POLITE WHERE PoliCod = 8 AND PoliMoneda = 1 AND Cod_famili = 1 AND "
                        "SFamCod = 2 AND PlazCod = 3 AND PlazSug = 'S' AND PlazDesF = 2.5 AND SFamCPct = 4"),
            1);
}


}  // namespace
}  // namespace supplierstest
