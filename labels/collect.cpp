#include "labels/collect.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "frame/library/dates.h"
#include "labels/printing.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/statusbar.h"

namespace labels {
namespace {

// The status line, its parts joined in one buffer kept between calls: it changes on every row.
void status(std::initializer_list<std::string_view> parts) {
  static std::string line;
  line.clear();
  for (std::string_view part : parts) line += part;
  runtime::statusBar().setMessage(db::rtrim(line));
}

db::Statement& declare(const char* module, const char* name, const char* sql, db::Shape shape) {
  return db::conn().declare({module, name}, db::Sql(sql), db::Write::No, std::move(shape));
}

// Prints what was gathered, or tells that nothing was. The progress is cleared before the
// labels print (each label clears it again), so that where the labels went stays in sight.
void finish(const LabelTable& t, const std::string& layout, bool askPrinter, const char* nothing) {
  if (t.failed) {
    runtime::statusBar().setMessage("");
    return;
  }
  if (t.rows > 0) {
    if (askPrinter) runtime::message(kPrinterReady);
    runtime::statusBar().setMessage("");
    pnewtasketiq(db::Date::today(), layout, *t.table, t.rows);
  } else {
    runtime::message(nothing);
    runtime::statusBar().setMessage("");
  }
}

// The price in force on the validity date in each sale list of a range: the newest dated
// price on or before the date, of a product that the list holds (unless its imputation is
// -8). The lists of the range are read once per run, and a product's prices in all of them
// in one read by key; each list's prices that start after the date are counted, as the
// cancel prompt runs once for each of them (as it did while walking down a list's prices).
class PriceInForce {
 public:
  PriceInForce(const char* module, const char* lists, const char* prices, std::int64_t firstList,
               std::int64_t lastList, const db::Date& validity, LabelTable& t)
      : prices_(declare(module, prices,
                        "SELECT PRODPR.Cod_lista, PRODPR.Upre_venta, "
                        "(SELECT COUNT(*) FROM FECHAP L WHERE L.Cod_lista = PRODPR.Cod_lista "
                        "AND L.Cod_prod = PRODPR.Cod_prod AND L.Fecha_prec > ?), "
                        "CASE WHEN FECHAP.Cod_prod IS NULL THEN 0 ELSE 1 END, FECHAP.Fecha_prec, FECHAP.Precio_lis "
                        "FROM LISTA CROSS JOIN PRODPR LEFT JOIN FECHAP ON FECHAP.Cod_lista = PRODPR.Cod_lista "
                        "AND FECHAP.Cod_prod = PRODPR.Cod_prod AND FECHAP.Fecha_prec = (SELECT MAX(F.Fecha_prec) "
                        "FROM FECHAP F WHERE F.Cod_lista = PRODPR.Cod_lista AND F.Cod_prod = PRODPR.Cod_prod "
                        "AND F.Fecha_prec <= ?) "
                        "WHERE LISTA.Cod_lista >= ? AND LISTA.Cod_lista <= ? AND LISTA.ListaTipo = ? "
                        "AND PRODPR.Cod_lista = LISTA.Cod_lista AND PRODPR.Cod_prod = ? AND PRODPR.Lista_impu <> -8 "
                        "ORDER BY LISTA.Cod_lista",
                        {{db::date(), db::date(), db::integer(6), db::integer(6), db::text(1), db::integer(15)},
                         {db::integer(6), db::decimal(12, 4), db::integer(9), db::integer(1), db::date(),
                          db::decimal(13, 4)}})) {
    auto& s = declare(module, lists,
                      "SELECT LISTA.Cod_moneda, LISTA.ListaTipo, LISTA.Cod_lista, MONEDA.Simbolo_mo "
                      "FROM LISTA LEFT JOIN MONEDA ON MONEDA.Cod_moneda = LISTA.Cod_moneda "
                      "WHERE LISTA.Cod_lista >= ? AND LISTA.Cod_lista <= ? AND LISTA.ListaTipo = ? "
                      "ORDER BY LISTA.Cod_lista",
                      {{db::integer(6), db::integer(6), db::text(1)},
                       {db::integer(2), db::text(1), db::integer(6), db::text(5)}});
    s.set(1, firstList);
    s.set(2, lastList);
    s.set(3, " ");
    db::Cursor cursor(s);
    if (t.read(s.execute()))
      while (t.read(s.fetch())) lists_.push_back({s.integer(3), s.text(4)});
    prices_.set(1, validity);
    prices_.set(2, validity);
    prices_.set(3, firstList);
    prices_.set(4, lastList);
    prices_.set(5, " ");
  }

  void add(std::int64_t product, const std::string& alternate, const std::string& description,
           const db::Decimal& copies, LabelTable& t, CancelFlag& cancel) {
    // After a failed read the run ends: one error box, not one per product.
    if (lists_.empty() || cancel.set() || t.failed) return;
    prices_.set(6, product);
    db::Cursor cursor(prices_);
    // One row for each list of the range that holds the product, in the lists' order.
    bool row = t.read(prices_.execute()) && t.read(prices_.fetch());
    for (const auto& list : lists_) {
      if (cancel.set()) return;
      while (row && prices_.integer(1) < list.code) row = t.read(prices_.fetch());
      if (row && prices_.integer(1) == list.code) {
        bool stopped = false;
        for (std::int64_t later = prices_.integer(3); later > 0 && !stopped; --later) stopped = cancel.poll();
        if (!stopped && prices_.integer(4) == 1)
          t.add(product, alternate, description, prices_.date(5), list.symbol,
                unitPrice(prices_.decimal(6), prices_.decimal(2)), copies);
        row = t.read(prices_.fetch());
        if (cancel.poll()) return;
      }
      if (cancel.poll()) return;
    }
  }

 private:
  struct List {
    std::int64_t code;
    std::string symbol;
  };
  db::Statement& prices_;
  std::vector<List> lists_;
};

}  // namespace

std::shared_ptr<frame::array> labelArray() {
  // Reserved, not written: a short run touches only the memory of its own labels, and a long
  // one does not move them all each time the array outgrows its room.
  constexpr int kRoom = 4000;
  auto a = frame::xarray(200, 7);
  a->reserve(kRoom);
  return a;
}

void LabelTable::add(std::int64_t product, const std::string& alternate,
                     const std::string& description, const db::Date& date,
                     const std::string& symbol, const db::Decimal& price,
                     const db::Decimal& copies) {
  // Cell by cell, each value moved in: a label's texts are made once.
  const int row = static_cast<int>(++rows);
  frame::array& a = *table;
  a.set(row, 1, product);
  a.set(row, 2, db::fit(alternate, 15));
  a.set(row, 3, db::fit(description, 40));
  a.set(row, 4, date);
  a.set(row, 5, db::fit(symbol, 5));
  a.set(row, 6, price);
  a.set(row, 7, copies);
}

db::Decimal unitPrice(const db::Decimal& listPrice, const db::Decimal& units) {
  return units > db::Decimal(0) ? listPrice.dividedBy(units, 8) : listPrice;
}

LabelTable collectByDate(const db::Date& validity, const FamilyRange& r, CancelFlag& cancel) {
  LabelTable t;
  // The prices that start on the date in the lists of the range, read first so that the
  // run costs what its labels cost and not the catalogue; their products in the families and
  // subfamilies that sell of the range, in the walk's order (families, subfamilies, product
  // descriptions). CROSS JOIN keeps SQLite from walking the catalogue to spare the sort;
  // PostgreSQL orders the joins by its statistics either way.
  auto& walk = declare(
      "PETIQVF", "P11174",
      "SELECT FAMILI.Cod_famili, FAMILI.Des_famili, SUBFAM.SFamCod, SUBFAM.SFamDesc, "
      "PRODUC.Cod_prod, PRODUC.ProdCodAlt, PRODUC.Des_prod, FECHAP.Fecha_prec, "
      "PRODPR.Upre_venta, FECHAP.Precio_lis, MONEDA.Simbolo_mo "
      "FROM FECHAP CROSS JOIN PRODUC CROSS JOIN SUBFAM CROSS JOIN FAMILI CROSS JOIN LISTA CROSS JOIN PRODPR "
      "LEFT JOIN MONEDA ON MONEDA.Cod_moneda = LISTA.Cod_moneda "
      "WHERE FECHAP.Fecha_prec = ? AND FECHAP.Cod_lista >= ? AND FECHAP.Cod_lista <= ? "
      "AND PRODUC.Cod_prod = FECHAP.Cod_prod "
      "AND SUBFAM.Cod_famili = PRODUC.Cod_famili AND SUBFAM.SFamCod = PRODUC.SFamCod "
      "AND SUBFAM.SFamCod >= ? AND SUBFAM.SFamCod <= ? AND SUBFAM.VenActua = 'S' "
      "AND FAMILI.Cod_famili = SUBFAM.Cod_famili AND FAMILI.Cod_famili >= ? AND FAMILI.Cod_famili <= ? "
      "AND LISTA.Cod_lista = FECHAP.Cod_lista AND LISTA.ListaTipo = ? "
      "AND PRODPR.Cod_lista = FECHAP.Cod_lista AND PRODPR.Cod_prod = FECHAP.Cod_prod "
      "ORDER BY FAMILI.Cod_famili, SUBFAM.SFamCod, PRODUC.Des_prod, PRODUC.Cod_prod, FECHAP.Cod_lista",
      {{db::date(), db::integer(6), db::integer(6), db::integer(6), db::integer(6), db::integer(3),
        db::integer(3), db::text(1)},
       {db::integer(3), db::text(30), db::integer(6), db::text(30), db::integer(15), db::text(15),
        db::text(40), db::date(), db::decimal(12, 4), db::decimal(13, 4), db::text(5)}});
  walk.set(1, validity);
  walk.set(2, r.firstList);
  walk.set(3, r.lastList);
  walk.set(4, r.firstSubfamily);
  walk.set(5, r.lastSubfamily);
  walk.set(6, r.firstFamily);
  walk.set(7, r.lastFamily);
  walk.set(8, " ");
  db::Cursor cursor(walk);
  if (!t.read(walk.execute())) return t;
  std::int64_t family = -1, subfamily = -1, product = -1;
  while (t.read(walk.fetch())) {
    const std::int64_t f = walk.integer(1), sf = walk.integer(3), p = walk.integer(5);
    // The cancel prompt after every product, subfamily and family, as each ends.
    if (product >= 0 && (p != product || sf != subfamily || f != family) && cancel.poll()) break;
    if (subfamily >= 0 && (sf != subfamily || f != family) && cancel.poll()) break;
    if (family >= 0 && f != family && cancel.poll()) break;
    if (f != family)
      status({"Buscando en Familia : ", frame::formatPicture(f, "999"), " - ", walk.text(2)});
    if (f != family || sf != subfamily)
      status({"Buscando en SubFamilia : ", frame::formatPicture(sf, "999"), " - ", walk.text(4)});
    family = f, subfamily = sf, product = p;
    status({"Preparando Producto : ", walk.text(7)});
    t.add(p, walk.text(6), walk.text(7), walk.date(8), walk.text(11),
          unitPrice(walk.decimal(10), walk.decimal(9)), 1);
    if (cancel.poll()) break;
  }
  if (product >= 0 && !cancel.set()) cancel.poll();
  return t;
}

void petiqvf(const db::Date& validity, std::int64_t firstList, std::int64_t lastList,
             std::int64_t firstFamily, std::int64_t lastFamily, std::int64_t firstSubfamily,
             std::int64_t lastSubfamily, const std::string& layout) {
  CancelFlag cancel;
  LabelTable t = collectByDate(
      validity, {firstList, lastList, firstFamily, lastFamily, firstSubfamily, lastSubfamily}, cancel);
  finish(t, layout, true, kNoPriceChanges);
}

LabelTable collectByDocument(const std::string& type, std::int64_t number, const std::string& mode,
                             const db::Date& validity, std::int64_t firstList,
                             std::int64_t lastList, CancelFlag& cancel) {
  LabelTable t;
  auto& lines = declare("PETIQVT", "P11192",
                        "SELECT RASILI.RasiNro, RASILI.RasiTip, PRODUC.Des_prod, RASILI.RasiCantid, "
                        "RASILI.Cod_prod, PRODUC.ProdCodAlt, RASILI.RasiNroLin "
                        "FROM RASILI LEFT JOIN PRODUC ON PRODUC.Cod_prod = RASILI.Cod_prod "
                        "WHERE RASILI.RasiTip = ? AND RASILI.RasiNro = ? "
                        "ORDER BY RASILI.RasiTip, RASILI.RasiNro, RASILI.RasiNroLin",
                        {{db::text(7), db::integer(7)},
                         {db::integer(7), db::text(7), db::text(40), db::decimal(15, 3),
                          db::integer(15), db::text(15), db::integer(4)}});
  PriceInForce price("PETIQVT", "P11193", "P11194", firstList, lastList, validity, t);
  const bool byDocument = trim(mode) == "D";
  db::Decimal copies = 1;
  lines.set(1, type);
  lines.set(2, number);
  db::Cursor cursor(lines);
  if (t.read(lines.execute())) {
    while (!cancel.set() && !t.failed && t.read(lines.fetch())) {
      status({"Preparando Producto : ", lines.text(3)});
      if (byDocument) copies = lines.decimal(4);
      if (copies > db::Decimal(0))
        price.add(lines.integer(5), lines.text(6), lines.text(3), copies, t, cancel);
      cancel.poll();
    }
  }
  return t;
}

void petiqvt(const std::string& type, std::int64_t number, const std::string& mode,
             const db::Date& validity, std::int64_t firstList, std::int64_t lastList,
             const std::string& layout) {
  CancelFlag cancel;
  LabelTable t = collectByDocument(type, number, mode, validity, firstList, lastList, cancel);
  finish(t, layout, true, kNoDocument);
}

LabelTable collectByList(const frame::array& list, std::int64_t entries, const db::Date& validity,
                         std::int64_t firstList, std::int64_t lastList, CancelFlag& cancel) {
  LabelTable t;
  auto& product = declare("PETIQVL", "P11182",
                          "SELECT Cod_prod, Des_prod, ProdCodAlt FROM PRODUC WHERE Cod_prod = ?",
                          {{db::integer(15)}, {db::integer(15), db::text(40), db::text(15)}});
  PriceInForce price("PETIQVL", "P11183", "P11184", firstList, lastList, validity, t);
  for (std::int64_t i = 1; i <= entries && !cancel.set() && !t.failed; ++i) {
    const std::int64_t code = numberOf(frame::xget(list, static_cast<int>(i), 1)).truncated();
    const db::Decimal copies = numberOf(frame::xget(list, static_cast<int>(i), 2));
    product.set(1, code);
    const bool found = t.read(product.firstOnly());
    const std::string description = found ? product.text(2) : "";
    const std::string alternate = found ? product.text(3) : "";
    if (!found) continue;
    status({"Preparando Producto : ", description});
    price.add(code, alternate, description, copies, t, cancel);
    cancel.poll();
  }
  return t;
}

void petiqvl(const frame::array& list, std::int64_t entries, const db::Date& validity,
             std::int64_t firstList, std::int64_t lastList, const std::string& layout) {
  CancelFlag cancel;
  LabelTable t = collectByList(list, entries, validity, firstList, lastList, cancel);
  finish(t, layout, false, kNoProducts);
}

void registerCollectors() {
  runtime::registerProcedure("petiqvf", [](const runtime::Args& a) {
    if (a.size() < 8) return;
    petiqvf(a.date(0), a.integer(1), a.integer(2), a.integer(3), a.integer(4), a.integer(5),
            a.integer(6), a.text(7));
  });
  runtime::registerProcedure("petiqvt", [](const runtime::Args& a) {
    if (a.size() < 7) return;
    petiqvt(a.text(0), a.integer(1), a.text(2), a.date(3), a.integer(4), a.integer(5), a.text(6));
  });
}

}  // namespace labels
