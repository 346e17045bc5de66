/*
 * Puts the origin and group screens on the runtime's register, maintenance first.
 */
#include "screens/origins/register.h"

#include "screens/origins/picklists.h"

namespace screens {

void registerOriginScreens() {
  registerMaintenanceOrigins();
  registerWselorig();
  registerWselgrup();
}

}  // namespace screens
