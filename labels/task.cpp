#include "labels/task.h"

namespace labels {
void registerTaskProcedures() {}
}
