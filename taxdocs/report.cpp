#include "taxdocs/report.h"

#include <cstdio>

#include "platform/pki.h"

namespace taxdocs {
namespace {
std::string& reason() {
  static std::string r;
  return r;
}
}  // namespace

const std::string& lastError() { return reason(); }

void clearError() { reason().clear(); }

void failed(std::string_view procedure, std::string why) {
  reason() = std::move(why);
  // Procedures read the library's last error through pkiGetLastError.
  platform::pki::setLastError(reason());
  std::fprintf(stderr, "quorvel: %.*s: %s\n", static_cast<int>(procedure.size()), procedure.data(), reason().c_str());
}

}  // namespace taxdocs
