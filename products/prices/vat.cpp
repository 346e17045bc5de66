// VAT-inclusive entry and rounding to a currency's list-price unit.
#include "finance/taxes/rates.h"
#include "products/prices/common.h"
#include "products/prices/prices.h"

namespace products::prices {

void pcalciva(db::Decimal& price, std::int64_t vatCode, const db::Date& date) {
  const db::Decimal rate = finance::taxes::rateInForce(vatCode, date);
  const db::Decimal amount = price.isNegative() ? -price : price;
  // As FECHAP.Precio_lis holds it: four decimals.
  price = (amount * db::Decimal(100)).dividedBy(db::Decimal(100) + rate, 4);
}

db::Decimal proundlp(const db::Decimal& amount, std::int64_t currency) {
  if (amount.isZero() || currency == 0) return db::Decimal::fromUnits(0, 2);
  db::Decimal unit = 0;
  auto& s = declare("PROUNDLP", "P07932", "SELECT ListaPreRe FROM MONEDA WHERE Cod_moneda = ?",
                    {{db::integer(2)}, {db::decimal(6, 3)}});
  s.set(1, currency);
  if (s.firstOnly().ok()) {
    unit = s.decimal(1);
  }
  if (unit.isZero()) unit = db::Decimal::fromUnits(1, 2);
  // The unit's digits from the tens down to the thousandths; the first 1 or 5 decides.
  std::int64_t digits = unit.rescaled(3).units();
  if (digits < 0) digits = -digits;
  db::Decimal step = db::Decimal::fromUnits(1, 4);
  bool half = false;
  for (int place = 4; place >= 0; --place) {  // 10^place thousandths: tens .. thousandths
    std::int64_t power = 1;
    for (int i = 0; i < place; ++i) power *= 10;
    const std::int64_t digit = (digits / power) % 10;
    if (digit == 1) {
      step = db::Decimal::fromUnits(power, 3);
      break;
    }
    if (digit == 5) {
      step = db::Decimal::fromUnits(power, 4);
      half = true;
      break;
    }
  }
  const db::Decimal magnitude = amount.isNegative() ? -amount : amount;
  std::int64_t n = magnitude.dividedBy(step, 0).units();  // halves upwards
  if (half) {
    const std::int64_t r = n % 100;
    n = r < 25 ? n - r : r < 75 ? n - r + 50 : n - r + 100;
  }
  db::Decimal result = db::Decimal(n) * step;
  return amount.isNegative() ? -result : result;
}

}  // namespace products::prices
