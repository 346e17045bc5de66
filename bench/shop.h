#pragma once
// What a user's database holds, for the benchmarks that run the program itself on it.
#include <stdexcept>
#include <string>

#include "bench/benchdb.h"
#include "bench/names.h"
#include "db/connection.h"

namespace bench {

constexpr long kShopProducts = 1'000'000, kShopSuppliers = 100'000;

// Ten families of five subfamilies (every flag set), 1,000,000 products (named as the list
// benchmarks name them, with alternate and assigned codes and suppliers among the first
// 100,000) and `suppliers` suppliers with tax ids (named by `supplierNames`, an expression over
// the series column i; none: as the list benchmarks name them), into a database the program
// has made; committed.
inline void fillAsAUsers(db::Connection& c, db::Backend kind, long suppliers = kShopSuppliers,
                         const std::string& supplierNames = {}) {
  auto run = [&](const std::string& sql) {
    if (db::Status status = c.executeDirect(sql); !status.ok())
      throw std::runtime_error(db::errorText(status) + " in " + sql);
  };
  run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILO')");
  run("INSERT INTO FAMILI (Cod_famili, Des_famili) SELECT i, 'FAMILIA' FROM " + series(kind, "10"));
  run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ComActua, VenActua, StkActua, PdxActua, CstActua, "
      "Cod_medida) SELECT 1 + (i - 1) / 5, 1 + (i - 1) % 5, 'SUBFAMILIA', 'S', 'S', 'S', 'S', 'S', 1 FROM " +
      series(kind, "50"));
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdCodAlt, DSTK_COD_P, DSTK_PROVE) "
      "SELECT i, " + namedRow(kind, kShopProducts, "PRODUCTO") + ", 1 + i % 10, 1 + i % 5, "
      "'A' || CAST(1000000 + i AS VARCHAR(10)), 'X' || CAST(1000000 + i AS VARCHAR(10)), 1 + i % " +
      std::to_string(kShopSuppliers) + " FROM " + series(kind, std::to_string(kShopProducts)));
  run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed) SELECT i, " +
      (supplierNames.empty() ? namedRow(kind, suppliers, "PROVEEDOR") : supplierNames) +
      ", CAST(210000000000 + i AS VARCHAR(14)) FROM " + series(kind, std::to_string(suppliers)));
  if (kind == db::Backend::Postgres)
    for (const char* table : {"PRODUC", "ACREED", "FAMILI", "SUBFAM", "MEDIDA"}) run(std::string("ANALYZE ") + table);
  if (db::Status st = c.commit(); !st.ok()) throw std::runtime_error(db::errorText(st));
}

}  // namespace bench
