// The code tables of departments, countries, zones, lines of business and account statuses.
#include "geography/common.h"
#include "geography/screens.h"

namespace geography {
namespace {

using screens::Level;
using screens::maintenanceInfo;
using screens::MaintenanceScreen;

// Opened by its pick list with 0 and "INS": it only adds departments.
class Tpdep : public MaintenanceScreen {
 public:
  Tpdep() : MaintenanceScreen(maintenanceInfo("tpdep", "Departamentos", "TpDep", 373)) {
    Level& l = addLevel("DEPART", 373);
    addLevelField(l, "Cod_dep", db::integer(3), true, true)
        .label("Departamento").mask("999").help(327755).rule(atLeast(0));
    addTitleField(l).help(373);
    addLevelField(l, "Des_dep", db::text(30)).capitals().help(373);
    addLevelField(l, "DepMTSS", db::integer(4))
        .label("Código departamento correspondiente al MTSS").mask("9999").help(329141);
    addProgramPanel(l).help(373);
    requirePositiveKey(l, false);
    setFixedMode(screens::Mode::Insert);
    standardEvents(*this, "wseldpto");
  }
};

// A code other than 0 fixes the country.
class Tppais : public MaintenanceScreen {
 public:
  Tppais() : MaintenanceScreen(maintenanceInfo("tppais", "País Parametrizado", "TpPais", 399)) {
    Level& l = addLevel("PAISES", 399);
    addLevelField(l, "Cod_pais", db::integer(3), true, true)
        .label("País").mask("999").help(327792).rule(atLeast(1));
    addTitleField(l).help(399);
    addLevelField(l, "Des_pais", db::text(30)).capitals().help(327824);
    addLevelField(l, "PaiMTSS", db::integer(5))
        .label("Código de país correspondiente al MTSS").mask("99999").help(330161);
    addLevelField(l, "PaisSufijo", db::text(2)).label("Sufijo Internacional de País").help(399);
    addProgramPanel(l).help(399);
    l.checks = {
        {" Reserva de horas Médico ",
         "SELECT ReHMFecRes, ReHMHrsRes, MediCod, ReHMCedula FROM REHOME WHERE CSalNacion = ? ", {}},
        {" Empresa ", "SELECT Cod_empres FROM EMPRES WHERE Cod_pais = ? ", {}},
        {" Deudor ", "SELECT Nro_deudor FROM DEUDOR WHERE Cod_pais = ? ", {}},
        {" Acreedor ", "SELECT Nro_acreed FROM ACREED WHERE Cod_pais = ? ", {}},
    };
    fixKeyFromParam(0);
    standardEvents(*this, "wselpais");
  }
};

// Zone codes are texts of four characters, in character-code order.
class Tzonas : public MaintenanceScreen {
 public:
  Tzonas() : MaintenanceScreen(maintenanceInfo("tzonas", "Zonas", "TZonas", 545)) {
    Level& l = addLevel("ZONAS", 545);
    addLevelField(l, "ZonaCod", db::text(4), true, true)
        .label("Zona").mask("XXXX").capitals().help(327793);
    addTitleField(l).help(545);
    addLevelField(l, "ZonaDesc", db::text(20)).label("Descripción Zona").capitals().help(545);
    addLevelField(l, "ZonaAbscis", db::text(10)).label("ZAbscisas").help(330853);
    addLevelField(l, "ZonaOrdena", db::text(10)).label("ZOrdenadas").help(330854);
    addProgramPanel(l).help(545);
    l.checks = {
        {" Ficha ", "SELECT FichaCod FROM FICHA WHERE ZonaCod = ? ", {}},
        {" Línea del Envio ",
         "SELECT EnviFecha, CamiCod, HoraCod, EnviLin FROM ENVILIN WHERE ZonaCod = ? ", {}},
        {" Pedido ", "SELECT SucuCod, PediFch, PediNro FROM SPED WHERE ZonaCod = ? ", {}},
        {" Deudor ", "SELECT Nro_deudor FROM DEUDOR WHERE ZonaCod = ? ", {}},
        {" Acreedor ", "SELECT Nro_acreed FROM ACREED WHERE ZonaCod = ? ", {}},
    };
    standardEvents(*this, "wselzona");
  }
};

// A code other than 0 fixes the line of business; 0 is an ordinary code.
class Tramos : public MaintenanceScreen {
 public:
  Tramos() : MaintenanceScreen(maintenanceInfo("tramos", "Ramos", "TRamos", 447)) {
    Level& l = addLevel("RAMOS", 447);
    addLevelField(l, "Cod_ramo", db::integer(3), true, true)
        .label("Ramo").mask("999").help(327798).rule(atLeast(0));
    addTitleField(l).help(447);
    addLevelField(l, "Des_ramo", db::text(30)).label("Descripción Ramo").capitals().help(447);
    addProgramPanel(l).help(447);
    l.checks = {
        {" Deudor ", "SELECT Nro_deudor FROM DEUDOR WHERE Cod_ramo = ? ", {}},
        {" Acreedor ", "SELECT Nro_acreed FROM ACREED WHERE Cod_ramo = ? ", {}},
    };
    fixKeyFromParam(0);
    standardEvents(*this, "wselramo");
  }
};

class Tcuestt : public MaintenanceScreen {
 public:
  Tcuestt() : MaintenanceScreen(maintenanceInfo("tcuestt", "Status de Cuentas", "TCueStt", 161)) {
    Level& l = addLevel("CUESTT", 161);
    // Three positions for digits or a sign: no digit-only mask.
    addLevelField(l, "CueSCod", db::integer(3), true, true)
        .label("Código").help(161)
        .rule(atLeast(0, "Campo Código de Status de Cuenta fuera de rango"));
    addTitleField(l).help(161);
    addLevelField(l, "CueSDet", db::text(25)).label("Detalle").capitals().help(161);
    addProgramPanel(l).help(161);
    // The note's date-time is left out of the query: only whether a note exists counts.
    l.checks = {{" Status de Acreedor ", "SELECT Nro_acreed FROM ACRSTT WHERE CueSCod = ? ", {}}};
    standardEvents(*this, "wselcust");
  }
};

template <class T>
void add(const char* module) {
  runtime::registerScreen(module, [] { return std::make_unique<T>(); });
}

}  // namespace

void registerCodeScreens() {
  add<Tpdep>("tpdep");
  add<Tppais>("tppais");
  add<Tzonas>("tzonas");
  add<Tramos>("tramos");
  add<Tcuestt>("tcuestt");
}

}  // namespace geography
