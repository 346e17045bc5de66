// The payment-term profile pick list; its Agregar, the only way into the profile screen,
// needs the access right 960/87.
#include "commercial/register.h"
#include "commercial/values.h"
#include "screens/picklist/picklist.h"

namespace commercial {
namespace {

using screens::PickListSpec;

constexpr int kTypeWidth = 240;


PickListSpec wselplazSpec() {
  auto s = screens::pickListSpec("wselplaz", "Seleccionar Perfiles", "WSelPlaz", 1420);
  s.filters = {
      {.name = "PlazCod", .caption = "Código >=", .mask = "999"},
      {.name = "PlazDesc", .caption = "Nombre ::"},
  };
  s.sql = "SELECT PlazDesc, PlazTip, PlazCod FROM PERFIL WHERE (PlazCod >= ?) AND "
          "(PlazDesc like ? ESCAPE '!') ORDER BY PlazCod";
  s.params = {{"PlazCod"}, {"PlazDesc"}};
  screens::pageByKey(s, "PlazCod");
  s.table = "PERFIL";
  s.columns = {{"PlazDesc"}, {"PlazTip"}, {"PlazCod"}};
  s.rows = 8;
  // The type letter is read into the " Tipo " cell and turned into its text there.
  s.grid = {
      {.caption = " Código ", .column = "PlazCod", .mask = "999", .helpTopic = 327802},
      {.caption = " Tipo ", .column = "PlazTip", .spec = db::text(kTypeWidth), .helpTopic = 328959},
      {.caption = " Descripción ", .column = "PlazDesc"},
  };
  s.onLoad = [](std::vector<db::Value>& row) {
    // The first four profile types by their texts; any other letter, blank.
    row[1] = db::fit(profileTypeName(db::fit(std::get<std::string>(row[1]), 1)), kTypeWidth);
    return true;
  };
  s.addTarget = "tkplazo";
  s.addArgument = screens::AddArgument::Zero;
  s.right = PickListSpec::Right{960, 87, "El Usuario No Tiene Permiso para Ingersar Oredens Mensuales"};
  return s;
}

}  // namespace

void registerWselplaz() {
  screens::registerPickList(wselplazSpec());
}

}  // namespace commercial
