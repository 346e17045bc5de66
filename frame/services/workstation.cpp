#include "frame/services/workstation.h"

#include <limits.h>
#include <unistd.h>

#include <utility>

#include "db/types.h"

namespace frame {
namespace {

std::optional<std::string>& nameOverride() {
  static std::optional<std::string> value;
  return value;
}

std::string networkName() {
  char buffer[HOST_NAME_MAX + 1] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0) return {};
  return buffer;
}

}  // namespace

std::string workstationName(std::size_t n) {
  std::string name = nameOverride() ? *nameOverride() : networkName();
  // db::fit cuts by characters, so a multi-byte character is never split; it also pads,
  // which only matters when the name is shorter, and then the name itself is the answer.
  std::string cut = db::fit(name, n);
  return cut.size() < name.size() ? cut : name;
}

std::string workstationKey() { return db::fit(workstationName(), 10); }

void setWorkstationNameOverride(std::optional<std::string> name) { nameOverride() = std::move(name); }

}  // namespace frame
