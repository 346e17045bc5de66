#pragma once
// Pick lists of the catalogues, declared on the standard pick list.
#include "screens/picklist/picklist.h"

namespace catalogues {

// The identity of a pick list with object number n: class "CW" + n, help topic
// 262144 + n, its statement "W" + n + "2" under the module's name in capitals.
screens::PickListSpec listInfo(const char* module, int number, const char* caption,
                               const char* programName);
void registerList(const screens::PickListSpec& spec);

}  // namespace catalogues
