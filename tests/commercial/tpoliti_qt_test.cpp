// The commercial policy screen in its window, offscreen on SQLite, reached from the policy
// list's Agregar: a policy, a line and an item typed with the keyboard and committed on the
// way back to the code; the line's delete with its items.
#include "commercial/register.h"
#include "families/register.h"
#include "finance/register.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

// Starts each test from one stored policy, 4, with no lines or items. A test that needs a stored
// line inserts it itself.
class PolicyQt : public uitest::WindowTest {
 protected:
  // The codes typed in the tests lean on these rows: currency 1, family 5 with subfamily 3, and
  // profile 30. Change one here and the lookups behind the typed lines are refused.
  void seed() override {
    commercial::registerCommercialScreens();
    families::registerFamiliesScreens();
    finance::registerFinanceScreens();
    db_->exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (1, 'PESOS')");
    db_->exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (5, 'CARNICERIA')");
    db_->exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, VenActua) VALUES (5, 3, 'CARNES', 'S')");
    db_->exec("INSERT INTO PERFIL (PlazCod, PlazTip, PlazDesc) VALUES (30, 'C', 'TREINTA DIAS')");
    db_->exec("INSERT INTO POLITI (PoliCod, PoliDes, PoliStatus) VALUES (4, 'MAYORISTA', 0)");
  }
  // Typed into a grid's cell: the first key opens the cell's editor, which takes the rest.
  void cell(const std::string& text) {
    // "30" goes in as "3", then "0". The size check also keeps an empty text away from substr(1),
    // which would throw.
    type(text.substr(0, 1).c_str());
    if (text.size() > 1) type(text.substr(1).c_str());
  }
  static QStringList row(QTableView* view, int r, std::initializer_list<int> columns) {
    QStringList out;
    for (int c : columns) out << view->model()->index(r, c).data().toString().trimmed();
    return out;
  }
};

TEST_F(PolicyQt, APolicyLineAndItemTypedFromTheListsAgregarAreCommittedOnTheWayBack) {
  std::int64_t code = 35;
  open("wselpoco", [&](ui::ScreenDialog& policies) {
    // Set up before the click on Agregar below, because these steps run when that click brings the
    // screen up.
    whenShown("tpoliti", [&](ui::ScreenDialog& d) {
      auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
      EXPECT_EQ(d.windowTitle(), "Politicas Comerciales");
      EXPECT_EQ(shown(d, "PoliCod").trimmed(), "4");
      EXPECT_EQ(focus(), d.editorFor(s.field("PoliCod")));
      // No stored policy has code 12, so leaving the field switches to insert mode; 4 would have
      // stayed in update.
      retype("12");
      press(Qt::Key_Tab);
      EXPECT_EQ(mode(), " Insertar");
      type("credito");
      press(Qt::Key_Tab);
      press(Qt::Key_Tab);  // the policy is written, on to the currency
      ASSERT_EQ(focus(), d.editorFor(s.field("PoliMoneda")));
      retype("1");
      press(Qt::Key_Tab);
      retype("5");
      press(Qt::Key_Tab);
      retype("3");
      press(Qt::Key_Tab);  // the line is written, on into the items
      QTableView* items = d.viewFor(s.grids().front());
      ASSERT_NE(items, nullptr);
      // The focus may be on the grid itself or on a cell editor inside it, so both are accepted.
      QWidget* at = focus();
      EXPECT_TRUE(at == items || items->isAncestorOf(at)) << (at ? at->metaObject()->className() : "none");
      EXPECT_EQ(shown(d, "SFamDesc").trimmed(), "CARNES");
      EXPECT_EQ(count("SELECT COUNT(*) FROM POLMSF WHERE PoliCod = 12"), 1);
      cell("30");
      press(Qt::Key_Tab);
      cell("s");
      press(Qt::Key_Tab);
      cell("2.5");
      for (int i = 0; i < 4; ++i) press(Qt::Key_Tab);  // the row is complete: written
      EXPECT_EQ(count("SELECT COUNT(*) FROM POLITE WHERE PoliCod = 12 AND PlazCod = 30 AND PlazSug = 'S'"), 1);
      // Columns are counted from the profile code's place in the level. Type name and description
      // follow it, then comes the mark, skipped here because the query above checks it, and then
      // the discount, where 2.5 shows as 2.500.
      const int profile = s.levels()[2]->indexOf(&s.field("PlazCod"));
      EXPECT_EQ(row(items, 0, {profile, profile + 1, profile + 2, profile + 4}),
                (QStringList{"30", "Comercial", "TREINTA DIAS", "2.500"}));
      // Leaving the items of a newly inserted line empties its codes for the next one, hence the 0
      // in SFamCod.
      press(Qt::Key_Escape);
      EXPECT_EQ(focus(), d.editorFor(s.field("PoliMoneda")));
      EXPECT_EQ(shown(d, "SFamCod").trimmed(), "0");
      press(Qt::Key_Escape);  // the policy's code: committed
      EXPECT_EQ(focus(), d.editorFor(s.field("PoliCod")));
      {
        // A second connection sees only committed rows, so these counts prove the commit and not
        // just the write.
        auto other = db_->second();
        EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM POLITI WHERE PoliCod = 12 AND PoliDes = 'CREDITO'"), 1);
        EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM POLITE WHERE PoliCod = 12"), 1);
      }
      press(Qt::Key_Escape);  // closes
    });
    click(policies.buttonFor("Agregar"));
    QApplication::processEvents();
    EXPECT_EQ(column(list(policies), 0), (QStringList{"4", "12"}));
    // Leaving the list without choosing must not touch the caller's code, still 35 below.
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(code, 35);
  // front() is evaluated only when the check fails, which is when there is a box to show.
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(PolicyQt, TheLinesDeleteAsksOnceAndTakesItsItems) {
  // The item below repeats the line's codes 4, 1, 5, 3, which tie it to this line.
  db_->exec("INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (4, 1, 5, 3)");
  db_->exec("INSERT INTO POLITE (PoliCod, PoliMoneda, Cod_famili, SFamCod, PlazCod, PlazSug, PlazDesF, PlazRecF, "
            "SFamVPct, SFamCPct) VALUES (4, 1, 5, 3, 30, 'S', 1, 2, 3, 4)");
  std::int64_t code = 0;
  open("tpoliti", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    // One stored item plus the empty row for a new one; after the delete only the empty row is
    // left.
    EXPECT_EQ(d.viewFor(s.grids().front())->model()->rowCount(), 2);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), d.editorFor(s.field("PoliMoneda")));
    // The reply has to be ready before the click, since the question comes up while the click is
    // handled.
    answer(QMessageBox::Yes);
    click(d.buttonFor("Eliminar"));
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back(), "Eliminar toda la información en Subfamilia en Política ?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM POLITE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM POLMSF"), 0);
    EXPECT_EQ(mode(), " Insertar");
    EXPECT_EQ(d.viewFor(s.grids().front())->model()->rowCount(), 1);
    click(d.buttonFor("Salir"));
  }, {&code});
  // Read from another connection after the screen has closed, so the delete must have been
  // committed.
  auto other = db_->second();
  EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM POLMSF"), 0);
}

// Each box comes up over what the model holds by then: the refused currency's name as it
// showed (the line's items still those of the line read), and the items of a line that does
// not exist already gone.
TEST_F(PolicyQt, ABoxIsShownOverTheValuesOfTheRecordAsItStandsThen) {
  // Family 6 exists but has no subfamily 3, so the family passes and the refusal falls on the
  // subfamily.
  db_->exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (6, 'VERDULERIA')");
  db_->exec("INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (4, 1, 5, 3)");
  db_->exec("INSERT INTO POLITE (PoliCod, PoliMoneda, Cod_famili, SFamCod, PlazCod, PlazSug, PlazDesF, PlazRecF, "
            "SFamVPct, SFamCPct) VALUES (4, 1, 5, 3, 30, 'S', 1, 2, 3, 4)");
  std::int64_t code = 0;
  std::vector<std::string> atBoxes;
  open("tpoliti", [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
    QTableView* items = d.viewFor(s.grids().front());
    atBoxes.clear();
    // Records text, currency name and row count while the box is still up; afterwards the screen
    // may have moved on.
    atBox = [&](QMessageBox& box) {
      atBoxes.push_back(box.text().toStdString() + " / " + shown(d, "PoliMoneNo").trimmed().toStdString() + " / " +
                        std::to_string(items->model()->rowCount()));
    };
    EXPECT_EQ(items->model()->rowCount(), 2);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), d.editorFor(s.field("PoliMoneda")));
    EXPECT_EQ(shown(d, "PoliMoneNo").trimmed(), "PESOS");
    // Currency -3 is not stored: the first box finds PESOS and two rows still showing. Then 1, 6,
    // 3 names a line that does not exist, and the second box finds only the empty row.
    retype("-3");
    press(Qt::Key_Tab);
    retype("1");
    press(Qt::Key_Tab);
    retype("6");
    press(Qt::Key_Tab);
    retype("3");
    press(Qt::Key_Tab);
    // The hook holds references to the dialog and its grid, so it is dropped before they close.
    atBox = {};
    click(d.buttonFor("Salir"));
  }, {&code});
  EXPECT_EQ(atBoxes, (std::vector<std::string>{"No existe \"PoliMone\".. / PESOS / 2",
                                               "No existe \"SubFamilia\".. / PESOS / 1"}));
}

}  // namespace
