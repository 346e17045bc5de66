#pragma once
// Currencies, the chart of accounts and imputation codes: their screens, pick lists and
// procedures, callable by name once registered.
namespace finance {

// Every screen and procedure of the folder.
void registerFinanceScreens();

void registerTpmoned();   // "tpmoned" (currency code)
void registerWselmone();  // "wselmone" (currency code)
void registerTplanct();   // "tplanct" (dummy number); "pctrlrub" (code, answer)
void registerWwalimpu();  // "wwalimpu" (account, name); "palimpu" (code, account, answer);
                          // "pgetder" (code, account name)
void registerWselimpu();  // "wselimpu" (imputation code)
void registerWrplan();    // "wrplan", "wiplan" (account, imputation code, name)
void registerWselrubro(); // "wselrubro" (account code)
void registerWverpadr();  // "wverpadr" (account code)
void registerWselctipo(); // "wselctipo" (folder type)

}  // namespace finance
