// Tables of the supplier services: the suppliers as far as their services and the restricted
// supplier screen use them (the supplier records declare the rest), their text lines, and
// the customers kept by another program, as far as the code tables' delete checks read them.
#include "db/tables/tables.h"

namespace db {

void addSuppliersTables(Schema& s) {
  s.add({"ACREED",
         {{"Nro_acreed", integer(6)}, {"Nom_acreed", text(30)}, {"Ruc_acreed", text(14)},
          {"Dir_acreed", text(40)}, {"Tel_fax_ac", text(30)}, {"Cod_dep", integer(3)},
          {"Cod_loc", integer(5)}, {"ProeMail", text(50)}, {"ProvEMail2", text(40)},
          {"ProvRef1", text(80)}, {"ProvRef2", text(80)}, {"PlazCod", integer(3)},
          {"PlazValor1", integer(2)}, {"PlazValor2", integer(2)}, {"PlazValor3", integer(2)},
          {"DPRO_DESC", decimal(6, 2)}, {"DPRO_RF", decimal(6, 2)}, {"Acr_bonifi", decimal(6, 2)},
          {"AcreRzSoc", text(50)}, {"Cod_imputa", decimal(8, 3)}, {"ProvRetIVA", decimal(6, 2)},
          {"ProvApLst", text(1)}, {"ProvLst1", integer(6)}, {"ProvLst2", integer(6)},
          {"Acr_ult_li", integer(2)}, {"Actualiza", integer(1)}, {"Acr_fecha_", date()}},
         {"Nro_acreed"},
         // The release of a supplier's lists asks whether another supplier holds them.
         {{"ProvLst1"}, {"ProvLst2"}, {"Cod_dep"}}});
  s.add({"ACRLIN",
         {{"Nro_acreed", integer(6)}, {"Acr_linea", integer(2)}, {"Acr_texto", text(70)}},
         {"Nro_acreed", "Acr_linea"}});
  s.add({"DEUDOR",
         {{"Nro_deudor", integer(6)}, {"Cod_loc", integer(5)}, {"Cod_dep", integer(3)},
          {"Cod_pais", integer(3)}, {"ZonaCod", text(4)}, {"Cod_ramo", integer(3)},
          {"PlazCod", integer(3)}, {"PoliCod", integer(3)}},
         {"Nro_deudor"},
         {{"Cod_dep"}, {"PoliCod"}}});
}

}  // namespace db
