// The two colour pick lists: by code, abbreviation and description; and by abbreviation
// alone, which enters colours one after another.
#include "catalogues/register.h"
#include "runtime/call.h"
#include "runtime/screen.h"
#include "screens/picklist/picklist.h"

namespace catalogues {
namespace {

constexpr const char* kColumns =
    "SELECT ColrBlue, ColrGreen, ColrRed, ColrDes, ColrAbrv, ColrCod FROM COLOR WHERE ";

// Opens the colour record on a new colour; answers the code it hands back (-1 after a
// save, -2 when left without one), or -2 when it could not be opened.
std::int64_t newColour() {
  std::int64_t code = -1;
  std::string mode = "INS";
  for (auto* open : runtime::openScreens())
    if (open->info().module == "tcolor") return -2;
  if (!runtime::call("tcolor", {&code, &mode})) return -2;
  return code;
}

screens::PickListSpec colourList(const char* module, int number, const char* caption,
                                 const char* programName) {
  auto s = screens::pickListSpec(module, caption, programName, number);
  s.table = "COLOR";
  s.columns = {{"ColrBlue"}, {"ColrGreen"}, {"ColrRed"}, {"ColrDes"}, {"ColrAbrv"}, {"ColrCod"}};
  s.grid = {
      {.caption = " Color ", .column = "ColrCod", .mask = "9999", .helpTopic = 327942},
      {.caption = " Abreviación ", .column = "ColrAbrv", .mask = "XXXX"},
      {.caption = " Descripción ", .column = "ColrDes"},
      {.caption = " R ", .column = "ColrRed", .mask = "999"},
      {.caption = " G ", .column = "ColrGreen", .mask = "999"},
      {.caption = " B ", .column = "ColrBlue", .mask = "999"},
  };
  s.addTarget = "tcolor";
  s.accentedTooltips = true;
  return s;
}

screens::PickFilter abbreviationFilter() {
  return {.name = "ColrAbrv", .caption = "Abreviación ::", .mask = "XXXX", .capitals = true};
}

screens::PickListSpec wselcolr() {
  screens::PickListSpec s = colourList("wselcolr", 1294, "Selección de Colores", "WSelColr");
  s.filters = {
      {.name = "ColrCod", .caption = "Color         >=", .mask = "9999"},
      abbreviationFilter(),
      {.name = "ColrDes", .caption = "Descripción :: ", .mask = std::string(30, 'X'), .capitals = true},
  };
  s.sql = std::string(kColumns) +
          "(ColrCod >= ?) AND (ColrDes like ? ESCAPE '!') AND (ColrAbrv like ? ESCAPE '!') ORDER BY ColrCod ";
  s.params = {{.filter = "ColrCod"}, {.filter = "ColrDes"}, {.filter = "ColrAbrv"}};
  screens::pageByKey(s, "ColrCod");
  s.rows = 8;
  // One new colour; what the record hands back does not reach the list.
  s.add = [] { (void)newColour(); };
  return s;
}

screens::PickListSpec wselcolr2() {
  screens::PickListSpec s = colourList("wselcolr2", 1295, "Seleccionar Color", "WSelColr2");
  s.filters = {abbreviationFilter()};
  s.sql = std::string(kColumns) + "ColrAbrv like ? ESCAPE '!' ORDER BY ColrAbrv ";
  s.params = {{.filter = "ColrAbrv"}};
  s.rows = 9;
  s.fillsLater = true;
  // The record opens again after every save, until it is left without one.
  s.add = [] {
    while (newColour() == -1) {
    }
  };
  return s;
}

}  // namespace

void registerColourLists() {
  screens::registerPickList(wselcolr());
  screens::registerPickList(wselcolr2());
}

}  // namespace catalogues
