// The product record headless on both backends: creating a product with its constant
// columns and its after-insert chain, changing one without touching what others keep (read
// again under the lock first), the refused delete, the right that opens it, the look-ups and
// the fields a master or a subfamily closes, and the events that call other modules.
#include "products/selection/register.h"
#include "screens/picklist/picklist.h"
#include "tests/products/record/fixture.h"

namespace productstest {
namespace {

using screens::MaintenanceScreen;
using screens::Mode;

class ProductRecord : public ProductTest {};

std::string today() { return db::Date::today().toIso(); }

TEST_P(ProductRecord, ANewProductIsStoredWithItsConstantsAndItsChainAndTheScreenClears) {
  open("tprdnew", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);  // no product yet
    // The standard record shows no entry for a blank "Requiere especificaciones?".
    EXPECT_EQ(s.field("ProdReUT").shownChoice(), -1);
    fillNew(s, "5001");
    EXPECT_EQ(s.field("ProdFactor").decimal(), db::Decimal(1));
    EXPECT_EQ(s.field("Prod_fecha").date(), db::Date::today());
    EXPECT_EQ(s.field("Des_prod").trimmed(), "ARROZ LARGO");
    EXPECT_EQ(s.field("Des_medida").trimmed(), "KILO");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    // Committed at the key, cleared for the next product.
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_prod").integer(), 0);
    EXPECT_EQ(s.field("Des_prod").trimmed(), "");
    EXPECT_EQ(s.field("Prod_fecha").date(), db::Date::today()) << "a new product, its code 0 too";
    EXPECT_EQ(s.field("StkActua").str(), "N");
    auto other = db().second();
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = 5001"), 1);
    other.reset();
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 5001 AND Des_prod = 'ARROZ LARGO' AND ProdFactor = 1 AND PridUPre = 1 "
                            "AND ProdReUT = 'N' AND Prod_fecha = '" + today() + "' AND ProdUCOMFe = '0001-01-01' "
                            "AND DSTK_FECUL = '0001-01-01' AND ProdMastCo = 0 AND Cosdo_prod = 0 AND Ucomo_prod = 0 "
                            "AND FabrCod = 0 AND BSERCod = 0 AND DSTK_CORTA = '' AND DSTK_BAJA_ = '' AND DSTK_IVA = 0 "
                            "AND DSTK_PROVE = 0 AND Stk_prod = 0 AND UCOMCant = 0 AND UCOMMon = 0 AND Stkmax_pro = 10"),
            1);
  // Not sold: depot rows only, then the audit line and the grouping step after the commit.
  EXPECT_EQ(calls, (std::vector<std::string>{"pfildepo 5001", "pgrbprco 5001"}));
  EXPECT_EQ(count("AUDITO", "AudiTexto LIKE 'Alta producto 5001 - ARROZ LARGO%'"), 1);
}

TEST_P(ProductRecord, ANewProductOfASubfamilyThatSellsGetsItsPriceRowsAndPrices) {
  open("tprdnew", [&](MaintenanceScreen& s) {
    fillNew(s, "7", "2");
    // Produced: no replenishment time; not stocked: the stock fields take no input.
    EXPECT_FALSE(s.field("Stkmin_pro").enterable());
    EXPECT_FALSE(s.field("ProdTR").enterable());
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"pfildepo 7", "pfillist 7 3 1.0000 4.001", "tprecpa 7",
                                             "pgrbprco 7"}));
}

// Every screen column goes out and comes back as typed.
TEST_P(ProductRecord, EveryColumnTheScreenHoldsRoundTrips) {
  db().exec("INSERT INTO COLOR (ColrCod, ColrDes) VALUES (12, 'ROJO')");
  db().exec("INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (40, 'G', 'GRANDE')");
  db().exec("INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (3, 'LIS', 'Lisa')");
  db().exec("INSERT INTO ORIGEN (OrigNro, OrigDes) VALUES (5, 'URUGUAY')");
  const std::vector<Typed> typed = {
      {"ProdCodAlt", "alt-1"},     {"Des_prod", "arroz"},     {"ProdDetAbr", "arr"},     {"Cod_famili", "1"},
      {"SFamCod", "1"},            {"ProdGrupCo", "1"},       {"ProdPeso", "1.2345"},    {"ProdVol", "2.5"},
      {"ProdIMEBA", "3.125"},      {"TalleNro", "40"},        {"VariNro", "3"},          {"ColrCod", "12"},
      {"OrigNro", "5"},            {"PartiCod", "77"},        {"PridUPre", "2"},         {"ProdMargen", "12.5"},
      {"ProdReinE", "1.25"},       {"ProdFactor", "6"},       {"ProdMult", "99"},        {"Stkmin_pro", "3"},
      {"ProdStkMed", "4"},         {"Stkmax_pro", "20"},      {"ProdTR", "15"},          {"ProdComent", "nota"},
  };
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "42");
    for (const Typed& t : typed) typeInto(s, t.field, t.text);
    s.field("ProdReUT").choose(std::string("S"));
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    typeKey(s, "42");
    EXPECT_EQ(s.mode(), Mode::Update);
    expectTyped(s, typed);
    EXPECT_EQ(s.field("ProdReUT").str(), "S");
    EXPECT_EQ(s.field("ColrDes").trimmed(), "ROJO");
    EXPECT_EQ(s.field("VariDes").trimmed(), "Lisa");
    EXPECT_EQ(s.field("TalleCod").trimmed(), "G");
    EXPECT_EQ(s.field("OrigDes").trimmed(), "URUGUAY");
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 42 AND ProdCodAlt = 'ALT-1' AND ProdComent = 'nota' AND ProdPeso = 1.2345 "
                            "AND ProdMult = 99 AND ProdReUT = 'S'"),
            1);
}

TEST_P(ProductRecord, AnUpdateWritesTheScreenColumnsAndLeavesWhatOthersKeep) {
  product(8, ", DSTK_CORTA, DSTK_IVA, DSTK_FECUL, UCOMCant, UCOMMon, Cosdo_prod, ProdUCOMFe",
          ", 'CORTA', 3, '2025-03-01', 2.5, 4, 9.5, '2025-02-01'");
  // Created today, yet changed: no creation line.
  db().exec("UPDATE PRODUC SET Prod_fecha = '" + today() + "'");
  open("tprdnew", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Cod_prod").integer(), 8);  // the lowest product, shown at opening
    EXPECT_EQ(s.mode(), Mode::Update);
    typeKey(s, "8");
    typeInto(s, "Des_prod", "otro");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Des_prod").trimmed(), "OTRO");
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 8 AND Des_prod = 'OTRO' AND DSTK_CORTA = 'CORTA' AND DSTK_IVA = 3 "
                            "AND DSTK_FECUL = '2025-03-01' AND UCOMCant = 2.5 AND UCOMMon = 4 AND Cosdo_prod = 9.5 "
                            "AND ProdUCOMFe = '2025-02-01' AND Prod_fecha = '" + today() + "'"),
            1);
  // An update is no creation: no audit line, no grouping step.
  EXPECT_EQ(count("AUDITO"), 0);
  EXPECT_TRUE(calls.empty()) << calls.front();
}

// The key's lock goes with any commit on the connection (another screen's, a procedure's):
// the update reads its row again first and writes only over what is stored now. Refused,
// what was typed stays on show; held, the next confirm once the row is free stores it.
TEST_P(ProductRecord, TheUpdateReadsItsRowAgainUnderTheLock) {
  struct Case {
    const char* name;
    const char* meanwhile;  // on another connection, after the key's lock is gone
    bool lockIt;
    const char* message;
    const char* after;  // what PRODUC then holds
  };
  const Case cases[] = {
      {"changed", "UPDATE PRODUC SET Cosdo_prod = 7, ProdMastCo = 3, Prod_fecha = '2026-02-01' WHERE Cod_prod = 8",
       false, "", "Des_prod = 'NUEVO' AND Cosdo_prod = 7 AND ProdMastCo = 3 AND Prod_fecha = '2026-02-01'"},
      {"locked", "", true, "Registro reservado por otro", "Des_prod = 'NUEVO' AND Prod_fecha = '2026-01-05'"},
      {"gone", "DELETE FROM PRODUC WHERE Cod_prod = 8", false, "No se encontró el registro", "1 = 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM PRODUC");
    product(8);
    dialogs.clear();
    auto other = db().second();
    open("tprdnew", [&](MaintenanceScreen& s) {
      typeKey(s, "8");
      typeInto(s, "Des_prod", "nuevo");
      (void)db::conn().commit();
      if (*c.meanwhile) {
        ASSERT_TRUE(other->executeDirect(c.meanwhile).ok());
        ASSERT_TRUE(other->commit().ok());
      }
      if (c.lockIt) lockProduct(*other, 8);
      s.doEnter();
      EXPECT_EQ(dialogs.lastMessage(), c.message);
      EXPECT_EQ(s.field("Cod_prod").integer(), 8);
      EXPECT_EQ(s.field("Des_prod").trimmed(), "NUEVO");
      EXPECT_EQ(s.field("Cod_famili").integer(), 1);
      EXPECT_EQ(s.mode(), Mode::Update);
      if (c.lockIt) {
        EXPECT_EQ(s.field("Prod_fecha").date(), db::Date(2026, 1, 5));
        ASSERT_TRUE(other->commit().ok());
        EXPECT_EQ(count("PRODUC", "Cod_prod = 8 AND Des_prod = 'PRODUCTO'"), 1);
        dialogs.clear();
        s.doEnter();
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      }
      s.key(runtime::Key::Esc);
    });
    other.reset();
    EXPECT_EQ(count("PRODUC", std::string("Cod_prod = 8 AND ") + c.after), c.lockIt || *c.message == 0 ? 1 : 0);
    EXPECT_EQ(count("PRODUC"), std::string(c.name) == "gone" ? 0 : 1);
  }
}

// A value left as the load showed it, stored otherwise by another since the key's lock went:
// the save stops and shows it, what was typed here stays, and the next confirm stores both.
TEST_P(ProductRecord, AValueAnotherStoredSinceTheLockWentIsShownNotOverwritten) {
  db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (2, 'OTRO')");
  product(8, ", ProdDetAbr", ", 'CORTO'");
  auto other = db().second();
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "8");
    typeInto(s, "Des_prod", "nuevo");
    (void)db::conn().commit();
    ASSERT_TRUE(other->executeDirect("UPDATE PRODUC SET ProdDetAbr = 'DEL OTRO', ProdGrupCo = 2 "
                                     "WHERE Cod_prod = 8").ok());
    ASSERT_TRUE(other->commit().ok());
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "Registro modificado por otro: revise los datos y confirme de nuevo");
    EXPECT_EQ(s.field("ProdDetAbr").trimmed(), "DEL OTRO");
    EXPECT_EQ(s.field("ProdGrupDe").trimmed(), "OTRO");
    EXPECT_EQ(s.field("Des_prod").trimmed(), "NUEVO");
    EXPECT_EQ(count("PRODUC", "Cod_prod = 8 AND Des_prod = 'PRODUCTO'"), 1);
    dialogs.clear();
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    s.key(runtime::Key::Esc);
  });
  other.reset();
  EXPECT_EQ(count("PRODUC", "Cod_prod = 8 AND Des_prod = 'NUEVO' AND ProdDetAbr = 'DEL OTRO' AND ProdGrupCo = 2"), 1);
}

// The key's read under its lock keeps the names the load showed only for values that did
// not change: a reference changed elsewhere since the load shows its own name.
TEST_P(ProductRecord, TheKeysReadUnderItsLockShowsTheNamesOfWhatItRead) {
  db().exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (2, 'OTRO')");
  product(8);
  auto other = db().second();
  open("tprdnew", [&](MaintenanceScreen& s) {
    ASSERT_EQ(s.field("Cod_prod").integer(), 8);
    EXPECT_EQ(s.field("ProdGrupDe").trimmed(), "GENERAL");
    (void)db::conn().commit();
    ASSERT_TRUE(other->executeDirect("UPDATE PRODUC SET ProdGrupCo = 2 WHERE Cod_prod = 8").ok());
    ASSERT_TRUE(other->commit().ok());
    s.focus(s.field("Des_prod"));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("ProdGrupCo").integer(), 2);
    EXPECT_EQ(s.field("ProdGrupDe").trimmed(), "OTRO");
    EXPECT_EQ(s.field("Des_famili").trimmed(), "ALMACEN");
    s.key(runtime::Key::Esc);
  });
}

TEST_P(ProductRecord, EveryDeleteIsRefusedAndALockedProductSaysSo) {
  product(8);
  auto other = db().second();
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "8");
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No se Permite Eliminar"});
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Delete);
    EXPECT_EQ(s.focused(), &s.field("Cod_prod"));
    // The next key validation reads it again, in update mode.
    s.tab();
    EXPECT_EQ(s.mode(), Mode::Update);
    (void)db::conn().commit();
    lockProduct(*other, 8);
    dialogs.clear();
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    // Nor can its code be read meanwhile.
    dialogs.clear();
    typeKey(s, "8");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    EXPECT_EQ(s.focused(), &s.field("Cod_prod"));
    (void)other->commit();
    // A new code: nothing to delete, nothing said.
    dialogs.clear();
    typeKey(s, "9");
    s.doDelete();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  other.reset();
  EXPECT_EQ(count("PRODUC", "Cod_prod = 8"), 1);
}

TEST_P(ProductRecord, TheRightToChangeProductsOpensTheScreen) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool opens;
  };
  const Case cases[] = {
      {"a RIGHTS row", {"INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 12)",
                        "INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (2150, 1, 12)"}, true},
      {"an OPCION row only", {"INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 12)"}, false},
      {"neither", {}, true},
  };
  product(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM OPCION");
    db().exec("DELETE FROM RIGHTS");
    for (const auto& sql : c.rows) db().exec(sql);
    dialogs.clear();
    bool shown = false;
    std::int64_t code = 0;
    expect<MaintenanceScreen>("tprdnew", [&](MaintenanceScreen& s) {
      shown = true;
      EXPECT_EQ(s.field("Cod_prod").integer(), 8);
    });
    ASSERT_TRUE(runtime::call("tprdnew", {&code}));
    EXPECT_EQ(shown, c.opens);
    EXPECT_EQ(code, 0);
    if (!c.opens) {
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{"El Usuario No Tiene Permiso de Modificar Productos"});
    }
  }
}

// Family, subfamily with what it hands down, and group must exist at 0 too; the weight map,
// size, variant, colour and origin spare 0.
TEST_P(ProductRecord, ReferencesAreLookedUpBeforeTheirRanges) {
  db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, Cod_medida, EmpaCod, ElabCod, Com_imputa) "
            "VALUES (1, 3, 'N', 1, 1, 1, 9.999)");
  db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, Cod_medida, EmpaCod, ElabCod) VALUES (1, 4, 'N', 5, 1, 1)");
  struct Case {
    const char* field;
    const char* text;
    const char* message;  // "" passes
  };
  const Case cases[] = {
      {"Cod_famili", "0", "No existe \"Familia\".."}, {"Cod_famili", "1", ""},
      {"SFamCod", "9", "No existe \"SubFamilia\".."}, {"SFamCod", "3", "No existe \"ComPrd\".."},
      {"SFamCod", "4", "No existe \"Medida\".."},     {"SFamCod", "1", ""},
      {"ProdGrupCo", "0", "No existe \"Grupo\".."},  {"ProdGrupCo", "1", ""},
      {"TalleNro", "7", "No existe \"Talle\".."},    {"TalleNro", "0", ""},
      {"VariNro", "7", "No existe \"Variante\".."},  {"VariNro", "0", ""},
      {"ColrCod", "7", "No existe \"Color\".."},     {"ColrCod", "0", ""},
      {"OrigNro", "7", "No existe \"Origen\".."},    {"OrigNro", "0", ""},
  };
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "5");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.text);
      dialogs.clear();
      typeInto(s, c.field, c.text);
      s.tab();
      if (*c.message) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(s.focused(), &s.field(c.field));
      } else {
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      }
    }
  });
}

// A subfamily's imputation of 0 is looked up like any other: it passes only while IMPUTA
// holds 0 and RUBROS the account it names; else that use's message, and no save.
TEST_P(ProductRecord, ASubfamilysImputationOf0NeedsImputation0AndItsAccount) {
  struct Case {
    const char* zero;  // the one imputation left at 0; the others name 4.001
    const char* removed;  // "": nothing
    const char* message;  // "" passes
  };
  const Case cases[] = {
      {"Com_imputa", "IMPUTA WHERE Cod_imputa = 0", "No existe \"ComPrd\".."},
      {"Ven_Imputa", "IMPUTA WHERE Cod_imputa = 0", "No existe \"VenPrd\".."},
      {"Cst_Imputa", "IMPUTA WHERE Cod_imputa = 0", "No existe \"CosPrd\".."},
      {"Cmo_imputa", "IMPUTA WHERE Cod_imputa = 0", "No existe \"RubCons\".."},
      {"Cmo_imputa", "RUBROS WHERE Cod_rubro = 111010001", "No existe \"RubCons\".."},
      {"Cmo_imputa", "", ""},
  };
  int code = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zero) + " without " + c.removed);
    std::string columns, values;
    for (const char* use : {"Com_imputa", "Ven_Imputa", "Cst_Imputa", "Cmo_imputa"}) {
      columns += std::string(", ") + use;
      values += std::string(", ") + (std::string(use) == c.zero ? "0" : "4.001");
    }
    db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, Cod_medida, EmpaCod, ElabCod" + columns +
              ") VALUES (1, " + std::to_string(code) + ", 'N', 1, 1, 1" + values + ")");
    if (*c.removed) db().exec(std::string("DELETE FROM ") + c.removed);
    dialogs.clear();
    open("tprdnew", [&](MaintenanceScreen& s) {
      fillNew(s, std::to_string(code).c_str(), std::to_string(code).c_str());
      s.doEnter();
      // Told as the subfamily is left and again at the confirm, which stops there.
      EXPECT_EQ(dialogs.messages, *c.message ? std::vector<std::string>(2, c.message) : std::vector<std::string>{});
      if (*c.message) { EXPECT_EQ(s.focused(), &s.field("SFamCod")); }
    });
    EXPECT_EQ(count("PRODUC", "Cod_prod = " + std::to_string(code)), *c.message ? 0 : 1);
    db().exec("DELETE FROM IMPUTA WHERE Cod_imputa = 0");
    db().exec("DELETE FROM RUBROS WHERE Cod_rubro = 111010001");
    db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (0, 111010001)");
    db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (111010001, 'CAJA')");
    ++code;
  }
}

TEST_P(ProductRecord, AMasterClosesItsAttributesAndOpensTheWeightMap) {
  product(8, ", ProdMastCo, TalleNro", ", 4, 0");
  product(9);
  const char* closed[] = {"ProdGrupCo", "TalleNro", "VariNro", "ColrCod", "OrigNro", "PartiCod", "ProdMult"};
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "8");
    for (const char* f : closed) EXPECT_FALSE(s.field(f).enterable()) << f;
    EXPECT_TRUE(s.field("PesoMapa").enterable());
    EXPECT_EQ(s.field("MastDes").trimmed(), "MAESTRO UNO");
    EXPECT_TRUE(s.button("ReplPeso")->enabled);
    typeKey(s, "9");
    for (const char* f : closed) EXPECT_TRUE(s.field(f).enterable()) << f;
    EXPECT_FALSE(s.field("PesoMapa").enterable());
    EXPECT_EQ(s.field("MastDes").str(), std::string(15, ' '));
    EXPECT_FALSE(s.button("ReplPeso")->enabled);
  });
}

TEST_P(ProductRecord, TheWeightCopyRunsOnlyForAMasterAndAConfirmedFilter) {
  product(8, ", ProdMastCo, ProdPeso, TalleNro", ", 4, 2.5, 40");
  product(9);
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "9");  // no master: the menu entry does nothing
    s.run("ReplPeso");
    EXPECT_TRUE(calls.empty());
    typeKey(s, "8");
    cancel = "S";
    s.run("ReplPeso");
    EXPECT_EQ(calls, std::vector<std::string>{"wfiltro 4"});
    calls.clear();
    cancel = "N";
    typeInto(s, "ProdPeso", "3");  // the value on screen, saved or not
    s.run("ReplPeso");
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"wfiltro 4", "preplpeso 8 4 1 40 0 0 0 0 1.000 3.0000 'SNNNNNN' 0"}));
  EXPECT_EQ(count("PRODUC", "Cod_prod = 8 AND ProdPeso = 2.5"), 1);
}

TEST_P(ProductRecord, ModelsOnlyForAStoredProductAndTheMasterPickFromTheKey) {
  product(8, ", ProdMastCo", ", 4");
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "77");
    s.key(runtime::Key::F7);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Debe confirmar el producto antes de ingresar sus modelos"});
    EXPECT_TRUE(callsOf("tprdold").empty());
    typeKey(s, "8");
    s.key(runtime::Key::F7);
    EXPECT_EQ(callsOf("tprdold"), std::vector<std::string>{"tprdold 8"});
    // Elsewhere F12 only refreshes; in the key it takes the code as a master's.
    s.key(runtime::Key::F12);
    EXPECT_EQ(host.shown, std::vector<std::string>{"tprdnew"});
    s.focus(s.field("Cod_prod"));
    typeInto(s, "Cod_prod", "4");
    expect<screens::PickList>("wselprdmast", [](screens::PickList& p) {
      EXPECT_EQ(std::get<std::int64_t>(p.param(1)), 1);  // price list 1
      p.doEnter();
    });
    s.key(runtime::Key::F12);
    EXPECT_EQ(host.shown, (std::vector<std::string>{"tprdnew", "wselprdmast"}));
    EXPECT_EQ(s.field("Cod_prod").integer(), 8);
  });
}

TEST_P(ProductRecord, FieldRulesOfTheStockAndAttributesPages) {
  product(8);
  heldAlternate = "TOMADO";
  const std::string warning = std::string("Cambiar el factor de un producto que ha sido utilizado en comprobantes, "
                                           "puede producir resultados erróneos en los reportes por unidades de "
                                           "compras, ventas y stock.");
  struct Case {
    const char* field;
    const char* text;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"ProdCodAlt", "tomado", {"Código Alternativo ya Utilizado"}},
      {"ProdCodAlt", "", {}},
      {"PridUPre", "0.9999", {"Campo PridUPre fuera de rango"}},
      {"PridUPre", "1", {}},
      // A stored product's factor changed warns first; the value's own rules follow.
      {"ProdFactor", "0", {warning, "Debe Indicarse Factor"}},
      {"ProdFactor", "1", {}},
      {"Stkmin_pro", "10", {}},
      {"Stkmax_pro", "10", {"Error: El Stock Máximo debe ser Mayor que el Mínimo"}},
      {"Stkmax_pro", "10.01", {}},
  };
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "8");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.text);
      dialogs.clear();
      typeInto(s, c.field, c.text);
      s.tab();
      EXPECT_EQ(dialogs.messages, c.messages);
    }
    // A changed factor of a stored product warns, and stands.
    dialogs.clear();
    typeInto(s, "ProdFactor", "2");
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{warning});
    EXPECT_EQ(s.focused(), &s.field("ProdMult"));
  });
  // An empty alternate code is not asked about.
  EXPECT_EQ(callsOf("pfndalte"), std::vector<std::string>{"pfndalte 'TOMADO         '"});
}

// A code another workstation stored meanwhile: told, nothing written, nothing run after,
// and what was typed still counts as unsaved.
TEST_P(ProductRecord, ARefusedInsertLeavesTheTypedValuesUnsaved) {
  open("tprdnew", [&](MaintenanceScreen& s) {
    fillNew(s, "12");
    product(12);
    s.doEnter();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Ya existe el registro"});
    EXPECT_TRUE(s.field("Des_prod").changed());
    EXPECT_EQ(s.mode(), Mode::Insert);
    dialogs.answer(true);
    s.key(runtime::Key::Esc);
  });
  EXPECT_TRUE(calls.empty()) << calls.front();
  EXPECT_EQ(count("PRODUC", "Cod_prod = 12 AND Des_prod = 'PRODUCTO'"), 1);
  EXPECT_EQ(count("AUDITO"), 0);
}

// Moves ask before unsaved changes go; "Seleccionar" does not; a new code asks nothing.
TEST_P(ProductRecord, KeysMovesAndThePickOfAProduct) {
  product(8);
  product(9, ", ProdComent", ", 'nueve'");
  db().exec("UPDATE PRODUC SET ProdReUT = ' ' WHERE Cod_prod = 9");
  runtime::registerProcedure("wselprod", [](const runtime::Args& a) {
    EXPECT_EQ(a.text(1), "   ");
    a.integer(0) = 9;
  });
  open("tprdnew", [&](MaintenanceScreen& s) {
    ASSERT_EQ(s.field("Cod_prod").integer(), 8);
    typeKey(s, "0");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"El Código no puede ser Nulo"});
    EXPECT_EQ(s.mode(), Mode::Insert);
    dialogs.clear();
    typeKey(s, "8");
    typeInto(s, "Des_prod", "cambio");
    dialogs.answer(false);
    s.doNext();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"¿Descarta modificaciones? (S/N)"});
    EXPECT_EQ(s.field("Cod_prod").integer(), 8);
    EXPECT_EQ(s.field("Des_prod").trimmed(), "CAMBIO");
    dialogs.clear();
    dialogs.answer(true);
    s.doNext();
    EXPECT_EQ(s.field("Cod_prod").integer(), 9);
    // A blank ProdReUT flag shows "N"; the comment comes as stored.
    EXPECT_EQ(s.field("ProdReUT").str(), "N");
    EXPECT_EQ(s.field("ProdComent").trimmed(), "nueve");
    s.doPrevious();
    EXPECT_EQ(s.field("Cod_prod").integer(), 8);
    // The pick drops what was typed without asking.
    dialogs.clear();
    typeInto(s, "Des_prod", "otro cambio");
    s.doSelect();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.field("Cod_prod").integer(), 9);
    EXPECT_EQ(s.focused(), &s.field("Cod_prod"));
    // Picked from a new product's screen, the product comes as stored.
    typeKey(s, "31");
    ASSERT_EQ(s.mode(), Mode::Insert);
    s.doSelect();
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Prod_fecha").date(), db::Date(2026, 1, 5));
    // A code not stored: a new product with its defaults, the typed code kept.
    typeInto(s, "Des_prod", "algo");
    typeKey(s, "30");
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_prod").integer(), 30);
    EXPECT_EQ(s.field("Des_prod").trimmed(), "");
    EXPECT_EQ(s.field("PridUPre").decimal(), db::Decimal(1));
    EXPECT_EQ(s.field("Prod_fecha").date(), db::Date::today());
  });
}

// In either edition; a code not stored is a new product of that code, which stays.
TEST_P(ProductRecord, OpenedOnACodeItWorksOnThatProductAlone) {
  product(8);
  product(9);
  for (const char* module : {"tprdnew", "tkdlprdnew"}) {
    for (std::int64_t given : {std::int64_t{9}, std::int64_t{2000005}}) {
      SCOPED_TRACE(std::string(module) + " " + std::to_string(given));
      std::int64_t code = given;
      open(module, [&](MaintenanceScreen& s) {
        EXPECT_EQ(s.field("Cod_prod").integer(), given);
        EXPECT_EQ(s.mode(), given == 9 ? Mode::Update : Mode::Insert);
        EXPECT_EQ(s.focused(), &s.field("ProdCodAlt"));
        s.doFirst();
        EXPECT_EQ(s.field("Cod_prod").integer(), given);
        EXPECT_FALSE(s.type(s.field("Cod_prod"), "8"));
      }, {&code});
      EXPECT_EQ(code, given);
    }
  }
}

TEST_P(ProductRecord, PromptsAndPageSteps) {
  product(8, ", ProdTR", ", 45");
  runtime::registerProcedure("wselsfam", [](const runtime::Args& a) {
    EXPECT_EQ(a.integer(0), 1);
    a.integer(0) = 1;
    a.integer(1) = 2;
  });
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "8");
    s.focus(s.field("SFamCod"));
    s.key(runtime::Key::F4);
    EXPECT_EQ(s.field("SFamCod").integer(), 2);
    // Nothing is read until the field is left.
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "ARROZ");
    EXPECT_EQ(s.field("ProdTR").integer(), 45);
    s.tab();
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "VINOS");
    EXPECT_EQ(s.field("VenActua").str(), "S");
    EXPECT_EQ(s.field("Ven_NRubro").trimmed(), "VENTAS");
    // Produced: no replenishment time of its own.
    EXPECT_EQ(s.field("ProdTR").integer(), 0);
    // F4 in a field without a pick list does nothing.
    s.focus(s.field("Des_prod"));
    EXPECT_TRUE(s.key(runtime::Key::F4));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    s.run("Sigue");
    EXPECT_EQ(s.shownPage(), "Atributos");
    EXPECT_EQ(s.focused(), &s.field("ProdPeso"));
    s.run("Sigue");
    EXPECT_EQ(s.shownPage(), "Stock");
    s.run("Inicio");  // four pages back from here is none: nothing
    EXPECT_EQ(s.shownPage(), "Stock");
    // Each page's step button stands on it and steps from the page shown: page 4's shows
    // page 5, which takes no input; page 5's, also when its tab brought it forward, page 1.
    for (auto [id, page] : {std::pair{"Sigue1", "Definición"}, {"Sigue3", "Stock"}, {"Inicio", "Herencia SubFamilia"}})
      EXPECT_EQ(s.button(id)->page, page) << id;
    s.button("Sigue3")->press();
    EXPECT_EQ(s.shownPage(), "Observaciones");
    s.button("Sigue4")->press();
    EXPECT_EQ(s.shownPage(), "Herencia SubFamilia");
    EXPECT_EQ(count("PRODUC", "Cod_prod = 8 AND SFamCod = 2"), 0);  // shown, nothing validated
    s.button("Inicio")->press();
    EXPECT_EQ(s.shownPage(), "Definición");
    EXPECT_EQ(s.focused(), &s.field("Cod_prod"));
    s.pageChosen("Herencia SubFamilia");
    s.button("Inicio")->press();
    EXPECT_EQ(s.shownPage(), "Definición");
  });
}

// Tab out of the comment shows page 5, which takes no input, and validates nothing; the
// next Tab, as Enter on the confirm button waiting there, saves.
TEST_P(ProductRecord, TabPastTheCommentShowsTheLastPageAndOnlyThenSaves) {
  product(8);
  open("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "8");
    s.focus(s.field("ProdComent"));
    typeInto(s, "ProdComent", "nota");
    s.tab();
    EXPECT_EQ(s.shownPage(), "Herencia SubFamilia");
    EXPECT_EQ(count("PRODUC", "Cod_prod = 8 AND ProdComent = 'nota'"), 0);
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.shownPage(), "Definición");
    EXPECT_EQ(s.focused(), &s.field("Cod_prod"));
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 8 AND ProdComent = 'nota'"), 1);
}

// The depot filler commits and passes over a row already there: the new product written
// before it survives both, on the backend where a failed statement could abort the rest.
TEST_P(ProductRecord, TheChainsCommitKeepsTheProductPastASkippedDuplicate) {
  int committed = -1;
  runtime::registerProcedure("pfildepo", [&](const runtime::Args& a) {
    auto& again = db::conn().declare({"TEST", "DUP"}, db::Sql("INSERT INTO PRODUC (Cod_prod) VALUES (?)"),
                                     db::Write::Yes, {{db::integer(15)}, {}});
    again.set(1, a.integer(0));
    EXPECT_EQ(again.execute().code, db::kDuplicate);
    (void)db::conn().commit();
    auto other = db().second();
    committed = static_cast<int>(db().scalar(*other, "SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = 5001"));
    other.reset();
  });
  open("tprdnew", [&](MaintenanceScreen& s) {
    fillNew(s, "5001");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(committed, 1);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 5001 AND Des_prod = 'ARROZ LARGO'"), 1);
  EXPECT_TRUE(db().reporter().errors.empty());
}

TEST_P(ProductRecord, OpenedWithZeroAsTheListsAgregarDoesANewProductIsDatedTodayAndTheMovesShowTheirTexts) {
  std::int64_t code = 0;
  open("tprdnew", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_prod").integer(), 0);
    EXPECT_EQ(s.field("Prod_fecha").date(), db::Date::today());
    const std::pair<const char*, const char*> moves[] = {
        {"Primero", "|<"}, {"Anterior", "<"}, {"Siguiente", ">"}, {"Ultimo", ">|"}};
    for (const auto& [id, text] : moves) {
      SCOPED_TRACE(id);
      ASSERT_NE(s.button(id), nullptr);
      EXPECT_EQ(s.button(id)->caption, text);
      EXPECT_EQ(s.button(id)->picture, "") << "a text, not a picture";
    }
  }, {&code});
}

QUORVEL_ON_BACKENDS(ProductRecord);

// The product pick dialog and lists as built, the way a user adds a product.
class ProductRoad : public ProductTest {
 protected:
  void registerModules() override {
    ProductTest::registerModules();
    products::registerSelectionModules();
  }
  // The pick dialog over the record: a code typed, its list, the first row chosen.
  void pickThrough(const char* code) {
    expect<runtime::Screen>("wselprod", [code](runtime::Screen& d) {
      typeInto(d, "Codigo", code);
      d.doEnter();
    });
    expect<screens::PickList>("wselprd2", [](screens::PickList& p) { p.doEnter(); });
  }
};

// Opened from the pick dialog's Agregar, the record's "Seleccionar" and F4 in "Múltiplo de"
// open the dialog again over it and take what comes back; the dialog's own Agregar there
// opens no second record.
TEST_P(ProductRoad, FromThePickDialogsAgregarSeleccionarAndMultiploOpenTheDialogAgain) {
  product(8);
  product(9);
  expect<runtime::Screen>("wselprod", [](runtime::Screen& d) { d.runEvent("'AGREGAR'"); });
  expect<MaintenanceScreen>("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "8");
    typeInto(s, "Des_prod", "cambio sin guardar");
    // Seleccionar: the dialog, where Agregar returns at once, then a code and its list.
    expect<runtime::Screen>("wselprod", [](runtime::Screen& d) {
      d.runEvent("'AGREGAR'");
      typeInto(d, "Codigo", "9");
      d.doEnter();
    });
    expect<screens::PickList>("wselprd2", [](screens::PickList& p) { p.doEnter(); });
    s.doSelect();
    EXPECT_EQ(s.field("Cod_prod").integer(), 9);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Des_prod").trimmed(), "PRODUCTO");
    // F4 in "Múltiplo de" on the Stock page.
    s.focus(s.field("ProdMult"));
    ASSERT_EQ(s.focused(), &s.field("ProdMult")) << dialogs.lastMessage();
    pickThrough("8");
    s.key(runtime::Key::F4);
    EXPECT_EQ(s.field("ProdMult").integer(), 8);
    dialogs.answer(true);
  });
  std::int64_t code = 0;
  std::string module = "VEN";
  ASSERT_TRUE(runtime::call("wselprod", {&code, &module}));
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselprod", "tprdnew", "wselprod", "wselprd2", "wselprod",
                                                  "wselprd2"}));
}

// A new product's texts typed, then the pick dialog left without a choice: the record stays
// as it was, and the key read again keeps them.
TEST_P(ProductRoad, SeleccionarLeftWithoutAChoiceKeepsTheNewProductTyped) {
  product(8);
  expect<runtime::Screen>("wselprod", [](runtime::Screen& d) { d.runEvent("'AGREGAR'"); });
  expect<MaintenanceScreen>("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "1001");
    ASSERT_EQ(s.mode(), Mode::Insert);
    typeInto(s, "Des_prod", "queso dambo");
    typeInto(s, "ProdDetAbr", "dambo");
    expect<runtime::Screen>("wselprod", [](runtime::Screen& d) { d.key(runtime::Key::Esc); });
    s.doSelect();
    EXPECT_EQ(s.field("Cod_prod").integer(), 1001);
    EXPECT_EQ(s.focused(), &s.field("Cod_prod"));
    s.tab();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Des_prod").trimmed(), "QUESO DAMBO");
    EXPECT_EQ(s.field("ProdDetAbr").trimmed(), "DAMBO");
    dialogs.answer(true);
  });
  std::int64_t code = 0;
  std::string module = "VEN";
  ASSERT_TRUE(runtime::call("wselprod", {&code, &module}));
}

QUORVEL_ON_BACKENDS(ProductRoad);

}  // namespace
}  // namespace productstest
