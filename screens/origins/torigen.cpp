// Product origins (ORIGEN) and product groups (GRUPOS): the plainest maintenance screens.
#include "screens/maintenance/record.h"
#include "screens/maintenance/rules.h"
#include "screens/origins/register.h"

namespace screens {
namespace {

// Both checks look for rows by OrigNro, so each statement has one mark for the record's key. The
// module name must stay the same as wselorig's addTarget, since Agregar in that list opens this
// screen by it.
CodeRecord torigen() {
  return {.module = "torigen", .caption = "Origenes", .programName = "TOrigen", .number = 363,
          .table = "ORIGEN", .levelNumber = 277,
          .key = {.name = "OrigNro", .label = "Número de origen", .mask = "99"},
          .fields = {{.name = "OrigCod", .label = "Código", .mask = "XX", .capitals = true},
                     {.name = "OrigDes", .label = "Descripción", .capitals = true}},
          .checks = {{" Producto ", "SELECT Cod_prod FROM PRODUC WHERE OrigNro = ?", {}},
                     {" Origen en Maestro ", "SELECT MastCod FROM MASORI WHERE OrigNro = ?", {}}}};
}

// The three checks bind the group code alone, one mark each. This record and the wselgrup list
// name each other: selectModule here, addTarget there; renaming either module means changing both.
CodeRecord tprodgr() {
  return {.module = "tprodgr", .caption = "Grupos", .programName = "TProdGr", .number = 423,
          .table = "GRUPOS", .levelNumber = 168,
          .key = {.name = "ProdGrupCo", .label = "Grupo", .mask = "999", .minus = true, .help = 328785,
                  .rules = {rules::notNegative()}},
          .fields = {{.name = "ProdGrupDe", .label = "Descripción", .capitals = true}},
          .checks = {{" Producto ", "SELECT Cod_prod FROM PRODUC WHERE ProdGrupCo = ?", {}},
                     {" Maestro ", "SELECT MastCod FROM MASTER WHERE ProdGrupCo = ?", {}},
                     {" Familia de Proveedores ", "SELECT Nro_acreed FROM FAMPRO WHERE ProdGrupCo = ?", {}}},
          .selectModule = "wselgrup"};
}

}  // namespace

// Registers both records under their module names, the names by which the pick lists' Agregar
// finds them.
void registerMaintenanceOrigins() {
  registerRecord(torigen());
  registerRecord(tprodgr());
}

}  // namespace screens
