// Tables of the labels: the label task queue (COBOL, TASKLIN) and the lines of stock
// transfer documents; and the tables the label collectors, the sale value and the stock at a
// date read, declared whole where the labels are their first reader (families, products,
// prices, price lists, currencies).
#include "db/tables/tables.h"

namespace db {

namespace {
// A moment to the second, "yyyy-mm-dd hh:mm:ss"; the empty one is 0001-01-01 00:00:00.
constexpr Spec moment() { return text(19); }
}  // namespace

void addLabelsTables(Schema& s) {
  s.add({"FAMILI",
         {{"Cod_famili", integer(3)}, {"Des_famili", text(30)}, {"FamiPct", decimal(5, 2)},
          {"FamiLiFiTe", text(1)}, {"FamiMastPi", decimal(10, 0)}, {"FamiMastTe", decimal(10, 0)},
          {"FamiPrdTes", decimal(15, 0)}, {"FamiProdIn", decimal(15, 0)}, {"FamiRango", text(6)},
          {"FamiDecima", text(1)}},
         {"Cod_famili"}});
  s.add({"SUBFAM",
         {{"Cod_famili", integer(3)}, {"SFamCod", integer(6)}, {"PiezActua", text(1)},
          {"StkActua", text(1)}, {"ComActua", text(1)}, {"VenActua", text(1)},
          {"PdxActua", text(1)}, {"ORDCActua", text(1)}, {"PPRCActua", text(1)},
          {"CstActua", text(1)}, {"LoteActua", text(1)}, {"SFamTipo", text(2)},
          {"SFamAbrv", text(6)}, {"SFamDesc", text(30)}, {"SFamPrior", text(1)},
          {"SFamReinE", decimal(7, 3)}, {"SFamCodPro", integer(6)}, {"SFamIVACta", integer(3)},
          {"SFamProdAj", decimal(15, 0)}, {"SfamPromAb", text(1)}, {"SFamPadre", integer(6)},
          {"SFamD2", text(30)}, {"Cod_medida", integer(3)}, {"EmpaCod", integer(3)},
          {"ElabCod", integer(3)}, {"kPrmCod", integer(3)}, {"Com_imputa", decimal(8, 3)},
          {"Ven_Imputa", decimal(8, 3)}, {"Cst_Imputa", decimal(8, 3)},
          {"Cmo_imputa", decimal(8, 3)}, {"ProdIva", integer(3)}},
         {"Cod_famili", "SFamCod"}});
  s.add({"PRODUC",
         {{"Cod_prod", integer(15)}, {"Prod_fecha", date()}, {"ProdFactor", decimal(9, 3)},
          {"PridUPre", decimal(12, 4)}, {"ProdIMEBA", decimal(6, 3)}, {"ProdTR", integer(3)},
          {"ProdReUT", text(1)}, {"Des_prod", text(40)}, {"ProdCodAlt", text(15)},
          {"ProdComent", text(1000)}, {"ProdMult", decimal(15, 0)}, {"ProdUCOMFe", date()},
          {"ProdMastCo", decimal(10, 0)}, {"ProdPeso", decimal(12, 4)},
          {"ProdVol", decimal(12, 4)}, {"PartiCod", integer(4)}, {"Stkmin_pro", decimal(10, 2)},
          {"Stkmax_pro", decimal(10, 2)}, {"ProdStkMed", decimal(10, 2)},
          {"Cosdo_prod", decimal(13, 4)}, {"Cosme_prod", decimal(13, 4)},
          {"Cosmn_prod", decimal(13, 4)}, {"Ucodo_prod", decimal(13, 4)},
          {"Ucomn_prod", decimal(13, 4)}, {"Ucomo_prod", decimal(13, 4)},
          {"ProdMargen", decimal(6, 2)}, {"ProdReinE", decimal(7, 3)}, {"ProdDetAbr", text(10)},
          {"Cod_famili", integer(3)}, {"SFamCod", integer(6)}, {"ProdGrupCo", integer(3)},
          {"ColrCod", integer(4)}, {"VariNro", integer(1)}, {"TalleNro", integer(3)},
          {"OrigNro", integer(2)}, {"PesoMapa", integer(6)}, {"FabrCod", decimal(15, 0)},
          {"BSERCod", decimal(15, 0)}, {"DSTK_CORTA", text(15)}, {"DSTK_COD_P", text(16)},
          {"DSTK_CONT_", text(1)}, {"DSTK_IVA", integer(1)}, {"DSTK_CANT_", integer(2)},
          {"DSTK_TIPET", text(1)}, {"DSTK_PRECA", text(1)}, {"DSTK_MEDPU", text(1)},
          {"DSTK_SIGUE", text(1)}, {"DSTK_DECIM", text(1)}, {"DSTK_FECUL", date()},
          {"DSTK_BAJA_", text(1)}, {"DSTK_ABIER", text(1)}, {"DSTK_PRECI", text(1)},
          {"DSTK_FEMPA", integer(2)}, {"DSTK_COLEC", text(1)}, {"DSTK_COD_B", text(1)},
          {"DSTK_DIFPR", integer(1)}, {"DSTK_PROVE", integer(6)}, {"Stk_prod", decimal(15, 3)},
          {"UCOMCant", decimal(15, 3)}, {"UCOMMon", integer(2)}},
         {"Cod_prod"},
         // The price-date labels walk a subfamily's products in description order.
         {{"Cod_famili", "SFamCod", "Des_prod"}}});
  s.add({"PRODPR",
         {{"Cod_lista", integer(6)}, {"Cod_prod", integer(15)}, {"Upre_venta", decimal(12, 4)},
          {"Pcod_iva", integer(3)}, {"Lista_impu", decimal(8, 3)}, {"Precio_vig", decimal(13, 4)},
          {"VigFecha", date()}, {"CodCaPro", integer(3)}, {"PromAble", text(1)},
          {"VigPromo", decimal(15, 0)}, {"PromoPct", decimal(6, 2)}, {"Cod_imesi", decimal(15, 0)},
          {"Upre_imesi", decimal(15, 0)}, {"PrecioMapa", integer(6)}},
         {"Cod_lista", "Cod_prod"}});
  s.add({"FECHAP",
         {{"Cod_lista", integer(6)}, {"Cod_prod", integer(15)}, {"Fecha_prec", date()},
          {"Precio_lis", decimal(13, 4)}, {"VigHFMai", date()}},
         {"Cod_lista", "Cod_prod", "Fecha_prec"},
         // The prices of a product that start on a date, in whatever lists; the prices that
         // start on a date in a range of lists (the price-date labels read them first).
         {{"Cod_prod", "Fecha_prec"}, {"Fecha_prec", "Cod_lista"}}});
  s.add({"LISTA",
         {{"Cod_lista", integer(6)}, {"Des_lista", text(10)}, {"Cod_moneda", integer(2)},
          {"ListaTipo", text(1)}, {"CodListAso", decimal(6, 0)}, {"DesListAso", text(10)},
          {"ListaDFePr", date()}, {"ListaHFePr", date()}, {"ListaDFeBl", date()},
          {"ListaHFeBl", date()}},
         {"Cod_lista"}});
  s.add({"MONEDA",
         {{"Cod_moneda", integer(2)}, {"Nom_moneda", text(15)}, {"Simbolo_mo", text(5)},
          {"MonEquDGI", text(3)}, {"Redondeo_m", decimal(6, 3)}, {"ListaPreRe", decimal(6, 3)},
          {"Diferencia", decimal(6, 3)}, {"MoneCotiza", text(1)}, {"YMoneCod", text(3)}},
         {"Cod_moneda"}});

  s.add({"RASILI",
         {{"RasiTip", text(7)}, {"RasiNro", integer(7)}, {"RasiNroLin", integer(4)},
          {"Cod_prod", integer(15)}, {"RasiCantid", decimal(15, 3)}},
         {"RasiTip", "RasiNro", "RasiNroLin"},
         {{"Cod_prod"}}});
  s.add({"COBOL",
         {{"CoboFech", date()}, {"CoboTStamp", moment()}, {"CoboID", text(12)},
          {"CoboStat", integer(2)}, {"CoboTSProc", moment()}, {"CoboParm1", text(100)},
          {"CoboParm2", text(100)}, {"TaskTipo", text(4)}, {"TaskUltLin", integer(6)},
          {"TaskVTipo", text(7)}, {"TaskVNro", integer(7)}, {"TaskVCuent", integer(6)},
          {"TaskVFEmi", date()}, {"TaskPriori", integer(4)}, {"TaskRealiz", integer(4)},
          {"TaskSuspen", moment()}, {"TaskUsua", integer(4)}},
         {"CoboFech", "CoboTStamp"}});
  s.add({"TASKLIN",
         {{"CoboFech", date()}, {"CoboTStamp", moment()}, {"TaskLin", integer(6)},
          {"TaskLTip", text(7)}, {"TaskLNro", integer(7)}, {"TaskLProd", integer(15)},
          {"TaskLCant", integer(6)}, {"TaskLTSIni", moment()}, {"TaskLTSFin", moment()},
          {"TaskError", integer(4)}, {"TaskMensaj", text(200)}},
         {"CoboFech", "CoboTStamp", "TaskLin"}});

  // Read by the sale value and the stock at a date (declared whole by their owners).
  s.add({"IVAHIS", {{"Cod_iva", integer(3)}, {"IvaFchVig", date()}, {"IvaPor", decimal(5, 2)}},
         {"Cod_iva", "IvaFchVig"}});
  s.add({"PERFIL", {{"PlazCod", integer(3)}, {"MPagCuot", integer(2)}}, {"PlazCod"}});
  s.add({"POLITE",
         {{"PoliCod", integer(3)}, {"PoliMoneda", integer(2)}, {"Cod_famili", integer(3)},
          {"SFamCod", integer(6)}, {"PlazCod", integer(3)}, {"PlazSug", text(1)},
          {"PlazRecF", decimal(7, 3)}, {"SFamCPct", decimal(5, 2)}},
         {"PoliCod", "PoliMoneda", "Cod_famili", "SFamCod", "PlazCod"}});
  s.add({"INVFIS",
         {{"Cod_prod", integer(15)}, {"Cod_deposi", integer(4)}, {"InvFFch", date()},
          {"InvFCant", decimal(15, 3)}, {"InvFBlts", integer(9)}},
         {"Cod_prod", "Cod_deposi", "InvFFch"}});
  s.add({"STKMOV",
         {{"Cod_prod", integer(15)}, {"StkMFech", date()}, {"StkMLogCan", decimal(15, 3)},
          {"StkMBltCan", integer(9)}},
         {},
         {{"Cod_prod", "StkMFech"}}});
  s.add({"CDOCUL",
         {{"CDocuTip", text(7)}, {"CDocuNro", integer(7)}, {"Nro_acreed", integer(6)},
          {"CDocuNroLi", integer(4)}, {"Cod_prod", integer(15)}, {"CDocuCanti", decimal(15, 3)}},
         {"CDocuTip", "CDocuNro", "Nro_acreed", "CDocuNroLi"}});
}

}  // namespace db
