#pragma once
// A product's extra bar codes (LOTES) and the look-ups the abbreviated product record makes
// with them, and the abbreviated product record itself ("tprodmini").
#include <cstdint>
#include <string>
#include <string_view>

namespace products {

// The product that holds the code as an extra bar code: another than `product` whenever one
// does, else `product` itself when it holds it; 0 for a blank code or no holder. After each
// row the cancel prompt; a cancel ends the search with what it found so far.
std::int64_t pexistelote(std::string_view code, std::int64_t product);
// A product other than `product` whose alternate code is the code; 0 for a blank code or
// none. After each row of the product itself the cancel prompt; a cancel answers 0.
std::int64_t ppexisalter(std::string_view code, std::int64_t product);
// Moves the alternate code stored in the product's row into its extra bar codes and empties
// it; `alternate` becomes empty when a code was moved. Commits in every case.
void parchivar(std::int64_t product, std::string& alternate);
// Starts the legacy bar-code deletion batch file with the 28-character argument: the product
// code zero-filled to 13 digits and the code, trimmed, filled with "@" to 15. A code of more
// than 13 digits starts nothing. False when nothing was started; the status bar says why.
bool pborrarbar(std::int64_t product, std::string_view code);
// The argument pborrarbar hands over.
std::string borrarbarArgument(std::int64_t product, std::string_view code);
// The name (30) of the product's supplier (DSTK_PROVE); empty without one.
void pgetprovnom(std::int64_t product, std::string& name);

// pexistelote, ppexisalter, parchivar, pborrarbar, pgetprovnom and tprodmini by name.
void registerMiniModules();
void registerTprodmini();

}  // namespace products
