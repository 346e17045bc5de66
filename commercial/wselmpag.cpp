// The payment-mode pick list: modes by code from a value up, by description and by credit
// modality (one character: blank lets every modality through, a letter only that one).
#include "commercial/register.h"
#include "screens/picklist/picklist.h"

namespace commercial {
namespace {

using screens::PickListSpec;

PickListSpec wselmpagSpec() {
  auto s = screens::pickListSpec("wselmpag", "Seleccionar Modo de Pago", "WSelMPag", 1390);
  // Labels without the ">=" and "::" marks.
  s.filters = {
      {.name = "MPagCod", .caption = "Modo de Pago", .mask = "999", .from = true},
      {.name = "MPagDesc", .caption = "Descripción de Modo de Pago", .capitals = true, .like = true},
      {.name = "MPagTipo", .caption = "Modalidad de Pago", .capitals = true, .like = true},
  };
  s.sql = "SELECT MPagTipo, MPagDesc, MPagCod FROM KMPAG WHERE (MPagCod >= ?) AND "
          "(MPagDesc like ? ESCAPE '!') AND (MPagTipo like ? ESCAPE '!') ORDER BY MPagCod ";
  s.params = {{"MPagCod"}, {"MPagDesc"}, {"MPagTipo"}};
  screens::pageByKey(s, "MPagCod");
  s.table = "KMPAG";
  s.columns = {{"MPagTipo"}, {"MPagDesc"}, {"MPagCod"}};
  s.rows = 7;
  // F1 in the code and modality columns opens the payment-mode screen's topics.
  s.grid = {
      {.caption = " Código ", .column = "MPagCod", .mask = "999", .helpTopic = 329743},
      {.caption = " Descripción ", .column = "MPagDesc", .helpTopic = 263534},
      {.caption = " Modalidad ", .column = "MPagTipo", .helpTopic = 329738},
  };
  s.addTarget = "tkmpag";
  s.addArgument = screens::AddArgument::Zero;
  return s;
}

}  // namespace

void registerWselmpag() {
  screens::registerPickList(wselmpagSpec());
}

}  // namespace commercial
