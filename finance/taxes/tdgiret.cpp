// "Retención DGI": the tax authority's withholding forms and, under each, its lines one at
// a time on a second key level.
#include "finance/taxes/identity.h"
#include "finance/taxes/register.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "screens/maintenance/rules.h"

namespace finance::taxes {
namespace {

using runtime::Field;
using screens::Level;

class Tdgiret : public screens::MaintenanceScreen {
 public:
  Tdgiret()
      : MaintenanceScreen(screens::maintenanceInfo("tdgiret", "Retención DGI", "TDgiRet", 174),
                          screens::Title::User),
        form_(addLevel("DGIRET", 174)) {
    addColumn(form_, "DGIRForm", true).label("Formulario").mask("9999");
    addColumn(form_, "DGIRFNom").at({.after = true});
    // A form keeps its lines: they are deleted one by one, never with the form.
    form_.checks = {
        {" Linea de Retención DGI ", "SELECT DGIRForm, DGIRLin FROM DGIRLIN WHERE DGIRForm = ?", {}},
    };

    Level& l = addLevel("DGIRLIN", 1741, &form_);
    line_ = &l;
    l.single = true;
    l.selectModule = "wseldgirlin";
    addColumn(l, "LinForm", true, "DGIRForm").hidden();
    addColumn(l, "DGIRLin", true).label("Linea").mask("999");
    addColumn(l, "DGiRDesc").at({.after = true});
    // No field of its own: a new line gets 0, a stored one keeps what it has.
    addColumn(l, "DGIRTasa").hidden();
    product_ = &addColumn(l, "DGIRProd")
                    .label("Producto Financiero Asociado").rangeName("Producto Financiero")
                    .mask("999999999 999 999").takesMinus().prompt("wselprod")
                    .rule(screens::rules::notNegative());
    addLevelField(l, "DGIRPNom", db::text(40), false).displayOnly().at({.after = true});
    addColumn(l, "DGIRIVA")
        .label("Tasa IVA respectiva").rangeName("Tasa de Iva correspondiente").mask("999")
        .prompt("wseliva")
        .rule(screens::rules::range(0, 20));
    addLevelField(l, "DGIRIVADes", db::text(10), false).displayOnly().at({.after = true});
    l.lookups = {
        {.field = "DGIRProd", .table = "DGIProd",
         .sql = "SELECT Des_prod AS DGIRPNom FROM PRODUC WHERE Cod_prod = ?", .fill = {"DGIRPNom"}, .params = {}},
        {.field = "DGIRIVA", .table = "DGIIva",
         .sql = "SELECT Des_res_iv AS DGIRIVADes FROM IVAS WHERE Cod_iva = ?", .fill = {"DGIRIVADes"}, .params = {}},
    };
    l.checks = {
        {" Preferencia Ventas ", "SELECT PrefCod FROM PREFVE WHERE DGIRForm = ? AND DGIRLin = ?", {}},
        {" Retención a Proveedor ",
         "SELECT Nro_acreed, DGIRForm FROM ACRRET WHERE DGIRForm = ? AND DGIRLin = ?", {}},
    };
    identityPanel(*this, form_);
  }

  // The product selection takes a module code besides the product.
  void doPrompt() override {
    if (&currentLevel() != line_ || focused() != product_) return MaintenanceScreen::doPrompt();
    std::string module = "   ";
    runtime::promptChoice(*product_, "wselprod", {}, {&module});
    refresh();
  }

 private:
  Level& form_;
  Level* line_ = nullptr;
  Field* product_ = nullptr;
};

}  // namespace

void registerTdgiret() {
  runtime::registerScreen("tdgiret", [] { return std::make_unique<Tdgiret>(); });
}

}  // namespace finance::taxes
