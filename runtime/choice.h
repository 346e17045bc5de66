#pragma once
// One entry of a coded value: the value stored and the text a list shows for it.
#include <string>

#include "db/types.h"

namespace runtime {

// One allowed value of a fixed-value field (combo box, option group, check box).
struct Choice {
  db::Value value;
  std::string caption;
};

}  // namespace runtime
