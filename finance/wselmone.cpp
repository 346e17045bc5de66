// "Seleccionar Monedas": currencies by code from a value up and by name.
#include "finance/lists.h"
#include "finance/register.h"

namespace finance {
namespace {

screens::PickListSpec wselmoneSpec() {
  auto s = listSpec("wselmone", "Seleccionar Monedas", "WSelMone", 1386);
  s.filters = {
      {.name = "Cod_moneda", .caption = "Código >=", .spec = db::integer(2), .mask = "99"},
      {.name = "Nom_moneda", .caption = "Nombre : :", .spec = db::text(15),
       .mask = "XXXXXXXXXXXXXXX", .capitals = true, .like = true},
  };
  s.sql = "SELECT Nom_moneda, Cod_moneda FROM MONEDA WHERE (Cod_moneda >= ?) AND "
          "(Nom_moneda like ?) ORDER BY Cod_moneda";
  s.params = {{.filter = "Cod_moneda"}, {.filter = "Nom_moneda"}};
  s.columns = {db::text(15), db::integer(2)};
  s.rows = 9;
  s.grid = {
      {.caption = " Código ", .source = 2, .spec = db::integer(2), .mask = "99"},
      {.caption = " Nombre de Moneda ", .source = 1, .spec = db::text(15)},
  };
  s.addTarget = "tpmoned";
  s.addArgument = screens::AddArgument::Zero;
  return s;
}

}  // namespace

void registerWselmone() {
  runtime::registerScreen("wselmone", [] { return std::make_unique<screens::PickList>(wselmoneSpec()); });
}

}  // namespace finance
