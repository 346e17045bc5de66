#pragma once
// The registration of each group of this folder's modules.
namespace geography {

void registerLocalityScreens();  // tlocali, tploc
void registerCodeScreens();      // tpdep, tppais, tzonas, tramos, tcuestt
void registerGeographyLists();   // wselloc, wqw06o0, wseldpto, wqw03p0, wselpais, wselzona,
                                 // wselramo, wselcust

}  // namespace geography
