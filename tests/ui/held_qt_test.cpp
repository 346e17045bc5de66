// A record another workstation holds, in the real window, offscreen, on both backends: the
// origins record of this program beside a second connection that holds origin 5 (on SQLite
// its write transaction holds the whole file), and the models of a product it holds.
#include "db/connection.h"
#include "products/models/register.h"
#include "screens/maintenance/maintenance.h"
#include "screens/origins/register.h"
#include "tests/support/held.h"
#include "tests/ui/window.h"

namespace {

class HeldQt : public uitest::WindowTest, public ::testing::WithParamInterface<db::Backend> {
 protected:
  db::Backend backend() const override { return GetParam(); }
  void seed() override {
    screens::registerOriginScreens();
    products::registerProductModels();
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'TORNILLO')");
    db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (1, 'K1', 'UNO'), (5, 'K5', 'HELD FIVE'), "
              "(34, 'K4', 'ÑA NDÚ')");
  }
};

// Origin 5's number typed and read, by Tab, Return or a click into Código, gets "Registro
// reservado por otro", and the record holds nothing of origin 5, in its model as in its
// window, whatever it showed before: origin 1 as it opens, origin 5 itself reached by F8
// without the lock, origin 34 with a change typed (it stays, under its own number), a new
// record. The window draws each field as its model holds it.
TEST_P(HeldQt, TheHeldRowsOwnLevelHoldsNothingOfItInTheModelAndInTheWindow) {
  enum class Before { Opened, Held, Changed, New };
  const struct {
    const char* name;
    Before before;
    const char* number;  // the number shown with the box
    const char* text;    // and Descripción
  } befores[] = {
      {"origin 1 as opened", Before::Opened, "5", ""},
      {"origin 5 reached by F8", Before::Held, "5", ""},
      {"origin 34 with a change typed", Before::Changed, "34", "CAMBIO"},
      {"a new record", Before::New, "5", ""},
  };
  const struct {
    const char* name;
    std::function<void(ui::ScreenDialog&)> read;
  } roads[] = {
      {"Tab", [this](ui::ScreenDialog&) { press(Qt::Key_Tab); }},
      {"Return", [this](ui::ScreenDialog&) { press(Qt::Key_Return); }},
      {"a click into Código", [](ui::ScreenDialog& d) { click(line(d, "OrigCod")); }},
  };
  for (const auto& before : befores) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(before.name) + ", " + road.name);
      boxes_.clear();
      auto other = db_->second();
      ASSERT_NE(other, nullptr);
      open("torigen", [&](ui::ScreenDialog& d) {
        auto& s = dynamic_cast<screens::MaintenanceScreen&>(d.screen());
        if (before.before == Before::Changed || before.before == Before::New) {
          retype(before.before == Before::New ? "99" : "34");
          press(Qt::Key_Tab);
          if (before.before == Before::Changed) {
            click(line(d, "OrigDes"));
            retype("cambio");
          }
        }
        ASSERT_TRUE(db::conn().commit().ok());  // another screen's commit point lets go of what was read
        testsupport::holdRows(*other, "SELECT OrigNro FROM ORIGEN WHERE OrigNro = 5");
        click(line(d, "OrigNro"));
        if (before.before == Before::Held) {
          press(Qt::Key_F8);
          ASSERT_EQ(shown(d, "OrigDes"), "HELD FIVE");
        }
        retype("5");
        road.read(d);
        EXPECT_EQ(boxes_, std::vector<std::string>{"Registro reservado por otro"});
        EXPECT_EQ(focus(), line(d, "OrigNro"));
        EXPECT_EQ(shown(d, "OrigNro"), before.number);
        EXPECT_EQ(shown(d, "OrigDes"), before.text);
        EXPECT_EQ(s.field("OrigNro").text(), before.number);
        EXPECT_EQ(s.field("OrigDes").trimmed(), before.text);
        for (const char* name : {"OrigNro", "OrigCod", "OrigDes"}) {
          EXPECT_EQ(shown(d, name).trimmed(), QString::fromStdString(s.field(name).text()).trimmed()) << name;
          EXPECT_FALSE(shown(d, name).contains("FIVE")) << name;
          EXPECT_EQ(s.field(name).text().find("FIVE"), std::string::npos) << name;
        }
        answerDefault_ = true;  // a change to drop on leaving
        press(Qt::Key_Escape);
      });
      answerDefault_ = false;
      ASSERT_TRUE(other->commit().ok());
      EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 5 AND OrigCod = 'K5' AND OrigDes = 'HELD FIVE'"), 1);
      EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN"), 3);
    }
  }
}

// Origin 34 with a change typed, then origin 5's number refused: 34 comes back with the
// change, and Tab, Alt+C or a click into Código go on from it as from origin 34, with no
// question; the change is what is stored.
TEST_P(HeldQt, TheNumberGivenBackAfterARefusalGoesOnWithoutAQuestion) {
  const struct {
    const char* name;
    std::function<void(ui::ScreenDialog&)> leave;
    bool saves;  // and the cursor is back on the number
  } roads[] = {
      {"Tab", [this](ui::ScreenDialog&) { press(Qt::Key_Tab); }, false},
      {"Alt+C", [this](ui::ScreenDialog&) { press(Qt::Key_C, Qt::AltModifier); }, true},
      {"a click into Código", [](ui::ScreenDialog& d) { click(line(d, "OrigCod")); }, false},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    db_->exec("UPDATE ORIGEN SET OrigDes = 'ÑA NDÚ' WHERE OrigNro = 34");
    boxes_.clear();
    auto other = db_->second();
    ASSERT_NE(other, nullptr);
    open("torigen", [&](ui::ScreenDialog& d) {
      retype("34");
      press(Qt::Key_Tab);
      click(line(d, "OrigDes"));
      retype("cambio");
      ASSERT_TRUE(db::conn().commit().ok());  // another screen's commit point lets go of origin 34
      testsupport::holdRows(*other, "SELECT OrigNro FROM ORIGEN WHERE OrigNro = 5");
      click(line(d, "OrigNro"));
      retype("5");
      press(Qt::Key_Tab);
      ASSERT_EQ(boxes_, std::vector<std::string>{"Registro reservado por otro"});
      ASSERT_EQ(shown(d, "OrigNro"), "34");
      ASSERT_EQ(shown(d, "OrigDes"), "CAMBIO");
      if (backend() == db::Backend::Sqlite) {
        ASSERT_TRUE(other->commit().ok());  // its hold is the whole file
      }
      boxes_.clear();
      road.leave(d);  // a question here fails the test
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(focus() == line(d, "OrigNro"), road.saves);
      EXPECT_EQ(shown(d, "OrigNro"), "34");
      EXPECT_EQ(shown(d, "OrigDes"), "CAMBIO");
      if (!road.saves) press(Qt::Key_C, Qt::AltModifier);
      press(Qt::Key_Escape);
    });
    ASSERT_TRUE(other->commit().ok());
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 34 AND OrigDes = 'CAMBIO'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 5 AND OrigDes = 'HELD FIVE'"), 1);
  }
}

// "Modelos y Cod. de Fabrica" opened for a product another workstation holds, or for one not
// saved yet: the refusal is said over the window that opened it, under the screen's caption,
// and the screen's own window never comes up.
TEST_P(HeldQt, AScreenRefusedAtItsStartIsNeverDrawn) {
  const struct {
    const char* name;
    std::int64_t product;
    bool held;
    const char* told;
  } cases[] = {
      {"held by another workstation", 100, true, "Registro reservado por otro"},
      {"not saved yet", 200, false, "Grabe el producto antes de ingresar sus modelos y códigos de fábrica"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    titles_.clear();
    uitest::ShownWindows shown;
    std::string boxOver;
    atBox = [&](QMessageBox& box) {
      if (auto* d = qobject_cast<ui::ScreenDialog*>(box.parentWidget())) boxOver = d->screen().info().module;
    };
    auto other = db_->second();
    ASSERT_NE(other, nullptr);
    if (c.held) testsupport::holdRows(*other, "SELECT Cod_prod FROM PRODUC WHERE Cod_prod = 100");
    open("torigen", [&](ui::ScreenDialog&) {
      qApp->installEventFilter(&shown);
      std::int64_t code = c.product;
      EXPECT_TRUE(runtime::call("tprdold", {&code}));
      qApp->removeEventFilter(&shown);
      EXPECT_EQ(runtime::openScreen("CT404"), nullptr);
      press(Qt::Key_Escape);
    });
    atBox = nullptr;
    ASSERT_TRUE(other->commit().ok());
    EXPECT_EQ(boxes_, std::vector<std::string>{c.told});
    EXPECT_EQ(titles_, std::vector<std::string>{"Modelos y Cod. de Fabrica"}) << "the box is the screen's";
    EXPECT_EQ(boxOver, "torigen");
    EXPECT_EQ(shown.titles, std::vector<std::string>{}) << "windows drawn";
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM PROMOD") + count("SELECT COUNT(*) FROM CODFAB"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, HeldQt, ::testing::ValuesIn(testsupport::backends()), testsupport::backendName);

}  // namespace
