// "Acreedores" and "Proveedores": the supplier record of each edition, which the supplier
// pick list's Agregar opens in it.
#include "suppliers/register.h"
#include "suppliers/supplierrecord.h"

namespace suppliers {

void registerTacreed() { registerSupplierRecord(supplierProfile(Edition::Standard)); }

void registerClientSupplierRecords() {
  registerSupplierRecord(supplierProfile(Edition::Truvs));
  registerSupplierRecord(supplierProfile(Edition::Kodal));
}

}  // namespace suppliers
