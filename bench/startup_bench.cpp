// The program's start to the label screen beside a bare Qt main window (bench/barewindow.cpp:
// a gradient wallpaper and a label), each a process of its own, by turns, on the X display
// named by DISPLAY (an Xvfb server: `xvfb-run -a`), each ended once its window is painted.
// The program runs on its embedded database (made by an untimed first start in a folder of
// its own) and closes each screen as soon as it is shown (QUORVEL_AUTOCLOSE=1), so that it
// ends once the label screen is up. Goal: 1.5x.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ratio.h"

extern char** environ;

namespace {

// A folder of its own for the program's data and settings, and an ODBC configuration without
// data sources, so that no server the machine knows is used.
struct Place {
  Place() {
    dir = std::filesystem::temp_directory_path() / ("quorvel-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "odbc.ini") << "\n";
  }
  ~Place() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

Place& place() {
  static Place p;
  return p;
}

// Runs a program to its end with the environment the start-up needs; a failure ends the run.
void runToEnd(const char* program, bool autoclose) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    for (const char* drop : {"QT_QPA_PLATFORM=", "ODBCINI=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "QUORVEL_"})
      if (v.rfind(drop, 0) == 0) v.clear();
    if (!v.empty()) env.push_back(v);
  }
  const auto& dir = place().dir;
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("ODBCINI=" + (dir / "odbc.ini").string());
  env.push_back("XDG_DATA_HOME=" + (dir / "data").string());
  env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
  if (autoclose) env.push_back("QUORVEL_AUTOCLOSE=1");
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program, &quiet, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (failed) throw std::runtime_error(std::string("cannot start ") + program);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string(program) + " did not end well");
}

std::pair<bench::Work, bench::Work> startBesideBareWindow(benchmark::State&) {
  if (!std::getenv("DISPLAY")) throw std::runtime_error("no DISPLAY: run under an X server (xvfb-run -a)");
  runToEnd(QUORVEL_PROGRAM, true);  // the first start makes the database
  runToEnd(BARE_WINDOW, false);
  return {[] { runToEnd(QUORVEL_PROGRAM, true); }, [] { runToEnd(BARE_WINDOW, false); }};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::registerGoal("Startup", {1.5, 0}, startBesideBareWindow)->Iterations(40);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::printGoals();
  return 0;
}
