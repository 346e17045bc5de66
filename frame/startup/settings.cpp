/*
 * Turns the text of the settings file into a Settings value and hands part of it to the general
 * library. loadSettings reads the whole file, lets parseSettings fill the fields, withdraws the
 * file's secrets when group or others have permissions on it, builds the texts to show, and lets
 * the environment have the last word on the two passwords. Because of that order, a password
 * refused from the file can still come from the environment. Nothing is shown here: refusal and
 * notice carry the texts to the caller.
 */
#include "frame/startup/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "db/folders.h"
#include "frame/library/settings.h"

namespace frame {
namespace {

// A carriage return counts as a blank, so files with CRLF line ends read the same. The result is a
// view into s and must not outlive its text.
std::string_view trim(std::string_view s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string unquote(std::string_view value) {
  // The size test keeps a lone quote from serving as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return std::string(value.substr(1, value.size() - 2));
  return std::string(value);
}

// Whole seconds from 1 to an hour; anything else is none.
std::optional<int> seconds(const std::string& text) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // "2s" stops at the s and fails the end test, an empty text leaves end at its start, and a
  // number too large for long comes back as LONG_MAX, above the limit.
  if (end != text.c_str() && *end == '\0' && n > 0 && n <= 3600) return static_cast<int>(n);
  return std::nullopt;
}

}  // namespace

Settings parseSettings(std::string_view text) {
  Settings settings;
  std::size_t at = 0;
  // The bound includes text.size(), so empty text gives one blank line and ends. For "a=1" without
  // a newline, end is 3 and at becomes 4, which stops the loop.
  while (at <= text.size()) {
    auto end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[')
      continue;
    // The first '=' splits the line, so a value may hold more of them: "password = a=b" gives
    // "a=b".
    auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view written = trim(line.substr(0, eq));
    std::string key = lower(written);
    std::string value = unquote(trim(line.substr(eq + 1)));
    if (key == "datasource") settings.dataSource = value;
    else if (key == "user") settings.user = value;
    else if (key == "password") settings.password = value;
    else if (key == "workstation") settings.workstation = value;
    else if (key == "mailserver") settings.mailServer = value;
    else if (key == "mailuser") settings.mailUser = value;
    else if (key == "mailpassword") settings.mailPassword = value;
    else if (key == "mailfrom") settings.mailFrom = value;
    else if (key == "printer") settings.printer = value;
    else if (key == "localtables") settings.localTables = value;
    else if (key == "lockwaitseconds") {
      // A bad value leaves the field alone: after a line with 10, a later "2s" still leaves 10.
      if (auto n = seconds(value)) settings.lockWaitSeconds = *n;
      else settings.rejected.push_back(std::string(written) + " = " + value);
    }
    else if (key.find('.') != std::string::npos) settings.other[key] = value;
  }
  return settings;
}

std::string settingsPath() {
  return (std::filesystem::path(db::userFolder(db::UserFolder::Config)) / "quorvel.conf").string();
}

Settings loadSettings() {
  Settings settings;
  const std::string path = settingsPath();
  std::ifstream in(path);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    settings = parseSettings(text.str());
    struct stat st {};
    // Each secret the file holds, by its setting's name, so that the refusal names it.
    std::vector<std::string> secrets;
    // Collected before the clearing below, which would leave nothing to name.
    if (!settings.password.empty()) secrets.push_back("la contraseña (password)");
    if (!settings.mailPassword.empty()) secrets.push_back("la contraseña del correo (mailPassword)");
    if (settings.other.count("taxdocs.contentkey") != 0) secrets.push_back("la clave de cifrado (taxdocs.contentKey)");
    // 077 covers every permission bit of group and others: 0640 leaves 040 and is refused, 0600
    // leaves 0 and passes.
    if (!secrets.empty() && stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
      settings.password.clear();
      settings.mailPassword.clear();
      settings.other.erase("taxdocs.contentkey");
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
      std::string named;
      for (std::size_t i = 0; i < secrets.size(); ++i)
        named += (i == 0 ? "" : i + 1 == secrets.size() ? " y " : ", ") + secrets[i];
      // Each name begins with "la", so this capitalises the sentence whichever secret comes first.
      named[0] = 'L';
      settings.refusal = named + " de " + path + (secrets.size() == 1 ? " no se usa" : " no se usan") +
                         ": otros usuarios pueden leer el archivo (permisos " + mode +
                         "). Debe tener permisos 0600: chmod 600 " + path;
    }
  }
  if (!settings.rejected.empty()) {
    std::string lines;
    for (const std::string& line : settings.rejected) lines += (lines.empty() ? "" : ", ") + line;
    settings.notice = lines + " de " + path + (settings.rejected.size() == 1 ? " no se usa" : " no se usan") +
                      ": la espera de un registro reservado es de 1 a 3600 segundos enteros; se esperan " +
                      std::to_string(settings.lockWaitSeconds) + " segundos";
  }
  // The environment keeps the password out of a file that others may read.
  if (const char* password = std::getenv("QUORVEL_DB_PASSWORD")) settings.password = password;
  // A variable set to an empty text also counts, and replaces the file's password with an empty
  // one.
  if (const char* password = std::getenv("QUORVEL_MAIL_PASSWORD")) settings.mailPassword = password;
  return settings;
}

// An empty setting leaves the library's value in place, so applying settings again cannot blank
// one given earlier.
void applyLibrarySettings(const Settings& settings) {
  LibrarySettings& library = librarySettings();
  auto give = [](std::string& target, const std::string& value) {
    if (!value.empty()) target = value;
  };
  give(library.mailServer, settings.mailServer);
  give(library.mailUser, settings.mailUser);
  give(library.mailPassword, settings.mailPassword);
  give(library.mailFrom, settings.mailFrom);
  give(library.printer, settings.printer);
  give(library.localTables, settings.localTables);
  // Written in small letters because parseSettings lowers the keys: "Program.Abc" fills the entry
  // "abc".
  constexpr std::string_view kProgram = "program.";
  for (const auto& [key, value] : settings.other)
    if (key.starts_with(kProgram) && !value.empty()) library.programs[key.substr(kProgram.size())] = value;
}

}  // namespace frame
