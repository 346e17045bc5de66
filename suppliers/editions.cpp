/*
 * Turns the edition into data: a constant table holds one profile per edition, and the other
 * functions take a profile and derive column orders, statement numbers, delete checks and screen
 * fields from it. Where there are two variants, the test is for Edition::Standard, and the other
 * two editions share the second one. Profiles, column lists and statement numbers are handed out
 * as references or pointers into static storage, so callers may keep them. The statement numbers
 * of the record, its delete checks and the withholdings grid form one sequence per edition and
 * have to be changed together.
 */
#include "suppliers/editions.h"

#include <array>

#include "db/connection.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "screens/maintenance/maintenance.h"
#include "screens/maintenance/rules.h"

namespace suppliers {
namespace {

// Takes a count of hundredths, so 9999 gives 99.99 and 100 gives 1.00.
db::Decimal hundredths(std::int64_t units) { return db::Decimal::fromUnits(units, 2); }

// One row per edition; every difference between the three records is a column here.
const std::array<SupplierProfile, 3>& profiles() {
  // Built once, on the first call. The designated initializers must keep the member order of
  // SupplierProfile, and the Standard row must stay first because supplierProfile(Edition) falls
  // back on it. deleteChecks states how many checks supplierDeleteChecks yields, 9 or 8, and level
  // 95 is the grid that declareWithholdings adds.
  static const std::array<SupplierProfile, 3> all{{
      {.edition = Edition::Standard, .module = "tacreed", .caption = "Acreedores", .number = 5,
       .programName = "TAcreed", .statements = "T0005", .createRight = std::nullopt,
       .imputationRight = {1249, 4}, .zero = ZeroNumber::Refused, .opening = Opening::AtOrAbove,
       .actualizaField = false, .levels = {6, 7},
       .defaults = {"N", db::Decimal(45), db::Decimal(100)}, .withholdingLists = false,
       .namesRequired = false, .paymentValues = false, .deleteChecks = 9, .withholdingsCascade = false,
       .priceListTopics = true},
      {.edition = Edition::Truvs, .module = "ttruvcreed", .caption = "Acreedores", .number = 547,
       .programName = "TTRUVcreed", .statements = "T0547", .createRight = Right{2150, 11},
       .imputationRight = {1249, 4}, .zero = ZeroNumber::Accepted, .opening = Opening::AtOrAbove,
       .actualizaField = false, .levels = {6, 95, 7},
       // "Tipo" offers no 45: a new supplier's kind is "Ninguna".
       .defaults = {"S", db::Decimal(0), db::Decimal(100)}, .withholdingLists = true,
       .namesRequired = true, .paymentValues = true, .deleteChecks = 8, .withholdingsCascade = true,
       .priceListTopics = false},
      {.edition = Edition::Kodal, .module = "tkdlacreed", .caption = "Proveedores", .number = 109,
       .programName = "TKDLAcreed", .statements = "T0109", .createRight = Right{2150, 11},
       .imputationRight = {1249, 4}, .zero = ZeroNumber::Proposed, .opening = Opening::NewProposed,
       .actualizaField = true, .levels = {6, 95, 7},
       .defaults = {"S", db::Decimal(0), db::Decimal(100)}, .withholdingLists = true,
       .namesRequired = true, .paymentValues = true, .deleteChecks = 8, .withholdingsCascade = true,
       .priceListTopics = true},
  }};
  return all;
}

}  // namespace

const std::vector<std::string>& supplierColumns(const SupplierProfile& profile) {
  // The standard record carries 36: its insert writes the client editions' own as 0.
  static const std::vector<std::string> standard = {
      "Nro_acreed", "Acr_fecha_", "ProvLst1",   "ProvLst2",   "ProvApLst",  "ProvTrRent", "PrTrIVA",
      "ProvRetTOT", "Nom_acreed", "Ruc_acreed", "Dir_acreed", "AcreRzSoc",  "Acr_cod_po", "Tel_fax_ac",
      "Acr_tope_c", "Acr_bonifi", "ProFax",     "ProeMail",   "ProvStat",   "ProvRef1",   "ProvRef2",
      "ProvRetRg",  "ProvTopeRg", "ProvTRMon",  "ProvRetIVA", "ProvFAElec", "ProvEMail2", "Actualiza",
      "Cod_pais",   "Cod_dep",    "Cod_loc",    "ZonaCod",    "Cod_ramo",   "Cod_imputa", "PlazCod",
      "PoliCod"};
  // 42 names: the standard 36 plus DPRO_DESC, DPRO_RF, DPRO_TIPDO and PlazValor1 to 3. They stand
  // in the middle, and Actualiza and ProvEMail2 change places, so this order can't be had by
  // appending to the standard one.
  static const std::vector<std::string> client = {
      "Nro_acreed", "Acr_fecha_", "ProvLst1",   "ProvLst2",   "ProvApLst",  "ProvTrRent", "PrTrIVA",
      "ProvRetTOT", "Nom_acreed", "Ruc_acreed", "Dir_acreed", "AcreRzSoc",  "Acr_cod_po", "Tel_fax_ac",
      "Acr_tope_c", "Acr_bonifi", "ProFax",     "ProeMail",   "ProvStat",   "ProvRef1",   "ProvRef2",
      "ProvRetRg",  "ProvTopeRg", "ProvTRMon",  "ProvRetIVA", "ProvFAElec", "DPRO_DESC",  "DPRO_RF",
      "DPRO_TIPDO", "PlazValor1", "PlazValor2", "PlazValor3", "Actualiza",  "ProvEMail2", "Cod_pais",
      "Cod_dep",    "Cod_loc",    "ZonaCod",    "Cod_ramo",   "Cod_imputa", "PlazCod",    "PoliCod"};
  return profile.edition == Edition::Standard ? standard : client;
}

const SupplierStatements& supplierStatements(const SupplierProfile& profile) {
  // Numbers 5 to 13 are the nine lookups that begin with country, and 22 to 30 the nine delete
  // checks, which is why statusCascade follows at 31.
  static const SupplierStatements standard{.lock = 4, .navigate = 14, .insert = 15, .update = 16, .remove = 17,
                                           .modeRead = 33, .country = 5, .firstCheck = 22, .statusLock = 2,
                                           .statusText = 3, .statusInsert = 18, .statusUpdate = 19,
                                           .statusRemove = 20, .statusRows = 21, .statusCascade = 31,
                                           .statusModeRead = 32};
  // The numbers left out here, 4, 5, 20 to 23, 36 and 39, are the ones declareWithholdings uses.
  // The eight delete checks take 28 to 35.
  static const SupplierStatements client{.lock = 6, .navigate = 16, .insert = 17, .update = 18, .remove = 19,
                                         .modeRead = 40, .country = 7, .firstCheck = 28, .statusLock = 2,
                                         .statusText = 3, .statusInsert = 24, .statusUpdate = 25,
                                         .statusRemove = 26, .statusRows = 27, .statusCascade = 37,
                                         .statusModeRead = 38};
  return profile.edition == Edition::Standard ? standard : client;
}

std::vector<screens::DeleteCheck> supplierDeleteChecks(const SupplierProfile& profile) {
  struct Check {
    const char *caption, *sql;
    bool standardOnly;
  };
  // The order of the rows decides both the order of the checks and their statement names, so a row
  // added or moved renames those after it. One more row would also run into the number that
  // follows the last check.
  static const Check all[] = {
      {" Pieza ", "SELECT PiezCod FROM PIEZAS WHERE PiezAcr = ? ", false},
      {" Preferencias Gestoría ", "SELECT GPrfCod FROM PREFGE WHERE Nro_acreed = ? ", false},
      {" Muestra ", "SELECT Nro_acreed, muesprod, muesfech, muesoper FROM MUESTRA WHERE Nro_acreed = ? ", false},
      {" Segmentos ", "SELECT SegmId, Nro_acreed, Cod_famili, SFamCod FROM SEGMENTO WHERE Nro_acreed = ? ", false},
      {" Tipo y Proveedor Gestoria ", "SELECT GeVPTipo, Nro_acreed FROM GETPR WHERE Nro_acreed = ? ", false},
      {" Familia de Proveedores ", "SELECT ProdGrupCo, Nro_acreed FROM FAMPRO WHERE Nro_acreed = ? ", false},
      {" Retención a Proveedor ", "SELECT Nro_acreed, DGIRForm FROM ACRRET WHERE Nro_acreed = ? ", true},
      {" Comprobante de Compra ", "SELECT CDocuTip, CDocuNro, Nro_acreed FROM CDOCUM WHERE Nro_acreed = ? ", false},
      {" Lineas de Acreedor ", "SELECT Nro_acreed, Acr_linea FROM ACRLIN WHERE Nro_acreed = ? ", false},
  };
  const bool standard = profile.edition == Edition::Standard;
  int number = supplierStatements(profile).firstCheck;
  std::vector<screens::DeleteCheck> out;
  for (const Check& c : all) {
    // Skipped before the number advances, so the names stay without a gap: Standard runs from
    // T000522 to T000530, Truvs from T054728 to T054735.
    if (c.standardOnly && !standard) continue;
    out.push_back({.caption = c.caption, .sql = c.sql, .params = {}, .name = profile.statements + std::to_string(number++)});
  }
  return out;
}

void declarePaymentValues(screens::MaintenanceScreen& s, screens::Level& h, const runtime::Place& first) {
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    // The second and third stand after the first, under its caption.
    const runtime::Place at = i == 1 ? first : runtime::Place{.page = first.page, .after = true};
    // The two-digit mask has room for 99, so it is the range rule that holds the value to 30.
    s.addColumn(h, "PlazValor" + n)
        .label(i == 1 ? "Valores" : "")
        .rangeName("Plaz Valor" + n)
        .mask("99")
        .takesMinus()
        .at(at)
        .rule(screens::rules::range(0, 30));
  }
}

void declareDiscounts(screens::MaintenanceScreen& s, screens::Level& h, const runtime::Place& discount,
                      const runtime::Place& surcharge) {
  // No range rule is attached to either percentage, unlike the payment values; the mask gives only
  // their format.
  s.addColumn(h, "DPRO_DESC").label("Descuento %").mask("999.99").at(discount);
  s.addColumn(h, "DPRO_RF").label("Recargo %").mask("999.99").at(surcharge);
}

void declareChangedMark(screens::MaintenanceScreen& s, screens::Level& h, const runtime::Place& place) {
  // Any digit passes: every save sets the stored mark to 1 all the same.
  s.addColumn(h, "Actualiza").label("Actualiza").mask("9").at(place);
}

runtime::Field::Rule requiredText(std::string message) {
  // The rule owns its copy of the message, so it can run long after the caller's string is gone.
  return [message = std::move(message)](runtime::Field& f) {
    if (!f.trimmed().empty()) return true;
    runtime::message(message);
    return false;
  };
}

const SupplierProfile& supplierProfile(Edition edition) {
  for (const auto& p : profiles())
    if (p.edition == edition) return p;
  // Reached only by a value outside the enumeration, since each edition has its row; a reference
  // has to be returned in any case.
  return profiles().front();
}

// The comparison is exact, case included. Callers must test for null before using the result.
const SupplierProfile* supplierProfile(std::string_view module) {
  for (const auto& p : profiles())
    if (p.module == module) return &p;
  return nullptr;
}

bool mayCreateSuppliers(const SupplierProfile& profile, std::int64_t& given) {
  if (!profile.createRight) return true;
  // The procedure takes addresses it can write through, so the constant profile's numbers are
  // copied first. granted starts at 0, so an answer that is never written counts as a refusal.
  std::int64_t menu = profile.createRight->menu, option = profile.createRight->option, granted = 0;
  runtime::call("ptienepermiso", {&menu, &option, &granted});
  if (granted == 1) return true;
  if (given > 0)
    runtime::call("tacrepa", {&given});
  else
    runtime::message(kNoCreateRight);
  // False also after the restricted screen has run, when given may hold another number than
  // before.
  return false;
}

std::int64_t proposeSupplierNumber() {
  std::int64_t number = 0;
  runtime::call("pgetnroacr", {&number});
  // One above the band's highest is free; past the band's top (77000) it may be a stored
  // supplier's, which is never offered as a new one.
  if (number <= kProposalLow || number >= kProposalHigh) {
    db::Statement& stored = db::declare("TKDLACREED", "NROLIBRE", "SELECT Nro_acreed FROM ACREED WHERE Nro_acreed = ?",
                                        {{db::integer(6)}, {db::integer(6)}});
    stored.set(1, number);
    // A number of 0 or less is turned down before any read. With 77000, a stored row leads to the
    // message and 0, while no row lets 77000 through as the proposal.
    if (number <= 0 || stored.firstOnly(db::Lock::Retry).ok()) {
      runtime::message(kNoProposal);
      return 0;
    }
  }
  return number;
}

std::vector<runtime::Choice> withholdingReceipts() {
  return {{hundredths(0), "No Lleva "}, {hundredths(9999), "Genera"}};
}
std::vector<runtime::Choice> withholdingKinds() {
  // "Ninguna" comes last in the list, yet its 0 is the client profiles' default for provRetTot, so
  // that value must stay among the choices.
  return {{hundredths(100), "Ordenes"}, {hundredths(200), "Mercaderia"}, {hundredths(0), "Ninguna"}};
}
std::vector<runtime::Choice> chequeForms() {
  return {{hundredths(0), "A la Orden"}, {hundredths(100), "No a la Orden"}};
}

screens::Level& declareWithholdings(screens::MaintenanceScreen& s, screens::Level& supplier,
                                    const SupplierProfile& profile) {
  screens::Level& g = s.addLevel("ACRRET", 95, &supplier);
  const std::string& p = profile.statements;
  g.caption = "Retención a Proveedor";
  g.cascade = true;
  // Emptied before the status history.
  g.cascadeOrder = -1;
  // These numbers fill the gaps in the client SupplierStatements, so Kodal's insert is T010920.
  // The grid has no navigate statement.
  g.names = {.lock = p + "4", .navigate = {}, .insert = p + "20", .update = p + "21", .remove = p + "22",
             .modeRead = p + "39", .rows = p + "23", .cascade = p + "36"};
  // Lists database columns, not fields: the supplier's number appears as Nro_acreed, though its
  // field is called RetAcreed.
  g.columnOrder = {"DGIRForm", "DGIRLin", "Nro_acreed"};
  s.addColumn(g, "RetAcreed", true, "Nro_acreed").hidden().at({.page = "Retenciones"});
  s.addColumn(g, "DGIRForm", true).label(" DGIRForm ").mask("9999").prompt("wseldgirlin").promptThen({"DGIRLin"});
  s.addColumn(g, "DGIRLin").label(" DGIRLin ").mask("999");
  // Description and rate belong to DGIRLIN and are missing from columnOrder. The lookup below
  // supplies them, and its fill list must follow the order of the columns it selects.
  s.addDisplayColumn(g, "DGIRLIN", "DGiRDesc").label(" DGi RDesc ");
  s.addDisplayColumn(g, "DGIRLIN", "DGIRTasa").label(" DGIRTasa ").mask("99.99");
  // Any pair DGIRLIN holds passes, line 0 included.
  g.lookups = {{.field = "DGIRLin", .table = "Linea de Retención DGI",
                .sql = "SELECT DGiRDesc, DGIRTasa FROM DGIRLIN WHERE DGIRForm = ? AND DGIRLin = ? ",
                .fill = {"DGiRDesc", "DGIRTasa"}, .params = {"DGIRForm", "DGIRLin"}, .name = p + "5"}};
  // Must come after the last column is declared, so that the cells take in every field above.
  g.cells = g.fields;
  g.cellWidths = {{"DGIRForm", 70}, {"DGIRLin", 60}, {"DGiRDesc", 420}, {"DGIRTasa", 70}};
  return g;
}

}  // namespace suppliers
