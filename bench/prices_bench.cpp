// The current-price recomputation over 100,000 products in ten sale lists, three dated prices
// each (two in the past, one to come), beside the least SQL that leaves the same rows, run by
// turns on SQLite (a temporary file) and on PostgreSQL (QUORVEL_TEST_PG_DSN). Each iteration
// recomputes every list of 100 products (1,000 price rows) both ways. Goal: within 1.5 times
// the least SQL.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/benchdb.h"
#include "bench/rawodbc.h"
#include "db/connection.h"
#include "products/prices/prices.h"

namespace {

constexpr int kProducts = 100000, kLists = 10, kBatch = 100;
const db::Date kToday(2024, 3, 15);

using bench::env;

class Backend {
 public:
  explicit Backend(db::Backend kind) : db_(kind, "prices_bench") { fill(); }
  db::Connection& conn() { return db_.conn(); }

 private:
  void fill() {
    db_.run("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) SELECT i, 'LISTA', ' ', 1 FROM " +
        db_.series(std::to_string(kLists)));
    db_.run("INSERT INTO SUBFAM (Cod_famili, SFamCod, VenActua, Ven_Imputa, ProdIva) SELECT 1, i, 'S', 4.1, 1 FROM " +
        db_.series("100"));
    db_.run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) SELECT i, 'PRODUCTO', 1, i % 100 + 1 FROM " +
        db_.series(std::to_string(kProducts)));
    for (int l = 1; l <= kLists; ++l) {
      const std::string list = std::to_string(l);
      // One row in ten without its defaults, as the new-product procedures leave none.
      db_.run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Lista_impu, Pcod_iva) SELECT " + list +
          ", Cod_prod, CASE WHEN Cod_prod % 10 = 0 THEN 0 ELSE 1 END, CASE WHEN Cod_prod % 10 = 0 THEN 0 ELSE 4.1 "
          "END, 1 FROM PRODUC");
      for (const char* day : {"2024-01-01", "2024-03-10", "2024-04-01"})
        db_.run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) SELECT " + list + ", Cod_prod, '" +
            day + "', 100 + Cod_prod % 7 FROM PRODUC");
    }
    db_.finishFill({"PRODUC", "PRODPR", "FECHAP", "SUBFAM", "LISTA", "FOLDER"});
  }

  bench::BenchDatabase db_;
};

Backend* backend(db::Backend kind) {
  Backend* b = &bench::shared<Backend>(kind);
  products::prices::setPriceClock([] { return kToday; });
  return b;
}

// The price row's one update, with its defaults (units 1, the subfamily's imputation and VAT
// code where the row holds none).
struct RowWrite {
  explicit RowWrite(db::Connection& c)
      : s(c.declare({"BENCH", "WRITE"},
                    db::Sql("UPDATE PRODPR SET Upre_venta = ?, Lista_impu = ?, Pcod_iva = ?, Precio_vig = ?, "
                            "VigFecha = ? WHERE Cod_lista = ? AND Cod_prod = ?"),
                    db::Write::Yes,
                    {{db::decimal(12, 4), db::decimal(8, 3), db::integer(3), db::decimal(13, 4), db::date(),
                      db::integer(6), db::integer(15)},
                     {}})) {}
  void operator()(const db::Decimal& units, const db::Decimal& own, const db::Decimal& imputation,
                  std::int64_t ownVat, std::int64_t vat, const db::Decimal& price, const db::Date& change,
                  std::int64_t list, std::int64_t product) {
    s.set(1, units > db::Decimal(0) ? units : db::Decimal(1));
    s.set(2, own > db::Decimal(0) ? own : imputation);
    s.set(3, ownVat > 0 ? ownVat : vat);
    s.set(4, price);
    s.set(5, change);
    s.set(6, list);
    s.set(7, product);
    (void)s.execute();
  }
  db::Statement& s;
};

// The least SQL that gives the same rows: the dated prices newest first, the subfamily's
// defaults, the price row read for update, one update and a commit per price row. It works
// on the next hundred products, so that the recomputation's rows are its own.
bench::Works recomputationBesideLeastSql(db::Backend kind) {
  auto& c = backend(kind)->conn();
  auto& dated = c.declare({"BENCH", "DATED"},
                          db::Sql("SELECT Fecha_prec, Precio_lis FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ? "
                                  "ORDER BY Fecha_prec DESC"),
                          db::Write::No, {{db::integer(6), db::integer(15)}, {db::date(), db::decimal(13, 4)}});
  auto& defaults = c.declare({"BENCH", "DEFAULTS"},
                             db::Sql("SELECT s.Ven_Imputa, s.ProdIva FROM PRODUC p LEFT JOIN SUBFAM s ON "
                                     "s.Cod_famili = p.Cod_famili AND s.SFamCod = p.SFamCod WHERE p.Cod_prod = ?"),
                             db::Write::No, {{db::integer(15)}, {db::decimal(8, 3), db::integer(3)}});
  auto& row = c.declare({"BENCH", "ROW"},
                        db::Sql("SELECT Upre_venta, Lista_impu, Pcod_iva FROM PRODPR WHERE Cod_lista = ? AND Cod_prod = ?"),
                        db::Write::Lock,
                        {{db::integer(6), db::integer(15)}, {db::decimal(12, 4), db::decimal(8, 3), db::integer(3)}});
  auto batch = [&c, &dated, &defaults, &row, write = RowWrite(c)]() mutable {
    for (std::int64_t p = kBatch + 1; p <= 2 * kBatch; ++p) {
      for (std::int64_t l = 1; l <= kLists; ++l) {
        db::Date next, date;
        db::Decimal price;
        bool found = false;
        dated.set(1, l);
        dated.set(2, p);
        {
          db::Cursor cursor(dated);
          for (const db::Status* st = &dated.first(); st->ok(); st = &dated.fetch()) {
            date = dated.date(1);
            if (date > kToday) {
              next = date;
              continue;
            }
            price = dated.decimal(2);
            found = true;
            break;
          }
        }
        if (found) {
          defaults.set(1, p);
          db::Decimal imputation;
          std::int64_t vat = 0;
          if (defaults.firstOnly().ok()) {
            imputation = defaults.decimal(1);
            vat = defaults.integer(2);
          }
          row.set(1, l);
          row.set(2, p);
          if (row.firstOnly().ok()) {
            db::Decimal units = row.decimal(1), own = row.decimal(2);
            std::int64_t ownVat = row.integer(3);
            write(units, own, imputation, ownVat, vat, price, next, l, p);
          }
        }
        (void)c.commit();
      }
    }
  };
  auto recomputation = [] {
    for (std::int64_t p = 1; p <= kBatch; ++p)
      for (std::int64_t l = 1; l <= kLists; ++l) products::prices::pfixpriz(l, p);
  };
  // Each price row of the hundred products holds the price in force today (the second of its
  // three, 100 + the code's remainder by 7) from the third's date on; then the rows are told
  // otherwise again, so that the next recomputation has them to mend.
  auto& wrong = c.declare({"BENCH", "WRONG"},
                          db::Sql("SELECT COUNT(*) FROM PRODPR WHERE Cod_prod <= ? AND (Precio_vig <> 100 + Cod_prod % 7 "
                                  "OR VigFecha <> ?)"),
                          db::Write::No, {{db::integer(15), db::date()}, {db::integer(9)}});
  auto& undo = c.declare({"BENCH", "UNDO"}, db::Sql("UPDATE PRODPR SET Precio_vig = 0 WHERE Cod_prod <= ?"),
                         db::Write::Yes, {{db::integer(15)}, {}});
  auto check = [&c, &wrong, &undo]() -> std::string {
    wrong.set(1, std::int64_t{kBatch});
    wrong.set(2, db::Date(2024, 4, 1));
    const std::int64_t rows = wrong.firstOnly().ok() ? wrong.integer(1) : -1;
    undo.set(1, std::int64_t{kBatch});
    if (!undo.execute().ok() || !c.commit().ok()) return "the price rows could not be told otherwise again";
    return rows == 0 ? std::string() : std::to_string(rows) + " price rows without the price in force";
  };
  // Warm-up, untimed: the fill leaves the server busy.
  recomputation();
  if (std::string wrongRows = check(); !wrongRows.empty()) throw std::runtime_error(wrongRows);
  batch();
  return {recomputation, batch, {}, check};
}

void registerAll(db::Backend kind, const char* name) {
  bench::registerGoal(std::string("Recomputation/") + name, {1.5, 0},
                      [kind](benchmark::State&) { return recomputationBesideLeastSql(kind); })
      ->Iterations(6);
}

}  // namespace

int main(int argc, char** argv) {
  bench::runOnBackends(argc, argv, registerAll, bench::dropShared<Backend>);
  return bench::exitStatus();
}
