// The copy of a line's items from another subfamily and the default lines of a policy: what
// each writes, column by column, what it leaves, its cancel and its commit.
#include "commercial/policies.h"
#include "tests/commercial/policyfixture.h"

namespace policytest {
namespace {

constexpr const char* kCancel = "¿Cancela el programa? (S/N)";

class Copy : public PolicyTest {
 protected:
  void prepare() override {
    PolicyTest::prepare();
    // Policy 4: the line 1/5/9 with profile 30, and the source 5/3 in both currencies. Each
    // rate of each item has a value of its own, so that no column can stand for another.
    line(4, 1, 5, 9);
    item(4, 1, 5, 9, {30, "", "5.000", "5.500", "5.25", "5.75"});
    line(4, 1, 5, 3);
    item(4, 1, 5, 3, {30, "S", "2.000", "2.125", "1.50", "1.75"});
    item(4, 1, 5, 3, {60, "N", "3.250", "4.375", "2.25", "2.50"});
    item(4, 1, 5, 3, {90, "", "6.500", "7.625", "3.10", "3.20"});
    item(4, 2, 5, 3, {120, "S", "1.000", "1.001", "0.01", "0.02"});
    item(5, 1, 5, 3, {45, "S", "9.000", "9.001", "9.01", "9.02"});
  }
};

TEST_P(Copy, AddsTheSourcesItemsOfThatCurrencyAndKeepsWhatTheLineHasAndCommits) {
  auto other = db().second();
  // A write of the caller's, pending on the connection, is committed with the copy.
  db().exec("INSERT INTO POLITI (PoliCod, PoliDes, PoliStatus) VALUES (4, 'PENDIENTE', 0)");
  commercial::pcopiarp(4, 1, 5, 3, 5, 9);
  const std::vector<Item> expected = {
      {30, "", "5.000", "5.500", "5.25", "5.75"},
      {60, "N", "3.250", "4.375", "2.25", "2.50"},
      {90, "", "6.500", "7.625", "3.10", "3.20"},
  };
  EXPECT_EQ(items(4, 1, 5, 9, other.get()), expected);
  EXPECT_EQ(countOn(*other, "POLITI"), 1);
  EXPECT_TRUE(items(4, 2, 5, 9).empty());
  EXPECT_EQ(items(4, 1, 5, 3).size(), 3u);  // the source is left as it is
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Copy, CalledByNameWithASourceWithoutItemsCopiesNothingAndStillCommits) {
  auto other = db().second();
  line(4, 1, 5, 4);
  std::int64_t p = 4, c = 1, ff = 7, fs = 7, tf = 5, ts = 4;
  ASSERT_TRUE(runtime::call("pcopiarp", {&p, &c, &ff, &fs, &tf, &ts}));
  EXPECT_TRUE(items(4, 1, 5, 4).empty());
  EXPECT_EQ(countOn(*other, "POLMSF", "SFamCod = 4"), 1);
  EXPECT_EQ((std::vector<std::int64_t>{p, c, ff, fs, tf, ts}), (std::vector<std::int64_t>{4, 1, 7, 7, 5, 4}));
}

TEST_P(Copy, EscBetweenItemsAnsweredYesKeepsWhatWasCopiedAndCommitsIt) {
  struct Case {
    const char* name;
    bool yes;
    std::vector<std::int64_t> copied;
  } cases[] = {{"Yes", true, {30}}, {"No", false, {30, 60, 90}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM POLITE WHERE SFamCod = 8");
    db().exec("DELETE FROM POLMSF WHERE SFamCod = 8");
    line(4, 1, 5, 8);
    (void)conn().commit();
    dialogs.clear();
    dialogs.escAt(dialogs.escPolls + 1);
    dialogs.answer(c.yes);
    commercial::pcopiarp(4, 1, 5, 3, 5, 8);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kCancel});
    auto other = db().second();
    std::vector<std::int64_t> profiles;
    for (const auto& i : items(4, 1, 5, 8, other.get())) profiles.push_back(i.profile);
    EXPECT_EQ(profiles, c.copied);
  }
}

QUORVEL_ON_BACKENDS(Copy);

class Generation : public PolicyTest {
 protected:
  void prepare() override {
    PolicyTest::prepare();
    subfamily(1, 1, "VENDE");
    subfamily(1, 2, "NO VENDE", "N");
    subfamily(2, 1, "EN BLANCO", " ");
    subfamily(3, 4, "VENDE TAMBIEN");
    subfamily(3, 2, "VENDE PRIMERO");
    policy(7, "GENERADA");
    // 1/1/1 has a profile-999 item of its own, 1/3/4 another profile only.
    line(7, 1, 1, 1);
    item(7, 1, 1, 1, {999, "N", "1.111", "2.222", "3.33", "4.44"});
    line(7, 1, 3, 4);
    item(7, 1, 3, 4, {30, "S", "0.500", "0.750", "0.10", "0.20"});
  }
  static Item suggested() { return {999, "S", "0.000", "0.000", "0.00", "0.00"}; }
};

TEST_P(Generation, GivesEverySellingSubfamilyALineInBothCurrenciesOnceAndCommits) {
  auto other = db().second();
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    commercial::ppolidef(7);
    EXPECT_EQ(lines(7, other.get()), (std::vector<Line>{{1, 1, 1}, {1, 3, 2}, {1, 3, 4}, {2, 1, 1}, {2, 3, 2}, {2, 3, 4}}));
    EXPECT_EQ(items(7, 1, 1, 1, other.get()), (std::vector<Item>{{999, "N", "1.111", "2.222", "3.33", "4.44"}}));
    EXPECT_EQ(items(7, 1, 3, 4, other.get()),
              (std::vector<Item>{{30, "S", "0.500", "0.750", "0.10", "0.20"}, suggested()}));
    for (auto [c, f, s] : {std::tuple{1, 3, 2}, {2, 1, 1}, {2, 3, 2}, {2, 3, 4}})
      EXPECT_EQ(items(7, c, f, s, other.get()), std::vector<Item>{suggested()}) << c << f << s;
    EXPECT_EQ(countOn(*other, "POLITE"), 7);
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Generation, ACodeOfZeroOrLessWritesNothingButCommits) {
  for (std::int64_t code : {0, -3}) {
    SCOPED_TRACE(code);
    auto other = db().second();
    db().exec("INSERT INTO POLITI (PoliCod, PoliDes, PoliStatus) VALUES (" + n(code) + ", 'PENDIENTE', 0)");
    ASSERT_TRUE(runtime::call("ppolidef", {&code}));
    EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = " + n(code)), 1);
    EXPECT_EQ(countOn(*other, "POLMSF", "PoliCod <> 7"), 0);
    EXPECT_EQ(countOn(*other, "POLITE", "PoliCod <> 7"), 0);
  }
}

TEST_P(Generation, EscBetweenSubfamiliesAnsweredYesKeepsTheFirstInBothCurrencies) {
  dialogs.escAt(1);
  dialogs.answer(true);
  commercial::ppolidef(9);
  EXPECT_EQ(dialogs.questions, std::vector<std::string>{kCancel});
  auto other = db().second();
  EXPECT_EQ(lines(9, other.get()), (std::vector<Line>{{1, 1, 1}, {2, 1, 1}}));
  EXPECT_EQ(countOn(*other, "POLITE", "PoliCod = 9"), 2);
}

// A line that could not be written gets no item: none outlives a line that is not there.
TEST_P(Generation, NoItemIsWrittenUnderALineThatCouldNotBeWritten) {
  db().exec("DROP TABLE POLMSF");
  commercial::ppolidef(9);
  EXPECT_FALSE(db().reporter().errors.empty());  // the missing table is told
  EXPECT_EQ(count("POLITE", "PoliCod = 9"), 0);
}

QUORVEL_ON_BACKENDS(Generation);

}  // namespace
}  // namespace policytest
