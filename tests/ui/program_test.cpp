// The program itself, offscreen, on a fresh embedded database: it starts, shows the label
// request screen (closed at once by QUORVEL_AUTOCLOSE) and ends.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

int runProgram(const std::vector<std::string>& extraEnv) {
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
  std::string program = QUORVEL_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, StartsOnAFreshDatabaseAndEndsWithTheLabelScreen) {
  char pattern[] = "/tmp/quorvel-program-XXXXXX";
  std::string home = mkdtemp(pattern);
  std::filesystem::create_directories(home + "/config/quorvel");
  std::ofstream(home + "/config/quorvel/quorvel.conf") << "workstation = PRUEBA01\n";
  const std::vector<std::string> env = {
      "QT_QPA_PLATFORM=offscreen", "QUORVEL_AUTOCLOSE=1", "XDG_DATA_HOME=" + home + "/data",
      "XDG_CONFIG_HOME=" + home + "/config", "XDG_RUNTIME_DIR=" + home};
  EXPECT_EQ(runProgram(env), 0);
  EXPECT_TRUE(std::filesystem::exists(home + "/data/quorvel/quorvel.db"));
  // A second start finds the database there.
  EXPECT_EQ(runProgram(env), 0);
  std::filesystem::remove_all(home);
}

}  // namespace
