// The current-price recomputation of a price row and the price-block test.
#include <optional>
#include <vector>

#include "frame/services/services.h"
#include "products/prices/common.h"
#include "products/prices/prices.h"

namespace products::prices {
namespace {

std::function<db::Date()>& clock() {
  static std::function<db::Date()> c;
  return c;
}

// The product's subfamily defaults: Ven_Imputa and ProdIva (0 without product or subfamily).
struct Defaults {
  db::Decimal imputation;
  std::int64_t vat = 0;
};

Defaults subfamilyDefaults(std::int64_t product) {
  Defaults d;
  // The product's subfamily in one read; a product or subfamily missing gives 0.
  auto& s = declare("PFIXPRIZ", "P04752",
                    "SELECT s.Ven_Imputa, s.ProdIva FROM PRODUC p LEFT JOIN SUBFAM s "
                    "ON s.Cod_famili = p.Cod_famili AND s.SFamCod = p.SFamCod WHERE p.Cod_prod = ?",
                    {{db::integer(15)}, {db::decimal(8, 3), db::integer(3)}});
  s.set(1, product);
  if (!s.firstOnly().ok()) return d;
  d.imputation = s.decimal(1);
  d.vat = s.integer(2);
  return d;
}

// Moves a blocked dated price to the day after its block; a dated price of that day takes
// the moved price and keeps its own block end.
void move(std::int64_t list, std::int64_t product, const db::Date& date, const db::Decimal& price,
          const db::Date& blockEnd) {
  auto& del = declare("PFIXPRIZ", "P04758",
                      "DELETE FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ? AND Fecha_prec = ?",
                      {{db::integer(6), db::integer(15), db::date()}, {}}, db::Write::Yes);
  del.set(1, list);
  del.set(2, product);
  del.set(3, date);
  (void)del.execute();
  auto& ins = declare("PFIXPRIZ", "P04759",
                      "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis, VigHFMai) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {{db::integer(6), db::integer(15), db::date(), db::decimal(13, 4), db::date()}, {}},
                      db::Write::Yes);
  const db::Date after = blockEnd.addDays(1);
  ins.set(1, list);
  ins.set(2, product);
  ins.set(3, after);
  ins.set(4, price);
  ins.set(5, db::Date{});
  if (ins.execute().code != db::kDuplicate) return;
  auto& upd = declare("PFIXPRIZ", "P047510",
                      "UPDATE FECHAP SET Precio_lis = ? WHERE Cod_lista = ? AND Cod_prod = ? AND Fecha_prec = ?",
                      {{db::decimal(13, 4), db::integer(6), db::integer(15), db::date()}, {}}, db::Write::Yes);
  upd.set(1, price);
  upd.set(2, list);
  upd.set(3, product);
  upd.set(4, after);
  (void)upd.execute();
}

// One pass over the dated prices, newest first; true when it moved one (the pass is then
// made again on what is stored now).
bool recomputePass(std::int64_t list, std::int64_t product, const db::Date& today, bool blocks,
                   std::optional<Defaults>& defaults) {
  // The dated prices after today and the one in force, locked in one read: those the pass
  // walks and no older one. Without a price in force, every one (all lie after today).
  struct Dated {
    db::Date date;
    db::Decimal price;
  };
  std::vector<Dated> walked;
  {
    auto& s = declare("PFIXPRIZ", "P04754",
                      "SELECT Fecha_prec, Precio_lis FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ? AND "
                      "Fecha_prec >= COALESCE((SELECT MAX(Fecha_prec) FROM FECHAP WHERE Cod_lista = ? AND "
                      "Cod_prod = ? AND Fecha_prec <= ?), ?) ORDER BY Fecha_prec DESC",
                      {{db::integer(6), db::integer(15), db::integer(6), db::integer(15), db::date(), db::date()},
                       {db::date(), db::decimal(13, 4)}},
                      db::Write::Lock);
    s.set(1, list);
    s.set(2, product);
    s.set(3, list);
    s.set(4, product);
    s.set(5, today);
    s.set(6, db::Date{});
    db::Cursor c(s);
    for (const db::Status* st = &c.first(); st->ok(); st = &c.fetch()) walked.push_back({s.date(1), s.decimal(2)});
  }
  if (walked.empty()) return false;  // nothing is written, not even the defaults
  auto& row = declare("PFIXPRIZ", "P04755",
                      "SELECT Upre_venta, Lista_impu, Pcod_iva, Precio_vig, VigFecha FROM PRODPR "
                      "WHERE Cod_lista = ? AND Cod_prod = ?",
                      {{db::integer(6), db::integer(15)},
                       {db::decimal(12, 4), db::decimal(8, 3), db::integer(3), db::decimal(13, 4), db::date()}},
                      db::Write::Lock);
  db::Decimal units = 1, imputation = 0, current = 0;
  std::int64_t vat = 0;
  db::Date change;
  row.set(1, list);
  row.set(2, product);
  if (row.firstOnly().ok()) {
    units = row.decimal(1);
    imputation = row.decimal(2);
    vat = row.integer(3);
    current = row.decimal(4);
    change = row.date(5);
  }
  if (!(units > db::Decimal(0))) units = 1;
  if (!(imputation > db::Decimal(0)) || vat <= 0) {
    if (!defaults) defaults = subfamilyDefaults(product);
    if (!(imputation > db::Decimal(0))) imputation = defaults->imputation;
    if (vat <= 0) vat = defaults->vat;
  }
  // The row is written once, with what the walk leaves in it: the dates after today give the
  // next change, the price in force (unless a block moves it) the price.
  db::Date next;  // the next-change date: the earliest after today
  for (const Dated& d : walked)
    if (d.date > today) next = d.date;
  bool moved = false;
  if (const Dated& last = walked.back(); !(last.date > today)) {
    db::Date end;
    std::string blocked = "N";
    if (blocks) pprecbloq(product, last.date, end, blocked);
    if (blocked == "S") {
      move(list, product, last.date, last.price, end);
      moved = true;
    } else {
      current = last.price;
      change = next;
    }
  }
  auto& write = declare("PFIXPRIZ", "P04756",
                        "UPDATE PRODPR SET Upre_venta = ?, Lista_impu = ?, Pcod_iva = ?, Precio_vig = ?, "
                        "VigFecha = ? WHERE Cod_lista = ? AND Cod_prod = ?",
                        {{db::decimal(12, 4), db::decimal(8, 3), db::integer(3), db::decimal(13, 4), db::date(),
                          db::integer(6), db::integer(15)},
                         {}},
                        db::Write::Yes);
  write.set(1, units);
  write.set(2, imputation);
  write.set(3, vat);
  write.set(4, current);
  write.set(5, change);
  write.set(6, list);
  write.set(7, product);
  (void)write.execute();
  return moved;
}

}  // namespace

void setPriceClock(std::function<db::Date()> c) { clock() = std::move(c); }
db::Date priceToday() { return clock() ? clock()() : db::Date::today(); }

std::int64_t blockList() {
  auto& s = declare("PPRECBLOQ", "P04762", "SELECT CPrefListM FROM PREFCO WHERE CPrefCod = 0 ORDER BY CPrefCod",
                    {{}, {db::integer(6)}, 1});
  if (!s.firstOnly().ok()) return 0;
  std::int64_t list = s.integer(1);
  return list;
}

void pprecbloq(std::int64_t product, const db::Date& date, db::Date& blockEnd, std::string& blocked) {
  blocked = "N";
  const std::int64_t list = blockList();
  if (list <= 0) return;
  // The newest dated price of the block list on or before the date decides.
  auto& s = declare("PPRECBLOQ", "P04763",
                    "SELECT Fecha_prec, VigHFMai FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ? "
                    "AND Fecha_prec <= ? ORDER BY Fecha_prec DESC",
                    {{db::integer(6), db::integer(15), db::date()}, {db::date(), db::date()}, 1});
  s.set(1, list);
  s.set(2, product);
  s.set(3, date);
  if (!s.firstOnly().ok()) return;
  const db::Date end = s.date(2);
  if (end.isEmpty() || end < date) return;
  blockEnd = end;
  blocked = "S";
}

bool pfixpriz(std::int64_t list, std::int64_t product) {
  const db::Date today = priceToday();
  std::int64_t kodal = 0;
  frame::peskodal(kodal);
  // The block list's own dated prices are not blocked by themselves: moving them would drop
  // the very block ends they carry.
  const bool blocks = kodal == 1 && list != blockList();
  std::optional<Defaults> defaults;
  bool moved = false;
  // After a move the pass runs again, so that the row holds the price now in force. A move
  // always goes to a later date, past the block: the passes come to an end.
  for (int pass = 0; pass < 1000 && recomputePass(list, product, today, blocks, defaults); ++pass) moved = true;
  (void)db::conn().commit();
  return moved;
}

}  // namespace products::prices
