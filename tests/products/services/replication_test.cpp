// The weight replication to the sibling products of a master, called by name with the
// product screen's values.
#include <thread>

#include "products/services/services.h"
#include "tests/products/services/fixture.h"

namespace productstest {
namespace {

// The product on the screen, as its fields hold it.
struct Shown {
  std::int64_t code = 1;
  db::Decimal master = 5;
  std::int64_t subfamily = 1, size = 0, variant = 0, colour = 0, origin = 0, partida = 0;
  db::Decimal factor = db::Decimal::fromUnits(1000, 3);
  db::Decimal weight = db::Decimal::fromUnits(100000, 4);
  std::string filter = "NNNNNNN";
  std::int64_t map = 0;
};

class Replication : public ServicesTest {
 protected:
  void prepare() override {
    ServicesTest::prepare();
    db().exec("INSERT INTO MASTER (MastCod, MastDes, Cod_famili, ProdGrupCo) VALUES (5, 'REMERA', 1, 1)");
    db().exec("INSERT INTO MASTSF (MastCod, SFamCod) VALUES (5, 1), (5, 2)");
  }
  void replicate(Shown s) {
    const Shown before = s;
    ASSERT_TRUE(runtime::call("preplpeso", {&s.code, &s.master, &s.subfamily, &s.size, &s.variant, &s.colour,
                                            &s.origin, &s.partida, &s.factor, &s.weight, &s.filter, &s.map}));
    EXPECT_EQ(s.weight, before.weight);
    EXPECT_EQ(s.filter, before.filter);
  }
  void map(int code, const char* type) {
    db().exec("INSERT INTO MAPA (MapaCod, MapaDes, MapaTipo) VALUES (" + std::to_string(code) + ", 'MAPA', '" +
              type + "')");
  }
  void pair(const char* table, int map, int origin, int destination, const char* pct) {
    const std::string t = table;
    const char* cols = t == "MAPTAL" ? "TalleNro1, TalleNro2, TallePct"
                       : t == "MAPVAR" ? "VariNro1, VariNro2, VariPct"
                                       : "ColrCod1, ColrCod2, ColrPct";
    db().exec("INSERT INTO " + t + " (MapaCod, " + cols + ") VALUES (" + std::to_string(map) + ", " +
              std::to_string(origin) + ", " + std::to_string(destination) + ", " + pct + ")");
  }
};

// The worked example: map 7 of type "E", 80 % for size 38 and 100 % for size 40, the
// product of size 38 and weight 10. The product itself is never written.
TEST_P(Replication, SiblingsTakeTheWeightScaledBySize) {
  map(7, "E");
  pair("MAPTAL", 7, 38, 1, "80");
  pair("MAPTAL", 7, 40, 1, "100");
  product(1, 5, 1, 38, 0, 0, "3");
  product(2, 5, 1, 40);
  product(3, 5, 2, 38);
  product(4, 5, 1, 0);
  product(5, 5, 2, 44);
  replicate({.size = 38, .map = 7});
  EXPECT_EQ(weightOf(1), "3.0000/0");
  EXPECT_EQ(weightOf(2), "12.5000/7");
  EXPECT_EQ(weightOf(3), "10.0000/7");
  EXPECT_EQ(weightOf(4), "12.5000/7");
  EXPECT_EQ(weightOf(5), "12.5000/7");
  EXPECT_FALSE(conn().inTransaction());
}

// Exact decimals, rounded once to four places; a percentage of 0 counts as 100, on either
// side; a row leading to -8 is not used; a map of type "I", or none, copies the weight.
TEST_P(Replication, ScalingIsExactAndRoundedOnceAndZeroCountsAsAHundred) {
  map(7, "E");
  pair("MAPTAL", 7, 1, 1, "30");
  pair("MAPTAL", 7, 2, 1, "100");
  pair("MAPVAR", 7, 1, 1, "30");
  pair("MAPVAR", 7, 2, 1, "100");
  pair("MAPCOL", 7, 1, 1, "0");
  pair("MAPCOL", 7, 2, 1, "50");
  pair("MAPTAL", 7, 3, -8, "10");
  map(8, "I");
  pair("MAPTAL", 8, 1, 1, "30");
  product(1, 5, 1, 1, 1, 1);
  product(2, 5, 1, 2, 2, 0);
  product(3, 5, 1, 2, 2, 2);
  product(4, 5, 1, 3, 1, 0);
  const db::Decimal one = db::Decimal::fromUnits(10000, 4);
  const struct {
    std::int64_t map;
    const char* sibling2;
    const char* sibling3;
    const char* sibling4;
  } cases[] = {
      {7, "11.1111/7", "5.5556/7", "3.3333/7"},  // 1 × 100/30 × 100/30 (× 50/100 with colour 2)
      {8, "1.0000/8", "1.0000/8", "1.0000/8"},
      {0, "1.0000/0", "1.0000/0", "1.0000/0"},
      {9, "11.1110/9", "11.1110/9", "3.3333/9"},  // no MAPA row: the product's at 100
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    if (c.map == 9) {
      db().exec("INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2, TallePct) VALUES (9, 2, 1, 1000)");
      db().exec("INSERT INTO MAPVAR (MapaCod, VariNro1, VariNro2, VariPct) VALUES (9, 2, 1, 111.11), (9, 1, 1, 333.33)");
      db().exec("INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2, TallePct) VALUES (9, 3, 1, 100)");
    }
    replicate({.size = 1, .variant = 1, .colour = 1, .weight = one, .map = c.map});
    EXPECT_EQ(weightOf(2), c.sibling2);
    EXPECT_EQ(weightOf(3), c.sibling3);
    EXPECT_EQ(weightOf(4), c.sibling4);
  }
}

TEST(ScaledWeight, OneRoundingOfTheExactQuotient) {
  using products::Percentages;
  using products::scaledWeight;
  const auto d = [](const char* t) { return *db::Decimal::parse(t); };
  EXPECT_EQ(scaledWeight(d("1"), {d("30"), d("30"), 100}, {100, 100, 100}).toString(), "11.1111");
  // Step by step at four places this would be 3.3333 × 100/30 = 11.1110.
  EXPECT_EQ(scaledWeight(d("2"), {d("30"), d("30"), 100}, {100, 100, 100}).toString(), "22.2222");
  EXPECT_EQ(scaledWeight(d("0.00005"), {100, 100, 100}, {100, 100, 100}).toString(), "0.0001");
  EXPECT_EQ(scaledWeight(d("-1"), {d("30"), 100, 100}, {d("10"), 100, 100}).toString(), "-0.3333");
  // Too heavy for any weight: kept past ProdPeso's twelve digits, so that its store is refused.
  EXPECT_GT(scaledWeight(d("99999999.9999"), {d("0.01"), d("0.01"), 100}, {d("99999.99"), d("99999.99"), 100}),
            *db::Decimal::parse("99999999.9999"));
}

// The filter: "SubFamilia" keeps the walk in the product's subfamily; ticked attributes
// must agree; products of another master, family or group are never reached.
TEST_P(Replication, TheFilterAndTheMastersFamilyAndGroupChooseTheSiblings) {
  product(1, 5, 1, 38, 0, 2);
  update(1, "OrigNro = 3, PartiCod = 4");
  product(2, 5, 1, 38, 0, 2);  // agrees on everything
  update(2, "OrigNro = 3, PartiCod = 4");
  product(3, 5, 1, 40, 0, 2);  // another size
  product(4, 5, 2, 38, 0, 2);  // another subfamily
  product(5, 5, 1, 38, 0, 9);  // another colour
  product(6, 6, 1, 38, 0, 2);  // another master
  product(7, 5, 1, 38, 0, 2);
  update(7, "Cod_famili = 2");
  product(8, 5, 1, 38, 0, 2);
  update(8, "ProdGrupCo = 2");
  product(9, 5, 1, 38, 0, 2);
  update(9, "ProdFactor = 2");
  const struct {
    const char* filter;
    std::vector<std::int64_t> reached;
  } cases[] = {
      {"NNNNNNN", {2, 3, 4, 5, 9}}, {"SNNNNNN", {2, 3, 5, 9}}, {"NSNSNNN", {2, 4, 9}},
      {"NNNNSSN", {2}},             {"NNNNNNS", {2, 3, 4, 5}},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    const std::string weight = std::to_string(++round) + ".0000/0";
    replicate({.size = 38, .colour = 2, .origin = 3, .partida = 4,
               .weight = db::Decimal(round), .filter = c.filter});
    for (std::int64_t p = 2; p <= 9; ++p) {
      const bool reached = std::find(c.reached.begin(), c.reached.end(), p) != c.reached.end();
      EXPECT_EQ(weightOf(p) == weight, reached) << p << " " << weightOf(p);
    }
  }
  EXPECT_EQ(weightOf(1), "0.0000/0");
}

// Products without a master share master 0: a product of none replicates nothing, even
// when a master 0 is on file, and commits nothing.
TEST_P(Replication, AProductWithoutAMasterReplicatesNothing) {
  db().exec("INSERT INTO MASTER (MastCod, Cod_famili, ProdGrupCo) VALUES (0, 1, 1)");
  db().exec("INSERT INTO MASTSF (MastCod, SFamCod) VALUES (0, 1)");
  product(1, 0, 1);
  product(2, 0, 1, 0, 0, 0, "4");
  auto& pending = conn().declare({"TEST", "PENDING"}, db::Sql("UPDATE PRODUC SET Des_prod = 'X' WHERE Cod_prod = 1"),
                                 db::Write::Yes, {});
  ASSERT_TRUE(pending.execute().ok());
  replicate({.master = 0, .weight = 9});
  EXPECT_EQ(weightOf(2), "4.0000/0");
  EXPECT_TRUE(conn().inTransaction());
}

class LockedSibling : public Replication {
 protected:
  void prepare() override {
    Replication::prepare();
    product(1, 5, 1);
    product(2, 5, 1);
    product(3, 5, 1);
    other_ = db().second();
    hold(*other_, "SELECT Cod_prod FROM PRODUC WHERE Cod_prod = 2");
  }
  void TearDown() override {
    other_.reset();
    Replication::TearDown();
  }
  const std::string question_ = "PRODUC   reservado por otro. ¿Reintenta? (S/N)";
  std::unique_ptr<db::Connection> other_;
};

// A sibling locked elsewhere: the user is asked, and Yes waits for it once it is free.
TEST_P(LockedSibling, IsWaitedForWhileTheUserSaysSo) {
  int asked = 0;
  dialogs.onAsk = [&](std::string_view) {
    if (++asked == 2) {
      EXPECT_TRUE(other_->commit().ok());
    }
  };
  dialogs.answers({true, true});
  replicate({.weight = 6});
  EXPECT_EQ(dialogs.questions, (std::vector<std::string>{question_, question_}));
  for (std::int64_t p : {2, 3}) EXPECT_EQ(weightOf(p), "6.0000/0") << p;
}

// The other workstation holds that sibling's row alone.
class LockedSiblingRow : public LockedSibling {};

// No: that sibling keeps its weight, the others take theirs, and the run is committed.
TEST_P(LockedSiblingRow, NoPassesOverItAndTheOthersAreCommitted) {
  dialogs.answer(false);
  replicate({.weight = 6});
  EXPECT_EQ(dialogs.questions, std::vector<std::string>{question_});
  EXPECT_TRUE(other_->commit().ok());
  EXPECT_EQ(weightOf(2, other_.get()), "0.0000/0");
  EXPECT_EQ(weightOf(3, other_.get()), "6.0000/0");
}

QUORVEL_ON_BACKENDS(Replication);
QUORVEL_ON_BACKENDS(LockedSibling);
QUORVEL_ON_POSTGRES(LockedSiblingRow);

}  // namespace
}  // namespace productstest
