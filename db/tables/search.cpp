// The texts that pick lists find by their beginning, in the tables whose keys let them hold
// more rows than a list shows: each has an index in character-code order, so that a name
// filter reads the names it matches instead of every row, and an index of its trigrams, so
// that a filter that begins with a wildcard ("%QXJ") reads the rows that contain what it
// holds. Declared after every other index of their tables, so that an upgrade adds them
// without moving the others.
#include <utility>
#include <vector>

#include "db/tables/tables.h"

namespace db {

void addSearchTables(Schema& s) {
  const std::pair<const char*, std::vector<const char*>> searchedTexts[] = {
      {"PRODUC", {"Des_prod"}},
      {"ACREED", {"Nom_acreed", "Ruc_acreed"}},
      {"RUBROS", {"Nom_rubro"}},
      {"CARPTI", {"CarpTipo", "CarpTipoDe"}},
      {"LISTA", {"Des_lista"}},
      {"LOCALI", {"Des_loc"}},
      {"ZONAS", {"ZonaDesc"}},
      {"MAPA", {"MapaDes"}},
      {"MARCAS", {"MarkDes"}},
      {"COMODE", {"Des_modelo"}},
      {"SUBFAM", {"SFamDesc"}},
  };
  for (const auto& [table, columns] : searchedTexts) {
    TableDef def{table, {}};
    for (const char* column : columns) {
      def.indexes.push_back(searched(column));
      def.trigrams.push_back(column);
    }
    s.add(std::move(def));
  }
  // The alternate code is found by its beginning over the index its list is ordered by.
  s.add({.name = "PRODUC", .columns = {}, .trigrams = {"ProdCodAlt"}});
}

}  // namespace db
