/*
 * Builds the path of the program's folder from the environment, falling back to the password
 * database and then /tmp, and turns errno values into Spanish text. The two functions share no
 * state. userFolder returns its path even when creating it failed, so a caller learns of that on
 * using the folder.
 */
#include "db/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace db {

std::string userFolder(UserFolder which, bool create) {
  namespace fs = std::filesystem;
  const char* variable = which == UserFolder::Data     ? "XDG_DATA_HOME"
                         : which == UserFolder::Config ? "XDG_CONFIG_HOME"
                                                       : "XDG_CACHE_HOME";
  fs::path base;
  // An empty value fails the test for '/' as well, so it counts as unset.
  if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      // The record is static storage that a later call may overwrite; the path built below copies
      // its text.
      const passwd* pw = getpwuid(getuid());
      home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    base = fs::path(home) / (which == UserFolder::Data     ? ".local/share"
                             : which == UserFolder::Config ? ".config"
                                                           : ".cache");
  }
  fs::path dir = base / "quorvel";
  if (create) {
    // One level at a time, so that each folder made here is the owner's alone.
    std::error_code ec;
    fs::path made;
    for (const auto& part : dir) {
      made /= part;
      // True only for a folder made by this call: with /home/u/.config already there, just quorvel
      // gets mode 0700 and the others keep theirs.
      if (fs::create_directory(made, ec)) fs::permissions(made, fs::perms::owner_all, ec);
    }
  }
  return dir.string();
}

std::string fileErrorText(int errnum) {
  switch (errnum) {
    case ENOENT: return "no existe el archivo o la carpeta";
    case ENOTDIR: return "una parte de la ruta no es una carpeta";
    case EISDIR: return "es una carpeta";
    case EACCES:
    case EPERM: return "sin permiso de acceso";
    case EROFS: return "el disco es de solo lectura";
    case ENOSPC: return "no queda espacio en el disco";
    case EDQUOT: return "se agotó la cuota de disco";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case ELOOP: return "demasiados enlaces simbólicos en la ruta";
    case EMFILE:
    case ENFILE: return "demasiados archivos abiertos";
    case EIO: return "error de lectura o escritura en el disco";
    default: return "error del sistema " + std::to_string(errnum);
  }
}

}  // namespace db
