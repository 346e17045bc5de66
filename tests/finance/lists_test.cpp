// The currency, account, grouping-account and folder-type pick lists.
#include "tests/finance/fixture.h"

namespace financetest {
namespace {

using runtime::Key;

// Seeds small tables and opens each pick list over them, checking the rows a filter leaves, the
// key that comes back and what F6 does. pick passes one key by address and returns what it holds
// afterwards; expectFiltered runs a table of filter cases through pick and confirms with Alt+C.
// Filters are set before the list gets the focus, since the rows are read under them at that
// point.
class Lists : public FinanceTest {
 protected:
  void prepare() override {
    FinanceTest::prepare();
    currency(1, "PESOS");
    currency(2, "DOLARES");
    currency(3, "EUROS");
    for (auto [code, name] : std::initializer_list<std::pair<std::int64_t, const char*>>{
             {100000000, "ACTIVO"}, {110000000, "CAJA Y BANCOS"}, {110100000, "CAJA"},
             {110100001, "CAJA CHICA"}, {110100002, "CAJA GRANDE"}, {110101000, "CAJAS FUERTES"},
             {200000000, "PASIVO"}, {200000001, "DEUDA CAJA"}})
      account(code, name, 1);
    db().exec("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('IMP', 'IMPORTACIONES'), "
              "('IMPO', 'IMPORTACION DIRECTA'), ('EXP', 'EXPORTACIONES'), ('E', 'ESPECIALES')");
  }
  template <class T = std::int64_t, class Script>
  T pick(const std::string& module, T value, Script script) {
    open<PickList>(module, script, {&value});
    return value;
  }

  // Filters typed into a list's two filters (null: left alone), the keys listed, and
  // Confirm handing back the first of them (the empty key when none).
  template <class T>
  struct FilterCase {
    const char* first;
    const char* second;
    std::vector<T> listed;
  };
  template <class T>
  void expectFiltered(const std::string& module, const char* firstFilter, const char* secondFilter,
                      T passed, const std::vector<FilterCase<T>>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(module + " " + (c.first ? c.first : "") + "/" + (c.second ? c.second : ""));
      T got = pick(module, passed, [&](PickList& p) {
        if (c.first) p.setFilter(firstFilter, c.first);
        if (c.second) p.setFilter(secondFilter, c.second);
        p.focusList();
        EXPECT_EQ(column<T>(p, 0), c.listed);
        p.key(Key::AltC);
      });
      // An empty list gives back the empty value of the key's type, not the key passed in: 0 for a
      // number. For text the width comes from the passed string, so a text key has to be passed at
      // its full width, as "EXP " is.
      EXPECT_EQ(got, c.listed.empty() ? std::get<T>(db::emptyValue(keySpec(passed))) : c.listed.front());
    }
  }
  static db::Spec keySpec(std::int64_t) { return db::integer(9); }
  static db::Spec keySpec(const std::string& s) { return db::text(static_cast<int>(s.size())); }
};

// 9 is not a seeded currency, so it tells the two exits apart: Alt+C on the empty list from code 4
// gives 0, and Esc gives the 9 back. A plain name pattern matches from the start, while a leading
// % also finds the OS at the end of PESOS and EUROS.
TEST_P(Lists, CurrenciesByCodeFromAndNamePrefix) {
  expectFiltered<std::int64_t>("wselmone", "Cod_moneda", "Nom_moneda", 9, {
      {nullptr, nullptr, {1, 2, 3}},
      {"2", nullptr, {2, 3}},
      {nullptr, "dol", {2}},
      {nullptr, "%OS", {1, 3}},
      {"4", nullptr, {}},
  });
  EXPECT_EQ(pick("wselmone", std::int64_t{9}, [](PickList& p) { p.key(Key::Esc); }), 9);
}

// A code table longer than the list's first read is read on from its last row: "Ultimo"
// lists every row once, in order, from the code typed and under the name typed.
TEST_P(Lists, ACodeTableLongerThanTheFirstReadListsEveryRowOnceInOrder) {
  // With the three seeded currencies this makes 60 rows. Odd codes are IMPAR and even ones PAR, so
  // a name filter leaves steps of two: IMPAR runs 5, 7, up to 59, and PAR from 30 runs 30, 32, up
  // to 60.
  for (int code = 4; code <= 60; ++code) currency(code, code % 2 ? "IMPAR" : "PAR");
  auto codes = [](int from, int step) {
    std::vector<std::int64_t> out;
    for (int code = from; code <= 60; code += step) out.push_back(code);
    return out;
  };
  struct Case {
    const char* from;
    const char* name;
    std::vector<std::int64_t> listed;
  };
  for (const Case& c : std::vector<Case>{{nullptr, nullptr, codes(1, 1)},
                                         {"25", nullptr, codes(25, 1)},
                                         {nullptr, "IMPAR", codes(5, 2)},
                                         {"30", "PAR", codes(30, 2)}}) {
    SCOPED_TRACE(std::string(c.from ? c.from : "") + "/" + (c.name ? c.name : ""));
    pick("wselmone", std::int64_t{0}, [&](PickList& p) {
      if (c.from) p.setFilter("Cod_moneda", c.from);
      if (c.name) p.setFilter("Nom_moneda", c.name);
      p.focusList();
      p.doLast();
      EXPECT_EQ(column<std::int64_t>(p, 0), c.listed);
      p.key(Key::Esc);
    });
  }
}

TEST_P(Lists, ACurrencyAddedThroughAgregarIsListedAtOnce) {
  expect<MaintenanceScreen>("tpmoned", [&](MaintenanceScreen& s) {
    enter(s, "Cod_moneda", "4", "Nom_moneda");
    typeInto(s, "Nom_moneda", "reales");
    s.doEnter();
  });
  pick("wselmone", std::int64_t{0}, [](PickList& p) {
    // Moves off the first row, so that standing on row 0 after the reload shows the position was
    // reset.
    p.key(Key::Down);
    p.key(Key::F6);
    EXPECT_EQ(column<std::int64_t>(p, 0), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(p.list().current(), 0);  // not chosen: the list stands on its first row
  });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselmone", "tpmoned"}));
}

TEST_P(Lists, TheAccountListIsFilledOnlyWhenTheFocusReachesIt) {
  // Confirmed before the list was filled: 0, not the incoming code.
  EXPECT_EQ(pick("wselrubro", std::int64_t{110100001}, [](PickList& p) {
              EXPECT_EQ(p.list().rowCount(), 0);
              EXPECT_FALSE(p.listFocused());
              p.key(Key::AltC);
            }),
            0);
  // The code filter takes the punctuated form: 1,1,01,00,000 is read as 110100000, the first row
  // listed. %CAJA adds 200000001, DEUDA CAJA, which the prefix caja misses.
  expectFiltered<std::int64_t>("wselrubro", "Cod_rubro", "Nom_rubro", 0, {
      {nullptr, nullptr, {100000000, 110000000, 110100000, 110100001, 110100002, 110101000, 200000000, 200000001}},
      {"1,1,01,00,000", nullptr, {110100000, 110100001, 110100002, 110101000, 200000000, 200000001}},
      {nullptr, "caja", {110000000, 110100000, 110100001, 110100002, 110101000}},
      {nullptr, "CAJA C", {110100001}},  // an inner blank is part of the pattern
      {nullptr, "%CAJA", {110000000, 110100000, 110100001, 110100002, 110101000, 200000001}},
  });
  EXPECT_EQ(pick("wselrubro", std::int64_t{200000001}, [](PickList& p) {
              p.focusList();
              // Moves to another row before Esc: the passed 200000001 has to come back, not the
              // row under the cursor.
              p.key(Key::Down);
              p.key(Key::Esc);
            }),
            200000001);
}

// The seed gives its eight accounts the same flags and currency, and the five listed are those
// whose code ends in 000. From 110100001 the next such code is 110101000.
TEST_P(Lists, GroupingAccountsOnlyAndAgregarOnlyReadsAgain) {
  expectFiltered<std::int64_t>("wverpadr", "Cod_rubro", "Nom_rubro", 123, {
      {nullptr, nullptr, {100000000, 110000000, 110100000, 110101000, 200000000}},
      {"110100001", nullptr, {110101000, 200000000}},  // from a code inside a group
      {nullptr, "caja", {110000000, 110100000, 110101000}},
      {nullptr, "%FUERTE", {110101000}},
      {"900000000", nullptr, {}},
  });
  host.shown.clear();
  pick("wverpadr", std::int64_t{123}, [&](PickList& p) {
    EXPECT_EQ(p.button("Agregar"), nullptr);
    account(300000000, "PATRIMONIO", 0);
    p.key(Key::F6);
    // The five seeded groups plus 300000000, inserted while the list was open.
    EXPECT_EQ(p.list().rowCount(), 6);
    ASSERT_NE(p.menuBar().find("Acciones", "Agregar"), nullptr);
  });
  EXPECT_EQ(host.shown, std::vector<std::string>{"wverpadr"});
  EXPECT_TRUE(dialogs.messages.empty());
}

// Both filters match from the start of the text: CION occurs inside EXPORTACIONES and still lists
// nothing, while i finds IMP and IMPO.
TEST_P(Lists, FolderTypesByTwoPatternsAndNothingToAdd) {
  expectFiltered<std::string>("wselctipo", "CarpTipo", "CarpTipoDe", "EXP ", {
      {nullptr, nullptr, {"E   ", "EXP ", "IMP ", "IMPO"}},
      {"i", nullptr, {"IMP ", "IMPO"}},
      {"IMPO", nullptr, {"IMPO"}},
      {nullptr, "imp", {"IMP ", "IMPO"}},
      {nullptr, "CION", {}},
  });
  pick("wselctipo", std::string("EXP "), [&](PickList& p) {
    ASSERT_NE(p.button("Agregar"), nullptr);
    EXPECT_FALSE(p.button("Agregar")->enabled);
    db().exec("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('A', 'NUEVA')");
    // F6 still acts though the button is disabled: it gives the message and also reads the list
    // again, so the row just inserted makes five.
    p.key(Key::F6);
    EXPECT_EQ(dialogs.lastMessage(), "Solo Permite seleccionar");
    EXPECT_EQ(p.list().rowCount(), 5);
  });
  EXPECT_EQ(host.shown.back(), "wselctipo");
}

QUORVEL_ON_BACKENDS(Lists);

}  // namespace
}  // namespace financetest
