#pragma once
// The two procedures of the commercial policy screen: the copy of a line's items from
// another family and subfamily, and a policy's default lines. Both commit the default
// connection when they end, and with it whatever the screen has written so far.
#include <cstdint>

namespace commercial {

// Inserts under (policy, currency, toFamily, toSubfamily) a copy of every item that
// (policy, currency, fromFamily, fromSubfamily) holds, in profile order; a profile the
// destination has already keeps its item. Esc between items offers to stop.
void pcopiarp(std::int64_t policy, std::int64_t currency, std::int64_t fromFamily,
              std::int64_t fromSubfamily, std::int64_t toFamily, std::int64_t toSubfamily);

// Gives the policy, in currencies 1 and 2, a line for every subfamily that sells, each with
// a suggested item of profile 999 at zero rates; what the policy has stays as it is. A code
// of 0 or less writes nothing. Esc between subfamilies offers to stop.
void ppolidef(std::int64_t policy);

// The profile and currencies the default generation writes.
inline constexpr std::int64_t kDefaultProfile = 999;
inline constexpr std::int64_t kLocalCurrency = 1;
inline constexpr std::int64_t kDollar = 2;

}  // namespace commercial
