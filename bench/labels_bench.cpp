// The price-date label collection over 100,000 products in 1,000 subfamilies with 10 sale
// lists, beside the raw SQL of the same selection in one statement, on SQLite (a temporary
// file) and on PostgreSQL (QUORVEL_TEST_PG_DSN, a schema of its own); and 1,000 labels
// drawn into a PDF.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/benchdb.h"
#include "db/connection.h"
#include "db/schema.h"
#include "labels/collect.h"
#include "labels/printing.h"

namespace {

constexpr int kFamilies = 10, kSubfamilies = 100, kPerSubfamily = 100, kLists = 10;
const db::Date kDate(2024, 3, 15);

using bench::env;

class Backend {
 public:
  explicit Backend(db::Backend kind) : db_(kind, "labels_bench") { fill(); }
  db::Connection& conn() { return db_.conn(); }

 private:
  void fill() {
    const int products = kFamilies * kSubfamilies * kPerSubfamily;
    db_.run("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$')");
    db_.run("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) SELECT i, 'LISTA', ' ', 1 FROM " +
        db_.series(std::to_string(kLists)));
    db_.run("INSERT INTO FAMILI (Cod_famili, Des_famili) SELECT i, 'FAMILIA' FROM " + db_.series(std::to_string(kFamilies)));
    db_.run("INSERT INTO SUBFAM (Cod_famili, SFamCod, VenActua, SFamDesc) SELECT (i - 1) / " +
        std::to_string(kSubfamilies) + " + 1, (i - 1) % " + std::to_string(kSubfamilies) +
        " + 1, 'S', 'SUBFAMILIA' FROM " + db_.series(std::to_string(kFamilies * kSubfamilies)));
    // Product i lies in subfamily (i - 1) / 100 of the numbering above.
    db_.run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdCodAlt) SELECT i, 'PRODUCTO ' || i, "
        "(i - 1) / " + std::to_string(kSubfamilies * kPerSubfamily) + " + 1, ((i - 1) / " +
        std::to_string(kPerSubfamily) + ") % " + std::to_string(kSubfamilies) + " + 1, '' FROM " +
        db_.series(std::to_string(products)));
    for (int l = 1; l <= kLists; ++l) {
      const std::string list = std::to_string(l);
      db_.run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Lista_impu) SELECT " + list + ", Cod_prod, 1, 1 FROM PRODUC");
      db_.run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) SELECT " + list +
          ", Cod_prod, '2024-01-01', 100 FROM PRODUC");
      // One product in a hundred changes its price on the date.
      db_.run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) SELECT " + list +
          ", Cod_prod, '2024-03-15', 120 FROM PRODUC WHERE Cod_prod % 100 = 7");
    }
    db_.finishFill({"PRODUC", "PRODPR", "FECHAP", "SUBFAM", "FAMILI", "LISTA"});
  }

  bench::BenchDatabase db_;
};

Backend* backend(db::Backend kind) {
  Backend* b = &bench::shared<Backend>(kind);
  return b;
}

void Collection(benchmark::State& state, db::Backend kind) {
  if (bench::skipWithoutServer(state, kind)) return;
  backend(kind);
  std::int64_t rows = 0;
  for (auto _ : state) {
    labels::CancelFlag cancel;
    rows = labels::collectByDate(kDate, {}, cancel).rows;
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The same selection as one statement, fetched row by row.
void RawSelection(benchmark::State& state, db::Backend kind) {
  if (bench::skipWithoutServer(state, kind)) return;
  auto& c = backend(kind)->conn();
  auto& s = c.declare(
      {"BENCH", "RAW"},
      db::Sql("SELECT PRODUC.Cod_prod, PRODUC.ProdCodAlt, PRODUC.Des_prod, FECHAP.Fecha_prec, FECHAP.Cod_lista, "
              "PRODPR.Upre_venta, FECHAP.Precio_lis, MONEDA.Simbolo_mo "
              "FROM FAMILI JOIN SUBFAM ON SUBFAM.Cod_famili = FAMILI.Cod_famili "
              "JOIN PRODUC ON PRODUC.Cod_famili = SUBFAM.Cod_famili AND PRODUC.SFamCod = SUBFAM.SFamCod "
              "JOIN FECHAP ON FECHAP.Cod_prod = PRODUC.Cod_prod "
              "JOIN LISTA ON LISTA.Cod_lista = FECHAP.Cod_lista "
              "JOIN PRODPR ON PRODPR.Cod_lista = FECHAP.Cod_lista AND PRODPR.Cod_prod = FECHAP.Cod_prod "
              "LEFT JOIN MONEDA ON MONEDA.Cod_moneda = LISTA.Cod_moneda "
              "WHERE FAMILI.Cod_famili BETWEEN 1 AND 999 AND SUBFAM.SFamCod BETWEEN 1 AND 999 "
              "AND SUBFAM.VenActua = 'S' AND FECHAP.Fecha_prec = ? AND FECHAP.Cod_lista BETWEEN 1 AND 99 "
              "AND LISTA.ListaTipo = ' ' "
              "ORDER BY FAMILI.Cod_famili, SUBFAM.SFamCod, PRODUC.Des_prod, PRODUC.Cod_prod, FECHAP.Cod_lista"),
      db::Write::No,
      {{db::date()},
       {db::integer(15), db::text(15), db::text(40), db::date(), db::integer(6), db::decimal(12, 4),
        db::decimal(13, 4), db::text(5)}});
  std::int64_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    s.set(1, kDate);
    db::Cursor cursor(s);
    if (s.execute().ok())
      while (s.fetch().ok()) ++rows;
  }
  state.counters["rows"] = static_cast<double>(rows);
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

BENCHMARK_CAPTURE(Collection, Sqlite, db::Backend::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RawSelection, Sqlite, db::Backend::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Collection, Postgres, db::Backend::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RawSelection, Postgres, db::Backend::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PdfLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
