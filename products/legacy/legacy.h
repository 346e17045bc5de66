#pragma once
// The legacy stock interface: the date of the last physical inventory, a product's stock
// and average cost at a date, the two fixed-layout records of a product handed to the legacy
// stock system with their text cleaner, and the start of the legacy batch files. The gate
// in front of the hand-off ("pesapagon") keeps it from running.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/types.h"
#include "frame/library/array.h"
#include "frame/library/value.h"

namespace products {

// The latest InvFFch of the depot strictly before the date; stays as passed without one.
// After each row the cancel prompt: a cancel ends the search on the row just read.
void pgetuiff(std::int64_t depot, const db::Date& before, db::Date& inventory);

// What pcalc2018 answers besides the per-depot array.
struct StockAtDate {
  db::Decimal quantity;        // units, signed
  std::int64_t packages = 0;
  db::Decimal averageLocal, averageDollars;
  db::Decimal lastLocal, lastDollars;  // unit cost of the last purchase
  db::Date lastDate;
  db::Decimal lastQuantity;  // set only by a purchase the replay meets
};
// A product's stock at the target date, from the inventory counted on the inventory date
// (when empty on entry, the last general inventory before the target date, written back)
// and the movements after it; the average cost replayed over the same movements. The rows
// of the depots of DEPOSI above 0 of the array (nine columns) are overwritten: counted
// units and packages in 1 and 2, the stock at the target date in 5 and 6, the inventory
// date in 9.
void pcalc2018(const db::Date& target, db::Date& inventory, std::int64_t product, StockAtDate& out,
               frame::array& depots);

// The legacy form of a free text: capitals, no blanks around it, 30 characters filled with
// "@", every character but . / 0-9 : @ A-Z turned into "@".
std::string psacobosta2(std::string_view text);

// What one product's hand-off carries into the two records.
struct HandOff {
  std::string action;  // "I" starts runnorv at once; any other queues a COBOL row
  std::int64_t article = 0;
  std::string description, subfamilyDescription;
  std::int64_t supplier = 0, subfamily = 0, family = 0, vat = 0, quantityParameter = 0, plu = 0;
  std::string discontinued = "N", open, priceToLoad, decimals, collection;
  db::Decimal amount, averageCost, lastCost;
  std::string sign[3] = {"+", "+", "+"};
  db::Decimal stock[3];
};
// Legacy record 1 (article data) and positions 1 to 87 of record 2 (stock and cost), each
// trimmed with the blanks inside it as "@"; false, with the field named, when a value has
// more digits than its place.
bool legacyRecords(const HandOff& h, std::string& record1, std::string& record2, std::string& overflow);
// Gathers the data of a product's article (the code with its last three digits at zero)
// and hands it on; action "P" hands nothing. Nothing runs unless the gate answers 0.
void pintpro9acobol(std::int64_t product, std::string_view action, const db::Decimal& amount);
// Builds the two records and queues them in COBOL, or with action "I" starts runnorv with
// them; commits. Nothing runs unless the gate answers 0.
void ppasainfoacobol3(const HandOff& h);

// Starts the legacy batch file `name` ("borrarbar", "runnorv") detached, with the arguments
// as data, from the absolute path the setting "program.<name>" gives; never from PATH. A
// program without such a path, or an argument with a control character, starts nothing.
// False when nothing was started; the status bar says why.
bool startBatch(const std::string& name, const std::vector<std::string>& arguments);

// pgetuiff, pintpro9acobol, ppasainfoacobol3 and psacobosta2 by name.
void registerLegacyModules();

}  // namespace products
