// "Seleccionar Productos": what the user knows of a product, handed to the one product list
// it selects; the product chosen there goes back to the caller, who otherwise gets its own
// code back unchanged.
#include <memory>

#include "db/capitals.h"
#include "products/selection/pricebehaviour.h"
#include "products/selection/register.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/statusbar.h"
#include "screens/dialog/dialog.h"

namespace products {
namespace {

using runtime::Field;
using runtime::Key;

constexpr const char* kRefusal = "No Permite Agregar Producto si Precio es Forzado";

bool given(const Field& f) { return !f.str().empty() && f.str()[0] != ' '; }

// A panel of the pick-list kind without a grid; leaving the supplier filter, its last entry
// field, by Tab or ENTER starts the hand-over, as Confirmar does.
class Wselprod : public screens::ConfirmingDialog {
 public:
  Wselprod()
      : ConfirmingDialog("wselprod", "Seleccionar Productos", "WSelProd", 1440, runtime::ScreenKind::PickList) {
    addTitleField();
    name_ = &addField("Nombre", db::text(40)).label("Nombre ::").capitals();
    code_ = &addField("Codigo", db::integer(15)).label("Código >=").mask("999999999 999 999");
    alternate_ = &addField("Alternativo", db::text(15)).label("Alternativo ::").capitals();
    assigned_ = &addField("Asignado", db::text(16)).label("Asignado >=");
    supplier_ = &addField("Proveedor", db::integer(6)).label("Proveedor =").mask("999,999").prompt("wselacre");
    module_ = &addField("Modulo", db::text(3)).label("Modulo").displayOnly();
    addProgramPanel();
    confirmOnLeaving(*supplier_);

    standardButtons();
    addButton({"Agregar", "Agregar", "agregar", "", [this] { runEvent("'AGREGAR'"); }});
    onEvent("START", [this] { start(); });
    onEvent("ENTER", [this] { handOver(); });
    addUserEvent("Panel Id On/Off", "'PANEL ID ON/OFF'", [this] { togglePanel(); }, Key::F2);
    addUserEvent("Agregar", "'AGREGAR'", [this] { agregar(); }, Key::F6);
    addUserEvent("Elegir", "'ELEGIR'", [this] { elegir(); }, Key::F4);
  }

  // Renovar redisplays; nothing is read.
  void doRefresh() override { refresh(); }

 private:
  void start() {
    behaviour_.reset();
    loadTitle();
    field("titulo").load(title);
    field("titulo").setTooltip("Nombre de la Empresa");
    startDialog("Ir a Panel de Selección", "Vuelve al Dialogo Anterior", "Ayuda sobre este Dialogo");
    code_->setTooltip("Seleccionar por código de producto");
    alternate_->setTooltip("Seleccionar por código alternativo");
    assigned_->setTooltip("Seleccionar por Codigo Asignado por Proveedor");
    supplier_->setTooltip("Seleccionar por Proveedor Predeterminado");
    if (auto* b = button("Agregar")) b->tooltip = "Ingresar Datos";
    if (auto* b = button("Renovar")) b->tooltip = "Refrescar Pantalla";  // the pick lists' own
    kodal_ = 0;
    runtime::call("peskodal", {&kodal_});
    if (paramCount() > 1)
      if (const auto* m = std::get_if<std::string>(&param(1))) module_->load(db::fit(*m, 3));
    setFocus(name_);  // the caller's code fills no filter
  }

  // The first rule that holds chooses the list; "given" is a first character not blank.
  void handOver() {
    std::int64_t code = code_->integer(), supplier = supplier_->integer(), chosen = -1;
    std::string name = name_->str(), alternate = alternate_->str(), assigned = assigned_->str();
    std::string module = module_->str();
    if (given(*alternate_))
      runtime::call("wselprd3", {&code, &alternate, &name, &module, &chosen});
    else if (given(*assigned_))
      runtime::call("wselprd5", {&code, &assigned, &supplier, &name, &module, &chosen});
    else if (supplier > 0)
      runtime::call("wselprdacr", {&code, &supplier, &name, &module, &chosen});
    else
      runtime::call("wselprd2", {&code, &alternate, &name, &module, &chosen});
    code_->set(code);
    supplier_->set(supplier);
    name_->set(name);
    alternate_->set(alternate);
    assigned_->set(assigned);
    if (chosen == -1) return refresh();
    runtime::statusBar().setMessage("");
    // The caller's variable keeps its own type (a whole number or a decimal code).
    if (paramCount() > 0) {
      db::Value& back = param(0);
      if (std::holds_alternative<db::Decimal>(back))
        back = db::Decimal(chosen).rescaled(std::get<db::Decimal>(back).scale());
      else
        back = chosen;
    }
    markChosen();
    close();
  }

  void agregar() {
    if (module_->str() == "VEN" && behaviour_.forced()) {
      refresh();
      runtime::message(kRefusal);
      return;
    }
    std::int64_t zero = 0;
    if (kodal_ == 1)
      runtime::call("tkdlprdnew", {&zero});
    else
      runtime::call("tprdnew", {&zero});
    refresh();
  }

  // F4 in the supplier filter: the supplier list gets the number typed, so that leaving it
  // without a choice keeps that number.
  void elegir() {
    if (focused() != supplier_) return;
    runtime::prompt(*supplier_, "wselacre");
    refresh();
  }

  Field* name_ = nullptr;
  Field* code_ = nullptr;
  Field* alternate_ = nullptr;
  Field* assigned_ = nullptr;
  Field* supplier_ = nullptr;
  Field* module_ = nullptr;
  PriceBehaviour behaviour_;  // read when Agregar first asks
  std::int64_t kodal_ = 0;
};

}  // namespace

void registerWselprod() {
  runtime::registerScreen("wselprod", [] { return std::make_unique<Wselprod>(); });
}

}  // namespace products
