// The family-subfamily pick list: every subfamily of every family, from a family and a
// subfamily code upward and by the beginning of the subfamily's description; it hands back
// the pair.
#include "commercial/register.h"
#include "screens/picklist/picklist.h"

namespace commercial {
namespace {

screens::PickListSpec wselfsfSpec() {
  auto s = screens::pickListSpec("wselfsf", "Seleccionar familia-subfamilia", "WSelFSF", 1346);
  s.filters = {
      {.name = "Familia", .caption = "Familia >=", .column = "Cod_famili", .mask = "999"},
      {.name = "Subfamilia", .caption = "Subfamilia >=", .column = "SFamCod", .mask = "999999"},
      {.name = "Nombre", .caption = "Nombre ::", .column = "SFamDesc", .capitals = true},
  };
  // A subfamily whose family row is missing is left out; the subfamily bound holds in every
  // family.
  s.sql = "SELECT S.SFamDesc, S.SFamCod, F.Des_famili, S.Cod_famili FROM SUBFAM S "
          "JOIN FAMILI F ON F.Cod_famili = S.Cod_famili "
          "WHERE (S.Cod_famili >= ?) AND (S.SFamCod >= ?) AND (S.SFamDesc like ? ESCAPE '!') "
          "ORDER BY S.Cod_famili, S.SFamCod";
  s.params = {{"Familia"}, {"Subfamilia"}, {"Nombre"}};
  s.table = "SUBFAM";
  s.columns = {{"SFamDesc"}, {"SFamCod"}, {"FAMILI.Des_famili"}, {"Cod_famili"}};
  s.rows = 7;
  s.grid = {
      {.caption = " Fam. ", .column = "Cod_famili", .mask = "999"},
      {.caption = " Descripción ", .column = "Des_famili"},
      {.caption = " Sfam. ", .column = "SFamCod", .mask = "999999"},
      {.caption = " Descripción ", .column = "SFamDesc"},
  };
  s.returns = {0, 2};  // family, subfamily
  s.accentedTooltips = true;
  s.addTarget = "tfamili";
  s.addArgument = screens::AddArgument::Zero;
  return s;
}

}  // namespace

void registerWselfsf() { screens::registerPickList(wselfsfSpec()); }

}  // namespace commercial
