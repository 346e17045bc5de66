// The family pick list and the subfamily pick list of one family.
#include <string>
#include <vector>

#include "families/register.h"
#include "screens/picklist/picklist.h"

namespace families {
namespace {

using screens::AddArgument;
using screens::PickListSpec;

// Families from a code upward, by the beginning of their name, with their master range.
PickListSpec wselfamiSpec() {
  auto s = screens::pickListSpec("wselfami", "Seleccionar Familias", "WSelFami", 1342);
  s.filters = {
      {.name = "Codigo", .caption = "Código >=", .column = "Cod_famili", .mask = "999"},
      {.name = "Nombre", .caption = "Nombre ::", .column = "Des_famili", .capitals = true},
  };
  s.sql = "SELECT FamiLiFiTe, FamiMastTe, FamiMastPi, Des_famili, Cod_famili FROM FAMILI WHERE "
          "(Cod_famili >= ?) AND (Des_famili like ? ESCAPE '!') ORDER BY Cod_famili ";
  s.params = {{.filter = "Codigo"}, {.filter = "Nombre"}};
  screens::pageByKey(s, "Cod_famili");
  s.table = "FAMILI";
  s.columns = {{"FamiLiFiTe"}, {"FamiMastTe"}, {"FamiMastPi"}, {"Des_famili"}, {"Cod_famili"}};
  s.rows = 10;
  s.grid = {
      // F1 on a family code opens the topic every family code field has.
      {.caption = " Código ", .column = "Cod_famili", .mask = "999", .helpTopic = 327916, .width = 46},
      {.caption = " Descripción ", .column = "Des_famili", .width = 157},
      {.caption = " Piso ", .column = "FamiMastPi", .mask = "9999999999", .width = 77, .band = "Rango de Maestros"},
      {.caption = " Techo ", .column = "FamiMastTe", .mask = "9999999999", .width = 77, .band = "Rango de Maestros"},
      {.caption = " FinTemp. ", .column = "FamiLiFiTe", .mask = "!", .width = 59},
  };
  s.addTarget = "tfamili";
  s.addArgument = AddArgument::Zero;
  return s;
}

// The five flags condensed into their letters, in the order C V S P T; "S" only counts.
constexpr int kFlagColumns = 4;  // the hidden flags follow the four shown columns
constexpr struct {
  char letter;
  int column;  // in the grid
} kLetters[] = {{'C', kFlagColumns + 1}, {'V', kFlagColumns + 0}, {'S', kFlagColumns + 4},
                {'P', kFlagColumns + 3}, {'T', kFlagColumns + 2}};

bool atribs(std::vector<db::Value>& row) {
  std::string text;
  for (const auto& l : kLetters) {
    const auto* flag = std::get_if<std::string>(&row[l.column]);
    text += flag && *flag == "S" ? l.letter : ' ';
  }
  row[3] = text;
  return true;
}

// The subfamilies of the family passed, from a code upward, by the beginning of their
// description. The family comes back as it stands after 'AGREGAR'.
PickListSpec wselsfamSpec() {
  auto s = screens::pickListSpec("wselsfam", "Seleccionar SubFamilia", "WSelSFam", 1472);
  s.shown = {{.name = "Familia", .caption = "Selección de SubFamilia en Familia", .argument = 0,
              .spec = db::integer(3), .mask = "999"}};
  s.filters = {
      {.name = "Codigo", .caption = "Código >=", .column = "SFamCod", .mask = "999999"},
      {.name = "Nombre", .caption = "Nombre ::", .column = "SFamDesc", .capitals = true},
  };
  // In code order within the family, not in whatever order the server returns them.
  s.sql = "SELECT Cod_famili, StkActua, PdxActua, CstActua, ComActua, VenActua, SFamDesc, SFamAbrv, SFamCod "
          "FROM SUBFAM WHERE (Cod_famili = ? and SFamCod >= ?) AND (SFamDesc like ? ESCAPE '!') "
          "ORDER BY Cod_famili, SFamCod ";
  s.params = {{.argument = 0, .spec = db::integer(3)}, {.filter = "Codigo"}, {.filter = "Nombre"}};
  s.table = "SUBFAM";
  s.columns = {{"Cod_famili"}, {"StkActua"}, {"PdxActua"}, {"CstActua"}, {"ComActua"},
               {"VenActua"},   {"SFamDesc"}, {"SFamAbrv"}, {"SFamCod"}};
  s.rows = 8;
  s.grid = {
      {.caption = " Subfamilia ", .column = "SFamCod", .mask = "999999", .helpTopic = 327933, .width = 67},
      {.caption = " Abreviación ", .column = "SFamAbrv", .width = 79},
      {.caption = " Descripción ", .column = "SFamDesc", .width = 157},
      {.caption = " Atrib ", .spec = db::text(5), .width = 67},
      {.caption = "VenActua", .column = "VenActua", .hidden = true},
      {.caption = "ComActua", .column = "ComActua", .hidden = true},
      {.caption = "CstActua", .column = "CstActua", .hidden = true},
      {.caption = "PdxActua", .column = "PdxActua", .hidden = true},
      {.caption = "StkActua", .column = "StkActua", .hidden = true},
  };
  s.returns = {0};
  s.firstReturned = 1;
  s.onLoad = atribs;
  s.accentedTooltips = true;
  s.addTarget = "tfamipa";
  s.addArgument = AddArgument::Fixed;
  return s;
}

}  // namespace

void registerFamilyLists() {
  screens::registerPickList(wselfamiSpec());
  screens::registerPickList(wselsfamSpec());
}

}  // namespace families
