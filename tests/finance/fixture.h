#pragma once
// A fresh database per backend with the finance screens and the workstation services,
// driven through the scripted host as a user would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "finance/register.h"
#include "frame/services/services.h"
#include "frame/services/workstation.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "tests/db/dbtest.h"
#include "tests/support/scripted.h"

namespace financetest {

using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;

class FinanceTest : public dbtest::DatabaseTest {
 protected:
  void SetUp() override {
    frame::setWorkstationNameOverride(testsupport::kWorkstation);
    DatabaseTest::SetUp();
    if (!ready()) return;
    frame::registerServices();
    finance::registerFinanceScreens();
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
  // A key typed and left for the next field, as the user tabs on.
  static void enterKey(MaintenanceScreen& s, const char* key, std::string_view text, const char* next) {
    typeInto(s, key, text);
    s.focus(s.field(next));
  }
  std::int64_t count(const std::string& sql) { return db().scalar(sql); }

  void currency(int code, const std::string& name, const std::string& symbol = "$") {
    db().exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MoneCotiza) VALUES (" +
              std::to_string(code) + ", '" + name + "', '" + symbol + "', 'C')");
  }
  // An account with the values a save gives a detail account.
  void account(std::int64_t code, const std::string& name, int currencyCode = 0,
               const std::string& extra = "'S', 'N', 'S', 'S', 0, ''") {
    db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda, Tipo_cta_r, Dif_cambio, "
              "RubrCarpAb, RubCeCoEs, OrdOAF1, CarpTip) VALUES (" + std::to_string(code) + ", '" +
              name + "', " + std::to_string(currencyCode) + ", " + extra + ")");
  }
  void imputation(const std::string& code, std::int64_t account) {
    db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro, YRubrCod) VALUES (" + code + ", " +
              std::to_string(account) + ", '')");
  }

  testsupport::ScriptedDialogs dialogs;
  testsupport::ScriptedHost host;
};

// The values of a grid column, in the list's order.
template <class T>
std::vector<T> column(PickList& p, int c) {
  std::vector<T> out;
  for (int r = 0; r < p.list().rowCount(); ++r) out.push_back(std::get<T>(p.list().cell(r, c)));
  return out;
}

inline db::Decimal dec(const char* text) { return db::Decimal::parse(text)->rescaled(3); }

}  // namespace financetest
