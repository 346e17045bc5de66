// Tables of the taxes: VAT codes with their classes and dated rates, the tax authority's
// withholding forms and lines; and what their screens read of the tables that refer to them.
#include "db/tables/tables.h"

namespace db {

void addTaxesTables(Schema& s) {
  s.add({"IVAS", {{"Cod_iva", integer(3)}, {"Des_res_iv", text(10)}}, {"Cod_iva"}});
  s.add({"IVAS2",
         {{"Cod_iva", integer(3)}, {"ItemIVA", text(2), true}, {"IvaEqDGI", integer(2)},
          {"TipoGCI", text(2)}, {"CtaGCI", text(6)}, {"Cod_imputa", decimal(8, 3)}},
         {"Cod_iva", "ItemIVA"}});
  s.add({"IVAHIS",
         {{"Cod_iva", integer(3)}, {"IvaFchVig", date()}, {"IvaPor", decimal(5, 2)},
          {"IvaPct1", decimal(6, 2)}, {"IvaPct2", decimal(6, 2)}},
         {"Cod_iva", "IvaFchVig"}});
  s.add({"DGIRET", {{"DGIRForm", integer(4)}, {"DGIRFNom", text(20)}}, {"DGIRForm"}});
  // The associated product is a product code, a whole number as PRODUC keeps it.
  s.add({"DGIRLIN",
         {{"DGIRForm", integer(4)}, {"DGIRLin", integer(3)}, {"DGiRDesc", text(70)},
          {"DGIRTasa", decimal(5, 2)}, {"DGIRProd", integer(15)}, {"DGIRIVA", integer(3)}},
         {"DGIRForm", "DGIRLin"},
         {{"DGIRIVA"}, {"DGIRProd"}}});
  s.add({"CDOCUL",
         {{"CDocuTip", text(7)}, {"CDocuNro", integer(7)}, {"Nro_acreed", integer(6)},
          {"CDocuNroLi", integer(4)}, {"CDocuIvaLi", integer(3)}, {"Cod_prod", integer(15)},
          {"CDocuCanti", decimal(15, 3)}},
         {"CDocuTip", "CDocuNro", "Nro_acreed", "CDocuNroLi"},
         {{"CDocuIvaLi"}}});

  // What the screens read of tables kept elsewhere: the VAT code's delete checks, the
  // withholding line's delete checks and the names the lines show.
  s.add({"DOCUME", {{"DocuTip", text(7)}, {"DocuNro", integer(9)}, {"DocuCodIva", integer(3)}},
         {"DocuTip", "DocuNro"}, {{"DocuCodIva"}}});
  s.add({"CDOCUM",
         {{"CDocuTip", text(7)}, {"CDocuNro", integer(9)}, {"Nro_acreed", integer(6)},
          {"CDocuCodIv", integer(3)}},
         {"CDocuTip", "CDocuNro", "Nro_acreed"}, {{"CDocuCodIv"}}});
  s.add({"SUBFAM",
         {{"Cod_famili", integer(3)}, {"SFamCod", integer(6)}, {"ProdIva", integer(3)}},
         {"Cod_famili", "SFamCod"}, {{"ProdIva"}}});
  s.add({"PRODPR",
         {{"Cod_lista", integer(6)}, {"Cod_prod", integer(15)}, {"Pcod_iva", integer(3)}},
         {"Cod_lista", "Cod_prod"}, {{"Pcod_iva"}}});
  s.add({"CARPTI", {{"CarpTipo", text(4)}, {"CTiCodIVA", integer(3)}}, {"CarpTipo"},
         {{"CTiCodIVA"}}});
  s.add({"PREFVE", {{"PrefCod", integer(4)}, {"DGIRForm", integer(4)}, {"DGIRLin", integer(3)}},
         {"PrefCod"}});
  s.add({"ACRRET",
         {{"Nro_acreed", integer(6)}, {"DGIRForm", integer(4)}, {"DGIRLin", integer(3)}},
         {"Nro_acreed", "DGIRForm"}, {{"DGIRForm", "DGIRLin"}}});
  s.add({"PRODUC", {{"Cod_prod", integer(15)}, {"Des_prod", text(40)}}, {"Cod_prod"}});
  s.add({"IMPUTA", {{"Cod_imputa", decimal(8, 3)}, {"Cod_rubro", integer(9)}}, {"Cod_imputa"}});
  s.add({"RUBROS", {{"Cod_rubro", integer(9)}, {"Nom_rubro", text(30)}}, {"Cod_rubro"}});
}

}  // namespace db
