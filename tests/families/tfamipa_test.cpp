// The parametrized family record: one family fixed by the caller (also 0), of which only the
// commission is typed; its subfamilies with fewer columns than the family record writes,
// the columns left to the family record, its checks, the re-pointing, and its statements'
// names.
#include "screens/picklist/picklist.h"
#include "tests/families/fixture.h"
#include "tests/support/held.h"

namespace familiestest {
namespace {

using runtime::Key;
using screens::MaintenanceScreen;
using screens::Mode;

class ParametrizedRecord : public FamiliesTest {
 protected:
  void prepare() override {
    FamiliesTest::prepare();
    subfamilyReferences({"5.001", "5.002", "4.003"});
    // What the family record gave the family, which this screen never shows.
    db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili, FamiPct, FamiRango, FamiLiFiTe, FamiMastPi, "
              "FamiMastTe, FamiPrdTes, FamiProdIn, FamiDecima) VALUES (1, 'LACTEOS', 2.5, 'R1', 'S', 10, 20, "
              "30, 40, 'N')");
  }
  // Opens the record on a family; the family handed back is checked to be the one passed.
  void openOn(std::int64_t family, std::function<void(MaintenanceScreen&)> script) {
    const std::int64_t passed = family;
    open("tfamipa", std::move(script), {&family});
    EXPECT_EQ(family, passed);
  }
  // Into the subfamily level (the family is written), a code typed and read.
  static void toSubfamily(MaintenanceScreen& s, const char* code) {
    s.tab();
    typeInto(s, "SFamCod", code);
    s.tab();
  }
};

TEST_P(ParametrizedRecord, TheFixedFamilyShowsItsNameAndOnlyTheCommissionIsTyped) {
  openOn(1, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.caption(), "Familia Parametrizada");
    for (const char* id : {"Confirmar", "Salir", "Eliminar", "Ayuda", "Primero", "Ultimo", "Seleccionar", "SelSFam"})
      EXPECT_NE(s.button(id), nullptr) << id;
    EXPECT_EQ(s.button("Eliminar")->tooltip, "Elimina Información");
    EXPECT_EQ(s.focused(), &s.field("FamiPct"));
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Des_famili").trimmed(), "LACTEOS");
    EXPECT_FALSE(s.field("Des_famili").enterable());
    EXPECT_FALSE(s.type(s.field("Cod_famili"), "7"));
    EXPECT_EQ(s.field("Cod_famili").labelText(), "Familia");
    EXPECT_EQ(s.field("FamiPct").labelText(), "Porcentaje  Comisión Centro Comercial");
    typeInto(s, "FamiPct", "12.50");
    s.tab();  // into the subfamily level: the family row is written
    EXPECT_EQ(s.focused(), &s.field("SFamCod"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FAMILI WHERE FamiPct = 12.5"), 1);
    // Moves at the family level stay on the fixed family.
    s.key(Key::Esc);
    s.doNext();
    s.doLast();
    EXPECT_EQ(s.field("Cod_famili").integer(), 1);
    EXPECT_EQ(s.field("Des_famili").trimmed(), "LACTEOS");
    s.key(Key::Esc);
  });
  // The update wrote back the name and the range as read; the rest is the family record's.
  EXPECT_EQ(count("FAMILI", "Cod_famili = 1 AND Des_famili = 'LACTEOS' AND FamiPct = 12.5 AND FamiRango = 'R1' "
                            "AND FamiLiFiTe = 'S' AND FamiMastPi = 10 AND FamiMastTe = 20 AND FamiPrdTes = 30 "
                            "AND FamiProdIn = 40 AND FamiDecima = 'N'"),
            1);
}

// One page: the measure's description beside its code, the flags on two lines of five and
// four, each imputation on one line with its account and the account's name; the fields
// around them each on a row of their own.
TEST_P(ParametrizedRecord, TheFlagsAndImputationsStandOnTheirLines) {
  openOn(1, [&](MaintenanceScreen& s) {
    EXPECT_TRUE(s.pages().empty());
    auto row = [&](const char* name) { return s.field(name).place().row; };
    auto column = [&](const char* name) { return s.field(name).place().column; };
    const int flags = row("ComActua");
    ASSERT_GT(flags, 0);
    EXPECT_EQ(row("Des_medida"), row("Cod_medida"));
    EXPECT_EQ(row("Cod_medida") + 1, flags);
    EXPECT_EQ(column("Des_medida"), 1);
    const std::pair<const char*, std::pair<int, int>> cells[] = {
        {"ComActua", {0, 0}},  {"PdxActua", {0, 1}},  {"CstActua", {0, 2}},  {"StkActua", {0, 3}},
        {"VenActua", {0, 4}},  {"LoteActua", {1, 0}}, {"PiezActua", {1, 1}}, {"ORDCActua", {1, 2}},
        {"PPRCActua", {1, 3}},
    };
    for (const auto& [name, at] : cells) {
      EXPECT_EQ(row(name), flags + at.first) << name;
      EXPECT_EQ(column(name), at.second) << name;
    }
    const char* lines[][3] = {{"Com_imputa", "Com_Rubro", "Com_NRubro"}, {"Ven_Imputa", "Ven_Rubro", "Ven_NRubro"},
                              {"Cst_Imputa", "Cst_Rubro", "Cst_NRubro"}, {"Cmo_imputa", "Cmo_Rubro", "Cmo_NRubro"}};
    // Below the flags, after the six fields from the VAT code to the type.
    EXPECT_EQ(row("Com_imputa"), flags + 2 + 6);
    for (int n = 0; n < 4; ++n)
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(row(lines[n][c]), row("Com_imputa") + n) << lines[n][c];
        EXPECT_EQ(column(lines[n][c]), c) << lines[n][c];
      }
    s.key(Key::Esc);
  });
}

// A family without a row, 0 included, is kept to and inserted with a blank name; a new
// subfamily needs a family above 0.
TEST_P(ParametrizedRecord, AMissingFamilyIsInsertedAndZeroStaysFixed) {
  struct Case {
    std::int64_t family;
    const char* refusal;  // of a new subfamily's code
  };
  const Case cases[] = {{7, nullptr}, {0, "El Código debe ser Mayor que Cero"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    dialogs.clear();
    openOn(c.family, [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.field("Cod_famili").integer(), c.family);
      typeInto(s, "FamiPct", "1.25");
      toSubfamily(s, "4");
      if (c.refusal) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.refusal});
      } else {
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      }
      s.key(Key::Esc);
      s.doFirst();  // nothing but the fixed family, never family 1
      EXPECT_EQ(s.field("Cod_famili").integer(), c.family);
      s.key(Key::Esc);
    });
    EXPECT_EQ(count("FAMILI", "Cod_famili = " + std::to_string(c.family) +
                                  " AND Des_famili = ' ' AND FamiPct = 1.25 AND FamiRango = ' ' AND FamiLiFiTe = ' '"
                                  " AND FamiMastPi = 0 AND FamiMastTe = 0 AND FamiPrdTes = 0 AND FamiProdIn = 0"
                                  " AND FamiDecima = ' '"),
              1);
  }
}

TEST_P(ParametrizedRecord, SubfamiliesKeepTheColumnsOnlyTheFamilyRecordSets) {
  subfamily(5, ", SFamCodPro, SFamIVACta, SFamProdAj, SfamPromAb, SFamPadre, SFamD2, kPrmCod",
            ", 9, 8, 77, 'X', 3, 'SEGUNDA', 0");
  openOn(1, [&](MaintenanceScreen& s) {
    toSubfamily(s, "5");
    ASSERT_EQ(s.mode(), Mode::Update);
    typeInto(s, "SFamDesc", "quesos");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("SFamCod").integer(), 5);  // an update stays shown
    typeInto(s, "SFamCod", "6");
    s.tab();
    EXPECT_EQ(s.mode(), Mode::Insert);
    s.focus(s.field("PiezActua"));
    s.type(s.field("PiezActua"), "S");  // " Ubicación" goes without lots
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("SFamCod").integer(), 0);  // ready for the next one
    EXPECT_EQ(s.mode(), Mode::Insert);
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  EXPECT_EQ(count("SUBFAM", "SFamCod = 5 AND SFamDesc = 'QUESOS' AND SFamCodPro = 9 AND SFamIVACta = 8 AND "
                            "SFamProdAj = 77 AND SfamPromAb = 'X' AND SFamPadre = 3 AND SFamD2 = 'SEGUNDA'"),
            1);
  EXPECT_EQ(count("SUBFAM", "SFamCod = 6 AND SFamCodPro = 0 AND SFamIVACta = 0 AND SFamProdAj = 0 AND "
                            "SfamPromAb = ' ' AND SFamPadre = 0 AND SFamD2 = ' ' AND kPrmCod = 0 AND "
                            "StkActua = 'N' AND SFamTipo = 'OT' AND Cmo_imputa = 4.003 AND "
                            "PiezActua = 'S' AND LoteActua = 'N'"),
            1);
  // The family record's next save blanks a location without lots.
  open("tfamili", [&](MaintenanceScreen& s) {
    typeKey(s, "1");
    typeInto(s, "SFamCod", "6");
    s.tab();
    s.doEnter();
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  EXPECT_EQ(count("SUBFAM", "SFamCod = 6 AND PiezActua = ' '"), 1);
}

// An update re-points the price rows only from a sales imputation it had; an insert never.
TEST_P(ParametrizedRecord, AChangedSalesImputationCallsTheRepointing) {
  struct Case {
    const char* stored;  // nullptr: a new subfamily
    const char* typed;
    bool calls;
  };
  const Case cases[] = {{"5.001", "5.002", true}, {"0", "5.002", false}, {nullptr, "5.002", false}};
  std::vector<std::vector<db::Value>> calls;
  runtime::registerProcedure("pimpupr", [&calls](const runtime::Args& a) {
    calls.push_back({a.get(0), a.get(1), a.get(2), a.get(3)});
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "new");
    calls.clear();
    db().exec("DELETE FROM SUBFAM");
    if (c.stored) subfamily(5, ", Ven_Imputa", std::string(", ") + c.stored);
    openOn(1, [&](MaintenanceScreen& s) {
      toSubfamily(s, "5");
      s.focus(s.field("Ven_Imputa"));
      ASSERT_EQ(s.focused(), &s.field("Ven_Imputa")) << dialogs.lastMessage();
      typeInto(s, "Ven_Imputa", c.typed);
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      s.key(Key::Esc);
      s.key(Key::Esc);
    });
    if (c.calls) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0][0], db::Value(std::int64_t{1}));
      EXPECT_EQ(calls[0][1], db::Value(std::int64_t{5}));
      EXPECT_EQ(std::get<db::Decimal>(calls[0][2]).toString(), "5.001");
      EXPECT_EQ(std::get<db::Decimal>(calls[0][3]).toString(), "5.002");
    } else {
      EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(count("SUBFAM", "SFamCod = 5 AND Ven_Imputa = 5.002"), 1);
  }
}

// An imputation 0 is read like any other code, as the family record and the product records
// read it: with a row 0 in IMPUTA it shows that row's account; without one, 0 and a blank
// name.
TEST_P(ParametrizedRecord, AZeroImputationShowsTheAccountOfItsRowIfAny) {
  subfamily(5, ", Com_imputa", ", 5.001");
  subfamily(6);
  for (bool rowZero : {true, false}) {
    SCOPED_TRACE(rowZero ? "row 0" : "no row 0");
    db().exec("DELETE FROM IMPUTA WHERE Cod_imputa = 0");
    if (rowZero) db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (0, 1)");
    openOn(1, [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.field("SFamCod").integer(), 5);  // the family's first subfamily
      EXPECT_EQ(s.field("Com_Rubro").integer(), 1);
      s.tab();
      s.doNext();
      EXPECT_EQ(s.field("SFamCod").integer(), 6);
      EXPECT_EQ(s.field("Com_Rubro").integer(), rowZero ? 1 : 0);
      EXPECT_EQ(s.field("Com_NRubro").trimmed(), rowZero ? "VENTAS" : "");
      s.doPrevious();  // the subfamily before, read
      EXPECT_EQ(s.field("SFamCod").integer(), 5);
      s.key(Key::Esc);
      s.key(Key::Esc);
    });
  }
}

TEST_P(ParametrizedRecord, TheKeyRulesOfTheFamilyRecordHoldHere) {
  db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('KDL', 1)");
  db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (1598, 6)");
  subfamily(8, ", kPrmCod", ", 44");
  openOn(1, [&](MaintenanceScreen& s) {
    toSubfamily(s, "205");
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"El usuario no tiene permiso para trabajar con SubFamilias de descuento"});
    dialogs.clear();
    typeInto(s, "SFamCod", "8");
    s.tab();
    // A promotion gone from KPROMO is told; the subfamily stays editable.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No existe \"Promoción General\".."});
    EXPECT_EQ(s.focused(), &s.field("SFamAbrv"));
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
}

TEST_P(ParametrizedRecord, DeleteChecksAndTheFamilyShownAgainInInsertMode) {
  subfamily(5);
  subfamily(9);
  const auto subfamilyRefs = subfamilyReferencesOf5();
  storeReferences(subfamilyRefs);
  auto familyRefs = familyReferences();
  storeReferences(familyRefs);
  familyRefs.push_back({"", "DELETE FROM SUBFAM", " SubFamilia "});
  auto other = db().second();
  openOn(1, [&](MaintenanceScreen& s) {
    toSubfamily(s, "5");
    ASSERT_EQ(s.mode(), Mode::Update);
    expectDeleteChecks(s, subfamilyRefs);
    EXPECT_EQ(s.field("SFamCod").integer(), 9);  // the next subfamily
    // Pending until the family level is entered again.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM SUBFAM WHERE SFamCod = 5"), 1);
    s.key(Key::Esc);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM SUBFAM WHERE SFamCod = 5"), 0);
    expectDeleteChecks(s, familyRefs);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM FAMILI WHERE Cod_famili = 1"), 0);
    EXPECT_EQ(s.field("Cod_famili").integer(), 1);
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Des_famili").trimmed(), "");
    s.key(Key::Esc);
  });
  other.reset();
}

// Another workstation writing meanwhile (SQLite holds the whole file).
class ParametrizedRecordElsewhere : public ParametrizedRecord {};

// A subfamily another workstation stored meanwhile is refused; the new family written before
// it stays pending and reaches the database with the next save.
TEST_P(ParametrizedRecordElsewhere, AFailedSubfamilyInsertKeepsTheFamilyWritePending) {
  auto other = db().second();
  openOn(7, [&](MaintenanceScreen& s) {
    toSubfamily(s, "4");
    ASSERT_EQ(s.mode(), Mode::Insert);
    auto& insert = other->declare({"TEST", "SUBFAM"},
                                  db::Sql("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamTipo) VALUES (7, 4, 'OT')"),
                                  db::Write::Yes, {});
    ASSERT_TRUE(insert.execute().ok());
    ASSERT_TRUE(other->commit().ok());
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "Ya existe el registro");
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM FAMILI WHERE Cod_famili = 7"), 0);
    typeInto(s, "SFamCod", "5");
    s.tab();
    s.doEnter();
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM FAMILI WHERE Cod_famili = 7"), 1);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM SUBFAM WHERE Cod_famili = 7 AND SFamCod = 5"), 1);
  other.reset();
}

TEST_P(ParametrizedRecord, AFamilyHeldElsewhereClosesTheScreen) {
  auto other = db().second();
  testsupport::holdRows(*other, "SELECT Cod_famili FROM FAMILI WHERE Cod_famili = 1");
  openOn(1, [&](MaintenanceScreen& s) {
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    EXPECT_TRUE(s.isClosed());
  });
  ASSERT_TRUE(other->commit().ok());
}

// One window: the subfamily list opened from here adds nothing through another one.
TEST_P(ParametrizedRecord, AgregarInTheListOpenedFromHereReturnsAtOnce) {
  subfamily(5);
  expect<screens::PickList>("wselsfam", [](screens::PickList& p) {
    p.key(Key::F6);
    p.key(Key::Esc);
  });
  openOn(1, [&](MaintenanceScreen& s) {
    s.runEvent("'SELSFAM'");
    EXPECT_EQ(&s.currentLevel(), s.levels().back().get()) << dialogs.lastMessage();
    s.key(Key::Esc);
  });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"tfamipa", "wselsfam"}));
}

// The statements go by the names the screens' catalogues give them.
TEST_P(ParametrizedRecord, StatementsCarryTheirCatalogueNames) {
  subfamily(5, ", SFamAbrv", ", 'ABR'");
  openOn(1, [&](MaintenanceScreen& s) {
    toSubfamily(s, "5");
    s.doEnter();
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  open("tfamili", [&](MaintenanceScreen& s) {
    typeKey(s, "1");
    typeInto(s, "SFamCod", "5");
    s.tab();
    s.doEnter();
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  const std::pair<const char*, const char*> used[] = {
      {"TFAMIPA", "T021617"}, {"TFAMIPA", "T021618"}, {"TFAMIPA", "T021620"}, {"TFAMIPA", "T02162"},
      {"TFAMIPA", "T021622"}, {"TFAMIPA", "T021624"}, {"TFAMIPA", "T021633"}, {"TFAMIPA", "T02163"},
      {"TFAMIPA", "T02164"},  {"TFAMIPA", "T021616"}, {"TFAMILI", "T021517"}, {"TFAMILI", "T021520"},
      {"TFAMILI", "T021522"}, {"TFAMILI", "T02152"},  {"TFAMILI", "T021526"}, {"TFAMILI", "T021535"},
      {"TFAMILI", "T02153"},  {"TFAMILI", "T02154"},  {"TFAMILI", "T021516"}, {"TFAMILI", "T021519"},
      {"TFAMILI", "T021518"},
  };
  for (const auto& [module, name] : used) EXPECT_NE(conn().find(module, name), nullptr) << module << " " << name;
  // Each screen reads the subfamily's columns in its own order.
  const struct {
    const char* module;
    const char* name;
    int abbreviation;
  } orders[] = {{"TFAMIPA", "T021622", 12}, {"TFAMILI", "T021524", 13}};
  for (const auto& o : orders) {
    db::Statement* s = conn().find(o.module, o.name);
    ASSERT_NE(s, nullptr) << o.name;
    db::Cursor c(*s);
    s->set(1, std::int64_t{1});
    s->set(2, std::int64_t{0});
    ASSERT_TRUE(c.first().ok()) << o.name;
    std::string abbreviation = s->text(o.abbreviation);
    abbreviation.erase(abbreviation.find_last_not_of(' ') + 1);
    EXPECT_EQ(abbreviation, "ABR") << o.name;
  }
}

QUORVEL_ON_BACKENDS(ParametrizedRecord);
QUORVEL_ON_POSTGRES(ParametrizedRecordElsewhere);

}  // namespace
}  // namespace familiestest
