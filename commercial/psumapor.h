#pragma once
// The recount of a payment-term profile's instalment lines.
#include <cstdint>

#include "db/types.h"

namespace commercial {

// Most instalments a profile holds: PERFIL.MPagCuot has two digits.
inline constexpr std::int64_t kMostInstalments = 99;

// Sums the percentages of the profile's stored lines (exactly, at their four decimals) and
// counts its instalments: the lines whose days and percentage are above 0. Unless the
// profile's payment mode is documented by third parties, the count becomes the profile's
// MPagCuot. A profile without lines gives 0 and 0 and is left as it is. Never commits: the
// update belongs to the caller's transaction.
void psumapor(std::int64_t profile, db::Decimal& sum, std::int64_t& count);

}  // namespace commercial
