// The KODAL edition's product record with the product services as built, headless on both
// backends: the supplier's name beside its number, the alternate code another product holds
// whatever order its holders come in, and a new product's depot rows.
#include "tests/products/record/kodal.h"

namespace productstest {
namespace {

using screens::MaintenanceScreen;

class KodalServices : public KodalTest {
 protected:
  KodalServices() : KodalTest(true) {}
};

// The name shows at each load and when the number is left; a number no supplier has, and 0,
// show none and pass.
TEST_P(KodalServices, TheSuppliersNameStandsBesideItsNumber) {
  db().exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (5, 'Proveedor Cinco')");
  product(2000000, ", DSTK_PROVE", ", 5");
  product(2000001);
  open(kKodal, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Prodprovnom").trimmed(), "PROVEEDOR CINCO");
    typeKey(s, "2000001");
    EXPECT_EQ(s.field("Prodprovnom").trimmed(), "");
    for (auto [typed, name] : {std::pair{"5", "PROVEEDOR CINCO"}, {"9", ""}, {"0", ""}}) {
      SCOPED_TRACE(typed);
      typeInto(s, "DSTK_PROVE", typed);
      s.tab();
      EXPECT_EQ(s.field("Prodprovnom").trimmed(), name);
      EXPECT_EQ(s.focused(), &s.field("DSTK_CORTA"));
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    // A new record shows none.
    dialogs.answer(true);  // the number typed goes
    typeKey(s, "2000000");
    EXPECT_EQ(s.field("Prodprovnom").trimmed(), "PROVEEDOR CINCO");
    typeKey(s, "2000009");
    EXPECT_EQ(s.field("Prodprovnom").trimmed(), "");
  });
}

// Another product holding the code refuses it, wherever its row comes among the holders;
// a code the product alone holds passes.
TEST_P(KodalServices, AnAlternateCodeHeldByAnyOtherProductIsRefused) {
  product(2000000, ", ProdCodAlt", ", 'ABC'");
  product(2000001, ", ProdCodAlt", ", 'ABC'");
  product(2000002, ", ProdCodAlt", ", 'SOLO'");
  open(kKodal, [&](MaintenanceScreen& s) {
    expectAlternates(s, {{"2000000", "ABC", true}, {"2000001", "ABC", true}, {"2000002", "SOLO", false},
                         {"2000003", "abc", true}, {"2000003", "xyz", false}});
  });
}

// Every depot gets a row of the new product with its minimum; the maximum it is saved with
// stands.
TEST_P(KodalServices, ANewProductGetsItsDepotRows) {
  db().exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'CENTRAL'), (2, 'NORTE')");
  open(kKodal, [&](MaintenanceScreen& s) {
    fillNew(s, "2000001");
    typeInto(s, "Stkmin_pro", "4");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(count("STKDEP", "Cod_prod = 2000001 AND StkDMinimo = 4"), 2);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 2000001 AND Stkmax_pro = 10 AND DSTK_IVA = 3"), 1);
  EXPECT_EQ(count("AUDITO", "AudiTexto LIKE 'Alta producto 2000001 - %'"), 1);
}

QUORVEL_ON_BACKENDS(KodalServices);

}  // namespace
}  // namespace productstest
