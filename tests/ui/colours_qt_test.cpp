// The colour record in its Qt window, offscreen, on SQLite, opened from the colour list by
// abbreviation's Agregar as a user opens it.
#include "catalogues/register.h"
#include "tests/ui/window.h"

namespace {

class ColoursQt : public uitest::WindowTest {
 protected:
  void seed() override {
    catalogues::registerCataloguesScreens();
    db_->exec("UPDATE SPRF SET SprfColrUl = 40");
    db_->exec("INSERT INTO SPRF (SPrfCod, SprfColrUl) SELECT 0, 40 WHERE NOT EXISTS (SELECT 1 FROM SPRF)");
    db_->exec("INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (41, 'AZ', 'AZUL'), (42, 'VE', 'VERDE'), "
              "(43, 'NE', 'NEGRO')");
  }
  std::int64_t slot() {
    return count("SELECT WkstDNro FROM LOGIN WHERE LogiWkSt = '" + std::string(testsupport::kWorkstation) + "'");
  }
};

// Agregar: the record opens on the proposed 44 with the keyboard in the description; what is
// typed there is saved by Alt+C (then by the menu's Confirmar), the record closes at its
// commit with the slot cleared, and the list opens it again on the next code until it is
// left without a save.
TEST_F(ColoursQt, AgregarSavesWhatIsTypedAndTheRecordClosesAtItsCommit) {
  std::int64_t code = 0;
  open("wselcolr2", [&](ui::ScreenDialog& picker) {
    whenShown("tcolor", [&](ui::ScreenDialog& first) {
      EXPECT_EQ(shown(first, "ColrCod"), "44");
      EXPECT_EQ(focus(), first.editorFor(first.screen().field("ColrDes")));
      EXPECT_EQ(slot(), 44);
      whenShown("tcolor", [&](ui::ScreenDialog& second) {
        EXPECT_EQ(shown(second, "ColrCod"), "45");
        EXPECT_EQ(focus(), second.editorFor(second.screen().field("ColrDes")));
        EXPECT_EQ(slot(), 45);
        whenShown("tcolor", [&](ui::ScreenDialog& third) {
          EXPECT_EQ(shown(third, "ColrCod"), "46");
          EXPECT_EQ(slot(), 46);
          press(Qt::Key_Escape);
        }, &second);
        // The menu's Confirmar takes the same road.
        type("verde claro");
        menuConfirm();
        EXPECT_TRUE(second.screen().isClosed());
        EXPECT_EQ(count("SELECT COUNT(*) FROM COLOR WHERE ColrCod = 45 AND ColrDes = 'VERDE CLARO'"), 1);
        EXPECT_EQ(slot(), 0);
      }, &first);
      type("rojo");
      press(Qt::Key_C, Qt::AltModifier);
      // Committed and closed by its own commit point, the slot cleared there.
      EXPECT_TRUE(first.screen().isClosed());
      EXPECT_EQ(count("SELECT COUNT(*) FROM COLOR WHERE ColrCod = 44 AND ColrDes = 'ROJO'"), 1);
      EXPECT_EQ(slot(), 0);
    });
    click(picker.buttonFor("Agregar"));
    EXPECT_EQ(ran_, (std::vector<std::string>{"wselcolr2", "tcolor", "tcolor", "tcolor"}));
    // Read again: the colours saved are listed (blank abbreviations, in the server's order).
    QStringList names = column(list(picker), 2);
    for (auto& n : names) n = n.trimmed();
    EXPECT_TRUE(names.contains("ROJO") && names.contains("VERDE CLARO")) << names.join(",").toStdString();
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(count("SELECT COUNT(*) FROM COLOR"), 5);
  // Left unsaved, the last record keeps the code it showed.
  EXPECT_EQ(slot(), 46);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
