// The four product lists on 1,000,000 products, opened as the sales module opens them (the
// products whose subfamily sells), each beside the bare ODBC driver running the list's own
// statement with the same values and the same bound, on SQLite (a temporary file) and on
// PostgreSQL (QUORVEL_TEST_PG_DSN, a schema of its own): the list's opening to its first page
// (the driver bounded by the list's first chunk), and the 10000-row cap ("Ultimo") over every
// product and under a description filter. Goals: "Ultimo" within 1.2 times the driver, the
// first page within 5 ms. Every case runs with the statistics planted three ways
// (bench/statistics.h): the families', subfamilies' and measures' never made, stale, or fresh.
//
// Name filters on 10,000, 100,000 and 1,000,000 products, the lists by code and by alternate
// code opened on a name that no product has ("ZZZ", Rare), that 10, 42, 100 and 1,000 have
// (Ten, FortyTwo, Hundred, Thousand) or one in twenty ("AMPLIO", Wide), and on a text inside
// the names that ten have ("%QXJ", ContainedByTen), none ("%XUMPI", ContainedByNone), nearly
// all ("%RODUCTO", ContainedByMany) or 29% late in name order ("%MARCA",
// ContainedLateByAThird), each after eight searches of other names on the same list in the same
// session (bench/names.h): the opening to its first page beside the bare driver running the
// best statement for that filter (the fastest of those that read its rows: the walk in the
// list's order, the name's range of its index, the rowids of that range or of the trigram
// index; counter `best`), shown with its growth from 10,000 products; and beside the same
// list opened without a name, by turns. Goal: at 1,000,000 products within 2 times the
// unfiltered opening.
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
#include "products/selection/register.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"

namespace {

using bench::env;
using Param = std::variant<std::int64_t, std::string>;

constexpr long kProducts = 1'000'000;

// One statement straight through the C API: parameters and every column bound to buffers of
// their own.
class RawQuery {
 public:
  RawQuery(const bench::BenchDatabase& database, const std::string& sql, std::vector<Param> params, int columns,
           bench::RawStatement::Run run = bench::RawStatement::Run::Prepared,
           const std::vector<std::string>& session = {})
      : raw_(database, sql, run, session), params_(std::move(params)), ints_(params_.size()),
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
  // The products' codes (column `code`, from 1) of up to max rows, every row when max < 0.
  std::vector<std::int64_t> codes(int max, int code) {
    std::vector<std::int64_t> out;
    raw_.load(max, [&] { out.push_back(std::strtoll(cols_.at(code - 1).data(), nullptr, 10)); });
    return out;
  }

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
// the first chunk's start, then the list's own. `named` gets the place of the name's pattern.
std::vector<Param> sent(const Opening& o, std::size_t* named = nullptr) {
  // The sales module's attribute, "V": the product's subfamily sells.
  const std::string name = pattern(o.description, 40), letter = "V";
  const std::int64_t before = -999999999999999;  // before every product code
  std::vector<Param> attributes = {name, letter, letter, letter, letter, letter, std::int64_t{0}, std::int64_t{0}};
  std::vector<Param> out;
  const std::string module = o.module;
  if (module == "wselprd2") out = {std::int64_t{0}, db::fit(o.text, 15)};
  if (module == "wselprd3") out = {o.text, before, pattern(o.text, 15)};
  if (module == "wselprd5") out = {std::string(16, ' '), before};
  if (module == "wselprdacr") out = {before, o.supplier};
  if (named) *named = out.size();
  out.insert(out.end(), attributes.begin(), attributes.end());
  if (module == "wselprd5") out.insert(out.end(), {o.supplier, o.supplier});
  return out;
}

// Ten families of five subfamilies each, every flag set, and six more families of five that
// sell and buy nothing, which no product is of; descriptions begin with the 26 letters in turn
// ("B PRODUCTO 27"), but for one product in twenty ("AMPLIO 20") and ten spread over the
// codes ("ESTRECHO 7"); the suppliers run through 50 numbers. The statistics are planted
// (bench/statistics.h): the small tables' stale ones made while only the families,
// subfamilies and measure that no product has were there.
class Products : public bench::SizedDatabase {
 public:
  Products(db::Backend kind, long size) : SizedDatabase(kind, size, "selbench") {
    db().run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILO')");
    db().run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (2, 'UNIDAD')");
    for (int f = 1; f <= 16; ++f) {
      db().run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (" + std::to_string(f) + ", 'FAMILIA')");
      const std::string flag = f <= 10 ? "'S'" : "'N'";
      for (int s = 1; s <= 5; ++s)
        db().run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ComActua, VenActua, StkActua, PdxActua, CstActua, "
                 "Cod_medida) VALUES (" + std::to_string(f) + ", " + std::to_string(s) + ", 'SUBFAMILIA', " + flag +
                 ", " + flag + ", " + flag + ", " + flag + ", " + flag + ", " + (f <= 10 ? "1" : "2") + ")");
    }
    // Vacuumed when a state asks for it, not by the server's upkeep meanwhile.
    if (kind == db::Backend::Postgres) db().run("ALTER TABLE PRODUC SET (autovacuum_enabled = false)");
    db().run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdCodAlt, DSTK_COD_P, DSTK_PROVE) "
             "SELECT i, " + bench::namedRow(kind, size, "PRODUCTO") + ", 1 + i % 10, 1 + i % 5, "
             "'A' || CAST(1000000 + i AS VARCHAR(10)), 'X' || CAST(1000000 + i AS VARCHAR(10)), i % 50 FROM " +
             db().series(std::to_string(size)));
    // The products' statistics are fresh on a server, which keeps them so.
    db().finishFill({"PRODUC", "FAMILI", "SUBFAM", "MEDIDA"});
    planted_ = kind == db::Backend::Postgres ? bench::Statistics::Fresh : bench::Statistics::None;
  }
  // The state as asked: the products vacuumed first when it asks for that; then the
  // statistics, planted the first time they are: the small tables' none, stale or fresh; the
  // products' stale too (made before the names that the filters look for were given, and
  // vacuumed then), else as the server keeps them.
  void plant(const bench::TableState& state) {
    bench::plantVisibility(db(), "PRODUC", state.visibility, vacuumed_);
    if (state.statistics == planted_) return;
    std::vector<bench::Planted> tables = {
        {"FAMILI", "Cod_famili <= 10"}, {"SUBFAM", "Cod_famili <= 10"}, {"MEDIDA", "Cod_medida = 1"}};
    if (state.statistics != bench::Statistics::None)
      tables.push_back({"PRODUC", "Des_prod NOT LIKE '_ PRODUCTO %' OR Des_prod LIKE '% QXJ %' OR Des_prod LIKE '% MARCA %'"});
    bench::plantStatistics(db(), state.statistics, tables);
    if (state.statistics == bench::Statistics::Stale && kind() == db::Backend::Postgres) vacuumed_ = true;
    planted_ = state.statistics;
  }

 private:
  bench::Statistics planted_;
  bool vacuumed_ = false;
};

Products& products(db::Backend kind, long size, const bench::TableState& state) {
  Products& p = bench::ofSize<Products>(kind, size, [] {
    frame::registerServices();
    products::registerSelectionModules();
    frame::keepIdentity(true);  // as the program keeps it for its run
  });
  p.plant(state);
  return p;
}

// The list's statement as a programmer would send it to the backend: on PostgreSQL with the
// joined tables read for each product (db::joinedPerRow), which no statistics can turn into a
// read of every product from the subfamilies on. The baselines' text; the rows a work should
// list come from the statement as declared (reference).
std::string declared(const screens::PickList& list, db::Backend kind) { return db::joinedPerRow(list.spec().sql, kind); }

// The codes that the list's statement as declared reads for an opening, up to `rows` (every
// one when rows < 0), bounded by `bound` rows (none when 0): through the bare driver, on a
// session of its own that joins by nested loops (bench::referenceSession).
std::vector<std::int64_t> reference(const Products& b, const screens::PickList& list, const Opening& o, int rows,
                                    int bound) {
  RawQuery q(b.database(), list.spec().sql + (bound > 0 ? " LIMIT " + std::to_string(bound) : std::string()), sent(o),
             static_cast<int>(list.spec().columns.size()), bench::RawStatement::Run::Prepared,
             bench::referenceSession(b.kind()));
  int code = 0;
  for (std::size_t c = 0; c < list.spec().columns.size(); ++c)
    if (list.spec().columns[c].name == "Cod_prod") code = static_cast<int>(c) + 1;
  if (code == 0) throw std::logic_error(list.spec().info.module + " reads no code");
  return q.codes(rows, code);
}

// The list's statement with the description's test written another way, and its ORDER BY
// sorted (no index delivering it) when `sorted`.
std::string rewritten(std::string sql, db::Backend kind, const std::string& test, bool sorted) {
  const std::string declared = "(T1.Des_prod like ? ESCAPE '!')";
  sql.replace(sql.find(declared), declared.size(), test);
  if (!sorted) return sql;
  const std::string order = " ORDER BY ";
  const std::size_t at = sql.rfind(order) + order.size();
  std::string terms;
  for (std::size_t from = at; from < sql.size();) {
    std::size_t comma = sql.find(',', from);
    if (comma == std::string::npos) comma = sql.size();
    std::string term = sql.substr(from, comma - from);
    term.erase(0, term.find_first_not_of(' '));
    const bool code = term.find("Cod_prod") != std::string::npos;
    terms += (terms.empty() ? "" : ", ") + db::sortedTerm(term, kind, code ? db::Type::Integer : db::Type::Text);
    from = comma + 1;
  }
  return sql.substr(0, at) + terms;
}
// The values the list's statement is sent, with more after the name's pattern.
std::vector<Param> sentWith(const Opening& o, const std::vector<Param>& more) {
  std::size_t named = 0;
  std::vector<Param> out = sent(o, &named);
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(named) + 1, more.begin(), more.end());
  return out;
}

// The bare statements that read the rows a name filter lists, as a programmer would write
// them for the backend: the walk in the list's order (its statement as declared, on
// PostgreSQL its joins read for each product, and there also with the text in no index's
// expression, so that it is walked); for a name its range of the description's index, sorted
// into that order, and on SQLite the rowids of that range read in the list's order; for a
// text inside the names, on SQLite the rowids its trigram table holds, on PostgreSQL the LIKE
// over the text its trigram index is made of, in the list's order and sorted into it.
std::vector<std::shared_ptr<RawQuery>> bareStatements(const Products& b, const screens::PickList& list,
                                                      const Opening& o, const std::string& bound) {
  const db::Backend kind = b.kind();
  const bool byCode = std::string(o.module) != "wselprd3";
  const int columns = static_cast<int>(list.spec().columns.size());
  // PostgreSQL plans each run for its values, as the program has it.
  const auto run = kind == db::Backend::Postgres ? bench::RawStatement::Run::Direct : bench::RawStatement::Run::Prepared;
  auto query = [&](const std::string& sql, std::vector<Param> params) {
    return std::make_shared<RawQuery>(b.database(), sql + bound, std::move(params), columns, run);
  };
  const std::string sql = declared(list, kind);
  std::vector<std::shared_ptr<RawQuery>> out{query(sql, sent(o))};
  // PostgreSQL's walk whatever its statistics say: the text in no index's expression.
  if (kind == db::Backend::Postgres)
    out.push_back(query(rewritten(sql, kind, "((T1.Des_prod || '') like ? ESCAPE '!')", false), sent(o)));
  const std::string name = db::byCharacterCode("T1.Des_prod", kind), prefix = screens::likePrefix(pattern(o.description, 40));
  if (!prefix.empty()) {
    const std::vector<Param> ends = {prefix, *db::prefixEnd(prefix)};
    out.push_back(query(rewritten(sql, kind,
                                  "(T1.Des_prod like ? ESCAPE '!' AND " + name + " >= ? AND " + name + " < ?)", true),
                        sentWith(o, ends)));
    if (kind == db::Backend::Sqlite)
      out.push_back(query(rewritten(sql, kind,
                                    "(T1.Des_prod like ? ESCAPE '!' AND T1.rowid IN (SELECT rowid FROM PRODUC "
                                    "WHERE Des_prod >= ? AND Des_prod < ?))",
                                    !byCode),
                          sentWith(o, ends)));
    return out;
  }
  const std::string trigrams = db::trigramName("PRODUC", "Des_prod");
  if (kind == db::Backend::Sqlite)
    out.push_back(query(rewritten(sql, kind,
                                  "(T1.Des_prod like ? ESCAPE '!' AND T1.rowid IN (SELECT rowid FROM " + trigrams +
                                      " WHERE " + trigrams + " MATCH ?))",
                                  !byCode),
                        sentWith(o, {db::trigramQuery(pattern(o.description, 40))})));
  else
    for (bool sorted : {false, true})
      out.push_back(query(rewritten(sql, kind, "(CAST(T1.Des_prod AS TEXT) like ? ESCAPE '!')", sorted),
                          sent(o)));
  return out;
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
  std::string text, name, module = "VEN";  // as the label screens call it: the sales module's
  runtime::Args args;
};

enum class Load { FirstPage, Ultimo };

// The codes a list shows, in its order.
std::vector<std::int64_t> shownCodes(screens::PickList& list) {
  const auto& grid = list.spec().grid;
  int column = 0;
  while (column < static_cast<int>(grid.size()) && grid[column].column != "Cod_prod") ++column;
  std::vector<std::int64_t> out;
  for (int r = 0; r < list.list().rowCount(); ++r) out.push_back(std::get<std::int64_t>(list.list().cell(r, column)));
  return out;
}
// Where the statement reads the code, from 1.
int codeColumn(const screens::PickList& list) {
  const auto& columns = list.spec().columns;
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].name == "Cod_prod") return static_cast<int>(c) + 1;
  throw std::logic_error(list.spec().info.module + " reads no code");
}
// Empty when a list shows the codes it should; else its first row that differs.
std::string wrongRows(screens::PickList& list, const std::vector<std::int64_t>& expected) {
  return bench::differingRow(list.spec().info.module, shownCodes(list), expected);
}

// The list's load beside the bare driver's run of the list's own statement with the same
// values and the same bound: the first chunk's for the first page (two pages, of which one
// is read), the cap for "Ultimo" (every row read). The list shows the rows the driver reads.
bench::Works listBesideDriver(db::Backend kind, const bench::TableState& state, const Opening& o, Load load) {
  Products& b = products(kind, kProducts, state);
  auto open = std::make_shared<OpenList>(o);
  screens::PickList& list = open->list();
  const int page = list.pageRows();
  const int bound = load == Load::FirstPage && list.spec().paging ? 2 * list.pageRows() : screens::kPickListCap + 1;
  auto raw = std::make_shared<RawQuery>(b.database(), declared(list, kind) + " LIMIT " + std::to_string(bound),
                                        sent(o), static_cast<int>(list.spec().columns.size()));
  const int rows = load == Load::Ultimo ? screens::kPickListCap : page;
  const std::vector<std::int64_t> expected = reference(b, list, o, rows, bound);
  if (std::string wrong = bench::differingRow("the baseline", raw->codes(rows, codeColumn(list)), expected); !wrong.empty())
    throw std::runtime_error(wrong);
  auto baseline = [raw, load, page] { benchmark::DoNotOptimize(raw->load(load == Load::Ultimo ? -1 : page)); };
  if (load == Load::FirstPage) {
    // The opening itself, the list made and shown as its call makes it; its closing is not timed.
    auto opened = std::make_shared<std::unique_ptr<OpenList>>();
    auto work = [opened, o] {
      *opened = std::make_unique<OpenList>(o);
      benchmark::DoNotOptimize((*opened)->list().list().rowCount());
    };
    return {work, baseline, [opened] { opened->reset(); }, [opened, expected] { return wrongRows((*opened)->list(), expected); }};
  }
  auto work = [open] {
    open->list().doRefresh();
    open->list().doLast();
    benchmark::DoNotOptimize(open->list().list().rowCount());
  };
  return {work, baseline, {}, [open, expected] { return wrongRows(open->list(), expected); }};
}

// A name filter on a list: the list's opening on it to its first page.
struct Named {
  const char* list;     // "ByCode"
  const char* module;   // "wselprd2"
  const char* text;     // the alternate code the pick dialog passes
  std::string filter;   // "Rare"
  std::string name;     // "ZZZ"
  Opening opening(const std::string& typed) const { return {list, module, text, 0, typed}; }
  Opening opening() const { return opening(name); }
  Opening unnamed() const { return opening(""); }
};

// The list opened on each of the names a user searched before, in the same session.
void searchedBefore(const Named& n) {
  for (const std::string& typed : bench::earlierSearches("PRODUCTO")) OpenList earlier(n.opening(typed));
}

// The first page's codes of a list's statement as declared, through the bare driver.
std::vector<std::int64_t> firstPage(Products& b, const Opening& o) {
  OpenList probe(o);
  screens::PickList& list = probe.list();
  return reference(b, list, o, list.pageRows(), 2 * list.pageRows());
}

// The opening on a name, after the searches before it, beside the bare driver's best
// statement for it: the fastest of those that read its rows (bareStatements), bounded by the
// first chunk and run here a few times first to tell.
bench::Works namedBesideBestStatement(benchmark::State& state, db::Backend kind, const bench::TableState& statistics,
                                      long size, const Named& n) {
  Products& b = products(kind, size, statistics);
  searchedBefore(n);
  const Opening o = n.opening();
  std::unique_ptr<OpenList> probe = std::make_unique<OpenList>(o);
  const screens::PickList& list = probe->list();
  const int page = list.pageRows();
  const std::string bound = " LIMIT " + std::to_string(2 * list.pageRows());
  auto candidates = bareStatements(b, list, o, bound);
  auto whole = bareStatements(b, list, o, "");
  // Every candidate reads every row of the statement as declared, in its order.
  const std::vector<std::int64_t> all = reference(b, list, o, -1, 0);
  for (std::size_t c = 0; c < whole.size(); ++c)
    if (std::string wrong = bench::differingRow("bare statement " + std::to_string(c), whole[c]->codes(-1, codeColumn(list)), all);
        !wrong.empty())
      throw std::runtime_error(wrong);
  probe.reset();
  const std::vector<std::int64_t> expected = firstPage(b, o);
  auto best = bench::fastest(state, candidates, page);
  auto opened = std::make_shared<std::unique_ptr<OpenList>>();
  auto work = [opened, o] {
    *opened = std::make_unique<OpenList>(o);
    benchmark::DoNotOptimize((*opened)->list().list().rowCount());
  };
  return {work, [best, page] { benchmark::DoNotOptimize(best->load(page)); }, [opened] { opened->reset(); },
          [opened, expected] { return wrongRows((*opened)->list(), expected); }};
}

// The opening on a name beside the opening without one, by turns, after the searches before
// them; each closed untimed.
bench::Works namedBesideUnnamed(db::Backend kind, const bench::TableState& statistics, long size, const Named& n) {
  Products& b = products(kind, size, statistics);
  searchedBefore(n);
  auto named = std::make_shared<std::unique_ptr<OpenList>>();
  auto unnamed = std::make_shared<std::unique_ptr<OpenList>>();
  const Opening o = n.opening(), u = n.unnamed();
  auto work = [named, o] {
    *named = std::make_unique<OpenList>(o);
    benchmark::DoNotOptimize((*named)->list().list().rowCount());
  };
  auto baseline = [unnamed, u] {
    *unnamed = std::make_unique<OpenList>(u);
    benchmark::DoNotOptimize((*unnamed)->list().list().rowCount());
  };
  // Each list as its statement as declared lists it, after each of its runs; the one without
  // a name lists rows.
  const std::vector<std::int64_t> expected = firstPage(b, o), all = firstPage(b, u);
  if (all.empty()) throw std::runtime_error("the statement as declared lists nothing without a name");
  return {work, baseline,
          [named, unnamed] {
            named->reset();
            unnamed->reset();
          },
          [named, expected] { return wrongRows((*named)->list(), expected); },
          [unnamed, all] {
            std::string wrong = wrongRows((*unnamed)->list(), all);
            unnamed->reset();
            return wrong;
          }};
}

void registerAll(db::Backend kind, const char* backendName) {
  const std::string backend = backendName;
  const std::pair<const char*, const char*> lists[] = {{"ByCode", "wselprd2"}, {"ByAlternate", "wselprd3"}};
  std::vector<Named> names;
  for (const auto& [list, module] : lists)
    for (const auto& [what, name] : bench::nameFilters("PRODUCTO"))
      // The list by alternate code as the pick dialog opens it on "A": every product's.
      names.push_back({list, module, std::string(module) == "wselprd3" ? "A" : "", what, name});
  const std::vector<bench::TableState> states = bench::tableStates(kind);
  for (const bench::TableState& statistics : states)
    for (const Named& n : names)
      bench::growths().push_back({"Name/" + backend + "/" + statistics.name() + "/" + n.list + "/" + n.filter,
                                  {std::begin(bench::kNameSizes), std::end(bench::kNameSizes)}, 2.0});
  // One size at a time, the smallest first: each is filled once, and its states come in order.
  for (long size : bench::kNameSizes)
    for (const bench::TableState& statistics : states)
      for (const Named& n : names) {
        const std::string what = backend + "/" + statistics.name() + "/" + n.list + "/" + n.filter;
        bench::registerGoal(bench::sized("Name/" + what, size), {},
                            [kind, statistics, size, n](benchmark::State& state) {
                              return namedBesideBestStatement(state, kind, statistics, size, n);
                            });
        // Within 2 times the list's opening without a name and 100 ms, at 1,000,000 products.
        const bench::Goal goal = size == kProducts ? bench::Goal{2.0, 100.0} : bench::Goal{};
        bench::registerGoal(bench::sized("NameVsNone/" + what, size), goal,
                            [kind, statistics, size, n](benchmark::State&) {
                              return namedBesideUnnamed(kind, statistics, size, n);
                            });
      }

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
  // On the million products as the name filters leave them: vacuumed, on a server.
  for (const bench::TableState& statistics : states)
    if (statistics.visibility != bench::Visibility::Unvacuumed)
    for (const auto& o : openings)
      for (auto [load, what] : {std::pair{Load::FirstPage, "FirstPage"}, std::pair{Load::Ultimo, "Ultimo"}}) {
        const std::string name =
            std::string("List/") + backendName + "/" + statistics.name() + "/" + o.name + "/" + what;
        // "Ultimo" within 1.2 times the driver; the first page within 5 ms.
        const bench::Goal goal = load == Load::FirstPage ? bench::Goal{0.0, 5.0} : bench::Goal{1.2, 0.0};
        bench::registerGoal(name, goal, [kind, statistics, o, load](benchmark::State&) {
          return listBesideDriver(kind, statistics, o, load);
        });
      }
}

}  // namespace

int main(int argc, char** argv) {
  bench::runOnBackends(argc, argv, registerAll, [] { bench::current<Products>().reset(); });
  bench::printGrowths();
  return bench::exitStatus();
}
