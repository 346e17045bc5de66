// The family record as a user reaches it to add a family: the label screen, F4 on its
// family, the family list's Agregar. What the record then does with a new family, with
// text no column can hold and with subfamilies confirmed before the window is left.
#include <algorithm>
#include <functional>

#include "labels/register.h"
#include "labels/uetiqven2.h"
#include "screens/picklist/picklist.h"
#include "tests/families/fixture.h"

namespace familiestest {
namespace {

using runtime::Key;
using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;

class FamilyRoad : public FamiliesTest {
 protected:
  void registerModules() override {
    FamiliesTest::registerModules();
    labels::registerLabelScreens();
  }
  void prepare() override {
    FamiliesTest::prepare();
    subfamilyReferences({"4.001", "4.002", "4.003"});
    db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili, FamiDecima) VALUES (1, 'LACTEOS', 'N')");
  }
  // The label screen, "Familias", F4 on "Familia", Agregar on the list: the script runs on
  // the family record that opens; the list and the label screen are left with Esc.
  template <class F>
  void onTheRoad(F script) {
    expect<runtime::Screen>("uetiqven2", [&](runtime::Screen& s) {
      auto& labels = dynamic_cast<labels::Uetiqven2&>(s);
      ASSERT_TRUE(labels.op.choose(std::string("F")));
      labels.focus(labels.dfam);
      labels.key(Key::F4);
      labels.key(Key::Esc);
    });
    expect<PickList>("wselfami", [&](PickList& p) {
      expect<MaintenanceScreen>("tfamili", script);
      p.key(Key::F6);
      p.key(Key::Esc);
    });
    ASSERT_TRUE(runtime::call("uetiqven2"));
    EXPECT_NE(std::find(host.shown.begin(), host.shown.end(), "tfamili"), host.shown.end())
        << "the record never opened";
  }
};

TEST_P(FamilyRoad, AgregarOpensAnEmptyNewFamilyUnlessAFamilyZeroExists) {
  for (bool zeroStored : {false, true}) {
    SCOPED_TRACE(zeroStored ? "family 0 stored" : "no family 0");
    if (zeroStored) db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili, FamiDecima) VALUES (0, 'VARIOS', 'N')");
    onTheRoad([&](MaintenanceScreen& s) {
      EXPECT_EQ(s.mode(), zeroStored ? Mode::Update : Mode::Insert);
      EXPECT_EQ(s.field("Cod_famili").integer(), 0);
      EXPECT_EQ(s.field("Des_famili").trimmed(), zeroStored ? "VARIOS" : "");
      EXPECT_EQ(s.focused(), &s.field("Cod_famili"));
    });
  }
  EXPECT_EQ(count("FAMILI", "Cod_famili = 1 AND Des_famili = 'LACTEOS'"), 1);
}

TEST_P(FamilyRoad, TextNoColumnCanHoldIsRefusedAtTheFieldAndAFailedWriteSaysWhy) {
  onTheRoad([&](MaintenanceScreen& s) {
    typeKey(s, "7");
    runtime::Field& name = s.field("Des_famili");
    s.focus(name);
    const std::pair<std::string, const char*> refused[] = {
        {std::string("QUE\0SO", 6), "El texto contiene un carácter nulo"},
        {std::string("QUE\xffSO"), "El texto no es UTF-8 válido"},
        {std::string("QUE\xc3"), "El texto no es UTF-8 válido"},
    };
    for (const auto& [text, message] : refused) {
      dialogs.clear();
      EXPECT_FALSE(s.type(name, text));
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{message});
      EXPECT_EQ(s.focused(), &name);
      EXPECT_EQ(name.trimmed(), "");
    }
    // What reaches the write all the same (a program's value) is refused by the database
    // layer: its own cause is told, not a duplicate, and nothing counts as saved.
    dialogs.clear();
    name.set(std::string("QUE\0SO", 6));
    s.doEnter();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0], "Ya existe el registro");
    EXPECT_NE(dialogs.messages[0].find("22021"), std::string::npos) << dialogs.messages[0];
    EXPECT_EQ(count("FAMILI", "Cod_famili = 7"), 0);
    // The next Confirm writes what the user typed, never a blank name.
    dialogs.clear();
    typeInto(s, "Des_famili", "quesos");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(count("FAMILI", "Cod_famili = 7 AND Des_famili = 'QUESOS'"), 1);
  });
  EXPECT_EQ(count("FAMILI", "Des_famili = ''"), 0);
}

TEST_P(FamilyRoad, SubfamiliesConfirmedWithAltCAreCommittedWhenTheWindowIsLeft) {
  struct Case {
    const char* name;
    std::function<void(MaintenanceScreen&)> leave;
  };
  const Case cases[] = {
      {"Esc", [](MaintenanceScreen& s) { s.key(Key::Esc); }},
      {"Salir", [](MaintenanceScreen& s) { s.button("Salir")->press(); }},
      {"closing the window", [](MaintenanceScreen& s) { s.requestClose(); }},
      {"the program ending", [](MaintenanceScreen& s) { s.close(); }},
  };
  int code = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto other = db().second();
    const std::string where = "Cod_famili = 1 AND SFamCod = " + std::to_string(code);
    onTheRoad([&](MaintenanceScreen& s) {
      typeKey(s, "1");
      typeInto(s, "SFamCod", std::to_string(code));
      s.tab();
      typeInto(s, "SFamDesc", "quesos");
      s.key(Key::AltC);
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(count("SUBFAM", where), 1) << "written on the record's connection";
      for (int i = 0; i < 3 && !s.isClosed(); ++i) c.leave(s);
      EXPECT_TRUE(s.isClosed());
      EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM SUBFAM WHERE " + where), 1);
    });
    other.reset();
    ++code;
  }
}

TEST_P(FamilyRoad, ImputationsTakeFourWholeDigitsAndTheirAccountsShowGroupedByLevel) {
  db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (410101001, 'VENTAS CONTADO')");
  db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.005, 410101001)");
  onTheRoad([&](MaintenanceScreen& s) {
    typeKey(s, "1");
    typeInto(s, "SFamCod", "7");
    s.tab();
    runtime::Field& sales = s.field("Ven_Imputa");
    // Four whole digits and three decimals, and a minus for its rules to judge.
    EXPECT_EQ(sales.maskText(), "-9999.999");
    s.focus(sales);
    dialogs.clear();
    EXPECT_FALSE(s.type(sales, "12345.5"));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Valor inválido"});
    typeInto(s, "Ven_Imputa", "4.005");
    s.tab();
    EXPECT_EQ(s.field("Ven_Rubro").text(), "4,1,01,01,001");
    s.key(Key::Esc);
  });
}

QUORVEL_ON_BACKENDS(FamilyRoad);

}  // namespace
}  // namespace familiestest
