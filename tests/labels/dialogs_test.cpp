// The hand-made label list dialog, the price-list range pick list and the product
// description lookup, on both backends.
#include <gtest/gtest.h>

#include "labels/lookups.h"
#include "labels/wetiqvl.h"
#include "screens/picklist/picklist.h"
#include "tests/labels/fixture.h"

namespace {

class LabelDialogs : public labelstest::LabelsTest {};

TEST_P(LabelDialogs, DescriptionLookup) {
  if (!ready()) return;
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
  if (!ready()) return;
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

TEST_P(LabelDialogs, HandMadeListHandsOnTheRowsWithACount) {
  if (!ready()) return;
  labelstest::RecordingPrinter printer;
  labelstest::EnvVar super("ETIQUETASUPER", "gondolas");
  list(1);
  currency(1, "$");
  product(5, "");  // a blank description reads as not found, and is found by the collection
  product(6, "ARROZ");
  for (int p : {5, 6}) {
    held(1, p);
    price(1, p, "2024-01-01", "10");
  }
  db::Date validity(2024, 3, 15);
  std::int64_t first = 3, last = 9;
  std::string layout = "ETIG";
  host.expect("wetiqvl", [&](runtime::Screen& s) {
    auto& d = dynamic_cast<labels::Wetiqvl&>(s);
    Typist t{d};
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
  runtime::call("wetiqvl", {&validity, &first, &last, &layout});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  // 2 + 5 + 1 labels, in grid order.
  ASSERT_EQ(printer.recorded.jobs.size(), 8u);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_P(LabelDialogs, HandMadeListRowsAndKeys) {
  if (!ready()) return;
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
  db::Date validity(2024, 3, 15);
  std::int64_t first = 1, last = 1;
  std::string layout = "ETIG";
  host.expect("wetiqvl", [&](runtime::Screen& s) {
    auto& d = dynamic_cast<labels::Wetiqvl&>(s);
    Typist t{d};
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
  runtime::call("wetiqvl", {&validity, &first, &last, &layout});
  EXPECT_TRUE(printer.recorded.jobs.empty());
  EXPECT_TRUE(dialogs.questions.empty());
}

QUORVEL_ON_BACKENDS(LabelDialogs);

}  // namespace
