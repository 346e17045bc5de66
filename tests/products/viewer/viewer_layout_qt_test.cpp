// The product viewer in its window as the program draws it on each screen size: on
// "Atributos" each code table's abbreviation and name right after the code, the size's and
// the variant's names after their abbreviations.
#include "products/mini/mini.h"
#include "products/viewer/viewer.h"
#include "tests/products/attributes.h"
#include "tests/ui/placing.h"

namespace {

class ViewerWindow : public uitest::ProgramWindows {
 protected:
  void seed() override {
    products::registerViewerModules();
    products::registerMiniModules();
    asTheProgramStarts();
    for (const char* sql : productstest::kAttributeRows) db_->exec(sql);
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod" + productstest::kAttributeColumns + ") VALUES (77, 'YERBA'" +
              productstest::kAttributeValues + ")");
  }
};

TEST_F(ViewerWindow, EachAttributesNamesStandRightAfterItsCode) {
  std::int64_t code = 77;
  open("wverprod", [&](ui::ScreenDialog& d) {
    EXPECT_EQ(shown(d, "VariDes"), "Natural");
    expectEachBeside(d, productstest::kAttributesBeside);
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
