// Product origins (ORIGEN) and product groups (GRUPOS): the plainest maintenance screens.
#include "screens/origins/register.h"

#include "screens/maintenance/maintenance.h"

namespace screens {
namespace {

class Torigen : public MaintenanceScreen {
 public:
  Torigen()
      : MaintenanceScreen(maintenanceInfo("torigen", "Origenes", "TOrigen", 363)) {
    Level& l = addLevel("ORIGEN", 277);
    addLevelField(l, "OrigNro", db::integer(2), true, true)
        .label("Número de origen").mask("99").help(363);
    addTitleField(l).help(363);
    addLevelField(l, "OrigCod", db::text(2)).label("Código").mask("XX").capitals().help(363);
    addLevelField(l, "OrigDes", db::text(20)).label("Descripción").capitals().help(363);
    addProgramPanel(l).help(363);
    l.checks = {
        {" Producto ", "SELECT Cod_prod FROM PRODUC WHERE OrigNro = ?", {}},
        {" Origen en Maestro ", "SELECT MastCod FROM MASORI WHERE OrigNro = ?", {}},
    };
    onEvent("START", [this] { standardStart(); });
    addPanelEvent();
  }
};

class Tprodgr : public MaintenanceScreen {
 public:
  Tprodgr()
      : MaintenanceScreen(maintenanceInfo("tprodgr", "Grupos", "TProdGr", 423)) {
    Level& l = addLevel("GRUPOS", 168);
    addLevelField(l, "ProdGrupCo", db::integer(3), true, true)
        .label("Grupo").mask("999").help(328785)
        .rule([](runtime::Field& f) { return f.integer() >= 0 || outOfRange(f); });
    addTitleField(l).help(423);
    addLevelField(l, "ProdGrupDe", db::text(30)).label("Descripción").capitals().help(423);
    addProgramPanel(l).help(423);
    l.checks = {
        {" Producto ", "SELECT Cod_prod FROM PRODUC WHERE ProdGrupCo = ?", {}},
        {" Maestro ", "SELECT MastCod FROM MASTER WHERE ProdGrupCo = ?", {}},
        {" Familia de Proveedores ", "SELECT Nro_acreed FROM FAMPRO WHERE ProdGrupCo = ?", {}},
    };
    selectModule = "wselgrup";
    onEvent("START", [this] { standardStart(); });
    addPanelEvent();
  }
};

}  // namespace

void registerMaintenanceOrigins() {
  runtime::registerScreen("torigen", [] { return std::make_unique<Torigen>(); });
  runtime::registerScreen("tprodgr", [] { return std::make_unique<Tprodgr>(); });
}

}  // namespace screens
