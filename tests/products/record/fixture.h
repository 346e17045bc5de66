#pragma once
// The product record on a fresh database per backend: a family with two subfamilies (one
// stocked that does not sell, one that sells, is produced and not stocked), the rows their
// codes name (their imputations of 0 too: the records look 0 up like any other code), and stand-ins that record what they were given: for the modules later
// versions bring, and, unless the test asks for the product services as built, for those.
#include <cstdint>
#include <string>
#include <vector>

#include "products/record/register.h"
#include "products/services/register.h"
#include "tests/support/held.h"
#include "tests/support/screentest.h"

namespace productstest {

// The rows every product test starts from.
inline const char* const kSeed[] = {
    "INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'ALMACEN')",
    "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, ComActua, VenActua, CstActua, LoteActua, "
    "PdxActua, PiezActua, Cod_medida, EmpaCod, ElabCod, ProdIva) "
    "VALUES (1, 1, 'ARROZ', 'S', 'S', 'N', 'N', 'N', 'N', ' ', 1, 1, 1, 2)",
    "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, ComActua, VenActua, CstActua, LoteActua, "
    "PdxActua, PiezActua, Cod_medida, EmpaCod, ElabCod, Ven_Imputa, ProdIva) "
    "VALUES (1, 2, 'VINOS', 'N', 'N', 'S', 'N', 'N', 'S', 'S', 1, 1, 1, 4.001, 3)",
    "INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILO')",
    "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (1, 'BOLSA')",
    "INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (1, 'ENVASADO')",
    "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.001, 411010001)",
    "INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (411010001, 'VENTAS')",
    "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (0, 111010001)",
    "INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (111010001, 'CAJA')",
    "INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (1, 'GENERAL')",
};

class ProductTest : public testsupport::ScreenTest {
 protected:
  // The registry outlives a test: one test program uses the services or their stand-ins.
  explicit ProductTest(bool services = false) : services_(services) {}

  void registerModules() override {
    products::registerRecordModules();
    auto log = [this](std::string name) {
      return [this, name](const runtime::Args& a) {
        std::string line = name;
        for (std::size_t i = 0; i < a.size(); ++i) line += " " + text(a.get(i));
        calls.push_back(line);
      };
    };
    for (const char* name : {"pfillist", "tprecpa", "tprdold", "pnewprodpr", "tprodmini"})
      runtime::registerProcedure(name, log(name));
    if (services_) {
      products::registerServicesModules();
      return;
    }
    for (const char* name : {"pfildepo", "pgrbprco", "preplpeso"}) runtime::registerProcedure(name, log(name));
    // The alternate code held by another product, as the test sets it.
    runtime::registerProcedure("pfndalte", [this](const runtime::Args& a) {
      calls.push_back("pfndalte " + text(a.get(1)));
      a.integer(2) = !heldAlternate.empty() && db::fit(a.text(1), 15) == db::fit(heldAlternate, 15) ? 1 : 0;
    });
    runtime::registerProcedure("pgetmdes", [](const runtime::Args& a) {
      if (a.decimal(0) == db::Decimal(4)) a.text(1) = "MAESTRO UNO    ";
    });
    runtime::registerProcedure("wfiltro", [this](const runtime::Args& a) {
      calls.push_back("wfiltro " + text(a.get(0)));
      a.text(1) = filter;
      a.text(2) = cancel;
    });
  }
  void prepare() override {
    ScreenTest::prepare();
    for (const char* sql : kSeed) db().exec(sql);
  }

  static std::string text(const db::Value& v) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<db::Decimal>(&v)) return d->toString();
    if (auto* s = std::get_if<std::string>(&v)) return "'" + *s + "'";
    return std::get<db::Date>(v).toIso();
  }

  // A stored product of subfamily 1 (stocked, not sold), with the extra columns given.
  void product(std::int64_t code, const std::string& columns = "", const std::string& values = "") {
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdFactor, PridUPre, ProdReUT, Cod_famili, SFamCod, "
              "ProdGrupCo, Stkmax_pro, Prod_fecha" + columns + ") VALUES (" + std::to_string(code) +
              ", 'PRODUCTO', 1, 1, 'N', 1, 1, 1, 10, '2026-01-05'" + values + ")");
  }
  // Another workstation holds the product's row until it commits.
  static void lockProduct(db::Connection& other, std::int64_t code) {
    testsupport::holdRows(other, "SELECT Des_prod FROM PRODUC WHERE Cod_prod = ?", {code});
  }
  // The fields a new product needs, typed in tab order, in subfamily `sub`.
  static void fillNew(screens::MaintenanceScreen& s, const char* code, const char* sub = "1") {
    typeKey(s, code);
    typeInto(s, "Des_prod", "arroz largo");
    typeInto(s, "Cod_famili", "1");
    typeInto(s, "SFamCod", sub);
    typeInto(s, "ProdGrupCo", "1");
    if (std::string(sub) == "1") typeInto(s, "Stkmax_pro", "10");
  }
  // Text typed into a field.
  struct Typed {
    const char* field;
    const char* text;
  };
  // The screen shows each field as the text typed into it gives it.
  static void expectTyped(screens::MaintenanceScreen& s, const std::vector<Typed>& typed) {
    for (const Typed& t : typed) {
      runtime::Field probe(t.field, s.field(t.field).spec());
      probe.mask(s.field(t.field).maskText()).capitals(s.field(t.field).isCapitals());
      ASSERT_TRUE(probe.type(t.text)) << t.field;
      EXPECT_EQ(s.field(t.field).value(), probe.value()) << t.field;
    }
  }
  struct Alternate {
    const char* code;
    const char* alternate;
    bool refused;
  };
  // Each alternate code typed for its product, refused or passed; cleared again after.
  void expectAlternates(screens::MaintenanceScreen& s, const std::vector<Alternate>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.code) + " " + c.alternate);
      dialogs.clear();
      typeKey(s, c.code);
      typeInto(s, "ProdCodAlt", c.alternate);
      s.tab();
      EXPECT_EQ(dialogs.messages, c.refused ? std::vector<std::string>{"Código Alternativo ya Utilizado"}
                                            : std::vector<std::string>{});
      EXPECT_EQ(s.focused() == &s.field("ProdCodAlt"), c.refused);
      typeInto(s, "ProdCodAlt", "");
      s.focus(s.field("Cod_prod"));
      dialogs.answer(true);  // what was typed goes with the next product
    }
  }

  // The calls whose line starts with the name.
  std::vector<std::string> callsOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(name + " ", 0) == 0 || c == name) out.push_back(c);
    return out;
  }

  const bool services_;
  std::vector<std::string> calls;
  std::string heldAlternate;
  std::string filter = "SNNNNNN", cancel = "N";
};

}  // namespace productstest
