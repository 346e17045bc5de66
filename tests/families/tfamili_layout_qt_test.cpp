// The family record in its window as the program draws it on each screen size: the family's
// name, the master range's end and the products' names beside their codes; the measure on
// the description's line with its name, the description's second line under it; the
// promotions mark on the parent subfamily's line; Tab reading them in that order.
#include <QLabel>
#include <QPushButton>

#include "families/register.h"
#include "tests/ui/placing.h"

namespace {

class FamilyWindow : public uitest::ProgramWindows {
 protected:
  void seed() override {
    families::registerFamiliesScreens();
    asTheProgramStarts();
    db_->exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (2, 'KILO')");
    db_->exec("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (1, 'PAQUETE')");
    db_->exec("INSERT INTO IVAS (Cod_iva) VALUES (2)");
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (101, 'YERBA MATE SERRANA 1KG')");
    db_->exec("INSERT INTO FAMILI (Cod_famili, Des_famili, FamiDecima, FamiMastPi, FamiMastTe, FamiPrdTes, FamiProdIn) "
              "VALUES (1, 'ALMACEN', 'N', 100, 199, 101, 101)");
    db_->exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamAbrv, SFamDesc, SFamD2, Cod_medida, EmpaCod, ProdIva, "
              "SFamProdAj, StkActua, ComActua, VenActua, PdxActua, ORDCActua, PPRCActua, CstActua, LoteActua, "
              "SFamTipo) VALUES (1, 1, 'YERB', 'YERBAS', 'Y HIERBAS', 2, 1, 2, 0, 'N', 'N', 'N', 'N', 'N', 'N', "
              "'N', 'N', 'OT')");
  }
  void showing(const std::function<void(ui::ScreenDialog&)>& body) {
    std::int64_t family = 1;
    open("tfamili", [&](ui::ScreenDialog& d) {
      body(d);
      for (int i = 0; i < 3 && !d.finished(); ++i) press(Qt::Key_Escape);
    }, {&family});
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  }
};

// Each value after the one it stands beside, and the button between them, if any.
struct Beside {
  const char* first;
  const char* second;
  const char* button;
};
const Beside kBeside[] = {
    {"Cod_famili", "Des_famili", nullptr},      {"FamiMastPi", "FamiMastTe", nullptr},
    {"FamiPrdTes", "FamiDPrdTe", nullptr},      {"FamiProdIn", "FamiProdNo", nullptr},
    {"SFamDesc", "Cod_medida", nullptr},        {"Cod_medida", "Des_medida", nullptr},
    {"SFamProdAj", "SFamPrdAjN", "SelProducto"}, {"SFamPadre", "SfamPromAb", "SelPadre"},
};

TEST_F(FamilyWindow, NamesBesideTheirCodesAndTheDescriptionsSecondLineUnderIt) {
  showing([&](ui::ScreenDialog& d) {
    EXPECT_EQ(shown(d, "Des_famili"), "ALMACEN");
    EXPECT_EQ(shown(d, "Des_medida"), "KILO");
    EXPECT_EQ(shown(d, "FamiDPrdTe"), "YERBA MATE SERRANA 1KG");
    for (const auto& b : kBeside) expectBeside(d, b.first, b.second, b.button ? d.buttonFor(b.button) : nullptr);
    EXPECT_EQ(shown(d, "SFamD2"), "Y HIERBAS");
    expectUnder(d, "SFamDesc", "SFamD2");
    QLabel* caption = captionOf(d, "SFamD2");
    EXPECT_TRUE(!caption || caption->text().isEmpty()) << caption->text().toStdString();
  });
}

TEST_F(FamilyWindow, TabReadsTheDescriptionsLinesAndThePromotionsMarkInTheirOrder) {
  showing([&](ui::ScreenDialog& d) {
    expectTabs(d, {"SFamDesc", "Cod_medida", "SFamD2", "ComActua"});
    expectTabs(d, {"SFamPadre", "SfamPromAb"});
  });
}

}  // namespace
