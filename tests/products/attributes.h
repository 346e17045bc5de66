#pragma once
// A product of every attribute: the code tables' rows it names, each with a name of its own,
// and the values that page "Atributos" shows each right after the one before.
#include <string>
#include <utility>

namespace productstest {

inline const char* const kAttributeRows[] = {
    "INSERT INTO MAPA (MapaCod, MapaDes, MapaTipo) VALUES (7, 'MAPA DE PESOS DE YERBAS', 'S')",
    "INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (40, 'XL', 'EXTRA GRANDE')",
    "INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (3, 'NAT', 'Natural')",
    "INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (12, 'VER', 'VERDE')",
    "INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (5, 'UY', 'URUGUAY')",
};
// The product's columns that name them, and their values.
inline const std::string kAttributeColumns = ", PesoMapa, TalleNro, VariNro, ColrCod, OrigNro";
inline const std::string kAttributeValues = ", 7, 40, 3, 12, 5";

inline const std::pair<const char*, const char*> kAttributesBeside[] = {
    {"PesoMapa", "PesoMaDes"}, {"TalleNro", "TalleCod"}, {"TalleCod", "TalleDes"}, {"VariNro", "VariCod"},
    {"VariCod", "VariDes"},    {"ColrCod", "ColrDes"},   {"OrigNro", "OrigDes"},
};

}  // namespace productstest
