#include "platform/launcher.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include "db/folders.h"

extern char** environ;

namespace platform {

std::string findProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  for (std::size_t a = 0; a <= p.size();) {
    std::size_t b = p.find(':', a);
    if (b == std::string::npos) b = p.size();
    std::string dir = p.substr(a, b - a);
    if (!dir.empty()) {
      std::string full = dir + "/" + name;
      struct stat st{};
      if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
        return full;
    }
    a = b + 1;
  }
  return {};
}

namespace {

// QUORVEL_DB_PASSWORD, QUORVEL_MAIL_PASSWORD and the like stay with this process.
bool secretVariable(std::string_view entry) {
  std::string_view name = entry.substr(0, entry.find('='));
  return name.starts_with("QUORVEL_") && name.ends_with("PASSWORD");
}

// What a started program gets: an argument vector and our environment without its
// secrets, both ready before a fork (the child may only make system calls).
struct Launch {
  std::string program;  // absolute
  std::vector<std::string> environment;
  std::vector<char*> args, env;

  bool prepare(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty()) return error = "sin programa", false;
    program = findProgram(argv[0]);
    if (program.empty()) return error = "no se encontró " + argv[0], false;
    std::error_code ec;
    program = std::filesystem::absolute(program, ec).lexically_normal().string();
    for (char** e = environ; e && *e; ++e)
      if (!secretVariable(*e)) environment.emplace_back(*e);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    return true;
  }
};

// In a child between fork and exec: no descriptor of ours past the standard three reaches
// the program.
void closeOnExecFrom3() {
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  const long max = sysconf(_SC_OPEN_MAX);
  for (int fd = 3; fd < (max > 0 && max < 65536 ? max : 65536); ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

bool startDetached(const std::vector<std::string>& argv, std::string& error) {
  Launch launch;
  if (!launch.prepare(argv, error)) return false;
  // The exec's outcome comes back through a pipe that the exec closes.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return error = "no se pudo iniciar " + argv[0], false;
  pid_t child = fork();
  if (child == 0) {
    // Twice forked, so that the program is nobody's child here and leaves no zombie.
    setsid();
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    closeOnExecFrom3();
    execve(launch.program.c_str(), launch.args.data(), launch.env.data());
    int e = errno;
    (void)!write(report[1], &e, sizeof e);
    _exit(127);
  }
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    return error = "no se pudo iniciar " + argv[0], false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int e = 0;
  ssize_t n;
  while ((n = read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (n > 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return error = "no se pudo iniciar " + argv[0] + (n > 0 ? std::string(": ") + std::strerror(e) : ""), false;
  return true;
}

int runAndWait(const std::vector<std::string>& argv, int timeoutSeconds, const std::string& stdinPath) {
  Launch launch;
  std::string error;
  if (!launch.prepare(argv, error)) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, launch.program.c_str(), &fa, nullptr, launch.args.data(), launch.env.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, timeoutSeconds > 0 ? WNOHANG : 0);
    if (r == pid) break;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool openWithDesktop(const std::string& path, std::string& error) {
  if (findProgram("xdg-open").empty()) return error = "no hay una aplicación para abrirlo", false;
  return startDetached({"xdg-open", path}, error);
}

std::vector<std::string> splitCommand(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  bool have = false;
  char quote = 0;
  for (char c : s) {
    if (quote) {
      if (c == quote) quote = 0;
      else cur += c;
    } else if (c == '"' || c == '\'') {
      quote = c, have = true;
    } else if (c == ' ' || c == '\t') {
      if (have) out.push_back(cur), cur.clear(), have = false;
    } else {
      cur += c, have = true;
    }
  }
  if (have) out.push_back(cur);
  return out;
}

std::string cacheDir() { return db::userFolder(db::UserFolder::Cache, true) + "/"; }

std::string makeTempFile(const std::string& prefix, const std::string& suffix) {
  std::string templ = cacheDir() + prefix + "XXXXXX" + suffix;
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  int fd = mkstemps(buf.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return {};
  close(fd);
  return std::string(buf.data());
}

}  // namespace platform
