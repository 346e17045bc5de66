// Test processes use an ODBC configuration of their own: a data source "norv2" on the
// machine (~/.odbc.ini, /etc/odbc.ini) must not turn the start-up tests' embedded default
// into a connection to somewhere else. The drivers stay the machine's, their own logs off;
// the only data source is the PostgreSQL test server's, copied from the file that defines
// it. Set before main(), so before the driver manager reads anything; children (the program
// under test) inherit it.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "db/driverlogs.h"
#include "db/ownfolder.h"

namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The "[name]" section of an ini text with its lines, or empty.
std::string section(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line, out;
  bool inside = false;
  while (std::getline(in, line)) {
    auto start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line[start] == '[') {
      auto end = line.find(']', start);
      inside = end != std::string::npos && lower(line.substr(start + 1, end - start - 1)) == lower(name);
    }
    if (inside) out += line + "\n";
  }
  return out;
}

class OdbcEnvironment {
 public:
  OdbcEnvironment() {
    fs::path machine = env("ODBCSYSINI").empty() ? fs::path("/etc") : fs::path(env("ODBCSYSINI"));
    std::string drivers = env("ODBCINSTINI").empty() ? "odbcinst.ini" : env("ODBCINSTINI");
    fs::path user = !env("ODBCINI").empty() ? fs::path(env("ODBCINI"))
                                             : fs::path(env("HOME").empty() ? "/nonexistent" : env("HOME")) / ".odbc.ini";
    // Named and locked as the program's copy is, so that a test process killed outright
    // leaves nothing that the next start does not remove.
    folder_ = db::OwnFolder::make("quorvel-odbc", {env("TMPDIR"), "/tmp"});
    if (!folder_) return;
    const fs::path dir_ = folder_->path();
    // psqlODBC's CommLog (on in Debian's odbcinst.ini) and Debug would leave a file in /tmp
    // for every test process.
    std::ofstream(dir_ / "odbcinst.ini") << db::withDriverLogsOff(readFile(machine / drivers));
    std::ofstream(dir_ / "odbc.ini") << "";
    std::string dsn = env("QUORVEL_TEST_PG_DSN");
    std::string source;
    if (!dsn.empty()) {
      source = section(readFile(user), dsn);
      if (source.empty()) source = section(readFile(machine / "odbc.ini"), dsn);
    }
    std::ofstream(dir_ / "user.ini") << source;
    setenv("ODBCSYSINI", dir_.c_str(), 1);
    setenv("ODBCINI", (dir_ / "user.ini").c_str(), 1);
    unsetenv("ODBCINSTINI");
  }

 private:
  std::unique_ptr<db::OwnFolder> folder_;  // only the process that made it takes it away
};

const OdbcEnvironment environment;

}  // namespace
