#pragma once
// The supplier record in its three editions: the fixture its tests share, with the codes a
// new supplier's fields find, a supplier stored as another program left it, and the
// installed edition.
#include <functional>

#include "commercial/register.h"
#include "finance/register.h"
#include "finance/taxes/register.h"
#include "suppliers/editions.h"
#include "tests/suppliers/fixture.h"

namespace supplierstest {

using suppliers::Edition;
using suppliers::SupplierProfile;

inline const Edition kEditions[] = {Edition::Standard, Edition::Truvs, Edition::Kodal};

inline std::string nameOf(Edition e) { return suppliers::supplierProfile(e).module; }
inline bool client(Edition e) { return e != Edition::Standard; }

class EditionFixture : public SuppliersTest {
 protected:
  void registerModules() override {
    SuppliersTest::registerModules();
    finance::taxes::registerWseldgirlin();
    finance::registerWselimpu();
    commercial::registerWselplaz();
    commercial::registerWselpoco();
    db().exec("UPDATE LOGIN SET WkstUsua = 7 WHERE LogiWkSt = 'TESTWKST'");
    // What a new supplier's codes find: none is typed but the country and the imputation.
    db().exec("INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (0, 'SIN RAMO')");
    db().exec("INSERT INTO PAISES (Cod_pais, Des_pais) VALUES (1, 'URUGUAY')");
    db().exec("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (0, 'SIN DEPARTAMENTO')");
    db().exec("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (0, 'SIN LOCALIDAD')");
    db().exec("INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES (' ', 'SIN ZONA')");
    db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (2110, 'PROVEEDORES')");
    db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1, 2110)");
    db().exec("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (0, 'CONTADO')");
    db().exec("INSERT INTO CUESTT (CueSCod, CueSDet) VALUES (1, 'AL DIA')");
    db().exec("INSERT INTO DGIRLIN (DGIRForm, DGIRLin, DGiRDesc, DGIRTasa) VALUES (3, 1, 'HONORARIOS', 7), "
              "(5, 2, 'FLETES', 12.5)");
  }
  // A supplier stored on an earlier day, as another program left it.
  void stored(std::int64_t number) {
    db().exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed, AcreRzSoc, Ruc_acreed, Acr_fecha_, Cod_pais, Cod_imputa, ProvApLst, "
              "ProvRef1, ProvRef2, DPRO_TIPDO, Acr_ult_li, PlazValor1, DPRO_DESC, Actualiza) VALUES (" +
              n(number) + ", 'GUARDADO', 'GUARDADO SA', '211234560019', '2024-03-01', 1, 1, 'N', 'REFERENCIA UNO', "
              "'REFERENCIA DOS', 7, 5, 3, 1.5, 0)");
  }
  // The installed edition, as the FOLDER row of the other program marks it.
  void install(Edition e) {
    db().exec("DELETE FROM FOLDER WHERE CarpTipo IN ('KDL', 'TRUV')");
    if (e == Edition::Kodal) db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('KDL', 1)");
    if (e == Edition::Truvs) db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('TRUV', 1)");
  }
  // The edition's record opened on a number, the script run while it is open.
  void record(Edition e, std::int64_t given, std::function<void(MaintenanceScreen&)> script) {
    std::int64_t number = given;
    open(nameOf(e), std::move(script), {&number});
    EXPECT_EQ(number, given);  // the caller gets its number back, whatever was shown
  }
  // What a new supplier needs for its confirm to pass, in every edition.
  static void fillNew(MaintenanceScreen& s) {
    typeInto(s, "Nom_acreed", "nuevo");
    typeInto(s, "AcreRzSoc", "nuevo sa");
    typeInto(s, "Ruc_acreed", "211234560019");
    typeInto(s, "Cod_pais", "1");
    typeInto(s, "Cod_imputa", "1");
    typeInto(s, "ProvApLst", "N");
  }
  // Esc from grid to grid up to the header's number.
  static void backToHeader(MaintenanceScreen& s) {
    for (int i = 0; i < 3 && s.currentLevel().isChild(); ++i) s.key(Key::Esc);
    EXPECT_FALSE(s.currentLevel().isChild());
  }
  std::int64_t column(std::int64_t supplier, const std::string& name) {
    return db().scalar("SELECT " + name + " FROM ACREED WHERE Nro_acreed = " + n(supplier));
  }
  std::string text(std::int64_t supplier, const std::string& name) {
    auto& q = conn().declare({"TEST", "ACRTXT" + name},
                             db::Sql("SELECT " + name + " FROM ACREED WHERE Nro_acreed = ?"), db::Write::No,
                             {{db::integer(6)}, {db::text(80)}});
    q.set(1, supplier);
    std::string out = q.first().ok() ? std::string(db::rtrim(q.text(1))) : "(none)";
    q.release();
    return out;
  }
  // Rows another workstation sees: what was committed.
  std::int64_t committed(const std::string& table, std::int64_t supplier) {
    auto other = db().second();
    auto& q = other->declare({"TEST", "SEEN" + table},
                             db::Sql("SELECT COUNT(*) FROM " + table + " WHERE Nro_acreed = ?"), db::Write::No,
                             {{db::integer(6)}, {db::integer(9)}});
    q.set(1, supplier);
    const std::int64_t count = q.first().ok() ? q.integer(1) : -1;
    q.release();
    return count;
  }
};

}  // namespace supplierstest
