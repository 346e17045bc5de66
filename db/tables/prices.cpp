// Tables of the product prices: what they read of the exchange rates (COTIZA), of the sales
// preferences (PREFVE) and of the purchase preferences (PREFCO), kept by other programs.
// PRODPR and FECHAP are declared whole with the labels, their first reader.
#include "db/tables/tables.h"

namespace db {

void addPricesTables(Schema& s) {
  s.add({"COTIZA",
         {{"Cod_moneda", integer(2)}, {"Fecha_coti", date()}, {"Imp_cotiz", decimal(14, 4)},
          {"Arbitraje_", decimal(14, 4)}, {"MoneIndice", decimal(15, 5)}},
         {"Cod_moneda", "Fecha_coti"}});
  // The price behaviour ("F": forced prices) and the sale list that a new product is not put into.
  s.add({"PREFVE", {{"PrefCod", integer(4)}, {"PrefBeHave", text(1)}, {"PrefLiPrID", integer(6)}}, {"PrefCod"}});
  // The block list: the price list whose dated prices carry the price blocks.
  s.add({"PREFCO", {{"CPrefCod", integer(4)}, {"CPrefListM", integer(6)}}, {"CPrefCod"}});
  // A product's price rows in list order, so that the price screen's moves read the one or
  // two rows they show and not all of the product's rows to sort them.
  s.add({"PRODPR", {{"Cod_lista", integer(6)}, {"Cod_prod", integer(15)}}, {"Cod_lista", "Cod_prod"},
         {{"Cod_prod", "Cod_lista"}}});
}

}  // namespace db
