// The origin pick list: origins by number from a value up, by abbreviation and description.
#include "runtime/call.h"
#include "screens/origins/picklists.h"
#include "screens/picklist/picklist.h"

namespace screens {

namespace {

PickListSpec wselorigSpec() {
  auto s = pickListSpec("wselorig", "Selección de Orígenes", "WSelOrig", 1410);
  s.filters = {
      {.name = "OrigNro", .caption = "Origen    >=", .spec = db::integer(2), .mask = "99"},
      {.name = "OrigCod", .caption = "Abreviación ::", .spec = db::text(2), .capitals = true},
      {.name = "OrigDes", .caption = "Descripción ::", .spec = db::text(20), .capitals = true},
  };
  s.statement = {"WSELORIG", "W14102"};
  s.sql = "SELECT OrigDes, OrigCod, OrigNro FROM ORIGEN WHERE (OrigNro >= ?) AND "
          "(OrigDes like ?) AND (OrigCod like ?) ORDER BY OrigNro ";
  s.params = {{"OrigNro"}, {"OrigDes"}, {"OrigCod"}};
  s.columns = {db::text(20), db::text(2), db::integer(2)};
  s.rows = 8;
  s.grid = {
      {.caption = " Origen ", .source = 3, .spec = db::integer(2), .mask = "99"},
      {.caption = " Abreviación ", .source = 2, .spec = db::text(2)},
      {.caption = " Descripción ", .source = 1, .spec = db::text(20)},
  };
  s.returns = {0};
  s.addTarget = "torigen";
  s.addArgument = AddArgument::None;
  s.addForgetsFocus = true;
  s.accentedTooltips = true;
  return s;
}

}  // namespace

void registerWselorig() {
  runtime::registerScreen("wselorig", [] { return std::make_unique<PickList>(wselorigSpec()); });
}

}  // namespace screens
