// "Seleccionar Acreedores": suppliers by number from a value up, by name and by tax-id
// prefix; read only once the focus enters the list. Agregar opens the supplier record of
// the installed edition, TRUVS before KODAL.
#include <memory>

#include "db/capitals.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"
#include "suppliers/register.h"

namespace suppliers {
namespace {

screens::PickListSpec wselacreSpec() {
  auto s = screens::pickListSpec("wselacre", "Seleccionar Acreedores", "WSelAcre", 1249);
  s.filters = {
      {.name = "Nom_acreed", .caption = "Nombre ::", .capitals = true},
      {.name = "Nro_acreed", .caption = "Código >=", .mask = "999,999"},
      {.name = "Ruc_acreed", .caption = "RUT ::"},
  };
  s.sql = "SELECT Ruc_acreed, Nom_acreed, Nro_acreed FROM ACREED WHERE (Nro_acreed >= ?) AND "
          "(Nom_acreed like ? ESCAPE '!' and Ruc_acreed like ? ESCAPE '!') ORDER BY Nro_acreed ";
  s.params = {{"Nro_acreed"}, {"Nom_acreed"}, {"Ruc_acreed"}};
  screens::pageByKey(s, "Nro_acreed");
  s.table = "ACREED";
  s.columns = {{"Ruc_acreed"}, {"Nom_acreed"}, {"Nro_acreed"}};
  s.rows = 9;
  s.grid = {
      {.caption = " Número ", .column = "Nro_acreed", .mask = "999,999", .width = 64},
      {.caption = " Nombre ", .column = "Nom_acreed", .width = 257},
      {.caption = " Contribuyente ", .column = "Ruc_acreed", .helpTopic = 327789, .width = 88},
  };
  // Names are kept in capitals; one stored otherwise still shows so.
  s.onLoad = [](std::vector<db::Value>& row) {
    db::capitalize(std::get<std::string>(row[1]));
    return true;
  };
  s.fillsLater = true;
  s.addTarget = "tacreed";
  s.addArgument = screens::AddArgument::Zero;
  return s;
}

class Wselacre : public screens::PickList {
 public:
  Wselacre() : PickList(wselacreSpec()) {}

 protected:
  void started() override {
    kodal_ = truvs_ = 0;
    runtime::call("peskodal", {&kodal_});
    runtime::call("pestruvs", {&truvs_});
  }
  std::string addModule() const override {
    if (truvs_ == 1) return "ttruvcreed";
    if (kodal_ == 1) return "tkdlacreed";
    return spec().addTarget;
  }

 private:
  std::int64_t kodal_ = 0, truvs_ = 0;
};

}  // namespace

void registerWselacre() {
  runtime::registerScreen("wselacre", [] { return std::make_unique<Wselacre>(); });
}

}  // namespace suppliers
