// The program itself, offscreen, on a fresh embedded database: it starts, shows the label
// request screen (closed at once by QUORVEL_AUTOCLOSE) and ends, and leaves nothing of its
// own behind, however it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/patience.h"

extern char** environ;

namespace {

// The program started, its standard error to errorFile when one is named; its process, or
// -1 when it could not be started.
pid_t startProgram(const std::vector<std::string>& extraEnv, std::vector<std::string> args = {QUORVEL_PROGRAM},
                   const std::string& errorFile = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string var = *e;
    bool replaced = false;
    for (const auto& x : extraEnv)
      if (var.substr(0, var.find('=') + 1) == x.substr(0, x.find('=') + 1)) replaced = true;
    if (!replaced) env.push_back(var);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// A started program's exit status, once it has ended; -1 when it did not exit (a signal
// ended it).
int waitProgram(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program's exit status, or -1 when it did not exit; its standard error goes to
// errorFile when one is named.
int runProgram(const std::vector<std::string>& extraEnv, std::vector<std::string> args = {QUORVEL_PROGRAM},
               const std::string& errorFile = {}) {
  return waitProgram(startProgram(extraEnv, std::move(args), errorFile));
}

// A fresh home for one run: its settings name the workstation. Its runtime folder is its own
// folder, and its machine's driver list (machineEnv) turns psqlODBC's own logs on, as
// Debian's does, so that the program makes its copy of the drivers there.
class Home {
 public:
  Home() {
    char pattern[] = "/tmp/quorvel-program-XXXXXX";
    path_ = mkdtemp(pattern);
    std::filesystem::create_directories(path_ + "/config/quorvel");
    std::ofstream(path_ + "/config/quorvel/quorvel.conf") << "workstation = PRUEBA01\n";
    std::filesystem::create_directories(path_ + "/etc");
    std::ofstream(path_ + "/etc/odbcinst.ini") << "[SQLite3]\nDriver=libsqlite3odbc.so\n\n"
                                                   "[PostgreSQL Unicode]\nDriver=psqlodbcw.so\nCommLog=1\n";
    std::ofstream(path_ + "/etc/odbc.ini") << "";
  }
  ~Home() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::vector<std::string> env() const {
    return {"QT_QPA_PLATFORM=offscreen", "QUORVEL_AUTOCLOSE=1", "XDG_DATA_HOME=" + path_ + "/data",
            "XDG_CONFIG_HOME=" + path_ + "/config", "XDG_RUNTIME_DIR=" + path_};
  }
  // env(), the drivers read from this home's machine folder.
  std::vector<std::string> machineEnv(bool autoClose = true) const {
    std::vector<std::string> out = env();
    if (!autoClose) out[1] = "QUORVEL_AUTOCLOSE=0";
    out.insert(out.end(), {"ODBCSYSINI=" + path_ + "/etc", "ODBCINSTINI=odbcinst.ini"});
    return out;
  }
  // The copies of the drivers in the runtime folder: of one process, or of all.
  std::vector<std::string> driverCopies(pid_t of = 0) const {
    const std::string prefix = "quorvel-odbc-" + (of ? std::to_string(of) + "-" : std::string());
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // A started program's copy of the drivers, once it is whole; empty when it is not there
  // within the tests' patience.
  std::string driverCopyOnceThere(pid_t of) const {
    for (auto until = std::chrono::steady_clock::now() + testsupport::kPatience; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(20)))
      for (const std::string& copy : driverCopies(of))
        if (std::filesystem::exists(path_ + "/" + copy + "/odbc.ini")) return copy;
    return {};
  }

 private:
  std::string path_;
};

TEST(Program, StartsOnAFreshDatabaseAndEndsWithTheLabelScreen) {
  Home home;
  EXPECT_EQ(runProgram(home.env()), 0);
  EXPECT_TRUE(std::filesystem::exists(home.path() + "/data/quorvel/quorvel.db"));
  // A second start finds the database there.
  EXPECT_EQ(runProgram(home.env()), 0);
}

// Started where no window system answers (no DISPLAY, or one nobody serves), the program
// says so in Spanish and ends with status 1, instead of Qt's abort in English: its one line,
// none of Qt's before it, and its copy of the drivers gone.
TEST(Program, WithoutADisplayItSaysSoAndEnds) {
  struct Case {
    std::string display, said;
  };
  const Case cases[] = {
      {"", "quorvel: no hay pantalla (DISPLAY no está definida): el programa necesita una sesión gráfica\n"},
      {":4711", "quorvel: no se puede abrir la pantalla :4711: el programa necesita una sesión gráfica\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    Home home;
    std::vector<std::string> env = home.machineEnv();
    ASSERT_EQ(env[0].rfind("QT_QPA_PLATFORM=", 0), 0u);
    env[0] = "QT_QPA_PLATFORM=xcb";
    env.insert(env.end(), {"DISPLAY=" + c.display, "WAYLAND_DISPLAY="});
    const std::string errors = home.path() + "/errores.txt";
    EXPECT_EQ(runProgram(env, {QUORVEL_PROGRAM}, errors), 1);
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(home.driverCopies(), std::vector<std::string>{});
  }
}

// A run killed outright leaves its copy of the drivers; the next start removes it, and keeps
// the copy of a program that still runs, which goes as that one ends with its session.
TEST(Program, AStartRemovesTheCopyOfTheDriversOfARunKilledAndKeepsALiveOnes) {
  Home home;
  ASSERT_EQ(runProgram(home.machineEnv()), 0) << "the database made first";
  ASSERT_EQ(home.driverCopies(), std::vector<std::string>{}) << "a run that ends leaves nothing";
  const pid_t killed = startProgram(home.machineEnv(false));
  ASSERT_GT(killed, 0);
  const std::string dead = home.driverCopyOnceThere(killed);
  ASSERT_FALSE(dead.empty());
  ::kill(killed, SIGKILL);
  EXPECT_EQ(waitProgram(killed), -1);
  ASSERT_EQ(home.driverCopies(), std::vector<std::string>{dead}) << "nothing ran at its kill";

  const pid_t live = startProgram(home.machineEnv(false));
  ASSERT_GT(live, 0);
  const std::string kept = home.driverCopyOnceThere(live);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(home.driverCopies(killed), std::vector<std::string>{}) << "the live program's start removed the dead copy";
  EXPECT_EQ(runProgram(home.machineEnv()), 0);
  EXPECT_EQ(home.driverCopies(), std::vector<std::string>{kept}) << "a start took the copy of a program that runs";

  ::kill(live, SIGTERM);
  EXPECT_EQ(waitProgram(live), 0);
  EXPECT_EQ(home.driverCopies(), std::vector<std::string>{}) << "the session's end left the copy";
}

// The try tool ends as the program does when its first screen closes: another screen in the
// label screen's place, or the label screen itself; a module that does not exist ends it
// with status 2.
TEST(Program, TheTryToolEndsWithItsFirstScreen) {
  const std::vector<std::pair<std::vector<std::string>, int>> runs = {
      {{QUORVEL_TRY, "uetiqven2"}, 0},
      {{QUORVEL_TRY, "torigen"}, 0},
      {{QUORVEL_TRY, "tprodmini", "1234567890"}, 0},
      {{QUORVEL_TRY, "tnoexiste"}, 2}};
  for (const auto& [run, status] : runs) {
    SCOPED_TRACE(run[1]);
    Home home;
    EXPECT_EQ(runProgram(home.env(), run), status);
  }
}

}  // namespace
