// "Alta Imputación desde Rubros": an imputation code for the detail account just saved.
#include "finance/accounts.h"
#include "finance/register.h"
#include "runtime/call.h"
#include "screens/dialog/dialog.h"
#include "runtime/dialogs.h"

namespace finance {
namespace {

class Wwalimpu : public screens::ConfirmingDialog {
 public:
  Wwalimpu() : ConfirmingDialog("wwalimpu", "Alta Imputación desde Rubros", "WWAlImpu", 1941) {
    addField("Cod_rubro", db::integer(9)).mask(kAccountMask).displayOnly();
    addField("Nom_rubro", db::text(30)).capitals().displayOnly().at({.after = true});
    // Four whole digits, as the mask "9999.999" lets them be typed.
    addField("Cod_imputacion", db::decimal(7, 3)).label("Rubro").mask("9999.999");
    addProgramPanel();
    onEvent("START", [this] {
      startDialog("Confirmar", "Vuelve al Diálogo Anterior", "Ayuda sobre este Diálogo");
      if (paramCount() >= 2) {
        field("Cod_rubro").load(param(0));
        field("Nom_rubro").load(param(1));
      }
      setFocus(&field("Cod_imputacion"));  // no code is proposed
    });
    onEvent("ENTER", [this] { enter(); });
  }

 private:
  void enter() {
    db::Decimal code = field("Cod_imputacion").decimal();
    if (code <= db::Decimal(1)) {
      runtime::message("Rubro Incorrecto");
    } else {
      std::int64_t account = field("Cod_rubro").integer();
      std::string answer = "N";
      runtime::call("palimpu", {&code, &account, &answer});
      if (answer == "S" || answer == "R") {
        runtime::message(answer == "S" ? "No se puede duplicar el Rubro" : "No existe el Rubro");
        // For a caller that asks: that box was the last word on this account's code.
        if (paramCount() >= 3) param(2) = std::string("S");
      }
    }
    close();  // one try per opening
  }
};

}  // namespace

void registerWwalimpu() {
  runtime::registerScreen("wwalimpu", [] { return std::make_unique<Wwalimpu>(); });
  runtime::registerProcedure("palimpu", [](const runtime::Args& a) {
    palimpu(a.decimal(0), a.integer(1), a.text(2));
  });
  runtime::registerProcedure("pgetder", [](const runtime::Args& a) { pgetder(a.decimal(0), a.text(1)); });
}

}  // namespace finance
