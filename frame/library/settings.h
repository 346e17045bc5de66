#pragma once
// Installation settings the general library reads; the program fills them at start-up.
// Nothing secret is built in: the mail password is empty until the settings give one.
#include <map>
#include <string>

namespace frame {

struct LibrarySettings {
  std::string localTables = ".";      // folder of the local table files (name.dbf)
  std::string directDataSource = "norv";
  std::string printer;                // default printer of lpr; empty: the system's
  std::string hoursTable = "horas";   // the hours table read by xIntHRl
  // Folders standing for the drive letters of the working-hours imports ("C" -> "/srv/c").
  std::map<char, std::string> drives;
  // Mail account (SMTP): "smtp://host:587" (STARTTLS) or "smtps://host:465".
  std::string mailServer;
  std::string mailUser;
  std::string mailPassword;  // never logged or shown
  std::string mailFrom;
  bool mailRequireTls = true;
  // Outside programs the system starts, by name ("borrarbar"): the absolute path of each,
  // from the settings' "program.<name>" lines. A program without one is not started.
  std::map<std::string, std::string> programs;
};

LibrarySettings& librarySettings();

// The folder a drive letter stands for; without a setting, "/" for any letter.
std::string driveFolder(char letter);

}  // namespace frame
