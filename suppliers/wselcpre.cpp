// "Seleccionar Lista de Precios": the purchase lists, of both currencies, by code from a
// value up and by description. It adds nothing: Agregar is disabled and its menu entry
// reads the list again.
#include <memory>

#include "runtime/call.h"
#include "screens/picklist/picklist.h"
#include "suppliers/register.h"

namespace suppliers {
namespace {

screens::PickListSpec wselcpreSpec() {
  auto s = screens::pickListSpec("wselcpre", "Seleccionar Lista de Precios", "WSelCPre", 1298);
  s.filters = {
      {.name = "Cod_lista", .caption = "Código >=", .mask = "999999"},
      {.name = "Des_lista", .caption = "Nombre ::", .capitals = true},
  };
  s.sql = "SELECT ListaTipo, Des_lista, Cod_lista FROM LISTA WHERE (Cod_lista >= ?) AND "
          "(Des_lista like ? ESCAPE '!') AND (ListaTipo = 'C') ORDER BY Cod_lista";
  s.params = {{"Cod_lista"}, {"Des_lista"}};
  screens::pageByKey(s, "Cod_lista");
  s.table = "LISTA";
  s.columns = {{"ListaTipo"}, {"Des_lista"}, {"Cod_lista"}};
  s.rows = 9;
  s.grid = {
      {.caption = " Código ", .column = "Cod_lista", .mask = "999999"},
      {.caption = " Descripción  ", .column = "Des_lista"},
  };
  // Opens no screen: the list is read again, as Renovar does.
  s.add = [] {};
  return s;
}

class Wselcpre : public screens::PickList {
 public:
  Wselcpre() : PickList(wselcpreSpec()) {}
  bool key(runtime::Key k) override {
    if (k == runtime::Key::F6) return false;
    return PickList::key(k);
  }

 protected:
  void started() override {
    if (auto* b = button("Agregar")) b->enabled = false;
  }
};

}  // namespace

void registerWselcpre() {
  runtime::registerScreen("wselcpre", [] { return std::make_unique<Wselcpre>(); });
}

}  // namespace suppliers
