#pragma once
// What the list benchmarks that run the program itself share: its windows' titles, the lists
// they time and the rows their statements read, the database the program runs on and the
// state of its statistics, the routes a user takes by keys to a list's first page, and the
// grid that page is painted in, read off the screen.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/benchdb.h"
#include "bench/program.h"
#include "bench/rawodbc.h"
#include "bench/shop.h"
#include "bench/statistics.h"
#include "bench/xscreen.h"
#include "db/connection.h"
#include "db/schema.h"
#include "frame/services/services.h"
#include "products/selection/register.h"
#include "runtime/call.h"
#include "runtime/screen.h"
#include "screens/picklist/picklist.h"
#include "suppliers/register.h"

namespace listpaint {

using bench::Rect;

constexpr const char* kLabels = "Etiquetas para Ventas";
constexpr const char* kHandMade = "Lista para Etiquetas";
constexpr const char* kPicker = "Seleccionar Productos";
constexpr const char* kList = "Selecc.Producto x Código";
constexpr const char* kSuppliers = "Seleccionar Acreedores";
constexpr const char* kBareMain = "Bare";
constexpr int kTurns = 10;
constexpr int kOpenings = 3;  // of each process: the first cold, the others warm

inline std::string shots() { return bench::env("LISTPAINT_SHOTS"); }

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
inline GridShape gridOf(const bench::Picture& p, const Rect& at) {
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


// A list a case times: its module, its window, how its first page is reached, and the
// statements written by hand that read that page (their columns `columns`, by name).
struct ListCase {
  std::string name;                  // "Products"
  const char* module;                // "wselprd2"
  const char* title;                 // its window
  bool later = false;                // read when the focus enters its grid, not as it opens
  std::vector<std::string> columns;  // the hand-written statements' columns, the code first
};

inline const ListCase& productList() {
  static const ListCase c{"Products", "wselprd2", kList, false,
                          {"Cod_prod", "ProdCodAlt", "Des_prod", "Des_medida", "DSTK_COD_P"}};
  return c;
}
inline const ListCase& supplierList() {
  static const ListCase c{"Suppliers", "wselacre", kSuppliers, true, {"Nro_acreed", "Nom_acreed", "Ruc_acreed"}};
  return c;
}


// The list's statement as declared and the values it is sent when nothing is typed, its
// first chunk, and the grid's shown columns.
struct ListRead {
  std::string declared;
  std::vector<bench::BareRead::Param> values;
  int page = 0, code = 0;  // rows of a page; the declared statement's column of the code (from 1)
  struct Shown {
    std::string caption;
    int column = 0;  // of the hand-written statements (from 1); 0: none (the letters)
  };
  std::vector<Shown> shown;
};

inline ListRead listRead(const ListCase& c) {
  static bool registered = false;
  if (!registered) {
    frame::registerServices();
    products::registerSelectionModules();
    suppliers::registerWselacre();
    registered = true;
  }
  auto screen = runtime::makeScreen(c.module);
  const auto& list = dynamic_cast<const screens::PickList&>(*screen);
  ListRead r;
  r.page = list.pageRows();
  r.declared = list.spec().sql + " LIMIT " + std::to_string(2 * r.page);
  auto width = [](const char* table, const char* column) { return db::schema().table(table)->column(column)->spec.width; };
  if (&c == &productList()) {
    // The code from 0, the alternate from blank, any name, the sales attribute, every family.
    r.values = {std::int64_t{0}, std::string(15, ' '), screens::likePattern("", 40)};
    for (int i = 0; i < 5; ++i) r.values.emplace_back(std::string("V"));
    r.values.insert(r.values.end(), {std::int64_t{0}, std::int64_t{0}});
  } else {
    r.values = {std::int64_t{0}, screens::likePattern("", width("ACREED", "Nom_acreed")),
                screens::likePattern("", width("ACREED", "Ruc_acreed"))};
  }
  const auto& columns = list.spec().columns;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == c.columns.front()) r.code = static_cast<int>(i) + 1;
  if (r.code == 0) throw std::runtime_error(std::string(c.module) + " reads no " + c.columns.front());
  for (const auto& g : list.spec().grid) {
    if (g.hidden) continue;
    const auto at = std::find(c.columns.begin(), c.columns.end(), g.column);
    if (!g.column.empty() && at == c.columns.end()) throw std::runtime_error("no hand-written column " + g.column);
    r.shown.push_back({g.caption, g.column.empty() ? 0 : static_cast<int>(at - c.columns.begin()) + 1});
  }
  return r;
}

inline std::string placeText(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," + std::to_string(r.height);
}

inline std::string trimmed(const char* text) {
  std::string t = text;
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The codes a statement reads, up to a page, through the bare driver.
inline std::string codesOf(bench::BareRead& read, int code, int page) {
  bench::check(SQLExecute(read.handle()), SQL_HANDLE_STMT, read.handle(), "execute");
  std::string codes;
  for (int n = 0; n < page && SQL_SUCCEEDED(SQLFetch(read.handle())); ++n)
    codes += (n ? " " : "") + trimmed(read.text(code));
  SQLFreeStmt(read.handle(), SQL_CLOSE);
  return codes;
}

// What a shop's database is filled with: its suppliers and their names (an expression over
// the series column i; none: the shop's own), and whether the server's upkeep is kept off its
// large tables from the start, so that they stay unvacuumed until a state asks for a VACUUM.
struct ShopFill {
  long suppliers = bench::kShopSuppliers;
  std::string supplierNames;
  std::string supplierLater = "Nro_acreed > 50000";  // the suppliers stale statistics miss
  bool upkeepOff = false;
};

// One backend's database, the program's place on it (`name`: its folder and schema), and the
// state of its statistics and of its large tables' visibility.
class Shop {
 public:
  explicit Shop(db::Backend kind, const std::string& name = "listpaint", ShopFill fill = {})
      : kind_(kind), name_(name), fill_(std::move(fill)), place_(kind == db::Backend::Postgres ? name + "-pg" : name) {
    if (kind == db::Backend::Sqlite) {
      runToEnd(true);  // the first start makes the database
      db_ = std::make_unique<bench::BenchDatabase>(kind, name, db::schema(), place_.database());
      this->fill();
      odbc_ = db::embeddedSettings(place_.database()).connectionString;
    } else {
      makeServerSchema();
    }
    runToEnd(true);  // a start on it, as every day's is not the first
    ::sync();
    // The fill leaves a server's statistics fresh, and the embedded file without any.
    planted_ = kind == db::Backend::Postgres ? bench::Statistics::Fresh : bench::Statistics::None;
  }
  const bench::Place& place() const { return place_; }
  bench::BenchDatabase& db() { return *db_; }
  // The program's environment, and how the bare dialog connects (it may hold a password).
  std::vector<std::string> environment(bool autoclose = false) const {
    std::vector<std::string> env = place_.environment({"LANG=C.UTF-8"});
    if (autoclose) env.push_back("QUORVEL_AUTOCLOSE=1");
    if (kind_ == db::Backend::Postgres) env.push_back("QUORVEL_DB_PASSWORD=" + bench::env("QUORVEL_TEST_PG_PASSWORD"));
    return env;
  }
  const std::string& odbc() const { return odbc_; }
  // The statistics of the tables the lists read as a state has them: the small tables' and
  // the suppliers', and in the stale and fresh states the products' too (a server keeps
  // those, which the fill made); then, when the state names it, the suppliers' and products'
  // visibility (a table made again is unvacuumed, stale statistics are planted with a VACUUM).
  void plant(const bench::TableState& state) {
    if (state.statistics != planted_) {
      std::vector<bench::Planted> tables = {{"FAMILI", "Cod_famili <= 10"}, {"SUBFAM", "Cod_famili <= 10"},
                                            {"MEDIDA", "Cod_medida = 1"},
                                            {"ACREED", fill_.supplierLater}};
      if (state.statistics != bench::Statistics::None) tables.push_back({"PRODUC", "Cod_prod > 500000"});
      bench::plantStatistics(*db_, state.statistics, tables);
      if (state.statistics == bench::Statistics::None) vacuumedSuppliers_ = false;
      if (state.statistics == bench::Statistics::Stale && kind_ == db::Backend::Postgres)
        vacuumedSuppliers_ = vacuumedProducts_ = true;
      planted_ = state.statistics;
      runToEnd(true);  // the start that completes a file whose tables were made again
    }
    bench::plantVisibility(*db_, "ACREED", state.visibility, vacuumedSuppliers_);
    bench::plantVisibility(*db_, "PRODUC", state.visibility, vacuumedProducts_);
  }

 private:
  void runToEnd(bool autoclose) { bench::runToEnd(QUORVEL_PROGRAM, environment(autoclose)); }
  void fill() {
    if (fill_.upkeepOff && kind_ == db::Backend::Postgres)
      for (const char* table : {"ACREED", "PRODUC"}) db_->run(std::string("ALTER TABLE ") + table + " SET (autovacuum_enabled = false)");
    bench::fillAsAUsers(db_->conn(), kind_, fill_.suppliers, fill_.supplierNames);
  }
  // A schema of its own on the tests' server, registered by the init tool and filled; the
  // data source `norv2` of the place is the tests' one with that schema first in its path.
  void makeServerSchema() {
    db_ = std::make_unique<bench::BenchDatabase>(kind_, name_);
    const db::ConnectionSettings& server = db_->settings();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    bench::runToEnd(QUORVEL_DBINIT, env,
                    {"--dsn", server.dataSource, "--user", server.user, "--password-env", "QUORVEL_TEST_PG_PASSWORD",
                     "--schema", db_->schemaName()});
    fill();
    // The tests' data source, as the tests' ODBC configuration names it, under the program's name.
    std::ifstream tests(bench::env("ODBCINI"));
    std::ostringstream source;
    bool in = false;
    for (std::string line; std::getline(tests, line);) {
      if (line.starts_with("[")) in = line == "[" + server.dataSource + "]";
      else if (in && !line.empty()) source << line << "\n";
    }
    if (source.str().empty()) throw std::runtime_error("no data source " + server.dataSource + " in ODBCINI");
    std::ofstream(place_.odbcIni()) << "[norv2]\n" << source.str() << "ConnSettings=SET search_path TO "
                                    << db_->schemaName() << ", public\n";
    std::ofstream(place_.settings()) << "user=" << server.user << "\n";
    odbc_ = "DSN=norv2;UID=" + server.user + ";PWD=" + server.password + ";";
  }

  db::Backend kind_;
  std::string name_;
  ShopFill fill_;
  bench::Place place_;
  std::unique_ptr<bench::BenchDatabase> db_;
  std::string odbc_;
  bench::Statistics planted_;
  bool vacuumedSuppliers_ = false, vacuumedProducts_ = false;
};

// A window brought to the front with the keyboard, as a click on it would, and what it does
// then left to end.
inline void focus(bench::XScreen& x, const std::string& title) {
  x.awaitWindow(title);
  x.focus(title);
  bench::RegionWatch all(x, x.screen());
  bench::awaitStill(all, 0.3);
}

// Presses a key (or several, apart by spaces, one after the other) and lets the screen come
// to rest.
inline void press(bench::XScreen& x, const std::string& keys) {
  std::istringstream chords(keys);
  for (std::string key; chords >> key;) x.key(key);
  bench::RegionWatch all(x, x.screen());
  bench::awaitStill(all, 0.3);
}

// The program up on the picker, from its label screen, as a user gets there by keys.
inline std::unique_ptr<bench::Process> programOnPicker(bench::XScreen& x, const Shop& shop) {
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

// How a list's first page comes: the window that has the keyboard, the keys there that open
// the list's window before the timed one (none: the timed key opens it), the keys in the
// list's window before it, the timed key, and the list's window.
struct Route {
  const char* from;
  std::vector<std::string> opening;
  std::vector<std::string> within;
  std::string key;
  const char* opened;
};

inline Route programRoute(const ListCase& c) {
  if (c.later) return {kPicker, {"F4"}, {"Tab", "Tab"}, "Tab", c.title};  // from "Proveedor ="
  return {kPicker, {}, {}, "alt+c", c.title};
}

// The keys that type a text, one after the other ("%XUMPI": shift+percent shift+x ...).
inline std::string typedKeys(const std::string& text) {
  std::string keys;
  for (char ch : text) {
    std::string key = ch == '%' ? "shift+percent" : ch == ' ' ? "space" : std::string(1, ch);
    if (ch >= 'A' && ch <= 'Z') key = std::string("shift+") + static_cast<char>(ch - 'A' + 'a');
    keys += (keys.empty() ? "" : " ") + key;
  }
  return keys;
}

// The program's route with a name typed into the list's name filter (none: left empty): for
// the supplier list, into "Nombre ::", the first filter of the list F4 opens; for the product
// list, into the picker's "Nombre ::" (where its keyboard stays), its text taken away first.
inline Route filteredRoute(const ListCase& c, const std::string& typed) {
  Route r = programRoute(c);
  if (c.later) {
    r.within = {(typed.empty() ? "" : typedKeys(typed) + " ") + "Tab Tab"};
  } else {
    r.within.push_back("Home shift+End BackSpace" + (typed.empty() ? "" : " " + typedKeys(typed)));
  }
  return r;
}

// What the program does once up on the picker before its list's first opening: for the
// supplier list, the keyboard taken to "Proveedor =", whose F4 opens it.
inline void beforeOpenings(bench::XScreen& x, const ListCase& c) {
  if (!c.later) return;
  focus(x, kPicker);
  for (int i = 0; i < 4; ++i) press(x, "Tab");
}

// The route up to its timed key, untimed.
inline void upToKey(bench::XScreen& x, const Route& r) {
  focus(x, r.from);
  for (const auto& k : r.opening) press(x, k);
  if (!r.opening.empty()) focus(x, r.opened);
  for (const auto& k : r.within) press(x, k);
}

// Closes the list's window again (untimed).
inline void closeList(bench::XScreen& x, const Route& r) {
  if (!x.window(r.opened)) throw std::runtime_error(std::string("no window \"") + r.opened + "\" after the key");
  x.key("Escape");
  x.awaitGone(r.opened);
}

struct Turn {
  bench::Changes seen;
  bench::Picture shown;
};

// One opening: the route to its key, the key with the whole screen watched (every window the
// program draws at the opening: the list's, the status bar under it, the window it covers),
// the grid read once the screen has come to rest, the window closed again; `trace`, when
// given, names the pictures of the screen at each change.
inline Turn opening(bench::XScreen& x, const Rect& grid, const Route& r, const std::string& trace = {}) {
  upToKey(x, r);
  bench::RegionWatch watch(x, x.screen());
  Turn t;
  std::vector<std::pair<double, bench::Picture>> seen;
  try {
    t.seen = bench::watchAfterKey(x, watch, r.key, [&](double at, const bench::Picture& p) {
      if (!trace.empty()) seen.emplace_back(at, p);
    });
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(r.from) + ": " + e.what());
  }
  bench::RegionWatch shown(x, grid);
  shown.read();
  t.shown = shown.picture();
  for (std::size_t i = 0; i < seen.size(); ++i) {
    char file[64];
    std::snprintf(file, sizeof file, "-%zu-%.1fms.ppm", i + 1, seen[i].first * 1e3);
    seen[i].second.save(trace + file);
  }
  closeList(x, r);
  return t;
}

// The list's grid as the program shows it, read off an untimed first opening in a process of
// its own: its window's place, its shape and its picture.
struct Probe {
  Rect window;
  GridShape shape;
  bench::Picture grid;
};

// The probe's opening in a program up on the picker, its moves before the openings made.
inline Probe probeOpened(bench::XScreen& x, const ListCase& c, const std::string& backend) {
  const Route r = programRoute(c);
  upToKey(x, r);
  press(x, r.key);
  Probe p;
  p.window = x.awaitWindow(r.opened);
  bench::RegionWatch whole(x, p.window);
  whole.read();
  if (!shots().empty()) whole.picture().save(shots() + "/list-" + c.name + "-" + backend + ".ppm");
  p.shape = gridOf(whole.picture(), p.window);
  bench::RegionWatch grid(x, p.shape.frame);
  grid.read();
  p.grid = grid.picture();
  closeList(x, r);
  return p;
}

inline Probe probe(bench::XScreen& x, const Shop& shop, const ListCase& c, const std::string& backend) {
  auto program = programOnPicker(x, shop);
  beforeOpenings(x, c);
  const Probe p = probeOpened(x, c, backend);
  program.reset();
  x.awaitGone(kLabels);
  return p;
}

// The cases of a list's first page with a name typed, beside it with nothing typed
// (bench/listpaint_filters.cpp): `turns` of each.
void registerFilterCases(int turns);

}  // namespace listpaint
