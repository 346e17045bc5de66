// "Perfiles de Vencimientos": a payment-term profile (PERFIL) with its instalment lines
// (PLAZOS) in a sub-grid. The lines must sum to 100 per cent before the focus may leave
// them, and the profile's instalment count follows its lines, except for payment modes
// documented by third parties, whose count is typed and whose lines fall due at 0 days.
#include "commercial/psumapor.h"
#include "commercial/register.h"
#include "commercial/values.h"
#include "db/connection.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "screens/maintenance/record.h"
#include "screens/maintenance/rules.h"

namespace commercial {
namespace {

using runtime::Control;
using runtime::Field;
using screens::Level;
using screens::Mode;

// In the order they are asked; the first table that names the profile is told.
const std::vector<screens::DeleteCheck>& profileChecks() {
  static const std::vector<screens::DeleteCheck> checks = {
      {" Vencim ",
       "SELECT DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo FROM VENCIM "
       "WHERE VencPlazCo = ?", {}},
      {" Vencimiento de Compra ",
       "SELECT CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo "
       "FROM CVENCI WHERE CVencPlazC = ?", {}},
      {" Comprobante de Compra ",
       "SELECT CDocuTip, CDocuNro, Nro_acreed FROM CDOCUM WHERE cOrdPerfil = ?", {}},
      {" Carpeta ", "SELECT CarpTipo, CarpNro FROM FOLDER WHERE CarpPlaCPr = ?", {}},
      {" Carpeta ", "SELECT CarpTipo, CarpNro FROM FOLDER WHERE CarpPlaCAc = ?", {}},
      {" Deudor ", "SELECT Nro_deudor FROM DEUDOR WHERE PlazCod = ?", {}},
      {" Acreedor ", "SELECT Nro_acreed FROM ACREED WHERE PlazCod = ?", {}},
      {" Items de Política ",
       "SELECT PoliCod, PoliMoneda, Cod_famili, SFamCod, PlazCod FROM POLITE WHERE PlazCod = ?", {}},
  };
  return checks;
}

// The profile's fields after its code, in tab order; the mode's description and flags are
// what the look-up of the mode shows. The descriptions stand beside their codes, the paying
// days on one line under their caption, and so the bonus, interests and grace days.
std::vector<screens::RecordField> profileFields() {
  const std::vector<runtime::Choice> box = {{std::string(" "), ""}, {std::string("S"), ""}};
  std::vector<screens::RecordField> fields = {
      {.name = "PlazDesc", .after = true},
      {.name = "PlazTip", .label = "Tipo de Perfil Vencimientos", .help = 328959,
       .rules = {[](Field& f) { return f.allowed(f.value()) || screens::outOfRange(f); }},
       .control = Control::Combo, .choices = profileTypes(), .initial = std::string("F")},
      {.name = "MPagCod", .label = "Modo de Pago", .mask = "999", .help = 329743, .prompt = "wselmpag"},
      {.name = "MPagDesc", .capitals = true, .column = false, .spec = db::text(30), .after = true},
  };
  for (auto [column, caption] : {std::pair{"PlazLunes", " Lunes"}, {"PlazMartes", " Martes"},
                                 {"PlazMierco", " Miércoles"}, {"PlazJJueve", " Jueves"},
                                 {"PlazVierne", " Viernes"}})
    fields.push_back({.name = column, .label = caption, .control = Control::Check, .choices = box,
                      .after = fields.back().control == Control::Check});
  auto shown = [](const char* name, const char* label, std::vector<runtime::Choice> choices,
                  const char* initial) {
    return screens::RecordField{.name = name, .label = label, .column = false, .spec = db::text(1),
                                .control = Control::Combo, .choices = std::move(choices),
                                .initial = std::string(initial)};
  };
  fields.push_back(shown("MPagTipo", "Modalidad de Pago", creditModalities(), "A"));
  fields.push_back(shown("MPagAbre", "Abre Documentos", yesNo(), "S"));
  fields.push_back(shown("MPagVenc", "Abre Vencimientos", yesNo(), "S"));
  fields.insert(fields.end(), {
      {.name = "MPagCuot", .label = "Cuotas", .mask = "99"},
      {.name = "PlazDesFvs", .label = "Anula Promoc. Generales", .control = Control::Combo,
       .choices = yesNo(), .initial = std::string("S")},
      {.name = "PlazBoniPc", .label = "% Bonif.", .mask = "999.99", .help = 329757},
      {.name = "PlazMoraPc", .label = "% Mora mn", .mask = "999.99", .help = 329758, .after = true},
      {.name = "PlazMoraDo", .label = "% Mora u$s", .mask = "999.99", .help = 329759, .after = true},
      {.name = "PlazGracia", .label = "Gracia", .mask = "999", .help = 329760, .after = true},
      {.name = "PlazObs", .label = "Obs"},
      // Travel with the row unseen: an update writes back what was read.
      {.name = "PlazSabado", .hidden = true},
      {.name = "PlazDoming", .hidden = true},
  });
  return fields;
}

class Tkplazo : public screens::MaintenanceScreen {
 public:
  Tkplazo()
      : MaintenanceScreen(screens::maintenanceInfo("tkplazo", "Perfiles de Vencimientos", "TkPlazo", 284),
                          screens::Title::User) {
    declareProfile();
    declareLines();
    selectModule = "wselplaz";
    insertMovesClear = false;
  }

 private:
  void declareProfile() {
    Level& h = addLevel("PERFIL", 284);
    h.caption = "Perfil de Vencimientos";
    // Stored values that match no entry of their list stay as stored (the type's own rule
    // refuses one when it is validated).
    h.testChoices = false;
    screens::declareField(*this, h, {.name = "PlazCod", .label = "Perfil de Vencimientos", .help = 327802,
                                     .rules = {screens::rules::notNegative()}}, true);
    for (const auto& f : profileFields()) screens::declareField(*this, h, f);
    // Cuotas is typed only for a mode documented by third parties.
    field("MPagCuot").enabledIf({"MPagTipo"}, [this] { return thirdParty(); });
    field("PlazLunes").at({.heading = "Días de Pago"});
    field("PlazBoniPc").at({.heading = "Aplica Intereses (TEA)"});
    h.lookups = {{.field = "MPagCod",
                  .table = "kMPag",
                  .sql = "SELECT MPagDesc, MPagTipo, MPagAbre, MPagVenc FROM KMPAG WHERE MPagCod = ?",
                  .fill = {"MPagDesc", "MPagTipo", "MPagAbre", "MPagVenc"},
                  .params = {}}};
    h.checks = profileChecks();
    auto shown = [this] {
      user.date = db::Date::today();
      savedCuotas_ = field("MPagCuot").integer();
    };
    h.loaded = shown;
    h.cleared = shown;
    h.after = [this](Mode) { savedCuotas_ = field("MPagCuot").integer(); };
  }

  void declareLines() {
    Level& l = addLevel("PLAZOS", 2841, &header());
    l.cascade = true;
    addColumn(l, "LinPlazCod", true, "PlazCod").hidden();
    addColumn(l, "PlazDias", true)
        .label(" Días de Plazo ").help(329769)
        .rule([this](Field& days) {
          recount();
          if (thirdParty()) days.set(std::int64_t{0});
          if (days.integer() < 0) {
            runtime::message("Campo Días de Plazo fuera de rango");
            return false;
          }
          return true;
        });
    addColumn(l, "PlazPorcen")
        .label(" % de Importe a Vencer ").mask("999.9999").help(329768)
        .rule([](Field& f) {
          if (f.decimal() >= db::Decimal(1) && f.decimal() <= db::Decimal(100)) return true;
          runtime::message("Campo Porcentaje de Importe a Vencer fuera de rango");
          return false;
        });
    // Wide enough for their headers.
    l.cellWidths = {{"PlazDias", 100}, {"PlazPorcen", 150}};
    // Two digits hold the count: a line that would be the hundredth instalment is refused.
    l.afterConfirm = [this] {
      if (mode() != Mode::Insert || field("PlazDias").integer() <= 0 || count_ < kMostInstalments)
        return true;
      runtime::message("No se admiten más de " + std::to_string(kMostInstalments) + " cuotas");
      return false;
    };
    // After every write and delete of a line, the cascade's included.
    auto changed = [this] {
      recount();
      savedCuotas_ = field("MPagCuot").integer();
    };
    l.after = [changed](Mode) { changed(); };
    l.afterDelete = changed;
    l.entered = [this] {
      recount();
      if (thirdParty()) field("PlazDias").set(std::int64_t{0});
    };
    l.afterLevel = [this] { return leaveLines(); };
  }

  // The leave step of the lines: Cuotas takes the count (or keeps the typed one), then the
  // rule, then the count is stored with the rest of the visit's work.
  bool leaveLines() {
    Field& cuotas = field("MPagCuot");
    cuotas.set(thirdParty() ? savedCuotas_ : count_);
    refresh();
    if (sum_ != db::Decimal(100)) {
      runtime::message("Los Porcentajes Deben Sumar 100");
      return false;
    }
    auto& store = db::conn().declare({"TKPLAZO", "T0284CUOT"},
                                     db::Sql("UPDATE PERFIL SET MPagCuot=?  WHERE PlazCod = ?"),
                                     db::Write::Yes, {{db::integer(2), db::integer(3)}, {}});
    store.set(1, cuotas.integer());
    store.set(2, field("PlazCod").integer());
    (void)store.execute(db::Lock::Report);
    return true;
  }

  // The sum and count of the profile's stored lines, this transaction's writes included.
  void recount() {
    std::int64_t code = field("PlazCod").integer();
    runtime::call("psumapor", {&code, &sum_, &count_});
  }

  bool thirdParty() const {
    const Field* kind = findField("MPagTipo");
    return kind && db::rtrim(kind->str()) == kThirdParty;
  }

  db::Decimal sum_;
  std::int64_t count_ = 0;
  std::int64_t savedCuotas_ = 0;
};

}  // namespace

void registerTkplazo() {
  runtime::registerScreen("tkplazo", [] { return std::make_unique<Tkplazo>(); });
}

}  // namespace commercial
