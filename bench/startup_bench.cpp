// The program's start to the label screen beside a bare Qt main window (bench/barewindow.cpp:
// a gradient wallpaper and a label), each a process of its own, by turns, on the X display
// named by DISPLAY (an Xvfb server: `xvfb-run -a`), each ended once its window is painted.
// The program runs on its embedded database (made by an untimed first start in a folder of
// its own) and closes each screen as soon as it is shown (QUORVEL_AUTOCLOSE=1), so that it
// ends once the label screen is up. `Empty` starts on the database as the first start made
// it; `Products1M` on one that holds what a user's holds: 1,000,000 products and 100,000
// suppliers, with the schema's indexes, filled after the first start and started on once
// before timing. Goal: 1.4x.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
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

bench::Setup startBesideBareWindow(bool large) {
  return [large](benchmark::State&) -> std::pair<bench::Work, bench::Work> {
    if (!std::getenv("DISPLAY")) throw std::runtime_error("no DISPLAY: run under an X server (xvfb-run -a)");
    Place& p = place(large);
    runToEnd(BARE_WINDOW, p, false);
    return {[&p] { runToEnd(QUORVEL_PROGRAM, p, true); }, [&p] { runToEnd(BARE_WINDOW, p, false); }};
  };
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::registerGoal("Startup/Empty", {1.4, 0}, startBesideBareWindow(false))->Iterations(40);
  bench::registerGoal("Startup/Products1M", {1.4, 0}, startBesideBareWindow(true))->Iterations(40);
  bench::runBenchmarks();
  benchmark::Shutdown();
  bench::printGoals();
  return bench::exitStatus();
}
