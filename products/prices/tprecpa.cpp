// "Precios de un Producto": a product's price row in one list at a time, with its dated
// prices below it. Rows come from the new-product procedures; here only their dated prices
// are kept, and rows and dated prices deleted under the delete right.
#include <utility>
#include <vector>

#include "frame/services/services.h"
#include "products/prices/common.h"
#include "products/prices/prices.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "screens/maintenance/maintenance.h"

namespace products::prices {
namespace {

using runtime::Field;
using screens::Level;
using screens::Mode;

class Tprecpa : public screens::MaintenanceScreen {
 public:
  Tprecpa()
      : MaintenanceScreen(screens::maintenanceInfo("tprecpa", "Precios de un Producto", "TPrecPa", 408),
                          screens::Title::User),
        row_(addLevel("PRODPR", 408)) {
    row_.caption = "Producto en Lista";
    // The product is the screen's: the price rows move within it.
    row_.fixedKeys = 1;
    addColumn(row_, "Cod_prod", true).label("Producto").mask("999999999 999 999").displayOnly().help(328013);
    addColumn(row_, "Cod_lista", true).label("Lista").mask("999999").prompt("wselprec").help(328223)
        .rule([this](Field&) {
          user.date = priceToday();
          return true;
        });
    // Each value on the line of what it tells of: the product's name on its code's, the
    // list's name, the currency's symbol and the imputation's account and name on theirs.
    addDisplayColumn(row_, "PRODUC", "Des_prod").capitals().help(328027).at({.beside = "Cod_prod"});
    addDisplayColumn(row_, "LISTA", "Des_lista").capitals().help(328215).at({.beside = "Cod_lista"});
    addDisplayColumn(row_, "LISTA", "Cod_moneda").label("Moneda").mask("99").help(327745);
    addDisplayColumn(row_, "MONEDA", "Simbolo_mo").help(327750).at({.after = true});
    addColumn(row_, "Lista_impu").label("Imputación Ventas").mask("9999.999").displayOnly().help(330055);
    addLevelField(row_, "ListRubr", db::integer(9), false).mask("9,9,99,99,999").displayOnly().at({.after = true});
    addLevelField(row_, "ListNRub", db::text(30), false).capitals().displayOnly().at({.after = true});
    // Carried with the row and written back as read.
    addColumn(row_, "Precio_vig").hidden();
    addColumn(row_, "VigFecha").hidden();
    addColumn(row_, "CodCaPro").hidden();
    addColumn(row_, "Pcod_iva").hidden();
    addDisplayColumn(row_, "PRODUC", "ProdMargen").hidden();
    addDisplayColumn(row_, "LISTA", "ListaTipo").hidden();
    row_.lookups = {
        // The opening read the product just before its first load.
        {.field = "Cod_lista", .table = "Producto", .sql = "SELECT Des_prod, ProdMargen FROM PRODUC WHERE Cod_prod = ?",
         .fill = {"Des_prod", "ProdMargen"}, .params = {"Cod_prod"}, .name = "T04086",
         .onLoad = [this] { return !std::exchange(productRead_, false); }},
        {.field = "Cod_lista", .table = "ListaImpu", .sql = "SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ?",
         .fill = {"ListRubr"}, .params = {"Lista_impu"}, .name = "T04088"},
        {.field = "Cod_lista", .table = "ListaImpu", .sql = "SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = ?",
         .fill = {"ListNRub"}, .params = {"ListRubr"}, .then = [this] { return hasImputation(); },
         .name = "T04089"},
        {.field = "Cod_lista", .table = "pcodiva", .sql = "SELECT Cod_iva FROM IVAS WHERE Cod_iva = ?",
         .fill = {}, .params = {"Pcod_iva"}, .name = "T04087"},
        {.field = "Cod_lista", .table = "Lista de Precios",
         .sql = "SELECT Des_lista, ListaTipo, Cod_moneda FROM LISTA WHERE Cod_lista = ?",
         .fill = {"Des_lista", "ListaTipo", "Cod_moneda"}, .params = {"Cod_lista"},
         .then = [this] { return saleList(); }, .name = "T04084"},
        {.field = "Cod_lista", .table = "Moneda", .sql = "SELECT Simbolo_mo FROM MONEDA WHERE Cod_moneda = ?",
         .fill = {"Simbolo_mo"}, .params = {"Cod_moneda"}, .name = "T04085"},
    };
    // The insert is never run (a list without a price row is refused); it is named apart
    // from the look-ups all the same.
    row_.names = {.lock = "T04083", .navigate = "T040810", .insert = "T040811", .update = "T040812",
                  .remove = "T040813", .modeRead = "T040820"};
    row_.loaded = row_.cleared = [this] { user.date = priceToday(); };
    declareDated();
    onEvent(runtime::events::kStart, [this] { start(); });
  }

  // Without the delete right nothing is deleted, and nothing is said.
  void doDelete() override {
    if (mayDelete_) MaintenanceScreen::doDelete();
  }

 private:
  void declareDated() {
    Level& d = addLevel("FECHAP", 4081, &row_);
    dated_ = &d;
    d.cascade = true;
    d.names = {.lock = "T04082", .insert = "T040814", .update = "T040815", .remove = "T040816",
               .modeRead = "T040819"};
    addColumn(d, "FechProd", true, "Cod_prod").hidden();
    addColumn(d, "FechLista", true, "Cod_lista").hidden();
    addColumn(d, "Fecha_prec", true).label(" Vigencia ").mask("99/99/9999").help(408);
    addColumn(d, "Precio_lis").label(" Precio ").mask("-99999999.9999").help(329960)
        .rule([this](Field& f) { return control(f); });
    // VigHFMai is not the screen's: a new dated price takes the column's empty date, and a
    // changed price leaves it as it is.
    d.afterConfirm = [this] { return inclusive(); };
    d.after = [this](Mode) { recompute(); };
    d.afterDelete = [this] { recompute(); };
    d.cascadeRows = [this] { return deleteDatedPrices(); };
  }

  void start() {
    standardStart(screens::Title::User);
    // The product the screen is opened on, for its whole life.
    if (paramCount() > 0) field("Cod_prod").load(param(0));
    readProduct();
    for (const char* id : {"Primero", "Anterior", "Siguiente", "Ultimo"})
      if (auto* b = button(id)) b->tooltip.clear();
    if (auto* b = button("Seleccionar")) b->tooltip = " Seleccionar";
    std::int64_t menu = 1120, option = 6, granted = 0;
    runtime::call("ptienepermiso", {&menu, &option, &granted});
    mayDelete_ = granted == 1;
    if (auto* b = button("Eliminar")) b->enabled = mayDelete_;
  }

  // The description and the margin, shown also while the product has no price row.
  void readProduct() {
    auto& s = declare("TPRECPA", "T0408PRD", "SELECT Des_prod, ProdMargen FROM PRODUC WHERE Cod_prod = ?",
                      {{db::integer(15)}, {db::text(40), db::decimal(6, 2)}});
    s.set(1, field("Cod_prod").value());
    if (s.firstOnly(db::Lock::Report).ok()) {
      field("Des_prod").load(s.text(1));
      field("ProdMargen").load(s.decimal(2));
      productRead_ = true;
    }
  }

  bool hasImputation() {
    if (!field("Lista_impu").decimal().isZero()) return true;
    runtime::message("Debe Insertarse en Ingreso Lista de Precios");
    return false;
  }

  bool saleList() {
    if (field("ListaTipo").trimmed() != "C") return true;
    runtime::message("No puede modificar una lista de precios de proveedor desde aquí");
    return false;
  }

  // A changed positive price is compared with the purchase cost plus margin; it only warns.
  bool control(Field& price) {
    const db::Decimal margin = field("ProdMargen").decimal();
    const db::Decimal typed = price.decimal();
    if (margin > db::Decimal(0) && typed > db::Decimal(0) && price.value() != price.oldValue()) {
      std::int64_t list = field("Cod_lista").integer(), product = field("Cod_prod").integer();
      std::string description = field("Des_prod").str();
      db::Decimal p = typed, m = margin;
      runtime::call("pctrpvpc", {&list, &product, &description, &p, &m});
    }
    return true;
  }

  // A negative price is entered with its VAT: what is stored is the price without it.
  bool inclusive() {
    Field& price = field("Precio_lis");
    if (price.decimal().isNegative()) {
      db::Decimal p = price.decimal();
      std::int64_t vat = field("Pcod_iva").integer();
      db::Date date = field("Fecha_prec").date();
      runtime::call("pcalciva", {&p, &vat, &date});
      price.set(p);
    }
    return true;
  }

  // After every write and delete of a dated price; its commit makes them final. A dated
  // price moved past a price block shows at once.
  void recompute() {
    if (pfixpriz(field("Cod_lista").integer(), field("Cod_prod").integer())) dated_->reloadRows = true;
  }

  // The price row's dated prices, oldest first, each followed by the recomputation. A walk
  // again catches a dated price that a recomputation moved meanwhile: none outlives its row.
  bool deleteDatedPrices() {
    Level& d = *dated_;
    const std::int64_t list = field("Cod_lista").integer(), product = field("Cod_prod").integer();
    for (int round = 0; round < 1000; ++round) {
      std::vector<db::Date> dates;
      {
        db::Cursor c(d.rows());
        d.bindParentKeys(*c);
        for (const db::Status* st = &c.first(db::Lock::Report); st->ok(); st = &c.fetch(db::Lock::Report))
          dates.push_back(c->date(3));
      }
      if (dates.empty()) return true;
      for (const db::Date& date : dates) {
        d.keyField()->set(date);
        // The row and the dated prices not yet deleted stay when the user gives up.
        if (!lockForDelete(d, d.lock())) return false;
        db::Statement& remove = d.remove();
        d.bindKeys(remove);
        if (!remove.execute(db::Lock::Report).ok()) return false;
        pfixpriz(list, product);
      }
    }
    return true;
  }

  Level& row_;
  Level* dated_ = nullptr;
  bool mayDelete_ = false;
  bool productRead_ = false;  // the opening's read of the product, not yet followed by a load
};

}  // namespace

void registerTprecpa() {
  runtime::registerScreen("tprecpa", [] { return std::make_unique<Tprecpa>(); });
}

}  // namespace products::prices
