#pragma once
// What a screen's declarations may get wrong, found on the built screen: columns and types
// against the schema, state inputs against the tab order, cells, and events nobody raises.
#include <string>
#include <vector>

#include "runtime/screen.h"
#include "screens/maintenance/maintenance.h"

namespace screens {

// One line per problem of a maintenance screen's fields (none: the declaration is sound).
std::vector<std::string> declarationProblems(MaintenanceScreen& screen);
// An event with a body that neither the run time (its standard events, F6's 'AGREGAR'), a
// user event's menu bar or key, nor the screen's own raising() raises.
std::vector<std::string> eventProblems(const runtime::Screen& screen);

}  // namespace screens
