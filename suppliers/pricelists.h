#pragma once
// A supplier's two purchase price lists (LISTA type "C"): their creation and release while
// the supplier record is edited, their check, and the deletion of a list with its prices.
//
// Creation and release take effect at once: each commits as it goes, and so with it
// whatever the connection holds pending, the supplier's own changes and its row's lock
// included. Leaving the supplier unsaved afterwards undoes neither.
#include <cstdint>
#include <string>

namespace suppliers {

inline constexpr const char* kListsTitle = "Listas de precios del proveedor";
inline constexpr const char* kNoListsMessage = "No se pueden crear las listas al proveedor";
inline constexpr const char* kReleaseQuestion = "¿Desea eliminar las listas de precios asociadas al proveedor?";
// What the supplier records show when pchklstp answers "N".
inline constexpr const char* kListCheckRefusal =
    "No existe alguna de las listas, ó no se corresponde con la moneda, ó no son listas de compras";

// "PROV" and the supplier number right-aligned in six characters.
std::string listDescription(std::int64_t supplier);

// pprovlst: the two lists, local currency first, numbered 100000 + n and 200000 + n below
// supplier 100000, else from 3 and 4; a taken number steps by one for that list alone.
// Committed. True with both numbers given back. When the dollar list cannot be made (the
// limit, 999999, with its information box, or a database error) the local list already made
// stays, committed and named by no supplier, and the numbers stay as they came.
bool pprovlst(std::int64_t supplier, std::int64_t& list1, std::int64_t& list2);
// pprovlsn: unless another supplier holds one of the lists above 0 in the same column,
// asks the release question (Yes the default); Yes empties list 1 and then list 2 product
// by product, each product committed while the supplier's row still names both lists, and
// then deletes both lists' rows and commits them with the supplier's row (where it is stored
// or written) naming neither and its box unticked, as the record shows it; 0 and 0 come
// back. Another workstation, or a later start after a kill, sees either the supplier naming
// its lists, whole or partly emptied (a new release finishes them), or naming none and the
// lists gone. A last step or commit that fails (it has been told) leaves the lists named and
// gives them back as they came.
void pprovlsn(std::int64_t supplier, std::int64_t& list1, std::int64_t& list2);

// Deletes a list with every product's row in it and their dated prices, committing after
// each product; the list's own row goes last, committed with the next commit. A list code
// without a LISTA row deletes nothing.
void pdellist(std::int64_t list);

// "S" when each list above 0 is a LISTA row with a non-blank type and currency 1 (list 1)
// or 2 (list 2); "N" otherwise, list 2 not read once list 1 has failed.
std::string pchklstp(std::int64_t list1, std::int64_t list2);

}  // namespace suppliers
