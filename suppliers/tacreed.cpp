// "Acreedores": the supplier record of the standard edition, which the supplier pick list's
// Agregar opens there.
#include "suppliers/register.h"
#include "suppliers/supplierrecord.h"

namespace suppliers {

void registerTacreed() { registerSupplierRecord(supplierProfile(Edition::Standard)); }

}  // namespace suppliers
