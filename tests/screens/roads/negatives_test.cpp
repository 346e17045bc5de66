// A minus typed into a record's code or value, as a user types it: where the record's rules
// say what a value below 0 gets, the field takes the minus and the rule gives its message
// once the field is left (a key read first), the cursor kept there and nothing written;
// where nothing is said of it, the picture refuses the minus as it is typed.
#include <string>
#include <vector>

#include "app/modules.h"
#include "screens/maintenance/maintenance.h"
#include "tests/support/screentest.h"

namespace {

using screens::MaintenanceScreen;
using screens::Mode;

constexpr const char* kInvalid = "Valor inválido";

class Negatives : public testsupport::ScreenTest {
 protected:
  void registerModules() override { app::registerModules(); }
};

TEST_P(Negatives, AMinusIsTypedWhereTheRulesSayWhatItGetsAndRefusedElsewhere) {
  // A supplier stored with the codes it names, whose fields are reached once its number is
  // read.
  for (const char* sql : {"INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (0, 'SIN RAMO')",
                          "INSERT INTO PAISES (Cod_pais, Des_pais) VALUES (1, 'URUGUAY')",
                          "INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (0, 'SIN DEPARTAMENTO')",
                          "INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (0, 'SIN LOCALIDAD')",
                          "INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES (' ', 'SIN ZONA')",
                          "INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (2110, 'PROVEEDORES')",
                          "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1, 2110)",
                          "INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (0, 'CONTADO')",
                          "INSERT INTO ACREED (Nro_acreed, Nom_acreed, AcreRzSoc, Ruc_acreed, Cod_pais, Cod_imputa) "
                          "VALUES (7, 'SIETE', 'SIETE SA', '211234560019', 1, 1)"})
    db().exec(sql);
  struct Case {
    const char* module;
    const char* key;    // typed first and read, to reach the field (nullptr: the field is the key)
    const char* field;
    const char* typed;
    const char* told;   // the message, at once when it is "Valor inválido", else as the field is left
    const char* table;  // where nothing is written under the value typed
    const char* written;
  };
  const Case cases[] = {
      // The key's own range, after the key is read.
      {"tfamili", nullptr, "Cod_famili", "-5", "Campo Familia fuera de rango", "FAMILI", "Cod_famili = -5"},
      {"tprodgr", nullptr, "ProdGrupCo", "-5", "Campo Grupo fuera de rango", "GRUPOS", "ProdGrupCo = -5"},
      {"tpmoned", nullptr, "Cod_moneda", "-5", "Campo Moneda fuera de rango", "MONEDA", "Cod_moneda = -5"},
      {"tivas", nullptr, "Cod_iva", "-5", "Campo Código IVA fuera de rango", "IVAS", "Cod_iva = -5"},
      {"tramos", nullptr, "Cod_ramo", "-5", "Campo Ramo fuera de rango", "RAMOS", "Cod_ramo = -5"},
      {"tmedida", nullptr, "Cod_medida", "-5", "Campo Medida fuera de rango", "MEDIDA", "Cod_medida = -5"},
      {"tprdnew", nullptr, "Cod_prod", "-5", "Campo Producto fuera de rango", "PRODUC", "Cod_prod = -5"},
      {"tacreed", nullptr, "Nro_acreed", "-5", "Campo Nro acreedor fuera de rango", "ACREED", "Nro_acreed = -5"},
      // A value's range, after its look-up where it has one.
      {"tacreed", "7", "ProvTRMon", "-1", "Campo ProvTRMon fuera de rango", "ACREED", "ProvTRMon < 0"},
      {"tacreed", "7", "Acr_tope_c", "-1", "Campo Acr Tope Crédito fuera de rango", "ACREED", "Acr_tope_c < 0"},
      {"tacreed", "7", "Cod_ramo", "-1", "No existe \"Ramo\"..", "ACREED", "Cod_ramo < 0"},
      {"tacreed", "7", "Cod_pais", "-1", "No existe \"Pais\"..", "ACREED", "Cod_pais < 0"},
      // Nothing said of a value below 0, or a picture of digits alone: refused as typed.
      {"torigen", nullptr, "OrigNro", "-5", kInvalid, "ORIGEN", "OrigNro = -5"},
      {"tlocali", nullptr, "Cod_loc", "-5", kInvalid, "LOCALI", "Cod_loc = -5"},
      {"tpdep", nullptr, "Cod_dep", "-5", kInvalid, "DEPART", "Cod_dep = -5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " " + c.field + " " + c.typed);
    dialogs.clear();
    open(c.module, [&](MaintenanceScreen& s) {
      if (c.key) typeKey(s, c.key);
      runtime::Field& f = s.field(c.field);
      s.focus(f);
      ASSERT_EQ(s.focused(), &f) << dialogs.lastMessage();
      dialogs.clear();
      const bool refusedAsTyped = std::string(c.told) == kInvalid;
      EXPECT_EQ(s.type(f, c.typed), !refusedAsTyped);
      if (!refusedAsTyped) {
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        s.tab();
        if (!c.key) {
          EXPECT_EQ(s.mode(), Mode::Insert) << "read first";
        }
      }
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.told});
      EXPECT_EQ(s.focused(), &f);
      EXPECT_EQ(f.integer() < 0, !refusedAsTyped);
      s.doEnter();  // a confirm stops at the field all the same
      EXPECT_EQ(s.focused(), &f);
      dialogs.answer(true);  // the changes are dropped on leaving
    });
    EXPECT_EQ(count(c.table, c.written), 0);
  }
}

QUORVEL_ON_BACKENDS(Negatives);

}  // namespace
