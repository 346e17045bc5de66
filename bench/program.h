#pragma once
// The program (and the bare programs set beside it) run as processes of their own on the X
// display, each in a folder of its own for its data and settings, as a user starts it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// A folder of its own for the program's data and settings, with an ODBC configuration of its
// own (without data sources unless given one), so that no server the machine knows is used.
struct Place {
  explicit Place(const std::string& name) {
    dir = std::filesystem::temp_directory_path() / ("quorvel-" + name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "config" / "quorvel");
    std::ofstream(odbcIni()) << "\n";
  }
  ~Place() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;
  // Where the program keeps its embedded database under XDG_DATA_HOME.
  std::string database() const { return (dir / "data" / "quorvel" / "quorvel.db").string(); }
  std::string odbcIni() const { return (dir / "odbc.ini").string(); }
  std::filesystem::path settings() const { return dir / "config" / "quorvel" / "quorvel.conf"; }
  // The environment a program gets there: this one's, less what would point it elsewhere,
  // with the place's folders and ODBC configuration, on X, and `extra`.
  std::vector<std::string> environment(std::initializer_list<std::string> extra = {}) const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      for (const char* drop : {"QT_QPA_PLATFORM=", "ODBCINI=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "QUORVEL_"})
        if (v.rfind(drop, 0) == 0) v.clear();
      if (!v.empty()) env.push_back(v);
    }
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("ODBCINI=" + odbcIni());
    env.push_back("XDG_DATA_HOME=" + (dir / "data").string());
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }
  std::filesystem::path dir;
};

// A program started with its arguments and environment, its output thrown away or read line
// by line; ended (SIGTERM) when dropped, if it still runs.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env,
          bool readOutput = false) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> a, e;
    for (auto& v : argv) a.push_back(v.data());
    a.push_back(nullptr);
    for (auto& v : env) e.push_back(v.data());
    e.push_back(nullptr);
    int out[2] = {-1, -1};
    if (readOutput && pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for " + program);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (readOutput)
      posix_spawn_file_actions_adddup2(&files, out[1], 1);
    else
      posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&pid_, program.c_str(), &files, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&files);
    if (readOutput) {
      close(out[1]);
      out_ = out[0];
    }
    if (failed) {
      pid_ = 0;
      throw std::runtime_error("cannot start " + program);
    }
  }
  ~Process() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Its exit status once it has ended (-1: ended by a signal).
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  // The next line it wrote, waiting up to `seconds` for it.
  std::string line(double seconds = 10) {
    for (;;) {
      if (auto end = buffer_.find('\n'); end != std::string::npos) {
        std::string l = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return l;
      }
      pollfd p{out_, POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(seconds * 1000));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) throw std::runtime_error("no line came from the program");
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error("the program's output ended");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  pid_t pid_ = 0;
  int out_ = -1;
  std::string buffer_;
};

// Runs a program to its end; any end but a clean one fails the run.
inline void runToEnd(const std::string& program, std::vector<std::string> env, const std::vector<std::string>& args = {}) {
  Process p(program, args, std::move(env));
  if (p.wait() != 0) throw std::runtime_error(program + " did not end well");
}

}  // namespace bench
