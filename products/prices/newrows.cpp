// The price rows of a new product: every sale list, or list 1 and its supplier's list.
#include <vector>

#include "products/prices/common.h"
#include "products/prices/prices.h"

namespace products::prices {
namespace {

// The product with its subfamily, an outer join: a missing subfamily reads blank and 0.
struct ProductRow {
  std::string sells, buys;
  std::int64_t vat = 0, supplier = 0;
  db::Decimal salesImputation, purchasesImputation;
};

bool readProduct(const char* module, const char* name, std::int64_t product, ProductRow& out) {
  auto& s = declare(module, name,
                    "SELECT p.Cod_prod, s.ProdIva, s.Ven_Imputa, s.VenActua, s.ComActua, s.Com_imputa, "
                    "p.DSTK_PROVE FROM PRODUC p LEFT JOIN SUBFAM s ON s.Cod_famili = p.Cod_famili "
                    "AND s.SFamCod = p.SFamCod WHERE p.Cod_prod = ?",
                    {{db::integer(15)},
                     {db::integer(15), db::integer(3), db::decimal(8, 3), db::text(1), db::text(1),
                      db::decimal(8, 3), db::integer(6)}});
  s.set(1, product);
  if (!s.firstOnly().ok()) return false;
  out.vat = s.integer(2);
  out.salesImputation = s.decimal(3);
  out.sells = s.text(4);
  out.buys = s.text(5);
  out.purchasesImputation = s.decimal(6);
  out.supplier = s.integer(7);
  return true;
}

constexpr const char* kInsertRow =
    "INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva, Lista_impu, PromAble, Precio_vig, "
    "VigFecha, CodCaPro, VigPromo, PromoPct, Cod_imesi, Upre_imesi, PrecioMapa) "
    "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0)";
db::Shape insertShape() {
  return {{db::integer(6), db::integer(15), db::decimal(12, 4), db::integer(3), db::decimal(8, 3), db::text(1),
           db::date()},
          {}};
}

// A row that is there already stays as it is: the duplicate is the expected outcome of a
// repeated run, and leaves the work pending on the connection whole.
void insertRow(db::Statement& s, std::int64_t list, std::int64_t product, const db::Decimal& units,
               std::int64_t vat, const db::Decimal& imputation, const char* promotion) {
  s.set(1, list);
  s.set(2, product);
  s.set(3, units);
  s.set(4, vat);
  s.set(5, imputation);
  s.set(6, promotion);
  s.set(7, db::Date{});
  (void)s.execute();
}

}  // namespace

void pfillist(std::int64_t product, std::int64_t& vatCode, db::Decimal& units, db::Decimal& imputation) {
  std::int64_t excluded = 0;
  auto& pref = declare("PFILLIST", "P12272", "SELECT PrefCod, PrefLiPrID FROM PREFVE WHERE PrefCod = 0 ORDER BY PrefCod",
                       {{}, {db::integer(4), db::integer(6)}, 1});
  if (pref.firstOnly().ok()) {
    excluded = pref.integer(2);
  }
  if (vatCode == 0 || imputation.isZero()) {
    ProductRow p;
    if (readProduct("PFILLIST", "P12273", product, p)) {
      if (vatCode == 0) vatCode = p.vat;
      if (imputation.isZero()) imputation = p.salesImputation;
    }
  }
  if (!(units > db::Decimal(0))) units = 1;
  // The sale lists are read first: the commits below must not cut the walk short, on any
  // driver.
  std::vector<std::int64_t> lists;
  {
    auto& s = declare("PFILLIST", "P12274",
                      "SELECT Cod_lista FROM LISTA WHERE Cod_lista <> ? AND ListaTipo = ? ORDER BY Cod_lista",
                      {{db::integer(6), db::text(1)}, {db::integer(6)}});
    s.set(1, excluded);
    s.set(2, " ");
    db::Cursor c(s);
    for (const db::Status* st = &c.first(); st->ok(); st = &c.fetch()) lists.push_back(s.integer(1));
  }
  auto& ins = declare("PFILLIST", "P12275", kInsertRow, insertShape(), db::Write::Yes);
  int visited = 0;
  for (std::int64_t list : lists) {
    insertRow(ins, list, product, units, vatCode, imputation, "N");
    if (++visited % 100 == 0) (void)db::conn().commit();
  }
  (void)db::conn().commit();
}

void anewprodpr(std::int64_t product) {
  ProductRow p;
  if (readProduct("PNEWPRODPR", "P21932", product, p)) {
    if (db::rtrim(p.sells) == "S") {
      auto& ins = declare("PNEWPRODPR", "P21933", kInsertRow, insertShape(), db::Write::Yes);
      insertRow(ins, 1, product, 1, p.vat, p.salesImputation, " ");
    }
    if (db::rtrim(p.buys) == "S" && p.supplier > 0) {
      std::int64_t list = 0;
      auto& s = declare("PNEWPRODPR", "P21935", "SELECT ProvLst1, ProvLst2 FROM ACREED WHERE Nro_acreed = ?",
                        {{db::integer(6)}, {db::integer(6), db::integer(6)}});
      s.set(1, p.supplier);
      if (s.firstOnly().ok()) {
        list = s.integer(1) > 0 ? s.integer(1) : s.integer(2) > 0 ? s.integer(2) : 0;
      }
      // The subfamily's VAT code, also when the subfamily does not sell.
      if (list > 0) {
        auto& ins = declare("PNEWPRODPR", "P21934", kInsertRow, insertShape(), db::Write::Yes);
        insertRow(ins, list, product, 1, p.vat, p.purchasesImputation, " ");
      }
    }
  }
  (void)db::conn().commit();
}

}  // namespace products::prices
