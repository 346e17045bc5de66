#pragma once
// A folder of one process's own, for files that must not outlive it (the drivers' copy with
// their logs off): named PREFIX-PID-XXXXXX and holding a file "lock" that the process keeps
// locked (flock) while it lives, so that a later start can tell a folder whose process was
// killed from a live one, and remove it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace db {

class OwnFolder {
 public:
  // Made in the first of `places` that takes it (an empty place is passed over); none when
  // no place takes it.
  static std::unique_ptr<OwnFolder> make(const std::string& prefix, const std::vector<std::string>& places);
  // Removes it.
  ~OwnFolder();
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Removes it now, in the process that made it alone (a child forked from it must not); a
  // second call does nothing.
  void remove();

 private:
  OwnFolder(std::filesystem::path path, int lock);
  std::filesystem::path path_;
  int lock_ = -1;
  int owner_ = 0;
};

// Removes now every folder that this process made and that is still there: for a way out
// that runs no destructor (std::_Exit).
void removeOwnFolders();

// Removes the folders PREFIX-* in each of `places` that belong to no live process: of this
// user's own, never through a symbolic link, each whose lock nobody holds; one without a lock
// file, whose process is gone or, from an earlier version that named no process, whose last
// change is a day old. Returns how many it removed.
int removeDeadFolders(const std::string& prefix, const std::vector<std::string>& places);

}  // namespace db
