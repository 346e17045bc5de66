#pragma once
// The automatic locality code: the first free code after the lowest code in use above
// 1900 (1901 when none is), reserved by an empty LOCALI row that is committed at once.
#include <cstdint>
#include <functional>

#include "db/connection.h"

namespace geography {

// Hands back a code only once its own insert has stored it: a code that another locality
// takes meanwhile is passed over for the next free one. A cancel of the search (asked once
// for each row that does not end it) takes the code after the last one examined, or, when
// that is taken, the next free one, searched for without asking again. 0 when no five-digit
// code is left, or when the database failed.
void pnewloca(db::Connection& connection, std::int64_t& code,
              const std::function<bool()>& cancel);
// On the default connection, with the cancel prompt.
void pnewloca(std::int64_t& code);

}  // namespace geography
