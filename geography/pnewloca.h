#pragma once
// The automatic locality code: the first free code after the lowest code in use above
// 1900 (1901 when none is), reserved by an empty LOCALI row that is committed at once.
#include <cstdint>
#include <functional>

#include "db/connection.h"

namespace geography {

// Hands back the code found, whether its insert stored it or found it already there:
// another workstation that took it meanwhile, or the code after the last one examined when
// the search was cancelled (asked once for each row that does not end it). Either way the
// caller opens its record on that one locality. A held row is waited for without a word.
// 0 when no five-digit code is left, or when the database failed.
void pnewloca(db::Connection& connection, std::int64_t& code,
              const std::function<bool()>& cancel);
// On the default connection, with the cancel prompt.
void pnewloca(std::int64_t& code);

}  // namespace geography
