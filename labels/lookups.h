#pragma once
// The product description lookup and the price-list range pick list.
#include <cstdint>
#include <string>

namespace labels {

// The product's Des_prod (40 characters) into the description; without the product the
// description stays as passed.
void pgetdepr(std::int64_t product, std::string& description);

// "pgetdepr" (product, description) and the pick list "wselvpre" (list code).
void registerLookups();

}  // namespace labels
