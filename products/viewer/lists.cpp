// The product viewer's two lists: the product's extra bar codes and its scale (PLU) codes.
// Each shows the rows of the product it is given and hands the code back as it came: no
// filter, no choice, no Agregar.
#include "products/viewer/viewer.h"
#include "runtime/call.h"
#include "runtime/events.h"
#include "screens/picklist/picklist.h"

namespace products {
namespace {

using screens::PickListSpec;

class CodeList : public screens::PickList {
 public:
  explicit CodeList(PickListSpec spec) : PickList(std::move(spec)) {
    // Nothing is chosen here: ENTER, Confirmar and a double click do nothing.
    onEvent(runtime::events::kEnter, [] {});
    auto& all = buttons();
    std::erase_if(all, [](const runtime::Button& b) { return b.id == "Confirmar"; });
    field("Cod_prod").help(328013);
  }
  void listDoubleClicked(runtime::Grid&, int row) override { clickList(row); }

 protected:
  // The viewer's colour, not a pick list's.
  void started() override { setBackground(runtime::Rgb{96, 104, 112}); }
};

PickListSpec codeList(const char* module, const char* caption, const char* program, int number,
                      const char* sql, const char* table) {
  auto s = screens::pickListSpec(module, caption, program, number);
  s.info.banner = "bansupg";
  s.shown = {{.name = "Cod_prod", .caption = "", .argument = 0, .spec = db::integer(15), .mask = "999999999 999 999"}};
  s.sql = sql;
  s.params = {{.argument = 0, .spec = db::integer(15)}};
  s.table = table;
  s.rows = 13;
  s.returns = {};
  return s;
}

void registerList(PickListSpec spec) {
  std::string module = spec.info.module;
  runtime::registerScreen(std::move(module), [spec = std::move(spec)] { return std::make_unique<CodeList>(spec); });
}

}  // namespace

void registerWverprod();

void registerViewerModules() {
  registerWverprod();
  auto barCodes = codeList("wvercbarra", "Ver Codigos de Barra del Producto", "WVerCBarra", 1731,
                           "SELECT Cod_prod, LoteCod FROM LOTES WHERE Cod_prod = ? ORDER BY Cod_prod ", "LOTES");
  barCodes.columns = {{"Cod_prod"}, {"LoteCod"}};
  barCodes.grid = {{.caption = " Codigo ", .column = "LoteCod", .mask = "XXXXXXXXXXXXXXX", .helpTopic = 263875,
                    .width = 145}};
  registerList(std::move(barCodes));
  auto scales = codeList("wverplu", "Ver PLU (Códigos de las Balanzas)", "WVerPLU", 1844,
                         "SELECT Cod_prod, BalaProd, BalaCod FROM BLZPRD WHERE Cod_prod = ? ORDER BY Cod_prod ",
                         "BLZPRD");
  scales.columns = {{"Cod_prod"}, {"BalaProd"}, {"BalaCod"}};
  scales.grid = {{.caption = " Código de Balanza ", .column = "BalaCod", .mask = "9999", .helpTopic = 328141,
                  .width = 120},
                 {.caption = " PLU ", .column = "BalaProd", .mask = "99999999", .helpTopic = 328185, .width = 63}};
  registerList(std::move(scales));
}

}  // namespace products
