// "Modelos y Cod. de Fabrica": the vehicle models (PROMOD) and the factory codes (CODFAB)
// of the one product the product records open it on. The product's row, shown read only,
// is locked and written back as the focus first enters the models; the screen's one commit,
// on leaving, closes it.
#include "db/connection.h"
#include "products/models/register.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "screens/maintenance/maintenance.h"
#include "screens/maintenance/rules.h"

namespace products {
namespace {

using runtime::Field;
using screens::Level;
using screens::Mode;

constexpr int kNumber = 404;
constexpr const char* kCorrect = "¿Los datos son correctos? (S/N)";
// A product the product record has not saved yet gets no row here: its own insert would
// then find the code taken.
constexpr const char* kNotSaved = "Grabe el producto antes de ingresar sus modelos y códigos de fábrica";

// In the order they are asked; the first table that names the product is told.
std::vector<screens::DeleteCheck> productChecks() {
  return {
      {" Insumo", "SELECT RasiTip, RasiNro, OLotNro, OTskNro, InsuProd FROM INSUMO WHERE InsuProd = ? ", {}},
      {" Proceso", "SELECT PrPrProd, PrPrTipo, PrPrInicio FROM PRPROM WHERE PrPrProd = ? ", {}},
      {" Materia Prima", "SELECT PrPrProd, PrPrTipo, PrPrInicio, PrPrMatP FROM PRMP WHERE PrPrMatP = ? ", {}},
      {" Muestra", "SELECT Nro_acreed, muesprod, muesfech, muesoper FROM MUESTRA WHERE muesprod = ? ", {}},
      {" Linea de Retención DGI", "SELECT DGIRForm, DGIRLin FROM DGIRLIN WHERE DGIRProd = ? ", {}},
      {" Consumo", "SELECT RasiTip, RasiNro, ConsProd FROM CONSUM WHERE ConsProd = ? ", {}},
      {" Testigos", "SELECT CarpTipo, CarpNro, CRubCod, TigoProd FROM TESTIG WHERE TigoProd = ? ", {}},
      {" kventa1", "SELECT kventip, kvennro, kvennrolin FROM KVENTA1 WHERE Cod_prod = ? ", {}},
      {" Productos Balanza", "SELECT BalaCod, BalaProd FROM BLZPRD WHERE Cod_prod = ? ", {}},
      {" Linea de Trasiego", "SELECT RasiTip, RasiNro, RasiNroLin FROM RASILI WHERE Cod_prod = ? ", {}},
      {" Valor Reposicion", "SELECT Cod_prod, VRepoFech FROM VREPO WHERE Cod_prod = ? ", {}},
      {" Sinónimos de productos", "SELECT DeudNro, Cod_prod FROM SINON WHERE Cod_prod = ? ", {}},
      {" Lineas repetion medicamento",
       "SELECT RepMedPaci, MediCod, RepMedFcAu, Cod_prod FROM REPMED WHERE Cod_prod = ? ", {}},
      {" Producto en Preentrega",
       "SELECT PreEFch, PreEHor, DocuTip, DocuNro, Cod_prod FROM PREPRO WHERE Cod_prod = ? ", {}},
      {" Lotes", "SELECT Cod_prod, LoteCod FROM LOTES WHERE Cod_prod = ? ", {}},
      {" Producto en Deposito", "SELECT Cod_prod, Cod_deposi FROM STKDEP WHERE Cod_prod = ? ", {}},
      {" Producto en Lista", "SELECT Cod_lista, Cod_prod FROM PRODPR WHERE Cod_prod = ? ", {}},
      {" Producto en Avance", "SELECT CarpTipo, CarpNro, AvanFch, Cod_prod FROM AVPROD WHERE Cod_prod = ? ", {}},
      {" PrRubr", "SELECT CRubCod FROM PRRUBR WHERE CRubProdCo = ? ", {}},
  };
}

class Tprdold : public screens::MaintenanceScreen {
 public:
  Tprdold()
      : MaintenanceScreen(screens::maintenanceInfo("tprdold", "Modelos y Cod. de Fabrica", "TPrdOld", kNumber),
                          screens::Title::User),
        header_(addLevel("PRODUC", kNumber)) {
    header_.caption = "Producto";
    user.codesWithPanel = true;
    header_.unreadable = "No es posible acceder al registro";
    addColumn(header_, "Cod_prod", true)
        .label("Producto").mask("999999999 999 999").displayOnly().help(328013)
        .rule(screens::rules::atLeast(1, "El Código no puede ser Nulo"));
    addColumn(header_, "Des_prod").capitals().displayOnly().help(328027).at({.after = true});
    addColumn(header_, "ProdCodAlt").label("Cód.Alternativo").capitals().displayOnly().help(328206);
    header_.afterConfirm = [this] {
      if (header_.mode != Mode::Insert) return true;
      runtime::message(kNotSaved);
      return false;
    };
    header_.loaded = [this] { user.date = db::Date::today(); };
    header_.checks = productChecks();
    declareModels();
    declareFactoryCodes();
    models_->next = factory_;
    // The caller's pending work goes with this screen's one commit, on leaving.
    idleCommits = false;
    // Every code given is the product, 0 too.
    fixKeyFromParam(0, true);
    // Every commit ends the visit.
    onEvent(runtime::events::kAfterTrn, [this] { close(); });
  }

 protected:
  // The header takes no input: the focus goes straight to the models, and a product that
  // cannot be worked on closes the screen before it is drawn.
  void firstActivation() override {
    MaintenanceScreen::firstActivation();
    if (isClosed()) return;
    OpeningStep opening(*this);
    if (!enterGrid(*models_, 0) && !isClosed()) requestClose();
  }

 private:
  void declareModels() {
    Level& l = addLevel("PROMOD", 4041, &header_);
    l.caption = "Producto Modelo";
    l.cascade = true;
    l.cascadeOrder = 1;  // after the factory codes
    Field& product = addColumn(l, "ModeProd", true, "Cod_prod").hidden();
    Field& code = addColumn(l, "Cod_modelo", true).label(" Código ").capitals().help(328212).prompt("wselmode");
    Field& description = addDisplayColumn(l, "COMODE", "Des_modelo").label(" Descripción Modelos ").capitals();
    Field& brand = addDisplayColumn(l, "COMODE", "MarkCod").label(" Marca ").capitals().help(328214);
    Field& year = addColumn(l, "ModeAnio")
        .label(" Año ").mask("9999").help(328209).rangeName("Año de Variante del Modelo")
        .prompt("wselanio").promptWith({"Cod_modelo"})
        .rule(screens::rules::range(1900, 2100));
    l.lookups = {
        {.field = "Cod_modelo", .table = "Modelo", .sql = "SELECT Des_modelo, MarkCod FROM COMODE WHERE Cod_modelo = ? ",
         .fill = {"Des_modelo", "MarkCod"}, .params = {}},
        // The year the model has, 0 included, before its range.
        {.field = "ModeAnio", .table = "Años de Modelo",
         .sql = "SELECT Cod_modelo FROM ANIOS WHERE Cod_modelo = ? AND ModeAnio = ? ", .fill = {},
         .params = {"Cod_modelo", "ModeAnio"}},
    };
    l.cells = {&product, &code, &description, &brand, &year};
    l.afterConfirm = [] { return runtime::ask(kCorrect, true); };
    models_ = &l;
  }

  void declareFactoryCodes() {
    Level& l = addLevel("CODFAB", 4042, &header_);
    l.caption = "Codigo de Fabrica";
    l.cascade = true;
    l.cascadeOrder = 0;
    addColumn(l, "FabrProd", true, "Cod_prod").hidden();
    // As typed: codes that differ in case are two codes.
    addColumn(l, "Cod_fabric", true).label(" Código ").help(330248);
    addColumn(l, "Des_fabric").label(" Descripción Fábrica ").capitals();
    // 01/01/0100, how the other programs write no date, is stored as none by the statement layer.
    addColumn(l, "Fecha_fabr").label(" Fecha ").mask("99/99/9999");
    l.cellWidths = {{"Cod_fabric", 127}, {"Des_fabric", 259}, {"Fecha_fabr", 73}};
    l.afterConfirm = [] { return runtime::ask(kCorrect, true); };
    factory_ = &l;
  }

  Level& header_;
  Level* models_ = nullptr;
  Level* factory_ = nullptr;
};

}  // namespace

void registerProductModels() {
  runtime::registerScreen("tprdold", [] { return std::make_unique<Tprdold>(); });
}

}  // namespace products
