// The standard edition's supplier record: opening, the number and the insert defaults, the
// fields' rules, the row written and the after-save chain, the guarded delete with the
// status notes, and the status grid.
#include <algorithm>
#include <map>

#include "commercial/register.h"
#include "db/connection.h"
#include "labels/register.h"
#include "labels/uetiqven2.h"
#include "labels/wetiqvl.h"
#include "products/selection/register.h"
#include "runtime/call.h"
#include "runtime/statusbar.h"
#include "screens/picklist/picklist.h"
#include "suppliers/records.h"
#include "suppliers/supplierrecord.h"
#include "tests/suppliers/fixture.h"
#include "tests/support/held.h"

namespace supplierstest {
namespace {

constexpr const char* kNotFound = "No se encontró el registro";
constexpr const char* kZero = "No puede ingresar un código de proveedor igual a cero";
constexpr const char* kCascade = "Eliminar toda la información en Acreedor ?";
constexpr const char* kNoRight = "No tiene permiso para modificar imputación";

class Tacreed : public SuppliersTest {
 protected:
  void prepare() override {
    SuppliersTest::prepare();
    db().exec("INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (1, 'comercio'), (-4, 'NEGATIVO')");
    db().exec("INSERT INTO PAISES (Cod_pais, Des_pais) VALUES (1, 'URUGUAY'), (0, 'NINGUNO')");
    db().exec("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (10, 'MONTEVIDEO')");
    db().exec("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (100, 'CENTRO')");
    db().exec("INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES ('N', 'NORTE')");
    db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (410101001, 'PROVEEDORES LOCALES')");
    db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1.5, 410101001), (2.25, 410101001), "
              "(0.5, 410101001), (3, 999)");
    db().exec("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (3, 'TREINTA DIAS')");
    db().exec("INSERT INTO POLITI (PoliCod, PoliDes) VALUES (7, 'general')");
    db().exec("INSERT INTO CUESTT (CueSCod, CueSDet) VALUES (1, 'ACTIVA'), (2, 'MOROSA')");
    // The imputation right, answered as the test sets it; every asking counted.
    runtime::registerProcedure("ptienepermiso", [this](const runtime::Args& a) {
      ++rightAsked;
      asked = {a.integer(0), a.integer(1)};
      a.integer(2) = right ? 1 : 0;
    });
  }
  // A supplier with every code valid, entered on the day given.
  void stored(std::int64_t number, const std::string& entered = "2020-01-01", const std::string& more = "",
              const std::string& values = "") {
    db().exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Acr_fecha_, Cod_ramo, Cod_pais, Cod_dep, Cod_loc, ZonaCod, "
              "Cod_imputa, PlazCod, ProvApLst, ProvTrRent, ProvRetTOT" + more + ") VALUES (" + n(number) +
              ", 'PROV " + n(number) + "', '" + entered + "', 1, 1, 10, 100, 'N', 1.5, 3, 'N', 100, 45" + values + ")");
  }
  std::int64_t openOn(std::int64_t number, std::function<void(MaintenanceScreen&)> script) {
    open("tacreed", std::move(script), {&number});
    return number;
  }
  // The fields a new supplier needs before it can be written.
  static void fillNew(MaintenanceScreen& s, const std::string& name = "NUEVO") {
    typeInto(s, "Nom_acreed", name);
    typeInto(s, "Cod_ramo", "1");
    typeInto(s, "Cod_pais", "1");
    typeInto(s, "Cod_dep", "10");
    typeInto(s, "Cod_loc", "100");
    typeInto(s, "ZonaCod", "n");
    typeInto(s, "Cod_imputa", "1.5");
    typeInto(s, "PlazCod", "3");
  }
  static Level& grid(MaintenanceScreen& s) { return *s.levels()[1]; }
  // The grid's rows as date-time text and status code, the empty one at the end included.
  static std::vector<std::pair<std::string, std::int64_t>> rows(MaintenanceScreen& s) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    const auto& g = *grid(s).grid;
    for (int r = 0; r < g.rowCount(); ++r)
      out.push_back({std::get<db::DateTime>(g.cell(r, 1)).toIso(), std::get<std::int64_t>(g.cell(r, 2))});
    return out;
  }
  std::vector<std::pair<std::string, std::int64_t>> storedStatuses(std::int64_t number) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    auto& q = conn().declare({"TEST", "STATUSES"},
                             db::Sql("SELECT ProvFeStat, CueSCod FROM ACRSTT WHERE Nro_acreed = ? ORDER BY ProvFeStat"),
                             db::Write::No, {{db::integer(6)}, {db::dateTime(), db::integer(3)}});
    q.set(1, number);
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch()) out.push_back({q.dateTime(1).toIso(), q.integer(2)});
    q.release();
    return out;
  }
  std::vector<std::string> auditLines(std::int64_t number) {
    std::vector<std::string> out;
    auto& q = conn().declare({"TEST", "AUDIT"},
                             db::Sql("SELECT Acr_texto FROM ACRLIN WHERE Nro_acreed = ? ORDER BY Acr_linea"),
                             db::Write::No, {{db::integer(6)}, {db::text(70)}});
    q.set(1, number);
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch()) out.emplace_back(db::rtrim(q.text(1)));
    q.release();
    return out;
  }
  std::string registration() {
    return suppliers::registrationText(db::Date::today(), "ADMIN", testsupport::kWorkstation);
  }

  bool right = false;
  int rightAsked = 0;
  std::pair<std::int64_t, std::int64_t> asked;
};

using Rows = std::vector<std::pair<std::string, std::int64_t>>;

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

bool said(const std::vector<std::string>& messages, const std::string& text) {
  return std::find(messages.begin(), messages.end(), text) != messages.end();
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

// The nine checks run in order: the first table holding the supplier refuses with its
// name; with none, the supplier goes with its status notes after the question.
TEST_P(Tacreed, TheDeleteChecksInOrderAndTheCascade) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    const char* refusal;  // none: deleted
  };
  const Case cases[] = {
      {"a piece and a purchase document",
       {"INSERT INTO PIEZAS (PiezCod, PiezAcr) VALUES ('P1', 700)",
        "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed) VALUES ('FC', 1, 700)"},
       " Pieza "},
      {"an agency preference", {"INSERT INTO PREFGE (GPrfCod, Nro_acreed) VALUES (1, 700)"}, " Preferencias Gestoría "},
      {"a sample",
       {"INSERT INTO MUESTRA (Nro_acreed, muesprod, muesfech, muesoper) VALUES (700, 1, '2024-01-01', 1)"},
       " Muestra "},
      {"a segment", {"INSERT INTO SEGMENTO (SegmId, Nro_acreed, Cod_famili, SFamCod) VALUES (1, 700, 1, 1)"},
       " Segmentos "},
      {"an agency type", {"INSERT INTO GETPR (GeVPTipo, Nro_acreed) VALUES ('T', 700)"}, " Tipo y Proveedor Gestoria "},
      {"a supplier family", {"INSERT INTO FAMPRO (ProdGrupCo, Nro_acreed) VALUES (1, 700)"}, " Familia de Proveedores "},
      {"a withholding", {"INSERT INTO ACRRET (Nro_acreed, DGIRForm) VALUES (700, 1)"}, " Retención a Proveedor "},
      {"a purchase document", {"INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed) VALUES ('FC', 1, 700)"},
       " Comprobante de Compra "},
      {"a text line", {"INSERT INTO ACRLIN (Nro_acreed, Acr_linea, Acr_texto) VALUES (700, 1, 'X')"},
       " Lineas de Acreedor "},
      {"nothing", {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"PIEZAS", "PREFGE", "MUESTRA", "SEGMENTO", "GETPR", "FAMPRO", "ACRRET", "CDOCUM", "ACRLIN",
                          "ACRSTT", "ACREED"})
      db().exec(std::string("DELETE FROM ") + t);
    stored(700);
    stored(710);
    for (const char* at : {"2024-03-05 10:00:00", "2023-01-01 08:30:00", "2024-12-31 23:59:00"})
      db().exec(std::string("INSERT INTO ACRSTT (Nro_acreed, ProvFeStat, CueSCod) VALUES (700, '") + at + "', 1)");
    for (const auto& r : c.rows) db().exec(r);
    dialogs.clear();
    openOn(0, [&](MaintenanceScreen& s) {
      enter(s, "Nro_acreed", "700", "Nom_acreed");
      dialogs.answer(true);
      s.doDelete();
      if (c.refusal) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string("Eliminación no válida, hay información en") +
                                                             c.refusal});
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_EQ(s.field("Nro_acreed").integer(), 700);
        // The stored values again, with their names.
        EXPECT_EQ(s.field("Cod_ramo").integer(), 1);
        EXPECT_EQ(s.field("Des_ramo").trimmed(), "COMERCIO");
        EXPECT_EQ(s.field("Nom_acreed").trimmed(), "PROV 700");
      } else {
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{kCascade});
        EXPECT_EQ(s.field("Nro_acreed").integer(), 710);  // the next one up
        EXPECT_EQ(s.mode(), Mode::Update);
      }
      EXPECT_EQ(s.focused(), &s.field("Nro_acreed"));
      s.key(Key::Esc);
    });
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 700"), c.refusal ? 1 : 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACRSTT"), c.refusal ? 3 : 0);
  }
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

// A supplier whose own row the server refuses to delete keeps its status notes: the delete
// undoes its own work.
TEST_P(Tacreed, ADeleteRefusedByTheServerLeavesTheSupplierWhole) {
  stored(700);
  for (const char* at : {"2024-03-05 10:00:00", "2023-01-01 08:30:00"})
    db().exec(std::string("INSERT INTO ACRSTT (Nro_acreed, ProvFeStat, CueSCod) VALUES (700, '") + at + "', 1)");
  // A table of another program that refers to the supplier, which no check reads.
  if (db().backend() == db::Backend::Postgres) {
    db().exec("CREATE TABLE OTRAREF (Nro_acreed INTEGER REFERENCES ACREED (Nro_acreed))");
    db().exec("INSERT INTO OTRAREF (Nro_acreed) VALUES (700)");
  } else {
    db().exec("CREATE TRIGGER keep_supplier BEFORE DELETE ON ACREED BEGIN SELECT RAISE(ABORT, 'referenced'); END");
  }
  openOn(0, [&](MaintenanceScreen& s) {
    enter(s, "Nro_acreed", "700", "Nom_acreed");
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(db().reporter().errors.size(), 1u);  // the server's refusal, shown
    EXPECT_EQ(s.field("Nro_acreed").integer(), 700);
    EXPECT_EQ(s.mode(), Mode::Update);
    s.key(Key::Esc);
  });
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 700"), 1);
  EXPECT_EQ(storedStatuses(700), (Rows{{"2023-01-01 08:30:00", 1}, {"2024-03-05 10:00:00", 1}}));
}

// The status notes: a note stored with seconds is found by its minute, changed and deleted
// by its stored moment; a new note is written under its typed minute; an impossible date is
// refused in its cell.
TEST_P(Tacreed, StatusNotesByTheirStoredMoment) {
  stored(900, "2020-01-01");
  db().exec("INSERT INTO ACRSTT (Nro_acreed, ProvFeStat, CueSCod) VALUES (900, '2024-03-05 10:00:30', 1)");
  openOn(900, [&](MaintenanceScreen& s) {
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    EXPECT_EQ(rows(s), (Rows{{"2024-03-05 10:00:30", 1}, {"0001-01-01 00:00:00", 0}}));
    ASSERT_TRUE(s.moveRow(1));
    dialogs.clear();
    // Impossible: refused where it is typed, by the date-time control's passing notice, and
    // again as the cell is left; nothing stored.
    EXPECT_FALSE(s.type(s.field("ProvFeStat"), "31/04/24 10:00"));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(dialogs.notices, std::vector<std::string>{"Invalid DateTime"});
    s.tab();
    EXPECT_EQ(s.focused(), &s.field("ProvFeStat"));
    EXPECT_EQ(dialogs.notices, (std::vector<std::string>{"Invalid DateTime", "Invalid DateTime"}));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    // The stored note's minute typed on the empty row takes the cursor to that note.
    typeInto(s, "ProvFeStat", "05/03/24 10:00");
    s.tab();
    EXPECT_EQ(s.currentRow(), 0);
    typeInto(s, "CueSCod", "2");
    s.tab();
    // A new note.
    ASSERT_TRUE(s.moveRow(1));
    typeInto(s, "ProvFeStat", "06/03/24 11:15");
    s.tab();
    typeInto(s, "CueSCod", "1");
    s.tab();
    s.key(Key::Esc);
  });
  EXPECT_EQ(storedStatuses(900), (Rows{{"2024-03-05 10:00:30", 2}, {"2024-03-06 11:15:00", 1}}));
  // Deleted by its stored moment.
  openOn(900, [&](MaintenanceScreen& s) {
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    ASSERT_TRUE(s.moveRow(0));
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kRowDelete});
    EXPECT_EQ(rows(s), (Rows{{"2024-03-06 11:15:00", 1}, {"0001-01-01 00:00:00", 0}}));
    s.key(Key::Esc);
  });
  EXPECT_EQ(storedStatuses(900), (Rows{{"2024-03-06 11:15:00", 1}}));
}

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

QUORVEL_ON_BACKENDS(Tacreed);

}  // namespace
}  // namespace supplierstest
