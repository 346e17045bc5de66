#pragma once
// The rate in force for a VAT code on a date: the rule that prices and labels read the
// rate history by.
#include <cstdint>

#include "db/types.h"
#include "runtime/call.h"

namespace finance::taxes {

// IvaPor of the code's IVAHIS row with the latest validity date on or before the date; the
// empty date 0001-01-01 is a validity date like any other, older than every other. 0 when
// the code has no such row (or the read fails: the status check has shown why).
db::Decimal rateInForce(std::int64_t code, const db::Date& date);

// "pgetiva" (VAT code, date 1, date 2, rate by reference): the rate in force on date 2, or on
// date 1 when date 2 is the empty date. Reads only.
void pgetiva(const runtime::Args& args);

}  // namespace finance::taxes
