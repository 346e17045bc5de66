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
#include "tests/db/dbtest.h"
#include "tests/support/scripted.h"

namespace taxestest {

using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;

class TaxesTest : public dbtest::DatabaseTest {
 protected:
  void SetUp() override {
    frame::setWorkstationNameOverride(testsupport::kWorkstation);
    DatabaseTest::SetUp();
    if (!ready()) return;
    frame::registerServices();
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
    runtime::statusBar().setMessage("");
  }
  void TearDown() override { frame::setWorkstationNameOverride(std::nullopt); }

  // Queues a script for the next opening of a module.
  template <class S = runtime::Screen, class F>
  void expect(const std::string& module, F script) {
    host.expect(module, [script](runtime::Screen& s) { script(dynamic_cast<S&>(s)); });
  }
  // Opens a screen by name and runs the script while it is open.
  template <class S = MaintenanceScreen, class F>
  void open(const std::string& module, F script, runtime::Args args = {}) {
    expect<S>(module, std::move(script));
    ASSERT_TRUE(runtime::call(module, args));
  }
  static void typeInto(runtime::Screen& s, const char* name, std::string_view text) {
    s.focus(s.field(name));
    ASSERT_TRUE(s.type(s.field(name), text)) << name << " refused " << text;
  }
  // A value typed and left for the next field, as the user tabs on.
  static void enter(MaintenanceScreen& s, const char* name, std::string_view text, const char* next) {
    typeInto(s, name, text);
    s.focus(s.field(next));
  }
  std::int64_t count(const std::string& sql) { return db().scalar(sql); }

  testsupport::ScriptedDialogs dialogs;
  testsupport::ScriptedHost host;
  std::optional<db::Value> imputationAnswer;
  int imputationDialogs = 0;
  std::optional<db::Value> productAnswer;
  std::string productModule;
};

inline db::Decimal dec(const char* text) { return *db::Decimal::parse(text); }

}  // namespace taxestest
