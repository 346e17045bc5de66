#pragma once
// The label request screen (window CW2043, "Etiquetas para Ventas"), the main panel that
// the program opens on. Closing it ends the program.
#include "runtime/screen.h"

namespace labels {

class Uetiqven2 : public runtime::Screen {
 public:
  Uetiqven2();

  // Filled by the workstation check of START (128 characters of the network name).
  runtime::Field& workstation;

 private:
  void start();
};

}  // namespace labels
