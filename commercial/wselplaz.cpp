// The payment-term profile pick list; its Agregar, the only way into the profile screen,
// needs the access right 960/87.
#include "commercial/register.h"
#include "commercial/values.h"
#include "screens/picklist/picklist.h"

namespace commercial {
namespace {

using screens::PickListSpec;

constexpr int kTypeWidth = 240;

// The list shows the first four profile types by their texts; any other letter, blank.
std::string typeText(const db::Value& letter) {
  const auto& types = profileTypes();
  for (int i = 0; i < kListedProfileTypes; ++i)
    if (types[i].value == letter) return db::fit(types[i].caption, kTypeWidth);
  return db::fit("", kTypeWidth);
}

PickListSpec wselplazSpec() {
  PickListSpec s;
  s.info.module = "wselplaz";
  s.info.className = "CW1420";
  s.info.caption = "Seleccionar Perfiles";
  s.info.programName = "WSelPlaz";
  s.info.objectNumber = 1420;
  s.filters = {
      {.name = "PlazCod", .caption = "Código >=", .spec = db::integer(3), .mask = "999"},
      {.name = "PlazDesc", .caption = "Nombre ::", .spec = db::text(30)},
  };
  s.statement = {"WSELPLAZ", "W14202"};
  s.sql = "SELECT PlazDesc, PlazTip, PlazCod FROM PERFIL WHERE (PlazCod >= ?) AND (PlazDesc like ?) "
          "ORDER BY PlazCod";
  s.params = {{"PlazCod"}, {"PlazDesc"}};
  s.columns = {db::text(30), db::text(1), db::integer(3)};
  s.rows = 8;
  s.grid = {
      {.caption = " Código ", .source = 3, .spec = db::integer(3), .mask = "999", .helpTopic = 327802},
      {.caption = " Tipo ", .source = 2, .spec = db::text(kTypeWidth), .helpTopic = 328959},
      {.caption = " Descripción ", .source = 1, .spec = db::text(30)},
  };
  s.onLoad = [](std::vector<db::Value>& row) {
    row[1] = typeText(db::Value(db::fit(std::get<std::string>(row[1]), 1)));
    return true;
  };
  s.returns = {0};
  s.addTarget = "tkplazo";
  s.addArgument = screens::AddArgument::Zero;
  s.right = PickListSpec::Right{960, 87, "El Usuario No Tiene Permiso para Ingersar Oredens Mensuales"};
  return s;
}

}  // namespace

void registerWselplaz() {
  runtime::registerScreen("wselplaz", [] { return std::make_unique<screens::PickList>(wselplazSpec()); });
}

}  // namespace commercial
