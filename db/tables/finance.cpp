// Tables of currencies and of the chart of accounts, and what the currency and account
// delete checks read of the tables that refer to them.
#include "db/tables/tables.h"

namespace db {

void addFinanceTables(Schema& s) {
  s.add({"MONEDA",
         {{"Cod_moneda", integer(2)}, {"Nom_moneda", text(15)}, {"Simbolo_mo", text(5)},
          {"MonEquDGI", text(3)}, {"Redondeo_m", decimal(6, 3)}, {"ListaPreRe", decimal(6, 3)},
          {"Diferencia", decimal(6, 3)}, {"MoneCotiza", text(1)}, {"YMoneCod", text(3)}},
         {"Cod_moneda"}});
  s.add({"RUBROS",
         {{"Cod_rubro", integer(9)}, {"Tipo_cta_r", text(1)}, {"Nom_rubro", text(30)},
          {"Dif_cambio", text(1)}, {"RubrCarpAb", text(1)}, {"RubCeCoEs", text(1)},
          {"OrdOAF1", integer(4)}, {"Cod_moneda", integer(2)}, {"CarpTip", text(4)}},
         {"Cod_rubro"},
         {{"Cod_moneda"}}});
  s.add({"IMPUTA",
         {{"Cod_imputa", decimal(8, 3)}, {"Cod_rubro", integer(9)}, {"YRubrCod", text(9)}},
         {"Cod_imputa"},
         {{"Cod_rubro"}}});
  s.add({"CARPTI",
         {{"CarpTipo", text(4)}, {"CarpTipoDe", text(30)}, {"CTiCodIVA", integer(3)}},
         {"CarpTipo"}});
  s.add({"RESTRI", {{"RestLin", integer(4)}, {"Cod_rubro", integer(9)}}, {"RestLin"},
         {{"Cod_rubro"}}});
  s.add({"AGRRUB", {{"AgruCod", text(5)}, {"Cod_rubro", integer(9)}}, {"AgruCod", "Cod_rubro"},
         {{"Cod_rubro"}}});

  // Tables of other programs that hold a currency, as far as the currency checks read them.
  s.add({"VREPO", {{"Cod_prod", integer(15)}, {"VRepoFech", date()}, {"VRepoMone", integer(2)}},
         {"Cod_prod", "VRepoFech"}, {{"VRepoMone"}}});
  s.add({"PRPROM",
         {{"PrPrProd", integer(15)}, {"PrPrTipo", text(4)}, {"PrPrInicio", date()},
          {"PrPrMoneda", integer(2)}},
         {"PrPrProd", "PrPrTipo", "PrPrInicio"}, {{"PrPrMoneda"}}});
  s.add({"TRASIE", {{"RasiTip", text(7)}, {"RasiNro", integer(9)}, {"RasiMoneda", integer(2)}},
         {"RasiTip", "RasiNro"}, {{"RasiMoneda"}}});
  s.add({"KPRX",
         {{"kPrxProd", integer(15)}, {"kPrxTipo", text(4)}, {"kPrxInicio", date()},
          {"kPrxMoneda", integer(2)}},
         {"kPrxProd", "kPrxTipo", "kPrxInicio"}, {{"kPrxMoneda"}}});
  s.add({"PAGOS", {{"PagoTip", text(4)}, {"PagoNro", integer(9)}, {"PagoMoneda", integer(2)}},
         {"PagoTip", "PagoNro"}, {{"PagoMoneda"}}});
  s.add({"DOBANC",
         {{"DoBaTip", text(4)}, {"DoBaNro", text(12)}, {"Bco_cod", integer(4)},
          {"DoBaMoneda", integer(2)}},
         {"DoBaTip", "DoBaNro", "Bco_cod"}, {{"DoBaMoneda"}}});
  s.add({"PERSON", {{"Cod_per", integer(9)}, {"PCMoneda", integer(2)}}, {"Cod_per"},
         {{"PCMoneda"}}});
  s.add({"CUPONES", {{"FichaCod", text(14)}, {"CupNro", text(14)}, {"CupkMon", integer(2)}},
         {"FichaCod", "CupNro"}, {{"CupkMon"}}});
  s.add({"POLMSF",
         {{"PoliCod", integer(3)}, {"PoliMoneda", integer(2)}, {"Cod_famili", integer(3)},
          {"SFamCod", integer(6)}},
         {"PoliCod", "PoliMoneda", "Cod_famili", "SFamCod"}, {{"PoliMoneda"}}});
  s.add({"CDOCUM",
         {{"CDocuTip", text(7)}, {"CDocuNro", integer(9)}, {"Nro_acreed", integer(6)},
          {"CDocuMoned", integer(2)}},
         {"CDocuTip", "CDocuNro", "Nro_acreed"}, {{"CDocuMoned"}}});
  s.add({"CARGOS", {{"Cod_cargo", integer(9)}, {"CCMoneda", integer(2)}}, {"Cod_cargo"},
         {{"CCMoneda"}}});
  s.add({"CAJA", {{"Nro_asient", integer(9)}, {"CajaNro", integer(9)}, {"CajaMone", integer(2)}},
         {"Nro_asient", "CajaNro"}, {{"CajaMone"}}});
  s.add({"DOCUME", {{"DocuTip", text(7)}, {"DocuNro", integer(9)}, {"DocuMoneda", integer(2)}},
         {"DocuTip", "DocuNro"}, {{"DocuMoneda"}}});
  s.add({"REVAPE", {{"VPFecha", date()}, {"VPNro", integer(9)}, {"Cod_moneda", integer(2)}},
         {"VPFecha", "VPNro"}, {{"Cod_moneda"}}});
  s.add({"OPFI",
         {{"OpFiTipo", text(7)}, {"OpFiNro", text(14)}, {"OpFiEmitNr", integer(9)},
          {"Cod_moneda", integer(2)}},
         {"OpFiTipo", "OpFiNro", "OpFiEmitNr"}, {{"Cod_moneda"}}});
  s.add({"CONPRE", {{"Con_pre", integer(4)}, {"Cod_moneda", integer(2)}}, {"Con_pre"},
         {{"Cod_moneda"}}});
  s.add({"LISTA",
         {{"Cod_lista", integer(6)}, {"Des_lista", text(10)}, {"ListaTipo", text(1)},
          {"Cod_moneda", integer(2)}},
         {"Cod_lista"}, {{"Cod_moneda"}}});
  s.add({"VARE", {{"ArtiCod", text(15)}, {"VaReFe", date()}, {"Cod_moneda", integer(2)}},
         {"ArtiCod", "VaReFe"}, {{"Cod_moneda"}}});
  s.add({"OFSTIM", {{"OpFiStatus", integer(4)}, {"OpFiTipo", text(7)}, {"Cod_moneda", integer(2)}},
         {"OpFiStatus", "OpFiTipo", "Cod_moneda"}, {{"Cod_moneda"}}});
  s.add({"CAMMON", {{"Cod_moneda", integer(2)}, {"CamValor", decimal(12, 2)}},
         {"Cod_moneda", "CamValor"}});
  s.add({"COTIZA", {{"Cod_moneda", integer(2)}, {"Fecha_coti", date()}},
         {"Cod_moneda", "Fecha_coti"}});
  s.add({"AUXRUB", {{"AuxRTipo", text(3)}, {"AuxRNro", integer(9)}, {"Cod_moneda", integer(2)}},
         {"AuxRTipo", "AuxRNro", "Cod_moneda"}, {{"Cod_moneda"}}});
}

}  // namespace db
