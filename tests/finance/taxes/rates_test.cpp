// The rate in force on a date, as prices and labels read it.
#include "finance/taxes/rates.h"
#include "tests/finance/taxes/fixture.h"

namespace taxestest {
namespace {

class RateInForce : public TaxesTest {
 protected:
  void prepare() override {
    TaxesTest::prepare();
    db().exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (7, 'BASICO'), (8, 'FUTURO')");
    db().exec("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES "
              "(7, '2025-07-01', 23.5, 0, 23.5), (7, '0001-01-01', 10, 0, 10), "
              "(7, '2025-01-01', 22, 0, 21), (8, '2030-01-01', 9, 0, 9)");
  }
};

TEST_P(RateInForce, LatestRowOnOrBeforeTheDateAndZeroWithoutOne) {
  struct Case {
    std::int64_t code;
    db::Date date;
    const char* rate;
  };
  const Case cases[] = {
      {7, db::Date(), "10"},                 // the empty date is a validity date, the oldest
      {7, db::Date(2024, 12, 31), "10"},
      {7, db::Date(2025, 1, 1), "22"},       // IvaPor, not the rate typed (IvaPct2)
      {7, db::Date(2025, 6, 30), "22"},
      {7, db::Date(2025, 7, 1), "23.5"},
      {7, db::Date(2099, 1, 1), "23.5"},
      {8, db::Date(2029, 12, 31), "0"},      // every row after the date
      {9, db::Date(2025, 1, 1), "0"},        // no row at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.date.toIso());
    EXPECT_EQ(finance::taxes::rateInForce(c.code, c.date), dec(c.rate));
  }
  EXPECT_TRUE(db().reporter().errors.empty());
}

TEST_P(RateInForce, ByNameTheSecondDateWinsUnlessEmpty) {
  struct Case {
    db::Date first, second;
    const char* rate;
  };
  const Case cases[] = {
      {db::Date(2025, 7, 2), db::Date(), "23.5"},
      {db::Date(2025, 7, 2), db::Date(2025, 2, 1), "22"},
      {db::Date(), db::Date(), "10"},
  };
  for (const auto& c : cases) {
    std::int64_t code = 7;
    db::Date first = c.first, second = c.second;
    db::Decimal rate = dec("99");
    ASSERT_TRUE(runtime::call("pgetiva", {&code, &first, &second, &rate}));
    EXPECT_EQ(rate, dec(c.rate)) << c.first.toIso() << " " << c.second.toIso();
  }
  std::int64_t none = 9;
  db::Date today = db::Date::today(), empty;
  db::Decimal rate = dec("5");
  runtime::call("pgetiva", {&none, &today, &empty, &rate});
  EXPECT_EQ(rate, db::Decimal(0));  // set to 0 before the read
}

QUORVEL_ON_BACKENDS(RateInForce);

}  // namespace
}  // namespace taxestest
