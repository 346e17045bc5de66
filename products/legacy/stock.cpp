// The stock and average cost of a product at a date, from a physical inventory and the
// stock movements after it, in total and per depot.
#include "db/connection.h"
#include "frame/library/dates.h"
#include "products/legacy/legacy.h"
#include "runtime/dialogs.h"
#include "runtime/settings.h"

namespace products {
namespace {

// Units carry three decimals and unit costs four; a quotient keeps six, a running value
// seven, so that a replay over many movements drifts by nothing a cent can show.
constexpr int kAverageScale = 6;
constexpr int kValueScale = 7;

// A bound of the movements' ordering key: the date as yyyymmdd then "z", which sorts above
// every key of that day; an empty date is eight blanks, below every key.
std::string orderBound(const db::Date& d) {
  // For 15 March 2024 this gives 20240315z.
  return (d.isEmpty() ? std::string(8, ' ') : frame::xdtoc(d, 1)) + "z";
}

// The scale is cut after each product so that digits don't pile up over a long replay: 1.234 units
// at 3.333333 make 4.113332922, kept as 4.1133329.
db::Decimal valueOf(const db::Decimal& quantity, const db::Decimal& cost) {
  return (quantity * cost).rescaled(kValueScale);
}

// A cell the caller's array holds as a number (a depot DEPOSI does not list has none yet).
void addTo(frame::array& a, int row, int column, const db::Decimal& amount) {
  // The row is tested first, so xget is not asked for a row past the end. Zero is stored before
  // adding because xaddto needs a number to add to.
  if (row > a.rows() || !frame::xget(a, row, column).isNumber()) frame::xset(a, row, column, db::Decimal(0));
  frame::xaddto(a, row, column, amount);
}

bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

}  // namespace

void pgetuiff(std::int64_t depot, const db::Date& before, db::Date& inventory) {
  runtime::applyModuleSettings();
  auto& s = db::declare("PGETUIFF", "P16011",
                        "SELECT InvFFch, Cod_deposi FROM INVEFI WHERE Cod_deposi = ? AND InvFFch < ? "
                        "ORDER BY InvFFch",
                        {{db::integer(3), db::date()}, {db::date(), db::integer(3)}});
  s.set(1, depot);
  s.set(2, before);
  db::Cursor rows(s);
  runtime::Cancellation cancel;
  // Rows come in ascending date order, so each overwrites the one before and the last one read is
  // the latest. After a cancel one more row is fetched, but the test stops the loop before its
  // date is taken.
  for (const db::Status* st = &rows.first(); st->ok() && !cancel.cancelled(); st = &rows.fetch()) {
    inventory = s.date(1);
    cancel.offer();
  }
}

// Works in steps that build on each other: clear the depot rows, load the count, replay the
// movements for the costs, then add up the movements again for the quantities. The two passes over
// STKMOV are separate because the average depends on the order of the movements, while the
// quantities are plain sums.
void pcalc2018(const db::Date& target, db::Date& inventory, std::int64_t product, StockAtDate& out,
               frame::array& depots) {
  runtime::applyModuleSettings();
  // The inventory the target date starts from: none after it.
  if (inventory.isEmpty()) pgetuiff(0, target, inventory);

  auto& codes = db::declare("PCALC2018", "P16021",
                            "SELECT Cod_deposi FROM DEPOSI WHERE Cod_deposi > 0 ORDER BY Cod_deposi",
                            {{}, {db::integer(3)}});
  {
    db::Cursor rows(codes);
    for (const db::Status* st = &rows.first(); st->ok(); st = &rows.fetch()) {
      const int row = static_cast<int>(codes.integer(1));
      // The depot code is itself the row number, so depot 12 fills row 12. This must come before
      // the counts are read, which would otherwise be wiped.
      frame::xassign(depots, row, {0, 0, 0, 0, 0, 0, 0, 0, inventory});
    }
  }

  out.quantity = db::Decimal(0).rescaled(3);
  out.packages = 0;
  out.averageLocal = out.averageDollars = out.lastLocal = out.lastDollars = db::Decimal(0).rescaled(4);
  out.lastDate = db::Date();
  // The counted figures are kept apart, since the quantity pass at the end starts again from them.
  db::Decimal counted = out.quantity;
  std::int64_t countedPackages = 0;

  auto& counts = db::declare(
      "PCALC2018", "P16022",
      "SELECT InvFFch, Cod_prod, Cod_deposi, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, InvFUComMN, "
      "InvFUComMC, InvFUComFc FROM INVFIS WHERE Cod_prod = ? AND InvFFch = ? ORDER BY Cod_prod, InvFFch",
      {{db::integer(15), db::date()},
       {db::date(), db::integer(15), db::integer(4), db::decimal(15, 3), db::integer(9), db::decimal(15, 4),
        db::decimal(15, 4), db::decimal(15, 4), db::decimal(15, 4), db::date()}});
  counts.set(1, product);
  counts.set(2, inventory);
  {
    db::Cursor rows(counts);
    for (const db::Status* st = &rows.first(); st->ok(); st = &rows.fetch()) {
      const std::int64_t depot = counts.integer(3);
      const db::Decimal units = counts.decimal(4);
      const std::int64_t packages = counts.integer(5);
      // Depot 0 carries the count of the whole product, and only this row gives the opening
      // average and last purchase costs.
      if (depot == 0) {
        out.quantity = counted = units;
        out.packages = countedPackages = packages;
        out.averageLocal = counts.decimal(6);
        out.averageDollars = counts.decimal(7);
        out.lastLocal = counts.decimal(8);
        out.lastDollars = counts.decimal(9);
        out.lastDate = counts.date(10);
      } else if (depot > 0) {
        const int row = static_cast<int>(depot);
        // The count goes both to its own column and to the one that becomes the stock at the
        // target date. With 40 counted and movements of -3 and +10, column 1 stays at 40 and
        // column 5 ends at 47.
        for (int column : {1, 5}) frame::xset(depots, row, column, units);
        for (int column : {2, 6}) frame::xset(depots, row, column, db::Decimal(packages));
      }
    }
  }
  // A negative average in either currency clears both, so the two are never left out of step. It
  // runs on the opening costs and after each replayed movement.
  auto noNegativeAverage = [&out] {
    if (out.averageLocal.isNegative() || out.averageDollars.isNegative())
      out.averageLocal = out.averageDollars = db::Decimal(0).rescaled(4);
  };
  noNegativeAverage();

  // The cost replay, over all depots together.
  db::Decimal quantity = out.quantity;
  // The replay carries the value of the stock in each currency beside its quantity; the average is
  // the one divided by the other.
  db::Decimal local = valueOf(quantity, out.averageLocal), dollars = valueOf(quantity, out.averageDollars);
  // Set once the stock or its value has run out. While it is set the average comes from the last
  // purchase and not from the running value, which then no longer describes real units.
  bool stockOut = false;
  auto& replay = db::declare(
      "PCALC2018", "P16023",
      "SELECT StkmOrden, Cod_prod, Cod_deposi, StkMLogCan, StkMBltCan, StkMCMNUCo, SisCod, StkMTipo, "
      "StkMCUSUCo, StkMFech, StkMNro, StkMCuen, StkMLin FROM STKMOV "
      "WHERE Cod_prod = ? AND StkmOrden >= ? AND StkmOrden <= ? ORDER BY Cod_prod, StkmOrden",
      {{db::integer(15), db::text(20), db::text(20)},
       {db::text(20), db::integer(15), db::integer(4), db::decimal(15, 3), db::integer(9), db::decimal(15, 4),
        db::text(3), db::text(7), db::decimal(15, 4), db::date(), db::integer(9), db::integer(9),
        db::integer(4)}});
  replay.set(1, product);
  // One form of bound serves both ends: the movements of the inventory day sort below it and stay
  // out, those of the target day sort below theirs and come in.
  replay.set(2, orderBound(inventory));
  replay.set(3, orderBound(target));
  {
    db::Cursor rows(replay);
    for (const db::Status* st = &rows.first(); st->ok(); st = &rows.fetch()) {
      if (replay.integer(3) <= 0) continue;
      const db::Decimal units = replay.decimal(4);
      const db::Decimal costLocal = replay.decimal(6), costDollars = replay.decimal(9);
      const std::string_view system = db::rtrim(replay.text(7));
      quantity += units;
      // Only an entry with a positive quantity and a positive local cost renews the last purchase
      // cost. A COM movement with negative units, such as -2, is no purchase here but is still
      // valued at its own cost further down.
      const bool purchase = (system == "COM" || startsWith(system, "ST")) && units > db::Decimal(0) &&
                            costLocal > db::Decimal(0) && !startsWith(replay.text(8), "TMOV");
      if (purchase) {
        out.lastLocal = costLocal;
        out.lastDollars = costDollars;
        out.lastDate = replay.date(10);
        out.lastQuantity = units;
      }
      // While the stock is out and this movement does not bring it above zero, there is nothing to
      // value.
      if (stockOut && quantity <= db::Decimal(0)) {
        local = dollars = db::Decimal(0);
      } else if (purchase || system == "COM") {
        local += valueOf(units, costLocal);
        dollars += valueOf(units, costDollars);
      } else {
        // Other movements go in or out at the current average, so they change the value but leave
        // the average as it was, apart from rounding.
        local += valueOf(units, out.averageLocal);
        dollars += valueOf(units, out.averageDollars);
      }
      // More value has left than was there, so the average would be negative; the last purchase
      // cost stands in until a later movement starts the value afresh.
      if (local.isNegative() || dollars.isNegative()) {
        out.averageLocal = out.lastLocal;
        out.averageDollars = out.lastDollars;
        stockOut = true;
      } else if (quantity > db::Decimal(0) && !stockOut) {
        // With 10 units at 2.00, a purchase of 10 at 3.00 makes a value of 50 over 20 units, an
        // average of 2.50. Taking out 5 then leaves 37.50 over 15, still 2.50.
        out.averageLocal = local.dividedBy(quantity, kAverageScale);
        out.averageDollars = dollars.dividedBy(quantity, kAverageScale);
      } else if (quantity > db::Decimal(0)) {
        // The stock is back above zero, so the value restarts from the units really there. From
        // -4, a purchase of 10 at 3.00 leaves 6 units worth 18; dividing the 30 just added by 6
        // would give an average of 5.00.
        stockOut = false;
        out.averageLocal = out.lastLocal;
        out.averageDollars = out.lastDollars;
        local = valueOf(quantity, out.averageLocal);
        dollars = valueOf(quantity, out.averageDollars);
      } else {
        // With no units left there is nothing to divide by, so the last purchase cost becomes the
        // average.
        out.averageLocal = out.lastLocal;
        out.averageDollars = out.lastDollars;
        stockOut = true;
        local = dollars = db::Decimal(0);
      }
      noNegativeAverage();
    }
  }

  // The stock at the target date: the count and every movement since, per depot too.
  out.quantity = counted;
  out.packages = countedPackages;
  auto& moves = db::declare(
      "PCALC2018", "P16024",
      "SELECT StkMFech, Cod_prod, Cod_deposi, StkMLogCan, StkMBltCan, StkMOriCan, SisCod, StkMTipo, StkMNro, "
      "StkMCuen, StkMLin FROM STKMOV WHERE Cod_prod = ? AND StkMFech > ? AND StkMFech <= ? "
      "ORDER BY Cod_prod, StkMFech, StkMOriCan DESC",
      {{db::integer(15), db::date(), db::date()},
       {db::date(), db::integer(15), db::integer(4), db::decimal(15, 3), db::integer(9), db::decimal(15, 3),
        db::text(3), db::text(7), db::integer(9), db::integer(9), db::integer(4)}});
  moves.set(1, product);
  // The inventory day is excluded and the target day included, the same span of days as in the
  // replay, so costs and quantities rest on the same movements.
  moves.set(2, inventory);
  moves.set(3, target);
  db::Cursor rows(moves);
  for (const db::Status* st = &rows.first(); st->ok(); st = &rows.fetch()) {
    const std::int64_t depot = moves.integer(3);
    // As in the replay, only movements of real depots count; the total is the sum over them.
    if (depot <= 0) continue;
    const db::Decimal units = moves.decimal(4);
    const std::int64_t packages = moves.integer(5);
    out.quantity += units;
    out.packages += packages;
    // Columns 1 and 2 are left alone and keep the count.
    addTo(depots, static_cast<int>(depot), 5, units);
    addTo(depots, static_cast<int>(depot), 6, db::Decimal(packages));
  }
}

}  // namespace products
