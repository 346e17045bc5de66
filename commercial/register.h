#pragma once
// Payment modes and payment-term profiles: their screens, pick lists and the recount,
// callable by name once registered.
namespace commercial {

// Every screen and procedure of the folder.
void registerCommercialScreens();

void registerTkmpag();    // "tkmpag" (payment-mode code)
void registerWselmpag();  // "wselmpag" (payment-mode code)
void registerTkplazo();   // "tkplazo" (profile code)
void registerWselplaz();  // "wselplaz" (profile code)
void registerPsumapor();  // "psumapor" (profile code, percentage sum, instalment count)

}  // namespace commercial
