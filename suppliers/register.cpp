/*
 * Gathers the folder's nine registration functions behind one call; a new one must be added here
 * to run with them.
 */
#include "suppliers/register.h"

namespace suppliers {

void registerSuppliersModules() {
  registerLegacyGate();
  registerTaxId();
  registerPriceLists();
  registerSupplierRecordServices();
  registerWselacre();
  registerWselcpre();
  registerTacrepa();
  registerTacreed();
  registerClientSupplierRecords();
}

}  // namespace suppliers
