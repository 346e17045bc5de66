// "Selección de Tipo de Carpeta": folder types, which another program keeps.
#include "finance/lists.h"
#include "finance/register.h"

namespace finance {
namespace {

screens::PickListSpec wselctipoSpec() {
  auto s = listSpec("wselctipo", "Selección de Tipo de Carpeta", "WSelCTipo", 1302);
  s.filters = {
      {.name = "CarpTipo", .caption = "Tipo de Carpeta", .spec = db::text(4), .capitals = true,
       .like = true},
      {.name = "CarpTipoDe", .caption = "Descripción", .spec = db::text(30), .capitals = true,
       .like = true},
  };
  s.sql = "SELECT CarpTipoDe, CarpTipo FROM CARPTI WHERE (CarpTipo like ?) AND "
          "(CarpTipoDe like ?) ORDER BY CarpTipo";
  s.params = {{.filter = "CarpTipo"}, {.filter = "CarpTipoDe"}};
  s.columns = {db::text(30), db::text(4)};
  s.rows = 10;
  s.grid = {
      {.caption = " Tipo de Carpeta ", .source = 2, .spec = db::text(4)},
      {.caption = " Descripción ", .source = 1, .spec = db::text(30)},
  };
  return s;
}

}  // namespace

void registerWselctipo() {
  runtime::registerScreen("wselctipo", [] {
    return selectOnly(wselctipoSpec(), "Solo Permite seleccionar", true);
  });
}

}  // namespace finance
