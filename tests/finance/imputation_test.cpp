// The add-imputation dialog, the imputation pick dialog and its two lists.
#include "tests/finance/fixture.h"

namespace financetest {
namespace {

using runtime::Key;

// Seeds six imputation codes, then drives the dialogs that add, pick and list them, checking the
// table rows, the modules opened and the values handed back. The pick dialog turns its three
// filters into a call of wrplan, which goes by account, or wiplan, which goes by code. Callers
// pass pointers to their own variables, so a result is read from the variable once open returns. A
// script for a nested module has to be queued with expect before the key that opens it.
class Imputations : public FinanceTest {
 protected:
  void prepare() override {
    FinanceTest::prepare();
    currency(1, "PESOS", "$");
    account(100000001, "CAJA CHICA", 1);
    account(100000002, "CAJA GRANDE", 2);  // currency 2 is not in MONEDA
    account(100000003, "BANCO", 1);
    account(100000004, "", 1);             // an account without a name
    imputation("3", 100000001);
    imputation("2", 100000001);
    imputation("1.5", 100000002);
    imputation("7", 100000003);
    imputation("5", 999000001);            // its account is missing
    imputation("6", 100000004);
  }
  static std::vector<db::Decimal> codes(PickList& p) { return column<db::Decimal>(p, 0); }
  static std::vector<db::Decimal> decs(std::initializer_list<const char*> list) {
    std::vector<db::Decimal> out;
    for (const char* t : list) out.push_back(dec(t));
    return out;
  }
};

// The cases share one database and run in order, so rowsAfter is a running total: six seeded rows,
// seven after 1.001, eight after 1.002. Moving or dropping a case shifts the totals after it, and
// the second 1.001 is a duplicate because the case before it inserted that code.
TEST_P(Imputations, TheAddDialogInsertsOnlyANewCodeAbove1) {
  struct Case {
    const char* typed;  // nothing typed when null
    const char* message;
    std::int64_t rowsAfter;
    std::int64_t account = 100000003;
  } cases[] = {
      {nullptr, "Rubro Incorrecto", 6},
      {"1", "Rubro Incorrecto", 6},
      {"1.001", "", 7},
      {"1.001", "No se puede duplicar el Rubro", 7},  // now taken
      {"7", "No se puede duplicar el Rubro", 7},      // another account's code stays its own
      {"1.002", "", 8},                                // a second code for the same account
      {"1.003", "No existe el Rubro", 8, 999000002},   // its account deleted meanwhile
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "(nothing)");
    dialogs.clear();
    std::int64_t code = c.account;
    std::string name = db::fit("BANCO", 30);
    open<runtime::Screen>("wwalimpu", [&](runtime::Screen& d) {
      if (c.typed) { ASSERT_TRUE(d.type(d.field("Cod_imputacion"), c.typed)); }
      d.doEnter();
      EXPECT_TRUE(d.isClosed());  // one try per opening
    }, {&code, &name});
    EXPECT_EQ(dialogs.lastMessage(), c.message);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IMPUTA"), c.rowsAfter);
    // Both arguments go in by address, so these two checks show that the dialog leaves the
    // caller's account and name alone, on success and on refusal.
    EXPECT_EQ(code, c.account);
    EXPECT_EQ(name, db::fit("BANCO", 30));
  }
  EXPECT_EQ(count("SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = 7"), 100000003);
  // Three codes: 7 from the seed, then 1.001 and 1.002 from the cases.
  EXPECT_EQ(count("SELECT COUNT(*) FROM IMPUTA WHERE Cod_rubro = 100000003"), 3);
}

TEST_P(Imputations, TheAddDialogLeftWithEscWritesNothing) {
  std::int64_t code = 100000003;
  std::string name = "BANCO";
  open<runtime::Screen>("wwalimpu", [&](runtime::Screen& d) {
    ASSERT_TRUE(d.type(d.field("Cod_imputacion"), "9"));
    d.key(Key::Esc);
  }, {&code, &name});
  EXPECT_EQ(count("SELECT COUNT(*) FROM IMPUTA"), 6);
  EXPECT_TRUE(dialogs.messages.empty());
}

// A null filter is left untouched. listed and symbols run in parallel, with an empty symbol for a
// row whose currency is not found.
struct ListCase {
  const char* name;
  const char* module;                  // the list the dialog opens
  const char* account;                 // typed in "Rubro >=", or null
  const char* code;                    // "Imputación >="
  const char* filter;                  // "Descripción : :"
  std::vector<const char*> listed;     // imputation codes, in the list's order
  std::vector<const char*> symbols;    // their currency symbols
};

// Codes 5 and 6 tell the lists apart: 5 has no account and 6 has one without a name, so wrplan
// leaves both out while wiplan shows them. Under CAJA wrplan gives 2, 3, 1.5, by account and then
// code, and wiplan gives 1.5, 2, 3, by code. With 100000002 and 6 both typed, 1.5 is still listed
// although it is below 6, so the code filter had no effect.
const ListCase kListCases[] = {
    {"EveryNamedAccountByAccount", "wrplan", nullptr, nullptr, nullptr,
     {"2", "3", "1.5", "7"}, {"$", "$", "", "$"}},
    {"AccountFromWinsOverTheCode", "wrplan", "100000002", "6", nullptr, {"1.5", "7"}, {"", "$"}},
    {"NamePrefixTypedInSmallLetters", "wrplan", nullptr, nullptr, "caja", {"2", "3", "1.5"}, {"$", "$", ""}},
    {"PercentFindsContained", "wrplan", nullptr, nullptr, "%GRANDE", {"1.5"}, {""}},
    {"CodeFromKeepsCodesWithoutAccount", "wiplan", nullptr, "5", nullptr, {"5", "6", "7"}, {"", "$", "$"}},
    {"CodeFromWithAName", "wiplan", nullptr, "0.001", "CAJA", {"1.5", "2", "3"}, {"", "$", "$"}},
    {"NothingMatches", "wrplan", nullptr, nullptr, "ZZZ", {}, {}},
};

TEST_P(Imputations, ThePickDialogOpensTheListItsFiltersCallFor) {
  for (const auto& c : kListCases) {
    SCOPED_TRACE(c.name);
    host.shown.clear();
    runtime::statusBar().setMessage("");
    std::vector<db::Decimal> expected;
    for (const char* t : c.listed) expected.push_back(dec(t));
    expect<PickList>(c.module, [&](PickList& p) {
      EXPECT_EQ(codes(p), expected);
      std::vector<std::string> symbols;
      for (const auto& s : column<std::string>(p, 3)) symbols.emplace_back(db::rtrim(s));
      EXPECT_EQ(symbols, std::vector<std::string>(c.symbols.begin(), c.symbols.end()));
      EXPECT_EQ(runtime::statusBar().message(), expected.empty() ? screens::kPickListEmptyMessage : "");
      // With one row, as for %GRANDE, Down has nowhere to go and Enter takes the first row.
      p.key(Key::Down);
      p.key(Key::Enter);
    });
    // 9.999 is no seeded code, so if it came back the dialog would have left the variable
    // unwritten.
    db::Decimal code = dec("9.999");
    open<runtime::Screen>("wselimpu", [&](runtime::Screen& d) {
      EXPECT_EQ(d.field("Codimput").decimal(), db::Decimal(0));  // the caller's code is not shown
      if (c.filter) { ASSERT_TRUE(d.type(d.field("Nomrubro"), c.filter)); }
      if (c.code) { ASSERT_TRUE(d.type(d.field("Codimput"), c.code)); }
      if (c.account) { ASSERT_TRUE(d.type(d.field("Codrubro"), c.account)); }
      d.doEnter();
    }, {&code});
    EXPECT_EQ(host.shown, (std::vector<std::string>{"wselimpu", c.module}));
    // The second row was chosen; an empty list hands back 0.
    EXPECT_EQ(code, expected.size() > 1 ? expected[1] : expected.empty() ? db::Decimal(0) : expected[0]);
  }
}

TEST_P(Imputations, ListsHandBackTheRowsCodesOrZeroAndTheNameAsPassed) {
  struct Case {
    const char* module;
    bool choose;
    std::int64_t account;
    const char* code;
  } cases[] = {
      {"wrplan", true, 100000001, "2"},
      {"wiplan", true, 999000001, "5"},  // a code whose account is missing can be chosen
      {"wrplan", false, 0, "0"},
      {"wiplan", false, 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.module) + (c.choose ? " chosen" : " left"));
    std::int64_t account = 0;
    // The code passed to wiplan is its lower bound: from 5 the first row is 5 itself, which Alt+C
    // then takes. When the list is left with Esc, that same 5 has to be replaced by 0.
    db::Decimal code = dec(std::string_view(c.module) == "wiplan" ? "5" : "0");
    std::string name = "";
    open<PickList>(c.module, [&](PickList& p) {
      EXPECT_EQ(p.filterCount(), std::string_view(c.module) == "wiplan" ? 3 : 2);
      for (int i = 0; i < p.filterCount(); ++i) EXPECT_FALSE(p.filter(i).enterable());
      p.key(c.choose ? Key::AltC : Key::Esc);
    }, {&account, &code, &name});
    EXPECT_EQ(account, c.account);
    EXPECT_EQ(code, dec(c.code));
    EXPECT_EQ(name, "");
  }
}

TEST_P(Imputations, LeavingThePickDialogKeepsTheCallersCode) {
  db::Decimal code = dec("3");
  open<runtime::Screen>("wselimpu", [](runtime::Screen& d) {
    ASSERT_TRUE(d.type(d.field("Nomrubro"), "caja"));
    EXPECT_EQ(d.field("Nomrubro").trimmed(), "CAJA");
    d.key(Key::Esc);
  }, {&code});
  EXPECT_EQ(code, dec("3"));
  // Tab out of the last filter runs the dialog's ENTER; a list left without a choice gives 0.
  open<runtime::Screen>("wselimpu", [](runtime::Screen& d) {
    // The focus starts on the name, so three Tabs pass the three filters, and after two the dialog
    // must still be open.
    EXPECT_EQ(d.focused(), &d.field("Nomrubro"));
    d.key(Key::Tab);
    d.key(Key::Tab);
    EXPECT_FALSE(d.isClosed());
    d.key(Key::Tab);
  }, {&code});
  EXPECT_EQ(host.shown.back(), "wrplan");
  EXPECT_EQ(code, db::Decimal(0));
}

TEST_P(Imputations, AgregarOpensTheChartAndReadsTheListAgain) {
  // The queued script does what a user would do in the chart: it adds code 8 while the list is
  // open, so the second read has something new to find.
  expect<MaintenanceScreen>("tplanct", [&](MaintenanceScreen&) { imputation("8", 100000003); });
  std::int64_t account = 0;
  db::Decimal code = dec("0");
  std::string name = "BANCO";
  open<PickList>("wrplan", [&](PickList& p) {
    EXPECT_EQ(p.list().rowCount(), 1);
    p.key(Key::F6);
    EXPECT_EQ(codes(p), decs({"7", "8"}));
  }, {&account, &code, &name});
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wrplan", "tplanct"}));
  EXPECT_EQ(account, 0);
}

// TEST_P bodies run only through an instantiation, so without this line the cases above would not
// run.
QUORVEL_ON_BACKENDS(Imputations);

}  // namespace
}  // namespace financetest
