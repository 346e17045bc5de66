#include "suppliers/supplierrecord.h"

#include <algorithm>
#include <memory>
#include <optional>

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
constexpr const char* kWithholdings = "Retenciones";

constexpr const char* kZeroNumber = "No puede ingresar un código de proveedor igual a cero";
constexpr const char* kNoImputationRight = "No tiene permiso para modificar imputación";
constexpr const char* kListsNote =
    "* Si el proveedor abre listas de precio y no se le asignaron, el sistema las creará automáticamente.";

runtime::Place at(const char* page, int row, int column = 0, int span = 1) {
  return {.page = page, .row = row, .column = column, .span = span};
}

// "Impuesto": the tax regime of the supplier's withholdings.
const std::vector<Choice> kWithholdingTaxes = {{db::Decimal(0), "EXON"},
                                               {db::Decimal(45), "IRPF"},
                                               {db::Decimal(46), "IRAE"},
                                               {db::Decimal(47), "IRNR"},
                                               {db::Decimal(99), "IPEQUE"}};

}  // namespace

SupplierRecord::SupplierRecord(const SupplierProfile& profile, Extension more)
    : MaintenanceScreen(screens::maintenanceInfo(profile.module, profile.caption, profile.programName, profile.number),
                        screens::Title::User),
      profile_(profile),
      pages_{kDefinition, kAddress, kTreatment, kPriceLists, kNotes},
      head_(addLevel("ACREED", profile.levels.front())) {
  if (profile_.withholdingsCascade) pages_.push_back(kWithholdings);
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
  if (profile_.paymentValues) addColumn(head_, "DPRO_TIPDO").hidden();
  if (more) more(*this);
  // The columns no field carries are written as 0 by an insert and left as stored by an
  // update: the last audit line, and what only other editions edit.
  const db::TableDef* acreed = db::schema().table("ACREED");
  for (const auto& c : acreed->columns) {
    const bool carried = std::any_of(head_.columns.begin(), head_.columns.end(),
                                     [&](const Field* f) { return db::asciiCapitals(f->columnName()) == db::asciiCapitals(c.name); });
    if (!carried) head_.insertConstants.push_back({c.name, db::emptyValue(c.spec)});
  }
  head_.columnOrder = supplierColumns(profile_);
  const SupplierStatements& n = supplierStatements(profile_);
  head_.names = {.lock = statement(n.lock), .navigate = statement(n.navigate), .insert = statement(n.insert),
                 .update = statement(n.update), .remove = statement(n.remove), .modeRead = statement(n.modeRead)};
  head_.checks = supplierDeleteChecks(profile_);
  head_.loaded = [this] { loaded(); };
  head_.cleared = [this] { cleared(); };
  head_.after = [this](Mode) { keepValuesAtLoad(); };
  declareStatuses();
  if (profile_.withholdingsCascade) {
    // Its page after the status notes', and first in the walk: Confirm leads into it, Esc
    // from it into the notes.
    Level& withholdings = declareWithholdings(*this, head_, profile_);
    head_.next = &withholdings;
    withholdings.next = statuses_;
  }
  fixKeyFromParam(0);
  selectModule = "wselacre";
  onEvent(runtime::events::kStart, [this] { start(); });
  onEvent(runtime::events::kAfterTrn, [this] { afterTransaction(); });
  declareSteps();
}

void SupplierRecord::declareDefinition() {
  Level& h = head_;
  addColumn(h, "Nro_acreed", true).label("Proveedor").rangeName("Nro acreedor").mask("999,999").takesMinus()
      .at(at(kDefinition, 0)).rule([this](Field& f) { return numberRule(f); });
  Field& name = addColumn(h, "Nom_acreed").capitals().at(at(kDefinition, 0, 1));
  Field& business = addColumn(h, "AcreRzSoc").label("Razón Social").capitals().at(at(kDefinition, 1, 0, 2));
  if (profile_.namesRequired) {
    name.rule(requiredText(kNoName));
    business.rule(requiredText(kNoBusinessName));
  }
  // A RUC that fails its check is said and kept: it never stops a save.
  addColumn(h, "Ruc_acreed").label("R.U.T.").help(327789).at(at(kDefinition, 2)).rule([](Field& f) {
    const std::string answer = pctrlruc(f.str());
    if (answer.rfind("OK", 0) != 0) runtime::message(answer);
    return true;
  });
  addColumn(h, "ProvFAElec").label("Fecha de Alta Electrónica").displayOnly().at(at(kDefinition, 3));
  addColumn(h, "Cod_ramo").label("Ramo").mask("999").takesMinus().prompt("wselramo").help(327798).at(at(kDefinition, 4))
      .rule(screens::rules::notNegative());
  addDisplayColumn(h, "RAMOS", "Des_ramo").capitals().at(at(kDefinition, 4, 1));
  addColumn(h, "Acr_fecha_").label("Ingresado el").displayOnly().at(at(kDefinition, 5));
  if (profile_.actualizaField) declareChangedMark(*this, h, at(kDefinition, 6));
  h.lookups.push_back({.field = "Cod_ramo", .table = "Ramo", .sql = "SELECT Des_ramo FROM RAMOS WHERE Cod_ramo = ? ",
                       .fill = {"Des_ramo"}, .name = statement(supplierStatements(profile_).country + 4)});
}

void SupplierRecord::declareAddress() {
  Level& h = head_;
  addColumn(h, "Dir_acreed").label("Dirección").at(at(kAddress, 0, 0, 2));
  // A code with the name it looks up beside it. Each code is looked up, 0 and a blank zone
  // too, before its range; a number held to a lowest value takes the minus, for its range
  // rule to answer a value below it.
  struct Code {
    const char *column, *label, *mask, *prompt;  // the field
    const char *table, *shown;                   // the name beside it
    const char *entity, *sql;                    // its lookup
    std::optional<std::int64_t> lowest;          // a number's range
  };
  const int country = supplierStatements(profile_).country;
  int looked = 0;
  auto code = [&](const Code& c, int row) -> Field& {
    Field& f = addColumn(h, c.column).label(c.label).mask(c.mask).prompt(c.prompt).at(at(kAddress, row));
    if (c.lowest) f.takesMinus().rule(screens::rules::atLeast(*c.lowest));
    addDisplayColumn(h, c.table, c.shown).capitals().at(at(kAddress, row, 1));
    h.lookups.push_back(
        {.field = c.column, .table = c.entity, .sql = c.sql, .fill = {c.shown}, .name = statement(country + looked++)});
    return f;
  };
  code({"Cod_pais", "País", "999", "wselpais", "PAISES", "Des_pais", "Pais",
        "SELECT Des_pais FROM PAISES WHERE Cod_pais = ? ", 1},
       1)
      .help(327792);
  code({"Cod_dep", "Depto.", "999", "wseldpto", "DEPART", "Des_dep", "Departamento",
        "SELECT Des_dep FROM DEPART WHERE Cod_dep = ? ", 0},
       2)
      .rangeName("Departamento")
      .help(327755);
  code({"Cod_loc", "Localidad", "99999", "wselloc", "LOCALI", "Des_loc", "Localidad",
        "SELECT Des_loc FROM LOCALI WHERE Cod_loc = ? ", 0},
       3)
      .blankWhenZero();
  addColumn(h, "Acr_cod_po").label("Cód.Postal").help(327794).at(at(kAddress, 4));
  code({"ZonaCod", "Zona", "", "wselzona", "ZONAS", "ZonaDesc", "Zona", "SELECT ZonaDesc FROM ZONAS WHERE ZonaCod = ? ",
        std::nullopt},
       5)
      .capitals()
      .help(327793);
  addColumn(h, "Tel_fax_ac").label("Teléfono").at(at(kAddress, 6));
  addColumn(h, "ProFax").label("Fax").help(327804).at(at(kAddress, 7));
  addColumn(h, "ProeMail").label("e-Mail").help(327805).at(at(kAddress, 8, 0, 2));
  addColumn(h, "ProvEMail2").label("EMail de Recepción de Mercadería ").at(at(kAddress, 9, 0, 2));
}

void SupplierRecord::declareTreatment() {
  Level& h = head_;
  addDisplayColumn(h, "RUBROS", "Nom_rubro").capitals().at(at(kTreatment, 0, 1));
  // The imputation's account: read to name it, never shown.
  addDisplayColumn(h, "IMPUTA", "Cod_rubro").hidden();
  addColumn(h, "Cod_imputa").label("Imputación").mask("9999.999").prompt("wselimpu").help(327799)
      .at(at(kTreatment, 0)).rule([this](Field& f) { return imputationRule(f); });
  // The client editions' payment values have a row of their own under the profile.
  const bool client = profile_.paymentValues;
  const int v = client ? 1 : 0;
  addColumn(h, "PlazCod").label(client ? "Forma de Pago" : "Perfil").rangeName("Perfil de Vencimientos").mask("999")
      .takesMinus().prompt("wselplaz").help(327802).at(at(kTreatment, 1)).rule(screens::rules::notNegative());
  addDisplayColumn(h, "PERFIL", "PlazDesc").at(at(kTreatment, 1, 1));
  if (client) declarePaymentValues(*this, h, at(kTreatment, 2));
  addColumn(h, "PrTrIVA").label("Tratamiento de  IVA").control(Control::Combo)
      .choices({{std::int64_t{0}, "No Separa"}, {std::int64_t{1}, "Separa"}}).at(at(kTreatment, 2 + v));
  addColumn(h, "ProvStat").label("Status de la cuenta").control(Control::Combo)
      .choices({{std::int64_t{0}, "Activa"}, {std::int64_t{1}, "Inactiva"}}).help(327807)
      .at(at(kTreatment, 3 + v));
  runtime::Place net = at(kTreatment, 4 + v);
  if (profile_.withholdingLists) {
    addColumn(h, "ProvRetRg").label("Resguardos").control(Control::Combo).choices(withholdingReceipts()).at(net);
    addColumn(h, "ProvRetTOT").label("Tipo").control(Control::Combo).choices(withholdingKinds())
        .at(at(kTreatment, 4 + v, 1));
    addColumn(h, "ProvRetIVA").label("Cheque").control(Control::Combo).choices(chequeForms())
        .at(at(kTreatment, 4 + v, 2));
  } else {
    net.heading = "Retenciones / Resguardos";
    addColumn(h, "ProvRetRg").label("Neto").mask("999.99").at(net);
    addColumn(h, "ProvRetTOT").label("Impuesto").control(Control::Combo).choices(kWithholdingTaxes)
        .at(at(kTreatment, 4, 1));
    addColumn(h, "ProvRetIVA").label("IVA").mask("999.99").at(at(kTreatment, 4, 2));
  }
  addColumn(h, "ProvTopeRg").label("Tope de Resguardo Neto").mask("999999999.99").at(at(kTreatment, 5 + v));
  addColumn(h, "ProvTRMon").label("Moneda").rangeName("ProvTRMon").mask("99").takesMinus().at(at(kTreatment, 5 + v, 1))
      .rule(screens::rules::notNegative());
  addColumn(h, "Acr_tope_c").label("Tope Crédito").rangeName("Acr Tope Crédito").mask("999999999.99").takesMinus().help(327796)
      .at(at(kTreatment, 6 + v)).rule(screens::rules::notNegativeAmount());
  addColumn(h, "ProvTrRent").label("% Tributación de las rentas").mask("999.99").help(327818)
      .at(at(kTreatment, 7 + v));
  addColumn(h, "Acr_bonifi").label("Bonificación").mask("999.99").help(327797).at(at(kTreatment, 8 + v));
  if (client) declareDiscounts(*this, h, at(kTreatment, 8 + v, 1), at(kTreatment, 8 + v, 2));
  addColumn(h, "PoliCod").label("Política Comercial").rangeName("Código de Politica").mask("999").takesMinus().prompt("wselpoco")
      .at(at(kTreatment, 9 + v)).rule(screens::rules::notNegative());
  addDisplayColumn(h, "POLITI", "PoliDes").capitals().at(at(kTreatment, 9 + v, 1));
  // The account of the imputation, then the account's name; a policy 0 is none.
  const int country = supplierStatements(profile_).country;
  h.lookups.push_back({.field = "Cod_imputa", .table = "Imputacion",
                       .sql = "SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ? ", .fill = {"Cod_rubro"},
                       .name = statement(country + 5)});
  h.lookups.push_back({.field = "Cod_imputa", .table = "Rubro", .sql = "SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = ? ",
                       .fill = {"Nom_rubro"}, .params = {"Cod_rubro"}, .name = statement(country + 6)});
  h.lookups.push_back({.field = "PlazCod", .table = "Perfil de Vencimientos",
                       .sql = "SELECT PlazDesc FROM PERFIL WHERE PlazCod = ? ", .fill = {"PlazDesc"},
                       .name = statement(country + 7)});
  h.lookups.push_back({.field = "PoliCod", .table = "Politica", .sql = "SELECT PoliDes FROM POLITI WHERE PoliCod = ? ",
                       .fill = {"PoliDes"}, .emptySpared = true, .name = statement(country + 8)});
}

void SupplierRecord::declarePriceLists() {
  Level& h = head_;
  auto topic = [this](int own) { return profile_.priceListTopics ? own : profile_.number; };
  addColumn(h, "ProvApLst").label("Proveedor abre listas de precios").control(Control::Check).storesShown()
      .choices({{std::string("N"), ""}, {std::string("S"), ""}}).help(topic(327808)).at(at(kPriceLists, 0))
      .rule([this](Field& f) { return opensListsRule(f); });
  auto opened = [this] { return opensLists(); };
  addColumn(h, "ProvLst1").label("Lista de precios en moneda nacional").mask("999999").prompt("wselcpre").help(topic(327809))
      .enabledIf({"ProvApLst"}, opened).at(at(kPriceLists, 1));
  addColumn(h, "ProvLst2").label("Lista de precios en dólares").mask("999999").prompt("wselcpre").help(topic(327810))
      .enabledIf({"ProvApLst"}, opened).at(at(kPriceLists, 2)).rule([this](Field& f) { return dollarListRule(f); });
  addLevelField(h, "NotaListas", db::text(110), false)
      .control(Control::Edit).displayOnly().initial(std::string(kListsNote)).at(at(kPriceLists, 3, 0, 2));
}

void SupplierRecord::declareStatuses() {
  const SupplierStatements& n = supplierStatements(profile_);
  Level& g = addLevel("ACRSTT", 7, &head_);
  statuses_ = &g;
  g.caption = "Observaciones";
  g.cascade = true;
  addColumn(g, "StatAcreed", true, "Nro_acreed").hidden().at({.page = kNotes});
  addColumn(g, "ProvFeStat", true).label(" Fecha ").mask("99/99/99 99:99").at({.page = kNotes});
  // The TRUVS cell takes digits alone; the others a minus too, for the range to refuse.
  addColumn(g, "CueSCod").label(" Status ").rangeName("Código de Status de Cuenta").mask("999")
      .takesMinus(profile_.edition != Edition::Truvs).prompt("wselcust")
      .rule(screens::rules::notNegative());
  addDisplayColumn(g, "CUESTT", "CueSDet").label(" Detalle de Status  ").capitals();
  g.lookups.push_back({.field = "CueSCod", .table = "Status de Cuenta",
                       .sql = "SELECT CueSDet FROM CUESTT WHERE CueSCod = ? ", .fill = {"CueSDet"},
                       .name = statement(n.statusText)});
  g.names = {.lock = statement(n.statusLock), .navigate = profile_.statements + "ST",
             .insert = statement(n.statusInsert), .update = statement(n.statusUpdate),
             .remove = statement(n.statusRemove), .modeRead = statement(n.statusModeRead),
             .rows = statement(n.statusRows), .cascade = statement(n.statusCascade)};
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
  // The step buttons: on from the first four pages, back from the status notes'; the
  // withholdings' page has none.
  addStepButtons(pages_, static_cast<std::size_t>(std::find(pages_.begin(), pages_.end(), kNotes) - pages_.begin()));
  addUserEvent("Sigue", "'SIGUE'", [this] { stepPage(1); });
  addUserEvent("Inicio", "'INICIO'", [this] { stepPage(-1); });
}

void SupplierRecord::start() {
  // Without the right to create suppliers the record is never shown: the restricted screen
  // on a given number, whose hand-back goes to the caller.
  if (profile_.createRight) {
    std::int64_t given = paramCount() ? std::get<std::int64_t>(param(0)) : 0;
    if (!mayCreateSuppliers(profile_, given)) {
      if (paramCount()) param(0) = given;
      requestClose();
      return;
    }
  }
  standardStart(screens::Title::User);
  std::int64_t menu = profile_.imputationRight.menu, option = profile_.imputationRight.option, granted = 0;
  runtime::call("ptienepermiso", {&menu, &option, &granted});
  imputationRight_ = granted == 1;
  // KODAL opens on a new supplier under the number proposed.
  if (profile_.opening == Opening::NewProposed && !keyFixed()) {
    startsAtKey = true;
    const std::int64_t proposed = proposeSupplierNumber();
    // Without a proposal the key holds 0, which may be a stored supplier's: not read.
    startsNew = proposed == 0;
    field("Nro_acreed").load(proposed);
    insertDefaults();
  }
}

// 'SIGUE' and 'INICIO': the page after or before the one shown, its first field that takes
// input; past the first or the last page nothing happens.
void SupplierRecord::stepPage(int by) {
  auto shown = std::find(pages_.begin(), pages_.end(), shownPage());
  const long target = (shown == pages_.end() ? 0 : shown - pages_.begin()) + by;
  if (target < 0 || target >= static_cast<long>(pages_.size())) return refresh();
  const std::string& page = pages_[static_cast<std::size_t>(target)];
  // A grid's page takes the focus into the grid, the supplier written first.
  if (page == kNotes || page == kWithholdings) {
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

bool SupplierRecord::opensLists() { return field("ProvApLst").shownChecked(); }

// Unticked with a list given: the lists are offered for release, unless another supplier
// holds them. Never refuses. The box has stored the state it shows before this rule.
bool SupplierRecord::opensListsRule(Field&) {
  Field& l1 = field("ProvLst1");
  Field& l2 = field("ProvLst2");
  if (opensLists() || (l1.integer() == 0 && l2.integer() == 0)) return true;
  std::int64_t a = l1.integer(), b = l2.integer();
  pprovlsn(field("Nro_acreed").integer(), a, b);
  l1.set(a);
  l2.set(b);
  return true;
}

// Both lists checked when one is given and either changed; a failed check refuses until
// another check passes or the number is passed again; ticked without lists, both are made.
bool SupplierRecord::dollarListRule(Field& list) {
  Field& l1 = field("ProvLst1");
  const bool opens = opensLists();
  const std::int64_t a = l1.integer(), b = list.integer();
  if (opens && (a > 0 || b > 0) && (a != list1AtLoad_ || b != list2AtLoad_)) verdict_ = pchklstp(a, b);
  if (verdict_ == "N") {
    runtime::message(kListCheckRefusal);
    return false;
  }
  if (opens && a == 0 && b == 0) {
    std::int64_t made1 = 0, made2 = 0;
    if (pprovlst(field("Nro_acreed").integer(), made1, made2)) {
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

void SupplierRecord::loaded() {
  proposeNext_ = false;
  keepValuesAtLoad();
  user.date = db::Date::today();
}

void SupplierRecord::cleared() {
  verdict_ = " ";
  user.date = db::Date::today();
  if (proposeNext_) {
    // The next new KODAL supplier after a save or a delete: a fresh proposal, with the
    // defaults a new supplier opens with.
    proposeNext_ = nextIsBlank_ = false;
    if (field("Nro_acreed").integer() == 0) {
      const std::int64_t proposed = proposeSupplierNumber();
      startsNew = proposed == 0;
      field("Nro_acreed").load(proposed);
    }
    insertDefaults();
  } else if (nextIsBlank_) {
    // After a new supplier's save: an empty new supplier, in insert mode, whatever number 0
    // holds; the number's validation reads it.
    nextIsBlank_ = false;
    startsNew = true;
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

// After the commit of a save: the registration line on its entry day; the changed mark; the
// legacy gate. Nothing after a delete.
void SupplierRecord::afterTransaction() {
  const bool proposes = profile_.opening == Opening::NewProposed && !keyFixed();
  if (writeMode() == Mode::Delete) {
    proposeNext_ = proposes;
    return;
  }
  const std::int64_t number = field("Nro_acreed").integer();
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
  proposeNext_ = proposes && writeMode() == Mode::Insert;
  // An update saved shows the row as stored: the changed mark just set, what others wrote.
  if (writeMode() == Mode::Update && !closing_) reloadLevel(head_);
}

void SupplierRecord::beforeClose() {
  closing_ = true;
  MaintenanceScreen::beforeClose();
}

void registerSupplierRecord(const SupplierProfile& profile, SupplierRecord::Extension more) {
  runtime::registerScreen(profile.module,
                          [&profile, more] { return std::make_unique<SupplierRecord>(profile, more); });
}

}  // namespace suppliers
