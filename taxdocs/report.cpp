#include "taxdocs/report.h"

#include <cstdio>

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
  std::fprintf(stderr, "quorvel: %.*s: %s\n", static_cast<int>(procedure.size()), procedure.data(), reason().c_str());
}

}  // namespace taxdocs
