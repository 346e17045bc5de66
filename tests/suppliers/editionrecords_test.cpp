// The supplier record in its three editions, driven as a user drives it: what each opens
// on, the row it writes, the client editions' own fields and levels, the delete with its
// checks and its cascade, and the road from the supplier list's Agregar.
#include <algorithm>
#include <functional>

#include "commercial/register.h"
#include "finance/register.h"
#include "finance/taxes/register.h"
#include "labels/register.h"
#include "labels/uetiqven2.h"
#include "labels/wetiqvl.h"
#include "products/selection/register.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "suppliers/editions.h"
#include "suppliers/pricelists.h"
#include "tests/suppliers/editionfixture.h"

namespace supplierstest {
namespace {

class EditionRecords : public EditionFixture {};

// Where each edition opens, with a number and without: the client editions' table of cases.
TEST_P(EditionRecords, OpeningByEdition) {
  struct Case {
    Edition edition;
    std::int64_t given;
    std::vector<std::int64_t> stored;
    Mode mode;
    std::int64_t key;
    const char* focus;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {Edition::Standard, 0, {5, 9, 12}, Mode::Update, 5, "Nro_acreed", {}},
      {Edition::Truvs, 0, {5, 9, 12}, Mode::Update, 5, "Nro_acreed", {}},
      {Edition::Truvs, 0, {}, Mode::Insert, 0, "Nro_acreed", {}},
      {Edition::Truvs, 9, {5, 9, 12}, Mode::Update, 9, "Nom_acreed", {}},
      {Edition::Truvs, 10, {5, 9, 12}, Mode::Insert, 10, "Nom_acreed", {}},
      // KODAL starts a new supplier one above the highest of 17001..76999.
      {Edition::Kodal, 0, {5, 17000, 17003, 77000}, Mode::Insert, 17004, "Nro_acreed", {}},
      {Edition::Kodal, 0, {1}, Mode::Insert, 17001, "Nro_acreed", {}},
      // Past the band's top only 77000 itself, while no supplier holds it.
      {Edition::Kodal, 0, {76999}, Mode::Insert, 77000, "Nro_acreed", {}},
      {Edition::Kodal, 0, {76999, 77000}, Mode::Insert, 0, "Nro_acreed", {suppliers::kNoProposal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.edition) + " given " + n(c.given) + " over " + n(static_cast<std::int64_t>(c.stored.size())));
    db().exec("DELETE FROM ACREED");
    for (auto number : c.stored) stored(number);
    dialogs.clear();
    record(c.edition, c.given, [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.mode(), c.mode);
      EXPECT_EQ(s.field("Nro_acreed").integer(), c.key);
      ASSERT_NE(s.focused(), nullptr);
      EXPECT_EQ(s.focused()->name(), c.focus);
      EXPECT_EQ(dialogs.messages, c.messages);
      if (c.mode == Mode::Insert && c.edition != Edition::Truvs) {
        // A new supplier's defaults, there at once.
        EXPECT_EQ(s.field("Acr_fecha_").date(), db::Date::today());
      }
    });
  }
}

// A new supplier's defaults by edition, given as its number is typed.
TEST_P(EditionRecords, InsertDefaultsByEdition) {
  struct Case {
    Edition edition;
    const char* opensLists;
    std::int64_t kind;  // ProvRetTOT
  };
  const Case cases[] = {{Edition::Standard, "N", 45}, {Edition::Truvs, "S", 0}, {Edition::Kodal, "S", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.edition));
    record(c.edition, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "300");
      ASSERT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.field("ProvApLst").trimmed(), c.opensLists);
      EXPECT_EQ(s.field("ProvTrRent").decimal(), db::Decimal(100));
      EXPECT_EQ(s.field("ProvRetTOT").decimal(), db::Decimal(c.kind));
      EXPECT_EQ(s.field("Acr_fecha_").date(), db::Date::today());
    });
  }
}

// Without the right to create suppliers the client editions' records never show: the
// restricted screen on a given number, which hands it back, or the refusal.
TEST_P(EditionRecords, CreateRightOnTheRecords) {
  db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 11)");
  stored(42);
  struct Case {
    Edition edition;
    std::int64_t given;
    bool restricted;
  };
  const Case cases[] = {{Edition::Truvs, 0, false}, {Edition::Truvs, 42, true}, {Edition::Kodal, 0, false},
                        {Edition::Kodal, 42, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.edition) + " given " + n(c.given));
    dialogs.clear();
    host.shown.clear();
    if (c.restricted) expect<MaintenanceScreen>("tacrepa", [](MaintenanceScreen& s) { s.requestClose(); });
    std::int64_t number = c.given;
    ASSERT_TRUE(runtime::call(nameOf(c.edition), {&number}));
    EXPECT_EQ(number, c.given);
    EXPECT_EQ(host.shown, c.restricted ? std::vector<std::string>{"tacrepa"} : std::vector<std::string>{});
    EXPECT_EQ(dialogs.messages, c.restricted ? std::vector<std::string>{}
                                             : std::vector<std::string>{suppliers::kNoCreateRight});
  }
  // Granted, the record opens.
  db().exec("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (2150, 7, 11)");
  host.shown.clear();
  record(Edition::Truvs, 0, [](MaintenanceScreen&) {});
  EXPECT_EQ(host.shown, std::vector<std::string>{"ttruvcreed"});
}

// F1's topic by field and edition: the TRUVS price-list fields open the screen's.
TEST_P(EditionRecords, HelpTopicsByEdition) {
  struct Case {
    Edition edition;
    const char* field;
    int topic;
  };
  const Case cases[] = {
      {Edition::Standard, "ProvApLst", 327808}, {Edition::Standard, "ProvLst2", 327810},
      {Edition::Truvs, "ProvApLst", 547},       {Edition::Truvs, "ProvLst1", 547},
      {Edition::Truvs, "ProvLst2", 547},        {Edition::Truvs, "Ruc_acreed", 327789},
      {Edition::Kodal, "ProvApLst", 327808},    {Edition::Kodal, "ProvLst1", 327809},
      {Edition::Kodal, "Cod_imputa", 327799},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.edition) + " " + c.field);
    auto screen = runtime::makeScreen(nameOf(c.edition));
    EXPECT_EQ(screen->field(c.field).helpTopic(), c.topic);
  }
}

// The price lists take input by the stored ProvApLst, in every edition: on "S", not on "N".
TEST_P(EditionRecords, PriceListsEnterableByEditionAndStoredMark) {
  struct Case {
    Edition edition;
    const char* opensLists;
    bool enterable;
  };
  const Case cases[] = {
      {Edition::Standard, "S", true}, {Edition::Standard, "N", false},
      {Edition::Truvs, "S", true},    {Edition::Truvs, "N", false},
      {Edition::Kodal, "S", true},    {Edition::Kodal, "N", false},
  };
  stored(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.edition) + " '" + c.opensLists + "'");
    db().exec(std::string("UPDATE ACREED SET ProvApLst = '") + c.opensLists + "' WHERE Nro_acreed = 20");
    record(c.edition, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "20");
      ASSERT_EQ(s.mode(), Mode::Update);
      EXPECT_EQ(s.field("ProvLst1").enterable(), c.enterable);
      EXPECT_EQ(s.field("ProvLst2").enterable(), c.enterable);
    });
  }
}

// A mark of neither state (a blank another writer left) shows the box as it was shown for
// the supplier before; the list fields follow the box, validating the box stores what it
// shows, and the list check reads that same state: no list number is kept unchecked.
TEST_P(EditionRecords, ABlankMarkShowsTheBoxAsBeforeAndItsValidationStoresIt) {
  struct Case {
    Edition edition;
    const char* before;  // the mark of the supplier shown before
  };
  const Case cases[] = {{Edition::Standard, "S"}, {Edition::Standard, "N"}, {Edition::Truvs, "S"},
                        {Edition::Truvs, "N"},    {Edition::Kodal, "S"},    {Edition::Kodal, "N"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.edition) + " after '" + c.before + "'");
    db().exec("DELETE FROM ACREED");
    stored(20);
    stored(30);
    db().exec("UPDATE ACREED SET ProvApLst = ' ' WHERE Nro_acreed = 20");
    db().exec(std::string("UPDATE ACREED SET ProvApLst = '") + c.before + "' WHERE Nro_acreed = 30");
    dialogs.clear();
    const bool ticked = std::string(c.before) == "S";
    record(c.edition, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "30");
      typeKey(s, "20");
      ASSERT_EQ(s.mode(), Mode::Update);
      EXPECT_EQ(s.field("ProvApLst").shownChecked(), ticked);
      EXPECT_EQ(s.field("ProvLst1").enterable(), ticked);
      EXPECT_EQ(s.field("ProvLst2").enterable(), ticked);
      if (ticked) {
        // A list that does not exist is checked as for a ticked box, which is now stored.
        typeInto(s, "ProvLst2", "7");
        EXPECT_EQ(s.field("ProvApLst").trimmed(), "S");
        s.tab();
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{suppliers::kListCheckRefusal});
        EXPECT_EQ(s.focused(), &s.field("ProvLst2"));
        return;
      }
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
      backToHeader(s);
    });
    if (!ticked) {
      EXPECT_EQ(text(20, "ProvApLst"), "N");
      EXPECT_EQ(column(20, "ProvLst1") + column(20, "ProvLst2"), 0);
    }
  }
}

// 76999 taken: a new supplier is proposed 77000 and saved under it; the next one finds
// 77000 stored, says so and waits on a new supplier for a typed number.
TEST_P(EditionRecords, KodalProposes77000WhileItIsFree) {
  stored(76999);
  record(Edition::Kodal, 0, [&](MaintenanceScreen& s) {
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Nro_acreed").integer(), 77000);
    s.tab();
    EXPECT_EQ(s.field("Nro_acreed").integer(), 77000);
    EXPECT_EQ(s.mode(), Mode::Insert);
    fillNew(s);
    s.doEnter();
    backToHeader(s);
    EXPECT_EQ(committed("ACREED", 77000), 1);
    EXPECT_EQ(dialogs.lastMessage(), suppliers::kNoProposal);
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Nro_acreed").integer(), 0);
    EXPECT_EQ(s.field("Nom_acreed").trimmed(), "");
  });
}

// With 76999 and 77000 stored no number can be proposed: the KODAL record says so and waits
// in the number for one typed there.
TEST_P(EditionRecords, KodalWithoutAProposalWaitsForATypedNumber) {
  stored(76999);
  stored(77000);
  record(Edition::Kodal, 0, [&](MaintenanceScreen& s) {
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{suppliers::kNoProposal});
    dialogs.clear();
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{suppliers::kNoProposal});
    EXPECT_EQ(s.focused(), &s.field("Nro_acreed"));
    dialogs.clear();
    typeKey(s, "500");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Nro_acreed").integer(), 500);
    EXPECT_EQ(s.focused(), &s.field("Nom_acreed"));
  });
}

// A supplier 0 (which TRUVS keeps) is not what the number 0 then waits on: the record opens
// on a new supplier, and after saving one comes back to the next new one.
TEST_P(EditionRecords, KodalWithoutAProposalStaysOnNewSuppliersBesideSupplierZero) {
  stored(0);
  stored(76999);
  stored(77000);
  record(Edition::Kodal, 0, [&](MaintenanceScreen& s) {
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{suppliers::kNoProposal});
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Nom_acreed").trimmed(), "");
    EXPECT_EQ(s.field("Acr_fecha_").date(), db::Date::today());
    dialogs.clear();
    typeKey(s, "500");
    ASSERT_EQ(s.mode(), Mode::Insert);
    fillNew(s);
    s.doEnter();
    backToHeader(s);
    EXPECT_EQ(column(500, "COUNT(*)"), 1);
    EXPECT_EQ(dialogs.lastMessage(), suppliers::kNoProposal);
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Nro_acreed").integer(), 0);
    EXPECT_EQ(s.field("Nom_acreed").trimmed(), "");
  });
  EXPECT_EQ(text(0, "Nom_acreed"), "GUARDADO");
}

// The row each edition writes: a new supplier, then a stored one updated.
TEST_P(EditionRecords, RowWrittenByEdition) {
  for (Edition e : kEditions) {
    SCOPED_TRACE(nameOf(e));
    db().exec("DELETE FROM ACREED");
    db().exec("DELETE FROM ACRLIN");
    stored(20);
    record(e, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "300");
      ASSERT_EQ(s.mode(), Mode::Insert);
      fillNew(s);
      if (client(e)) {
        typeInto(s, "PlazValor1", "15");
        typeInto(s, "DPRO_DESC", "2.5");
      }
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      backToHeader(s);
      // The stored supplier: a change where the edition has the field.
      typeKey(s, "20");
      ASSERT_EQ(s.mode(), Mode::Update);
      if (client(e)) typeInto(s, "PlazValor1", "4");
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      backToHeader(s);
    });
    // New: the columns no field shows blank or 0, the client editions' own as typed.
    EXPECT_EQ(text(300, "ProvRef1"), "");
    EXPECT_EQ(column(300, "DPRO_TIPDO"), 0);
    EXPECT_EQ(column(300, "PlazValor1"), client(e) ? 15 : 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 300 AND DPRO_DESC = 2.5"), client(e) ? 1 : 0);
    // Saved on its entry day: one audit line, the changed mark.
    EXPECT_EQ(column(300, "Acr_ult_li"), 1);
    EXPECT_EQ(column(300, "Actualiza"), 1);
    // Updated: what other screens keep stays, the edition's own fields as typed.
    EXPECT_EQ(text(20, "ProvRef1"), "REFERENCIA UNO");
    EXPECT_EQ(text(20, "ProvRef2"), "REFERENCIA DOS");
    EXPECT_EQ(column(20, "DPRO_TIPDO"), 7);
    EXPECT_EQ(column(20, "Acr_ult_li"), 5);
    EXPECT_EQ(column(20, "PlazValor1"), client(e) ? 4 : 3);
    EXPECT_EQ(column(20, "Actualiza"), 1);
  }
}

// The client editions' rules over name, business name and payment values; the standard
// record has none of them.
TEST_P(EditionRecords, ClientFieldRules) {
  struct Case {
    Edition edition;
    const char *field, *typed;
    std::string message;  // none: passes
  };
  const std::string noName = suppliers::kNoName, noBusiness = suppliers::kNoBusinessName;
  std::vector<Case> cases;
  for (Edition e : {Edition::Truvs, Edition::Kodal}) {
    cases.push_back({e, "Nom_acreed", "", noName});
    cases.push_back({e, "Nom_acreed", "   ", noName});
    cases.push_back({e, "Nom_acreed", "a", ""});
    cases.push_back({e, "AcreRzSoc", "", noBusiness});
    cases.push_back({e, "PlazValor1", "31", "Campo Plaz Valor1 fuera de rango"});
    cases.push_back({e, "PlazValor2", "31", "Campo Plaz Valor2 fuera de rango"});
    cases.push_back({e, "PlazValor3", "30", ""});
    cases.push_back({e, "PlazValor3", "0", ""});
  }
  cases.push_back({Edition::Standard, "Nom_acreed", "", ""});
  cases.push_back({Edition::Standard, "AcreRzSoc", "", ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.edition) + " " + c.field + " '" + c.typed + "'");
    db().exec("DELETE FROM ACREED");
    record(c.edition, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "300");
      fillNew(s);
      dialogs.clear();
      typeInto(s, c.field, c.typed);
      s.tab();
      if (c.message.empty()) {
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        EXPECT_NE(s.focused(), &s.field(c.field));
      } else {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(s.focused(), &s.field(c.field));
      }
    });
  }
}

// Confirm leads into the first grid of the walk, Esc from grid to grid and back to the
// number: "Retenciones" (page 6) before "Observaciones" (page 5) in the client editions.
TEST_P(EditionRecords, LevelsByEdition) {
  struct Case {
    Edition edition;
    std::vector<std::pair<int, std::string>> walk;  // after Confirm, then after each Esc
  };
  const Case cases[] = {
      {Edition::Standard, {{7, "Observaciones"}, {0, "Definición"}}},
      {Edition::Truvs, {{95, "Retenciones"}, {7, "Observaciones"}, {0, "Definición"}}},
      {Edition::Kodal, {{95, "Retenciones"}, {7, "Observaciones"}, {0, "Definición"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.edition));
    db().exec("DELETE FROM ACREED");
    stored(20);
    record(c.edition, 0, [&](MaintenanceScreen& s) {
      std::vector<std::string> pages = {"Definición", "Dirección", "Tratamiento", "Listas de precios",
                                        "Observaciones"};
      if (client(c.edition)) pages.push_back("Retenciones");
      EXPECT_EQ(s.pages(), pages);
      typeKey(s, "20");
      s.doEnter();
      for (std::size_t i = 0; i < c.walk.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [level, page] = c.walk[i];
        if (level)
          EXPECT_EQ(s.currentLevel().number(), level);
        else
          EXPECT_FALSE(s.currentLevel().isChild());
        EXPECT_EQ(s.shownPage(), page);
        if (i + 1 < c.walk.size()) s.key(Key::Esc);
      }
      EXPECT_EQ(s.focused(), &s.field("Nro_acreed"));
    });
  }
}

// The delete checks of each edition in their order: the client editions have no check on
// the withholdings, which go with the supplier.
TEST_P(EditionRecords, DeleteChecksByEdition) {
  using testsupport::Reference;
  auto all = [&](Edition e) {
    std::vector<Reference> r = {
        {"INSERT INTO PIEZAS (PiezCod, PiezAcr) VALUES ('P1', 40)", "DELETE FROM PIEZAS", " Pieza "},
        {"INSERT INTO PREFGE (GPrfCod, Nro_acreed) VALUES (1, 40)", "DELETE FROM PREFGE", " Preferencias Gestoría "},
        {"INSERT INTO MUESTRA (Nro_acreed, muesprod, muesfech, muesoper) VALUES (40, 1, '2024-01-02', 1)",
         "DELETE FROM MUESTRA", " Muestra "},
        {"INSERT INTO SEGMENTO (SegmId, Nro_acreed, Cod_famili, SFamCod) VALUES (1, 40, 1, 1)",
         "DELETE FROM SEGMENTO", " Segmentos "},
        {"INSERT INTO GETPR (GeVPTipo, Nro_acreed) VALUES ('G', 40)", "DELETE FROM GETPR",
         " Tipo y Proveedor Gestoria "},
        {"INSERT INTO FAMPRO (ProdGrupCo, Nro_acreed) VALUES (1, 40)", "DELETE FROM FAMPRO",
         " Familia de Proveedores "},
    };
    if (!client(e))
      r.push_back({"INSERT INTO ACRRET (Nro_acreed, DGIRForm, DGIRLin) VALUES (40, 3, 1)", "DELETE FROM ACRRET",
                   " Retención a Proveedor "});
    r.push_back({"INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed) VALUES ('FAC', 1, 40)", "DELETE FROM CDOCUM",
                 " Comprobante de Compra "});
    r.push_back({"INSERT INTO ACRLIN (Nro_acreed, Acr_linea, Acr_texto) VALUES (40, 1, 'X')", "DELETE FROM ACRLIN",
                 " Lineas de Acreedor "});
    return r;
  };
  for (Edition e : kEditions) {
    SCOPED_TRACE(nameOf(e));
    db().exec("DELETE FROM ACREED");
    db().exec("DELETE FROM ACRRET");
    stored(40);
    stored(41);
    const auto references = all(e);
    EXPECT_EQ(references.size(), static_cast<std::size_t>(suppliers::supplierProfile(e).deleteChecks));
    storeReferences(references);
    if (client(e)) db().exec("INSERT INTO ACRRET (Nro_acreed, DGIRForm, DGIRLin) VALUES (40, 3, 1), (40, 5, 2)");
    record(e, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "40");
      for (const auto& r : references) {
        SCOPED_TRACE(r.caption);
        dialogs.clear();
        expectRefused(s, r.caption);
        EXPECT_EQ(s.field("Nro_acreed").integer(), 40);
        db().exec(r.remove);
      }
      dialogs.clear();
      dialogs.answer(true);
      s.doDelete();
      EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Eliminar toda la información en Acreedor ?"});
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      // On the next supplier above the one deleted.
      EXPECT_EQ(s.field("Nro_acreed").integer(), 41);
      EXPECT_EQ(s.mode(), Mode::Update);
    });
    EXPECT_EQ(committed("ACREED", 40), 0);
    EXPECT_EQ(committed("ACRRET", 40), 0);
  }
}

// Deleting the highest supplier leaves an empty new one: number 0, or in KODAL the number
// proposed now; after a new supplier saved, KODAL proposes the next.
TEST_P(EditionRecords, NextNewSupplierAfterADeleteAndAnInsert) {
  struct Case {
    Edition edition;
    std::int64_t afterDelete, afterInsert;
  };
  const Case cases[] = {{Edition::Standard, 0, 0}, {Edition::Truvs, 0, 0}, {Edition::Kodal, 17006, 17007}};
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.edition));
    db().exec("DELETE FROM ACREED");
    db().exec("DELETE FROM ACRLIN");
    stored(17005);
    stored(17006);
    record(c.edition, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "17006");
      dialogs.answer(true);
      s.doDelete();
      EXPECT_EQ(s.mode(), Mode::Insert) << dialogs.lastMessage();
      EXPECT_EQ(s.field("Nro_acreed").integer(), c.afterDelete);
      typeKey(s, "17006");
      fillNew(s);
      s.doEnter();
      backToHeader(s);
      EXPECT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.field("Nro_acreed").integer(), c.afterInsert);
    });
    EXPECT_EQ(committed("ACREED", 17006), 1);
  }
}

// A delete that fails half done (a reference no check covers, kept by another program)
// leaves the supplier whole, its withholdings and status notes too, at the next commit.
TEST_P(EditionRecords, FailedDeleteLeavesTheSupplierWhole) {
  if (db().backend() == db::Backend::Postgres) {
    db().exec("CREATE FUNCTION keepsupplier() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'proveedor referido' "
              "USING ERRCODE = 'foreign_key_violation'; END $$ LANGUAGE plpgsql");
    db().exec("CREATE TRIGGER keepsupplier BEFORE DELETE ON ACREED FOR EACH ROW EXECUTE FUNCTION keepsupplier()");
  } else {
    db().exec("CREATE TRIGGER keepsupplier BEFORE DELETE ON ACREED BEGIN SELECT RAISE(ABORT, 'proveedor referido'); "
              "END");
  }
  (void)conn().commit();
  for (Edition e : kEditions) {
    SCOPED_TRACE(nameOf(e));
    db().exec("DELETE FROM ACRRET");
    db().exec("DELETE FROM ACRSTT");
    if (!committed("ACREED", 40)) stored(40);
    if (client(e)) db().exec("INSERT INTO ACRRET (Nro_acreed, DGIRForm, DGIRLin) VALUES (40, 3, 1), (40, 5, 2)");
    db().exec("INSERT INTO ACRSTT (Nro_acreed, ProvFeStat, CueSCod) VALUES (40, '2024-01-02 10:30:00', 1)");
    (void)conn().commit();
    record(e, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "40");
      dialogs.answer(true);
      s.doDelete();
      // The server's refusal goes to the error box; the supplier stays on show.
      EXPECT_EQ(s.field("Nro_acreed").integer(), 40);
      EXPECT_EQ(s.mode(), Mode::Update);
    });
    (void)conn().commit();  // as the next commit point of any screen
    EXPECT_EQ(committed("ACREED", 40), 1);
    EXPECT_EQ(committed("ACRRET", 40), client(e) ? 2 : 0);
    EXPECT_EQ(committed("ACRSTT", 40), 1);
  }
}

// Either grid entered from the header, by its page, writes the supplier row first: the
// withholdings' page too, across the status notes' page.
TEST_P(EditionRecords, EnteringAGridWritesTheSupplierFirst) {
  for (Edition e : {Edition::Truvs, Edition::Kodal}) {
    for (const char* page : {"Retenciones", "Observaciones"}) {
      SCOPED_TRACE(nameOf(e) + " " + page);
      db().exec("DELETE FROM ACREED");
      db().exec("DELETE FROM ACRRET");
      record(e, 0, [&](MaintenanceScreen& s) {
        typeKey(s, "300");
        fillNew(s);
        s.pageChosen(page);
        EXPECT_TRUE(s.currentLevel().isChild());
        EXPECT_EQ(s.shownPage(), page);
        // Written, not yet committed.
        EXPECT_EQ(count("ACREED", "Nro_acreed = 300"), 1);
        EXPECT_EQ(committed("ACREED", 300), 0);
        if (std::string(page) == "Retenciones") {
          typeInto(s, "DGIRForm", "3");
          typeInto(s, "DGIRLin", "1");
          s.tab();
          s.tab();
        }
        backToHeader(s);
      });
      EXPECT_EQ(committed("ACREED", 300), 1);
      EXPECT_EQ(committed("ACRRET", 300), std::string(page) == "Retenciones" ? 1 : 0);
    }
  }
}

// Changed page fields and another supplier typed, or a move: the discard question, in
// every edition; No keeps the supplier with its change.
TEST_P(EditionRecords, DiscardQuestionOverPageFields) {
  const std::string question = "¿Descarta modificaciones? (S/N)";
  for (Edition e : kEditions) {
    SCOPED_TRACE(nameOf(e));
    db().exec("DELETE FROM ACREED");
    stored(20);
    stored(21);
    record(e, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "20");
      typeInto(s, "Dir_acreed", "RIVERA 1");
      dialogs.clear();
      dialogs.answer(false);
      typeKey(s, "21");
      EXPECT_EQ(dialogs.questions, std::vector<std::string>{question});
      EXPECT_EQ(s.field("Nro_acreed").integer(), 20);
      EXPECT_EQ(s.field("Dir_acreed").trimmed(), "RIVERA 1");
      dialogs.clear();
      dialogs.answer(true);
      s.doNext();
      EXPECT_EQ(dialogs.questions, std::vector<std::string>{question});
      EXPECT_EQ(s.field("Nro_acreed").integer(), 21);
      EXPECT_EQ(s.field("Dir_acreed").trimmed(), "");
    });
  }
}

// After a saved update the record shows the row as stored: the changed mark that every
// save sets, in KODAL a field of its own.
TEST_P(EditionRecords, SavedUpdateShowsTheStoredRow) {
  for (Edition e : kEditions) {
    SCOPED_TRACE(nameOf(e));
    db().exec("DELETE FROM ACREED");
    stored(20);
    record(e, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "20");
      if (e == Edition::Kodal) typeInto(s, "Actualiza", "0");
      s.doEnter();
      backToHeader(s);
      EXPECT_EQ(s.mode(), Mode::Update);
      EXPECT_EQ(s.field("Nro_acreed").integer(), 20);
      EXPECT_EQ(s.field("Actualiza").integer(), 1);
      EXPECT_EQ(s.shownPage(), "Definición");
    });
  }
}

// From the supplier list's Agregar the installed edition's record, on a new supplier; its
// own Seleccionar opens the list again, and what it saved is in the list.
TEST_P(EditionRecords, RoadFromTheSupplierListsAgregar) {
  for (Edition e : kEditions) {
    SCOPED_TRACE(nameOf(e));
    db().exec("DELETE FROM ACREED");
    install(e);
    host.shown.clear();
    expect<PickList>("wselacre", [](PickList& p) { p.runEvent("'AGREGAR'"); });
    expect<MaintenanceScreen>(nameOf(e), [&](MaintenanceScreen& s) {
      if (e != Edition::Kodal) typeKey(s, "300");
      fillNew(s);
      s.doEnter();
      backToHeader(s);
      expect<PickList>("wselacre", [](PickList& p) { p.requestClose(); });
      s.doSelect();
    });
    std::int64_t number = 0;
    ASSERT_TRUE(runtime::call("wselacre", {&number}));
    ASSERT_GE(host.shown.size(), 3u);
    EXPECT_EQ(host.shown[0], "wselacre");
    EXPECT_EQ(host.shown[1], nameOf(e));
    EXPECT_EQ(host.shown[2], "wselacre");
    EXPECT_EQ(committed("ACREED", e == Edition::Kodal ? 17001 : 300), 1);
  }
}

// The whole road in each client edition: the label screen, its hand-made list, F4 on a
// product, F4 on the product dialog's supplier, the supplier list's Agregar; the supplier
// made there is the one the list then gives back to the dialog.
TEST_P(EditionRecords, FromTheLabelScreenToEachClientRecord) {
  for (Edition e : {Edition::Truvs, Edition::Kodal}) {
    SCOPED_TRACE(nameOf(e));
    db().exec("DELETE FROM ACREED");
    db().exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (20, 'ANTERIOR')");
    install(e);
    host.shown.clear();
    std::int64_t chosen = -1;
    roadToSupplierListsAgregar(chosen);  // the new supplier, after 20
    const std::int64_t made = e == Edition::Kodal ? 17001 : 950;
    expect<MaintenanceScreen>(nameOf(e), [&](MaintenanceScreen& s) {
      if (e == Edition::Truvs) {
        EXPECT_EQ(s.field("Nro_acreed").integer(), 20);  // the lowest, in update mode
        typeKey(s, "950");
      } else {
        EXPECT_EQ(s.field("Nro_acreed").integer(), made);  // a new one, proposed
      }
      fillNew(s);
      s.doEnter();
      EXPECT_EQ(s.currentLevel().number(), 95) << dialogs.lastMessage();
      backToHeader(s);
      s.key(Key::Esc);
    });
    ASSERT_TRUE(runtime::call("uetiqven2"));
    runtime::setMainProgram("");
    EXPECT_EQ(host.shown, (std::vector<std::string>{"uetiqven2", "wetiqvl", "wselprod", "wselacre", nameOf(e)}));
    EXPECT_EQ(chosen, made);
    EXPECT_EQ(committed("ACREED", made), 1);
  }
}

// F4 in each field of the client editions' records that has a list opens that list, the
// withholdings' form and the status notes' code too.
TEST_P(EditionRecords, EveryPromptOfTheClientRecordsOpensItsList) {
  const std::vector<std::string> expected = {"wselramo", "wselpais", "wseldpto", "wselloc", "wselzona", "wselimpu",
                                             "wselplaz", "wselpoco", "wselcpre", "wselcpre", "wselcust",
                                             "wseldgirlin"};
  for (Edition e : {Edition::Truvs, Edition::Kodal}) {
    SCOPED_TRACE(nameOf(e));
    std::vector<std::string> prompts, opened;
    record(e, 0, [&](MaintenanceScreen& s) {
      for (const auto& f : s.fields()) {
        if (f.promptModule().empty()) continue;
        prompts.push_back(f.promptModule());
        host.shown.clear();
        runtime::Field& field = s.field(f.name());
        s.focus(field);
        if (s.focused() != &field) s.setFocus(&field);
        s.key(Key::F4);
        opened.push_back(host.shown.empty() ? "(none)" : host.shown.back());
      }
    });
    EXPECT_EQ(prompts, expected);
    EXPECT_EQ(opened, prompts);
  }
}

QUORVEL_ON_BACKENDS(EditionRecords);

}  // namespace
}  // namespace supplierstest
