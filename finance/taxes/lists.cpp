// The VAT code pick list and the withholding-line pick list.
#include "finance/taxes/register.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"

namespace finance::taxes {
namespace {

using screens::AddArgument;
using screens::PickListSpec;

runtime::ScreenInfo listInfo(const char* module, const char* caption, const char* program, int number) {
  runtime::ScreenInfo info;
  info.module = module;
  info.className = "CW" + std::to_string(number);
  info.caption = caption;
  info.programName = program;
  info.objectNumber = number;
  return info;
}

// VAT codes from a code upward, by the beginning of their description.
PickListSpec wselivaSpec() {
  PickListSpec s;
  s.info = listInfo("wseliva", "Seleccionar Ivas", "WSelIva", 1366);
  s.filters = {
      {.name = "Codiva", .caption = "Código >=", .spec = db::integer(3), .mask = "999"},
      {.name = "Nomiva", .caption = "Nombre : :", .spec = db::text(10), .capitals = true, .like = true},
  };
  s.statement = {"WSELIVA", "W13662"};
  s.sql = "SELECT Des_res_iv, Cod_iva FROM IVAS WHERE (Cod_iva >= ?) AND (Des_res_iv like ?) "
          "ORDER BY Cod_iva ";
  s.params = {{"Codiva"}, {"Nomiva"}};
  s.columns = {db::text(10), db::integer(3)};
  s.rows = 8;
  s.grid = {
      {.caption = " Código ", .source = 2, .spec = db::integer(3), .helpTopic = 329700},
      {.caption = " Descripción ", .source = 1, .spec = db::text(10), .helpTopic = 329694},
  };
  s.gridName = "SCW1366S14";
  s.returns = {0};
  s.addTarget = "tivas";
  s.addArgument = AddArgument::Zero;
  return s;
}

// Withholding lines of the forms from a number upward. Both arguments are outputs only:
// a close without a choice hands back 0 and 0.
PickListSpec wseldgirlinSpec() {
  PickListSpec s;
  s.info = listInfo("wseldgirlin", "Seleccionar Retención DGI", "WSelDGIRLin", 1321);
  s.filters = {
      {.name = "Cdgirform", .caption = "DGIRForm", .spec = db::integer(4), .mask = "9999", .from = true},
  };
  s.statement = {"WSELDGIRLIN", "W13212"};
  s.sql = "SELECT DGIRTasa, DGIRLin, DGIRForm FROM DGIRLIN WHERE DGIRForm >= ? "
          "ORDER BY DGIRForm, DGIRLin ";
  s.params = {{"Cdgirform"}};
  s.columns = {db::decimal(5, 2), db::integer(3), db::integer(4)};
  s.rows = 9;
  constexpr int kHelp = 263465;
  s.grid = {
      {.caption = " DGIRForm ", .source = 3, .spec = db::integer(4), .mask = "9999", .helpTopic = kHelp},
      {.caption = " DGIRLin ", .source = 2, .spec = db::integer(3), .mask = "999", .helpTopic = kHelp},
      {.caption = " DGIRTasa ", .source = 1, .spec = db::decimal(5, 2), .mask = "99.99", .helpTopic = kHelp},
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
  runtime::registerScreen("wseliva", [] { return std::make_unique<screens::PickList>(wselivaSpec()); });
}

void registerWseldgirlin() {
  runtime::registerScreen("wseldgirlin",
                          [] { return std::make_unique<screens::PickList>(wseldgirlinSpec()); });
}

}  // namespace finance::taxes
