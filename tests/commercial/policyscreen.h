#pragma once
// The policy screen's tests: policies, lines and items as a user finds them, the screen
// opened as the policy list's Agregar opens it, and its levels and grid read and typed.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/commercial/policyfixture.h"
#include "tests/support/held.h"

namespace policytest {

using runtime::Key;

inline constexpr const char* kDiscard = "¿Descarta modificaciones? (S/N)";
inline constexpr const char* kExists = "Ya existe el registro";
inline constexpr const char* kLocked = "Registro reservado por otro";

class PolicyScreen : public PolicyTest {
 protected:
  void prepare() override {
    PolicyTest::prepare();
    currency(1, "PESOS");
    currency(2, "DOLARES");
    family(1, "ALMACEN");
    family(5, "CARNICERIA");
    family(6, "VERDURAS");
    subfamily(1, 1, "ARROZ");
    subfamily(5, 3, "CARNES");
    subfamily(5, 7, "CERDO");
    subfamily(5, 9, "POLLO", "N");
    subfamily(6, 1, "HOJAS");
    profile(1, "F", "CONTADO");
    profile(5, "T", "CIERRE MENSUAL");
    profile(30, "C", "TREINTA DIAS");
    profile(60, "V", "SESENTA DIAS");
    profile(90, "X", "NOVENTA DIAS");
    policy(4, "MAYORISTA", 2);
    policy(5, "MINORISTA");
    policy(9, "ESPECIAL");
    line(4, 1, 5, 3);
    line(4, 1, 5, 7);
    line(4, 1, 6, 1);
    line(4, 2, 1, 1);
    item(4, 1, 5, 3, {1, "S", "1.000", "2.000", "0.50", "0.75"});
    item(4, 1, 5, 3, {30, "", "3.250", "4.125", "1.25", "1.50"});
    item(4, 1, 5, 7, {5, "N", "0.125", "0.250", "0.10", "0.20"});
  }

  // Opens the screen with code 0, as the policy list's Agregar does.
  void openPolicies(std::function<void(MaintenanceScreen&)> script) {
    std::int64_t code = 0;
    open("tpoliti", std::move(script), {&code});
    EXPECT_EQ(code, 0);
  }
  static Level& lineLevel(MaintenanceScreen& s) { return *s.levels()[1]; }
  static Level& itemLevel(MaintenanceScreen& s) { return *s.levels()[2]; }
  static runtime::Grid& grid(MaintenanceScreen& s) { return *itemLevel(s).grid; }
  static Line shown(MaintenanceScreen& s) {
    return {s.field("PoliMoneda").integer(), s.field("Cod_famili").integer(), s.field("SFamCod").integer()};
  }
  // The profiles the grid shows, the empty row at the end left out.
  static std::vector<std::int64_t> profiles(MaintenanceScreen& s) {
    std::vector<std::int64_t> out;
    const int column = itemLevel(s).indexOf(&s.field("PlazCod"));
    for (int r = 0; r + 1 < grid(s).rowCount(); ++r) out.push_back(std::get<std::int64_t>(grid(s).cell(r, column)));
    return out;
  }
  static std::string cellText(MaintenanceScreen& s, int row, const char* name) {
    return std::string(db::rtrim(grid(s).cellText(row, itemLevel(s).indexOf(&s.field(name)))));
  }
  // Another workstation takes the item of profile 30 under 4/1/5/3 for update.
  static bool holdItem30(db::Connection& other) {
    return testsupport::tryHold(other, "SELECT PlazSug FROM POLITE WHERE PoliCod = 4 AND PoliMoneda = 1 AND "
                                       "Cod_famili = 5 AND SFamCod = 3 AND PlazCod = 30").ok();
  }
  // The commit point the screen makes on the way back to the policy, run where the cursor
  // stands: the pending-write mark is cleared as a commit there would clear it.
  static void commitHere(MaintenanceScreen& s) {
    struct Open : MaintenanceScreen {
      using MaintenanceScreen::commitPoint;
    };
    (s.*&Open::commitPoint)();
  }
  // Types a line's three codes and goes on from the subfamily.
  static void typeLine(MaintenanceScreen& s, const Line& l) {
    enter(s, "PoliMoneda", std::to_string(l.currency), "Cod_famili");
    enter(s, "Cod_famili", std::to_string(l.family), "SFamCod");
    typeInto(s, "SFamCod", std::to_string(l.subfamily));
  }
  // The cursor on the grid's empty row at the end.
  static void toNewRow(MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    s.moveRow(grid(s).rowCount() - 1);
  }
  // An item typed on the row under the cursor, cell by cell, and completed with Tab.
  static void typeItem(MaintenanceScreen& s, const Item& i) {
    const std::pair<const char*, std::string> cells[] = {
        {"PlazCod", std::to_string(i.profile)}, {"PlazSug", i.mark},          {"PlazDesF", i.discount},
        {"PlazRecF", i.surcharge},            {"SFamVPct", i.saleCommission}, {"SFamCPct", i.collectionCommission}};
    for (const auto& [name, text] : cells) {
      s.focus(s.field(name));
      if (!text.empty()) { EXPECT_TRUE(s.type(s.field(name), text)) << name; }
    }
    s.tab();
  }
};

}  // namespace policytest
