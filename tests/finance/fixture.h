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
#include "tests/support/screentest.h"

namespace financetest {

using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;

class FinanceTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override { finance::registerFinanceScreens(); }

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
