// The program itself, offscreen, on a fresh embedded database: it starts, shows the label
// request screen (closed at once by QUORVEL_AUTOCLOSE) and ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// The program's exit status, or -1 when it did not exit (a signal ended it); its standard
// error goes to errorFile when one is named.
int runProgram(const std::vector<std::string>& extraEnv, std::vector<std::string> args = {QUORVEL_PROGRAM},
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
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh home for one run: its settings name the workstation.
class Home {
 public:
  Home() {
    char pattern[] = "/tmp/quorvel-program-XXXXXX";
    path_ = mkdtemp(pattern);
    std::filesystem::create_directories(path_ + "/config/quorvel");
    std::ofstream(path_ + "/config/quorvel/quorvel.conf") << "workstation = PRUEBA01\n";
  }
  ~Home() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::vector<std::string> env() const {
    return {"QT_QPA_PLATFORM=offscreen", "QUORVEL_AUTOCLOSE=1", "XDG_DATA_HOME=" + path_ + "/data",
            "XDG_CONFIG_HOME=" + path_ + "/config", "XDG_RUNTIME_DIR=" + path_};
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
// says so in Spanish and ends with status 1, instead of Qt's abort in English.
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
    std::vector<std::string> env = home.env();
    ASSERT_EQ(env[0].rfind("QT_QPA_PLATFORM=", 0), 0u);
    env[0] = "QT_QPA_PLATFORM=xcb";
    env.insert(env.end(), {"DISPLAY=" + c.display, "WAYLAND_DISPLAY="});
    const std::string errors = home.path() + "/errores.txt";
    EXPECT_EQ(runProgram(env, {QUORVEL_PROGRAM}, errors), 1);
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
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
