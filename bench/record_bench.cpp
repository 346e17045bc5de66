// The record screens on 1,000,000 products, on SQLite (a temporary file) and on PostgreSQL
// (QUORVEL_TEST_PG_DSN, a schema of its own), each beside the least work through the bare
// ODBC driver that shows or stores the same, by turns:
// - ProductRecord: the product record's moves (the record at a code, first, next, previous,
//   last) with the look-ups of its load, beside the bare reads of what it shows: the row
//   and one keyed read per description shown. Goal: 2x.
// - Save: the product record's save of a changed description (the key validated under its
//   lock with the load it brings, the fields validated, the update, the commit), beside the
//   least statements that store the same row with the same checks: the row's locking read,
//   each field's look-up once, the update of the description, the commit. Goal: 2x on
//   PostgreSQL; shown on SQLite.
// - PriceScreen: the price screen's opening on a product with 99 price rows and 50 dated
//   prices in its first list (its closing not timed), beside the bare reads of what it shows
//   (the product, its first price row, the row's account, the list, its currency, the dated
//   prices, the delete right). Shown.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "bench/rawodbc.h"
#include "db/connection.h"
#include "db/schema.h"
#include "frame/services/services.h"
#include "frame/services/workstation.h"
#include "products/prices/register.h"
#include "products/record/register.h"
#include "products/services/register.h"
#include "runtime/call.h"
#include "screens/maintenance/maintenance.h"

namespace {

constexpr int kProducts = 1'000'000;
constexpr std::int64_t kPriced = 500'000;  // the product with 99 price rows
constexpr int kPriceLists = 99, kDatedPrices = 50;
constexpr const char* kWorkstation = "BENCHWKST";
constexpr std::int64_t kSaved = 100'000;  // the product the save benchmark saves

// The product record's columns, key first, in its statements' order.
const std::vector<std::string> kColumns = {
    "Cod_prod",   "Prod_fecha", "ProdFactor", "PridUPre",   "ProdIMEBA",  "ProdTR",     "ProdReUT",
    "Des_prod",   "ProdCodAlt", "ProdComent", "ProdMult",   "ProdUCOMFe", "ProdMastCo", "ProdPeso",
    "ProdVol",    "PartiCod",   "Stkmin_pro", "Stkmax_pro", "ProdStkMed", "Cosdo_prod", "Cosme_prod",
    "Cosmn_prod", "Ucodo_prod", "Ucomn_prod", "Ucomo_prod", "ProdMargen", "ProdReinE",  "ProdDetAbr",
    "Cod_famili", "SFamCod",    "ProdGrupCo", "ColrCod",    "VariNro",    "TalleNro",   "OrigNro",
    "PesoMapa"};

std::string columnList() {
  std::string out;
  for (const auto& c : kColumns) out += (out.empty() ? "" : ", ") + c;
  return out;
}

class Backend {
 public:
  explicit Backend(db::Backend kind) : db_(kind, "record_bench") { fill(); }
  db::Connection& conn() { return db_.conn(); }
  const bench::BenchDatabase& database() const { return db_; }

 private:
  void fill() {
    frame::setWorkstationNameOverride(kWorkstation);
    db::Status status = db::registerWorkstation(db_.conn(), frame::workstationKey());
    if (!status.ok()) throw std::runtime_error(db::errorText(status));
    db_.run("INSERT INTO FAMILI (Cod_famili, Des_famili) SELECT i, 'FAMILIA' FROM " + db_.series("10"));
    for (int f = 1; f <= 10; ++f)
      for (int sf = 1; sf <= 5; ++sf)
        db_.run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, ComActua, VenActua, CstActua, "
                "LoteActua, PdxActua, PiezActua, Cod_medida, EmpaCod, ElabCod, Com_imputa, Ven_Imputa, Cst_Imputa, "
                "Cmo_imputa, ProdIva) VALUES (" + std::to_string(f) + ", " + std::to_string(sf) +
                ", 'SUBFAMILIA', 'S', 'S', 'N', 'N', 'N', 'N', ' ', 1, 1, 1, 1.001, 4.001, 5.001, 6.001, 1)");
    for (const char* sql : {
             "INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILO')",
             "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (1, 'BOLSA')",
             "INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (1, 'ENVASADO')",
             "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1.001, 111010001)",
             "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.001, 411010001)",
             "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (5.001, 511010001)",
             "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (6.001, 611010001)",
             "INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (111010001, 'STOCK')",
             "INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (411010001, 'VENTAS')",
             "INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (511010001, 'COSTO')",
             "INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (611010001, 'CONSUMO')",
             "INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (1, 'GENERAL')",
             "INSERT INTO COLOR (ColrCod, ColrDes) VALUES (1, 'ROJO')",
             "INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (1, 'V1', 'VARIANTE')",
             "INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (1, 'T1', 'TALLE')",
             "INSERT INTO ORIGEN (OrigNro, OrigDes) VALUES (1, 'NACIONAL')",
             "INSERT INTO MAPA (MapaCod, MapaDes) VALUES (0, 'SIN MAPA')",
             "INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$')",
             "INSERT INTO IVAS (Cod_iva) VALUES (1)",
             // The workstation's user may delete prices: the right is read, the option not.
             "INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (1120, 1, 6)",
         })
      db_.run(sql);
    db_.run("INSERT INTO PRODUC (Cod_prod, Prod_fecha, ProdFactor, PridUPre, ProdReUT, Des_prod, Cod_famili, "
            "SFamCod, ProdGrupCo, ColrCod, VariNro, TalleNro, OrigNro, Stkmin_pro, Stkmax_pro) SELECT i, "
            "'2024-01-02', 1, 1, 'N', 'PRODUCTO', 1 + i % 10, 1 + i % 5, 1, 1, 1, 1, 1, 1, 10 FROM " +
            db_.series(std::to_string(kProducts)));
    db_.run("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) SELECT i, 'LISTA', ' ', 1 FROM " +
            db_.series(std::to_string(kPriceLists)));
    db_.run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Lista_impu, Pcod_iva) SELECT i, " +
            std::to_string(kPriced) + ", 1, 4.001, 1 FROM " + db_.series(std::to_string(kPriceLists)));
    const std::string day = db_.kind() == db::Backend::Postgres ? "CAST('2024-01-01' AS DATE) + i"
                                                                : "date('2024-01-01', '+' || i || ' days')";
    db_.run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) SELECT 1, " + std::to_string(kPriced) +
            ", " + day + ", 100 + i FROM " + db_.series(std::to_string(kDatedPrices)));
    db_.finishFill({"PRODUC", "PRODPR", "FECHAP", "LISTA", "SUBFAM", "FAMILI", "LOGIN", "RIGHTS"});
  }

  bench::BenchDatabase db_;
};

Backend& backend(db::Backend kind) {
  return bench::shared<Backend>(kind, [] {
    frame::registerServices();
    products::registerRecordModules();
    products::registerServicesModules();
    products::registerPricesModules();
    frame::keepIdentity(true);  // as the program keeps it for its run
  });
}

// A screen open as its call leaves it after the first activation.
struct Open {
  Open(std::unique_ptr<runtime::Screen> s, runtime::Args a) : screen(std::move(s)), args(std::move(a)) {
    screen->load(args);
    screen->activate();
  }
  ~Open() {
    if (!screen->isClosed()) screen->close();
    screen->unload();
  }
  screens::MaintenanceScreen& record() { return dynamic_cast<screens::MaintenanceScreen&>(*screen); }
  std::unique_ptr<runtime::Screen> screen;
  runtime::Args args;
};

// The descriptions the product record shows besides its row, each by one keyed read through
// the bare driver, for a product of the bench's fill (no master product: nothing to read).
struct BareLookups {
  explicit BareLookups(bench::BareConnection& c) {
    auto read = [&c, this](const std::string& sql, std::vector<bench::BareRead::Param> params, int columns) {
      reads.push_back(std::make_unique<bench::BareRead>(c, sql, std::move(params), columns));
    };
    read("SELECT Des_famili FROM FAMILI WHERE Cod_famili = ?", {std::int64_t{1}}, 1);
    read("SELECT SFamDesc, StkActua, ComActua, VenActua, CstActua, LoteActua, PdxActua, PiezActua, Cod_medida, "
         "EmpaCod, ElabCod, Com_imputa, Ven_Imputa, Cst_Imputa, Cmo_imputa, ProdIva FROM SUBFAM WHERE Cod_famili = ? "
         "AND SFamCod = ?",
         {std::int64_t{1}, std::int64_t{1}}, 16);
    read("SELECT Des_medida FROM MEDIDA WHERE Cod_medida = ?", {std::int64_t{1}}, 1);
    read("SELECT EmpaDes FROM EMPAQU WHERE EmpaCod = ?", {std::int64_t{1}}, 1);
    read("SELECT Des_seccio FROM SECCIO WHERE Cod_seccio = ?", {std::int64_t{1}}, 1);
    const char* imputations[] = {"1.001", "4.001", "5.001", "6.001"};
    const std::int64_t accounts[] = {111010001, 411010001, 511010001, 611010001};
    for (int k = 0; k < 4; ++k) {
      read("SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ?", {std::string(imputations[k])}, 1);
      read("SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = ?", {accounts[k]}, 1);
    }
    read("SELECT ProdGrupDe FROM GRUPOS WHERE ProdGrupCo = ?", {std::int64_t{1}}, 1);
    read("SELECT ColrDes FROM COLOR WHERE ColrCod = ?", {std::int64_t{1}}, 1);
    read("SELECT VariCod, VariDes FROM VARIAN WHERE VariNro = ?", {std::int64_t{1}}, 2);
    read("SELECT TalleCod, TalleDes FROM TALLES WHERE TalleNro = ?", {std::int64_t{1}}, 2);
    read("SELECT OrigDes FROM ORIGEN WHERE OrigNro = ?", {std::int64_t{1}}, 1);
    read("SELECT MapaDes FROM MAPA WHERE MapaCod = ?", {std::int64_t{0}}, 1);
  }
  // The family and subfamily come from the product's row.
  void run(std::int64_t family, std::int64_t subfamily) {
    reads[0]->set(1, family);
    reads[1]->set(1, family);
    reads[1]->set(2, subfamily);
    for (auto& read : reads) benchmark::DoNotOptimize(read->run());
  }
  std::vector<std::unique_ptr<bench::BareRead>> reads;
};

// The family and subfamily among the record's columns, from 1.
constexpr int kFamilyColumn = 29, kSubfamilyColumn = 30;

// The product record open, as the pick lists' Agregar opens it (code 0).
struct ProductRecord {
  std::int64_t code = 0;
  Open open{runtime::makeScreen("tprdnew"), runtime::Args{&code}};
};

enum class Move { Open, First, Next, Previous, Last };

// What the record shows of the product it landed on: empty when it is `code`, named as the
// fill names every product.
std::string shows(screens::MaintenanceScreen& s, std::int64_t code) {
  const auto* key = std::get_if<std::int64_t>(&s.field("Cod_prod").value());
  if (!key || *key != code || s.field("Des_prod").trimmed() != "PRODUCTO")
    return "the record shows " + (key ? std::to_string(*key) : std::string("no code")) + " \"" +
           s.field("Des_prod").trimmed() + "\", not product " + std::to_string(code);
  return {};
}

// The product record's move beside the bare reads of what it shows: the row the move lands
// on, then its descriptions.
bench::Works moveBesideBareReads(db::Backend kind, Move move) {
  Backend& b = backend(kind);
  auto record = std::make_shared<ProductRecord>();
  auto& s = record->open.record();
  s.header().keyField()->set(std::int64_t{kProducts / 2});
  s.loadAtKey();
  // Each step at a code lands on another product, spread over the table.
  auto spread = [](std::int64_t& code) {
    code = (code * 7919 + 12345) % kProducts + 1;
    return code;
  };
  auto work = [record, move, spread, code = std::int64_t{kProducts / 2}]() mutable {
    screens::MaintenanceScreen& s = record->open.record();
    switch (move) {
      case Move::Open:
        s.header().keyField()->set(spread(code));
        benchmark::DoNotOptimize(s.loadAtKey());
        break;
      case Move::First: s.doFirst(); break;
      case Move::Next: s.doNext(); break;
      case Move::Previous: s.doPrevious(); break;
      case Move::Last: s.doLast(); break;
    }
  };
  const std::string from = "SELECT " + columnList() + " FROM PRODUC";
  const std::string sql = move == Move::Open       ? from + " WHERE Cod_prod = ?"
                          : move == Move::First    ? from + " ORDER BY Cod_prod LIMIT 1"
                          : move == Move::Next     ? from + " WHERE Cod_prod > ? ORDER BY Cod_prod LIMIT 1"
                          : move == Move::Previous ? from + " WHERE Cod_prod < ? ORDER BY Cod_prod DESC LIMIT 1"
                                                   : from + " ORDER BY Cod_prod DESC LIMIT 1";
  const bool keyed = move == Move::Open || move == Move::Next || move == Move::Previous;
  struct Bare {
    Bare(const Backend& b, const std::string& sql, bool keyed)
        : conn(b.database()),
          row(conn, sql, keyed ? std::vector<bench::BareRead::Param>{std::int64_t{0}} : std::vector<bench::BareRead::Param>{},
              static_cast<int>(kColumns.size())),
          lookups(conn) {}
    bench::BareConnection conn;
    bench::BareRead row;
    BareLookups lookups;
    std::int64_t code = kProducts / 2;
  };
  auto bare = std::make_shared<Bare>(b, sql, keyed);
  auto baseline = [bare, move, spread] {
    if (move == Move::Open) bare->row.set(1, spread(bare->code));
    if (move == Move::Next || move == Move::Previous) bare->row.set(1, bare->code);
    benchmark::DoNotOptimize(bare->row.run());
    bare->code = bare->row.integer(1);
    bare->lookups.run(bare->row.integer(kFamilyColumn), bare->row.integer(kSubfamilyColumn));
  };
  // Where each move lands, from the product the record opened on.
  auto check = [record, move, spread, expected = std::int64_t{kProducts / 2}]() mutable {
    switch (move) {
      case Move::Open: spread(expected); break;
      case Move::First: expected = 1; break;
      case Move::Next: expected = std::min<std::int64_t>(expected + 1, kProducts); break;
      case Move::Previous: expected = std::max<std::int64_t>(expected - 1, 1); break;
      case Move::Last: expected = kProducts; break;
    }
    return shows(record->open.record(), expected);
  };
  return {work, baseline, {}, check};
}

// The user's save of the product on screen: the focus goes into the description (the key is
// read under its lock, with the load that brings), a new description is typed, Confirm.
bench::Works saveBesideStatements(db::Backend kind) {
  backend(kind);
  auto record = std::make_shared<ProductRecord>();
  auto& s = record->open.record();
  s.header().keyField()->set(kSaved);
  s.loadAtKey();
  auto n = std::make_shared<int>(0);
  auto text = [n] { return "PRODUCTO " + std::to_string(++*n % 1000); };
  auto typed = std::make_shared<std::string>();
  auto work = [record, text, typed] {
    auto& s = record->open.record();
    runtime::Field& description = s.field("Des_prod");
    s.focus(description);
    s.type(description, *typed = text());
    s.doEnter();
  };
  // The description typed is the one stored.
  auto& stored = db::conn().declare({"BENCH", "SAVED"}, db::Sql("SELECT Des_prod FROM PRODUC WHERE Cod_prod = ?"),
                                    db::Write::No, {{db::integer(15)}, {db::text(40)}});
  auto check = [&stored, typed]() -> std::string {
    stored.set(1, kSaved);
    const bool read = stored.firstOnly().ok();
    const std::string text(read ? db::rtrim(stored.text(1)) : std::string_view("nothing"));
    return text == *typed ? std::string() : "the save stored \"" + text + "\", not \"" + *typed + "\"";
  };
  // The least that stores the same row with the same checks, on another product so that
  // the two never wait for each other: the row read under its lock, each field's look-up
  // once, the description's update, the commit.
  struct Bare {
    explicit Bare(const Backend& b)
        : conn(b.database(), false),
          lock(conn, "SELECT " + columnList() + " FROM PRODUC WHERE Cod_prod = ?" +
                         (b.database().kind() == db::Backend::Postgres ? " FOR UPDATE NOWAIT" : ""),
               {kSaved + 1}, static_cast<int>(kColumns.size())),
          checks(conn),
          update(conn, "UPDATE PRODUC SET Des_prod = ? WHERE Cod_prod = ?", {std::string(), kSaved + 1}, 0) {}
    bench::BareConnection conn;
    bench::BareRead lock;
    BareLookups checks;
    bench::BareRead update;
  };
  auto bare = std::make_shared<Bare>(backend(kind));
  auto baseline = [bare, text] {
    benchmark::DoNotOptimize(bare->lock.run());
    bare->checks.run(bare->lock.integer(kFamilyColumn), bare->lock.integer(kSubfamilyColumn));
    bare->update.set(1, text());
    bare->update.run(0);
    bare->conn.commit();
  };
  return {work, baseline, {}, check};
}

// The price screen open on the product with 99 price rows, as its caller opens it.
struct PriceScreen {
  std::int64_t code = kPriced;
  Open open{runtime::makeScreen("tprecpa"), runtime::Args{&code}};
};

// The price screen's opening on the product with 99 price rows, beside the bare reads of what
// it shows; its closing is not timed.
bench::Works priceScreenBesideReads(db::Backend kind) {
  backend(kind);
  auto opened = std::make_shared<std::unique_ptr<PriceScreen>>();
  auto work = [opened] {
    *opened = std::make_unique<PriceScreen>();
    benchmark::DoNotOptimize((*opened)->open.record().field("Des_prod").str());
  };
  struct Bare {
    explicit Bare(const Backend& b) : conn(b.database()) {
      auto read = [this](const std::string& sql, std::vector<bench::BareRead::Param> params, int columns) {
        reads.push_back(std::make_unique<bench::BareRead>(conn, sql, std::move(params), columns));
      };
      read("SELECT Des_prod, ProdMargen FROM PRODUC WHERE Cod_prod = ?", {kPriced}, 2);
      read("SELECT Cod_prod, Cod_lista, Lista_impu, Precio_vig, VigFecha, CodCaPro, Pcod_iva FROM PRODPR WHERE "
           "Cod_prod = ? ORDER BY Cod_lista LIMIT 1",
           {kPriced}, 7);
      read("SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ?", {std::string("4.001")}, 1);
      read("SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = ?", {std::int64_t{411010001}}, 1);
      read("SELECT Des_lista, ListaTipo, Cod_moneda FROM LISTA WHERE Cod_lista = ?", {std::int64_t{1}}, 3);
      read("SELECT Simbolo_mo FROM MONEDA WHERE Cod_moneda = ?", {std::int64_t{1}}, 1);
      read("SELECT Fecha_prec, Precio_lis FROM FECHAP WHERE Cod_prod = ? AND Cod_lista = ? ORDER BY Fecha_prec",
           {kPriced, std::int64_t{1}}, 2);
      // Whether Eliminar is enabled: the user's delete right.
      read("SELECT MenuOpt FROM RIGHTS WHERE MenuCod = ? AND UsuaCod = ? AND MenuOpt = ?",
           {std::int64_t{1120}, std::int64_t{1}, std::int64_t{6}}, 1);
    }
    bench::BareConnection conn;
    std::vector<std::unique_ptr<bench::BareRead>> reads;
  };
  auto bare = std::make_shared<Bare>(backend(kind));
  auto baseline = [bare] {
    for (auto& read : bare->reads) benchmark::DoNotOptimize(read->run());
  };
  auto check = [opened] { return shows((*opened)->open.record(), kPriced); };
  return {work, baseline, [opened] { opened->reset(); }, check};
}

void registerAll(db::Backend kind, const char* name) {
  const std::string backendName = name;
  const std::pair<Move, const char*> moves[] = {
      {Move::Open, "Open"}, {Move::First, "First"}, {Move::Next, "Next"}, {Move::Previous, "Previous"},
      {Move::Last, "Last"}};
  for (auto [move, what] : moves)
    bench::registerGoal("ProductRecord/" + backendName + "/" + what, {2.0, 0},
                        [kind, move = move](benchmark::State&) { return moveBesideBareReads(kind, move); });
  // The save on SQLite and the price screen's opening take a fraction of a millisecond, where
  // the ratio measures a fixed cost per call: they are shown.
  bench::registerGoal("Save/" + backendName, {kind == db::Backend::Postgres ? 2.0 : 0.0, 0},
                      [kind](benchmark::State&) { return saveBesideStatements(kind); });
  bench::registerGoal("PriceScreen/" + backendName, {},
                      [kind](benchmark::State&) { return priceScreenBesideReads(kind); });
}

}  // namespace

int main(int argc, char** argv) {
  bench::runOnBackends(argc, argv, registerAll, bench::dropShared<Backend>);
  return bench::exitStatus();
}
