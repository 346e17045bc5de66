/*
 * Seeds the tables behind the commercial policy screen and reads back what the screen stored. The
 * insert helpers write one row per call straight through SQL, and the readers return policy lines
 * and items as plain values that a test can compare whole with an expected list. A line is keyed
 * by policy, currency, family and subfamily, and its items add the profile to that key. The
 * readers can also look through a second connection.
 */
#pragma once
// A fresh database per backend with the commercial policy screen, its lists and procedures,
// and the currency, family and profile lists it opens, driven as a user would; the rows a
// policy refers to and reads for its items.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commercial/register.h"
#include "families/register.h"
#include "finance/register.h"
#include "labels/lookups.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "tests/commercial/fixture.h"
#include "tests/support/screentest.h"

namespace policytest {

using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;
using testsupport::enterValue;
using testsupport::typeInto;

// One item as stored: profile, mark and the four rates, each at its scale.
struct Item {
  std::int64_t profile;
  // Rates are held and compared as text, so "5.0" and "5.000" are different; an expected value
  // must have the same decimals as the one read back.
  std::string mark, discount, surcharge, saleCommission, collectionCommission;
  friend bool operator==(const Item&, const Item&) = default;
  // Lets GoogleTest print readable items when a comparison fails; the quotes make an empty mark
  // visible.
  friend std::ostream& operator<<(std::ostream& o, const Item& i) {
    return o << i.profile << " '" << i.mark << "' " << i.discount << " " << i.surcharge << " "
             << i.saleCommission << " " << i.collectionCommission;
  }
};

// The part of a line's key below the policy, which the reader already receives as its argument.
struct Line {
  std::int64_t currency, family, subfamily;
  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Line& l) {
    return o << "(" << l.currency << ", " << l.family << ", " << l.subfamily << ")";
  }
};

// The helpers insert only the row they name: item() creates neither its line nor its profile, so a
// test has to seed whatever related rows its case needs. Text is joined into the SQL unescaped, so
// a description containing a single quote would break the statement.
class PolicyTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override {
    commercial::registerCommercialScreens();
    families::registerFamiliesScreens();
    finance::registerFinanceScreens();
    labels::registerLookups();
  }

  static std::string n(std::int64_t v) { return std::to_string(v); }
  void currency(int code, const std::string& name) {
    db().exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (" + n(code) + ", '" + name + "')");
  }
  void family(int code, const std::string& description) {
    db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (" + n(code) + ", '" + description + "')");
  }
  void subfamily(int family, int code, const std::string& description, const std::string& sells = "S") {
    db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, VenActua) VALUES (" + n(family) + ", " +
              n(code) + ", '" + description + "', '" + sells + "')");
  }
  // Only three columns are given; the instalments and payment mode that the other fixture's helper
  // fills are left to the table's defaults.
  void profile(int code, const std::string& type, const std::string& description) {
    db().exec("INSERT INTO PERFIL (PlazCod, PlazTip, PlazDesc) VALUES (" + n(code) + ", '" + type + "', '" +
              description + "')");
  }
  void policy(int code, const std::string& description, int status = 0) {
    db().exec("INSERT INTO POLITI (PoliCod, PoliDes, PoliStatus) VALUES (" + n(code) + ", '" + description +
              "', " + n(status) + ")");
  }
  void line(int policy, int currency, int family, int subfamily) {
    db().exec("INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (" + n(policy) + ", " +
              n(currency) + ", " + n(family) + ", " + n(subfamily) + ")");
  }
  // The rates go in unquoted, as SQL numbers, so each must be a valid literal such as "2.5"; an
  // empty string would leave a gap between commas and the insert would fail.
  void item(int policy, int currency, int family, int subfamily, const Item& i) {
    db().exec("INSERT INTO POLITE (PoliCod, PoliMoneda, Cod_famili, SFamCod, PlazCod, PlazSug, PlazDesF, "
              "PlazRecF, SFamVPct, SFamCPct) VALUES (" + n(policy) + ", " + n(currency) + ", " + n(family) +
              ", " + n(subfamily) + ", " + n(i.profile) + ", '" + i.mark + "', " + i.discount + ", " +
              i.surcharge + ", " + i.saleCommission + ", " + i.collectionCommission + ")");
  }

  // The items of a line as stored, in profile order; from another connection when given.
  std::vector<Item> items(int policy, int currency, int family, int subfamily, db::Connection* on = nullptr) {
    db::Connection& c = on ? *on : conn();
    // The first list describes the four bound keys and the second the six selected columns, both
    // in the order of the SQL. A change to the SELECT has to be made there and in the numbered
    // reads below.
    auto& q = c.declare({"TEST", "ITEMS"},
                        db::Sql("SELECT PlazCod, PlazSug, PlazDesF, PlazRecF, SFamVPct, SFamCPct FROM POLITE "
                                "WHERE PoliCod = ? AND PoliMoneda = ? AND Cod_famili = ? AND SFamCod = ? "
                                "ORDER BY PlazCod"),
                        db::Write::No,
                        {{db::integer(3), db::integer(2), db::integer(3), db::integer(6)},
                         {db::integer(3), db::text(1), db::decimal(7, 3), db::decimal(7, 3), db::decimal(5, 2),
                          db::decimal(5, 2)}});
    q.set(1, std::int64_t{policy});
    q.set(2, std::int64_t{currency});
    q.set(3, std::int64_t{family});
    q.set(4, std::int64_t{subfamily});
    std::vector<Item> out;
    db::Cursor cursor(q);
    // first() gives the first row and fetch() the following ones, until a status is not ok; with
    // no rows the result is an empty vector. The mark loses its trailing blanks, so a blank mark
    // compares equal to "".
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch())
      out.push_back({q.integer(1), std::string(db::rtrim(q.text(2))), q.decimal(3).toString(),
                     q.decimal(4).toString(), q.decimal(5).toString(), q.decimal(6).toString()});
    return out;
  }
  // The lines of a policy as stored, in key order.
  std::vector<Line> lines(int policy, db::Connection* on = nullptr) {
    db::Connection& c = on ? *on : conn();
    // Expected lines must be listed by currency, then family, then subfamily, whatever order they
    // were entered in: (1, 9, 1) comes before (2, 1, 1).
    auto& q = c.declare({"TEST", "LINES"},
                        db::Sql("SELECT PoliMoneda, Cod_famili, SFamCod FROM POLMSF WHERE PoliCod = ? "
                                "ORDER BY PoliMoneda, Cod_famili, SFamCod"),
                        db::Write::No, {{db::integer(3)}, {db::integer(2), db::integer(3), db::integer(6)}});
    q.set(1, std::int64_t{policy});
    std::vector<Line> out;
    db::Cursor cursor(q);
    for (const db::Status* st = &q.first(); st->ok(); st = &q.fetch())
      out.push_back({q.integer(1), q.integer(2), q.integer(3)});
    return out;
  }
  // The default condition is true for any row, so the WHERE stays valid and the whole table is
  // counted.
  std::int64_t countOn(db::Connection& c, const std::string& table, const std::string& where = "1 = 1") {
    return db().scalar(c, "SELECT COUNT(*) FROM " + table + " WHERE " + where);
  }
};

using commercialtest::column;

// Moves to a row of the list and confirms it, or leaves with Esc.
inline void pickRow(PickList& p, int row, bool confirm) {
  // The move is made in both cases, so leaving with Esc also shows that moving to a row does not
  // choose it.
  p.moveRow(row);
  if (confirm)
    p.doEnter();
  else
    p.key(runtime::Key::Esc);
}

}  // namespace policytest
