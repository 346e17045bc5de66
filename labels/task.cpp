/*
 * Prices a product, works out its stock and prints or queues its labels. petiq9_2020 leads: mode
 * "D" only writes a task for later, while the other modes read the product, price it through
 * pvalorvta, settle how many labels are due and print them in one PrintRequest before committing.
 * pvalorvta builds the cash and instalment prices from list price, VAT and financing profile;
 * pstkprodg adds movements to the last physical count. The database connection and its transaction
 * are shared by all of them. registerTaskProcedures wraps the three procedures for calls by name,
 * copying results back into the arguments.
 */
#include "labels/task.h"

#include "db/connection.h"
#include "frame/library/dates.h"
#include "labels/forms.h"
#include "labels/printing.h"
#include "labels/values.h"
#include "runtime/call.h"
#include "runtime/settings.h"

namespace labels {
namespace {

// The shape lists the parameter types first and the result columns second. Both are numbered from
// 1 in set and in the column readers, so a change to the SQL must keep the two lists in the same
// order.
db::Statement& declare(const char* module, const char* name, const char* sql, db::Write write,
                       db::Shape shape) {
  return db::conn().declare({module, name}, db::Sql(sql), write, std::move(shape));
}

// Keeps eight decimals, so the caller decides when to round: 10 percent of 109.85 stays 10.985.
db::Decimal percentOf(const db::Decimal& v, const db::Decimal& pct) {
  return (v * pct).dividedBy(100, 8);
}

// Fills the timestamp columns of an event that has not happened yet, such as the end time of a
// queued line.
const std::string kNoMoment = "0001-01-01 00:00:00";

// Mode "D": one COBOL row and its one TASKLIN line, then the commit.
void queueTask(const db::Date& started, const std::string& type, std::int64_t number, std::int64_t supplier,
               std::int64_t product, const db::Decimal& labels) {
  auto& task = declare("PETIQ9_2020", "P20201",
                       "INSERT INTO COBOL (CoboFech, CoboTStamp, CoboID, CoboStat, CoboTSProc, CoboParm1, "
                       "CoboParm2, TaskTipo, TaskUltLin, TaskVTipo, TaskVNro, TaskVCuent, TaskVFEmi, "
                       "TaskPriori, TaskRealiz, TaskSuspen, TaskUsua) "
                       "VALUES (?, ?, ?, 0, ?, '', '', 'ETIQ', 1, ?, ?, ?, ?, 0, 0, ?, 0)",
                       db::Write::Yes,
                       {{db::date(), db::text(19), db::text(12), db::text(19), db::text(7), db::integer(7),
                         db::integer(6), db::date(), db::text(19)},
                        {}});
  auto& line = declare("PETIQ9_2020", "P20202",
                       "INSERT INTO TASKLIN (CoboFech, CoboTStamp, TaskLin, TaskLTip, TaskLNro, TaskLProd, "
                       "TaskLCant, TaskLTSIni, TaskLTSFin, TaskError, TaskMensaj) "
                       "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, 0, '')",
                       db::Write::Yes,
                       {{db::date(), db::text(19), db::text(7), db::integer(7), db::integer(15), db::integer(6),
                         db::text(19), db::text(19)},
                        {}});
  std::string moment;
  // The stamp is part of what tells tasks apart, so on a duplicate the loop waits and tries again
  // with a new one. Any other result leaves the loop. moment then holds the stamp last tried,
  // which the line below must repeat to belong to this task.
  for (;;) {
    const frame::DateTime t = frame::queueNow();
    moment = frame::queueStamp(t);
    task.set(1, started);
    task.set(2, moment);
    task.set(3, frame::xttoc(t));
    task.set(4, kNoMoment);
    task.set(5, type);
    task.set(6, number);
    task.set(7, supplier);
    task.set(8, started);
    task.set(9, kNoMoment);
    const int code = task.execute().code;
    if (code != db::kDuplicate) break;
    frame::queuePause();
  }
  line.set(1, started);
  line.set(2, moment);
  line.set(3, type);
  line.set(4, number);
  line.set(5, product);
  // Whole labels only: 2.7 queues 2.
  line.set(6, labels.truncated());
  line.set(7, frame::queueStamp(frame::queueNow()));
  line.set(8, kNoMoment);
  (void)line.execute();  // a refused line is left alone
  (void)db::conn().commit();
}

// Stays as constructed when no price is found, which the caller recognises by a price that is not
// above zero.
struct Comparison {
  db::Decimal price;
  db::Date date;
};

// The newest list-1 price of the product on or before the day, with the VAT in force today.
Comparison comparisonPrice(std::int64_t product, const db::Date& bound, const db::Date& today) {
  auto& s = declare("PETIQ9_2020", "P20204",
                    "SELECT FECHAP.Fecha_prec, FECHAP.Precio_lis, PRODPR.Pcod_iva FROM FECHAP "
                    "JOIN PRODPR ON PRODPR.Cod_lista = FECHAP.Cod_lista AND PRODPR.Cod_prod = FECHAP.Cod_prod "
                    "WHERE FECHAP.Cod_lista = 1 AND FECHAP.Cod_prod = ? AND FECHAP.Fecha_prec <= ? "
                    "ORDER BY FECHAP.Fecha_prec DESC",
                    db::Write::No, {{db::integer(15), db::date()}, {db::date(), db::decimal(13, 4), db::integer(3)}, 1});
  s.set(1, product);
  s.set(2, bound);
  Comparison c;
  db::Cursor cursor(s);
  if (s.first().ok()) {
    const db::Decimal rate = vatRateOn(s.integer(3), today);
    // Multiplied before the single division, so rounding happens once: a list price of 100 at 22
    // percent gives 100 * 122 / 100 = 122.
    c.price = (s.decimal(2) * (db::Decimal(100) + rate)).dividedBy(100, 8);
    c.date = s.date(1);
  }
  return c;
}

}  // namespace


db::Decimal vatRateOn(std::int64_t code, const db::Date& date) {
  db::Decimal rate = 0;
  // A registered "pgetiva" takes precedence over the table. It receives addresses, hence the local
  // copy of the const date, which serves as both dates.
  if (runtime::isRegistered("pgetiva")) {
    db::Date day = date;
    runtime::call("pgetiva", {&code, &day, &day, &rate});
    return rate;
  }
  // Newest first and only one row read: with rates starting on 1 January and 1 July, a date in May
  // gets the January one. With no row the rate stays zero.
  auto& s = declare("PVALORVTA", "P20211",
                    "SELECT IvaPor FROM IVAHIS WHERE Cod_iva = ? AND IvaFchVig <= ? ORDER BY IvaFchVig DESC",
                    db::Write::No, {{db::integer(3), db::date()}, {db::decimal(5, 2)}, 1});
  s.set(1, code);
  s.set(2, date);
  if (s.firstOnly().ok()) rate = s.decimal(1);
  return rate;
}

// surcharge, commission and instalments are input as well as output: when the product has no
// financing profile, the caller's values stay and enter the instalment price. unitPrice is always
// reset.
void pvalorvta(std::int64_t product, const db::Decimal& promotion, SaleValue& v) {
  runtime::applyModuleSettings();
  const db::Date today = db::Date::today();
  CancelFlag cancel;
  v.unitPrice = 0;

  auto& prices = declare("PVALORVTA", "P20212",
                         "SELECT FECHAP.Fecha_prec, FECHAP.Precio_lis, PRODPR.Upre_venta FROM FECHAP "
                         "JOIN PRODPR ON PRODPR.Cod_lista = FECHAP.Cod_lista AND PRODPR.Cod_prod = FECHAP.Cod_prod "
                         "WHERE FECHAP.Cod_lista = 1 AND FECHAP.Cod_prod = ? ORDER BY FECHAP.Fecha_prec DESC",
                         db::Write::No, {{db::integer(15)}, {db::date(), db::decimal(13, 4), db::decimal(12, 4)}});
  prices.set(1, product);
  {
    db::Cursor cursor(prices);
    if (prices.execute().ok()) {
      while (prices.fetch().ok()) {
        // Rows come newest first, so prices dated in the future are passed over and the first one
        // already in force ends the search.
        if (prices.date(1) <= today) {
          const db::Decimal units = prices.decimal(3);
          // The list price covers Upre_venta units: 120 for 12 gives 10 each. A count of zero or
          // less leaves the price undivided.
          v.unitPrice = units > db::Decimal(0) ? prices.decimal(2).dividedBy(units, 8) : prices.decimal(2);
          break;
        }
        // Stopping here ends only the search; the rest of the calculation goes on with a unit
        // price of zero.
        if (cancel.poll()) break;
      }
    }
  }

  auto& vat = declare("PVALORVTA", "P20213", "SELECT Pcod_iva FROM PRODPR WHERE Cod_lista = 1 AND Cod_prod = ?",
                      db::Write::No, {{db::integer(15)}, {db::integer(3)}});
  vat.set(1, product);
  const std::int64_t code = vat.firstOnly().ok() ? vat.integer(1) : 0;
  // The rate in force today, as prices are worked out everywhere else.
  const db::Decimal rate = vatRateOn(code, today);

  // Cash is brought to two decimals here and everything below builds on that figure: 100 at 22
  // percent gives 122.00, and a promotion of 10 percent then gives 109.80.
  v.cash = (v.unitPrice + percentOf(v.unitPrice, rate)).rescaled(2);
  v.promotionalCash = promotion > db::Decimal(0) ? v.cash - percentOf(v.cash, promotion) : v.cash;

  auto& item = declare("PVALORVTA", "P20214", "SELECT Cod_famili, SFamCod FROM PRODUC WHERE Cod_prod = ?",
                       db::Write::No, {{db::integer(15)}, {db::integer(3), db::integer(6)}});
  item.set(1, product);
  std::int64_t family = 0, subfamily = 0;
  if (item.firstOnly().ok()) family = item.integer(1), subfamily = item.integer(2);

  auto& profile = declare("PVALORVTA", "P20215",
                          "SELECT POLITE.PlazRecF, POLITE.SFamCPct, PERFIL.MPagCuot FROM POLITE "
                          "JOIN PERFIL ON PERFIL.PlazCod = POLITE.PlazCod "
                          "WHERE POLITE.PoliCod = 1 AND POLITE.PoliMoneda = 1 AND POLITE.Cod_famili = ? "
                          "AND POLITE.SFamCod = ? AND POLITE.PlazSug = 'S' "
                          "ORDER BY POLITE.PoliCod, POLITE.PoliMoneda, POLITE.Cod_famili, POLITE.SFamCod, "
                          "POLITE.PlazCod",
                          db::Write::No,
                          {{db::integer(3), db::integer(6)}, {db::decimal(7, 3), db::decimal(5, 2), db::integer(2)}});
  profile.set(1, family);
  profile.set(2, subfamily);
  db::Cursor cursor(profile);
  if (profile.execute().ok()) {
    // Each row overwrites the one before. With this order, the suggested term with the highest
    // PlazCod is the one that remains.
    while (profile.fetch().ok()) {
      v.surcharge = profile.decimal(1);
      v.commission = profile.decimal(2);
      v.instalments = profile.integer(3);
      if (cancel.poll()) break;
    }
  }

  // The commission is taken on the amount already surcharged. From 109.80, a surcharge of 10
  // percent gives 120.78, a commission of 5 percent gives 126.819, and six instalments come to
  // 21.1365 each.
  const db::Decimal financed = v.promotionalCash + percentOf(v.promotionalCash, v.surcharge);
  v.instalmentPrice = financed + percentOf(financed, v.commission);
  // No instalments, no instalment value (the division is never by zero).
  v.instalmentValue = v.instalments != 0 ? v.instalmentPrice.dividedBy(db::Decimal(v.instalments), 8) : db::Decimal(0);
}

// Stock is the count of the inventory day plus the movements after it, up to and including
// stockDate. How much of s is filled depends on where the function returns: nothing without an
// inventory date or a known product, only the last purchase when the switch is "N".
void pstkprodg(const db::Date& stockDate, const db::Date& inventoryDate, std::int64_t product, Stock& s,
               const std::string& stockSwitch) {
  runtime::applyModuleSettings();
  s = Stock{};
  if (inventoryDate.isEmpty()) return;
  CancelFlag cancel;
  auto& item = declare("PSTKPRODG", "P20221",
                       "SELECT ProdUCOMFe, UCOMCant, Ucomn_prod, Ucodo_prod FROM PRODUC WHERE Cod_prod = ?",
                       db::Write::No,
                       {{db::integer(15)}, {db::date(), db::decimal(15, 3), db::decimal(13, 4), db::decimal(13, 4)}});
  item.set(1, product);
  const bool found = item.firstOnly().ok();
  if (found) {
    s.lastPurchase = item.date(1);
    s.lastQuantity = item.decimal(2);
    s.lastCostLocal = item.decimal(3);
    s.lastCostDollars = item.decimal(4);
  }
  if (!found) return;
  cancel.poll();
  if (trim(stockSwitch) == "N") return;

  auto& counted = declare("PSTKPRODG", "P20222",
                          "SELECT InvFCant, InvFBlts FROM INVFIS WHERE Cod_prod = ? AND InvFFch = ? AND Cod_deposi = 0",
                          db::Write::No, {{db::integer(15), db::date()}, {db::decimal(15, 3), db::integer(9)}});
  counted.set(1, product);
  counted.set(2, inventoryDate);
  if (counted.firstOnly().ok()) {
    s.quantity = counted.decimal(1);
    s.packages = counted.integer(2);
  }
  cancel.poll();

  auto& moved = declare("PSTKPRODG", "P20223",
                        "SELECT SUM(StkMLogCan), SUM(StkMBltCan) FROM STKMOV "
                        "WHERE Cod_prod = ? AND StkMFech > ? AND StkMFech <= ?",
                        db::Write::No,
                        {{db::integer(15), db::date(), db::date()}, {db::decimal(15, 3), db::integer(9)}});
  // The inventory day itself is excluded and the stock day included. With 40 counted on the 1st,
  // 10 received that same day and 5 sold on the 3rd, stock on the 3rd is 35.
  moved.set(1, product);
  moved.set(2, inventoryDate);
  moved.set(3, stockDate);
  if (moved.firstOnly().ok()) {
    s.quantity += moved.decimal(1);
    s.packages += moved.integer(2);
  }
}

std::string generatedAlternate(std::int64_t product) {
  // Below this limit product / 1000 has at most nine digits and fits the ten-digit field. 5001007
  // gives 5001, then "200000005001" and its check digit, so products that differ only in the last
  // three digits share a code. Larger numbers keep all their digits behind an "I".
  if (product < 1000000000000LL) {
    const std::string digits = "20" + frame::xPadL(frame::Value(product / 1000), 10, "0");
    return digits + std::to_string(frame::xEAN13B(digits));
  }
  return "I" + std::to_string(product);
}

// count is both input and output: the caller gets back the number settled on here, which may come
// from quantity, stock or the document's lines. Mode "D" leaves it unchanged.
void petiq9_2020(const std::string& modeText, const std::string& documentType, std::int64_t documentNumber,
                 std::int64_t supplier, std::int64_t product, db::Decimal& count, const db::Decimal& quantity) {
  runtime::applyModuleSettings();
  const db::Date today = db::Date::today();
  const std::string mode = trim(modeText);
  if (mode == "D") return queueTask(today, documentType, documentNumber, supplier, product, count);

  // Opened after the queue mode has returned, since that prints nothing. It ends when the function
  // returns, after the commit, so its message does not hold the transaction open.
  PrintRequest request;
  auto& item = declare("PETIQ9_2020", "P20203",
                       "SELECT DSTK_TIPET, Cod_famili, ProdCodAlt, Des_prod FROM PRODUC WHERE Cod_prod = ?",
                       db::Write::No, {{db::integer(15)}, {db::text(1), db::integer(3), db::text(15), db::text(40)}});
  item.set(1, product);
  // These blanks stand for a product that is not found; its blank kind leads to a count of zero in
  // every mode but "G".
  std::string kind = " ", alternate(15, ' '), description(40, ' ');
  std::int64_t family = 0;
  if (item.firstOnly().ok()) {
    kind = item.text(1);
    family = item.integer(2);
    alternate = item.text(3);
    description = item.text(4);
  }
  kind = trim(kind);

  // Only kinds "E" and "P" get a generated code. It is stored as well as printed, so the next run
  // finds it instead of making it again.
  if (trim(alternate).empty() && (kind == "E" || kind == "P")) {
    alternate = generatedAlternate(product);
    auto& update = declare("PETIQ9_2020", "P20205", "UPDATE PRODUC SET ProdCodAlt = ? WHERE Cod_prod = ?",
                           db::Write::Yes, {{db::text(15), db::integer(15)}, {}});
    update.set(1, alternate);
    update.set(2, product);
    (void)update.execute();
  }

  // The cash price and the instalment offer; a product without a price of its own takes
  // that of its base product (the code with its last three digits at zero).
  SaleValue sale;
  // Integer division clears the last three digits: 5001007 becomes 5001000. The instalments are
  // carried into base because pvalorvta leaves them alone when it finds no profile. The base's
  // result replaces sale entirely, even if it has no price either.
  auto priced = [&] {
    pvalorvta(product, 0, sale);
    if (sale.cash <= db::Decimal(0)) {
      SaleValue base;
      base.instalments = sale.instalments;
      pvalorvta(product / 1000 * 1000, 0, base);
      sale = base;
    }
  };
  // Tested before the kind, so a gondola label is priced for any product and count stays as the
  // caller gave it.
  if (mode == "G") {
    priced();
  } else if (kind == "E") {
    sale = SaleValue{};
  } else if (kind == "P") {
    priced();
    Comparison c = comparisonPrice(product, today, today);
    // The base product's price up to today, as the steps after it expect.
    if (c.price <= db::Decimal(0)) c = comparisonPrice(product / 1000 * 1000, today, today);
    // A given quantity settles the count outright. Otherwise stock is looked up only when the
    // newest price is dated today and the two prices differ in whole units, so a difference that
    // disappears in rounding changes nothing.
    if (quantity > db::Decimal(0)) {
      count = quantity;
    } else if (c.date == today && sale.cash.rescaled(0) != c.price.rescaled(0)) {
      std::int64_t depot = 0;
      db::Date day = today, inventory;
      runtime::call("pgetuiff", {&depot, &day, &inventory});
      Stock stock;
      pstkprodg(today, inventory, product, stock, " ");
      // Stock can raise the count but not lower it: with 5 asked, a stock of 12 gives 12 and a
      // stock of 3 leaves 5. If the inventory date is still empty, pstkprodg returns a blank Stock
      // and count stays.
      if (stock.quantity > count) count = stock.quantity;
    }
  } else {
    count = 0;
  }

  if (mode == "G") {
    // The comparison is made in decimals, so a count of 2.5 prints two labels.
    for (std::int64_t i = 1; db::Decimal(i) <= count; ++i) retiquetagondola(product, description, sale.cash);
    (void)db::conn().commit();
    return;
  }
  // Last resort for kind "P" when no count is left: the quantity on the supplier's document, which
  // needs a document number.
  if (count <= db::Decimal(0) && kind == "P" && documentNumber > 0) {
    auto& lines = declare("PETIQ9_2020", "P20206",
                          "SELECT SUM(CDocuCanti) FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? "
                          "AND Nro_acreed = ? AND Cod_prod = ?",
                          db::Write::No,
                          {{db::text(7), db::integer(7), db::integer(6), db::integer(15)}, {db::decimal(15, 3)}});
    lines.set(1, documentType);
    lines.set(2, documentNumber);
    lines.set(3, supplier);
    lines.set(4, product);
    count = lines.firstOnly().ok() ? lines.decimal(1) : db::Decimal(0);
  }
  if (count > db::Decimal(0)) {
    // Rounded to two decimals before the fraction is dropped, so 2.999 prints three labels while
    // 2.99 prints two.
    const std::int64_t labels = count.rescaled(2).truncated();
    for (std::int64_t i = 1; i <= labels; ++i) {
      // Family 1 is tested first, so its products get the label without prices even in mode "J".
      if (family == 1)
        retiquetasuper(product, alternate, description, family);
      else if (mode == "J")
        retiqprecscr(product, alternate, description, family, sale.cash, sale.instalmentValue, sale.instalments);
      else
        retiquetamarcado(product, alternate, description, family, sale.cash, sale.instalmentValue,
                         sale.instalments);
    }
  }
  (void)db::conn().commit();
}

// Arguments are taken by position, and a call with too few of them returns without doing anything
// or reporting it.
void registerTaskProcedures() {
  runtime::registerProcedure("petiq9_2020", [](const runtime::Args& a) {
    if (a.size() < 7) return;
    // Argument 5 is handed over by reference, so the caller sees the count that petiq9_2020
    // settles on.
    petiq9_2020(a.text(0), a.text(1), a.integer(2), a.integer(3), a.integer(4), a.decimal(5), a.decimal(6));
  });
  runtime::registerProcedure("pvalorvta", [](const runtime::Args& a) {
    if (a.size() < 10) return;
    SaleValue v;
    // Arguments 4 to 6 are loaded first because pvalorvta may leave them as they are; copying back
    // from an unloaded v would lose the caller's values.
    v.instalments = a.integer(4);
    v.surcharge = a.decimal(5);
    v.commission = a.decimal(6);
    pvalorvta(a.integer(0), a.decimal(1), v);
    a.decimal(2) = v.unitPrice;
    a.decimal(3) = v.cash;
    a.integer(4) = v.instalments;
    a.decimal(5) = v.surcharge;
    a.decimal(6) = v.commission;
    a.decimal(7) = v.instalmentPrice;
    a.decimal(8) = v.instalmentValue;
    a.decimal(9) = v.promotionalCash;
  });
  runtime::registerProcedure("pstkprodg", [](const runtime::Args& a) {
    if (a.size() < 10) return;
    Stock s;
    pstkprodg(a.date(0), a.date(1), a.integer(2), s, a.text(9));
    // Copied back even when pstkprodg returned early, so values from an earlier call do not linger
    // in the arguments.
    a.decimal(3) = s.quantity;
    a.integer(4) = s.packages;
    a.date(5) = s.lastPurchase;
    a.decimal(6) = s.lastQuantity;
    a.decimal(7) = s.lastCostLocal;
    a.decimal(8) = s.lastCostDollars;
  });
}

}  // namespace labels
