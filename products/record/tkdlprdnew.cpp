// The KODAL edition's product record: the product record with the edition's own numbering
// and statement names, its stock and label parameters (page "Parámetros", "Baja Lógica"),
// its defaults for a new product and the rules in which it differs.
#include "products/record/record.h"
#include "products/record/register.h"
#include "runtime/call.h"

namespace products {

const ProductEdition& kodalEdition() {
  static const ProductEdition e = [] {
    ProductEdition e;
    e.module = "tkdlprdnew";
    e.programName = "TKDLPrdNew";
    e.number = 129;
    e.names = {.lock = "T01292", .navigate = "T012922", .insert = "T012923", .update = "T012924",
               .remove = "T012925", .modeRead = "T012926"};
    e.firstLookup = 3;
    e.stockParameters = true;
    e.familyTakesMinus = false;
    e.hidden = {"ProdUCOMFe", "Cosdo_prod", "Cosme_prod", "Cosmn_prod", "Ucodo_prod", "Ucomn_prod",
                "Ucomo_prod", "DSTK_CONT_", "DSTK_IVA",   "DSTK_CANT_", "DSTK_ABIER", "DSTK_COD_B",
                "DSTK_PRECA", "DSTK_MEDPU", "DSTK_SIGUE", "DSTK_PRECI", "DSTK_DIFPR"};
    e.insertOnly = {"FabrCod", "BSERCod", "Stk_prod", "UCOMCant", "UCOMMon"};
    // The reads select and the update sets the columns in this order; the insert names the
    // long comment last.
    e.columnOrder = {"Cod_prod",   "Prod_fecha", "ProdFactor", "PridUPre",   "ProdIMEBA",  "Stkmax_pro",
                     "ProdTR",     "ProdReUT",   "DSTK_CONT_", "DSTK_IVA",   "DSTK_CANT_", "DSTK_ABIER",
                     "DSTK_TIPET", "DSTK_COD_B", "DSTK_PRECA", "DSTK_MEDPU", "DSTK_SIGUE", "DSTK_DECIM",
                     "DSTK_PRECI", "DSTK_COLEC", "DSTK_DIFPR", "DSTK_CORTA", "Des_prod",   "ProdCodAlt",
                     "ProdComent", "ProdMult",   "ProdUCOMFe", "ProdMastCo", "ProdPeso",   "ProdVol",
                     "PartiCod",   "Stkmin_pro", "ProdStkMed", "Cosdo_prod", "Cosme_prod", "Cosmn_prod",
                     "Ucodo_prod", "Ucomn_prod", "Ucomo_prod", "ProdMargen", "ProdReinE",  "ProdDetAbr",
                     "DSTK_COD_P", "DSTK_FECUL", "DSTK_BAJA_", "DSTK_FEMPA", "DSTK_PROVE", "Cod_famili",
                     "SFamCod",    "ProdGrupCo", "ColrCod",    "VariNro",    "TalleNro",   "OrigNro",
                     "PesoMapa"};
    e.insertLast = {"ProdComent"};
    e.codes = {.least = 1000000,
               .belowLeast = "El Código no puede ser menor de 1000000",
               .truvsLifts = true,
               .most = 9999999999000,
               .aboveMost = "El producto no puede tener color"};
    e.defaults = {{"ProdFactor", db::Decimal(1)}, {"PridUPre", db::Decimal(1)}, {"ProdIMEBA", db::Decimal(0)},
                  {"Stkmax_pro", db::Decimal(1000)}, {"DSTK_CONT_", std::string("N")}, {"DSTK_IVA", std::int64_t{3}},
                  {"DSTK_CANT_", std::int64_t{12}},  {"DSTK_ABIER", std::string("S")}, {"DSTK_TIPET", std::string("N")},
                  {"DSTK_COD_B", std::string("S")},  {"DSTK_PRECA", std::string("N")}, {"DSTK_MEDPU", std::string("N")},
                  {"DSTK_SIGUE", std::string("N")},  {"DSTK_DECIM", std::string("N")}, {"DSTK_PRECI", std::string("S")},
                  {"DSTK_COLEC", std::string("G")},  {"DSTK_DIFPR", std::int64_t{1}}};
    e.defaultsWithKey = true;
    // Size, colour and the multiple stay the product's own under a master.
    e.lockedByMaster = {"VariNro", "OrigNro", "PartiCod"};
    e.masterEntered = true;
    e.groupZeroPasses = true;
    e.maximumMessage = "El Stock Máximo debe ser Mayor que el Mínimo";
    e.maximumWarnsOnly = true;
    e.colourList = "wselcolr2";
    e.blankSpecificationsShowNo = true;
    e.sameDayPriceRows = true;
    e.withoutRight = "tprodmini";
    return e;
  }();
  return e;
}

void registerTkdlprdnew() {
  runtime::registerScreen("tkdlprdnew", [] { return makeProductRecord(kodalEdition()); });
}

}  // namespace products
