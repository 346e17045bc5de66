#pragma once
// The user's own folders of the program, after the XDG base directories: one place for
// the database (data), the settings (config) and passing files (cache).
#include <string>

namespace db {

enum class UserFolder { Data, Config, Cache };

// $XDG_DATA_HOME, $XDG_CONFIG_HOME or $XDG_CACHE_HOME when absolute (a relative one is
// ignored, as the XDG rules say), else ~/.local/share, ~/.config or ~/.cache, with HOME
// from the password database when unset; then "quorvel". With create, the folders that
// are missing are made readable by the owner only.
std::string userFolder(UserFolder which, bool create = false);

// Why a file or folder could not be opened or read, in Spanish, from the system's error
// number (one it has no words for: "error del sistema N").
std::string fileErrorText(int errnum);

}  // namespace db
