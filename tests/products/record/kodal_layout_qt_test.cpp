// The KODAL product record in its window as the program draws it on each screen size: on
// "Atributos" each code table's abbreviation and name right after the code, the size's and
// the variant's names after their abbreviations.
#include "products/record/register.h"
#include "products/services/register.h"
#include "tests/products/attributes.h"
#include "tests/products/record/fixture.h"
#include "tests/ui/placing.h"

namespace {

class KodalRecordWindow : public uitest::ProgramWindows {
 protected:
  void seed() override {
    products::registerRecordModules();
    products::registerServicesModules();
    asTheProgramStarts();
    for (const char* sql : productstest::kSeed) db_->exec(sql);
    for (const char* sql : productstest::kAttributeRows) db_->exec(sql);
    db_->exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('KDL', 1)");
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdFactor, PridUPre, ProdReUT, Cod_famili, SFamCod, "
              "ProdGrupCo" + productstest::kAttributeColumns + ") VALUES (1001, 'YERBA MATE', 1, 1, 'N', 1, 1, 1" +
              productstest::kAttributeValues + ")");
  }
};

TEST_F(KodalRecordWindow, EachAttributesNamesStandRightAfterItsCode) {
  std::int64_t code = 1001;
  open("tkdlprdnew", [&](ui::ScreenDialog& d) {
    EXPECT_EQ(shown(d, "TalleDes"), "EXTRA GRANDE");
    expectEachBeside(d, productstest::kAttributesBeside);
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
