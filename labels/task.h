#pragma once
// The label-task procedure (petiq9_2020) with its queue of label tasks (COBOL, TASKLIN),
// the sale value of a product (pvalorvta) and its stock at a date (pstkprodg). No road of
// the program calls them.
#include <chrono>
#include <cstdint>
#include <string>

#include "db/types.h"
#include "frame/library/value.h"

namespace labels {

struct SaleValue {
  db::Decimal unitPrice, cash;          // list-1 unit price without VAT; with VAT, 2 decimals
  std::int64_t instalments = 0;         // in and out
  db::Decimal surcharge, commission;    // in and out, in percent
  db::Decimal instalmentPrice, instalmentValue, promotionalCash;
};
// The sale value of a product today: price list 1, the VAT rate in force today, commercial
// policy 1 in currency 1. The profile values keep what they held when no profile is found.
void pvalorvta(std::int64_t product, const db::Decimal& promotion, SaleValue& value);

struct Stock {
  db::Decimal quantity;
  std::int64_t packages = 0;
  db::Date lastPurchase;
  db::Decimal lastQuantity, lastCostLocal, lastCostDollars;
};
// The stock at a date from the inventory of a date and the movements since; switch "N"
// gives the purchase data only.
void pstkprodg(const db::Date& stockDate, const db::Date& inventoryDate, std::int64_t product,
               Stock& stock, const std::string& stockSwitch);

// The VAT rate in force on a date: the shared rule ("pgetiva") when it is registered, else
// the same read of IVAHIS.
db::Decimal vatRateOn(std::int64_t code, const db::Date& date);

// The alternate code given to a product without one: "20", the code without its last three
// digits in ten, and the EAN-13 check digit; "I" and the digits for codes of 13 digits.
std::string generatedAlternate(std::int64_t product);

// The label-task procedure: mode "D" queues a task, any other prints the product's labels.
// The label count comes back as the procedure left it.
void petiq9_2020(const std::string& mode, const std::string& documentType, std::int64_t documentNumber,
                 std::int64_t supplier, std::int64_t product, db::Decimal& labelCount,
                 const db::Decimal& quantity);

// "petiq9_2020", "pvalorvta" and "pstkprodg" by name, with the arguments of their Parts.
void registerTaskProcedures();

}  // namespace labels
