#pragma once
// The chart of accounts: nine-digit codes on five positional levels, shown as
// "9,9,99,99,999" (Capitulo, SubCapitulo, Rubro, SubRubro, Cuenta).
#include <cstdint>
#include <string>

#include "db/types.h"

namespace finance {

inline constexpr const char* kAccountMask = "9,9,99,99,999";
inline constexpr std::int64_t kLowestAccount = 100000000;

enum class AccountLevel { Capitulo, SubCapitulo, Rubro, SubRubro, Cuenta };

// The rightmost group of digits that is not zero.
AccountLevel accountLevel(std::int64_t code);
// The code with its Cuenta digits set to zero.
inline std::int64_t groupingPart(std::int64_t code) { return code / 1000 * 1000; }
// A grouping account ends in 000; every other account is a detail account.
inline bool isGrouping(std::int64_t code) { return groupingPart(code) == code; }

// The parent check of a new code: answer 0 when its immediate parent is in RUBROS (or the
// code is a Capitulo), else 1 Cuenta, 2 SubRubro, 3 Rubro, 4 SubCapitulo without parent.
// Only the immediate parent is read.
void pctrlrub(std::int64_t code, std::int64_t& answer);
// The code field's message for an answer 1..4.
std::string parentMessage(std::int64_t answer);

// Imputation codes. palimpu inserts a code for an account unless the code exists (answer
// "S": it existed and nothing was written; "N": inserted, or the account held elsewhere
// past the user's patience; "R": the account is gone and nothing was written); it commits. pgetder gives the
// account name of a code (blank when its account is missing), left as passed when the
// code has no row.
void palimpu(const db::Decimal& code, std::int64_t account, std::string& answer);
void pgetder(const db::Decimal& code, std::string& accountName);
}  // namespace finance
