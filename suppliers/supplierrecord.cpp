#include "suppliers/supplierrecord.h"

#include <algorithm>
#include <memory>

#include "db/capitals.h"
#include "db/schema.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "screens/maintenance/rules.h"
#include "suppliers/legacy.h"
#include "suppliers/pricelists.h"
#include "suppliers/records.h"
#include "suppliers/taxid.h"

namespace suppliers {
namespace {

using runtime::Choice;
using runtime::Control;
using runtime::Field;
using screens::Level;
using screens::Lookup;
using screens::Mode;

constexpr const char* kDefinition = "Definición";
constexpr const char* kAddress = "Dirección";
constexpr const char* kTreatment = "Tratamiento";
constexpr const char* kPriceLists = "Listas de precios";
constexpr const char* kNotes = "Observaciones";
const std::vector<std::string> kPages = {kDefinition, kAddress, kTreatment, kPriceLists, kNotes};

constexpr const char* kZeroNumber = "No puede ingresar un código de proveedor igual a cero";
constexpr const char* kNoImputationRight = "No tiene permiso para modificar imputación";
constexpr const char* kListsNote =
    "* Si el proveedor abre listas de precio y no se le asignaron, el sistema las creará automáticamente.";

// The supplier's columns in the order of its statements.
const std::vector<std::string> kColumns = {
    "Nro_acreed", "Acr_fecha_", "ProvLst1",   "ProvLst2",   "ProvApLst",  "ProvTrRent", "PrTrIVA",
    "ProvRetTOT", "Nom_acreed", "Ruc_acreed", "Dir_acreed", "AcreRzSoc",  "Acr_cod_po", "Tel_fax_ac",
    "Acr_tope_c", "Acr_bonifi", "ProFax",     "ProeMail",   "ProvStat",   "ProvRef1",   "ProvRef2",
    "ProvRetRg",  "ProvTopeRg", "ProvTRMon",  "ProvRetIVA", "ProvFAElec", "ProvEMail2", "Actualiza",
    "Cod_pais",   "Cod_dep",    "Cod_loc",    "ZonaCod",    "Cod_ramo",   "Cod_imputa", "PlazCod",
    "PoliCod"};

runtime::Place at(const char* page, int row, int column = 0, int span = 1) {
  return {.page = page, .row = row, .column = column, .span = span};
}

// "Impuesto": the tax regime of the supplier's withholdings.
const std::vector<Choice> kWithholdingTaxes = {{db::Decimal(0), "EXON"},
                                               {db::Decimal(45), "IRPF"},
                                               {db::Decimal(46), "IRAE"},
                                               {db::Decimal(47), "IRNR"},
                                               {db::Decimal(99), "IPEQUE"}};

// Below zero is refused with the message given.
Field::Rule notBelow(db::Decimal lowest, std::string message = {}) {
  return [lowest, message](Field& f) {
    if (!(f.decimal() < lowest)) return true;
    if (message.empty()) return screens::outOfRange(f);
    runtime::message(message);
    return false;
  };
}

}  // namespace

SupplierRecord::SupplierRecord(const SupplierProfile& profile, Extension more)
    : MaintenanceScreen(screens::maintenanceInfo(profile.module, profile.caption, profile.programName, profile.number),
                        screens::Title::User),
      profile_(profile),
      head_(addLevel("ACREED", profile.levels.front())) {
  head_.caption = "Acreedor";
  // A stored value outside a list's entries stays as it is while the user leaves it alone.
  head_.testChoices = false;
  // The update reads the row again under its lock: what another screen wrote since the last
  // commit point (its references, its changed mark) is written back as it stands now.
  head_.rereadBeforeUpdate = true;
  declareDefinition();
  declareAddress();
  declareTreatment();
  declarePriceLists();
  // No field of their own: read with the supplier and written back.
  for (const char* name : {"ProvRef1", "ProvRef2"}) addColumn(head_, name).hidden();
  if (!profile_.actualizaField) addColumn(head_, "Actualiza").hidden();
  if (more) more(*this);
  // The columns no field carries are written as 0 by an insert and left as stored by an
  // update: the last audit line, and what only other editions edit.
  const db::TableDef* acreed = db::schema().table("ACREED");
  for (const auto& c : acreed->columns) {
    const bool carried = std::any_of(head_.columns.begin(), head_.columns.end(),
                                     [&](const Field* f) { return db::asciiCapitals(f->columnName()) == db::asciiCapitals(c.name); });
    if (!carried) head_.insertConstants.push_back({c.name, db::emptyValue(c.spec)});
  }
  head_.columnOrder = kColumns;
  head_.names = {.lock = statement("4"), .navigate = statement("14"), .insert = statement("15"),
                 .update = statement("16"), .remove = statement("17"), .modeRead = statement("33")};
  head_.checks = deleteChecks(profile_);
  head_.loaded = [this] { loaded(); };
  head_.cleared = [this] { cleared(); };
  head_.after = [this](Mode) { keepValuesAtLoad(); };
  declareStatuses();
  fixKeyFromParam(0);
  selectModule = "wselacre";
  onEvent(runtime::events::kStart, [this] { start(); });
  onEvent(runtime::events::kAfterTrn, [this] { afterTransaction(); });
  declareSteps();
}

std::vector<screens::DeleteCheck> SupplierRecord::deleteChecks(const SupplierProfile& profile) {
  const std::string p = profile.statements;
  std::vector<screens::DeleteCheck> all = {
      {" Pieza ", "SELECT PiezCod FROM PIEZAS WHERE PiezAcr = ? ", {}, p + "22"},
      {" Preferencias Gestoría ", "SELECT GPrfCod FROM PREFGE WHERE Nro_acreed = ? ", {}, p + "23"},
      {" Muestra ", "SELECT Nro_acreed, muesprod, muesfech, muesoper FROM MUESTRA WHERE Nro_acreed = ? ", {},
       p + "24"},
      {" Segmentos ", "SELECT SegmId, Nro_acreed, Cod_famili, SFamCod FROM SEGMENTO WHERE Nro_acreed = ? ", {},
       p + "25"},
      {" Tipo y Proveedor Gestoria ", "SELECT GeVPTipo, Nro_acreed FROM GETPR WHERE Nro_acreed = ? ", {}, p + "26"},
      {" Familia de Proveedores ", "SELECT ProdGrupCo, Nro_acreed FROM FAMPRO WHERE Nro_acreed = ? ", {}, p + "27"},
      {" Retención a Proveedor ", "SELECT Nro_acreed, DGIRForm FROM ACRRET WHERE Nro_acreed = ? ", {}, p + "28"},
      {" Comprobante de Compra ", "SELECT CDocuTip, CDocuNro, Nro_acreed FROM CDOCUM WHERE Nro_acreed = ? ", {},
       p + "29"},
      {" Lineas de Acreedor ", "SELECT Nro_acreed, Acr_linea FROM ACRLIN WHERE Nro_acreed = ? ", {}, p + "30"},
  };
  // Where the delete empties the withholdings itself, they refuse nothing.
  if (profile.withholdingsCascade) all.erase(all.begin() + 6);
  return all;
}

void SupplierRecord::declareDefinition() {
  Level& h = head_;
  addColumn(h, "Nro_acreed", true).label("Proveedor").rangeName("Nro acreedor").mask("999,999")
      .at(at(kDefinition, 0)).rule([this](Field& f) { return numberRule(f); });
  addColumn(h, "Nom_acreed").capitals().at(at(kDefinition, 0, 1));
  addColumn(h, "AcreRzSoc").label("Razón Social").capitals().at(at(kDefinition, 1, 0, 2));
  // A RUC that fails its check is said and kept: it never stops a save.
  addColumn(h, "Ruc_acreed").label("R.U.T.").help(327789).at(at(kDefinition, 2)).rule([](Field& f) {
    const std::string answer = pctrlruc(f.str());
    if (answer.rfind("OK", 0) != 0) runtime::message(answer);
    return true;
  });
  addColumn(h, "ProvFAElec").label("Fecha de Alta Electrónica").displayOnly().at(at(kDefinition, 3));
  addColumn(h, "Cod_ramo").label("Ramo").mask("999").prompt("wselramo").help(327798).at(at(kDefinition, 4))
      .rule(screens::rules::notNegative());
  addDisplayColumn(h, "RAMOS", "Des_ramo").capitals().at(at(kDefinition, 4, 1));
  addColumn(h, "Acr_fecha_").label("Ingresado el").displayOnly().at(at(kDefinition, 5));
  h.lookups.push_back({.field = "Cod_ramo", .table = "Ramo", .sql = "SELECT Des_ramo FROM RAMOS WHERE Cod_ramo = ? ",
                       .fill = {"Des_ramo"}, .name = statement("9")});
}

void SupplierRecord::declareAddress() {
  Level& h = head_;
  addColumn(h, "Dir_acreed").label("Dirección").at(at(kAddress, 0, 0, 2));
  addColumn(h, "Cod_pais").label("País").mask("999").prompt("wselpais").help(327792).at(at(kAddress, 1))
      .rule(screens::rules::atLeast(1));
  addDisplayColumn(h, "PAISES", "Des_pais").capitals().at(at(kAddress, 1, 1));
  addColumn(h, "Cod_dep").label("Depto.").rangeName("Departamento").mask("999").prompt("wseldpto").help(327755)
      .at(at(kAddress, 2)).rule(screens::rules::notNegative());
  addDisplayColumn(h, "DEPART", "Des_dep").capitals().at(at(kAddress, 2, 1));
  addColumn(h, "Cod_loc").label("Localidad").mask("99999").blankWhenZero().prompt("wselloc").at(at(kAddress, 3))
      .rule(screens::rules::notNegative());
  addDisplayColumn(h, "LOCALI", "Des_loc").capitals().at(at(kAddress, 3, 1));
  addColumn(h, "Acr_cod_po").label("Cód.Postal").help(327794).at(at(kAddress, 4));
  addColumn(h, "ZonaCod").label("Zona").capitals().prompt("wselzona").help(327793).at(at(kAddress, 5));
  addDisplayColumn(h, "ZONAS", "ZonaDesc").capitals().at(at(kAddress, 5, 1));
  addColumn(h, "Tel_fax_ac").label("Teléfono").at(at(kAddress, 6));
  addColumn(h, "ProFax").label("Fax").help(327804).at(at(kAddress, 7));
  addColumn(h, "ProeMail").label("e-Mail").help(327805).at(at(kAddress, 8, 0, 2));
  addColumn(h, "ProvEMail2").label("EMail de Recepción de Mercadería ").at(at(kAddress, 9, 0, 2));
  // Each code is looked up, 0 and a blank zone too, before its range.
  auto code = [&](const char* field, const char* entity, const char* sql, const char* shown, const char* sequence) {
    h.lookups.push_back({.field = field, .table = entity, .sql = sql, .fill = {shown}, .name = statement(sequence)});
  };
  code("Cod_pais", "Pais", "SELECT Des_pais FROM PAISES WHERE Cod_pais = ? ", "Des_pais", "5");
  code("Cod_dep", "Departamento", "SELECT Des_dep FROM DEPART WHERE Cod_dep = ? ", "Des_dep", "6");
  code("Cod_loc", "Localidad", "SELECT Des_loc FROM LOCALI WHERE Cod_loc = ? ", "Des_loc", "7");
  code("ZonaCod", "Zona", "SELECT ZonaDesc FROM ZONAS WHERE ZonaCod = ? ", "ZonaDesc", "8");
}

void SupplierRecord::declareTreatment() {
  Level& h = head_;
  addDisplayColumn(h, "RUBROS", "Nom_rubro").capitals().at(at(kTreatment, 0, 1));
  // The imputation's account: read to name it, never shown.
  addDisplayColumn(h, "IMPUTA", "Cod_rubro").hidden();
  addColumn(h, "Cod_imputa").label("Imputación").mask("9999.999").prompt("wselimpu").help(327799)
      .at(at(kTreatment, 0)).rule([this](Field& f) { return imputationRule(f); });
  addColumn(h, "PlazCod").label("Perfil").rangeName("Perfil de Vencimientos").mask("999").prompt("wselplaz")
      .help(327802).at(at(kTreatment, 1)).rule(screens::rules::notNegative());
  addDisplayColumn(h, "PERFIL", "PlazDesc").at(at(kTreatment, 1, 1));
  addColumn(h, "PrTrIVA").label("Tratamiento de  IVA").control(Control::Combo)
      .choices({{std::int64_t{0}, "No Separa"}, {std::int64_t{1}, "Separa"}}).at(at(kTreatment, 2));
  addColumn(h, "ProvStat").label("Status de la cuenta").control(Control::Combo)
      .choices({{std::int64_t{0}, "Activa"}, {std::int64_t{1}, "Inactiva"}}).help(327807).at(at(kTreatment, 3));
  runtime::Place net = at(kTreatment, 4);
  net.heading = "Retenciones / Resguardos";
  if (profile_.withholdingLists) {
    addColumn(h, "ProvRetRg").label("Resguardos").control(Control::Combo).choices(withholdingReceipts()).at(net);
    addColumn(h, "ProvRetTOT").label("Tipo").control(Control::Combo).choices(withholdingKinds())
        .at(at(kTreatment, 4, 1));
    addColumn(h, "ProvRetIVA").label("Cheque").control(Control::Combo).choices(chequeForms())
        .at(at(kTreatment, 4, 2));
  } else {
    addColumn(h, "ProvRetRg").label("Neto").mask("999.99").at(net);
    addColumn(h, "ProvRetTOT").label("Impuesto").control(Control::Combo).choices(kWithholdingTaxes)
        .at(at(kTreatment, 4, 1));
    addColumn(h, "ProvRetIVA").label("IVA").mask("999.99").at(at(kTreatment, 4, 2));
  }
  addColumn(h, "ProvTopeRg").label("Tope de Resguardo Neto").mask("999999999.99").at(at(kTreatment, 5));
  addColumn(h, "ProvTRMon").label("Moneda").rangeName("ProvTRMon").mask("99").at(at(kTreatment, 5, 1))
      .rule(screens::rules::notNegative());
  addColumn(h, "Acr_tope_c").label("Tope Crédito").rangeName("Acr Tope Crédito").mask("999999999.99").help(327796)
      .at(at(kTreatment, 6)).rule(notBelow(db::Decimal(0)));
  addColumn(h, "ProvTrRent").label("% Tributación de las rentas").mask("999.99").help(327818).at(at(kTreatment, 7));
  addColumn(h, "Acr_bonifi").label("Bonificación").mask("999.99").help(327797).at(at(kTreatment, 8));
  addColumn(h, "PoliCod").label("Política Comercial").rangeName("Código de Politica").mask("999").prompt("wselpoco")
      .at(at(kTreatment, 9)).rule(screens::rules::notNegative());
  addDisplayColumn(h, "POLITI", "PoliDes").capitals().at(at(kTreatment, 9, 1));
  // The account of the imputation, then the account's name; a policy 0 is none.
  h.lookups.push_back({.field = "Cod_imputa", .table = "Imputacion",
                       .sql = "SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ? ", .fill = {"Cod_rubro"},
                       .name = statement("10")});
  h.lookups.push_back({.field = "Cod_imputa", .table = "Rubro", .sql = "SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = ? ",
                       .fill = {"Nom_rubro"}, .params = {"Cod_rubro"}, .name = statement("11")});
  h.lookups.push_back({.field = "PlazCod", .table = "Perfil de Vencimientos",
                       .sql = "SELECT PlazDesc FROM PERFIL WHERE PlazCod = ? ", .fill = {"PlazDesc"},
                       .name = statement("12")});
  h.lookups.push_back({.field = "PoliCod", .table = "Politica", .sql = "SELECT PoliDes FROM POLITI WHERE PoliCod = ? ",
                       .fill = {"PoliDes"}, .emptySpared = true, .name = statement("13")});
}

void SupplierRecord::declarePriceLists() {
  Level& h = head_;
  addColumn(h, "ProvApLst").label("Proveedor abre listas de precios").control(Control::Check)
      .choices({{std::string("N"), ""}, {std::string("S"), ""}}).help(327808).at(at(kPriceLists, 0))
      .rule([this](Field& f) { return opensListsRule(f); });
  auto opened = [this] { return field("ProvApLst").trimmed() == "S"; };
  addColumn(h, "ProvLst1").label("Lista de precios en moneda nacional").mask("999999").prompt("wselcpre").help(327809)
      .enabledIf({"ProvApLst"}, opened).at(at(kPriceLists, 1));
  addColumn(h, "ProvLst2").label("Lista de precios en dólares").mask("999999").prompt("wselcpre").help(327810)
      .enabledIf({"ProvApLst"}, opened).at(at(kPriceLists, 2)).rule([this](Field& f) { return dollarListRule(f); });
  addLevelField(h, "NotaListas", db::text(110), false)
      .control(Control::Edit).displayOnly().initial(std::string(kListsNote)).at(at(kPriceLists, 3, 0, 2));
}

void SupplierRecord::declareStatuses() {
  Level& g = addLevel("ACRSTT", 7, &head_);
  statuses_ = &g;
  g.caption = "Observaciones";
  g.cascade = true;
  addColumn(g, "StatAcreed", true, "Nro_acreed").hidden();
  addColumn(g, "ProvFeStat", true).label(" Fecha ").mask("99/99/99 99:99").at({.page = kNotes});
  addColumn(g, "CueSCod").label(" Status ").rangeName("Código de Status de Cuenta").mask("999").prompt("wselcust")
      .rule(screens::rules::notNegative());
  addDisplayColumn(g, "CUESTT", "CueSDet").label(" Detalle de Status  ").capitals();
  g.lookups.push_back({.field = "CueSCod", .table = "Status de Cuenta",
                       .sql = "SELECT CueSDet FROM CUESTT WHERE CueSCod = ? ", .fill = {"CueSDet"},
                       .name = statement("3")});
  g.names = {.lock = statement("2"), .navigate = statement("ST"), .insert = statement("18"),
             .update = statement("19"), .remove = statement("20"), .modeRead = statement("32"),
             .rows = statement("21"), .cascade = statement("31")};
  // Leaving the grid drops what was typed in a row and not written.
  g.afterLevel = [this] {
    for (Field* f : statuses_->fields) f->discard();
    return true;
  };
}

// A status note typed to the minute stands for the stored note of that minute, whatever its
// seconds (another program may store them): the note is then read, locked, changed and
// deleted by its stored moment, never by a moment that matches no row.
void SupplierRecord::storedMoment(Field& moment) {
  const runtime::Grid* grid = statuses_->grid;
  if (!grid) return;
  const int col = static_cast<int>(std::find(statuses_->cells.begin(), statuses_->cells.end(), &moment) -
                                   statuses_->cells.begin());
  if (col >= static_cast<int>(statuses_->cells.size())) return;
  const db::DateTime typed = moment.dateTime();
  for (int r = 0; r + 1 < grid->rowCount(); ++r) {
    const auto* stored = std::get_if<db::DateTime>(&grid->cell(r, col));
    if (!stored) continue;
    if (*stored == typed) return;
    if (stored->toMinute() == typed.toMinute()) return moment.set(*stored);
  }
}

bool SupplierRecord::validate(Level& level, int index) {
  if (&level == statuses_ && level.fields[static_cast<std::size_t>(index)] == level.keyField())
    storedMoment(*level.keyField());
  return MaintenanceScreen::validate(level, index);
}

void SupplierRecord::declareSteps() {
  standardButtons();  // the step buttons follow them
  // The step buttons: on from the first four pages, back from the last.
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    const bool last = i + 1 == kPages.size();
    runtime::Button step{last ? "Inicio" : "Sigue" + std::to_string(i + 1), "", last ? "primero" : "ultimo",
                         last ? "Inicio" : "Sigue", [this, last] { runEvent(last ? "'INICIO'" : "'SIGUE'"); }};
    step.page = kPages[i];
    addButton(std::move(step));
  }
  addUserEvent("Sigue", "'SIGUE'", [this] { stepPage(1); });
  addUserEvent("Inicio", "'INICIO'", [this] { stepPage(-1); });
}

void SupplierRecord::start() {
  standardStart(screens::Title::User);
  std::int64_t menu = profile_.imputationRight.menu, option = profile_.imputationRight.option, granted = 0;
  runtime::call("ptienepermiso", {&menu, &option, &granted});
  imputationRight_ = granted == 1;
}

// 'SIGUE' and 'INICIO': the page after or before the one shown, its first field that takes
// input; past the first or the last page nothing happens.
void SupplierRecord::stepPage(int by) {
  auto shown = std::find(kPages.begin(), kPages.end(), shownPage());
  const long target = (shown == kPages.end() ? 0 : shown - kPages.begin()) + by;
  if (target < 0 || target >= static_cast<long>(kPages.size())) return refresh();
  const std::string& page = kPages[static_cast<std::size_t>(target)];
  // The grid's page takes the focus into the grid, the supplier written first.
  if (page == kNotes) {
    pageChosen(page);
    return refresh();
  }
  auto first = std::find_if(head_.fields.begin(), head_.fields.end(),
                            [&](Field* f) { return f->page() == page && f->enterable(); });
  if (first != head_.fields.end())
    focus(**first);
  else
    showPage(page);
  refresh();
}

bool SupplierRecord::numberRule(Field& number) {
  verdict_ = " ";
  user.date = db::Date::today();
  if (number.integer() < 0) return screens::outOfRange(number);
  if (mode() == Mode::Insert && number.integer() == 0) {
    if (profile_.zero == ZeroNumber::Refused) {
      runtime::message(kZeroNumber);
      return false;
    }
    if (profile_.zero == ZeroNumber::Proposed) {
      // No number free in the band: said by the proposal, and a typed one is awaited.
      const std::int64_t proposed = proposeSupplierNumber();
      if (proposed == 0) return false;
      number.set(proposed);
    }
  }
  return true;
}

// After its look-ups: 1 or more, and after the supplier's entry day changed only with the
// right (the imputation at load typed back always passes).
bool SupplierRecord::imputationRule(Field& imputation) {
  if (imputation.decimal() < db::Decimal(1)) return screens::outOfRange(imputation);
  const db::Date entered = field("Acr_fecha_").date();
  if (!imputationRight_ && !entered.isEmpty() && entered != db::Date::today() &&
      imputation.decimal() != imputationAtLoad_) {
    runtime::message(kNoImputationRight);
    return false;
  }
  return true;
}

// Unticked with a list given: the lists are offered for release, unless another supplier
// holds them. Never refuses.
bool SupplierRecord::opensListsRule(Field& box) {
  Field& l1 = field("ProvLst1");
  Field& l2 = field("ProvLst2");
  if (box.trimmed() == "S" || (l1.integer() == 0 && l2.integer() == 0)) return true;
  std::int64_t a = l1.integer(), b = l2.integer();
  purchaseLists().pprovlsn(field("Nro_acreed").integer(), a, b);
  l1.set(a);
  l2.set(b);
  return true;
}

// Both lists checked when one is given and either changed; a failed check refuses until
// another check passes or the number is passed again; ticked without lists, both are made.
bool SupplierRecord::dollarListRule(Field& list) {
  Field& l1 = field("ProvLst1");
  const bool opens = field("ProvApLst").trimmed() == "S";
  const std::int64_t a = l1.integer(), b = list.integer();
  if (opens && (a > 0 || b > 0) && (a != list1AtLoad_ || b != list2AtLoad_)) verdict_ = pchklstp(a, b);
  if (verdict_ == "N") {
    runtime::message(kListCheckRefusal);
    return false;
  }
  if (opens && a == 0 && b == 0) {
    std::int64_t made1 = 0, made2 = 0;
    if (purchaseLists().pprovlst(field("Nro_acreed").integer(), made1, made2)) {
      l1.set(made1);
      list.set(made2);
    }
  }
  return true;
}

void SupplierRecord::keepValuesAtLoad() {
  list1AtLoad_ = field("ProvLst1").integer();
  list2AtLoad_ = field("ProvLst2").integer();
  imputationAtLoad_ = field("Cod_imputa").decimal();
}

// Another supplier shown, or this one read again: lists made for what was on screen and not
// saved go again.
void SupplierRecord::loaded() {
  purchaseLists().abandoned();
  keepValuesAtLoad();
  user.date = db::Date::today();
}

void SupplierRecord::cleared() {
  purchaseLists().abandoned();
  verdict_ = " ";
  user.date = db::Date::today();
  if (nextIsBlank_) {
    nextIsBlank_ = false;
  } else if (head_.mode == Mode::Insert) {
    insertDefaults();
  }
  keepValuesAtLoad();
}

void SupplierRecord::insertDefaults() {
  field("Acr_fecha_").load(db::Date::today());
  if (field("ProvApLst").trimmed().empty()) field("ProvApLst").load(profile_.defaults.provApLst);
  if (field("ProvTrRent").decimal().isZero()) field("ProvTrRent").load(profile_.defaults.provTrRent);
  if (field("ProvRetTOT").decimal().isZero()) field("ProvRetTOT").load(profile_.defaults.provRetTot);
}

// After the commit of a save: the lists the supplier holds now stay, the others go; the
// registration line on its entry day; the changed mark; the legacy gate. Nothing after a
// delete.
void SupplierRecord::afterTransaction() {
  if (writeMode() == Mode::Delete) return;
  const std::int64_t number = field("Nro_acreed").integer();
  purchaseLists().saved(field("ProvLst1").integer(), field("ProvLst2").integer());
  if (field("Acr_fecha_").date() == db::Date::today())
    paudiacr(number, registrationText(user.date, user.userName, user.workstation));
  pactualizaproveedor(number);
  std::int64_t gate = 0;
  pesapagon(gate);
  if (gate == 0) {
    SupplierHandOff handOff;
    handOff.number = number;
    handOff.name = field("Nom_acreed").str();
    handOff.businessName = field("AcreRzSoc").str().substr(0, 30);
    handOff.imputation = field("Cod_imputa").decimal();
    ppasainfoprove(handOff);
  }
  nextIsBlank_ = writeMode() == Mode::Insert && !keyFixed();
}

// Left unsaved, the lists made for the supplier go before the closing commit.
void SupplierRecord::beforeClose() {
  if (!afterWrite()) purchaseLists().abandoned();
  MaintenanceScreen::beforeClose();
}

void registerSupplierRecord(const SupplierProfile& profile, SupplierRecord::Extension more) {
  runtime::registerScreen(profile.module,
                          [&profile, more] { return std::make_unique<SupplierRecord>(profile, more); });
}

}  // namespace suppliers
