// The hand-made label list dialog, the price-list range pick list and the product
// description lookup, on both backends.
#include <gtest/gtest.h>

#include <functional>

#include "labels/lookups.h"
#include "labels/values.h"
#include "labels/wetiqvl.h"
#include "screens/picklist/picklist.h"
#include "tests/labels/fixture.h"

namespace {

class LabelDialogs : public labelstest::LabelsTest {
 protected:
  // Products priced at 10 in list 1 since the first of January.
  void pricedInListOne(std::initializer_list<std::pair<int, const char*>> products) {
    list(1);
    currency(1, "$");
    for (auto [code, description] : products) {
      product(code, description);
      held(1, code);
      price(1, code, "2024-01-01", "10");
    }
  }
};

TEST_P(LabelDialogs, DescriptionLookup) {
  product(1, "YERBA");
  product(2, "");
  std::string d(40, ' ');
  labels::pgetdepr(1, d);
  EXPECT_EQ(d, db::fit("YERBA", 40));
  labels::pgetdepr(2, d);
  EXPECT_EQ(d, std::string(40, ' '));
  d = "ANTES";
  labels::pgetdepr(3, d);
  EXPECT_EQ(d, "ANTES");
}

TEST_P(LabelDialogs, PriceListPickListOffersAllButPurchaseLists) {
  list(1, " ", 1, "ABASTO");
  list(20, "C", 1, "ABONOS");
  list(50, " ", 1, "CENTRO");
  list(60, "X", 1, "ABC");
  auto codes = [](screens::PickList& p) {
    std::vector<std::int64_t> out;
    for (int r = 0; r < p.list().rowCount(); ++r) out.push_back(std::get<std::int64_t>(p.list().cell(r, 0)));
    return out;
  };
  std::int64_t chosen = 0;
  host.expect("wselvpre", [&](runtime::Screen& s) {
    auto& p = dynamic_cast<screens::PickList&>(s);
    EXPECT_EQ(p.caption(), "Seleccionar Lista de Precios");
    EXPECT_EQ(p.helpTopic(), 263647);
    EXPECT_EQ(codes(p), (std::vector<std::int64_t>{1, 50, 60}));
    EXPECT_FALSE(p.button("Agregar")->enabled);
    EXPECT_FALSE(p.key(runtime::Key::F6));
    EXPECT_TRUE(p.run("Agregar"));  // reloads, opens nothing
    ASSERT_TRUE(p.setFilter("Des_lista", "ab"));
    p.focusList();
    EXPECT_EQ(codes(p), (std::vector<std::int64_t>{1, 60}));
    ASSERT_TRUE(p.setFilter("Cod_lista", "50"));
    p.focusList();
    EXPECT_EQ(codes(p), (std::vector<std::int64_t>{60}));
    p.doEnter();
  });
  runtime::call("wselvpre", {&chosen});
  EXPECT_EQ(chosen, 60);
  EXPECT_EQ(host.shown, std::vector<std::string>{"wselvpre"});

  // Left without a choice: the value passed; confirmed on an empty list: 0.
  chosen = 9;
  runtime::call("wselvpre", {&chosen});
  EXPECT_EQ(chosen, 9);
  host.expect("wselvpre", [&](runtime::Screen& s) {
    auto& p = dynamic_cast<screens::PickList&>(s);
    ASSERT_TRUE(p.setFilter("Cod_lista", "99"));
    p.focusList();
    p.doEnter();
  });
  runtime::call("wselvpre", {&chosen});
  EXPECT_EQ(chosen, 0);
}

// The user's moves in the dialog's grid.
struct Typist {
  labels::Wetiqvl& d;
  void row(int r, const char* code, const char* count) {
    const auto& e = d.list().editing();
    e.moveRow(r);
    e.focusCell(0);
    if (*code) {
      ASSERT_TRUE(d.type(d.code, code));
    }
    e.focusCell(2);
    if (*count) {
      ASSERT_TRUE(d.type(d.count, count));
    }
  }
  std::string description(int r) const { return std::string(db::rtrim(std::get<std::string>(d.list().cell(r, 1)))); }
};

// Opens the dialog for 15/03/2024, gondola labels, a range of lists given; the script types.
void openHandMadeList(testsupport::ScriptedHost& host, std::int64_t& first, std::int64_t& last,
                      std::function<void(labels::Wetiqvl&, Typist&)> script) {
  db::Date validity(2024, 3, 15);
  std::string layout = "ETIG";
  host.expect("wetiqvl", [&](runtime::Screen& s) {
    auto& d = dynamic_cast<labels::Wetiqvl&>(s);
    Typist t{d};
    script(d, t);
  });
  runtime::call("wetiqvl", {&validity, &first, &last, &layout});
}

TEST_P(LabelDialogs, HandMadeListHandsOnTheRowsWithACount) {
  labelstest::RecordingPrinter printer;
  labelstest::EnvVar super("ETIQUETASUPER", "gondolas");
  pricedInListOne({{5, ""},  // a blank description reads as not found, and is found by the collection
                   {6, "ARROZ"}});
  std::int64_t first = 3, last = 9;
  openHandMadeList(host, first, last, [&](labels::Wetiqvl& d, Typist& t) {
    EXPECT_EQ(d.list().rowCount(), 200);
    EXPECT_TRUE(d.menuBar().pads.empty());
    t.row(0, "6", "2");
    t.row(1, "6", "0");
    t.row(2, "77", "");
    t.row(3, "5", "5");
    t.row(4, "0", "1");  // code 0 with a count: handed on, no label
    t.row(5, "6", "");
    EXPECT_EQ(t.description(0), "ARROZ");
    EXPECT_EQ(t.description(2), "PRODUCTO NO ENCONTRADO !");
    EXPECT_EQ(t.description(3), "PRODUCTO NO ENCONTRADO !");
    // The count being typed when F3 is pressed is part of the list.
    ASSERT_TRUE(d.type(d.count, "1"));
    d.key(runtime::Key::F3);
    EXPECT_TRUE(d.isClosed());
  });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  // 2 + 5 + 1 labels, in grid order.
  ASSERT_EQ(printer.recorded.jobs.size(), 8u);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Keys alone: the code cell is left by Tab or ENTER through its test for the count cell,
// whose Tab goes on to the next row's code and whose ENTER stores the row; Shift+Tab back.
TEST_P(LabelDialogs, HandMadeListIsTypedWithTabAndEnter) {
  product(6, "ARROZ");
  std::int64_t first = 1, last = 1;
  openHandMadeList(host, first, last, [&](labels::Wetiqvl& d, Typist& t) {
    auto at = [&d] { return std::pair{d.list().current(), d.cell()}; };
    EXPECT_EQ(at(), std::pair(0, 0));
    ASSERT_TRUE(d.type(d.code, "6"));
    d.key(runtime::Key::Tab);
    EXPECT_EQ(d.description.trimmed(), "ARROZ");
    EXPECT_EQ(at(), std::pair(0, 2));
    EXPECT_EQ(d.focused(), &d.count);
    ASSERT_TRUE(d.type(d.count, "4"));
    d.key(runtime::Key::Enter);
    EXPECT_EQ(d.list().cell(0, 2), db::Value(std::int64_t{4}));
    EXPECT_EQ(at(), std::pair(0, 2));
    d.key(runtime::Key::Tab);
    EXPECT_EQ(at(), std::pair(1, 0));
    EXPECT_EQ(d.focused(), &d.code);
    ASSERT_TRUE(d.type(d.code, "8"));
    d.key(runtime::Key::Enter);
    EXPECT_EQ(d.description.trimmed(), "PRODUCTO NO ENCONTRADO !");
    EXPECT_EQ(at(), std::pair(1, 2));
    d.key(runtime::Key::BackTab);
    EXPECT_EQ(at(), std::pair(1, 0));
    d.key(runtime::Key::BackTab);
    EXPECT_EQ(at(), std::pair(0, 2));
    EXPECT_EQ(t.description(1), "PRODUCTO NO ENCONTRADO !");  // the row left is stored
    d.key(runtime::Key::Esc);
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(LabelDialogs, HandMadeListRowsAndKeys) {
  labelstest::RecordingPrinter printer;
  product(6, "ARROZ");
  runtime::registerScreen("wselprod", [] {
    runtime::ScreenInfo i;
    i.module = "wselprod";
    i.className = "CW_wselprod";
    return std::make_unique<runtime::Screen>(i);
  });
  host.expect("wselprod", [](runtime::Screen& p) {
    EXPECT_EQ(p.param(1), db::Value(std::string("VEN")));
    p.param(0) = std::int64_t{-1};  // a product list was opened and left
  });
  std::int64_t first = 1, last = 1;
  openHandMadeList(host, first, last, [&](labels::Wetiqvl& d, Typist& t) {
    const auto& e = d.list().editing();
    // An accepted count on the last row sends the cursor up.
    t.row(199, "6", "3");
    e.moveRow(0);
    EXPECT_EQ(d.list().current(), 198);
    t.row(10, "6", "");
    e.focusCell(0);
    d.key(runtime::Key::F4);
    e.focusCell(2);
    EXPECT_EQ(std::get<std::int64_t>(d.list().cell(10, 0)), 0);  // stored when the row is left
    e.moveRow(11);
    EXPECT_EQ(std::get<std::int64_t>(d.list().cell(10, 0)), -1);
    EXPECT_EQ(t.description(10), "PRODUCTO NO ENCONTRADO !");
    d.key(runtime::Key::F6);  // reload, staying on the row
    EXPECT_EQ(d.list().current(), 11);
    EXPECT_EQ(std::get<std::int64_t>(d.list().cell(199, 2)), 0);
    t.row(3, "6", "2");
    d.key(runtime::Key::F5);
    EXPECT_EQ(d.list().current(), 0);
    EXPECT_EQ(t.description(3), "");
    t.row(3, "6", "2");
    d.key(runtime::Key::Esc);
  });
  EXPECT_TRUE(printer.recorded.jobs.empty());
  EXPECT_TRUE(dialogs.questions.empty());
}

// A click on the count header sorts the rows, the one being typed included; the list
// then goes to the collection in that order.
TEST_P(LabelDialogs, HandMadeListFollowsTheSortedGrid) {
  labelstest::RecordingPrinter printer;
  labelstest::EnvVar super("ETIQUETASUPER", "gondolas");
  pricedInListOne({{5, "PRODUCTO"}, {6, "PRODUCTO"}, {7, "PRODUCTO"}});
  std::int64_t first = 1, last = 1;
  openHandMadeList(host, first, last, [&](labels::Wetiqvl& d, Typist& t) {
    t.row(0, "6", "3");
    t.row(1, "5", "1");
    t.row(2, "7", "2");  // still in its cells
    auto codes = [&] {
      std::vector<std::int64_t> out;
      for (int r = 0; r < d.list().rowCount(); ++r)
        if (std::get<std::int64_t>(d.list().cell(r, 2)) > 0) out.push_back(std::get<std::int64_t>(d.list().cell(r, 0)));
      return out;
    };
    d.listSorted(d.list(), 2);
    EXPECT_EQ(codes(), (std::vector<std::int64_t>{5, 7, 6}));
    EXPECT_EQ(d.list().current(), 0);
    EXPECT_EQ(d.count.integer(), 0);  // the cells of the row the cursor is on now
    d.listSorted(d.list(), 2);  // descending
    EXPECT_EQ(codes(), (std::vector<std::int64_t>{6, 7, 5}));
    d.key(runtime::Key::F3);
  });
  std::vector<std::string> printed;
  for (const auto& job : printer.recorded.jobs)
    printed.push_back(labels::trim(std::get<labels::print::Text>(job.elements[1]).text));
  EXPECT_EQ(printed, (std::vector<std::string>{"6", "6", "6", "7", "7", "5"}));
}

QUORVEL_ON_BACKENDS(LabelDialogs);

}  // namespace
