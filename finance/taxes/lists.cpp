// The VAT code pick list and the withholding-line pick list.
#include "finance/taxes/register.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"

namespace finance::taxes {
namespace {

using screens::AddArgument;
using screens::PickListSpec;

// VAT codes from a code upward, by the beginning of their description.
PickListSpec wselivaSpec() {
  auto s = screens::pickListSpec("wseliva", "Seleccionar Ivas", "WSelIva", 1366);
  s.filters = {
      {.name = "Codiva", .caption = "Código >=", .column = "Cod_iva", .mask = "999"},
      {.name = "Nomiva", .caption = "Nombre : :", .column = "Des_res_iv", .capitals = true,
       .like = true},
  };
  s.sql = "SELECT Des_res_iv, Cod_iva FROM IVAS WHERE (Cod_iva >= ?) AND (Des_res_iv like ? ESCAPE '!') "
          "ORDER BY Cod_iva ";
  s.params = {{"Codiva"}, {"Nomiva"}};
  screens::pageByKey(s, "Cod_iva");
  s.table = "IVAS";
  s.columns = {{"Des_res_iv"}, {"Cod_iva"}};
  s.rows = 8;
  s.grid = {
      {.caption = " Código ", .column = "Cod_iva", .helpTopic = 329700},
      {.caption = " Descripción ", .column = "Des_res_iv", .helpTopic = 329694},
  };
  s.gridName = "SCW1366S14";
  s.addTarget = "tivas";
  s.addArgument = AddArgument::Zero;
  return s;
}

// Withholding lines of the forms from a number upward. Both arguments are outputs only:
// a close without a choice hands back 0 and 0.
PickListSpec wseldgirlinSpec() {
  auto s = screens::pickListSpec("wseldgirlin", "Seleccionar Retención DGI", "WSelDGIRLin", 1321);
  s.filters = {
      {.name = "Cdgirform", .caption = "DGIRForm", .column = "DGIRForm", .mask = "9999", .from = true},
  };
  s.sql = "SELECT DGIRTasa, DGIRLin, DGIRForm FROM DGIRLIN WHERE DGIRForm >= ? "
          "ORDER BY DGIRForm, DGIRLin ";
  s.params = {{"Cdgirform"}};
  s.table = "DGIRLIN";
  s.columns = {{"DGIRTasa"}, {"DGIRLin"}, {"DGIRForm"}};
  s.rows = 9;
  constexpr int kHelp = 263465;
  s.grid = {
      {.caption = " DGIRForm ", .column = "DGIRForm", .mask = "9999", .helpTopic = kHelp},
      {.caption = " DGIRLin ", .column = "DGIRLin", .mask = "999", .helpTopic = kHelp},
      {.caption = " DGIRTasa ", .column = "DGIRTasa", .mask = "99.99", .helpTopic = kHelp},
  };
  s.gridName = "SCW1321S12";
  s.returns = {0, 1};
  s.resultStartsEmpty = true;
  s.addTarget = "tdgiret";
  s.addArgument = AddArgument::None;
  return s;
}

}  // namespace

void registerWseliva() {
  screens::registerPickList(wselivaSpec());
}

void registerWseldgirlin() {
  screens::registerPickList(wseldgirlinSpec());
}

}  // namespace finance::taxes
