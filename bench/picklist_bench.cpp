// A code table's pick list (read a chunk at a time, as every code table's list is) beside the
// bare ODBC driver running the same statement with the same values and bound, on SQLite (a temporary
// file) and on PostgreSQL (QUORVEL_TEST_PG_DSN, a schema of its own): the opening to its first page and
// "Ultimo" (every row up to the cap) over a table just past the cap and over one of
// 1,000,000 rows. Goal: within 1.2 times the driver, the first page within 5 ms. The
// statement layer alone is shown beside the driver too.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "bench/rawodbc.h"
#include "db/connection.h"
#include "db/schema.h"
#include "screens/picklist/picklist.h"

namespace {

using bench::env;

struct Table {
  const char* name;
  int rows;
};
constexpr Table kCapTable{"BENCHCAP", screens::kPickListCap + 1};
constexpr Table kBigTable{"BENCHBIG", 1'000'000};

db::Schema benchSchema() {
  db::Schema s;
  for (const Table& t : {kCapTable, kBigTable})
    s.add({t.name, {{"Nro", db::integer(9)}, {"Nom", db::text(20)}}, {"Nro"}});
  return s;
}

std::string listSql(const Table& t) {
  return std::string("SELECT Nom, Nro FROM ") + t.name +
         " WHERE (Nro >= ?) AND (Nom like ? ESCAPE '!') ORDER BY Nro";
}

screens::PickListSpec listSpec(const Table& t) {
  auto s = screens::pickListSpec(std::string("wsel") + t.name, t.name, t.name, t.rows);
  s.filters = {
      {.name = "Nro", .caption = "Nro >="},
      {.name = "Nom", .caption = "Nombre ::", .capitals = true},
  };
  s.sql = listSql(t);
  s.params = {{.filter = "Nro"}, {.filter = "Nom"}};
  screens::pageByKey(s, "Nro");  // as the code tables' lists
  s.columns = {{"Nom", db::text(20)}, {"Nro", db::integer(9)}};
  s.rows = 8;
  s.grid = {
      {.caption = " Nro ", .column = "Nro"},
      {.caption = " Nombre ", .column = "Nom"},
  };
  return s;
}

// The same statement straight through the C API: prepared once, bound buffers, no
// conversion of the fetched texts.
class RawList {
 public:
  RawList(const bench::BenchDatabase& database, const Table& t, int bound)
      : raw_(database, listSql(t) + " LIMIT " + std::to_string(bound)) {
    using bench::check;
    SQLHSTMT stmt = raw_.handle();
    check(SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &from_, 0,
                           &fromInd_),
          SQL_HANDLE_STMT, stmt, "param 1");
    check(SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 20, 0, pattern_,
                           sizeof pattern_, &patternInd_),
          SQL_HANDLE_STMT, stmt, "param 2");
    check(SQLBindCol(stmt, 1, SQL_C_CHAR, nom_, sizeof nom_, &nomInd_), SQL_HANDLE_STMT, stmt, "col 1");
    check(SQLBindCol(stmt, 2, SQL_C_CHAR, nro_, sizeof nro_, &nroInd_), SQL_HANDLE_STMT, stmt, "col 2");
  }
  int load(int max) { return raw_.load(max); }

 private:
  bench::RawStatement raw_;
  SQLBIGINT from_ = 0;
  SQLLEN fromInd_ = 0;
  char pattern_[21] = "%%%%%%%%%%%%%%%%%%%%";
  SQLLEN patternInd_ = 20;
  char nom_[81] = {}, nro_[32] = {};
  SQLLEN nomInd_ = 0, nroInd_ = 0;
};

// One backend with both tables filled, built once per run and dropped at the end.
class Backend {
 public:
  explicit Backend(db::Backend kind) : kind_(kind), db_(kind, "bench", benchSchema()) {}

  db::Connection& conn() { return db_.conn(); }
  std::unique_ptr<RawList> raw(const Table& t, int bound) {
    fill(t);
    return std::make_unique<RawList>(db_, t, bound);
  }

  // Fills a table with rows 1..n the first time it is asked for.
  void fill(const Table& t) {
    if (!filled_.insert(t.name).second) return;
    std::string rows = std::to_string(t.rows);
    std::string sql =
        kind_ == db::Backend::Postgres
            ? std::string("INSERT INTO ") + t.name + " (Nro, Nom) SELECT i, 'FILA ' || i FROM "
                  "generate_series(1, " + rows + ") AS i"
            : std::string("INSERT INTO ") + t.name + " (Nro, Nom) WITH RECURSIVE n(i) AS ("
                  "SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + rows +
                  ") SELECT i, 'FILA ' || i FROM n";
    db::Status status = db_.conn().executeDirect(sql);
    if (status.ok() && kind_ == db::Backend::Postgres)
      status = db_.conn().executeDirect(std::string("ANALYZE ") + t.name);
    if (status.ok()) status = db_.conn().commit();
    if (!status.ok()) throw std::runtime_error(db::errorText(status));
  }

 private:
  db::Backend kind_;
  bench::BenchDatabase db_;
  std::set<std::string> filled_;
};

Backend& backend(db::Backend kind) {
  return bench::shared<Backend>(kind);
}

// An open list, as a caller's call leaves it after the first activation.
struct OpenList {
  explicit OpenList(const Table& t) : list(listSpec(t)) {
    list.load(args);
    list.activate();
  }
  ~OpenList() {
    list.close();
    list.unload();
  }
  std::int64_t value = 0;
  runtime::Args args{&value};  // the list hands its choice back through these at unload
  screens::PickList list;
};

enum class Load { FirstPage, Ultimo };

// The bare driver's run beside the list's: the same statement, values and bound (the list's
// first chunk, two pages, for the first page; the cap for "Ultimo"), the first page's rows
// or every row.
bench::Work driver(db::Backend kind, const Table& t, Load load, int page, int bound) {
  std::shared_ptr<RawList> raw = backend(kind).raw(t, bound);
  return [raw, load, page] { benchmark::DoNotOptimize(raw->load(load == Load::Ultimo ? -1 : page)); };
}

bench::Works listBesideDriver(db::Backend kind, const Table& t, Load load) {
  Backend& b = backend(kind);
  b.fill(t);
  db::setDefaultConnection(&b.conn());
  auto open = std::make_shared<OpenList>(t);
  const int page = open->list.list().rowCount();
  const int bound = load == Load::FirstPage ? 2 * open->list.pageRows() : screens::kPickListCap + 1;
  if (load == Load::FirstPage) {
    // The opening itself, the list made and shown as its call makes it; its closing is not timed.
    auto opened = std::make_shared<std::unique_ptr<OpenList>>();
    auto work = [opened, t] {
      *opened = std::make_unique<OpenList>(t);
      benchmark::DoNotOptimize((*opened)->list.list().rowCount());
    };
    return {work, driver(kind, t, load, page, bound), [opened] { opened->reset(); }};
  }
  auto work = [open] {
    open->list.doRefresh();
    open->list.doLast();
    benchmark::DoNotOptimize(open->list.list().rowCount());
  };
  return {work, driver(kind, t, load, page, bound), {}};
}

// The statement layer alone, without the list: what the layer below adds to the bare driver.
std::pair<bench::Work, bench::Work> statementBesideDriver(db::Backend kind, const Table& t, Load load) {
  Backend& b = backend(kind);
  b.fill(t);
  db::Shape shape{{db::integer(9), db::text(20)}, {db::text(20), db::integer(9)}, screens::kPickListCap + 1};
  db::Statement* s = &b.conn().declare({"BENCH", std::string("S") + t.name}, db::Sql(listSql(t)), db::Write::No, shape);
  s->set(1, std::int64_t{0});
  s->set(2, std::string_view("%%%%%%%%%%%%%%%%%%%%"));
  const int page = 9;
  auto work = [s, load, page] {
    int rows = 0;
    db::Cursor cursor(*s);
    if (!s->execute().ok()) throw std::runtime_error(db::errorText(s->status()));
    while ((load == Load::Ultimo || rows < page) && s->fetch().ok()) ++rows;
    benchmark::DoNotOptimize(rows);
  };
  return {work, driver(kind, t, load, page, screens::kPickListCap + 1)};
}

void registerAll(db::Backend kind, const char* name) {
  for (const Table& t : {kCapTable, kBigTable}) {
    for (auto [load, what] : {std::pair{Load::FirstPage, "FirstPage"}, std::pair{Load::Ultimo, "Ultimo"}}) {
      std::string suffix = std::string("/") + name + "/" + std::to_string(t.rows) + "/" + what;
      // Within 1.2 times the driver; the first page besides within 5 ms.
      bench::registerGoal("PickList" + suffix, {1.2, load == Load::FirstPage ? 5.0 : 0.0},
                          [kind, t, load](benchmark::State&) { return listBesideDriver(kind, t, load); });
      bench::registerGoal("Statement" + suffix, {},
                          [kind, t, load](benchmark::State&) { return statementBesideDriver(kind, t, load); });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::runOnBackends(argc, argv, registerAll, bench::dropShared<Backend>);
}
