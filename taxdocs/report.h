#pragma once
// Why the library's last call failed. The procedures keep their results (the empty text,
// 0, -1); the reason stays here for a caller (procedures read it with pkiGetLastError, the
// library's last error), and goes to the log for the operator.
#include <string>
#include <string_view>

namespace taxdocs {

// The reason of the last call's failure; empty when the last call went well.
const std::string& lastError();

// For the library's procedures: a call starts with no reason; a failure keeps its reason
// and writes one line to the log (standard error). Never pass a secret.
void clearError();
void failed(std::string_view procedure, std::string reason);

}  // namespace taxdocs
