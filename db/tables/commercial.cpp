// Tables of payment modes, payment-term profiles with their instalment lines and commercial
// policies, and of the tables kept by other programs that their delete checks read (only the columns read here;
// their owners declare the rest).
#include "db/tables/tables.h"

namespace db {

void addCommercialTables(Schema& s) {
  s.add({"KMPAG",
         {{"MPagCod", integer(3)}, {"MPagDesc", text(30)}, {"MPagTipo", text(1)},
          {"MPagClase", text(1)}, {"MPagAbre", text(1)}, {"MPagVenc", text(1)},
          {"MPagDocu", text(7)}},
         {"MPagCod"}});
  s.add({"PERFIL",
         {{"PlazCod", integer(3)}, {"PlazTip", text(1)}, {"PlazDesc", text(30)},
          {"MPagCuot", integer(2)}, {"PlazDesFvs", text(1)}, {"PlazObs", text(60)},
          {"PlazBoniPc", decimal(6, 2)}, {"PlazMoraPc", decimal(6, 2)},
          {"PlazMoraDo", decimal(6, 2)}, {"PlazGracia", integer(3)}, {"PlazLunes", text(1)},
          {"PlazMartes", text(1)}, {"PlazMierco", text(1)}, {"PlazJJueve", text(1)},
          {"PlazVierne", text(1)}, {"PlazSabado", text(1)}, {"PlazDoming", text(1)},
          {"MPagCod", integer(3)}},
         {"PlazCod"},
         {{"MPagCod"}}});
  s.add({"PLAZOS", {{"PlazCod", integer(3)}, {"PlazDias", integer(4)}, {"PlazPorcen", decimal(8, 4)}},
         {"PlazCod", "PlazDias"}});

  // Kept by other programs; read by the delete checks.
  s.add({"OFTIP", {{"OpFiTipo", text(7)}}, {"OpFiTipo"}});
  s.add({"PROPOS", {{"PromNro", integer(9)}, {"PromModo", integer(3)}}, {"PromNro"}, {{"PromModo"}}});
  s.add({"VENCIM",
         {{"DocuTip", text(7)}, {"DocuNro", integer(9)}, {"DocuFchVto", date()},
          {"DocuAsoTip", text(7)}, {"DocuAsoNro", integer(9)}, {"VencTipo", text(3)},
          {"VencPlazCo", integer(3)}},
         {"DocuTip", "DocuNro", "DocuFchVto", "DocuAsoTip", "DocuAsoNro", "VencTipo"},
         {{"VencPlazCo"}}});
  s.add({"CVENCI",
         {{"CDocuTip", text(7)}, {"CDocuNro", integer(9)}, {"Nro_acreed", integer(6)},
          {"CDocuFchVt", date()}, {"CDocuAsoTi", text(7)}, {"CDocuAsoNr", integer(9)},
          {"CVencTipo", text(3)}, {"CVencPlazC", integer(3)}},
         {"CDocuTip", "CDocuNro", "Nro_acreed", "CDocuFchVt", "CDocuAsoTi", "CDocuAsoNr",
          "CVencTipo"},
         {{"CVencPlazC"}}});
  s.add({"CDOCUM",
         {{"CDocuTip", text(7)}, {"CDocuNro", integer(9)}, {"Nro_acreed", integer(6)},
          {"cOrdPerfil", integer(3)}},
         {"CDocuTip", "CDocuNro", "Nro_acreed"}, {{"cOrdPerfil"}}});
  s.add({"FOLDER",
         {{"CarpTipo", text(4)}, {"CarpNro", integer(9)}, {"CarpPlaCPr", integer(3)},
          {"CarpPlaCAc", integer(3)}},
         {"CarpTipo", "CarpNro"}, {{"CarpPlaCPr"}, {"CarpPlaCAc"}}});
  s.add({"DEUDOR", {{"Nro_deudor", integer(6)}, {"PlazCod", integer(3)}}, {"Nro_deudor"},
         {{"PlazCod"}}});

  // Commercial policies: the policy, the currencies, families and subfamilies it covers, and
  // under each of them the payment-term profiles it allows with their rates.
  s.add({"POLITI", {{"PoliCod", integer(3)}, {"PoliDes", text(40)}, {"PoliStatus", integer(2)}},
         {"PoliCod"}});
  s.add({"POLMSF",
         {{"PoliCod", integer(3)}, {"PoliMoneda", integer(2)}, {"Cod_famili", integer(3)},
          {"SFamCod", integer(6)}},
         {"PoliCod", "PoliMoneda", "Cod_famili", "SFamCod"},
         {{"PoliMoneda"}, {"Cod_famili", "SFamCod"}}});
  s.add({"POLITE",
         {{"PoliCod", integer(3)}, {"PoliMoneda", integer(2)}, {"Cod_famili", integer(3)},
          {"SFamCod", integer(6)}, {"PlazCod", integer(3)}, {"PlazSug", text(1)},
          {"PlazDesF", decimal(7, 3)}, {"PlazRecF", decimal(7, 3)}, {"SFamVPct", decimal(5, 2)},
          {"SFamCPct", decimal(5, 2)}},
         {"PoliCod", "PoliMoneda", "Cod_famili", "SFamCod", "PlazCod"}, {{"PlazCod"}}});
}

}  // namespace db
