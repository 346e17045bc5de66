#pragma once
// The price behaviour as a screen's opening needs it: read (pvprepre) the first time the
// opening asks, since only Agregar uses it. An opening that adds nothing reads nothing, and
// one that adds reads the value in force then: another program keeps the preference and may
// change it at any time, so no value read for an earlier opening is taken.
#include <string>

#include "runtime/call.h"

namespace products {

class PriceBehaviour {
 public:
  // The opening starts: the value read for an earlier one is not this one's.
  void reset() { read_ = false; }
  // "F": sale prices are forced.
  bool forced() {
    if (!read_) {
      value_ = " ";
      runtime::call("pvprepre", {&value_});
      read_ = true;
    }
    return value_ == "F";
  }

 private:
  bool read_ = false;
  std::string value_ = " ";
};

}  // namespace products
