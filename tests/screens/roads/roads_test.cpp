// The roads a user takes between the lists and the records: every record that a pick list's
// Agregar opens reaches its own lists again from there, by Seleccionar and by F4.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/modules.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "tests/support/screentest.h"

namespace {

using screens::MaintenanceScreen;
using screens::PickList;

// A pick list's call arguments, empty values of their types: the leading fixed ones as the
// statement, a filter or a display takes them, the returned ones as their grid columns.
class ListArguments {
 public:
  explicit ListArguments(const screens::PickListSpec& s) {
    std::vector<std::optional<db::Spec>> types(s.firstReturned + s.returns.size());
    auto fix = [&types](int i, const db::Spec& spec) {
      if (i < 0) return;
      if (static_cast<std::size_t>(i) >= types.size()) types.resize(i + 1);
      if (!types[i]) types[i] = spec;
    };
    for (std::size_t k = 0; k < s.returns.size(); ++k) fix(s.firstReturned + static_cast<int>(k), *s.grid[s.returns[k]].spec);
    for (const auto& p : s.params) fix(p.argument, p.spec);
    for (const auto& f : s.filters) fix(f.argument, *f.spec);
    for (const auto& d : s.shown) fix(d.argument, d.spec);
    for (const auto& t : types) values_.push_back(db::emptyValue(t.value_or(db::integer(9))));
  }
  runtime::Args args() {
    std::vector<runtime::Ref> refs;
    for (auto& v : values_) std::visit([&refs](auto& x) { refs.push_back(&x); }, v);
    return runtime::Args(std::move(refs));
  }

 private:
  std::deque<db::Value> values_;
};

class Roads : public testsupport::ScreenTest {
 protected:
  void registerModules() override { app::registerModules(); }

  // The records that a pick list's Agregar opens, with the list.
  struct Road {
    std::string list, record;
  };
  static std::vector<Road> roads() {
    std::vector<Road> out;
    for (const auto& module : runtime::registeredScreens()) {
      auto screen = runtime::makeScreen(module);
      auto* list = dynamic_cast<PickList*>(screen.get());
      if (!list || list->spec().addTarget.empty()) continue;
      out.push_back({module, list->spec().addTarget});
    }
    return out;
  }
  // Opens the list, then Agregar, then runs the script in the record opened.
  void overAgregar(const Road& road, std::function<void(MaintenanceScreen&)> record) {
    auto screen = runtime::makeScreen(road.list);
    ListArguments arguments(dynamic_cast<PickList&>(*screen).spec());
    expect<PickList>(road.list, [](PickList& p) { p.runEvent("'AGREGAR'"); });
    expect<runtime::Screen>(road.record, [record](runtime::Screen& s) {
      if (auto* m = dynamic_cast<MaintenanceScreen*>(&s)) record(*m);
    });
    ASSERT_TRUE(runtime::call(road.list, arguments.args()));
  }
};

// Seleccionar on a record opened from a list's Agregar opens the record's own list, which may
// be the list beneath; that list's own Agregar returns at once, the record being open.
TEST_P(Roads, EveryRecordOpenedByAgregarOpensItsSelectListAgain) {
  int tried = 0;
  for (const auto& road : roads()) {
    auto record = runtime::makeScreen(road.record);
    auto* m = dynamic_cast<MaintenanceScreen*>(record.get());
    if (!m || m->selectModule.empty()) continue;
    const std::string select = m->selectModule;
    SCOPED_TRACE(road.list + " > " + road.record + " > " + select);
    ++tried;
    host.shown.clear();
    expect<runtime::Screen>(select, [](runtime::Screen& s) {
      if (s.hasEvent("'AGREGAR'")) s.runEvent("'AGREGAR'");
    });
    overAgregar(road, [](MaintenanceScreen& s) { s.doSelect(); });
    if (host.shown.size() < 3) {
      ADD_FAILURE() << "no list over the record; last message: " << dialogs.lastMessage();
      continue;
    }
    EXPECT_EQ(host.shown[0], road.list);
    EXPECT_EQ(host.shown[1], road.record);
    EXPECT_EQ(host.shown[2], select);
    EXPECT_EQ(std::count(host.shown.begin(), host.shown.end(), road.record), 1);
  }
  EXPECT_GT(tried, 10);
}

// F4 in a field of a record opened from a list's Agregar opens the field's list, the list
// beneath too.
TEST_P(Roads, EveryPromptOfARecordOpenedByAgregarOpensItsList) {
  int tried = 0, beneath = 0;
  for (const auto& road : roads()) {
    auto record = runtime::makeScreen(road.record);
    auto* m = dynamic_cast<MaintenanceScreen*>(record.get());
    if (!m) continue;
    for (const auto& f : m->fields()) {
      if (f.promptModule().empty()) continue;
      const std::string name = f.name(), prompt = f.promptModule();
      SCOPED_TRACE(road.list + " > " + road.record + " > " + name + " F4 > " + prompt);
      host.shown.clear();
      overAgregar(road, [&](MaintenanceScreen& s) {
        // The record's own rules decide how the user gets there (their tests walk it): here
        // the focus is put there.
        runtime::Field& field = s.field(name);
        s.focus(field);
        if (s.focused() != &field) s.setFocus(&field);
        s.key(runtime::Key::F4);
      });
      ++tried;
      if (prompt == road.list) ++beneath;
      ASSERT_GE(host.shown.size(), 2u);
      if (host.shown.size() < 3) {
        ADD_FAILURE() << "no list over the record; last message: " << dialogs.lastMessage();
        continue;
      }
      EXPECT_EQ(host.shown[2], prompt);
    }
  }
  EXPECT_GT(tried, 30);
  EXPECT_GT(beneath, 0);
}

// What a screen put on the status bar goes with it: the record's mode word when the list
// beneath is active again, the list's row message when the label screen is.
TEST_P(Roads, EveryScreenTakesItsStatusBarTextsWithItWhenItCloses) {
  int tried = 0, told = 0;
  for (const auto& road : roads()) {
    SCOPED_TRACE(road.list + " > " + road.record);
    auto screen = runtime::makeScreen(road.list);
    ListArguments arguments(dynamic_cast<PickList&>(*screen).spec());
    std::string recordMode = "?", listMessage;
    expect<PickList>(road.list, [&](PickList& p) {
      p.runEvent("'AGREGAR'");
      recordMode = runtime::statusBar().mode();
      listMessage = runtime::statusBar().message();
    });
    expect<runtime::Screen>(road.record, [&](runtime::Screen&) { ++tried; });
    runtime::statusBar().setMessage("");
    ASSERT_TRUE(runtime::call(road.list, arguments.args()));
    EXPECT_EQ(recordMode, "");
    EXPECT_EQ(runtime::statusBar().mode(), "");
    EXPECT_EQ(runtime::statusBar().message(), "");
    if (!listMessage.empty()) ++told;  // an empty table's, or that no record is there
  }
  EXPECT_GT(tried, 20);
  EXPECT_GT(told, 20);
}

QUORVEL_ON_BACKENDS(Roads);

}  // namespace
