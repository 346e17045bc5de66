#pragma once
// One function per subsystem adds that subsystem's tables; schema() calls them all.
#include "db/schema.h"

namespace db {

void addFrameTables(Schema& schema);

}  // namespace db
