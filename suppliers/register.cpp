#include "suppliers/register.h"

namespace suppliers {

void registerSuppliersModules() { registerLegacyGate(); }

}  // namespace suppliers
