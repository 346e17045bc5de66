#pragma once
// Screen tests on a fresh database per backend: the workstation services, the scripted
// dialogs and host, and the subsystem's own screens registered before each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/services/services.h"
#include "frame/services/workstation.h"
#include "runtime/call.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/maintenance.h"
#include "tests/db/dbtest.h"
#include "tests/support/scripted.h"

namespace testsupport {

// What a delete refused by a check says: "Eliminación no válida, hay información en" and the
// check's caption as declared (" Producto ").
inline std::string refusal(std::string_view caption) {
  return "Eliminación no válida, hay información en" + std::string(caption);
}

// A row of another table that names the record a delete is about to remove, with the
// caption its check refuses with.
struct Reference {
  std::string insert;   // stores the row
  std::string remove;   // takes it away again
  std::string caption;  // " Producto "
};

class ScreenTest : public dbtest::DatabaseTest {
 protected:
  void SetUp() override {
    frame::setWorkstationNameOverride(kWorkstation);
    DatabaseTest::SetUp();
  }
  // Only on a database that is there (DatabaseTest::SetUp).
  void prepare() override {
    frame::registerServices();
    registerModules();
    runtime::statusBar().setMessage("");
  }
  void TearDown() override { frame::setWorkstationNameOverride(std::nullopt); }

  // The subsystem's screens and procedures, and any stand-ins the tests need.
  virtual void registerModules() = 0;

  // Queues a script for the next opening of a module.
  template <class S = runtime::Screen, class F>
  void expect(const std::string& module, F script) {
    host.expect(module, [script](runtime::Screen& s) { script(dynamic_cast<S&>(s)); });
  }
  // Opens a screen by name and runs the script while it is open.
  template <class S = screens::MaintenanceScreen, class F>
  void open(const std::string& module, F script, runtime::Args args = {}) {
    expect<S>(module, std::move(script));
    ASSERT_TRUE(runtime::call(module, args));
  }
  static void typeInto(runtime::Screen& s, std::string_view name, std::string_view text) {
    testsupport::typeInto(s, name, text);
  }
  // A value typed and left for the next field, as the user tabs on.
  static void enter(runtime::Screen& s, std::string_view name, std::string_view text,
                    std::string_view next) {
    enterValue(s, name, text, next);
  }

  // Types a key and leaves the key field for the next one, which reads the key.
  static void typeKey(screens::MaintenanceScreen& s, std::string_view text) {
    typeInto(s, s.header().keyField()->name(), text);
    s.tab();
  }
  std::int64_t count(const std::string& table, const std::string& where = "1 = 1") {
    return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where);
  }
  // The characters a text column of one row holds as stored, its blanks counted (SQLite keeps
  // what was written; PostgreSQL pads CHAR, and only OCTET_LENGTH counts the padding).
  std::int64_t storedWidth(const std::string& table, const std::string& column, const std::string& where) {
    const char* length = db().backend() == db::Backend::Postgres ? "OCTET_LENGTH" : "LENGTH";
    return db().scalar(std::string("SELECT ") + length + "(" + column + ") FROM " + table + " WHERE " + where);
  }

  // The delete checks of the record on the screen, in their order: with every reference
  // stored, each delete is refused with the next one's caption, asks nothing and leaves the
  // record in update mode, until that reference is taken away; then the delete asks and,
  // answered Yes, goes through.
  void expectDeleteChecks(screens::MaintenanceScreen& s, const std::vector<Reference>& references) {
    for (const auto& r : references) {
      SCOPED_TRACE(r.caption);
      dialogs.clear();
      expectRefused(s, r.caption);
      db().exec(r.remove);
    }
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  }
  // One delete, refused by the check with the caption: that message alone, no question, the
  // record still in update mode.
  void expectRefused(screens::MaintenanceScreen& s, std::string_view caption) {
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{refusal(caption)});
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), screens::Mode::Update);
  }
  void storeReferences(const std::vector<Reference>& references) {
    for (const auto& r : references) db().exec(r.insert);
  }

  ScriptedDialogs dialogs;
  ScriptedHost host;
};

}  // namespace testsupport
