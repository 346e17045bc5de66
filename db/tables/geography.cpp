// Tables of localities, departments, countries, zones, lines of business and account
// statuses, and of the tables kept by other programs that their delete checks read
// (only the columns read here; their owners declare the rest).
#include "db/tables/tables.h"

namespace db {

void addGeographyTables(Schema& s) {
  s.add({"LOCALI", {{"Cod_loc", integer(5)}, {"Des_loc", text(30)}, {"LocMTSS", integer(4)}},
         {"Cod_loc"}});
  s.add({"DEPART", {{"Cod_dep", integer(3)}, {"Des_dep", text(30)}, {"DepMTSS", integer(4)}},
         {"Cod_dep"}});
  s.add({"PAISES",
         {{"Cod_pais", integer(3)}, {"Des_pais", text(30)}, {"PaiMTSS", integer(5)},
          {"PaisSufijo", text(2)}},
         {"Cod_pais"}});
  // Zone codes are texts ordered by character code: "10" before "9", blanks first.
  s.add({"ZONAS",
         {{"ZonaCod", text(4), true}, {"ZonaDesc", text(20)}, {"ZonaAbscis", text(10)},
          {"ZonaOrdena", text(10)}},
         {"ZonaCod"}});
  s.add({"RAMOS", {{"Cod_ramo", integer(3)}, {"Des_ramo", text(30)}}, {"Cod_ramo"}});
  s.add({"CUESTT", {{"CueSCod", integer(3)}, {"CueSDet", text(25)}}, {"CueSCod"}});

  // Kept by other programs; read by the delete checks.
  s.add({"LOCALE", {{"Cod_local", integer(4)}, {"CodlocLoc", integer(5)}}, {"Cod_local"},
         {{"CodlocLoc"}}});
  s.add({"PACONT", {{"PacNrCI", integer(9)}, {"Cod_loc", integer(5)}}, {"PacNrCI"}, {{"Cod_loc"}}});
  s.add({"MOZO", {{"MozoCod", integer(9)}, {"Cod_loc", integer(5)}}, {"MozoCod"}, {{"Cod_loc"}}});
  s.add({"BIEINM", {{"FichaCod", text(14)}, {"InmPadron", text(10)}, {"Cod_loc", integer(5)}},
         {"FichaCod", "InmPadron"}, {{"Cod_loc"}}});
  s.add({"ENVILIN",
         {{"EnviFecha", date()}, {"CamiCod", integer(4)}, {"HoraCod", integer(4)},
          {"EnviLin", integer(4)}, {"Cod_loc", integer(5)}, {"ZonaCod", text(4)}},
         {"EnviFecha", "CamiCod", "HoraCod", "EnviLin"}, {{"Cod_loc"}, {"ZonaCod"}}});
  s.add({"PERSON", {{"Cod_per", integer(9)}, {"Cod_loc", integer(5)}, {"PCMoneda", integer(2)}},
         {"Cod_per"}, {{"Cod_loc"}}});
  s.add({"MEDICO", {{"MediCod", integer(9)}, {"Cod_loc", integer(5)}}, {"MediCod"}, {{"Cod_loc"}}});
  s.add({"REHOME",
         {{"ReHMFecRes", date()}, {"ReHMHrsRes", decimal(4, 2)}, {"MediCod", integer(9)},
          {"ReHMCedula", integer(9)}, {"CSalNacion", integer(3)}},
         {"ReHMFecRes", "ReHMHrsRes", "MediCod", "ReHMCedula"}, {{"CSalNacion"}}});
  s.add({"FICHA", {{"FichaCod", text(14)}, {"ZonaCod", text(4)}}, {"FichaCod"}, {{"ZonaCod"}}});
  s.add({"SPED",
         {{"SucuCod", integer(4)}, {"PediFch", date()}, {"PediNro", integer(9)},
          {"ZonaCod", text(4)}},
         {"SucuCod", "PediFch", "PediNro"}, {{"ZonaCod"}}});
  s.add({"EMPRES", {{"Cod_empres", integer(4)}, {"Cod_loc", integer(5)}, {"Cod_pais", integer(3)}},
         {}, {{"Cod_loc"}, {"Cod_pais"}}});
  s.add({"DEUDOR",
         {{"Nro_deudor", integer(6)}, {"Cod_loc", integer(5)}, {"Cod_pais", integer(3)},
          {"ZonaCod", text(4)}, {"Cod_ramo", integer(3)}},
         {"Nro_deudor"}, {{"Cod_loc"}, {"Cod_pais"}, {"ZonaCod"}, {"Cod_ramo"}}});
}

}  // namespace db
