#include "frame/library/settings.h"

#include <cctype>

namespace frame {

LibrarySettings& librarySettings() {
  static LibrarySettings s;
  return s;
}

std::string driveFolder(char letter) {
  auto& d = librarySettings().drives;
  auto it = d.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  std::string f = it == d.end() ? "/" : it->second;
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

}  // namespace frame
