#include "db/driverlogs.h"

#include <stdlib.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "db/ownfolder.h"

namespace db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCopyPrefix = "quorvel-odbc";

std::optional<std::string> variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// A line of an ini text, as the driver manager reads it.
struct Line {
  bool section = false;  // "[name]"
  std::string name;      // the section's, or the key's, in small letters
  std::string value;     // a key's
};

Line parse(const std::string& text) {
  Line out;
  const std::string t = trimmed(text);
  if (t.starts_with('[')) {
    out.section = true;
    out.name = lower(t.substr(1, t.find(']') - 1));
  } else if (const auto eq = t.find('='); eq != std::string::npos) {
    out.name = lower(trimmed(t.substr(0, eq)));
    out.value = trimmed(t.substr(eq + 1));
  }
  return out;
}

bool logKey(const std::string& name) { return name == "commlog" || name == "debug"; }

// Whether a driver's own log is on: its value read as a number, as the driver reads it.
bool logsOn(const std::string& drivers) {
  std::istringstream in(drivers);
  std::string text;
  bool driver = false;
  while (std::getline(in, text)) {
    const Line line = parse(text);
    if (line.section) driver = line.name != "odbc";
    else if (driver && logKey(line.name) && std::atoi(line.value.c_str()) != 0) return true;
  }
  return false;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where a copy of the drivers is made: the first of these that takes it.
std::vector<std::string> copyPlaces() {
  return {variable("XDG_RUNTIME_DIR").value_or(""), variable("TMPDIR").value_or(""), "/tmp"};
}

bool writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

class QuietDrivers {
 public:
  QuietDrivers() : folder_(variable("ODBCSYSINI")), name_(variable("ODBCINSTINI")) {
    // Where a run killed outright left its copy, that copy goes now.
    const std::vector<std::string> places = copyPlaces();
    removeDeadFolders(kCopyPrefix, places);
    const fs::path machine = folder_.value_or("/etc");
    const std::string drivers = readFile(machine / name_.value_or("odbcinst.ini"));
    if (!logsOn(drivers)) return;
    copy_ = OwnFolder::make(kCopyPrefix, places);
    if (!copy_) return;
    // The system data sources are read from the same folder as the drivers.
    if (!writeFile(copy_->path() / "odbcinst.ini", withDriverLogsOff(drivers)) ||
        !writeFile(copy_->path() / "odbc.ini", readFile(machine / "odbc.ini"))) {
      copy_.reset();
      return;
    }
    ::setenv("ODBCSYSINI", copy_->path().c_str(), 1);
    ::unsetenv("ODBCINSTINI");
  }
  QuietDrivers(const QuietDrivers&) = delete;
  QuietDrivers& operator=(const QuietDrivers&) = delete;

  std::vector<std::pair<std::string, std::optional<std::string>>> machine() const {
    if (!copy_) return {};
    return {{"ODBCSYSINI", folder_}, {"ODBCINSTINI", name_}};
  }

 private:
  const std::optional<std::string> folder_, name_;  // as the process had them
  std::unique_ptr<OwnFolder> copy_;                 // gone with the process
};

const QuietDrivers& quiet() {
  static const QuietDrivers drivers;
  return drivers;
}

}  // namespace

std::string withDriverLogsOff(const std::string& drivers) {
  std::istringstream in(drivers);
  std::string text, out;
  bool driver = false;
  while (std::getline(in, text)) {
    const Line line = parse(text);
    if (!line.section && driver && logKey(line.name)) continue;
    out += text + "\n";
    if (line.section) {
      driver = line.name != "odbc";
      if (driver) out += "CommLog=0\nDebug=0\n";
    }
  }
  return out;
}

void quietDriverLogs() { (void)quiet(); }

std::vector<std::pair<std::string, std::optional<std::string>>> machineDriverVariables() { return quiet().machine(); }

}  // namespace db
