// The two family records. "Familias y SubFamilias" (tfamili): a product family (FAMILI)
// and, on a second key level, its subfamilies (SUBFAM) one at a time, with their behaviour
// and their imputations on two pages. "Familia Parametrizada" (tfamipa): the subfamilies
// of one family its caller fixes, fewer columns on one page, and of the family only its
// commission. Both offer a changed sales imputation to the subfamily's price rows.
#include <algorithm>
#include <string>
#include <vector>

#include "db/capitals.h"
#include "db/connection.h"
#include "families/imputation.h"
#include "families/register.h"
#include "frame/services/services.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "screens/maintenance/maintenance.h"
#include "screens/maintenance/rules.h"

namespace families {
namespace {

using runtime::Choice;
using runtime::Control;
using runtime::Field;
using screens::Level;
using screens::Mode;

constexpr const char* kBehaviour = "Comportamiento";
constexpr const char* kImputations = "Imputaciones";
constexpr const char* kDiscountRefused =
    "El usuario no tiene permiso para trabajar con SubFamilias de descuento";

const std::vector<Choice>& subfamilyTypes() {
  static const std::vector<Choice> types = {
      {std::string("BC"), "Bienes de Cambio"},      {std::string("BU"), "Bienes de Uso"},
      {std::string("GA"), "Gastos"},                {std::string("PF"), "Productos Financieros"},
      {std::string("CE"), "Cobranza de Entes"},     {std::string("OT"), "Otros"},
      {std::string("ME"), "Medicamentos"},          {std::string("MC"), "Medicamentos Controlados"},
      {std::string("SP"), "SubProducto"},           {std::string("MO"), "Mano de Obra"},
      {std::string("IM"), "Impuestos"},             {std::string("CT"), "Por Cuenta y Orden Terceros"},
      {std::string("OF"), "Operciones Financieras"}, {std::string("CJ"), "Cajas Retornables"},
      {std::string("PU"), "Publicidad"},
  };
  return types;
}

std::vector<Choice> box(const char* unticked, const char* ticked) {
  return {{std::string(unticked), ""}, {std::string(ticked), ""}};
}

// A two-value box whose stored value is neither: told at load, shown and kept unticked.
struct Box {
  const char* field;
  const char* unticked;
  const char* ticked;
  const char* message;
};

const Box kFamilyBoxes[] = {
    {"FamiLiFiTe", " ", "S", "Integra Liquidacion Fin de  Temporada fuera de rango"},
    {"FamiDecima", "N", " ", "Acepta Decimales fuera de rango"},
};
const Box kSubfamilyBoxes[] = {
    {"PiezActua", " ", "S", "Seriado fuera de rango"},
    {"SfamPromAb", " ", "X", "Flag de Desactivación de Promociones fuera de rango"},
};

// The S/N flags of a subfamily, in the order of the behaviour page.
struct Flag {
  const char* field;
  const char* label;
  const char* range;  // "Campo <range> fuera de rango"
};
constexpr Flag kFlags[] = {
    {"ComActua", " Compras", "Se Compra"}, {"PdxActua", " Producción", "Se Produce"},
    {"CstActua", " Costos", "Se Costea"},  {"StkActua", " Stock", "Se Stockea"},
    {"VenActua", " Ventas", "Se Vende"},   {"LoteActua", " Lotes", "Abre por Lotes"},
};
constexpr Flag kOrderFlags[] = {{"ORDCActua", " Orden de Compra", "Se incluye en ORDC"},
                                {"PPRCActua", " Pedido de Precios", "Se incluye en PPRC"}};

// The four imputations with their account, the account's name and their messages.
struct Imputation {
  const char* field;
  const char* label;
  const char* account;
  const char* accountName;
  const char* missing;  // the missing-reference caption
  const char* range;    // below zero
};
const Imputation kImputationRows[] = {
    {"Com_imputa", "Compras/Stock", "Com_Rubro", "Com_NRubro", "ComPrd",
     "Campo Codigo de Imputación fuera de rango"},
    {"Ven_Imputa", "Ventas", "Ven_Rubro", "Ven_NRubro", "VenPrd", "Campo Ven Imputacion fuera de rango"},
    {"Cst_Imputa", "Costo de Ventas", "Cst_Rubro", "Cst_NRubro", "CosPrd",
     "Campo Cst Imputacion fuera de rango"},
    {"Cmo_imputa", "Consumos", "Cmo_Rubro", "Cmo_NRubro", "RubCons", "Campo  fuera de rango"},
};

// The names of a record's statements and the order of their columns.
struct Catalogue {
  screens::StatementNames family, subfamily;
  std::vector<std::string> familyColumns, subfamilyColumns;
  const char* familyChecks[3];     // MASTER, KDLP, SUBFAM
  const char* subfamilyChecks[4];  // PRODUC, SECIMP, SEGMENTO, POLMSF
  const char* measure;
  const char* promotion;
  const char* vat;
  const char* elaboration;
  const char* section;
  const char* packaging;
  const char* imputations[4][2];  // IMPUTA, then RUBROS, per row of kImputationRows
};

// The family record's. Its delete checks on MASTER, SUBFAM, PRODUC and POLMSF take the
// numbers left free between their neighbours.
const Catalogue kTfamili = {
    .family = {.lock = "T021517", .navigate = "T021520", .insert = "T021521", .update = "T021522",
               .remove = "T021523", .modeRead = "T021536"},
    .subfamily = {.lock = "T02152", .navigate = "T021524", .insert = "T021525", .update = "T021526",
                  .remove = "T021527", .modeRead = "T021535"},
    .familyColumns = {"Cod_famili", "Des_famili", "FamiPct", "FamiLiFiTe", "FamiMastPi", "FamiMastTe", "FamiPrdTes",
                      "FamiProdIn", "FamiRango", "FamiDecima"},
    .subfamilyColumns = {"Cod_famili", "SFamCod",    "PiezActua",  "StkActua",   "ComActua",  "VenActua",
                         "PdxActua",   "ORDCActua",  "PPRCActua",  "CstActua",   "LoteActua", "SFamTipo",
                         "SFamAbrv",   "SFamDesc",   "SFamPrior",  "SFamReinE",  "SFamCodPro", "SFamIVACta",
                         "SFamProdAj", "SfamPromAb", "SFamPadre",  "SFamD2",     "Cod_medida", "EmpaCod",
                         "ElabCod",    "kPrmCod",    "Com_imputa", "Ven_Imputa", "Cst_Imputa", "Cmo_imputa",
                         "ProdIva"},
    .familyChecks = {"T021528", "T021529", "T021530"},
    .subfamilyChecks = {"T021531", "T021532", "T021533", "T021534"},
    .measure = "T02153",
    .promotion = "T02156",
    .vat = "T021516",
    .elaboration = "T02155",
    .section = "T02157",
    .packaging = "T02154",
    .imputations = {{"T02158", "T02159"}, {"T021510", "T021511"}, {"T021512", "T021513"}, {"T021514", "T021515"}},
};

const Catalogue kTfamipa = {
    .family = {.lock = "T021617", .navigate = "T021618", .insert = "T021619", .update = "T021620",
               .remove = "T021621", .modeRead = "T021634"},
    .subfamily = {.lock = "T02162", .navigate = "T021622", .insert = "T021623", .update = "T021624",
                  .remove = "T021625", .modeRead = "T021633"},
    .familyColumns = {"Cod_famili", "Des_famili", "FamiPct", "FamiRango"},
    .subfamilyColumns = {"Cod_famili", "SFamCod",   "StkActua",   "ComActua",   "VenActua",   "PdxActua",
                         "ORDCActua",  "PPRCActua", "CstActua",   "LoteActua",  "SFamTipo",   "SFamAbrv",
                         "SFamDesc",   "PiezActua", "SFamPrior",  "SFamReinE",  "Cod_medida", "EmpaCod",
                         "ElabCod",    "kPrmCod",   "Com_imputa", "Ven_Imputa", "Cst_Imputa", "Cmo_imputa",
                         "ProdIva"},
    .familyChecks = {"T021626", "T021627", "T021628"},
    .subfamilyChecks = {"T021629", "T021630", "T021631", "T021632"},
    .measure = "T02163",
    .promotion = "T02166",
    .vat = "T021616",
    .elaboration = "T02165",
    .section = "T02167",
    .packaging = "T02164",
    .imputations = {{"T02168", "T02169"}, {"T021610", "T021611"}, {"T021612", "T021613"}, {"T021614", "T021615"}},
};

// Where imputations come from, for a user who has none yet: no field of this screen leads
// there, and the chart of accounts asks for one only after a detail account is saved.
constexpr const char* kNoImputations =
    "Todavía no hay imputaciones. Se crean en el plan de cuentas: F4 en la imputación, Confirmar y "
    "Agregar; al confirmar allí una cuenta de detalle, escriba su código de imputación en \"Alta "
    "Imputación desde Rubros\" y elíjalo luego en la lista.";

void tellWhereImputationsComeFrom() {
  auto& s = db::conn().declare({"TFAMILI", "T0215I1"}, db::Sql("SELECT Cod_imputa FROM IMPUTA"), db::Write::No,
                               {{}, {db::decimal(8, 3)}, 1});
  db::Cursor c(s);
  if (c.first().notFound()) runtime::message(kNoImputations);
}

// A refusal with its message; `imputations` adds where imputations come from when there
// are none.
runtime::Field::Rule message(std::string text, std::function<bool(Field&)> ok, bool imputations = false) {
  return [text = std::move(text), ok = std::move(ok), imputations](Field& f) {
    if (ok(f)) return true;
    runtime::message(text);
    if (imputations) tellWhereImputationsComeFrom();
    return false;
  };
}

// The text of a code as the discount rule reads it: its digits, no blanks.
std::string codeText(std::int64_t code) { return std::to_string(code); }

// The common part of both records: the subfamily level with its key rules, its flags and
// imputations, the discount subfamilies, 'SELSFAM' and the re-pointing after a save.
class FamilyRecord : public screens::MaintenanceScreen {
 protected:
  // full: the family record with every column; otherwise the parametrized one.
  FamilyRecord(runtime::ScreenInfo info, const Catalogue& names, bool full)
      : MaintenanceScreen(std::move(info), screens::Title::User),
        family_(addLevel("FAMILI", this->info().objectNumber)),
        names_(names),
        full_(full) {
    family_.names = names.family;
    family_.columnOrder = names.familyColumns;
    // FamiPct is written back as read, and another commit on the way (a measure added from
    // the subfamily's list) lets the family's lock go: the update reads the row again first.
    family_.rereadBeforeUpdate = true;
    // The standard buttons first: the arrow buttons beside the fields come on top of them.
    standardButtons();
    onEvent(runtime::events::kStart, [this] { start(); });
  }

  void declareFamilyChecks(Level& h) {
    h.checks = {
        {" Maestro ", "SELECT MastCod FROM MASTER WHERE Cod_famili = ? ", {}, names_.familyChecks[0]},
        {" Presupuesto ded Compras ", "SELECT Cod_famili, KDLPYear, KDLPMes FROM KDLP WHERE Cod_famili = ? ",
         {}, names_.familyChecks[1]},
        {" SubFamilia ", "SELECT Cod_famili, SFamCod FROM SUBFAM WHERE Cod_famili = ? ", {},
         names_.familyChecks[2]},
    };
  }

  // The subfamily's 'SELSFAM': the arrow button beside its code and the bar "Selsfam".
  void selsfamEvent() {
    addButton({"SelSFam", "Seleccionar SubFamilia", "elegir", "Seleccionar SubFamilia",
               [this] { runEvent("'SELSFAM'"); }, true, true, "SFamCod"});
    addUserEvent("Selsfam", "'SELSFAM'", [this] { pickSubfamilyCode(); });
  }

  void declareSubfamily(int number) {
    Level& l = addLevel("SUBFAM", number, &family_);
    sub_ = &l;
    l.single = true;
    l.rereadBeforeUpdate = true;  // likewise SFamIVACta and kPrmCod
    l.names = names_.subfamily;
    l.columnOrder = names_.subfamilyColumns;
    l.caption = "SubFamilia";
    l.testChoices = false;
    l.selectModule = "wselsfam";
    addColumn(l, "SFamFamili", true, "Cod_famili").hidden();
    Field& code = addColumn(l, "SFamCod", true).label("Código").mask("999999").at({.heading = "Sub Familias:"})
        .rule([this](Field& f) { return subfamilyKey(f); });
    if (!full_) code.help(327933);
    addColumn(l, "SFamAbrv").label("Abrev");
    addColumn(l, "SFamDesc").label("Descripción").capitals();
    // In the family record the measure stands on the description's line, its name beside
    // it, and the second line of the description under the first: Tab reads them in order.
    const runtime::Place beside{.after = full_};
    // The family record's measure takes digits alone; the parametrized record's a minus too.
    addColumn(l, "Cod_medida").label("Medida").rangeName("Medida").mask("999").takesMinus(!full_)
        .prompt("wselmedi").rule(screens::rules::notNegative()).at(beside);
    addLevelField(l, "Des_medida", db::text(10), false).displayOnly().at(beside);
    if (full_) addColumn(l, "SFamD2");
    declareBehaviour(l);
    declareImputations(l);
    if (full_) {
      onPage(l, "ComActua", kBehaviour);
      onPage(l, "Com_imputa", kImputations);
      lineUpImputations();
    } else {
      headed("ComActua", kBehaviour);
      headed("Com_imputa", kImputations);
    }
    // No field of their own: a new subfamily writes 0, a stored one keeps what it has.
    if (full_) addColumn(l, "SFamIVACta").hidden();
    addColumn(l, "kPrmCod").hidden();
    if (!full_) {
      // The columns only the family record keeps: set on insert, left alone on update.
      l.insertConstants = {{"SFamCodPro", std::int64_t{0}}, {"SFamIVACta", std::int64_t{0}},
                           {"SFamProdAj", db::Decimal(0)},  {"SfamPromAb", std::string(" ")},
                           {"SFamPadre", std::int64_t{0}},  {"SFamD2", std::string(" ")}};
    }

    l.lookups = {
        {.field = "Cod_medida", .table = "Medida", .sql = "SELECT Des_medida FROM MEDIDA WHERE Cod_medida = ? ",
         .fill = {"Des_medida"}, .params = {}, .name = names_.measure},
        {.field = "ProdIva", .table = "prodiva", .sql = "SELECT Cod_iva AS ProdIva FROM IVAS WHERE Cod_iva = ? ",
         .fill = {}, .params = {}, .name = names_.vat},
        {.field = "ElabCod", .table = "Elaboracion", .sql = "SELECT ElabCod FROM ELABOR WHERE ElabCod = ? ",
         .fill = {}, .params = {}, .blankPasses = true, .name = names_.elaboration},
        // The section's name and the packaging's description are the tooltips of their codes.
        {.field = "ElabCod", .table = "Elaboracion",
         .sql = "SELECT Des_seccio AS ElabDes FROM SECCIO WHERE Cod_seccio = ? ", .fill = {}, .params = {},
         .blankPasses = true, .name = names_.section, .tooltip = db::text(20)},
        {.field = "EmpaCod", .table = "Empaque", .sql = "SELECT EmpaDes FROM EMPAQU WHERE EmpaCod = ? ",
         .fill = {}, .params = {}, .name = names_.packaging, .tooltip = db::text(30)},
    };
    // An imputation 0 is read like any other, so that an IMPUTA row 0 shows its account as
    // the product records show it; without one it is no imputation, and no account is read.
    for (std::size_t n = 0; n < std::size(kImputationRows); ++n) {
      const Imputation& i = kImputationRows[n];
      l.lookups.push_back({.field = i.field, .table = i.missing,
                           .sql = std::string("SELECT Cod_rubro AS ") + i.account +
                                  " FROM IMPUTA WHERE Cod_imputa = ? ",
                           .fill = {i.account}, .params = {}, .emptySpared = true,
                           .name = names_.imputations[n][0]});
      l.lookups.push_back({.field = i.field, .table = i.missing,
                           .sql = std::string("SELECT Nom_rubro AS ") + i.accountName +
                                  " FROM RUBROS WHERE Cod_rubro = ? ",
                           .fill = {i.accountName}, .params = {i.account}, .blankPasses = true,
                           .blankField = i.account, .name = names_.imputations[n][1]});
    }
    l.checks = {
        {" Producto ", "SELECT Cod_prod FROM PRODUC WHERE Cod_famili = ? AND SFamCod = ? ", {},
         names_.subfamilyChecks[0]},
        {" Imputación en Sector/Subfam ",
         "SELECT Cod_sector, Cod_famili, SFamCod FROM SECIMP WHERE Cod_famili = ? AND SFamCod = ? ", {},
         names_.subfamilyChecks[1]},
        {" Segmentos ",
         "SELECT SegmId, Nro_acreed, Cod_famili, SFamCod FROM SEGMENTO WHERE Cod_famili = ? AND SFamCod = ? ",
         {}, names_.subfamilyChecks[2]},
        {" Subfamilia en Política ",
         "SELECT PoliCod, PoliMoneda, Cod_famili, SFamCod FROM POLMSF WHERE Cod_famili = ? AND SFamCod = ? ",
         {}, names_.subfamilyChecks[3]},
    };
    l.deleteRule = [this] { return discountAllowed(); };
    l.cleared = [this] {
      oldImp_ = db::Decimal::fromUnits(0, 3);
      if (sub_->mode == Mode::Insert && field("Cmo_imputa").decimal() == db::Decimal(0))
        field("Cmo_imputa").load(defaultConsumption_);
    };
    l.loaded = [this] {
      if (full_) {
        correctBoxes(kSubfamilyBoxes);
        if (field("LoteActua").str() != "S") field("PiezActua").load(std::string(" "));
      }
      if (field("SFamTipo").trimmed().empty()) field("SFamTipo").load(std::string("OT"));
      oldImp_ = field("Ven_Imputa").decimal();
    };
    l.after = [this](Mode m) { afterSubfamilyWrite(m); };
  }

  void correctBoxes(const auto& boxes) {
    if (mode() == Mode::Delete) return;
    for (const Box& b : boxes) {
      Field& f = field(b.field);
      if (f.str() == b.unticked || f.str() == b.ticked) continue;
      runtime::message(b.message);
      f.load(std::string(b.unticked));
    }
  }

  // The header's date is today's whenever a family is shown.
  virtual void shown() { user.date = db::Date::today(); }

  Level& family_;
  Level* sub_ = nullptr;

 private:
  void start() {
    standardStart(true);
    discount_ = frame::esKodal() ? (frame::tienePermiso(1598, 6) ? 1 : 0) : 9;
    defaultConsumption_ = db::Decimal::fromUnits(0, 3);
    std::int64_t item = kConsumptionItem;
    runtime::call("ptraimpc", {&item, &defaultConsumption_});
    started();
    applyStates();
  }
  virtual void started() {}

  // Every field of the level declared from `first` on goes on the page.
  static void onPage(Level& l, const char* first, const char* page) {
    bool on = false;
    for (Field* f : l.fields) {
      on = on || f->name() == first;
      if (!on) continue;
      runtime::Place place = f->place();
      place.page = page;
      f->at(place);
    }
  }
  // On their own page, each imputation on one line with its account and the account's name.
  void lineUpImputations() {
    int row = 0;
    for (const Imputation& i : kImputationRows) {
      int column = 0;
      for (const char* name : {i.field, i.account, i.accountName}) {
        runtime::Place place = field(name).place();
        place.row = row;
        place.column = column++;
        field(name).at(place);
      }
      ++row;
    }
  }
  void headed(const char* name, const char* heading) {
    runtime::Place place = field(name).place();
    place.heading = heading;
    field(name).at(place);
  }

  void declareBehaviour(Level& l) {
    // Stored values outside S/N stay as they are until the flag is validated.
    auto flag = [&](const Flag& f) -> Field& {
      return addColumn(l, f.field).label(f.label).rangeName(f.range).control(Control::Check)
          .choices(box("N", "S")).initial(std::string("N"));
    };
    for (const Flag& f : kFlags) flag(f);
    if (full_) {
      // Without lots there are no serialised pieces.
      field("LoteActua").rule([this](Field& f) {
        if (f.str() != "S") field("PiezActua").set(std::string(" "));
        return true;
      });
    }
    for (const Flag& f : kFlags) field(f.field).rule(screens::rules::oneOf({"S", "N"}));
    Field& pieces = addColumn(l, "PiezActua").label(full_ ? " Seriado" : " Ubicación").control(Control::Check)
        .choices(box(" ", "S")).initial(std::string(" "));
    // Serialised pieces go with lots only; a location does not.
    if (full_) pieces.enabledIf({"LoteActua"}, [this] { return field("LoteActua").str() == "S"; });
    for (const Flag& f : kOrderFlags) flag(f).rule(screens::rules::oneOf({"S", "N"}));
    auto priority = [&] {
      // A priority means something only for what is sold.
      addColumn(l, "SFamPrior").label("Prioridad").capitals()
          .enabledIf({"VenActua"}, [this] { return field("VenActua").str() != "N"; });
    };
    if (full_) priority();
    addColumn(l, "ProdIva").label("Impuesto Ventas Predeterminado").rangeName("ProdIva").mask("999")
        .takesMinus().prompt("wseliva").rule(screens::rules::range(0, 20));
    addColumn(l, "SFamReinE").label("% Reintegro Exportación").mask("999.999");
    if (!full_) priority();
    addColumn(l, "ElabCod").label("Elaboración / Sección").rangeName("Elaboración").mask("999")
        .takesMinus().prompt("wselelab")
        .rule(screens::rules::notNegative())
        .rule(message("Debe Indicarse Elaboración", [this](Field& f) {
          return !(f.integer() == 0 && field("PdxActua").str() == "S");
        }));
    addColumn(l, "EmpaCod").label("Empaque").mask("999").prompt("wselempa");
    addColumn(l, "SFamTipo").label("Tipo").control(Control::Combo).choices(subfamilyTypes())
        .initial(std::string("  ")).rule([](Field& f) {
          if (f.trimmed().empty()) f.set(std::string("OT"));
          return true;
        });
    if (full_) declareFamilyRecordExtras(l);
  }

  // What the parametrized record does not carry.
  void declareFamilyRecordExtras(Level& l) {
    // A supplier only for sales on behalf of third parties.
    addColumn(l, "SFamCodPro").label("Proveedor").rangeName("Venta por Cuenta Ajena").mask("999999")
        .takesMinus().prompt("wselacre").rule(screens::rules::notNegative())
        .enabledIf({"SFamTipo"}, [this] { return field("SFamTipo").str() == "CT"; });
    addColumn(l, "SFamProdAj").label("Producto para Ajuste Financiero").mask(std::string(15, '9'))
        .prompt("wselprod").rule([this](Field& f) {
          std::string name;
          if (f.decimal() > db::Decimal(0)) {
            std::int64_t product = f.decimal().truncated();
            runtime::call("pgetdepr", {&product, &name});
          }
          field("SFamPrdAjN").load(name);
          if (f.decimal() > db::Decimal(0) && field("SFamPrdAjN").trimmed().empty()) {
            runtime::message("Producto para Ajuste Financiero Incorrecto");
            return false;
          }
          return true;
        });
    addLevelField(l, "SFamPrdAjN", db::text(40), false).displayOnly().capitals().at({.after = true});
    addColumn(l, "SFamPadre").label("SubFamilia Padre").mask("999999").prompt("wselsfam");
    // On the parent's line, so that Tab goes on to it there.
    addColumn(l, "SfamPromAb").label("Desactiva Promociones").control(Control::Check).captionBefore()
        .choices(box(" ", "X")).initial(std::string(" ")).at({.after = true});
  }

  void declareImputations(Level& l) {
    for (const Imputation& i : kImputationRows) {
      addColumn(l, i.field).label(i.label).mask("9999.999").takesMinus().prompt("wselimpu")
          .rule(message(i.range, [](Field& v) {
            // No imputation, or a code of 1 or more.
            return v.decimal() == db::Decimal(0) || !(v.decimal() < db::Decimal(1));
          }));
      // The account's nine digits grouped by the levels of the account tree.
      addLevelField(l, i.account, db::integer(9), false).displayOnly().mask("9,9,99,99,999");
      addLevelField(l, i.accountName, db::text(30), false).displayOnly().capitals();
    }
    auto zero = [this](const char* name) { return field(name).decimal() == db::Decimal(0); };
    auto yes = [this](const char* name) { return field(name).str() == "S"; };
    field("Com_imputa").rule(message("Debe Indicarse Imputación de Compras/Stock", [=](Field&) {
      return !(zero("Com_imputa") && (yes("ComActua") || yes("StkActua")));
    }, true));
    field("Cst_Imputa").rule(message("Debe Indicarse Imputación de Ventas y Costo de Ventas", [=](Field&) {
      return !((zero("Ven_Imputa") || zero("Cst_Imputa")) && yes("VenActua"));
    }, true));
    field("Ven_Imputa").rule([this](Field&) {
      oldImp_ = loadedImp_;
      return true;
    });
  }

  // In the KODAL edition a discount subfamily ("20..." codes) asks its right, whichever of
  // the two records the user reaches it from.
  bool discountAllowed() {
    if (discount_ != 0 || !codeText(field("SFamCod").integer()).starts_with("20")) return true;
    runtime::message(kDiscountRefused);
    return false;
  }

  // The subfamily's own key rules, after the key read.
  bool subfamilyKey(Field& code) {
    loadedImp_ = field("Ven_Imputa").decimal();
    if (sub_->mode == Mode::Insert) loadedImp_ = db::Decimal::fromUnits(0, 3);
    oldImp_ = loadedImp_;
    // A promotion gone from KPROMO is told; the subfamily stays editable.
    std::int64_t promo = field("kPrmCod").integer();
    if (promo != 0) {
      auto& s = db::conn().declare({db::asciiCapitals(info().module), names_.promotion},
                                   db::Sql("SELECT kPrmCod FROM KPROMO WHERE kPrmCod = ? "),
                                   db::Write::No, {{db::integer(3)}, {db::integer(3)}});
      db::Cursor c(s);
      s.set(1, promo);
      if (!c.first().ok()) runtime::message("No existe \"Promoción General\"..");
    }
    if (!discountAllowed()) return false;
    if (sub_->mode == Mode::Insert && (field("Cod_famili").integer() <= 0 || code.integer() <= 0)) {
      runtime::message("El Código debe ser Mayor que Cero");
      return false;
    }
    return true;
  }

  // The code chosen in the subfamily list is validated at once, as if typed: a refused code
  // (or No to the discard question) puts the previous one back, so the values of one
  // subfamily are never written under another's code.
  void pickSubfamilyCode() {
    Field& code = field("SFamCod");
    if (&currentLevel() != sub_) {
      focus(code);
      if (&currentLevel() != sub_) return;
    }
    const std::int64_t previous = code.integer();
    std::int64_t family = field("Cod_famili").integer();
    std::int64_t chosen = previous;
    if (runtime::pick("wselsfam", {&family, &chosen}) != runtime::Pick::Chosen || chosen == previous) return;
    code.set(chosen);
    if (!validate(*sub_, sub_->indexOf(&code)) || code.integer() != chosen) {
      code.set(previous);
    }
    refresh();
  }

  void afterSubfamilyWrite(Mode m) {
    db::Decimal written = field("Ven_Imputa").decimal();
    if (m == Mode::Update && oldImp_ > db::Decimal(0) && !(oldImp_ == written)) {
      std::int64_t family = field("Cod_famili").integer();
      std::int64_t subfamily = field("SFamCod").integer();
      runtime::call("pimpupr", {&family, &subfamily, &oldImp_, &written});
      refresh();
    }
    loadedImp_ = written;
    oldImp_ = written;
  }

  const Catalogue& names_;
  const bool full_;
  std::int64_t discount_ = 9;
  db::Decimal defaultConsumption_;
  db::Decimal loadedImp_, oldImp_;
};

class Tfamili : public FamilyRecord {
 public:
  Tfamili()
      : FamilyRecord(screens::maintenanceInfo("tfamili", "Familias y SubFamilias", "TFamili", 215), kTfamili,
                     true) {
    declareFamily();
    declareSubfamily(2151);
    selectModule = "wselfami";
    // Opened with a family other than 0, the screen keeps to that family; with 0 it shows
    // family 0 when there is one, an empty new family otherwise.
    fixKeyFromParam(0);
    startsAtKey = true;
    selsfamEvent();
    // The buttons beside the two fields do what F4 does there, and nothing elsewhere.
    addButton({"SelProducto", "SelProducto", "elegir", "SelProducto", [this] { runEvent("'SELPRODUCTO'"); },
               true, true, "SFamProdAj"});
    addUserEvent("SelProducto", "'SELPRODUCTO'", [this] { promptIn("SFamProdAj"); });
    addButton({"SelPadre", "SelPadre", "elegir", "SelPadre", [this] { runEvent("'SELPADRE'"); }, true, true,
               "SFamPadre"});
    addUserEvent("SelPadre", "'SELPADRE'", [this] { promptIn("SFamPadre"); });
  }

  // The product list takes a module code (blank here), the subfamily list the family shown.
  void doPrompt() override {
    Field* f = focused();
    if (f == &field("SFamProdAj")) {
      std::string module = "   ";
      runtime::promptChoice(*f, "wselprod", {}, {&module});
    } else if (f == &field("SFamPadre")) {
      std::int64_t family = field("Cod_famili").integer();
      runtime::promptChoice(*f, "wselsfam", {&family});
    } else {
      return MaintenanceScreen::doPrompt();
    }
    refresh();
  }
  void promptIn(const char* name) {
    if (focused() == &field(name)) return doPrompt();
    refresh();
  }

 private:
  void started() override { truvs_ = frame::esTruvs(); }

  void declareFamily() {
    Level& h = family_;
    h.caption = "Familia";
    h.testChoices = false;
    addColumn(h, "Cod_famili", true).label("Familia/Seccion").rangeName("Familia").mask("999")
        .takesMinus().help(327916).rule(screens::rules::notNegative());
    addColumn(h, "Des_famili").capitals().at({.after = true});
    addColumn(h, "FamiLiFiTe").label("Liquidaciones de Fin de Temporada").control(Control::Check)
        .choices(box(" ", "S")).initial(std::string(" "));
    addColumn(h, "FamiDecima").label("Acepta Decimales").control(Control::Check)
        .choices(box("N", " ")).initial(std::string("N"));
    addColumn(h, "FamiMastPi").label("Rango de Maestros   Desde:").mask("9999999999");
    // The master range on one line: "Desde:" [..] "Hasta" [..].
    addColumn(h, "FamiMastTe").label("Hasta").mask("9999999999").at({.after = true})
        .rule(message("Verificar Rango", [this](Field& f) {
          return !(f.decimal() < field("FamiMastPi").decimal());
        }));
    addColumn(h, "FamiRango").label("Rango Preferido");
    productField(h, "FamiPrdTes", "Producto Genérico para Pedidos", "FamiDPrdTe");
    productField(h, "FamiProdIn", "Prod. Intereses Financieros (Vtas)", "FamiProdNo");
    for (const char* name : {"FamiProdIn", "FamiProdNo"})
      field(name).hiddenIf({}, [this] { return truvs_; });
    // Kept by the parametrized record: an update writes back what was read.
    addColumn(h, "FamiPct").hidden();
    declareFamilyChecks(h);
    h.loaded = [this] {
      correctBoxes(kFamilyBoxes);
      shown();
    };
    h.cleared = [this] { shown(); };
  }

  // A product code with its description beside it; any code passes, a missing one shows blank.
  void productField(Level& h, const char* name, const char* label, const char* description) {
    addColumn(h, name).label(label).mask(std::string(15, '9')).rule([this](Field&) {
      describeProducts();
      return true;
    });
    addLevelField(h, description, db::text(40), false).displayOnly().at({.after = true});
  }

  void shown() override {
    FamilyRecord::shown();
    describeProducts();
  }

  void describeProducts() {
    field("FamiDPrdTe").load(productName("T021519", "FamiDPrdTe", field("FamiPrdTes").decimal()));
    field("FamiProdNo").load(productName("T021518", "FamiProdNo", field("FamiProdIn").decimal()));
  }

  static std::string productName(const char* statement, const char* as, const db::Decimal& code) {
    auto& s = db::conn().declare({"TFAMILI", statement},
                                 db::Sql(std::string("SELECT Des_prod AS ") + as + " FROM PRODUC WHERE Cod_prod = ?"),
                                 db::Write::No, {{db::decimal(15, 0)}, {db::text(40)}});
    db::Cursor c(s);
    s.set(1, code);
    return c.first().ok() ? s.text(1) : std::string();
  }

  bool truvs_ = false;
};

// The subfamilies of one family, fixed by the caller even when it is 0; of the family only
// the commission can be typed, the name is shown as stored and the preferred range kept.
class Tfamipa : public FamilyRecord {
 public:
  Tfamipa()
      : FamilyRecord(screens::maintenanceInfo("tfamipa", "Familia Parametrizada", "TFamipa", 216), kTfamipa,
                     false) {
    Level& h = family_;
    h.caption = "Familia";
    h.testChoices = false;
    addColumn(h, "Cod_famili", true).label("Familia").mask("999").help(327916);
    addColumn(h, "Des_famili").capitals().displayOnly().at({.after = true});
    addColumn(h, "FamiPct").label("Porcentaje  Comisión Centro Comercial").mask("99.99").help(328670);
    addColumn(h, "FamiRango").hidden();
    // A family inserted here accepts decimals and has no master range nor products.
    h.insertConstants = {{"FamiLiFiTe", std::string(" ")}, {"FamiMastPi", db::Decimal(0)},
                         {"FamiMastTe", db::Decimal(0)},   {"FamiPrdTes", db::Decimal(0)},
                         {"FamiProdIn", db::Decimal(0)},   {"FamiDecima", std::string(" ")}};
    declareFamilyChecks(h);
    h.loaded = [this] { shown(); };
    h.cleared = [this] { shown(); };
    declareSubfamily(2161);
    fixKeyFromParam(0, true, true);
    selsfamEvent();
  }

 protected:
  // The measure's description stands beside its code, the behaviour flags on two lines
  // under their heading, five and four, and each imputation on one line with its account
  // and the account's name, as designed; the rows are known once the pattern has
  // completed the screen's fields.
  void loadStep() override {
    FamilyRecord::loadStep();
    std::vector<std::vector<std::string>> lines = {{"Cod_medida", "Des_medida"},
                                                   {"ComActua", "PdxActua", "CstActua", "StkActua", "VenActua"},
                                                   {"LoteActua", "PiezActua", "ORDCActua", "PPRCActua"}};
    for (const Imputation& i : kImputationRows) lines.push_back({i.field, i.account, i.accountName});
    int next = 0;  // the row the form gives the next field without one of its own
    for (Field& f : fields()) {
      for (const auto& line : lines) {
        if (line.front() != f.name()) continue;
        for (std::size_t column = 0; column < line.size(); ++column) {
          Field& cell = field(line[column]);
          runtime::Place place = cell.place();
          place.row = next;
          place.column = static_cast<int>(column);
          // An account's name spans the flags' columns above it instead of widening one.
          if (line.size() == 3 && column == 2) place.span = 3;
          cell.at(place);
        }
      }
      if (!f.place().after) next = std::max(next, (f.place().row >= 0 ? f.place().row : next) + 1);
    }
    // A field alone on its line spans the flags' columns, so that a wide one (the
    // description, the type) does not widen the first column and push the flags past the
    // screen's edge.
    for (Field& f : fields()) {
      const bool lined = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
        return std::find(line.begin(), line.end(), f.name()) != line.end();
      });
      runtime::Place place = f.place();
      if (lined || place.column != 0 || place.span != 1) continue;
      place.span = 5;
      f.at(place);
    }
  }
};

}  // namespace

void registerTfamili() {
  runtime::registerScreen("tfamili", [] { return std::make_unique<Tfamili>(); });
}

void registerTfamipa() {
  runtime::registerScreen("tfamipa", [] { return std::make_unique<Tfamipa>(); });
}

}  // namespace families
