// The product picker's list in the program's own window, timed as a user sees it: the program
// (build/quorvel, a process of its own on the X display named by DISPLAY, an Xvfb server:
// `xvfb-run -a`) is taken from its label screen to "Lista para Etiquetas" and F4's "Seleccionar
// Productos", and from there Alt+C, nothing typed, opens "Selecc.Producto x Código" on its first
// page. From the key, sent through XTest, the region of the screen the list's grid takes is
// read back every 0.3 ms until it has not changed for a second: the time is that of its last
// change. Beside it, by turns, a bare Qt dialog (bench/barelist.cpp, a process of its own)
// whose Alt+C reads the same first page with the list's statement through the bare ODBC driver
// and shows it in a QTableWidget of the same columns, at the grid's place and size, timed the
// same way. The grid's place, its columns' widths and its rows' height are read off the
// program's window at its first opening (untimed, as is each closing). On SQLite (the
// program's embedded database in a folder of its own) and on PostgreSQL (QUORVEL_TEST_PG_DSN:
// a schema of its own, the data source `norv2` pointed at it), each with 1,000,000 products
// and 100,000 suppliers. Every opening must paint what the first one painted, and the bare
// dialog must have read the list's first page (the codes from 1 on). Goal: 1.3x. Also shown:
// when each first changed (`first_ms`, `bare_first_ms`) and how many of the reads found the
// grid changed (`changes`, `bare_changes`), medians. With LISTPAINT_SHOTS=DIR, the grids'
// pictures are written there (PPM), and those of each change of an untimed opening of each;
// LISTPAINT_TURNS=N times N turns of each instead of 24.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/benchdb.h"
#include "bench/program.h"
#include "bench/ratio.h"
#include "bench/shop.h"
#include "bench/xscreen.h"
#include "db/connection.h"
#include "frame/services/services.h"
#include "products/selection/register.h"
#include "runtime/call.h"
#include "runtime/screen.h"
#include "screens/picklist/picklist.h"

namespace {

using bench::Rect;

constexpr const char* kLabels = "Etiquetas para Ventas";
constexpr const char* kHandMade = "Lista para Etiquetas";
constexpr const char* kPicker = "Seleccionar Productos";
constexpr const char* kList = "Selecc.Producto x Código";
constexpr const char* kListModule = "wselprd2";
constexpr const char* kBareMain = "Bare";
constexpr const char* kBareList = "Lista";
constexpr const char* kOpen = "alt+c";
constexpr int kTurns = 24;

std::string shots() { return bench::env("LISTPAINT_SHOTS"); }

// What the list's grid is on the screen, as its picture shows it.
struct GridShape {
  Rect frame;                // its frame, header and scroll bars, on the screen
  int numbers = 0;           // the row numbers' width
  int header = 0;            // the captions' height
  int row = 0;               // a row's height, its line included
  std::vector<int> columns;  // the shown columns' widths, their lines included
};

// Reads the grid off a picture of the list's window (`at`: where the window is): the grid is
// the white of its rows inside the window's own colour. Its rows are the lines mostly white;
// from the middle one, its frame is where the window's colour begins on each side. Within the
// frame, a column of pixels that nearly no white row leaves white (the rows' text leaves its
// gaps, the white below the last row has no lines) is a line between columns (or the row
// numbers, or the scroll bar); a line that is the grid's colour across is a line between rows.
GridShape gridOf(const bench::Picture& p, const Rect& at) {
  constexpr std::uint32_t kWhite = 0xFFFFFF;
  const std::uint32_t window = p.at(1, 1);
  auto whites = [&](int y, int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x) n += p.at(x, y) == kWhite;
    return n;
  };
  std::vector<int> mostlyWhite;
  for (int y = 0; y < p.height; ++y)
    if (whites(y, 0, p.width) > p.width / 3) mostlyWhite.push_back(y);
  if (mostlyWhite.empty()) throw std::runtime_error("no grid in the list's window");
  const int whitest = mostlyWhite[mostlyWhite.size() / 2];  // a row amid the others
  int run = 0, longest = 0, middle = 0;
  for (int x = 0; x < p.width; ++x) {
    run = p.at(x, whitest) == kWhite ? run + 1 : 0;
    if (run > longest) longest = run, middle = x - run / 2;
  }
  int left = middle, right = middle, top = whitest, bottom = whitest;
  while (left > 0 && p.at(left - 1, whitest) != window) --left;
  while (right + 1 < p.width && p.at(right + 1, whitest) != window) ++right;
  while (top > 0 && p.at(middle, top - 1) != window) --top;
  while (bottom + 1 < p.height && p.at(middle, bottom + 1) != window) ++bottom;
  GridShape g;
  g.frame = {at.x + left, at.y + top, right - left + 1, bottom - top + 1};
  // The white rows, and the columns of pixels none of them leaves white.
  std::vector<int> rows;
  for (int y = top; y <= bottom; ++y)
    if (whites(y, left, right + 1) > (right - left) / 3) rows.push_back(y);
  std::vector<bool> line(p.width, false);
  for (int x = left; x <= right; ++x)
    line[x] = std::count_if(rows.begin(), rows.end(), [&](int y) { return p.at(x, y) != kWhite; }) * 100 >=
              static_cast<long>(rows.size()) * 85;
  std::vector<std::pair<int, int>> lines;  // runs of such columns: first, last
  for (int x = left; x <= right; ++x)
    if (line[x] && (x == left || !line[x - 1])) lines.emplace_back(x, x);
    else if (line[x]) lines.back().second = x;
  if (lines.size() < 3 || lines.front().first != left || lines.back().second != right) {
    std::string seen;
    for (auto [a, b] : lines) seen += " " + std::to_string(a) + "-" + std::to_string(b);
    throw std::runtime_error("the grid's columns cannot be told apart: lines at" + seen + " between " +
                             std::to_string(left) + " and " + std::to_string(right));
  }
  g.numbers = lines.front().second - left;
  for (std::size_t c = 1; c < lines.size(); ++c) g.columns.push_back(lines[c].first - lines[c - 1].second);
  // The lines between rows: the grid's colour (that of the first line between columns) across.
  const std::uint32_t grid = p.at(lines[1].first, rows.front());
  std::vector<int> across;
  for (int y = top; y <= bottom; ++y) {
    int n = 0;
    for (int x = lines.front().second + 1; x < lines.back().first; ++x) n += p.at(x, y) == grid;
    if (n > (lines.back().first - lines.front().second) * 9 / 10) across.push_back(y);
  }
  if (across.size() < 3) throw std::runtime_error("the grid's rows cannot be told apart");
  std::vector<int> gaps;
  for (std::size_t i = 1; i < across.size(); ++i)
    if (across[i] - across[i - 1] > 1) gaps.push_back(across[i] - across[i - 1]);
  std::sort(gaps.begin(), gaps.end());
  g.row = gaps[gaps.size() / 2];
  g.header = across.front() - g.row - top;
  return g;
}

// The list's statement and its first page as the list reads it from the picker with nothing
// typed (the code from 0, every alternate code and name, the sales attribute from the label
// screen's module, every family), and the columns its grid shows.
struct ListRead {
  std::string sql;
  std::vector<std::string> params;  // barelist's --int and --text options, in turn
  int page = 0, code = 0;
  std::vector<std::string> columns;  // barelist's --column and --letters options, in turn; widths to come
};

ListRead listRead() {
  static bool registered = false;
  if (!registered) {
    frame::registerServices();
    products::registerSelectionModules();
    registered = true;
  }
  auto screen = runtime::makeScreen(kListModule);
  const auto& list = dynamic_cast<const screens::PickList&>(*screen);
  ListRead r;
  r.page = list.pageRows();
  r.sql = list.spec().sql + " LIMIT " + std::to_string(2 * r.page);
  r.params = {"--int",  "0", "--text", std::string(15, ' '), "--text", screens::likePattern("", 40)};
  for (int i = 0; i < 5; ++i) r.params.insert(r.params.end(), {"--text", "V"});
  r.params.insert(r.params.end(), {"--int", "0", "--int", "0"});
  const auto& columns = list.spec().columns;
  auto statementColumn = [&](const std::string& name) {
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c].name == name || columns[c].name.ends_with("." + name)) return std::to_string(c + 1);
    throw std::runtime_error("the list reads no " + name);
  };
  r.code = std::stoi(statementColumn("Cod_prod"));
  for (const auto& g : list.spec().grid) {
    if (g.hidden) continue;
    if (g.column.empty()) {
      std::string flags;
      for (const char* f : {"ComActua", "VenActua", "StkActua", "PdxActua", "CstActua"})
        flags += (flags.empty() ? "" : ",") + statementColumn(f);
      r.columns.insert(r.columns.end(), {"--letters", g.caption + ":", flags});
    } else {
      r.columns.insert(r.columns.end(), {"--column", g.caption + ":", statementColumn(g.column)});
    }
  }
  return r;
}

std::string placeText(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," + std::to_string(r.height);
}

// The expected first page: the codes from 1 on, as the fill numbers the products.
std::string firstCodes(int page) {
  std::string codes;
  for (int c = 1; c <= page; ++c) codes += (c > 1 ? " " : "") + std::to_string(c);
  return codes;
}

// One backend's database and the program's place on it.
class Shop {
 public:
  explicit Shop(db::Backend kind) : kind_(kind), place_(kind == db::Backend::Postgres ? "listpaint-pg" : "listpaint") {
    if (kind == db::Backend::Sqlite) {
      runToEnd(true);  // the first start makes the database
      db::Status status;
      auto c = db::Connection::open(db::embeddedSettings(place_.database()), status);
      if (!c) throw std::runtime_error(db::errorText(status));
      bench::fillAsAUsers(*c, kind);
      odbc_ = db::embeddedSettings(place_.database()).connectionString;
    } else {
      makeServerSchema();
    }
    runToEnd(true);  // a start on it, as every day's is not the first
    ::sync();
  }
  ~Shop() {
    if (!schema_.empty()) {
      db::Status status;
      if (auto c = db::Connection::open(server(), status)) {
        status = c->executeDirect("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        if (status.ok()) (void)c->commit();
      }
    }
  }
  const bench::Place& place() const { return place_; }
  // The program's environment, and how the bare dialog connects (it may hold a password).
  std::vector<std::string> environment(bool autoclose = false) const {
    std::vector<std::string> env = place_.environment({"LANG=C.UTF-8"});
    if (autoclose) env.push_back("QUORVEL_AUTOCLOSE=1");
    if (kind_ == db::Backend::Postgres) env.push_back("QUORVEL_DB_PASSWORD=" + bench::env("QUORVEL_TEST_PG_PASSWORD"));
    return env;
  }
  const std::string& odbc() const { return odbc_; }

 private:
  void runToEnd(bool autoclose) { bench::runToEnd(QUORVEL_PROGRAM, environment(autoclose)); }
  static db::ConnectionSettings server() {
    db::ConnectionSettings s;
    s.dataSource = bench::env("QUORVEL_TEST_PG_DSN");
    s.user = bench::env("QUORVEL_TEST_PG_USER");
    s.password = bench::env("QUORVEL_TEST_PG_PASSWORD");
    return s;
  }
  // A schema of its own on the tests' server, made and registered by the init tool and filled;
  // the data source `norv2` of the place is the tests' one with that schema first in its path.
  void makeServerSchema() {
    db::Status status;
    auto admin = db::Connection::open(server(), status);
    if (!admin) throw std::runtime_error("PostgreSQL: " + db::errorText(status));
    schema_ = "listpaint_" + std::to_string(getpid());
    if ((status = admin->executeDirect("CREATE SCHEMA " + schema_)).ok()) status = admin->commit();
    if (!status.ok()) throw std::runtime_error(db::errorText(status));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    bench::runToEnd(QUORVEL_DBINIT, env,
                    {"--dsn", server().dataSource, "--user", server().user, "--password-env", "QUORVEL_TEST_PG_PASSWORD",
                     "--schema", schema_});
    db::ConnectionSettings own = server();
    own.searchPath = schema_;
    auto c = db::Connection::open(own, status);
    if (!c) throw std::runtime_error(db::errorText(status));
    bench::fillAsAUsers(*c, kind_);
    // The tests' data source, as the tests' ODBC configuration names it, under the program's name.
    std::ifstream tests(bench::env("ODBCINI"));
    std::ostringstream source;
    bool in = false;
    for (std::string line; std::getline(tests, line);) {
      if (line.starts_with("[")) in = line == "[" + server().dataSource + "]";
      else if (in && !line.empty()) source << line << "\n";
    }
    if (source.str().empty()) throw std::runtime_error("no data source " + server().dataSource + " in ODBCINI");
    std::ofstream(place_.odbcIni()) << "[norv2]\n" << source.str() << "ConnSettings=SET search_path TO " << schema_
                                    << ", public\n";
    std::ofstream(place_.settings()) << "user=" << server().user << "\n";
    odbc_ = "DSN=norv2;UID=" + server().user + ";PWD=" + server().password + ";";
  }

  db::Backend kind_;
  bench::Place place_;
  std::string schema_, odbc_;
};

// A window brought to the front with the keyboard, as a click on it would, and what it does
// then left to end.
void focus(bench::XScreen& x, const std::string& title) {
  x.awaitWindow(title);
  x.focus(title);
  bench::RegionWatch all(x, x.screen());
  bench::awaitStill(all, 0.3);
}

// Presses a key and lets the screen come to rest.
void press(bench::XScreen& x, const std::string& key) {
  x.key(key);
  bench::RegionWatch all(x, x.screen());
  bench::awaitStill(all, 0.3);
}

// The program up on the picker, from its label screen, as a user gets there by keys.
std::unique_ptr<bench::Process> programOnPicker(bench::XScreen& x, const Shop& shop) {
  // Another program's windows would take the keys.
  for (const char* title : {kLabels, kPicker, kBareMain})
    if (x.window(title)) throw std::runtime_error(std::string("a window \"") + title + "\" is on the display already");
  auto program = std::make_unique<bench::Process>(QUORVEL_PROGRAM, std::vector<std::string>{}, shop.environment());
  focus(x, kLabels);
  // Return goes from field to field and, from the last, opens the hand-made list.
  for (int i = 0; i < 8 && !x.window(kHandMade); ++i) press(x, "Return");
  focus(x, kHandMade);
  press(x, "F4");
  focus(x, kPicker);
  return program;
}

struct Turn {
  bench::Changes seen;
  bench::Picture shown;
};

// One opening: the key in the window that has the keyboard, the grid's region watched, the
// window closed again by Esc (untimed).
Turn opening(bench::XScreen& x, const Rect& grid, const char* from, const char* opened,
             const std::string& trace = {}) {
  focus(x, from);
  bench::RegionWatch watch(x, grid);
  Turn t;
  std::vector<std::pair<double, bench::Picture>> seen;
  try {
    t.seen = bench::watchAfterKey(x, watch, kOpen, [&](double at, const bench::Picture& p) {
      if (!trace.empty()) seen.emplace_back(at, p);
    });
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(from) + ": " + e.what());
  }
  t.shown = watch.picture();
  for (std::size_t i = 0; i < seen.size(); ++i) {
    char file[64];
    std::snprintf(file, sizeof file, "-%zu-%.1fms.ppm", i + 1, seen[i].first * 1e3);
    seen[i].second.save(trace + file);
  }
  if (!x.window(opened)) throw std::runtime_error(std::string("no window \"") + opened + "\" after the key");
  x.key("Escape");
  x.awaitGone(opened);
  return t;
}

void listBesideBareDialog(benchmark::State& state, db::Backend kind) {
  const std::string backend = kind == db::Backend::Postgres ? "Postgres" : "Sqlite";
  const std::string name = "ListPaint/" + backend;
  try {
    bench::XScreen x;
    static std::map<db::Backend, std::unique_ptr<Shop>> shops;
    auto& shop = shops[kind];
    if (!shop) shop = std::make_unique<Shop>(kind);
    auto program = programOnPicker(x, *shop);
    // The first opening, untimed: the list's statements prepared, the grid's shape read.
    press(x, kOpen);
    const Rect window = x.awaitWindow(kList);
    bench::RegionWatch whole(x, window);
    whole.read();
    if (!shots().empty()) whole.picture().save(shots() + "/list-" + backend + ".ppm");
    const GridShape shape = gridOf(whole.picture(), window);
    press(x, "Escape");
    x.awaitGone(kList);

    ListRead read = listRead();
    // The white beyond the last column, before the scroll bar, reads as one more.
    const std::size_t shown = read.columns.size() / 3;
    if (shape.columns.size() != shown && shape.columns.size() != shown + 1)
      throw std::runtime_error("the grid shows " + std::to_string(shape.columns.size()) + " columns, the list " +
                               std::to_string(shown));
    std::vector<std::string> args = {"--window", placeText(window), "--table",  placeText(shape.frame),
                                     "--numbers", std::to_string(shape.numbers), "--header", std::to_string(shape.header),
                                     "--row", std::to_string(shape.row), "--page", std::to_string(read.page),
                                     "--code", std::to_string(read.code), "--sql", read.sql};
    args.insert(args.end(), read.params.begin(), read.params.end());
    for (std::size_t c = 0; c < shown; ++c) {
      read.columns[3 * c + 1] += std::to_string(shape.columns[c]) + ":" + read.columns[3 * c + 2];
      args.insert(args.end(), {read.columns[3 * c], read.columns[3 * c + 1]});
    }
    std::vector<std::string> env = shop->place().environment({"BARELIST_ODBC=" + shop->odbc()});
    bench::Process bare(BARE_LIST, args, env, true);
    const std::string expected = firstCodes(read.page);
    auto bareRead = [&] {
      if (const std::string codes = bare.line(); codes != expected)
        throw std::runtime_error("the bare dialog read " + codes + ", not " + expected);
    };
    // Its first opening, untimed too.
    const Turn firstBare = opening(x, shape.frame, kBareMain, kBareList);
    bareRead();
    const Turn firstList = opening(x, shape.frame, kPicker, kList);
    if (!shots().empty()) {
      firstBare.shown.save(shots() + "/bare-" + backend + ".ppm");
      firstList.shown.save(shots() + "/grid-" + backend + ".ppm");
    }
    // The second opening of each, traced: each change of the grid's picture, and when.
    if (!shots().empty()) {
      opening(x, shape.frame, kPicker, kList, shots() + "/changes-grid-" + backend);
      opening(x, shape.frame, kBareMain, kBareList, shots() + "/changes-bare-" + backend);
      bareRead();
    }
    std::vector<double> first, bareFirst, changes, bareChanges;
    bench::compareTimed(
        state, name, {1.3, 0},
        [&] {
          Turn t = opening(x, shape.frame, kPicker, kList);
          if (!(t.shown == firstList.shown)) throw std::runtime_error("the list painted another grid than before");
          first.push_back(t.seen.first * 1e3);
          changes.push_back(t.seen.changes);
          return t.seen.last;
        },
        [&] {
          Turn t = opening(x, shape.frame, kBareMain, kBareList);
          bareRead();
          if (!(t.shown == firstBare.shown)) throw std::runtime_error("the bare dialog painted another grid than before");
          bareFirst.push_back(t.seen.first * 1e3);
          bareChanges.push_back(t.seen.changes);
          return t.seen.last;
        });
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
  for (db::Backend kind : backends)
    benchmark::RegisterBenchmark(kind == db::Backend::Postgres ? "ListPaint/Postgres" : "ListPaint/Sqlite",
                                 listBesideBareDialog, kind)
        ->Iterations(bench::env("LISTPAINT_TURNS").empty() ? kTurns : std::stoi(bench::env("LISTPAINT_TURNS")))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  bench::runBenchmarks();
  benchmark::Shutdown();
  bench::printGoals();
  return bench::exitStatus();
}
