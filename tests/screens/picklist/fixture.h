#pragma once
// The shared screen-test fixture with the origin and group pick lists and a small pick
// list of our own over a table of numbered rows, driven through the scripted host as a
// user would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/schema.h"
#include "runtime/statusbar.h"
#include "screens/origins/picklists.h"
#include "screens/picklist/picklist.h"
#include "tests/support/screentest.h"

namespace picklisttest {

using screens::PickList;
using screens::PickListSpec;

// A screen that does nothing, standing in for a maintenance screen a list opens.
class StubScreen : public runtime::Screen {
 public:
  StubScreen(std::string module, std::string className) : Screen(info(module, className)) {}

 private:
  static runtime::ScreenInfo info(std::string module, std::string className) {
    runtime::ScreenInfo i;
    i.module = std::move(module);
    i.className = std::move(className);
    i.kind = runtime::ScreenKind::Maintenance;
    return i;
  }
};

// "wselfilas": rows of FILAS (Nro, Nom) from a number up and by name, adding with "tfilas".
inline PickListSpec rowsListSpec() {
  auto s = screens::pickListSpec("wselfilas", "Filas", "WSelFilas", 9001);
  s.filters = {
      {.name = "Nro", .caption = "Fila >=", .mask = "999999"},
      {.name = "Nom", .caption = "Nombre ::", .capitals = true},
  };
  s.sql = "SELECT Nom, Nro FROM FILAS WHERE (Nro >= ?) AND (Nom like ? ESCAPE '!') ORDER BY Nro";
  s.params = {{.filter = "Nro"}, {.filter = "Nom"}};
  // FILAS is the tests' own table, outside the shared schema: the list types its columns.
  s.columns = {{"Nom", db::text(20)}, {"Nro", db::integer(6)}};
  s.rows = 8;
  s.grid = {
      {.caption = " Fila ", .column = "Nro"},
      {.caption = " Nombre ", .column = "Nom"},
  };
  s.addTarget = "tfilas";
  return s;
}

inline const db::Schema& rowsSchema() {
  static const db::Schema schema = [] {
    db::Schema s;
    s.add({"FILAS", {{"Nro", db::integer(6)}, {"Nom", db::text(20)}}, {"Nro"}});
    return s;
  }();
  return schema;
}

class PickListDb : public testsupport::ScreenTest {
 protected:
  void prepare() override {
    ScreenTest::prepare();
    ASSERT_TRUE(db::createSchema(conn(), rowsSchema()).ok());
  }
  void registerModules() override {
    screens::registerWselorig();
    screens::registerWselgrup();
    // The maintenance screens the lists open, as stand-ins.
    const std::pair<const char*, const char*> stubs[] = {
        {"torigen", "CT363"}, {"tprodgr", "CT423"}, {"tfilas", "CT9001"}};
    for (auto [module, cls] : stubs)
      runtime::registerScreen(module, [module, cls] { return std::make_unique<StubScreen>(module, cls); });
    registerList(rowsListSpec());
  }

  static void registerList(PickListSpec spec) { screens::registerPickList(std::move(spec)); }

  // On PostgreSQL, how many of the statements this connection keeps prepared on the server
  // read `table` (from ... FROM <table>, in capitals) and meet `condition`, a condition over
  // pg_prepared_statements' columns (custom_plans, generic_plans).
  std::int64_t preparedReading(const std::string& table, const std::string& condition) {
    return db().scalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE UPPER(statement) LIKE '%FROM " + table +
                       "%' AND statement NOT LIKE '%pg!_prepared!_statements%' ESCAPE '!' AND " + condition);
  }

  // Rows 1..n of FILAS, named "FILA <n>".
  void fillRows(int n) {
    db().exec("INSERT INTO FILAS (Nro, Nom) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
              "SELECT i + 1 FROM n WHERE i < " + std::to_string(n) + ") SELECT i, 'FILA ' || i FROM n");
  }

  // Opens a list on the caller's value, runs the script in it and answers what the
  // caller's variable holds when the call returns.
  std::int64_t open(const std::string& module, std::int64_t value,
                    std::function<void(PickList&)> script) {
    expect<PickList>(module, std::move(script));
    EXPECT_TRUE(runtime::call(module, {&value}));
    return value;
  }

  // The listed values of a grid column (0: the key), in the list's order.
  static std::vector<std::int64_t> keys(PickList& p, int column = 0) {
    std::vector<std::int64_t> out;
    for (int r = 0; r < p.list().rowCount(); ++r) out.push_back(std::get<std::int64_t>(p.list().cell(r, column)));
    return out;
  }
};

}  // namespace picklisttest
