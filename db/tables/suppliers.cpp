// Tables of the suppliers: the supplier row and its dated status notes, declared whole here
// with every index that other tables' delete checks and the supplier services read them by;
// the supplier's text lines; two tables kept by other programs that only the supplier's
// delete checks read; and the customers kept by another program, as far as the code tables'
// delete checks read them.
#include "db/tables/tables.h"

namespace db {

void addSuppliersTables(Schema& s) {
  // The whole supplier row, in the order the supplier records write it: the 36 columns that
  // every edition carries, then those the standard record writes as 0 and the audit line and
  // the client editions keep.
  s.add({"ACREED",
         {{"Nro_acreed", integer(6)},    {"Acr_fecha_", date()},         {"ProvLst1", integer(6)},
          {"ProvLst2", integer(6)},      {"ProvApLst", text(1)},         {"ProvTrRent", decimal(6, 2)},
          {"PrTrIVA", integer(1)},       {"ProvRetTOT", decimal(6, 2)},  {"Nom_acreed", text(30)},
          {"Ruc_acreed", text(14)},      {"Dir_acreed", text(40)},       {"AcreRzSoc", text(50)},
          {"Acr_cod_po", text(12)},      {"Tel_fax_ac", text(30)},       {"Acr_tope_c", decimal(12, 2)},
          {"Acr_bonifi", decimal(6, 2)}, {"ProFax", text(15)},           {"ProeMail", text(50)},
          {"ProvStat", integer(1)},      {"ProvRef1", text(80)},         {"ProvRef2", text(80)},
          {"ProvRetRg", decimal(6, 2)},  {"ProvTopeRg", decimal(12, 2)}, {"ProvTRMon", integer(2)},
          {"ProvRetIVA", decimal(6, 2)}, {"ProvFAElec", date()},         {"ProvEMail2", text(40)},
          {"Actualiza", integer(1)},     {"Cod_pais", integer(3)},       {"Cod_dep", integer(3)},
          {"Cod_loc", integer(5)},       {"ZonaCod", text(4)},           {"Cod_ramo", integer(3)},
          {"Cod_imputa", decimal(8, 3)}, {"PlazCod", integer(3)},        {"PoliCod", integer(3)},
          {"Acr_ult_li", integer(2)},    {"PlazValor1", integer(2)},     {"PlazValor2", integer(2)},
          {"PlazValor3", integer(2)},    {"DPRO_DESC", decimal(6, 2)},   {"DPRO_RF", decimal(6, 2)},
          {"DPRO_TIPDO", integer(3)}},
         {"Nro_acreed"},
         // The code tables' delete checks and the release of a supplier's lists ask by these.
         {{"ProvLst1"}, {"ProvLst2"}, {"Cod_dep"}, {"Cod_loc"}, {"Cod_pais"}, {"ZonaCod"}, {"Cod_ramo"},
          {"PlazCod"}, {"PoliCod"}}});
  // A supplier's dated status notes, one a moment; the account-status screen's delete check
  // asks by the status.
  s.add({"ACRSTT", {{"Nro_acreed", integer(6)}, {"ProvFeStat", dateTime()}, {"CueSCod", integer(3)}},
         {"Nro_acreed", "ProvFeStat"},
         {{"CueSCod"}}});
  s.add({"ACRLIN",
         {{"Nro_acreed", integer(6)}, {"Acr_linea", integer(2)}, {"Acr_texto", text(70)}},
         {"Nro_acreed", "Acr_linea"}});
  // Kept by other programs; only the supplier's delete checks read them.
  s.add({"PREFGE", {{"GPrfCod", integer(4)}, {"Nro_acreed", integer(6)}}, {"GPrfCod"}, {{"Nro_acreed"}}});
  s.add({"GETPR", {{"GeVPTipo", text(4)}, {"Nro_acreed", integer(6)}}, {"GeVPTipo", "Nro_acreed"},
         {{"Nro_acreed"}}});
  s.add({"DEUDOR",
         {{"Nro_deudor", integer(6)}, {"Cod_loc", integer(5)}, {"Cod_dep", integer(3)},
          {"Cod_pais", integer(3)}, {"ZonaCod", text(4)}, {"Cod_ramo", integer(3)},
          {"PlazCod", integer(3)}, {"PoliCod", integer(3)}},
         {"Nro_deudor"},
         {{"Cod_dep"}, {"PoliCod"}}});
}

}  // namespace db
