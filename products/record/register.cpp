/*
 * Gathers the registrations of three product modules behind a single call.
 */
#include "products/record/register.h"

namespace products {

void registerRecordModules() {
  registerTprdnew();
  registerTkdlprdnew();
  registerWselprdmast();
}

}  // namespace products
