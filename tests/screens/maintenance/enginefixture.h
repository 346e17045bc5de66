#pragma once
// The engine's own fixture screens: a header TMAE with a column only another program writes,
// and its lines TDET in a sub-grid (Tmaes); a record naming a group, with a percentage
// (Trefes).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "db/connection.h"
#include "screens/maintenance/maintenance.h"
#include "tests/support/screentest.h"

namespace enginetest {

using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;

constexpr const char* kBadName = "Nombre no válido";
constexpr const char* kBadNote = "Nota no válida";

class Tmaes : public MaintenanceScreen {
 public:
  Tmaes() : MaintenanceScreen(screens::maintenanceInfo("tmaes", "Maestros", "TMaes", 904)) {
    Level& h = addLevel("TMAE", 1);
    h.caption = "Maestro";
    h.rereadBeforeUpdate = true;
    h.unreadable = "No es posible acceder al registro";
    h.checks = {{" Referencia ", "SELECT RefMae FROM TREF WHERE RefMae = ?", {}}};
    addLevelField(h, "MaeCod", db::integer(4), true, true).label("Código");
    addLevelField(h, "MaeDes", db::text(20)).label("Nombre").at({.page = "Datos"}).rule([](runtime::Field& f) {
      if (f.trimmed() != "malo") return true;
      runtime::message(kBadName);
      return false;
    });
    addLevelField(h, "MaeObs", db::text(10)).label("Nota").at({.page = "Notas"}).rule([](runtime::Field& f) {
      if (f.trimmed() != "x") return true;
      runtime::message(kBadNote);
      return false;
    });
    addLevelField(h, "MaeCnt", db::integer(4)).hidden();  // another program's count
    addProgramPanel(h);
    Level& l = addLevel("TDET", 2, &h);
    l.cascade = true;
    l.unreadable = "No es posible acceder al registro";
    addLevelField(l, "DetMae", db::integer(4), true, true).hidden();
    addLevelField(l, "DetNro", db::integer(4), true, true).label("Línea");
    addLevelField(l, "DetCan", db::integer(4)).label("Cantidad");
    onEvent("AFTER TRN", [this] {
      ++afterTrns;
      if (showsStored && writeMode() == Mode::Update) reloadLevel(header());
    });
  }
  Level& lines() { return *levels()[1]; }
  int afterTrns = 0;
  bool showsStored = false;  // an update committed shows the record as stored
};

// A record that names a group, shown beside its code, and a percentage whose picture has
// no sign; neither has a rule of its own. Declared to take a minus ("tsignos"), the code and
// the group refuse a value below 0 by their range, the group after its look-up, and the
// percentage takes one as it stands.
class Trefes : public MaintenanceScreen {
 public:
  explicit Trefes(bool minus = false)
      : MaintenanceScreen(screens::maintenanceInfo(minus ? "tsignos" : "trefes", "Referencias", "TRefes", 905)) {
    Level& h = addLevel("TREFE", 1);
    auto range = [](runtime::Field& f) { return f.integer() >= 0 || screens::outOfRange(f); };
    runtime::Field& code = addLevelField(h, "RefCod", db::integer(4), true, true).label("Código").mask("9999");
    runtime::Field& group = addLevelField(h, "RefGru", db::integer(3)).label("Grupo").mask("999");
    addLevelField(h, "GruNom", db::text(10), false).displayOnly();
    runtime::Field& share = addLevelField(h, "RefPct", db::decimal(5, 2)).label("Porcentaje").mask("99.99");
    h.lookups.push_back({.field = "RefGru", .table = "Grupo", .sql = "SELECT GruNom FROM TGRU WHERE GruCod = ?",
                         .fill = {"GruNom"}, .params = {}});
    if (!minus) return;
    code.takesMinus().rule(range);
    group.takesMinus().rule(range);
    share.takesMinus();
  }
};

class EngineTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override {
    db().exec("CREATE TABLE TMAE (MaeCod INTEGER NOT NULL PRIMARY KEY, MaeDes CHAR(20) NOT NULL DEFAULT '', "
              "MaeObs CHAR(10) NOT NULL DEFAULT '', MaeCnt INTEGER NOT NULL DEFAULT 0)");
    db().exec("CREATE TABLE TDET (DetMae INTEGER NOT NULL, DetNro INTEGER NOT NULL, "
              "DetCan INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (DetMae, DetNro))");
    db().exec("CREATE TABLE TREF (RefMae INTEGER NOT NULL)");
    runtime::registerScreen("tmaes", [] { return std::make_unique<Tmaes>(); });
    db().exec("CREATE TABLE TREFE (RefCod INTEGER NOT NULL PRIMARY KEY, RefGru INTEGER NOT NULL DEFAULT 0, "
              "RefPct NUMERIC(5,2) NOT NULL DEFAULT 0)");
    db().exec("CREATE TABLE TGRU (GruCod INTEGER NOT NULL PRIMARY KEY, GruNom CHAR(10) NOT NULL DEFAULT '')");
    runtime::registerScreen("trefes", [] { return std::make_unique<Trefes>(); });
    runtime::registerScreen("tsignos", [] { return std::make_unique<Trefes>(true); });
  }
  void open(std::function<void(Tmaes&)> script) { ScreenTest::open<Tmaes>("tmaes", std::move(script)); }
  void master(int code, const char* name, std::initializer_list<int> lines = {}) {
    db().exec("INSERT INTO TMAE (MaeCod, MaeDes) VALUES (" + std::to_string(code) + ", '" + name + "')");
    for (int n : lines)
      db().exec("INSERT INTO TDET (DetMae, DetNro, DetCan) VALUES (" + std::to_string(code) + ", " +
                std::to_string(n) + ", 1)");
  }
  static std::string row(int code) { return "SELECT MaeCod FROM TMAE WHERE MaeCod = " + std::to_string(code); }
};

}  // namespace enginetest
