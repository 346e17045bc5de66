// "Modelos": the vehicle models (COMODE), each with its brand and, in a grid, its years
// (ANIOS); opened on a model's code it keeps that model alone. The model and model-year
// pick lists.
#include "db/connection.h"
#include "products/models/register.h"
#include "runtime/call.h"
#include "screens/maintenance/maintenance.h"
#include "screens/maintenance/rules.h"
#include "screens/picklist/picklist.h"

namespace products {
namespace {

using runtime::Field;
using screens::Level;
using screens::Mode;

constexpr int kModelHelp = 328212;
constexpr int kBrandHelp = 328214;
constexpr int kYearHelp = 328209;

class Tmodelo : public screens::MaintenanceScreen {
 public:
  Tmodelo()
      : MaintenanceScreen(screens::maintenanceInfo("tmodelo", "Modelos", "TModelo", 330), screens::Title::User) {
    Level& h = addLevel("COMODE", 330);
    h.caption = "Modelo";
    addColumn(h, "Cod_modelo", true).label("Modelo").capitals().help(kModelHelp);
    addColumn(h, "Des_modelo").label("Descripción").capitals();
    addColumn(h, "MarkCod").label("Marca").capitals().help(kBrandHelp).prompt("wselmark");
    addDisplayColumn(h, "MARCAS", "MarkDes").at({.after = true});
    // A blank brand is looked up like any other.
    h.lookups = {{.field = "MarkCod", .table = "Marca", .sql = "SELECT MarkDes FROM MARCAS WHERE MarkCod = ? ",
                  .fill = {"MarkDes"}, .params = {}}};
    // A model's years go one by one before the model does.
    h.checks = {{" Años de Modelo", "SELECT Cod_modelo, ModeAnio FROM ANIOS WHERE Cod_modelo = ? ", {}}};
    auto today = [this] { user.date = db::Date::today(); };
    h.loaded = today;
    h.cleared = today;

    Level& years = addLevel("ANIOS", 3301, &h);
    addColumn(years, "AnioModelo", true, "Cod_modelo").hidden();
    addColumn(years, "ModeAnio", true)
        .label(" Variante ").mask("9999").help(kYearHelp).rangeName("Año de Variante del Modelo")
        .rule(screens::rules::range(1900, 2100));
    years.checks = {
        {" Vehiculos", "SELECT FichaCod, VehPadron FROM BIEVEH WHERE Cod_modelo = ? AND ModeAnio = ? ", {}},
        {" Carpeta", "SELECT CarpTipo, CarpNro FROM FOLDER WHERE Cod_modelo = ? AND ModeAnio = ? ", {}},
        {" Producto Modelo", "SELECT Cod_prod, Cod_modelo FROM PROMOD WHERE Cod_modelo = ? AND ModeAnio = ? ", {}},
    };
    selectModule = "wselmode";
    // A code other than blanks fixes the screen to that model.
    fixKeyFromParam(0);
  }
};

screens::PickListSpec wselmode() {
  auto s = screens::pickListSpec("wselmode", "Seleccionar Modelos", "WSelMode", 1385);
  s.filters = {
      {.name = "CodMode", .caption = "Código >=", .column = "Cod_modelo", .capitals = true},
      {.name = "NomMode", .caption = "Nombre ::", .column = "Des_modelo", .capitals = true},
  };
  s.sql = "SELECT Des_modelo, Cod_modelo FROM COMODE WHERE (Cod_modelo >= ?) AND "
          "(Des_modelo like ? ESCAPE '!') ORDER BY Cod_modelo ";
  s.params = {{.filter = "CodMode"}, {.filter = "NomMode"}};
  s.table = "COMODE";
  s.columns = {{"Des_modelo"}, {"Cod_modelo"}};
  s.rows = 9;
  s.grid = {
      {.caption = " Código ", .column = "Cod_modelo", .helpTopic = kModelHelp},
      {.caption = " Descripción Modelos ", .column = "Des_modelo"},
  };
  s.addTarget = "tmodelo";
  s.addArgument = screens::AddArgument::Blank;
  return s;
}

// The years of the model passed first; the second argument takes the year chosen.
screens::PickListSpec wselanioSpec() {
  auto s = screens::pickListSpec("wselanio", "Seleccionar Año de Variante", "WSelAnio", 1263);
  // In year order, the order the server gives those of one model.
  s.sql = "SELECT Cod_modelo, ModeAnio FROM ANIOS WHERE Cod_modelo = ? ORDER BY Cod_modelo, ModeAnio ";
  s.params = {{.argument = 0, .spec = db::text(15)}};
  s.table = "ANIOS";
  s.columns = {{"Cod_modelo"}, {"ModeAnio"}};
  s.rows = 10;
  s.grid = {{.caption = " Año de Variante del Modelo ", .column = "ModeAnio", .mask = "9999",
             .helpTopic = kYearHelp}};
  s.firstReturned = 1;
  // The model record on the model listed, where its years are added.
  s.addTarget = "tmodelo";
  s.addArgument = screens::AddArgument::Fixed;
  return s;
}

// The model whose years are listed stands above the list.
class Wselanio : public screens::PickList {
 public:
  Wselanio() : PickList(wselanioSpec()) {
    model_ = &addField("Cod_modelo", db::text(15)).displayOnly().help(kModelHelp);
  }

 protected:
  void firstActivation() override {
    if (paramCount() > 0) model_->load(param(0));
    PickList::firstActivation();
  }

 private:
  Field* model_ = nullptr;
};

}  // namespace

void registerVehicleModels() {
  runtime::registerScreen("tmodelo", [] { return std::make_unique<Tmodelo>(); });
  screens::registerPickList(wselmode());
  runtime::registerScreen("wselanio", [] { return std::make_unique<Wselanio>(); });
}

}  // namespace products
