// "Nuevo Producto": the product record. One PRODUC row on the edition's pages; what the
// product inherits from its subfamily is shown beside it and never stored. A new product
// gets its depot rows and, when its subfamily sells, its price rows and the price screen; a
// product is never deleted here. The standard and TRUVS editions' record is here; the
// editions that differ give their data (products/record/record.h).
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/schema.h"
#include "frame/services/services.h"
#include "products/record/record.h"
#include "products/record/register.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "screens/maintenance/maintenance.h"
#include "screens/maintenance/rules.h"

namespace products {
namespace {

using runtime::Choice;
using runtime::Control;
using runtime::Field;
using screens::Level;
using screens::Lookup;
using screens::Mode;

constexpr const char* kDefinition = "Definición";
constexpr const char* kAttributes = "Atributos";
constexpr const char* kStock = "Stock";
constexpr const char* kNotes = "Observaciones";
constexpr const char* kInherited = "Herencia SubFamilia";
constexpr const char* kParameters = "Parámetros";

constexpr const char* kNoRight = "El Usuario No Tiene Permiso de Modificar Productos";
constexpr const char* kFactorWarning =
    "Cambiar el factor de un producto que ha sido utilizado en comprobantes, puede"
    " producir resultados erróneos en los reportes por unidades de compras, ventas y stock.";
constexpr const char* kNoDelete = "No se Permite Eliminar";
constexpr const char* kLocked = "Registro reservado por otro";
constexpr const char* kModelsUnsaved = "Debe confirmar el producto antes de ingresar sus modelos";

// The behaviour flags the subfamily hands down, in the order of page "Herencia SubFamilia".
struct Flag {
  const char* field;
  const char* label;
  const char* unticked;
};
constexpr Flag kFlags[] = {
    {"ComActua", "Compras", "N"}, {"PdxActua", "Producción", "N"}, {"CstActua", "Costos", "N"},
    {"StkActua", "Stock", "N"},   {"VenActua", "Ventas", "N"},     {"LoteActua", "Lote", "N"},
    {"PiezActua", " Ubicación", " "},
};

// The four imputations: each with its account (IMPUTA) and the account's name (RUBROS).
struct Imputation {
  const char* field;
  const char* label;
  const char* account;
  const char* accountName;
  const char* missing;
  int help;
};
constexpr Imputation kImputations[] = {
    {"Com_imputa", "Compras/Stock", "Com_Rubro", "Com_NRubro", "ComPrd", 328677},
    {"Ven_Imputa", "Ventas", "Ven_Rubro", "Ven_NRubro", "VenPrd", 328680},
    {"Cst_Imputa", "Costo de Ventas", "Cst_Rubro", "Cst_NRubro", "CosPrd", 328683},
    {"Cmo_imputa", "Consumos", "Cmo_Rubro", "Cmo_NRubro", "RubCons", 0},
};

bool blank(const Field& f) { return f.value() == db::emptyValue(f.spec()); }

runtime::Field::Rule refuseWhen(std::string text, std::function<bool(Field&)> bad) {
  return [text = std::move(text), bad = std::move(bad)](Field& f) {
    if (!bad(f)) return true;
    runtime::message(text);
    return false;
  };
}
runtime::Field::Rule notNegative(std::string text) {
  return refuseWhen(std::move(text), [](Field& f) { return f.decimal() < db::Decimal(0); });
}

class ProductRecord : public screens::MaintenanceScreen {
 public:
  explicit ProductRecord(const ProductEdition& edition)
      : MaintenanceScreen(screens::maintenanceInfo(edition.module, "Nuevo Producto", edition.programName,
                                                   edition.number),
                          screens::Title::User),
        e_(edition),
        h_(addLevel("PRODUC", edition.number)) {
    h_.caption = "Producto";
    // Stored values outside a list's entries stay; the fields' own rules test them.
    h_.testChoices = false;
    // The key's lock goes with any commit on the connection (a procedure's, a screen opened
    // from here): the update reads its row again first.
    h_.rereadBeforeUpdate = true;
    h_.refusedInsertUnsaved = true;
    h_.names = e_.names;
    h_.columnOrder = e_.columnOrder;
    h_.insertLast = e_.insertLast;
    const db::TableDef* produc = db::schema().table("PRODUC");
    for (const auto& name : e_.insertOnly)
      h_.insertConstants.push_back({name, db::emptyValue(produc->column(name)->spec)});
    pages_ = {kDefinition, kAttributes, kStock, kNotes, kInherited};
    if (e_.stockParameters) pages_.push_back(kParameters);
    declareDefinition();
    declareAttributes();
    declareStock();
    declareInherited();
    if (e_.stockParameters) declareParameters();
    // Held without a field: an update writes back what is stored.
    for (const auto& name : e_.hidden) addColumn(h_, name).hidden();
    declareLookups();
    layOut();
    fixKeyFromParam(0);
    h_.loaded = [this] { loaded(); };
    h_.cleared = [this] { cleared(); };
    h_.after = [this](Mode m) { afterWrite(m); };

    onEvent(runtime::events::kStart, [this] { start(); });
    onEvent(runtime::events::kAfterTrn, [this] { afterTransaction(); });
    standardButtons();  // the screen's own follow them
    addButton({"ReplPeso", "", "replicar", "Replica pesos", [this] { runEvent("'REPLPESO'"); }});
    addButton({"Modelos", "", "modelos", "Modelos y Códigos de Fábrica", [this] { runEvent("'MODELOS'"); }});
    addButton({"Elegir", "", "elegir", "Seleccionar producto de maestro",
               [this] { runEvent("'ELEGIR INTELIGENTE'"); }});
    // The step buttons of the pages: on to the next from each but the last, back from it.
    addStepButtons(pages_, pages_.size() - 1);
    if (e_.stockParameters) {
      runtime::Button supplier{"SelProveedor", "", "siguiente", "SelProveedor",
                               [this] { runEvent("'SELPROVEEDOR'"); }};
      supplier.beside = "DSTK_PROVE";
      addButton(std::move(supplier));
    }
    addUserEvent("Modelos", "'MODELOS'", [this] { models(); }, runtime::Key::F7);
    addUserEvent("Elegir Inteligente", "'ELEGIR INTELIGENTE'", [this] { pickFromMaster(); }, runtime::Key::F12);
    addUserEvent("ReplPeso", "'REPLPESO'", [this] { replicateWeight(); });
    addUserEvent("Sigue", "'SIGUE'", [this] { stepPage(1); });
    addUserEvent("Inicio", "'INICIO'", [this] { stepPage(1 - static_cast<int>(pages_.size())); });
    if (e_.stockParameters) addUserEvent("SelProveedor", "'SELPROVEEDOR'", [this] { pickSupplier(); });
    selectModule = "wselprod";
  }

  // F4: the product pick takes a module code, the subfamily list the family and gives both
  // back; the others take their field's value alone.
  void doPrompt() override {
    Field* f = focused();
    if (f == &field("ProdMult")) {
      std::string module = "   ";
      runtime::promptChoice(*f, "wselprod", {}, {&module});
    } else if (f == &field("SFamCod")) {
      std::int64_t family = field("Cod_famili").integer();
      if (runtime::promptChoice(*f, "wselsfam", {&family})) field("Cod_famili").choose(family);
    } else {
      return MaintenanceScreen::doPrompt();
    }
    refresh();
  }

  // "Seleccionar": the product pick with no module; no question, the product at or above
  // the code handed back comes in.
  void doSelect() override {
    Field& key = *h_.keyField();
    std::int64_t code = key.integer();
    std::string module = "   ";
    // The list opens even when this record came from its Agregar; one that is not there
    // changes nothing. Left without a choice (it may hand back -1 then), the code stays as
    // it was, and so does whatever was typed.
    const std::int64_t was = code;
    const runtime::Pick picked = runtime::pickAnother("wselprod", {&code, &module});
    if (isClosed()) return;
    if (picked != runtime::Pick::Chosen) code = was;
    if (picked == runtime::Pick::Missing || (picked == runtime::Pick::Left && anyChanged(h_))) {
      focus(key);
      refresh();
      return;
    }
    key.set(code);
    for (auto* f : h_.fields) f->discard();
    const Mode before = mode();
    setMode(Mode::Update);  // the product found is loaded as a stored one
    if (!loadAtKey()) setMode(before);
    focus(key);
    refresh();
  }

  // Every delete is refused; a row held elsewhere says so first.
  void doDelete() override {
    Field& key = *h_.keyField();
    if (h_.mode == Mode::Insert) {
      focus(key);
      refresh();
      return;
    }
    if (key.value() != key.oldValue()) key.set(key.oldValue());
    setMode(Mode::Delete);
    auto& s = h_.lock();
    h_.bindKeys(s);
    const int code = s.firstOnly(db::Lock::Report).code;
    runtime::message(code == db::kLocked ? kLocked : kNoDelete);
    focus(key);
    refresh();
  }

 private:
  Field& at(Field& f, const char* page) {
    runtime::Place p = f.place();
    p.page = page;
    return f.at(p);
  }
  Field& column(const char* name, const char* label, const char* page) {
    return at(addColumn(h_, name), page).label(label);
  }
  Field& display(const char* table, const char* name, const char* page) {
    return at(addDisplayColumn(h_, table, name), page);
  }
  Field& shown(const char* name, db::Spec spec, const char* page) {
    return at(addLevelField(h_, name, spec, false).displayOnly(), page);
  }
  // One row per field on its page; a description stands right after its code, in its cell
  // (in a column of its own it would stand past the widest value of that column).
  void layOut() {
    static const std::set<std::string> beside = {
        "Des_famili", "SFamDesc", "ProdGrupDe", "MastDes", "PesoMaDes", "TalleCod", "TalleDes", "VariCod",
        "VariDes", "ColrDes", "OrigDes", "Com_Rubro", "Com_NRubro", "Ven_Rubro", "Ven_NRubro", "Cst_Rubro",
        "Cst_NRubro", "Cmo_Rubro", "Cmo_NRubro", "Des_medida", "ElabDes", "EmpaDes", "PorDefecto", "Prodprovnom"};
    std::map<std::string, int> next;
    for (Field* f : h_.fields) {
      if (f->page().empty() || f->isHidden()) continue;
      runtime::Place p = f->place();
      p.after = beside.count(f->name()) && next.count(p.page);
      if (!p.after) p.row = next[p.page]++;
      p.column = 0;
      f->at(p);
    }
  }
  // Read by the fields a master locks: set with each load and each validation of the master.
  bool hasMaster() const { return master_; }
  // A field the edition gives a master product's value: no input while there is one.
  Field& fixedByMaster(Field& f) {
    if (!e_.lockedByMaster.count(f.name())) return f;
    return f.enabledIf({"Cod_prod"}, [this] { return !hasMaster(); });
  }

  void declareDefinition() {
    at(addColumn(h_, "Cod_prod", true), kDefinition)
        .label("Producto").rangeName("Producto").mask("999999999 999 999").takesMinus().help(328013)
        .tooltip("Código del producto")
        .rule([this](Field& f) { return keyRule(f); });
    column("ProdCodAlt", "Alternativo", kDefinition).capitals().help(328206)
        .tooltip("Código alternativo del producto")
        .rule([this](Field& f) { return alternateRule(f); });
    column("Des_prod", "Detalle", kDefinition).capitals().help(328027).tooltip("Descripción del producto");
    Field& abbreviation = column("ProdDetAbr", "Abreviado", kDefinition).capitals().help(328807);
    if (e_.stockParameters) abbreviation.rule([this](Field&) {
      shortFromAbbreviation();
      return true;
    });
    column("Cod_famili", "Familia", kDefinition).rangeName("Familia").mask("999").takesMinus(e_.familyTakesMinus)
        .prompt("wselfami")
        .help(327916).tooltip("Familia a la que pertenece").rule(screens::rules::notNegative());
    display("FAMILI", "Des_famili", kDefinition).capitals();
    column("SFamCod", "SubFamilia", kDefinition).mask("999999").prompt("wselsfam").help(327933)
        .tooltip("Subfamilia a la que pertenece");
    display("SUBFAM", "SFamDesc", kDefinition).capitals();
    // Products of a master take its group and the attributes the edition names; only they
    // have a weight map.
    column("ProdGrupCo", "Grupo", kDefinition).rangeName("Grupo").mask("999").takesMinus().prompt("wselgrup")
        .help(328785).rule(screens::rules::notNegative())
        .enabledIf({"Cod_prod"}, [this] { return !hasMaster(); });
    display("GRUPOS", "ProdGrupDe", kDefinition).capitals();
    Field& master = column("ProdMastCo", "Maestro", kDefinition).mask("9999999999");
    if (e_.masterEntered)
      master.rule([this](Field& f) {
        // The button and the description follow the code typed, refused or not.
        masterShown();
        if (f.decimal() == db::Decimal(0) || f.decimal() >= db::Decimal(100)) return true;
        runtime::message("Campo ProdMastCod fuera de rango");
        return false;
      });
    else
      master.displayOnly();
    shown("MastDes", db::text(15), kDefinition).capitals();
    column("Prod_fecha", "Ingresado el", kDefinition).displayOnly();
    // A product created here is discontinued until the user says otherwise.
    if (e_.stockParameters)
      column("DSTK_BAJA_", "Baja Lógica", kDefinition).help(328109).control(Control::Combo)
          .choices({{std::string("S"), "Fue dado de Baja"}, {std::string(" "), "No Fue Dado de Baja"}})
          .initial(std::string("S"));
  }

  void declareAttributes() {
    column("ProdPeso", "Peso", kAttributes).mask("9999999.9999").takesMinus()
        .rule(notNegative("Campo Peso del Producto fuera de rango"));
    column("ProdVol", "Volumen", kAttributes).mask("9999999.9999").takesMinus()
        .rule(notNegative("Campo Volumen del producto fuera de rango"));
    column("ProdIMEBA", "Propio", kAttributes).mask("99.999").help(328788);
    column("PesoMapa", "Peso Mapa", kAttributes).mask("999999").prompt("wselmapa")
        .enabledIf({"Cod_prod"}, [this] { return hasMaster(); });
    shown("PesoMaDes", db::text(30), kAttributes).capitals();
    fixedByMaster(column("TalleNro", "Talle", kAttributes).mask("999").prompt("wseltalle"));
    display("TALLES", "TalleCod", kAttributes).capitals();
    display("TALLES", "TalleDes", kAttributes).capitals();
    fixedByMaster(column("VariNro", "Variante", kAttributes).mask("9").prompt("wselvari"));
    display("VARIAN", "VariCod", kAttributes).capitals();
    display("VARIAN", "VariDes", kAttributes);
    fixedByMaster(column("ColrCod", "Color", kAttributes).mask("9999").prompt(e_.colourList).help(327942));
    display("COLOR", "ColrDes", kAttributes).capitals();
    fixedByMaster(column("OrigNro", "Origen", kAttributes).mask("99").prompt("wselorig"));
    display("ORIGEN", "OrigDes", kAttributes).capitals();
    fixedByMaster(column("PartiCod", "Partida", kAttributes).mask("9999"));
    Field& specifications = column("ProdReUT", "Requiere especificaciones?", kAttributes).help(328808)
        .rangeName("Requiere especificaciones?").control(Control::Combo)
        .choices({{std::string("S"), "Si"}, {std::string("N"), "No"}});
    if (e_.blankSpecificationsShowNo) specifications.emptyShows(std::string("N"));
    specifications
        .rule([](Field& f) {
          if (f.trimmed().empty()) f.set(std::string("N"));
          return true;
        })
        .rule(screens::rules::oneOf({"S", "N"}));
    column("PridUPre", "Unidad Precio", kAttributes).mask("9999999.9999").help(328612)
        .rule(refuseWhen("Campo PridUPre fuera de rango", [](Field& f) { return f.decimal() < db::Decimal(1); }));
    column("ProdMargen", "% Utilidad", kAttributes).mask("999.99").help(328640);
    column("ProdReinE", "% Reintegro", kAttributes).mask("999.999").help(328806);
  }

  void declareStock() {
    column("ProdFactor", "Factor", kStock).mask("99999.999").takesMinus().help(328786)
        .rule([this](Field& f) {
          // A warning only: the new factor stands.
          if (mode() == Mode::Update && f.decimal() != factorLoaded_) runtime::message(factorWarning_);
          return true;
        })
        .rule(notNegative("Campo Factor fuera de rango"))
        .rule(refuseWhen("Debe Indicarse Factor", [](Field& f) { return f.decimal() == db::Decimal(0); }));
    fixedByMaster(column("ProdMult", "Múltiplo de", kStock).mask("999999999999999").takesMinus().prompt("wselprod").help(328790))
        .rule(notNegative("Campo Producto del que es Múltiplo fuera de rango"));
    auto stocked = [this](Field& f) -> Field& {
      return f.enabledIf({"SFamCod"}, [this] { return field("StkActua").str() != "N"; });
    };
    stocked(column("Stkmin_pro", "Mínimo en Depósito", kStock).mask("9,999,999.99").takesMinus().help(328797))
        .rule(notNegative("Campo Stock Mínimo fuera de rango"));
    shown("PorDefecto", db::text(11), kStock).initial(std::string("por defecto"));
    stocked(column("ProdStkMed", "Crítico", kStock).mask("9999999.99").takesMinus())
        .rule(notNegative("Campo Stock Crítico fuera de rango"));
    stocked(column("Stkmax_pro", "Máximo", kStock).mask("9,999,999.99").takesMinus().help(328798))
        .rule(notNegative("Campo Stock Máximo fuera de rango"))
        .rule([this](Field& f) {
          if (field("StkActua").str() != "S" || f.decimal() > field("Stkmin_pro").decimal()) return true;
          // Only a warning in some editions: the maximum stands.
          runtime::message(e_.maximumMessage);
          return e_.maximumWarnsOnly;
        });
    column("ProdTR", "Tiempo de Reposición", kStock).mask("999")
        .enabledIf({"SFamCod"}, [this] { return field("PdxActua").str() != "S"; });
    column("ProdComent", "", kNotes).control(Control::Edit);
  }

  void declareInherited() {
    for (const Flag& f : kFlags)
      display("SUBFAM", f.field, kInherited).label(f.label).control(Control::Check)
          .choices({{std::string(f.unticked), ""}, {std::string("S"), ""}})
          .initial(std::string(f.unticked));
    for (const Imputation& i : kImputations) {
      Field& imputation = display("SUBFAM", i.field, kInherited).label(i.label).mask("9999.999");
      if (i.help) imputation.help(i.help);
      if (&i == &kImputations[0]) {
        runtime::Place p = imputation.place();
        p.heading = "Imputaciones";
        imputation.at(p);
      }
      shown(i.account, db::integer(9), kInherited).mask("9,9,99,99,999");
      shown(i.accountName, db::text(30), kInherited).capitals();
    }
    display("SUBFAM", "Cod_medida", kInherited).label("Medida").mask("999").help(328444);
    display("MEDIDA", "Des_medida", kInherited).capitals().help(328445);
    display("SUBFAM", "ElabCod", kInherited).label("Elaboración").mask("999").help(328672);
    shown("ElabDes", db::text(20), kInherited).capitals();
    display("SUBFAM", "EmpaCod", kInherited).label("Empaque").mask("999").help(328671);
    display("EMPAQU", "EmpaDes", kInherited).capitals();
    display("SUBFAM", "ProdIva", kInherited).label("Impuesto").mask("999").help(328610);
  }

  // Family and subfamily (with everything it hands down, an imputation of 0 too) must
  // exist, at 0 too; the weight map, size, variant, colour and origin spare 0; the group 0
  // as the edition says. Each look-up comes before its field's range rule.
  void declareLookups() {
    auto& l = h_.lookups;
    l.push_back({.field = "Cod_famili", .table = "Familia",
                 .sql = "SELECT Des_famili FROM FAMILI WHERE Cod_famili = ? ", .fill = {"Des_famili"}, .params = {}});
    Lookup subfamily{.field = "SFamCod", .table = "SubFamilia",
                     .sql = "SELECT SFamDesc, StkActua, ComActua, VenActua, CstActua, LoteActua, PdxActua, "
                            "PiezActua, Cod_medida, EmpaCod, ElabCod, Com_imputa, Ven_Imputa, Cst_Imputa, "
                            "Cmo_imputa, ProdIva FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ? ",
                     .fill = {"SFamDesc", "StkActua", "ComActua", "VenActua", "CstActua", "LoteActua",
                              "PdxActua", "PiezActua", "Cod_medida", "EmpaCod", "ElabCod", "Com_imputa",
                              "Ven_Imputa", "Cst_Imputa", "Cmo_imputa", "ProdIva"},
                     .params = {"Cod_famili", "SFamCod"}};
    // A produced product has no replenishment time of its own.
    subfamily.found = [this] {
      if (field("PdxActua").str() == "S") field("ProdTR").set(std::int64_t{0});
    };
    l.push_back(subfamily);
    l.push_back({.field = "SFamCod", .table = "Medida",
                 .sql = "SELECT Des_medida FROM MEDIDA WHERE Cod_medida = ? ", .fill = {"Des_medida"},
                 .params = {"Cod_medida"}});
    l.push_back({.field = "SFamCod", .table = "Empaque",
                 .sql = "SELECT EmpaDes FROM EMPAQU WHERE EmpaCod = ? ", .fill = {"EmpaDes"},
                 .params = {"EmpaCod"}});
    l.push_back({.field = "SFamCod", .table = "Elab",
                 .sql = "SELECT Des_seccio AS ElabDes FROM SECCIO WHERE Cod_seccio = ? ", .fill = {"ElabDes"},
                 .params = {"ElabCod"}});
    for (const Imputation& i : kImputations) {
      l.push_back({.field = "SFamCod", .table = i.missing,
                   .sql = std::string("SELECT Cod_rubro AS ") + i.account + " FROM IMPUTA WHERE Cod_imputa = ? ",
                   .fill = {i.account}, .params = {i.field}});
      l.push_back({.field = "SFamCod", .table = i.missing,
                   .sql = std::string("SELECT Nom_rubro AS ") + i.accountName + " FROM RUBROS WHERE Cod_rubro = ? ",
                   .fill = {i.accountName}, .params = {i.account}});
    }
    l.push_back({.field = "ProdGrupCo", .table = "Grupo",
                 .sql = "SELECT ProdGrupDe FROM GRUPOS WHERE ProdGrupCo = ? ", .fill = {"ProdGrupDe"}, .params = {},
                 .emptySpared = e_.groupZeroPasses});
    auto spared = [&](const char* field, const char* table, std::string sql, std::vector<std::string> fill) {
      l.push_back({.field = field, .table = table, .sql = std::move(sql), .fill = std::move(fill),
                   .params = {}, .emptySpared = true});
    };
    spared("ColrCod", "Color", "SELECT ColrDes FROM COLOR WHERE ColrCod = ? ", {"ColrDes"});
    spared("VariNro", "Variante", "SELECT VariCod, VariDes FROM VARIAN WHERE VariNro = ? ", {"VariCod", "VariDes"});
    spared("TalleNro", "Talle", "SELECT TalleCod, TalleDes FROM TALLES WHERE TalleNro = ? ",
           {"TalleCod", "TalleDes"});
    spared("OrigNro", "Origen", "SELECT OrigDes FROM ORIGEN WHERE OrigNro = ? ", {"OrigDes"});
    spared("PesoMapa", "PesoMapa", "SELECT MapaDes AS PesoMaDes FROM MAPA WHERE MapaCod = ? ", {"PesoMaDes"});
    if (e_.firstLookup)
      for (std::size_t i = 0; i < l.size(); ++i) l[i].name = h_.statementPrefix + std::to_string(e_.firstLookup + i);
  }

  // Page "Parámetros": the product's supplier with its name, and its label and stock
  // parameters.
  void declareParameters() {
    column("DSTK_PROVE", "Proveedor ", kParameters).mask("999,999").takesMinus().prompt("wselacre")
        .rule([this](Field& f) {
          // The name comes first, so that a refused number shows what it names.
          supplierShown();
          if (f.integer() >= 0) return true;
          runtime::message("Campo Codigo de Proveedor para NORV fuera de rango");
          return false;
        });
    shown("Prodprovnom", db::text(30), kParameters).capitals();
    column("DSTK_CORTA", "Descripción Corta", kParameters);
    column("DSTK_COD_P", "Asignado", kParameters);
    column("DSTK_TIPET", "Formato de Etiqueta", kParameters).control(Control::Combo)
        .choices({{std::string("N"), "No se emite etiqueta"}, {std::string("P"), "Se emite con precio contado"},
                  {std::string("E"), "Se emite sin precio de venta"}});
    column("DSTK_FECUL", "Revaluación/Devaluación", kParameters).mask("99/99/9999");
    column("DSTK_DECIM", "Con Decimales", kParameters).control(Control::Combo)
        .choices({{std::string("N"), "Es Entero"}, {std::string("S"), "El Artículo es con dos Decimales"}});
    column("DSTK_COLEC", "Colección/Envases", kParameters).control(Control::Combo)
        .choices({{std::string("G"), "General"}, {std::string("I"), "Invierno"}, {std::string("V"), "Verano"},
                  {std::string("E"), "Envase"}, {std::string(" "), "Sin Envase"}});
    column("DSTK_FEMPA", "Factor de Empaque", kParameters).mask("99");
  }

  void start() {
    if (!frame::tienePermiso(2150, 12)) {
      // A given product may still be kept in the edition's smaller record.
      std::int64_t given = 0;
      if (paramCount() > 0) given = wholeCode(param(0));
      if (!e_.withoutRight.empty() && given > 0) {
        runtime::call(e_.withoutRight, {&given});
        param(0) = std::holds_alternative<db::Decimal>(param(0)) ? db::Value(db::Decimal(given)) : db::Value(given);
      } else {
        runtime::message(kNoRight);
      }
      close();
      return;
    }
    standardStart(true);
    factorWarning_ = kFactorWarning;
    filter_ = std::string(7, ' ');
    cancel_ = " ";
    truvs_ = 0;
    if (e_.codes.truvsLifts) runtime::call("pestruvs", {&truvs_});
  }
  static std::int64_t wholeCode(const db::Value& v) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto* d = std::get_if<db::Decimal>(&v)) return d->truncated();
    return 0;
  }

  // The key's own rules, after the product is read or a new one begun; a refused new code
  // keeps its new record.
  bool keyRule(Field& key) {
    user.date = db::Date::today();
    if (e_.defaultsWithKey) insertDefaults();
    if (key.integer() < 0) return screens::outOfRange(key);
    if (mode() != Mode::Insert) return true;
    const NewCodes& c = e_.codes;
    if (key.integer() < c.least && !(c.truvsLifts && truvs_ == 1)) {
      runtime::message(c.belowLeast);
      return false;
    }
    if (c.most && key.integer() > *c.most) {
      runtime::message(c.aboveMost);
      return false;
    }
    return true;
  }

  // A code that another product holds is refused; an empty one passes untested.
  bool alternateRule(Field& f) {
    if (f.trimmed().empty()) return true;
    alternateInUse_ = alternateHeld(f.str());
    if (alternateInUse_ != 1) return true;
    runtime::message("Código Alternativo ya Utilizado");
    return false;
  }
  std::int64_t alternateHeld(std::string code) {
    std::int64_t product = field("Cod_prod").integer();
    std::int64_t found = 0;
    runtime::call("pfndalte", {&product, &code, &found});
    return found;
  }

  // The master's description, the weight copy's button and the fields a master locks
  // follow the product's master.
  void masterShown() {
    db::Decimal master = field("ProdMastCo").decimal();
    master_ = master > db::Decimal(0);
    std::string description(15, ' ');
    runtime::call("pgetmdes", {&master, &description});
    field("MastDes").load(description);
    if (auto* b = button("ReplPeso")) b->enabled = master_;
  }

  // Opened on no stored product (a list's Agregar), the new product has its defaults too.
  void firstActivation() override {
    MaintenanceScreen::firstActivation();
    if (!isClosed() && !e_.defaultsWithKey) insertDefaults();
  }

  // The supplier's name beside its number (empty when no supplier has it).
  void supplierShown() {
    std::int64_t supplier = field("DSTK_PROVE").integer();
    std::string name(30, ' ');
    runtime::call("pgetacrnom", {&supplier, &name});
    field("Prodprovnom").load(name);
  }

  // An empty short description takes the abbreviation.
  void shortFromAbbreviation() {
    Field& shortText = field("DSTK_CORTA");
    if (shortText.trimmed().empty()) shortText.load(field("ProdDetAbr").str());
  }

  // A new product, its code still 0 included: today's entry date, and the edition's
  // defaults where its fields are empty.
  void insertDefaults() {
    if (mode() != Mode::Insert) return;
    field("Prod_fecha").load(db::Date::today());
    for (const auto& [name, value] : e_.defaults)
      if (blank(field(name))) field(name).load(value);
  }

  void loaded() {
    factorLoaded_ = field("ProdFactor").decimal();
    if (!e_.defaultsWithKey) insertDefaults();
    user.date = db::Date::today();
    if (field("ProdReUT").trimmed().empty()) field("ProdReUT").load(std::string("N"));
    alternateInUse_ = 0;
    if (e_.alternateAtLoad && !field("ProdCodAlt").trimmed().empty())
      alternateInUse_ = alternateHeld(field("ProdCodAlt").str());
    masterShown();
    if (e_.stockParameters) {
      shortFromAbbreviation();
      supplierShown();
    }
  }

  void cleared() {
    factorLoaded_ = db::Decimal(0);
    alternateInUse_ = 0;
    user.date = db::Date::today();
    if (!e_.defaultsWithKey) insertDefaults();
    masterShown();
    if (e_.stockParameters) field("Prodprovnom").reset();
  }

  // After the insert, before the commit point: the depot rows, and for a subfamily that
  // sells its price rows and its prices.
  void afterWrite(Mode m) {
    factorLoaded_ = field("ProdFactor").decimal();
    if (m != Mode::Insert) return;
    std::int64_t code = field("Cod_prod").integer();
    runtime::call("pfildepo", {&code});
    if (field("VenActua").str() != "S") return;
    std::int64_t vat = field("ProdIva").integer();
    db::Decimal units = field("PridUPre").decimal();
    db::Decimal imputation = field("Ven_Imputa").decimal();
    runtime::call("pfillist", {&code, &vat, &units, &imputation});
    field("ProdIva").load(vat);
    field("Ven_Imputa").load(imputation);
    field("PridUPre").load(units);
    runtime::call("tprecpa", {&code});
    refresh();
  }

  // After the commit: the audit line of a product created, by its insert alone; then its
  // grouping step, and in some editions its price rows again on every save of its first day
  // (rows there already stay).
  void afterTransaction() {
    const bool created = writeMode() == Mode::Insert;
    std::int64_t code = field("Cod_prod").integer();
    if (created) {
      std::int64_t userCode = user.userCode;
      std::string text = "Alta producto " + std::to_string(code) + " - " + field("Des_prod").str();
      runtime::call("paudit", {&userCode, &text});
    }
    if (!e_.sameDayPriceRows) {
      if (created) runtime::call("pgrbprco", {&code});
      return;
    }
    if (field("Prod_fecha").date() != db::Date::today()) return;
    runtime::call("pgrbprco", {&code});
    runtime::call("pnewprodpr", {&code});
  }

  // The models of a stored product; a code not yet saved has none to keep.
  void models() {
    Field& key = *h_.keyField();
    auto& m = h_.modeRead();
    h_.bindKeys(m);
    const bool stored = m.firstOnly(db::Lock::Report).ok();
    if (!stored) {
      runtime::message(kModelsUnsaved);
      refresh();
      return;
    }
    std::int64_t code = key.integer();
    runtime::call("tprdold", {&code});
    key.set(code);
    refresh();
  }

  // The code typed in the key is taken as a master's: its product chosen comes back.
  void pickFromMaster() {
    Field& key = *h_.keyField();
    if (focused() == &key) {
      std::int64_t code = key.integer();
      std::int64_t list = 1;
      runtime::call("wselprdmast", {&code, &list});
      key.set(code);
    }
    refresh();
  }

  // The weight and weight map to the master's other products, as they stand on screen.
  void replicateWeight() {
    db::Decimal master = field("ProdMastCo").decimal();
    if (!(master > db::Decimal(0))) {
      refresh();
      return;
    }
    runtime::call("wfiltro", {&master, &filter_, &cancel_});
    if (cancel_ == "N") {
      std::int64_t code = field("Cod_prod").integer();
      std::int64_t subfamily = field("SFamCod").integer(), size = field("TalleNro").integer(),
                   variant = field("VariNro").integer(), colour = field("ColrCod").integer(),
                   origin = field("OrigNro").integer(), partida = field("PartiCod").integer(),
                   map = field("PesoMapa").integer();
      db::Decimal factor = field("ProdFactor").decimal(), weight = field("ProdPeso").decimal();
      runtime::call("preplpeso", {&code, &master, &subfamily, &size, &variant, &colour, &origin, &partida,
                                  &factor, &weight, &filter_, &map});
    }
    refresh();
  }

  // The supplier list for the supplier field, when it had the focus last.
  void pickSupplier() {
    Field& supplier = field("DSTK_PROVE");
    if (focused() == &supplier) runtime::promptChoice(supplier, "wselacre");
    refresh();
  }

  // 'SIGUE' and 'INICIO': the page so many after the current one, its first field that
  // takes input; a page outside the edition's does nothing.
  void stepPage(int by) {
    std::string page = shownPage();
    auto at = std::find(pages_.begin(), pages_.end(), page);
    const long target = (at - pages_.begin()) + by;
    if (at == pages_.end() || target < 0 || target >= static_cast<long>(pages_.size())) return refresh();
    auto first = std::find_if(h_.fields.begin(), h_.fields.end(),
                              [&](Field* f) { return f->page() == pages_[target] && f->enterable(); });
    // Page 5 takes no input: shown, with the cursor on Confirmar.
    if (first != h_.fields.end())
      focus(**first);
    else
      showPage(pages_[target]);
    refresh();
  }

  const ProductEdition& e_;
  Level& h_;
  std::vector<std::string> pages_;
  bool master_ = false;
  std::int64_t truvs_ = 0;
  db::Decimal factorLoaded_{0};
  std::int64_t alternateInUse_ = 0;
  std::string factorWarning_;
  std::string filter_ = std::string(7, ' ');
  std::string cancel_ = " ";
};

}  // namespace

const ProductEdition& standardEdition() {
  static const ProductEdition e = [] {
    ProductEdition e;
    e.module = "tprdnew";
    e.programName = "TPrdNew";
    e.number = 403;
    e.hidden = {"ProdUCOMFe", "Cosdo_prod", "Cosme_prod", "Cosmn_prod", "Ucodo_prod", "Ucomn_prod", "Ucomo_prod"};
    e.insertOnly = {"FabrCod",    "BSERCod",    "DSTK_CORTA", "DSTK_COD_P", "DSTK_CONT_", "DSTK_IVA",
                    "DSTK_CANT_", "DSTK_TIPET", "DSTK_PRECA", "DSTK_MEDPU", "DSTK_SIGUE", "DSTK_DECIM",
                    "DSTK_FECUL", "DSTK_BAJA_", "DSTK_ABIER", "DSTK_PRECI", "DSTK_FEMPA", "DSTK_COLEC",
                    "DSTK_COD_B", "DSTK_DIFPR", "DSTK_PROVE", "Stk_prod",   "UCOMCant",   "UCOMMon"};
    e.codes = {.least = 1, .belowLeast = "El Código no puede ser Nulo"};
    e.defaults = {{"ProdFactor", db::Decimal(1)}, {"PridUPre", db::Decimal(1)}};
    e.lockedByMaster = {"TalleNro", "VariNro", "ColrCod", "OrigNro", "PartiCod", "ProdMult"};
    e.maximumMessage = "Error: El Stock Máximo debe ser Mayor que el Mínimo";
    e.colourList = "wselcolr";
    e.alternateAtLoad = true;
    return e;
  }();
  return e;
}

std::unique_ptr<runtime::Screen> makeProductRecord(const ProductEdition& edition) {
  return std::make_unique<ProductRecord>(edition);
}

void registerTprdnew() {
  runtime::registerScreen("tprdnew", [] { return makeProductRecord(standardEdition()); });
}

}  // namespace products
