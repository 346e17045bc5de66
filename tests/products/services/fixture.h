#pragma once
// A fresh database per backend with the product services registered, and the rows their
// tests need.
#include <cstdint>
#include <memory>
#include <string>

#include "products/services/register.h"
#include "tests/support/held.h"
#include "tests/support/screentest.h"

namespace productstest {

class ServicesTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override { products::registerServicesModules(); }

  // A product of family 1, group 1, master, subfamily, size, variant, colour; the other
  // attributes as set with update() afterwards.
  void product(std::int64_t code, std::int64_t master = 0, int subfamily = 1, int size = 0,
               int variant = 0, int colour = 0, const std::string& weight = "0") {
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, ProdGrupCo, ProdMastCo, SFamCod, TalleNro, "
              "VariNro, ColrCod, ProdPeso, ProdFactor) VALUES (" +
              std::to_string(code) + ", 'PRODUCTO', 1, 1, " + std::to_string(master) + ", " +
              std::to_string(subfamily) + ", " + std::to_string(size) + ", " + std::to_string(variant) + ", " +
              std::to_string(colour) + ", " + weight + ", 1)");
  }
  void update(std::int64_t code, const std::string& set) {
    db().exec("UPDATE PRODUC SET " + set + " WHERE Cod_prod = " + std::to_string(code));
  }
  // A text of one row, read on conn() or another connection.
  std::string text(const std::string& sql, db::Connection* on = nullptr) {
    db::Connection& c = on ? *on : conn();
    auto& s = c.declare({"TEST", sql}, db::Sql(sql), db::Write::No, {{}, {db::text(0)}});
    std::string out = s.first().ok() ? std::string(db::rtrim(s.text(1))) : "none";
    s.release();
    return out;
  }
  // A product's weight and weight map, as "12.5000/7".
  std::string weightOf(std::int64_t code, db::Connection* on = nullptr) {
    db::Connection& c = on ? *on : conn();
    auto& s = c.declare({"TEST", "WEIGHT"}, db::Sql("SELECT ProdPeso, PesoMapa FROM PRODUC WHERE Cod_prod = ?"),
                        db::Write::No, {{db::integer(15)}, {db::decimal(12, 4), db::integer(6)}});
    s.set(1, code);
    std::string out = s.first().ok() ? s.decimal(1).toString() + "/" + std::to_string(s.integer(2)) : "none";
    s.release();
    return out;
  }
  // Holds a row lock on another connection, as another workstation's open screen does.
  static void hold(db::Connection& on, const std::string& sql) {
    testsupport::holdRows(on, sql);
  }
};

}  // namespace productstest
