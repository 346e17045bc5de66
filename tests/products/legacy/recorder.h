#pragma once
// A batch file of the tests' own that records what it was started with, in three lines: its
// arguments each between brackets, the descriptors above 2 it found open (but its own
// script's) and the names of the password variables of its environment (QUORVEL_*PASSWORD
// and the database driver's PGPASSWORD and PGPASSFILE). The program of that
// name is given its path as its setting while the recorder lives.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "frame/library/settings.h"
#include "tests/support/childprograms.h"

namespace legacytest {

class Recorder {
 public:
  explicit Recorder(const std::string& name) : name_(name) {
    dir_ = std::filesystem::temp_directory_path() /
           ("quorvel-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(dir_);
    script_ = dir_ / (name + ".sh");
    out_ = dir_ / "started";
    // Gathered first and written once: a redirection of the shell's own would open
    // descriptors of its own while the list is taken.
    std::ofstream(script_) << "#!/bin/sh\n"
                              "self=$(readlink -f \"$0\")\n"
                              "fds=''\n"
                              "for fd in /proc/$$/fd/*; do\n"
                              "  n=${fd##*/}; [ \"$n\" -gt 2 ] || continue\n"
                              // The listing's own descriptor is closed again once it is read.
                              "  [ -e \"$fd\" ] || continue\n"
                              "  t=$(readlink \"$fd\"); [ \"$t\" = \"$self\" ] && continue\n"
                              "  fds=\"$fds fd $n $t\"\n"
                              "done\n"
                              "args=''\n"
                              "for a in \"$@\"; do args=\"$args[$a]\"; done\n"
                              "vars=$(env | grep -E '^(QUORVEL_[A-Z_]*PASSWORD|PGPASSWORD|PGPASSFILE)=' | sed 's/=.*//' | tr '\\n' ' ')\n"
                              "printf '%s\\n%s\\n%s\\n' \"$args\" \"$fds\" \"$vars\" > \"" +
                                  (dir_ / "writing").string() + "\"\n"
                              "mv \"" + (dir_ / "writing").string() + "\" \"" + out_.string() + "\"\n";
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
    frame::librarySettings().programs[name_] = script_.string();
  }
  ~Recorder() {
    frame::librarySettings().programs.erase(name_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // What the program recorded, once it has run (empty when it did not).
  std::string record() const { return testsupport::readOnceThere(out_); }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string name_;
  std::filesystem::path dir_, script_, out_;
};

}  // namespace legacytest
