#pragma once
// Programs of the tests' own put first on PATH under the names the program starts (the
// desktop's opener, the office converter, the printer command): each writes its environment
// and its arguments to a file of its own, whole, so that a test reads what a child started
// by a road was given. While they live, the environment also holds a password in every
// variable the program must keep to itself.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/patience.h"

namespace testsupport {

// The text of a file a started program moves into place whole, once it is there; empty when
// it is not there within the tests' patience.
inline std::string readOnceThere(const std::filesystem::path& file) {
  for (auto until = std::chrono::steady_clock::now() + kPatience;
       std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(std::chrono::milliseconds(20)))
    if (std::filesystem::exists(file)) {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    }
  return {};
}

class ChildPrograms {
 public:
  // The password variables of the program and of the database driver, and one that stays.
  static std::vector<std::string> secretVariables() {
    return {"QUORVEL_DB_PASSWORD", "QUORVEL_MAIL_PASSWORD", "PGPASSWORD", "PGPASSFILE"};
  }
  static constexpr const char* kKept = "PGHOST";

  explicit ChildPrograms(const std::vector<std::string>& names) {
    dir_ = std::filesystem::temp_directory_path() /
           ("quorvel-children-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(dir_);
    for (const std::string& name : names) {
      const auto script = dir_ / name;
      std::ofstream(script) << "#!/bin/sh\n"
                               "{ env; echo ARGS; for a in \"$@\"; do echo \"[$a]\"; done; } > \"" +
                                   (dir_ / (name + ".writing")).string() + "\"\n"
                               "mv \"" + (dir_ / (name + ".writing")).string() + "\" \"" +
                                   (dir_ / (name + ".started")).string() + "\"\n";
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    if (const char* path = std::getenv("PATH")) path_ = path;
    setenv("PATH", (dir_.string() + ":" + path_.value_or("/usr/bin:/bin")).c_str(), 1);
    for (const std::string& v : secretVariables()) keep(v, "secreto-" + v);
    keep(kKept, "visible");
  }
  ~ChildPrograms() {
    for (const auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    path_ ? setenv("PATH", path_->c_str(), 1) : unsetenv("PATH");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ChildPrograms(const ChildPrograms&) = delete;
  ChildPrograms& operator=(const ChildPrograms&) = delete;

  // What the program of that name was started with, once it has run: its environment, a
  // line "ARGS", its arguments each between brackets; empty when it did not run.
  std::string record(const std::string& name) const {
    return readOnceThere(dir_ / (name + ".started"));
  }
  // The secret variables a record shows; empty when it shows none.
  static std::vector<std::string> secretsIn(const std::string& record) {
    std::vector<std::string> out;
    for (const std::string& v : secretVariables())
      if (record.starts_with(v + "=") || record.find("\n" + v + "=") != std::string::npos) out.push_back(v);
    return out;
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  void keep(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path dir_;
  std::optional<std::string> path_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testsupport
