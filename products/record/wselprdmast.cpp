// "Seleccionar producto de maestro": the active products of one master, each with its price
// in a given list and its comment beside the list; the chosen product's code goes back. Its
// one filter is a description prefix taken from the list; 'AGREGAR' only reloads.
#include <string>

#include "db/capitals.h"
#include "db/connection.h"
#include "products/record/register.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"

namespace products {
namespace {

constexpr int kDescriptionColumn = 1;
constexpr int kPriceColumn = 2;
constexpr int kCommentColumn = 3;
constexpr const char* kFilter = "Des_prod";

class Wselprdmast : public screens::PickList {
 public:
  Wselprdmast() : PickList(declaration(this)) {
    // The filter is set from the list, never typed.
    filter(kFilter).hidden();
    addField("MastCod", db::integer(15)).displayOnly().mask("999999999 999 999").label("Productos del Maestro");
    addField("MastDes", db::text(15)).displayOnly().capitals().at({.after = true});
    addField("ProdComent", db::text(1000)).displayOnly().control(runtime::Control::Edit)
        .label("Observaciones del producto seleccionado");
    addButton({"Agregar", "Agregar", "agregar", "Agregar", [this] { runEvent("'AGREGAR'"); }, true, false});
    addUserEvent("FiltroPorSeleccion", "'FILTROPORSELECCION'", [this] { filterBySelection(); }, runtime::Key::F8);
    addUserEvent("Agregar", "'AGREGAR'", [this] { doRefresh(); }, runtime::Key::F6);
  }

  // ENTER chooses only from the price column.
  bool key(runtime::Key k) override {
    if (k == runtime::Key::Enter && listFocused() && list().currentColumn() != kPriceColumn) return true;
    return PickList::key(k);
  }

 private:
  static screens::PickListSpec declaration(Wselprdmast* self) {
    auto s = screens::pickListSpec("wselprdmast", "Seleccionar producto de maestro", "WSelPrdMast", 1434);
    s.filters = {{.name = kFilter, .caption = "Descripción ::", .like = true}};
    s.sql = "SELECT DSTK_BAJA_, ProdComent, ProdMastCo, Des_prod, Cod_prod FROM PRODUC WHERE (ProdMastCo = ?) "
            "AND (Des_prod like ? ESCAPE '!') AND (DSTK_BAJA_ <> 'S') ORDER BY ProdMastCo, Cod_prod";
    s.params = {{.argument = 0, .spec = db::integer(15)}, {.filter = kFilter}};
    s.table = "PRODUC";
    s.columns = {{"DSTK_BAJA_"}, {"ProdComent"}, {"ProdMastCo"}, {"Des_prod"}, {"Cod_prod"}};
    s.rows = 9;
    s.grid = {
        {.caption = " Producto ", .column = "Cod_prod", .mask = "999999999 999 999", .helpTopic = 328013},
        {.caption = " Descripción ", .column = "Des_prod", .helpTopic = 328027, .selectsText = true},
        {.caption = " Precio ", .column = "", .spec = db::text(17)},
        {.caption = "", .column = "ProdComent", .hidden = true},
    };
    s.accentedTooltips = true;
    s.onStart = [self] { self->start(); };
    s.onLoad = [self](std::vector<db::Value>& row) {
      row[kDescriptionColumn] = db::toCapitals(std::get<std::string>(row[kDescriptionColumn]));
      row[kPriceColumn] = self->price(std::get<std::int64_t>(row[0]));
      return true;
    };
    s.onRow = [self](const std::vector<db::Value>& row) {
      if (self->findField("ProdComent")) self->field("ProdComent").load(row[kCommentColumn]);
    };
    return s;
  }

  void start() {
    if (auto* b = button("Confirmar")) b->tooltip = "Confirmar el Producto Seleccionado";
    if (auto* b = button("Agregar")) b->enabled = false;
    const std::int64_t master = paramCount() > 0 ? std::get<std::int64_t>(param(0)) : 0;
    field("MastCod").load(master);
    auto& s = db::conn().declare({"WSELPRDMAST", "W14343"},
                                 db::Sql("SELECT MastCod, MastDes FROM MASTER WHERE MastCod = ? ORDER BY MastCod"),
                                 db::Write::No, {{db::integer(15)}, {db::integer(10), db::text(15)}});
    s.set(1, master);
    field("MastDes").load(s.firstOnly(db::Lock::Retry).ok() ? db::toCapitals(s.text(2)) : std::string(15, ' '));
  }

  std::string price(std::int64_t product) {
    std::int64_t list = paramCount() > 1 ? std::get<std::int64_t>(param(1)) : 0;
    std::string text(17, ' ');
    runtime::call("pgetprc2", {&list, &product, &text});
    return text;
  }

  // The text selected in a description becomes the prefix every product listed begins
  // with, until the next choice of it; nothing selected lists them all again.
  void filterBySelection() {
    if (!listFocused() || list().currentColumn() != kDescriptionColumn) return;
    filter(kFilter).set(list().selectedText());
    doRefresh();
    focusList();
  }
};

}  // namespace

void registerWselprdmast() {
  runtime::registerScreen("wselprdmast", [] { return std::make_unique<Wselprdmast>(); });
}

}  // namespace products
