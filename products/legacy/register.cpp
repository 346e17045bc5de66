#include "products/legacy/legacy.h"
#include "products/services/arguments.h"
#include "runtime/call.h"

namespace products {

void registerLegacyModules() {
  // (depot, date, inventory date: in and out)
  runtime::registerProcedure("pgetuiff", [](const runtime::Args& a) {
    if (a.size() < 3) return;
    db::Date inventory = a.date(2);
    pgetuiff(wholeNumber(a.get(0)), a.date(1), inventory);
    a.date(2) = inventory;
  });
  // (product code, action, caller's amount)
  runtime::registerProcedure("pintpro9acobol", [](const runtime::Args& a) {
    if (a.size() < 3) return;
    pintpro9acobol(wholeNumber(a.get(0)), textOf(a, 1), exactNumber(a.get(2)));
  });
  // (action, article, description, supplier, subfamily, subfamily description, family,
  //  discontinued, amount, VAT, open, price to load, decimals, quantity, sign and stock of
  //  depots 1, 2 and 3, average cost, collection, last purchase cost, PLU)
  runtime::registerProcedure("ppasainfoacobol3", [](const runtime::Args& a) {
    if (a.size() < 24) return;
    HandOff h;
    h.action = textOf(a, 0);
    h.article = wholeNumber(a.get(1));
    h.description = textOf(a, 2);
    h.supplier = wholeNumber(a.get(3));
    h.subfamily = wholeNumber(a.get(4));
    h.subfamilyDescription = textOf(a, 5);
    h.family = wholeNumber(a.get(6));
    h.discontinued = textOf(a, 7);
    h.amount = exactNumber(a.get(8));
    h.vat = wholeNumber(a.get(9));
    h.open = textOf(a, 10);
    h.priceToLoad = textOf(a, 11);
    h.decimals = textOf(a, 12);
    h.quantityParameter = wholeNumber(a.get(13));
    for (int d = 0; d < 3; ++d) {
      h.sign[d] = textOf(a, 14 + 2 * d);
      h.stock[d] = exactNumber(a.get(15 + 2 * d));
    }
    h.averageCost = exactNumber(a.get(20));
    h.collection = textOf(a, 21);
    h.lastCost = exactNumber(a.get(22));
    h.plu = wholeNumber(a.get(23));
    ppasainfoacobol3(h);
  });
  // (text in, cleaned text out); given one text, it is cleaned in place.
  runtime::registerProcedure("psacobosta2", [](const runtime::Args& a) {
    if (a.size() == 0) return;
    a.put(a.size() > 1 ? 1 : 0, psacobosta2(textOf(a, 0)));
  });
}

}  // namespace products
