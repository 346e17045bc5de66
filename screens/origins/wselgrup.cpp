// The group pick list: groups by code from a value up and by name.
#include "runtime/call.h"
#include "screens/origins/picklists.h"
#include "screens/picklist/picklist.h"

namespace screens {

namespace {

PickListSpec wselgrupSpec() {
  auto s = pickListSpec("wselgrup", "Seleccionar Grupos", "WSelGrup", 1355);
  s.filters = {
      {.name = "ProdGrupCo", .caption = "Código >=", .mask = "999"},
      {.name = "ProdGrupDe", .caption = "Nombre ::", .capitals = true},
  };
  // The marks are bound by position: the code first, then the name pattern.
  s.sql = "SELECT ProdGrupDe, ProdGrupCo FROM GRUPOS WHERE (ProdGrupCo >= ?) AND "
          "(ProdGrupDe like ? ESCAPE '!') ORDER BY ProdGrupCo";
  s.params = {{"ProdGrupCo"}, {"ProdGrupDe"}};
  // Must follow the params: it takes the first one, ProdGrupCo, out of them and makes it the
  // paging start.
  pageByKey(s, "ProdGrupCo");
  s.table = "GRUPOS";
  // In the SELECT's order, which differs from the grid's: the code is result column 2 but grid
  // column 1.
  s.columns = {{"ProdGrupDe"}, {"ProdGrupCo"}};
  s.rows = 9;
  s.grid = {
      {.caption = " Código ", .column = "ProdGrupCo", .mask = "999", .helpTopic = 328785},
      {.caption = " Descripción ", .column = "ProdGrupDe"},
  };
  s.addTarget = "tprodgr";
  // Agregar calls tprodgr with a reference to 0.
  s.addArgument = AddArgument::Zero;
  return s;
}

}  // namespace

void registerWselgrup() {
  registerPickList(wselgrupSpec());
}

}  // namespace screens
