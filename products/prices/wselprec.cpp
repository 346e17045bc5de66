// "Seleccionar Lista de Precios": the sale lists, or the supplier purchase lists, by code
// from a value up and by description, with their currency's symbol.
#include <memory>
#include <variant>
#include <vector>

#include "db/capitals.h"
#include "products/prices/prices.h"
#include "products/selection/pricebehaviour.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "screens/picklist/picklist.h"

namespace products::prices {
namespace {

screens::PickListSpec wselprecSpec() {
  auto s = screens::pickListSpec("wselprec", "Seleccionar Lista de Precios", "WSelPrec", 1435);
  s.filters = {
      {.name = "Cod_lista", .caption = "Código >=", .mask = "999999"},
      {.name = "Des_lista", .caption = "Nombre ::", .mask = "XXXXXXXXXX", .capitals = true},
      // Set: the sale lists (a blank type); cleared: the supplier purchase lists.
      {.name = "ListaTipo", .caption = "Listas de Ventas",
       .check = {{std::string("C"), "Compras"}, {std::string(" "), "Ventas"}}, .initial = std::string(" ")},
  };
  s.sql = "SELECT l.ListaTipo, l.Cod_moneda, m.Simbolo_mo, l.Des_lista, l.Cod_lista FROM LISTA l "
          "LEFT JOIN MONEDA m ON m.Cod_moneda = l.Cod_moneda WHERE l.Cod_lista >= ? AND "
          "l.Des_lista LIKE ? ESCAPE '!' AND l.ListaTipo = ? ORDER BY l.Cod_lista";
  s.params = {{.filter = "Cod_lista"}, {.filter = "Des_lista"}, {.filter = "ListaTipo"}};
  screens::pageByKey(s, "Cod_lista");
  s.table = "LISTA";
  s.columns = {{"ListaTipo"}, {"Cod_moneda"}, {"MONEDA.Simbolo_mo"}, {"Des_lista"}, {"Cod_lista"}};
  s.rows = 8;
  s.grid = {
      {.caption = " Código ", .column = "Cod_lista", .mask = "999999", .helpTopic = 328223},
      {.caption = " Descripción  ", .column = "Des_lista", .helpTopic = 328215},
      {.caption = " Moneda ", .column = "Simbolo_mo", .helpTopic = 327750},
  };
  // Descriptions are shown in capitals, as stored or not.
  s.onLoad = [](std::vector<db::Value>& row) {
    if (auto* text = std::get_if<std::string>(&row[1])) *text = db::toCapitals(*text);
    return true;
  };
  // The price behaviour is read once an opening, when its Agregar first asks.
  auto behaviour = std::make_shared<PriceBehaviour>();
  s.onStart = [behaviour] { behaviour->reset(); };
  // No screen keeps price lists: Agregar only refuses in forced-price mode.
  s.add = [behaviour] {
    if (behaviour->forced()) runtime::message("No Permite Igresar Precio si es Forzado");
  };
  s.addReloads = false;
  return s;
}

}  // namespace

void registerWselprec() { screens::registerPickList(wselprecSpec()); }

}  // namespace products::prices
