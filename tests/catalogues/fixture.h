#pragma once
// A fresh database per backend with the catalogues and the workstation services
// registered, this workstation set to the one testsupport registers, and the scripted
// dialogs and host.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogues/register.h"
#include "frame/services/services.h"
#include "frame/services/workstation.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "tests/support/screentest.h"
#include "tests/support/scripted.h"

namespace cataloguestest {

// A screen that does nothing, standing in for a screen of another subsystem; its script
// may hand a value back through its first parameter.
class StubScreen : public runtime::Screen {
 public:
  StubScreen(std::string module, runtime::ScreenKind kind) : Screen(info(module, kind)) {}

 private:
  static runtime::ScreenInfo info(std::string module, runtime::ScreenKind kind) {
    runtime::ScreenInfo i;
    i.className = "CSTUB_" + module;
    i.module = std::move(module);
    i.kind = kind;
    return i;
  }
};

inline void registerStub(const std::string& module,
                         runtime::ScreenKind kind = runtime::ScreenKind::PickList) {
  runtime::registerScreen(module, [module, kind] { return std::make_unique<StubScreen>(module, kind); });
}

class CataloguesTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override { catalogues::registerCataloguesScreens(); }

  // Opens a screen by name with the arguments and runs the script while it is open.
  template <class S>
  void open(const std::string& module, std::function<void(S&)> script, runtime::Args args = {}) {
    host.expect(module, [script](runtime::Screen& s) { script(dynamic_cast<S&>(s)); });
    ASSERT_TRUE(runtime::call(module, args));
  }
  void openRecord(const std::string& module, std::function<void(screens::MaintenanceScreen&)> script) {
    open<screens::MaintenanceScreen>(module, std::move(script));
  }
  // Opens a pick list on the caller's value; answers what the caller's variable holds after.
  std::int64_t openList(const std::string& module, std::int64_t value,
                        std::function<void(screens::PickList&)> script) {
    open<screens::PickList>(module, std::move(script), {&value});
    return value;
  }

  // The listed values of a grid column, in the list's order.
  static std::vector<std::int64_t> listed(screens::PickList& p, int column = 0) {
    std::vector<std::int64_t> out;
    for (int r = 0; r < p.list().rowCount(); ++r)
      out.push_back(std::get<std::int64_t>(p.list().cell(r, column)));
    return out;
  }
  std::int64_t count(const std::string& table, const std::string& where = "1 = 1") {
    return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where);
  }

};

}  // namespace cataloguestest
