#pragma once
// Taxes and withholdings: VAT codes with their classes and dated rates, the tax authority's
// withholding forms and lines, their pick lists, and the rate in force on a date; callable
// by name once registered.
namespace finance::taxes {

// "tivas" (VAT code), "wseliva" (VAT code), "tdgiret" (no argument),
// "wseldgirlin" (form, line), "pgetiva" (VAT code, date 1, date 2, rate).
void registerTaxesScreens();

void registerTivas();
void registerTdgiret();
void registerWseliva();
void registerWseldgirlin();
void registerPgetiva();

}  // namespace finance::taxes
