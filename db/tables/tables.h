#pragma once
// One function per subsystem adds that subsystem's tables; schema() calls them all.
#include "db/schema.h"

namespace db {

void addFrameTables(Schema& schema);
void addFinanceTables(Schema& schema);
void addTaxesTables(Schema& schema);
void addCataloguesTables(Schema& schema);
void addGeographyTables(Schema& schema);
void addCommercialTables(Schema& schema);
void addLabelsTables(Schema& schema);
void addFamiliesTables(Schema& schema);
void addPricesTables(Schema& schema);
void addProductsTables(Schema& schema);
void addSelectionTables(Schema& schema);
void addModelsTables(Schema& schema);
void addProductsServicesTables(Schema& schema);
void addLegacyTables(Schema& schema);
void addSuppliersTables(Schema& schema);
// Last: the indexes of the texts that pick lists search, after every other index.
void addSearchTables(Schema& schema);

}  // namespace db
