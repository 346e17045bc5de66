#pragma once
// The KODAL edition's product record on the product record's fixture, and a stored product
// with every column the record carries set to a value of its own.
#include <string>

#include "tests/products/record/fixture.h"

namespace productstest {

inline constexpr const char* kKodal = "tkdlprdnew";

inline std::string today() { return db::Date::today().toIso(); }

class KodalTest : public ProductTest {
 protected:
  explicit KodalTest(bool services = false) : ProductTest(services) {}

  // A product with every column set, of subfamily 1 (stocked, not produced); the condition
  // that finds it as stored.
  std::string everyColumn(std::int64_t code) {
    static const std::pair<const char*, const char*> columns[] = {
        {"Prod_fecha", "'2025-04-03'"}, {"ProdFactor", "2.5"},      {"PridUPre", "3.25"},
        {"ProdIMEBA", "1.5"},           {"Stkmax_pro", "900"},      {"ProdTR", "12"},
        {"ProdReUT", "'S'"},            {"DSTK_CONT_", "'A'"},      {"DSTK_IVA", "2"},
        {"DSTK_CANT_", "7"},            {"DSTK_ABIER", "'B'"},      {"DSTK_TIPET", "'P'"},
        {"DSTK_COD_B", "'C'"},          {"DSTK_PRECA", "'D'"},      {"DSTK_MEDPU", "'E'"},
        {"DSTK_SIGUE", "'F'"},          {"DSTK_DECIM", "'S'"},      {"DSTK_PRECI", "'G'"},
        {"DSTK_COLEC", "'V'"},          {"DSTK_DIFPR", "4"},        {"DSTK_CORTA", "'CORTITA'"},
        {"Des_prod", "'PRODUCTO COMPLETO'"}, {"ProdCodAlt", "'ALT9'"}, {"ProdComent", "'una nota'"},
        {"ProdMult", "77"},             {"ProdUCOMFe", "'2025-02-01'"}, {"ProdMastCo", "0"},
        {"ProdPeso", "1.125"},          {"ProdVol", "2.25"},        {"PartiCod", "33"},
        {"Stkmin_pro", "5"},            {"ProdStkMed", "6"},        {"Cosdo_prod", "1.1"},
        {"Cosme_prod", "2.2"},          {"Cosmn_prod", "3.3"},      {"Ucodo_prod", "4.4"},
        {"Ucomn_prod", "5.5"},          {"Ucomo_prod", "6.6"},      {"ProdMargen", "12.5"},
        {"ProdReinE", "1.25"},          {"ProdDetAbr", "'ABREV'"},  {"DSTK_COD_P", "'ASIG-1'"},
        {"DSTK_FECUL", "'2024-12-31'"}, {"DSTK_BAJA_", "' '"},      {"DSTK_FEMPA", "9"},
        {"DSTK_PROVE", "0"},            {"Cod_famili", "1"},        {"SFamCod", "1"},
        {"ProdGrupCo", "1"},            {"ColrCod", "12"},          {"VariNro", "3"},
        {"TalleNro", "40"},             {"OrigNro", "5"},           {"PesoMapa", "0"},
        // Kept by others: never written by the record's update.
        {"FabrCod", "8"},               {"BSERCod", "9"},           {"Stk_prod", "10.5"},
        {"UCOMCant", "2.5"},            {"UCOMMon", "3"},
    };
    std::string names = "Cod_prod", values = std::to_string(code), where = "Cod_prod = " + values;
    for (const auto& [name, literal] : columns) {
      names += std::string(", ") + name;
      values += std::string(", ") + literal;
      where += std::string(" AND ") + name + " = " + literal;
    }
    db().exec("INSERT INTO PRODUC (" + names + ") VALUES (" + values + ")");
    return where;
  }
};

}  // namespace productstest
