/*
 * Starts other programs from argument vectors and prepares files that belong to the user alone.
 * Both startDetached and runAndWait resolve argv[0] with findProgram and hand the path to spawn,
 * the one place where a child's environment, descriptors and signal state are built. They differ
 * in who collects the child: a background thread or the caller. The state they share is the atomic
 * count of successful starts. Failures come back as -1, false or an empty string, in some
 * functions with a Spanish message in `error`.
 */
#include "platform/launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "db/driverlogs.h"
#include "db/folders.h"

// POSIX leaves this declaration to the program; the array ends with a null pointer.
extern char** environ;

namespace platform {

std::string findProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  // With "/usr/bin:/bin" `a` takes the values 0 and 9, then 14, which is past the size of 13 and
  // ends the loop.
  for (std::size_t a = 0; a <= p.size();) {
    std::size_t b = p.find(':', a);
    if (b == std::string::npos) b = p.size();
    std::string dir = p.substr(a, b - a);
    // An empty entry, which a shell would read as the current folder, is skipped.
    if (!dir.empty()) {
      std::string full = dir + "/" + name;
      struct stat st{};
      // A folder can pass the X_OK test too (there it means permission to enter), hence the check
      // for a regular file.
      if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
        return full;
    }
    a = b + 1;
  }
  return {};
}

namespace {

// libpq (under psqlODBC) takes the password from PGPASSWORD, or from the file PGPASSFILE
// names: either would let a child's own libpq log in as us.
constexpr std::string_view kDriverPasswordVariables[] = {"PGPASSWORD", "PGPASSFILE"};

bool passwordVariable(std::string_view name) {
  if (name.starts_with("QUORVEL_") && name.ends_with("PASSWORD")) return true;
  return std::find(std::begin(kDriverPasswordVariables), std::end(kDriverPasswordVariables), name) !=
         std::end(kDriverPasswordVariables);
}

// What a started program inherits of us: the environment without a password variable, with
// the machine's ODBC drivers (not our copy of them, gone with us), standard input, output and
// error, and no other descriptor.
std::vector<std::string> childEnvironment() {
  const auto drivers = db::machineDriverVariables();
  // A variable named in `drivers` is left out of the copy and added again below with the machine's
  // value; one without a value is absent from the child.
  auto ours = [&](std::string_view name) {
    return std::any_of(drivers.begin(), drivers.end(), [&](const auto& d) { return d.first == name; });
  };
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    std::string_view v(*e);
    const std::string_view name = v.substr(0, v.find('='));
    if (!passwordVariable(name) && !ours(name)) out.emplace_back(v);
  }
  for (const auto& [name, value] : drivers)
    if (value) out.push_back(name + "=" + *value);
  return out;
}

// The result points into the strings themselves, so the vector must stay alive and unchanged until
// posix_spawn has returned. The closing null marks the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

std::atomic<unsigned long> started{0};

// Starts `program` with the arguments; -1 when it could not be started. Standard input
// comes from `stdinPath` when given; `detached` puts it in a session of its own.
pid_t spawn(const std::string& program, const std::vector<std::string>& argv, const char* stdinPath,
            bool detached) {
  // posix_spawn wants writable `char*` entries, hence the copy. The child sees argv[0] as the
  // caller wrote it, while the file executed is `program`.
  std::vector<std::string> args(argv.begin(), argv.end());
  std::vector<std::string> env = childEnvironment();
  std::vector<char*> argp = pointers(args), envp = pointers(env);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The actions run in the child in the order they are added: descriptor 0 is replaced first, then
  // everything from 3 up is closed.
  if (stdinPath) posix_spawn_file_actions_addopen(&fa, 0, stdinPath, O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A signal we ignore or block would reach the program ignored or blocked too.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (detached) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attr, flags);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &fa, &attr, argp.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  if (rc == 0) ++started;
  return rc == 0 ? pid : -1;
}

}  // namespace

unsigned long programsStarted() { return started.load(); }

bool startDetached(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty()) return error = "sin programa", false;
  std::string program = findProgram(argv[0]);
  if (program.empty()) return error = "no se encontró " + argv[0], false;
  // No input path is given, so the child keeps our own standard input.
  const pid_t pid = spawn(program, argv, nullptr, true);
  if (pid < 0) return error = "no se pudo iniciar " + argv[0], false;
  // Nobody waits for it; its end is collected so that it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

int runAndWait(const std::vector<std::string>& argv, int timeoutSeconds, const std::string& stdinPath) {
  if (argv.empty()) return -1;
  std::string program = findProgram(argv[0]);
  if (program.empty()) return -1;
  const pid_t pid = spawn(program, argv, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), false);
  if (pid < 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    // With a time-out this polls: WNOHANG gives 0 while the child runs, and the loop sleeps 20 ms
    // between looks. Without one, waitpid itself blocks.
    pid_t r = waitpid(pid, &status, timeoutSeconds > 0 ? WNOHANG : 0);
    if (r == pid) break;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Even a killed child must be collected, or it would stay behind as a zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A program ended by a signal has no exit status and also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool openWithDesktop(const std::string& path, std::string& error) {
  if (findProgram("xdg-open").empty()) return error = "no hay una aplicación para abrirlo", false;
  return startDetached({"xdg-open", path}, error);
}

std::vector<std::string> splitCommand(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  // `have` tells an empty quoted word from no word: `a "" b` gives three words, the second empty.
  // Quotes may open inside a word, so `--x="1 2"` is the single word `--x=1 2`. A backslash is an
  // ordinary character, and an unclosed quote runs to the end.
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
  // mkstemps writes the chosen name over the XXXXXX, so it needs a writable buffer, and it needs
  // the suffix length to find them.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  int fd = mkstemps(buf.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return {};
  close(fd);
  return std::string(buf.data());
}

bool preparePrivateFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return error = path + ": " + db::fileErrorText(errno), false;
  struct stat st{};
  // fchmod is reached only for a regular file of ours whose mode is not yet 0600, such as an old
  // 0644 one. A device like /dev/null or another owner's file counts as done.
  const bool narrowed = fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
                        (st.st_mode & 0777) == 0600 || fchmod(fd, 0600) == 0;
  if (!narrowed) error = path + ": " + db::fileErrorText(errno);
  close(fd);
  return narrowed;
}

}  // namespace platform
