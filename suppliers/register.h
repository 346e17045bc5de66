#pragma once
// Supplier services and the restricted supplier screen, callable by name once registered.
namespace suppliers {

// Every screen and procedure of the folder.
void registerSuppliersModules();

void registerLegacyGate();     // pesapagon (flag), ppasainfoprove (the twelve supplier values)
void registerTaxId();          // pctrlruc (RUC, answer)
void registerPriceLists();     // pprovlst, pprovlsn (supplier, list 1, list 2), pdellist (list),
                               // pchklstp (list 1, list 2, answer)
void registerSupplierRecordServices();  // paudiacr (supplier, text), pactualizaproveedor
                                        // (supplier), pgetnroacr (number)
void registerWselacre();       // wselacre (supplier number)
void registerWselcpre();       // wselcpre (list number)
void registerTacrepa();        // tacrepa (supplier number)
void registerTacreed();        // tacreed (supplier number)
void registerClientSupplierRecords();  // ttruvcreed, tkdlacreed (supplier number)

}  // namespace suppliers
