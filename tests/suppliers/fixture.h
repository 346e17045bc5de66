#pragma once
// A fresh database per backend with the supplier services and screens, the workstation
// services and the department and locality lists, driven as a user would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "geography/register.h"
#include "labels/register.h"
#include "labels/uetiqven2.h"
#include "labels/wetiqvl.h"
#include "products/selection/register.h"
#include "runtime/screen.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "suppliers/register.h"
#include "tests/support/screentest.h"

namespace supplierstest {

using runtime::Key;
using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;

// The messages every supplier record shows alike.
inline constexpr const char* kLocked = "Registro reservado por otro";
inline constexpr const char* kDiscard = "¿Descarta modificaciones? (S/N)";
inline constexpr const char* kRowDelete = "Realmente desea eliminar estos datos?";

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
  // The database refuses every dollar list (currency 2) from now on, or takes them again.
  void refuseDollarLists(bool refused) {
    const bool server = db().backend() == db::Backend::Postgres;
    if (refused)
      db().exec(server ? "ALTER TABLE LISTA ADD CONSTRAINT nodollar CHECK (Cod_moneda <> 2)"
                       : "CREATE TRIGGER nodollar BEFORE INSERT ON LISTA WHEN NEW.Cod_moneda = 2 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    else
      db().exec(server ? "ALTER TABLE LISTA DROP CONSTRAINT IF EXISTS nodollar" : "DROP TRIGGER IF EXISTS nodollar");
  }
  // The list codes stored, in order; on another connection, those committed.
  std::vector<std::int64_t> listCodes() { return listCodes(conn()); }
  static std::vector<std::int64_t> listCodes(db::Connection& on) {
    std::vector<std::int64_t> out;
    auto& q = on.declare({"TEST", "LISTS"}, db::Sql("SELECT Cod_lista FROM LISTA ORDER BY Cod_lista"),
                         db::Write::No, {{}, {db::integer(6)}});
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch()) out.push_back(q.integer(1));
    q.release();
    return out;
  }

  // The road a user takes to the supplier list: the label screen, its hand-made list, F4 on
  // a product, the product pick dialog and F4 on its supplier; `inList` runs in the list.
  // Once the caller has run the label screen, `chosen` holds the dialog's supplier.
  // `atLabels` runs first on the label screen.
  void roadToSupplierList(std::int64_t& chosen, std::function<void(PickList&)> inList,
                          std::function<void(labels::Uetiqven2&)> atLabels = {}) {
    labels::registerLabelScreens();
    products::registerSelectionModules();
    runtime::setMainProgram("uetiqven2");
    expect<labels::Uetiqven2>("uetiqven2", [atLabels](labels::Uetiqven2& s) {
      if (atLabels) atLabels(s);
      s.button("Impresora")->press();
      s.key(Key::Esc);
    });
    expect<labels::Wetiqvl>("wetiqvl", [](labels::Wetiqvl& d) {
      d.list().editing().focusCell(0);
      d.key(Key::F4);
      d.key(Key::Esc);
    });
    expect<runtime::Screen>("wselprod", [&chosen](runtime::Screen& d) {
      d.focus(d.field("Proveedor"));
      d.key(Key::F4);
      chosen = d.field("Proveedor").integer();
      d.key(Key::Esc);
    });
    expect<PickList>("wselacre", std::move(inList));
  }
  // The same road on to the list's Agregar, whose new supplier, on the row after the one
  // supplier stored, the list then gives back.
  void roadToSupplierListsAgregar(std::int64_t& chosen) {
    roadToSupplierList(chosen, [](PickList& p) {
      p.focusList();
      p.key(Key::F6);  // Agregar
      p.focusList();
      p.moveRow(1);  // the new supplier, after the one stored
      p.key(Key::Enter);
    });
  }
};

}  // namespace supplierstest
