// The abbreviated product record in its Qt window, offscreen, on SQLite: "Archivar" from its
// button, then a bar code deleted from the grid with its question.
#include "families/register.h"
#include "products/mini/mini.h"
#include "products/viewer/viewer.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

// Both tests start from product 77, which has an alternate code and no bar codes, so a row in
// LOTES can only come from the test's own steps.
class MiniQt : public uitest::WindowTest {
 protected:
  void seed() override {
    products::registerMiniModules();
    families::registerFamilyLists();
    runtime::registerProcedure("pesapagon", [](const runtime::Args& a) { a.put(0, std::int64_t{1}); });
    runtime::registerProcedure("pborrarbar", [this](const runtime::Args& a) { told_.push_back(a.text(1)); });
    // DSTK_TIPET is given because a blank one raises a range message on opening, which would add
    // to boxes_.
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_TIPET) VALUES (77, 'Tornillo', 'ALT', 'N')");
  }
  std::vector<std::string> told_;
};

TEST_F(MiniQt, ArchiveFromItsButtonThenTheNewBarCodeDeletedFromTheGrid) {
  std::int64_t code = 77;
  open("tprodmini", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    EXPECT_EQ(focus(), line(d, "ProdCodAlt")) << "the code is fixed: the keyboard starts after it";
    click(d.buttonFor("Archivar"));
    EXPECT_EQ(shown(d, "ProdCodAlt"), "");
    QTableView* grid = d.viewFor(*s.levels()[1]->grid);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(column(grid, 1).first().trimmed(), "ALT");
    clickRow(grid, 0);
    // The reply is set before the click, since the question comes up while the click is being
    // handled.
    answer(QMessageBox::Yes);
    click(d.buttonFor("Eliminar"));
    EXPECT_EQ(boxes_, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    // The row left is the empty one that takes a new code, so an emptied grid counts 1, not 0.
    EXPECT_EQ(grid->model()->rowCount(), 1);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(told_, std::vector<std::string>{db::fit("ALT", 15)});
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOTES"), 0);
}

// The supplier's six digits, typed, stored and shown again, in the window and in the viewer
// of the same row; a minus reaches the record's range rule.
TEST_F(MiniQt, TheSupplierShowsEveryDigitItHolds) {
  std::int64_t code = 77;
  open("tprodmini", [&](ui::ScreenDialog& d) {
    // The bound of six makes an unreachable field fail at the assertion below instead of looping
    // forever.
    for (int i = 0; i < 6 && focus() != line(d, "DSTK_PROVE"); ++i) press(Qt::Key_Tab);
    ASSERT_EQ(focus(), line(d, "DSTK_PROVE"));
    type("-1");
    press(Qt::Key_Tab);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Campo Codigo de Proveedor para NORV fuera de rango"});
    EXPECT_EQ(focus(), line(d, "DSTK_PROVE")) << "the cursor stays";
    EXPECT_EQ(line(d, "DSTK_PROVE")->displayText(), "-000,001") << "the value typed stays";
    retype("999999");
    EXPECT_EQ(line(d, "DSTK_PROVE")->displayText(), " 999,999");
    press(Qt::Key_Tab);
    // Confirming saves the product and moves on to the bar codes, so closing takes two Escapes;
    // from the header one is enough, as in the reopening below.
    press(Qt::Key_C, Qt::AltModifier);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(count("SELECT DSTK_PROVE FROM PRODUC WHERE Cod_prod = 77"), 999999);
  open("tprodmini", [&](ui::ScreenDialog& d) {
    EXPECT_EQ(line(d, "DSTK_PROVE")->displayText(), " 999,999");
    press(Qt::Key_Escape);
  }, {&code});
  products::registerViewerModules();
  open("wverprod", [&](ui::ScreenDialog& d) {
    // The viewer's text lacks the leading sign position that the record shows as a blank before
    // 999,999.
    EXPECT_EQ(line(d, "DSTK_PROVE")->displayText(), "999,999");
    press(Qt::Key_Escape);
  }, {&code});
}

}  // namespace
