// The imputation lists "Seleccionar por Rubros" (wrplan, in account order) and "Selección
// por Imputación" (wiplan, in code order): imputation codes with their account, its name
// and its currency's symbol, under the filters the pick dialog passes in.
#include "finance/accounts.h"
#include "finance/lists.h"
#include "finance/register.h"
#include "runtime/call.h"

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

// The " Rubro " and " Moneda " columns are as wide as each list gives.
screens::PickListSpec imputationList(std::string module, std::string caption, std::string program,
                                     int number, std::string where, std::string order,
                                     int accountWidth, int currencyWidth) {
  auto s = screens::pickListSpec(module, std::move(caption), std::move(program), number);
  s.sql = std::string(kSelect) + where + " ORDER BY " + order;
  s.table = "IMPUTA";
  s.columns = {{"RUBROS.Cod_moneda"}, {"MONEDA.Simbolo_mo"}, {"RUBROS.Nom_rubro"}, {"Cod_rubro"},
               {"Cod_imputa"}};
  s.rows = 11;
  s.grid = {
      {.caption = " Imputación ", .column = "Cod_imputa", .mask = "9999.999", .width = 78},
      {.caption = " Rubro ", .column = "Cod_rubro", .mask = kAccountMask,
       .helpTopic = kAccountCodeHelp, .width = accountWidth},
      {.caption = " Nombre Rubro ", .column = "Nom_rubro", .helpTopic = kAccountNameHelp,
       .width = 157},
      {.caption = " Moneda ", .column = "Simbolo_mo", .width = currencyWidth},
  };
  s.returns = {1, 0};  // account code, imputation code
  s.addTarget = "tplanct";
  s.addArgument = screens::AddArgument::Zero;
  return s;
}

const screens::PickFilter kAccountFrom{.name = "Cod_rubro", .caption = "Rubro >=",
                                       .mask = kAccountMask};
const screens::PickFilter kName{.name = "Nom_rubro", .caption = "Nombre ::"};

screens::PickListSpec wrplanSpec() {
  // Codes whose account has no name are not listed.
  auto s = imputationList("wrplan", "Seleccionar por Rubros", "WRPlan", 1228,
                          "WHERE (T1.Cod_rubro >= ?) AND (COALESCE(T2.Nom_rubro, '') like ? ESCAPE '!') "
                          "AND (TRIM(COALESCE(T2.Nom_rubro, '')) <> '')",
                          "T1.Cod_rubro, T1.Cod_imputa", 98, 67);
  s.filters = {kAccountFrom, kName};
  s.params = {{.filter = "Cod_rubro"}, {.filter = "Nom_rubro"}};
  return s;
}

screens::PickListSpec wiplanSpec() {
  auto s = imputationList("wiplan", "Selección por Imputación", "WIPlan", 708,
                          "WHERE (T1.Cod_imputa >= ?) AND (T1.Cod_rubro >= ? AND "
                          "COALESCE(T2.Nom_rubro, '') like ? ESCAPE '!')",
                          "T1.Cod_imputa", 85, 57);
  s.filters = {
      {.name = "Cod_imputa", .caption = "Imputación >=", .mask = "9999.999"},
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
