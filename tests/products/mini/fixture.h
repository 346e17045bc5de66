#pragma once
// The abbreviated product record on a fresh database per backend: a family with two
// subfamilies, a supplier, a stored product with two extra bar codes, and stand-ins that
// record what the legacy gate, the hand-off and the bar-code deletion were given.
#include <cstdint>
#include <string>
#include <vector>

#include "families/register.h"
#include "products/legacy/legacy.h"
#include "products/mini/mini.h"
#include "products/viewer/viewer.h"
#include "tests/support/screentest.h"

namespace minitest {

using screens::MaintenanceScreen;
using screens::Mode;

inline constexpr std::int64_t kProduct = 1234567890;

class MiniTest : public testsupport::ScreenTest {
 protected:
  void registerModules() override {
    products::registerMiniModules();
    products::registerViewerModules();
    families::registerFamilyLists();
    runtime::registerProcedure("pesapagon", [this](const runtime::Args& a) { a.put(0, gate); });
    runtime::registerProcedure("pintpro9acobol", [this](const runtime::Args& a) {
      calls.push_back("pintpro9acobol " + std::to_string(a.integer(0)) + " " + a.text(1));
    });
  }
  void prepare() override {
    ScreenTest::prepare();
    for (const char* sql : {
             "INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'ALMACEN')",
             "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc) VALUES (1, 1, 'ARROZ'), (1, 2, 'VINOS')",
             "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (7, 'Proveedor Siete')",
             "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_COD_P, ProdMargen, DSTK_FEMPA, ProdDetAbr, "
             "DSTK_TIPET, DSTK_PROVE, Cod_famili, SFamCod, ProdFactor, ProdComent) VALUES (1234567890, 'FILTRO', "
             "'ALT-1', 'asig', 12.5, 6, 'FILT', 'P', 7, 1, 1, 5, 'nota')",
             "INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (1234567890, 'B2'), (1234567890, 'A1')",
         })
      db().exec(sql);
  }
  // The user lacks an option: it is registered and not granted.
  void without(int option) {
    db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, " + std::to_string(option) + ")");
  }
  template <class F>
  std::int64_t visit(std::int64_t code, F script) {
    open("tprodmini", script, {&code});
    return code;
  }
  static screens::Level& codes(MaintenanceScreen& s) { return *s.levels()[1]; }
  static std::vector<std::string> rows(MaintenanceScreen& s) {
    std::vector<std::string> out;
    const auto& g = *codes(s).grid;
    for (int r = 0; r < g.rowCount(); ++r) out.emplace_back(db::rtrim(std::get<std::string>(g.cell(r, 1))));
    return out;
  }
  // The focus into the bar codes, on a row, as a user clicks it (the product is saved first).
  static void toRow(MaintenanceScreen& s, int row) {
    ASSERT_TRUE(s.enterGrid(codes(s), row));
  }
  std::string text(const std::string& sql) {
    auto& st = conn().declare({"TEST", sql}, db::Sql(sql), db::Write::No, {{}, {db::text(0)}});
    db::Cursor row(st);
    return row.first().ok() ? std::string(db::rtrim(st.text(1))) : "none";
  }

  std::int64_t gate = 0;
  std::vector<std::string> calls;
};

}  // namespace minitest
