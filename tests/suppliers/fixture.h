#pragma once
// A fresh database per backend with the supplier services and screens, the workstation
// services and the department and locality lists, driven as a user would.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "geography/register.h"
#include "suppliers/register.h"
#include "tests/support/screentest.h"

namespace supplierstest {

class SuppliersTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override {
    geography::registerGeographyScreens();
    suppliers::registerSuppliersModules();
  }
  static std::string n(std::int64_t v) { return std::to_string(v); }
  void supplier(std::int64_t number, const std::string& name = "PROVEEDOR", std::int64_t list1 = 0,
                std::int64_t list2 = 0, const std::string& ruc = "") {
    db().exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed, ProvLst1, ProvLst2) VALUES (" + n(number) +
              ", '" + name + "', '" + ruc + "', " + n(list1) + ", " + n(list2) + ")");
  }
  void list(std::int64_t code, std::int64_t currency = 1, const std::string& type = "C",
            const std::string& description = "LISTA") {
    db().exec("INSERT INTO LISTA (Cod_lista, Des_lista, Cod_moneda, ListaTipo) VALUES (" + n(code) + ", '" +
              description + "', " + n(currency) + ", '" + type + "')");
  }
  // A product in a list with its dated prices on the first days of January 2024.
  void priced(std::int64_t list, std::int64_t product, int dates = 2) {
    db().exec("INSERT INTO PRODPR (Cod_lista, Cod_prod) VALUES (" + n(list) + ", " + n(product) + ")");
    for (int d = 1; d <= dates; ++d)
      db().exec("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (" + n(list) + ", " +
                n(product) + ", '2024-01-0" + n(d) + "', 10)");
  }
  // Rows numbered from `from` to `to` in one column of a table, stored at once.
  void fill(const std::string& table, const std::string& column, std::int64_t from, std::int64_t to,
            const std::string& more = "", const std::string& values = "") {
    if (db().backend() == db::Backend::Postgres)
      db().exec("INSERT INTO " + table + " (" + column + more + ") SELECT g" + values + " FROM generate_series(" +
                n(from) + ", " + n(to) + ") g");
    else
      db().exec("WITH RECURSIVE g(x) AS (SELECT " + n(from) + " UNION ALL SELECT x + 1 FROM g WHERE x < " + n(to) +
                ") INSERT INTO " + table + " (" + column + more + ") SELECT x" + values + " FROM g");
  }
  // The list codes stored, in order.
  std::vector<std::int64_t> listCodes() {
    std::vector<std::int64_t> out;
    auto& q = conn().declare({"TEST", "LISTS"}, db::Sql("SELECT Cod_lista FROM LISTA ORDER BY Cod_lista"),
                             db::Write::No, {{}, {db::integer(6)}});
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch()) out.push_back(q.integer(1));
    q.release();
    return out;
  }
};

}  // namespace supplierstest
