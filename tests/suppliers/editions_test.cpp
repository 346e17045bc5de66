// What the supplier record does by edition: the right to create suppliers at START, the
// KODAL number proposal, the withholding lists, and the withholdings grid on a small record
// over ACREED (the supplier's number and name) with the grid below it.
#include <algorithm>

#include "finance/taxes/register.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "suppliers/editions.h"
#include "tests/suppliers/fixture.h"

namespace supplierstest {
namespace {

using suppliers::Edition;
using suppliers::SupplierProfile;

class Tretenc : public MaintenanceScreen {
 public:
  Tretenc()
      : MaintenanceScreen(screens::maintenanceInfo("tretenc", "Acreedores", "TRetenc", 990),
                          screens::Title::None) {
    Level& h = addLevel("ACREED", 6);
    h.caption = " Acreedor";
    addColumn(h, "Nro_acreed", true).label("Acreedor").mask("999999");
    addColumn(h, "Nom_acreed").label("Nombre");
    addProgramPanel(h);
    grid = &suppliers::declareWithholdings(*this, h, suppliers::supplierProfile(Edition::Truvs));
  }
  Level* grid = nullptr;
};

class Editions : public SuppliersTest {
 protected:
  void registerModules() override {
    SuppliersTest::registerModules();
    finance::taxes::registerWseldgirlin();
    runtime::registerScreen("tretenc", [] { return std::make_unique<Tretenc>(); });
    db().exec("UPDATE LOGIN SET WkstUsua = 7 WHERE LogiWkSt = 'TESTWKST'");
    for (const char* row : {"(3, 1, 'HONORARIOS', 7)", "(3, 4, 'ARRENDAMIENTOS', 10.5)", "(5, 0, 'SIN LINEA', 0)",
                            "(5, 2, 'FLETES', 12.5)"})
      db().exec(std::string("INSERT INTO DGIRLIN (DGIRForm, DGIRLin, DGiRDesc, DGIRTasa) VALUES ") + row);
  }
  // Menu 2150 option 11 registered; granted to the workstation's user when asked.
  void registerCreateRight(bool granted) {
    db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 11)");
    if (granted) db().exec("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (2150, 7, 11)");
  }
  void withholding(std::int64_t supplier, std::int64_t form, std::int64_t line) {
    db().exec("INSERT INTO ACRRET (Nro_acreed, DGIRForm, DGIRLin) VALUES (" + n(supplier) + ", " + n(form) + ", " +
              n(line) + ")");
  }
  std::int64_t storedLine(std::int64_t supplier, std::int64_t form) {
    return db().scalar("SELECT DGIRLin FROM ACRRET WHERE Nro_acreed = " + n(supplier) + " AND DGIRForm = " + n(form));
  }
  std::int64_t withholdings(std::int64_t supplier) {
    return db().scalar("SELECT COUNT(*) FROM ACRRET WHERE Nro_acreed = " + n(supplier));
  }
  void record(std::function<void(Tretenc&)> script) { open<Tretenc>("tretenc", std::move(script)); }
  // The supplier on the record, then the focus into the grid.
  Level& enterWithholdings(Tretenc& s, std::string_view supplier) {
    typeInto(s, "Nro_acreed", supplier);
    s.tab();
    EXPECT_TRUE(s.enterGrid(*s.grid));
    return *s.grid;
  }
};

// The three records as one table: who may open them, and what a given number does there.
TEST_P(Editions, CreateRightAtStartByEdition) {
  struct Case {
    Edition edition;
    bool registered, granted;
    std::int64_t given;
    bool opens;
    std::vector<std::string> messages;
    bool restricted;  // the restricted supplier screen opened on the number
  };
  const std::string refused = suppliers::kNoCreateRight;
  const Case cases[] = {
      {Edition::Standard, true, false, 0, true, {}, false},
      {Edition::Truvs, false, false, 0, true, {}, false},  // an unregistered option is open
      {Edition::Truvs, true, true, 0, true, {}, false},
      {Edition::Truvs, true, false, 0, false, {refused}, false},
      {Edition::Truvs, true, false, 42, false, {}, true},
      {Edition::Kodal, true, true, 42, true, {}, false},
      {Edition::Kodal, true, false, 0, false, {refused}, false},
      {Edition::Kodal, true, false, 42, false, {}, true},
  };
  supplier(42);
  for (const Case& c : cases) {
    const SupplierProfile& p = suppliers::supplierProfile(c.edition);
    SCOPED_TRACE(p.module + " registered " + n(c.registered) + " granted " + n(c.granted) + " given " + n(c.given));
    db().exec("DELETE FROM OPCION");
    db().exec("DELETE FROM RIGHTS");
    if (c.registered) registerCreateRight(c.granted);
    dialogs.clear();
    host.shown.clear();
    std::int64_t given = c.given;
    if (c.restricted)
      expect<MaintenanceScreen>("tacrepa", [](MaintenanceScreen& s) {
        EXPECT_EQ(s.field("Nro_acreed").integer(), 42);
        s.requestClose();
      });
    EXPECT_EQ(suppliers::mayCreateSuppliers(p, given), c.opens);
    EXPECT_EQ(dialogs.messages, c.messages);
    EXPECT_EQ(std::count(host.shown.begin(), host.shown.end(), "tacrepa"), c.restricted ? 1 : 0);
    EXPECT_EQ(given, c.given);  // the restricted screen hands back the number it was given
  }
}

TEST_P(Editions, ProfilesByModule) {
  for (const char* module : {"tacreed", "ttruvcreed", "tkdlacreed"}) {
    const SupplierProfile* p = suppliers::supplierProfile(module);
    ASSERT_NE(p, nullptr) << module;
    EXPECT_EQ(&suppliers::supplierProfile(p->edition), p);
  }
  EXPECT_EQ(suppliers::supplierProfile("tacrepa"), nullptr);
}

// The KODAL number: one above the highest of the band, 77000 past it; none, said once, when
// 77000 is a stored supplier's.
TEST_P(Editions, NumberProposal) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> stored;
    std::int64_t proposed;
  };
  const Case cases[] = {
      {"empty band, supplier 1 stored", {1, 17000}, 17001},
      {"highest of the band", {17001, 17005, 77000, 90000}, 17006},
      {"band's top taken", {76999}, 77000},
      {"band's top and 77000 taken", {76999, 77000}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec("DELETE FROM ACREED");
    for (auto number : c.stored) supplier(number);
    dialogs.clear();
    EXPECT_EQ(suppliers::proposeSupplierNumber(), c.proposed);
    EXPECT_EQ(dialogs.messages,
              c.proposed ? std::vector<std::string>{} : std::vector<std::string>{suppliers::kNoProposal});
  }
}

TEST_P(Editions, WithholdingListsStoreTheNumbersOthersRead) {
  auto values = [](const std::vector<runtime::Choice>& list) {
    std::vector<std::string> out;
    for (const auto& c : list) out.push_back(std::get<db::Decimal>(c.value).toString() + " " + c.caption);
    return out;
  };
  EXPECT_EQ(values(suppliers::withholdingReceipts()), (std::vector<std::string>{"0.00 No Lleva ", "99.99 Genera"}));
  EXPECT_EQ(values(suppliers::withholdingKinds()),
            (std::vector<std::string>{"1.00 Ordenes", "2.00 Mercaderia", "0.00 Ninguna"}));
  EXPECT_EQ(values(suppliers::chequeForms()), (std::vector<std::string>{"0.00 A la Orden", "1.00 No a la Orden"}));
  // A new supplier's kind is one the list offers.
  for (Edition e : {Edition::Truvs, Edition::Kodal}) {
    auto kinds = suppliers::withholdingKinds();
    const db::Value kind = suppliers::supplierProfile(e).defaults.provRetTot;
    EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [&](const auto& c) { return c.value == kind; }));
  }
}

// F4 on the form of the empty row picks a form with its line: both stay, the line's
// description and rate show, and the row is written with that line.
TEST_P(Editions, PromptOnTheFormKeepsTheChosenLine) {
  supplier(10);
  record([&](Tretenc& s) {
    Level& g = enterWithholdings(s, "10");
    EXPECT_EQ(g.grid->rowCount(), 1);
    s.focusCell(g.indexOf(&s.field("DGIRForm")));
    expect<PickList>("wseldgirlin", [](PickList& p) {
      p.focusList();
      p.clickList(3);  // form 5, line 2
      p.doEnter();
    });
    s.doPrompt();
    EXPECT_EQ(s.field("DGIRForm").integer(), 5);
    EXPECT_EQ(s.field("DGIRLin").integer(), 2);
    s.tab();
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    ASSERT_EQ(g.grid->rowCount(), 2);
    EXPECT_EQ(db::rtrim(std::get<std::string>(g.grid->cell(0, g.indexOf(&s.field("DGiRDesc"))))), "FLETES");
    ASSERT_TRUE(s.leaveGrid());
  });
  EXPECT_EQ(storedLine(10, 5), 2);
}

// A row's rules: a pair DGIRLIN lacks is refused, line 0 passes where the form has it, a
// form the supplier already has takes the cursor to its row, and a changed line updates.
TEST_P(Editions, WithholdingRows) {
  supplier(10);
  withholding(10, 3, 1);
  record([&](Tretenc& s) {
    Level& g = enterWithholdings(s, "10");
    ASSERT_EQ(g.grid->rowCount(), 2);
    EXPECT_EQ(db::rtrim(s.field("DGiRDesc").text()), "HONORARIOS");
    s.moveRow(1);
    typeInto(s, "DGIRForm", "5");
    typeInto(s, "DGIRLin", "7");
    s.tab();
    EXPECT_EQ(dialogs.lastMessage(), "No existe \"Linea de Retención DGI\"..");
    typeInto(s, "DGIRLin", "0");
    s.tab();
    s.tab();
    EXPECT_EQ(g.grid->rowCount(), 3);
    // Form 3 typed into the empty row: the cursor goes to the stored one, no message.
    dialogs.clear();
    typeInto(s, "DGIRForm", "3");
    s.tab();
    EXPECT_EQ(s.currentRow(), 0);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    typeInto(s, "DGIRLin", "4");
    s.tab();
    s.moveRow(2);
    ASSERT_TRUE(s.leaveGrid());
  });
  EXPECT_EQ(storedLine(10, 3), 4);
  EXPECT_EQ(storedLine(10, 5), 0);
  EXPECT_EQ(withholdings(10), 2);
}

// A supplier's delete takes its withholdings with it; a row's delete waits for the next
// commit point.
TEST_P(Editions, DeletesOfWithholdings) {
  supplier(10);
  supplier(11);
  withholding(10, 3, 1);
  withholding(10, 5, 2);
  withholding(11, 3, 4);
  withholding(11, 5, 0);
  auto other = db().second();
  auto committed = [&](std::int64_t supplier) {
    auto& q = other->declare({"TEST", "RET"}, db::Sql("SELECT COUNT(*) FROM ACRRET WHERE Nro_acreed = ?"),
                             db::Write::No, {{db::integer(6)}, {db::integer(9)}});
    q.set(1, supplier);
    EXPECT_TRUE(q.first().ok());
    const std::int64_t count = q.integer(1);
    q.release();
    return count;
  };
  record([&](Tretenc& s) {
    Level& g = enterWithholdings(s, "11");
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.back(), "Realmente desea eliminar estos datos?");
    EXPECT_EQ(g.grid->rowCount(), 2);
    EXPECT_EQ(committed(11), 2);  // not yet
    s.focus(s.field("Nom_acreed"));
    EXPECT_EQ(committed(11), 1);
    typeInto(s, "Nro_acreed", "10");
    s.tab();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.back(), "Eliminar toda la información en  Acreedor ?");
  });
  EXPECT_EQ(withholdings(10), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 10"), 0);
  EXPECT_EQ(withholdings(11), 1);
}

QUORVEL_ON_BACKENDS(Editions);

}  // namespace
}  // namespace supplierstest
