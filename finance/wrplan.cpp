// The imputation lists "Seleccionar por Rubros" (wrplan, in account order) and "Selección
// por Imputación" (wiplan, in code order): imputation codes with their account, its name
// and its currency's symbol, under the filters the pick dialog passes in.
#include "finance/accounts.h"
#include "finance/lists.h"
#include "finance/register.h"

namespace finance {
namespace {

// The accounts and currencies are optional: a code whose account is missing reads with an
// empty name and symbol, which an empty name filter lets through.
constexpr const char* kSelect =
    "SELECT COALESCE(T2.Cod_moneda, 0), COALESCE(T3.Simbolo_mo, ''), COALESCE(T2.Nom_rubro, ''), "
    "T1.Cod_rubro, T1.Cod_imputa FROM IMPUTA T1 "
    "LEFT JOIN RUBROS T2 ON T2.Cod_rubro = T1.Cod_rubro "
    "LEFT JOIN MONEDA T3 ON T3.Cod_moneda = T2.Cod_moneda ";

// The three arguments, account code, imputation code and account name, are the filters;
// the first two come back as the chosen row's, or 0 and 0 without a choice.
class ImputationList : public screens::PickList {
 public:
  explicit ImputationList(screens::PickListSpec spec) : PickList(std::move(spec)) {
    for (int i = 0; i < filterCount(); ++i) filter(i).hidden();
  }

 protected:
  void firstActivation() override {
    if (paramCount() >= 3) {
      const std::pair<const char*, std::size_t> from[] = {
          {"Cod_rubro", 0}, {"Cod_imputa", 1}, {"Nom_rubro", 2}};
      for (auto [name, arg] : from)
        for (int i = 0; i < filterCount(); ++i)
          if (filter(i).name() == name) filter(i).set(param(arg));
      param(0) = std::int64_t{0};
      param(1) = db::Decimal::fromUnits(0, 3);
    }
    PickList::firstActivation();
  }
};

screens::PickListSpec imputationList(std::string module, std::string caption, std::string program,
                                     int number, std::string where, std::string order) {
  auto s = listSpec(module, std::move(caption), std::move(program), number);
  s.sql = std::string(kSelect) + where + " ORDER BY " + order;
  s.columns = {db::integer(2), db::text(5), db::text(30), db::integer(9), db::decimal(8, 3)};
  s.rows = 11;
  s.grid = {
      {.caption = " Imputación ", .source = 5, .spec = db::decimal(8, 3), .mask = "9999.999"},
      {.caption = " Rubro ", .source = 4, .spec = db::integer(9), .mask = kAccountMask,
       .helpTopic = kAccountCodeHelp},
      {.caption = " Nombre Rubro ", .source = 3, .spec = db::text(30), .helpTopic = kAccountNameHelp},
      {.caption = " Moneda ", .source = 2, .spec = db::text(5)},
  };
  s.returns = {1, 0};  // account code, imputation code
  s.addTarget = "tplanct";
  s.addArgument = screens::AddArgument::Zero;
  return s;
}

const screens::PickFilter kAccountFrom{.name = "Cod_rubro", .caption = "Rubro >=",
                                       .spec = db::integer(9), .mask = kAccountMask};
const screens::PickFilter kName{.name = "Nom_rubro", .caption = "Nombre ::", .spec = db::text(30)};

screens::PickListSpec wrplanSpec() {
  // Codes whose account has no name are not listed.
  auto s = imputationList("wrplan", "Seleccionar por Rubros", "WRPlan", 1228,
                          "WHERE (T1.Cod_rubro >= ?) AND (COALESCE(T2.Nom_rubro, '') like ?) "
                          "AND (TRIM(COALESCE(T2.Nom_rubro, '')) <> '')",
                          "T1.Cod_rubro, T1.Cod_imputa");
  s.filters = {kAccountFrom, kName};
  s.params = {{.filter = "Cod_rubro"}, {.filter = "Nom_rubro"}};
  return s;
}

screens::PickListSpec wiplanSpec() {
  auto s = imputationList("wiplan", "Selección por Imputación", "WIPlan", 708,
                          "WHERE (T1.Cod_imputa >= ?) AND (T1.Cod_rubro >= ? AND "
                          "COALESCE(T2.Nom_rubro, '') like ?)",
                          "T1.Cod_imputa");
  s.filters = {
      {.name = "Cod_imputa", .caption = "Imputación >=", .spec = db::decimal(8, 3), .mask = "9999.999"},
      kAccountFrom, kName};
  s.params = {{.filter = "Cod_imputa"}, {.filter = "Cod_rubro"}, {.filter = "Nom_rubro"}};
  return s;
}

}  // namespace

void registerWrplan() {
  runtime::registerScreen("wrplan", [] { return std::make_unique<ImputationList>(wrplanSpec()); });
  runtime::registerScreen("wiplan", [] { return std::make_unique<ImputationList>(wiplanSpec()); });
}

}  // namespace finance
