#pragma once
// The gate in front of every hand-off to the legacy stock system, and the supplier hand-off
// behind it. The legacy system is retired: the gate always answers that hand-offs are off.
#include <cstdint>
#include <string>

#include "db/types.h"

namespace suppliers {

// Sets the flag to 1 (hand-offs switched off) whatever it held; touches no table.
void pesapagon(std::int64_t& flag);

// What the supplier records hand to the legacy system about one supplier.
struct SupplierHandOff {
  std::int64_t number = 0;              // Nro_acreed
  std::string name;                     // Nom_acreed, 30
  std::string businessName;             // the first 30 characters of AcreRzSoc
  db::Decimal bonus, discount, surcharge;  // Acr_bonifi, DPRO_DESC, DPRO_RF (6,2)
  std::int64_t value1 = 0, value2 = 0, value3 = 0;  // PlazValor1-3
  std::int64_t profile = 0;             // PlazCod
  db::Decimal imputation;               // Cod_imputa (8,3)
  db::Decimal cheque;                   // ProvRetIVA: 0 cheque to order, else not to order
};

// Asks the gate and, switched off, returns at once: nothing is read, written or started.
void ppasainfoprove(const SupplierHandOff& supplier);

}  // namespace suppliers
