// The three label runs on catalogues of 10,000, 100,000 and 1,000,000 products (10
// families of 100 subfamilies, 10 sale lists), the same 1,000 labels at each size (100
// products spread over the catalogue whose prices change on the date in every list), on
// SQLite (a temporary file) and on PostgreSQL (QUORVEL_TEST_PG_DSN, a schema of its own),
// each beside the least SQL that returns the same rows through the bare ODBC driver:
// - ByDate: the price-date run, beside one statement that reads the dated prices of the
//   date over their index and joins the rest by key, returning the columns the run uses.
//   Goals: 1.2x, and at 1,000,000 products within 2x its time at 10,000.
// - ByDocument: a transfer document of 100 lines, beside one statement of the lines with
//   their prices in force. ByList: a hand-made list of 100 products, beside one statement
//   per entry. Shown, with their growth.
// And 1,000 labels drawn into a PDF.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/benchdb.h"
#include "bench/growth.h"
#include "bench/ratio.h"
#include "bench/rawodbc.h"
#include "db/connection.h"
#include "labels/collect.h"
#include "labels/printing.h"

namespace {

constexpr int kFamilies = 10, kSubfamilies = 100, kLists = 10, kLabelled = 100;
constexpr long kSizes[] = {10'000, 100'000, 1'000'000};
const db::Date kDate(2024, 3, 15);
constexpr const char* kDocumentType = "TMOV";

class Catalogue {
 public:
  Catalogue(db::Backend kind, long products) : db_(kind, "labels_bench"), products_(products) { fill(); }
  db::Connection& conn() { return db_.conn(); }
  const bench::BenchDatabase& database() const { return db_; }
  db::Backend kind() const { return db_.kind(); }
  long size() const { return products_; }
  // The labelled products, in code order.
  std::vector<std::int64_t> labelled() const {
    std::vector<std::int64_t> out;
    for (long p = 7; p <= products_; p += products_ / kLabelled) out.push_back(p);
    return out;
  }

 private:
  void fill() {
    const std::string n = std::to_string(products_), step = std::to_string(products_ / kLabelled);
    const std::string perSubfamily = std::to_string(products_ / (kFamilies * kSubfamilies));
    const std::string isLabelled = "Cod_prod % " + step + " = 7";
    // A dated price of 2023 for every product, on one of its days: many dates, as in use.
    const std::string day = db_.kind() == db::Backend::Postgres
                                ? "DATE '2023-01-01' + CAST(Cod_prod % 365 AS INTEGER)"
                                : "date('2023-01-01', '+' || (Cod_prod % 365) || ' days')";
    db_.run("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$')");
    db_.run("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) SELECT i, 'LISTA', ' ', 1 FROM " +
            db_.series(std::to_string(kLists)));
    db_.run("INSERT INTO FAMILI (Cod_famili, Des_famili) SELECT i, 'FAMILIA' FROM " +
            db_.series(std::to_string(kFamilies)));
    db_.run("INSERT INTO SUBFAM (Cod_famili, SFamCod, VenActua, SFamDesc) SELECT (i - 1) / " +
            std::to_string(kSubfamilies) + " + 1, (i - 1) % " + std::to_string(kSubfamilies) +
            " + 1, 'S', 'SUBFAMILIA' FROM " + db_.series(std::to_string(kFamilies * kSubfamilies)));
    // Product i lies in the subfamily (i - 1) / perSubfamily of the numbering above.
    db_.run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdCodAlt) SELECT i, 'PRODUCTO ' || i, "
            "(i - 1) / (" + perSubfamily + " * " + std::to_string(kSubfamilies) + ") + 1, ((i - 1) / " +
            perSubfamily + ") % " + std::to_string(kSubfamilies) + " + 1, '' FROM " + db_.series(n));
    for (int l = 1; l <= kLists; ++l) {
      const std::string list = std::to_string(l);
      // Every product in the first two lists; the labelled ones in all of them.
      const std::string which = l <= 2 ? "" : " WHERE " + isLabelled;
      db_.run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Lista_impu) SELECT " + list +
              ", Cod_prod, 1, 1 FROM PRODUC" + which);
      db_.run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) SELECT " + list + ", Cod_prod, " +
              day + ", 100 FROM PRODUC" + which);
      db_.run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) SELECT " + list +
              ", Cod_prod, '2024-03-15', 120 FROM PRODUC WHERE " + isLabelled);
    }
    // The transfer document: one line of two copies for each labelled product.
    int line = 0;
    for (std::int64_t p : labelled())
      db_.run("INSERT INTO RASILI (RasiTip, RasiNro, RasiNroLin, Cod_prod, RasiCantid) VALUES ('" +
              std::string(kDocumentType) + "', 1, " + std::to_string(++line) + ", " + std::to_string(p) + ", 2)");
    db_.finishFill({"PRODUC", "PRODPR", "FECHAP", "SUBFAM", "FAMILI", "LISTA", "RASILI"});
  }

  bench::BenchDatabase db_;
  long products_;
};

Catalogue& catalogue(db::Backend kind, long products) { return bench::ofSize<Catalogue>(kind, products); }

// A statement through the bare driver with its parameters bound to buffers of its own and
// the label's columns bound as texts; load() runs it and fetches every row.
class BareLabels {
 public:
  struct Param {
    bool number;
    SQLBIGINT value = 0;
    std::string text = {};
    SQLSMALLINT type = SQL_CHAR;
  };
  BareLabels(const Catalogue& c, const std::string& sql, std::vector<Param> params, int columns)
      : raw_(c.database(), sql), params_(std::move(params)), cols_(columns), inds_(columns), paramInds_(params_.size()) {
    using bench::check;
    SQLHSTMT stmt = raw_.handle();
    for (std::size_t i = 0; i < params_.size(); ++i) {
      Param& p = params_[i];
      const auto n = static_cast<SQLUSMALLINT>(i + 1);
      if (p.number) {
        check(SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.value, 0, &paramInds_[i]),
              SQL_HANDLE_STMT, stmt, "param");
      } else {
        paramInds_[i] = static_cast<SQLLEN>(p.text.size());
        check(SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, p.type, p.text.size(), 0, p.text.data(),
                               static_cast<SQLLEN>(p.text.size() + 1), &paramInds_[i]),
              SQL_HANDLE_STMT, stmt, "param");
      }
    }
    for (int c = 0; c < columns; ++c)
      check(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, cols_[c].data(), cols_[c].size(), &inds_[c]),
            SQL_HANDLE_STMT, stmt, "column");
  }
  // The last parameter, a number, set before a run.
  void setLast(std::int64_t v) { params_.back().value = v; }
  int load() { return raw_.load(-1); }

 private:
  bench::RawStatement raw_;
  std::vector<Param> params_;
  std::vector<std::array<char, 64>> cols_;
  std::vector<SQLLEN> inds_, paramInds_;
};

using Param = BareLabels::Param;
Param number(std::int64_t v) { return {true, v}; }
Param text(const char* v, SQLSMALLINT type = SQL_CHAR) { return {false, 0, v, type}; }
Param date() { return text("2024-03-15", SQL_TYPE_DATE); }

constexpr const char* kLabelColumns =
    "SELECT PRODUC.Cod_prod, PRODUC.ProdCodAlt, PRODUC.Des_prod, FECHAP.Fecha_prec, MONEDA.Simbolo_mo, "
    "FECHAP.Precio_lis, PRODPR.Upre_venta";

// The dated prices of the date in the lists of the range, then their rows by key; besides
// the label's columns, the family and subfamily codes and names that the run's status line
// shows and its cancel prompts follow.
std::string byDateSql() {
  return std::string(kLabelColumns) +
         ", FAMILI.Cod_famili, FAMILI.Des_famili, SUBFAM.SFamCod, SUBFAM.SFamDesc"
         " FROM FECHAP CROSS JOIN PRODUC CROSS JOIN SUBFAM CROSS JOIN FAMILI CROSS JOIN LISTA CROSS JOIN PRODPR "
         "LEFT JOIN MONEDA ON MONEDA.Cod_moneda = LISTA.Cod_moneda "
         "WHERE FECHAP.Fecha_prec = ? AND FECHAP.Cod_lista BETWEEN ? AND ? AND PRODUC.Cod_prod = FECHAP.Cod_prod "
         "AND SUBFAM.Cod_famili = PRODUC.Cod_famili AND SUBFAM.SFamCod = PRODUC.SFamCod "
         "AND SUBFAM.SFamCod BETWEEN ? AND ? AND SUBFAM.VenActua = 'S' "
         "AND FAMILI.Cod_famili = SUBFAM.Cod_famili AND FAMILI.Cod_famili BETWEEN ? AND ? "
         "AND LISTA.Cod_lista = FECHAP.Cod_lista AND LISTA.ListaTipo = ? "
         "AND PRODPR.Cod_lista = FECHAP.Cod_lista AND PRODPR.Cod_prod = FECHAP.Cod_prod "
         "ORDER BY FAMILI.Cod_famili, SUBFAM.SFamCod, PRODUC.Des_prod, PRODUC.Cod_prod, FECHAP.Cod_lista";
}

// The lists of the range that hold the product, each with its newest dated price up to the
// date: the price in force.
constexpr const char* kInForce =
    "CROSS JOIN LISTA CROSS JOIN PRODPR CROSS JOIN FECHAP "
    "LEFT JOIN MONEDA ON MONEDA.Cod_moneda = LISTA.Cod_moneda "
    "WHERE LISTA.Cod_lista BETWEEN ? AND ? AND LISTA.ListaTipo = ? "
    "AND PRODPR.Cod_lista = LISTA.Cod_lista AND PRODPR.Lista_impu <> -8 "
    "AND FECHAP.Cod_lista = PRODPR.Cod_lista AND FECHAP.Cod_prod = PRODPR.Cod_prod "
    "AND FECHAP.Fecha_prec = (SELECT MAX(F.Fecha_prec) FROM FECHAP F WHERE F.Cod_lista = PRODPR.Cod_lista "
    "AND F.Cod_prod = PRODPR.Cod_prod AND F.Fecha_prec <= ?) ";

std::string byDocumentSql() {
  return std::string(kLabelColumns) + ", RASILI.RasiCantid FROM RASILI LEFT JOIN PRODUC ON PRODUC.Cod_prod = RASILI.Cod_prod " +
         kInForce +
         "AND PRODPR.Cod_prod = RASILI.Cod_prod AND RASILI.RasiTip = ? AND RASILI.RasiNro = ? AND RASILI.RasiCantid > 0 "
         "ORDER BY RASILI.RasiNroLin, LISTA.Cod_lista";
}

std::string byListSql() {
  return std::string(kLabelColumns) + " FROM PRODUC " + kInForce +
         "AND PRODPR.Cod_prod = PRODUC.Cod_prod AND PRODUC.Cod_prod = ? ORDER BY LISTA.Cod_lista";
}

std::string labelsWrong(std::int64_t rows, const char* what) {
  return rows == kLabelled * kLists ? std::string() : std::string(what) + ": " + std::to_string(rows) + " labels";
}
void expectLabels(std::int64_t rows, const char* what) {
  if (std::string wrong = labelsWrong(rows, what); !wrong.empty()) throw std::runtime_error(wrong);
}

// A run timed as it is, its labels counted after each run.
bench::Works counted(std::function<std::int64_t()> run, bench::Work baseline) {
  auto rows = std::make_shared<std::int64_t>(0);
  return {[run, rows] { benchmark::DoNotOptimize(*rows = run()); }, std::move(baseline), {},
          [rows] { return labelsWrong(*rows, "program"); }};
}

bench::Works byDate(db::Backend kind, long size) {
  Catalogue& c = catalogue(kind, size);
  auto bare = std::make_shared<BareLabels>(
      c, byDateSql(),
      std::vector<Param>{date(), number(1), number(99), number(1), number(999), number(1), number(999), text(" ")}, 11);
  expectLabels(bare->load(), "bare");
  return counted(
      [] {
        labels::CancelFlag cancel;
        return labels::collectByDate(kDate, {}, cancel).rows;
      },
      [bare] { benchmark::DoNotOptimize(bare->load()); });
}

bench::Works byDocument(db::Backend kind, long size) {
  Catalogue& c = catalogue(kind, size);
  auto bare = std::make_shared<BareLabels>(
      c, byDocumentSql(),
      std::vector<Param>{number(1), number(99), text(" "), date(), text(kDocumentType), number(1)}, 8);
  auto run = [] {
    labels::CancelFlag cancel;
    return labels::collectByDocument(kDocumentType, 1, "D", kDate, 1, 99, cancel).rows;
  };
  expectLabels(bare->load(), "bare");
  return counted(run, [bare] { benchmark::DoNotOptimize(bare->load()); });
}

bench::Works byList(db::Backend kind, long size) {
  Catalogue& c = catalogue(kind, size);
  const std::vector<std::int64_t> codes = c.labelled();
  auto list = frame::xarray(static_cast<int>(codes.size()), 2);
  for (std::size_t i = 0; i < codes.size(); ++i) frame::xassign(*list, static_cast<int>(i + 1), {codes[i], 1});
  // The product's code is the statement's last parameter: the bare run sets it for each entry.
  auto bare = std::make_shared<BareLabels>(
      c, byListSql(), std::vector<Param>{number(1), number(99), text(" "), date(), number(0)}, 7);
  auto codesShared = std::make_shared<std::vector<std::int64_t>>(codes);
  auto bareRun = [bare, codesShared] {
    int rows = 0;
    for (std::int64_t code : *codesShared) {
      bare->setLast(code);
      rows += bare->load();
    }
    return rows;
  };
  auto run = [list, entries = static_cast<std::int64_t>(codes.size())] {
    labels::CancelFlag cancel;
    return labels::collectByList(*list, entries, kDate, 1, 99, cancel).rows;
  };
  expectLabels(bareRun(), "bare");
  return counted(run, [bareRun] { benchmark::DoNotOptimize(bareRun()); });
}

void PdfLabels(benchmark::State& state) {
  if (!QCoreApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "labels_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
  }
  const std::string file = "/tmp/quorvel-labels-bench-" + std::to_string(getpid()) + ".pdf";
  setenv("ETIQUETAMARCADO", file.c_str(), 1);
  setenv("ETIQUETASUPER", file.c_str(), 1);
  auto table = frame::xarray(1000, 7);
  for (int r = 1; r <= 1000; ++r)
    frame::xassign(*table, r,
                   {r, db::fit(r % 2 ? "" : "ABC" + std::to_string(r), 15), db::fit("PRODUCTO", 40), kDate,
                    db::fit("$", 5), db::Decimal(100 + r), 1});
  const char* layout = state.range(0) ? "ETIQ" : "ETIG";
  for (auto _ : state) labels::pnewtasketiq(kDate, layout, *table, 1000);
  std::remove(file.c_str());
}

void registerAll(db::Backend kind, const char* backend) {
  using Run = bench::Works (*)(db::Backend, long);
  const struct {
    const char* name;
    Run run;
    bench::Goal goal;
    double growth;
  } runs[] = {{"ByDate", byDate, {1.2}, 2.0}, {"ByDocument", byDocument, {}, 2.0}, {"ByList", byList, {}, 2.0}};
  for (const auto& r : runs) {
    const std::string name = std::string(r.name) + "/" + backend;
    bench::growths().push_back({name, {std::begin(kSizes), std::end(kSizes)}, r.growth});
  }
  // Size by size, so that each catalogue is filled once.
  for (long size : kSizes)
    for (const auto& r : runs)
      bench::registerGoal(bench::sized(std::string(r.name) + "/" + backend, size), r.goal,
                          [kind, size, run = r.run](benchmark::State&) { return run(kind, size); })
          ->Iterations(21);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("PdfLabels", PdfLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
  bench::runOnBackends(argc, argv, registerAll, [] { bench::current<Catalogue>().reset(); });
  bench::printGrowths();
  return bench::exitStatus();
}
