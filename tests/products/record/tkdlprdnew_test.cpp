// The KODAL edition's product record headless on both backends: its code bounds for new
// products, the defaults of a new one, every column written and read back, the chain after
// an insert and the steps after each commit, its field rules, its parameters page, and the
// update that a commit made while the record was open cannot make write stale columns or
// write over a lock it no longer holds.
#include "screens/picklist/picklist.h"
#include "tests/products/record/kodal.h"

namespace productstest {
namespace {

using screens::MaintenanceScreen;
using screens::Mode;

class KodalRecord : public KodalTest {};

// A new code takes the edition's bounds, the TRUVS edition lifting the lower one; a stored
// product keeps whatever code it has.
TEST_P(KodalRecord, NewCodesTakeTheEditionsBoundsAndStoredOnesAnyCode) {
  product(500);
  struct Case {
    std::int64_t code;
    const char* message[2];  // with TRUVS 0, with TRUVS 1; "" passes
  };
  const Case cases[] = {
      {-1, {"Campo Producto fuera de rango", "Campo Producto fuera de rango"}},
      {999999, {"El Código no puede ser menor de 1000000", ""}},
      {1000000, {"", ""}},
      {9999999999000, {"", ""}},
      {9999999999001, {"El producto no puede tener color", "El producto no puede tener color"}},
      {500, {"", ""}},
  };
  for (int truvs : {0, 1}) {
    SCOPED_TRACE("TRUVS " + std::to_string(truvs));
    if (truvs) db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('TRUV', 1)");
    open(kKodal, [&](MaintenanceScreen& s) {
      for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs.clear();
        // A code below 0 comes only from a list: no mask takes it.
        s.focus(s.field("Cod_prod"));
        s.field("Cod_prod").set(c.code);
        s.tab();
        const std::string message = c.message[truvs];
        EXPECT_EQ(dialogs.messages, message.empty() ? std::vector<std::string>{} : std::vector{message});
        EXPECT_EQ(s.focused() == &s.field("Cod_prod"), !message.empty());
        EXPECT_EQ(s.mode(), c.code == 500 ? Mode::Update : Mode::Insert);
        // A refused new code keeps its new record, defaults and all.
        if (c.code > 0 && c.code != 500) { EXPECT_EQ(s.field("DSTK_IVA").integer(), 3); }
      }
      // The stored product below the bound is changed like any other.
      typeKey(s, "500");
      typeInto(s, "Des_prod", "otro");
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    });
    EXPECT_EQ(count("PRODUC", "Cod_prod = 500 AND Des_prod = 'OTRO'"), 1);
    db().exec("UPDATE PRODUC SET Des_prod = 'PRODUCTO'");
  }
}

// A typed code begins a new product with today's date, the edition's defaults and
// "Fue dado de Baja"; a cleared record, code 0, has none of them.
TEST_P(KodalRecord, ANewCodeBringsTheDefaultsAndAClearedRecordNone) {
  open(kKodal, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);  // no product yet
    EXPECT_EQ(s.field("Cod_prod").integer(), 0);
    EXPECT_EQ(s.field("ProdFactor").decimal(), db::Decimal(0));
    EXPECT_TRUE(s.field("Prod_fecha").date().isEmpty());
    EXPECT_EQ(s.field("DSTK_BAJA_").str(), "S");
    EXPECT_EQ(s.field("DSTK_IVA").integer(), 0);
    typeKey(s, "2000001");
    EXPECT_EQ(s.field("Prod_fecha").date(), db::Date::today());
    const std::pair<const char*, db::Value> defaults[] = {
        {"ProdFactor", db::Decimal(1)},      {"PridUPre", db::Decimal(1)},     {"ProdIMEBA", db::Decimal(0)},
        {"Stkmax_pro", db::Decimal(1000)},   {"DSTK_CONT_", std::string("N")}, {"DSTK_IVA", std::int64_t{3}},
        {"DSTK_CANT_", std::int64_t{12}},    {"DSTK_ABIER", std::string("S")}, {"DSTK_TIPET", std::string("N")},
        {"DSTK_COD_B", std::string("S")},    {"DSTK_PRECA", std::string("N")}, {"DSTK_MEDPU", std::string("N")},
        {"DSTK_SIGUE", std::string("N")},    {"DSTK_DECIM", std::string("N")}, {"DSTK_PRECI", std::string("S")},
        {"DSTK_COLEC", std::string("G")},    {"DSTK_DIFPR", std::int64_t{1}},  {"DSTK_BAJA_", std::string("S")},
        {"ProdTR", std::int64_t{0}},         {"DSTK_PROVE", std::int64_t{0}},  {"DSTK_CORTA", std::string(15, ' ')},
        {"Stkmin_pro", db::Decimal(0)},      {"ProdMastCo", db::Decimal(0)},   {"ProdReUT", std::string(" ")},
    };
    for (const auto& [name, value] : defaults) {
      runtime::Field probe(name, s.field(name).spec());
      probe.set(value);
      EXPECT_EQ(s.field(name).value(), probe.value()) << name;
    }
    // Blank until validated, "Requiere especificaciones?" shows "No".
    const runtime::Field& specifications = s.field("ProdReUT");
    ASSERT_GE(specifications.shownChoice(), 0);
    EXPECT_EQ(specifications.choiceList()[specifications.shownChoice()].caption, "No");
    EXPECT_FALSE(s.field("Des_prod").changed());
  });
}

// Every column the record holds goes out and comes back: a stored product written back as
// read, the columns without a field included, and a new one stored as typed with the
// edition's values where it has no field.
TEST_P(KodalRecord, EveryColumnRoundTrips) {
  db().exec("INSERT INTO COLOR (ColrCod, ColrDes) VALUES (12, 'ROJO')");
  db().exec("INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (40, 'G', 'GRANDE')");
  db().exec("INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (3, 'LIS', 'Lisa')");
  db().exec("INSERT INTO ORIGEN (OrigNro, OrigDes) VALUES (5, 'URUGUAY')");
  const std::string stored = everyColumn(2000000);
  heldAlternate = "";
  open(kKodal, [&](MaintenanceScreen& s) {
    // Opened with 0: the lowest product, in update mode.
    EXPECT_EQ(s.field("Cod_prod").integer(), 2000000);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("DSTK_IVA").integer(), 2);
    EXPECT_EQ(s.field("ProdComent").trimmed(), "una nota");
    EXPECT_EQ(s.field("DSTK_FECUL").date(), db::Date(2024, 12, 31));
    EXPECT_EQ(s.field("ColrDes").trimmed(), "ROJO");
    typeKey(s, "2000000");
    typeInto(s, "Des_prod", "otro");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();

    const std::vector<Typed> typed = {
        {"ProdCodAlt", "alt-1"},  {"Des_prod", "arroz"},   {"ProdDetAbr", "arr"},    {"Cod_famili", "1"},
        {"SFamCod", "1"},         {"ProdGrupCo", "1"},     {"ProdMastCo", "0"},      {"ProdPeso", "1.2345"},
        {"ProdVol", "2.5"},       {"ProdIMEBA", "3.125"},  {"TalleNro", "40"},       {"VariNro", "3"},
        {"ColrCod", "12"},        {"OrigNro", "5"},        {"PartiCod", "77"},       {"PridUPre", "2"},
        {"ProdMargen", "12.5"},   {"ProdReinE", "1.25"},   {"ProdFactor", "6"},      {"ProdMult", "99"},
        {"Stkmin_pro", "3"},      {"ProdStkMed", "4"},     {"Stkmax_pro", "20"},     {"ProdTR", "15"},
        {"ProdComent", "nota"},   {"DSTK_PROVE", "0"},     {"DSTK_CORTA", "corta"},  {"DSTK_COD_P", "asig-7"},
        {"DSTK_FECUL", "03/02/2025"}, {"DSTK_FEMPA", "6"},
    };
    typeKey(s, "3000000");
    for (const Typed& t : typed) typeInto(s, t.field, t.text);
    s.field("DSTK_BAJA_").choose(std::string(" "));
    s.field("ProdReUT").choose(std::string("S"));
    s.field("DSTK_TIPET").choose(std::string("P"));
    s.field("DSTK_DECIM").choose(std::string("S"));
    s.field("DSTK_COLEC").choose(std::string(" "));
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    typeKey(s, "3000000");
    EXPECT_EQ(s.mode(), Mode::Update);
    expectTyped(s, typed);
    EXPECT_EQ(s.field("DSTK_COLEC").str(), " ");
  });
  // Written back as read: only the description changed.
  std::string again = stored;
  again.replace(again.find("'PRODUCTO COMPLETO'"), 19, "'OTRO'");
  EXPECT_EQ(count("PRODUC", again), 1);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 3000000 AND ProdCodAlt = 'ALT-1' AND Des_prod = 'ARROZ' "
                            "AND ProdDetAbr = 'ARR' AND ProdPeso = 1.2345 AND ProdVol = 2.5 AND ProdIMEBA = 3.125 "
                            "AND TalleNro = 40 AND VariNro = 3 AND ColrCod = 12 AND OrigNro = 5 AND PartiCod = 77 "
                            "AND PridUPre = 2 AND ProdMargen = 12.5 AND ProdReinE = 1.25 AND ProdFactor = 6 "
                            "AND ProdMult = 99 AND Stkmin_pro = 3 AND ProdStkMed = 4 AND Stkmax_pro = 20 "
                            "AND ProdTR = 15 AND ProdComent = 'nota' AND ProdReUT = 'S' AND DSTK_BAJA_ = ' ' "
                            "AND DSTK_CORTA = 'corta' AND DSTK_COD_P = 'asig-7' AND DSTK_TIPET = 'P' "
                            "AND DSTK_FECUL = '2025-02-03' AND DSTK_DECIM = 'S' AND DSTK_COLEC = ' ' "
                            "AND DSTK_FEMPA = 6 AND DSTK_PROVE = 0 AND Cod_famili = 1 AND SFamCod = 1 "
                            "AND ProdGrupCo = 1 AND ProdMastCo = 0 AND PesoMapa = 0 AND Prod_fecha = '" +
                                today() +
                                "' "
                                // Without a field: the edition's values for a new product.
                                "AND DSTK_CONT_ = 'N' AND DSTK_IVA = 3 AND DSTK_CANT_ = 12 AND DSTK_ABIER = 'S' "
                                "AND DSTK_COD_B = 'S' AND DSTK_PRECA = 'N' AND DSTK_MEDPU = 'N' "
                                "AND DSTK_SIGUE = 'N' AND DSTK_PRECI = 'S' AND DSTK_DIFPR = 1 "
                                "AND ProdUCOMFe = '0001-01-01' AND Cosdo_prod = 0 AND Cosme_prod = 0 "
                                "AND Cosmn_prod = 0 AND Ucodo_prod = 0 AND Ucomn_prod = 0 AND Ucomo_prod = 0 "
                                "AND FabrCod = 0 AND BSERCod = 0 AND Stk_prod = 0 AND UCOMCant = 0 AND UCOMMon = 0"),
            1);
}

// After the insert: the depot rows, and for a subfamily that sells the price rows and the
// price screen; after the commit the audit line, the grouping step and the new product's
// price rows, then a cleared record on page 1. A save later that day runs the last two
// again and writes no second creation line; a save on a later day runs none.
TEST_P(KodalRecord, TheChainAfterAnInsertAndTheStepsAfterEachCommit) {
  product(1500000);  // stored on an earlier day
  struct Case {
    const char* code;
    const char* subfamily;
    std::vector<std::string> chain;
  };
  const Case cases[] = {
      {"2000001", "1", {"pfildepo 2000001", "pgrbprco 2000001", "pnewprodpr 2000001"}},
      {"2000002", "2",
       {"pfildepo 2000002", "pfillist 2000002 3 1.0000 4.001", "tprecpa 2000002", "pgrbprco 2000002",
        "pnewprodpr 2000002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    calls.clear();
    open(kKodal, [&](MaintenanceScreen& s) {
      fillNew(s, c.code, c.subfamily);
      s.pageChosen("Parámetros");
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(calls, c.chain);
      EXPECT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.field("Cod_prod").integer(), 0);
      EXPECT_TRUE(s.field("Prod_fecha").date().isEmpty());
      EXPECT_EQ(s.shownPage(), "Definición");
      // The same product again that day.
      calls.clear();
      typeKey(s, c.code);
      typeInto(s, "Des_prod", "otra vez");
      s.doEnter();
      EXPECT_EQ(calls, (std::vector<std::string>{std::string("pgrbprco ") + c.code,
                                                 std::string("pnewprodpr ") + c.code}));
      EXPECT_EQ(s.mode(), Mode::Update);
      // A product of an earlier day.
      calls.clear();
      typeKey(s, "1500000");
      typeInto(s, "Des_prod", "viejo");
      s.doEnter();
      EXPECT_TRUE(calls.empty()) << calls.front();
    });
    EXPECT_EQ(count("AUDITO", std::string("AudiTexto LIKE 'Alta producto ") + c.code + " - ARROZ LARGO%'"), 1);
    EXPECT_EQ(count("PRODUC", std::string("Cod_prod = ") + c.code + " AND DSTK_BAJA_ = 'S' AND Des_prod = 'OTRA VEZ'"),
              1);
  }
  EXPECT_EQ(count("AUDITO"), 2);
}

// The rules in which the edition's fields differ: group 0 is none, a master is 0 or from
// 100, a maximum not above the minimum is only warned about, an imputation of 0 must name
// an account.
TEST_P(KodalRecord, TheEditionsFieldRules) {
  db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, Cod_medida, EmpaCod, ElabCod, Cst_Imputa) "
            "VALUES (1, 3, 'S', 1, 1, 1, 9.999)");
  struct Case {
    const char* field;
    const char* text;
    const char* message;  // "" says nothing
    bool refused;
  };
  const Case cases[] = {
      {"SFamCod", "3", "No existe \"CosPrd\"..", true},
      {"SFamCod", "1", "", false},
      {"ProdGrupCo", "0", "", false},
      {"ProdGrupCo", "7", "No existe \"Grupo\"..", true},
      {"ProdGrupCo", "1", "", false},
      {"ProdMastCo", "99", "Campo ProdMastCod fuera de rango", true},
      {"ProdMastCo", "100", "", false},
      {"ProdMastCo", "0", "", false},
      {"Stkmin_pro", "10", "", false},
      {"Stkmax_pro", "10", "El Stock Máximo debe ser Mayor que el Mínimo", false},
      {"Stkmax_pro", "5", "El Stock Máximo debe ser Mayor que el Mínimo", false},
      {"Stkmax_pro", "11", "", false},
  };
  open(kKodal, [&](MaintenanceScreen& s) {
    typeKey(s, "2000003");
    typeInto(s, "Des_prod", "arroz");
    typeInto(s, "Cod_famili", "1");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.text);
      dialogs.clear();
      typeInto(s, c.field, c.text);
      s.tab();
      EXPECT_EQ(dialogs.messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
      EXPECT_EQ(s.focused() == &s.field(c.field), c.refused);
      if (std::string(c.field) == "ProdMastCo") {
        // The button follows the code typed, refused or not.
        EXPECT_EQ(s.button("ReplPeso")->enabled, std::string(c.text) != "0");
        EXPECT_EQ(s.field("MastDes").str(), std::string(15, ' '));
      }
    }
    // A warned maximum stands: the confirm warns and stores it.
    typeInto(s, "Stkmax_pro", "10");
    dialogs.clear();
    s.doEnter();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"El Stock Máximo debe ser Mayor que el Mínimo"});
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 2000003 AND Stkmin_pro = 10 AND Stkmax_pro = 10 AND ProdGrupCo = 1"), 1);
}

// Under a master the variant, origin and partida take no input, and the group; the size,
// colour, multiple and weight map do. Without one the weight map takes none.
TEST_P(KodalRecord, AMasterLocksTheEditionsAttributes) {
  product(2000000, ", ProdMastCo", ", 100");
  product(2000001);
  const char* locked[] = {"ProdGrupCo", "VariNro", "OrigNro", "PartiCod"};
  const char* kept[] = {"TalleNro", "ColrCod", "ProdMult", "SFamCod"};
  open(kKodal, [&](MaintenanceScreen& s) {
    typeKey(s, "2000000");
    for (const char* f : locked) EXPECT_FALSE(s.field(f).enterable()) << f;
    for (const char* f : kept) EXPECT_TRUE(s.field(f).enterable()) << f;
    EXPECT_TRUE(s.field("PesoMapa").enterable());
    EXPECT_TRUE(s.button("ReplPeso")->enabled);
    typeKey(s, "2000001");
    for (const char* f : locked) EXPECT_TRUE(s.field(f).enterable()) << f;
    EXPECT_FALSE(s.field("PesoMapa").enterable());
    EXPECT_FALSE(s.button("ReplPeso")->enabled);
    // A master typed locks them at once; Tab then passes over the variant.
    typeInto(s, "ProdMastCo", "250");
    s.tab();
    EXPECT_FALSE(s.field("ProdGrupCo").enterable());
    s.focus(s.field("TalleNro"));
    s.tab();
    EXPECT_EQ(s.focused(), &s.field("ColrCod"));
  });
}

// The short description takes the abbreviation while it is empty, at a load and when the
// abbreviation is left; text already there stays.
TEST_P(KodalRecord, TheShortDescriptionComesFromTheAbbreviationWhileEmpty) {
  product(2000000, ", ProdDetAbr, DSTK_CORTA", ", 'XYZ', ' '");
  open(kKodal, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("DSTK_CORTA").trimmed(), "XYZ");
    typeKey(s, "2000000");
    typeInto(s, "Des_prod", "otro");
    s.doEnter();
    typeKey(s, "2000001");
    typeInto(s, "ProdDetAbr", "abc");
    s.tab();
    EXPECT_EQ(s.field("DSTK_CORTA").str(), "ABC" + std::string(12, ' '));
    typeInto(s, "ProdDetAbr", "def");
    s.tab();
    EXPECT_EQ(s.field("DSTK_CORTA").trimmed(), "ABC");
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 2000000 AND DSTK_CORTA = 'XYZ'"), 1);
}

// Six pages, each with its step button; 'INICIO' goes back from the last to the first.
// 'SELPROVEEDOR' acts only from the supplier field, as its F4 does.
TEST_P(KodalRecord, PagesStepsAndTheSupplierPick) {
  product(2000000);
  std::int64_t next = 7;
  runtime::registerProcedure("wselacre", [&](const runtime::Args& a) {
    calls.push_back("wselacre " + text(a.get(0)));
    a.integer(0) = next++;
  });
  open(kKodal, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.pages(), (std::vector<std::string>{"Definición", "Atributos", "Stock", "Observaciones",
                                                   "Herencia SubFamilia", "Parámetros"}));
    for (auto [id, page] : {std::pair{"Sigue1", "Definición"}, {"Sigue5", "Herencia SubFamilia"}, {"Inicio", "Parámetros"}})
      EXPECT_EQ(s.button(id)->page, page) << id;
    EXPECT_EQ(s.button("SelProveedor")->beside, "DSTK_PROVE");
    typeKey(s, "2000000");
    s.pageChosen("Herencia SubFamilia");
    s.button("Sigue5")->press();
    EXPECT_EQ(s.shownPage(), "Parámetros");
    EXPECT_EQ(s.focused(), &s.field("DSTK_PROVE"));
    s.button("Inicio")->press();
    EXPECT_EQ(s.shownPage(), "Definición");
    s.run("Sigue");
    EXPECT_EQ(s.shownPage(), "Atributos");
    s.focus(s.field("DSTK_CORTA"));
    s.run("SelProveedor");
    EXPECT_TRUE(callsOf("wselacre").empty());
    s.focus(s.field("DSTK_PROVE"));
    s.button("SelProveedor")->press();
    EXPECT_EQ(s.field("DSTK_PROVE").integer(), 7);
    s.key(runtime::Key::F4);
    EXPECT_EQ(s.field("DSTK_PROVE").integer(), 8);
    // A number below 0, which only a list can give, is refused.
    s.field("DSTK_PROVE").set(std::int64_t{-1});
    dialogs.clear();
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Campo Codigo de Proveedor para NORV fuera de rango"});
  });
  EXPECT_EQ(callsOf("wselacre"), (std::vector<std::string>{"wselacre 0", "wselacre 7"}));
}

// Without the right to change products: the refusal for a new product; a given product goes
// to the smaller record, whose code comes back.
TEST_P(KodalRecord, WithoutTheRightAGivenProductGoesToTheSmallerRecord) {
  db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 12)");
  runtime::registerProcedure("tprodmini", [this](const runtime::Args& a) {
    calls.push_back("tprodmini " + text(a.get(0)));
    a.integer(0) = 2000009;
  });
  for (std::int64_t given : {std::int64_t{0}, std::int64_t{2000001}}) {
    SCOPED_TRACE(given);
    calls.clear();
    dialogs.clear();
    std::int64_t code = given;
    ASSERT_TRUE(runtime::call(kKodal, {&code}));
    EXPECT_TRUE(host.shown.empty());
    if (given == 0) {
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{"El Usuario No Tiene Permiso de Modificar Productos"});
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(code, 0);
    } else {
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(calls, std::vector<std::string>{"tprodmini 2000001"});
      EXPECT_EQ(code, 2000009);
    }
  }
}

// Models wait for the first save; the weight copy for a master, the menu entry too; every
// delete is refused.
TEST_P(KodalRecord, RefusalsBeforeASaveWithoutAMasterAndForEveryDelete) {
  product(2000000);
  open(kKodal, [&](MaintenanceScreen& s) {
    typeKey(s, "2000005");
    s.key(runtime::Key::F7);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Debe confirmar el producto antes de ingresar sus modelos"});
    typeKey(s, "2000000");
    s.run("ReplPeso");
    EXPECT_TRUE(callsOf("wfiltro").empty());
    s.key(runtime::Key::F7);
    EXPECT_EQ(callsOf("tprdold"), std::vector<std::string>{"tprdold 2000000"});
    dialogs.clear();
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No se Permite Eliminar"});
    // A master typed, not yet saved, is enough.
    typeKey(s, "2000000");
    typeInto(s, "ProdMastCo", "100");
    s.tab();
    s.run("ReplPeso");
    EXPECT_EQ(callsOf("wfiltro"), std::vector<std::string>{"wfiltro 100"});
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 2000000 AND ProdMastCo = 0"), 1);
}

// A commit made while the record is open (the models screen, the weight copy, a record that
// a pick list's Agregar opened) ends the key's lock. Another workstation may then change the
// columns nobody types here, which the save keeps, or hold the row, which the save says and
// does not write over; the edits stay on screen and nothing after a save runs.
TEST_P(KodalRecord, AfterANestedCommitTheUpdateKeepsWhatIsStoredAndTellsALock) {
  auto commits = [](const runtime::Args&) { (void)db::conn().commit(); };
  runtime::registerProcedure("tprdold", commits);
  runtime::registerProcedure("preplpeso", commits);
  runtime::registerProcedure("wselcolr2", commits);
  struct Nested {
    const char* name;
    std::function<void(MaintenanceScreen&)> run;
  };
  const Nested nested[] = {
      {"Modelos", [](MaintenanceScreen& s) { s.key(runtime::Key::F7); }},
      {"ReplPeso", [](MaintenanceScreen& s) { s.run("ReplPeso"); }},
      {"a list's Agregar",
       [](MaintenanceScreen& s) {
         s.focus(s.field("ColrCod"));
         s.key(runtime::Key::F4);
       }},
  };
  for (const Nested& n : nested) {
    for (bool lockIt : {false, true}) {
      SCOPED_TRACE(std::string(n.name) + (lockIt ? ", held" : ", changed"));
      db().exec("DELETE FROM PRODUC");
      product(2000000, ", ProdMastCo", ", 100");
      db().exec("UPDATE PRODUC SET Prod_fecha = '" + today() + "'");
      calls.clear();
      dialogs.clear();
      auto other = db().second();
      open(kKodal, [&](MaintenanceScreen& s) {
        typeKey(s, "2000000");
        typeInto(s, "Des_prod", "nuevo");
        n.run(s);
        if (lockIt) {
          lockProduct(*other, 2000000);
        } else {
          ASSERT_TRUE(other->executeDirect("UPDATE PRODUC SET Cosdo_prod = 7, DSTK_IVA = 2, ProdUCOMFe = '2026-02-01' "
                                           "WHERE Cod_prod = 2000000")
                          .ok());
          ASSERT_TRUE(other->commit().ok());
        }
        calls.clear();
        s.doEnter();
        if (lockIt) {
          EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
          EXPECT_EQ(s.field("Des_prod").trimmed(), "NUEVO");
          EXPECT_TRUE(s.field("Des_prod").changed());
          EXPECT_TRUE(calls.empty()) << calls.front();
          (void)other->commit();
          dialogs.answer(true);
        } else {
          EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
          EXPECT_EQ(calls, (std::vector<std::string>{"pgrbprco 2000000", "pnewprodpr 2000000"}));
        }
        s.key(runtime::Key::Esc);
      });
      other.reset();
      if (lockIt)
        EXPECT_EQ(count("PRODUC", "Cod_prod = 2000000 AND Des_prod = 'PRODUCTO'"), 1);
      else
        EXPECT_EQ(count("PRODUC", "Cod_prod = 2000000 AND Des_prod = 'NUEVO' AND Cosdo_prod = 7 AND DSTK_IVA = 2 "
                                  "AND ProdUCOMFe = '2026-02-01'"),
                  1);
    }
  }
}

QUORVEL_ON_BACKENDS(KodalRecord);

}  // namespace
}  // namespace productstest
