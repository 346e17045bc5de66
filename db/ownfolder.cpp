#include "db/ownfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <signal.h>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>

namespace db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLock = "lock";
constexpr const char* kMaking = "lock.new";
// A folder without a lock file from an earlier version, which named no process, is taken
// for gone a day after its last change: a run that lasts longer read the copy in it long ago.
constexpr std::time_t kUnnamedAge = 24 * 60 * 60;

struct Registry {
  std::mutex mutex;
  std::vector<OwnFolder*> folders;
};

Registry& registry() {
  static Registry r;
  return r;
}

// A file descriptor closed as it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The names in a folder opened as `dir`, less "." and "..".
std::vector<std::string> namesIn(int dir) {
  std::vector<std::string> out;
  const int copy = ::dup(dir);
  if (copy < 0) return out;
  DIR* d = ::fdopendir(copy);
  if (!d) {
    ::close(copy);
    return out;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") out.push_back(name);
  }
  ::closedir(d);
  return out;
}

// Empties the folder `name` of `parent` (opened as `dir`) and removes it. Only its files go:
// a folder inside it, which none of ours holds, keeps it there.
bool removeFolder(int parent, const std::string& name, int dir) {
  for (const std::string& entry : namesIn(dir)) (void)::unlinkat(dir, entry.c_str(), 0);
  return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
}

// The process a folder's name gives after the prefix ("PREFIX-1234-XXXXXX"), or 0.
pid_t namedProcess(const std::string& rest) {
  const auto dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 10) return 0;
  if (!std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dash), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return static_cast<pid_t>(std::atol(rest.substr(0, dash).c_str()));
}

bool alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

OwnFolder::OwnFolder(fs::path path, int lock) : path_(std::move(path)), lock_(lock), owner_(::getpid()) {
  std::lock_guard guard(registry().mutex);
  registry().folders.push_back(this);
}

std::unique_ptr<OwnFolder> OwnFolder::make(const std::string& prefix, const std::vector<std::string>& places) {
  for (const std::string& place : places) {
    if (place.empty()) continue;
    std::string pattern = (fs::path(place) / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) continue;
    // Locked before anything else is in it, and put in place only once locked: a start that
    // looks meanwhile finds no lock file, and a process that lives. A program this one
    // starts does not inherit it.
    const fs::path making = fs::path(pattern) / kMaking;
    const int lock = ::open(making.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0 && ::rename(making.c_str(), (fs::path(pattern) / kLock).c_str()) == 0)
      return std::unique_ptr<OwnFolder>(new OwnFolder(pattern, lock));
    if (lock >= 0) ::close(lock);
    std::error_code ec;
    fs::remove_all(pattern, ec);
  }
  return nullptr;
}

OwnFolder::~OwnFolder() {
  remove();
  if (lock_ >= 0) ::close(lock_);
  std::lock_guard guard(registry().mutex);
  auto& all = registry().folders;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void OwnFolder::remove() {
  if (lock_ < 0 || owner_ != ::getpid()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  // Unlocked once it is gone, so that no sweep takes it for another's meanwhile.
  ::close(lock_);
  lock_ = -1;
}

void removeOwnFolders() {
  std::lock_guard guard(registry().mutex);
  for (OwnFolder* f : registry().folders) f->remove();
}

int removeDeadFolders(const std::string& prefix, const std::vector<std::string>& places) {
  int removed = 0;
  std::set<std::string> seen;
  const std::string start = prefix + "-";
  for (const std::string& place : places) {
    if (place.empty() || !seen.insert(place).second) continue;
    const Fd parent(::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) continue;
    for (const std::string& name : namesIn(parent.get())) {
      if (!name.starts_with(start)) continue;
      // Never through a link, and only this user's.
      const Fd dir(::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      struct stat st {};
      if (!dir || ::fstat(dir.get(), &st) != 0 || st.st_uid != ::geteuid()) continue;
      const Fd lock(::openat(dir.get(), kLock, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      if (lock) {
        // Held: its process lives. Taken: it is ours until it is gone.
        struct stat ls {};
        if (::fstat(lock.get(), &ls) != 0 || !S_ISREG(ls.st_mode) || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) continue;
      } else {
        if (errno != ENOENT) continue;
        // Being made (its process lives), or its process was ended before it was locked.
        if (const pid_t pid = namedProcess(name.substr(start.size()))) {
          if (alive(pid)) continue;
        } else if (std::time(nullptr) - st.st_mtime < kUnnamedAge) {
          continue;
        }
      }
      if (removeFolder(parent.get(), name, dir.get())) ++removed;
    }
  }
  return removed;
}

}  // namespace db
