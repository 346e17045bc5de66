/*
 * Puts the gate and the supplier hand-off under their procedure names. ppasainfoprove reaches the
 * gate through runtime::call, so registerLegacyGate must have run first.
 */
#include "suppliers/legacy.h"

#include "runtime/call.h"
#include "suppliers/register.h"

namespace suppliers {

void pesapagon(std::int64_t& flag) { flag = 1; }

void ppasainfoprove(const SupplierHandOff& supplier) {
  (void)supplier;
  std::int64_t off = 0;
  runtime::call("pesapagon", {&off});
  if (off == 1) return;
  // No legacy stock system takes suppliers any more: there is nothing to hand over to.
}

void registerLegacyGate() {
  runtime::registerProcedure("pesapagon", [](const runtime::Args& a) { pesapagon(a.integer(0)); });
  runtime::registerProcedure("ppasainfoprove", [](const runtime::Args& a) {
    // Filled by position: arguments 0 to 11 follow the member order of SupplierHandOff, and
    // callers must pass them in that order.
    SupplierHandOff s;
    s.number = a.integer(0);
    s.name = a.text(1);
    s.businessName = a.text(2);
    s.bonus = a.decimal(3);
    s.discount = a.decimal(4);
    s.surcharge = a.decimal(5);
    s.value1 = a.integer(6);
    s.value2 = a.integer(7);
    s.value3 = a.integer(8);
    s.profile = a.integer(9);
    s.imputation = a.decimal(10);
    s.cheque = a.decimal(11);
    ppasainfoprove(s);
  });
}

}  // namespace suppliers
