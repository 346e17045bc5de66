// A pick list's first page: the first 10000 products in key order out of 1,000,000, on
// the embedded SQLite database through the statement layer, bounded at 10001 rows.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/ratio.h"
#include "db/connection.h"
#include "db/schema.h"

namespace {

// Times one declared statement, executed again and again over a table that is filled once per
// process, and checks the rows of each run by their count and the sum of their codes.
constexpr int kProducts = 1000000;
constexpr int kPage = 10000;

struct Products {
  std::string file;
  std::unique_ptr<db::Connection> conn;

  Products() {
    file = "/tmp/quorvel-bench-" + std::to_string(getpid()) + ".db";
    db::Status status;
    conn = db::Connection::open(db::embeddedSettings(file), status);
    if (!conn || !db::createSchema(*conn).ok()) std::abort();
    // Codes are multiples of 7, from 7 to 7,000,000, so the page's sum can be worked out
    // beforehand.
    status = conn->executeDirect(
        "INSERT INTO PRODUC (Cod_prod, OrigNro, ProdGrupCo) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kProducts) + ") SELECT i * 7, i % 50, i % 300 FROM n");
    if (!status.ok()) std::abort();
  }
  ~Products() {
    // The connection goes first, so that SQLite has let go of the file and its -wal and -shm
    // companions before they are removed.
    conn.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
  }
};

void FirstPageOfProducts(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the fill then happens once, outside the timed loop.
  static Products products;
  auto& s = products.conn->declare(
      {"BENCH", "PAGE"},
      db::Sql("SELECT Cod_prod, OrigNro, ProdGrupCo FROM PRODUC WHERE Cod_prod >= ? ORDER BY Cod_prod"),
      db::Write::No, {{db::integer(15)}, {db::integer(15), db::integer(2), db::integer(3)}, kPage + 1});
  for (auto _ : state) {
    // Zero lies below the smallest code, 7, so the page starts at the first product.
    s.set(1, std::int64_t{0});
    db::Cursor cursor(s);
    if (!s.execute().ok()) {
      state.SkipWithError(("execute failed: " + db::errorText(s.status())).c_str());
      break;
    }
    std::int64_t sum = 0;
    int rows = 0;
    // The count is tested before the fetch, so the 10,001st row is never asked for; a full page
    // sums to 350,035,000.
    for (; rows < kPage && s.fetch().ok(); ++rows) sum += s.integer(1);
    // The codes 7, 14, ... of the first kPage products.
    if (rows != kPage || sum != 7 * std::int64_t{kPage} * (kPage + 1) / 2) {
      state.SkipWithError(("read " + std::to_string(rows) + " rows, not the first " + std::to_string(kPage)).c_str());
      break;
    }
    benchmark::DoNotOptimize(sum);
  }
  // Counts rows, not executions, so the reported rate is rows per second.
  state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(FirstPageOfProducts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::runBenchmarks();
  benchmark::Shutdown();
  return bench::exitStatus();
}
