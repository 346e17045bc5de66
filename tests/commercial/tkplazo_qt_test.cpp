// The payment-term profile in its window as the program draws it on each screen size: the
// descriptions beside their codes, the paying days on one line under their caption, the
// bonus, interests and grace days on one line under theirs, read in that order by Tab.
#include <QLabel>

#include "commercial/register.h"
#include "tests/ui/placing.h"

namespace {

class ProfileWindow : public uitest::ProgramWindows {
 protected:
  void seed() override {
    commercial::registerCommercialScreens();
    asTheProgramStarts();
    db_->exec("INSERT INTO KMPAG (MPagCod, MPagDesc, MPagTipo, MPagClase, MPagAbre, MPagVenc, MPagDocu) "
              "VALUES (1, 'CUENTA CORRIENTE', 'A', 'P', 'S', 'S', '')");
    db_->exec("INSERT INTO PERFIL (PlazCod, PlazTip, PlazDesc, MPagCuot, PlazDesFvs, MPagCod) "
              "VALUES (1, 'F', 'TREINTA Y SESENTA', 2, 'S', 1)");
    db_->exec("INSERT INTO PLAZOS (PlazCod, PlazDias, PlazPorcen) VALUES (1, 30, 40), (1, 60, 60)");
  }
  void showing(const std::function<void(ui::ScreenDialog&)>& body) {
    std::int64_t code = 0;
    open("tkplazo", [&](ui::ScreenDialog& d) {
      body(d);
      press(Qt::Key_Escape);
    }, {&code});
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  }
};

// Each value after the one it stands beside.
const std::pair<const char*, const char*> kBeside[] = {
    {"PlazCod", "PlazDesc"},      {"MPagCod", "MPagDesc"},       {"PlazLunes", "PlazMartes"},
    {"PlazMartes", "PlazMierco"}, {"PlazMierco", "PlazJJueve"},  {"PlazJJueve", "PlazVierne"},
    {"PlazBoniPc", "PlazMoraPc"}, {"PlazMoraPc", "PlazMoraDo"},  {"PlazMoraDo", "PlazGracia"},
};

TEST_F(ProfileWindow, DescriptionsBesideTheirCodesAndTheTermsOnOneLineUnderTheirCaption) {
  showing([&](ui::ScreenDialog& d) {
    EXPECT_EQ(shown(d, "PlazDesc"), "TREINTA Y SESENTA");
    EXPECT_EQ(shown(d, "MPagDesc"), "CUENTA CORRIENTE");
    expectEachBeside(d, kBeside);
    // The caption over the terms' line, and over none of the rest.
    QLabel* heading = nullptr;
    for (auto* label : d.findChildren<QLabel*>())
      if (label->text() == "Aplica Intereses (TEA)") heading = label;
    ASSERT_NE(heading, nullptr);
    const QRect caption = at(d, heading), bonus = at(d, "PlazBoniPc");
    EXPECT_LE(caption.bottom(), bonus.top());
    EXPECT_LT(bonus.top() - caption.bottom(), bonus.height());
    EXPECT_GT(at(d, "PlazObs").top(), bonus.bottom());
    // The window's width is used: the terms' line reaches past its middle, the form no
    // column down its left half.
    EXPECT_GT(at(d, "PlazGracia").right(), d.width() / 2) << d.width() << " wide";
  });
}

TEST_F(ProfileWindow, TabReadsTheTermsAlongTheirLine) {
  showing([&](ui::ScreenDialog& d) {
    expectTabs(d, {"PlazBoniPc", "PlazMoraPc", "PlazMoraDo", "PlazGracia", "PlazObs"});
  });
}

}  // namespace
