// A list's first page in the program's own window, timed as a user sees it: the program
// (build/quorvel, a process of its own on the X display named by DISPLAY, an Xvfb server:
// `xvfb-run -a`) is taken from its label screen to "Lista para Etiquetas" and F4's "Seleccionar
// Productos". The product picker's list: Alt+C there, nothing typed, opens "Selecc.Producto x
// Código" on its first page. The supplier list: F4 in its "Proveedor =" opens "Seleccionar
// Acreedores" (untimed), and the Tab from its last filter into the list reads its first page.
// From the key, sent through XTest, the whole screen (every window either draws at the opening:
// the list's, the status bar, the window it covers) is read back every 0.3 ms where it was drawn
// on, until it has not changed for a second: the time is that of its last change.
// Each turn is a process of the program and one of the bare dialog, by turns, each opening its
// list three times: the first opening of a process (cold), then the second and third (warm).
// The bare dialog (bench/barelist.cpp) reads the same first page through the bare ODBC driver
// with the best statement written by hand for it on that backend, in that state of the
// statistics (the fastest of a few, each checked to read the rows of the list's statement as
// declared; counter `best`), prepared once at its start, and shows it in a QTableWidget of the
// same columns at the grid's place and size, opened by Alt+C (the product list) or filled by
// the Tab into it (the supplier list). The grid's place, its columns' widths and its rows'
// height are read off the program's window at an untimed opening of a process of its own. On
// SQLite (the program's embedded database in a folder of its own) and on PostgreSQL
// (QUORVEL_TEST_PG_DSN: a schema of its own, the data source `norv2` pointed at it), each with
// 1,000,000 products and 100,000 suppliers, with the statistics of the tables the lists read
// missing, stale and fresh (bench/statistics.h). Every opening must paint what the first one
// painted, and the bare dialog must have read the rows the list's statement reads. Goal: 1.3x,
// cold and warm. Also shown: when each first changed (`first_ms`, `bare_first_ms`, warm), how
// many of the reads found the screen changed (`changes`, `bare_changes`), medians. With
// LISTPAINT_SHOTS=DIR, the grids' pictures are written there (PPM), and those of each change
// of a warm opening of each; LISTPAINT_TURNS=N runs N turns instead of 10. On PostgreSQL the
// lists with a name typed are timed too, beside them with nothing typed (ListPaint/SupplierFilter,
// ListPaint/ProductFilter: bench/listpaint_filters.cpp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/listpaint.h"
#include "bench/ratio.h"

namespace {

using namespace listpaint;
using bench::Rect;

constexpr const char* kBareList = "Lista";

// The first page's statements written by hand for the backend, as a developer who knows the
// data would write them for the values the list is opened with (the code from 0, no name, the
// sales attribute, every family): only the conditions that these values leave standing.
std::vector<std::string> handWritten(const ListCase& c, db::Backend kind, int bound) {
  const std::string limit = " LIMIT " + std::to_string(bound);
  if (&c == &supplierList())
    return {"SELECT Nro_acreed, Nom_acreed, Ruc_acreed FROM ACREED WHERE Nro_acreed >= 0 ORDER BY Nro_acreed" + limit};
  const std::string columns = "SELECT p.Cod_prod, p.ProdCodAlt, p.Des_prod, m.Des_medida, p.DSTK_COD_P FROM PRODUC p ";
  const std::string sells = "s.Cod_famili = p.Cod_famili AND s.SFamCod = p.SFamCod AND s.VenActua = 'S'";
  const std::string where = " WHERE p.Cod_prod >= 0 AND p.DSTK_BAJA_ <> 'S'";
  const std::string order = " ORDER BY p.Cod_prod" + limit;
  std::vector<std::string> out = {
      columns + "JOIN SUBFAM s ON " + sells + " LEFT JOIN MEDIDA m ON m.Cod_medida = s.Cod_medida" + where + order,
      "SELECT p.Cod_prod, p.ProdCodAlt, p.Des_prod, (SELECT m.Des_medida FROM SUBFAM s JOIN MEDIDA m ON "
      "m.Cod_medida = s.Cod_medida WHERE s.Cod_famili = p.Cod_famili AND s.SFamCod = p.SFamCod), p.DSTK_COD_P "
      "FROM PRODUC p" + where + " AND EXISTS (SELECT 1 FROM SUBFAM s WHERE " + sells + ")" + order};
  // A join per row of the walk, whatever the planner makes of the small tables' statistics.
  if (kind == db::Backend::Postgres)
    out.push_back(columns + "JOIN LATERAL (SELECT s.Cod_medida FROM SUBFAM s WHERE " + sells +
                  " OFFSET 0) s ON TRUE LEFT JOIN LATERAL (SELECT m.Des_medida FROM MEDIDA m WHERE m.Cod_medida = "
                  "s.Cod_medida OFFSET 0) m ON TRUE" + where + order);
  return out;
}

Route bareRoute(const ListCase& c) {
  if (c.later) return {kBareMain, {"alt+c"}, {}, "Tab", kBareList};
  return {kBareMain, {}, {}, "alt+c", kBareList};
}


// Of the statements written by hand, the fastest to read the page on a connection of its
// own, each run here a few times to tell (one far slower at its first run is not run again);
// each must read the page the list's statement as declared reads. `state` shows which.
std::string bestStatement(benchmark::State& state, Shop& shop, const ListCase& c, const ListRead& read) {
  const db::Backend kind = shop.db().kind();
  // The page as declared, on a session that joins by nested loops (every plan walks the key).
  bench::BareConnection reference(shop.db());
  for (const std::string& setting : bench::referenceSession(kind)) reference.execute(setting);
  bench::BareRead declared(reference, read.declared, read.values, read.code);
  const std::string expected = codesOf(declared, read.code, read.page);
  const std::vector<std::string> candidates = handWritten(c, kind, 2 * read.page);
  std::size_t best = 0;
  double least = -1;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    bench::BareConnection own(shop.db());
    bench::BareRead page(own, candidates[i], {}, static_cast<int>(c.columns.size()));
    if (const std::string codes = codesOf(page, 1, read.page); codes != expected)
      throw std::runtime_error("hand-written statement " + std::to_string(i) + " read " + codes + ", not " + expected);
    std::vector<double> t = {bench::seconds([&] { codesOf(page, 1, read.page); })};
    if (t.front() > 0.2) continue;
    for (int run = 0; run < 7; ++run) t.push_back(bench::seconds([&] { codesOf(page, 1, read.page); }));
    const double m = bench::median(t);
    if (least < 0 || m < least) best = i, least = m;
  }
  if (least < 0) throw std::runtime_error("no hand-written statement reads the page within 0.2 s");
  state.counters["best"] = static_cast<double>(best);
  return candidates[best];
}

void listBesideBareDialog(benchmark::State& state, db::Backend kind, bench::Statistics statistics, const ListCase* c) {
  const std::string backend = kind == db::Backend::Postgres ? "Postgres" : "Sqlite";
  const std::string name = "ListPaint/" + c->name + "/" + backend + "/" + bench::statisticsName(statistics);
  try {
    bench::XScreen x;
    static std::map<db::Backend, std::unique_ptr<Shop>> shops;
    auto& shop = shops[kind];
    if (!shop) shop = std::make_unique<Shop>(kind);
    shop->plant({statistics, {}});
    const Probe p = probe(x, *shop, *c, backend);
    const ListRead read = listRead(*c);
    // The white beyond the last column, before the scroll bar, reads as one more.
    const std::size_t shown = read.shown.size();
    if (p.shape.columns.size() != shown && p.shape.columns.size() != shown + 1)
      throw std::runtime_error("the grid shows " + std::to_string(p.shape.columns.size()) + " columns, the list " +
                               std::to_string(shown));
    const std::string sql = bestStatement(state, *shop, *c, read);
    std::vector<std::string> args = {"--window", placeText(p.window), "--table", placeText(p.shape.frame),
                                     "--numbers", std::to_string(p.shape.numbers), "--header",
                                     std::to_string(p.shape.header), "--row", std::to_string(p.shape.row), "--page",
                                     std::to_string(read.page), "--code", "1", "--sql", sql, "--later",
                                     c->later ? "1" : "0"};
    for (std::size_t col = 0; col < shown; ++col)
      args.insert(args.end(), {"--column", read.shown[col].caption + ":" + std::to_string(p.shape.columns[col]) + ":" +
                                               std::to_string(read.shown[col].column)});
    std::string expected;
    for (int code = 1; code <= read.page; ++code) expected += (code > 1 ? " " : "") + std::to_string(code);
    const Route programs = programRoute(*c), bares = bareRoute(*c);
    // By opening: the first of each process, then the others; and of the warm ones, when the
    // grid first changed and how many reads found it changed.
    std::vector<double> work[2], bare[2], first, bareFirst, changes, bareChanges;
    bench::Picture bareShown;
    bool programFirst = true;
    int turn = 0;
    const std::string shotsOf = shots().empty() ? "" : shots() + "/changes-" + c->name + "-" + backend;
    auto programTurn = [&] {
      auto program = programOnPicker(x, *shop);
      beforeOpenings(x, *c);
      for (int k = 0; k < kOpenings; ++k) {
        Turn t = opening(x, p.shape.frame, programs, turn == 0 && k == 1 && !shotsOf.empty() ? shotsOf + "-grid" : "");
        if (!(t.shown == p.grid)) throw std::runtime_error("the list painted another grid than at its first opening");
        work[k > 0].push_back(t.seen.last);
        if (k > 0) first.push_back(t.seen.first * 1e3), changes.push_back(t.seen.changes);
      }
      program.reset();
      x.awaitGone(kLabels);
    };
    auto bareTurn = [&] {
      auto process = std::make_unique<bench::Process>(BARE_LIST, args,
                                                      shop->place().environment({"BARELIST_ODBC=" + shop->odbc()}), true);
      for (int k = 0; k < kOpenings; ++k) {
        Turn t = opening(x, p.shape.frame, bares, turn == 0 && k == 1 && !shotsOf.empty() ? shotsOf + "-bare" : "");
        if (const std::string codes = process->line(); codes != expected)
          throw std::runtime_error("the bare dialog read " + codes + ", not " + expected);
        if (bareShown.pixels.empty()) {
          bareShown = t.shown;
          if (!shots().empty()) bareShown.save(shots() + "/bare-" + c->name + "-" + backend + ".ppm");
        } else if (!(t.shown == bareShown)) {
          throw std::runtime_error("the bare dialog painted another grid than before");
        }
        bare[k > 0].push_back(t.seen.last);
        if (k > 0) bareFirst.push_back(t.seen.first * 1e3), bareChanges.push_back(t.seen.changes);
      }
      process.reset();
      x.awaitGone(kBareMain);
    };
    if (!shots().empty()) p.grid.save(shots() + "/grid-" + c->name + "-" + backend + ".ppm");
    for (auto _ : state) {
      if (programFirst) programTurn(), bareTurn();
      else bareTurn(), programTurn();
      programFirst = !programFirst;
      state.SetIterationTime(work[0].back());
      ++turn;
    }
    const bench::Outcome cold = bench::recordOutcome(name + "/Cold", {1.3, 0}, work[0], bare[0]);
    const bench::Outcome warm = bench::recordOutcome(name + "/Warm", {1.3, 0}, work[1], bare[1]);
    state.counters["cold_ratio"] = cold.ratio;
    state.counters["bare_cold_ms"] = cold.baselineMs;
    state.counters["warm_ms"] = warm.workMs;
    state.counters["bare_warm_ms"] = warm.baselineMs;
    state.counters["warm_ratio"] = warm.ratio;
    state.counters["first_ms"] = bench::median(first);
    state.counters["bare_first_ms"] = bench::median(bareFirst);
    state.counters["changes"] = bench::median(changes);
    state.counters["bare_changes"] = bench::median(bareChanges);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "no DISPLAY: run under an X server (xvfb-run -a)\n");
    return 2;
  }
  std::vector<db::Backend> backends = {db::Backend::Sqlite};
  if (!bench::env("QUORVEL_TEST_PG_DSN").empty()) backends.push_back(db::Backend::Postgres);
  const int turns = bench::env("LISTPAINT_TURNS").empty() ? kTurns : std::stoi(bench::env("LISTPAINT_TURNS"));
  for (db::Backend kind : backends)
    for (bench::Statistics statistics : bench::kStatistics)
      for (const ListCase* c : {&productList(), &supplierList()}) {
        const std::string name = "ListPaint/" + c->name + "/" + (kind == db::Backend::Postgres ? "Postgres" : "Sqlite") +
                                 "/" + bench::statisticsName(statistics);
        benchmark::RegisterBenchmark(name.c_str(), listBesideBareDialog, kind, statistics, c)
            ->Iterations(turns)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
  if (!bench::env("QUORVEL_TEST_PG_DSN").empty()) listpaint::registerFilterCases(turns);
  bench::runBenchmarks();
  benchmark::Shutdown();
  bench::printGoals();
  return bench::exitStatus();
}
