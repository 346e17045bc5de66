#pragma once
// A fresh database per backend with the payment-mode and profile screens, their lists, the
// recount and the workstation services, driven through the scripted host as a user would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "commercial/register.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "tests/support/held.h"
#include "tests/support/screentest.h"

namespace commercialtest {

using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;
using testsupport::enterValue;
using testsupport::typeInto;

class CommercialTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override { commercial::registerCommercialScreens(); }

  // Opens a screen by name on a code and runs the script while it is open; answers what the
  // caller's variable holds afterwards.
  template <class S = MaintenanceScreen>
  std::int64_t open(const std::string& module, std::function<void(std::type_identity_t<S>&)> script,
                    std::int64_t code = 0) {
    expect<S>(module, std::move(script));
    EXPECT_TRUE(runtime::call(module, {&code}));
    return code;
  }
  static Level& lines(MaintenanceScreen& s) { return *s.levels()[1]; }
  // One instalment line typed into the grid's current row and written.
  static void typeLine(MaintenanceScreen& s, std::string_view days, std::string_view percentage) {
    typeInto(s, "PlazDias", days);
    typeInto(s, "PlazPorcen", percentage);
    s.tab();
  }

  std::int64_t scalar(const std::string& sql) { return db().scalar(sql); }

  void mode(int code, const std::string& description, const std::string& modality) {
    db().exec("INSERT INTO KMPAG (MPagCod, MPagDesc, MPagTipo, MPagClase, MPagAbre, MPagVenc, MPagDocu) "
              "VALUES (" + std::to_string(code) + ", '" + description + "', '" + modality +
              "', 'P', 'S', 'S', '')");
  }
  void profile(int code, int paymentMode, int instalments = 0, const std::string& description = "PERFIL",
               const std::string& type = "F") {
    db().exec("INSERT INTO PERFIL (PlazCod, PlazTip, PlazDesc, MPagCuot, PlazDesFvs, MPagCod) VALUES (" +
              std::to_string(code) + ", '" + type + "', '" + description + "', " +
              std::to_string(instalments) + ", 'S', " + std::to_string(paymentMode) + ")");
  }
  void line(int code, int days, const std::string& percentage) {
    db().exec("INSERT INTO PLAZOS (PlazCod, PlazDias, PlazPorcen) VALUES (" + std::to_string(code) +
              ", " + std::to_string(days) + ", " + percentage + ")");
  }
  // Another workstation locks a line of a profile until it commits.
  static void lockLine(db::Connection& other, int code, int days) {
    testsupport::holdRows(other, "SELECT PlazDias FROM PLAZOS WHERE PlazCod = ? AND PlazDias = ?",
                          {std::int64_t{code}, std::int64_t{days}});
  }
  // The days of a profile's stored lines, in order.
  std::vector<std::int64_t> storedDays(int code) {
    std::vector<std::int64_t> out;
    auto& q = conn().declare({"TEST", "DAYS"},
                             db::Sql("SELECT PlazDias FROM PLAZOS WHERE PlazCod = ? ORDER BY PlazDias"),
                             db::Write::No, {{db::integer(3)}, {db::integer(4)}});
    q.set(1, std::int64_t{code});
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch()) out.push_back(q.integer(1));
    q.release();
    return out;
  }
};

// The values of a pick-list column, in the list's order.
template <class T>
std::vector<T> column(PickList& p, int c) {
  std::vector<T> out;
  for (int r = 0; r < p.list().rowCount(); ++r) out.push_back(std::get<T>(p.list().cell(r, c)));
  return out;
}

inline db::Decimal dec(const char* text) { return *db::Decimal::parse(text); }

}  // namespace commercialtest
