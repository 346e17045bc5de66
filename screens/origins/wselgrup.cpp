// The group pick list: groups by code from a value up and by name.
#include "runtime/call.h"
#include "screens/origins/picklists.h"
#include "screens/picklist/picklist.h"

namespace screens {

namespace {

PickListSpec wselgrupSpec() {
  auto s = pickListSpec("wselgrup", "Seleccionar Grupos", "WSelGrup", 1355);
  s.filters = {
      {.name = "ProdGrupCo", .caption = "Código >=", .spec = db::integer(3), .mask = "999"},
      {.name = "ProdGrupDe", .caption = "Nombre ::", .spec = db::text(30), .capitals = true},
  };
  s.statement = {"WSELGRUP", "W13552"};
  s.sql = "SELECT ProdGrupDe, ProdGrupCo FROM GRUPOS WHERE (ProdGrupCo >= ?) AND "
          "(ProdGrupDe like ?) ORDER BY ProdGrupCo";
  s.params = {{"ProdGrupCo"}, {"ProdGrupDe"}};
  s.columns = {db::text(30), db::integer(3)};
  s.rows = 9;
  s.grid = {
      {.caption = " Código ", .source = 2, .spec = db::integer(3), .mask = "999",
       .helpTopic = 328785},
      {.caption = " Descripción ", .source = 1, .spec = db::text(30)},
  };
  s.returns = {0};
  s.addTarget = "tprodgr";
  s.addArgument = AddArgument::Zero;
  return s;
}

}  // namespace

void registerWselgrup() {
  runtime::registerScreen("wselgrup", [] { return std::make_unique<PickList>(wselgrupSpec()); });
}

}  // namespace screens
