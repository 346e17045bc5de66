/*
 * Registers the two label screens with factories that build a new screen per call, then lets the
 * lookup, collector and task modules register their own procedures.
 */
#include "labels/register.h"

#include <memory>

#include "labels/collect.h"
#include "labels/lookups.h"
#include "labels/task.h"
#include "labels/uetiqven2.h"
#include "labels/wetiqvl.h"
#include "runtime/call.h"

namespace labels {

void registerLabelScreens() {
  runtime::registerScreen("uetiqven2", [] { return std::make_unique<Uetiqven2>(); });
  runtime::registerScreen("wetiqvl", [] { return std::make_unique<Wetiqvl>(); });
  registerLookups();
  registerCollectors();
  registerTaskProcedures();
}

}  // namespace labels
