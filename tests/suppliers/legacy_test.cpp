// The legacy gate: hand-offs are switched off, and asking costs nothing, not even a database.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "runtime/call.h"
#include "suppliers/legacy.h"
#include "suppliers/register.h"

namespace {

TEST(LegacyGate, AnswersSwitchedOffWithoutTouchingTheDatabase) {
  suppliers::registerSuppliersModules();
  // No connection at all: a read or write would throw.
  db::Connection* was = db::defaultConnection();
  db::setDefaultConnection(nullptr);
  for (std::int64_t before : {0, 1, -3, 9}) {
    std::int64_t flag = before;
    EXPECT_TRUE(runtime::call("pesapagon", {&flag}));
    EXPECT_EQ(flag, 1) << before;
  }
  std::int64_t number = 42, v1 = 1, v2 = 2, v3 = 3, profile = 7;
  std::string name = "PROVEEDOR", business = "RAZON";
  db::Decimal bonus = 1, discount = 2, surcharge = 3, imputation = 4, cheque = 0;
  EXPECT_NO_THROW(EXPECT_TRUE(runtime::call(
      "ppasainfoprove", {&number, &name, &business, &bonus, &discount, &surcharge, &v1, &v2, &v3,
                         &profile, &imputation, &cheque})));
  EXPECT_EQ(number, 42);
  EXPECT_EQ(name, "PROVEEDOR");
  db::setDefaultConnection(was);
}

}  // namespace
