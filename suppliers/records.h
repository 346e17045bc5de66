#pragma once
// What the supplier records run around a save: the registration line of a supplier's entry
// day, the changed mark, and the number proposed for a new supplier.
#include <cstdint>
#include <string>
#include <string_view>

#include "db/types.h"

namespace suppliers {

// The highest line paudiacr writes.
inline constexpr std::int64_t kLastAuditLine = 98;

// "Alta el dd/mm/yy usuario <user> puesto <workstation>", the names without their blanks.
std::string registrationText(const db::Date& date, std::string_view user, std::string_view workstation);

// A line after the supplier's highest (1 when it has none), up to line 98, and Acr_ult_li
// set to it; the text cut to 70 characters. Commits. A cancel at the prompt between the
// lines read writes nothing.
void paudiacr(std::int64_t supplier, std::string_view text);

// ACREED.Actualiza = 1 for the supplier. Commits.
void pactualizaproveedor(std::int64_t supplier);

// One above the highest supplier number above 17000 and below 77000; 17001 when the band
// holds none; 77000 when the band's top number is taken, whether or not 77000 is. A cancel at
// the prompt between the rows read proposes one above the last number read. Commits nothing.
void pgetnroacr(std::int64_t& number);

}  // namespace suppliers
