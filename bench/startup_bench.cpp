// The program's start to the label screen beside a bare Qt main window (bench/barewindow.cpp:
// maximised, with a wallpaper, a menu bar and a status bar, and over it a window of the label
// screen's widgets), each a process of its own, by turns, on the X display named by DISPLAY
// (an Xvfb server: `xvfb-run -a`), each ended once its last window is painted. The program
// runs on its embedded database (made by an untimed first start in a folder of its own) and
// closes each screen as soon as it is shown (QUORVEL_AUTOCLOSE=1), so that it ends once the
// label screen is up. `Empty` starts on the database as the first start made it;
// `Products1M` on one that holds what a user's holds: 1,000,000 products and 100,000
// suppliers, with the schema's indexes, filled after the first start and started on once
// before timing. Goal: 1.3x. STARTUP_RUNS=N runs N starts of each instead of 40.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/program.h"
#include "bench/ratio.h"
#include "bench/shop.h"
#include "db/connection.h"

namespace {

using bench::Place;

// Runs a program to its end with the environment the start-up needs; a failure ends the run.
void runToEnd(const char* program, const Place& place, bool autoclose) {
  bench::runToEnd(program, autoclose ? place.environment({"QUORVEL_AUTOCLOSE=1"}) : place.environment());
}

// What a user's database holds, in the program's own database once its first start made
// it; the schema's indexes are there already and are filled with the rows.
void fillAsAUsers(const Place& place) {
  db::Status status;
  auto c = db::Connection::open(db::embeddedSettings(place.database()), status);
  if (!c) throw std::runtime_error(db::errorText(status));
  bench::fillAsAUsers(*c, db::Backend::Sqlite);
}

// The places, made once for the whole run: each measurement of a case starts on the same one.
Place& place(bool large) {
  static std::unique_ptr<Place> made[2];
  auto& p = made[large];
  if (!p) {
    p = std::make_unique<Place>(large ? "startup-large" : "startup-empty");
    runToEnd(QUORVEL_PROGRAM, *p, true);  // the first start makes the database
    if (large) {
      fillAsAUsers(*p);
      runToEnd(QUORVEL_PROGRAM, *p, true);  // and one start on it, as every day's is not the first
      ::sync();  // the fill's writes on the disk, not going there while the starts are timed
    }
  }
  return *p;
}

// What a start leaves of the database it started on: the rows the case put there, the
// schema's stamp, and the file's size and last write.
struct Left {
  std::int64_t products = -1, suppliers = -1, stamp = -1;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written{};
  std::string text() const {
    return std::to_string(products) + " products, " + std::to_string(suppliers) + " suppliers, stamp " +
           std::to_string(stamp) + ", " + std::to_string(size) + " bytes";
  }
};
// Read on a connection of its own, closed before the file's size and last write are taken.
Left leftOf(const Place& place) {
  Left left;
  {
    db::Status status;
    auto c = db::Connection::open(db::embeddedSettings(place.database()), status);
    if (!c) throw std::runtime_error(db::errorText(status));
    auto count = [&](const char* name, const char* sql) {
      auto& s = c->declare({"BENCH", name}, db::Sql(sql), db::Write::No, {{}, {db::integer(18)}});
      if (!s.firstOnly().ok()) throw std::runtime_error(db::errorText(s.status()));
      return s.integer(1);
    };
    left.products = count("PRODUCTS", "SELECT COUNT(*) FROM PRODUC");
    left.suppliers = count("SUPPLIERS", "SELECT COUNT(*) FROM ACREED");
    left.stamp = count("STAMP", "PRAGMA user_version");
  }
  left.size = std::filesystem::file_size(place.database());
  left.written = std::filesystem::last_write_time(place.database());
  return left;
}

// After each start: it ended well (runToEnd), on the database the case made, which it read
// and left as it was: the same rows (1,000,000 products and 100,000 suppliers, or none), the
// same stamp (no completion of the schema again) and nothing written to the file.
bench::Check startLeftTheDatabase(const Place& place, bool large) {
  auto before = std::make_shared<Left>(leftOf(place));
  const std::int64_t products = large ? 1'000'000 : 0, suppliers = large ? 100'000 : 0;
  if (before->products != products || before->suppliers != suppliers)
    throw std::runtime_error("the case's database holds " + before->text());
  return [&place, before] {
    const auto size = std::filesystem::file_size(place.database());
    const auto written = std::filesystem::last_write_time(place.database());
    if (size != before->size || written != before->written)
      return std::string("the start wrote to its database: ") + std::to_string(size) + " bytes, not " +
             std::to_string(before->size) + (written != before->written ? ", written since" : "");
    const Left now = leftOf(place);
    const bool same = now.products == before->products && now.suppliers == before->suppliers &&
                      now.stamp == before->stamp;
    std::string wrong = same ? std::string() : "the start left " + now.text() + ", not " + before->text();
    *before = now;
    return wrong;
  };
}

bench::SetupAfter startBesideBareWindow(bool large) {
  return [large](benchmark::State&) -> bench::Works {
    if (!std::getenv("DISPLAY")) throw std::runtime_error("no DISPLAY: run under an X server (xvfb-run -a)");
    Place& p = place(large);
    runToEnd(BARE_WINDOW, p, false);
    return {[&p] { runToEnd(QUORVEL_PROGRAM, p, true); }, [&p] { runToEnd(BARE_WINDOW, p, false); }, {},
            startLeftTheDatabase(p, large)};
  };
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const int runs = bench::env("STARTUP_RUNS").empty() ? 40 : std::stoi(bench::env("STARTUP_RUNS"));
  bench::registerGoal("Startup/Empty", {1.3, 0}, startBesideBareWindow(false))->Iterations(runs);
  bench::registerGoal("Startup/Products1M", {1.3, 0}, startBesideBareWindow(true))->Iterations(runs);
  bench::runBenchmarks();
  benchmark::Shutdown();
  bench::printGoals();
  return bench::exitStatus();
}
