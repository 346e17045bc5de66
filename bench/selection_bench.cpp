// The four product lists on 1,000,000 products, each beside the bare ODBC driver running
// the list's own statement with the same values and the same bound, on SQLite (a temporary
// file) and on PostgreSQL (QUORVEL_TEST_PG_DSN, a schema of its own): the list's opening to
// its first page (the driver bounded by the list's first chunk), and the 10000-row cap
// ("Ultimo") over every product and under a description filter. Goal: within 1.2 times the
// driver, and the first page within 5 ms.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <array>
#include <map>
#include <utility>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "bench/rawodbc.h"
#include "db/connection.h"
#include "frame/services/services.h"
#include "products/selection/register.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"

namespace {

using bench::env;
using Param = std::variant<std::int64_t, std::string>;

constexpr int kProducts = 1'000'000;

// One statement straight through the C API: parameters and every column bound to buffers of
// their own.
class RawQuery {
 public:
  RawQuery(const bench::BenchDatabase& database, const std::string& sql, std::vector<Param> params, int columns)
      : raw_(database, sql), params_(std::move(params)), ints_(params_.size()),
        inds_(params_.size()), cols_(columns), colInds_(columns) {
    using bench::check;
    SQLHSTMT stmt = raw_.handle();
    for (std::size_t i = 0; i < params_.size(); ++i) {
      auto n = static_cast<SQLUSMALLINT>(i + 1);
      if (auto* v = std::get_if<std::int64_t>(&params_[i])) {
        ints_[i] = *v;
        check(SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &ints_[i], 0, &inds_[i]),
              SQL_HANDLE_STMT, stmt, "param");
      } else {
        std::string& s = std::get<std::string>(params_[i]);
        inds_[i] = static_cast<SQLLEN>(s.size());
        check(SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, s.size(), 0, s.data(),
                               static_cast<SQLLEN>(s.size() + 1), &inds_[i]),
              SQL_HANDLE_STMT, stmt, "param");
      }
    }
    for (int c = 0; c < columns; ++c)
      check(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, cols_[c].data(), cols_[c].size(),
                       &colInds_[c]),
            SQL_HANDLE_STMT, stmt, "column");
  }
  int load(int max) { return raw_.load(max); }

 private:
  bench::RawStatement raw_;
  std::vector<Param> params_;
  std::vector<SQLBIGINT> ints_;
  std::vector<SQLLEN> inds_;
  std::vector<std::array<char, 168>> cols_;
  std::vector<SQLLEN> colInds_;
};

// A list's opening: its call values, and what its statement is sent (the bare driver's).
struct Opening {
  const char* name;
  const char* module;
  std::string text;         // alternate or assigned code
  std::int64_t supplier;
  std::string description;  // the name filter
};

std::string pattern(const std::string& typed, int width) { return screens::likePattern(typed, width); }

// The values the list's statement is sent for an opening, in the order of its marks: those of
// the first chunk's start, then the list's own.
std::vector<Param> sent(const Opening& o) {
  const std::string name = pattern(o.description, 40), letter = " ";
  const std::int64_t before = -999999999999999;  // before every product code
  std::vector<Param> attributes = {name, letter, letter, letter, letter, letter, std::int64_t{0}, std::int64_t{0}};
  std::vector<Param> out;
  const std::string module = o.module;
  if (module == "wselprd2") out = {std::int64_t{0}, db::fit(o.text, 15)};
  if (module == "wselprd3") out = {o.text, before, pattern(o.text, 15)};
  if (module == "wselprd5") out = {std::string(16, ' '), before};
  if (module == "wselprdacr") out = {before, o.supplier};
  out.insert(out.end(), attributes.begin(), attributes.end());
  if (module == "wselprd5") out.insert(out.end(), {o.supplier, o.supplier});
  return out;
}

class Backend {
 public:
  explicit Backend(db::Backend kind) : kind_(kind), db_(kind, "selbench") { fill(); }
  db::Connection& conn() { return db_.conn(); }
  const bench::BenchDatabase& database() const { return db_; }

 private:
  void exec(const std::string& sql) {
    db::Status status = db_.conn().executeDirect(sql);
    if (!status.ok()) throw std::runtime_error(db::errorText(status));
  }
  // Ten families of five subfamilies each, every flag set; descriptions begin with the 26
  // letters in turn, the suppliers run through 50 numbers.
  void fill() {
    bool pg = kind_ == db::Backend::Postgres;
    std::string series = pg ? "SELECT i FROM generate_series(1, " + std::to_string(kProducts) + ") AS g(i)"
                            : "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < " +
                                  std::to_string(kProducts) + ") SELECT i FROM g";
    std::string letter = pg ? "chr(65 + i % 26)" : "char(65 + i % 26)";
    exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILO')");
    for (int f = 1; f <= 10; ++f) {
      exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (" + std::to_string(f) + ", 'FAMILIA')");
      for (int s = 1; s <= 5; ++s)
        exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ComActua, VenActua, StkActua, PdxActua, CstActua, "
             "Cod_medida) VALUES (" + std::to_string(f) + ", " + std::to_string(s) +
             ", 'SUBFAMILIA', 'S', 'S', 'S', 'S', 'S', 1)");
    }
    exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdCodAlt, DSTK_COD_P, DSTK_PROVE) "
         "SELECT i, " + letter + " || ' PRODUCTO ' || CAST(i AS VARCHAR(10)), 1 + i % 10, 1 + i % 5, "
         "'A' || CAST(1000000 + i AS VARCHAR(10)), 'X' || CAST(1000000 + i AS VARCHAR(10)), i % 50 FROM (" +
         series + ") AS s");
    if (pg) exec("ANALYZE");
    db::Status status = db_.conn().commit();
    if (!status.ok()) throw std::runtime_error(db::errorText(status));
  }

  db::Backend kind_;
  bench::BenchDatabase db_;
};

Backend& backend(db::Backend kind) {
  return bench::shared<Backend>(kind, [] {
    frame::registerServices();
    products::registerSelectionModules();
    frame::keepIdentity(true);  // as the program keeps it for its run
  });
}

// An open list, as the product pick dialog's call leaves it after its first activation.
struct OpenList {
  explicit OpenList(const Opening& o)
      : screen(runtime::makeScreen(o.module)), supplier(o.supplier), text(o.text), name(o.description) {
    const std::string m = o.module;
    if (m == "wselprd5")
      args = runtime::Args{&code, &text, &supplier, &name, &module, &chosen};
    else if (m == "wselprdacr")
      args = runtime::Args{&code, &supplier, &name, &module, &chosen};
    else
      args = runtime::Args{&code, &text, &name, &module, &chosen};
    screen->load(args);
    screen->activate();
  }
  ~OpenList() {
    screen->close();
    screen->unload();
  }
  screens::PickList& list() { return dynamic_cast<screens::PickList&>(*screen); }

  std::unique_ptr<runtime::Screen> screen;
  std::int64_t code = 0, supplier = 0, chosen = -1;
  std::string text, name, module = "   ";
  runtime::Args args;
};

enum class Load { FirstPage, Ultimo };

// The list's load beside the bare driver's run of the list's own statement with the same
// values and the same bound: the first chunk's for the first page (two pages, of which one
// is read), the cap for "Ultimo" (every row read).
bench::Works listBesideDriver(db::Backend kind, const Opening& o, Load load) {
  Backend& b = backend(kind);
  db::setDefaultConnection(&b.conn());
  auto open = std::make_shared<OpenList>(o);
  screens::PickList& list = open->list();
  const int page = list.list().rowCount();
  const int bound = load == Load::FirstPage && list.spec().paging ? 2 * list.pageRows() : screens::kPickListCap + 1;
  auto raw = std::make_shared<RawQuery>(b.database(), list.spec().sql + " LIMIT " + std::to_string(bound),
                                        sent(o), static_cast<int>(list.spec().columns.size()));
  auto baseline = [raw, load, page] { benchmark::DoNotOptimize(raw->load(load == Load::Ultimo ? -1 : page)); };
  if (load == Load::FirstPage) {
    // The opening itself, the list made and shown as its call makes it; its closing is not timed.
    auto opened = std::make_shared<std::unique_ptr<OpenList>>();
    auto work = [opened, o] {
      *opened = std::make_unique<OpenList>(o);
      benchmark::DoNotOptimize((*opened)->list().list().rowCount());
    };
    return {work, baseline, [opened] { opened->reset(); }};
  }
  auto work = [open] {
    open->list().doRefresh();
    open->list().doLast();
    benchmark::DoNotOptimize(open->list().list().rowCount());
  };
  return {work, baseline, {}};
}

void registerAll(db::Backend kind, const char* backendName) {
  const Opening openings[] = {
      {"ByCode", "wselprd2", "", 0, ""},
      {"ByCodeNamed", "wselprd2", "", 0, "B"},
      {"ByAlternate", "wselprd3", "A", 0, ""},
      {"ByAlternateNamed", "wselprd3", "A", 0, "B"},
      {"ByAssigned", "wselprd5", "x", 0, ""},
      {"ByAssignedNamed", "wselprd5", "x", 0, "B"},
      {"BySupplier", "wselprdacr", "", 7, ""},
      {"BySupplierNamed", "wselprdacr", "", 7, "B"},
  };
  for (const auto& o : openings)
    for (auto [load, what] : {std::pair{Load::FirstPage, "FirstPage"}, std::pair{Load::Ultimo, "Ultimo"}}) {
      const std::string name = std::string("List/") + backendName + "/" + o.name + "/" + what;
      // Within 1.2 times the driver; the first page besides within 5 ms.
      const bench::Goal goal{1.2, load == Load::FirstPage ? 5.0 : 0.0};
      bench::registerGoal(name, goal, [kind, o, load](benchmark::State&) { return listBesideDriver(kind, o, load); });
    }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::runOnBackends(argc, argv, registerAll, bench::dropShared<Backend>);
}
