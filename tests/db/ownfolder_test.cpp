// A process's own folder: locked while the process lives, gone when it ends, and removed by a
// later start only when its process is gone.
#include "db/ownfolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class OwnFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvel-ownfolder-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir_;
};

// A process that has ended, and whose number no other holds yet.
pid_t goneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST_F(OwnFolderTest, IsNamedByItsProcessLockedWhileItLivesAndGoneAtItsEnd) {
  auto folder = db::OwnFolder::make("quorvel-prueba", {"", (dir_ / "missing").string(), dir_.string()});
  ASSERT_TRUE(folder) << "the first place that takes it";
  const std::string name = folder->path().filename().string();
  EXPECT_EQ(folder->path().parent_path(), dir_);
  EXPECT_EQ(name.rfind("quorvel-prueba-" + std::to_string(::getpid()) + "-", 0), 0u) << name;
  EXPECT_TRUE(fs::exists(folder->path() / "lock"));
  EXPECT_FALSE(fs::exists(folder->path() / "lock.new")) << "put in place once locked";
  struct stat st {};
  ASSERT_EQ(::stat(folder->path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::ofstream(folder->path() / "odbc.ini") << "[x]\n";
  EXPECT_EQ(db::removeDeadFolders("quorvel-prueba", {dir_.string()}), 0) << "its process lives";
  EXPECT_TRUE(fs::exists(folder->path() / "odbc.ini"));

  // A child forked from the process that made it ends without taking it away.
  const pid_t child = ::fork();
  if (child == 0) {
    folder.reset();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(fs::exists(folder->path() / "odbc.ini"));

  folder.reset();
  EXPECT_EQ(names(), std::vector<std::string>{});
}

// A process that ends without its destructors (std::_Exit) removes its folders first; those
// of the process it was forked from stay.
TEST_F(OwnFolderTest, AWayOutWithoutDestructorsRemovesItsFoldersFirst) {
  auto parents = db::OwnFolder::make("quorvel-prueba", {dir_.string()});
  ASSERT_TRUE(parents);
  const pid_t child = ::fork();
  if (child == 0) {
    auto own = db::OwnFolder::make("quorvel-prueba", {dir_.string()});
    if (own) std::ofstream(own->path() / "odbcinst.ini") << "[x]\n";
    db::removeOwnFolders();
    std::_Exit(own ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(names(), std::vector<std::string>{parents->path().filename().string()});
  EXPECT_TRUE(fs::exists(parents->path() / "lock"));
}

// What a start removes of the folders in its places, and what it keeps.
TEST_F(OwnFolderTest, AStartRemovesOnlyTheFoldersOfProcessesGone) {
  const std::string prefix = "quorvel-prueba";
  auto live = db::OwnFolder::make(prefix, {dir_.string()});
  ASSERT_TRUE(live);
  const std::string held = live->path().filename().string();
  auto folder = [&](const std::string& name, bool lock) {
    fs::create_directory(dir_ / name);
    std::ofstream(dir_ / name / "odbcinst.ini") << "[x]\n";
    if (lock) std::ofstream(dir_ / name / "lock") << "";
    return name;
  };
  const std::string unlocked = folder(prefix + "-" + std::to_string(::getpid()) + "-Ab12Cd", true);
  const std::string gone = folder(prefix + "-" + std::to_string(goneProcess()) + "-Ef34Gh", false);
  // As a start finds one being made: its lock file not yet in place, its process alive.
  const std::string beingMade = folder(prefix + "-" + std::to_string(::getpid()) + "-Ij56Kl", false);
  std::ofstream(dir_ / beingMade / "lock.new") << "";
  const std::string earlierOld = folder(prefix + "-Mn78Op", false);
  const std::string earlierNew = folder(prefix + "-Qr90St", false);
  const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(25);
  fs::last_write_time(dir_ / earlierOld, dayAgo);
  // Never followed: a link of the prefix to a folder elsewhere, whose files stay.
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directory(elsewhere);
  std::ofstream(elsewhere / "datos.txt") << "x";
  fs::last_write_time(elsewhere, dayAgo);
  const std::string link = prefix + "-Uv12Wx";
  fs::create_directory_symlink(elsewhere, dir_ / link);
  const std::string file = prefix + "-Yz34Ab";
  std::ofstream(dir_ / file) << "";
  const std::string other = folder("quorvel-otro-" + std::to_string(goneProcess()) + "-Cd56Ef", false);

  EXPECT_EQ(db::removeDeadFolders(prefix, {dir_.string(), dir_.string(), ""}), 3);
  std::vector<std::string> kept = {held, beingMade, earlierNew, link, file, other, "elsewhere"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names(), kept) << "removed: " << unlocked << ", " << gone << ", " << earlierOld;
  EXPECT_TRUE(fs::exists(elsewhere / "datos.txt"));
  EXPECT_TRUE(fs::exists(live->path() / "lock"));
}

}  // namespace
