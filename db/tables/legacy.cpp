// Tables of the abbreviated product record and the legacy stock interface: a product's extra
// bar codes (LOTES) and what keeps one from being deleted (pieces, batches in depots); and
// what the stock at a date reads of the inventories and movements another program keeps.
#include "db/tables/tables.h"

namespace db {

void addLegacyTables(Schema& s) {
  // Other programs keep batches here; this one writes a row only as an extra bar code.
  s.add({"LOTES",
         {{"Cod_prod", integer(15)}, {"LoteCod", text(15)}, {"LoteMemo", text(2500)}, {"LoteDes", text(30)},
          {"LoteFchIni", date()}, {"LoteFchVto", date()}, {"LoteCant", decimal(15, 3)},
          {"LoteStkP", decimal(15, 3)}, {"LoteCarT", text(4)}, {"LoteCarN", integer(9)},
          {"LoteTipo", integer(4)}, {"LoteBlts", integer(9)}, {"LoteStkB", integer(9)},
          {"CrAmCod", integer(9)}},
         {"Cod_prod", "LoteCod"},
         // The holders of a bar code.
         {{"LoteCod"}}});
  s.add({"LOTDEP", {{"Cod_prod", integer(15)}, {"LoteCod", text(15)}, {"Cod_deposi", integer(3)}},
         {"Cod_prod", "LoteCod", "Cod_deposi"}});
  s.add({"PIEZAS",
         {{"PiezCod", text(15)}, {"Cod_prod", integer(15)}, {"LoteCod", text(15)}, {"PiezAcr", integer(6)}},
         {"PiezCod"},
         {{"Cod_prod", "LoteCod"}, {"PiezAcr"}}});
  // Depot 0 stands for all depots together: the general inventory.
  s.add({"INVEFI", {{"Cod_deposi", integer(3)}, {"InvFFch", date()}}, {"Cod_deposi", "InvFFch"}});
  s.add({"INVFIS",
         {{"InvFPondMN", decimal(15, 4)}, {"InvFPondMC", decimal(15, 4)}, {"InvFUComMN", decimal(15, 4)},
          {"InvFUComMC", decimal(15, 4)}, {"InvFUComFc", date()}}});
  // The ordering key begins with the movement's date as yyyymmdd and is compared byte by
  // byte, so that a bound of blanks sorts below every key on every backend.
  s.add({"STKMOV",
         {{"StkmOrden", text(20), true}, {"Cod_deposi", integer(4)}, {"StkMCMNUCo", decimal(15, 4)},
          {"StkMCUSUCo", decimal(15, 4)}, {"SisCod", text(3)}, {"StkMTipo", text(7)},
          {"StkMOriCan", decimal(15, 3)}, {"StkMNro", integer(9)}, {"StkMCuen", integer(9)},
          {"StkMLin", integer(4)}},
         {},
         {{"Cod_prod", "StkmOrden"}}});
}

}  // namespace db
