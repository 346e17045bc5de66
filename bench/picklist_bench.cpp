// A code table's pick list (read a chunk at a time, as every code table's list is) beside the
// bare ODBC driver running the same statement with the same values and bound, on SQLite (a temporary
// file) and on PostgreSQL (QUORVEL_TEST_PG_DSN, a schema of its own): the opening to its first page and
// "Ultimo" (every row up to the cap) over a table just past the cap and over one of
// 1,000,000 rows. Goals: "Ultimo" within 1.2 times the driver, the first page within 5 ms.
// The statement layer alone is shown beside the driver too.
//
// The supplier list on 10,000, 100,000 and 1,000,000 suppliers, a name typed that no supplier
// has ("ZZZ", Rare), that 10, 42, 100 and 1,000 have, or one in twenty ("AMPLIO", Wide), or a
// text inside the names that ten have ("%QXJ"), none ("%XUMPI"; a table just loaded has no
// statistics of it), nearly all ("%ROVEEDOR") or 29% late in name order ("%MARCA"), each after eight
// searches of other names in the same session (bench/names.h), and the list then read as the
// focus entering it reads it: beside the bare driver running the best statement for that
// filter (the fastest of those that read its rows: the walk in number order, the name's range
// of its index, the rowids of that range or of the trigram index; counter `best`), shown with
// its growth from 10,000 suppliers; and beside the same list read without a name, by turns.
// Goal: at 1,000,000 suppliers within 2 times the list without a name.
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
#include "bench/growth.h"
#include "bench/names.h"
#include "bench/ratio.h"
#include "bench/rawodbc.h"
#include "bench/rows.h"
#include "bench/statistics.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/search.h"
#include "frame/services/services.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"
#include "suppliers/register.h"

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
  // The numbers of up to max rows, every row when max < 0.
  std::vector<std::int64_t> numbers(int max) {
    std::vector<std::int64_t> out;
    raw_.load(max, [&] { out.push_back(std::strtoll(nro_, nullptr, 10)); });
    return out;
  }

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
bench::Work driver(std::shared_ptr<RawList> raw, Load load, int page) {
  return [raw, load, page] { benchmark::DoNotOptimize(raw->load(load == Load::Ultimo ? -1 : page)); };
}

// Empty when a list shows the rows, by the numbers of its first column, that it should; else
// its first row that differs.
std::string wrongRows(const screens::PickList& list, const std::vector<std::int64_t>& expected) {
  std::vector<std::int64_t> shown;
  for (int r = 0; r < list.list().rowCount(); ++r) shown.push_back(std::get<std::int64_t>(list.list().cell(r, 0)));
  return bench::differingRow(list.spec().info.module, shown, expected);
}

bench::Works listBesideDriver(db::Backend kind, const Table& t, Load load) {
  Backend& b = backend(kind);
  b.fill(t);
  db::setDefaultConnection(&b.conn());
  auto open = std::make_shared<OpenList>(t);
  const int page = open->list.pageRows();
  const int bound = load == Load::FirstPage ? 2 * open->list.pageRows() : screens::kPickListCap + 1;
  std::shared_ptr<RawList> raw = b.raw(t, bound);
  const std::vector<std::int64_t> expected = raw->numbers(load == Load::Ultimo ? screens::kPickListCap : page);
  if (load == Load::FirstPage) {
    // The opening itself, the list made and shown as its call makes it; its closing is not timed.
    auto opened = std::make_shared<std::unique_ptr<OpenList>>();
    auto work = [opened, t] {
      *opened = std::make_unique<OpenList>(t);
      benchmark::DoNotOptimize((*opened)->list.list().rowCount());
    };
    return {work, driver(raw, load, page), [opened] { opened->reset(); },
            [opened, expected] { return wrongRows((*opened)->list, expected); }};
  }
  auto work = [open] {
    open->list.doRefresh();
    open->list.doLast();
    benchmark::DoNotOptimize(open->list.list().rowCount());
  };
  return {work, driver(raw, load, page), {}, [open, expected] { return wrongRows(open->list, expected); }};
}

// The statement layer alone, without the list: what the layer below adds to the bare driver.
bench::Works statementBesideDriver(db::Backend kind, const Table& t, Load load) {
  Backend& b = backend(kind);
  b.fill(t);
  db::Shape shape{{db::integer(9), db::text(20)}, {db::text(20), db::integer(9)}, screens::kPickListCap + 1};
  db::Statement* s = &b.conn().declare({"BENCH", std::string("S") + t.name}, db::Sql(listSql(t)), db::Write::No, shape);
  s->set(1, std::int64_t{0});
  s->set(2, std::string_view("%%%%%%%%%%%%%%%%%%%%"));
  const int page = 9;
  auto read = std::make_shared<std::vector<std::int64_t>>();
  auto work = [s, load, page, read] {
    read->clear();
    db::Cursor cursor(*s);
    if (!s->execute().ok()) throw std::runtime_error(db::errorText(s->status()));
    while ((load == Load::Ultimo || static_cast<int>(read->size()) < page) && s->fetch().ok())
      read->push_back(s->integer(2));
  };
  std::shared_ptr<RawList> raw = b.raw(t, screens::kPickListCap + 1);
  auto check = [read, expected = raw->numbers(load == Load::Ultimo ? -1 : page)]() -> std::string {
    return bench::differingRow("the statement", *read, expected);
  };
  return {work, driver(raw, load, page), {}, check};
}

// Suppliers 1..n, named by the 26 letters in turn ("B PROVEEDOR 27"), but for one in twenty
// ("AMPLIO 20") and ten spread over the numbers ("ESTRECHO 7"), each with a tax id.
// Their statistics are planted (bench/statistics.h): the stale ones made before the names
// that the filters look for were given.
class Suppliers : public bench::SizedDatabase {
 public:
  Suppliers(db::Backend kind, long size) : SizedDatabase(kind, size, "plsupp") {
    // Vacuumed when a state asks for it, not by the server's upkeep meanwhile.
    if (kind == db::Backend::Postgres) db().run("ALTER TABLE ACREED SET (autovacuum_enabled = false)");
    db().run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed) SELECT i, " +
             bench::namedRow(kind, size, "PROVEEDOR") + ", CAST(210000000000 + i AS VARCHAR(14)) FROM " +
             db().series(std::to_string(size)));
    db().finishFill({"ACREED"});
    planted_ = kind == db::Backend::Postgres ? bench::Statistics::Fresh : bench::Statistics::None;
  }
  // The statistics first: missing ones are planted on a server by making the table anew, which
  // leaves its pages unvacuumed, so the vacuum the state asks for comes after.
  void plant(const bench::TableState& state) {
    if (state.statistics != planted_) {
      bench::plantStatistics(
          db(), state.statistics,
          {{"ACREED", "Nom_acreed NOT LIKE '_ PROVEEDOR %' OR Nom_acreed LIKE '% QXJ %' OR Nom_acreed LIKE '% MARCA %'"}});
      // Stale statistics are planted with a VACUUM on a server, missing ones with a new table.
      if (kind() == db::Backend::Postgres && state.statistics != bench::Statistics::Fresh)
        vacuumed_ = state.statistics == bench::Statistics::Stale;
      planted_ = state.statistics;
    }
    bench::plantVisibility(db(), "ACREED", state.visibility, vacuumed_);
  }

 private:
  bench::Statistics planted_;
  bool vacuumed_ = false;
};

Suppliers& suppliersOf(db::Backend kind, long size, const bench::TableState& state) {
  Suppliers& s = bench::ofSize<Suppliers>(kind, size, [] {
    frame::registerServices();
    suppliers::registerWselacre();
    frame::keepIdentity(true);  // as the program keeps it for its run
  });
  s.plant(state);
  return s;
}

// The supplier list open, its name typed: the user's next move into the list reads it.
struct SupplierList {
  explicit SupplierList(const std::string& name) : screen(runtime::makeScreen("wselacre")) {
    screen->load(args);
    screen->activate();
    list().setFilter("Nom_acreed", name);
    list().leaveFilter();
  }
  ~SupplierList() {
    screen->close();
    screen->unload();
  }
  screens::PickList& list() { return dynamic_cast<screens::PickList&>(*screen); }
  // What the focus entering the list does with the name typed: the list read again.
  void read() {
    list().doRefresh();
    benchmark::DoNotOptimize(list().list().rowCount());
  }
  std::int64_t number = 0;
  runtime::Args args{&number};
  std::unique_ptr<runtime::Screen> screen;
};

// The list's statement through the bare driver: its marks (the number from which the list
// starts, the name's and the tax id's patterns; `more` after the name's) bound as the list
// binds them, every column to a buffer.
class BareSuppliers {
 public:
  BareSuppliers(const bench::BenchDatabase& database, const std::string& sql, const std::string& name,
                std::vector<std::string> more)
      : raw_(database, sql,
             database.kind() == db::Backend::Postgres ? bench::RawStatement::Run::Direct
                                                      : bench::RawStatement::Run::Prepared),
        name_(screens::likePattern(name, 30)), ruc_(screens::likePattern("", 14)), more_(std::move(more)),
        inds_(more_.size() + 2) {
    using bench::check;
    SQLHSTMT stmt = raw_.handle();
    SQLUSMALLINT n = 1;
    // Patterns as they are, the range's ends as texts of the column's kind.
    auto text = [&](std::string& value, SQLLEN& ind, SQLSMALLINT type) {
      ind = static_cast<SQLLEN>(value.size());
      check(SQLBindParameter(stmt, n++, SQL_PARAM_INPUT, SQL_C_CHAR, type, std::max<std::size_t>(1, value.size()), 0,
                             value.data(), static_cast<SQLLEN>(value.size() + 1), &ind),
            SQL_HANDLE_STMT, stmt, "param");
    };
    check(SQLBindParameter(stmt, n++, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &number_, 0, &numberInd_),
          SQL_HANDLE_STMT, stmt, "param");
    text(name_, inds_[0], SQL_VARCHAR);
    for (std::size_t i = 0; i < more_.size(); ++i) text(more_[i], inds_[i + 2], SQL_CHAR);
    text(ruc_, inds_[1], SQL_VARCHAR);
    for (SQLUSMALLINT c = 0; c < 3; ++c)
      check(SQLBindCol(stmt, c + 1, SQL_C_CHAR, columns_[c], sizeof columns_[c], &columnInds_[c]), SQL_HANDLE_STMT,
            stmt, "column");
  }
  int load(int max) { return raw_.load(max); }
  // The suppliers' numbers of up to max rows.
  std::vector<std::int64_t> numbers(int max) {
    std::vector<std::int64_t> out;
    raw_.load(max, [&] { out.push_back(std::strtoll(columns_[2], nullptr, 10)); });
    return out;
  }

 private:
  bench::RawStatement raw_;
  std::string name_, ruc_;
  std::vector<std::string> more_;
  SQLBIGINT number_ = 0;
  SQLLEN numberInd_ = 0;
  std::vector<SQLLEN> inds_;
  char columns_[3][124] = {};
  SQLLEN columnInds_[3] = {};
};

// The list's statement with the name's test written another way, its order sorted (no index
// delivering it) when `sorted`.
std::string rewrittenSuppliers(std::string sql, db::Backend kind, const std::string& test, bool sorted) {
  const std::string declared = "Nom_acreed like ? ESCAPE '!'";
  sql.replace(sql.find(declared), declared.size(), test);
  if (!sorted) return sql;
  const std::string order = "ORDER BY ";
  return sql.substr(0, sql.rfind(order) + order.size()) + db::sortedTerm("Nro_acreed", kind, db::Type::Integer);
}

// The bare statements that read the rows a name lists, as a programmer would write them for
// the backend: the walk in number order (the statement as declared, and on PostgreSQL with
// the name in no index's expression, so that it is walked); for a name its range of
// the name's index sorted into that order, and on SQLite the rowids of that range in number
// order; for a text inside the names, on SQLite the rowids its trigram table holds, on
// PostgreSQL the LIKE over the text its trigram index is made of, in number order and sorted
// into it.
std::vector<std::shared_ptr<BareSuppliers>> bareSuppliers(const Suppliers& s, const std::string& sql,
                                                          const std::string& typed, const std::string& bound) {
  const db::Backend kind = s.kind();
  auto query = [&](const std::string& text, std::vector<std::string> more) {
    return std::make_shared<BareSuppliers>(s.database(), text + bound, typed, std::move(more));
  };
  std::vector<std::shared_ptr<BareSuppliers>> out{query(sql, {})};
  // PostgreSQL's walk whatever its statistics say: the name in no index's expression.
  if (kind == db::Backend::Postgres)
    out.push_back(query(rewrittenSuppliers(sql, kind, "(Nom_acreed || '') like ? ESCAPE '!'", false), {}));
  const std::string prefix = screens::likePrefix(screens::likePattern(typed, 30));
  const std::string name = db::byCharacterCode("Nom_acreed", kind);
  if (!prefix.empty()) {
    const std::vector<std::string> ends = {prefix, db::prefixEnd(prefix).value_or("")};
    out.push_back(query(rewrittenSuppliers(sql, kind,
                                           "(Nom_acreed like ? ESCAPE '!' AND " + name + " >= ? AND " + name + " < ?)",
                                           true),
                        ends));
    if (kind == db::Backend::Sqlite)
      out.push_back(query(rewrittenSuppliers(sql, kind,
                                             "(Nom_acreed like ? ESCAPE '!' AND rowid IN (SELECT rowid FROM ACREED "
                                             "WHERE Nom_acreed >= ? AND Nom_acreed < ?))",
                                             false),
                          ends));
    return out;
  }
  const std::string trigrams = db::trigramName("ACREED", "Nom_acreed");
  if (kind == db::Backend::Sqlite)
    out.push_back(query(rewrittenSuppliers(sql, kind,
                                           "(Nom_acreed like ? ESCAPE '!' AND rowid IN (SELECT rowid FROM " + trigrams +
                                               " WHERE " + trigrams + " MATCH ?))",
                                           false),
                        {db::trigramQuery(screens::likePattern(typed, 30))}));
  else
    for (bool sorted : {false, true})
      out.push_back(query(rewrittenSuppliers(sql, kind, "CAST(Nom_acreed AS TEXT) like ? ESCAPE '!'", sorted), {}));
  return out;
}

// The supplier list opened on each of the names a user searched before, in the same session.
void searchedBefore() {
  for (const std::string& typed : bench::earlierSearches("PROVEEDOR")) SupplierList(typed).read();
}

// The numbers of the list's statement as declared for a name, up to `rows` (every one when
// rows < 0), bounded by `bound` (none when 0).
std::vector<std::int64_t> reference(const Suppliers& s, const screens::PickList& list, const std::string& name,
                                    int rows, int bound) {
  return BareSuppliers(s.database(), list.spec().sql + (bound > 0 ? " LIMIT " + std::to_string(bound) : std::string()),
                       name, {})
      .numbers(rows);
}
// Its first page's.
std::vector<std::int64_t> firstPage(const Suppliers& s, const screens::PickList& list, const std::string& name) {
  return reference(s, list, name, list.pageRows(), 2 * list.pageRows());
}

// The list read on a name, after the searches before it, beside the bare driver's best
// statement for it.
bench::Works supplierNameBesideBestStatement(benchmark::State& state, db::Backend kind,
                                             const bench::TableState& statistics, long size, const std::string& name) {
  Suppliers& s = suppliersOf(kind, size, statistics);
  searchedBefore();
  auto open = std::make_shared<SupplierList>(name);
  open->read();
  const screens::PickList& list = open->list();
  const int page = list.pageRows();
  auto candidates = bareSuppliers(s, list.spec().sql, name, " LIMIT " + std::to_string(2 * page));
  auto whole = bareSuppliers(s, list.spec().sql, name, "");
  // Every candidate reads every row of the statement as declared, in its order.
  const std::vector<std::int64_t> all = reference(s, list, name, -1, 0);
  for (std::size_t c = 0; c < whole.size(); ++c)
    if (std::string wrong = bench::differingRow("bare statement " + std::to_string(c), whole[c]->numbers(-1), all);
        !wrong.empty())
      throw std::runtime_error(wrong);
  auto best = bench::fastest(state, candidates, page);
  return {[open] { open->read(); }, [best, page] { benchmark::DoNotOptimize(best->load(page)); }, {},
          [open, expected = firstPage(s, list, name)] { return wrongRows(open->list(), expected); }};
}

// The list read on a name beside the list read without one, by turns, after the searches
// before them.
bench::Works supplierNameBesideNone(db::Backend kind, const bench::TableState& statistics, long size,
                                    const std::string& name) {
  Suppliers& s = suppliersOf(kind, size, statistics);
  searchedBefore();
  auto named = std::make_shared<SupplierList>(name);
  auto unnamed = std::make_shared<SupplierList>("");
  // Both as the statement as declared lists them, after each of their reads; the one without
  // a name lists rows.
  const std::vector<std::int64_t> expected = firstPage(s, named->list(), name), all = firstPage(s, unnamed->list(), "");
  if (all.empty()) throw std::runtime_error("the statement as declared lists nothing without a name");
  return {[named] { named->read(); }, [unnamed] { unnamed->read(); }, {},
          [named, expected] { return wrongRows(named->list(), expected); },
          [unnamed, all] { return wrongRows(unnamed->list(), all); }};
}

void registerSupplierNames(db::Backend kind, const std::string& backend) {
  const auto filters = bench::nameFilters("PROVEEDOR");
  const std::vector<bench::TableState> states = bench::tableStates(kind);
  for (const bench::TableState& statistics : states)
    for (const auto& [what, name] : filters)
      bench::growths().push_back({"Suppliers/" + backend + "/" + statistics.name() + "/" + what,
                                  {std::begin(bench::kNameSizes), std::end(bench::kNameSizes)}, 2.0});
  // One size at a time, the smallest first: each is filled once, and its states come in order.
  for (long size : bench::kNameSizes)
    for (const bench::TableState& statistics : states)
      for (const auto& [what, typed] : filters) {
        const std::string name = typed, case_ = backend + "/" + statistics.name() + "/" + what;
        bench::registerGoal(bench::sized("Suppliers/" + case_, size), bench::Goal{},
                            [kind, statistics, size, name](benchmark::State& state) {
                              return supplierNameBesideBestStatement(state, kind, statistics, size, name);
                            });
        // Within 2 times the list without a name and 100 ms, at 1,000,000 suppliers.
        const bench::Goal goal = size == 1'000'000 ? bench::Goal{2.0, 100.0} : bench::Goal{};
        bench::registerGoal(bench::sized("SuppliersVsNone/" + case_, size), goal,
                            [kind, statistics, size, name](benchmark::State&) {
                              return supplierNameBesideNone(kind, statistics, size, name);
                            });
      }
}

void registerAll(db::Backend kind, const char* name) {
  for (const Table& t : {kCapTable, kBigTable}) {
    for (auto [load, what] : {std::pair{Load::FirstPage, "FirstPage"}, std::pair{Load::Ultimo, "Ultimo"}}) {
      std::string suffix = std::string("/") + name + "/" + std::to_string(t.rows) + "/" + what;
      // "Ultimo" within 1.2 times the driver; the first page within 5 ms.
      const bench::Goal goal = load == Load::FirstPage ? bench::Goal{0.0, 5.0} : bench::Goal{1.2, 0.0};
      bench::registerGoal("PickList" + suffix, goal,
                          [kind, t, load](benchmark::State&) { return listBesideDriver(kind, t, load); });
      bench::registerGoal("Statement" + suffix, {},
                          [kind, t, load](benchmark::State&) { return statementBesideDriver(kind, t, load); });
    }
  }
  registerSupplierNames(kind, name);
}

}  // namespace

int main(int argc, char** argv) {
  bench::runOnBackends(argc, argv, registerAll, [] {
    bench::dropShared<Backend>();
    bench::current<Suppliers>().reset();
  });
  bench::printGrowths();
  return bench::exitStatus();
}
