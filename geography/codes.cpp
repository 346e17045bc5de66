// The code tables of departments, countries, zones, lines of business and account statuses.
#include "geography/common.h"
#include "geography/screens.h"
#include "screens/maintenance/record.h"
#include "screens/maintenance/rules.h"

namespace geography {
namespace {

using screens::CodeRecord;
using screens::MaintenanceScreen;
using screens::rules::atLeast;

// Opened by its pick list with 0 and "INS": it only adds departments.
CodeRecord tpdep() {
  // These records use designated initializers, which must follow the order in which CodeRecord
  // declares its members; a member left out keeps its default. Here the key has three positions
  // and the MTSS code, a separate field, has four.
  return {.module = "tpdep", .caption = "Departamentos", .programName = "TpDep", .number = 373,
          .table = "DEPART",
          .key = {.name = "Cod_dep", .label = "Departamento", .mask = "999", .help = 327755,
                  .rules = {atLeast(0)}},
          .fields = {{.name = "Des_dep", .capitals = true, .after = true},
                     {.name = "DepMTSS", .label = "Código departamento correspondiente al MTSS",
                      .mask = "9999", .help = 329141}},
          .selectModule = "wseldpto",
          .extra = [](MaintenanceScreen& s, screens::Level& l) {
            // The key's own rule has 0 as its bound, so the demand for a positive key is made
            // here, on the level. The mode is then fixed to Insert, which belongs to this screen
            // alone among the five.
            requirePositiveKey(l, false);
            s.setFixedMode(screens::Mode::Insert);
          }};
}

// A code other than 0 fixes the country.
CodeRecord tppais() {
  // Each check pairs a caption with a query for rows that hold the country's code, which takes the
  // place of the single question mark. REHOME keeps that code in CSalNacion, not Cod_pais, so the
  // column cannot be derived from the key's name. The queries are plain strings: a renamed table
  // or column has to be changed here by hand, as the compiler will not notice.
  return {.module = "tppais", .caption = "País Parametrizado", .programName = "TpPais", .number = 399,
          .table = "PAISES",
          .key = {.name = "Cod_pais", .label = "País", .mask = "999", .help = 327792, .rules = {atLeast(1)}},
          .fields = {{.name = "Des_pais", .capitals = true, .help = 327824, .after = true},
                     {.name = "PaiMTSS", .label = "Código de país correspondiente al MTSS", .mask = "99999",
                      .help = 330161},
                     {.name = "PaisSufijo", .label = "Sufijo Internacional de País"}},
          .checks = {{" Reserva de horas Médico ",
                      "SELECT ReHMFecRes, ReHMHrsRes, MediCod, ReHMCedula FROM REHOME WHERE CSalNacion = ? ", {}},
                     {" Empresa ", "SELECT Cod_empres FROM EMPRES WHERE Cod_pais = ? ", {}},
                     {" Deudor ", "SELECT Nro_deudor FROM DEUDOR WHERE Cod_pais = ? ", {}},
                     {" Acreedor ", "SELECT Nro_acreed FROM ACREED WHERE Cod_pais = ? ", {}}},
          .selectModule = "wselpais",
          .extra = [](MaintenanceScreen& s, screens::Level&) { s.fixKeyFromParam(0); }};
}

// Zone codes are texts of four characters, in character-code order.
CodeRecord tzonas() {
  // The key is text, so it has no numeric bound like the other four. All five checks filter on
  // ZonaCod, but what they select differs: a delivery line takes four columns and an order three,
  // while the rest select one.
  return {.module = "tzonas", .caption = "Zonas", .programName = "TZonas", .number = 545, .table = "ZONAS",
          .key = {.name = "ZonaCod", .label = "Zona", .mask = "XXXX", .capitals = true, .help = 327793},
          .fields = {{.name = "ZonaDesc", .label = "Descripción Zona", .capitals = true},
                     {.name = "ZonaAbscis", .label = "ZAbscisas", .help = 330853},
                     {.name = "ZonaOrdena", .label = "ZOrdenadas", .help = 330854}},
          .checks = {{" Ficha ", "SELECT FichaCod FROM FICHA WHERE ZonaCod = ? ", {}},
                     {" Línea del Envio ",
                      "SELECT EnviFecha, CamiCod, HoraCod, EnviLin FROM ENVILIN WHERE ZonaCod = ? ", {}},
                     {" Pedido ", "SELECT SucuCod, PediFch, PediNro FROM SPED WHERE ZonaCod = ? ", {}},
                     {" Deudor ", "SELECT Nro_deudor FROM DEUDOR WHERE ZonaCod = ? ", {}},
                     {" Acreedor ", "SELECT Nro_acreed FROM ACREED WHERE ZonaCod = ? ", {}}},
          .selectModule = "wselzona"};
}

// A code other than 0 fixes the line of business; 0 is an ordinary code.
CodeRecord tramos() {
  return {.module = "tramos", .caption = "Ramos", .programName = "TRamos", .number = 447, .table = "RAMOS",
          .key = {.name = "Cod_ramo", .label = "Ramo", .mask = "999", .minus = true, .help = 327798,
                  .rules = {atLeast(0)}},
          .fields = {{.name = "Des_ramo", .label = "Descripción Ramo", .capitals = true}},
          .checks = {{" Deudor ", "SELECT Nro_deudor FROM DEUDOR WHERE Cod_ramo = ? ", {}},
                     {" Acreedor ", "SELECT Nro_acreed FROM ACREED WHERE Cod_ramo = ? ", {}}},
          .selectModule = "wselramo",
          .extra = [](MaintenanceScreen& s, screens::Level&) { s.fixKeyFromParam(0); }};
}

// The rule carries its own message, while the bounds of the other tables give none. No extra step
// is set, so the screen neither fixes its key from a parameter nor its mode.
CodeRecord tcuestt() {
  // Three positions for digits or a sign: no digit-only mask.
  // The note's date-time is left out of the query: only whether a note exists counts.
  return {.module = "tcuestt", .caption = "Status de Cuentas", .programName = "TCueStt", .number = 161,
          .table = "CUESTT",
          .key = {.name = "CueSCod", .label = "Código",
                  .rules = {atLeast(0, "Campo Código de Status de Cuenta fuera de rango")}},
          .fields = {{.name = "CueSDet", .label = "Detalle", .capitals = true}},
          .checks = {{" Status de Acreedor ", "SELECT Nro_acreed FROM ACRSTT WHERE CueSCod = ? ", {}}},
          .selectModule = "wselcust"};
}

}  // namespace

// The five builders are local to this file, so a new table's screen needs both its builder and a
// place in this list.
void registerCodeScreens() {
  // The list and its records are temporaries that end with the loop, so whatever has to last
  // beyond it must be held as a copy, not as a reference to r.
  for (const auto& r : {tpdep(), tppais(), tzonas(), tramos(), tcuestt()}) screens::registerRecord(r);
}

}  // namespace geography
