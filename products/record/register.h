#pragma once
// The product records of the editions and the master-product picker.
namespace products {

void registerRecordModules();

// One per module.
void registerTprdnew();
void registerTkdlprdnew();
void registerWselprdmast();

}  // namespace products
