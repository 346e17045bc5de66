// The origin pick list: origins by number from a value up, by abbreviation and description.
#include "runtime/call.h"
#include "screens/origins/picklists.h"
#include "screens/picklist/picklist.h"

namespace screens {

namespace {

PickListSpec wselorigSpec() {
  auto s = pickListSpec("wselorig", "Selección de Orígenes", "WSelOrig", 1410);
  s.filters = {
      {.name = "OrigNro", .caption = "Origen    >=", .mask = "99"},
      {.name = "OrigCod", .caption = "Abreviación ::", .capitals = true},
      {.name = "OrigDes", .caption = "Descripción ::", .capitals = true},
  };
  // Each LIKE needs its escape clause right after the mark, or the list's constructor throws.
  s.sql = "SELECT OrigDes, OrigCod, OrigNro FROM ORIGEN WHERE (OrigNro >= ?) AND "
          "(OrigDes like ? ESCAPE '!') AND (OrigCod like ? ESCAPE '!') ORDER BY OrigNro ";
  // The order is that of the marks, not of the filters on screen: the description is bound before
  // the abbreviation. Swapped, each pattern would search the other's column without any error.
  s.params = {{"OrigNro"}, {"OrigDes"}, {"OrigCod"}};
  // Takes OrigNro out of the params, so it has to come after them.
  pageByKey(s, "OrigNro");
  s.table = "ORIGEN";
  s.columns = {{"OrigDes"}, {"OrigCod"}, {"OrigNro"}};
  s.rows = 8;
  s.grid = {
      {.caption = " Origen ", .column = "OrigNro", .mask = "99"},
      {.caption = " Abreviación ", .column = "OrigCod"},
      {.caption = " Descripción ", .column = "OrigDes"},
  };
  s.addTarget = "torigen";
  s.addArgument = AddArgument::None;
  // Agregar drops the focus before torigen opens, so neither the list nor a filter counts as
  // focused afterwards.
  s.addForgetsFocus = true;
  s.accentedTooltips = true;
  return s;
}

}  // namespace

void registerWselorig() {
  registerPickList(wselorigSpec());
}

}  // namespace screens
