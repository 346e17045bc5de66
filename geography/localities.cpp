// The locality record, and the same record fixed to one code that the automatic locality
// code has just reserved.
#include "geography/common.h"
#include "geography/screens.h"

namespace geography {
namespace {

using screens::Level;

// Every table that names a locality, in the order the delete asks them.
std::vector<screens::DeleteCheck> localityChecks() {
  return {
      {" Locale ", "SELECT Cod_local FROM LOCALE WHERE CodlocLoc = ? ", {}},
      {" PaCont ", "SELECT PacNrCI FROM PACONT WHERE Cod_loc = ? ", {}},
      {" Mozo ", "SELECT MozoCod FROM MOZO WHERE Cod_loc = ? ", {}},
      {" Inmuebles ", "SELECT FichaCod, InmPadron FROM BIEINM WHERE Cod_loc = ? ", {}},
      {" Línea del Envio ",
       "SELECT EnviFecha, CamiCod, HoraCod, EnviLin FROM ENVILIN WHERE Cod_loc = ? ", {}},
      {" Empresa ", "SELECT Cod_empres FROM EMPRES WHERE Cod_loc = ? ", {}},
      {" Funcionario ", "SELECT Cod_per FROM PERSON WHERE Cod_loc = ? ", {}},
      {" Deudor ", "SELECT Nro_deudor FROM DEUDOR WHERE Cod_loc = ? ", {}},
      {" Acreedor ", "SELECT Nro_acreed FROM ACREED WHERE Cod_loc = ? ", {}},
      {" Medico ", "SELECT MediCod FROM MEDICO WHERE Cod_loc = ? ", {}},
  };
}

class LocalityRecord : public screens::MaintenanceScreen {
 public:
  // Parametrized: the three fields stand under the one caption "Localidad".
  explicit LocalityRecord(bool parametrized)
      : MaintenanceScreen(parametrized
                              ? screens::maintenanceInfo("tploc", "Localidad Parametrizada", "TpLoc", 391)
                              : screens::maintenanceInfo("tlocali", "Localidades", "TLocali", 302)) {
    const int topic = info().objectNumber;
    Level& l = addLevel("LOCALI", topic);
    addLevelField(l, "Cod_loc", db::integer(5), true, true)
        .label("Localidad").mask("99999").help(topic).rule(atLeast(0));
    addTitleField(l).help(topic);
    addLevelField(l, "Des_loc", db::text(30))
        .label(parametrized ? "" : "Descripcion").capitals().help(topic);
    addLevelField(l, "LocMTSS", db::integer(4))
        .label(parametrized ? "" : "Correspondencia MTSS").mask("9999").help(329933);
    addProgramPanel(l).help(topic);
    l.checks = localityChecks();
    requirePositiveKey(l, true);
    if (parametrized) fixKeyFromParam(0);
    standardEvents(*this, "wselloc");
  }
};

}  // namespace

void registerLocalityScreens() {
  runtime::registerScreen("tlocali", [] { return std::make_unique<LocalityRecord>(false); });
  runtime::registerScreen("tploc", [] { return std::make_unique<LocalityRecord>(true); });
}

}  // namespace geography
