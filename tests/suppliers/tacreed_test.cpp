// The standard edition's supplier record: opening, the number and the insert defaults, the
// fields' rules and codes, the steps between pages, the row written and the after-save chain.
#include "runtime/statusbar.h"
#include "tests/suppliers/tacreedfixture.h"
#include "tests/support/held.h"

namespace supplierstest {
namespace {

TEST_P(Tacreed, OpenedWithNoNumberShowsTheLowestSupplierOrAnEmptyNewOne) {
  // An empty table: insert mode, number 0, nothing filled in yet.
  EXPECT_EQ(openOn(0, [&](MaintenanceScreen& s) {
              EXPECT_EQ(s.mode(), Mode::Insert);
              EXPECT_EQ(s.focused(), &s.field("Nro_acreed"));
              EXPECT_EQ(s.field("Nro_acreed").integer(), 0);
              EXPECT_TRUE(s.field("ProvTrRent").decimal().isZero());
              EXPECT_TRUE(s.field("ProvRetTOT").decimal().isZero());
              EXPECT_TRUE(s.field("Acr_fecha_").date().isEmpty());
              EXPECT_EQ(s.shownPage(), "Definición");
              EXPECT_FALSE(s.panelVisible());
              s.key(Key::F2);
              EXPECT_EQ(s.field("programa").trimmed(), "TAcreed");
              s.key(Key::F2);
              EXPECT_FALSE(s.panelVisible());
              EXPECT_EQ(s.caption(), "Acreedores");
              EXPECT_EQ(s.helpTopic(), 5);
              EXPECT_EQ(s.button("Seleccionar")->tooltip, "Panel de Selección");
              s.key(Key::Esc);
            }),
            0);
  EXPECT_EQ(rightAsked, 1);
  EXPECT_EQ(asked, (std::pair<std::int64_t, std::int64_t>{1249, 4}));
  stored(30);
  stored(20);
  openOn(0, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Nro_acreed").integer(), 20);
    EXPECT_EQ(s.field("Nom_acreed").trimmed(), "PROV 20");
    EXPECT_EQ(s.field("Des_ramo").trimmed(), "COMERCIO");
    EXPECT_EQ(s.field("Des_pais").trimmed(), "URUGUAY");
    EXPECT_EQ(s.field("Nom_rubro").trimmed(), "PROVEEDORES LOCALES");
    EXPECT_EQ(s.field("PlazDesc").trimmed(), "TREINTA DIAS");
    EXPECT_EQ(s.focused(), &s.field("Nro_acreed"));
    EXPECT_EQ(s.user.userName.substr(0, 5), "ADMIN");
    EXPECT_EQ(s.user.date, db::Date::today());
    s.key(Key::Esc);
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Tacreed, OpenedOnANumberWorksOnThatSupplierAloneAndHandsTheNumberBack) {
  stored(20);
  stored(30);
  EXPECT_EQ(openOn(20, [&](MaintenanceScreen& s) {
              EXPECT_EQ(s.mode(), Mode::Update);
              EXPECT_FALSE(s.field("Nro_acreed").enterable());
              EXPECT_EQ(s.focused(), &s.field("Nom_acreed"));
              // No move shows another supplier under the given number.
              for (auto move : {&MaintenanceScreen::doNext, &MaintenanceScreen::doLast, &MaintenanceScreen::doFirst}) {
                (s.*move)();
                EXPECT_EQ(s.field("Nro_acreed").integer(), 20);
                EXPECT_EQ(s.field("Nom_acreed").trimmed(), "PROV 20");
              }
              s.key(Key::Esc);
            }),
            20);
  // A number not stored: a new supplier with that number and the defaults, higher ones
  // notwithstanding.
  EXPECT_EQ(openOn(25, [&](MaintenanceScreen& s) {
              EXPECT_EQ(s.mode(), Mode::Insert);
              EXPECT_EQ(s.field("Nro_acreed").integer(), 25);
              EXPECT_EQ(s.field("Acr_fecha_").date(), db::Date::today());
              EXPECT_EQ(s.field("ProvTrRent").decimal(), db::Decimal(100));
              EXPECT_EQ(s.field("ProvRetTOT").decimal(), db::Decimal(45));
              s.key(Key::Esc);
            }),
            25);
  // Held by another workstation: said, and the screen closes.
  auto other = db().second();
  testsupport::holdRows(*other, "SELECT Nro_acreed FROM ACREED WHERE Nro_acreed = 30");
  dialogs.clear();
  bool shown = false;
  EXPECT_EQ(openOn(30, [&](MaintenanceScreen&) { shown = true; }), 30);
  EXPECT_FALSE(shown);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{kLocked});
  ASSERT_TRUE(other->commit().ok());
}

// A new supplier is written with every column, the seven it does not carry as 0; an update
// keeps those seven and what other programs keep in the columns it has no field for. Each
// committed save on the entry day adds an audit line; on another day none.
TEST_P(Tacreed, TheRowWrittenAndTheAuditLinesOfTheEntryDay) {
  openOn(0, [&](MaintenanceScreen& s) {
    enter(s, "Nro_acreed", "500", "Nom_acreed");
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Acr_fecha_").date(), db::Date::today());
    fillNew(s);
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    s.key(Key::Esc);  // back to the number: the commit and the after-save chain
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Nro_acreed").integer(), 0);
    EXPECT_EQ(auditLines(500), std::vector<std::string>{registration()});
    // The same supplier saved again the same day: a second line.
    enter(s, "Nro_acreed", "500", "Nom_acreed");
    EXPECT_EQ(s.mode(), Mode::Update);
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    s.key(Key::Esc);
    EXPECT_EQ(auditLines(500), (std::vector<std::string>{registration(), registration()}));
    s.key(Key::Esc);
  });
  struct Column {
    const char* sql;
    std::int64_t value;
  };
  const Column written[] = {
      {"Acr_ult_li", 2},  // the audit lines keep it
      {"PlazValor1", 0}, {"PlazValor2", 0}, {"PlazValor3", 0}, {"CAST(DPRO_DESC * 100 AS INTEGER)", 0},
      {"CAST(DPRO_RF * 100 AS INTEGER)", 0}, {"DPRO_TIPDO", 0}, {"Actualiza", 1},
      {"CAST(ProvTrRent AS INTEGER)", 100}, {"CAST(ProvRetTOT AS INTEGER)", 45}, {"PrTrIVA", 0},
      {"CASE WHEN TRIM(ProvRef1) = '' AND TRIM(ProvRef2) = '' THEN 1 ELSE 0 END", 1},
      {"CASE WHEN ProvApLst = 'N' THEN 1 ELSE 0 END", 1},
      {"CASE WHEN ProvFAElec < '1900-01-01' THEN 1 ELSE 0 END", 1},
      {"CAST(Cod_imputa * 1000 AS INTEGER)", 1500},
  };
  for (const auto& c : written)
    EXPECT_EQ(db().scalar(std::string("SELECT ") + c.sql + " FROM ACREED WHERE Nro_acreed = 500"), c.value) << c.sql;

  // Entered on an earlier day, with what other screens and programs keep.
  stored(600, "2020-01-01",
         ", ProvRef1, ProvRef2, PlazValor1, PlazValor2, PlazValor3, DPRO_DESC, DPRO_RF, DPRO_TIPDO, Acr_ult_li, "
         "ProvFAElec",
         ", 'REF UNO', 'REF DOS', 7, 8, 9, 3.5, 2.25, 4, 5, '2021-06-30'");
  openOn(600, [&](MaintenanceScreen& s) {
    typeInto(s, "Nom_acreed", "cambiado");
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  EXPECT_TRUE(auditLines(600).empty());
  const Column kept[] = {
      {"PlazValor1", 7}, {"PlazValor2", 8}, {"PlazValor3", 9}, {"CAST(DPRO_DESC * 100 AS INTEGER)", 350},
      {"CAST(DPRO_RF * 100 AS INTEGER)", 225}, {"DPRO_TIPDO", 4}, {"Acr_ult_li", 5}, {"Actualiza", 1},
      {"CASE WHEN ProvRef1 LIKE 'REF UNO%' AND ProvRef2 LIKE 'REF DOS%' THEN 1 ELSE 0 END", 1},
      {"CASE WHEN ProvFAElec = '2021-06-30' AND Acr_fecha_ = '2020-01-01' THEN 1 ELSE 0 END", 1},
      {"CASE WHEN Nom_acreed LIKE 'CAMBIADO%' THEN 1 ELSE 0 END", 1},
  };
  for (const auto& c : kept)
    EXPECT_EQ(db().scalar(std::string("SELECT ") + c.sql + " FROM ACREED WHERE Nro_acreed = 600"), c.value) << c.sql;
}

// After a new supplier's save the header waits on an empty new supplier, also beside a
// stored supplier 0: number 0, every field blank, "Insertar" on the status bar, the page
// "Definición" in front, the cursor in the number, whose validation then reads supplier 0.
TEST_P(Tacreed, AfterANewSuppliersSaveAnEmptyNewOneAlsoBesideSupplierZero) {
  stored(0);
  openOn(0, [&](MaintenanceScreen& s) {
    ASSERT_EQ(s.mode(), Mode::Update);
    enter(s, "Nro_acreed", "500", "Nom_acreed");
    ASSERT_EQ(s.mode(), Mode::Insert);
    fillNew(s);
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    s.key(Key::Esc);  // back to the number: the commit
    EXPECT_EQ(count("ACREED", "Nro_acreed = 500"), 1);
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(runtime::statusBar().mode(), " Insertar");
    EXPECT_EQ(s.field("Nro_acreed").integer(), 0);
    for (const char* name : {"Nom_acreed", "ProvApLst", "ZonaCod"}) EXPECT_EQ(s.field(name).trimmed(), "") << name;
    EXPECT_EQ(s.field("Cod_ramo").integer(), 0);
    EXPECT_TRUE(s.field("Acr_fecha_").date().isEmpty());
    EXPECT_EQ(s.shownPage(), "Definición");
    EXPECT_EQ(s.focused(), &s.field("Nro_acreed"));
    s.tab();
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Nom_acreed").trimmed(), "PROV 0");
    s.key(Key::Esc);
  });
}

// A changed imputation after the entry day needs the right; on the entry day, with no entry
// date, or typed back to its value at load, it passes without.
TEST_P(Tacreed, TheImputationRight) {
  struct Case {
    const char* what;
    bool right;
    std::string entered;
    std::vector<const char*> typed;
    bool refused;
  };
  const std::string today = db::Date::today().toIso();
  const Case cases[] = {
      {"an earlier day, changed", false, "2020-01-01", {"2.25"}, true},
      {"an earlier day, changed, with the right", true, "2020-01-01", {"2.25"}, false},
      {"an earlier day, typed back", false, "2020-01-01", {"2.25", "1.5"}, false},
      {"the entry day, changed", false, today, {"2.25"}, false},
      {"no entry date, changed", false, "0001-01-01", {"2.25"}, false},
      {"an earlier day, unchanged", false, "2020-01-01", {}, false},
  };
  std::int64_t number = 800;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    right = c.right;
    stored(++number, c.entered);
    dialogs.clear();
    openOn(number, [&](MaintenanceScreen& s) {
      for (const char* v : c.typed) typeInto(s, "Cod_imputa", v);
      s.doEnter();
      EXPECT_EQ(said(dialogs.messages, kNoRight), c.refused) << ::testing::PrintToString(dialogs.messages);
      EXPECT_EQ(&s.currentLevel() == &grid(s), !c.refused);
      if (c.refused) { EXPECT_EQ(s.focused(), &s.field("Cod_imputa")); }
      s.key(Key::Esc);
      s.key(Key::Esc);
    });
    const std::int64_t expected = c.refused || c.typed.empty() ? 1500 : c.typed.size() == 2 ? 1500 : 2250;
    EXPECT_EQ(db().scalar("SELECT CAST(Cod_imputa * 1000 AS INTEGER) FROM ACREED WHERE Nro_acreed = " + n(number)),
              expected);
  }
  EXPECT_EQ(rightAsked, 6);  // once a opening
}

// A supplier gone while the record let go of its lock (a service committed): the update
// changes no row, and that is said and is no save.
TEST_P(Tacreed, AnUpdateThatFindsNoRowIsNoSave) {
  stored(900, "2020-01-01");
  openOn(0, [&](MaintenanceScreen& s) {
    enter(s, "Nro_acreed", "900", "Nom_acreed");
    typeInto(s, "Nom_acreed", "otro");
    ASSERT_TRUE(conn().commit().ok());
    db().exec("DELETE FROM ACREED WHERE Nro_acreed = 900");
    dialogs.clear();
    s.doEnter();
    EXPECT_TRUE(said(dialogs.messages, kNotFound)) << ::testing::PrintToString(dialogs.messages);
    EXPECT_EQ(&s.currentLevel(), &s.header());
    EXPECT_FALSE(s.afterWrite());
    EXPECT_EQ(s.field("Nom_acreed").trimmed(), "OTRO");  // the edits stay
    s.key(Key::Esc);
  });
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED"), 0);
  EXPECT_TRUE(auditLines(900).empty());
}

// The number: below 0 and 0 for a new supplier are refused in the field; a stored 0 is a
// supplier like any other; a new number starts a supplier with the insert defaults.
TEST_P(Tacreed, TheNumberAndANewSuppliersDefaults) {
  struct Case {
    const char* typed;
    bool storedZero;
    const char* refusal;  // none: accepted
    Mode mode;
  };
  const Case cases[] = {
      {"0", false, kZero, Mode::Insert},
      {"0", true, nullptr, Mode::Update},
      {"321", false, nullptr, Mode::Insert},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.storedZero ? " stored" : ""));
    db().exec("DELETE FROM ACREED");
    stored(900);
    if (c.storedZero) stored(0);
    dialogs.clear();
    openOn(0, [&](MaintenanceScreen& s) {
      if (!c.storedZero) typeInto(s, "Nom_acreed", "a medias");  // dropped by a new number, unasked
      enter(s, "Nro_acreed", c.typed, "Nom_acreed");
      EXPECT_EQ(s.mode(), c.mode);
      if (c.refusal) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.refusal});
        EXPECT_EQ(s.focused(), &s.field("Nro_acreed"));
      } else {
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        EXPECT_EQ(s.focused(), &s.field("Nom_acreed"));
      }
      EXPECT_TRUE(dialogs.questions.empty());
      if (c.mode == Mode::Insert) {
        EXPECT_EQ(s.field("Nom_acreed").trimmed(), "");
        EXPECT_EQ(s.field("Acr_fecha_").date(), db::Date::today());
        EXPECT_EQ(s.field("ProvApLst").trimmed(), "N");
        EXPECT_EQ(s.field("ProvTrRent").decimal(), db::Decimal(100));
        EXPECT_EQ(s.field("ProvRetTOT").decimal(), db::Decimal(45));
        EXPECT_EQ(s.field("ProvLst1").integer(), 0);
      }
      s.key(Key::Esc);
    });
  }
  // Below 0 only a caller can give (the field takes no sign): refused, and the record closes.
  dialogs.clear();
  bool shown = false;
  EXPECT_EQ(openOn(-5, [&](MaintenanceScreen&) { shown = true; }), -5);
  EXPECT_FALSE(shown);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Campo Nro acreedor fuera de rango"});
}

// 'SIGUE' and 'INICIO' step one page either way and nothing past the first or the last.
TEST_P(Tacreed, TheStepsBetweenPages) {
  stored(20);
  openOn(20, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.shownPage(), "Definición");
    s.runEvent("'INICIO'");
    EXPECT_EQ(s.shownPage(), "Definición");
    for (const char* page : {"Dirección", "Tratamiento", "Listas de precios", "Observaciones"}) {
      s.runEvent("'SIGUE'");
      EXPECT_EQ(s.shownPage(), page);
    }
    EXPECT_EQ(&s.currentLevel(), &grid(s));  // the grid's page takes the focus into it
    s.runEvent("'SIGUE'");
    EXPECT_EQ(s.shownPage(), "Observaciones");
    s.runEvent("'INICIO'");
    EXPECT_EQ(s.shownPage(), "Listas de precios");
    s.key(Key::Esc);
  });
}

// Each code is looked up before its range, 0 included; a refusal holds Confirm in its field.
TEST_P(Tacreed, TheCodesOfTheSupplier) {
  struct Case {
    const char* field;
    const char* typed;
    const char* refusal;  // none: passes
  };
  const Case cases[] = {
      {"Cod_ramo", "77", "No existe \"Ramo\".."},
      {"Cod_ramo", "0", "No existe \"Ramo\".."},
      {"Cod_pais", "77", "No existe \"Pais\".."},
      {"Cod_pais", "0", "Campo País fuera de rango"},  // PAISES holds a 0
      {"Cod_dep", "77", "No existe \"Departamento\".."},
      {"Cod_loc", "77", "No existe \"Localidad\".."},
      {"ZonaCod", "zz", "No existe \"Zona\".."},
      {"Cod_imputa", "7.7", "No existe \"Imputacion\".."},
      {"Cod_imputa", "3", "No existe \"Rubro\".."},
      {"Cod_imputa", "0.5", "Campo Imputación fuera de rango"},
      {"PlazCod", "77", "No existe \"Perfil de Vencimientos\".."},
      {"PoliCod", "77", "No existe \"Politica\".."},
      {"PoliCod", "0", nullptr},
      {"PoliCod", "7", nullptr},
  };
  stored(20);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    dialogs.clear();
    openOn(20, [&](MaintenanceScreen& s) {
      typeInto(s, c.field, c.typed);
      s.doEnter();
      if (c.refusal) {
        EXPECT_TRUE(said(dialogs.messages, c.refusal)) << ::testing::PrintToString(dialogs.messages);
        EXPECT_EQ(s.focused(), &s.field(c.field));
      } else {
        EXPECT_EQ(&s.currentLevel(), &grid(s)) << ::testing::PrintToString(dialogs.messages);
      }
      s.key(Key::Esc);
      s.key(Key::Esc);
    });
  }
  EXPECT_EQ(db().scalar("SELECT PoliCod FROM ACREED WHERE Nro_acreed = 20"), 7);
}

// The three numbered codes of the address take a minus alike, and their rules answer it: the
// lookup first, then each one's range (the country from 1, department and locality from 0).
TEST_P(Tacreed, TheAddressCodesTakeAMinusForTheirRulesToAnswer) {
  struct Case {
    const char* field;
    const char* name;  // the name shown beside it
    bool stored;       // the code -3 has a row in its table
    const char* refusal;
  };
  const Case cases[] = {
      {"Cod_pais", "Des_pais", false, "No existe \"Pais\".."},
      {"Cod_dep", "Des_dep", false, "No existe \"Departamento\".."},
      {"Cod_loc", "Des_loc", false, "No existe \"Localidad\".."},
      {"Cod_pais", "Des_pais", true, "Campo País fuera de rango"},
      {"Cod_dep", "Des_dep", true, "Campo Departamento fuera de rango"},
      {"Cod_loc", "Des_loc", true, "Campo Localidad fuera de rango"},
  };
  stored(20, "2020-01-01", ", Ruc_acreed", ", '211234560019'");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + (c.stored ? " stored" : " missing"));
    if (c.stored) {
      db().exec("INSERT INTO PAISES (Cod_pais, Des_pais) SELECT -3, 'menos tres' WHERE NOT EXISTS "
                "(SELECT 1 FROM PAISES WHERE Cod_pais = -3)");
      db().exec("INSERT INTO DEPART (Cod_dep, Des_dep) SELECT -3, 'menos tres' WHERE NOT EXISTS "
                "(SELECT 1 FROM DEPART WHERE Cod_dep = -3)");
      db().exec("INSERT INTO LOCALI (Cod_loc, Des_loc) SELECT -3, 'menos tres' WHERE NOT EXISTS "
                "(SELECT 1 FROM LOCALI WHERE Cod_loc = -3)");
    }
    dialogs.clear();
    openOn(20, [&](MaintenanceScreen& s) {
      typeInto(s, c.field, "-3");
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      s.tab();
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.refusal});
      EXPECT_EQ(s.focused(), &s.field(c.field));
      EXPECT_EQ(s.field(c.field).integer(), -3);
      if (c.stored) {
        EXPECT_EQ(s.field(c.name).trimmed(), "MENOS TRES");
      }
      s.key(Key::Esc);
      s.key(Key::Esc);
    });
  }
}

QUORVEL_ON_BACKENDS(Tacreed);

}  // namespace
}  // namespace supplierstest
