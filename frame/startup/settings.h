#pragma once
// The installation settings of the program: a plain "key = value" file of our own,
// $XDG_CONFIG_HOME/quorvel/quorvel.conf (or ~/.config/quorvel/quorvel.conf).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

struct Settings {
  // The ODBC data source; empty when the file names none (then "norv2", or the embedded
  // database when no "norv2" is configured).
  std::string dataSource;
  std::string user;
  std::string password;  // never logged or shown
  // Replaces the machine's network name as the workstation name (blank is allowed).
  std::optional<std::string> workstation;
  // The general library's: the mail account (SMTP), the default printer of its plain
  // printing and the folder of its local tables; empty keeps the library's default.
  std::string mailServer;    // "smtp://host:587" or "smtps://host:465"
  std::string mailUser;
  std::string mailPassword;  // never logged or shown
  std::string mailFrom;
  std::string printer;
  std::string localTables;
  // How long a row locked by another workstation is waited for silently before the user
  // is asked whether to go on waiting.
  int lockWaitSeconds = 5;
  // The keys of the other libraries ("taxdocs.*"), in small letters, as written.
  std::map<std::string, std::string> other;
  // Set when the file holds a password but others may read it: the passwords of the file
  // are then not used, and this says why (the program shows it).
  std::string refusal;
  // The lines whose value cannot be used ("lockWaitSeconds = 2s"), as written: their
  // setting keeps what it had; loadSettings says so in `notice` (the program shows it).
  std::vector<std::string> rejected;
  std::string notice;
};

// Reads the text of a settings file. Lines "key = value"; blank lines, lines starting
// with '#' or ';' and "[section]" lines are skipped; keys are not case sensitive; a value
// in double quotes keeps its blanks; unknown keys are ignored; a later line wins.
Settings parseSettings(std::string_view text);
// Where the settings file is looked for.
std::string settingsPath();
// The settings file (missing: all defaults), then the passwords from the environment
// variables QUORVEL_DB_PASSWORD and QUORVEL_MAIL_PASSWORD when they are set. As other
// database clients do with their password files, a file that holds a password and that
// group or others may read has its passwords refused (see Settings::refusal).
Settings loadSettings();
// Hands the general library its settings (frame::librarySettings()).
void applyLibrarySettings(const Settings& settings);

}  // namespace frame
