// "Plan de cuentas": the chart of accounts, one account at a time, with its tree rules.
#include "finance/accounts.h"
#include "finance/register.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "screens/maintenance/record.h"
#include "screens/maintenance/rules.h"

namespace finance {
namespace {

using runtime::Choice;
using runtime::Field;
using screens::Level;
using screens::Mode;

constexpr const char* kNoImputation =
    "La cuenta quedó sin código de imputación: sin él no puede usarse en las subfamilias ni en las "
    "listas de precios. Para darle uno, confirme la cuenta de nuevo y escriba el código (mayor que 1) "
    "en \"Alta Imputación desde Rubros\".";

std::vector<Choice> yesNo() { return {{std::string("S"), "Si"}, {std::string("N"), "No"}}; }

std::vector<Choice> fundsLines() {
  const std::pair<int, const char*> lines[] = {
      {0, "No Aplica"},
      {1110, "Ventas Exportación"},
      {1120, "Ventas Plaza"},
      {1130, "Otros Ingresos Operativos"},
      {1210, "Costo de lo Vendido"},
      {1211, "Costos Fijos de lo Vendido"},
      {1212, "Costos Variables de lo Vendido"},
      {1220, "Gastos de Administración y Ventas"},
      {1221, "Costos Fijos Gastos Admi. y Ventas"},
      {1222, "Costos Variables Gastos Admi.y Ventas"},
      {1310, "Cuentas a Cobrar"},
      {1320, "Inventarios"},
      {1330, "Cuentas a Pagar"},
      {1340, "Otras Evoluciones Proyectadas"},
      {2110, "Aportes de Capital"},
      {2120, "Otros Ingresos que Afectan K de T"},
      {2130, "Otros Ingresos que No AfectanK de T"},
      {2210, "Inversiones en Activos Fijos"},
      {2220, "Dividendos"},
      {2230, "Otros Egresos que Afectan K de T"},
      {2240, "Otros Egresos que No Afectan K de T"},
      {3110, "Nuevos Préstamos de Largo Plazo"},
      {3120, "Nuevos Préstamos de Corto Plazo"},
      {3130, "Otros Ing. Fin. que Afectan Kde T"},
      {3140, "Otros Ing. Fin. que No Afectan K de T"},
      {3210, "Intereses"},
      {3220, "Porción Corriente Préstamos L.Plazo"},
      {3230, "Cancelación Préstamos Corto Plazo"},
      {3240, "Otros Egr. Fin. que Afectan Kde T"},
      {3250, "Otros Egr. Fin. que No Afectan K de T"},
  };
  std::vector<Choice> out;
  for (auto [value, text] : lines) out.push_back({std::int64_t{value}, text});
  return out;
}

// Fields in tab order after the key and the workstation identity.
std::vector<screens::RecordField> accountFields() {
  return {
      {.name = "Nom_rubro", .label = "Detalle", .capitals = true},
      {.name = "Cod_moneda", .label = "Código de Moneda", .mask = "99", .minus = true, .prompt = "wselmone"},
      {.name = "Nom_moneda", .column = false, .spec = db::text(15), .after = true},
      {.name = "Dif_cambio", .label = "Dif.Cambio/Bien de uso",
       .rules = {screens::rules::oneOf({"N", "G", "E", "B", "C"})},
       .control = runtime::Control::Combo,
       .choices = {{std::string("N"), "No Genera"},
                   {std::string("G"), "Gravada"},
                   {std::string("E"), "Exenta"},
                   {std::string("B"), "Activos Fijos"},
                   {std::string("C"), "Bienes de Cambio"}},
       .initial = std::string("N")},
      {.name = "Tipo_cta_r", .label = "Tipo de rubro", .control = runtime::Control::Combo,
       .choices = {{std::string("S"), "Monetaria"},
                   {std::string("N"), "No Monetaria"},
                   {std::string(" "), "No Aplica"}}},
      {.name = "OrdOAF1", .label = "Orden para estado de origen y aplicación de fondos",
       .control = runtime::Control::Combo, .choices = fundsLines()},
      {.name = "RubrCarpAb", .label = "Centro de Costos Auxiliar", .control = runtime::Control::Combo,
       .choices = yesNo(), .initial = std::string("S")},
      {.name = "CarpTip", .label = "por Defecto", .capitals = true, .prompt = "wselctipo"},
      {.name = "CarpTipDes", .column = false, .spec = db::text(30), .after = true},
      {.name = "RubCeCoEs", .label = "Centro de Costos Estructural", .control = runtime::Control::Combo,
       .choices = yesNo(), .initial = std::string("S")},
  };
}

// The names range messages give the fields, where they are not the labels.
const std::pair<const char*, const char*> kRangeNames[] = {
    {"Cod_moneda", "Moneda"},
    {"Dif_cambio", "Ajusta dif.cambio O Bienes Uso"},
    {"OrdOAF1", "Orden Flujo de Fuentes y Uso"},
    {"RubrCarpAb", "RubrCarpAble"},
    {"RubCeCoEs", "Costo Estructural"},
};

class Tplanct : public screens::MaintenanceScreen {
 public:
  Tplanct()
      : MaintenanceScreen(screens::maintenanceInfo("tplanct", "Plan de cuentas", "TPlanct", 389),
                          screens::Title::User),
        h_(addLevel("RUBROS", 389)),
        code_(addColumn(h_, "Cod_rubro", true).label("Rubro").mask(kAccountMask)),
        date_(declareHeader()) {
    for (const auto& f : accountFields()) screens::declareField(*this, h_, f);
    for (auto [name, range] : kRangeNames) field(name).rangeName(range);
    // Stored values outside the lists stay until a load corrects them (below); only the
    // fields' own rules test them.
    h_.testChoices = false;
    code_.rule([this](Field&) { return checkCode(); });
    field("Cod_moneda").rule([this](Field&) { return checkCurrency(); });
    field("CarpTip").rule([this](Field&) { return checkFolder(); });
    // Passed over on a grouping account (the currency, unless it has to be mended) and,
    // for the folder type, without an auxiliary cost centre.
    field("Cod_moneda").enabledIf({"Cod_rubro"}, [this] { return !grouping() || currencyMend_; });
    field("Dif_cambio").enabledIf({"Cod_rubro"}, [this] { return !grouping(); });
    field("Tipo_cta_r").enabledIf({"Cod_rubro"}, [this] { return !grouping(); });
    field("CarpTip").enabledIf({"RubrCarpAb"}, [this] { return field("RubrCarpAb").trimmed() != "N"; });
    h_.checks = {
        {" Restricción ", "SELECT RestLin FROM RESTRI WHERE Cod_rubro = ?", {}},
        {" Imputacion ", "SELECT Cod_imputa FROM IMPUTA WHERE Cod_rubro = ?", {}},
        {" AgrRub ", "SELECT AgruCod, Cod_rubro FROM AGRRUB WHERE Cod_rubro = ?", {}},
    };
    h_.loaded = [this] {
      date_.load(db::Date::today());
      currencyMend_ = false;
      // An account read for change, but not the one the screen opens on.
      if (!opening_ && mode() == Mode::Update)
        screens::correctFixedValues({&field("Dif_cambio"), &field("RubrCarpAb"), &field("RubCeCoEs"),
                                     &field("OrdOAF1")});
      opening_ = false;
      applyKind();
      field("Nom_moneda").load(readCurrency(field("Cod_moneda").integer()).value_or(blank(15)));
      field("CarpTipDes").load(readFolder(field("CarpTip").str()).value_or(blank(30)));
    };
    h_.cleared = [this] {
      field("Nom_moneda").reset();
      field("CarpTipDes").reset();
      currencyMend_ = false;
      opening_ = false;
    };
    selectModule = "wselrubro";

    standardButtons();
    addButton({"VerGrandesRubros", "Ver Grandes Rubros", "", "",
               [this] { runEvent("'VER GRANDES RUBROS'"); }});
    onEvent(runtime::events::kStart, [this] { start(); });
    addUserEvent("Ver Grandes Rubros", "'VER GRANDES RUBROS'", [this] { groupingAccounts(); },
                 runtime::Key::F9);
    onEvent(runtime::events::kAfterTrn, [this] { afterTrn(); });
  }

 private:
  static std::string blank(int width) { return std::string(width, ' '); }

  // The workstation identity of the header, between the code and the account's fields in
  // the tab order; drawn in the header above them.
  Field& declareHeader() {
    const runtime::Place header{.header = true};
    addLevelField(h_, "UsuaCod", db::integer(3), false).mask("999").displayOnly().hidden().at(header);
    addLevelField(h_, "UsuaNom", db::text(10), false).label("Usuario").displayOnly()
        .tooltip("Nombre de Usuario para Norv").at(header);
    addLevelField(h_, "Puesto", db::text(10), false).label("Puesto").displayOnly()
        .tooltip("Nombre de la Estación de Trabajo").at(header);
    addLevelField(h_, "SucuCod", db::integer(3), false).mask("999").displayOnly().hidden().at(header);
    // The branch name as SUCU holds it; the window shows its first 15 characters.
    addDisplayColumn(h_, "SUCU", "SucuNom").label("Sucursal").mask(std::string(15, 'X'))
        .tooltip("Sucursal Activa").at(header);
    addTitleField(h_);
    return addLevelField(h_, "Fecha", db::date(), false).label("Fecha").mask("99/99/99")
        .displayOnly().tooltip("Fecha del Puesto").at(header);
  }

  void start() {
    standardStart(true);
    hasUserHeader = false;  // its own fields show the user header, in its tab order
    field("UsuaCod").load(user.userCode);
    field("UsuaNom").load(user.userName);
    field("Puesto").load(user.workstation);
    field("SucuCod").load(user.branchCode);
    field("SucuNom").load(user.branchName);
    date_.load(db::Date::today());
    opening_ = true;
  }

  bool grouping() const { return isGrouping(code_.integer()); }

  // What the kind of account forces, after the code is validated and after every load.
  void applyKind() {
    Field& type = field("Tipo_cta_r");
    if (mode() == Mode::Insert) {
      if (type.trimmed().empty()) type.set(std::string("S"));
    } else if (grouping()) {
      type.set(std::string("N"));
    }
    if (grouping())
      for (const char* name : {"Dif_cambio", "RubrCarpAb", "RubCeCoEs"}) field(name).set(std::string("N"));
  }

  bool checkCode() {
    date_.load(db::Date::today());
    applyKind();
    std::int64_t code = code_.integer();
    if (code < kLowestAccount) return screens::outOfRange(code_);
    // Only a new code is tested, and only against its immediate parent.
    if (mode() == Mode::Insert && accountLevel(code) != AccountLevel::Capitulo) {
      std::int64_t answer = 0;
      pctrlrub(code, answer);
      if (answer != 0) {
        runtime::message(parentMessage(answer));
        return false;
      }
    }
    return true;
  }

  bool checkCurrency() {
    std::int64_t code = field("Cod_moneda").integer();
    auto name = readCurrency(code);
    bool ok = true;
    if (!name && code != 0) {
      runtime::message("No existe \"Moneda\"..");
      ok = false;
    } else {
      field("Nom_moneda").load(name.value_or(blank(15)));
      if (code < 0) {
        ok = screens::outOfRange(field("Cod_moneda"));
      } else if (code == 0 && !grouping()) {
        runtime::message("Debe Especificarse Moneda");
        ok = false;
      }
    }
    // A grouping account whose currency has gone can only be mended in the field itself.
    currencyMend_ = !ok && grouping();
    return ok;
  }

  bool checkFolder() {
    auto description = readFolder(field("CarpTip").str());
    if (!description && !field("CarpTip").trimmed().empty()) {
      runtime::message("No existe \"carp\"..");
      return false;
    }
    field("CarpTipDes").load(description.value_or(blank(30)));
    return true;
  }

  // Named apart from the statements the pattern generates under the screen's prefix.
  std::optional<std::string> readCurrency(std::int64_t code) {
    auto& s = db::conn().declare({"TPLANCT", "T0389L1"},
                                 db::Sql("SELECT Nom_moneda FROM MONEDA WHERE Cod_moneda = ?"),
                                 db::Write::No, {{db::integer(2)}, {db::text(15)}, 1});
    return readName(s, db::Value(code));
  }

  std::optional<std::string> readFolder(const std::string& type) {
    auto& s = db::conn().declare(
        {"TPLANCT", "T0389L2"},
        db::Sql("SELECT CarpTipoDe AS CarpTipDes FROM CARPTI WHERE CarpTipo = ?"), db::Write::No,
        {{db::text(4)}, {db::text(30)}, 1});
    return readName(s, db::Value(type));
  }

  static std::optional<std::string> readName(db::Statement& s, const db::Value& key) {
    s.set(1, key);
    std::optional<std::string> out;
    if (s.firstOnly(db::Lock::Report).ok()) out = s.text(1);
    return out;
  }

  void groupingAccounts() {
    std::int64_t before = code_.integer(), chosen = before;
    runtime::call("wverpadr", {&chosen});
    if (isClosed() || chosen == before) return;
    // Another code stands over this account's fields: the next move or Confirm reads the
    // account again under it, so no account is written with another's values.
    code_.set(chosen);
    h_.lastValidated = h_.indexOf(&code_) - 1;
    refresh();
  }

  void afterTrn() {
    // After a delete the account is gone: an imputation code must name an existing one.
    if (writeMode() == Mode::Delete || grouping()) return;
    std::int64_t code = code_.integer();
    std::string name = field("Nom_rubro").str();
    std::string taken = "N";
    runtime::call("wwalimpu", {&code, &name, &taken});
    // The dialog drops a code it refused or was left without: say how to come back to it,
    // unless it refused a code another account has, which it has said.
    if (taken != "S" && !hasImputation(code)) runtime::message(kNoImputation);
  }

  static bool hasImputation(std::int64_t account) {
    auto& s = db::conn().declare({"TPLANCT", "T0389L3"},
                                 db::Sql("SELECT Cod_imputa FROM IMPUTA WHERE Cod_rubro = ?"), db::Write::No,
                                 {{db::integer(9)}, {db::decimal(8, 3)}, 1});
    db::Cursor c(s);
    s.set(1, account);
    return c.first().ok();
  }

  Level& h_;
  Field& code_;
  Field& date_;
  bool currencyMend_ = false;
  bool opening_ = false;  // the load that opens the screen corrects nothing
};

}  // namespace

void registerTplanct() {
  runtime::registerScreen("tplanct", [] { return std::make_unique<Tplanct>(); });
  runtime::registerProcedure("pctrlrub", [](const runtime::Args& a) { pctrlrub(a.integer(0), a.integer(1)); });
}

}  // namespace finance
