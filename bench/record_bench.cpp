// The record screens on 1,000,000 products, on SQLite (a temporary file) and on PostgreSQL
// (QUORVEL_TEST_PG_DSN, a schema of its own), each beside its baseline by turns:
// - Navigation: the maintenance pattern's moves (the record at a code, first, next,
//   previous, last) over the product table's 36 record columns, beside one bare keyed read
//   of one row of those columns through the ODBC driver. Goal: 2x.
// - ProductRecord: the product record's next, with the 19 look-ups and the procedures its
//   load runs, beside the same reads written by hand. Shown.
// - Save: the product record's save of a changed description (the key validated under its
//   lock with the load it brings, the fields validated, the update, the commit), beside the
//   statements the save requires written by hand through the statement layer. Goal: 2x.
// - PriceScreen: the price screen's opening on a product with 99 price rows and 50 dated
//   prices in its first list, beside the reads it shows written by hand. Goal: 1.5x.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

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

// The pattern over the product table: the record's 36 columns, no look-ups, no rules.
class ProductRows : public screens::MaintenanceScreen {
 public:
  ProductRows()
      : MaintenanceScreen(screens::maintenanceInfo("benchrows", "Productos", "BenchRows", 9901), screens::Title::None) {
    screens::Level& h = addLevel("PRODUC", 9901);
    for (const auto& c : kColumns) addColumn(h, c, c == "Cod_prod");
  }
};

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

// One keyed read of one row of the record's columns through the bare driver.
class BareKeyedRead {
 public:
  BareKeyedRead(const Backend& b)
      : raw_(b.database(), "SELECT " + columnList() + " FROM PRODUC WHERE Cod_prod = ?"),
        cols_(kColumns.size()), inds_(kColumns.size()) {
    using bench::check;
    SQLHSTMT stmt = raw_.handle();
    check(SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &code_, 0, &codeInd_),
          SQL_HANDLE_STMT, stmt, "param");
    for (std::size_t c = 0; c < kColumns.size(); ++c)
      check(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, cols_[c].data(), cols_[c].size(),
                       &inds_[c]),
            SQL_HANDLE_STMT, stmt, "column");
  }
  void read(std::int64_t code) {
    code_ = code;
    benchmark::DoNotOptimize(raw_.load(1));
  }

 private:
  bench::RawStatement raw_;
  SQLBIGINT code_ = 0;
  SQLLEN codeInd_ = 0;
  std::vector<std::array<char, 4004>> cols_;
  std::vector<SQLLEN> inds_;
};

enum class Move { Open, First, Next, Previous, Last };

std::pair<bench::Work, bench::Work> moveBesideKeyedRead(db::Backend kind, Move move) {
  Backend& b = backend(kind);
  auto open = std::make_shared<Open>(std::make_unique<ProductRows>(), runtime::Args{});
  auto bare = std::make_shared<BareKeyedRead>(b);
  auto code = std::make_shared<std::int64_t>(kProducts / 2);
  // Each step lands on another product, spread over the table.
  auto step = [code] {
    *code = (*code * 7919 + 12345) % kProducts + 1;
    return *code;
  };
  screens::MaintenanceScreen& s = open->record();
  s.header().keyField()->set(step());
  s.loadAtKey();
  auto work = [open, move, step] {
    screens::MaintenanceScreen& s = open->record();
    switch (move) {
      case Move::Open:
        s.header().keyField()->set(step());
        benchmark::DoNotOptimize(s.loadAtKey());
        break;
      case Move::First: s.doFirst(); break;
      case Move::Next: s.doNext(); break;
      case Move::Previous: s.doPrevious(); break;
      case Move::Last: s.doLast(); break;
    }
  };
  auto baseline = [bare, step] { bare->read(step()); };
  return {work, baseline};
}

// A read written by hand through the statement layer: declared once, run with its values,
// every row fetched.
struct Read {
  db::Statement* s;
  int run(const std::vector<db::Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) s->set(static_cast<int>(i) + 1, values[i]);
    db::Cursor cursor(*s);
    int rows = 0;
    for (const db::Status* st = &s->first(db::Lock::Report); st->ok(); st = &s->fetch(db::Lock::Report)) ++rows;
    return rows;
  }
};
Read handRead(const std::string& name, std::string sql, std::vector<db::Spec> params, std::vector<db::Spec> columns,
              db::Write write = db::Write::No, int limit = 0) {
  return {&db::conn().declare({"BENCHHAND", name}, db::Sql(std::move(sql)), write,
                              db::Shape{std::move(params), std::move(columns), limit})};
}

std::vector<db::Spec> recordSpecs() {
  const db::TableDef* t = db::schema().table("PRODUC");
  std::vector<db::Spec> out;
  for (const auto& c : kColumns) out.push_back(t->column(c)->spec);
  return out;
}

// The 19 look-ups of the product record's load, and of its fields' checks, in their order,
// for a product of the bench's fill.
struct Lookups {
  Lookups() {
    auto i = db::integer(9);
    auto d = db::decimal(8, 3);
    auto t = db::text(40);
    reads = {
        {handRead("FAMILI", "SELECT Des_famili FROM FAMILI WHERE Cod_famili = ?", {i}, {t}), {}},
        {handRead("SUBFAM",
                  "SELECT SFamDesc, StkActua, ComActua, VenActua, CstActua, LoteActua, PdxActua, PiezActua, "
                  "Cod_medida, EmpaCod, ElabCod, Com_imputa, Ven_Imputa, Cst_Imputa, Cmo_imputa, ProdIva FROM "
                  "SUBFAM WHERE Cod_famili = ? AND SFamCod = ?",
                  {i, i}, {t, t, t, t, t, t, t, t, i, i, i, d, d, d, d, i}),
         {}},
        {handRead("MEDIDA", "SELECT Des_medida FROM MEDIDA WHERE Cod_medida = ?", {i}, {t}), {std::int64_t{1}}},
        {handRead("EMPAQU", "SELECT EmpaDes FROM EMPAQU WHERE EmpaCod = ?", {i}, {t}), {std::int64_t{1}}},
        {handRead("SECCIO", "SELECT Des_seccio FROM SECCIO WHERE Cod_seccio = ?", {i}, {t}), {std::int64_t{1}}},
    };
    const char* imputations[] = {"1.001", "4.001", "5.001", "6.001"};
    const std::int64_t accounts[] = {111010001, 411010001, 511010001, 611010001};
    for (int k = 0; k < 4; ++k) {
      reads.push_back({handRead("IMPUTA" + std::to_string(k), "SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ?",
                                {d}, {i}),
                       {*db::Decimal::parse(imputations[k])}});
      reads.push_back({handRead("RUBROS" + std::to_string(k), "SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = ?",
                                {i}, {t}),
                       {accounts[k]}});
    }
    struct Shown {
      const char* table;
      const char* sql;
      int columns;
    };
    for (const Shown& r : {Shown{"GRUPOS", "SELECT ProdGrupDe FROM GRUPOS WHERE ProdGrupCo = ?", 1},
                           Shown{"COLOR", "SELECT ColrDes FROM COLOR WHERE ColrCod = ?", 1},
                           Shown{"VARIAN", "SELECT VariCod, VariDes FROM VARIAN WHERE VariNro = ?", 2},
                           Shown{"TALLES", "SELECT TalleCod, TalleDes FROM TALLES WHERE TalleNro = ?", 2},
                           Shown{"ORIGEN", "SELECT OrigDes FROM ORIGEN WHERE OrigNro = ?", 1}})
      reads.push_back({handRead(r.table, r.sql, {i}, std::vector<db::Spec>(r.columns, t)), {std::int64_t{1}}});
    reads.push_back({handRead("MAPA", "SELECT MapaDes FROM MAPA WHERE MapaCod = ?", {i}, {t}), {std::int64_t{0}}});
    master = handRead("MASTER", "SELECT MastCod, MastDes FROM MASTER WHERE MastCod = ?", {db::integer(10)}, {i, t});
  }
  // The family and subfamily come from the product read.
  void run(std::int64_t family, std::int64_t subfamily) {
    reads[0].second = {family};
    reads[1].second = {family, subfamily};
    for (auto& [read, values] : reads) benchmark::DoNotOptimize(read.run(values));
  }
  std::vector<std::pair<Read, std::vector<db::Value>>> reads;
  Read master{};
};

// The product record open, as the pick lists' Agregar opens it (code 0).
struct ProductRecord {
  std::int64_t code = 0;
  Open open{runtime::makeScreen("tprdnew"), runtime::Args{&code}};
};

std::pair<bench::Work, bench::Work> nextBesideHandReads(db::Backend kind) {
  backend(kind);
  auto record = std::make_shared<ProductRecord>();
  auto& s = record->open.record();
  s.header().keyField()->set(std::int64_t{kProducts / 2});
  s.loadAtKey();
  auto work = [record] { record->open.record().doNext(); };
  auto lookups = std::make_shared<Lookups>();
  auto navigate = std::make_shared<Read>(
      handRead("NAVIGATE", "SELECT " + columnList() + " FROM PRODUC WHERE Cod_prod >= ? ORDER BY Cod_prod",
               {db::integer(15)}, recordSpecs(), db::Write::No, 2));
  auto code = std::make_shared<std::int64_t>(kProducts / 2);
  auto baseline = [lookups, navigate, code] {
    ++*code;
    navigate->run({*code});
    lookups->master.run({std::int64_t{0}});
    lookups->run(navigate->s->integer(29), navigate->s->integer(30));
  };
  return {work, baseline};
}

// The user's save of the product on screen: the focus goes into the description (the key is
// read under its lock, with the load that brings), a new description is typed, Confirm.
std::pair<bench::Work, bench::Work> saveBesideStatements(db::Backend kind) {
  backend(kind);
  auto record = std::make_shared<ProductRecord>();
  auto& s = record->open.record();
  s.header().keyField()->set(kSaved);
  s.loadAtKey();
  auto n = std::make_shared<int>(0);
  auto text = [n] { return "PRODUCTO " + std::to_string(++*n % 1000); };
  auto work = [record, text] {
    auto& s = record->open.record();
    runtime::Field& description = s.field("Des_prod");
    s.focus(description);
    s.type(description, text());
    s.doEnter();
  };
  // What the Parts ask of that save, each once: the key's locking read and its load (the
  // master's description, the 19 look-ups), the checks of the fields validated by Confirm
  // (their 19 look-ups), the update of the 35 columns, the commit.
  auto lookups = std::make_shared<Lookups>();
  auto lock = std::make_shared<Read>(handRead("LOCK", "SELECT " + columnList() + " FROM PRODUC WHERE Cod_prod = ?",
                                              {db::integer(15)}, recordSpecs(), db::Write::Lock));
  std::string set;
  std::vector<db::Spec> specs = recordSpecs(), params(specs.begin() + 1, specs.end());
  for (std::size_t c = 1; c < kColumns.size(); ++c) set += (set.empty() ? "" : ", ") + kColumns[c] + " = ?";
  params.push_back(specs.front());
  db::Statement* update = &db::conn().declare({"BENCHHAND", "UPDATE"},
                                              db::Sql("UPDATE PRODUC SET " + set + " WHERE Cod_prod = ?"),
                                              db::Write::Yes, db::Shape{params, {}});
  auto baseline = [lookups, lock, update, text] {
    lock->run({kSaved});
    db::Statement& row = *lock->s;
    const std::int64_t family = row.integer(29), subfamily = row.integer(30);
    lookups->master.run({std::int64_t{0}});
    lookups->run(family, subfamily);
    lookups->run(family, subfamily);
    for (std::size_t c = 1; c < kColumns.size(); ++c)
      update->set(static_cast<int>(c), c == 7 ? db::Value(text()) : row.value(static_cast<int>(c) + 1));
    update->set(static_cast<int>(kColumns.size()), kSaved);
    (void)update->execute(db::Lock::Report);
    (void)db::conn().commit();
  };
  return {work, baseline};
}

// The price screen's opening on the product with 99 price rows, beside the reads it shows:
// the product, its first price row, the row's imputation and account, the list and its
// currency, the row's 50 dated prices.
std::pair<bench::Work, bench::Work> priceScreenBesideReads(db::Backend kind) {
  backend(kind);
  auto work = [] {
    std::int64_t code = kPriced;
    Open open(runtime::makeScreen("tprecpa"), runtime::Args{&code});
    benchmark::DoNotOptimize(open.record().field("Des_prod").str());
  };
  auto i = db::integer(15);
  auto t = db::text(40);
  auto d = db::decimal(13, 4);
  auto reads = std::make_shared<std::vector<std::pair<Read, std::vector<db::Value>>>>(
      std::vector<std::pair<Read, std::vector<db::Value>>>{
          {handRead("P_PRODUC", "SELECT Des_prod, ProdMargen FROM PRODUC WHERE Cod_prod = ?", {i}, {t, d}),
           {kPriced}},
          {handRead("P_PRODPR",
                    "SELECT Cod_prod, Cod_lista, Lista_impu, Precio_vig, VigFecha, CodCaPro, Pcod_iva FROM PRODPR "
                    "WHERE Cod_prod = ? AND Cod_lista >= ? ORDER BY Cod_lista",
                    {i, i}, {i, i, d, d, db::date(), i, i}, db::Write::No, 1),
           {kPriced, std::int64_t{0}}},
          {handRead("P_IMPUTA", "SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ?", {db::decimal(8, 3)}, {i}),
           {*db::Decimal::parse("4.001")}},
          {handRead("P_RUBROS", "SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = ?", {i}, {t}),
           {std::int64_t{411010001}}},
          {handRead("P_LISTA", "SELECT Des_lista, ListaTipo, Cod_moneda FROM LISTA WHERE Cod_lista = ?", {i},
                    {t, t, i}),
           {std::int64_t{1}}},
          {handRead("P_MONEDA", "SELECT Simbolo_mo FROM MONEDA WHERE Cod_moneda = ?", {i}, {t}), {std::int64_t{1}}},
          {handRead("P_FECHAP",
                    "SELECT Cod_prod, Cod_lista, Fecha_prec, Precio_lis FROM FECHAP WHERE Cod_prod = ? AND "
                    "Cod_lista = ? ORDER BY Cod_lista, Cod_prod, Fecha_prec",
                    {i, i}, {i, i, db::date(), d}),
           {kPriced, std::int64_t{1}}},
      });
  auto baseline = [reads] {
    for (auto& [read, values] : *reads) benchmark::DoNotOptimize(read.run(values));
  };
  return {work, baseline};
}

void registerAll(db::Backend kind, const char* name) {
  const std::string backendName = name;
  const std::pair<Move, const char*> moves[] = {
      {Move::Open, "Open"}, {Move::First, "First"}, {Move::Next, "Next"}, {Move::Previous, "Previous"},
      {Move::Last, "Last"}};
  for (auto [move, what] : moves)
    bench::registerGoal(std::string("Navigation/") + name + "/" + what, {2.0, 0},
                        [kind, move = move](benchmark::State&) { return moveBesideKeyedRead(kind, move); });
  bench::registerGoal("ProductRecord/" + backendName + "/Next", {},
                      [kind](benchmark::State&) { return nextBesideHandReads(kind); });
  bench::registerGoal("Save/" + backendName, {2.0, 0},
                      [kind](benchmark::State&) { return saveBesideStatements(kind); });
  bench::registerGoal("PriceScreen/" + backendName, {1.5, 0},
                      [kind](benchmark::State&) { return priceScreenBesideReads(kind); });
}

}  // namespace

int main(int argc, char** argv) {
  return bench::runOnBackends(argc, argv, registerAll, bench::dropShared<Backend>);
}
