// The VAT code and withholding-line pick lists: what they list, what they hand back, and
// their "Agregar".
#include "tests/finance/taxes/fixture.h"

namespace taxestest {
namespace {

using runtime::Key;

// Checks the wseliva and wseldgirlin lists against seeded rows: what a filter leaves, what Alt+C,
// Enter or Esc hands back, and which record F6 opens. A filter takes effect on the rows when
// focusList is called, and results are read from the caller's variables once open returns. The two
// lists differ on Esc: wseliva leaves the passed code alone, while wseldgirlin writes 0 to both
// outputs.
template <class T>
std::vector<T> column(PickList& p, int c) {
  std::vector<T> out;
  for (int r = 0; r < p.list().rowCount(); ++r) out.push_back(std::get<T>(p.list().cell(r, c)));
  return out;
}

class TaxLists : public TaxesTest {
 protected:
  void prepare() override {
    TaxesTest::prepare();
    db().exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (2, 'BASICO'), (5, 'BAJO'), "
              "(9, 'EXENTO'), (12, 'BASICO 2')");
    // Inserted out of order, so the expected order by form and then line, 3/1, 3/4, 5/1, 5/2, 7/1,
    // has to come from the list.
    db().exec("INSERT INTO DGIRLIN (DGIRForm, DGIRLin, DGIRTasa) VALUES (7, 1, 3), (3, 4, 1), "
              "(5, 2, 12.5), (5, 1, 7), (3, 1, 2)");
  }
};

TEST_P(TaxLists, VatCodesFromACodeAndByTheStartOfTheirDescription) {
  struct Case {
    const char* code;
    const char* name;
    std::vector<std::int64_t> listed;
  };
  // The two filters apply together: from 3 with BASICO drops code 2 and leaves 12, BASICO 2.
  const std::vector<Case> cases = {
      {nullptr, nullptr, {2, 5, 9, 12}},
      {"5", nullptr, {5, 9, 12}},
      {nullptr, "b", {2, 5, 12}},  // typed as "B": the descriptions that begin with it
      {"3", "basico", {12}},
      {"13", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code ? c.code : "") + "/" + (c.name ? c.name : ""));
    // 7 is not in IVAS, so it cannot be mistaken for a row the list chose.
    std::int64_t code = 7;
    open<PickList>("wseliva", [&](PickList& p) {
      EXPECT_EQ(column<std::int64_t>(p, 0), (std::vector<std::int64_t>{2, 5, 9, 12}));  // whatever was passed
      if (c.code) p.setFilter("Codiva", c.code);
      if (c.name) p.setFilter("Nomiva", c.name);
      if (c.name) {
        EXPECT_EQ(p.filter("Nomiva").trimmed(), runtime::toCapitals(c.name));
      }
      p.focusList();
      EXPECT_EQ(column<std::int64_t>(p, 0), c.listed);
      EXPECT_EQ(runtime::statusBar().message(), c.listed.empty() ? "No hay registros que cumplan la condición" : "");
      p.key(Key::AltC);
    }, {&code});
    EXPECT_EQ(code, c.listed.empty() ? 0 : c.listed.front());
  }
  // Left without a choice: the code passed in comes back.
  std::int64_t code = 7;
  open<PickList>("wseliva", [](PickList& p) { p.key(Key::Esc); }, {&code});
  EXPECT_EQ(code, 7);
}

TEST_P(TaxLists, AgregarOpensTheVatRecordWithNoCodeAndReloads) {
  std::int64_t code = 0;
  open<PickList>("wseliva", [&](PickList& p) {
    EXPECT_EQ(p.helpTopic(), 263510);
    expect<MaintenanceScreen>("tivas", [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.paramCount(), 1u);
      EXPECT_EQ(s.param(0), db::Value(std::int64_t{0}));
      enter(s, "Cod_iva", "1", "Des_res_iv");
      typeInto(s, "Des_res_iv", "nuevo");
      s.doEnter();
    });
    p.key(Key::F6);
    EXPECT_EQ(column<std::int64_t>(p, 0), (std::vector<std::int64_t>{1, 2, 5, 9, 12}));
    // Code 1 sorts first, so the list stands on the new row, yet Esc leaves the caller's 0 as it
    // was.
    EXPECT_EQ(p.list().current(), 0);
    p.key(Key::Esc);  // the new code is not chosen by itself
  }, {&code});
  EXPECT_EQ(code, 0);
}

TEST_P(TaxLists, WithholdingLinesFromAFormUpwardHandBackFormAndLine) {
  struct Case {
    const char* from;
    std::vector<std::int64_t> forms, lines;
  };
  const std::vector<Case> cases = {
      {nullptr, {3, 3, 5, 5, 7}, {1, 4, 1, 2, 1}},
      {"5", {5, 5, 7}, {1, 2, 1}},
      {"8", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from ? c.from : "");
    std::int64_t form = 12, line = 3;
    open<PickList>("wseldgirlin", [&](PickList& p) {
      if (c.from) p.setFilter("Cdgirform", c.from);
      p.focusList();
      EXPECT_EQ(column<std::int64_t>(p, 0), c.forms);
      EXPECT_EQ(column<std::int64_t>(p, 1), c.lines);
      p.key(Key::AltC);
    }, {&form, &line});
    EXPECT_EQ(form, c.forms.empty() ? 0 : c.forms.front());
    EXPECT_EQ(line, c.lines.empty() ? 0 : c.lines.front());
  }
  std::int64_t form = 12, line = 3;
  open<PickList>("wseldgirlin", [](PickList& p) {
    EXPECT_EQ(p.list().cellText(3, 2), "12.50");
    EXPECT_EQ(p.helpTopic(), 263465);
    p.key(Key::Esc);
  }, {&form, &line});
  EXPECT_EQ(form, 0);  // outputs only: a close without a choice hands back 0 and 0
  EXPECT_EQ(line, 0);
  open<PickList>("wseldgirlin", [](PickList& p) {
    p.clickList(3);
    p.doEnter();
  }, {&form, &line});
  EXPECT_EQ(form, 5);
  EXPECT_EQ(line, 2);
  // Agregar opens the withholding form record with no argument.
  open<PickList>("wseldgirlin", [&](PickList& p) {
    // Queued inside the list's script and before F6, since the record opens during that key.
    expect<MaintenanceScreen>("tdgiret", [](MaintenanceScreen& s) { EXPECT_EQ(s.paramCount(), 0u); });
    p.key(Key::F6);
    p.key(Key::Esc);
  }, {&form, &line});
  // Counts over the whole test: of the openings above, the one with F6 led to the record.
  EXPECT_EQ(std::count(host.shown.begin(), host.shown.end(), "tdgiret"), 1);
}

QUORVEL_ON_BACKENDS(TaxLists);

}  // namespace
}  // namespace taxestest
