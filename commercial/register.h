#pragma once
// Payment modes, payment-term profiles and commercial policies: their screens, pick lists
// and procedures, callable by name once registered.
namespace commercial {

// Every screen and procedure of the folder.
void registerCommercialScreens();

void registerTkmpag();    // "tkmpag" (payment-mode code)
void registerWselmpag();  // "wselmpag" (payment-mode code)
void registerTkplazo();   // "tkplazo" (profile code)
void registerWselplaz();  // "wselplaz" (profile code)
void registerPsumapor();  // "psumapor" (profile code, percentage sum, instalment count)
void registerWselpoco();  // "wselpoco" (policy code)
void registerTpoliti();   // "tpoliti" (policy code)
void registerWselfsf();   // "wselfsf" (family code, subfamily code)
// "pcopiarp" (policy, currency, source family and subfamily, destination family and
// subfamily) and "ppolidef" (policy code)
void registerPolicyProcedures();

}  // namespace commercial
