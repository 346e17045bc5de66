// "Moneda Parametrizada": the currency record, with the 23 tables that may refer to a currency.
#include "finance/register.h"
#include "runtime/dialogs.h"
#include "screens/maintenance/record.h"
#include "screens/maintenance/rules.h"

namespace finance {
namespace {

// In the order they are asked; the first table that refers to the currency is named.
const std::vector<screens::DeleteCheck>& currencyChecks() {
  // Each entry pairs the name of the referring data with a query holding a single ? for the
  // currency code. The column tested differs by table: VREPO uses VRepoMone, while RUBROS uses
  // Cod_moneda, so an account stored with Cod_moneda 2 makes the " Rubro " query return a row for
  // currency 2. A new table that stores a currency code needs its own entry here, with its own
  // column name, or its references go unnoticed by these checks.
  static const std::vector<screens::DeleteCheck> checks = {
      {" Valor Reposicion ", "SELECT Cod_prod, VRepoFech FROM VREPO WHERE VRepoMone = ?", {}},
      {" Proceso ", "SELECT PrPrProd, PrPrTipo, PrPrInicio FROM PRPROM WHERE PrPrMoneda = ?", {}},
      {" Trasiego ", "SELECT RasiTip, RasiNro FROM TRASIE WHERE RasiMoneda = ?", {}},
      {" KPrx ", "SELECT kPrxProd, kPrxTipo, kPrxInicio FROM KPRX WHERE kPrxMoneda = ?", {}},
      {" Pagos ", "SELECT PagoTip, PagoNro FROM PAGOS WHERE PagoMoneda = ?", {}},
      {" DoBanc ", "SELECT DoBaTip, DoBaNro, Bco_cod FROM DOBANC WHERE DoBaMoneda = ?", {}},
      {" Funcionario ", "SELECT Cod_per FROM PERSON WHERE PCMoneda = ?", {}},
      {" Cupones ", "SELECT FichaCod, CupNro FROM CUPONES WHERE CupkMon = ?", {}},
      {" Subfamilia en Política ",
       "SELECT PoliCod, PoliMoneda, Cod_famili, SFamCod FROM POLMSF WHERE PoliMoneda = ?", {}},
      {" Comprobante de Compra ",
       "SELECT CDocuTip, CDocuNro, Nro_acreed FROM CDOCUM WHERE CDocuMoned = ?", {}},
      {" Cargos ", "SELECT Cod_cargo FROM CARGOS WHERE CCMoneda = ?", {}},
      {" Caja ", "SELECT Nro_asient, CajaNro FROM CAJA WHERE CajaMone = ?", {}},
      {" Docume ", "SELECT DocuTip, DocuNro FROM DOCUME WHERE DocuMoneda = ?", {}},
      {" ReVaPe ", "SELECT VPFecha, VPNro FROM REVAPE WHERE Cod_moneda = ?", {}},
      {" Rubro ", "SELECT Cod_rubro FROM RUBROS WHERE Cod_moneda = ?", {}},
      {" Documentos ", "SELECT OpFiTipo, OpFiNro, OpFiEmitNr FROM OPFI WHERE Cod_moneda = ?", {}},
      {" Parametro Contabilidad ", "SELECT Con_pre FROM CONPRE WHERE Cod_moneda = ?", {}},
      {" Lista de Precios ", "SELECT Cod_lista FROM LISTA WHERE Cod_moneda = ?", {}},
      {" VaRe ", "SELECT ArtiCod, VaReFe FROM VARE WHERE Cod_moneda = ?", {}},
      {" Imputacion de Status ",
       "SELECT OpFiStatus, OpFiTipo, Cod_moneda FROM OFSTIM WHERE Cod_moneda = ?", {}},
      {" CamMon ", "SELECT Cod_moneda, CamValor FROM CAMMON WHERE Cod_moneda = ?", {}},
      {" Cotizacion ", "SELECT Cod_moneda, Fecha_coti FROM COTIZA WHERE Cod_moneda = ?", {}},
      {" Auxiliar para rubros ",
       "SELECT AuxRTipo, AuxRNro, Cod_moneda FROM AUXRUB WHERE Cod_moneda = ?", {}},
  };
  // The list is a function-local static, built on the first call and alive until the program ends,
  // so the reference stays valid for callers.
  return checks;
}

// The screen is described as data instead of a class of its own. Zero is refused as a key because
// other code uses it for "no currency": the chart of accounts accepts 0 on a grouping account, and
// the imputation lists read 0 where the account is missing. Those screens also read Nom_moneda and
// Simbolo_mo from MONEDA by name, so renaming either column means changing their SQL too.
screens::CodeRecord tpmoned() {
  // Designated initializers must follow the order in which the struct declares its members, so a
  // new entry has to go in its declared place. MoneCotiza holds the letter, not the text shown:
  // "A" stands for "Arbitraje".
  return {
      .module = "tpmoned", .caption = "Moneda Parametrizada", .programName = "TpMoned", .number = 395,
      .table = "MONEDA",
      .key = {.name = "Cod_moneda", .label = "Moneda", .mask = "99", .minus = true,
              .rules = {screens::rules::notZero("La Moneda no Puede ser Cero")}},
      // "99.999": two whole digits and three decimals are what can be typed.
      .fields = {{.name = "Nom_moneda", .label = "Nombre de Moneda", .capitals = true},
                 {.name = "Simbolo_mo", .label = "Símbolo Moneda"},
                 {.name = "MonEquDGI", .label = "Equivale a DGI"},
                 {.name = "Redondeo_m", .label = "Redondeo moneda", .mask = "99.999"},
                 {.name = "Diferencia", .label = "Diferencia Moneda", .mask = "99.999"},
                 {.name = "MoneCotiza", .label = "Cotiza por", .control = runtime::Control::Combo,
                  .choices = {{std::string("C"), "Cotización"},
                              {std::string("A"), "Arbitraje"},
                              {std::string("I"), "Indice o Tasa"}},
                  .initial = std::string("C")},
                 {.name = "ListaPreRe", .label = "Redondeo Lista de Precios", .mask = "99.999"},
                 // Travels with the row, never shown.
                 {.name = "YMoneCod", .hidden = true}},
      .checks = currencyChecks(),
      // A code passed in is the only currency the screen shows and writes.
      .extra = [](screens::MaintenanceScreen& s, screens::Level&) { s.fixKeyFromParam(0); }};
}

}  // namespace

// The description, with its delete checks, is built when this function runs, not each time the
// screen is opened.
void registerTpmoned() { screens::registerRecord(tpmoned()); }

}  // namespace finance
