// "Ver Producto": one product read only, with every lookup of its codes, from one statement.
// Nothing here writes, locks or commits. The master's description, the supplier's name and
// the company title are read once, when the window opens.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "db/connection.h"
#include "products/services/arguments.h"
#include "products/viewer/viewer.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"

namespace products {
namespace {

using runtime::Choice;
using runtime::Control;
using runtime::Field;

// Given to the viewer's screen description below; the three statements declared in this class also
// carry these digits in their names.
constexpr int kNumber = 1848;
// Used by position: each declaring method picks its page by index, 'INICIO' goes to the front one
// and 'SIGUE' walks the list in order. Moving an entry therefore moves a whole page's controls
// under another caption.
const std::vector<std::string> kPages = {"Definición", "Atributos",           "Stock",
                                         "Observaciones", "Herencia SubFamilia", "Parámetros"};

// The record read's columns, in its order, each with the expression it reads and its type.
struct Column {
  // Goes into the SELECT list exactly as written, so it may carry an alias; it is never used as a
  // key.
  const char* expression;
  // The key of the value in the record and also the name of the field that shows it; the two must
  // stay the same.
  const char* name;
  // Serves twice: as the type the statement returns for this column and as the type of the field
  // that shows it.
  db::Spec spec;
};
// Cod_prod must stay first, because read() copies from the second entry on. Position gives the
// statement's column: Des_prod at index 1 is column 2. A column added here also needs a field of
// the same name, since showRecord() looks one up for each entry.
const Column kColumns[] = {
    {"T1.Cod_prod", "Cod_prod", db::integer(15)},
    {"T1.Des_prod", "Des_prod", db::text(40)},
    {"T1.ProdCodAlt", "ProdCodAlt", db::text(15)},
    {"T1.DSTK_PROVE", "DSTK_PROVE", db::integer(6)},
    {"T1.DSTK_COLEC", "DSTK_COLEC", db::text(1)},
    {"T1.DSTK_FEMPA", "DSTK_FEMPA", db::integer(2)},
    {"T1.DSTK_FECUL", "DSTK_FECUL", db::date()},
    {"T1.DSTK_DECIM", "DSTK_DECIM", db::text(1)},
    {"T1.DSTK_TIPET", "DSTK_TIPET", db::text(1)},
    {"T1.DSTK_COD_P", "DSTK_COD_P", db::text(16)},
    {"T1.DSTK_CORTA", "DSTK_CORTA", db::text(15)},
    {"T11.Nom_rubro AS Cmo_NRubro", "Cmo_NRubro", db::text(30)},
    {"T10.Cod_rubro AS Cmo_Rubro", "Cmo_Rubro", db::integer(9)},
    {"T9.Cmo_imputa AS Cmo_imputa", "Cmo_imputa", db::decimal(8, 3)},
    {"T13.Nom_rubro AS Cst_NRubro", "Cst_NRubro", db::text(30)},
    {"T12.Cod_rubro AS Cst_Rubro", "Cst_Rubro", db::integer(9)},
    {"T9.Cst_Imputa AS Cst_Imputa", "Cst_Imputa", db::decimal(8, 3)},
    {"T15.Nom_rubro AS Ven_NRubro", "Ven_NRubro", db::text(30)},
    {"T14.Cod_rubro AS Ven_Rubro", "Ven_Rubro", db::integer(9)},
    {"T9.Ven_Imputa AS Ven_Imputa", "Ven_Imputa", db::decimal(8, 3)},
    {"T17.Nom_rubro AS Com_NRubro", "Com_NRubro", db::text(30)},
    {"T16.Cod_rubro AS Com_Rubro", "Com_Rubro", db::integer(9)},
    {"T9.Com_imputa AS Com_imputa", "Com_imputa", db::decimal(8, 3)},
    {"T9.PiezActua", "PiezActua", db::text(1)},
    {"T9.LoteActua", "LoteActua", db::text(1)},
    {"T18.EmpaDes", "EmpaDes", db::text(30)},
    {"T19.Des_seccio AS ElabDes", "ElabDes", db::text(20)},
    {"T9.VenActua", "VenActua", db::text(1)},
    {"T9.StkActua", "StkActua", db::text(1)},
    {"T9.CstActua", "CstActua", db::text(1)},
    {"T9.PdxActua", "PdxActua", db::text(1)},
    {"T9.ComActua", "ComActua", db::text(1)},
    {"T9.ProdIva", "ProdIva", db::integer(3)},
    {"T9.EmpaCod", "EmpaCod", db::integer(3)},
    {"T9.ElabCod AS ElabCod", "ElabCod", db::integer(3)},
    {"T20.Des_medida", "Des_medida", db::text(10)},
    {"T9.Cod_medida", "Cod_medida", db::integer(3)},
    {"T1.ProdComent", "ProdComent", db::text(1000)},
    {"T1.ProdTR", "ProdTR", db::integer(3)},
    {"T1.ProdMult", "ProdMult", db::decimal(15, 0)},
    {"T1.ProdFactor", "ProdFactor", db::decimal(9, 3)},
    {"T1.ProdStkMed", "ProdStkMed", db::decimal(10, 2)},
    {"T1.Stkmin_pro", "Stkmin_pro", db::decimal(10, 2)},
    {"T1.Stkmax_pro", "Stkmax_pro", db::decimal(10, 2)},
    {"T1.ProdReUT", "ProdReUT", db::text(1)},
    {"T1.ProdReinE", "ProdReinE", db::decimal(7, 3)},
    {"T1.PridUPre", "PridUPre", db::decimal(12, 4)},
    {"T1.ProdVol", "ProdVol", db::decimal(12, 4)},
    {"T1.ProdMargen", "ProdMargen", db::decimal(6, 2)},
    {"T6.MapaDes AS PesoMaDes", "PesoMaDes", db::text(30)},
    {"T1.PartiCod", "PartiCod", db::integer(4)},
    {"T2.OrigDes", "OrigDes", db::text(20)},
    {"T1.OrigNro", "OrigNro", db::integer(2)},
    {"T3.ColrDes", "ColrDes", db::text(30)},
    {"T1.ColrCod", "ColrCod", db::integer(4)},
    {"T1.VariNro", "VariNro", db::integer(1)},
    {"T4.VariDes", "VariDes", db::text(20)},
    {"T4.VariCod", "VariCod", db::text(3)},
    {"T1.TalleNro", "TalleNro", db::integer(3)},
    {"T5.TalleDes", "TalleDes", db::text(20)},
    {"T5.TalleCod", "TalleCod", db::text(3)},
    {"T1.PesoMapa AS PesoMapa", "PesoMapa", db::integer(6)},
    {"T1.ProdPeso", "ProdPeso", db::decimal(12, 4)},
    {"T1.ProdIMEBA", "ProdIMEBA", db::decimal(6, 3)},
    {"T1.ProdDetAbr", "ProdDetAbr", db::text(10)},
    {"T1.ProdMastCo", "ProdMastCo", db::decimal(10, 0)},
    {"T1.Prod_fecha", "Prod_fecha", db::date()},
    {"T7.ProdGrupDe", "ProdGrupDe", db::text(30)},
    {"T1.ProdGrupCo", "ProdGrupCo", db::integer(3)},
    {"T9.SFamDesc", "SFamDesc", db::text(30)},
    {"T1.SFamCod", "SFamCod", db::integer(6)},
    {"T8.Des_famili", "Des_famili", db::text(30)},
    {"T1.Cod_famili", "Cod_famili", db::integer(3)},
};

// Every lookup an outer join, so that the product alone must be there; the subfamily heads
// a group in which each account hangs on its imputation.
constexpr const char* kFrom =
    " FROM PRODUC T1"
    " LEFT JOIN ORIGEN T2 ON T2.OrigNro = T1.OrigNro"
    " LEFT JOIN COLOR T3 ON T3.ColrCod = T1.ColrCod"
    " LEFT JOIN VARIAN T4 ON T4.VariNro = T1.VariNro"
    " LEFT JOIN TALLES T5 ON T5.TalleNro = T1.TalleNro"
    " LEFT JOIN MAPA T6 ON T6.MapaCod = T1.PesoMapa"
    " LEFT JOIN GRUPOS T7 ON T7.ProdGrupCo = T1.ProdGrupCo"
    " LEFT JOIN FAMILI T8 ON T8.Cod_famili = T1.Cod_famili"
    " LEFT JOIN (SUBFAM T9"
    " LEFT JOIN (IMPUTA T10 LEFT JOIN RUBROS T11 ON T11.Cod_rubro = T10.Cod_rubro) ON T10.Cod_imputa = T9.Cmo_imputa"
    " LEFT JOIN (IMPUTA T12 LEFT JOIN RUBROS T13 ON T13.Cod_rubro = T12.Cod_rubro) ON T12.Cod_imputa = T9.Cst_Imputa"
    " LEFT JOIN (IMPUTA T14 LEFT JOIN RUBROS T15 ON T15.Cod_rubro = T14.Cod_rubro) ON T14.Cod_imputa = T9.Ven_Imputa"
    " LEFT JOIN (IMPUTA T16 LEFT JOIN RUBROS T17 ON T17.Cod_rubro = T16.Cod_rubro) ON T16.Cod_imputa = T9.Com_imputa"
    " LEFT JOIN EMPAQU T18 ON T18.EmpaCod = T9.EmpaCod"
    " LEFT JOIN SECCIO T19 ON T19.Cod_seccio = T9.ElabCod"
    " LEFT JOIN MEDIDA T20 ON T20.Cod_medida = T9.Cod_medida"
    ") ON T9.Cod_famili = T1.Cod_famili AND T9.SFamCod = T1.SFamCod"
    " WHERE T1.Cod_prod = ? ORDER BY T1.Cod_prod";

// The values a record takes when no product is found, where they are not blanks or 0.
const std::map<std::string, std::string, std::less<>> kInitial = {
    {"DSTK_COLEC", "G"}, {"DSTK_DECIM", "S"}, {"DSTK_TIPET", "N"}, {"ProdReUT", "S"}, {"LoteActua", "N"},
    {"VenActua", "N"},   {"StkActua", "N"},   {"CstActua", "N"},   {"PdxActua", "N"}, {"ComActua", "N"},
};

// Each value is turned into a std::string so that a choice holds text, as the one-letter columns
// it is used for do.
std::vector<Choice> entries(std::initializer_list<std::pair<const char*, const char*>> list) {
  std::vector<Choice> out;
  for (const auto& [value, caption] : list) out.push_back({std::string(value), caption});
  return out;
}

// Declares a field with the same type as its column in the statement. A name missing from the
// table throws while the window is being built, so a misspelt column shows at the first opening
// and not as an empty control.
const db::Spec& specOf(std::string_view column) {
  for (const auto& c : kColumns)
    if (column == c.name) return c.spec;
  throw std::logic_error("wverprod: no column " + std::string(column));
}

// A free function, because the base class needs the description before any member of the viewer
// exists.
runtime::ScreenInfo viewerInfo() {
  auto info = runtime::screenInfo(runtime::ScreenKind::Viewer, "wverprod", "Ver Producto", "WVerProd", kNumber);
  info.banner = "bansupg";
  info.buttonsAtRight = true;
  info.width = 799;
  info.height = 539;
  return info;
}

// The code arrives in loadStep(), start() fetches what is read once, and read() fills the record
// and then the controls. Fields are display only; record_ holds what was read, and the controls
// are loaded from it. The two lists get the code by reference and may hand back another.
class Wverprod : public runtime::Screen {
 public:
  Wverprod()
      : Screen(viewerInfo()) {
    // Must come before the first shown(), which takes each field's initial value from this map
    // with at() and would throw on an empty one.
    for (const auto& c : kColumns) initial_[c.name] = initialValue(c.name, c.spec);
    record_ = initial_;
    addTitleField();
    shown("Cod_prod", {}, 1).mask("999999999 999 999").help(328013);
    shown("ProdCodAlt", {}, 1, 1).capitals().help(328206);
    // The place is given a second time because shown() has no parameter for a span.
    shown("Des_prod", {}, 2).capitals().help(328027).at({.row = 2, .span = 2});
    declareDefinition();
    declareAttributes();
    declareStock();
    declareInherited();
    declareParameters();
    addField("programa", db::text(31)).displayOnly().programPanel().initial(std::string("WVerProd"));

    addButton({"Salir", "Salir", "cerrar", "", [this] { requestClose(); }});
    // Goes through the user event, so the button and the event named 'CODIGOBARRA' share one
    // handler; PLU does the same.
    addButton({"CodigoBarra", "CodigoBarra", "lotes", "CodigoBarra", [this] { runEvent("'CODIGOBARRA'"); }});
    addButton({"PLU", "PLU", "", "", [this] { runEvent("'PLU'"); }});
    addButton({"Renovar", "Renovar", "renovar", "", [this] { doRefresh(); }});
    addButton({"Ayuda", "Ayuda", "ayuda", "", [this] { doHelp(); }});
    addStepButtons(kPages, kPages.size() - 1);

    onEvent(runtime::events::kStart, [this] { start(); });
    addUserEvent("Panel Id On/Off", runtime::events::kPanel, [this] { togglePanel(); }, runtime::Key::F2);
    addUserEvent("Sigue", "'SIGUE'", [this] { step(1); });
    addUserEvent("Inicio", "'INICIO'", [this] { showPage(kPages.front()); });
    addUserEvent("CodigoBarra", "'CODIGOBARRA'", [this] { list("wvercbarra"); });
    addUserEvent("PLU", "'PLU'", [this] { list("wverplu"); });
  }

  // Returns a pointer into the record itself, not a copy. A read that finds no product assigns the
  // whole map anew, so the pointer should not be kept across a read.
  const db::Value* recordValue(std::string_view column) const {
    auto it = record_.find(column);
    return it == record_.end() ? nullptr : &it->second;
  }

  // Confirmar has nothing to confirm; Renovar reads the record again, START not.
  void doEnter() override {}
  // Reads the product that code_ names now, which may be one handed back by a list. The supplier's
  // name and the master's description are not looked up again.
  void doRefresh() override {
    read();
    refresh();
  }

 protected:
  void loadStep() override {
    code_ = wholeNumber(param(0));
    // Both maps take the code, because read() never copies Cod_prod from the row and falls back to
    // initial_ when there is none.
    record_["Cod_prod"] = initial_["Cod_prod"] = db::Value(code_);
  }
  // The base class goes first and may leave the window closed; then nothing is read or shown.
  void firstActivation() override {
    Screen::firstActivation();
    if (!isClosed()) read();
  }

 private:
  // The listed value wins over the type's empty one: DSTK_COLEC starts as "G", while DSTK_CORTA,
  // which is not listed, starts as the empty value of a text of 15.
  static db::Value initialValue(const std::string& name, const db::Spec& spec) {
    auto it = kInitial.find(name);
    return it == kInitial.end() ? db::emptyValue(spec) : db::Value(it->second);
  }

  // The common way to declare a column of the record: type and initial value come from the tables
  // by name, so the column must exist in kColumns. Callers that leave the row at -1 set the place
  // themselves afterwards.
  Field& shown(const std::string& column, const std::string& page = {}, int row = -1, int col = 0) {
    return addField(column, specOf(column)).displayOnly().at({.page = page, .row = row, .column = col})
        .initial(initial_.at(column));
  }
  Field& labelled(const char* label, const std::string& column, const std::string& page, int row, int col = 0) {
    return shown(column, page, row, col).label(label);
  }
  // The entries go in the order unticked, ticked, and "S" is the ticked value throughout. The
  // unticked one is a parameter because PiezActua uses a blank where the other flags use "N".
  Field& flag(const char* caption, const std::string& column, const char* unticked, int row, int col) {
    return labelled(caption, column, kPages[4], row, col).control(Control::Check)
        .choices(entries({{unticked, ""}, {"S", ""}}));
  }

  void declareDefinition() {
    const std::string& p = kPages[0];
    labelled("Abreviado", "ProdDetAbr", p, 0).capitals().help(328807);
    labelled("Familia", "Cod_famili", p, 1).mask("999").help(327916);
    shown("Des_famili", p, 1, 1).capitals().shaded();
    labelled("SubFamilia", "SFamCod", p, 2).mask("999999").help(327933);
    shown("SFamDesc", p, 2, 1).capitals().shaded();
    labelled("Grupo", "ProdGrupCo", p, 3).mask("999").help(328785);
    shown("ProdGrupDe", p, 3, 1).capitals().shaded();
    labelled("Maestro", "ProdMastCo", p, 4).mask("9999999999").shaded();
    // Not a column of the record, so it is declared without shown(). start() loads it from a
    // statement of its own, and read() has to reset it by name.
    addField("MastDes", db::text(15)).displayOnly().capitals().shaded().at({.page = p, .row = 4, .column = 1});
    labelled("Ingresado el", "Prod_fecha", p, 5).shaded();
  }

  void declareAttributes() {
    const std::string& p = kPages[1];
    labelled("Peso", "ProdPeso", p, 0).mask("9999999.9999");
    labelled("Volumen", "ProdVol", p, 0, 1).mask("9999999.9999");
    labelled("Propio", "ProdIMEBA", p, 0, 2).mask("99.999").help(328788);
    labelled("Peso Mapa", "PesoMapa", p, 1).mask("999999");
    shown("PesoMaDes", p, 1, 1).capitals().shaded();
    labelled("Talle", "TalleNro", p, 2).mask("999");
    shown("TalleCod", p, 2, 1).capitals().shaded();
    // The size's and the variant's names right after their abbreviations.
    shown("TalleDes", p).capitals().shaded().at({.page = p, .after = true});
    labelled("Variante", "VariNro", p, 3).mask("9");
    shown("VariCod", p, 3, 1).capitals().shaded();
    shown("VariDes", p).shaded().at({.page = p, .after = true});
    labelled("Color", "ColrCod", p, 4).mask("9999").help(327942);
    shown("ColrDes", p, 4, 1).capitals().shaded();
    labelled("Origen", "OrigNro", p, 5).mask("99");
    shown("OrigDes", p, 5, 1).capitals().shaded();
    labelled("Partida", "PartiCod", p, 6).mask("9999");
    labelled("Requiere especificaciones?", "ProdReUT", p, 6, 1).help(328808).control(Control::Combo)
        .choices(entries({{"S", "Si"}, {"N", "No"}}));
    labelled("Unidad Precio", "PridUPre", p, 7).mask("9999999.9999").help(328612);
    labelled("% Utilidad", "ProdMargen", p, 7, 1).mask("999.99").help(328640);
    labelled("% Reintegro", "ProdReinE", p, 7, 2).mask("999.999").help(328806);
  }

  void declareStock() {
    const std::string& p = kPages[2];
    labelled("Factor", "ProdFactor", p, 0).mask("99999.999").help(328786);
    labelled("Múltiplo de", "ProdMult", p, 1).mask("999999999999999").help(328790);
    labelled("Mínimo en Depósito", "Stkmin_pro", p, 2).mask("9,999,999.99").help(328797);
    // A fixed text beside the minimum stock. It belongs to no column, so neither a read nor a
    // missing product changes it.
    addField("PorDefecto", db::text(11)).displayOnly().initial(std::string("por defecto"))
        .at({.page = p, .row = 2, .column = 1});
    labelled("Crítico", "ProdStkMed", p, 3).mask("9999999.99");
    labelled("Máximo", "Stkmax_pro", p, 4).mask("9,999,999.99").help(328798);
    labelled("Tiempo de Reposición", "ProdTR", p, 5).mask("999");
    // Read only, and still scrolled and copied.
    shown("ProdComent", kPages[3], 0).control(Control::Edit).browsable();
  }

  // Every value on this page comes from the subfamily's row or from a table joined to it, none
  // from the product's own row. A product whose subfamily is not found therefore has nothing of
  // its own to show here.
  void declareInherited() {
    // The flags three to a line, over the imputations' three columns.
    int flags = 0;
    for (const auto& [column, caption] : {std::pair{"ComActua", "Compras"}, {"PdxActua", "Producción"},
                                          {"CstActua", "Costos"}, {"StkActua", "Stock"}, {"VenActua", "Ventas"},
                                          {"LoteActua", "Lote"}}) {
      // Counting from 0, the row is the quotient and the column the remainder: VenActua is number
      // 4, so it lands on row 1, column 1.
      flag(caption, column, "N", flags / 3, flags % 3);
      ++flags;
    }
    // The seventh flag stands apart from the loop for its blank unticked value. With flags at 6 it
    // goes to row 2, column 0.
    flag(" Ubicación", "PiezActua", " ", flags / 3, flags % 3);
    // The first row below the flags: 6 / 3 + 1 = 3. The four imputations then take rows 3 to 6,
    // and the measure starts at 7. Another line of flags would push all of them down.
    int row = flags / 3 + 1;
    const std::string& p = kPages[4];
    struct Imputation {
      const char *label, *code, *account, *name;
    };
    for (const Imputation& i : {Imputation{"Compras/Stock", "Com_imputa", "Com_Rubro", "Com_NRubro"},
                                Imputation{"Ventas", "Ven_Imputa", "Ven_Rubro", "Ven_NRubro"},
                                Imputation{"Costo de Ventas", "Cst_Imputa", "Cst_Rubro", "Cst_NRubro"},
                                Imputation{"Consumos", "Cmo_imputa", "Cmo_Rubro", "Cmo_NRubro"}}) {
      Field& code = labelled(i.label, i.code, p, row).mask("9999.999");
      // One side is made a std::string so that the texts are compared; two char pointers would
      // compare addresses.
      if (i.code == std::string("Com_imputa")) {
        // The place is read back and changed, so that the page and row set just above stay while
        // the heading is added over the first imputation only.
        runtime::Place place = code.place();
        place.heading = "Imputaciones";
        code.at(place);
      }
      shown(i.account, p, row, 1).mask("9,9,99,99,999");
      // The row advances in the last call of the three, which keeps code, account and name on one
      // line.
      shown(i.name, p, row++, 2).capitals();
    }
    labelled("Medida", "Cod_medida", p, row).mask("999");
    shown("Des_medida", p, row++, 1).capitals();
    labelled("Elaboración", "ElabCod", p, row).mask("999");
    shown("ElabDes", p, row++, 1).capitals();
    labelled("Empaque", "EmpaCod", p, row).mask("999");
    shown("EmpaDes", p, row++, 1).capitals();
    labelled("Impuesto", "ProdIva", p, row).mask("999");
  }

  void declareParameters() {
    const std::string& p = kPages[5];
    labelled("Proveedor", "DSTK_PROVE", p, 0).mask("999,999");
    // Filled by start() from the procedure's result, not from the record, hence declared without
    // shown().
    addField("ProdProvNom", db::text(30)).displayOnly().capitals().at({.page = p, .row = 0, .column = 1});
    labelled("Descripción Corta", "DSTK_CORTA", p, 1);
    labelled("Asignado", "DSTK_COD_P", p, 2).rightAligned();
    labelled("Formato de Etiqueta", "DSTK_TIPET", p, 3).control(Control::Combo)
        .choices(entries({{"N", "No se emite etiqueta"}, {"P", "Se emite con precio contado"},
                          {"E", "Se emite sin precio de venta"}}));
    labelled("Revaluación/Devaluación", "DSTK_FECUL", p, 4);
    labelled("Con Decimales", "DSTK_DECIM", p, 5).control(Control::Combo)
        .choices(entries({{"S", "El Artículo es con dos Decimales"}, {"N", "Es Entero"}}));
    // The blank is a real entry with its own caption. Without it a product holding a blank would
    // fail the check in showRecord() and leave the combo showing the previous value.
    labelled("Colección/Envases", "DSTK_COLEC", p, 6).control(Control::Combo)
        .choices(entries({{"G", "General"}, {"I", "Invierno"}, {"V", "Verano"}, {"E", "Envase"}, {" ", "Sin Envase"}}));
    labelled("Factor de Empaque", "DSTK_FEMPA", p, 7).mask("99");
  }

  // Fetches what the main statement does not bring: the title, the supplier's name and the
  // master's description. The master's code has to be found before its description, as the second
  // statement takes it as parameter.
  void start() {
    loadTitle();
    Field& titleField = field("titulo");
    titleField.load(title);
    titleField.setTooltip("Nombre de la Empresa");
    const std::pair<const char*, const char*> tips[] = {
        {"Salir", "Vuelve al Dialogo Anterior"}, {"Renovar", "Refrescar Pantalla"}, {"Ayuda", "Ayuda sobre este Dialogo"}};
    for (const auto& [id, text] : tips) button(id)->tooltip = text;
    setPanelVisible(false);
    // Arguments go by reference, so a local copy is passed and whatever the procedure does to it
    // stays out of code_. If the procedure is not registered, the name remains 30 blanks and the
    // window still opens.
    std::int64_t code = code_;
    std::string name(30, ' ');
    runtime::call("pgetprovnom", {&code, &name});
    field("ProdProvNom").load(name);

    // The master's code is fetched on its own, so this step does not depend on the main record
    // having been read.
    auto& master = db::declare("WVERPROD", "W18483",
                               "SELECT Cod_prod, ProdMastCo FROM PRODUC WHERE Cod_prod = ? ORDER BY Cod_prod",
                               {{db::integer(15)}, {db::integer(15), db::decimal(10, 0)}});
    master.set(1, code_);
    if (db::firstRow(master)) {
      master_ = master.decimal(2).truncated();
      // Kept in the record as well as in the field, so that viewerRecord() gives the same code as
      // the window.
      record_["ProdMastCo"] = db::Decimal(master_);
      field("ProdMastCo").load(record_["ProdMastCo"]);
      cancel_.offer();
    }
    auto& description = db::declare("WVERPROD", "W18484",
                                    "SELECT MastCod, MastDes FROM MASTER WHERE MastCod = ? ORDER BY MastCod",
                                    {{db::integer(10)}, {db::integer(10), db::text(15)}});
    // With no product found master_ is still 0, and the lookup runs with that code.
    description.set(1, master_);
    if (db::firstRow(description)) {
      field("MastDes").load(description.text(2));
      cancel_.offer();
    }
    refresh();
  }

  // The record read: every value replaced, found or not.
  void read() {
    // Built once, at the first read, and shared by later windows. The columns follow the order of
    // kColumns, and the comma is left out before the first: "SELECT T1.Cod_prod, T1.Des_prod,
    // ...".
    static const std::string sql = [] {
      std::string s = "SELECT ";
      for (const auto& c : kColumns) s += std::string(&c == kColumns ? "" : ", ") + c.expression;
      return s + kFrom;
    }();
    // The result types must follow the same order as the SELECT list, so both are taken from
    // kColumns.
    std::vector<db::Spec> columns;
    for (const auto& c : kColumns) columns.push_back(c.spec);
    auto& s = db::declare("WVERPROD", "W18482", sql, {{db::integer(15)}, columns});
    s.set(1, code_);
    field("programa").load(std::string("WVerProd"));
    if (db::firstRow(s)) {
      // Starts at 1 to leave Cod_prod as it is. Statement columns count from 1, hence the shift:
      // index 1 reads column 2. Each value passes through asRead() before it is stored.
      for (std::size_t i = 1; i < std::size(kColumns); ++i) record_[kColumns[i].name] = asRead(s, static_cast<int>(i) + 1);
      // Raised only when a row was found, and after the whole record has been replaced, so a
      // handler sees the new values.
      runEvent(runtime::events::kLoad);
    } else {
      const db::Value code = record_["Cod_prod"];
      // Falls back as a whole, so nothing of a product read earlier stays behind: a DSTK_TIPET of
      // "P" goes back to "N". Only the code is put back on the next line.
      record_ = initial_;
      record_["Cod_prod"] = code;
      // These three are not in kColumns, so showRecord() would leave their old texts standing
      // beside a blank record.
      for (const char* name : {"titulo", "MastDes", "ProdProvNom"}) field(name).reset();
      // The window's own header shows the company too: blank for the rest of the opening.
      title.assign(40, ' ');
    }
    showRecord();
  }
  // Applies to every column but the first and changes only dates and texts; a value of another
  // type is returned as read.
  static db::Value asRead(const db::Statement& s, int column) {
    db::Value v = s.value(column);
    // A date the other programs wrote with a year below 100 stands for none.
    if (auto* d = std::get_if<db::Date>(&v); d && d->year() < 100) v = db::Date();
    // A long text ends at its first NUL.
    if (auto* t = std::get_if<std::string>(&v); t && t->find('\0') != std::string::npos)
      t->erase(t->find('\0'));
    return v;
  }
  // Each control shows its value again; a fixed-value control shows a value outside its
  // entries as it showed the one before.
  void showRecord() {
    for (const auto& c : kColumns) {
      // Left for the end, because the window shows code_, which a list may have changed, and not
      // the record's entry.
      if (std::string_view(c.name) == "Cod_prod") continue;
      Field& f = field(c.name);
      const db::Value& v = record_[c.name];
      // Only the control keeps its old value; the record holds what was read. With "X" in
      // DSTK_TIPET, whose entries are N, P and E, the combo does not move while viewerRecord()
      // returns "X". Fields without entries take any value.
      if (f.choiceList().empty() || f.allowed(v)) f.load(v);
    }
    field("Cod_prod").load(db::Value(code_));
  }

  // From "Stock", at index 2, a step of 1 shows "Observaciones"; from the last page, index 5, the
  // next would be 6 and nothing happens. There is no check below 0, so a negative step would need
  // one; the only caller passes 1.
  void step(int by) {
    auto at = std::find(kPages.begin(), kPages.end(), shownPage());
    const long next = (at - kPages.begin()) + by;
    if (at != kPages.end() && next < static_cast<long>(kPages.size())) showPage(kPages[next]);
  }

  // Waits until the list closes, then takes over the code it hands back. The list writes to a
  // local copy, so code_ does not change while the list is open. The record is not read here: a
  // new code reaches the controls at the next read.
  void list(const char* module) {
    std::int64_t code = code_;
    runtime::call(module, {&code});
    code_ = code;
  }

  // code_ is the key of the statements that look up the product. master_ stays 0 unless start()
  // finds the product.
  std::int64_t code_ = 0, master_ = 0;
  // Both hold the same keys, one for each column. After the constructor initial_ changes only in
  // loadStep(), for the code; record_ changes with each read. The comparator allows a lookup by
  // string_view without building a string.
  std::map<std::string, db::Value, std::less<>> record_, initial_;
  runtime::Cancellation cancel_;
};

}  // namespace

// The class is local to this file, so other code reaches the record through here. The cast is made
// on a pointer, so another kind of screen gives null instead of an exception.
const db::Value* viewerRecord(const runtime::Screen& viewer, std::string_view column) {
  const auto* v = dynamic_cast<const Wverprod*>(&viewer);
  return v ? v->recordValue(column) : nullptr;
}

// The factory builds a new window for each opening, so no code or record carries over from the one
// before.
void registerWverprod() {
  runtime::registerScreen("wverprod", [] { return std::make_unique<Wverprod>(); });
}

}  // namespace products
