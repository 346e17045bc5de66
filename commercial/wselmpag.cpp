// The payment-mode pick list: modes by code from a value up, by description and by credit
// modality (one character: blank lets every modality through, a letter only that one).
#include "commercial/register.h"
#include "screens/picklist/picklist.h"

namespace commercial {
namespace {

using screens::PickListSpec;

PickListSpec wselmpagSpec() {
  PickListSpec s;
  s.info.module = "wselmpag";
  s.info.className = "CW1390";
  s.info.caption = "Seleccionar Modo de Pago";
  s.info.programName = "WSelMPag";
  s.info.objectNumber = 1390;
  // Labels without the ">=" and "::" marks.
  s.filters = {
      {.name = "MPagCod", .caption = "Modo de Pago", .spec = db::integer(3), .mask = "999", .from = true},
      {.name = "MPagDesc", .caption = "Descripción de Modo de Pago", .spec = db::text(30),
       .capitals = true, .like = true},
      {.name = "MPagTipo", .caption = "Modalidad de Pago", .spec = db::text(1), .capitals = true,
       .like = true},
  };
  s.statement = {"WSELMPAG", "W13902"};
  s.sql = "SELECT MPagTipo, MPagDesc, MPagCod FROM KMPAG WHERE (MPagCod >= ?) AND (MPagDesc like ?) "
          "AND (MPagTipo like ?) ORDER BY MPagCod ";
  s.params = {{"MPagCod"}, {"MPagDesc"}, {"MPagTipo"}};
  s.columns = {db::text(1), db::text(30), db::integer(3)};
  s.rows = 7;
  // F1 in the code and modality columns opens the payment-mode screen's topics.
  s.grid = {
      {.caption = " Código ", .source = 3, .spec = db::integer(3), .mask = "999", .helpTopic = 329743},
      {.caption = " Descripción ", .source = 2, .spec = db::text(30), .helpTopic = 263534},
      {.caption = " Modalidad ", .source = 1, .spec = db::text(1), .helpTopic = 329738},
  };
  s.returns = {0};
  s.addTarget = "tkmpag";
  s.addArgument = screens::AddArgument::Zero;
  return s;
}

}  // namespace

void registerWselmpag() {
  runtime::registerScreen("wselmpag", [] { return std::make_unique<screens::PickList>(wselmpagSpec()); });
}

}  // namespace commercial
