#pragma once
// A fresh database per backend with the tax screens, the workstation services and stand-ins
// for the dialogs of other subsystems, driven through the scripted host as a user would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "finance/taxes/register.h"
#include "frame/services/services.h"
#include "frame/services/workstation.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "tests/support/screentest.h"

namespace taxestest {

using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;

class TaxesTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override {
    finance::taxes::registerTaxesScreens();
    // The imputation dialog and the product selection of other subsystems: each hands back
    // what the test queued, and counts its openings.
    runtime::registerProcedure("wselimpu", [this](const runtime::Args& a) {
      ++imputationDialogs;
      if (imputationAnswer) a.put(0, *imputationAnswer);
    });
    runtime::registerProcedure("wselprod", [this](const runtime::Args& a) {
      productModule = a.text(1);
      if (productAnswer) a.put(0, *productAnswer);
    });
  }
  std::int64_t count(const std::string& sql) { return db().scalar(sql); }

  std::optional<db::Value> imputationAnswer;
  int imputationDialogs = 0;
  std::optional<db::Value> productAnswer;
  std::string productModule;
};

inline db::Decimal dec(const char* text) { return *db::Decimal::parse(text); }

}  // namespace taxestest
