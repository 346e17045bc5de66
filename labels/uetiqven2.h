#pragma once
// The label request screen (window CW2043, "Etiquetas para Ventas"), the main panel that
// the program opens on. Closing it ends the program. It checks a request and hands it to
// the collector of the chosen selection; it reads and writes no table itself.
#include "runtime/screen.h"

namespace labels {

class Uetiqven2 : public runtime::Screen {
 public:
  Uetiqven2();

  // The fields in tab order.
  runtime::Field& op;       // "Selección": F, T, L, G
  runtime::Field& fecvig;   // "Precios con vigencia"
  runtime::Field& dlista;   // "En Listas"
  runtime::Field& hlista;   // "a"
  runtime::Field& dfam;     // "Familia"
  runtime::Field& hfam;
  runtime::Field& dsfam;    // "SubFamilia"
  runtime::Field& hsfam;
  runtime::Field& rasitip;  // "Documento"
  runtime::Field& rasinro;  // "Número"
  runtime::Field& caneti;   // "Cantidad de etiquetas": D, U
  runtime::Field& etiqfmt;  // "Formato": ETIG, ETIQ
  runtime::Field& pgmname;  // the program-name panel
  // Filled by the workstation check of START (128 characters of the network name).
  runtime::Field& workstation;

  // Tab or Enter out of "Formato" runs the request.
  void tab() override;

 private:
  void start();
  void chequear();
  void elegir();
  void postEnter();
};

}  // namespace labels
