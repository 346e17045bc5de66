// A list's first page with a name typed, in the program's own window on PostgreSQL, beside the
// same list opened with nothing typed in the same process, by turns: the supplier list with a
// name typed into its "Nombre ::" before the Tab from its last filter into its grid, and the
// product picker's list with a name typed into the picker's "Nombre ::" before its Alt+C. On
// 100,000 and 1,000,000 suppliers (the products as the shop has them), whose names hold texts
// of known shares (plantedSupplierNames), in the states a server's tables go through: the
// statistics missing, stale and fresh, the large tables unvacuumed and vacuumed. A process of
// the program serves every name of a list in a state, after its first opening and the eight
// searches of bench/names.h, so that each is timed after the others were searched. Every page
// must paint as many rows as the list's statement as declared reads for the name (up to those
// the grid shows), the same at each opening of the name; a page with nothing typed what the
// process's first opening painted. Goal: within 2x the list with nothing typed and 100 ms.
// Counter `rows`: how many rows hold the name.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/listpaint.h"
#include "bench/names.h"
#include "bench/ratio.h"

namespace listpaint {
namespace {

constexpr long kSupplierSizes[] = {100'000, 1'000'000};

struct Filter {
  std::string what;   // "TenNamed"
  std::string typed;  // "JACARANDA"
};

// Texts no row holds, a thousand rows hold and 27% hold late in name order, names of ten rows
// and of one row in twenty, the second of each pair our own; and a text one row in a thousand
// holds, unevenly over the numbers.
const std::vector<Filter>& supplierFilters() {
  static const std::vector<Filter> all = {
      {"NoneHolds", "%XUMPI"},      {"NoneHoldsOwn", "%ZURDOX"},   {"ThousandHold", "%BROSK"},
      {"ThousandHoldOwn", "%TRUPEL"}, {"TenNamed", "JACARANDA"},     {"TenNamedOwn", "OMBU"},
      {"FivePercent", "IMPORTADORA"}, {"FivePercentOwn", "MANZANO"}, {"LateQuarter", "%MAXIMARCA"},
      {"TenthPercent", "%CEIBO"}};
  return all;
}
// On the shop's products (bench/names.h): no row, a thousand (inside "MILLAR"), ten, ten by
// name, one in twenty, 29% late in name order, one in a hundred unevenly over the codes.
const std::vector<Filter>& productFilters() {
  static const std::vector<Filter> all = {{"NoneHolds", "%XUMPI"},   {"NoneHoldsOwn", "%ZURDOX"},
                                          {"ThousandHold", "%ILLAR"}, {"TenHold", "%QXJ"},
                                          {"TenNamed", "ESTRECHO"},   {"FivePercent", "AMPLIO"},
                                          {"LateThird", "%MARCA"},    {"OnePercent", "%PERGOLA"}};
  return all;
}

// Supplier i of n, spread over the numbers by h = i * 7919 mod n: ten named "JACARANDA 7",
// ten "OMBU 8", one in twenty "IMPORTADORA 9" and as many "MANZANO 10", a thousand with
// "BROSK" inside ("B PROVEEDOR BROSK 27") and a thousand with "TRUPEL", of the others about one
// in a thousand with "CEIBO" inside, unevenly over the numbers (i * 104729 mod 1000003 ends in
// 001), the rest one of the 26 letters in turn and the word, those of the last eight letters
// with "MAXIMARCA" after it (27% of the rows, which sort after every other name).
std::string plantedSupplierNames(long rows) {
  const std::string h = "(CAST(i AS BIGINT) * 7919 % " + std::to_string(rows) + ")";
  const std::string letter = "chr(65 + i % 26)";
  auto below = [&](long n) { return " WHEN " + h + " < " + std::to_string(n) + " THEN "; };
  const long wide = rows / 20;
  return "CASE" + below(10) + "'JACARANDA '" + below(20) + "'OMBU '" + below(20 + wide) + "'IMPORTADORA '" +
         below(20 + 2 * wide) + "'MANZANO '" + below(1020 + 2 * wide) + letter + " || ' PROVEEDOR BROSK '" +
         below(2020 + 2 * wide) + letter + " || ' PROVEEDOR TRUPEL '" +
         " WHEN CAST(i AS BIGINT) * 104729 % 1000003 % 1000 = 1 THEN " + letter + " || ' PROVEEDOR CEIBO '" +
         " WHEN i % 26 >= 18 THEN " + letter +
         " || ' PROVEEDOR MAXIMARCA ' ELSE " + letter + " || ' PROVEEDOR ' END || CAST(i AS VARCHAR(10))";
}

ShopFill supplierFill(long rows) {
  return {rows, plantedSupplierNames(rows),
          "Nom_acreed NOT LIKE '_ PROVEEDOR %' OR Nom_acreed LIKE '% BROSK %' OR Nom_acreed LIKE '% TRUPEL %' OR "
          "Nom_acreed LIKE '% CEIBO %' OR Nom_acreed LIKE '% MAXIMARCA %'",
          true};
}

// The rows of a painted grid that hold anything: a row band with a pixel not white between
// the row numbers and the end of the shown columns, of the bands the grid shows whole.
int paintedRows(const bench::Picture& grid, const GridShape& g, std::size_t shown) {
  int right = g.numbers;
  for (std::size_t c = 0; c < shown && c < g.columns.size(); ++c) right += g.columns[c];
  int painted = 0;
  for (int top = g.header; top + g.row < grid.height - 1; top += g.row) {
    bool ink = false;
    for (int y = top + 2; y < top + g.row - 2 && !ink; ++y)
      for (int x = g.numbers + 3; x < right - 3 && !ink; ++x) ink = grid.at(x, y) != 0xFFFFFF;
    painted += ink;
  }
  return painted;
}
int wholeBands(const bench::Picture& grid, const GridShape& g) {
  int n = 0;
  for (int top = g.header; top + g.row < grid.height - 1; top += g.row) ++n;
  return n;
}

// The list's declared values with the name typed.
std::vector<bench::BareRead::Param> valuesFor(const ListCase& c, const ListRead& read, const std::string& typed) {
  std::vector<bench::BareRead::Param> values = read.values;
  const bool products = &c == &productList();
  const char* table = products ? "PRODUC" : "ACREED";
  const char* column = products ? "Des_prod" : "Nom_acreed";
  values.at(products ? 2 : 1) = screens::likePattern(typed, db::schema().table(table)->column(column)->spec.width);
  return values;
}

// How many rows of the first chunk the list's statement as declared reads for the name, on a
// session that joins by nested loops, and how many rows of its table hold the name.
std::pair<int, long> declaredRows(Shop& shop, const ListCase& c, const ListRead& read, const std::string& typed) {
  bench::BareConnection reference(shop.db());
  for (const std::string& setting : bench::referenceSession(shop.db().kind())) reference.execute(setting);
  const std::vector<bench::BareRead::Param> values = valuesFor(c, read, typed);
  bench::BareRead declared(reference, read.declared, values, read.code);
  const int chunk = declared.run(2 * read.page);
  const bool products = &c == &productList();
  bench::BareRead count(reference,
                        products ? "SELECT COUNT(*) FROM PRODUC WHERE Des_prod LIKE ? ESCAPE '!'"
                                 : "SELECT COUNT(*) FROM ACREED WHERE Nom_acreed LIKE ? ESCAPE '!'",
                        {values.at(products ? 2 : 1)}, 1);
  bench::check(SQLExecute(count.handle()), SQL_HANDLE_STMT, count.handle(), "execute");
  long held = SQL_SUCCEEDED(SQLFetch(count.handle())) ? static_cast<long>(count.integer(1)) : -1;
  SQLFreeStmt(count.handle(), SQL_CLOSE);
  return {chunk, held};
}

// The run's one shop (of the size asked last) and its one program, up on the picker in a
// state for a list, with the list's grid as its first opening painted it.
struct Session {
  long size = 0;
  std::unique_ptr<Shop> shop;
  std::string state;
  const ListCase* list = nullptr;
  std::unique_ptr<bench::Process> program;
  Probe probe;
  ListRead read;
};

Session& session(bench::XScreen& x, long size, const bench::TableState& state, const ListCase& c) {
  static Session s;
  const std::string name = state.name();
  if (s.program && (s.size != size || s.state != name || s.list != &c)) {
    s.program.reset();
    x.awaitGone(kLabels);
  }
  if (s.size != size) {
    s.shop.reset();  // its schema dropped before the next is made
    s.shop = std::make_unique<Shop>(db::Backend::Postgres, "listfilter", supplierFill(size));
    s.size = size;
    s.state.clear();
  }
  if (s.state != name) s.shop->plant(state), s.state = name;
  if (!s.program) {
    s.list = nullptr;  // until its first opening has been read
    s.program = programOnPicker(x, *s.shop);
    beforeOpenings(x, c);
    s.probe = probeOpened(x, c, "Postgres");
    s.read = listRead(c);
    // The names a user searched before on the list, in the same session (untimed).
    for (const std::string& earlier : bench::earlierSearches(&c == &productList() ? "PRODUCTO" : "PROVEEDOR")) {
      const Route r = filteredRoute(c, earlier);
      upToKey(x, r);
      press(x, r.key);
      closeList(x, r);
    }
    s.list = &c;
  }
  return s;
}

void filteredBesideUnfiltered(benchmark::State& state, const std::string& name, long size,
                              const bench::TableState& tables, const ListCase* c, const Filter& f) {
  try {
    bench::XScreen x;
    Session& s = session(x, size, tables, *c);
    const auto [chunk, held] = declaredRows(*s.shop, *c, s.read, f.typed);
    const int bands = wholeBands(s.probe.grid, s.probe.shape);
    const int expected = std::min(chunk, bands);
    if (paintedRows(s.probe.grid, s.probe.shape, s.read.shown.size()) != bands)
      throw std::runtime_error("the list with nothing typed paints " +
                               std::to_string(paintedRows(s.probe.grid, s.probe.shape, s.read.shown.size())) +
                               " rows of the " + std::to_string(bands) + " its grid shows");
    const Route typed = filteredRoute(*c, f.typed), none = filteredRoute(*c, "");
    std::vector<double> filtered, unfiltered;
    bench::Picture typedShown;
    bool typedFirst = true;
    auto typedTurn = [&] {
      Turn t = opening(x, s.probe.shape.frame, typed);
      if (const int painted = paintedRows(t.shown, s.probe.shape, s.read.shown.size()); painted != expected)
        throw std::runtime_error("the list painted " + std::to_string(painted) + " rows for \"" + f.typed +
                                 "\", its statement as declared reads " + std::to_string(expected));
      if (typedShown.pixels.empty()) {
        typedShown = t.shown;
        if (!shots().empty()) t.shown.save(shots() + "/typed-" + c->name + "-" + std::to_string(size) + "-" + f.what + ".ppm");
      }
      else if (!(t.shown == typedShown)) throw std::runtime_error("the list painted another page for \"" + f.typed + "\"");
      filtered.push_back(t.seen.last);
    };
    auto noneTurn = [&] {
      Turn t = opening(x, s.probe.shape.frame, none);
      if (!(t.shown == s.probe.grid)) throw std::runtime_error("the list painted another grid than at its first opening");
      unfiltered.push_back(t.seen.last);
    };
    for (auto _ : state) {
      if (typedFirst) typedTurn(), noneTurn();
      else noneTurn(), typedTurn();
      typedFirst = !typedFirst;
      state.SetIterationTime(filtered.back());
    }
    const bench::Outcome o = bench::recordOutcome(name, {2.0, 100.0}, filtered, unfiltered);
    state.counters["unfiltered_ms"] = o.baselineMs;
    state.counters["ratio"] = o.ratio;
    state.counters["rows"] = static_cast<double>(held);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

}  // namespace

void registerFilterCases(int turns) {
  for (long size : kSupplierSizes)
    for (const bench::TableState& tables : bench::tableStates(db::Backend::Postgres))
      for (const ListCase* c : {&supplierList(), &productList()})
        for (const Filter& f : c == &supplierList() ? supplierFilters() : productFilters()) {
          const std::string name = std::string("ListPaint/") + (c == &supplierList() ? "SupplierFilter" : "ProductFilter") +
                                   "/Postgres/" + std::to_string(size) + "/" + tables.name() + "/" + f.what;
          benchmark::RegisterBenchmark(name.c_str(),
                                       [name, size, tables, c, f](benchmark::State& state) {
                                         filteredBesideUnfiltered(state, name, size, tables, c, f);
                                       })
              ->Iterations(turns)
              ->UseManualTime()
              ->Unit(benchmark::kMillisecond);
        }
}

}  // namespace listpaint
