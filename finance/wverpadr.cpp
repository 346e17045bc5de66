// "Seleccionar Rubros Padres": the grouping accounts, whose code ends in 000.
#include "finance/lists.h"
#include "finance/register.h"
#include "runtime/call.h"

namespace finance {
namespace {

// The grouping rule is a condition of the statement, so that the row bound of the read
// never cuts grouping accounts that lie past many detail accounts.
screens::PickListSpec wverpadrSpec() {
  return accountList("wverpadr", "Seleccionar Rubros Padres", "WVerPadr", 1836, "Rubro  >=",
                     "Descripción : :", " Nombre Rubro ", 202, " AND (Cod_rubro % 1000 = 0)", 8);
}

}  // namespace

void registerWverpadr() {
  // Nothing is added here: F6 only reads the list again.
  runtime::registerScreen("wverpadr", [] { return selectOnly(wverpadrSpec(), "", false); });
}

}  // namespace finance
