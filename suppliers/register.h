#pragma once
// Supplier services and the restricted supplier screen, callable by name once registered.
namespace suppliers {

// Every screen and procedure of the folder.
void registerSuppliersModules();

void registerLegacyGate();  // pesapagon (flag), ppasainfoprove (the twelve supplier values)

}  // namespace suppliers
