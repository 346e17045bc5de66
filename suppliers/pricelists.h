#pragma once
// A supplier's two purchase price lists (LISTA type "C"): their creation and release while
// the supplier record is edited, their check, and the deletion of a list with its prices.
//
// Creation and release take effect with the supplier's save. The lists are inserted in the
// connection's open transaction, which the record's save commits; a release answered Yes
// only marks the lists. The record then tells the work how it ended:
//   saved(list1, list2)  the supplier was written holding these lists: lists made meanwhile
//                        and not kept go, and the released ones are deleted with their
//                        prices when it holds none (0 and 0);
//   abandoned()          the record is left or another supplier comes in unsaved: the lists
//                        made for it go again (in the open transaction, before its commit),
//                        the released ones stay.
#include <cstdint>
#include <string>
#include <vector>

namespace suppliers {

inline constexpr const char* kListsTitle = "Listas de precios del proveedor";
inline constexpr const char* kNoListsMessage = "No se pueden crear las listas al proveedor";
inline constexpr const char* kReleaseQuestion = "¿Desea eliminar las listas de precios asociadas al proveedor?";
// What the supplier records show when pchklstp answers "N".
inline constexpr const char* kListCheckRefusal =
    "No existe alguna de las listas, ó no se corresponde con la moneda, ó no son listas de compras";

// "PROV" and the supplier number right-aligned in six characters.
std::string listDescription(std::int64_t supplier);

class PurchaseLists {
 public:
  // pprovlst: the two lists, local currency first, numbered 100000 + n and 200000 + n below
  // supplier 100000, else from 3 and 4; a taken number steps by one for that list alone.
  // Written, not committed. True with both numbers given back; at the limit (999999) the
  // information box, and no row is left; a database error gives back nothing either.
  bool pprovlst(std::int64_t supplier, std::int64_t& list1, std::int64_t& list2);
  // pprovlsn: unless another supplier holds one of the lists above 0 in the same column,
  // asks the release question (Yes the default); Yes marks them and gives back 0 and 0.
  void pprovlsn(std::int64_t supplier, std::int64_t& list1, std::int64_t& list2);
  void saved(std::int64_t list1, std::int64_t list2);
  void abandoned();
  bool pending() const { return !made_.empty() || !released_.empty(); }

 private:
  std::vector<std::int64_t> made_, released_;
};

// The pending list work of the process: one supplier record is edited at a time. The
// procedures called by name work on it.
PurchaseLists& purchaseLists();

// Deletes a list with every product's row in it and their dated prices, committing after
// each product; the list's own row goes last, committed with the next commit. A list code
// without a LISTA row deletes nothing.
void pdellist(std::int64_t list);

// "S" when each list above 0 is a LISTA row with a non-blank type and currency 1 (list 1)
// or 2 (list 2); "N" otherwise, list 2 not read once list 1 has failed.
std::string pchklstp(std::int64_t list1, std::int64_t list2);

}  // namespace suppliers
