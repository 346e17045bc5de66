/*
 * Prepares the database for tests of the "tacreed" screen and reads back what that screen stored.
 * prepare() lets the base fixture do its part, then adds the lookup rows and registers the answer
 * to "ptienepermiso"; stored() relies on those rows for the codes it writes. A test usually sets
 * right, stores a supplier, drives the screen through openOn() and then compares the rows left
 * behind. The handler shares right, rightAsked and asked with the test, so the fixture has to
 * outlive any call to it.
 */
#pragma once
// The standard edition's supplier record as its tests find it: the codes a supplier's
// fields look up, a supplier stored with every code valid, the imputation right answered as
// the test sets it, and the rows of its status notes and audit lines.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "runtime/call.h"
#include "suppliers/records.h"
#include "tests/suppliers/fixture.h"

namespace supplierstest {

inline constexpr const char* kNotFound = "No se encontró el registro";
inline constexpr const char* kZero = "No puede ingresar un código de proveedor igual a cero";
inline constexpr const char* kCascade = "Eliminar toda la información en Acreedor ?";
inline constexpr const char* kNoRight = "No tiene permiso para modificar imputación";

class Tacreed : public SuppliersTest {
 protected:
  void prepare() override {
    SuppliersTest::prepare();
    // The negative and zero codes here have rows of their own, so looking them up finds something;
    // a refusal of -4 must come from a check other than the lookup.
    db().exec("INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (1, 'comercio'), (-4, 'NEGATIVO')");
    db().exec("INSERT INTO PAISES (Cod_pais, Des_pais) VALUES (1, 'URUGUAY'), (0, 'NINGUNO')");
    db().exec("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (10, 'MONTEVIDEO')");
    db().exec("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (100, 'CENTRO')");
    db().exec("INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES ('N', 'NORTE')");
    db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (410101001, 'PROVEEDORES LOCALES')");
    // Imputation 3 points at rubro 999, which is not inserted above, so the imputation is found
    // while its rubro is not.
    db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1.5, 410101001), (2.25, 410101001), "
              "(0.5, 410101001), (3, 999)");
    db().exec("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (3, 'TREINTA DIAS')");
    db().exec("INSERT INTO POLITI (PoliCod, PoliDes) VALUES (7, 'general')");
    db().exec("INSERT INTO CUESTT (CueSCod, CueSDet) VALUES (1, 'ACTIVA'), (2, 'MOROSA')");
    // The imputation right, answered as the test sets it; every asking counted.
    runtime::registerProcedure("ptienepermiso", [this](const runtime::Args& a) {
      // The third argument is written through a reference and is how the answer goes back. right
      // is read at the time of the call, so a test may change it between two askings.
      ++rightAsked;
      asked = {a.integer(0), a.integer(1)};
      a.integer(2) = right ? 1 : 0;
    });
  }
  // A supplier with every code valid, entered on the day given.
  void stored(std::int64_t number, const std::string& entered = "2020-01-01", const std::string& more = "",
              const std::string& values = "") {
    // more and values are spliced in as they stand, so each starts with a comma and both name the
    // same number of columns: ", Tel_fax_ac" goes with ", '2900'".
    db().exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Acr_fecha_, Cod_ramo, Cod_pais, Cod_dep, Cod_loc, ZonaCod, "
              "Cod_imputa, PlazCod, ProvApLst, ProvTrRent, ProvRetTOT" + more + ") VALUES (" + n(number) +
              ", 'PROV " + n(number) + "', '" + entered + "', 1, 1, 10, 100, 'N', 1.5, 3, 'N', 100, 45" + values + ")");
  }
  std::int64_t openOn(std::int64_t number, std::function<void(MaintenanceScreen&)> script) {
    // The screen receives the address of this function's own copy, so what it writes there is
    // returned and the caller's variable stays as it was.
    open("tacreed", std::move(script), {&number});
    return number;
  }
  // The fields a new supplier needs before it can be written.
  static void fillNew(MaintenanceScreen& s, const std::string& name = "NUEVO") {
    typeInto(s, "Nom_acreed", name);
    typeInto(s, "Cod_ramo", "1");
    typeInto(s, "Cod_pais", "1");
    typeInto(s, "Cod_dep", "10");
    typeInto(s, "Cod_loc", "100");
    // Typed in lower case although the zone is stored as 'N'.
    typeInto(s, "ZonaCod", "n");
    typeInto(s, "Cod_imputa", "1.5");
    typeInto(s, "PlazCod", "3");
  }
  static Level& grid(MaintenanceScreen& s) { return *s.levels()[1]; }
  // The grid's rows as date-time text and status code, the empty one at the end included.
  static std::vector<std::pair<std::string, std::int64_t>> rows(MaintenanceScreen& s) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    // Rows are read by column position, date-time in 1 and code in 2; a cell holding another type
    // makes std::get throw.
    const auto& g = *grid(s).grid;
    for (int r = 0; r < g.rowCount(); ++r)
      out.push_back({std::get<db::DateTime>(g.cell(r, 1)).toIso(), std::get<std::int64_t>(g.cell(r, 2))});
    return out;
  }
  std::vector<std::pair<std::string, std::int64_t>> storedStatuses(std::int64_t number) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    auto& q = conn().declare({"TEST", "STATUSES"},
                             db::Sql("SELECT ProvFeStat, CueSCod FROM ACRSTT WHERE Nro_acreed = ? ORDER BY ProvFeStat"),
                             db::Write::No, {{db::integer(6)}, {db::dateTime(), db::integer(3)}});
    // Parameters and result columns are both counted from 1.
    q.set(1, number);
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch()) out.push_back({q.dateTime(1).toIso(), q.integer(2)});
    q.release();
    return out;
  }
  std::vector<std::string> auditLines(std::int64_t number) {
    std::vector<std::string> out;
    auto& q = conn().declare({"TEST", "AUDIT"},
                             db::Sql("SELECT Acr_texto FROM ACRLIN WHERE Nro_acreed = ? ORDER BY Acr_linea"),
                             db::Write::No, {{db::integer(6)}, {db::text(70)}});
    q.set(1, number);
    // Trailing blanks are cut so that a line compares equal to a plain literal.
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch()) out.emplace_back(db::rtrim(q.text(1)));
    q.release();
    return out;
  }
  std::string registration() {
    return suppliers::registrationText(db::Date::today(), "ADMIN", testsupport::kWorkstation);
  }

  // Refusal is the default; a test that needs the right sets this before the screen asks.
  bool right = false;
  int rightAsked = 0;
  // The first two arguments of the latest asking; an earlier pair is overwritten.
  std::pair<std::int64_t, std::int64_t> asked;
};

using Rows = std::vector<std::pair<std::string, std::int64_t>>;

// Matches a whole message, not a part of one.
inline bool said(const std::vector<std::string>& messages, const std::string& text) {
  return std::find(messages.begin(), messages.end(), text) != messages.end();
}

}  // namespace supplierstest
