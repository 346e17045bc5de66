// Tables of the product services: the depot stock rows of a new product, the product
// groupings, and what the services read of tables kept by other programs (depots, master
// products and their subfamilies).
#include "db/tables/tables.h"

namespace db {

void addProductsServicesTables(Schema& s) {
  s.add({"STKDEP",
         {{"Cod_prod", integer(15)}, {"Cod_deposi", integer(3)}, {"StkDMinimo", decimal(11, 3)},
          {"StkDUComFe", date()}, {"Stk_deposi", decimal(15, 3)}, {"StkDCMNPon", decimal(15, 4)},
          {"StkDCMOPon", decimal(15, 4)}, {"StkDCUSPon", decimal(15, 4)},
          {"StkDCMNUCo", decimal(15, 4)}, {"StkDCMOUCo", decimal(15, 4)},
          {"StkDCUSUCo", decimal(15, 4)}},
         {"Cod_prod", "Cod_deposi"}});
  s.add({"DEPOSI", {{"Cod_deposi", integer(3)}, {"Des_deposi", text(30)}}, {"Cod_deposi"}});
  // The delete of a product asks whether a grouping names it.
  s.add({"PRRUBR",
         {{"CRubCod", integer(6)}, {"CRubDesc", text(30)}, {"CRubProdCo", integer(15)},
          {"CRubDist", text(1)}, {"CRubOrden", integer(9)}, {"CRubAlc", text(1)},
          {"CRubImpu", decimal(15, 2)}, {"CRubCGrup", integer(9)}, {"CrubAdicio", text(1)}},
         {"CRubCod"},
         {{"CRubProdCo"}}});
  s.add({"MASTER",
         {{"MastCod", integer(10)}, {"MastDes", text(15)}, {"Cod_famili", integer(3)},
          {"ProdGrupCo", integer(3)}, {"MastApElab", text(1)}, {"MastApTall", text(1)},
          {"MastApVari", text(1)}, {"MastApColo", text(1)}, {"MastApOrig", text(1)},
          {"MastApPart", text(1)}, {"MastApFact", text(1)}},
         {"MastCod"}});
  s.add({"MASTSF", {{"MastCod", integer(10)}, {"SFamCod", integer(6)}}, {"MastCod", "SFamCod"}});
  // A master's products, walked by the weight replication subfamily by subfamily, and the
  // holders of an alternate code.
  s.add({"PRODUC", {{"ProdMastCo", decimal(10, 0)}, {"SFamCod", integer(6)}, {"ProdCodAlt", text(15)}},
         {},
         {{"ProdMastCo", "SFamCod"}, {"ProdCodAlt"}}});
}

}  // namespace db
