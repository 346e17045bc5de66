// "SelMapa": the maps of the three types this system keeps, by code and description.
// ENTER walks the row's cells and chooses only from " Tipo "; after "Agregar" the
// highlight keeps its row number.
#include "catalogues/maps.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"

namespace catalogues {
namespace {

constexpr int kTypeColumn = 2;

screens::PickListSpec wselmapa() {
  auto s = screens::pickListSpec("wselmapa", "SelMapa", "WSelMapa", 1376);
  s.filters = {
      {.name = "MapaCod", .caption = "Mapa  >=", .mask = "999999"},
      {.name = "MapaDes", .caption = "Descripción  ::", .capitals = true},
  };
  s.sql = "SELECT MapaTipo, MapaDes, MapaCod FROM MAPA WHERE (MapaCod >= ?) AND (MapaDes like ? ESCAPE '!') "
          "AND (MapaTipo = 'S' or MapaTipo = 'E' or MapaTipo = 'P') ORDER BY MapaCod";
  s.params = {{.filter = "MapaCod"}, {.filter = "MapaDes"}};
  screens::pageByKey(s, "MapaCod");
  s.table = "MAPA";
  s.columns = {{"MapaTipo"}, {"MapaDes"}, {"MapaCod"}};
  s.rows = 9;
  s.grid = {
      {.caption = " Mapa ", .column = "MapaCod", .width = 49},
      {.caption = " Descripción ", .column = "MapaDes", .width = 157},
      // The type letter is read into its cell and turned into its word there.
      {.caption = " Tipo ", .column = "MapaTipo", .spec = db::text(15), .width = 82},
  };
  s.onLoad = [](std::vector<db::Value>& row) {
    const std::string type(db::rtrim(std::get<std::string>(row[kTypeColumn])));
    row[kTypeColumn] = std::string(type == "S" ? "Simple" : type == "E" ? "Escala" : "Personalizado");
    return true;
  };
  s.addTarget = "tmapa";
  s.addKeepsPosition = true;
  return s;
}

// The list with a cell cursor (the grid's current column, which a click also sets):
// ENTER moves it right, and chooses from the type column.
class Wselmapa : public screens::PickList {
 public:
  explicit Wselmapa(screens::PickListSpec spec) : PickList(std::move(spec)) {}

  bool key(runtime::Key k) override {
    const int column = list().currentColumn();
    if (k == runtime::Key::Enter && PickList::listFocused() && column < kTypeColumn) {
      list().setCurrentColumn(column + 1);
      return true;
    }
    return PickList::key(k);
  }
  void listFocused(runtime::Grid& g) override {
    g.showCellCursor(true);
    g.setCurrentColumn(0);
    PickList::listFocused(g);
  }
  void firstActivation() override {
    PickList::firstActivation();
    if (auto* b = button("Agregar")) b->tooltip = "Crear Nuevo Mapa (F6)";
    if (auto* b = button("Confirmar")) b->tooltip = "Confirmar el Mapa Seleccionado";
  }
};

}  // namespace

void registerMapList() {
  runtime::registerScreen("wselmapa", [] { return std::make_unique<Wselmapa>(wselmapa()); });
}

}  // namespace catalogues
