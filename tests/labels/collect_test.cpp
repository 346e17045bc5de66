// The three label collectors on both backends: which products and lists give rows, the
// price taken, the unit price, the copies, the growth of the table, cancelling, and what
// each tells when it finds nothing.
#include "labels/collect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "labels/values.h"
#include "tests/labels/fixture.h"

namespace {

struct Got {
  std::int64_t product;
  std::string date;  // ISO
  std::string symbol;
  std::string price;
  std::string copies;
  friend bool operator==(const Got&, const Got&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Got& g) {
    return o << "{" << g.product << ", " << g.date << ", '" << g.symbol << "', " << g.price << ", " << g.copies << "}";
  }
};

std::string plain(const db::Decimal& d) { return frame::plainNumber(d); }

std::vector<Got> rows(const labels::LabelTable& t) {
  std::vector<Got> out;
  for (int r = 1; r <= t.rows; ++r) {
    const auto& a = *t.table;
    out.push_back({labels::numberOf(a.get(r, 1)).truncated(), a.get(r, 4).date().toIso(),
                   labels::trim(labels::textOf(a.get(r, 5))), plain(labels::numberOf(a.get(r, 6))),
                   plain(labels::numberOf(a.get(r, 7)))});
  }
  return out;
}

class Collectors : public labelstest::LabelsTest {
 protected:
  void prepare() override {
    LabelsTest::prepare();
    currency(1, "$");
    currency(2, "U$S");
    for (int l : {1, 2, 3, 4, 5}) list(l, " ", l == 2 ? 2 : 1);
    list(6, "C");
    list(7, " ", 9);  // a currency without a MONEDA row
    family(1);
    subfamily(1, 1);
    subfamily(1, 2, "N");
  }
  labels::LabelTable byDate(const char* date, labels::FamilyRange range = {}) {
    labels::CancelFlag cancel;
    return labels::collectByDate(*db::Date::parseIso(date), range, cancel);
  }
  labels::LabelTable byDocument(const char* mode, const char* date, std::int64_t number = 10,
                                std::int64_t first = 1, std::int64_t last = 99) {
    labels::CancelFlag cancel;
    return labels::collectByDocument("TMOV", number, mode, *db::Date::parseIso(date), first, last, cancel);
  }
  labelstest::RecordingPrinter printer;
};

TEST_P(Collectors, ByDateTakesThePricesThatStartOnTheDate) {
  product(1, "BBB");  // list 3 on the date, list 5 a week before
  held(3, 1);
  held(5, 1);
  price(3, 1, "2024-03-15", "50");
  price(5, 1, "2024-03-08", "60");
  product(2, "AAA");  // lists 1, 2 and 4 on the date; 12 units for 120 in list 4
  held(1, 2, "0");
  held(2, 2, "1", "-8");  // labelled all the same here
  held(4, 2, "12");
  price(1, 2, "2024-03-15", "33.3333");
  price(2, 2, "2024-03-15", "7");
  price(4, 2, "2024-03-15", "120");
  product(3, "CCC", 1, 2);  // a subfamily that does not sell
  held(1, 3);
  price(1, 3, "2024-03-15", "9");
  product(4, "DDD");  // a purchase list, a price without its list row, a list without currency
  held(6, 4);
  price(6, 4, "2024-03-15", "9");
  price(1, 4, "2024-03-15", "9");
  held(7, 4, "4");
  price(7, 4, "2024-03-15", "10");

  EXPECT_EQ(rows(byDate("2024-03-15")),
            (std::vector<Got>{{2, "2024-03-15", "$", "33.3333", "1"},
                              {2, "2024-03-15", "U$S", "7", "1"},
                              {2, "2024-03-15", "$", "10", "1"},
                              {1, "2024-03-15", "$", "50", "1"},
                              {4, "2024-03-15", "", "2.5", "1"}}));
  EXPECT_EQ(runtime::statusBar().message(), "Preparando Producto : DDD");
  EXPECT_TRUE(rows(byDate("2024-03-15", {1, 99, 9, 1, 1, 999})).empty());  // families 9 to 1
  EXPECT_TRUE(rows(byDate("2024-03-16")).empty());
}

// Each bound of the list, family and subfamily ranges keeps its rows in and the rest out,
// in the walk's order; a subfamily whose family has no row gives nothing.
TEST_P(Collectors, ByDateKeepsToTheRangesOfListsFamiliesAndSubfamilies) {
  family(2);
  family(3);
  subfamily(2, 1);
  subfamily(2, 2);
  subfamily(2, 5);
  subfamily(3, 5);
  subfamily(4, 1);
  const struct {
    std::int64_t code;
    int family, subfamily;
    const char* description;
  } products[] = {{10, 1, 1, "ZZ"}, {20, 2, 1, "MM"}, {22, 2, 2, "NN"}, {21, 2, 5, "AA"}, {30, 3, 5, "BB"},
                  {40, 4, 1, "CC"}};
  for (const auto& p : products) {
    product(p.code, p.description, p.family, p.subfamily);
    for (int l : {1, 3, 5}) {
      held(l, p.code);
      price(l, p.code, "2024-03-15", std::to_string(l));  // the price tells the list
    }
  }
  using Labels = std::vector<std::pair<std::int64_t, std::string>>;
  const struct {
    const char* name;
    labels::FamilyRange range;
    Labels labels;
  } cases[] = {
      {"Everything", {}, {{10, "1"}, {10, "3"}, {10, "5"}, {20, "1"}, {20, "3"}, {20, "5"}, {22, "1"},
                          {22, "3"}, {22, "5"}, {21, "1"}, {21, "3"}, {21, "5"}, {30, "1"}, {30, "3"},
                          {30, "5"}}},
      {"ListsTwoToFour", {2, 4, 1, 999, 1, 999}, {{10, "3"}, {20, "3"}, {22, "3"}, {21, "3"}, {30, "3"}}},
      {"ListsThreeToFive", {3, 5, 1, 1, 1, 999}, {{10, "3"}, {10, "5"}}},
      {"FamilyTwo", {1, 1, 2, 2, 1, 999}, {{20, "1"}, {22, "1"}, {21, "1"}}},
      {"SubfamilyFiveOfFamiliesTwoAndThree", {1, 1, 2, 3, 5, 5}, {{21, "1"}, {30, "1"}}},
      {"SubfamilyOne", {5, 99, 1, 999, 1, 1}, {{10, "5"}, {20, "5"}}},
      {"SubfamiliesTwoToFive", {5, 99, 2, 2, 2, 5}, {{22, "5"}, {21, "5"}}},
      {"AFamilyWithoutItsRow", {1, 99, 4, 4, 1, 999}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Labels got;
    for (const auto& r : rows(byDate("2024-03-15", c.range))) got.emplace_back(r.product, r.price);
    EXPECT_EQ(got, c.labels);
  }
}

TEST_P(Collectors, ByDatePrintsAfterTheBoxOrSaysNothingChanged) {
  labelstest::EnvVar super("ETIQUETASUPER", "gondolas");
  // 230 prices: the table grows past its 200 rows.
  for (int p = 1; p <= 230; ++p) {
    product(1000 + p, "PRODUCTO " + std::to_string(1000 + p));
    held(1, 1000 + p);
    price(1, 1000 + p, "2024-03-15", "10");
  }
  labels::petiqvf(db::Date(2024, 3, 15), 1, 99, 1, 999, 1, 999, "ETIG");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{labels::kPrinterReady});
  EXPECT_EQ(printer.recorded.jobs.size(), 230u);
  EXPECT_EQ(runtime::statusBar().message(), "");

  dialogs.clear();
  printer.recorded.jobs.clear();
  labels::petiqvf(db::Date(2024, 3, 16), 1, 99, 1, 999, 1, 999, "ETIG");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{labels::kNoPriceChanges});
  EXPECT_TRUE(printer.recorded.jobs.empty());

  // Esc and Yes after the fifth row: those five are printed after the box.
  dialogs.clear();
  dialogs.escAt(dialogs.escPolls + 9);  // polled after each row and between products
  dialogs.answer(true);
  labels::petiqvf(db::Date(2024, 3, 15), 1, 99, 1, 999, 1, 999, "ETIG");
  EXPECT_EQ(dialogs.questions, std::vector<std::string>{"¿Cancela el programa? (S/N)"});
  EXPECT_EQ(printer.recorded.jobs.size(), 5u);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{labels::kPrinterReady});

  // To a file: the run ends naming it, after the progress is gone.
  labelstest::EnvVar file("ETIQUETASUPER", "/tmp/gondolas.pdf");
  dialogs.clear();
  labels::petiqvf(db::Date(2024, 3, 15), 1, 99, 1, 999, 1, 999, "ETIG");
  EXPECT_EQ(runtime::statusBar().message(), "230 etiquetas escritas en /tmp/gondolas.pdf");
}

TEST_P(Collectors, ByDocumentTakesThePriceInForce) {
  product(1, "YERBA");
  held(1, 1, "6");
  held(2, 1);
  price(1, 1, "2024-03-01", "60");
  price(1, 1, "2024-03-10", "90");
  price(1, 1, "2024-03-20", "120");
  price(2, 1, "2024-03-16", "5");  // only after the date in list 2
  product(2, "AZUCAR");
  held(1, 2, "1", "-8");  // not from list 1
  held(3, 2, "0");
  price(3, 2, "2024-01-01", "40");
  price(1, 2, "2024-01-01", "40");
  line("TMOV", 10, 1, 1, "3");
  line("TMOV", 10, 2, 2, "2.5");
  line("TMOV", 10, 3, 1, "0.5");
  line("TMOV", 10, 4, 1, "0");
  line("TMOV", 10, 5, 2, "-1");
  line("TMOV", 10, 6, 99, "1");  // no such product: read, and no price
  line("TING", 10, 1, 1, "1");

  EXPECT_EQ(rows(byDocument("D", "2024-03-15")),
            (std::vector<Got>{{1, "2024-03-10", "$", "15", "3"},
                              {2, "2024-01-01", "$", "40", "2.5"},
                              {1, "2024-03-10", "$", "15", "0.5"}}));
  EXPECT_EQ(rows(byDocument("U", "2024-03-15")),
            (std::vector<Got>{{1, "2024-03-10", "$", "15", "1"},
                              {2, "2024-01-01", "$", "40", "1"},
                              {1, "2024-03-10", "$", "15", "1"},
                              {1, "2024-03-10", "$", "15", "1"},
                              {2, "2024-01-01", "$", "40", "1"}}));
  // From the 16th list 2 has a price too, after list 1.
  EXPECT_EQ(rows(byDocument("D", "2024-03-16", 10, 1, 2)),
            (std::vector<Got>{{1, "2024-03-10", "$", "15", "3"},
                              {1, "2024-03-16", "U$S", "5", "3"},
                              {1, "2024-03-10", "$", "15", "0.5"},
                              {1, "2024-03-16", "U$S", "5", "0.5"}}));
  EXPECT_TRUE(rows(byDocument("D", "2023-12-31")).empty());

  labelstest::EnvVar super("ETIQUETASUPER", "gondolas");
  labels::petiqvt("TMOV   ", 11, "D", db::Date(2024, 3, 15), 1, 99, "ETIG");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{labels::kNoDocument});
  dialogs.clear();
  labels::petiqvt("TMOV   ", 10, "D", db::Date(2024, 3, 15), 1, 99, "ETIG");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{labels::kPrinterReady});
  EXPECT_EQ(printer.recorded.jobs.size(), 5u);  // 3, 2 and none of 0.5
}

// The cancel prompt runs once for each price after the date, after each list that holds
// the product and after each list and line: Esc and Yes at each of them keeps the labels
// made before it.
TEST_P(Collectors, ByDocumentStopsAtTheCancelPromptItWasAnsweredAt) {
  product(1, "YERBA");
  held(1, 1);
  held(2, 1);
  price(1, 1, "2024-03-01", "10");
  price(1, 1, "2024-03-20", "11");  // two prices after the date in list 1
  price(1, 1, "2024-03-25", "12");
  price(2, 1, "2024-03-05", "20");
  line("TMOV", 10, 1, 1, "1");
  line("TMOV", 10, 2, 1, "1");
  // Each line: prompts 1 and 2 for the later prices, list 1's label, 3 after list 1 held,
  // 4 after list 1, list 2's label, 5 and 6 likewise, 7 to 10 after the lists 3, 4, 5 and 7
  // that do not hold it, 11 after the line.
  const struct {
    int prompt;  // the prompt Esc waits at, 0 for none
    std::vector<std::string> prices;
  } cases[] = {
      {1, {}}, {2, {}}, {3, {"10"}}, {4, {"10"}}, {5, {"10", "20"}}, {7, {"10", "20"}}, {11, {"10", "20"}},
      {12, {"10", "20"}}, {14, {"10", "20", "10"}}, {0, {"10", "20", "10", "20"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    dialogs.clear();
    if (c.prompt) {
      dialogs.escAt(dialogs.escPolls + c.prompt);
      dialogs.answer(true);
    }
    std::vector<std::string> got;
    for (const auto& r : rows(byDocument("D", "2024-03-15"))) got.push_back(r.price);
    EXPECT_EQ(got, c.prices);
  }
}

TEST_P(Collectors, ByListPricesEachEntryWithoutThePrinterBox) {
  labelstest::EnvVar super("ETIQUETASUPER", "gondolas");
  product(1, "A");
  product(2, "B");
  product(3, "SOLO DESPUES");
  for (int p : {1, 2, 3}) held(1, p);
  price(1, 1, "2024-03-01", "10");
  price(1, 2, "2024-03-01", "20");
  price(1, 3, "2024-04-01", "30");
  auto entries = [](std::initializer_list<std::pair<int, int>> list) {
    auto a = frame::xarray(200, 2);
    int r = 0;
    for (auto [code, copies] : list) frame::xassign(*a, ++r, {code, copies});
    return a;
  };
  labels::CancelFlag cancel;
  auto list = entries({{1, 2}, {77, 1}, {2, 1}, {3, 4}, {1, 3}});
  EXPECT_EQ(rows(labels::collectByList(*list, 5, db::Date(2024, 3, 15), 1, 1, cancel)),
            (std::vector<Got>{{1, "2024-03-01", "$", "10", "2"},
                              {2, "2024-03-01", "$", "20", "1"},
                              {1, "2024-03-01", "$", "10", "3"}}));
  labels::petiqvl(*list, 5, db::Date(2024, 3, 15), 1, 1, "ETIG");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(printer.recorded.jobs.size(), 6u);

  auto none = entries({{77, 1}, {3, 1}});
  labels::petiqvl(*none, 2, db::Date(2024, 3, 15), 1, 1, "ETIG");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{labels::kNoProducts});
}

// A read that fails is told once by the status check, and the run ends there: no printer
// box, no labels, and no claim that there was nothing to find.
TEST_P(Collectors, AFailedReadEndsTheRunWithoutSayingNothingWasFound) {
  labelstest::EnvVar super("ETIQUETASUPER", "gondolas");
  for (int p = 1; p <= 3; ++p) {
    product(p, "PRODUCTO " + std::to_string(p));
    held(1, p);
    price(1, p, "2024-03-15", "10");
    line("TMOV", 10, p, p, "1");
  }
  auto handMade = frame::xarray(200, 2);
  for (int r = 1; r <= 3; ++r) frame::xassign(*handMade, r, {r, 1});
  struct Case {
    const char* name;
    std::string missing;
    std::function<void()> run;
  };
  const std::vector<Case> cases{
      {"por fecha", "MONEDA", [] { labels::petiqvf(db::Date(2024, 3, 15), 1, 99, 1, 999, 1, 999, "ETIG"); }},
      {"por documento", "MONEDA", [] { labels::petiqvt("TMOV", 10, "D", db::Date(2024, 3, 15), 1, 99, "ETIG"); }},
      {"por lista", "FECHAP", [&] { labels::petiqvl(*handMade, 3, db::Date(2024, 3, 15), 1, 1, "ETIG"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    db().reporter().errors.clear();
    printer.recorded.jobs.clear();
    db().exec("ALTER TABLE " + c.missing + " RENAME TO FUERA");
    c.run();
    db().exec("ALTER TABLE FUERA RENAME TO " + c.missing);
    EXPECT_EQ(db().reporter().errors.size(), 1u);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
    EXPECT_TRUE(printer.recorded.jobs.empty());
    EXPECT_EQ(runtime::statusBar().message(), "");
  }
}

QUORVEL_ON_BACKENDS(Collectors);

}  // namespace
