#include "screens/origins/register.h"

#if __has_include("screens/origins/picklists.h")
#include "screens/origins/picklists.h"
#define QUORVEL_HAS_ORIGIN_LISTS 1
#endif

namespace screens {

void registerOriginScreens() {
  registerMaintenanceOrigins();
#ifdef QUORVEL_HAS_ORIGIN_LISTS
  registerWselorig();
  registerWselgrup();
#endif
}

}  // namespace screens
