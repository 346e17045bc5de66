#pragma once
// A fresh database per test on each backend, with the workstation services and every
// screen, list and procedure of the geography folder registered, driven through the
// scripted host as a user would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/services/services.h"
#include "geography/register.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "tests/db/dbtest.h"
#include "tests/support/scripted.h"

namespace geotest {

using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;

inline constexpr const char* kRefused = "Eliminación no válida, hay información en";

class GeographyTest : public dbtest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (!ready()) return;
    frame::registerServices();
    geography::registerGeographyScreens();
    runtime::statusBar().setMessage("");
  }

  // Opens a maintenance screen and runs the script on it while it is open.
  void open(const std::string& module, std::function<void(MaintenanceScreen&)> script,
            const runtime::Args& args = {}) {
    host.expect(module, [script](runtime::Screen& s) { script(dynamic_cast<MaintenanceScreen&>(s)); });
    ASSERT_TRUE(runtime::call(module, args));
  }
  // Opens a screen on one code by reference; answers what the caller's variable holds after.
  template <class T>
  T openOn(const std::string& module, T value, std::function<void(MaintenanceScreen&)> script) {
    open(module, std::move(script), {&value});
    return value;
  }
  // Opens a pick list on the caller's value; answers what the variable holds after.
  template <class T>
  T pick(const std::string& module, T value, std::function<void(PickList&)> script = {}) {
    host.expect(module, [script](runtime::Screen& s) {
      if (script) script(dynamic_cast<PickList&>(s));
    });
    EXPECT_TRUE(runtime::call(module, {&value}));
    return value;
  }
  // A stand-in script for a screen a test expects to be opened: records its arguments.
  void expectOpened(const std::string& module, std::vector<db::Value>* arguments,
                    std::function<void(runtime::Screen&)> more = {}) {
    host.expect(module, [arguments, more](runtime::Screen& s) {
      for (std::size_t i = 0; i < s.paramCount(); ++i) arguments->push_back(s.param(i));
      if (more) more(s);
    });
  }

  static void typeInto(MaintenanceScreen& s, const char* name, std::string_view text) {
    s.focus(s.field(name));
    ASSERT_TRUE(s.type(s.field(name), text)) << name << " refused " << text;
  }
  // Types a key and leaves the key field for the next one, which reads the key.
  static void typeKey(MaintenanceScreen& s, std::string_view text) {
    auto& h = s.header();
    typeInto(s, h.keyField()->name().c_str(), text);
    s.tab();
  }
  static std::vector<std::int64_t> keys(PickList& p) {
    std::vector<std::int64_t> out;
    for (int r = 0; r < p.list().rowCount(); ++r) out.push_back(std::get<std::int64_t>(p.list().cell(r, 0)));
    return out;
  }
  std::int64_t count(const std::string& table, const std::string& where = "1 = 1") {
    return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where);
  }

  testsupport::ScriptedDialogs dialogs;
  testsupport::ScriptedHost host;
};

// A row of another table that names the code a screen is about to delete, with the caption
// its check refuses with. The rows are removed, in check order, one by one.
struct Reference {
  const char* insert;
  const char* remove;
  const char* caption;
};

}  // namespace geotest
