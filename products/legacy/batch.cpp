// The legacy batch files: started from the path their setting names, never looked up, never
// through a command interpreter, with each argument handed over as it is.
#include <cctype>

#include "frame/library/settings.h"
#include "platform/launcher.h"
#include "products/legacy/legacy.h"
#include "runtime/statusbar.h"

namespace products {

bool startBatch(const std::string& name, const std::vector<std::string>& arguments) {
  auto told = [&name](const std::string& why) {
    runtime::statusBar().setMessage("No se ejecutó " + name + ": " + why);
    return false;
  };
  const auto& programs = frame::librarySettings().programs;
  const auto it = programs.find(name);
  const std::string path = it == programs.end() ? std::string() : it->second;
  if (path.empty() || path.front() != '/')
    return told("falta la ruta absoluta del programa en la línea program." + name + " de quorvel.conf");
  for (const auto& a : arguments)
    for (unsigned char c : a)
      if (c < 0x20 || c == 0x7F) return told("un argumento tiene caracteres de control");
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::string error;
  if (!platform::startDetached(argv, error)) return told(error);
  return true;
}

}  // namespace products
