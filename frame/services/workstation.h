#pragma once
// The workstation-name service: the machine's network name, which identifies the user
// through LOGIN.
#include <cstddef>
#include <optional>
#include <string>

namespace frame {

// The first n characters of the network name (or of the override); empty when unknown.
std::string workstationName(std::size_t n = 128);
// The key of LOGIN and AUDITO: the name blank-padded or cut to exactly 10 characters.
std::string workstationKey();
// Replaces the network name (a settings value, or a test's workstation); nullopt
// goes back to the network name.
void setWorkstationNameOverride(std::optional<std::string> name);

}  // namespace frame
